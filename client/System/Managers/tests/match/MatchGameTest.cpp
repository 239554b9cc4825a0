// The match start and end on the loopback room: from the found match to the first verified
// frame, the faults after the join, the offline start, the results and the snapshot.
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/Scene/SceneBridge.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/tests/match/MatchFixture.h"
#include "client/User/RankGameStructure.h"
#include "client/User/UserData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "protocol/C2G/Catalogue.h"
#include "platform/base/Log.h"
#include "tables/tests/TableLoad.h"

#include <algorithm>

namespace match_game_test {
namespace {

using matchtest::RoomFixture;
using rk::tables::testing::LoadRows;
using S = MatchManager::StateType;

// Takes a match from the found-match push through room join, map loading and runner start to the
// clean-up, on an engine stepped by hand. A fake runner stands in for the game session: the
// fixture's factory hands it to the manager and records the start parameters, and tests flip its
// flags between frames to move the manager on. Popups are recorded with their confirm callbacks,
// so a test can press them later. The usual order is to open a room named after the match,
// subscribe the loading with LoadOnSuccess, dispatch the push and step frames until the expected
// effect shows.
class FakeRunner final : public MatchManager::IGameRunner {
public:
    bool StartTimedOut() const override { return timedOut; }
    bool HasVerifiedFrame() const override { return verified; }
    void Shutdown() override { ++shutdowns; }
    // Nothing can be serialized before the first verified frame. After it, the fixed bytes 1, 2, 3
    // and frame number 420 are what the offline test looks for in the manager's snapshot and in
    // the parameters of the next start.
    std::optional<std::pair<std::vector<std::uint8_t>, std::int32_t>> SerializeVerifiedFrame() const override {
        if (!verified) return std::nullopt;
        return std::pair{std::vector<std::uint8_t>{1, 2, 3}, 420};
    }
    bool timedOut = false;
    bool verified = false;
    int shutdowns = 0;
};

// Toasts are dropped and only common popups are kept. The two lists grow together, so confirms[i]
// belongs to captions[i] and both have to be cleared together.
class RecordingPopups final : public MatchManager::IPopups {
public:
    void ShowToast(std::string_view, float) override {}
    void ShowToastText(const std::string&, float) override {}
    void ShowCommonPopup(std::string_view, std::string_view caption, std::function<void()> confirm, bool) override {
        captions.emplace_back(caption);
        confirms.push_back(std::move(confirm));
    }
    std::vector<std::string> captions;
    std::vector<std::function<void()>> confirms;
};

class MatchGame : public RoomFixture {
public:
    MatchGame() {
        // A function-local static runs its initializer once per process, so the catalogue and the
        // scenes are registered by the first fixture and not again by later ones.
        static const bool registered = [] {
            C2G::LinkCatalogue();
            RegisterSceneBridge();
            engine::RegisterScene("Scenes/TestMap", [](engine::Scene) { engine::GameObject::Create("MapRoot"); });
            engine::RegisterScene("Lobby", [](engine::Scene) { engine::GameObject::Create("LobbyRoot"); });
            return true;
        }();
        (void)registered;
        // Map 12 is the only row loaded, and the one Found names by default. A push with map 999
        // therefore finds no row, which one failure case relies on.
        MapTableRow map;
        map.ID = 12;
        // The table holds the bare name, while the scene is registered and becomes active as
        // "Scenes/TestMap".
        map.SceneName = "TestMap";
        LoadRows<MapTable>({map});
        RuleSetTableRow rules;
        // Rule set 34 is the one Found names. Rule set 1 is there for the preload test, which
        // switches to it by hand.
        rules.RuleSetID = 34;
        rules.BaseRule = BaseRuleType::RoundBattle;
        RuleSetTableRow royale;
        royale.RuleSetID = 1;
        royale.BaseRule = BaseRuleType::BattleRoyale;
        LoadRows<RuleSetTable>({rules, royale});
        popups = std::make_shared<RecordingPopups>();
        MatchManager::SetPopups(popups);
        // The parameters are recorded before the refusal, so a refused start still counts in
        // starts. The loading callback's flag is sampled here because its value at the moment of
        // the start proves the order; read later, it would be true either way.
        MatchManager::SetRunnerFactory([this](const MatchManager::RunnerStartParams& params) -> std::shared_ptr<MatchManager::IGameRunner> {
            starts.push_back(params);
            startedAfterCallback = afterLoadingRan;
            if (refuseStart) throw std::runtime_error("the session refused the configuration");
            return runner;
        });
        UserData::Reset();
        // The sink is process-wide and captures this fixture, so the previous one is kept and put
        // back in the destructor.
        previousSink = rk::Log::SetSink([this](rk::LogLevel, std::string_view line) { logs.emplace_back(line); });
        match = MatchManager::Instance();
        net = NetworkManager::Instance();
    }
    // The sink and the runner factory both hold a lambda on this fixture. The destructor's body
    // runs before the members are destroyed, so neither can be called on a half-destroyed object.
    ~MatchGame() override {
        rk::Log::SetSink(previousSink);
        MatchManager::SetRunnerFactory(nullptr);
        MatchManager::SetPopups(nullptr);
    }
    // Builds a push for rule set 34 with three players: this account (UID 9001, the one the room
    // fixture logs in), a bot and player 77. Tests depend on that mix: two players count for the
    // runner because the bot does not, but the preload list holds three ping bubbles.
    static C2G::CompleteMatchmakingSig Found(const std::string& matchId, bool offline = false, std::int32_t map = 12) {
        C2G::CompleteMatchmakingSig push;
        CompletedMatchInfo& info = rk::proto::EnsurePresent(push.completedMatchmakingInfo);
        info.matchID = matchId;
        info.mapTid = map;
        info.ruleSetTid = 34;
        info.gameModeTid = 100001;
        info.roomType = RoomType::Poolmatch;
        Sim::RuntimeConfig config;
        Sim::RuntimeConfig::Player me;
        me.UID = 9001;
        Sim::RuntimeConfig::Player bot;
        bot.IsBot = true;
        Sim::RuntimeConfig::Player other;
        other.UID = 77;
        config.Players = {me, bot, other};
        info.runtimeConfigBytes = Sim::RuntimeConfig::ToByteArray(config, 1024);
        PlayerGameInfo p;
        p.playerUID = 9001;
        rk::proto::EnsurePresent(info.teamPlayerBattleInfoMap).Insert(1, MatchManager::TeamPlayers{p});
        push.isClientSingleMode = offline;
        return push;
    }
    // The lobby's answer to a found match.
    void LoadOnSuccess() {
        // The event is static and there is one token slot, so a second call would lose the first
        // subscription. A test that subscribes again has to unsubscribe the held token first.
        token = MatchManager::OnMatchmakingSuccess.Subscribe([this](const CompletedMatchInfo&) {
            match->LoadingAndStartGame([this] { afterLoadingRan = true; });
        });
    }
    // The success event is a static member and would keep calling into this fixture after the
    // test. Tests that never subscribed pass the initial 0.
    void TearDown() override { MatchManager::OnMatchmakingSuccess.Unsubscribe(token); }
    std::string ActiveScene() { return eng.Scenes().GetActiveScene().Name(); }
    template <typename T>
    void Dispatch(const T& message) {
        net->ManualDispatch<T>(message);
    }

