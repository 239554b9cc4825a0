// Pilot 124: the chain bomb (skill 12401, sub-object 12401: a blast every 0.2 s, 4.0 further each
// time, at most five, stopped by a strike or a wall), the turret (skill 12402, sub-object 12402
// with its Sim.DryadTurret states, firing projectile kind 12402) and the passive that makes the
// turret's shots hit rooted targets harder; her death ends her sub-objects. They register from
// this file, which the pilot table links through the class's hook.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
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
using DryadPilot = Pilots::Dryad;

namespace {


constexpr std::int32_t kBluntHit = 118, kBombBlast = 343, kTurretBegin = 345;
constexpr FP kBombStart = FP(2);
constexpr FP kBombStep = FP(4);
// Raw values carry 16 fractional bits, so 0.2 * 65536 = 13107.2 is stored as 13107. On the same
// scale the two upper times below come to about 0.45 and 0.25.
constexpr FP kBombInterval = FP::FromRaw(13107);  // 0.2 s
constexpr FP kBombUpperTime = FP::FromRaw(29475);
constexpr FP kTurretUpperTime = FP::FromRaw(16375);
constexpr std::int32_t kBombBlasts = 5;
// The chain bomb tests these two layers only, while the turret's line of sight tests kWalls. A
// wall on layer 13 therefore blocks the turret's aim but lets the bomb pass.
constexpr std::int32_t kLowAndMiddleWalls = 6144;  // layers 11 and 12
constexpr std::int32_t kWalls = 14336;              // layers 11 to 13
constexpr std::int32_t kPlayerBodies = 256;         // layer 8
constexpr std::int32_t kTargetBodies = 65792;       // layers 8 and 16
constexpr std::int32_t kAllBodies = 15;
constexpr FP kTurretRadius = FP::One;
constexpr FP kTrampleTime = FP::One;

// The number is kept in DryadTurret::State, and a state's duration is the wait before its
// behaviour runs. Building leads to Firing when a target is in reach, otherwise to Seeking.
// Seeking leads to Aiming or Firing, Aiming to Firing, and Firing repeats until the volley is
// complete, then goes to Cooldown and back to Seeking.
enum TurretState : std::int32_t { Building = 0, Cooldown = 1, Seeking = 2, Aiming = 3, Firing = 4 };



// The hits come back as a list of their own, so callers can deal damage or destroy things while
// looping. An entity in the list may have lost its components by the time its turn comes, which is
// why the loops look them up with TryGet.
std::vector<EntityRef> Query(Frame& f, FPVector2 at, FP rotation, const lockstep::Shape2D& shape, std::int32_t mask, std::int32_t options) {
    return QueryEntities(f, at, rotation, shape, mask, options);
}

// A source that can aim and fire: a character with a player.
bool Armed(Frame& f, EntityRef source) { return f.Has<Player>(source) && f.Has<Character>(source); }

}  // namespace

// ---- death ----

void Pilots::Dryad::OnDead(Frame& f, Character& character, Player& player, EntityRef killer, Sim::SkillType skillType, bool& cancel) const {
    // The base handling runs first, then every sub-object whose Source is this character gets a
    // zero lifetime. Nothing is destroyed inside the filter loop; each sub-object's own update
    // reacts to the zero.
    Base::OnDead(f, character, player, killer, skillType, cancel);
    const EntityRef self = character.EntityRef;
    f.FilterWithoutCulling<SubObject>().Each([&](EntityRef, SubObject* subObject) {
        if (subObject->Source == self) subObject->LifeTime = FP::Zero;
    });
}

// ---- skill 1: the chain bomb ----

