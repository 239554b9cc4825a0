// The party block and the received-requests badge on the lobby page, on the fake game server:
// slot order and kinds, the party mode, what a search hides, the ready rules and the badge's
// counts and hiding.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Common/ModelRenderer.h"
#include "client/System/Managers/MatchManager.h"
#include "client/UI/Lobby/Team/UITeamLobby.h"
#include "client/User/PilotStructure.h"
#include "client/User/UserData.h"
#include "protocol/C2G/Party.h"

namespace lobbytest {
namespace {

// Fixture for the lobby page. Open must run before Badge, which searches below the page that Open
// stored and returns null without one. The tests change the session's team data directly and then
// raise the update events themselves.
class UITeamLobbyTest : public LobbyTest {
protected:
    UITeamLobbyTest() {
        // The constructor runs for every test, but the static's initialiser runs once per process,
        // so the block is registered a single time.
        static const bool registered = (RegisterTeamLobby(), true);
        (void)registered;
        // Labels and toasts below are compared with these texts, not with their keys, so "squad"
        // as a toast proves that the System_Team_Msg_Squad entry was looked up.
        usertest::LoadTexts({{"Team_Inviting", "Inviting"}, {"Team_Joining", "Joining"}, {"System_Team_Fail_SameRakmoor", "same pilot"},
                             {"System_Team_Msg_Squad", "squad"}, {"Team_Msg_Invite", "invitations"}, {"Team_Msg_JoinRequest", "requests"},
                             {"State_Ready", "Ready"}});
        // The own pilot has to be both owned and selected. Its id 107 comes back in the ready
        // test, where a party member uses the same one.
        session->Pilot->Entries.push_back(PilotData(107));
        session->Pilot->Entries.back().Lv = 2;
        session->Pilot->SelectedID = 107;
    }
    // The room code is static and outlives the fixture. Without the reset, a room set in one test
    // could still hide the badge in the next.
    ~UITeamLobbyTest() override { UserData::FriendlyMatchRoomCode.reset(); }
    // Returns null when the lobby did not load or when its team block is of another type, so
    // callers assert on the result before using it.
    UITeamLobby* Open() {
        Connect();
        LobbyScreen* lobby = LoadLobby();
        if (lobby == nullptr) return nullptr;
        page = lobby;
        return dynamic_cast<UITeamLobby*>(lobby->TeamLobby.Get());
    }
    ReceivedRequestsIndicator* Badge() const {
        return page != nullptr ? page->GetGameObject().GetComponentInChildren<ReceivedRequestsIndicator>(true) : nullptr;
    }
    // Null counts as hidden, so an EXPECT_FALSE also holds for an unset reference, while an
    // EXPECT_TRUE needs the object and its parents active.
    static bool Active(const engine::GameObject* go) { return go != nullptr && go->ActiveInHierarchy(); }
    // Records a sent invitation as if the server had accepted it. The entry goes in before the
    // event, so that whoever redraws on the event finds it.
    void Invite(std::int64_t uid) {
        session->Team->InvitationsSent.Insert(uid, Candidate(uid));
        session->Team->OnTeamUpdated.Invoke();
    }
    LobbyScreen* page = nullptr;
};

// A leader alone in the party invites two players. Both slots are free for them and fill in the
// order of the invitations, 501 and then 502.
TEST_F(UITeamLobbyTest, TwoPendingInvitationsAndThePartyMode) {
    UITeamLobby* block = Open();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->TeamMemberSlots.size(), 2u);
    UITeamMemberSlot& first = *block->TeamMemberSlots[0];
    UITeamMemberSlot& second = *block->TeamMemberSlots[1];
    // Without a party: slot 0 is the empty slot that opens the party popup, slot 1 hidden.
    EXPECT_TRUE(Active(first.EmptyUI.gameObejct.Get()));
    EXPECT_FALSE(Active(first.EmptyUI.Inviting.Get()));
    // A slot has an empty look and a member look; it is hidden only when both are inactive.
    EXPECT_FALSE(Active(second.EmptyUI.gameObejct.Get()) || Active(second.MemberUI.gameObejct.Get()));
    EXPECT_FALSE(Active(block->CodeView.Get()));
    // Asserted first, so that the squad toast and the mode key below show a change and not a mode
    // that was already set.
    ASSERT_TRUE(MatchManager::Instance()->IsSoloMode());
    JoinParty({Member(Me, true)});
    Invite(501);
    Invite(502);
    EXPECT_EQ(Toast(), "squad");
    EXPECT_EQ(MatchManager::Instance()->GameModeKey(), 200001);
    EXPECT_TRUE(Active(block->CodeView.Get()));
    EXPECT_EQ(block->Code->GetText(), "AB12");
    EXPECT_TRUE(Active(block->Leader.Get()));
    EXPECT_EQ(first.targetUID, 501);
    EXPECT_EQ(first.EmptyUI.UserName->GetText(), "candidate501");
    EXPECT_EQ(first.EmptyUI.RequestText->GetText(), "Inviting");
    EXPECT_TRUE(Active(&first.EmptyUI.TeamUpButton->GetGameObject()));
    EXPECT_TRUE(Active(first.EmptyUI.SentRequestsCountGroup.Get()));
    // With two invitations pending the counter reads 1, not 2. It belongs to the first slot alone,
    // as does the team-up button; the second slot shows neither.
    EXPECT_EQ(first.EmptyUI.SentRequestsCount->GetText(), "1");
    EXPECT_EQ(second.targetUID, 502);
    EXPECT_FALSE(Active(&second.EmptyUI.TeamUpButton->GetGameObject()));
    EXPECT_FALSE(Active(second.EmptyUI.SentRequestsCountGroup.Get()));
    // Cancelling the pending slot cancels that invitation.
    first.OnClick_Cancel();
    // The request travels over the connection, so the test steps until the fake server has it
    // instead of checking right after the click.
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::TeamInviteRequestCancelReq>().empty(); }));
    // A search hides the pending slots; the leader's own ready look shows the matching state.
    MatchManager::Instance()->StartMatchmaking();
    // Gives the block time to react to the started search before its views are checked.
    Frames(2);
    EXPECT_FALSE(Active(first.EmptyUI.gameObejct.Get()));
    EXPECT_FALSE(Active(second.EmptyUI.gameObejct.Get()));
    EXPECT_TRUE(Active(block->ReadyView.Get()));
    EXPECT_FALSE(Active(&block->TeamCodeCloseButton->GetGameObject()));
}

