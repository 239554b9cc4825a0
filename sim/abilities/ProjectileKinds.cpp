// The generic projectile kinds (Straight, Homing, Curve, InstallationCurve, StraightBoomerang)
// and the registry of kinds (Projectiles::Get).
#include <array>
#include <vector>

#include "sim/abilities/Projectiles.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/abilities/SubObjects.h"
#include "sim/enums/Effect.h"
#include "sim/enums/SoundType.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"

namespace Sim::Projectiles {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using E = Enums::Effect;

namespace {

void KindEffect(Frame& f, E type, EntityRef target, FPVector2 position, FP rotation, EntityRef source) {
    Utilities::CreateEffect(f, static_cast<std::int32_t>(type), target, position, rotation, FP::Zero, source, false, false);
}

// The end effect of a straight projectile's run-out flight, by ExtraType; None for none.
E StraightEndEffect(Frame& f, const Projectile& projectile) {
    switch (projectile.ExtraType) {
        case Sim::ExtraType::Straight_RapidFire: return E::Rapidfire_Attack_End;
        case Sim::ExtraType::Straight_Sharpshooter: return E::Sharpshooter_Attack_End;
        case Sim::ExtraType::Straight_Speedster: return E::Speedster_Attack_End;
        case Sim::ExtraType::Straight_Marine_Skill2: return E::Marine_Skill02_Attack_End;
        case Sim::ExtraType::Straight_Kumiho_Skill1: return E::Kumiho_Skill_01_End;
        case Sim::ExtraType::Straight_Kumiho_Skill2: return E::Kumiho_Skill_02_End;
        case Sim::ExtraType::Straight_Medic_Skill1: {
            // The grade is read from the Player component, so a source that has none gets no end
            // effect.
            const Player* player = f.TryGet<Player>(projectile.Source);
            if (!player) return E::None;
            // The remainder by 10 below takes the ID away again and leaves the last digit of the
            // grade: ID 12 with grade 4 makes 124, and 124 % 10 is 4, the diamond effect.
            const std::int32_t gradeId = player->RobotSkill1.ID * 10 + player->RobotSkill1.Grade;
            return gradeId % 10 == 4 ? E::Medic_Skill_01_Diamond_End : E::Medic_Skill_01_End;
        }
        case Sim::ExtraType::DarkElf_Skill1_1: return E::Darkelf_Skill_01_End1;
        case Sim::ExtraType::DarkElf_Skill1_2: return E::Darkelf_Skill_01_End2;
        case Sim::ExtraType::DarkElf_Skill2: return E::Darkelf_Skill_02_End;
        case Sim::ExtraType::J3FF_Skill1: return projectile.ID == 54 ? E::J3ff_Skill01_End : E::J3ff_Skill01_Diamond_End;
        default: return E::None;
    }
}

}  // namespace

// ---- Straight ----

void StraightProjectile::OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const {
    const FP dt = f.DeltaTime();
    if (projectile.Time <= FP::Zero) {
        EndByTimeOut(f, projectile, transform, entity);
    } else {
        transform.Position += projectile.Velocity * lockstep::FPMath::Min(projectile.Time, dt);
    }
    projectile.Time -= dt;
}

void StraightProjectile::OnBeforeDestroy(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef, EntityRef,
                                         Sim::DestroyCause cause) const {
    // Stands before the return on cause, because hits count as well: a flight that runs out adds 2
    // to the buff's SubValue, any other end adds 1. Nothing is counted when the source has no
    // character or no such buff.
    if (projectile.ExtraType == Sim::ExtraType::J3FF_Skill1) {
        if (const Character* source = f.TryGet<Character>(projectile.Source)) {
            CharacterBuff* buff = nullptr;
            if (TryGetBuff(f, *source, Sim::CharacterBuffType::J3FFPassive, buff))
                buff->SubValue += cause == Sim::DestroyCause::TimeOut ? 2 : 1;
        }
    }
    // Other causes get their effect from the row through OnSetHitEffect, so the effect by
    // ExtraType is for flights that run out.
    if (cause != Sim::DestroyCause::TimeOut) return;
    const E effect = StraightEndEffect(f, projectile);
    if (effect != E::None) KindEffect(f, effect, EntityRef{}, transform.Position, Utilities::GetAngle(projectile.Velocity), projectile.Source);
}

// ---- Homing ----

void HomingProjectile::OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const {
    const FP dt = f.DeltaTime();
    projectile.Time -= dt;
    if (projectile.Time <= FP::Zero) {
        EndWithCause(f, projectile, transform, entity, EntityRef{}, Sim::DestroyCause::TimeOut);
        return;
    }
    const Sim::HomingProjectile* homing = f.TryGet<Sim::HomingProjectile>(entity);
    if (!homing) return;
    const Transform2D* target = f.TryGet<Transform2D>(homing->Target);
    const Character* source = f.TryGet<Character>(projectile.Source);
    // While the target is gone or hidden from the source, or the source has no character, position
    // and rotation stay as they are, but Time goes on running.
    if (!target || !f.Has<Character>(homing->Target) || !source || !IsVisible(f, *source, homing->Target)) return;
    const FP wanted = Utilities::GetAngle((target->Position - transform.Position).Normalized());
    // The turn step scales with the tick: a RotateSpeed of 180 and a tick of 0.05 give 9. The
    // projectile moves along this new angle and not straight at the target, so a small RotateSpeed
    // makes wide turns.
    const FP angle = Utilities::GetNextAngle(transform.Rotation, wanted, homing->RotateSpeed * dt);
    projectile.Velocity = Utilities::GetUp(angle) * homing->MoveSpeed;
    transform.Position += projectile.Velocity * dt;
    transform.Rotation = angle;
}

// ---- Curve ----

void CurveProjectile::OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const {
    const FP dt = f.DeltaTime();
    if (projectile.Time <= FP::Zero) {
        // Has to be written before EndWithCause, whose OnBeforeDestroy reads it from the
        // component.
        if (Sim::CurveProjectile* curve = f.TryGet<Sim::CurveProjectile>(entity)) curve->RemainTime = -projectile.Time;
        EndWithCause(f, projectile, transform, entity, EntityRef{}, Sim::DestroyCause::TimeOut);
    } else {
        transform.Position += projectile.Velocity * dt;
    }
    projectile.Time -= dt;
}

// The blast lives in this hook, so it goes off for every cause of the end, not only when the time
// runs out. Without a CurveProjectile component the radius is 0. The victims are collected first
// and hit afterwards, so a death during the loop cannot disturb the search.
void CurveProjectile::OnBeforeDestroy(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef entity, EntityRef,
                                      Sim::DestroyCause) const {
    const Sim::CurveProjectile* curve = f.TryGet<Sim::CurveProjectile>(entity);
    const FP remain = curve ? curve->RemainTime : FP::Zero;
    const FP radius = curve ? curve->Radius : FP::Zero;
    const FPVector2 position = transform.Position;
    const FPVector2 landing = position + projectile.Velocity * remain;
    const ::ProjectileTableRow* row = RowOf(projectile);

    std::vector<lockstep::Hit2D> hits;
    Utilities::SkillOverlapShape(f, landing, FP::Zero, lockstep::Shape2D::Circle(radius), kHittableLayerMask, kBodyQueryOptions, hits);
    std::vector<EntityRef> targets;
    for (const lockstep::Hit2D& hit : hits) {
        if (!hit.Entity.IsValid() || hit.Entity == projectile.Source) continue;
        // One entity can turn up in several hits, for example with more than one collider. Without
        // this test it would take the actions once per hit. The order of the first hits is kept.
        if (std::find(targets.begin(), targets.end(), hit.Entity) == targets.end()) targets.push_back(hit.Entity);
    }
    // Copied out with the source below, so the loop does not hand out a span into the component
    // while its hits change the frame.
    const std::array<SkillAction, 3> actions{projectile.Actions[0], projectile.Actions[1], projectile.Actions[2]};
    const EntityRef source = projectile.Source;
    for (const EntityRef target : targets) {
        // Each hit may kill an object and remove its character: every look-up is fresh.
        Character* character = f.TryGet<Character>(target);
        if (!character || !f.Has<Transform2D>(target) || !IsCollidable(f, *character, f.TryGet<Character>(source))) continue;
        Projectiles::ProcessSkillActions(f, *character, source, actions);
        if (row) {
            // The actions may have removed the target, and then there is no position for its
            // effect.
            if (const Transform2D* at = f.TryGet<Transform2D>(target))
                Utilities::CreateEffect(f, row->HitEffect, target, at->Position, FP::Zero, FP::Zero, EntityRef{}, false);
        }
    }
    // Played once per blast, even when nobody was hit, while HitEffect above is played for each
    // target.
    if (row) Utilities::CreateEffect(f, row->ExtraHitEffect, entity, position, FP::Zero, FP::Zero, source, false);
    Sim::SoundType sound = Sim::SoundType::None;
    if (projectile.ExtraType == Sim::ExtraType::Curve_KumihoPassive) sound = Sim::SoundType::Kumiho_Skill_00_Impact;
    if (projectile.ExtraType == Sim::ExtraType::Curve_Cannoneer) sound = Sim::SoundType::Cannoneer_Skill_01_Shoot_2;
    if (sound != Sim::SoundType::None) f.Events().PositionSoundEventByType(sound, source, NullableFPVector2(position));
}

// ---- InstallationCurve ----

void InstallationCurveProjectile::OnBeforeDestroy(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef entity, EntityRef,
                                                  Sim::DestroyCause) const {
    const Character* sourceCharacter = f.TryGet<Character>(projectile.Source);
    if (!sourceCharacter) return;
    const EntityRef sourceEntity = sourceCharacter->EntityRef;
    const std::array<SkillAction, 3> actions{projectile.Actions[0], projectile.Actions[1], projectile.Actions[2]};
    if (projectile.ExtraType != Sim::ExtraType::Ninja_Caltrop) return;
    const Sim::CurveProjectile* curve = f.TryGet<Sim::CurveProjectile>(entity);
    const FPVector2 position = transform.Position;
    const FPVector2 landing = position + projectile.Velocity * (curve ? curve->RemainTime : FP::Zero);
    const EntityRef source = projectile.Source;

    // The centre has to exist first, because each piece of the ring stores its entity. If it
    // cannot be made, no ring is laid either.
    SubObject* centre = SubObjects::Create(f, sourceEntity, actions, Sim::SubObjectType::NinjaSkill2_Caltrop, landing, FP::Zero, FP::Zero);
    if (!centre) return;
    centre->SubEntityRef1 = EntityRef{};
    // The id is taken now because the Create calls in the loop may leave the centre pointer
    // dangling.
    const EntityRef centreEntity = centre->EntityRef;
    if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(centreEntity)) collider->Shape = lockstep::Shape2D::Circle(TrapActiveRangeSmall);
    KindEffect(f, E::Ninja_Skill_02_Begin, centreEntity, position, FP::Zero, source);
    f.Events().PositionSoundEventByType(Sim::SoundType::Ninja_Skill_02_Install, source, NullableFPVector2(landing));
    for (std::int32_t i = 0; i < 6; ++i) {
        // Raw values have 16 fractional bits, so the start is about 0.523 and the step about
        // 1.046. Six steps make about 6.28, a full turn in radians, with the pieces at roughly 30,
        // 90, 150, 210, 270 and 330 degrees.
        const FP a = FP::FromRaw(34290 + std::int64_t{i} * 68580);
        SubObject* ring = SubObjects::Create(f, sourceEntity, actions, Sim::SubObjectType::NinjaSkill2_Caltrop,
                                             landing + Utilities::GetUp(a) * TrapDisposalOffset, FP::Zero, FP::Zero);
        // A piece that fails is left out and the others are still laid.
        if (!ring) continue;
        ring->SubSize = TrapDisposalRange;
        // Ties the piece to the centre, whose own SubEntityRef1 was cleared above; that is how the
        // two can be told apart.
        ring->SubEntityRef1 = centreEntity;
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(ring->EntityRef))
            collider->Shape = lockstep::Shape2D::Circle(i % 2 == 0 ? TrapActiveRangeBig : TrapActiveRangeSmall);
    }
}