class Skill12401 : public Skill {
public:
    // The cast has three moments: at 0 the upper body turns and the position and rotation locks go
    // on, at 300 the bomb is created, and at 400 the skill ends. Each IsTriggered test stands
    // alone, so one update that spans several moments runs them in this order.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kBombUpperTime;
            }
            character.CurrentSkillPositionLock = true;
            character.CurrentSkillRotationLock = true;
            f.Events().TransformSoundEventByType(Sim::SoundType::Dryad_Skill_01_Casting, self);
        }
        if (IsTriggered(300, previous, current)) {
            // The character is looked up again here instead of using the parameter, and without it
            // no bomb is created.
            Character* c = f.TryGet<Character>(self);
            if (!c) return;
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("Dryad", f, row, *c, 0, actions);
            const FP angle = c->CurrentSkillAngle;
            const FPVector2 at = PositionOf(f, self) + Utilities::GetUp(angle) * kBombStart;
            if (SubObject* bomb = SubObjects::Create(f, self, Span(actions, n), Sim::SubObjectType::Dryad_ChainBomb, at, FP::Zero, angle))
                bomb->SubSize = row ? RealExtension::ToFP(row->MarkerSize) : FP::Zero;
            f.Events().TransformSoundEventByType(Sim::SoundType::Dryad_Skill_01_Shoot_1, self);
        }
        if (IsTriggered(400, previous, current))
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};
RK_REGISTER_SKILL(Skill12401, 12401);

class SubObjects12401 : public SubObjects {
public:
    // LifeTime is the fuse of the next blast. While it is zero or more it counts down, and the
    // blast comes on the tick that takes it below zero. A fuse that lands exactly on zero waits
    // one more tick, and one set to zero goes off at the next update.
    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const override {
        if (subObject.LifeTime >= FP::Zero) {
            subObject.LifeTime -= f.DeltaTime();
            if (subObject.LifeTime >= FP::Zero) return;
        }
        OnAction(f, entity, subObject, transform);
    }

    // One blast: hurt the enemies in the box, then either move on with a new fuse or end. With
    // SubValue counting from 0 and nothing in the way, the blasts lie 2, 6, 10, 14 and 18 from
    // where she cast; the fifth raises SubValue to 5, which is no longer below kBombBlasts, and
    // the bomb is destroyed.
    void OnAction(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        const FPVector2 at = transform.Position;
        const FP rotation = transform.Rotation;
        const FP size = subObject.SubSize;
        // The values needed are copied before any action runs, so the loop does not depend on the
        // subObject and transform references staying valid while hits are processed.
        const std::array<SkillAction, 3> actions{subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        Utilities::CreateEffect(f, kBombBlast, EntityRef{}, at, rotation, FP::Zero, source, false, false);
        // The box is half a unit longer than it is wide. With SubSize 4 the half width is 2 and
        // the half length is (4 + 0.5) / 2 = 2.25. Halving the raw value keeps the sum in fixed
        // point.
        const FP halfLength = FP::FromRaw((size + FP::_0_5).RawValue / 2);
        bool struck = false;
        for (const EntityRef e : Query(f, at, rotation, lockstep::Shape2D::Box({FP::FromRaw(size.RawValue / 2), halfLength}),
                                       Projectiles::kHittableLayerMask, Projectiles::kBodyQueryOptions)) {
            Character* c = f.TryGet<Character>(e);
            // The Dryad is looked up for each hit because processing an earlier one may have
            // changed the world. Without her there is no team to compare with, so nobody is
            // struck.
            const Character* dryad = f.TryGet<Character>(source);
            if (!c || !dryad || e == source || !f.Has<Transform2D>(e) || !IsEnemyTeam(*c, dryad->Team)) continue;
            SkillScripts::ProcessSkillActions(f, *c, source, actions);
            const FPVector2 hitAt = PositionOf(f, e);
            f.Events().PositionSoundEventByType(Sim::SoundType::Dryad_Skill_01_Shoot_2, source, NullableFPVector2(hitAt));
            Utilities::CreateEffect(f, kBluntHit, EntityRef{}, hitAt, FP::Zero, FP::Zero, EntityRef{}, false, false);
            // The loop goes on after the first strike, so one blast hits every enemy in its box;
            // the flag only keeps the bomb from moving on afterwards.
            struck = true;
        }
        // The component is fetched afresh because the hits may have removed it; in that case there
        // is nothing left to move or destroy.
        SubObject* bomb = f.TryGet<SubObject>(entity);
        if (!bomb) return;
        // Walls are static colliders: every hit counts, with or without an entity.
        if (!struck && Utilities::SkillOverlapShape(f, at, rotation, lockstep::Shape2D::Box({FP::FromRaw(size.RawValue / 4), halfLength}),
                                                    kLowAndMiddleWalls, kAllBodies)
                           .empty()) {
            bomb->SubValue += FP::One;
            if (bomb->SubValue < FP(kBombBlasts)) {
                // The step follows the bomb's own rotation, so the chain keeps the direction of
                // the cast even if the Dryad has turned since.
                if (Transform2D* t = f.TryGet<Transform2D>(entity)) t->Position += Utilities::GetUp(t->Rotation) * kBombStep;
                bomb->LifeTime = kBombInterval;
                return;
            }
        }
        OnDestroy(f, *bomb);
    }
};
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects12401);

