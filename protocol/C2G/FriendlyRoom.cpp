// Files the classes of FriendlyRoom.h in the registry whenever the library is linked.
#include "protocol/C2G/FriendlyRoom.h"

namespace C2G::catalogue_detail {
void LinkFriendlyRoom() {}
}  // namespace C2G::catalogue_detail
