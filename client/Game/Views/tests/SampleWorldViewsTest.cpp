#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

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

// The sample bot match (rule set 1, one human, 17 bots) in its match scene, headless, for 60 s:
// items, crates and trains get their views with their models, and a crossing light switches
// on for the passing locomotive.
TEST(SampleWorldViewsTest, TheBotMatchShowsItsWorldObjects) {
    tasks::Scheduler::Main().BindMainThread();
    tasks::Scheduler::Main().Reset();
    clienttest::RegisterCoreOnce();
    std::vector<std::string> errors;
    const rk::Log::Sink previous = rk::Log::SetSink([&](rk::LogLevel level, std::string_view line) {
        if (level >= rk::LogLevel::Error && !IsOwnMessage(std::string(line))) errors.emplace_back(line);
    });
    std::map<std::string, int> seen;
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

}  // namespace
