// Pilot 120: the danger-zone passive (buffs 12000 and 12001: the active form outside the safe
// circle cuts the zone's damage), the fire breath (skill 12001: five flames of the projectile
// kind 12001 in one Sim::ProjectileGroup, pulsing together) and the sweep (skill 12002).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MatchServices.h"
#include "sim/combat/MoveToPosition.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/DamageInfo.h"
#include "sim/model/DangerZoneQueries.h"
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
using BT = Sim::CharacterBuffType;
using Dragonian = Pilots::Dragonian;

namespace {

constexpr std::int32_t kBreathEffect = 292, kSweepEffect = 293;
// Raw FP values count in 65536ths, so 1143 is about 0.01744 radians for one degree.
constexpr FP kDragonianDegToRad = FP::FromRaw(1143);
// Outlasts the skill it belongs to: the breath exits at 400 ms, while this runs about 0.2 s
// longer. The sweep's value below outlasts its 500 ms in the same way.
constexpr FP kBreathUpperTime = FP::FromRaw(39300);  // about 0.5997 s
constexpr FP kSweepUpperTime = FP::FromRaw(57640);   // about 0.8795 s
// Slightly under one tenth, because 0.1 has no exact FP value: a DistanceMax of 10 gives about
// 0.9999, so the sweep's lengths come out a hair short.
constexpr FP kTenth = FP::FromRaw(6553);
constexpr FP kCarrySpeed = FP(30);
// A layer index, compared directly with the collider's Layer; it is not a bit mask like the query
// masks.
constexpr std::int32_t kTrainWallLayer = 11;



// Gives null when the character has no entry of this type, so callers can test the result alone.
// The pointer leads into live buff data: use it before anything adds, changes or removes buffs.
CharacterBuff* Entry(Frame& f, const Character& character, BT type) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, character, type, b) ? b : nullptr;
}


// The passive's event row, named by the whole part of the entry's Value; null (logged once)
// when there is none.
const ::SkillEventTableRow* PassiveRow(const CharacterBuff& buff, const char* where) {
    const auto& events = Tables::SkillEvent();
    const std::int32_t id = buff.Value.AsInt();
    const ::SkillEventTableRow* row = events ? events->GetByEventID(id) : nullptr;
    // The key holds only the row id, not the caller, so the three callers share one log entry per
    // missing row; `where` only shows which of them came first.
    if (!row)
        Diagnostics::LogErrorOnce("Dragonian.Value." + std::to_string(id),
                                  rk::Log::Prefix("Dragonian", where) + "the passive names the event row " + std::to_string(id) +
                                      ", which does not exist; the step is skipped");
    return row;
}

// The navigation-mesh-safe end of a carry where the match has its mesh; `to` itself otherwise
// (the safe-position helper would throw out of the tick).
FPVector2 SafePosition(Frame& f, FPVector2 from, FPVector2 to) {
    return f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef) ? Utilities::GetSafetyNavmeshPosition(f, from, to) : to;
}

// Touches the resting entry only. Does nothing when the character has no DragonianPassive entry.
void HideActiveDisplay(Frame& f, const Character& character) {
    if (CharacterBuff* passive = Entry(f, character, BT::DragonianPassive)) passive->IsActiveEffectDisplay = false;
}

// The hits of a circle swept from `from` along `sweep` (a capsule): those of the box the circle
// passes over and of the circle at the end, in that order (the circle at the start is the
// caller's own query). Nothing for a zero sweep.
std::vector<lockstep::Hit2D> CircleSweep(Frame& f, FPVector2 from, FPVector2 sweep, FP radius, std::int32_t mask, std::int32_t options) {
    std::vector<lockstep::Hit2D> hits;
    const FP length = sweep.Magnitude();
    if (length == FP::Zero) return hits;
    // The box is centred halfway along the sweep and turned to its direction. With radius 1 and a
    // sweep of 4 units, its half extents are 1 and 2, so it covers 0 to 4, and the end circle
    // reaches on to 5. An entity touching both shapes appears twice in the result, so callers must
    // drop duplicates themselves.
    const FPVector2 middle = from + sweep / FP(2);
    hits = Utilities::SkillOverlapShape(f, middle, Utilities::GetAngle(sweep), lockstep::Shape2D::Box(FPVector2{radius, length / FP(2)}), mask,
                                        options);
    const std::vector<lockstep::Hit2D> end = Utilities::SkillOverlapShape(f, from + sweep, FP::Zero, lockstep::Shape2D::Circle(radius), mask, options);
    hits.insert(hits.end(), end.begin(), end.end());
    return hits;
}

}  // namespace

