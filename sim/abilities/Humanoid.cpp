// Pilot 119: the shield process of the passive (buffs 11900 and 11901), the missile barrage
// (skill 11901: the zone 119011 dropping twenty missiles 119012) and the laser beam (skill 11902:
// the beam 11902 pulsing along its line, with the growing slow 11903).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/combat/SkillActions.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/DamageInfo.h"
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
using BT = Sim::CharacterBuffType;
using Humanoid = Pilots::Humanoid;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kHumanoidSkillQuery = 6;
// For the beam, both its wall ray and its hit box. It contains the kinds of kHumanoidSkillQuery,
// which the missile blast uses, and adds the others.
constexpr std::int32_t kAllKinds = 15;
// The beam stops at high and middle walls (layers 11 and 12) and hurts bodies, projectiles'
// layer and obstacles (8, 9 and 16).
constexpr std::int32_t kBeamWallMask = 0x1800;
// Walls are left out here: they limit the beam's length through kBeamWallMask and are not targets.
constexpr std::int32_t kBeamHitMask = 0x10300;
constexpr std::int32_t kProcessEffect = 295, kReadyEffect = 296, kBarrageBegin = 297, kMissileBlast = 298, kZoneWarning = 299;
constexpr std::int32_t kFireHit = 202, kLaserHit = 169;
constexpr FP kProcessEffectRotation = FP::FromRaw(205887);  // pi
constexpr FP kBarrageUpperTime = FP::FromRaw(32750);        // about 0.4997 s
// Exactly twice kProcessEffectRotation, so two pi: angles are in radians.
constexpr FP kFullTurn = FP::FromRaw(411774);
constexpr FP kSecondPressLock = FP::FromRaw(32768);  // 0.5 s
// A fixed-point number because it is stored in the zone's SubSize, which drops by FP::One with
// each shot.
constexpr FP kMissileCount = FP(20);
constexpr std::int32_t kMissileSkillId = 119012;



// Returns null when the buff is absent. The pointer leads into the character's buff list, so take
// it again after anything that may add or remove buffs.
CharacterBuff* Entry(Frame& f, const Character& character, BT type) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, character, type, b) ? b : nullptr;
}


// The first-hit ray of the match's physics world (the map's statics and the frame's colliders).
std::optional<lockstep::Hit2D> Ray(Frame& f, FPVector2 origin, FPVector2 direction, FP distance, std::int32_t mask) {
    // Without a map asset the ray runs with no statics and meets only the frame's colliders.
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    return f.Physics(map ? map->Physics.get() : nullptr).Raycast(origin, direction, distance, mask, kAllKinds);
}

// Zero for an entity without a Player, so a charge started for it has no length.
FP PassiveCooldown(Frame& f, EntityRef e) {
    const Player* player = f.TryGet<Player>(e);
    return player ? player->PilotPassive.CooldownTime : FP::Zero;
}

// The ready entry turns into the charging one for the passive's cooldown.
void StartCharge(Frame& f, CharacterBuff& ready, EntityRef self) {
    // The same entry is changed in place. From then on looking for HumanoidPassiveReady finds
    // nothing, so the passive's methods do nothing until Buff11901 turns the entry back.
    CharacterBuffOps::ChangeBuff(f, ready, BT::HumanoidPassiveCharging, 0, NullableFP(PassiveCooldown(f, self)));
}

// His beam: the first HumanoidSkill2_LaserBeam sub-object he is the source of.
bool TryGetMyLaserBeam(Frame& f, const Character& character, EntityRef& beam) {
    beam = EntityRef{};
    // The loop goes through all sub-objects, and the test on beam keeps the first match. The
    // filter does not cull, so a beam is found wherever it lies.
    f.FilterWithoutCulling<SubObject>().Each([&](EntityRef e, SubObject* s) {
        if (!beam.IsValid() && s->Type == Sim::SubObjectType::HumanoidSkill2_LaserBeam && s->Source == character.EntityRef) beam = e;
    });
    return beam.IsValid();
}

