// Matchmaking: requests over the fake game server, every reply and push row, the stall
// watchdog and the room join of a found match on the loopback room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/tests/match/MatchFixture.h"
#include "client/User/AccountStructure.h"
#include "client/User/UserData.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Catalogue.h"
#include "tests/support/FakeGameServer.h"

namespace matchtest {
namespace match_manager_test {
namespace {

using namespace std::chrono_literals;
using rk::testing::FakeGameServer;
using S = MatchManager::StateType;

// Keeps what the manager shows; a toast is its key (or its literal text).
class RecordingMatchPopups final : public MatchManager::IPopups {
public:
    // One popup as the manager asked for it. The confirm callback is kept and not run, so a test
    // can check the state before and after the press.
    struct Common {
        std::string title, caption;
        std::function<void()> confirm;
        bool closeOthers = false;
    };
    void ShowToast(std::string_view key, float seconds) override {
        toasts.emplace_back(key);
        EXPECT_EQ(seconds, 2.0f);
    }
    // Literal texts land in the same list as keys, and pass the same check of the duration.
    void ShowToastText(const std::string& text, float seconds) override { ShowToast(text, seconds); }
    void ShowCommonPopup(std::string_view title, std::string_view caption, std::function<void()> confirm, bool closeOthers) override {
        commons.push_back({std::string(title), std::string(caption), std::move(confirm), closeOthers});
    }
    std::vector<std::string> toasts;
    std::vector<Common> commons;
};

// Finds the entry by its key, so its position in the analytics record does not matter. A record
// without it gives an empty string; a value that is not a string would make std::get throw.
std::string Status(const pelk::LogValues& values) {
    for (const auto& [key, value] : values)
        if (key == "contentStatus") return std::get<std::string>(value);
    return {};
}

// Offers two ways into the manager. Dispatch hands a record to the network manager's handlers in
// the same call, which suits tables of replies; ConnectToServer opens a real socket to the fake
// server, for tests that count or decode what was sent. Popups, analytics and application restarts
// are diverted through static hooks, and the user data is reset before and after each test, so
// nothing carries over.
class Match : public RoomFixture {
public:
    Match() {
        C2G::LinkCatalogue();
        popups = std::make_shared<RecordingMatchPopups>();
        MatchManager::SetPopups(popups);
        MatchManager::SetAnalyticsLog([this](const pelk::LogValues& values) { analytics.push_back(values); });
        MatchManager::SetRestartApplication([this] { ++restarts; });
        UserData::Reset();
        match = MatchManager::Instance();
        net = NetworkManager::Instance();
    }
    ~Match() override {
        // The success event outlives the manager: end this test's subscriptions.
        for (rk::EventToken token : successTokens) MatchManager::OnMatchmakingSuccess.Unsubscribe(token);
        // The hooks are static, and two of them capture this fixture, so they have to go before
        // its members do.
        MatchManager::SetPopups(nullptr);
        MatchManager::SetAnalyticsLog(nullptr);
        MatchManager::SetRestartApplication(nullptr);
        UserData::Reset();
    }
    // Keeps each token so that the destructor can end all subscriptions, however many a test made.
    void OnSuccess(std::function<void(const CompletedMatchInfo&)> handler) {
        successTokens.push_back(MatchManager::OnMatchmakingSuccess.Subscribe(std::move(handler)));
    }
    template <typename T>
    void Dispatch(const T& message) {
        net->ManualDispatch<T>(message);
    }
    template <typename T>
    static T Reply(MsgErrorCode code) {
        T reply;
        reply.errorCode = code;
        return reply;
    }
    bool ConnectToServer() {
        // Has to be set before the wait: with it StepUntil sleeps 2 ms a frame and does not give
        // up before 10 s of wall time have passed, which the socket threads need. Engine frames
        // alone could run out before the server answers.
        realTime = true;
        auto connect = net->Connect("127.0.0.1", server.Port());
        return Await(std::move(connect), 500);
    }
    std::size_t FramesOf(MsgType type) const {
        std::size_t n = 0;
        // The comparison adds 1 for each frame of the wanted type and 0 for the others.
        for (const auto& f : server.Frames()) n += f.msgType == type;
        return n;
    }
    // A found match in room `matchId` with the account (UID 9001) in team 2.
    static C2G::CompleteMatchmakingSig Found(const std::string& matchId, bool withAccount = true) {
        C2G::CompleteMatchmakingSig push;
        CompletedMatchInfo& info = rk::proto::EnsurePresent(push.completedMatchmakingInfo);
        info.matchID = matchId;
        info.mapTid = 12;
        info.ruleSetTid = 34;
        info.gameModeTid = 100001;
        info.roomType = RoomType::Poolmatch;
        Sim::RuntimeConfig config;
        config.IsBeginnerMode = true;
        info.runtimeConfigBytes = Sim::RuntimeConfig::ToByteArray(config, 512);
        auto player = [](std::int64_t uid) {
            PlayerGameInfo p;
            p.playerUID = uid;
            // Team lists hold optional entries, so the helper wraps the player here and spares
            // each call below from doing so.
            return std::optional<PlayerGameInfo>(p);
        };
        auto& teams = rk::proto::EnsurePresent(info.teamPlayerBattleInfoMap);
        teams.Insert(1, MatchManager::TeamPlayers{player(5), player(6)});
        // Team 2 is {7, 9001} with the account and {7, 8} without it. In the second case UID 9001
        // is in no team, so the manager's search for its own team finds nothing.
        teams.Insert(2, MatchManager::TeamPlayers{player(7), player(withAccount ? 9001 : 8)});
        push.seed = 99;
        push.isClientSingleMode = false;
        return push;
    }

