// Files the classes of FriendlyRoom.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/C2G/FriendlyRoom.h"

namespace C2G::catalogue_detail {
void LinkFriendlyRoom() {}
}  // namespace C2G::catalogue_detail