// ---- the passive ----

namespace Pilots {

void Dragonian::Initialize(Frame& f, Character& character, Player&) const { HideActiveDisplay(f, character); }

void Dragonian::OnDead(Frame& f, Character& character, Player&, EntityRef, Sim::SkillType, bool&) const { HideActiveDisplay(f, character); }

// Lowers damage.Value in place, and only for damage whose source is the danger zone. It needs the
// active form: with the resting entry, a disabled entry, a missing row or no level values, the
// damage stays as it was.
void Dragonian::OnBeforeDamaged(Frame& f, Character& character, Player& player, DamageInfo& damage) const {
    if (!GetMatchServices().IsDangerZoneEntityRef(f, damage.Source)) return;
    const CharacterBuff* active = Entry(f, character, BT::DragonianPassiveEffect);
    if (!active || !active->Enabled()) return;
    // The row is looked up through the active entry's own Value, so that Value must name the event
    // row in this form just as it does in the resting form.
    const ::SkillEventTableRow* row = PassiveRow(*active, "OnBeforeDamaged");
    if (!row) return;
    const auto levels = SkillEventTableExtension::GetLevelValues(*row, player.PilotLevel);
    if (!levels || levels->empty()) return;
    // The first level value is the share taken off, and the cut is rounded up in the player's
    // favour. With a share of 0.3 and damage of 25, the cut is 7.5, rounded up to 8, which leaves
    // 17.
    damage.Value -= FP(lockstep::FPMath::CeilToInt(levels->front() * damage.Value));
}

}  // namespace Pilots

// Outside the safe circle the passive takes its active form.
class Buff12000 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        const auto* t = f.TryGet<lockstep::Transform2D>(self);
        // The exact opposite of the position test in Buff12001, so at a given position only one of
        // the two forms wants to change and they cannot flip back and forth on the spot.
        if (!f.Has<Player>(self) || !t || !DangerZoneSystem::IsInDangerZone(f, t->Position)) return;
        const ::SkillEventTableRow* row = PassiveRow(buff, "Buff12000");
        if (!row) return;
        // The active form takes its effect from the first EffectType of the row, or 0 when the row
        // lists none. Without the row the change does not happen at all and the passive stays at
        // rest.
        const std::int32_t effect = row->EffectType.empty() ? 0 : static_cast<std::int32_t>(row->EffectType.front());
        CharacterBuffOps::ChangeBuff(f, buff, BT::DragonianPassiveEffect, effect, NullableFP(), FP::Zero, 0);
    }
};

// Back inside the safe circle the passive returns to its resting form.
class Buff12001 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        const auto* t = f.TryGet<lockstep::Transform2D>(self);
        if (!t || DangerZoneSystem::IsInDangerZone(f, t->Position) || !f.Has<Player>(self)) return;
        // Needs no event row, unlike the way in, so a missing row cannot keep the passive in its
        // active form.
        CharacterBuffOps::ChangeBuff(f, buff, BT::DragonianPassive, 0, NullableFP(), FP::Zero, 0);
    }
};

// ---- skill 1: the fire breath ----