    FakeGameServer server;
    std::shared_ptr<RecordingMatchPopups> popups;
    std::vector<pelk::LogValues> analytics;
    int restarts = 0;
    std::vector<rk::EventToken> successTokens;
    MatchManager* match = nullptr;
    NetworkManager* net = nullptr;
};

TEST_F(Match, StartSendsTheModesRequestOnceAndTheReplyMakesItCancelable) {
    server.ReplyTo(MsgType::CtoG_StartMatchmakingReq, Reply<C2G::StartMatchmakingRes>(MsgErrorCode::Success));
    ASSERT_TRUE(ConnectToServer());
    // Mode 4 goes out as battle type 1 with match condition 4 and the ranked flag set, which the
    // decoded request below confirms.
    match->ChangeGameMode(4);
    match->StartMatchmaking();
    EXPECT_EQ(match->State(), S::Finding);
    EXPECT_FALSE(match->Cancelable);
    match->StartMatchmaking();  // not None: nothing is sent
    ASSERT_TRUE(StepUntil([&] { return match->Cancelable; }, 500));
    ASSERT_EQ(FramesOf(MsgType::CtoG_StartMatchmakingReq), 1u);
    // The first frame can be taken because the start request is the first thing this test sends.
    // decoded owns the record, so it has to outlive the req pointer.
    auto decoded = server.Frames()[0].Decode();
    const auto* req = dynamic_cast<const C2G::StartMatchmakingReq*>(decoded.get());
    // The cast gives null when the frame holds another message. The assertion ends the test there,
    // before the pointer is used.
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->battleType, 1);
    EXPECT_EQ(req->regionCode, RegionCode::Dev);
    EXPECT_EQ(req->modeMatchCondition, 4);
    EXPECT_TRUE(req->isRankGame);
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(Status(analytics[0]), "accept");
    EXPECT_EQ(std::get<std::int32_t>(analytics[0][1].second), 1);  // modeId = battleType
}

TEST_F(Match, CancelTwiceSendsOneStop) {
    server.ReplyTo(MsgType::CtoG_StopMatchmakingReq, Reply<C2G::StopMatchmakingRes>(MsgErrorCode::Success));
    ASSERT_TRUE(ConnectToServer());
    match->StartMatchmaking();
    // Only the stop has a scripted answer on the server, so the start's reply is dispatched by
    // hand. It makes the search cancelable, which the cancel below needs.
    Dispatch(Reply<C2G::StartMatchmakingRes>(MsgErrorCode::Success));
    match->CancelMatchmaking();
    // The first call has already taken Cancelable away, so this one has nothing to send.
    match->CancelMatchmaking();
    ASSERT_TRUE(StepUntil([&] { return match->State() == S::None; }, 500));
    // A second stop request would arrive a little later than the first. These frames give it time
    // to show before the count.
    Frames(5);
    EXPECT_EQ(FramesOf(MsgType::CtoG_StopMatchmakingReq), 1u);
    EXPECT_EQ(popups->toasts, std::vector<std::string>{"System_Match_Canceled"});
    ASSERT_EQ(analytics.size(), 2u);
    // Entry 0 comes from the accepted start, entry 1 from the stop.
    EXPECT_EQ(Status(analytics[1]), "cancel");
}

TEST_F(Match, ReplyRows) {
    // Each row names a reply and what must be seen after it. A refused start ends the search, so
    // the state is None and Cancelable is true again. A refused stop leaves the search running
    // with Cancelable still false, because the cancel request had cleared it.
    struct Row {
        const char* name;
        bool stop;  // a stop reply (else a start reply)
        MsgErrorCode code;
        S state;
        bool cancelable;
        std::vector<std::string> toasts;
        // Null means that no popup may appear.
        const char* popupTitle;
    };
    const std::vector<Row> rows = {
        {"start: invalid pilot, silent", false, MsgErrorCode::ContentErrorInvalidPilotMasterID, S::None, true, {}, nullptr},
        {"start: already complete, restart popup", false, MsgErrorCode::ContentErrorMatchmakingComplete, S::None, true, {}, "TextConnectError"},
        {"start: duplicated pilot", false, MsgErrorCode::TeamErrorDuplicatedPilot, S::None, true, {"System_Team_Fail_SameRakmoor"}, nullptr},
        {"start: unnamed", false, MsgErrorCode::ContentErrorStartMatchmkaing, S::None, true,
         {"OnStartMatchmakingRes: err=ContentErrorStartMatchmkaing"}, nullptr},
        {"stop: cannot stop", true, MsgErrorCode::ContentErrorStopMatchmaking, S::Finding, false, {"System_Match_Fail_Cancel"}, nullptr},
        {"stop: bad status", true, MsgErrorCode::ContentErrorInvalidMatchStatusType, S::Finding, false, {"System_Match_Fail_Cancel"}, nullptr},
        {"stop: complete, the push follows", true, MsgErrorCode::ContentErrorMatchmakingComplete, S::Finding, false, {}, nullptr},
        {"stop: unnamed", true, MsgErrorCode::ContentErrorAddPlayer, S::Finding, false, {"OnStopMatchmakingRes: err=ContentErrorAddPlayer"}, nullptr},
        {"stop: success", true, MsgErrorCode::Success, S::None, true, {"System_Match_Canceled"}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The push that ends each round shows a toast of its own, so the lists are emptied before
        // the next row starts.
        popups->toasts.clear();
        popups->commons.clear();
        match->StartMatchmaking();
        ASSERT_EQ(match->State(), S::Finding);
        // A stop reply makes sense only after an accepted start and a sent cancel, so those two
        // steps come first for such rows.
        if (row.stop) {
            Dispatch(Reply<C2G::StartMatchmakingRes>(MsgErrorCode::Success));
            match->CancelMatchmaking();
            EXPECT_FALSE(match->Cancelable);
        }
        // Opened after the preparation, so only error lines caused by this row's reply are looked
        // at.
        rk::LogCapture log(rk::LogLevel::Error);
        if (row.stop)
            Dispatch(Reply<C2G::StopMatchmakingRes>(row.code));
        else
            Dispatch(Reply<C2G::StartMatchmakingRes>(row.code));
        EXPECT_EQ(match->State(), row.state);
        EXPECT_EQ(match->Cancelable, row.cancelable);
        EXPECT_EQ(popups->toasts, row.toasts);
        // Codes without a message of their own are shown as "err=" plus the code's name, and only
        // those must also be logged as an error. For example, ContentErrorAddPlayer on a stop
        // gives both the toast and the log line.
        if (!row.toasts.empty() && row.toasts[0].find("err=") != std::string::npos) {
            EXPECT_TRUE(log.Contains(std::string("[MatchManager] ") + (row.stop ? "OnStopMatchmakingRes" : "OnStartMatchmakingRes") + ": err="));
        }
        ASSERT_EQ(popups->commons.size(), row.popupTitle ? 1u : 0u);
        if (row.popupTitle) {
            EXPECT_EQ(popups->commons[0].title, row.popupTitle);
            EXPECT_EQ(popups->commons[0].caption, "TextConnectErrorDesc_Restart");
            popups->commons[0].confirm();
            // restarts is never set back between rows; 1 is right because a single row has a popup
            // to confirm.
            EXPECT_EQ(restarts, 1);
        }
        Dispatch(C2G::FailMatchMaking{});  // back to None for the next row
    }
}

TEST_F(Match, PushRows) {
    // A party start only from None, cancelable at once.
    Dispatch(C2G::TeamStartMatchmakingSig{});
    EXPECT_EQ(match->State(), S::Finding);
    EXPECT_TRUE(match->Cancelable);
    // Turned off by hand so that the second push can be seen to do nothing: if it were applied
    // again, Cancelable would be true.
    match->Cancelable = false;
    Dispatch(C2G::TeamStartMatchmakingSig{});
    EXPECT_FALSE(match->Cancelable);  // already Finding: nothing changes

    struct Row {
        const char* name;
        std::function<void()> push;
        const char* toast;
    };
    const std::vector<Row> rows = {
        {"party cancel", [&] { Dispatch(C2G::TeamCancelMatchmakingSig{}); }, "System_Match_Canceled"},
        {"start failed", [&] { Dispatch(C2G::FailStartingGameSig{}); }, "System_Match_Fail_Unknown"},
        {"no user", [&] { Dispatch(C2G::FailMatchMaking{}); }, "System_Match_Fail_NoUser"},
        {"reconnected", [&] { Dispatch(C2G::ReconnectRes{}); }, "System_Match_Canceled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        popups->toasts.clear();
        match->StartMatchmaking();
        // The match id and the offline flag are set to the opposite of their values after a reset,
        // so the checks below can tell that each push really cleared them.
        match->MatchID = "m";
        match->IsOfflineMatch = false;
        row.push();
        EXPECT_EQ(match->State(), S::None);
        EXPECT_TRUE(match->Cancelable);
        EXPECT_FALSE(match->MatchID);
        EXPECT_TRUE(match->IsOfflineMatch);
        EXPECT_EQ(popups->toasts, std::vector<std::string>{row.toast});
    }
    // A reconnection outside Finding changes nothing.
    popups->toasts.clear();
    // The last row left the state at None, so the same message that ended a search above must now
    // pass without a toast.
    Dispatch(C2G::ReconnectRes{});
    EXPECT_TRUE(popups->toasts.empty());
}

TEST_F(Match, GameModeTable) {
    std::vector<std::int32_t> keys;
    // Collects each key the manager announces, so a change that was refused shows as a missing
    // entry.
    match->OnGameModeKeyChanged.Subscribe([&](std::int32_t key) { keys.push_back(key); });
    struct Row {
        std::int32_t value, battleType, condition, key;
    };
    // The condition is not always the chosen value: 10 gives battle type 3 and condition 5, while
    // 4 keeps condition 4 under battle type 1.
    for (const Row& row : {Row{2, 2, 2, 200001}, Row{4, 1, 4, 400000}, Row{10, 3, 5, 500000}, Row{1, 1, 1, 100001}}) {
        match->ChangeGameMode(row.value);
        EXPECT_EQ(match->BattleType(), row.battleType);
        EXPECT_EQ(match->ModeMatchCondition(), row.condition);
        EXPECT_EQ(match->GameModeKey(), row.key);
    }
    EXPECT_EQ(keys, (std::vector<std::int32_t>{200001, 400000, 500000, 100001}));
    match->ChangeGameMode(3);
    match->ChangeGameMode(5);  // a stored 5 matches no row
    // Neither 3 nor 5 announced a key, so the list still holds the four from the table and the key
    // stays at 100001, set by the last row.
    EXPECT_EQ(keys.size(), 4u);
    EXPECT_EQ(match->GameModeKey(), 100001);
    match->InitSettingGameMode(2);
    match->InitSettingGameMode(4);  // only the first call applies
    EXPECT_EQ(match->GameModeKey(), 200001);
}

TEST_F(Match, StallWatchdog) {
    match->StartMatchmaking();
    // Steps the clock close to the limit in parts: 20 times 10 s make 200 s, the next 9.5 s make
    // 209.5 s with the search still running, and the last 0.5 s reach 210 s, where the watchdog
    // ends it.
    for (int i = 0; i < 20; ++i) eng.Step(10.0);
    EXPECT_NEAR(match->StateTime(), 200.0, 1e-6);
    eng.Step(9.5);
    EXPECT_GT(match->StateTime(), 209.0);
    EXPECT_EQ(match->State(), S::Finding);
    eng.Step(0.5);
    // -1 marks that no search is being timed.
    EXPECT_EQ(match->StateTime(), -1);
    EXPECT_EQ(match->State(), S::None);
    ASSERT_EQ(popups->commons.size(), 1u);
    EXPECT_EQ(popups->commons[0].title, "Error_Popup_Title");
    EXPECT_EQ(popups->commons[0].caption, "System_Match_Fail_UnknownRestart");
    // Confirming here asks the engine to quit, unlike the popup for a start that was already
    // complete, which goes through the restart hook.
    popups->commons[0].confirm();
    EXPECT_TRUE(eng.QuitRequested());

    // Ranked without a "RankModeMatchLimit" row: 1000030 s.
    match->ChangeGameMode(4);
    match->StartMatchmaking();
    // One second below the limit the search must still be running; the step after it reaches
    // 1000030 s and ends it.
    eng.Step(1000029.0);
    EXPECT_GT(match->StateTime(), 0);
    eng.Step(1.0);
    EXPECT_EQ(match->StateTime(), -1);
}

TEST_F(Match, CompletingPushJoinsTheRoomNamedAfterTheMatch) {
    // The room has to carry the match id as its name, since that is the name the manager joins.
    service.OpenRoom("m-77", 0);
    std::vector<std::string> joined;
    OnSuccess([&](const CompletedMatchInfo& info) { joined.push_back(*info.matchID); });
    std::vector<S> states;
    match->OnStateChanged.Subscribe([&](S s) { states.push_back(s); });
    match->StartMatchmaking();
    Dispatch(Found("m-77"));
    // The state and the match data are set within the dispatch itself. The success event comes
    // only later, when frames have carried the join through.
    EXPECT_EQ(match->State(), S::Found);
    EXPECT_EQ(TarvelManager::Settings().FixedRegion, "kr");  // the push had no region
    EXPECT_EQ(*match->MatchID, "m-77");
    EXPECT_EQ(match->MapID(), 12);
    EXPECT_EQ(match->RuleSetID, 34);
    EXPECT_EQ(match->RandomSeed, 99);
    EXPECT_FALSE(match->IsOfflineMatch);
    EXPECT_TRUE(match->IsBeginnerMode);
    ASSERT_TRUE(match->PlayerInfo);
    // The manager finds the account by its UID 9001 in team 2. PlayerInfo is that one entry and
    // TeamInfo the whole team, so the team's first entry is player 7.
    EXPECT_EQ(match->PlayerInfo->playerUID, 9001);
    ASSERT_TRUE(match->TeamInfo);
    EXPECT_EQ((*match->TeamInfo)[0]->playerUID, 7);
    ASSERT_TRUE(StepUntil([&] { return !joined.empty(); }));
    EXPECT_EQ(joined, std::vector<std::string>{"m-77"});
    EXPECT_EQ(tarvel->Room()->Name, "m-77");
    EXPECT_EQ(match->State(), S::Found);
    // Finding and Found are the only changes: completing the join does not move the state.
    EXPECT_EQ(states, (std::vector<S>{S::Finding, S::Found}));
    // No start reply was dispatched in this test, so there is no "accept" entry and "success"
    // comes first.
    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_EQ(Status(analytics[0]), "success");
    EXPECT_EQ(std::get<std::int32_t>(analytics[0][1].second), 100001);  // the info's game mode

    // A push without the account: TeamInfo null, PlayerInfo kept; a given region is taken.
    C2G::CompleteMatchmakingSig other = Found("m-78", false);
    other.tarvelFixedRegion = "jp";
    // Called directly, this takes over the match data without starting another join.
    match->SetMatchInformation(other);
    EXPECT_FALSE(match->TeamInfo);
    ASSERT_TRUE(match->PlayerInfo);
    EXPECT_EQ(match->PlayerInfo->playerUID, 9001);
    EXPECT_EQ(TarvelManager::Settings().FixedRegion, "jp");

    // A reconnection record: map and rule set read 0.
    ReconnectionInfo reconnection;
    ReconnectionInGameInfo& game = rk::proto::EnsurePresent(reconnection.inGameInfo);
    game.matchID = "m-90";
    game.mapTid = 5;
    game.ruleSetTid = 6;
    game.seed = 3;
    // The record has no friendly flag set by the test; this game mode is what the IsFriendlyMatch
    // check below goes with.
    game.gameModeTid = 300000;
    match->SetMatchInfoFromReconnectionInfo(reconnection);
    EXPECT_EQ(*match->MatchID, "m-90");
    EXPECT_EQ(match->MapID(), 0);
    EXPECT_EQ(match->RuleSetID, 0);
    EXPECT_EQ(match->RandomSeed, 3);
    EXPECT_TRUE(match->IsFriendlyMatch);
    EXPECT_FALSE(match->IsOfflineMatch);
    EXPECT_EQ(match->State(), S::Found);  // unchanged
}

TEST_F(Match, CompletingPushOverTheGameServer) {
    service.OpenRoom("m-55", 0);
    ASSERT_TRUE(ConnectToServer());
    std::vector<std::string> joined;
    OnSuccess([&](const CompletedMatchInfo& info) { joined.push_back(*info.matchID); });
    C2G::CompleteMatchmakingSig push = Found("m-55");
    push.tarvelFixedRegion = "";
    // Here the push is encoded and sent over the socket instead of being handed to the dispatcher,
    // so the test also covers decoding it on the client.
    server.Push(push);
    ASSERT_TRUE(StepUntil([&] { return !joined.empty(); }, 500));
    EXPECT_EQ(TarvelManager::Settings().FixedRegion, "kr");
    EXPECT_EQ(tarvel->Room()->Name, "m-55");
}

TEST_F(Match, RefusedJoinShowsThePopupAndEndsMatchmaking) {
    bool succeeded = false;
    OnSuccess([&](const CompletedMatchInfo&) { succeeded = true; });
    match->StartMatchmaking();
    // No room of this name was opened, so the service refuses the join. The state goes to Found
    // first and drops to None once the refusal has come back.
    Dispatch(Found("no-such-room"));
    ASSERT_TRUE(StepUntil([&] { return match->State() == S::None; }));
    EXPECT_FALSE(succeeded);
    ASSERT_EQ(popups->commons.size(), 1u);
    EXPECT_EQ(popups->commons[0].title, "Error_Popup_Title");
    EXPECT_EQ(popups->commons[0].caption, "Error_GameJoinFail");
    EXPECT_FALSE(popups->commons[0].closeOthers);  // the game server is not connected here
    popups->commons[0].confirm();  // no music, no pages: nothing to do, nothing fails
    EXPECT_FALSE(match->MatchID);
}

TEST_F(Match, ASecondPushWhileJoiningIsLoggedAndTheRunningJoinDecides) {
    service.OpenRoom("m-1", 0);
    // A delay of 1,000,000 µs (1 s) keeps the first join unfinished, so that the second push meets
    // it in the Joining state.
    service.SetDelayMicros(1'000'000);
    std::vector<std::string> joined;
    OnSuccess([&](const CompletedMatchInfo& info) { joined.push_back(*info.matchID); });
    Dispatch(Found("m-1"));
    // A few frames let the join get under way; the service's clock is not advanced here.
    Frames(3, 1.0 / 30);
    rk::LogCapture log(rk::LogLevel::Error);
    Dispatch(Found("m-1"));
    EXPECT_TRUE(log.Contains("[MatchManager] OnCompleteMatchmakingSig: joinState != None (joinState=Joining)"));
    EXPECT_EQ(match->State(), S::Found);
    ASSERT_TRUE(StepUntil([&] {
        // Each check of the condition moves the service's clock on by 0.1 s, so a delay of 1 s
        // passes in about ten checks. Engine steps alone are not relied on for that.
        service.AdvanceMicros(100'000);
        return !joined.empty();
    }));
    // Two pushes for the same match lead to one success event, from the join that was already
    // running.
    EXPECT_EQ(joined.size(), 1u);
    EXPECT_EQ(match->State(), S::Found);
}

}  // namespace
}  // namespace match_manager_test
}  // namespace matchtest
