/*
 * Swaps one scene for another behind a cover scene that is loaded on top, and builds that cover. A
 * change runs as one routine: it raises the cover, runs the caller's first hook, clears and
 * unloads the old scene, loads the next one, runs the second hook and drops the cover. The canvas
 * in the cover scene shows one background at a time and a delayed indicator, while a scene's own
 * raycaster polls the loaded scenes each update to decide whether it takes input.
 * RegisterSceneBridge has to run before the first change, because the cover is loaded by its
 * registered name.
 */
#include "client/Scene/SceneBridge.h"

#include <algorithm>
#include <exception>

#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "platform/base/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UIBuild.h"

// ---- canvas -------------------------------------------------------------------------------------

void SceneBridgeCanvas::SetProgress(float value) {
    progress_ = std::clamp(value, 0.0f, 1.0f);
    if (SceneBridgeBackground* b = current_.Get()) b->OnSetGaugeValue(progress_);
}

// The matching background is made active before its gauge is set to 0, and progress_ restarts with
// it, so a new cover does not begin at the last change's value.
void SceneBridgeCanvas::SetBackground(Background type) {
    for (const BackgroundItem& item : Backgrounds) {
        SceneBridgeBackground* b = item.Object.Get();
        if (b == nullptr) continue;
        const bool match = item.Type == type;
        b->GetGameObject().SetActive(match);
        if (match) {
            current_ = item.Object;
            progress_ = 0;
            b->OnSetGaugeValue(0);
        }
    }
    // Match leaves here, so it starts no indicator timer.
    if (type == Background::Match) return;
    if (engine::GameObject* indicator = Indicator.Get()) indicator->SetActive(false);
    // Stopping the routine by name restarts the wait. With calls at 0 s and 3 s the indicator
    // appears at 8 s, not at 5 s.
    StopRoutine("indicator");
    StartRoutine(ShowIndicatorLater(), "indicator");
}

engine::Routine SceneBridgeCanvas::ShowIndicatorLater() {
    co_await engine::WaitForSecondsRealtime(IndicatorDelaySeconds);
    // The reference is read again after the wait, because the indicator may have been destroyed in
    // those seconds.
    if (engine::GameObject* indicator = Indicator.Get()) indicator->SetActive(true);
}

// ---- input gate -----------------------------------------------------------------------------------

void GraphicRaycasterController::OnCreate() {
    SceneBehaviour::OnCreate();
    graphicRaycaster_ = engine::Ref<engine::GraphicRaycaster>(GetGameObject().GetComponent<engine::GraphicRaycaster>());
    // The handle is looked up once. A scene created under the cover gets the loaded bridge scene
    // here and sees it go in OnUpdate.
    bridgeScene_ = GetEngine().Scenes().GetSceneByName(SceneBridge::BridgeSceneName);
    // Input starts off, so nothing can be hit between creation and the first OnUpdate.
    if (engine::GraphicRaycaster* r = graphicRaycaster_.Get()) r->SetEnabled(false);
}

void GraphicRaycasterController::OnUpdate() {
    engine::GraphicRaycaster* r = graphicRaycaster_.Get();
    if (r == nullptr) return;
    // The scene count covers what the stored handle cannot show: when the handle was taken without
    // a bridge scene, a cover loaded later still makes the count 2 and turns input off.
    r->SetEnabled(!bridgeScene_.IsLoaded() && GetEngine().Scenes().SceneCount() == 1);
}

// ---- the bridge ------------------------------------------------------------------------------------

SceneBridgeCanvas* SceneBridge::GetSceneBridgeCanvas() {
    // The cached reference empties when its canvas is destroyed with the bridge scene, so the next
    // change searches the new scene's roots again.
    if (SceneBridgeCanvas* cached = sceneBridgeCanvas_.Get()) return cached;
    const engine::Scene scene = GetEngine().Scenes().GetSceneByName(BridgeSceneName);
    if (!scene.IsLoaded()) return nullptr;
    for (engine::GameObject* root : scene.GetRootGameObjects())
        if (auto* canvas = root->GetComponent<SceneBridgeCanvas>()) {
            sceneBridgeCanvas_ = engine::Ref<SceneBridgeCanvas>(canvas);
            return canvas;
        }
    return nullptr;
}

