// The received requests list: one row per invitation or join request, a party of one fills one
// slot, accepting an invitation closes the list before the reply, and a reopened list follows the
// party data once.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/TeamReceivedRequests/UITeamReceivedRequestsListPopup.h"
#include "protocol/C2G/Party.h"

namespace lobbytest {
namespace {

// Builds an invitation whose values follow from the index. With code "T2" and 2 members it gives
// the leader "T2-0" with 10 trophies and "T2-1" with 20. UIDs start at 800 for every party, so
// only the code tells two invitations apart.
UIInvitedTeamInfo Invitation(const char* code, int members) {
    UIInvitedTeamInfo info;
    info.teamCode = code;
    auto& list = rk::proto::EnsurePresent(info.memberInfoList);
    for (int i = 0; i < members; ++i) {
        UIInvitedTeamMemberInfo m;
        m.playerUID = 800 + i;
        m.name = std::string(code) + "-" + std::to_string(i);
        m.isLeader = i == 0;
        m.trophyCount = 10 * (i + 1);
        list.emplace_back(m);
    }
    return info;
}

class TeamReceivedRequestsTest : public LobbyTest {
protected:
    // The fixture is constructed anew for each test, but the function-local static runs the
    // registration once per process.
    TeamReceivedRequestsTest() {
        static const bool registered = (RegisterTeamReceivedRequestsPopup(), true);
        (void)registered;
    }
    // Follows the order an opener uses: open by path, then Setup with the wanted list. Gives null
    // when the path yields no popup of this type, so the tests assert on the pointer first.
    UITeamReceivedRequestsListPopup* Open(bool invitations) {
        auto* popup = dynamic_cast<UITeamReceivedRequestsListPopup*>(LobbyPages::OpenPopup(TeamPopupPaths::ReceivedRequests));
        if (popup != nullptr) popup->Setup(invitations);
        return popup;
    }
};

TEST_F(TeamReceivedRequestsTest, InvitationsAcceptClosesAtOnce) {
    Connect();
    auto& team = *session->Team;
    team.InvitationsReceived.Insert("T1", Invitation("T1", 1));
    team.InvitationsReceived.Insert("T2", Invitation("T2", 2));
    UITeamReceivedRequestsListPopup* popup = Open(true);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Rows().size(), 2u);
    EXPECT_FALSE(popup->EmptyListGuideText->ActiveSelf());
    // A reference into the first row, read only before the accept click below closes the list.
    const auto& one = popup->Rows()[0]->TeamMemberSlots;
    EXPECT_TRUE(one[0].View->ActiveSelf());
    EXPECT_TRUE(one[0].LeaderIcon->ActiveSelf());
    EXPECT_EQ(one[0].Username->GetText(), "T1-0");
    EXPECT_FALSE(one[1].View->ActiveSelf());  // a party of one
    EXPECT_TRUE(popup->Rows()[1]->TeamMemberSlots[1].View->ActiveSelf());
    EXPECT_EQ(popup->Rows()[1]->TeamMemberSlots[1].TrophyCount->GetText(), "20");
    // Accepts the second row on purpose: the request must carry "T2", which shows that the click
    // is tied to its own row and not to the first invitation.
    popup->Rows()[1]->Accept->onClick.Invoke();
    EXPECT_FALSE(popup->GetGameObject().ActiveInHierarchy());  // before any reply
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::TeamInviteAcceptReq>().empty(); }));
    EXPECT_EQ(rk::proto::OrDefault(Received<C2G::TeamInviteAcceptReq>()[0].teamCode), "T2");
}

TEST_F(TeamReceivedRequestsTest, JoinRequestsEmptyListAndOneSubscriptionPerOpening) {
    auto& team = *session->Team;
    UITeamReceivedRequestsListPopup* popup = Open(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->EmptyListGuideText->ActiveSelf());
    EXPECT_TRUE(popup->Rows().empty());
    popup->Close();
    popup = Open(false);
    ASSERT_NE(popup, nullptr);
    team.JoinRequestsReceived.Insert(7301, Candidate(7301));
    // Taken after the second opening, so only the event below counts. A rise of exactly 1 shows
    // that the first opening left no second subscription on the popup.
    const int before = popup->Redraws();
    team.OnReceivedRequestsUpdated.Invoke();
    EXPECT_EQ(popup->Redraws(), before + 1);
    ASSERT_EQ(popup->Rows().size(), 1u);
    EXPECT_EQ(popup->Rows()[0]->TeamMemberSlots[0].Username->GetText(), "candidate7301");
    EXPECT_FALSE(popup->Rows()[0]->TeamMemberSlots[1].View->ActiveSelf());
    popup->Close();
    // The popup pointer is still read after Close, so this check relies on the closed popup object
    // staying alive.
    team.OnReceivedRequestsUpdated.Invoke();
    EXPECT_EQ(popup->Redraws(), before + 1);  // closed: no longer listening
}

}  // namespace
}  // namespace lobbytest