// ---- StraightBoomerang ----

void StraightBoomerangProjectile::OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const {
    BoomerangProjectile* boomerang = f.TryGet<BoomerangProjectile>(entity);
    if (!boomerang) return;
    const FP dt = f.DeltaTime();
    projectile.Time -= dt;
    if (projectile.Time > FP::Zero) {
        transform.Position += projectile.Velocity * dt;
        if (boomerang->ExtraType == Sim::ExtraType::Boomerang_GoingBack) {
            const Transform2D* sourceTransform = f.TryGet<Transform2D>(projectile.Source);
            const ::ProjectileTableRow* row = RowOf(projectile);
            if (sourceTransform && row &&
                FPVector2::Distance(sourceTransform->Position, transform.Position) < Sim::RealExtension::ToFP(row->Size))
                projectile.Time = FP::Zero;
        }
        return;
    }
    if (boomerang->ExtraType == Sim::ExtraType::Boomerang_GoingBack) {
        EndWithCause(f, projectile, transform, entity, EntityRef{}, Sim::DestroyCause::TimeOut);
        return;
    }
    // Out at its range: turn toward where the source is now.
    const ::ProjectileTableRow* row = RowOf(projectile);
    const Transform2D* sourceTransform = f.TryGet<Transform2D>(projectile.Source);
    const FPVector2 position = transform.Position;
    const FPVector2 sourcePosition = sourceTransform ? sourceTransform->Position : position;
    const FP angle = Utilities::GetAngle(sourcePosition - position);
    // The phase must change here, or the next time Time runs out the projectile would turn again
    // instead of ending.
    boomerang->ExtraType = Sim::ExtraType::Boomerang_GoingBack;
    // The way back gets as much time as the way out had; reaching the source earlier cuts it
    // short.
    projectile.Time = boomerang->LifeTime;
    projectile.Velocity = Utilities::GetUp(angle) * (row ? Sim::RealExtension::ToFP(row->MoveSpeed) : boomerang->MoveSpeed);
    if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(entity)) {
        // From here on this entity touches nothing. Hits on the way back belong to the second
        // projectile, whose Entities list starts empty, so a target struck on the way out can be
        // struck again.
        collider->Disabled = true;
        collider->Shape = lockstep::Shape2D::Circle(FP::Zero);
    }
    const Character* sourceCharacter = f.TryGet<Character>(projectile.Source);
    if (!sourceCharacter || !row) return;
    // Read before Create, like the actions below, because adding an entity may move the components
    // that these pointers refer to.
    const FP offset = boomerang->Offset;
    const std::array<SkillAction, 3> actions{projectile.Actions[0], projectile.Actions[1], projectile.Actions[2]};
    const FP distance = FPVector2::Distance(position, sourcePosition) - offset;
    Projectile* fresh = Create(f, sourceCharacter->EntityRef, *row, actions, angle, distance, FP::Zero, EntityRef{});
    // Without the second projectile this entity still flies back, but nothing is hit on the way.
    if (!fresh) return;
    const EntityRef freshEntity = fresh->EntityRef;
    // Create places a projectile at its source, so this one has to be moved out to where the turn
    // happens.
    if (Transform2D* freshTransform = f.TryGet<Transform2D>(freshEntity)) freshTransform->Position = position - Utilities::GetUp(angle) * offset;
    // Create sets the phase to Boomerang. Left like that, the second projectile would turn as well
    // and make a third.
    if (BoomerangProjectile* freshBoomerang = f.TryGet<BoomerangProjectile>(freshEntity))
        freshBoomerang->ExtraType = Sim::ExtraType::Boomerang_GoingBack;
}