void SceneBridge::ChangeScene(std::string nextSceneName, SceneBridgeCanvas::Background background, Hook onBeforeLoading,
                              Hook onAfterLoading) {
    // A dropped request runs neither of its hooks. ChangeSceneAsync tests the flag again, since it
    // can also be awaited directly.
    if (isProcessing_) return;
    StartRoutine(ChangeSceneAsync(std::move(nextSceneName), background, std::move(onBeforeLoading), std::move(onAfterLoading)),
                 "ChangeScene");
}

namespace {

// Clears the bridge's flag when the change ends, however it ends (also when the routine that
// runs it is stopped because its owner died).
struct ProcessingScope {
    // The flag is a member of the bridge, so it may be written only while the bridge lives. The
    // reference is tested first because this scope can be destroyed after its owner.
    engine::Ref<SceneBridge> bridge;
    bool* flag;
    ~ProcessingScope() {
        if (bridge.Get() != nullptr) *flag = false;
    }
};

}  // namespace

engine::Routine SceneBridge::ChangeSceneAsync(std::string nextSceneName, SceneBridgeCanvas::Background background,
                                              Hook onBeforeLoading, Hook onAfterLoading) {
    // 1. One change at a time.
    if (isProcessing_) co_return;
    const auto log = rk::Log::Prefix("SceneBridge", "ChangeSceneAsync");
    // The name is checked before the flag is set or anything is loaded, so an unknown scene leaves
    // the current one untouched and needs no cleanup.
    if (!engine::SceneRegistry::Global().Find(nextSceneName)) {
        lastFailure_ = "unknown scene '" + nextSceneName + "'";
        rk::Log::Error("{}{}; the scene stays", log, *lastFailure_);
        co_return;
    }
    isProcessing_ = true;
    lastFailure_.reset();
    const ProcessingScope scope{engine::Ref<SceneBridge>(this), &isProcessing_};
    engine::SceneManager& scenes = GetEngine().Scenes();
    // Taken before the cover loads, as the scene to unload when latestSceneHandle names no loaded
    // scene.
    const engine::Scene previous = scenes.GetActiveScene();

    // 2, 3. The cover.
    {
        auto load = scenes.LoadSceneAsync(std::string(BridgeSceneName), engine::LoadSceneMode::Additive);
        co_await load;
    }
    // Without a canvas the change still goes on, just with no background chosen.
    if (SceneBridgeCanvas* canvas = GetSceneBridgeCanvas()) canvas->SetBackground(background);
    // 4-7. The caller's step, the page's exit, pooled objects and sprites of the old scene.
    if (onBeforeLoading) co_await onBeforeLoading();
    // The page leaves and the pools are emptied while the old scene is still loaded, so these
    // steps can still reach its objects.
    if (UIController* pages = UIController::Instance()) pages->RunOnExitCurrentPage();
    InstancePool::CleanupScene();
    if (ReleaseSpriteCache) ReleaseSpriteCache();
    // 8. The old scene goes.
    {
        // On the first change latestSceneHandle is invalid, so the scene that was active is
        // unloaded; later changes unload the scene the bridge loaded last. If neither is loaded,
        // the unload is skipped.
        const engine::Scene old = latestSceneHandle.IsLoaded() ? latestSceneHandle : previous;
        // Reset before the unload, so that a load that throws leaves an invalid handle and not one
        // to the scene just removed.
        latestSceneHandle = engine::Scene();
        if (old.IsLoaded()) {
            auto unload = scenes.UnloadSceneAsync(old);
            co_await unload;
        }
    }
    // 9, 10. The next scene.
    bool loaded = false;
    try {
        // Additive again, because the cover has to stay loaded until the end.
        auto load = scenes.LoadSceneAsync(nextSceneName, engine::LoadSceneMode::Additive);
        latestSceneHandle = co_await load;
        loaded = latestSceneHandle.IsLoaded();
        if (!loaded) lastFailure_ = "scene '" + nextSceneName + "' did not load";
    } catch (const std::exception& e) {
        // Caught here so that a failing load still reaches the unloading of the cover. Both
        // failing paths set lastFailure_, which the error log below dereferences.
        lastFailure_ = e.what();
    }
    if (loaded) {
        // The scene becomes active first, so onAfterLoading runs with the new scene as the active
        // one.
        scenes.SetActiveScene(latestSceneHandle);
        // 11. The caller's step under the cover.
        if (onAfterLoading) co_await onAfterLoading();
    } else {
        rk::Log::Error("{}loading '{}' failed: {}", log, nextSceneName, *lastFailure_);
    }
    // 12, 13.
    const engine::Scene bridgeScene = scenes.GetSceneByName(BridgeSceneName);
    if (bridgeScene.IsLoaded()) {
        auto unload = scenes.UnloadSceneAsync(bridgeScene);
        co_await unload;
    }
    // Cleared after the cover is gone, so a new change cannot start while this one's bridge scene
    // is still loaded.
    isProcessing_ = false;
}