// ---- skill 2: the turret ----

class Skill12402 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // The Player dereferences below have no null check, so this gate must return true for a
        // caster without a Player. Keep it ahead of them.
        if (PlaysOnlyForAPlayer(f, character, 200, previous, current)) return;
        if (IsTriggered(0, previous, current)) {
            Player& player = *f.TryGet<Player>(self);
            player.UpperTargetAngle = character.CurrentSkillAngle;
            player.UpperTargetTime = kTurretUpperTime;
            f.Events().TransformSoundEventByType(Sim::SoundType::Dryad_Skill_02_Casting, self);
        }
        if (IsTriggered(100, previous, current)) {
            Character* c = f.TryGet<Character>(self);
            if (!c) return;
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("Dryad", f, row, *c, 0, actions);
            const auto* t = f.TryGet<Transform2D>(self);
            const FPVector2 from = t ? t->Position : FPVector2{};
            const FP herRotation = t ? t->Rotation : FP::Zero;
            const FP angle = c->CurrentSkillAngle;
            FPVector2 at = from + Utilities::GetUp(angle) * c->CurrentSkillDistance;
            // The chosen point is adjusted through the navmesh only when the map has one;
            // otherwise the turret stands exactly at the aimed distance.
            if (f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef)) at = Utilities::GetSafetyNavmeshPosition(f, from, at);
            SubObject* turret = SubObjects::Create(f, self, Span(actions, n), Sim::SubObjectType::Dryad_Turret, at, FP::Zero, angle);
            if (turret) {
                const EntityRef e = turret->EntityRef;
                const Player& player = *f.TryGet<Player>(self);
                turret->SubSize = row ? RealExtension::ToFP(row->MarkerSize) : FP::Zero;
                // The grade is fixed when the turret is placed: an ID of 12402 with grade 3 gives
                // 124023. Fire looks up its event row by this number, so a later change of grade
                // does not alter the events of a standing turret.
                turret->GradeId = player.PilotSkill2.ID * 10 + player.PilotSkill2.Grade;
                Utilities::CreateEffect(f, kTurretBegin, EntityRef{}, at, herRotation, FP::Zero, e, false, false);
            }
            f.Events().TransformSoundEventByType(Sim::SoundType::Dryad_Skill_02_Shoot, self);
        }
        if (IsTriggered(200, previous, current))
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};
RK_REGISTER_SKILL(Skill12402, 12402);