// For boomerangs with TurnWhenHitStatic, which Create sets for NPCShield, a wall turns the flight
// instead of ending it. All other contacts, and walls for PenetrateType All, go to the base rules.
void StraightBoomerangProjectile::OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const {
    const BoomerangProjectile* boomerang = f.TryGet<BoomerangProjectile>(info.Entity);
    const ::ProjectileTableRow* row = RowOf(projectile);
    if (boomerang && row && boomerang->TurnWhenHitStatic && info.IsStatic &&
        static_cast<Sim::PenetrateType>(row->PenetrateType) != Sim::PenetrateType::All) {
        if (const Transform2D* transform = f.TryGet<Transform2D>(info.Entity)) {
            Utilities::CreateEffect(f, row->ExtraHitEffect, info.Other, transform->Position, FP::Zero, FP::Zero, EntityRef{}, false);
            Utilities::CreateEffect(f, row->HitEffect, info.Other, transform->Position, FP::Zero, FP::Zero, EntityRef{}, false);
        }
        // Using up the time makes the next update do the turn, so the turning code exists in one
        // place. On the way back the phase test fails, and a wall then gives just the effects.
        if (boomerang->ExtraType == Sim::ExtraType::Boomerang && projectile.Time > FP::Zero) projectile.Time = FP::Zero;
        return;
    }
    Base::OnTriggerEnter2D(f, info, projectile);
}

