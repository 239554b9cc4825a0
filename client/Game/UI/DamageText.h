#pragma once
// A floating number or word that jumps out of a character when it is hit, healed, shielded or
// revived ("Prefabs/DamageText", in-match pool): it starts above the target's screen point,
// flies on a small ballistic arc, pops large and shrinks, fades in its last fifth of life and
// returns to the pool.
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "client/Game/HudInterfaces.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"

class DamageText final : public engine::Component, public IDamageText {
public:
    static constexpr const char* Path = "Prefabs/DamageText";
    using TextType = DamageTextType;

    engine::Ref<engine::Text> NumberText;  // digit-only texts
    engine::Ref<engine::Text> CommonText;  // every other text
    engine::Color ShieldHealColor{56 / 255.0f, 178 / 255.0f, 1, 1};
    // The revive text's colour (the Heal green): the text types leave it open.
    static constexpr engine::Color NewbieResurrectionColor{0, 1, 0, 1};

    engine::GameObject& Object() override { return GetGameObject(); }
    void Initialize(engine::Transform* parent, engine::Transform& target) override;
    void Initialize(engine::Transform* parent, engine::Vector3 worldPosition) override;
    void SetText(const std::string& value, DamageTextType type) override;
    // The world point (target + offset) at the screen, moved locally by (offsetX, offsetY).
    void ToLocalPosition(float offsetX, float offsetY);
    engine::Text* CurrentText() const { return isNumberic_ ? NumberText.Get() : CommonText.Get(); }

    // Every character a decimal digit (an empty text counts).
    static bool IsDigitOnly(const std::string& value);
    // The generator of the sideways and upward start speeds (tests seed it).
    static std::mt19937& Random();

    // The motion state: normalised time, offsets, speeds and lifetime.
    struct Motion {
        float t = 0, x = 0, y = 26, vx = 0, vy = 0, lifetime = 0.6f;
    };
    const Motion& CurrentMotion() const { return motion_; }
    bool Moving() const { return moving_; }

    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Step(float dt);
    engine::Ref<engine::Transform> target_;
    engine::Vector3 targetPosition_;
    std::function<void()> positionSetter_;
    bool isNumberic_ = true;
    bool moving_ = false;
    Motion motion_;
};
