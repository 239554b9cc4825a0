// Links the registrations of every group of the server channels. Each group's header is
// compiled in its own translation unit (<Group>.cpp, which defines an empty anchor); calling the
// anchors here makes the linker keep those units, and with them their registrations.
#include "protocol/server/Catalogue.h"

#define RK_SERVER_GROUPS(X) \
    X(S2S)                  \
    X(Pubsub)               \
    X(M2A)                  \
    X(GL2A)                 \
    X(F2A)                  \
    X(G2M)                  \
    X(G2GLTeamRequests)     \
    X(G2GLTeamSignals)      \
    X(G2GLSession)          \
    X(G2AAccount)           \
    X(G2AProgression)       \
    X(G2AFriendsAndGames)   \
    X(G2AAdminUnits)        \
    X(G2AAdminProgress)     \
    X(G2ARefresh)

namespace ServerChannels {
namespace catalogue_detail {
#define RK_SERVER_DECLARE_ANCHOR_(Group) void Link##Group();
RK_SERVER_GROUPS(RK_SERVER_DECLARE_ANCHOR_)
#undef RK_SERVER_DECLARE_ANCHOR_
}  // namespace catalogue_detail

void LinkCatalogue() {
#define RK_SERVER_CALL_ANCHOR_(Group) catalogue_detail::Link##Group();
    RK_SERVER_GROUPS(RK_SERVER_CALL_ANCHOR_)
#undef RK_SERVER_CALL_ANCHOR_
}
}  // namespace ServerChannels