// The own player stands in the middle of the member list but takes no slot: 7101, own, 7102 gives
// 7101 in slot 0 and 7102 in slot 1.
TEST_F(UITeamLobbyTest, MembersAroundThePilotWithModelsAndStates) {
    UITeamLobby* block = Open();
    ASSERT_NE(block, nullptr);
    TeamMemberInfo bera = Member(7101, true, 101);
    // Level 4 and trophy 150 differ, so labels that were swapped would fail the checks below.
    rk::proto::EnsurePresent(bera.pilotInfo).Level = 4;
    rk::proto::EnsurePresent(bera.pilotInfo).Trophy = 150;
    rk::proto::EnsurePresent(bera.robotInfo).robotMasterID = 203;
    TeamMemberInfo cato = Member(7102, false, 108);
    cato.isReady = true;
    JoinParty({bera, Member(Me, false, 107), cato});
    session->Team->OnTeamUpdated.Invoke();
    UITeamMemberSlot& first = *block->TeamMemberSlots[0];
    UITeamMemberSlot& second = *block->TeamMemberSlots[1];
    EXPECT_EQ(first.targetUID, 7101);
    EXPECT_EQ(second.targetUID, 7102);
    EXPECT_TRUE(Active(first.MemberUI.gameObejct.Get()));
    EXPECT_TRUE(Active(first.MemberUI.Leader.Get()));
    EXPECT_EQ(first.MemberUI.Level->GetText(), "4");
    EXPECT_EQ(first.MemberUI.Trophy->GetText(), "150");
    EXPECT_EQ(second.MemberUI.StateText->GetText(), "Ready");
    EXPECT_TRUE(Active(second.MemberUI.StateOnReady.Get()));
    // The mark on the block is for the own player, who does not lead here; the slot of 7101
    // carries its own leader mark.
    EXPECT_FALSE(Active(block->Leader.Get()));
    // The member popup opens for a member only.
    first.OnClickMemberButton();
    EXPECT_TRUE(Active(&first.MemberUI.MemberPopup->GetGameObject()));
    EXPECT_EQ(first.MemberUI.MemberPopup->uid, 7101);
    EXPECT_FALSE(Active(first.MemberUI.MemberPopup->KickButton.Get()));  // not the leader
    // Models where the content has them: the root faces 200 degrees, the robot inside it 180.
    if (first.RobotModel() != nullptr) {
        // Both angles are local. Turns of 200 and 180 degrees around y add up to 380, so the robot
        // faces 20 degrees as seen from the root's parent.
        EXPECT_NEAR(first.RobotModel()->GetTransform().LocalEulerAngles().y, 180, 0.01);
        EXPECT_NEAR(first.MemberUI.PilotRenderer->ModelTransform()->LocalEulerAngles().y, 200, 0.01);
    }
}

