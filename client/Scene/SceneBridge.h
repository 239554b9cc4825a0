#pragma once
// Every scene change after start-up: the bridge loads the small built-in scene "SceneBridge"
// over the current one (a loading background chosen by the caller), and under that cover leaves
// the current page, empties the old scene's pooled objects and sprite cache, unloads the old
// scene, loads the next one by address, makes it active and unloads the bridge scene. One change
// at a time: a request during a change is dropped. Scene addresses are the engine's registered
// scene names and engine::Scene is the handle. Main thread only.
//
//   SceneBridge::Instance()->ChangeScene("Lobby");
//   co_await bridge->ChangeSceneAsync("Scenes/Map01", SceneBridgeCanvas::Background::Match, before, after);
//   if (bridge->LastFailure()) ...   // the change did not happen
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/RakmoorsCore/SceneBehaviour.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

// Base of a loading background; the match background shows a gauge.
class SceneBridgeBackground : public engine::Component {
public:
    virtual void OnSetGaugeValue(float value) { (void)value; }
};

// On a root object of the "SceneBridge" scene.
class SceneBridgeCanvas : public engine::Component {
public:
    enum class Background : std::int32_t { Default = 0, Tutorial = 1, Match = 2 };
    struct BackgroundItem {
        Background Type = Background::Default;
        engine::Ref<SceneBridgeBackground> Object;
    };
    static constexpr double IndicatorDelaySeconds = 5;  // real time

    std::vector<BackgroundItem> Backgrounds;
    engine::Ref<engine::GameObject> Indicator;

    float Progress() const { return progress_; }
    // Clamped to 0..1 and passed to the current background.
    void SetProgress(float value);
    SceneBridgeBackground* CurrentBackground() const { return current_.Get(); }
    // Shows the background of `type` and hides the others; except with Match, hides the
    // indicator and shows it after 5 s of real time.
    void SetBackground(Background type);

private:
    engine::Routine ShowIndicatorLater();
    float progress_ = 0;
    engine::Ref<SceneBridgeBackground> current_;
};

// Keeps a scene's UI from taking input while the bridge scene is loaded: hit-testing is on
// exactly when the bridge scene of its creation is not loaded and one scene is loaded.
class GraphicRaycasterController : public SceneBehaviour<GraphicRaycasterController> {
public:
    bool IsChangingScene() const { return bridgeScene_.IsLoaded(); }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::GraphicRaycaster> graphicRaycaster_;
    engine::Scene bridgeScene_;
};

class SceneBridge : public SuperObject::Behaviour<SceneBridge> {
public:
    static constexpr std::string_view BridgeSceneName = "SceneBridge";
    using Hook = std::function<engine::Routine()>;

    // Builds the match background into the bridge scene's canvas (the match background's
    // library installs it; a plain background until then).
    static inline std::function<SceneBridgeBackground&(engine::GameObject& canvas)> MatchBackgroundBuilder;
    // The sprite cache's release, installed by the atlas module (nothing until then).
    static inline std::function<void()> ReleaseSpriteCache;

    // Starts the change as a routine of the bridge unless one runs.
    void ChangeScene(std::string nextSceneName, SceneBridgeCanvas::Background background = SceneBridgeCanvas::Background::Default,
                     Hook onBeforeLoading = {}, Hook onAfterLoading = {});
    // The change itself; ends at once when a change runs. A failed change (an unknown address,
    // a load that fails) is logged, clears IsProcessing and leaves LastFailure set; a change
    // that is cut short (its routine's owner dies) clears IsProcessing too.
    engine::Routine ChangeSceneAsync(std::string nextSceneName,
                                     SceneBridgeCanvas::Background background = SceneBridgeCanvas::Background::Default,
                                     Hook onBeforeLoading = {}, Hook onAfterLoading = {});

    bool IsProcessing() const { return isProcessing_; }
    // Why the last change failed; empty after a change that succeeded or while one runs.
    const std::optional<std::string>& LastFailure() const { return lastFailure_; }
    // The scene last loaded through the bridge (invalid until the first change). The rejoin
    // scene stores the map scene it loads itself here.
    engine::Scene latestSceneHandle;
    // The bridge scene's canvas, or null when the bridge scene is not loaded.
    SceneBridgeCanvas* GetSceneBridgeCanvas();

private:
    bool isProcessing_ = false;
    std::optional<std::string> lastFailure_;
    engine::Ref<SceneBridgeCanvas> sceneBridgeCanvas_;
};

// Registers the "SceneBridge" scene (a canvas with the three backgrounds and the indicator).
void RegisterSceneBridge();