class SubObjects12402 : public SubObjects {
public:
    // The base setup has to come first, because the lifetime and the collider settings written
    // here are meant to be the final ones. The collider is a trigger with the same radius that
    // CheckTrampling queries.
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        subObject.LifeTime = DryadPilot::TurretLifeTime;
        const EntityRef e = subObject.EntityRef;
        f.Set(e, DryadTurret{});
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(e)) {
            collider->IsTrigger = true;
            collider->Disabled = false;
            collider->Shape = lockstep::Shape2D::Circle(kTurretRadius);
        }
    }

    // The order within a tick matters: turn, run the behaviour if its wait is over, check the
    // lifetime, then check trampling. The components are looked up again between the steps because
    // a behaviour may change or remove them.
    void OnUpdate(Frame& f, EntityRef entity, SubObject&, Transform2D&) const override {
        DryadTurret* turret = f.TryGet<DryadTurret>(entity);
        Transform2D* t = f.TryGet<Transform2D>(entity);
        if (!turret || !t) return;
        const FP dt = f.DeltaTime();
        const FP duration = Duration(turret->State);
        // The blend factor is capped at 1, so the turn never overshoots. A tick of 0.02 s gives
        // 0.02 * 100 = 2, cut to 1, and the turret faces its target position in that single tick;
        // only ticks shorter than 0.01 s turn gradually.
        t->Rotation = lockstep::FPMath::LerpAngle(t->Rotation, Utilities::GetAngle(turret->TargetPosition - t->Position),
                                          lockstep::FPMath::Min(dt * FP(100), FP::One));
        // TickBehaviourTimer
        SubObject* s = f.TryGet<SubObject>(entity);
        s->SubTime += dt;
        if (s->SubTime >= duration) {
            PerformCurrentBehaviour(f, entity);
            // The timer restarts even when the state stays the same. This spaces out the repeated
            // searches in Seeking and the shots in Firing; time beyond the duration is dropped,
            // not carried over.
            if (SubObject* again = f.TryGet<SubObject>(entity)) again->SubTime = FP::Zero;
        }
        // True means OnDestroy has run or the components are gone, so the entity must not be used
        // for trampling afterwards.
        if (CheckLifeTime(f, entity)) return;
        CheckTrampling(f, entity);
    }

    // The best visible enemy in reach with no wall between: rooted players, players, rooted
    // NPCs, NPCs, the rest; the nearer of equals (the earlier hit on a tie).
    static bool TryGetTarget(Frame& f, FPVector2 position, EntityRef source, FP radius, FPVector2& target) {
        target = FPVector2{};
        const Character* dryad = f.TryGet<Character>(source);
        const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
        if (!dryad || !map) return false;
        const std::int32_t team = dryad->Team;
        std::int32_t bestRank = 0;
        FP bestDistance;
        bool found = false;
        for (const EntityRef e : Query(f, position, FP::Zero, lockstep::Shape2D::Circle(radius), kTargetBodies, Projectiles::kBodyQueryOptions)) {
            const Character* c = f.TryGet<Character>(e);
            const Character* own = f.TryGet<Character>(source);
            if (e == source || !c || !own || !IsEnemyTeam(*c, team) || !IsVisible(f, *own, e)) continue;
            const std::int32_t rank = GetTargetType(f, e, *c);
            const FPVector2 p = PositionOf(f, e);
            const FP distance = FPVector2::Distance(position, p);
            // Rank decides before distance: a rooted player 6 away (rank 1) beats a free player 2
            // away (rank 2). Strict comparisons keep the earlier hit on a full tie. Candidates
            // that cannot win are dropped here, before the linecast is spent on them.
            if (found && !(rank < bestRank || (rank == bestRank && distance < bestDistance))) continue;
            lockstep::Physics2D& physics = f.Physics(map->Physics.get());
            // A blocked candidate is skipped before bestRank and bestDistance are written, so an
            // enemy behind a wall cannot push out a worse one that can be shot.
            if (physics.Linecast(position, p, kWalls, lockstep::HitAll).has_value()) continue;
            found = true;
            bestRank = rank;
            bestDistance = distance;
            target = p;
        }
        return found;
    }

    // A lower number is a better target. Player is tested before NPC, so an entity carrying both
    // ranks as a player.
    static std::int32_t GetTargetType(Frame& f, EntityRef e, const Character& c) {
        const bool rooted = IsBuffExists(f, c, BT::Root);
        if (f.Has<Player>(e)) return rooted ? 1 : 2;
        if (f.Has<NPC>(e)) return rooted ? 3 : 4;
        return 5;
    }

