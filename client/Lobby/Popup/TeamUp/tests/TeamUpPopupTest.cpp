// The party popup on the fake game server: redraws only after a good friend list, the candidate
// rules (party of three, do-not-disturb, a sent join request), invitation without a party, the
// two switches and the rows of members and requests.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/TeamUp/TeamUpPopup.h"
#include "protocol/C2G/Friend.h"
#include "protocol/C2G/Party.h"

namespace lobbytest {
namespace {

// Open scripts the friend list and brings the popup to its first redraw, InParty puts a friend
// into a party, and Row finds a friend's row by the name it displays.
class TeamUpPopupTest : public LobbyTest {
protected:
    TeamUpPopupTest() {
        // The test framework constructs the fixture anew for each test, but a static local is
        // initialised once per process, so the prefabs are registered a single time.
        static const bool registered = (RegisterTeamUpPopup(), true);
        (void)registered;
        usertest::LoadTexts({{"System_Invite_Find_On", "looking"}, {"Team_DontDisturb_On", "dnd"}, {"Team_Inviting", "Inviting"}});
    }
    // The popup after a friend list of these friends.
    TeamUpPopup* Open(const std::vector<FriendPlayerInfo>& friends) {
        // The connection and the scripted reply come before the popup opens, because Setup asks
        // for the friend list and the reply has to be waiting by then.
        Connect();
        C2G::GetFriendInfoListRes list;
        auto& entries = rk::proto::EnsurePresent(list.FriendPlayerInfos);
        for (const auto& f : friends) entries.emplace_back(f);
        server.ReplyTo(MsgType::CtoG_GetFriendInfoListReq, list);
        auto* popup = dynamic_cast<TeamUpPopup*>(LobbyPages::OpenPopup(TeamPopupPaths::TeamUp));
        if (popup == nullptr) return nullptr;
        // The counter is read before Setup, so the wait ends only on a redraw that came
        // afterwards. A timeout returns null, which the tests turn into a failure through
        // ASSERT_NE.
        const int before = popup->Redraws();
        popup->Setup();
        if (!StepUntil([&] { return popup->Redraws() > before; })) return nullptr;
        return popup;
    }
    // The friend is taken by value, so the caller's record stays unchanged. EnsurePresent creates
    // the optional party record before the code is written into it.
    static FriendPlayerInfo InParty(FriendPlayerInfo f, const char* code) {
        rk::proto::EnsurePresent(f.TeamInfo).teamCode = code;
        return f;
    }
    // Compares the displayed text, so uid 600 is found as "name600". Empty slots are skipped, and
    // null means that no row shows this friend.
    const UITeamCandidateElement* Row(TeamUpPopup& popup, std::int64_t uid) const {
        for (const auto& r : popup.Candidates())
            if (r && r->Name->GetText() == "name" + std::to_string(uid)) return r.Get();
        return nullptr;
    }
};

TEST_F(TeamUpPopupTest, AFailedFriendListLeavesThePopupAsItWas) {
    Connect();
    C2G::GetFriendInfoListRes failed;
    failed.errorCode = MsgErrorCode::ContentErrorFullRoomSlot;
    server.ReplyTo(MsgType::CtoG_GetFriendInfoListReq, failed);
    auto* popup = dynamic_cast<TeamUpPopup*>(LobbyPages::OpenPopup(TeamPopupPaths::TeamUp));
    ASSERT_NE(popup, nullptr);
    popup->Setup();
    // Waits for the request to arrive and for the loading overlay to end, since a missing redraw
    // proves nothing before the answer is handled. The further frames give a late redraw the
    // chance to show up.
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::GetFriendInfoListReq>().empty() && TransparentLoading::RunningLoadings() == 0; }));
    Frames(3);
    EXPECT_EQ(popup->Redraws(), 0);
}

