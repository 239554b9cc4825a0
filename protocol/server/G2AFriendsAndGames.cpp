// Files the classes of G2AFriendsAndGames.h in the registry whenever the library is linked.
#define RK_PROTO_FILING 1
#include "protocol/server/G2AFriendsAndGames.h"

namespace ServerChannels::catalogue_detail {
void LinkG2AFriendsAndGames() {}
}  // namespace ServerChannels::catalogue_detail
