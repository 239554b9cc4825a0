#pragma once
// Small markers around the characters and the minimap: the ring under every character (team
// colour, robot power, ascension), the minimap's pulsing ping marker, the sweeping radar of a
// player search and the fading blips it leaves.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/Game/HudInterfaces.h"
#include "client/Game/UI/PingIcon.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Rendering.h"
#include "platform/lockstep/Refs.h"

class Marker final : public engine::Component, public IMarker {
public:
    static constexpr const char* Path = "Prefabs/Game/Marker";
    // Team types: None 0, Own 1, Ally 2, Enemy 3.
    static constexpr engine::Color OwnColor{11 / 255.0f, 230 / 255.0f, 83 / 255.0f, 1};
    static constexpr engine::Color AllyColor{11 / 255.0f, 193 / 255.0f, 230 / 255.0f, 1};
    static constexpr engine::Color EnemyColor{234 / 255.0f, 83 / 255.0f, 52 / 255.0f, 1};

    engine::Ref<engine::SpriteRenderer> RobotPowerMarker;
    engine::Ref<engine::SpriteRenderer> TeamTypeMarker;
    engine::Ref<engine::SpriteRenderer> AscensionMarker;
    engine::Ref<engine::SpriteRenderer> Shadow;
    std::vector<std::shared_ptr<engine::Sprite>> RobotPowerSprites;  // one per power level from 1
    std::vector<std::shared_ptr<engine::Sprite>> AscensionSprites;   // grades 1001 .. 1003

    engine::GameObject& Object() override { return GetGameObject(); }
    void SetPowerMarker(std::int32_t robotPowerLevel);
    void SetAscensionMarker(std::int32_t grade) override;
    void SetAlpha(float value) override;
    void SetTeamColor(std::int32_t teamType) override;
    std::int32_t CurrentTeamType() const { return currentTeamType_; }

    void OnCloned(const engine::CloneMap& map) override;

private:
    static constexpr std::int32_t kNotSet = -1000000;
    std::int32_t currentTeamType_ = 0;
    bool teamShownKept_ = false;  // the team part's active flag is the one currentTeamType_ gives
    bool alphaKept_ = false;
    float alpha_ = 0;
    std::int32_t powerLevel_ = kNotSet, ascensionGrade_ = kNotSet;
};

// A ping's pulse on the minimap: the icon pops and fades; three wave rings grow one after the
// other, copies of the inactive wave template put where the template sits among its siblings.
// The minimap's ping pool hands it out; it goes back there when done.
class PingMarker final : public engine::Component {
public:
    static constexpr float FadeIn = 0.1f, Pop = 1.0f, Hold = 2.0f, FadeOut = 0.1f;
    static constexpr int Waves = 3;
    static constexpr float WaveGap = 3 * 0.33f;  // wave i starts at i x 3 x 0.33 s
    static constexpr float WaveGrow = 1.0f, WaveFadeIn = 0.08f, WaveFadeOut = 0.4f;

    engine::Ref<engine::Image> WaveImageSource;
    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<::PingIcon> PingIcon;
    // Called when the effect ends (the minimap returns the marker to its pool).
    std::function<void(PingMarker&)> OnFinished;

    void PlayEffect(std::int32_t pingType);
    bool Playing() const { return elapsed_.has_value(); }
    // Seconds since the effect started (0 when none plays).
    float Elapsed() const { return elapsed_.value_or(0.0f); }
    // The wave ring i (null before the effect made it).
    engine::Image* Wave(int i) const { return i >= 0 && i < static_cast<int>(waves_.size()) ? waves_[static_cast<std::size_t>(i)].Get() : nullptr; }

    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Apply();
    std::optional<float> elapsed_;
    std::vector<engine::Ref<engine::Image>> waves_;
};

// The sweeping line of a player search on the minimap.
class PlayerSearchRadar final : public engine::Component {
public:
    static constexpr float TurnSpeed = -180;  // degrees a second
    static constexpr float FadeOutTime = 2;

    engine::Ref<engine::Image> ScanLine;
    engine::Ref<engine::CanvasGroup> CanvasGroup;

    void Init();
    void StartFadeOut();
    bool FadingOut() const { return fading_; }

    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool fading_ = false;
};

// A blip a scan leaves on the minimap: fades from 1 to 0.5 in 2 s, or on to 0 for the last scan
// (or once its scanner is no longer followed), then calls back.
class ScannedPlayerIcon final : public engine::Component {
public:
    static constexpr float FadeOutTime = 2.0f;
    static constexpr float MinimumAlpha = 0.5f;

    engine::Ref<engine::CanvasGroup> CanvasGroup;

    void Init(lockstep::EntityRef source, bool lastScan);
    void SetOnFadeOutCompleteCallback(std::function<void()> callback) { onFadeOutCompleted_ = std::move(callback); }
    bool Fading() const { return fading_; }

    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    float remainingTime_ = 0;
    bool isLastScan_ = false;
    lockstep::EntityRef source_;
    bool fading_ = false;
    bool waitedFrame_ = false;
    std::function<void()> onFadeOutCompleted_;
};
