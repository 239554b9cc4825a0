#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/Game/GameScenes.h"
#include "client/Game/GameTestHelper.h"
#include "client/Game/IngameController.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "platform/lockstepview/LocalDebugRunner.h"
#include "tables/Columns.h"
#include "tables/Tables.h"

namespace {

class GameScenesTest : public clienttest::CoreFixture {
protected:
    GameScenesTest() {
        std::vector<MapTableRow> rows(2);
        rows[0].ID = 1;
        rows[0].SceneName = "Alpha";
        rows[1].ID = 2;
        rows[1].SceneName = "Beta";
        Tables::Load_Seperate(rk::tables::WriteTableFile<MapTableRow>(rows), MapTable::FileName);
    }
    ~GameScenesTest() override {
        lockstepview::DefaultRunner::ShutdownAll();
        ClearGameSceneHooks();
        Tables::Clear();
    }
};

}  // namespace

TEST_F(GameScenesTest, EveryMapRowIsASceneThatRunsTheHooksOnItsHub) {
    EXPECT_EQ(RegisterGameScenes(), (std::vector<std::string>{"Scenes/Alpha", "Scenes/Beta"}));
    std::vector<std::string> seen;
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
    EXPECT_EQ(seen, (std::vector<std::string>{"first Beta", "second Beta"}));
    IngameController* controller = IngameController::Instance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->EntityViewUpdater, controller->GetGameObject().GetComponent<lockstepview::EntityViewUpdater>());
    EXPECT_TRUE(controller->DangerZoneLastMaskGroup);
    EXPECT_FALSE(controller->DangerZoneLastMaskGroup->ActiveInHierarchy());
    EXPECT_NE(ThreeDUIRoot::Instance(), nullptr);
}
