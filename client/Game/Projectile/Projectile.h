#pragma once
// The views of the simulation's projectile entities. Each projectile prototype's view template
// carries the kit's entity view and one of these scripts; the kit moves the view object in the
// ground plane, the script shows the model: it fetches "Prefabs/Projectiles/<name>.prefab" from
// the in-match pool (no parent, then re-parented keeping its local values, layer "Projectile"),
// gives the lobbed kinds their height and pitch, applies skin replacements and sounds, and
// returns the model to the pool when the entity is destroyed. Views never write frames.
//
// Sounds that mark a view's end play when the entity is destroyed (the view object goes at the
// end of that frame), so a scene being torn down plays nothing.
//
// The templates reuse their view objects (EntityView::ReuseObject): a view object shows one shot
// after another. So every script takes all the state of its shot when the entity is bound
// (OnEntityInstantiated) and lets go of it when the entity goes (OnEntityDestroyed): ResetState
// puts each field back to a new view's value at both ends, and a sound that a view started on
// itself stops with its shot (a new view's would stop when its object went).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "client/Game/Effect/AreaOfEffectIndicator.h"
#include "client/Game/Projectile/ProjectileClientData.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "platform/base/Event.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/EntityView.h"
#include "sim/enums/SimEnums.h"

namespace Sim {
class Frame;
struct Player;
}  // namespace Sim

class Projectile : public engine::Component, public IViewSourceEntity {
public:
    // ---- the five virtual slots, in order ----
    // Takes a freshly fetched model into use (null: nothing).
    virtual void OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go);
    // After the model's enable effect played.
    virtual void OnEffectPlayed();
    // Each engine frame.
    virtual void UpdateProjectile();
    // Applies the source player's skin replacements to the model name.
    virtual void OnSetProjectilePrefabName(const Sim::Frame& f, const Sim::Player& sourcePlayer, std::string& prefabName);
    // Reads the entity and fetches the model.
    virtual void Initialize(const Sim::Frame& f);

    engine::GameObject* ProjectileObject() const { return projectileObject_.Get(); }
    ProjectileClientData* ClientData() const { return clientData_.Get(); }
    std::optional<std::int32_t> PreviousSpecId() const { return previousSpecId_; }
    bool SourceByCurrentRef() const { return sourceByCurrentRef_; }
    lockstepview::EntityView* GetEntityView() const { return entityView_.Get(); }

    Kind SourceKind() const override { return Kind::Projectile; }
    lockstep::EntityRef SourceEntityIn(const Sim::Frame& frame) const override;

    static std::string ModelPath(std::string_view name);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override { UpdateProjectile(); }
    // At the entity's destruction: the model goes back to the pool.
    virtual void OnEntityDestroyed(lockstepview::EntityView& view);
    // Every state of a shot back to a new view's (the model back to the pool): before a shot is
    // bound and after it went. Overrides reset their own fields and call this.
    virtual void ResetState();
    // The frame the entity view is bound to, or null.
    const Sim::Frame* BoundFrame() const;
    // The model by name from the in-match pool (no parent), or null.
    static engine::GameObject* FetchModel(std::string_view name);
    void ReleaseModel();
    // The model name in the view's kept buffer, after the pilot skin's replacement only.
    const std::string& PilotSkinReplaced(const Sim::Frame& f, lockstep::EntityRef source, std::string_view name);
    // The model name in the view's kept buffer (a view shows many shots: no new string each).
    std::string& ModelName(std::string_view name) { return modelName_.assign(name); }

    engine::Ref<lockstepview::EntityView> entityView_;
    engine::Ref<engine::GameObject> projectileObject_;
    engine::Ref<ProjectileClientData> clientData_;
    std::optional<std::int32_t> previousSpecId_;
    bool sourceByCurrentRef_ = false;
    rk::EventToken instantiated_ = 0, destroyed_ = 0;

private:
    void OnEntityInstantiated(lockstepview::EntityView& view);
    std::string modelName_;
};

// The height and pitch of a lobbed projectile: launched at height 1, back at 0 at t = T. A
// flight of no length (T ≤ 0: a throw at the thrower's own feet) stays flat on the ground.
struct LobbedArc {
    float gravity = 32;
    float startY = 1;
    float startVelocityY = 0;
    float velocityX = 0;
    bool flat = true;

    void Init(float g, lockstep::FP lifeTime, lockstep::FPVector2 velocity);
    float Height(float t) const;
    // Degrees about X.
    float Pitch(float t) const;
    // Writes the model's local Y and, when pitch is set, its local rotation about X.
    void Apply(engine::Transform& model, float t, bool pitch) const;
};

