// A scripted lobby session over the fake game server (real frames): the login snapshot, the
// friend lists, a party road, chats, a join request left unanswered, a mail, the battle log and
// a catalogue purchase.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "client/System/Managers/MatchManager.h"
#include "client/User/BattleLogStructure.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/ChattingStructure.h"
#include "client/User/EventStructure.h"
#include "client/User/MailStructure.h"
#include "client/User/MissionStructure.h"
#include "client/User/RankGameStructure.h"
#include "client/User/ShopStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "protocol/C2G/Catalogue.h"
#include "tests/support/FakeGameServer.h"

namespace usertest {
namespace lobby_session_test {
namespace {

using namespace std::chrono_literals;
using rk::testing::FakeGameServer;
using Strings = std::vector<std::string>;

// Joins the lobby session to a server reached over a real connection, so time has two sides here:
// engine time moves only when a test steps it, while frames travel in real time.
class LobbySession : public LobbyFixture {
protected:
    LobbySession() { C2G::LinkCatalogue(); }
    // Steps the engine until the condition holds, for at most five real seconds. A condition that
    // is already true returns without a step. Each pass adds 0.02 seconds of engine time and
    // sleeps for at least a millisecond, so a full wait can add up to 100 engine seconds and run
    // past client time-outs.
    bool StepUntil(const std::function<bool()>& condition) {
        const auto until = std::chrono::steady_clock::now() + 5s;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(0.02);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    template <typename T>
    T Await(tasks::Task<T> task) {
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns T.
        EXPECT_TRUE(StepUntil([&] { return task.IsReady(); }));
        return task.GetResult();
    }
    // The decoded frames the server received of one type, in order.
    template <typename T>
    std::vector<T> Received() const {
        // Scans all the frames the server has kept, so the result grows over the whole test and
        // .at(0) is the first of its type. The cast relies on the message type compared before it;
        // frames that do not decode are left out.
        std::vector<T> out;
        for (const auto& frame : server.Frames())
            if (frame.msgType == T().msgType)
                if (auto message = frame.Decode()) out.push_back(static_cast<const T&>(*message));
        return out;
    }
    template <typename T>
    bool Sent() {
        // True at once if a T came earlier in the test, so this can wait only for the first
        // request of a type.
        return StepUntil([&] { return !Received<T>().empty(); });
    }
    FakeGameServer server;
};

// One long test on purpose of state: later steps use what earlier ones left, such as friend 1 with
// tag "A", party "PQ7" and the purchase count of product 1. Moving a step means rebuilding what it
// stands on.
TEST_F(LobbySession, LoginPartyChatMailBattleLogAndPurchase) {
    ShopTableRow product;
    product.ShopID = 1;
    product.BuyLimitCount = 5;
    product.Type = 1;
    Load<ShopTable>({product});
    EventScheduleTableRow attendance;
    attendance.Id = 2;
    attendance.EventType = EventType::NewUserAttendent;
    Load<EventScheduleTable>({attendance});

    // --- the login snapshot --------------------------------------------------------------
    C2G::LoginRes login = Login();
    // A reference into login, so the edits below change the answer that is handed to the server
    // later.
    PlayerInfo& info = *login.playerInfo;
    info.playerUID = Me;
    info.playerTag = "ME";
    rk::proto::EnsurePresent(info.presenceData).isLookingForTeam = true;
    RakmEvent attended;
    attended.eventMasterID = 2;
    attended.eventProgress = 1;
    // Progress is 1 and no reward step is set as claimed, which is what makes the reward of event
    // 2 available after the login.
    info.events = std::vector<std::optional<RakmEvent>>{attended};
    MissionInfo mission;
    mission.missionID = 77;
    mission.RegDate = DeviceTime();
    rk::proto::EnsurePresent(info.missionInfos).Insert(MissionType::RakmoorPass, std::vector<std::optional<MissionInfo>>{mission});
    rk::proto::EnsurePresent(info.currentPersonalSeasonInfo).SeasonMasterId = 3;
    info.shopInfo = ShopInfo{};
    // The map is keyed by shop id: product 1 starts with 5, the value the purchase at the end
    // brings down to 4.
    rk::proto::EnsurePresent(info.shopInfo->remainShopPurchaseCount).Insert(1, 5);
    rk::proto::EnsurePresent(info.rankGameSeasonInfo).seasonMasterID = 7;
    // The answers are registered before connecting, since the client asks for the friend list by
    // itself once it is logged in.
    server.ReplyTo(MsgType::CtoG_LoginReq, login);
    C2G::GetFriendInfoListRes friends;
    FriendPlayerInfo a = Friend(1, "A", 300);
    friends.FriendPlayerInfos = std::vector<std::optional<FriendPlayerInfo>>{a};
    server.ReplyTo(MsgType::CtoG_GetFriendInfoListReq, friends);

    NetworkManager* net = NetworkManager::Instance();
    ASSERT_TRUE(Await(net->Connect("127.0.0.1", server.Port())));
    ASSERT_EQ(Await(net->SendAndReceive<C2G::LoginRes>(C2G::LoginReq{})).errorCode, MsgErrorCode::Success);
    // From here each check reads another structure, to show that the one login answer reached them
    // all.
    EXPECT_TRUE(session->Team->IsLookingForTeam);
    EXPECT_TRUE(session->Event->IsRewardsAvailable(2));
    EXPECT_EQ(session->Mission->GetGroup(MissionType::RakmoorPass)->Missions().size(), 1u);
    EXPECT_EQ(session->BattlePass->CurrentSeasonProgression->SeasonMasterId, 3);
    EXPECT_EQ(session->Shop->GetProductBuyCount(1), 5);
    EXPECT_EQ(session->RankGame->RankGameSeasonInfo.seasonMasterID, 7);
    // The test sends neither friend request; both follow from the login and must carry the UID
    // that came with it.
    ASSERT_TRUE(Sent<C2G::GetFriendRequestListReq>());
    EXPECT_EQ(Received<C2G::GetFriendInfoListReq>().at(0).playerUID, Me);
    EXPECT_EQ(Received<C2G::GetFriendRequestListReq>().at(0).playerUID, Me);
    // The server's answer names one friend, so the second entry does not come from that list.
    ASSERT_TRUE(StepUntil([&] { return session->Friend->Friends.size() == 2; }));

    // --- the party road ------------------------------------------------------------------
    server.ReplyTo(MsgType::CtoG_GetPlayerTeamInfoReq, C2G::GetPlayerTeamInfoRes{});
    session->Team->RequestTeamFullInfo();
    ASSERT_TRUE(StepUntil([&] { return session->Team->IsInitialized; }));
    EXPECT_FALSE(session->Team->HasTeam());

    C2G::TeamCreateRes created;
    TeamInfo& party = rk::proto::EnsurePresent(created.teamInfo);
    // Sent in lower case on purpose of the check below, where the client shows "PQ7".
    party.teamCode = "pq7";
    rk::proto::EnsurePresent(party.teamMembers).Insert(Me, Member(Me, true));
    server.ReplyTo(MsgType::CtoG_CreateTeamReq, created);
    server.ReplyTo(MsgType::CtoG_InviteTeamReq, C2G::TeamInviteRes{});
    events.clear();
    bool createdCalled = false;
    // The invitation is sent from inside the callback, so the party must already be in place when
    // the callback runs.
    session->Team->CreateTeam([&] {
        createdCalled = true;
        session->Team->SendInvitation(std::int64_t{1});
    });
    // Waiting for a toast lets both exchanges pass, the creation and then the invitation.
    ASSERT_TRUE(StepUntil([&] { return !popups->toasts.empty(); }));
    EXPECT_TRUE(createdCalled);
    EXPECT_EQ(session->Team->TeamCode(), "PQ7");
    EXPECT_EQ(Received<C2G::TeamInviteReq>().at(0).invitePlayerUID, 1);
    EXPECT_EQ(events, (Strings{"Joined", "Team", "Received", "Personal"}));

    C2G::TeamInviteToMembersSig invited;
    invited.candidateInfo = Candidate(1);
    // Invited first, then accepted: the second signal must both add player 1 as a member and take
    // the invitation away.
    server.Push(invited);
    ASSERT_TRUE(StepUntil([&] { return session->Team->IsInvited(1); }));
    C2G::TeamInviteAcceptSig joined;
    joined.teamMemberInfo = Member(1);
    server.Push(joined);
    ASSERT_TRUE(StepUntil([&] { return session->Team->IsInMyTeam(1); }));
    EXPECT_FALSE(session->Team->IsInvited(1));
    // Only player 1 reports ready. No such signal is sent for the leader, yet the party counts as
    // ready.
    C2G::TeamReadyStateChangeSig ready;
    ready.memberPlayerUID = 1;
    ready.isReady = true;
    server.Push(ready);
    ASSERT_TRUE(StepUntil([&] { return session->Team->IsEveryoneReady(); }));

    // The leader searches; a member goes offline: the search is cancelled between the events.
    C2G::StopMatchmakingRes stopped;
    // The stop request is answered with an error code, so the checks below rest on the request and
    // the events, not on an accepted cancel.
    stopped.errorCode = MsgErrorCode::ContentErrorMatchmakingComplete;
    server.ReplyTo(MsgType::CtoG_StartMatchmakingReq, C2G::StartMatchmakingRes{});
    server.ReplyTo(MsgType::CtoG_StopMatchmakingReq, stopped);
    MatchManager* match = MatchManager::Instance();
    match->StartMatchmaking();
    // The search must be cancelable before the member goes offline, or there would be nothing to
    // stop.
    ASSERT_TRUE(StepUntil([&] { return match->Cancelable; }));
    std::size_t stopsAtOffline = 0;
    // Records how many requests wait in the send queue at the moment of the event. A 1 shows that
    // the stop request was queued by then and not yet taken out.
    session->Team->OnTeamMemberOffline.Subscribe([&](const C2G::TeamMemberOnOfflineSig&) { stopsAtOffline = net->QueuedCount(); });
    events.clear();
    C2G::TeamMemberOnOfflineSig offline;
    offline.memberPlayerUID = 1;
    offline.isOffline = true;
    server.Push(offline);
    ASSERT_TRUE(Sent<C2G::StopMatchmakingReq>());
    EXPECT_EQ(events, (Strings{"Team", "Offline"}));
    EXPECT_EQ(stopsAtOffline, 1u);  // queued before the offline event
    EXPECT_FALSE(session->Team->IsEveryoneOnline());

    // --- chats -----------------------------------------------------------------------------
    Strings chats;
    session->Chatting->OnChatReceive.Subscribe(
        [&](const SessionData::ChattingStructure::ChatMessageInfo& m) { chats.push_back(m.SenderTag + ":" + m.Message); });
    C2G::ChatFriendSig fromFriend;
    fromFriend.senderUID = 1;
    fromFriend.receiverUID = Me;
    fromFriend.message = "hi";
    C2G::ChatTeamSig inParty;
    // The player is the sender of the party message, yet it is reported under the party code and
    // marks the party room as having a new chat.
    rk::proto::EnsurePresent(inParty.chatMsgInfo).senderUID = Me;
    inParty.chatMsgInfo->message = "ready?";
    // Both frames go out in one push, so the client has to separate them and keep their order.
    server.Push(FakeGameServer::Coalesced({FakeGameServer::FrameOf(fromFriend), FakeGameServer::FrameOf(inParty)}));
    ASSERT_TRUE(StepUntil([&] { return chats.size() == 2; }));
    // The friend's message carries only UIDs; the tag "A" has to be found through the friend list
    // loaded at login.
    EXPECT_EQ(chats, (Strings{"A:hi", "PQ7:ready?"}));
    EXPECT_TRUE(session->Chatting->HasNewChat("A"));
    EXPECT_TRUE(session->Chatting->HasNewChat("PQ7"));

    // --- a join request left unanswered ----------------------------------------------------
    C2G::TeamJoinRequestSig asks;
    asks.candidateInfo = Candidate(5);
    server.Push(asks);
    ASSERT_TRUE(StepUntil([&] { return session->Team->IsInMyJoinRequestsReceived(5); }));
    popups->toasts.clear();
    // No answer is registered for this request, so it can end only by the client's own time limit.
    session->Team->AcceptJoinRequest(5);
    ASSERT_TRUE(Sent<C2G::TeamJoinRequestAcceptReq>());
    // Nine engine seconds must leave the request in the list, and up to three more must remove it.
    // The limit is thus bounded from both sides without fixing its exact value.
    for (int i = 0; i < 9; ++i) eng.Step(1.0);
    EXPECT_TRUE(session->Team->IsInMyJoinRequestsReceived(5));
    for (int i = 0; i < 3 && session->Team->IsInMyJoinRequestsReceived(5); ++i) eng.Step(1.0);
    EXPECT_FALSE(session->Team->IsInMyJoinRequestsReceived(5));
    EXPECT_EQ(ToastTexts(), (Strings{"System_JoinRequest_Fail_Expired [lobby]"}));

    // --- the own kick ----------------------------------------------------------------------
    events.clear();
    popups->toasts.clear();
    C2G::TeamKickSig kicked;
    kicked.kickPlayerUID = Me;
    server.Push(kicked);
    ASSERT_TRUE(StepUntil([&] { return !session->Team->HasTeam(); }));
    // The leave event comes before the update and still carries the old code, though HasTeam() is
    // already false when the wait ends.
    EXPECT_EQ(events, (Strings{"Left:PQ7", "Team"}));
    EXPECT_EQ(ToastTexts(), (Strings{"System_Team_Kicked [lobby]"}));
    EXPECT_EQ(session->Chatting->ChatRooms.count("PQ7"), 1u);  // the room stays

    // --- a mail with two rewards -----------------------------------------------------------
    C2G::MailReceiveRes mailRewards;
    auto& deltas = rk::proto::EnsurePresent(mailRewards.finalDeltas);
    deltas.Insert(11, RewardDeltas{});
    deltas.Insert(12, RewardDeltas{});
    C2G::MailSelectListRes mails;
    // An empty list that is present, not an absent one: it is the new content of the mailbox.
    mails.MailInfos = std::vector<std::optional<C2G::PMailInfo>>{};
    server.ReplyTo(MsgType::CtoG_MailReceiveReq, mailRewards);
    server.ReplyTo(MsgType::CtoG_MailSelectListReq, mails);
    Strings mailSteps;
    // Notes the state at the moment of the update, as popups and requests counted afterwards would
    // no longer show the order.
    session->Mail->OnUpdate.Subscribe([&] {
        mailSteps.push_back("update, popups " + std::to_string(popups->popups.size()) + ", list requests " +
                            std::to_string(Received<C2G::MailSelectListReq>().size()));
    });
    // A placeholder entry, so that an empty list later proves the old entries were replaced by the
    // server's answer.
    session->Mail->Entries.emplace_back();
    popups->popups.clear();
    session->Mail->Receive(31);
    ASSERT_TRUE(StepUntil([&] { return !mailSteps.empty(); }));
    // The first reward popup is up, the list was asked for again, then the list arrived.
    EXPECT_EQ(mailSteps, (Strings{"update, popups 1, list requests 1"}));
    EXPECT_TRUE(session->Mail->Entries.empty());
    ASSERT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(popups->popups[0]->itemId, 11);
    // The rewards are shown one at a time: item 12 appears only after the popup of item 11 is
    // closed.
    popups->popups[0]->Close();
    ASSERT_TRUE(StepUntil([&] { return popups->popups.size() == 2; }));
    EXPECT_EQ(popups->popups[1]->itemId, 12);
    EXPECT_EQ(Received<C2G::MailReceiveReq>().at(0).MailID, 31);

    // --- the battle log ----------------------------------------------------------------------
    C2G::QueryBattleHistoryRes history;
    UITeamBattleHistory game;
    game.gameMode = 4;
    history.teamBattleHistoryList = std::vector<std::optional<UITeamBattleHistory>>{game};
    server.ReplyTo(MsgType::CtoG_QueryBattleHistoryReq, history);
    const C2G::QueryBattleHistoryRes got = Await(session->BattleLog->Refresh());
    EXPECT_EQ(got.errorCode, MsgErrorCode::Success);
    ASSERT_EQ(session->BattleLog->Entries.size(), 1u);
    EXPECT_EQ(session->BattleLog->Entries[0].gameMode, 4);

    // A refresh left unanswered completes with the client-made time-out and keeps the list.
    server.ClearReply(MsgType::CtoG_QueryBattleHistoryReq);
    // The answer was removed just before, so this refresh stays open, and the history from the
    // first one must survive it.
    tasks::Task<C2G::QueryBattleHistoryRes> unanswered = session->BattleLog->Refresh();
    // Two, because the first refresh is counted too. Only once the server has the second request
    // is the engine moved in whole seconds.
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::QueryBattleHistoryReq>().size() == 2; }));
    for (int i = 0; i < 12 && !unanswered.IsReady(); ++i) eng.Step(1.0);
    ASSERT_TRUE(unanswered.IsReady());
    // The server sent nothing, so the error code has to come from the client.
    EXPECT_EQ(unanswered.GetResult().errorCode, MsgErrorCode::ClientErrorSendTimeout);
    EXPECT_EQ(session->BattleLog->Entries.size(), 1u);

