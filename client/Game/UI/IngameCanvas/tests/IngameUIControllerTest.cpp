/*
 * Drives the HUD through local game states, changes of the followed entity, simulation events and
 * alert banners, then reads group activity and alpha by widget name. The fixture builds the canvas
 * in its constructor; a test then changes state either through the hub (`controller`) or directly
 * on `hud`, and steps frames wherever a fade or queue needs time. The practice test makes its own
 * fixtures, because its rule set has to be in the table before the HUD is built.
 */
#include <string>
#include <vector>

#include "client/Game/UI/IngameCanvas/tests/HudFixture.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "tables/MatchTables.h"

namespace ingame_ui_controller_test {
namespace {

using GameState = IngameController::GameState;
namespace names = ingamecanvas;

class IngameUIControllerTest : public hudtest::HudFixture {
protected:
    IngameUIControllerTest() {
        // Has to come first: building the HUD registers the canvas's own voice service, which the
        // recorder then replaces, and the extra child hangs under a group of the built canvas.
        BuildHud();
        HudRegistry::SetService<IVoiceController>(voices, voices);  // record the canvas's voice calls
        // Widgets of other HUD areas that the layouts toggle by name.
        Child(names::MiniMapGroupName).CreateChild("SpectatingAlert").SetActive(false);
    }
    bool Active(const char* name) { return Child(name).ActiveSelf(); }
    engine::GameObject* KillCountHandle() {
        return GameObjectExtensions::FindByNameRecursively(Child(names::ProgressGroupName), "KillCountTextHandle");
    }
};

TEST_F(IngameUIControllerTest, StartsHiddenAndIsTheHubsController) {
    EXPECT_EQ(HudRegistry::Service<IIngameUIController>(), hud);
    for (const char* g : {names::ProgressGroupName, names::InputGroupName, names::InfoAndAlertGroupName, names::MiniMapGroupName,
                          names::ExperienceGroupName})
        EXPECT_FLOAT_EQ(Alpha(g), 0) << g;
}

TEST_F(IngameUIControllerTest, LayoutsFollowTheLocalState) {
    struct Row {
        GameState state;
        bool groupsOn;           // input and info groups' objects
        float alpha;             // progress, input, info and practice groups
        float miniMapAlpha;
        bool spectatingAlert;
        bool killCountHandle;
        bool roundFinishBanner;
    };
    // Only Playing turns the input and info groups on. Spectating keeps the minimap at alpha 1
    // with the other groups at 0, shows the alert and hides the kill counter's handle, and
    // RoundFinish alone shows the banner.
    const std::vector<Row> rows = {
        {GameState::Ready_1, false, 0, 0, false, true, false},
        {GameState::Ready_2, false, 0, 0, false, true, false},
        {GameState::Playing, true, 1, 1, false, true, false},
        {GameState::DefeatDelay, false, 0, 0, false, true, false},
        {GameState::Defeat, false, 0, 0, false, true, false},
        {GameState::Spectating, false, 0, 1, true, false, false},
        {GameState::RoundFinish, false, 0, 0, false, true, true},
        {GameState::FinishWin, false, 0, 0, false, true, false},
        {GameState::FinishLose, false, 0, 0, false, true, false},
    };
    for (const Row& row : rows) {
        // Switched on before each row, so a false result must come from this row's layout and the
        // RoundFinish row does not inherit the handle that Spectating hid.
        KillCountHandle()->SetActive(true);
        hud->OnGameStateChanged(row.state);
        // 12 frames of 1/30 s make 0.4 s, longer than the 0.3 s fade.
        Frames(12, 1.0 / 30);  // past the playing fade
        const int s = static_cast<int>(row.state);
        EXPECT_EQ(Active(names::InputGroupName), row.groupsOn) << s;
        EXPECT_EQ(Active(names::InfoAndAlertGroupName), row.groupsOn) << s;
        for (const char* g : {names::ProgressGroupName, names::InputGroupName, names::InfoAndAlertGroupName, names::ExperienceGroupName})
            EXPECT_FLOAT_EQ(Alpha(g), row.alpha) << s << " " << g;
        EXPECT_FLOAT_EQ(Alpha(names::MiniMapGroupName), row.miniMapAlpha) << s;
        EXPECT_EQ(Child(names::MiniMapGroupName).Find("SpectatingAlert")->ActiveSelf(), row.spectatingAlert) << s;
        EXPECT_EQ(KillCountHandle()->ActiveSelf(), row.killCountHandle) << s;
        EXPECT_EQ(Active(names::RoundFinishBannerName), row.roundFinishBanner) << s;
    }
    // Reward leaves everything as the finish state left it; a new round drops the round banner.
    hud->OnGameStateChanged(GameState::RoundFinish);
    hud->OnGameStateChanged(GameState::Reward);
    EXPECT_TRUE(Active(names::RoundFinishBannerName));
    EXPECT_FLOAT_EQ(Alpha(names::InputGroupName), 0);
    hud->OnNewRoundBegin();
    EXPECT_FALSE(Active(names::RoundFinishBannerName));
}

TEST_F(IngameUIControllerTest, PlayingFadesInAndARunningFadeIsNotKilled) {
    // Set on the hub and not on `hud`, so this also covers the path by which the HUD hears of the
    // local state.
    controller->SetLocalGameState(GameState::Playing);
    Frames(4, 1.0 / 30);  // 0.133 s of 0.3 s
    const float midway = Alpha(names::InputGroupName);
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1);
    EXPECT_FLOAT_EQ(hud->CanvasGroupAlpha(), midway);
    // A hide at once wins for this frame; the fade writes on until its end, and its last set decides.
    hud->SetVisibleIngameUI(false, 0);
    EXPECT_FLOAT_EQ(Alpha(names::InputGroupName), 0);
    // 14 frames have now run in all, 0.467 s, so the 0.3 s fade has made its last write.
    Frames(10, 1.0 / 30);
    EXPECT_FLOAT_EQ(Alpha(names::InputGroupName), 1);
    EXPECT_FLOAT_EQ(hud->CanvasGroupAlpha(), 1);
}

TEST_F(IngameUIControllerTest, TheFollowedEntityReappliesOnlyTheReadyOrPlayingLayout) {
    SetVerifiedState(Sim::GameState::Ready_2);
    hud->OnCurrentReferenceChanged(Entity(0));
    EXPECT_FALSE(Active(names::InputGroupName));
    StartPlaying();  // verified Playing: the hub moves to Playing and the HUD follows
    Frames(12, 1.0 / 30);
    EXPECT_TRUE(Active(names::InputGroupName));
    hud->OnGameStateChanged(GameState::Spectating);  // the hub itself stays Playing: groups off
    // With the hub in Spectating too, a new reference must not bring the playing layout back:
    // input stays off and the minimap stays at 1.
    controller->SetLocalGameState(GameState::Spectating);
    hud->OnCurrentReferenceChanged(Entity(2));
    EXPECT_FALSE(Active(names::InputGroupName));
    EXPECT_FLOAT_EQ(Alpha(names::MiniMapGroupName), 1);
}

TEST_F(IngameUIControllerTest, NewbieResurrectionStepsHideAndShowAtOnce) {
    // Step 1 comes twice because the groups already start at alpha 0: only the second one, after
    // steps 2 and 3 have shown them, proves that it hides.
    for (auto [step, alpha] : std::vector<std::pair<int, float>>{{1, 0}, {2, 1}, {3, 1}, {1, 0}}) {
        Sim::EventNewbieResurrection e;
        e.Step = step;
        Deliver(e);
        EXPECT_FLOAT_EQ(Alpha(names::ProgressGroupName), alpha) << step;
    }
}

TEST_F(IngameUIControllerTest, BannersTakeTheAlertSlotOneAfterAnother) {
    hud->PlayHalfLeft();
    hud->PlayShowdown();
    hud->PlayNoWayOut();
    // Step 0.05 s and record which banner shows; never two at once.
    std::vector<std::string> shown;
    // "slot" means that an alert is playing while neither of the two watched banners is active,
    // which is how the third alert appears here. The 90 steps cover 4.5 s, enough for all three to
    // end.
    double t = 0;
    for (int i = 0; i < 90; ++i) {
        Frames(1, 0.05);
        t += 0.05;
        const bool half = Active(names::HalfLeftBannerName), show = Active(names::ShowDownBannerName);
        ASSERT_FALSE(half && show) << t;
        const std::string now = half ? "half" : show ? "showdown" : hud->IsPlayingAlert() ? "slot" : "free";
        // Only changes are kept, so the list gives the order of the banners and not how long each
        // one lasted.
        if (shown.empty() || shown.back() != now) shown.push_back(now);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"half", "showdown", "slot", "free"}));
    EXPECT_EQ(voices->keys, (std::vector<std::string>{"Showdown"}));
}