// Does nothing when he has no beam, which matters because both the end step of skill 11902 and its
// OnExit call it.
void DestroyMyLaserBeam(Frame& f, const Character& character) {
    EntityRef beam;
    if (TryGetMyLaserBeam(f, character, beam)) f.Destroy(beam);
}

}  // namespace

// ---- the passive ----

namespace Pilots {

// Draws points in the circle until one lies farther than apart from the last missile. Distance is
// drawn evenly, so points are denser near the centre. The numbers must come from the frame's
// generator so that all machines agree, and each try takes two of them, angle first: changing
// their order or number shifts every later draw.
FPVector2 Humanoid::DrawMissilePoint(Frame& f, FPVector2 centre, FPVector2 last, FP radius, FP apart) {
    FPVector2 at = centre;
    for (std::int32_t tries = 0; tries < Q_MaxPositionTries; ++tries) {
        const FP angle = f.RNG().Next(FP::Zero, kFullTurn);
        const FP distance = f.RNG().NextInclusive(FP::Zero, radius);
        at = centre + Utilities::GetUp(angle) * distance;
        // Only the previous missile is compared, so a point may fall near an older one. With apart
        // 2, a point 1.5 away or exactly 2 away is refused and one at 2.5 is taken.
        if (FPVector2::Distance(at, last) > apart) return at;
    }
    rk::Log::Warning("{}no missile point farther than raw {} from the last one in {} draws; the last draw is used",
                     rk::Log::Prefix("Humanoid", "DrawMissilePoint"), apart.RawValue, Q_MaxPositionTries);
    return at;
}

// Sets the wait back only in stage 0. Once the shield process has begun (SubValue 1), moving,
// using a skill or being hit no longer delays it.
void Humanoid::ResetBuffTimer(Frame& f, Character& character) {
    CharacterBuff* ready = Entry(f, character, BT::HumanoidPassiveReady);
    if (ready && ready->SubValue == 0) ready->SubTime = Passive_PreDelay;
}

// Runs the ready entry through its stages: SubValue 0 waits for Passive_PreDelay, 1 lasts
// Passive_ProcessTime, and then the shield is given and the charge starts. SubTime is the time
// left in the current stage.
void Humanoid::OnUpdate(Frame& f, Character& character, Player& player) const {
    // A full shield or a battle state other than Normal freezes the process: SubTime keeps its
    // value and goes on from there later.
    if (!Entry(f, character, BT::HumanoidPassiveReady) || player.BattleData.State != Sim::PlayerBattleState::Normal ||
        player.Shield == player.MaxShield)
        return;
    // Moving, playing a skill or aiming refills the wait before this tick's share is taken off, so
    // he must be still and idle for the whole Passive_PreDelay.
    if (character.Velocity != FPVector2{}) ResetBuffTimer(f, character);
    if (IsSkillPlaying(character) || player.IsAiming) ResetBuffTimer(f, character);
    CharacterBuff* ready = Entry(f, character, BT::HumanoidPassiveReady);
    // The tick that brings SubTime to zero still returns here, so the next stage begins one tick
    // later.
    if (ready->SubTime > FP::Zero) {
        ready->SubTime -= f.DeltaTime();
        return;
    }
    const EntityRef self = character.EntityRef;
    if (ready->SubValue == 1) {
        ready->SubValue = 0;
        // A copy, because applying the actions may rearrange the buff list the pointer leads into.
        // Its Value holds the id of the event row that gives the shield.
        const CharacterBuff entry = *ready;
        const auto& events = Tables::SkillEvent();
        const ::SkillEventTableRow* row = events ? events->GetByEventID(entry.Value.AsInt()) : nullptr;
        if (!row) {
            // With the row missing no shield is given, but the charge below still starts, so the
            // lookup is not repeated on every tick.
            Diagnostics::LogErrorOnce("Humanoid.Value." + std::to_string(entry.Value.AsInt()),
                                      rk::Log::Prefix("Humanoid", "OnUpdate") + "HumanoidPassiveReady names the event row " +
                                          std::to_string(entry.Value.AsInt()) + ", which does not exist; no shield is given");
        } else {
            Actions actions{};
            const std::int32_t n = SkillScripts::GetSkillActions(f, character, *row, entry.SkillID, player.PilotLevel, entry.SkillType, actions);
            SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
        }
        // Applying may change any component and his buff list: the entry is taken again.
        Character* c = f.TryGet<Character>(self);
        ready = c ? Entry(f, *c, BT::HumanoidPassiveReady) : nullptr;
        // He or the buff may be gone after the actions were applied, and then there is nothing
        // left to charge.
        if (!ready) return;
        // Done while the entry is still the ready one. Buff11901 makes a new lasting effect when
        // the charge is over.
        Utilities::RemoveEffectsByBuff(f, *ready);
        StartCharge(f, *ready, self);
        f.Events().PlayerActionEvent(self, Sim::PlayerActionType::HumanoidPassiveActivated);
        return;
    }
    // The wait is over: the process begins, and its effect is shown once, on this change of stage.
    ready->SubValue = 1;
    ready->SubTime = Passive_ProcessTime;
    Utilities::CreateEffect(f, kProcessEffect, self, FPVector2{}, kProcessEffectRotation, FP::Zero, self, false, false);
}

// Attacking resets the wait as well, but hits on objects and hits without damage do not count.
void Humanoid::OnHit(Frame& f, Character& character, Player&, DamageInfo& damage) const {
    if (damage.TargetType != Sim::CharacterType::Object && damage.Value > FP::Zero && Entry(f, character, BT::HumanoidPassiveReady))
        ResetBuffTimer(f, character);
}

// Damage of zero does not disturb the wait.
void Humanoid::OnDamaged(Frame& f, Character& character, Player&, std::int32_t value) const {
    if (value > 0 && Entry(f, character, BT::HumanoidPassiveReady)) ResetBuffTimer(f, character);
}

// Dying in the middle of the process costs the charge without giving the shield. If he dies while
// still waiting, the entry stays ready.
void Humanoid::OnDead(Frame& f, Character& character, Player&, EntityRef, Sim::SkillType, bool&) const {
    CharacterBuff* ready = Entry(f, character, BT::HumanoidPassiveReady);
    if (ready && ready->SubValue == 1) StartCharge(f, *ready, character.EntityRef);
}

}  // namespace Pilots