private:
    static FP Duration(std::int32_t state) {
        switch (state) {
            case Building: return DryadPilot::TurretAnimDuration_Creating;
            case Cooldown: return DryadPilot::TurretFireCooldown;
            case Seeking: return DryadPilot::TurretTargetSeekingInterval;
            case Aiming: return DryadPilot::TurretAimDuration;
            case Firing: return DryadPilot::TurretBurstFireInterval;
            default: return FP::Zero;
        }
    }

    // Clearing SubTime gives the new state its full wait. A caller that loops on after this call
    // runs the new state's behaviour at once, without that wait.
    static void SetState(Frame& f, EntityRef entity, std::int32_t state) {
        if (DryadTurret* turret = f.TryGet<DryadTurret>(entity)) turret->State = state;
        if (SubObject* s = f.TryGet<SubObject>(entity)) s->SubTime = FP::Zero;
    }

    // Runs the behaviour of the current state; "going on at once" loops (at most a few times:
    // every chain ends in a state that waits).
    static void PerformCurrentBehaviour(Frame& f, EntityRef entity) {
        // The longest chain is Cooldown, Seeking, Firing, which takes three passes, so the limit
        // of 8 is only a guard. A new state that continues at once must not close a circle. The
        // components are fetched on each pass because the previous one may have changed them.
        for (int step = 0; step < 8; ++step) {
            DryadTurret* turret = f.TryGet<DryadTurret>(entity);
            SubObject* s = f.TryGet<SubObject>(entity);
            const Transform2D* t = f.TryGet<Transform2D>(entity);
            if (!turret || !s || !t) return;
            const EntityRef source = s->Source;
            const FPVector2 at = t->Position;
            // A turret whose Dryad cannot aim neither seeks nor fires; its life check ends it.
            const bool armed = Armed(f, source);
            switch (turret->State) {
                case Building: {
                    if (f.IsInWater(at)) {
                        // CheckLifeTime spares a turret that is still Building, so the state must
                        // change along with the negative lifetime. Both together let the check
                        // later in this same tick destroy a turret placed in water.
                        s->LifeTime = FP(-1);
                        turret->State = Cooldown;
                        s->SubTime = FP::Zero;
                        return;
                    }
                    FPVector2 target;
                    if (armed && TryGetTarget(f, at, source, FP(DryadPilot::TurretFindingTargetRange), target)) {
                        // The first volley skips Aiming, so the turret is turned to the target at
                        // once and fires in this same call.
                        Face(f, entity, target);
                        SetState(f, entity, Firing);
                        continue;
                    }
                    SetState(f, entity, Seeking);
                    return;
                }
                case Cooldown: SetState(f, entity, Seeking); continue;
                case Seeking: {
                    FPVector2 target;
                    // With no target the state stays Seeking, and OnUpdate restarts the timer, so
                    // the next search comes one seeking interval later.
                    if (!armed || !TryGetTarget(f, at, source, FP(DryadPilot::TurretFindingTargetRange), target)) return;
                    if (turret->TargetPosition != target) {
                        // Only the target position is set here; the rotation is left to the turn
                        // in OnUpdate while Aiming waits.
                        Face(f, entity, target, false);
                        SetState(f, entity, Aiming);
                        return;
                    }
                    SetState(f, entity, Firing);
                    continue;
                }
                case Aiming: SetState(f, entity, Firing); continue;
                case Firing: {
                    if (!armed) return;
                    Fire(f, entity);
                    return;
                }
                default: return;
            }
        }
    }

    // TargetPosition one unit toward target; with turn, the turret faces it at once.
    static void Face(Frame& f, EntityRef entity, FPVector2 target, bool turn = true) {
        DryadTurret* turret = f.TryGet<DryadTurret>(entity);
        Transform2D* t = f.TryGet<Transform2D>(entity);
        if (!turret || !t) return;
        const FP angle = Utilities::GetAngle(target - t->Position);
        turret->TargetPosition = t->Position + Utilities::GetUp(angle);
        if (turn) t->Rotation = angle;
    }

    // One shot of the volley from the turret, credited to the Dryad.
    static void Fire(Frame& f, EntityRef entity) {
        const SubObject& s = *f.Get<SubObject>(entity);
        const EntityRef source = s.Source;
        const std::int32_t gradeId = s.GradeId;
        const FPVector2 at = PositionOf(f, entity);
        const FPVector2 aim = f.Get<DryadTurret>(entity)->TargetPosition;
        const Player& player = *f.Get<Player>(source);
        const Character& dryad = *f.Get<Character>(source);
        const CharacterSkill slot = player.PilotSkill2;
        const auto& skills = Tables::Skill();
        const ::SkillTableRow* gradeRow = skills ? skills->GetBySkillGradeID(gradeId) : nullptr;
        const auto events = SkillEventTableExtension::GetSkillEventRows(gradeRow);
        const ::SkillTableRow* slotRow = GetRow(slot);
        // Two rows are needed: the grade row fixed at placement supplies the event, and the row of
        // her present skill slot supplies the projectile. If either is missing, only the
        // projectile is left out; the sound and the shot count below still run, so the turret
        // keeps going through its states.
        if (!gradeRow || events.empty() || !events[0] || !slotRow) {
            Diagnostics::LogErrorOnce("Dryad.Turret." + std::to_string(gradeId),
                                      rk::Log::Prefix("Dryad", "SubObjects12402") + "the turret's Skill row " + std::to_string(gradeId) +
                                          (gradeRow && (events.empty() || !events[0]) ? " has no event 1" : " or her skill-2 row is missing") +
                                          "; the shot is skipped");
        } else {
            Actions actions{};
            const std::int32_t n = SkillScripts::GetSkillActions(f, dryad, *events[0], slot.ID, slot.Level, slot.Type, actions);
            Projectile* shot = Projectiles::Create(f, entity, slotRow->ProjectileID, Span(actions, n), Utilities::GetAngle(aim - at), FP::Zero,
                                                   FP::_0_5, EntityRef{});
            // The shot is created from the turret entity, then its source is set to the Dryad. The
            // projectile's hit handling looks up the passive on that source and would not find it
            // on the turret.
            if (shot) shot->Source = source;
        }
        f.Events().PositionSoundEventByType(Sim::SoundType::Dryad_Skill_02_Plantattack, source, NullableFPVector2(at));
        DryadTurret* turret = f.TryGet<DryadTurret>(entity);
        if (!turret) return;
        // A volley is two shots: the first raises SubValue to 1 and leaves the state at Firing,
        // the second raises it to 2, starts Cooldown and clears the count. SubTime needs no reset
        // here because OnUpdate clears it right after the behaviour.
        if (++turret->SubValue >= 2) {
            turret->State = Cooldown;
            turret->SubValue = 0;
        }
    }

    // True when the turret is gone.
    bool CheckLifeTime(Frame& f, EntityRef entity) const {
        SubObject* s = f.TryGet<SubObject>(entity);
        const DryadTurret* turret = f.TryGet<DryadTurret>(entity);
        if (!s || !turret) return true;
        const bool armed = Armed(f, s->Source);
        // While Building with an armed source, the lifetime neither runs down nor ends the turret,
        // so the full lifetime begins after construction. A zero written by OnDead during that
        // phase takes effect once the state has moved on.
        if (turret->State == Building && armed) return false;
        // The test comes before the countdown, so a turret whose lifetime reaches zero in this
        // tick is destroyed in the next one. A source that is no longer armed ends it whatever
        // time is left.
        if (!armed || s->LifeTime <= FP::Zero) {
            OnDestroy(f, *s);
            return true;
        }
        s->LifeTime -= f.DeltaTime();
        return false;
    }

    // Gauge measures unbroken time with at least one enemy player inside the circle. Several
    // enemies do not fill it faster, and one may take over from another without a gap. After 0.9 s
    // of standing, a single tick with nobody there starts the count again from zero. This also
    // applies while the turret is Building.
    void CheckTrampling(Frame& f, EntityRef entity) const {
        SubObject* s = f.TryGet<SubObject>(entity);
        const Character* dryad = s ? f.TryGet<Character>(s->Source) : nullptr;
        if (!s || !dryad) return;
        const EntityRef source = s->Source;
        const std::int32_t team = dryad->Team;
        bool standing = false;
        for (const EntityRef e :
             Query(f, PositionOf(f, entity), FP::Zero, lockstep::Shape2D::Circle(kTurretRadius), kPlayerBodies, Projectiles::kBodyQueryOptions)) {
            const Character* c = f.TryGet<Character>(e);
            if (e == source || !c || !f.Has<Player>(e) || !IsEnemyTeam(*c, team)) continue;
            standing = true;
            break;
        }
        DryadTurret* turret = f.TryGet<DryadTurret>(entity);
        if (!turret) return;
        if (!standing) {
            turret->Gauge = FP::Zero;
            return;
        }
        turret->Gauge += f.DeltaTime();
        if (turret->Gauge >= kTrampleTime)
            if (SubObject* again = f.TryGet<SubObject>(entity)) OnDestroy(f, *again);
    }
};
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects12402);