// ---- registry ----

namespace {
using Sim::ProjectileType;
}  // namespace

RK_REGISTER_PROJECTILE(StraightProjectile, ProjectileType::Straight);
RK_REGISTER_PROJECTILE(HomingProjectile, ProjectileType::Homing);
// One class serves both curve kinds, because they differ only in how Create works out speed and
// time; the update needs just the results.
RK_REGISTER_PROJECTILE(CurveProjectile, ProjectileType::CurveByLifeTime);
RK_REGISTER_PROJECTILE(CurveProjectile, ProjectileType::CurveBySpeed);
RK_REGISTER_PROJECTILE(InstallationCurveProjectile, ProjectileType::InstallationCurve);
RK_REGISTER_PROJECTILE(StraightBoomerangProjectile, ProjectileType::StraightBoomerang);

// A kind without a registration behaves like Straight, so callers get a valid reference and need
// no null test. A forgotten registration therefore shows up as a plain straight flight and not as
// an error.
const Base& Get(Sim::ProjectileType type) {
    using Table = Utilities::BehaviourTable<Base>;
    if (const Base* behaviour = Table::Get(static_cast<std::int32_t>(type))) return *behaviour;
    static const StraightProjectile fallback;  // only before the registrations exist (static set-up)
    const Base* straight = Table::Get(static_cast<std::int32_t>(Sim::ProjectileType::Straight));
    return straight ? *straight : fallback;
}

}  // namespace Sim::Projectiles