// The charge has run out: the entry is the ready buff again, waiting 2 s, with its lasting
// effect made anew.
class Buff11901 final : public Buff {
public:
    // Setting cancel keeps the entry from being removed, so it is reused instead of added again.
    // The empty Time means the ready state does not run out by itself. Value is not written here,
    // since OnUpdate of the passive reads the event row's id from it.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        const EntityRef self = character.EntityRef;
        // The effect first: recording it may grow the frame's heap, and the entry is written after.
        const auto id = Utilities::CreateEffectsFromBuff(f, self, self, NullableFP(), kReadyEffect, 0);
        buff.Type = BT::HumanoidPassiveReady;
        buff.Time = NullableFP();
        buff.SubValue = 0;
        buff.SubTime = Humanoid::Passive_PreDelay;
        // If no effect was made, the old id is left in place.
        if (id) buff.EffectId = static_cast<std::int16_t>(*id);
        cancel = true;
        f.Events().TransformSoundEventByType(Sim::SoundType::Humanoid_Skill_00_Activate, self);
    }
};

// The beam's slow grows by a step every W_Slow_Tick up to the strength the data gave it.
class Buff11903 final : public Buff {
public:
    // The first update saves the data's strength in FPSubValue, because Value is overwritten from
    // then on. SubValue counts the steps taken and SubTime the wait until the next.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character&) const override {
        if (buff.FPSubValue == FP::Zero) buff.FPSubValue = buff.Value;
        if (buff.SubTime > FP::Zero) {
            buff.SubTime -= f.DeltaTime();
            return;
        }
        buff.SubValue += 1;
        buff.SubTime = Humanoid::W_Slow_Tick;
        // Slows are negative here, so Max is what limits them. With a strength of -0.5 and a rate
        // of -0.1, step 1 gives -0.1 and step 5 gives -0.5. Step 6 would be -0.6, but Max holds it
        // at -0.5.
        buff.Value = lockstep::FPMath::Max(buff.FPSubValue, FP(buff.SubValue) * Humanoid::W_Slow_ValueIncreaseRate);
    }
};

