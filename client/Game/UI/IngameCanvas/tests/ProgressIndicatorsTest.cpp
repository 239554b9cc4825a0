/*
 * Checks the match progress widgets: the player, team and kill counters with their animations, the
 * plain counter beside the minimap, the danger zone timer and the low-health vignette. The fixture
 * starts a match with player 0 followed and fetches three of the widgets from the canvas. Most
 * tests change components in the simulation frame and step until the widgets have read them, while
 * the vignette is driven by the controller's event and reacts without a step.
 */
#include <vector>

#include "client/Game/UI/IngameCanvas/ProgressIndicators.h"
#include "client/Game/UI/IngameCanvas/tests/HudFixture.h"

namespace progress_indicators_test {
namespace {

using Animation = GameProgressPanel::Animation;

class ProgressIndicatorsTest : public hudtest::HudFixture {
protected:
    ProgressIndicatorsTest() {
        BuildHud();
        StartPlaying();
        controller->SetCurrentReference(Entity(0));
        panel = canvas->GetComponentInChildren<GameProgressPanel>(true);
        timer = canvas->GetComponentInChildren<DangerZoneTimer>(true);
        warning = canvas->GetComponentInChildren<HpWarningPanel>(true);
    }
    GameProgressPanel* panel = nullptr;
    DangerZoneTimer* timer = nullptr;
    HpWarningPanel* warning = nullptr;
};

TEST_F(ProgressIndicatorsTest, CountersRedrawOnChangeWithTheirAnimations) {
    ASSERT_NE(panel, nullptr);
    Steps(1);
    EXPECT_EQ(panel->RemainCountText->GetText(), "4");  // four living players, two teams
    EXPECT_EQ(panel->TeamRemainCountText->GetText(), "2");
    EXPECT_EQ(panel->KillCountText->GetText(), "0");
    struct Row {
        std::int16_t kills;
        bool fire;
        Animation animation;
    };
    // The flame is on from the third kill and stays on at the fourth, but only the change to 3
    // plays Big; 4 is back to Small.
    for (const Row& row : {Row{2, false, Animation::Small}, Row{3, true, Animation::Big}, Row{4, true, Animation::Small}}) {
        Frame().TryGet<Sim::Player>(Entity(0))->KillCount = row.kills;
        Steps(1);
        EXPECT_EQ(panel->KillCountText->GetText(), std::to_string(row.kills));
        EXPECT_EQ(panel->KillCountFireEffect->ActiveSelf(), row.fire) << row.kills;
        EXPECT_EQ(panel->LastAnimation(*panel->KillCountText), row.animation) << row.kills;
    }
    // Squad mode at 2 teams: the team counter plays the showdown, the player counter the big one
    // (a new game's start redraws every counter).
    Kill(1);
    Kill(3);
    panel->OnGameStart();
    Steps(1);
    EXPECT_EQ(panel->RemainCountText->GetText(), "2");
    EXPECT_EQ(panel->LastAnimation(*panel->RemainCountText), Animation::Big);
    EXPECT_EQ(panel->LastAnimation(*panel->TeamRemainCountText), Animation::Showdown);
}

TEST_F(ProgressIndicatorsTest, EveryCounterAnimationEndsOnTheNormalScale) {
    ASSERT_NE(panel, nullptr);
    Steps(1);
    // The reference that every row has to come back to. An animation that took a half-grown scale
    // as its base would leave the counter at another size.
    const engine::Vector3 normal = panel->KillCountText->GetTransform().LocalScale();
    struct Row {
        const char* name;
        std::vector<std::int16_t> kills;  // each 0.1 s after the one before
    };
    const std::vector<Row> rows = {
        {"the third kill (big)", {3}},
        {"a small change mid big", {3, 4}},
        {"a small change mid small", {5, 6}},
        {"a big change mid small", {2, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Back to zero, then 3 s of steps, so that the previous row's animations are over and this
        // row begins from rest.
        Frame().TryGet<Sim::Player>(Entity(0))->KillCount = 0;
        Steps(90);
        for (std::int16_t kills : row.kills) {
            Frame().TryGet<Sim::Player>(Entity(0))->KillCount = kills;
            // Three steps are 0.1 s, so a row's second count arrives while the animation of the
            // first is still running.
            Steps(3);
        }
        Steps(90);  // 3 s: every animation has ended
        const engine::Vector3 scale = panel->KillCountText->GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, normal.x, 1e-4);
        EXPECT_NEAR(scale.y, normal.y, 1e-4);
    }
}

TEST_F(ProgressIndicatorsTest, ThePlainCounterSitsWithTheMinimap) {
    auto* remain = canvas->GetComponentInChildren<RemainCountPanel>(true);
    ASSERT_NE(remain, nullptr);
    // In the minimap's group, which stays shown while the player spectates.
    EXPECT_EQ(remain->GetGameObject().Parent(), &Child(ingamecanvas::MiniMapGroupName));
    Steps(1);
    EXPECT_EQ(remain->RemainCountText->GetText(), "4");
    Kill(2);
    Steps(1);
    EXPECT_EQ(remain->RemainCountText->GetText(), "3");
}

TEST_F(ProgressIndicatorsTest, TheZoneTimerStylesEachPhase) {
    ASSERT_NE(timer, nullptr);
    const lockstep::EntityRef e = Frame().Create();
    Sim::DangerZone zone;
    // The time left is PhaseEndTime minus PhaseRateTick: 75 - 10 = 65 s, which the timer writes as
    // "01:05".
    zone.PhaseEndTime = lockstep::FP(75);
    zone.PhaseRateTick = lockstep::FP(10);
    Frame().Add(e, zone);
    struct Row {
        int phase;
        engine::Color background;
        bool timerShown, finalShown;
    };
    // Phases 0 and 4 share the disabled colour and phase 1 has the enabled one. In phase 7 the
    // final text takes the timer's place.
    const std::vector<Row> rows = {
        {0, DangerZoneTimer::backgroundDisableColor, true, false},
        {1, DangerZoneTimer::backgroundEnableColor, true, false},
        {4, DangerZoneTimer::backgroundDisableColor, true, false},
        {7, DangerZoneTimer::backgroundLastColor, false, true},
    };
    for (const Row& row : rows) {
        Frame().TryGet<Sim::DangerZone>(e)->Phase = row.phase;
        Steps(1);
        EXPECT_EQ(timer->CurrentPhase(), row.phase);
        EXPECT_EQ(timer->Background->GetColor(), row.background) << row.phase;
        EXPECT_EQ(timer->TimerText->GetGameObject().ActiveSelf(), row.timerShown) << row.phase;
        EXPECT_EQ(timer->FinalText->GetGameObject().ActiveSelf(), row.finalShown) << row.phase;
    }
    EXPECT_EQ(timer->TimerText->GetText(), "01:05");
    // Phase 6 pulses the background towards the last colour for ever.
    Frame().TryGet<Sim::DangerZone>(e)->Phase = 6;
    // 16 steps are a little over half a second and land inside the pulse, where the colour equals
    // neither of its two ends.
    Steps(16);
    const engine::Color mid = timer->Background->GetColor();
    EXPECT_NE(mid, DangerZoneTimer::backgroundEnableColor);
    EXPECT_NE(mid, DangerZoneTimer::backgroundLastColor);
    // Fractions are cut off (59.9 gives 59), whole hours are dropped (3661 s is 61 min 1 s and
    // shows "01:01"), and a negative time is written without its sign.
    for (auto [s, text] : std::vector<std::pair<double, const char*>>{{0, "00:00"}, {59.9, "00:59"}, {3600 + 61, "01:01"}, {-5, "00:05"}})
        EXPECT_EQ(DangerZoneTimer::FormatRemaining(s), text) << s;
}

TEST_F(ProgressIndicatorsTest, TheVignetteFollowsLowHp) {
    ASSERT_NE(warning, nullptr);
    engine::GameObject& vignette = warning->Vignette->GetGameObject();
    EXPECT_FALSE(vignette.ActiveSelf());
    controller->OnLowHpEvent.Invoke(true);
    EXPECT_TRUE(vignette.ActiveSelf());
    controller->OnLowHpEvent.Invoke(false);
    EXPECT_FALSE(vignette.ActiveSelf());
    controller->OnLowHpEvent.Invoke(true);
    // The last event said that health is low, so it is the disabling alone that must hide the
    // vignette.
    warning->SetEnabled(false);
    EXPECT_FALSE(vignette.ActiveSelf());
}

}  // namespace

}  // namespace progress_indicators_test