TEST(IngameUIPracticeTest, PracticeRuleHidesMiniMapProgressKillLogAndEmoticons) {
    struct Row {
        BaseRuleType rule;
        bool practice;
    };
    for (const Row& row : {Row{BaseRuleType::Experience, true}, Row{BaseRuleType::BattleRoyale, false}}) {
        // The empty TestBody makes the fixture a concrete class, so this plain TEST can build a
        // fresh HUD for each rule.
        struct Fixture : hudtest::HudFixture {
            void TestBody() override {}
        } f;
        std::vector<RuleSetTableRow> rules;
        RuleSetTableRow rule;
        rule.RuleSetID = harness::kSquadRuleSet;
        rule.BaseRule = row.rule;
        rules.push_back(rule);
        // Replaces the whole table with this single row, before BuildHud, so the HUD never sees
        // another rule for the squad rule set.
        rk::tables::TableSlot<RuleSetTable>::value = std::make_shared<const RuleSetTable>(std::move(rules));
        f.BuildHud(false);
        // Created after the build but before the first steps, so hiding it under the practice rule
        // has to happen while stepping.
        engine::GameObject& emoticons = f.Child(names::InfoAndAlertGroupName).CreateChild("EmoticonPanel");
        f.Steps(2);
        EXPECT_EQ(emoticons.ActiveSelf(), !row.practice);
        EXPECT_EQ(f.Child(names::MiniMapGroupName).ActiveSelf(), !row.practice);
        EXPECT_EQ(f.Child(names::ProgressGroupName).ActiveSelf(), !row.practice);
        EXPECT_EQ(f.Child(names::ExperienceGroupName).ActiveSelf(), row.practice);
        // In the playing layout the practice panel's alpha follows; the hidden groups stay off.
        f.hud->OnGameStateChanged(GameState::Playing);
        f.Steps(12);
        EXPECT_FLOAT_EQ(f.Alpha(names::ExperienceGroupName), 1);
        EXPECT_EQ(f.Child(names::MiniMapGroupName).ActiveSelf(), !row.practice);
    }
}

}  // namespace

}  // namespace ingame_ui_controller_test