// Covers two rules in turn: a pilot already used in the party blocks getting ready, and a member
// going offline takes back a ready state already given.
TEST_F(UITeamLobbyTest, ReadyRulesDuplicatePilotAndAnOfflineMember) {
    UITeamLobby* block = Open();
    ASSERT_NE(block, nullptr);
    // Both members use pilot 107, which is what the click on ready has to refuse.
    JoinParty({Member(7101, true, 107), Member(Me, false, 107)});
    block->OnClick_Ready();
    EXPECT_EQ(Toast(), "same pilot");
    // An empty list right after the click would prove little, because a request needs time to
    // arrive. Five frames give a wrongly sent one the chance to show up.
    Frames(5);
    EXPECT_TRUE(Received<C2G::TeamReadyStateChangeReq>().empty());
    // A ready member: an offline push cancels the own ready state.
    TeamMemberInfo me = Member(Me, false, 108);
    me.isReady = true;
    JoinParty({Member(7101, true, 107), me});
    C2G::TeamReadyStateChangeRes ok;
    // The answer has to be prepared before the push is dispatched, because the push itself makes
    // the client send the request.
    server.ReplyTo(MsgType::CtoG_TeamReadyStateChangeReq, ok);
    C2G::TeamMemberOnOfflineSig offline;
    offline.memberPlayerUID = 7101;
    offline.isOffline = true;
    Dispatch(offline);
    // The refused click sent nothing, so a count of exactly one means that this request came from
    // the offline push.
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::TeamReadyStateChangeReq>().size() == 1; }));
    EXPECT_FALSE(Received<C2G::TeamReadyStateChangeReq>()[0].isReady);
    // No leave button for a ready member.
    session->Team->OnTeamUpdated.Invoke();
    EXPECT_FALSE(Active(&block->TeamCodeCloseButton->GetGameObject()));
}

TEST_F(UITeamLobbyTest, NoEmptySlotWithoutAPilot) {
    // Has to precede Open, so that the lobby is built without a selected pilot. The same slot is
    // shown in the first test, where pilot 107 is selected.
    session->Pilot->SelectedID = 0;
    UITeamLobby* block = Open();
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(Active(block->TeamMemberSlots[0]->EmptyUI.gameObejct.Get()));
}

// The badge has two levels of hiding: its group is switched on and off with the state, while the
// badge object itself goes inactive at the end.
TEST_F(UITeamLobbyTest, BadgeCountsAndHiding) {
    ASSERT_NE(Open(), nullptr);
    ReceivedRequestsIndicator* badge = Badge();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(Active(badge->ReceivedRequestsGroup.Get()));
    auto& team = *session->Team;
    UIInvitedTeamInfo invitation;
    invitation.teamCode = "T1";
    team.InvitationsReceived.Insert("T1", invitation);
    invitation.teamCode = "T2";
    team.InvitationsReceived.Insert("T2", invitation);
    // The entries were written straight into the session, so the test raises the event that
    // normally announces them. Two team codes make two entries, hence the "2".
    team.OnPersonalRequestsUpdated.Invoke();
    EXPECT_TRUE(Active(badge->ReceivedRequestsGroup.Get()));
    EXPECT_EQ(badge->ReceivedRequestsCount->GetText(), "2");
    EXPECT_EQ(badge->RequestGuideText->GetText(), "invitations");
    // Inside a custom room the badge hides; the leave reply brings it back.
    UserData::FriendlyMatchRoomCode = "ROOM";
    // The room code is set before this reply and reset before the leave reply, so each refresh
    // already finds the new state.
    Dispatch(C2G::CreateRoomRes{});
    EXPECT_FALSE(Active(badge->ReceivedRequestsGroup.Get()));
    UserData::FriendlyMatchRoomCode.reset();
    Dispatch(C2G::LeaveRoomRes{});
    EXPECT_TRUE(Active(badge->ReceivedRequestsGroup.Get()));
    // A member who does not lead sees no join requests; the leader sees their number.
    team.InvitationsReceived.clear();
    JoinParty({Member(7101, true), Member(Me)});
    team.JoinRequestsReceived.Insert(7301, Candidate(7301));
    team.OnTeamUpdated.Invoke();
    EXPECT_FALSE(Active(badge->ReceivedRequestsGroup.Get()));
    JoinParty({Member(Me, true), Member(7101)});
    // Inserted again after the second JoinParty, so the check does not rely on the first entry
    // outliving the change of party. Under the same key 7301 the count is still 1.
    team.JoinRequestsReceived.Insert(7301, Candidate(7301));
    team.OnTeamUpdated.Invoke();
    EXPECT_EQ(badge->ReceivedRequestsCount->GetText(), "1");
    EXPECT_EQ(badge->RequestGuideText->GetText(), "requests");
    // While searching it hides; a found match deactivates it for good.
    MatchManager::Instance()->StartMatchmaking();
    // The test leaves the join request in place, so the group is hidden because of the search and
    // not because the count fell to zero.
    team.OnTeamUpdated.Invoke();
    EXPECT_FALSE(Active(badge->ReceivedRequestsGroup.Get()));
    MatchManager::OnMatchmakingSuccess.Invoke(CompletedMatchInfo{});
    // ActiveSelf looks at the badge object itself, unlike the checks on its group above.
    EXPECT_FALSE(badge->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace lobbytest
