#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/Common/LifetimeComponents.h"
#include "client/Game/Effect/Effect.h"
#include "client/Game/EffectController.h"
#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/IngameController.h"
#include "client/Game/MapObject/SignalLight.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/Views/EventsListener.h"
#include "client/Game/Views/ItemViews.h"
#include "client/Game/Views/Killmarker.h"
#include "client/Game/Views/TrainViews.h"
#include "client/Game/Views/WorldObjectPrefabs.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "sim/model/Frame.h"
#include "tables/Tables.h"

namespace {

// The error lines the views themselves write for data the sample does not have.
bool IsOwnMessage(const std::string& line) {
    for (const char* own : {"IngameUnitModel component can not be found", "Skin sound'", "Audio clip '"})
        if (line.find(own) != std::string::npos) return true;
    return false;
}

// The path-like name of an object, from its scene root.
std::string PathOf(const engine::GameObject& o) {
    std::string path = o.Name();
    for (const engine::GameObject* p = o.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

// Pooled in-match objects that are active in the scene but belong to no live view and have
// nothing that ends them: a model left behind by a view that went, or an effect that was
// fetched and never started, stays in the world until the match is thrown away.
std::vector<std::string> StrayPooledObjects(engine::Engine& eng) {
    std::vector<std::string> stray;
    for (InstancePool::PoolManaged* marker : eng.FindObjectsOfType<InstancePool::PoolManaged>()) {
        const engine::GameObject& o = marker->GetGameObject();
        if (!o.ActiveInHierarchy()) continue;
        const lockstepview::EntityView* view = o.GetComponentInParent<lockstepview::EntityView>();
        if (view != nullptr && view->IsBound()) continue;
        // Effects that end by their own timers, or that the effect controller ends with their
        // simulation record.
        if (const Effect* effect = o.GetComponent<Effect>(); effect != nullptr && effect->IsInitialized()) {
            if (effect->ClearLateTime() || effect->IsDestroying) continue;
            const EffectController* controller = EffectController::Instance();
            if (controller != nullptr && effect->EffectId && controller->EffectOf({*effect->EffectId, effect->EffectType}) == effect) continue;
        }
        // A one-shot sound goes back to its pool when its clip ends, and a loop that follows an
        // object when that object goes.
        if (const SoundObject* sound = o.GetComponent<SoundObject>(); sound != nullptr && sound->IsPlaying()) {
            const engine::AudioSource* source = sound->Source.Get();
            if (source != nullptr && !source->loop) continue;
            if (const engine::GameObject* followed = sound->FollowedObject(); followed != nullptr && followed->ActiveInHierarchy()) continue;
            stray.push_back(PathOf(o) + " looping " + (source && source->clip ? source->clip->name : std::string("?")));
            continue;
        }
        if (o.GetComponent<AutoDestroyWithLifetime>() || o.GetComponent<AutoDisableWithLifetime>() ||
            o.GetComponentInChildren<AutoDestroyWithEmission>(true))
            continue;
        stray.push_back(PathOf(o));
    }
    return stray;
}

// The sample bot match (rule set 1, one human, 17 bots) in its match scene, headless, for 60 s:
// items, crates and trains get their views with their models, and a crossing light switches
// on for the passing locomotive; no pooled in-match object stays active outside a live view,
// every ten seconds and at the end.
TEST(SampleWorldViewsTest, TheBotMatchShowsItsWorldObjects) {
    tasks::Scheduler::Main().BindMainThread();
    tasks::Scheduler::Main().Reset();
    clienttest::RegisterCoreOnce();
    std::vector<std::string> errors;
    const rk::Log::Sink previous = rk::Log::SetSink([&](rk::LogLevel level, std::string_view line) {
        if (level >= rk::LogLevel::Error && !IsOwnMessage(std::string(line))) errors.emplace_back(line);
    });
    std::map<std::string, int> seen;
    std::set<std::string> stray;  // pooled objects found active outside a live view
    {
        engine::Engine eng;
        eng.GetResources().SetProvider(
            std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
        ASSERT_FALSE(RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty());
        AddGameSceneHook(MatchViewSceneHook);
        RegisterWorldObjectPrefabs();
        eng.Scenes().LoadScene("Scenes/Battleground");
        for (int i = 0; i < 60 * 30; ++i) {
            eng.Step(1.0 / 30);
            lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
            IngameController* controller = IngameController::Instance();
            ASSERT_TRUE(runner && controller) << "frame " << i;
            if (i == 0) {
                EXPECT_NE(controller->GetGameObject().GetComponent<EventsListener>(), nullptr);
                EXPECT_GT(eng.FindObjectsOfType<SignalLight>().size(), 0u);
            }
            if (i % 300 == 299)
                for (const std::string& o : StrayPooledObjects(eng)) stray.insert(o);
            const auto* frame = static_cast<const Sim::Frame*>(runner->PredictedFrame());
            if (frame == nullptr || i % 30 != 0) continue;
            auto* updater = controller->EntityViewUpdater;
            frame->FilterWithoutCulling<Sim::Item>().Each([&](lockstep::EntityRef e, const Sim::Item* item) {
                lockstepview::EntityView* view = updater->TryGetView(e);
                ASSERT_NE(view, nullptr) << "item, frame " << i;
                const Item* v = view->GetGameObject().GetComponent<Item>();
                ASSERT_NE(v, nullptr);
                if (!Item::GetPrefabPath(item->Type, item->Level).empty() && v->GetGameObject().ActiveSelf()) {
                    EXPECT_NE(v->Model(), nullptr) << rk::EnumToString(item->Type) << " " << item->Level;
                    ++seen["item"];
                }
            });
            frame->FilterWithoutCulling<Sim::ItemCrateAppearance>().Each([&](lockstep::EntityRef e, const Sim::ItemCrateAppearance* look) {
                if (look->type != Sim::ItemCrateType::FieldDrop) return;
                lockstepview::EntityView* view = updater->TryGetView(e);
                ASSERT_NE(view, nullptr);
                if (const ItemCrate* crate = view->GetGameObject().GetComponent<ItemCrate>(); crate && crate->Model()) ++seen["crate"];
            });
            frame->FilterWithoutCulling<Sim::Train>().Each([&](lockstep::EntityRef e, const Sim::Train*) {
                lockstepview::EntityView* view = updater->TryGetView(e);
                ASSERT_NE(view, nullptr);
                if (const Train* train = view->GetGameObject().GetComponent<Train>(); train && train->Model()) ++seen["train"];
            });
            frame->FilterWithoutCulling<Sim::Killmarker>().Each([&](lockstep::EntityRef e, const Sim::Killmarker*) {
                if (updater->TryGetView(e) != nullptr) ++seen["killmarker"];
            });
        }
        for (const std::string& o : StrayPooledObjects(eng)) stray.insert(o);
        for (const std::string& o : stray) ADD_FAILURE() << "active outside a live view: " << o;
        for (SignalLight* light : eng.FindObjectsOfType<SignalLight>(true))
            if (light->Animator)
                for (const auto& w : light->Animator->Writes())
                    if (w.op == "SetBool" && w.name == "On" && w.value == "true") ++seen["light"];
        lockstepview::DefaultRunner::ShutdownAll();
    }
    rk::Log::SetSink(previous);
    for (const std::string& e : errors) ADD_FAILURE() << "error line: " << e;
    // The locomotive passes a station within the minute and switches its crossing light on.
    for (const char* kind : {"item", "crate", "train", "light"}) EXPECT_GT(seen[kind], 0) << kind;
    ClearGameSceneHooks();
    GameContent::SetAssets(nullptr);
    Tables::Clear();
}

// The sample bot match played to its end (at most twelve minutes of frames): every kind of
// pooled world object comes and goes (items, crates, air drops, trains with their containers,
// kill markers, projectiles and sub-objects with their effects), and none is left active outside
// a live view, checked every ten seconds and when the match is over.
TEST(SampleWorldViewsTest, NoPooledObjectOutlivesItsViewOverAWholeMatch) {
    tasks::Scheduler::Main().BindMainThread();
    tasks::Scheduler::Main().Reset();
    clienttest::RegisterCoreOnce();
    std::vector<std::string> errors;
    const rk::Log::Sink previous = rk::Log::SetSink([&](rk::LogLevel level, std::string_view line) {
        if (level >= rk::LogLevel::Error && !IsOwnMessage(std::string(line))) errors.emplace_back(line);
    });
    std::set<std::string> stray, kinds;
    bool ended = false;
    {
        engine::Engine eng;
        eng.GetResources().SetProvider(
            std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
        ASSERT_FALSE(RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty());
        AddGameSceneHook(MatchViewSceneHook);
        RegisterWorldObjectPrefabs();
        static const bool sound = (RegisterSound(), true);  // the client's start-up makes the sound manager
        (void)sound;
        eng.Scenes().LoadScene("Scenes/Battleground");
        for (int i = 0; i < 12 * 60 * 30 && !ended; ++i) {
            eng.Step(1.0 / 30);
            lockstepview::DefaultRunner* runner = lockstepview::DefaultRunner::Default();
            IngameController* controller = IngameController::Instance();
            ASSERT_TRUE(runner && controller) << "frame " << i;
            const auto* frame = static_cast<const Sim::Frame*>(runner->VerifiedFrame());
            if (frame == nullptr) continue;
            ended = frame->Global()->GameState >= Sim::GameState::Finish;
            if (i % 300 != 299 && !ended) continue;
            for (const std::string& o : StrayPooledObjects(eng)) stray.insert(o);
            auto* updater = controller->EntityViewUpdater;
            auto note = [&](const char* kind) {
                return [&, kind](lockstep::EntityRef e, const auto*) {
                    if (updater->TryGetView(e) != nullptr) kinds.insert(kind);
                };
            };
            frame->FilterWithoutCulling<Sim::AirDropBox>().Each(note("air drop"));
            frame->FilterWithoutCulling<Sim::Killmarker>().Each(note("kill marker"));
            frame->FilterWithoutCulling<Sim::SubObject>().Each(note("sub-object"));
            frame->FilterWithoutCulling<Sim::Projectile>().Each(note("projectile"));
        }
        for (const std::string& o : StrayPooledObjects(eng)) stray.insert(o);
        lockstepview::DefaultRunner::ShutdownAll();
    }
    rk::Log::SetSink(previous);
    for (const std::string& e : errors) ADD_FAILURE() << "error line: " << e;
    for (const std::string& o : stray) ADD_FAILURE() << "active outside a live view: " << o;
    EXPECT_TRUE(ended) << "the match did not end within twelve minutes";
    for (const char* kind : {"air drop", "kill marker", "sub-object", "projectile"}) EXPECT_TRUE(kinds.count(kind)) << kind;
    ClearGameSceneHooks();
    GameContent::SetAssets(nullptr);
    Tables::Clear();
}

}  // namespace