// ---- skill 1: the barrage ----

class Skill11901 final : public Skill {
public:
    static constexpr std::int32_t Id = 11901;

    // At 0 ms the zone is set up at the aimed spot, and at 200 ms the skill ends. The zone then
    // drops its missiles on its own, so he is free long before the barrage is over.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            Player* player = f.TryGet<Player>(self);
            if (player) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kBarrageUpperTime;
            }
            const FP aim = player ? player->AimingAngle : FP::Zero;
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("Humanoid", f, row, character, 0, actions);
            const FPVector2 at = PositionOf(f, self);
            const FPVector2 centre = at + Utilities::GetUp(character.CurrentSkillAngle) * character.CurrentSkillDistance;
            // At most three actions are handed to the zone: 0 and 2 are what a missile does to
            // those it hits, and 1 is the buff for enemies standing in the zone.
            if (SubObject* zone = SubObjects::Create(f, self, Span(actions, std::min<std::int32_t>(n, 3)),
                                                     Sim::SubObjectType::HumanoidSkill1_Missile_Generator, centre, FP::Zero, FP::Zero)) {
                const EntityRef e = zone->EntityRef;
                const auto list = f.AllocateList<EntityRef>(8);
                // Taken again by entity because the list was allocated in between.
                zone = f.TryGet<SubObject>(e);
                zone->SubSize = kMissileCount;
                zone->SetTriggeredEntities(list);
                if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(e)) {
                    // A missile can fall as far out as Q_TotalAOE and blasts Q_Missile_AOE around
                    // itself, so the sum covers every spot that can be hit. The collider stays off
                    // until the zone's first OnAction.
                    collider->Shape = lockstep::Shape2D::Circle(Humanoid::Q_TotalAOE + Humanoid::Q_Missile_AOE);
                    collider->Disabled = true;
                }
            }
            Utilities::CreateEffect(f, kBarrageBegin, self, at, aim, FP::Zero, self, false, false);
        }
        if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// The barrage zone: active after Q_PreDelay (its trigger on, the warning effect, the zone's buff
