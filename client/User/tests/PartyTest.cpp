// The party: the code rule, full and partial updates, queries, presence, match life-cycle, the
// reply rules of the requests and the pushes with their events and toasts.
#include <gtest/gtest.h>

#include <functional>

#include "client/System/Managers/MatchManager.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/tests/LobbyFixture.h"

namespace usertest {
namespace party_test {
namespace {

using Strings = std::vector<std::string>;

// Binds the team model of the lobby session. The tests either call its methods directly or inject
// server messages, then compare the recorded event names and toasts as exact ordered lists, so an
// extra, missing or swapped event fails a test.
class Party : public LobbyFixture {
protected:
    // Bound once, when the fixture is built, so it keeps referring to the team object the session
    // held at that moment.
    SessionData::TeamStructure& team = *session->Team;
};

TEST_F(Party, CodeIsStoredUpperCasedAfterItsEvent) {
    std::string seenDuringLeave;
    // Reads the code from inside the leave handler: the event has to fire while the old code is
    // still stored, or a listener could not tell which party was left.
    team.OnLeftFromTeam.Subscribe([&] { seenDuringLeave = team.TeamCode(); });
    team.SetTeamCode("ab12");
    EXPECT_EQ(team.TeamCode(), "AB12");
    const auto first = team.RegisteredDate;
    // The device clock has to be moved by hand here; the strict comparison of the two dates below
    // needs a later time for the second join.
    deviceNow += std::chrono::seconds(30);
    team.SetTeamCode("AB12");  // the same code joins again, later
    EXPECT_GT(team.RegisteredDate.Ticks(), first.Ticks());
    team.ClearTeamSpecificInfo();
    EXPECT_EQ(seenDuringLeave, "AB12");
    EXPECT_FALSE(team.HasTeam());
    EXPECT_EQ(team.RegisteredDate, rk::tables::DateTime{});
    team.ClearTeamSpecificInfo();  // without a party: no leave
    // Two joins, then the first clear raises the leave with the old code followed by a team
    // update. The second clear has no party to leave and raises the team update alone.
    EXPECT_EQ(events, (Strings{"Joined", "Joined", "Left:AB12", "Team", "Team"}));
}

TEST_F(Party, FullInfoReplaceseverythingWhateverItsCode) {
    C2G::GetPlayerTeamInfoRes res;
    PlayerTeamInfo& info = rk::proto::EnsurePresent(res.playerTeamInfo);
    TeamInfo& party = rk::proto::EnsurePresent(info.teamInfo);
    // Given in lower case on purpose: the leave event at the end of the test carries XY9, so a
    // code from a message is upper-cased too.
    party.teamCode = "xy9";
    rk::proto::EnsurePresent(party.teamMembers).Insert(Me, Member(Me, true));
    rk::proto::EnsurePresent(info.receivedInvitedTeamList).Insert("T1", UIInvitedTeamInfo{});
    Dispatch(res);
    EXPECT_EQ(events, (Strings{"Joined", "Team", "Received", "Personal", "Received"}));
    EXPECT_TRUE(team.IsHost(Me));
    EXPECT_EQ(team.InvitationsReceived.size(), 1u);
    // The dispatched message fills the data but does not mark the team as initialized. That
    // happens in the reply handler of the request, called next.
    EXPECT_FALSE(team.IsInitialized);
    team.OnRequestTeamFullInfoReply(res);
    EXPECT_TRUE(team.IsInitialized);

    C2G::GetPlayerTeamInfoRes empty;  // a made-up or failed reply without payload
    empty.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    events.clear();
    Dispatch(empty);
    EXPECT_FALSE(team.HasTeam());
    EXPECT_TRUE(team.TeamMembersInfo.empty());
    EXPECT_TRUE(team.InvitationsReceived.empty());
    // Just the first event matters here: the leave comes before the updates and still names the
    // old party.
    EXPECT_EQ(events.front(), "Left:XY9");
}

TEST_F(Party, Queries) {
    // The last argument is what the duplicate check compares. 108 differs from the leader's
    // default, while 107 in the second party below equals it.
    TeamMemberInfo ready = Member(2, false, 108);
    ready.isReady = true;
    JoinParty({Member(Me, true), ready});
    EXPECT_TRUE(team.IsEveryoneReady());  // the leader's own flag does not count
    EXPECT_FALSE(team.HasDuplicateRakmoor());
    EXPECT_FALSE(team.IsHost(2));
    // An unknown UID is answered with false.
    EXPECT_FALSE(team.IsHost(404));
    // Replaces the first party. Member 2 is now not ready, which is enough to fail the ready
    // check, but still counts as online.
    JoinParty({Member(Me, true), Member(2, false, 107)});
    EXPECT_FALSE(team.IsEveryoneReady());
    EXPECT_TRUE(team.HasDuplicateRakmoor());
    EXPECT_TRUE(team.IsEveryoneOnline());

    TeamJoinRequestInfo sent;
    // The map is keyed by team code, while the UID sits inside the entry, so a lookup by UID has
    // to go through the values.
    sent.recvPlayerUID = 77;
    team.JoinRequestsSent.Insert("ZZ", sent);
    TeamJoinRequestInfo found;
    EXPECT_TRUE(team.TryGetJoinRequestInfoWithUID(77, found));
    EXPECT_TRUE(team.IsInMyJoinRequestsSent(std::int64_t{77}));
    EXPECT_TRUE(team.IsInMyJoinRequestsSent(std::string("ZZ")));
}

TEST_F(Party, CandidatesAreOnlineOutsidersNotLookingFirst) {
    // Friend 3 is offline and friend 4 joins the party below, so neither can be a candidate.
    // Friend 1 has the last flag set and must end up behind the others in spite of the 500.
    GiveFriends({Friend(1, "A", 500, true, true), Friend(2, "B", 100), Friend(3, "C", 900, false), Friend(4, "D", 300),
                 Friend(5, "E", 100), Friend(6, "F", 50)});
    JoinParty({Member(Me, true), Member(4)});
    team.InvitationsSent.Insert(6, Candidate(6));
    // Reduces the candidates to their UIDs in list order, so that one comparison checks both the
    // selection and the sorting.
    auto uids = [&](bool invitees) {
        std::vector<std::int64_t> out;
        for (const auto& f : team.GetCandidates(invitees)) out.push_back(f.PlayerUID);
        return out;
    };
    EXPECT_EQ(uids(false), (std::vector<std::int64_t>{2, 5, 1}));
    // With invitees included, 6 comes back. Among the unflagged friends the higher number goes
    // first, 100, 100, then 50, and the flagged friend 1 still closes the list.
    EXPECT_EQ(uids(true), (std::vector<std::int64_t>{2, 5, 6, 1}));

    // By UID only a candidate is invited.
    const std::size_t before = NetworkManager::Instance()->QueuedCount();
    // 3 is offline and 6 already holds an invitation, so neither call may queue a request.
    team.SendInvitation(std::int64_t{3});
    team.SendInvitation(std::int64_t{6});
    EXPECT_EQ(NetworkManager::Instance()->QueuedCount(), before);
}

TEST_F(Party, PresenceTogglesAreNeverBothOn) {
    struct Case {
        bool dnd, looking;
        std::function<void(SessionData::TeamStructure&)> toggle;
        bool wantDnd, wantLooking;
    };
    // Switching one flag on switches the other off, as the first two rows show. Switching a flag
    // off leaves the other as it was, as the last two show.
    const std::vector<Case> cases{
        {true, false, [](auto& t) { t.SetLookingForTeamToggle(true); }, false, true},
        {false, true, [](auto& t) { t.SetDoNotDisturbToggle(true); }, true, false},
        {true, false, [](auto& t) { t.SetLookingForTeamToggle(false); }, true, false},
        {false, true, [](auto& t) { t.SetDoNotDisturbToggle(false); }, false, true},
    };
    for (const Case& c : cases) {
        // The start state is written straight into the fields, so that the toggle is the one call
        // that can queue a request in this round.
        team.DoNotDisturb = c.dnd;
        team.IsLookingForTeam = c.looking;
        const std::size_t before = NetworkManager::Instance()->QueuedCount();
        c.toggle(team);
        EXPECT_EQ(team.DoNotDisturb, c.wantDnd);
        EXPECT_EQ(team.IsLookingForTeam, c.wantLooking);
        // The request goes out even when no flag changes: in the third row looking is already off
        // and is switched off again.
        EXPECT_EQ(NetworkManager::Instance()->QueuedCount(), before + 1);  // the option request
    }
    C2G::LoginRes login = Login();
    // The optional needs a value before the next line writes through it.
    login.playerInfo->presenceData = PresenceData{};
    login.playerInfo->presenceData->doNotDisturb = true;
    Dispatch(login);
    EXPECT_TRUE(team.DoNotDisturb);
    // The last row of the table left looking on and do-not-disturb off, so the login has to
    // overwrite both flags.
    EXPECT_FALSE(team.IsLookingForTeam);
}

TEST_F(Party, MatchLifeCycle) {
    JoinParty({Member(Me, true), Member(2)});
    team.InvitationsSent.Insert(7, Candidate(7));
    team.JoinRequestsReceived.Insert(8, Candidate(8));
    team.InvitationsReceived.Insert("T", UIInvitedTeamInfo{});
    // State 0 changes nothing that listeners hear of; the clean-up below belongs to state 1.
    team.OnMatchStateChanged(0);
    EXPECT_TRUE(events.empty());
    team.OnMatchStateChanged(1);
    // One personal update covers the clean-up, although the list of received invitations is
    // emptied as well. Requests from others to join and the members themselves survive the start
    // of a match.
    EXPECT_EQ(events, (Strings{"Personal"}));
    EXPECT_TRUE(team.InvitationsSent.empty());
    EXPECT_TRUE(team.InvitationsReceived.empty());
    EXPECT_EQ(team.JoinRequestsReceived.size(), 1u);
    EXPECT_EQ(team.TeamMembersInfo.size(), 2u);

    events.clear();
    team.OnCompleteMatchmakingSig(C2G::CompleteMatchmakingSig{});
    EXPECT_TRUE(events.empty());
    // A found match puts each member in the game and takes back the ready flag, without raising an
    // event.
    for (const auto& [uid, m] : team.TeamMembersInfo) EXPECT_TRUE(m->isInGame && !m->isReady);
    // The end of a game room counts only when its match ID equals the one held by the match
    // manager. With m-1 stored, the message for m-2 must leave the members in the game.
    MatchManager::Instance()->MatchID = "m-1";
    C2G::EndGameRoomSig other;
    other.matchID = "m-2";
    Dispatch(other);
    EXPECT_TRUE(events.empty());
    C2G::EndGameRoomSig own;
    own.matchID = "m-1";
    Dispatch(own);
    EXPECT_EQ(events, (Strings{"Team"}));
    for (const auto& [uid, m] : team.TeamMembersInfo) EXPECT_FALSE(m->isInGame);
}

TEST_F(Party, OwnSelectionReachesTheOwnMember) {
    // Read before the first of three update calls. The count at the end is higher by two, not
    // three.
    const int before = team.SelectionChanges();
    team.UpdateOwnSelectedUnitChange();  // no party: an update event all the same
    EXPECT_EQ(events, (Strings{"Team"}));
    JoinParty({Member(Me, true)});
    session->Pilot->Entries.push_back(PilotData(108));
    session->Pilot->Entries.back().SelectedSkinId = 1082;
    // The selected ID picks the pilot entry whose skin is copied, here 108 with skin 1082.
    session->Pilot->SelectedID = 108;
    session->Robot->SelectedID = 204;
    team.UpdateOwnSelectedUnitChange();
    team.UpdateOwnEquippedSkin();
    // Find gives a pointer to an optional, hence the two dereferences. The own member has to be in
    // the party for this line to be valid.
    const TeamMemberInfo& me = **team.TeamMembersInfo.Find(Me);
    EXPECT_EQ(me.pilotInfo->PilotMasterID, 108);
    EXPECT_EQ(me.pilotInfo->SkinMasterID, 1082);
    EXPECT_EQ(me.robotInfo->robotMasterID, 204);
    EXPECT_EQ(team.SelectionChanges(), before + 2);
}

// Reply rules: the subscribed handler runs before the request's callback.
TEST_F(Party, RepliesToTheOwnRequests) {
    struct Case {
        std::function<void(SessionData::TeamStructure&)> reply;
        Strings toasts;
    };
    auto invite = [](MsgErrorCode code) {
        // The code is captured by value because the returned handler runs later, in the loop, when
        // the parameter of the outer lambda is gone.
        return [code](SessionData::TeamStructure& t) {
            C2G::TeamInviteRes r;
            r.errorCode = code;
            t.OnInvitationReply(r);
        };
    };
    auto join = [](MsgErrorCode code) {
        return [code](SessionData::TeamStructure& t) {
            C2G::TeamJoinRequestRes r;
            r.errorCode = code;
            // The team code comes from the callback's argument, since the reply filled here
            // carries just the error code. It is the key checked after the loop.
            t.OnJoinRequestReply("QQ", r);
        };
    };
    // Known error codes have their own text. A client-side send error falls to a general one,
    // which differs by request: System_Invite_Fail_Error for an invitation, System_Team_Fail_Error
    // for a join request.
    const std::vector<Case> cases{
        {invite(MsgErrorCode::Success), {"System_Invite_Send"}},
        {invite(MsgErrorCode::TeamErrorAlreadyInvited), {"System_Invite_Fail_Invitation"}},
        {invite(MsgErrorCode::TeamErrorMaxInvitation), {"System_Invite_Fail_SendLimit"}},
        {invite(MsgErrorCode::ClientErrorSendTimeout), {"System_Invite_Fail_Error"}},
        {join(MsgErrorCode::TeamErrorMaxPersonalJoinRequest), {"System_Invite_Fail_SendLimit"}},
        {join(MsgErrorCode::TeamErrorNotFoundTeam), {"System_Invite_Fail_Exist"}},
        {join(MsgErrorCode::TeamErrorMaxJoinReceive), {"System_Team_Fail_ReceiveLimit"}},
        {join(MsgErrorCode::ClientErrorSendFailed), {"System_Team_Fail_Error"}},
        {join(MsgErrorCode::Success), {"System_JoinRequest_Send"}},
    };
    for (const Case& c : cases) {
        // The toast list is compared whole, so the toasts of the previous row must go first.
        popups->toasts.clear();
        c.reply(team);
        EXPECT_EQ(ToastTexts(), c.toasts);  // in any scene
    }
    // The successful join in the last row has recorded the request under QQ, and the cancel reply
    // below removes it by the same code.
    EXPECT_TRUE(team.IsInMyJoinRequestsSent(std::string("QQ")));
    C2G::TeamJoinRequestCancelRes cancel;
    cancel.cancelTeamCode = "QQ";
    events.clear();
    Dispatch(cancel);
    EXPECT_FALSE(team.IsInMyJoinRequestsSent(std::string("QQ")));
    EXPECT_EQ(events, (Strings{"Team", "Personal"}));
}

TEST_F(Party, FailedInvitationAcceptToastsTwiceAndRaisesBothEventsTwice) {
    // The two invitations tell the two steps apart: T1 is named by the team in the reply itself,
    // T2 by the argument of the callback. Both must be gone after the failure.
    team.InvitationsReceived.Insert("T1", UIInvitedTeamInfo{});
    team.InvitationsReceived.Insert("T2", UIInvitedTeamInfo{});
    C2G::TeamInviteAcceptRes res;
    res.errorCode = MsgErrorCode::TeamErrorFullMembers;
    rk::proto::EnsurePresent(res.teamInfo).teamCode = "T1";
    Dispatch(res);
    team.OnAcceptInvitationReply("T2", res);
    EXPECT_TRUE(team.InvitationsReceived.empty());
    EXPECT_EQ(events, (Strings{"Team", "Received", "Team", "Received"}));
    // The first text comes from the subscribed handler, the second from the callback, which knows
    // the error code for a full party.
    EXPECT_EQ(ToastTexts(), (Strings{"System_Invite_Cancel_Host [lobby]", "System_Invite_Fail_Full [lobby]"}));

    // The accepted invitation replaces the party and drops the personal requests.
    C2G::TeamInviteAcceptRes ok;
    TeamInfo& joined = rk::proto::EnsurePresent(ok.teamInfo);
    joined.teamCode = "T3";
    rk::proto::EnsurePresent(joined.teamMembers).Insert(5, Member(5, true));
    events.clear();
    Dispatch(ok);
    EXPECT_EQ(team.TeamCode(), "T3");
    // The first two updates belong to dropping the personal requests, before the join is
    // announced. The new party and the received list follow.
    EXPECT_EQ(events, (Strings{"Team", "Personal", "Joined", "Team", "Received"}));
}

TEST_F(Party, JoinRequestRepliesAndKick) {
    JoinParty({Member(Me, true), Member(2)});
    team.JoinRequestsReceived.Insert(8, Candidate(8));
    team.JoinRequestsReceived.Insert(9, Candidate(9));
    C2G::TeamJoinRequestAcceptRes timeout;
    timeout.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    // A timed-out accept still removes the request of player 8 and reports it as expired. The
    // rejection of player 9 below removes its request without a toast.
    team.OnAcceptJoinRequestReply(8, timeout);
    C2G::TeamJoinRequestRejectRes rejected;
    team.OnRejectJoinRequestReply(9, rejected);
    EXPECT_TRUE(team.JoinRequestsReceived.empty());
    EXPECT_EQ(ToastTexts(), (Strings{"System_JoinRequest_Fail_Expired [lobby]"}));
    C2G::TeamKickRes kicked;
    // The kicked member goes with the reply; no separate push is needed to take them out of the
    // list.
    team.OnKickReply(2, kicked);
    EXPECT_FALSE(team.IsInMyTeam(2));
    C2G::TeamCreateRes refused;
    refused.errorCode = MsgErrorCode::ContentErrorGetPilotFullInfoFailed;
    Dispatch(refused);
    // A refused creation must not touch the party the player is already in.
    EXPECT_TRUE(team.HasTeam());
}

// One row of the push table: the message to inject and the exact events and toasts it must cause
// in the party that the loop sets up.
struct PushCase {
    const char* name;
    std::function<void()> push;
    Strings events;
    Strings toasts;
};

TEST_F(Party, Pushes) {
    // Wraps a function that builds a message into one without arguments or result. Messages of
    // different types can then share one table, and decltype still dispatches each under its own
    // type.
    auto with = [](auto fill) {
        return [fill] {
            auto message = fill();
            NetworkManager::Instance()->ManualDispatch<decltype(message)>(message);
        };
    };
    const std::vector<PushCase> cases{
        {"invitation received twice keeps the first",
         with([] {
             // The loop has already stored an invitation under HELD, and both events are raised
             // all the same.
             C2G::TeamInviteSig s;
             rk::proto::EnsurePresent(s.teamInfo).teamCode = "HELD";
             return s;
         }),
         {"Personal", "Received"}, {}},
        {"invitation to members",
         with([] {
             C2G::TeamInviteToMembersSig s;
             s.candidateInfo = Candidate(20);
             return s;
         }),
         {"Team"}, {}},
        {"invited player joins",
         with([] {
             C2G::TeamInviteAcceptSig s;
             // The toast takes the name from the joining member in the message.
             s.teamMemberInfo = Member(7);
             return s;
         }),
         {"Team"}, {"member7 joined [lobby]"}},
        {"invited player declines",
         with([] {
             C2G::TeamInviteRejectSig s;
             // The message carries just a UID, so the name in the toast, candidate7, has to come
             // from the invitation stored for player 7.
             s.rejectPlayerUID = 7;
             return s;
         }),
         {"Team"}, {"candidate7 declined [lobby]"}},
        {"a decline for nobody invited",
         with([] {
             C2G::TeamInviteRejectSig s;
             // No invitation is stored for 404, so there is nothing to remove and nothing to
             // announce.
             s.rejectPlayerUID = 404;
             return s;
         }),
         {}, {}},
        {"join request received",
         with([] {
             C2G::TeamJoinRequestSig s;
             s.candidateInfo = Candidate(30);
             return s;
         }),
         {"Team", "Received"}, {}},
        {"own join request declined, then handler b",
         with([] {
             C2G::TeamJoinRequestRejectSig s;
             // OTHER is the code of the own request set up by the loop, and the toast uses the
             // leader name stored with it. The first two events come from dropping that request;
             // Received follows whether or not the code matches, as the next row shows.
             s.teamCode = "OTHER";
             s.rejectPlayerUID = 8;
             return s;
         }),
         {"Team", "Personal", "Received"}, {"Boss refused [lobby]"}},
        {"a join request to the party declined",
         with([] {
             C2G::TeamJoinRequestRejectSig s;
             // The code matches no own request, so the message concerns player 8's request to this
             // party and raises Received alone.
             s.teamCode = "NOTSENT";
             s.rejectPlayerUID = 8;
             return s;
         }),
         {"Received"}, {}},
        {"a join request to the party accepted",
         with([] {
             C2G::TeamJoinRequestAcceptToMembersSig s;
             s.teamMemberInfo = Member(8);
             return s;
         }),
         {"Team", "Received"}, {"member8 joined [lobby]"}},
        {"the own kick",
         with([] {
             C2G::TeamKickSig s;
             // The own UID turns a kick into leaving the party: the leave event with the old code,
             // plus a toast. For another member, in the next row, the list is updated silently.
             s.kickPlayerUID = Me;
             return s;
         }),
         {"Left:AB12", "Team"}, {"System_Team_Kicked [lobby]"}},
        {"another member kicked",
         with([] {
             C2G::TeamKickSig s;
             s.kickPlayerUID = 2;
             return s;
         }),
         {"Team"}, {}},
        {"a member leaves without a new leader",
         with([] {
             C2G::TeamLeaveSig s;
             s.leavePlayerUID = 2;
             return s;
         }),
         {"Team"}, {}},
        {"the leader leaves and the player leads",
         with([] {
             C2G::TeamLeaveSig s;
             s.leavePlayerUID = 3;
             // The toast depends on the new leader being the player. The row above names no new
             // leader and stays silent.
             s.newLeaderUID = Me;
             return s;
         }),
         {"Team"}, {"System_Team_LeaderChange [lobby]"}},
        {"the player left",
         with([] {
             C2G::TeamLeaveSelfSig s;
             // Leaving by choice raises the same events as the own kick, but without a toast.
             s.leavePlayerUID = Me;
             return s;
         }),
         {"Left:AB12", "Team"}, {}},
        {"a member goes offline",
         with([] {
             C2G::TeamMemberOnOfflineSig s;
             s.memberPlayerUID = 2;
             s.isOffline = true;
             return s;
         }),
         {"Team", "Offline"}, {}},
        {"a member is ready",
         with([] {
             C2G::TeamReadyStateChangeSig s;
             s.memberPlayerUID = 2;
             s.isReady = true;
             return s;
         }),
         {"Team"}, {}},
        {"a member back in the lobby",
         with([] {
             C2G::TeamMemberMoveToLobbySig s;
             s.memberPlayerUID = 2;
             // The check after the loop reads this name, so this row must stay last: a later one
             // would set member 2 up anew.
             s.name = "renamed";
             s.totalTrophy = 5;
             return s;
         }),
         {"Team"}, {}},
    };
    for (const PushCase& c : cases) {
        // Adds the row's name to a failure message, as the checks below are shared by the whole
        // table.
        SCOPED_TRACE(c.name);
        // Player 3 leads and the player is a plain member, which the row about the change of
        // leader relies on.
        TeamMemberInfo leader = Member(3, true);
        JoinParty({Member(Me), Member(2), leader});
        team.InvitationsSent.Insert(7, Candidate(7));
        team.InvitationsReceived.Insert("HELD", UIInvitedTeamInfo{});
        TeamJoinRequestInfo sent;
        sent.leaderName = "Boss";
        team.JoinRequestsSent.Insert("OTHER", sent);
        team.JoinRequestsReceived.Insert(8, Candidate(8));
        popups->toasts.clear();
        // Cleared after the set-up, which raises events of its own, so that the comparison sees
        // just what the push caused.
        events.clear();
        c.push();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(ToastTexts(), c.toasts);
    }
    EXPECT_EQ((*team.TeamMembersInfo.Find(2))->name, "renamed");
    EXPECT_TRUE(team.InvitationsReceived.Find("HELD")->value().teamCode->empty());  // the first entry stays
}

TEST_F(Party, AnOfflineMemberCancelsTheLeadersSearch) {
    MatchManager* match = MatchManager::Instance();
    // Stops the test here if there is no manager, because the next lines call through the pointer.
    ASSERT_NE(match, nullptr);
    match->StartMatchmaking();
    // The search becomes cancelable only through this reply; without it the later check for false
    // would prove nothing.
    Dispatch(C2G::StartMatchmakingRes{});
    ASSERT_TRUE(match->Cancelable);
    JoinParty({Member(Me, false), Member(2, true)});
    C2G::TeamMemberOnOfflineSig offline;
    offline.memberPlayerUID = 2;
    offline.isOffline = true;
    Dispatch(offline);
    EXPECT_TRUE(match->Cancelable);  // not the leader: the search goes on
    // The same offline message is sent again and just the leader has changed, so the role alone
    // decides whether the search is stopped.
    JoinParty({Member(Me, true), Member(2)});
    Dispatch(offline);
    EXPECT_FALSE(match->Cancelable);  // the stop request is on its way
}

}  // namespace
}  // namespace party_test
}  // namespace usertest