// A flame: it slows down by its Drag until it stands, burns until its time runs out or it meets a
// wall, and pulses its whole group every HellbreathHitInterval.
class Dragonian_BreathFire final : public Projectiles::Base {
public:
    void OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, lockstep::Transform2D& transform) const override {
        const EntityRef source = projectile.Source;
        const Player* player = f.TryGet<Player>(source);
        if (!player || !f.Has<Character>(source)) return;
        // The row comes from the skill slot and serves only the pulse, for its size and hit
        // effect. A flame without a row therefore still moves, slows down and times out below.
        const ::SkillTableRow* skillRow = GetRow(player->PilotSkill1);
        const auto& projectiles = Tables::Projectile();
        const ::ProjectileTableRow* row = skillRow && projectiles ? (*projectiles)[skillRow->ProjectileID] : nullptr;
        const FP dt = f.DeltaTime();
        projectile.Time -= dt;
        if (projectile.Time <= FP::Zero) {
            // OnBeforeDestroy must run while the flame still has its follower component, since
            // that is how it finds its group. The update then goes on: if a pulse is due, it
            // covers the flames left in the group, no longer this one.
            OnBeforeDestroy(f, projectile, transform, entity, EntityRef{}, Sim::DestroyCause::TimeOut);
            OnDestroy(f, projectile, transform, entity, EntityRef{}, Sim::DestroyCause::TimeOut);
        } else {
            transform.Position += projectile.Velocity * dt;
            const DoomBreathProjectile* breath = f.TryGet<DoomBreathProjectile>(entity);
            const FP drag = breath ? breath->Drag : FP::Zero;
            // The flame has already moved at its old speed this frame; the drag counts from the
            // next one. The floor at zero keeps a slow flame from turning back: at speed 0.1 with
            // a loss of 0.5 per frame it simply stands, and burns on until its Time is up.
            const FP speed = lockstep::FPMath::Max(FP::Zero, projectile.Velocity.Magnitude() - drag * dt);
            projectile.Velocity = projectile.Velocity.Normalized() * speed;
        }
        // SubValue is the wait until the next pulse. With an interval of 0.5 and frames of 0.125,
        // four frames bring it down to 0 and the fifth pulses, because a frame that counts down
        // never pulses itself.
        if (projectile.SubValue > FP::Zero) {
            projectile.SubValue -= dt;
            return;
        }
        // Added rather than assigned, so an overshoot carries over: from -0.02, an interval of 0.5
        // leaves 0.48. It must also come before the frame test below; otherwise a flame already
        // covered by another one's pulse would stay due and pulse the group again in the next
        // frame.
        projectile.SubValue += Dragonian::HellbreathHitInterval;
        const DoomBreathProjectile* breath = f.TryGet<DoomBreathProjectile>(entity);
        // Each flame keeps its own timer, but the first one due pulses for the whole group and
        // stamps every flame it covers with the frame number. Without this test, the others due in
        // the same frame would clear the hit set and strike the same characters again.
        if (breath && breath->TriggeredFrameNumber == f.Number()) return;
        if (!row) {
            const std::int32_t key = skillRow ? skillRow->ProjectileID : player->PilotSkill1.GradeID();
            Diagnostics::LogErrorOnce("Dragonian.Flame." + std::to_string(key),
                                      rk::Log::Prefix("Dragonian_BreathFire", "OnUpdate") + "no Projectile row for the skill-1 slot (" +
                                          std::to_string(key) + "); the flames do not pulse");
            return;
        }
        // A copy, so that the span given to Pulse does not point into the projectile component
        // while the hits are processed.
        const SkillAction actions[3] = {projectile.Actions[0], projectile.Actions[1], projectile.Actions[2]};
        Pulse(f, entity, source, *row, std::span<const SkillAction>(actions));
    }

    // A wall ends the flame at once; a train's wall or a bullet sponge stops it where it is.
    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const override {
        const EntityRef entity = info.Entity;
        lockstep::Transform2D* transform = f.TryGet<lockstep::Transform2D>(entity);
        const ::ProjectileTableRow* row = Projectiles::RowOf(projectile);
        if (!transform || !row) return;
        const auto penetrate = static_cast<Sim::PenetrateType>(row->PenetrateType);
        if (info.IsStatic) {
            // Flames of a kind that penetrates everything pass through static walls; for the rest,
            // the wall leads to the same two calls as running out of time.
            if (penetrate != Sim::PenetrateType::All) {
                OnBeforeDestroy(f, projectile, *transform, entity, info.Other, Sim::DestroyCause::TimeOut);
                OnDestroy(f, projectile, *transform, entity, info.Other, Sim::DestroyCause::TimeOut);
            }
            return;
        }
        if (f.Has<Train>(info.Other)) {
            const auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(info.Other);
            // Only a non-penetrating flame stops, and only at a collider on the wall layer; other
            // parts of a train let it pass. A zero velocity stays zero in OnUpdate, so the flame
            // burns on and pulses in place.
            if (penetrate == Sim::PenetrateType::None && collider && collider->Layer == kTrainWallLayer) projectile.Velocity = FPVector2{};
            return;
        }
        if (f.Has<BulletSponge>(info.Other) && penetrate != Sim::PenetrateType::All) projectile.Velocity = FPVector2{};
    }

    // The flame leaves its group; the last one out frees the group's lists and entity.
    void OnBeforeDestroy(Frame& f, Projectile&, lockstep::Transform2D&, EntityRef entity, EntityRef, Sim::DestroyCause) const override {
        const ProjectileGroupFollower* follower = f.TryGet<ProjectileGroupFollower>(entity);
        ProjectileGroup* group = follower ? f.TryGet<ProjectileGroup>(follower->GroupEntity) : nullptr;
        if (!group) return;
        // Copied now, because the entity is still needed after the collections are freed.
        const EntityRef groupEntity = follower->GroupEntity;
        lockstep::HeapList<EntityRef> flames;
        if (f.TryResolveList(group->ProjectilesEntitiesPtr, flames)) {
            flames.Remove(entity);
            // Of five flames, the first four to end leave 4, 3, 2 and 1 behind and return here;
            // the fifth leaves 0 and goes on to free the group.
            if (flames.Count() > 0) return;
        }
        // The lists live in the frame's heap and are freed by hand before their owner is
        // destroyed. The handles are then emptied, so nothing can resolve freed memory through the
        // group.
        f.FreeCollection(group->ProjectilesEntitiesPtr);
        f.FreeCollection(group->AffectedEntitiesPtr);
        group->ProjectilesEntitiesPtr = {};
        group->AffectedEntitiesPtr = {};
        f.Destroy(groupEntity);
    }