// ---- the turret's shot ----

namespace Projectiles {

class DryadTurret_Projectile : public StraightProjectile {
public:
    // A rooted target takes the Attack values times (1 + her passive's Value).
    void OnProcessSkillActions(Frame& f, Projectile& projectile, Character& target) const override {
        // The scaling works on a copy, so the projectile's own actions keep their values and a
        // further hit by the same projectile would not be multiplied twice.
        std::array<SkillAction, 3> actions{projectile.Actions[0], projectile.Actions[1], projectile.Actions[2]};
        const EntityRef source = projectile.Source;
        if (IsBuffExists(f, target, BT::Root)) {
            CharacterBuff* passive = nullptr;
            const Character* dryad = f.TryGet<Character>(source);
            if (dryad && TryGetBuff(f, *dryad, BT::DryadPassive, passive) && passive) {
                // A passive Value of 0.3 gives a factor of 1.3, so an Attack of 200 becomes 260.
                // Actions of other event types pass unchanged, and without the Dryad or her
                // passive the plain values are used.
                const FP factor = FP::One + passive->Value;
                for (SkillAction& a : actions)
                    if (a.EventType == Sim::SkillEventType::Attack) a.Value = a.Value * factor;
            }
        }
        Projectiles::ProcessSkillActions(f, target, source, actions);
    }

    // The extra effect depends on the root alone, not on the passive, so it can also appear on a
    // hit whose damage was not raised.
    void OnSetHitEffect(Frame& f, Projectile& projectile, const ::ProjectileTableRow& row, EntityRef other, FPVector2 position) const override {
        Utilities::CreateEffect(f, row.HitEffect, other, position, FP::Zero, FP::Zero, projectile.Source, false);
        const Character* c = f.TryGet<Character>(other);
        if (c && IsBuffExists(f, *c, BT::Root))
            Utilities::CreateEffect(f, row.ExtraHitEffect, other, position, FP::Zero, FP::Zero, projectile.Source, false);
    }
};
RK_REGISTER_PROJECTILE(DryadTurret_Projectile, Sim::ProjectileType::DryadTurret_Projectile);

}  // namespace Projectiles

}  // namespace Sim
