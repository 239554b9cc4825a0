// Files the classes of Party.h in the registry whenever the library is linked.
#include "protocol/C2G/Party.h"

namespace C2G::catalogue_detail {
void LinkParty() {}
}  // namespace C2G::catalogue_detail