    std::shared_ptr<RecordingPopups> popups;
    // The fixture shares ownership, so the shutdown count can still be read after the manager has
    // let go of its runner.
    std::shared_ptr<FakeRunner> runner = std::make_shared<FakeRunner>();
    std::vector<MatchManager::RunnerStartParams> starts;
    bool refuseStart = false;
    bool afterLoadingRan = false;
    bool startedAfterCallback = false;
    rk::EventToken token = 0;
    rk::Log::Sink previousSink;
    std::vector<std::string> logs;
    MatchManager* match = nullptr;
    NetworkManager* net = nullptr;
};

TEST_F(MatchGame, FoundMatchLoadsTheMapSendsReadyAndStartsAtIsStarted) {
    // The second argument is the number of players the room waits for. With 1, this client alone
    // is enough for "IsStarted"; the lost-room test uses 2 to hold it back.
    service.OpenRoom("m-1", 1);
    LoadOnSuccess();
    Dispatch(Found("m-1"));
    // Up to 600 frames of 1/30 s allow 20 s of engine time for the join, the loading and the
    // start.
    ASSERT_TRUE(StepUntil([&] { return !starts.empty(); }, 600));
    EXPECT_EQ(ActiveScene(), "Scenes/TestMap");
    EXPECT_TRUE(startedAfterCallback) << "onAfterLoading runs before the runner starts";
    const auto& params = starts[0];
    EXPECT_FALSE(params.local);
    EXPECT_EQ(params.playerCount, 2) << "bots do not count";
    EXPECT_EQ(params.localPlayerCount, 1);
    EXPECT_EQ(params.startTimeoutSeconds, 12.0);
    EXPECT_EQ(params.clientId, "9001");
    EXPECT_EQ(params.networkClient, tarvel->RoomClient());
    EXPECT_EQ(match->State(), S::Found) << "Ingame only at the first verified frame";
    // Starting the runner is not enough to enter the game: the manager stays in Found until the
    // runner reports a verified frame, so the test sets that by hand.
    runner->verified = true;
    ASSERT_TRUE(StepUntil([&] { return match->State() == S::Ingame; }));
    EXPECT_EQ(match->OskamirRunner(), runner.get());
    EXPECT_TRUE(popups->captions.empty());
    // The preload went on past prefabs that do not exist, naming each.
    EXPECT_NE(std::find(logs.begin(), logs.end(),
                        "Prefab Load has beed failed while ingame resource preloading. require 'Prefabs/Game/LootingGauge'"),
              logs.end());
}

// The loading fills the in-match pools of its lists before the runner starts: each pool holds
// as many idle instances as the list names its prefab (all of them fetched at once, then given
// back), and none stays out.
TEST_F(MatchGame, TheLoadingFillsThePoolsOfItsListsBeforeTheRunnerStarts) {
    // Only these two prefabs exist, so only their pools can be filled; the loading passes over the
    // rest of its lists.
    for (const char* path : {"Prefabs/Game/OverHeadUI", "Prefabs/Trains/TrainContainerVehicle_01.prefab"})
        eng.GetResources().RegisterPrefab(path, [](engine::GameObject&) {});
    std::vector<std::pair<std::size_t, std::size_t>> atStart;  // (idle, live) of the two pools
    // Replaces the fixture's factory so that the pools are measured inside the start call itself.
    // Counting after StepUntil returns would not prove that they were full before the runner
    // started.
    MatchManager::SetRunnerFactory([this, &atStart](const MatchManager::RunnerStartParams& params) -> std::shared_ptr<MatchManager::IGameRunner> {
        starts.push_back(params);
        for (const char* path : {"Prefabs/Game/OverHeadUI", "Prefabs/Trains/TrainContainerVehicle_01.prefab"}) {
            auto pool = InstancePool::GetPool(path, InstancePool::Category::Ingame);
            // A pool that was never made reads as (0, 0), so the comparison below fails with
            // numbers instead of a null access.
            atStart.emplace_back(pool ? pool->CountInactive() : 0, pool ? pool->CountActive() : 0);
        }
        return runner;
    });
    service.OpenRoom("m-w", 1);
    LoadOnSuccess();
    Dispatch(Found("m-w"));
    ASSERT_TRUE(StepUntil([&] { return !starts.empty(); }, 600));
    ASSERT_EQ(atStart.size(), 2u);
    // 128 and 3 are how often the preload list names these two paths, as the preload test counts
    // them. An active count of 0 shows that each fetched instance was given back.
    EXPECT_EQ(atStart[0], (std::pair<std::size_t, std::size_t>{128, 0}));
    EXPECT_EQ(atStart[1], (std::pair<std::size_t, std::size_t>{3, 0}));
}

TEST_F(MatchGame, NoRunnerBeforeIsStartedAndALostRoomGoesBackToTheLobby) {
    service.OpenRoom("m-2", 2);  // one more player expected: "IsStarted" is held back
    LoadOnSuccess();
    Dispatch(Found("m-2"));
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Scenes/TestMap"; }, 600));
    // 120 frames of 1/30 s are 4 s of engine time with the map already loaded, so an empty starts
    // shows that the manager is waiting for the room and not still loading.
    for (int i = 0; i < 120; ++i) eng.Step(1.0 / 30);
    EXPECT_TRUE(starts.empty());
    // lastClient is the client most recently made by the room fixture's factory, here the one that
    // joined this match.
    service.Drop(*lastClient);
    ASSERT_TRUE(StepUntil([&] { return !popups->captions.empty(); }));
    EXPECT_EQ(popups->captions[0], "Error_GameJoinFail");
    EXPECT_TRUE(starts.empty());
    // Pressing confirm clears the state and the match id within the call; the change to the lobby
    // scene needs further frames.
    popups->confirms[0]();
    EXPECT_EQ(match->State(), S::None);
    EXPECT_FALSE(match->MatchID);
    ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Lobby"; }));
}

TEST_F(MatchGame, FailuresAfterTheJoinShowThePopupAndConfirmCleansUp) {
    // The two cases fail at different points: map 999 has no table row, so the loading cannot find
    // its scene, while the refusal makes the runner factory throw after the loading. Both must end
    // in the same popup.
    const struct {
        const char* name;
        std::int32_t map;
        bool refuse;
    } cases[] = {{"map without a row", 999, false}, {"runner refuses to start", 12, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups->captions.clear();
        popups->confirms.clear();
        refuseStart = c.refuse;
        // Gives "m-fail-m" and "m-fail-r", so the second case does not reuse the room of the
        // first.
        const std::string room = std::string("m-fail-") + (c.refuse ? "r" : "m");
        service.OpenRoom(room, 1);
        // Without this the second round would have two subscribers, and one push would start the
        // loading twice. In the first round the token is still 0.
        MatchManager::OnMatchmakingSuccess.Unsubscribe(token);
        LoadOnSuccess();
        Dispatch(Found(room, false, c.map));
        ASSERT_TRUE(StepUntil([&] { return !popups->captions.empty(); }, 600));
        EXPECT_EQ(popups->captions[0], "Error_GameJoinFail");
        // The failure by itself does not clean up: the state stays Found and the failed start
        // stays readable until the popup is confirmed.
        EXPECT_EQ(match->State(), S::Found);
        ASSERT_TRUE(match->StartFailure());
        popups->confirms[0]();
        EXPECT_EQ(match->State(), S::None) << "matchmaking can start again";
        ASSERT_TRUE(StepUntil([&] { return ActiveScene() == "Lobby"; }));
    }
}

TEST_F(MatchGame, OfflineMatchStartsLocallyFromItsSnapshot) {
    service.OpenRoom("m-off", 1);
    LoadOnSuccess();
    Dispatch(Found("m-off", /*offline*/ true));
    ASSERT_TRUE(StepUntil([&] { return !starts.empty(); }, 600));
    EXPECT_TRUE(starts[0].local);
    EXPECT_TRUE(starts[0].frameData.empty()) << "no snapshot: from the first frame";
    EXPECT_EQ(starts[0].networkClient, nullptr);
    EXPECT_FALSE(tarvel->Connected()) << "the room client is shut down";
    // The offline start waits for a verified frame in the same way as the online one.
    runner->verified = true;
    ASSERT_TRUE(StepUntil([&] { return match->State() == S::Ingame; }));

    // A dropped room takes the snapshot, except for a time-out or failed authentication.
    match->OnTarvelManagerDisconnected(room::DisconnectCause::ClientTimeout);
    // The runner is verified by now and would hand out its bytes, so an empty snapshot shows that
    // the cause of the disconnect decided it.
    EXPECT_TRUE(match->SingleMatchSnapshot.empty());
    match->OnTarvelManagerDisconnected(room::DisconnectCause::CustomAuthenticationFailed);
    EXPECT_TRUE(match->SingleMatchSnapshot.empty());
    match->OnTarvelManagerDisconnected(room::DisconnectCause::ServerTimeout);
    EXPECT_EQ(match->SingleMatchSnapshot, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(match->SingleMatchSnapshotNumber, 420);

    // The next start resumes from it.
    auto restart = match->StartGame();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].frameData, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(starts[1].initialFrame, 420);
    EXPECT_TRUE(Await(std::move(restart)));

    match->CleanupGame();
    EXPECT_TRUE(match->SingleMatchSnapshot.empty());
    // Both starts were given the same runner object, and its shutdown count is 1 over the two of
    // them.
    EXPECT_EQ(runner->shutdowns, 1);
    EXPECT_EQ(match->OskamirRunner(), nullptr);
}

TEST_F(MatchGame, StartTimeOutEndsWithNoneAndTheRunnerShutDown) {
    service.OpenRoom("m-t", 1);
    LoadOnSuccess();
    Dispatch(Found("m-t"));
    ASSERT_TRUE(StepUntil([&] { return !starts.empty(); }, 600));
    // The runner reports its time-out without ever having had a verified frame, so the manager
    // goes from Found to None without passing through Ingame.
    runner->timedOut = true;
    ASSERT_TRUE(StepUntil([&] { return match->State() == S::None; }));
    EXPECT_EQ(runner->shutdowns, 1);
    EXPECT_TRUE(popups->captions.empty()) << "the time-out is not shown";
}

TEST_F(MatchGame, ResultsRankedRecordAndRoomResultOfThisMatchOnly) {
    // Sets the match id directly, without a room or a join. "m-r" is what later room results are
    // compared with.
    match->SetMatchInformation(Found("m-r"));
    auto& season = *session->RankGame;
    // Set above the 900 that the ranked result brings, so that the test can tell a kept best from
    // an overwritten one: the current point becomes 900 and the best stays 1000.
    season.BestPoint = 1000;
    C2G::EndGamePlayerSig plain;
    plain.errorCode = MsgErrorCode::ServiceCodeNotFound;
    Dispatch(plain);
    EXPECT_TRUE(match->LatestPlayerResult) << "kept whatever its code";
    EXPECT_EQ(season.CurrentPoint, 0);
    C2G::EndGamePlayerSig ranked;
    ranked.isRankGame = true;
    // The ranked flag alone must not touch the season, since the record that holds the points is
    // absent.
    Dispatch(ranked);  // ranked without its record: nothing changes
    EXPECT_EQ(season.BestPoint, 1000);
    auto& result = rk::proto::EnsurePresent(ranked.rankGameResult);
    result.finalPoint = 900;
    result.finalKillCount = 12;
    Dispatch(ranked);
    EXPECT_EQ(season.CurrentPoint, 900);
    EXPECT_EQ(season.BestPoint, 1000);
    EXPECT_EQ(season.KillCount, 12);

    C2G::EndGameRoomSig other;
    other.matchID = "m-other";
    Dispatch(other);
    EXPECT_FALSE(match->LatestRoomResult);
    C2G::EndGameRoomSig mine;
    mine.matchID = "m-r";
    Dispatch(mine);
    ASSERT_TRUE(match->LatestRoomResult);
    match->CleanupGame();
    EXPECT_TRUE(match->LatestRoomResult) << "results survive the clean-up";
    EXPECT_TRUE(match->LatestPlayerResult);
    Dispatch(mine);  // after the clean-up no match is held: ignored, the old one stays
    EXPECT_EQ(match->LatestRoomResult->matchID.value_or(""), "m-r");
}

TEST_F(MatchGame, PreloadListsFollowTheRuleSet) {
    match->SetMatchInformation(Found("m-p"));
    // The lists name a path once per instance wanted, so the number of equal entries is the pool
    // size being asked for.
    auto count = [](const std::vector<std::string>& list, const std::string& path) {
        return std::count(list.begin(), list.end(), path);
    };
    MatchManager::PreloadLists round = match->BuildPreloadLists();
    EXPECT_EQ(count(round.objects, "Prefabs/Trains/Train_01.prefab"), 1);
    EXPECT_EQ(count(round.objects, "Prefabs/Trains/TrainContainerVehicle_01.prefab"), 3);
    EXPECT_EQ(count(round.objects, "Prefabs/AirDrop/AirDrop.prefab"), 0);
    EXPECT_EQ(count(round.objects, "Prefabs/Game/OverHeadUI"), 128);
    EXPECT_EQ(count(round.objects, "Prefabs/Game/PingBubble"), 3) << "one per player, duplicates kept";
    EXPECT_EQ(round.audios.front(), "Audios/Game/sfx_hellfire_1.ogg");
    EXPECT_EQ(round.audios.back(), "Audios/Game/sfx_train_1.ogg");
    // Writing the id switches from the round battle rules to the battle royale ones without a new
    // push. The air drop goes from 0 to 3 entries while the train stays at 1.
    match->RuleSetID = 1;
    MatchManager::PreloadLists royale = match->BuildPreloadLists();
    EXPECT_EQ(count(royale.objects, "Prefabs/AirDrop/AirDrop.prefab"), 3);
    EXPECT_EQ(count(royale.objects, "Prefabs/Trains/Train_01.prefab"), 1);
}

}  // namespace

}  // namespace match_game_test