private:
    // One pulse of the flame's group: every flame covers the circle where it stood at the last
    // pulse and the way it has moved since; each character is hit once per pulse.
    static void Pulse(Frame& f, EntityRef entity, EntityRef source, const ::ProjectileTableRow& row, std::span<const SkillAction> actions) {
        const ProjectileGroupFollower* follower = f.TryGet<ProjectileGroupFollower>(entity);
        if (!follower) return;
        const EntityRef groupEntity = follower->GroupEntity;
        // The group may have gone with the flame's own end in this update (its last flame).
        const ProjectileGroup* group = f.Exists(groupEntity) && !f.IsDestroyPending(groupEntity) ? f.TryGet<ProjectileGroup>(groupEntity) : nullptr;
        lockstep::HeapList<EntityRef> list;
        lockstep::HeapHashSet<EntityRef> hit;
        if (!group || !f.TryResolveList(group->ProjectilesEntitiesPtr, list) || !f.TryResolveHashSet(group->AffectedEntitiesPtr, hit)) return;
        // The set lasts for one pulse only: clearing it lets a character who stays in the fire be
        // hit again by the next pulse.
        hit.Clear();
        // A copy of the list, because processing a hit may change the group while the loop is
        // running.
        const std::vector<EntityRef> flames(list.begin(), list.end());
        // Twice the row's Size: a Size of 0.5 gives a radius of 1.
        const FP radius = FP::FromRaw(row.Size.RawFP) * FP(2);
        for (const EntityRef flame : flames) {
            DoomBreathProjectile* breath = f.TryGet<DoomBreathProjectile>(flame);
            const auto* t = f.TryGet<lockstep::Transform2D>(flame);
            if (!breath || !t) continue;
            const FPVector2 from = breath->TriggeredPosition;
            // A negative frame number marks a flame that has not pulsed yet. Its first pulse
            // covers just the circle where she stood when it was made; later ones add the way
            // since the last pulse. A flame that stands has a zero sweep, and its start circle
            // alone keeps hitting.
            const FPVector2 sweep = breath->TriggeredFrameNumber < 0 ? FPVector2{} : t->Position - from;
            std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(f, from, t->Rotation, lockstep::Shape2D::Circle(radius),
                                                                             Projectiles::kHittableLayerMask, Projectiles::kBodyQueryOptions);
            const std::vector<lockstep::Hit2D> swept =
                CircleSweep(f, from, sweep, radius, Projectiles::kHittableLayerMask, Projectiles::kBodyQueryOptions);
            hits.insert(hits.end(), swept.begin(), swept.end());
            // Both stamps are set before any hit is processed: the position starts the next sweep,
            // and the frame number makes the flame's own OnUpdate skip a second pulse in this
            // frame.
            breath->TriggeredPosition = t->Position;
            breath->TriggeredFrameNumber = f.Number();
            for (const lockstep::Hit2D& h : hits) {
                const EntityRef e = h.Entity;
                if (!e.IsValid() || h.IsStatic || e == source || !f.Has<lockstep::Transform2D>(e)) continue;
                Character* target = f.TryGet<Character>(e);
                if (!target) continue;
                const ProjectileGroup* g = f.TryGet<ProjectileGroup>(groupEntity);
                // The set is resolved anew for each hit, since the actions of the hit before may
                // have altered or ended the group; if it is gone, the pulse stops.
                if (!g || !f.TryResolveHashSet(g->AffectedEntitiesPtr, hit)) return;
                // The set is shared by all flames, so a character standing in three of them, or
                // found by both circle and box, is hit once. One who is not collidable is not
                // entered in the set and is tested again at the next hit.
                if (hit.Contains(e) || !IsCollidable(f, *target, f.TryGet<Character>(source))) continue;
                hit.Add(e);
                SkillScripts::ProcessSkillActions(f, *target, source, actions);
                Utilities::CreateEffect(f, row.HitEffect, e, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false);
            }
        }
    }
};

