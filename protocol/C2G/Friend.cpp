// Files the classes of Friend.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/Friend.h"

namespace C2G::catalogue_detail {
void LinkFriend() {}
}  // namespace C2G::catalogue_detail
