#pragma once
// The match HUD's persistent indicators, redrawn from the predicted frame: the progress panel
// (followed player's kills, remaining players and teams, round score), the plain remaining
// counter, the danger-zone timer with its phase styles, and the low-HP vignette.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/lockstepview/Subscription.h"

class GameProgressPanel final : public engine::Component {
public:
    engine::Ref<engine::Text> TeamRemainCountText;
    engine::Ref<engine::Text> RemainCountText;
    engine::Ref<engine::GameObject> KillCountFireEffect;
    engine::Ref<engine::GameObject> KillCountTextHandle;
    engine::Ref<engine::Text> KillCountText;
    engine::Ref<engine::Text> RoundRemainingTime;

    // Every counter redraws on the next frame (the game-started callback).
    void OnGameStart();
    void UpdateKillCount(std::int16_t value);
    void UpdateRemainPlayerCount(std::int32_t value, bool squad);
    void UpdateRemainTeamCount(std::int32_t value);
    // The counter animation, only while the local state is Playing or Spectating.
    void PlayAnimation(engine::Text& text, bool isBig, bool isShowdown);

    enum class Animation { None, Small, Big, Showdown };
    // The last animation started on each text (tests).
    Animation LastAnimation(const engine::Text& text) const;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::int32_t currentRemainTeamCount_ = -1;
    std::int32_t currentRemainPlayerCount_ = -1;
    std::int32_t currentKillCount_ = -1;
    Animation killAnimation_ = Animation::None, playerAnimation_ = Animation::None, teamAnimation_ = Animation::None;
    // The counters' normal scales, kept from before their first animation.
    engine::Vector3 RestScale(const engine::Text& text);
    std::optional<engine::Vector3> killRestScale_, playerRestScale_, teamRestScale_;
    lockstepview::Subscription gameStarted_;
};

class RemainCountPanel final : public engine::Component {
public:
    engine::Ref<engine::Text> RemainCountText;

protected:
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { RemainCountText = map.Remap(RemainCountText); }
};

class DangerZoneTimer final : public engine::Component {
public:
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Component> IconEffect;
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::Text> FinalText;
    static constexpr engine::Color backgroundEnableColor{94 / 255.0f, 5 / 255.0f, 5 / 255.0f, 1};
    static constexpr engine::Color backgroundDisableColor{37 / 255.0f, 37 / 255.0f, 37 / 255.0f, 1};
    static constexpr engine::Color backgroundLastColor{250 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1};
    static constexpr engine::Color textEnableColor{243 / 255.0f, 189 / 255.0f, 0, 1};
    static constexpr engine::Color textDisableColor{1, 1, 1, 1};

    std::int32_t CurrentPhase() const { return currentPhase_; }
    // "mm:ss" of a time in seconds (the minutes and seconds parts, truncated, of its size).
    static std::string FormatRemaining(double seconds);

protected:
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::int32_t currentPhase_ = -1;
};

class HpWarningPanel final : public engine::Component {
public:
    engine::Ref<engine::Image> Vignette;
    void OnLowHp(bool isLowHp);

protected:
    void OnCreate() override { OnLowHp(false); }
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override { Vignette = map.Remap(Vignette); }

private:
    rk::EventToken lowHp_ = 0;
};