// Locks position and rotation at 0 ms, throws the flames at 300 ms and exits at 400 ms. The flames
// live on by themselves after that.
class Skill12001 final : public Skill {
public:
    static constexpr std::int32_t Id = 12001;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            character.CurrentSkillPositionLock = true;
            character.CurrentSkillRotationLock = true;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kBreathUpperTime;
            }
            f.Events().PositionSoundEvent("Pilots/sfx_dragonian_skill01_casting", NullableFPVector2(PositionOf(f, self)));
        } else if (IsTriggered(300, previous, current)) {
            Breathe(f, row, character);
        } else if (IsTriggered(400, previous, current)) {
            ExitSkill(f, character, Sim::ExitSkillCause::None);
        }
    }

    // Releases both locks taken at 0 ms; the 400 ms step does not do so itself and relies on this.
    void OnExit(Frame&, const ::SkillTableRow*, Character& character) const override {
        character.CurrentSkillPositionLock = false;
        character.CurrentSkillRotationLock = false;
    }

private:
    static void Breathe(Frame& f, const ::SkillTableRow* row, Character& character) {
        const EntityRef self = character.EntityRef;
        Actions actions{};
        // At most three, because a flame's OnUpdate reads exactly three actions back from its
        // projectile.
        const std::int32_t n = std::min<std::int32_t>(SkillScripts::EventActions("Dragonian", f, row, character, 0, actions), 3);
        const FP angle = character.CurrentSkillAngle;
        const FP distance = character.CurrentSkillDistance;
        const auto& projectiles = Tables::Projectile();
        const ::ProjectileTableRow* flameRow = row && projectiles ? (*projectiles)[row->ProjectileID] : nullptr;
        if (row && flameRow) {
            // The group comes first, since each flame's follower component has to name its entity.
            const EntityRef groupEntity = f.Create();
            ProjectileGroup group;
            group.Entity = groupEntity;
            group.ProjectilesEntitiesPtr = f.AllocateList<EntityRef>(8);
            group.AffectedEntitiesPtr = f.AllocateHashSet<EntityRef>(8);
            f.Add(groupEntity, group);
            const FP quarter = Dragonian::HellbreathSpread / FP(4);
            const FP half = Dragonian::HellbreathSpread / FP(2);
            for (std::int32_t i = 0; i < 5; ++i) {
                // Five flames spread evenly about the aim. With a spread of 40 degrees, quarter is
                // 10 and half is 20, which gives -20, -10, 0, 10 and 20 degrees.
                const FP flameAngle = angle + (FP(i) * quarter - half) * kDragonianDegToRad;
                Projectile* flame = Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), flameAngle, distance, FP::Zero, EntityRef{});
                if (!flame) continue;
                const EntityRef e = flame->EntityRef;
                // The group is fetched again for each flame, because creating entities and
                // components may move the stored ones.
                if (ProjectileGroup* g = f.TryGet<ProjectileGroup>(groupEntity)) f.ResolveList(g->ProjectilesEntitiesPtr).Add(e);
                DoomBreathProjectile breath;
                // The drag equals the row's MoveSpeed, so a flame starting at that speed would
                // stand after about one second. Flames 1 and 3, between the middle and the outer
                // ones, get the extra drag on top.
                breath.Drag = FP::FromRaw(flameRow->MoveSpeed.RawFP) + (i % 2 == 1 ? Dragonian::OddFlameExtraDrag : FP::Zero);
                breath.TriggeredFrameNumber = -1;
                breath.TriggeredPosition = PositionOf(f, self);
                f.Set(e, breath);
                f.Set(e, ProjectileGroupFollower{groupEntity});
            }
            // A group that got no flame (its creation failed) would never be freed.
            ProjectileGroup* g = f.TryGet<ProjectileGroup>(groupEntity);
            if (g && f.ResolveList(g->ProjectilesEntitiesPtr).Count() == 0) {
                f.FreeCollection(g->ProjectilesEntitiesPtr);
                f.FreeCollection(g->AffectedEntitiesPtr);
                f.Destroy(groupEntity);
            }
        } else if (row) {
            Diagnostics::LogErrorOnce("Dragonian.Breath." + std::to_string(row->ProjectileID),
                                      rk::Log::Prefix("Dragonian", "Skill12001") + "no Projectile row " + std::to_string(row->ProjectileID) +
                                          "; no flames");
        }
        Utilities::CreateEffect(f, kBreathEffect, EntityRef{}, FPVector2{}, angle, FP::Zero, self, false, false);
        f.Events().PositionSoundEventByType(Sim::SoundType::Dragonian_Skill_01_Shoot, self, NullableFPVector2(PositionOf(f, self)));
    }
};

