/*
 * Checks that the rows of the map table become loadable scenes, and that a whole bot match runs
 * through one of them. The fixture's test writes a two-row table of its own, so its scene names
 * are known in advance. The sample tests are built only when RK_SAMPLE_CONTENT_DIR is defined and
 * name that directory when they register. Tables, scene hooks and runners outlive a single test,
 * so each test has to clear what it set up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/Game/tests/WorldViewTemplates.h"
#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/GameTestHelper.h"
#include "client/Game/IngameController.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "client/Game/tests/WorldViewStandIns.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/Events.h"
#include "platform/tween/EngineTweens.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "platform/lockstepview/LocalDebugRunner.h"
#include "tables/Columns.h"
#include "tables/Tables.h"

namespace game_scenes_test {
namespace {

class GameScenesTest : public clienttest::CoreFixture {
protected:
    // The rows go through the table file format and the normal loader, and must be in place before
    // the test body registers scenes without a directory. A SceneName of "Alpha" then comes back
    // as "Scenes/Alpha".
    GameScenesTest() {
        std::vector<MapTableRow> rows(2);
        rows[0].ID = 1;
        rows[0].SceneName = "Alpha";
        rows[1].ID = 2;
        rows[1].SceneName = "Beta";
        Tables::Load_Seperate(rk::tables::WriteTableFile<MapTableRow>(rows), MapTable::FileName);
    }
    ~GameScenesTest() override {
        // The base fixture is destroyed after this body, so whatever it holds is still alive while
        // the runners shut down.
        lockstepview::DefaultRunner::ShutdownAll();
        ClearGameSceneHooks();
        Tables::Clear();
    }
};


TEST_F(GameScenesTest, EveryMapRowIsASceneThatRunsTheHooksOnItsHub) {
    EXPECT_EQ(RegisterGameScenes(), (std::vector<std::string>{"Scenes/Alpha", "Scenes/Beta"}));
    std::vector<std::string> seen;
    // The hook refers to the local list, so no scene may load between the end of the test body and
    // ClearGameSceneHooks.
    AddGameSceneHook([&](GameSceneContext& scene) {
        seen.push_back("first " + scene.Map.SceneName);
        // The hub is complete when the hooks run.
        EXPECT_NE(scene.Root.GetComponent<IngameController>(), nullptr);
        EXPECT_NE(scene.Root.GetComponent<lockstepview::EntityViewUpdater>(), nullptr);
        EXPECT_NE(scene.Root.GetComponent<lockstepview::DefaultRunner>(), nullptr);
        EXPECT_NE(scene.Root.GetComponent<lockstepview::LocalDebugRunner>(), nullptr);
        EXPECT_NE(scene.Root.GetComponent<GameTestHelper>(), nullptr);
    });
    AddGameSceneHook([&](GameSceneContext& scene) { seen.push_back("second " + scene.Map.SceneName); });

    eng.Scenes().LoadScene("Scenes/Beta");
    // Exactly these two entries show that hooks run in the order they were added, once per load,
    // and that registering Alpha did not build it.
    EXPECT_EQ(seen, (std::vector<std::string>{"first Beta", "second Beta"}));
    IngameController* controller = IngameController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->EntityViewUpdater, controller->GetGameObject().GetComponent<lockstepview::EntityViewUpdater>());
    // The group has to be built with the scene yet start hidden.
    EXPECT_TRUE(controller->DangerZoneLastMaskGroup);
    EXPECT_FALSE(controller->DangerZoneLastMaskGroup->ActiveInHierarchy());
    EXPECT_NE(ThreeDUIRoot::Instance(), nullptr);
}

#ifdef RK_SAMPLE_CONTENT_DIR
// Registration is repeatable: after the tables are cleared (as a test program that runs whole
// does between tests) a second registration finds the same map scenes as the first.
TEST(GameScenesSample, RegisteringAgainAfterTheTablesAreClearedFindsTheSameScenes) {
    engine::Engine eng;
    const std::vector<std::string> first = RegisterGameScenes(RK_SAMPLE_CONTENT_DIR);
    ASSERT_FALSE(first.empty());
    Tables::Clear();
    EXPECT_EQ(RegisterGameScenes(RK_SAMPLE_CONTENT_DIR), first);
    EXPECT_NE(GameContent::Assets(), nullptr);
    Tables::Clear();
}

// The sample bot match through its match scene, headless, for 60 s of frames.
TEST(GameScenesSample, TheBotMatchRunsThroughTheMatchScene) {
    clienttest::RegisterCoreOnce();
    engine::Engine eng;
    gametest::RegisterWorldViewStandIns(eng);
    tween::InstallDriver(eng);
    // Capturing starts before registration and loading, so their messages are checked too.
    // Warnings are collected, but only errors fail the test.
    rk::LogCapture log(rk::LogLevel::Warning);
    RegisterMatchViews();  // the sample's prototypes name their view templates
    const std::vector<std::string> names = RegisterGameScenes(RK_SAMPLE_CONTENT_DIR);
    ASSERT_NE(std::find(names.begin(), names.end(), "Scenes/Battleground"), names.end());
    eng.Scenes().LoadScene("Scenes/Battleground");
    // 60 * 30 = 1800 steps of 1/30 s. The verified frame must then be number 1800, so the match
    // may neither skip nor fall behind a tick.
    for (int i = 0; i < 60 * 30; ++i) eng.Step(1.0 / 30);
    lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(runner->VerifiedFrame(), nullptr);
    EXPECT_EQ(runner->VerifiedFrame()->Number(), 60 * 30);
    IngameController* controller = IngameController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->LocalGameState(), IngameController::GameState::Ready_1);
    // Read as an implication: while the state is Playing, there must be a valid current reference
    // or a reserved one.
    EXPECT_TRUE(controller->CurrentReference().IsValid() || controller->ReservedReference().has_value() ||
                controller->LocalGameState() != IngameController::GameState::Playing);
    for (const auto& line : log.Lines()) {
        if (gametest::IsWorldObjectTemplateMissing(line.text)) continue;
        EXPECT_NE(line.level, rk::LogLevel::Error) << line.text;
    }
    // Done by hand because a plain TEST has no fixture teardown, and done here while the engine is
    // still in scope.
    lockstepview::DefaultRunner::ShutdownAll();
    lockstepview::Events::Clear();
    Tables::Clear();
}
#endif

}  // namespace
}  // namespace game_scenes_test