    // --- a catalogue purchase with two items ---------------------------------------------------
    C2G::PurchaseShopItemRes bought;
    bought.shopInfo = ShopInfo{};
    rk::proto::EnsurePresent(bought.shopInfo->remainShopPurchaseCount).Insert(1, 4);
    auto& items = rk::proto::EnsurePresent(bought.finalDeltas);
    items.Insert(21, RewardDeltas{});
    items.Insert(22, RewardDeltas{});
    server.ReplyTo(MsgType::CtoG_PurchaseShopItemReq, bought);
    popups->popups.clear();
    // Taken as a baseline, so the check holds whatever number of rebuilds came before.
    const int rebuilds = popups->shopRebuilds;
    // A value no count in this test takes, so the wait below ends exactly when the callback has
    // run.
    int countSeen = -1;
    session->Shop->PurchaseShopItem(product, [&] { countSeen = session->Shop->GetProductBuyCount(1); });
    ASSERT_TRUE(StepUntil([&] { return countSeen != -1; }));
    // The callback still reads the old count of 5, while the session shows 4 once the wait is
    // over: the callback runs before the new shop info is applied.
    EXPECT_EQ(countSeen, 5);
    EXPECT_EQ(session->Shop->GetProductBuyCount(1), 4);
    EXPECT_EQ(popups->shopRebuilds, rebuilds + 1);
    // Two items were bought, but as with the mail just the first popup, item 21, is up until it is
    // closed.
    ASSERT_EQ(popups->popups.size(), 1u);
    EXPECT_EQ(popups->popups[0]->itemId, 21);
    EXPECT_EQ(Received<C2G::PurchaseShopItemReq>().at(0).shopMasterID, 1);
}

}  // namespace
}  // namespace lobby_session_test
}  // namespace usertest
