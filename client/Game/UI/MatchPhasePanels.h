#pragma once
// The banners of one player's match phases on the HUD canvas: the opening ready banner and its
// start cue (OpeningPanel, with the sliding decoration OpeningReadyDirect), the defeat panel
// that names the killer and offers spectating (DefeatPanel), and the win or game-over alert
// (FinishAlertPanel). The in-match result panel shows and hides the defeat panel and the alert
// and calls their UpdateUI; the opening panel follows the simulation's game state by itself.
#include "client/Game/HudInterfaces.h"
#include <cstdint>
#include <vector>

#include "client/Game/IngameController.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Routine.h"

class OpeningPanel final : public SceneBehaviour<OpeningPanel> {
public:
    engine::Ref<engine::GameObject> Ready;  // starts inactive; destroyed when the cue is skipped
    bool IsSkippedAlertMessage = false;

    void OnCurrentReferenceChanged(lockstep::EntityRef entity);
    // The start cues played so far (tests): "GameStart1", "GameStart2", "{Pilot}GameStart".
    int StartEffects() const { return startEffects_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { Ready = map.Remap(Ready); }

private:
    engine::Routine VoicePair(std::int32_t pilotType);
    rk::EventToken referenceToken_ = 0;
    engine::Ref<IngameController> subscribed_;
    int startEffects_ = 0;
};

// Decorations of the ready banner that scroll left and right in an endless band; the banner
// itself drops in from above when shown.
class OpeningReadyDirect final : public engine::Component {
public:
    std::vector<engine::Ref<engine::RectTransform>> MoveLefts, MoveRights;

protected:
    void OnEnable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override {
        for (auto& r : MoveLefts) r = map.Remap(r);
        for (auto& r : MoveRights) r = map.Remap(r);
    }

private:
    engine::Routine DropIn();
};

class DefeatPanel final : public engine::Component, public IDefeatPanel {
public:
    engine::GameObject& Object() override { return GetGameObject(); }
    struct DefeatIcon {
        IngameResultData::KillerTypes Type = IngameResultData::KillerTypes::Player;
        engine::Ref<engine::GameObject> Icon;
    };
    engine::Ref<engine::Image> KillerUnitIcon;
    std::vector<DefeatIcon> DefeatIcons;
    engine::Ref<engine::Text> DieText, AttackerNameText, RankText, KillCountText;
    engine::Ref<engine::Button> SpectateButton;

    // Fills the panel from IngameController::ResultData (needs a verified frame).
    void UpdateUI() override;
    void OnClickSpectateButton();

protected:
    void OnStart() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class FinishAlertPanel final : public engine::Component, public IFinishAlertPanel {
public:
    engine::GameObject& Object() override { return GetGameObject(); }
    engine::Ref<engine::GameObject> WinAlert, GameOverAlert;

    // With FinishWin (7) or FinishLose (8), right after the panel is activated: the ending sound
    // at once, the alert 1 s later (it stays up until the scene changes).
    void UpdateUI(IngameController::GameState state);
    void UpdateUI(std::int32_t localGameState) override { UpdateUI(static_cast<IngameController::GameState>(localGameState)); }

protected:
    void OnCloned(const engine::CloneMap& map) override {
        WinAlert = map.Remap(WinAlert);
        GameOverAlert = map.Remap(GameOverAlert);
    }

private:
    engine::Routine ShowAlert(IngameController::GameState state);
};

// Adds the opening, defeat, finish and spectating panels to the HUD canvas (as canvas parts),
// and registers "Prefabs/Game/Start".
void RegisterMatchPhasePanels();
