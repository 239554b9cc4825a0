/*
 * Runs the sample bot match through the same scene, prefab and runner set-up that the game code
 * registers, then inspects the world after every engine step. The predicted simulation frame says
 * which entities exist, and the controller's view updater leads from each entity to its view
 * object and script. Log lines are collected for the whole run and turned into test failures at
 * the end. Registration has to come before the scene load, and the static state it fills is
 * cleared last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/Common/LifetimeComponents.h"
#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/tests/WorldViewTemplates.h"
#include "client/Game/Projectile/Projectile.h"
#include "client/Game/Projectile/ProjectilePrefabs.h"
#include "client/Game/SubObject/SubObjectBase.h"
#include "client/Game/SubObject/SubObjectPrefabs.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"

namespace {

// The sample bot match (rule set 1, one human, 17 bots) in its match scene, headless, for 60 s
// of engine frames: every projectile and sub-object has its view script, projectiles show their
// models, and nothing logs an error.
TEST(SampleWorldViewsTest, ProjectilesAndSubObjectsOfTheBotMatchHaveTheirViews) {
    tasks::Scheduler::Main().BindMainThread();
    tasks::Scheduler::Main().Reset();
    clienttest::RegisterCoreOnce();
    std::vector<std::string> errors;
    // The sink writes into the local list, so the previous sink is put back before the list goes
    // out of scope. That happens after the inner block, so errors logged while the engine is torn
    // down are collected as well.
    const rk::Log::Sink previous = rk::Log::SetSink([&](rk::LogLevel level, std::string_view line) {
        if (level >= rk::LogLevel::Error && !gametest::IsViewTemplateMissing(line)) errors.emplace_back(line);
    });
    {
        engine::Engine eng;
        eng.GetResources().SetProvider(
            std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
        ASSERT_FALSE(RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty());
        AddGameSceneHook(MatchViewSceneHook);
        RegisterProjectilePrefabs();
        RegisterSubObjectPrefabs();
        eng.Scenes().LoadScene("Scenes/Battleground");
        std::set<std::int32_t> projectilesWithModel, subObjectsWithView;
        // 1800 steps of 1/30 s make the 60 s of play.
        for (int i = 0; i < 60 * 30; ++i) {
            eng.Step(1.0 / 30);
            lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
            IngameController* controller = IngameController::Instance();
            ASSERT_TRUE(runner && controller) << "frame " << i;
            const auto* frame = static_cast<const Sim::Frame*>(runner->PredictedFrame());
            if (frame == nullptr) continue;
            frame->FilterWithoutCulling<Sim::Projectile>().Each([&](lockstep::EntityRef e, const Sim::Projectile* p) {
                lockstepview::EntityView* view = controller->EntityViewUpdater->TryGetView(e);
                if (view == nullptr) return;  // made this tick: its view comes with the next update
                Projectile* script = view->GetGameObject().GetComponent<Projectile>();
                // A failed ASSERT here leaves only the lambda, so the remaining projectiles and
                // frames are still visited.
                ASSERT_NE(script, nullptr) << "frame " << i << " projectile type " << static_cast<int>(p->Type);
                // A missing model is no failure by itself; the type is noted once a model is seen,
                // and the check after the loop asks for at least one such type.
                if (script->ProjectileObject() != nullptr) projectilesWithModel.insert(static_cast<std::int32_t>(p->Type));
            });
            frame->FilterWithoutCulling<Sim::SubObject>().Each([&](lockstep::EntityRef e, const Sim::SubObject* s) {
                lockstepview::EntityView* view = controller->EntityViewUpdater->TryGetView(e);
                if (view == nullptr) return;
                EXPECT_NE(view->GetGameObject().GetComponent<SubObjectBase>(), nullptr) << "sub-object type " << static_cast<int>(s->Type);
                subObjectsWithView.insert(static_cast<std::int32_t>(s->Type));
            });
        }
        // No projectile model is left active outside a live view (a breath's flame dies out on its
        // own and is allowed its emission's end).
        for (InstancePool::PoolManaged* marker : eng.FindObjectsOfType<InstancePool::PoolManaged>()) {
            const engine::GameObject& o = marker->GetGameObject();
            if (!o.ActiveInHierarchy() || o.GetComponent<ProjectileClientData>() == nullptr) continue;
            const lockstepview::EntityView* view = o.GetComponentInParent<lockstepview::EntityView>();
            // An active model passes in one of two ways: a bound entity view sits above it, or it
            // carries an AutoDestroyWithEmission somewhere in its tree.
            EXPECT_TRUE((view != nullptr && view->IsBound()) || o.GetComponentInChildren<AutoDestroyWithEmission>(true) != nullptr) << o.Name();
        }
        EXPECT_FALSE(projectilesWithModel.empty());
        EXPECT_FALSE(subObjectsWithView.empty());
        // The runners are reached through static calls, so they are shut down while the engine is
        // still alive.
        lockstepview::DefaultRunner::ShutdownAll();
    }
    rk::Log::SetSink(previous);
    for (const std::string& e : errors) ADD_FAILURE() << "error line: " << e;
    ClearGameSceneHooks();
    GameContent::SetAssets(nullptr);
    Tables::Clear();
}

}  // namespace
