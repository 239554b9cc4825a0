#pragma once
// The life gauges of the overhead displays: the base with its delayed damage trail, the HP gauge
// (fill sprites by health type, the knockdown text, the passive tick) and the shield gauge.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/Frame.h"

class LifeGaugeBase : public engine::Component {
public:
    engine::Ref<engine::Image> GaugeFill;        // the current value
    engine::Ref<engine::Image> GaugeBackground;
    engine::Ref<engine::Image> GaugeDelta;       // the delayed trail behind the fill
    engine::Ref<engine::Text> GaugeValueText;    // optional

    static constexpr float TrailDuration = 0.5f;

    // The fill becomes current / max; a drop starts the trail (with isBackFillAnimationDisplayed,
    // while the gauge is active), anything else moves the trail with the fill at once.
    // isShieldAvailable has no effect.
    virtual void SetGaugeValue(std::int32_t current, std::int32_t max, std::int32_t extra, bool isShieldAvailable,
                               bool isBackFillAnimationDisplayed, bool isValueDisplayed);
    // value / max; 0 when max is below 1.
    static float GetRatio(float value, float max) { return max < 1 ? 0.0f : value / max; }
    bool TrailRunning() const { return trail_.has_value(); }

    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

protected:
    std::int32_t currentValue_ = 0, maxValue_ = 0, extraValue_ = 0;

private:
    struct Trail {
        float from = 0;
        float target = 0;
        float elapsed = 0;
    };
    std::optional<Trail> trail_;
};

class HPGauge final : public LifeGaugeBase {
public:
    enum class HealthType : std::int32_t { Own = 0, Team = 1, Enemy = 2, Knockdown_Own = 3, Knockdown_Team = 4, Knockdown_Enemy = 5 };
    struct GaugeFillSprite {
        HealthType Type = HealthType::Own;
        std::shared_ptr<engine::Sprite> Sprite;
    };

    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<engine::GameObject> PassiveConditionIndicator;
    engine::Ref<engine::Text> KOText;
    engine::Ref<engine::Image> HitFeedback;
    std::vector<GaugeFillSprite> SpritesSource;
    engine::Color HPBackgroundColor_Own{19 / 255.0f, 48 / 255.0f, 0, 1};
    engine::Color HPBackgroundColor_Team{0, 38 / 255.0f, 48 / 255.0f, 1};
    engine::Color HPBackgroundColor_Enemy{73 / 255.0f, 18 / 255.0f, 14 / 255.0f, 1};

    // The value text's height and the passive tick of the entity's pilot.
    void Setup(const Sim::Frame& frame, lockstep::EntityRef entity);
    void SetGaugeSprite(HealthType type);
    // Replaces the configured sprites (and the map built from them).
    void SetSpritesSource(std::vector<GaugeFillSprite> sprites);
    // The passive tick's x for a PassiveActionHPRate (-44 .. 44).
    static float PassiveTickX(std::int32_t rate);

    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::map<HealthType, std::shared_ptr<engine::Sprite>> sprites_;
    // What Setup and SetGaugeSprite last gave the gauge's parts, which only they write (-1: not
    // yet): a frame that asks for the same touches none of them.
    struct SetupKey {
        std::int32_t kind = -1;             // -1 not yet, 0 no player, 1 not in the normal state, else 2 + pilot
        const void* pilots = nullptr;       // the pilot table read
        bool operator==(const SetupKey&) const = default;
    };
    SetupKey setupKey_;
    std::int32_t spriteType_ = -1;
};

class ShieldGauge final : public LifeGaugeBase {
public:
    // The background's fill by shield level: 0.2 a level below 4, full from 4 on.
    void SetGaugeBackground(std::int32_t shieldLevel);

private:
    std::int32_t currentShieldLevel_ = 0;
};
