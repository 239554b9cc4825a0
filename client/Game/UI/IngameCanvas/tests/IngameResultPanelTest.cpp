/*
 * Drives the hub's local game state and checks what the result panel does in response. Fake panels
 * on the canvas record their refreshes, a replaced ChangeScene hook records scene names with their
 * times, and the network queue length shows whether a result was reported. Time is simulated: Run
 * steps the engine and advances the clock that the recorded changes are stamped with. The last
 * test skips the state changes and checks the offline report built straight from a simulation
 * frame.
 */
#include <string>
#include <vector>

#include "client/Game/UI/IngameCanvas/IngameResultPanel.h"
#include "client/Game/UI/IngameCanvas/tests/HudFixture.h"
#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"

namespace ingame_result_panel_test {
namespace {

using GameState = IngameController::GameState;

// An end-of-life panel of the canvas that records its refreshes.
struct FakePanel : engine::Component, IDefeatPanel, ISpectatingPanel, IFinishAlertPanel {
    std::vector<int> updates;  // -1: the defeat refresh, else the finish state
    engine::GameObject& Object() override { return GetGameObject(); }
    // The overload tells the callers apart: the defeat refresh passes nothing, the finish alert
    // passes its state.
    void UpdateUI() override { updates.push_back(-1); }
    void UpdateUI(std::int32_t state) override { updates.push_back(state); }
};
// Gives each interface its own component type. Every fake inherits all three interfaces, so the
// registrations in the fixture decide which one answers for which.
template <typename I>
struct Panel final : FakePanel {};

class IngameResultPanelTest : public hudtest::HudFixture {
protected:
    IngameResultPanelTest() {
        static const bool registered = (RegisterScreenTransitions(), RegisterSound(), true);
        (void)registered;
        // The first frame is held back so that the fakes exist and are registered before Steps(1)
        // below runs it.
        BuildHud(false);
        // The tag argument carries only a type; its null pointer is never dereferenced.
        auto add = [this](const char* name, auto* tag) {
            using P = std::remove_pointer_t<decltype(tag)>;
            engine::GameObject& object = canvas->CreateChild(name);
            return &object.AddComponent<P>();
        };
        defeat = add("DefeatPanel", static_cast<Panel<IDefeatPanel>*>(nullptr));
        spectating = add("SpectatingPanel", static_cast<Panel<ISpectatingPanel>*>(nullptr));
        finish = add("FinishAlertPanel", static_cast<Panel<IFinishAlertPanel>*>(nullptr));
        // Defeat and spectating stay active on purpose: the first test expects the panel itself to
        // switch them off.
        finish->GetGameObject().SetActive(false);
        // Each fake answers only its own interface first on the canvas.
        HudRegistry::SetService<IDefeatPanel>(defeat, defeat);
        HudRegistry::SetService<ISpectatingPanel>(spectating, spectating);
        HudRegistry::SetService<IFinishAlertPanel>(finish, finish);
        Steps(1);
        // A known starting match: no results yet, offline and not friendly. Tests change these
        // fields from here.
        match = MatchManager::Instance();
        match->LatestPlayerResult.reset();
        match->LatestRoomResult.reset();
        match->IsOfflineMatch = true;
        match->IsFriendlyMatch = false;
        // Stands in for the real scene change: it notes the name and the current time and ends at
        // once, so no scene is loaded and the fixture stays usable for the next row.
        IngameResultPanel::ChangeScene = [this](std::string scene) -> engine::Routine {
            scenes.push_back({scene, now});
            co_return;
        };
    }
    // The hook is static and captures this fixture, so it must not outlive it.
    ~IngameResultPanelTest() override { IngameResultPanel::ChangeScene = nullptr; }
    // Adding 0.5 rounds to the nearest step count, so 0.05 s gives 1 step and 16 s gives 320. The
    // clock moves after each step, so a change recorded during a step carries the time at which
    // that step began.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 20 + 0.5); ++i) {
            eng.Step(0.05);
            now += 0.05;
        }
    }
    // Looks for a source that holds the clip, whether or not it is still sounding. Without a sound
    // manager the answer is false.
    bool Played(const char* clip) {
        if (!SoundManager::Exists()) return false;
        for (auto* s : SoundManager::Instance()->GetGameObject().GetComponents<engine::AudioSource>())
            if (s->clip && s->clip->name == clip) return true;
        return false;
    }
    struct Change {
        std::string scene;
        double at;
    };
    Panel<IDefeatPanel>* defeat = nullptr;
    Panel<ISpectatingPanel>* spectating = nullptr;
    Panel<IFinishAlertPanel>* finish = nullptr;
    MatchManager* match = nullptr;
    std::vector<Change> scenes;
    // Simulated seconds, advanced only by Run; frames run through Steps do not count.
    double now = 0;
};

