#pragma once
// The root of the match scene's screen-space HUD: it shows and hides the canvas's five groups
// by the hub's local game state (ready: hidden; playing: faded in over 0.3 s; spectating: the
// minimap only; finished: hidden), plays the three centre banners one at a time through one
// alert slot, and chooses the practice layout for the practice rule (base rule 9001).
// Registered as the hub's IIngameUIController while it lives. Main thread only.
#include <cstdint>

#include "client/Game/HudInterfaces.h"
#include "client/Game/IngameController.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/base/Event.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

class IngameUIController final : public SceneBehaviour<IngameUIController>, public IIngameUIController {
public:
    static constexpr float PlayingFadeSeconds = 0.3f;
    static constexpr double HalfLeftSeconds = 1.0;
    static constexpr double ShowdownSeconds = 1.25;
    static constexpr double NoWayOutSeconds = 1.0;

    // Set by the canvas builder.
    engine::Ref<engine::CanvasGroup> GameProgressPanel;
    engine::Ref<engine::CanvasGroup> InputGroup;
    engine::Ref<engine::CanvasGroup> InfoAndAlertGroup;
    engine::Ref<engine::CanvasGroup> MiniMap;
    engine::Ref<engine::CanvasGroup> ExperiencePanel;
    engine::Ref<engine::GameObject> HalfLeft;
    engine::Ref<engine::GameObject> ShowDown;
    engine::Ref<engine::GameObject> RoundFinish;

    float CanvasGroupAlpha() const { return canvasGroupAlpha_; }
    bool IsPlayingAlert() const { return isPlayingAlert_; }

    // Alpha 1 (visible) or 0 of the five groups: at once for a zero duration, else a tween of
    // the current alpha that ends with an exact set. A running fade is never killed.
    void SetVisibleIngameUI(bool visible, float duration);
    void OnGameStateChanged(IngameController::GameState state);
    void OnCurrentReferenceChanged(lockstep::EntityRef entity);
    void OnGameResynced();
    void OnNewbieResurrection(const Sim::EventNewbieResurrection& e);
    void OnNewRoundBegin();

    void PlayHalfLeft() override;
    void PlayShowdown() override;
    void PlayNoWayOut() override;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void SetGroupsActive(bool active);
    void ApplyAlpha(float alpha);
    engine::Routine DecidePracticeLayout();
    engine::Routine Banner(engine::Ref<engine::GameObject> banner, double seconds, bool showdownVoice);

    float canvasGroupAlpha_ = 0;
    bool isPlayingAlert_ = false;
    std::vector<lockstepview::Subscription> subscriptions_;
    lockstepview::Subscription resynced_;
    rk::EventToken stateToken_ = 0;
    rk::EventToken referenceToken_ = 0;
};