// on the enemies inside), then a missile every Q_DelayBetweenShots until twenty have fallen.
class SubObjects119011 final : public SubObjects {
public:
    // The base runs first so that the values written here are the ones that stay. LifeTime spans
    // the delay, the shooting and the fall of the last missile. The empty SubEntityRef1 says that
    // no missile has fallen yet.
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        subObject.LifeTime = Humanoid::Q_PreDelay + Humanoid::Q_TotalAttackTime + Humanoid::Q_DelayBeforeImpact;
        subObject.SubEntityRef1 = EntityRef{};
        subObject.SubTime = Humanoid::Q_PreDelay;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        // One timer serves both the delay before the zone opens and the pause between shots. A
        // shot comes on the tick after it runs out: with a pause of 0.5 s and ticks of 0.25 s, two
        // ticks count down and the third shoots.
        if (subObject.SubTime > FP::Zero) {
            subObject.SubTime -= f.DeltaTime();
        } else if (subObject.SubSize > FP::Zero) {
            OnAction(f, entity, subObject, transform);
        }
        // A missile's creation may move the component storage: the zone is taken again.
        SubObject* zone = f.TryGet<SubObject>(entity);
        if (!zone) return;
        if (zone->LifeTime <= FP::Zero) OnDestroy(f, *zone);
        else zone->LifeTime -= f.DeltaTime();
    }

    void OnAction(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        // SubValue goes from 0 to 1 once, so the zone is opened a single time. The code then goes
        // on, and the first missile falls in the same tick.
        if (subObject.SubValue == FP::Zero) {
            if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(entity)) collider->Disabled = false;
            Utilities::CreateEffect(f, kZoneWarning, entity, transform.Position, FP::Zero, FP::Zero, source, false, false);
            subObject.SubValue = FP::One;
        }
        if (subObject.SubValue != FP::One) return;
        if (subObject.SubSize <= FP::Zero) return;
        const EntityRef previous = subObject.SubEntityRef1;
        const bool placedBefore = previous.IsValid();
        // The count, the timer and the copies of the actions and the centre are all dealt with
        // before the missile is created, because subObject may no longer be valid afterwards.
        subObject.SubSize -= FP::One;
        subObject.SubTime = Humanoid::Q_DelayBetweenShots;
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        // The shot has already been counted, so a source without a Player uses up the barrage
        // without missiles.
        if (!f.Has<Player>(source)) return;
        const FPVector2 centre = transform.Position;
        // The first missile falls on the centre, and so does any whose predecessor no longer has a
        // transform.
        FPVector2 at = centre;
        if (placedBefore) {
            if (const auto* last = f.TryGet<lockstep::Transform2D>(previous)) {
                // In a zone this small, no point could lie farther than two blast radii from a
                // missile at the centre. The shot is spent without a draw.
                if (Humanoid::Q_TotalAOE < Humanoid::Q_Missile_AOE * FP(2)) return;
                // Two blast radii apart means that two missiles in a row do not overlap.
                at = Humanoid::DrawMissilePoint(f, centre, last->Position, Humanoid::Q_TotalAOE, Humanoid::Q_Missile_AOE * FP(2));
            }
        }
        SubObject* missile =
            SubObjects::Create(f, source, std::span<const SkillAction>(actions), Sim::SubObjectType::HumanoidSkill1_Missile, at, FP::Zero, FP::Zero);
        const EntityRef missileEntity = missile ? missile->EntityRef : EntityRef{};
        // The next shot measures its distance from this missile. If none was created, the empty
        // reference sends the next one to the centre.
        if (SubObject* zone = f.TryGet<SubObject>(entity)) zone->SubEntityRef1 = missileEntity;
        f.Events().PositionSoundEventByType(Sim::SoundType::Humanoid_Skill_01_Shoot, source, NullableFPVector2(at));
    }

    // An enemy inside the active zone gets its buff for the zone's remaining life.
    void ProcessTriggerEnteredEntity(Frame& f, Character& target, SubObject& subObject) const override {
        // A copy is changed, so the duration of one target does not end up in the action the zone
        // keeps for the next.
        SkillAction buff = subObject.Actions[1];
        buff.BuffDuration = NullableFP(subObject.LifeTime);
        SkillScripts::ProcessSkillActions(f, target, subObject.Source, std::span<const SkillAction>(&buff, 1));
    }
    // Leaving the zone and the zone's own end both take the buff away through EndZoneBuff, so it
    // does not depend on its duration alone.
    void ProcessTriggerExitedEntity(Frame& f, Character& target, SubObject& subObject) const override { EndZoneBuff(f, target, subObject); }
    void ProcessTriggeredEntitiesBeforeDestroyed(Frame& f, Character& target, SubObject& subObject) const override {
        EndZoneBuff(f, target, subObject);
    }

private:
    static void EndZoneBuff(Frame& f, Character& target, const SubObject& subObject) {
        const SkillAction& buff = subObject.Actions[1];
        // The source and skill id are passed along with the type, to single out this zone's buff
        // from others of the same type.
        RemoveBuff(f, target, static_cast<BT>(static_cast<std::int32_t>(buff.EventType)), subObject.Source, buff.SkillID);
    }
};

