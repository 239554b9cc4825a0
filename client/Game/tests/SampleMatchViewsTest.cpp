/*
 * Plays a bot match through the battleground scene and, after each engine step, holds the
 * simulation's predicted frame against the entity views, effects and camera on the client side.
 * Counters gathered over the run are checked at the end, so that the per-step checks cannot pass
 * merely because they had nothing to look at. Error-level log lines are collected along the way
 * and become test failures, apart from those for world object templates. The runner, scene hooks,
 * assets and tables are reached through static calls, so the test clears them itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/Game/Character.h"
#include "client/Game/EffectController.h"
#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/tests/WorldViewTemplates.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ContentProvider.h"
#include "client/Game/tests/WorldViewStandIns.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"

namespace {

// The sample bot match (rule set 1, one human, 17 bots) in its match scene, headless, for 60 s
// of engine frames at 1/30 s.
TEST(SampleMatchViewsTest, TheBotMatchRunsThroughTheMatchSceneWithItsViews) {
    tasks::Scheduler::Main().BindMainThread();
    tasks::Scheduler::Main().Reset();
    clienttest::RegisterCoreOnce();
    std::vector<std::string> errors;
    // The sink writes into the local errors vector by reference, so it must not stay installed
    // once that vector is gone.
    const rk::Log::Sink previous = rk::Log::SetSink([&](rk::LogLevel level, std::string_view line) {
        if (level >= rk::LogLevel::Error && !gametest::IsWorldObjectTemplateMissing(line)) errors.emplace_back(line);
    });
    {
        engine::Engine eng;
        gametest::RegisterWorldViewStandIns(eng);
        eng.GetResources().SetProvider(
            std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
        ASSERT_FALSE(RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty());
        // The hook is added before the load so that it is in place when the scene comes up.
        AddGameSceneHook(MatchViewSceneHook);
        eng.Scenes().LoadScene("Scenes/Battleground");

        std::set<std::pair<std::int32_t, std::int32_t>> effectKeysSeen;
        std::size_t effectKeysGone = 0;
        std::set<std::pair<std::int32_t, std::int32_t>> last;
        int framesWithFollowed = 0, framesChecked = 0;
        for (int i = 0; i < 60 * 30; ++i) {
            eng.Step(1.0 / 30);
            lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
            IngameController* controller = IngameController::Instance();
            EffectController* effects = EffectController::Instance();
            // The instances have to exist from the first step on. This is an ASSERT because the
            // lines below dereference them.
            ASSERT_TRUE(runner && controller && effects) << "frame " << i;
            const auto* frame = static_cast<const Sim::Frame*>(runner->PredictedFrame());
            // Steps without a predicted frame are skipped, not failed. The bound on framesChecked
            // limits them: of 1800 steps at most 299 may go without one.
            if (frame == nullptr) continue;
            ++framesChecked;
            // Every living player has a view (the updater brings views up after the runner).
            frame->FilterWithoutCulling<Sim::Player, Sim::Character>().Each(
                [&](lockstep::EntityRef e, const Sim::Player*, const Sim::Character* c) {
                    // Dead characters are left out: they may or may not have a view.
                    if (!c->IsDead) {
                        EXPECT_NE(controller->EntityViewUpdater->TryGetView(e), nullptr) << "frame " << i;
                    }
                });
            // Effects come and go.
            std::set<std::pair<std::int32_t, std::int32_t>> now;
            const Sim::EffectPool& pool = frame->Global()->Effects;
            // Only the first InUse() entries of the pool are read. An effect counts as seen when
            // the controller also holds its ID and Type pair, so an effect that exists in the
            // simulation alone does not count.
            for (std::int32_t k = 0; k < pool.InUse(); ++k)
                if (effects->HasKey({pool.At(k).ID, pool.At(k).Type})) now.insert({pool.At(k).ID, pool.At(k).Type});
            // A key that was shown after the previous checked step and is no longer held by the
            // controller counts as gone. If the same key comes back and goes again it adds two
            // here, while the effectKeysSeen set holds it once.
            for (const auto& key : last)
                if (!effects->HasKey(key)) ++effectKeysGone;
            effectKeysSeen.insert(now.begin(), now.end());
            last = now;
            // The followed character has its view.
            if (const lockstep::EntityRef followed = controller->CurrentReference(); frame->Has<Sim::Character>(followed)) {
                // Counts the steps in which the controller's reference names an entity with a
                // character in this frame.
                ++framesWithFollowed;
                lockstepview::EntityView* view = controller->EntityViewUpdater->TryGetView(followed);
                ASSERT_NE(view, nullptr) << "frame " << i;
                EXPECT_NE(view->GetGameObject().GetComponent<Character>(), nullptr);
                // The match camera (when the scene has one) stays over the followed character.
                if (const engine::Camera* camera = engine::Camera::Main(); camera != nullptr && i > 60) {
                    // Only x and z are compared, since the camera's height is meant to differ. A
                    // camera at x 3, z 0 over a view at x 1, z 1 is about 2.24 away and passes.
                    // Steps 0 to 60 are exempt, which gives the camera two seconds to arrive.
                    const engine::Vector3 c = camera->GetTransform().Position(), v = view->GetTransform().Position();
                    EXPECT_LT(std::hypot(c.x - v.x, c.z - v.z), 4.0f) << "frame " << i;
                }
            }
        }
        EXPECT_GT(framesChecked, 1500);
        EXPECT_GT(framesWithFollowed, 1000);
        EXPECT_GT(effectKeysSeen.size(), 20u);
        EXPECT_GT(effectKeysGone, 10u);
        // The runners are shut down while the engine still exists; the end of this block destroys
        // it next.
        lockstepview::DefaultRunner::ShutdownAll();
    }
    // Put back only after the engine's destruction, so that error lines logged during teardown are
    // collected too.
    rk::Log::SetSink(previous);
    for (const std::string& e : errors) ADD_FAILURE() << "error line: " << e;
    ClearGameSceneHooks();
    GameContent::SetAssets(nullptr);
    Tables::Clear();
}

}  // namespace