// ---- the bridge scene -------------------------------------------------------------------------------

void RegisterSceneBridge() {
    // The builder runs for each load of the scene, so every change gets a fresh canvas with
    // progress 0.
    engine::RegisterScene(std::string(SceneBridge::BridgeSceneName), [](engine::Scene) {
        engine::GameObject& root = engine::GameObject::Create("SceneBridgeCanvas");
        root.MakeRect();
        root.AddComponent<engine::Canvas>().sortingOrder = 29000;
        // Laid out like the screens and the HUD: 1280 x 720, scaled to the window's height.
        auto& scaler = root.AddComponent<engine::CanvasScaler>();
        scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1280, 720};
        // 1 means height alone sets the scale: a window 1080 high gives 1080 / 720 = 1.5.
        scaler.matchWidthOrHeight = 1;
        root.AddComponent<engine::GraphicRaycaster>();
        auto& canvas = root.AddComponent<SceneBridgeCanvas>();
        for (auto [type, name] : {std::pair{SceneBridgeCanvas::Background::Default, "Default"},
                                  std::pair{SceneBridgeCanvas::Background::Tutorial, "Tutorial"},
                                  std::pair{SceneBridgeCanvas::Background::Match, "Match"}}) {
            // With no builder installed, Match falls through to the same plain fill as the other
            // two, so SetBackground still finds an item for it.
            if (type == SceneBridgeCanvas::Background::Match && SceneBridge::MatchBackgroundBuilder) {
                SceneBridgeBackground& match = SceneBridge::MatchBackgroundBuilder(root);
                canvas.Backgrounds.push_back({type, engine::Ref<SceneBridgeBackground>(&match)});
                match.GetGameObject().SetActive(false);
                continue;
            }
            engine::GameObject& go = root.CreateChild(name);
            go.MakeRect().StretchToParent();
            engine::uibuild::Fill(go, engine::Color::FromBytes(30, 38, 56));  // the loading colour
            canvas.Backgrounds.push_back({type, engine::Ref<SceneBridgeBackground>(&go.AddComponent<SceneBridgeBackground>())});
            // Each background starts hidden; SetBackground turns on the one the caller chose.
            go.SetActive(false);
        }
        engine::GameObject& indicator = root.CreateChild("Indicator");
        indicator.MakeRect().SetSizeDelta({64, 64});
        engine::Image& spinner = indicator.AddComponent<engine::Image>();
        // The spinner is no hit target, so it does not catch touches itself.
        spinner.SetRaycastTarget(false);
        // The loading spinner's picture, where the content has it.
        if (engine::Engine* eng = engine::Engine::CurrentOrNull(); eng && eng->GetResources().Has(TransparentLoading::SpinnerPicture))
            spinner.SetSprite(eng->GetResources().Load<engine::Sprite>(TransparentLoading::SpinnerPicture));
        // Hidden until ShowIndicatorLater turns it on.
        indicator.SetActive(false);
        canvas.Indicator = engine::Ref<engine::GameObject>(&indicator);
    });
}
