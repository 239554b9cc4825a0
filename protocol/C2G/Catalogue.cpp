// Links the registrations of every group of the channel. Each group's header is compiled in
// its own translation unit (<Group>.cpp, which defines an empty anchor); calling the anchors
// here makes the linker keep those units, and with them their registrations, whenever a
// program calls C2G::LinkCatalogue.
#include "protocol/C2G/Catalogue.h"

#define RK_C2G_GROUPS(X) \
    X(Login) \
    X(Tools) \
    X(Profile) \
    X(AccountChange) \
    X(UnitUpgrade) \
    X(Party) \
    X(PartyPushes) \
    X(Friend) \
    X(Chat) \
    X(Matchmaking) \
    X(FriendlyRoom) \
    X(RankGame) \
    X(Shop) \
    X(TrophyPass) \
    X(Mission) \
    X(Event) \
    X(Exploration) \
    X(LinkedAccount) \
    X(CollectibleImage) \
    X(Ranking) \
    X(Mail) \
    X(UnitSkin)

namespace C2G {
namespace catalogue_detail {
#define RK_C2G_DECLARE_ANCHOR_(Group) void Link##Group();
RK_C2G_GROUPS(RK_C2G_DECLARE_ANCHOR_)
#undef RK_C2G_DECLARE_ANCHOR_
}  // namespace catalogue_detail

void LinkCatalogue() {
#define RK_C2G_CALL_ANCHOR_(Group) catalogue_detail::Link##Group();
    RK_C2G_GROUPS(RK_C2G_CALL_ANCHOR_)
#undef RK_C2G_CALL_ANCHOR_
}
}  // namespace C2G
