#pragma once
// Marks the ground area of a skill in a friendly or an enemy colour, depending on who cast it,
// with the HUD's marker template set ("Prefabs/UI/AreaOfEffect", its IAreaOfEffect component).
// The marker instance is made once, outside the pool, under the indicator; each activation waits
// StartDelay (negative: the end of the frame) and then sets it up on the predicted frame.
//
// The caster: the forced source, else the source of an Effect on the indicator's own object, else
// the source of the sub-object view on the parent, else that of the projectile view on the parent
// (both views implement IViewSourceEntity, so this library needs neither).
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/lockstep/Refs.h"

namespace Sim {
class Frame;
}

// A view script that names the caster of its entity (sub-object and projectile views).
class IViewSourceEntity {
public:
    enum class Kind : std::int32_t { SubObject = 0, Projectile = 1 };
    virtual ~IViewSourceEntity() = default;
    virtual Kind SourceKind() const = 0;
    // The entity's Source in the frame; the null entity when it has no such component.
    virtual lockstep::EntityRef SourceEntityIn(const Sim::Frame& frame) const = 0;
};

class AreaOfEffectIndicator : public engine::Component {
public:
    enum class AreaOfEffectType : std::int32_t { Circle = 1, Box = 2, Marker = 3 };
    static constexpr const char* kMarkerPath = "Prefabs/UI/AreaOfEffect";

    AreaOfEffectType Type = AreaOfEffectType::Circle;
    float Size = 1;
    float XScale = 1, YScale = 1;
    float StartDelay = 0;
    float Lifetime = 1;
    float FadeoutDuration = 0.1f;
    engine::Color Color{0, 0, 0, 0};
    engine::Color FriendlyColor{92.0f / 255, 115.0f / 255, 248.0f / 255, 1};
    engine::Color EnemyColor{233.0f / 255, 89.0f / 255, 80.0f / 255, 1};

    AreaOfEffectIndicator() = default;
    // A copy keeps the settings; it makes its own marker when created.
    AreaOfEffectIndicator(const AreaOfEffectIndicator& other);

    void ForceSetSourceEntity(lockstep::EntityRef source) { source_ = source; }
    lockstep::EntityRef Source() const { return source_; }
    engine::GameObject* Prefab() const { return prefab_.Get(); }
    // Colours and shows the marker (nothing without a predicted frame; a warning without caster).
    void Setup();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Routine DelayedSetup();
    lockstep::EntityRef FindCaster(const Sim::Frame& frame) const;

    lockstep::EntityRef source_;
    engine::Ref<engine::GameObject> prefab_;
};

// Effect templates: on its first frame, divides the gravity modifier (minimum and maximum) of
// every particle system under it by 9.81.
class EffectGravityCompensator : public engine::Component {
public:
    static constexpr float kGravity = 9.81f;

protected:
    void OnStart() override;
};
