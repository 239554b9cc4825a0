// Files the classes of Profile.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Profile.h"

namespace C2G::catalogue_detail {
void LinkProfile() {}
}  // namespace C2G::catalogue_detail