class ClusterProjectile : public Projectile {
public:
    static constexpr float Gravity = 32.0f;
    const LobbedArc& Arc() const { return arc_; }
    void Initialize(const Sim::Frame& f) override;
    void OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) override;
    void UpdateProjectile() override;

protected:
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    void ResetState() override;

private:
    LobbedArc arc_;
    lockstep::EntityRef source_;
    Sim::ExtraType extraType_{};
};

class CurveProjectile : public Projectile {
public:
    float Gravity = 32.0f;
    float SlantedAngle() const { return slantedAngle_; }
    const LobbedArc& Arc() const { return arc_; }
    void Initialize(const Sim::Frame& f) override;
    void OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) override;
    void UpdateProjectile() override;

protected:
    void OnCreate() override;
    void ResetState() override;

private:
    LobbedArc arc_;
    // The template's gravity (the fox passive's shot steepens its own).
    float templateGravity_ = 32.0f;
    float slantedAngle_ = 0;
    bool isKumihoPassive_ = false;
    bool keepsPlacement_ = false;
};

class BounceBomb : public Projectile {
public:
    static constexpr float Gravity = 64.0f;
    static constexpr const char* kShootSound = "Audios/Pilots/sfx_skill1_bomber_Shoot.ogg";
    static constexpr const char* kBounceSound = "Audios/Pilots/sfx_skill_bomber_bounce.ogg";
    static constexpr const char* kBlowSound = "Audios/Pilots/sfx_skill1_bomber_blow.ogg";
    std::int32_t BounceNumber() const { return bounceNumber_; }
    void SetBounceNumber(std::int32_t value);
    engine::GameObject* SmokeEffect() const { return smokeEffect_.Get(); }
    engine::GameObject* BombEffect() const { return bombEffect_.Get(); }
    void Initialize(const Sim::Frame& f) override;
    void OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) override;
    void UpdateProjectile() override;

protected:
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    void ResetState() override;

private:
    LobbedArc arc_;
    engine::Ref<engine::GameObject> smokeEffect_, bombEffect_;
    SoundObjectRef shootSound_;
    std::int32_t bounceNumber_ = 0;
    bool shootPlayed_ = false;
};

class TurtleBomb : public Projectile {
public:
    static constexpr float Gravity = 64.0f;
    std::int32_t BounceNumber() const { return bounceNumber_; }
    void SetBounceNumber(std::int32_t value);
    std::int32_t SubValue() const { return subValue_; }
    void Initialize(const Sim::Frame& f) override;
    void OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) override;
    void UpdateProjectile() override;

protected:
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    void ResetState() override;

private:
    LobbedArc arc_;
    lockstep::EntityRef source_;
    std::int32_t subValue_ = 0;
    std::int32_t bounceNumber_ = 0;
};

class VampireBoomerang : public Projectile {
public:
    enum class AnimationState : std::int32_t { Idle = 0, Shoot = 1, Return = 2 };
    AnimationState CurrentState() const { return currentState_; }
    engine::Animator* GetAnimator() const { return animator_.Get(); }
    // Writes the animator's integer "State" and remembers the state.
    void SetAnimation(AnimationState state);
    void Initialize(const Sim::Frame& f) override;
    void UpdateProjectile() override;

protected:
    void ResetState() override;

private:
    engine::Ref<engine::Animator> animator_;
    AnimationState currentState_ = AnimationState::Idle;
};

// The breath's flame outlives its view: at the entity's end it is left in the world at the view's
// position and dies out by its own emission component.
class DoomBreathProjectile : public Projectile {
public:
    void OnProjectileInstantiated(const Sim::Frame& f, engine::GameObject* go) override;

protected:
    // A breath that took its flame leaves it behind (OnBreathEnded) instead of returning it.
    void OnEntityDestroyed(lockstepview::EntityView& view) override;
    void ResetState() override;

private:
    void OnBreathEnded();
    bool breathing_ = false;
};

class KumihoFox : public Projectile {};
class SharpshooterProjectile : public Projectile {};

// The bandage model of the Mummy's bandage sub-object: stretched from its view to the bound
// target, its tip hung under the target's view.
class MummySkillBandage : public engine::Component {
public:
    engine::Ref<engine::GameObject> BandageTipGrow;
    void SetTarget(lockstepview::EntityView& target, float offset);

protected:
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override { BandageTipGrow = map.Remap(BandageTipGrow); }

private:
    engine::Ref<lockstepview::EntityView> target_;
    rk::EventToken destroyed_ = 0;
};
