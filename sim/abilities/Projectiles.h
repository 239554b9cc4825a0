#pragma once
// Projectile behaviours: one stateless object per projectile kind, looked up by kind number
// (Projectiles::Get); every piece of a projectile's state lives in its Sim::Projectile and kind
// components. Base holds the default life of a projectile (created, moved by its kind, hitting
// characters, walls, trains and tutorial doors by its penetration type, destroyed with a cause);
// the generic kinds derive from it, and the units' own kinds derive from those.
//
// Kinds without an object of their own (6, 11702, any unknown number, and the units' kinds until
// their units register them) are served by the Straight object.
#include <cstdint>
#include <optional>
#include <span>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/BehaviourRegistry.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

struct ProjectileTableRow;  // tables/SkillTables.h

namespace Sim::Projectiles {

// Physics layers 8, 16, 21 and 23 (hex A10100): the bodies that skill queries hit.
inline constexpr std::int32_t kHittableLayerMask = 10551552;
// Kinematic and dynamic bodies only.
inline constexpr std::int32_t kBodyQueryOptions = lockstep::HitKinematics | lockstep::HitDynamics;
// The train's head collider.
inline constexpr std::int32_t kTrainHeadLayer = 12;

class Base {
public:
    virtual ~Base() = default;

    // Bots in the flight path dodge (every kind keeps this one).
    virtual void OnCreate(Frame& f, lockstep::EntityRef entity, Projectile& projectile, lockstep::Transform2D& transform, lockstep::FP angle,
                          std::optional<lockstep::FP> distance, lockstep::FP offset) const;
    // Nothing.
    virtual void OnUpdate(Frame& f, lockstep::EntityRef entity, Projectile& projectile, lockstep::Transform2D& transform) const;
    // Nothing.
    virtual void OnBeforeDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, lockstep::EntityRef entity,
                                 lockstep::EntityRef other, Sim::DestroyCause cause) const;
    // Destroys the projectile entity.
    virtual void OnDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, lockstep::EntityRef entity,
                           lockstep::EntityRef other, Sim::DestroyCause cause) const;
    // The row's ExtraHitEffect, then its HitEffect, at position, attached to other, with the
    // projectile's Source.
    virtual void OnSetHitEffect(Frame& f, Projectile& projectile, const ::ProjectileTableRow& row, lockstep::EntityRef other,
                                lockstep::FPVector2 position) const;
    // The projectile's actions applied to the character hit, from the projectile's Source.
    virtual void OnProcessSkillActions(Frame& f, Projectile& projectile, Character& target) const;
    // The contact rules (walls, characters, trains, tutorial doors) by penetration type.
    virtual void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const;

    // False for the projectile's Source; true for PenetrateType None (nothing recorded); false
    // for a target already hit; otherwise the target takes the first free slot of Entities
    // (true), false when all five are taken.
    static bool TryHitTarget(Projectile& projectile, Sim::PenetrateType penetrateType, lockstep::EntityRef target);

    // Ends the projectile with a cause: OnBeforeDestroy, the hit effect at the projectile's
    // position (when its row exists), OnDestroy, each through this kind's object.
    void EndWithCause(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, lockstep::EntityRef entity,
                      lockstep::EntityRef other, Sim::DestroyCause cause) const;
    // The straight kinds' end of a run-out flight: OnBeforeDestroy and OnDestroy with cause
    // TimeOut and no other entity, without the hit effect (the other kinds end with a cause).
    void EndByTimeOut(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, lockstep::EntityRef entity) const;
};

// Kind 0 and every kind without an object: straight flight that stops where its time runs out.
class StraightProjectile : public Base {
public:
    void OnUpdate(Frame& f, lockstep::EntityRef entity, Projectile& projectile, lockstep::Transform2D& transform) const override;
    void OnBeforeDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, lockstep::EntityRef entity,
                         lockstep::EntityRef other, Sim::DestroyCause cause) const override;
};

// Kind 1: turns toward its target (while the source sees it) by at most RotateSpeed per second.
class HomingProjectile : public Base {
public:
    void OnUpdate(Frame& f, lockstep::EntityRef entity, Projectile& projectile, lockstep::Transform2D& transform) const override;
};

// Kinds 2 and 3: flies to its landing point and explodes there (or where it was stopped),
// hitting every collidable character in its radius once.
class CurveProjectile : public Base {
public:
    void OnUpdate(Frame& f, lockstep::EntityRef entity, Projectile& projectile, lockstep::Transform2D& transform) const override;
    void OnBeforeDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, lockstep::EntityRef entity,
                         lockstep::EntityRef other, Sim::DestroyCause cause) const override;
};

