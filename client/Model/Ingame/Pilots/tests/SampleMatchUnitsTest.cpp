/*
 * Loads the battleground scene into an engine, steps it 1800 times at 1/30 s, and once per 30
 * steps walks the predicted simulation frame to compare its characters with their views.
 * Scheduler, core, log sink, content provider, scenes, hook and unit views are set up first, then
 * the scene is loaded. Two counters gathered in the loop are judged after it, and error lines
 * caught by the sink are reported last. The process-wide state is then cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/tests/WorldViewTemplates.h"
#include "client/Game/Player.h"
#include "client/Model/Ingame/Pilots/UnitModelTemplates.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"

namespace {

// The sample bot match (18 players) in its match scene, headless, for 60 s of engine frames:
// every living player shows as its robot with the pilot seated in it, moving bots write
// "IsWalking" on their robots, and no line is an error.
TEST(SampleMatchUnitsTest, EveryPlayerShowsItsRobotAndPilot) {
    tasks::Scheduler::Main().BindMainThread();
    tasks::Scheduler::Main().Reset();
    clienttest::RegisterCoreOnce();
    std::vector<std::string> errors;
    const rk::Log::Sink previous = rk::Log::SetSink([&](rk::LogLevel level, std::string_view line) {
        // Lines about a missing view template are tolerated; other lines at Error level or above
        // are kept and fail the test at the end.
        if (level >= rk::LogLevel::Error && !gametest::IsViewTemplateMissing(line)) errors.emplace_back(line);
    });
    {
        engine::Engine eng;
        eng.GetResources().SetProvider(
            std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
        ASSERT_FALSE(RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty());
        AddGameSceneHook(MatchViewSceneHook);
        UnitModelTemplates::RegisterUnitModelViews();
        eng.Scenes().LoadScene("Scenes/Battleground");
        int walkingWrites = 0, seated = 0;
        for (int i = 0; i < 60 * 30; ++i) {
            eng.Step(1.0 / 30);
            lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
            IngameController* controller = IngameController::Instance();
            ASSERT_TRUE(runner && controller) << "frame " << i;
            const auto* frame = static_cast<const Sim::Frame*>(runner->PredictedFrame());
            // Steps 0, 30, 60 and so on are sampled, 60 in all; a step without a predicted frame
            // yet is passed over.
            if (frame == nullptr || i % 30 != 0) continue;
            frame->FilterWithoutCulling<Sim::Player, Sim::Character>().Each([&](lockstep::EntityRef e, const Sim::Player*, const Sim::Character* c) {
                lockstepview::EntityView* view = controller->EntityViewUpdater->TryGetView(e);
                // Dead characters and entities without a view are not counted, so the totals
                // depend on who is alive at the sample.
                if (c->IsDead || view == nullptr) return;
                const ::Player* player = view->GetGameObject().GetComponent<::Player>();
                ASSERT_NE(player, nullptr);
                if (!player->IsInitialized()) return;
                ASSERT_NE(player->RobotModel(), nullptr) << "frame " << i;
                ASSERT_NE(player->PilotModel(), nullptr) << "frame " << i;
                // Seating is checked through the hierarchy: the joint must be the pilot object's
                // direct parent, not just an ancestor.
                EXPECT_EQ(player->PilotObject()->GetTransform().Parent()->GetGameObject().Name(), "pilotSlot_jnt");
                ++seated;
                for (const auto& w : player->RobotAnimator()->Writes())
                    if (w.op == "SetBool" && w.name == "IsWalking" && (w.value == "true" || w.value == "1")) ++walkingWrites;
                // Clearing after the count keeps the next sample from counting the same writes
                // twice.
                player->RobotAnimator()->ClearWrites();
            });
        }
        // With 18 players and 60 samples the most possible is 1080; more than 510 leaves room for
        // deaths and views still initializing.
        EXPECT_GT(seated, 17 * 30);
        EXPECT_GT(walkingWrites, 0) << "moving bots write IsWalking";
        // The runners are shut down while the engine still exists, and the sink stays in place
        // until the block has closed, so errors logged during teardown are caught too.
        lockstepview::DefaultRunner::ShutdownAll();
    }
    rk::Log::SetSink(previous);
    for (const std::string& e : errors) ADD_FAILURE() << "error line: " << e;
    ClearGameSceneHooks();
    GameContent::SetAssets(nullptr);
    Tables::Clear();
}

}  // namespace