TEST_F(IngameResultPanelTest, PanelsFollowTheLocalState) {
    // Started: defeat and spectating off.
    EXPECT_FALSE(defeat->GetGameObject().ActiveSelf());
    EXPECT_FALSE(spectating->GetGameObject().ActiveSelf());
    struct Row {
        GameState state;
        bool defeatOn, spectatingOn, finishOn;
        std::vector<int> defeatUpdates, finishUpdates;
    };
    // The rows form one continuous sequence, and the update lists add up over it. Defeat is
    // refreshed once, on the first row, and stays visible through Spectating and RoundFinish
    // without another refresh; the finish alert gets its single 8 at FinishLose and nothing more
    // at Ready_1.
    const std::vector<Row> rows = {
        {GameState::Defeat, true, false, false, {-1}, {}},
        {GameState::Spectating, true, true, false, {-1}, {}},
        {GameState::RoundFinish, true, false, false, {-1}, {}},
        {GameState::Spectating, true, true, false, {-1}, {}},
        {GameState::FinishLose, false, false, true, {-1}, {8}},
        {GameState::Ready_1, false, false, false, {-1}, {8}},
    };
    for (const Row& row : rows) {
        controller->SetLocalGameState(row.state);
        const int s = static_cast<int>(row.state);
        EXPECT_EQ(defeat->GetGameObject().ActiveSelf(), row.defeatOn) << s;
        EXPECT_EQ(spectating->GetGameObject().ActiveSelf(), row.spectatingOn) << s;
        EXPECT_EQ(finish->GetGameObject().ActiveSelf(), row.finishOn) << s;
        EXPECT_EQ(defeat->updates, row.defeatUpdates) << s;
        EXPECT_EQ(finish->updates, row.finishUpdates) << s;
    }
}

// Entering Reward must lead to exactly one scene change, never before the player result or the 10
// s limit, and at most 0.6 s after it.
TEST_F(IngameResultPanelTest, TheRoadOutWaitsForThePlayerResult) {
    struct Row {
        const char* what;
        double resultAt;  // when the player result arrives (seconds after Reward), < 0 never
        bool friendly, roomResult;
        std::string scene;
        double changedBy;  // the scene change happens by then (after Reward)
    };
    // A friendly match needs the room result as well to reach Result: with the player result
    // alone, the third row ends in the lobby.
    const std::vector<Row> rows = {
        {"result at 4 s", 4, false, false, "Result", 4.6},
        {"no result in 10 s", -1, false, false, "Lobby", 10.6},
        {"friendly without room result", 1, true, false, "Lobby", 1.6},
        {"friendly with room result", 1, true, true, "Result", 1.6},
    };
    for (const Row& row : rows) {
        scenes.clear();
        match = MatchManager::Instance();
        match->IsFriendlyMatch = row.friendly;
        match->LatestPlayerResult.reset();
        if (row.roomResult) match->LatestRoomResult = C2G::EndGameRoomSig{};
        else match->LatestRoomResult.reset();
        controller->SetLocalGameState(GameState::Reward);
        const double start = now;
        EXPECT_TRUE(Played(IngameResultPanel::SceneChangeSound)) << row.what;
        // Runs half a second past the deadline, so a late change is still recorded and fails the
        // time check below with its real delay.
        while (now - start < row.changedBy + 0.5 && scenes.empty()) {
            // Delivered before the step runs, so a change in that same step is stamped no earlier
            // than resultAt. A negative resultAt never delivers one.
            if (row.resultAt >= 0 && now - start >= row.resultAt && !MatchManager::Instance()->LatestPlayerResult)
                MatchManager::Instance()->LatestPlayerResult = C2G::EndGamePlayerSig{};
            Run(0.05);
        }
        ASSERT_EQ(scenes.size(), 1u) << row.what;
        EXPECT_EQ(scenes[0].scene, row.scene) << row.what;
        const double after = scenes[0].at - start;
        EXPECT_LE(after, row.changedBy) << row.what;
        EXPECT_GE(after, (row.resultAt >= 0 ? row.resultAt : 10.0)) << row.what;
        EXPECT_FALSE(MatchManager::Instance()->MatchID.has_value()) << row.what;  // cleaned up
        // Lets the rest of the road out play before the state leaves Reward.
        Run(1);
        // The next row starts from a fresh hub state.
        controller->SetLocalGameState(GameState::Playing);
    }
}