// A missile: it blasts Q_DelayBeforeImpact after its placement, hitting the enemies around it.
class SubObjects119012 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        subObject.LifeTime = Humanoid::Q_DelayBeforeImpact;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        // Counts down to the impact, then blasts once on the following tick and is destroyed at
        // once.
        if (subObject.LifeTime > FP::Zero) {
            subObject.LifeTime -= f.DeltaTime();
            return;
        }
        OnAction(f, entity, subObject, transform);
        f.Destroy(entity);
    }

    void OnAction(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        const FPVector2 at = transform.Position;
        // Action 1 belongs to the zone and is left out. The copies get the missile's own skill id,
        // which keeps their effects apart from the buff the zone removes by its id.
        std::array<SkillAction, 2> actions = {subObject.Actions[0], subObject.Actions[2]};
        for (SkillAction& a : actions) a.SkillID = kMissileSkillId;
        Utilities::CreateEffect(f, kMissileBlast, entity, at, FP::Zero, FP::Zero, source, false, false);
        const std::vector<EntityRef> hits = HitEntities(
            Utilities::SkillOverlapShape(f, at, FP::Zero, lockstep::Shape2D::Circle(Humanoid::Q_Missile_AOE), Projectiles::kHittableLayerMask, kHumanoidSkillQuery));
        for (const EntityRef e : hits) {
            const Character* s = f.TryGet<Character>(source);
            Character* target = f.TryGet<Character>(e);
            // Both characters are looked up for each hit, since earlier actions may have changed
            // them. If the source no longer has a Character, the blast is seen but hits nobody.
            if (!s || !target || !f.Has<lockstep::Transform2D>(e) || e == source || target->Team == s->Team) continue;
            SkillScripts::ProcessSkillActions(f, *target, source, std::span<const SkillAction>(actions));
            Utilities::CreateEffect(f, kFireHit, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};

// ---- skill 2: the beam ----

class Skill11902 final : public Skill {
public:
    static constexpr std::int32_t Id = 11902;

    // The steps are worked out from the W_ constants: the start at 0, the beam after W_PreDelay,
    // the second press until W_AttackTime after that, and the end at W_EndTime after it. OnExit
    // does the cleaning up however the skill ends.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        const std::int32_t pre = Utilities::ToMilliseconds(Humanoid::W_PreDelay);
        const std::int32_t window = Utilities::ToMilliseconds(Humanoid::W_PreDelay + Humanoid::W_AttackTime);
        const std::int32_t end = Utilities::ToMilliseconds(Humanoid::W_PreDelay + Humanoid::W_EndTime);
        if (IsTriggered(0, previous, current)) {
            // The beam follows the transform's rotation, not the skill angle, so he has to be
            // turned to the aim before it exists.
            if (auto* t = f.TryGet<lockstep::Transform2D>(self)) t->Rotation = character.CurrentSkillAngle;
            character.CurrentSkillRotationLock = true;
            f.Events().PlayerActionEvent(self, Sim::PlayerActionType::HumanoidSkill2Begin);
            f.Events().TransformSoundEventByType(Sim::SoundType::Humanoid_Skill_02_Casting, self);
            Actions actions{};
            // The row's event 1 is applied to himself at once, and event 0 is saved for the beam
            // at the later step.
            const std::int32_t n = SkillScripts::EventActions("Humanoid", f, row, character, 1, actions);
            if (n > 0) SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
            if (Character* c = f.TryGet<Character>(self)) AddBuff(f, *c, BT::HumanoidSkill2_State, self, NullableFP(), FP::Zero, -1, 0, 0);
            if (Player* player = f.TryGet<Player>(self)) {
                // Half a second of cooldown keeps the press that started the skill from being
                // taken as the second one.
                player->PilotSkill2.SetCooldownByTime(kSecondPressLock);
                player->PilotSkill2.IsAimingLock = true;
            }
        }
        if (IsTriggered(pre, previous, current)) {
            Character* c = f.TryGet<Character>(self);
            if (c) {
                Actions actions{};
                const std::int32_t n = SkillScripts::EventActions("Humanoid", f, row, *c, 0, actions);
                const FPVector2 at = PositionOf(f, self) + Utilities::GetUp(c->CurrentSkillAngle) * c->CurrentSkillDistance;
                // The place given here is only a start: on each update the beam moves itself to
                // the point where it ends.
                SubObjects::Create(f, self, Span(actions, std::min<std::int32_t>(n, 3)), Sim::SubObjectType::HumanoidSkill2_LaserBeam, at,
                                   FP::Zero, FP::Zero);
            }
        }
        if (current >= pre) {
            Player* player = f.TryGet<Player>(self);
            Character* c = f.TryGet<Character>(self);
            // A second press of the skill inside the window shortens the beam. It moves the
            // skill's clock instead of ending it here, so the clean-up stays with the end step and
            // OnExit.
            if (player && c && current <= window) {
                const Sim::Input input = GetInput(f, *player);
                if (input.Fire() && input.FireState == Sim::FireState::PilotSkill2 && IsTotallyUsable(f, player->PilotSkill2, *c)) {
                    // The full cooldown makes the slot unusable, so the clock is not moved again
                    // while the button is held.
                    player->PilotSkill2.SetCooldownByTime(player->PilotSkill2.CooldownTime);
                    c->CurrentSkillTime = Humanoid::W_PreDelay + Humanoid::W_SkipTime;
                }
            }
        }
        if (IsTriggered(end, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) {
                DestroyMyLaserBeam(f, *c);
                f.Events().PlayerActionEvent(self, Sim::PlayerActionType::HumanoidSkill2End);
                ExitSkill(f, *c, Sim::ExitSkillCause::None);
            }
        }
    }

    // Every end of the beam skill: the aim unlocked, his own speed-up of this skill over, the
    // beam and the state buff gone, and the slot on its full cooldown.
    void OnExit(Frame& f, const ::SkillTableRow* row, Character& character) const override {
        // Cleans up what the start set. It has to work at any moment, even before the beam exists,
        // so each part copes with its object being absent.
        const EntityRef self = character.EntityRef;
        Player* player = f.TryGet<Player>(self);
        if (player) player->PilotSkill2.IsAimingLock = false;
        CharacterBuff* speed = nullptr;
        // The speed-up is told by source and skill id, so other ones he has are left alone. It is
        // given no time left instead of being removed here.
        if (row && TryGetBuff(f, character, BT::MoveSpeedUp, self, row->SkillID, speed)) speed->Time = NullableFP(FP::Zero);
        DestroyMyLaserBeam(f, character);
        RemoveBuff(f, character, BT::HumanoidSkill2_State, self);
        // The player is looked up again after the beam and the buff were removed. The cooldown is
        // set anew here, so it counts from the end of the skill even after a second press.
        if ((player = f.TryGet<Player>(self)) != nullptr) player->PilotSkill2.SetCooldownByTime(player->PilotSkill2.CooldownTime);
        f.Events().TransformSoundEventByType(Sim::SoundType::Humanoid_Skill_02_End, self);
    }
};

// The beam: it reaches from him to the first wall along his facing and pulses every W_Tick,
// W_MaxPulses times at most.
class SubObjects11902 final : public SubObjects {
public:
    // The beam's place is worked out afresh on each tick from his position and rotation, so it
    // follows him between pulses too. Damage comes only when SubTime has run out.
    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        const auto* from = f.TryGet<lockstep::Transform2D>(source);
        const Player* player = f.TryGet<Player>(source);
        if (!from || !player) return;
        if (subObject.SubValue >= Humanoid::W_MaxPulses) f.Destroy(entity);
        // Reach and width come from the row of his skill slot, read on each update and not kept in
        // the beam.
        const ::SkillTableRow* row = GetRow(player->PilotSkill2);
        if (!row) {
            Diagnostics::LogErrorOnce("Humanoid.Beam." + std::to_string(player->PilotSkill2.GradeID()),
                                      rk::Log::Prefix("SubObjects11902", "OnUpdate") + "Skill row " +
                                          std::to_string(player->PilotSkill2.GradeID()) + " is missing; the beam does not pulse");
            return;
        }
        const FPVector2 origin = from->Position;
        const FP facing = from->Rotation;
        const FPVector2 direction = Utilities::GetUp(facing);
        const FP reach = FP::FromRaw(row->DistanceMax.RawFP);
        const auto wall = Ray(f, origin, direction, reach, kBeamWallMask);
        // Without a wall in the way the beam has its full reach, DistanceMax. Both the hit box and
        // the beam's position use this end point.
        const FPVector2 tip = wall ? wall->Point : origin + direction * reach;
        transform.Position = tip;
        if (subObject.SubTime > FP::Zero) {
            subObject.SubTime -= f.DeltaTime();
            return;
        }
        subObject.SubTime = Humanoid::W_Tick;
        // Counts pulses, not targets, so a pulse that meets nobody uses one up as well.
        subObject.SubValue += FP::One;
        if (!f.Has<Character>(source)) return;
        const FP length = FPVector2::Distance(origin, tip);
        // The box is given by half its sides around the middle of the beam. From (0, 0) to (0, 6)
        // the middle is (0, 3) and the half length 3, so it covers exactly the stretch up to the
        // wall.
        const FPVector2 extents{FP::FromRaw(row->MarkerSize.RawFP) / FP(2), length / FP(2)};
        const FPVector2 middle = (origin + tip) / FP(2);
        // Both actions are copied first, since applying them to a target may move the beam's own
        // component.
        const SkillAction hit = subObject.Actions[0];
        const SkillAction slow = subObject.Actions[1];
        const std::vector<EntityRef> hits =
            HitEntities(Utilities::SkillOverlapShape(f, middle, facing, lockstep::Shape2D::Box(extents), kBeamHitMask, kAllKinds));
        for (const EntityRef e : hits) {
            const Character* s = f.TryGet<Character>(source);
            Character* target = f.TryGet<Character>(e);
            // Source and target are looked up for each hit, so a source lost during the pulse ends
            // its effect on the remaining targets.
            if (e == source || !s || !target || !IsEnemyTeam(f, *s, e) || !IsCollidable(f, *target, s) || !f.Has<lockstep::Transform2D>(e))
                continue;
            SkillScripts::ProcessSkillActions(f, *target, source, std::span<const SkillAction>(&hit, 1));
            // The hit may have removed the target's Character, so it is taken again before the
            // slow is looked at.
            if ((target = f.TryGet<Character>(e)) != nullptr) {
                CharacterBuff* held = nullptr;
                // A slow already there only gets its time renewed. Its step count stays, so it
                // keeps growing from pulse to pulse instead of starting over at the first step.
                if (TryGetBuff(f, *target, BT::HumanoidCumulativeSlow, held)) held->Time = slow.BuffDuration;
                else SkillScripts::ProcessSkillActions(f, *target, source, std::span<const SkillAction>(&slow, 1));
            }
            Utilities::CreateEffect(f, kLaserHit, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};

// Only the charge and the slow have buff classes here. The ready state is run by
// Humanoid::OnUpdate, tick by tick.
RK_REGISTER_BUFF(Buff11901, 11901);
RK_REGISTER_BUFF(Buff11903, 11903);
RK_REGISTER_SKILL(Skill11901, Skill11901::Id);
RK_REGISTER_SKILL(Skill11902, Skill11902::Id);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects119011);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects119012);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects11902);

}  // namespace Sim
