// Files the classes of Profile.h in the registry whenever the library is linked.
#include "protocol/C2G/Profile.h"

namespace C2G::catalogue_detail {
void LinkProfile() {}
}  // namespace C2G::catalogue_detail