// A team result that arrives while the road out is already running must neither move the state nor
// start a second road, which would show as another scene change or another queued report.
TEST_F(IngameResultPanelTest, TheRoadOutRunsOncePerMatchAndLeavesNoTransition) {
    // The local player left spectating for the road out; the match is decided 1 s later.
    match->IsOfflineMatch = true;
    // Taken before Reward, because entering it in an offline match queues the report.
    const std::size_t queuedBefore = NetworkManager::Instance()->QueuedCount();
    controller->SetLocalGameState(GameState::Spectating);
    controller->SetLocalGameState(GameState::Reward);
    Run(1);
    Sim::EventTeamResult decided;
    decided.Rank = 1;
    decided.Team = 1;
    // Includes the local player, so the event is a win for this client's own team.
    decided.UIDs = {hubtest::kLocalUID, 11};
    Deliver(decided);
    EXPECT_EQ(controller->LocalGameState(), GameState::Reward);
    Run(16);  // past the 10 s wait, the out phase and a second road's would-be start
    EXPECT_EQ(scenes.size(), 1u);
    if (!scenes.empty()) {
        EXPECT_EQ(scenes[0].scene, "Lobby");
    }
    // One report in total, although both Reward and the team result came in.
    EXPECT_EQ(NetworkManager::Instance()->QueuedCount(), queuedBefore + 1);
    // The transition went back to its pool after its out phase: nothing stays on the layer.
    ASSERT_TRUE(ScreenTransitionLayer::Exists());
    // Passing true includes inactive objects, so transitions already returned to the pool are
    // examined too.
    for (auto* transition : ScreenTransitionLayer::Instance()->GetGameObject().GetComponentsInChildren<ScreenTransitionGameFinish>(true))
        EXPECT_FALSE(transition->GetGameObject().ActiveInHierarchy());
}

TEST_F(IngameResultPanelTest, OnlyAnOfflineMatchReportsItsResult) {
    for (bool offline : {false, true}) {
        match->IsOfflineMatch = offline;
        const std::size_t queuedBefore = NetworkManager::Instance()->QueuedCount();
        // The queue is compared right after the state change, with no frame in between, so the
        // report has to be queued within the call.
        controller->SetLocalGameState(GameState::Reward);
        EXPECT_EQ(NetworkManager::Instance()->QueuedCount(), queuedBefore + (offline ? 1 : 0)) << offline;
        // Leaves Reward, so that the second pass enters it again as a real change.
        controller->SetLocalGameState(GameState::FinishWin);
    }
}

