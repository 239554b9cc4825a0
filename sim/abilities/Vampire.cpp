// Pilot 104: the draining passive (ready buff 10400, charging buff 10401), the bat (skill 10401,
// projectile kind 10401) and the blood zone that recalls the bats and bursts (skill 10402,
// sub-object 10402). The scripts, the buff, the zone and the bat register from this file, which
// the pilot table links through the class's hook.
#include <fmt/format.h>

#include <array>
#include <vector>

#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using BT = Sim::CharacterBuffType;
using Vamp = Pilots::Vampire;

namespace {

constexpr std::int32_t kPassiveEffect = 62, kBurstEffect = 124;
constexpr FP kArrived = FP::FromRaw(6552);  // about 0.09998

// Returns an empty list when the event is missing, so callers carry on without actions. The error
// key holds skill and index, so each missing event is reported separately; without a row the
// current skill's id stands in.
std::vector<SkillAction> EventActions(const ::SkillTableRow* row, std::size_t index, const Character& character) {
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    if (index < events.size() && events[index])
        return GetSkillActions(character, events[index], character.CurrentSkillID, character.CurrentSkillLevel, character.CurrentSkillType);
    const std::int32_t skill = row ? row->SkillID : character.CurrentSkillID;
    Diagnostics::LogErrorOnce(fmt::format("Vampire.Skill{}.Event{}", skill, index),
                              fmt::format("[Vampire] skill {} has no event row at Event[{}]: the step is skipped", skill, index));
    return {};
}


// Does nothing for an entity without a collider.
void SetColliderDisabled(Frame& f, EntityRef e, bool disabled) {
    if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(e)) collider->Disabled = disabled;
}

// False both for a disabled collider and for none at all, so ProcessDestroy treats a bat without a
// collider like a hovering one.
bool ColliderEnabled(Frame& f, EntityRef e) {
    const auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(e);
    return collider && !collider->Disabled.Value;
}

}  // namespace

// ---- the passive ----

void Pilots::Vampire::OnSkillAffected(Frame& f, Character& character, Player& player, EntityRef target, SkillAction action, FP& value) const {
    Base::OnSkillAffected(f, character, player, target, action, value);
    // Only hits of the two pilot skills, the bat and the zone, can set off the passive, and only
    // on players and NPCs.
    if (action.SkillType != Sim::SkillType::PilotSkill1 && action.SkillType != Sim::SkillType::PilotSkill2) return;
    if (!f.Has<Player>(target) && !f.Has<NPC>(target)) return;
    const EntityRef self = character.EntityRef;
    const Health* health = f.TryGet<Health>(self);
    // The comparison is strict: with a condition of 0.5 and Max 1000, 499 HP would pass and 500
    // would not.
    if (!health || !(FP(health->Current) < FP(health->Max) * PassiveHPCondition)) return;
    CharacterBuff* ready = nullptr;
    // The ready entry is the gate. Once a hit has turned it into the charging buff, further hits,
    // for instance on other targets of the same burst, find no ready entry and return here.
    if (!TryGetBuff(f, character, BT::VampirePassiveReady, ready) || !ready) return;
    // The entry's Value holds the id of the event to run. All three fields are copied now because
    // the pointer must not be relied on after the actions have run.
    const std::int32_t eventId = ready->Value.AsInt();
    const std::int32_t skillId = ready->SkillID;
    const Sim::SkillType skillType = ready->SkillType;
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(eventId) : nullptr;
    // A missing event costs only the actions: the effect below still shows and the cooldown still
    // starts.
    if (!eventRow) {
        Diagnostics::LogErrorOnce(fmt::format("Vampire.Passive.Event{}", eventId),
                                  fmt::format("[Vampire.OnSkillAffected] the ready buff names SkillEvent {}, which does not exist: no actions",
                                              eventId));
    } else {
        // Skill id and type come from the ready entry, the level from the pilot. The actions go to
        // the pilot herself, not to the target that was hit.
        const std::vector<SkillAction> actions = GetSkillActions(character, eventRow, skillId, player.PilotLevel, skillType);
        ProcessSkillActions(f, character, self, actions);
    }
    Utilities::CreateEffect(f, kPassiveEffect, self, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
    // The buff entry is taken again: the actions may have changed the list.
    Character* c = f.TryGet<Character>(self);
    const Player* p = f.TryGet<Player>(self);
    // With a cooldown of 0 or less the entry stays ready, and the next fitting hit sets off the
    // passive again.
    if (!c || !p || p->PilotPassive.CooldownTime <= FP::Zero) return;
    if (TryGetBuff(f, *c, BT::VampirePassiveReady, ready) && ready)
        CharacterBuffOps::ChangeBuff(f, *ready, BT::VampirePassiveCharging, 0, NullableFP(p->PilotPassive.CooldownTime));
}

// The charging buff turns back into the ready buff when it runs out.
class Buff10401 : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        CharacterBuffOps::ChangeBuff(f, buff, BT::VampirePassiveReady, 0, NullableFP(), FP::Zero, 0);
        f.Events().TransformSoundEvent("Pilots/sfx_vampire_skill00_activate", character.EntityRef);
        // ChangeBuff has already made this entry the ready buff; without the cancel its removal
        // would continue and the passive would be lost.
        cancel = true;
    }
};
RK_REGISTER_BUFF(Buff10401, 10401);

