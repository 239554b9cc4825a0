// Files the classes of Party.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Party.h"

namespace C2G::catalogue_detail {
void LinkParty() {}
}  // namespace C2G::catalogue_detail
