#pragma once
// The scene bridge's match background: the coming match's loading picture, map name and
// description, minimap with every player's start (borders for the local player, team mates and
// enemies) and the NPCs' places, the match group, the beginner guide, the loading gauge and a
// loading tip that a tap changes at most every 0.5 s of real time.
#include "client/RakmoorsCore/ObjectPool/ComponentObjectPool.h"
#include "client/Scene/SceneBridge.h"
#include "platform/engine/Graphic.h"

class SceneBridgeMatchBackground final : public SceneBridgeBackground {
public:
    static constexpr float MapScale = 3.475f;
    static constexpr float TipCooltime = 0.5f;

    engine::Color myBorderColor{0.050980393f, 0.7490196f, 0.0f, 1.0f};
    engine::Color myTeamBorderColor{0.05882353f, 0.6392157f, 0.8784314f, 1.0f};
    engine::Color enemyTeamBorderColor{0.9529412f, 0.25882354f, 0.25882354f, 1.0f};

    engine::Ref<engine::Image> BackgroundImage, MapImage, LoadingGauge;
    engine::Ref<engine::Text> MapNameText, MapDescriptionText, MatchGroupText, MatchGroupDescText, LoadingTipText;
    engine::Ref<engine::GameObject> MatchGroupDescArea, BeginnerModeGuideGroup;
    engine::Ref<engine::GameObject> PlayerPositionSource, OtherPlayerPositionSource, NPCPositionSource;

    void OnSetGaugeValue(float targetValue) override;
    void UpdateLoadingTipText();
    float Gauge() const { return gauge_; }
    float LoadingTipCooltime() const { return loadingTipCooltime; }
    // The markers placed (other players' and NPCs'), for tests.
    const ComponentObjectPool* OtherPlayerPositions() const { return otherPlayerPositionPool; }
    const ComponentObjectPool* NPCPositions() const { return npcPositionPool; }

    // The match group keys: (name, description) for the match as the match manager and the
    // trophy index give it.
    static std::pair<std::string, std::string> MatchGroupKeys(bool rankGame, bool grimoire, std::int32_t trophyIndex);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void PlaceMarker(engine::GameObject& marker, float x, float y, const engine::Color* border, std::int32_t pilot);
    float gauge_ = 0;
    float loadingTipCooltime = 0;
    ComponentObjectPool* otherPlayerPositionPool = nullptr;
    ComponentObjectPool* npcPositionPool = nullptr;
};

// Builds the match background into the bridge scene's canvas (SceneBridge::MatchBackgroundBuilder).
SceneBridgeBackground& BuildSceneBridgeMatchBackground(engine::GameObject& canvas);