// Calls the builder directly on a prepared frame. The statistics are mostly distinct numbers, so a
// value copied into the wrong field shows up.
TEST_F(IngameResultPanelTest, TheOfflineReportCarriesTheLocalPlayerAndTheWinnersOnlyAtResult) {
    Sim::Frame& f = Frame();
    Sim::Player& me = *f.TryGet<Sim::Player>(Entity(0));
    me.KillCount = 3;
    me.TotalDamage = 1200;
    me.TotalTakeDamage = 400;
    me.PilotLevel = 7;
    me.TotalGetHealKit = 2;
    me.UsedHealkitCount = 1;
    me.BugerCount = 5;
    // The slots get 1 to 4 and 10 to 40, so the checks at the end tie Diamond to index 3 (power 4)
    // and Bronze to index 0 (shield 10).
    for (int i = 0; i < 4; ++i) {
        me.RobotPowerCount[i] = static_cast<std::int16_t>(i + 1);
        me.ShieldCount[i] = static_cast<std::int16_t>(10 * (i + 1));
    }
    // Differs from the local player's 3, which lets the checks below confirm the order of the two
    // entries.
    f.TryGet<Sim::Player>(Entity(1))->KillCount = 1;
    // Team 1 (players 0 and 1) ranked first.
    Sim::Team* team = f.ResolveDictionary(f.Global()->Teams()).GetPointer(1);
    ASSERT_NE(team, nullptr);
    team->Rank = 1;
    IngameController::ResultData.Rank = 1;
    match->SetBattleType(2);
    match->MatchID = "M-1";

    // At Finish the list of players is present but empty; at Result it holds both members of the
    // winning team, the local player first. The local player's own statistics are expected in both
    // states.
    for (auto [state, posters] : std::vector<std::pair<Sim::GameState, std::size_t>>{{Sim::GameState::Finish, 0}, {Sim::GameState::Result, 2}}) {
        SetVerifiedState(state);
        const C2G::SingleGameResultReq req = IngameResultPanel::BuildSingleGameResult(f, *match);
        EXPECT_FALSE(req.isAbnormalEnd);
        ASSERT_TRUE(req.selfPlayerInfo.has_value());
        ASSERT_EQ(req.selfPlayerInfo->size(), posters) << static_cast<int>(state);
        if (posters) {
            EXPECT_EQ((*req.selfPlayerInfo)[0]->playerUID, hubtest::kLocalUID);
            EXPECT_EQ((*req.selfPlayerInfo)[0]->killCount, 3);
            EXPECT_EQ((*req.selfPlayerInfo)[1]->playerUID, 11);
            EXPECT_EQ((*req.selfPlayerInfo)[1]->killCount, 1);
        }
        ASSERT_TRUE(req.playerGameResult.has_value());
        const PlayerGameResult& r = *req.playerGameResult;
        EXPECT_EQ(r.playerUID, hubtest::kLocalUID);
        EXPECT_EQ(r.gameModeTid, match->GameModeKey());
        EXPECT_EQ(r.battleType, 2);
        EXPECT_EQ(r.pilotLevel, 7);
        EXPECT_EQ(r.rank, 1);
        EXPECT_EQ(r.matchID, std::optional<std::string>("M-1"));
        ASSERT_TRUE(r.battleStatisticInfo.has_value());
        const PlayerBattleStatisticInfo& s = *r.battleStatisticInfo;
        EXPECT_EQ(s.killCount, 3);
        EXPECT_EQ(s.totalDamage, 1200);
        EXPECT_EQ(s.totalTakeDamage, 400);
        // The simulation's heal kit counters are reported under the capsule names: 2 picked up and
        // 1 used.
        EXPECT_EQ(s.totalGetCapsule, 2);
        EXPECT_EQ(s.usedCapsuleCount, 1);
        EXPECT_EQ(s.bugerCount, 5);
        ASSERT_TRUE(s.gainRobotPower.has_value() && s.gainShield.has_value());
        EXPECT_EQ(s.gainRobotPower->At(InnerGameItemGrade::Diamond), 4);
        EXPECT_EQ(s.gainShield->At(InnerGameItemGrade::Bronze), 10);
    }
}

}  // namespace

}  // namespace ingame_result_panel_test