// Three friends, one per rule: 600 is free, 601 does not want to be disturbed and 602 is already
// in party PX1. The second half repeats the check for 600 with the player in a full party.
TEST_F(TeamUpPopupTest, CandidateRules) {
    FriendPlayerInfo quiet = Friend(601, "Q", 300);
    rk::proto::EnsurePresent(quiet.TeamInfo).doNotDisturb = true;
    TeamUpPopup* popup = Open({Friend(600, "A", 100), quiet, InParty(Friend(602, "P", 50), "PX1")});
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Candidates().size(), 3u);
    const UITeamCandidateElement* open = Row(*popup, 600);
    const UITeamCandidateElement* dnd = Row(*popup, 601);
    const UITeamCandidateElement* party = Row(*popup, 602);
    ASSERT_TRUE(open && dnd && party);
    EXPECT_TRUE(open->CanInvite());
    EXPECT_TRUE(open->SendInvitationButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(dnd->DoNotDisturbMark->ActiveSelf());
    EXPECT_FALSE(dnd->SendInvitationButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(dnd->SendJoinRequestButton->GetGameObject().ActiveSelf());
    // A friend in a party while the player has none: ask to join rather than invite.
    EXPECT_TRUE(party->CanJoin());
    EXPECT_TRUE(party->SendJoinRequestButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(party->SendInvitationButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->CreateTeamButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->TeamTagText->GetGameObject().ActiveSelf());

    // A party of three: nobody can be invited, the invite look is greyed.
    JoinParty({Member(Me, true), Member(700), Member(701)});
    // The party was changed from the test, so the redraw is asked for by hand. The row is then
    // looked up again instead of reusing the earlier pointer, because a redraw may have replaced
    // the rows.
    popup->Redraw();
    const UITeamCandidateElement* full = Row(*popup, 600);
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(full->CanInvite());
    EXPECT_TRUE(full->InviteButtonGrayscale->Enabled());
    EXPECT_TRUE(popup->TeamTagText->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->TeamTagText->GetText(), "AB12");
    ASSERT_EQ(popup->Rows().size(), 3u);
    EXPECT_TRUE(popup->Rows()[1]->KickButton->ActiveSelf());  // the leader may kick the others
    EXPECT_FALSE(popup->Rows()[0]->KickButton->ActiveSelf());  // but not himself
}

// The sent request is written straight into the session, without any server exchange. It has two
// effects: friend 600, who is free, can no longer be invited, and the right-hand list gains one
// row although the player has no party.
TEST_F(TeamUpPopupTest, ASentJoinRequestBlocksInvitingAndShowsItsRow) {
    TeamUpPopup* popup = Open({Friend(600, "A", 100), InParty(Friend(602, "P", 50), "PX1")});
    ASSERT_NE(popup, nullptr);
    TeamJoinRequestInfo request;
    // Receiver and party code match friend 602 in PX1, so that friend's row can recognise the
    // request. The same code is the key of the map.
    request.recvPlayerUID = 602;
    request.leaderName = "name602";
    request.teamCode = "PX1";
    session->Team->JoinRequestsSent.Insert("PX1", request);
    popup->Redraw();
    EXPECT_FALSE(Row(*popup, 600)->CanInvite());
    EXPECT_TRUE(Row(*popup, 602)->JoinRequestInProgress->ActiveSelf());
    ASSERT_EQ(popup->Rows().size(), 1u);
    EXPECT_TRUE(popup->Rows()[0]->JoinRequestSentCancelButton->ActiveSelf());
    EXPECT_EQ(popup->Rows()[0]->ProcessingName->GetText(), "name602");
}

// Both replies are scripted up front, because one click sets off two requests in a row. The create
// reply carries party NEW1 with the player as leader, and the invitation can only follow once that
// party exists.
TEST_F(TeamUpPopupTest, InvitingWithoutAPartyCreatesItFirst) {
    TeamUpPopup* popup = Open({Friend(600, "A", 100)});
    ASSERT_NE(popup, nullptr);
    C2G::TeamCreateRes created;
    TeamInfo info;
    info.teamCode = "NEW1";
    rk::proto::EnsurePresent(info.teamMembers).Insert(Me, Member(Me, true));
    created.teamInfo = info;
    server.ReplyTo(MsgType::CtoG_CreateTeamReq, created);
    server.ReplyTo(MsgType::CtoG_InviteTeamReq, C2G::TeamInviteRes{});
    popup->OnClickSendInvitation(Friend(600, "A", 100));
    ASSERT_TRUE(StepUntil([&] { return !Received<C2G::TeamInviteReq>().empty(); }));
    EXPECT_EQ(Received<C2G::TeamCreateReq>().size(), 1u);
    EXPECT_EQ(Received<C2G::TeamInviteReq>()[0].invitePlayerUID, 600);
    // A second wait is needed: the server having received the invitation does not mean that the
    // popup has already redrawn with the new party.
    ASSERT_TRUE(StepUntil([&] { return popup->TeamTagText->GetGameObject().ActiveSelf(); }));
    EXPECT_EQ(popup->TeamTagText->GetText(), "NEW1");
    EXPECT_TRUE(popup->CopyTeamTagButton->GetGameObject().ActiveSelf());
}

// An empty friend list also brings up the no-candidate text. Turning on do-not-disturb while
// looking is on must clear looking in the session and on its toggle, and the last toast must be
// the do-not-disturb one, not one about looking being turned off.
TEST_F(TeamUpPopupTest, TheTwoSwitchesExcludeEachOther) {
    TeamUpPopup* popup = Open({});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->NoCandidateText->GetGameObject().ActiveSelf());
    popup->LookingForTeamToggle->SetIsOn(true);
    EXPECT_TRUE(session->Team->IsLookingForTeam);
    EXPECT_EQ(Toast(), "looking");
    popup->DoNotDisturbToggle->SetIsOn(true);
    EXPECT_TRUE(session->Team->DoNotDisturb);
    EXPECT_FALSE(session->Team->IsLookingForTeam);
    EXPECT_FALSE(popup->LookingForTeamToggle->IsOn());
    EXPECT_EQ(Toast(), "dnd");
}

// However the popup is opened it comes up with the party: one friend list either way, asked by
// the opener's Setup when it calls it, else by the popup itself a frame after it is shown.
TEST_F(TeamUpPopupTest, OpenedWithOrWithoutSetupItShowsTheParty) {
    Connect();
    for (const bool openerSetsUp : {false, true}) {
        SCOPED_TRACE(openerSetsUp ? "the opener calls Setup" : "opened by path alone");
        JoinParty({Member(Me, true), Member(700)});
        server.ReplyTo(MsgType::CtoG_GetFriendInfoListReq, C2G::GetFriendInfoListRes{});
        // Both rounds share one server and its record of requests, so the count is taken relative
        // to this point.
        const std::size_t asked = Received<C2G::GetFriendInfoListReq>().size();
        auto* popup = dynamic_cast<TeamUpPopup*>(LobbyPages::OpenPopup(TeamPopupPaths::TeamUp));
        ASSERT_NE(popup, nullptr);
        const int before = popup->Redraws();
        if (openerSetsUp) popup->Setup();
        ASSERT_TRUE(StepUntil([&] { return popup->Redraws() > before; }));
        // Gives the popup's own delayed request time to go out. If it were sent on top of the
        // opener's Setup, the count would be asked + 2 and the next check would fail.
        Frames(3);
        EXPECT_EQ(Received<C2G::GetFriendInfoListReq>().size(), asked + 1);
        ASSERT_EQ(popup->Rows().size(), 2u);
        EXPECT_TRUE(popup->Rows()[0]->MemberView->ActiveSelf());
        EXPECT_TRUE(popup->TeamTagText->GetGameObject().ActiveSelf());
        EXPECT_FALSE(popup->CreateTeamButton->GetGameObject().ActiveSelf());
        // Closes the popup and lets two frames pass, so that the second round does not open over
        // the first one.
        popup->Close();
        Frames(2);
    }
}

}  // namespace
}  // namespace lobbytest