// Kind 4: the curve's flight; on landing, the Ninja's caltrops (seven sub-objects) for
// ExtraType Ninja_Caltrop, nothing else.
class InstallationCurveProjectile : public CurveProjectile {
public:
    // The Ninja's caltrop tuning (raw values where the decimal is not exact).
    static constexpr lockstep::FP TrapActiveRangeSmall = lockstep::FP::FromRaw(78600);  // about 1.1993
    static constexpr lockstep::FP TrapActiveRangeBig = lockstep::FP::FromRaw(75325);    // about 1.1494
    static constexpr lockstep::FP TrapDisposalRange = lockstep::FP(4);
    static constexpr lockstep::FP TrapDisposalOffset = lockstep::FP::FromRaw(13107);    // about 0.2

    void OnBeforeDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, lockstep::EntityRef entity,
                         lockstep::EntityRef other, Sim::DestroyCause cause) const override;
};

// Kind 5: flies out, turns back toward the source at its range (as a fresh projectile that may
// hit the same targets again) and ends near the source.
class StraightBoomerangProjectile : public Base {
public:
    void OnUpdate(Frame& f, lockstep::EntityRef entity, Projectile& projectile, lockstep::Transform2D& transform) const override;
    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const override;
};

// The behaviour object of a kind; the Straight object for a kind without one. Kinds register
// with RK_REGISTER_PROJECTILE(Class, kind) in their own .cpp file.
const Base& Get(Sim::ProjectileType type);

// How the actions of a hit reach the character: the fighting rules' ProcessSkillActions, put in
// at start-up by the library that holds it. Until then a stand-in applies the Attack actions as
// damage (each value rounded up) through OnDamaged and leaves the other kinds of action alone.
using ProcessSkillActionsHook = void (*)(Frame& f, Character& target, lockstep::EntityRef source, std::span<const SkillAction> actions);
void SetProcessSkillActionsHook(ProcessSkillActionsHook hook);
void ProcessSkillActions(Frame& f, Character& target, lockstep::EntityRef source, std::span<const SkillAction> actions);

// ---- creation (Projectile.cpp) ----
// The projectile component is Sim::Projectile, so its creation lives here.

// A new projectile of the ProjectileTable row projectileId fired by source (an entity with a 2D
// transform) in the direction of angle (radians; direction GetUp(angle)), with up to three
// actions, an optional travel distance, a start offset along the direction (0 for none) and a
// homing target (none otherwise); the kind's OnCreate has run. Callers may set ExtraType and
// SubValue afterwards. Null (nothing made, an error line) for an id without a row, a source
// without a transform, a kind whose prototype is not in the match's asset database, or a full
// entity store; callers check. More than three actions keep the first three; a curve, turtle
// bomb or cluster kind without a distance flies distance 0 (each with an error line). Every
// division by a zero speed (or life time) gives 0.
Projectile* Create(Frame& f, lockstep::EntityRef source, std::int32_t projectileId, std::span<const SkillAction> actions, lockstep::FP angle,
                   std::optional<lockstep::FP> distance, lockstep::FP offset, lockstep::EntityRef targetEntity);
Projectile* Create(Frame& f, lockstep::EntityRef source, const ::ProjectileTableRow& row, std::span<const SkillAction> actions,
                   lockstep::FP angle, std::optional<lockstep::FP> distance, lockstep::FP offset, lockstep::EntityRef targetEntity);

// The two fixed arrays of a projectile.
inline std::span<SkillAction, 3> Actions(Projectile& projectile) { return std::span<SkillAction, 3>(projectile.Actions); }
inline std::span<lockstep::EntityRef, 5> Entities(Projectile& projectile) { return std::span<lockstep::EntityRef, 5>(projectile.Entities); }

// The ProjectileTable row of the projectile's ID, or null.
const ::ProjectileTableRow* RowOf(const Projectile& projectile);

// x / speed, 0 for a zero speed (the game's guard; the kit's x / 0 saturates).
lockstep::FP DivideBySpeed(lockstep::FP x, lockstep::FP speed);

}  // namespace Sim::Projectiles

// Registers Class (default-constructible, derived from Sim::Projectiles::Base) as the behaviour of
// projectile kind Kind (a Sim::ProjectileType), at namespace scope of the class's .cpp file.
#define RK_REGISTER_PROJECTILE(Class, Kind) RK_REGISTER_BEHAVIOUR_AS(::Sim::Projectiles::Base, Class, Kind)