// ---- skill 1: the bat ----

class Skill10401 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const std::vector<SkillAction> actions = EventActions(row, 0, character);
            const FP angle = character.CurrentSkillAngle, distance = character.CurrentSkillDistance;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                // 36680 / 65536 is about 0.560.
                player->UpperTargetTime = FP::FromRaw(36680);
            }
            // The Direct mark is what makes the bat fly: VampireBat::OnUpdate moves only Direct
            // and Redirect bats, so one without the mark would stay where it was created. With no
            // row there is no bat, but the sound still plays.
            if (Projectile* p = row ? Projectiles::Create(f, self, row->ProjectileID, Span(actions), angle, distance, FP::_0_5, EntityRef{}) : nullptr)
                p->ExtraType = Sim::ExtraType::VampireBat_Direct;
            f.Events().TransformSoundEventByType(Sim::SoundType::Vampire_Skill_01_Shoot_1, self);
        }
        // The bat is its own entity and flies on after the skill has ended.
        if (IsTriggered(250, previous, current))
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};
RK_REGISTER_SKILL(Skill10401, 10401);

// ---- skill 2: the blood zone ----

class Skill10402 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const std::vector<SkillAction> actions = EventActions(row, 0, character);
            const FP angle = character.CurrentSkillAngle;
            const auto* t = f.TryGet<Transform2D>(self);
            // The zone lies at the aimed distance from the caster: from (1, 2) with an up vector
            // of (0, 1) and a distance of 3 it is at (1, 5). Without a transform the origin takes
            // the caster's place.
            const FPVector2 at = (t ? t->Position : FPVector2{}) + Utilities::GetUp(angle) * character.CurrentSkillDistance;
            // SubSize is set only after Create returns. That is early enough, because OnCreate
            // does not read it and the burst, which uses it as its radius, comes when the life
            // time is spent.
            if (SubObject* zone = SubObjects::Create(f, self, Span(actions), Sim::SubObjectType::VampireBloodZone, at, FP::Zero, FP::Zero))
                zone->SubSize = row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                // 74015 / 65536 is about 1.129.
                player->UpperTargetTime = FP::FromRaw(74015);
            }
        }
        if (IsTriggered(200, previous, current))
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};
RK_REGISTER_SKILL(Skill10402, 10402);