// ---- skill 2: the sweep ----

class Skill12002 final : public Skill {
public:
    static constexpr std::int32_t Id = 12002;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (PlaysOnlyForAPlayer(f, character, 500, previous, current)) return;
        // Used below without a null test, so it depends on the check above having turned away
        // every caster without a Player.
        Player* player = f.TryGet<Player>(self);
        if (IsTriggered(0, previous, current)) {
            character.CurrentSkillPositionLock = true;
            character.CurrentSkillRotationLock = true;
            player->UpperTargetAngle = character.CurrentSkillAngle;
            player->UpperTargetTime = kSweepUpperTime;
            f.Events().PositionSoundEvent("Pilots/sfx_dragonian_skill02_casting", NullableFPVector2(PositionOf(f, self)));
        } else if (IsTriggered(400, previous, current)) {
            Sweep(f, row, character);
        } else if (IsTriggered(500, previous, current)) {
            character.CurrentSkillPositionLock = false;
            character.CurrentSkillRotationLock = false;
            ExitSkill(f, character, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Sweep(Frame& f, const ::SkillTableRow* row, Character& character) {
        const EntityRef self = character.EntityRef;
        const FP angle = character.CurrentSkillAngle;
        const FPVector2 at = PositionOf(f, self);
        bool moved = false;
        if (row) {
            const FPVector2 forward = Utilities::GetUp(angle);
            // The box reaches seven tenths of DistanceMax ahead and three tenths behind. For a
            // DistanceMax of 10, ahead is about 7, behind 3 and halfLength 5; the centre lies 2
            // units in front of her, and the box runs from -3 to 7.
            const FP t = FP::FromRaw(row->DistanceMax.RawFP) * kTenth;
            const FP ahead = FP(7) * t, behind = FP(3) * t;
            const FP halfLength = (ahead + behind) / FP(2);
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("Dragonian", f, row, character, 0, actions);
            const FPVector2 centre = at + forward * (halfLength - behind);
            const FPVector2 extents{FP::FromRaw(row->MarkerSize.RawFP) / FP(2), halfLength};
            const std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(
                f, centre, angle, lockstep::Shape2D::Box(extents), Projectiles::kHittableLayerMask, Projectiles::kBodyQueryOptions);
            // The targets are gathered first and struck afterwards, so the actions do not run
            // while the hits are still being walked.
            std::vector<EntityRef> targets;
            HitCollectionExtension::For<Character, lockstep::Transform2D>(f, hits, self, [&](EntityRef e, Character*, lockstep::Transform2D*) {
                targets.push_back(e);
            });
            for (const EntityRef e : targets) {
                Character* target = f.TryGet<Character>(e);
                const Character* me = f.TryGet<Character>(self);
                if (!target || !me || target->IsJumping || !IsCollidable(f, *target, me)) continue;
                SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
                // Fetched again, because the actions just processed may have removed the target.
                // From here on it is only about the carry: a character of another type, or one
                // with Cleanse, has taken the actions but is not moved.
                target = f.TryGet<Character>(e);
                if (!target || target->Type != Sim::CharacterType{} || IsBuffExists(f, *target, BT::Cleanse)) continue;
                const FPVector2 position = PositionOf(f, e);
                const FP d = FPVector2::Dot(position - at, forward);
                // d is how far the target stands along the sweep, negative when behind her. With
                // ahead at 7, a target at 2 is carried 5 units and one at -3 is carried 10; each
                // keeps its sideways offset. A target already at or past the front edge is left
                // where it is, never pulled back.
                if (ahead - d <= FP::Zero) continue;
                const FPVector2 goal = SafePosition(f, position, position + forward * (ahead - d));
                MoveToPosition(f, e, goal, kCarrySpeed, std::nullopt, true, true);
                moved = true;
            }
        }
        f.Events().PositionSoundEvent("Pilots/sfx_dragonian_skill02_shoot", NullableFPVector2(at));
        // Played once however many were carried, and not when targets were only struck without
        // being moved.
        if (moved) f.Events().PositionSoundEvent("Pilots/sfx_dragonian_skill02_hit", NullableFPVector2(at));
        Utilities::CreateEffect(f, kSweepEffect, EntityRef{}, at, angle, FP::Zero, self, false, false);
    }
};

RK_REGISTER_BUFF(Buff12000, 12000);
RK_REGISTER_BUFF(Buff12001, 12001);
RK_REGISTER_SKILL(Skill12001, Skill12001::Id);
RK_REGISTER_SKILL(Skill12002, Skill12002::Id);
RK_REGISTER_PROJECTILE(Dragonian_BreathFire, Sim::ProjectileType::Dragonian_Breath_Projectile);

}  // namespace Sim