// The zone acts twice: on creation it recalls the source's bats, and when its life time is spent
// it bursts once and goes. In between it only counts down.
class SubObjects10402 : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        // Set after the base call, so that this value is the one that stands.
        subObject.LifeTime = Vamp::BloodZoneLifeTime;
        const FPVector2 zone = transform.Position;
        // Pass 1: every bat of this source not yet recalled turns toward the zone.
        std::int32_t k = 0;
        f.FilterWithoutCulling<Projectile, VampireBatProjectile>().Each([&](EntityRef e, Projectile* p, VampireBatProjectile* bat) {
            // Only bats still under way to a place are passed over. One that has arrived is back
            // in the Wait state and can be recalled again by a later zone.
            if (p->Source != source || p->ExtraType == Sim::ExtraType::VampireBat_Redirect) return;
            p->ExtraType = Sim::ExtraType::VampireBat_Redirect;
            // Contacts and the list of hit entities are both cleared, so a bat can strike again on
            // its way back those it hit before. The collider is switched on because a hovering bat
            // has it disabled.
            lockstep::PhysicsSystem2D::ResetContacts(f, f.Global()->PhysicsState2D, e);
            SetColliderDisabled(f, e, false);
            for (EntityRef& hit : p->Entities) hit = EntityRef{};
            bat->StateValue = Vamp::BatState_RedirectMove;
            // OnUpdate_Redirect lets the bat arrive only in a later frame than this one: recalled
            // in frame 100, it can settle in frame 101 at the earliest. A bat already at its place
            // thus keeps its collider on for a while.
            bat->ColliderEnabledFrame = f.Number();
            ++k;
        });
        if (k == 0) return;  // only new recalls count: a zone that recalls none retargets none
        // Pass 2: every recalled bat of the source gets its place around the zone.
        std::int32_t j = 0;
        // This pass also takes in bats that were already on their way because of an earlier zone,
        // so all of them head for the newest one. It needs the final k, hence the second loop.
        f.FilterWithoutCulling<Projectile, VampireBatProjectile>().Each([&](EntityRef, Projectile* p, VampireBatProjectile* bat) {
            if (p->Source != source || p->ExtraType != Sim::ExtraType::VampireBat_Redirect) return;
            // A single recalled bat goes to the centre instead of half a unit beside it.
            if (k == 1) {
                bat->TargetPosition = zone;
            } else {
                // The places share a circle of radius 0.5 evenly, starting straight up. For k = 2,
                // j = 0 gives an angle of 0 and j = 1 gives pi, so the bats end half a unit above
                // and half a unit below the centre.
                bat->TargetPosition = zone + FPVector2::Rotate(FPVector2{FP::Zero, FP::One}, FP::PiTimes2 / FP(k) * FP(j)) * FP::_0_5;
            }
            ++j;
        });
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const override {
        // Raw 1 is the smallest value above 0. With 0.05 left and a delta time of 0.02 the ticks
        // leave 0.03, 0.01 and -0.01, and the third one bursts.
        if (subObject.LifeTime >= FP::FromRaw(1)) subObject.LifeTime -= f.DeltaTime();
        if (subObject.LifeTime >= FP::Zero) return;
        OnAction(f, entity, subObject, transform);
        // The actions of the burst may have removed the component, so the old reference is not
        // used again. If it is still there the normal OnDestroy runs, otherwise the entity is
        // destroyed directly.
        if (SubObject* again = f.TryGet<SubObject>(entity)) {
            OnDestroy(f, *again);
        } else {
            f.Destroy(entity);
        }
    }

    void OnAction(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        const Character* sourceCharacter = f.TryGet<Character>(source);
        // A zone whose source is no longer a character does not burst, but OnUpdate still removes
        // it.
        if (!sourceCharacter) return;
        const std::int32_t team = sourceCharacter->Team;
        // A copy, because the span handed to the actions must stay valid even if the sub-object's
        // component changes while they run.
        const std::array<SkillAction, 3> actions{subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        const std::vector<lockstep::Hit2D> hits =
            Utilities::SkillOverlapShape(f, transform.Position, FP::Zero, lockstep::Shape2D::Circle(subObject.SubSize),
                                         Projectiles::kHittableLayerMask, Projectiles::kBodyQueryOptions);
        // All targets are chosen before the first action runs, so what happens to one of them
        // cannot change who else is picked.
        std::vector<EntityRef> targets;
        for (const lockstep::Hit2D& hit : hits) {
            if (!hit.Entity.IsValid() || hit.Entity == source || hit.Entity == entity) continue;
            const Character* c = f.TryGet<Character>(hit.Entity);
            if (c && IsCollidable(f, *c, f.TryGet<Character>(source)) && IsEnemyTeam(*c, team)) targets.push_back(hit.Entity);
        }
        for (const EntityRef e : targets) {
            // An earlier target's actions may have removed this character, so it is looked up once
            // more.
            Character* c = f.TryGet<Character>(e);
            if (!c) continue;
            Sim::ProcessSkillActions(f, *c, source, std::span<const SkillAction>(actions));
            // Read after the actions, so the effect appears where the target is now; a target that
            // has lost its transform gets none.
            if (const auto* t = f.TryGet<Transform2D>(e))
                Utilities::CreateEffect(f, kBurstEffect, EntityRef{}, t->Position, FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects10402);

// ---- the bat ----

namespace Projectiles {

// A bat flies straight (Direct), hovers with its collider off once its time is up (Wait), and may
// be recalled by a zone (Redirect), after which it hovers again. It ends on a character when its
// row does not penetrate, on a wall, or when its time is spent while the collider is off.
class VampireBat : public Base {
public:
    void OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const override {
        VampireBatProjectile* bat = f.TryGet<VampireBatProjectile>(entity);
        if (!bat) return;
        projectile.Time -= f.DeltaTime();
        if (projectile.Time <= FP::Zero) {
            // The first time-out only turns the bat into a hovering one with new time. A later one
            // ends it if the collider is off; a recalled bat still on its way has it on and lives
            // until it arrives.
            ProcessDestroy(f, projectile, transform, entity, EntityRef{}, Sim::DestroyCause::TimeOut, *bat);
            Projectile* p = f.TryGet<Projectile>(entity);
            bat = f.TryGet<VampireBatProjectile>(entity);
            if (!p || !bat) return;  // destroyed
            // These are the conditions under which ProcessDestroy ends a bat, so a bat whose
            // components can still be read after that is not moved any more.
            if (p->Time <= FP::Zero && bat->IsInitialLifeTimeEnd.Value && !ColliderEnabled(f, entity)) return;
        }
        // Fetched anew because ProcessDestroy may have changed the entity; the references passed
        // in are not used below.
        Projectile& p = *f.Get<Projectile>(entity);
        Transform2D& t = *f.Get<Transform2D>(entity);
        // A bat in the Wait state matches neither branch and stays in place. Only the Direct
        // flight uses Velocity.
        if (p.ExtraType == Sim::ExtraType::VampireBat_Redirect) {
            OnUpdate_Redirect(f, entity, p, t);
        } else if (p.ExtraType == Sim::ExtraType::VampireBat_Direct) {
            t.Position += p.Velocity * f.DeltaTime();
        }
    }

    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const override {
        const EntityRef entity = info.Entity;
        Transform2D* transform = f.TryGet<Transform2D>(entity);
        const ::ProjectileTableRow* row = RowOf(projectile);
        if (!transform || !row) return;
        const auto penetrate = static_cast<Sim::PenetrateType>(row->PenetrateType);
        const EntityRef other = info.Other;
        // Static bodies matter only to bats that do not penetrate everything; those with
        // PenetrateType All fly through walls. Every non-static contact is handled inside this
        // block.
        if (!info.IsStatic || penetrate == Sim::PenetrateType::All) {
            if (info.IsStatic) return;
            if (Character* target = f.TryGet<Character>(other)) {
                if (!IsCollidable(f, *target, f.TryGet<Character>(projectile.Source)) || !TryHitTarget(projectile, penetrate, other)) return;
                const bool stops = penetrate == Sim::PenetrateType::None;
                // The order matters: OnBeforeDestroy, the actions, the hit effect and only then
                // OnDestroy, since the steps before it still need the bat. Target and transform
                // are looked up again in between, as each step may remove them.
                if (stops) OnBeforeDestroy(f, projectile, *transform, entity, other, Sim::DestroyCause::Character);
                if (Character* still = f.TryGet<Character>(other)) OnProcessSkillActions(f, projectile, *still);
                transform = f.TryGet<Transform2D>(entity);
                if (!transform) return;
                OnSetHitEffect(f, projectile, *row, other, transform->Position);
                // Called directly and not through ProcessDestroy, so a bat that stops at a
                // character ends at once, without the hovering phase.
                if (stops) OnDestroy(f, projectile, *transform, entity, other, Sim::DestroyCause::Character);
                return;
            }
            if (f.Has<Train>(other)) {
                const auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(other);
                // Stopping here means standing still, not ending: Time runs on and the bat hovers
                // after its time-out. A recalled bat is not held up, because its movement does not
                // use Velocity.
                if (penetrate == Sim::PenetrateType::None && collider && collider->Layer == 11) projectile.Velocity = FPVector2{};
                return;
            }
            if (f.Has<BulletSponge>(other) && penetrate != Sim::PenetrateType::All) projectile.Velocity = FPVector2{};
            return;
        }
        // A wall: a bat of the first flight stops there (and hovers later); a recalled one ends.
        const VampireBatProjectile* bat = f.TryGet<VampireBatProjectile>(entity);
        projectile.Velocity = FPVector2{};
        // The flag decides, not ExtraType. A bat recalled before its first time-out still has it
        // false, so a wall does not end it and it keeps moving to its place.
        if (bat && bat->IsInitialLifeTimeEnd.Value) {
            OnSetHitEffect(f, projectile, *row, other, transform->Position);
            OnDestroy(f, projectile, *transform, entity, other, Sim::DestroyCause::StaticObject);
        }
    }

private:
    void ProcessDestroy(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef entity, EntityRef other, Sim::DestroyCause cause,
                        VampireBatProjectile& bat) const {
        if (bat.IsInitialLifeTimeEnd.Value) {
            // An enabled collider means the bat is on its way back, so the end is put off;
            // OnUpdate calls again each tick until the collider is off.
            if (!ColliderEnabled(f, entity)) Base::OnDestroy(f, projectile, transform, entity, other, cause);
            return;
        }
        if (cause == Sim::DestroyCause::TimeOut) {
            bat.IsInitialLifeTimeEnd = true;
            projectile.ExtraType = Sim::ExtraType::VampireBat_Wait;
            // Starts the second span of time, in which the bat hovers and can be recalled. The
            // flag set above makes the next time-out final.
            projectile.Time = Vamp::BatExtraLifeTime;
            SetColliderDisabled(f, entity, true);
            return;
        }
        Base::OnDestroy(f, projectile, transform, entity, other, cause);
    }

    static void OnUpdate_Redirect(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) {
        VampireBatProjectile& bat = *f.Get<VampireBatProjectile>(entity);
        const FP dt = f.DeltaTime();
        const FPVector2 direction = (bat.TargetPosition - transform.Position).Normalized();
        // The turn is given 360 degrees per second, so 18 degrees for a delta time of 0.05. It
        // affects only the rotation; the position below goes straight to the target.
        const FP rotation = Utilities::GetNextAngle(transform.Rotation, Utilities::GetAngle(direction), FP(360) * dt);
        // The limit is tested before the step is added, so the speed can pass it by less than one
        // step: with a limit of 10 and steps of 0.5, 9.8 becomes 10.3 and then stays.
        if (bat.MoveSpeed < Vamp::BatRedirectMaxSpeed) bat.MoveSpeed += Vamp::BatRedirectAccelerateValue * dt;
        // MoveTowards does not go past the target, so even a fast bat ends on its place instead of
        // swinging around it.
        transform.Position = FPVector2::MoveTowards(transform.Position, bat.TargetPosition, bat.MoveSpeed * dt);
        transform.Rotation = rotation;
        if (FPVector2::Distance(transform.Position, bat.TargetPosition) <= kArrived && f.Number() > bat.ColliderEnabledFrame) {
            projectile.ExtraType = Sim::ExtraType::VampireBat_Wait;
            bat.StateValue = Vamp::BatState_RedirectWait;
            // With the collider off the bat hits nothing more, and if its time ran out on the way,
            // ProcessDestroy can now end it on the next tick.
            SetColliderDisabled(f, entity, true);
        }
    }
};
RK_REGISTER_PROJECTILE(VampireBat, Sim::ProjectileType::VampireBat);

}  // namespace Projectiles

}  // namespace Sim
