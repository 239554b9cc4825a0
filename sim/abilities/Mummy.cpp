// Pilot 108: the soul ritual (the first lethal blow leaves her at 0 HP; a free whirlwind follows,
// and a pilot-skill-1 kill before the ritual ends brings her back, else she dies) and the
// whirlwind (skill 10801: a buff that pulses every half second, slows her more and more and ends
// in a blast). Its match-start check asks for the passive's ritual event row.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SubObjects.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveToPosition.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BehaviourRegistry.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/MatchStartChecks.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Mummy = Pilots::Mummy;

namespace {

constexpr std::int32_t kSkillQuery = 6;
// Layer 19 is put on her collider by OnDead and taken off by Buff10801, which goes back to layer 8
// only if the collider is still on 19.
constexpr std::int32_t kRitualLayer = 19, kBodyLayer = 8;
constexpr std::int32_t kWhirlwindEffect = 135, kBlastEffect = 136, kStruckEffect = 203;
constexpr std::int32_t kRitualEffect = 138, kRitualSuccessEffect = 139;
// While the animating buff exists, OnDead cancels every further death, so its 5 s have to outlast
// the whole ritual. Charging takes 1 s, the duration extra about 0.1 s and the success delay about
// 1.8 s, which leaves about 2.1 s for the ritual duration in the passive's event row. Raise this
// when one of the others grows.
constexpr FP kAnimatingTime = FP(5);
constexpr FP kChargingTime = FP::One;
constexpr FP kSuccessDelay = FP::FromRaw(117954);  // about 1.7998 s
// 6553 / 65536 is about 0.1 s, added by Buff10801 to the durations of the ritual actions.
constexpr FP kRitualActionExtra = FP::FromRaw(6553);
constexpr std::int32_t kFailureDamage = 5000;


// The key names the fault for the log-once call, so callers put the row and event number into it:
// different faults then get their own entry, while one that recurs each tick keeps the same key.
void SetupError(const std::string& key, const std::string& what) {
    Diagnostics::LogErrorOnce("Mummy." + key, rk::Log::Prefix("Mummy", key) + what);
}


// The actions of event row `index` of the skill row, built for (skillId, level, type); none, with
// a set-up error, when the row lacks it.
std::vector<SkillAction> RowActions(Frame& f, const Character& character, const ::SkillTableRow* row, std::size_t index, std::int32_t skillId,
                                    std::int32_t level, Sim::SkillType type, std::int32_t fallbackKey) {
    // The index counts from 0 while the message counts from 1, so index 1 is reported as event 2.
    // An entry that is present but null is treated like a missing one, and fallbackKey only serves
    // to name the row when row itself is null.
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    if (index >= events.size() || !events[index]) {
        const std::string key = std::to_string(row ? row->SkillGradeID : fallbackKey);
        SetupError("Event." + key + "." + std::to_string(index),
                   "Skill row " + key + " has no event " + std::to_string(index + 1) + "; the step is skipped");
        return {};
    }
    Actions out{};
    // GetSkillActions fills a fixed-size array and returns how many entries it used; only those
    // first n are copied out, so callers can test empty() and take front().
    const std::int32_t n = SkillScripts::GetSkillActions(f, character, *events[index], skillId, level, type, out);
    return {out.begin(), out.begin() + n};
}

// Does nothing for an empty list or for a target that has no Character any more, so callers can
// loop over targets found before earlier hits changed the frame.
void Apply(Frame& f, EntityRef target, EntityRef source, const std::vector<SkillAction>& actions) {
    if (actions.empty()) return;
    if (Character* c = f.TryGet<Character>(target)) SkillScripts::ProcessSkillActions(f, *c, source, actions);
}

void SetLayer(Frame& f, EntityRef e, std::int32_t layer) {
    if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(e)) collider->Layer = layer;
}

// The row of her pilot-skill-1 slot for a grade (grade-1 fallback), or null.
const ::SkillTableRow* Skill1Row(Frame& f, EntityRef self, std::int32_t grade) {
    // Buff10804 passes the grade stored when the whirlwind began, so a whirlwind keeps to that row
    // even if the slot's grade changes meanwhile. The slot's own fallback grade is tried only when
    // that row does not exist.
    const Player* player = f.TryGet<Player>(self);
    if (!player) return nullptr;
    const CharacterSkill& slot = player->PilotSkill1;
    if (const ::SkillTableRow* row = GetRowWithFallback(slot.GetGradeID(grade))) return row;
    return GetRowWithFallback(slot.GradeIDWithFallback());
}

// Starts the whirlwind buff from skill 1's first event actions (their first action's duration).
void StartWhirlwind(Frame& f, EntityRef self, const std::vector<SkillAction>& actions, std::int32_t subValue) {
    // The duration is taken from the first action alone, so the order of the actions in the event
    // row matters. Without actions nothing starts, and the blast flag keeps its old value.
    const NullableFP duration = actions.empty() ? NullableFP() : actions.front().BuffDuration;
    if (actions.empty()) return;
    // OnDead clears this flag, so it has to be set again here or the ritual's free whirlwind would
    // end without its blast.
    if (MummyComponent* mummy = f.TryGet<MummyComponent>(self)) mummy->Skill1_EnableLastAttack = true;
    Character* c = f.TryGet<Character>(self);
    const Player* player = f.TryGet<Player>(self);
    if (!c) return;
    const std::int32_t grade = player ? player->PilotSkill1.Grade : 0;
    // The grade is kept in FPSubValue, from which Buff10804 reads it back to find its skill row.
    // The subValue argument tells a normal cast from the ritual's whirlwind.
    if (CharacterBuff* whirl = AddBuff(f, *c, BT::MummySkill1, self, duration, FP::Zero, -1, subValue, 0)) whirl->FPSubValue = FP(grade);
    const FP time = duration.HasValue() ? duration.Value : FP::Zero;
    Utilities::CreateEffect(f, kWhirlwindEffect, EntityRef{}, FPVector2{}, FP::Zero, time, self, false, false);
    if (Sight* sight = f.TryGet<Sight>(self)) sight->ForceVisibleTime = time;
    f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MummySkill1Begin);
}

// Every character around her (radius MarkerSize) that she may hit.
std::vector<EntityRef> AroundHer(Frame& f, EntityRef self, const ::SkillTableRow& row) {
    // The result is a finished list built before any hit is applied, so the hits can change the
    // frame without disturbing the search. An entity reported by several hits is listed once and
    // therefore struck once per pulse.
    std::vector<EntityRef> out;
    const Character* c = f.TryGet<Character>(self);
    if (!c) return out;
    const auto hits = Utilities::SkillOverlapShape(f, PositionOf(f, self), c->CurrentSkillAngle,
                                                   lockstep::Shape2D::Circle(FP::FromRaw(row.MarkerSize.RawFP)), Projectiles::kHittableLayerMask, kSkillQuery);
    for (const lockstep::Hit2D& hit : hits) {
        const EntityRef e = hit.Entity;
        if (!e.IsValid() || e == self || std::find(out.begin(), out.end(), e) != out.end()) continue;
        if (!f.TryGet<lockstep::Transform2D>(e)) continue;
        const Character* target = f.TryGet<Character>(e);
        // Entities without a Character are dropped here, as are those that IsCollidable rejects
        // for her as the attacker.
        if (target && IsCollidable(f, *target, c)) out.push_back(e);
    }
    return out;
}

// The whirlwind's row and its event actions (the current skill's id and level, pilot skill 1).
std::vector<SkillAction> WhirlwindActions(Frame& f, const Character& character, const ::SkillTableRow* row, std::size_t index) {
    // Index 0 gives the pulse actions and index 1 the blast actions. They are built as pilot skill
    // 1, the type OnKilled asks for before it lets a kill complete the ritual.
    return RowActions(f, character, row, index, character.CurrentSkillID, character.CurrentSkillLevel, Sim::SkillType::PilotSkill1, 0);
}

// The ritual fails: the blow that started it kills her (5000 damage).
void FailRitual(Frame& f, EntityRef self) {
    Character* c = f.TryGet<Character>(self);
    if (!c) return;
    EntityRef killer = self;
    CharacterBuff* animating = nullptr;
    // OnDead stored the attacker of the first lethal blow as this buff's source. It has to be read
    // before the buff is removed; if the buff is already gone, she counts as her own killer.
    if (TryGetBuff(f, *c, BT::MummyPassiveAnimating, animating)) killer = animating->Source;
    // The buff must be gone before the damage below, because OnDead cancels any death while it
    // exists. MummyPassive was already removed when the ritual began, so the second death does not
    // start another ritual.
    RemoveBuff(f, *c, BT::MummyPassiveAnimating);
    if ((c = f.TryGet<Character>(self))) OnDamaged(f, *c, killer, kFailureDamage, Sim::SkillType::Unknown);
}


constexpr FP kUpperTime = FP::FromRaw(19659);        // about 0.2999 s
constexpr FP kPlaceHolderSize = FP::FromRaw(6553);
constexpr FP kWallGap = FP::FromRaw(49152), kCharacterGap = FP::FromRaw(98304);  // 0.75 and 1.5
constexpr std::int32_t kPullLayer = 21;
constexpr std::int32_t kFullRangeEffect = 140;

// Destroys her first sub-object of the type.
void DestroyHer(Frame& f, EntityRef self, Sim::SubObjectType type) {
    // The source is compared as well as the type, so another player's sub-objects of the same type
    // are left alone.
    Utilities::DestroyIf<SubObject>(f, [&](const SubObject& s) { return s.Type == type && s.Source == self; });
}

void EndSkill(Frame& f, EntityRef self) {
    if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
}

}  // namespace

namespace Pilots {

void Mummy::Initialize(Frame& f, Character& character, Player&) const {
    const EntityRef self = character.EntityRef;
    // An existing component is kept and only its flag is reset, so a repeated call does not add a
    // second one.
    if (MummyComponent* mummy = f.TryGet<MummyComponent>(self)) {
        mummy->Skill1_EnableLastAttack = true;
        return;
    }
    MummyComponent mummy;
    mummy.Skill1_EnableLastAttack = true;
    f.Add(self, mummy);
}

// There are three outcomes. With the animating buff present the ritual is already running, so she
// is held at 0 HP and the death is cancelled. Without it and without MummyPassive, cancel is left
// untouched and the death goes on. Otherwise the ritual starts: the charging buff leads through
// Buff10801 to the ritual buff, whose end decides between FailRitual and the return to life.
void Mummy::OnDead(Frame& f, Character& character, Player& player, EntityRef source, Sim::SkillType, bool& cancel) const {
    const EntityRef self = character.EntityRef;
    // Cleared before the whirlwind buff is removed further down: Buff10804::OnDestroy looks at
    // this flag, and a whirlwind cut off by the lethal blow would otherwise still go off in a
    // blast.
    if (MummyComponent* mummy = f.TryGet<MummyComponent>(self)) mummy->Skill1_EnableLastAttack = false;
    Health* health = f.TryGet<Health>(self);
    if (IsBuffExists(f, character, BT::MummyPassiveAnimating)) {
        if (health) health->Current = 0;
        cancel = true;
        return;
    }
    if (!IsBuffExists(f, character, BT::MummyPassive)) return;
    Utilities::DestroyIf<SubObject>(f, [&](const SubObject& s) { return s.Type == Sim::SubObjectType::MummySkill2_Bandage && s.Source == self; });
    Utilities::CreateEffect(f, kRitualEffect, self, PositionOf(f, self), FP::Zero, FP::Zero, self, false, false);
    f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MummyPassiveSoulRitualReady);
    Character* c = f.TryGet<Character>(self);
    if (!c) return;
    // The attacker is passed as the buff's source so that FailRitual can later credit the kill to
    // them. Her Character is looked up again after each of these calls, since they may change the
    // frame's components.
    AddBuff(f, *c, BT::MummyPassiveAnimating, source, NullableFP(kAnimatingTime), FP::Zero, -1, 0, 0);
    if ((c = f.TryGet<Character>(self))) AddBuff(f, *c, BT::MummyPassiveCharging, self, NullableFP(kChargingTime), FP::Zero, -1, 0, 0);
    SetLayer(f, self, kRitualLayer);
    if ((health = f.TryGet<Health>(self))) health->Current = 0;
    // Besides stopping the running whirlwind, this clears the way for the free one: Buff10802
    // starts it only if no MummySkill1 buff exists.
    if ((c = f.TryGet<Character>(self))) RemoveBuff(f, *c, BT::MummySkill1);
    // Using up the passive is what makes the ritual a single chance; if it stayed, the death dealt
    // by FailRitual would begin the ritual anew.
    if ((c = f.TryGet<Character>(self))) RemoveBuff(f, *c, BT::MummyPassive);
    f.Events().TransformSoundEventByType(Sim::SoundType::Mummy_Skill_01_Shoot1, self);
    if (Player* p = f.TryGet<Player>(self)) ClearLooting(f, *p);
    (void)player;
    cancel = true;
}

// Turns a whirlwind kill into the ritual's success. Pulse and blast actions both carry the
// PilotSkill1 type, so either can do it, but only while the ritual buff still exists; kills during
// the charging second find no such buff and change nothing.
void Mummy::OnKilled(Frame& f, Character& character, Player&, EntityRef, Sim::SkillType skillType, bool) const {
    if (skillType != Sim::SkillType::PilotSkill1) return;
    CharacterBuff* ritual = nullptr;
    if (!TryGetBuff(f, character, BT::MummyPassiveSoulRitual, ritual)) return;
    // The mark must be set before the removal, because the removal leads to Buff10802::OnDestroy,
    // which reads SubValue 1 as success and anything else as failure.
    ritual->SubValue = 1;
    RemoveBuff(f, character, BT::MummyPassiveSoulRitual, ritual->Source);
}

void Mummy::OnSkillAffected(Frame& f, Character& character, Player& player, EntityRef target, SkillAction action, FP& value) const {
    Base::OnSkillAffected(f, character, player, target, action, value);
    const EntityRef self = character.EntityRef;
    // Only attack events of pilot skill 2 start the pull. Walls produce no such event; their pull
    // starts in Mummy_Bandage::OnBeforeDestroy.
    if (action.SkillType != Sim::SkillType::PilotSkill2 || action.EventType != Sim::SkillEventType::Attack) return;
    if (!f.TryGet<lockstep::Transform2D>(self) || !f.TryGet<lockstep::Transform2D>(target)) return;
    // During the ritual a bandage that was already in flight may still hit, but it must not drag
    // her away.
    if (IsBuffExists(f, character, BT::MummyPassiveAnimating)) return;
    OnHitBandageTarget(f, character, player, PositionOf(f, target), false);
}

// Shared by both kinds of hit. It locks her skills, works out where the pull ends, makes the place
// holder and the visible bandage, and starts the movement; OnArriveAtTarget later undoes the lock
// and destroys both sub-objects.
void Mummy::OnHitBandageTarget(Frame& f, Character& character, Player&, FPVector2 targetPosition, bool isStaticObstacle) {
    const EntityRef self = character.EntityRef;
    if (!f.TryGet<lockstep::Transform2D>(self)) return;
    CharacterBuff* lock = nullptr;
    // The lock has no duration, so it stays until OnArriveAtTarget removes it with the same
    // source. The check before it avoids stacking a second lock when one of her own is already
    // there.
    if (!TryGetBuff(f, character, BT::CanNotSkill, self, -1, lock)) AddBuff(f, character, BT::CanNotSkill, self, NullableFP(), FP::Zero, -1, 0, 0);
    Character* c = f.TryGet<Character>(self);
    if (!c) return;
    c->CurrentSkillPositionLock = false;
    const FPVector2 from = PositionOf(f, self);
    // The pull stops short of the target along the line between them. From (0, 0) to a hit at (10,
    // 0), a wall gives 10 - 0.75 = 9.25 and a character 10 - 1.5 = 8.5, before the point is fitted
    // to the navmesh.
    const FPVector2 direction = (targetPosition - from).Normalized();
    const FPVector2 destination =
        Utilities::GetSafetyNavmeshPosition(f, from, targetPosition - direction * (isStaticObstacle ? kWallGap : kCharacterGap));
    SubObject* holder = SubObjects::Create(f, self, {}, Sim::SubObjectType::TargetPlaceHolder, destination, kPlaceHolderSize, FP::Zero);
    // The entity reference is copied before the next Create call, so the holder pointer is not
    // needed afterwards. During the pull the bandage's SubEntityRef1 names this fixed holder;
    // during the flight it named the projectile.
    const EntityRef holderEntity = holder ? holder->EntityRef : EntityRef{};
    if (SubObject* bandage = SubObjects::Create(f, self, {}, Sim::SubObjectType::MummySkill2_Bandage, from, FP::Zero, FP::Zero))
        bandage->SubEntityRef1 = holderEntity;
    const MovementProcess process = MoveToPosition(f, self, destination, BandageMoveSpeed, kPullLayer, false, false);
    if (Player* p = f.TryGet<Player>(self)) {
        p->UpperTargetAngle = process.MoveAngle;
        p->UpperTargetTime = process.MoveTime;
    }
    f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MummyBandageHitSuccess);
}

void Mummy::OnArriveAtTarget(Frame& f, MovementProcess& process) const {
    const EntityRef self = process.Source;
    Character* c = f.TryGet<Character>(self);
    if (!c || !f.TryGet<lockstep::Transform2D>(self)) return;
    // Target and speed are copied first, because the calls below change buffs and entities and the
    // process should not be relied on after them.
    const FPVector2 target = process.TargetPosition;
    const FP speed = process.Speed;
    RemoveBuff(f, *c, BT::CanNotSkill, self, -1);
    DestroyHer(f, self, Sim::SubObjectType::MummySkill2_Bandage);
    DestroyHer(f, self, Sim::SubObjectType::TargetPlaceHolder);
    auto* t = f.TryGet<lockstep::Transform2D>(self);
    if (!t) return;
    const FPVector2 at = t->Position;
    // If she stopped half a unit or more from the target, for example 2 units short, she stays
    // about where she is: the search runs from a point behind her to her present position. If only
    // 0.3 is left, she is moved onto the target itself.
    if ((target - at).Magnitude() >= FP::_0_5)
        t->Position = Utilities::GetSafetyNavmeshPosition(f, at - (target - at).Normalized() * speed, at);
    else
        t->Position = Utilities::GetSafetyNavmeshPosition(f, at, target);
    f.MarkMoved(self);
    // The skill is ended last, once the lock is gone and her final position is set.
    EndSkill(f, self);
}

}  // namespace Pilots

// The first second of the ritual: then the ritual buff from the passive's second event row.
class Buff10801 : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff&, Character& character, bool&) const override {
        const EntityRef self = character.EntityRef;
        const Player* player = f.TryGet<Player>(self);
        if (!player) return;
        const CharacterSkill& slot = player->PilotPassive;
        const ::SkillTableRow* row = GetRowWithFallback(slot);
        // Index 1 is the second event row, the one the match-start check at the end asks for. The
        // actions are built from the passive's own slot, not from the skill she is using.
        std::vector<SkillAction> actions = RowActions(f, character, row, 1, slot.ID, slot.Level, slot.Type, slot.GradeIDWithFallback());
        // Restored before the failure path below, so she leaves the ritual layer whether the
        // ritual goes on or fails at once. A layer set by something else in the meantime is kept.
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(self); collider && collider->Layer == kRitualLayer) collider->Layer = kBodyLayer;
        f.Events().TransformSoundEventByType(Sim::SoundType::Mummy_Skill_00_Shoot2, self);
        if (actions.empty()) {
            // Without the ritual she would stay at 0 HP for good: the ritual fails at once.
            FailRitual(f, self);
            return;
        }
        // A row duration of 2 s becomes about 2.1 s, which also lengthens the time in which a kill
        // counts in OnKilled. Actions without a duration stay as they are.
        for (SkillAction& a : actions)
            if (a.BuffDuration.HasValue()) a.BuffDuration = NullableFP(a.BuffDuration.Value + kRitualActionExtra);
        Apply(f, self, self, actions);
    }
};

// The ritual: a free whirlwind on its first update; its end decides.
class Buff10802 : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        // SubTime is zero only until the first update has added to it, so the free whirlwind
        // starts at most once. If a whirlwind is already running at that moment, none is started
        // and only the time moves on.
        if (buff.SubTime == FP::Zero && !IsBuffExists(f, character, BT::MummySkill1)) {
            const Player* player = f.TryGet<Player>(self);
            // The position in the list is noted before StartWhirlwind adds a buff, since the list
            // may then move in memory and leave the buff reference pointing at old storage.
            const std::int32_t index = IndexOf(f, character, buff);
            if (player) {
                const CharacterSkill& slot = player->PilotSkill1;
                const std::vector<SkillAction> actions = RowActions(f, character, GetRowWithFallback(slot), 0, buff.SkillID, player->PilotLevel,
                                                                    Sim::SkillType::PilotSkill1, slot.GradeIDWithFallback());
                StartWhirlwind(f, self, actions, Mummy::Skill1SubValue_FromPassive);
            }
            Character* c = f.TryGet<Character>(self);
            // The list is resolved afresh and the entry reached by its index instead of through
            // buff. This relies on new buffs being placed behind existing ones. Without the added
            // time the whirlwind check would run again on the next update.
            lockstep::HeapList<CharacterBuff> list;
            if (!c || index < 0 || !f.TryResolveList(c->Buffs(), list) || index >= list.Count()) return;
            list[index].SubTime += f.DeltaTime();
            return;
        }
        buff.SubTime += f.DeltaTime();
    }

    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool&) const override {
        const EntityRef self = character.EntityRef;
        // SubValue is 1 only when OnKilled set it, so a ritual that runs out, or is removed in any
        // other way, ends in death.
        if (buff.SubValue != 1) {
            FailRitual(f, self);
            return;
        }
        // Copied before the calls below can alter the buff list. It is handed on as the value of
        // the success buff, where Buff10803 uses it as the share of max HP she returns with.
        const FP value = buff.Value;
        f.Events().TransformSoundEventByType(Sim::SoundType::Mummy_Skill_00_Shoot3, self);
        Utilities::CreateEffect(f, kRitualSuccessEffect, EntityRef{}, FPVector2{}, FP::Zero, kSuccessDelay, self, false, false);
        f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MummyPassiveSoulRitualSuccess);
        // The whirlwind may still be turning when the ritual succeeds. With the flag off it ends
        // without a blast, whether it runs out during the delay or Buff10803 removes it.
        if (MummyComponent* mummy = f.TryGet<MummyComponent>(self)) mummy->Skill1_EnableLastAttack = false;
        if (Character* c = f.TryGet<Character>(self))
            AddBuff(f, *c, BT::MummyPassiveSoulRitualSuccess, self, NullableFP(kSuccessDelay), value, 0, 0, 0);
    }

private:
    // Finds the entry by address, not by type, so it works only while buff still refers to the
    // list's current storage. Returns -1 if the list cannot be resolved or the entry is not in it.
    static std::int32_t IndexOf(Frame& f, const Character& character, const CharacterBuff& buff) {
        lockstep::HeapList<CharacterBuff> list;
        if (!f.TryResolveList(character.Buffs(), list)) return -1;
        for (std::int32_t i = 0; i < list.Count(); ++i)
            if (&list[i] == &buff) return i;
        return -1;
    }
};

// The ritual succeeded: 1.8 s later she is back with part of her max HP.
class Buff10803 : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool&) const override {
        const EntityRef self = character.EntityRef;
        Health* health = f.TryGet<Health>(self);
        if (!health) return;
        // Rounded up, so any positive share gives at least 1 HP: with 5001 max HP and a value of
        // 0.25, 1250.25 becomes 1251. This comes before the animating buff is removed, because
        // that buff is what keeps her alive at 0 HP.
        health->Current = lockstep::FPMath::CeilToInt(FP(health->Max) * buff.Value);
        RemoveBuff(f, character, BT::MummySkill1);
        if (Character* c = f.TryGet<Character>(self)) RemoveBuff(f, *c, BT::MummyPassiveAnimating);
    }
};

// The whirlwind: a pulse every half second and a slow that grows over its duration.
class Buff10804 : public Buff {
public:
    // The order matters: the pulse count and the remaining time are settled on the buff entry
    // first, then the hits are applied, and the slow is updated last through a fresh lookup of her
    // Character.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        const ::SkillTableRow* row = Skill1Row(f, self, buff.FPSubValue.AsInt());
        const std::vector<SkillAction> actions = WhirlwindActions(f, character, row, 0);
        const NullableFP d = actions.empty() ? NullableFP() : actions.front().BuffDuration;
        buff.SubTime += f.DeltaTime();
        std::int32_t pulses = 0;
        // Raw 32767 is one step below 0.5, so exactly half a second already counts as a pulse. A
        // SubTime of 1.2 gives two pulses (1.2, then 0.7) and the line below leaves 0.2 for the
        // next update, so a long frame loses no pulses.
        for (FP t = buff.SubTime; t > FP::FromRaw(32767); t -= FP::_0_5) ++pulses;
        buff.SubTime -= FP::_0_5 * FP(pulses);
        // The pulses may change her buff list: the entry is not used after them.
        for (std::int32_t i = 0; i < pulses && row; ++i) {
            // Targets are searched again for each pulse, so someone killed or moved by the first
            // pulse of a frame is judged anew for the second.
            for (const EntityRef e : AroundHer(f, self, *row)) {
                // The position is read before the hit, since the target may be gone afterwards and
                // the effect still needs a place.
                const FPVector2 at = PositionOf(f, e);
                Apply(f, e, self, actions);
                Utilities::CreateEffect(f, kStruckEffect, EntityRef{}, at, FP::Zero, FP::Zero, EntityRef{}, false, false);
            }
        }
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        CharacterBuff* slow = nullptr;
        // Looked up with herself as source, so slows put on her by others are not changed. The
        // first update only adds the buff with value 0; the growth begins with the next one.
        if (TryGetBuff(f, *c, BT::MoveSpeedDown, self, slow)) {
            if (d.HasValue() && d.Value > FP::Zero) {
                slow->SubTime += f.DeltaTime();
                // The slow grows in a straight line with its own SubTime: for a 4 s whirlwind it
                // is a quarter of SlowSpeedMax after 1 s and the full value at 4 s. The check
                // above keeps the division away from a missing or zero duration.
                slow->Value = Mummy::SlowSpeedMax * (slow->SubTime / d.Value);
            }
            return;
        }
        AddBuff(f, *c, BT::MoveSpeedDown, self, NullableFP(), FP::Zero, -1, 0, 0);
    }

    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool&) const override {
        const EntityRef self = character.EntityRef;
        // Read before the slow is removed, because removing a buff can shift the list that holds
        // this one.
        const std::int32_t grade = buff.FPSubValue.AsInt();
        RemoveBuff(f, character, BT::MoveSpeedDown, self);
        // The flag is off after a lethal blow and after a successful ritual, and the whirlwind
        // then ends quietly. The slow has been removed by this point in either case, and a missing
        // component does not stop the blast.
        if (const MummyComponent* mummy = f.TryGet<MummyComponent>(self); mummy && !mummy->Skill1_EnableLastAttack.Value) return;
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        const ::SkillTableRow* row = Skill1Row(f, self, grade);
        const std::vector<SkillAction> actions = WhirlwindActions(f, *c, row, 1);
        f.Events().TransformSoundEventByType(Sim::SoundType::Mummy_Skill_01_Shoot2, self);
        Utilities::CreateEffect(f, kBlastEffect, EntityRef{}, PositionOf(f, self), FP::Zero, FP::Zero, self, false, true);
        if (!row) return;
        for (const EntityRef e : AroundHer(f, self, *row)) {
            const FPVector2 at = PositionOf(f, e);
            Apply(f, e, self, actions);
            f.Events().PositionSoundEvent("Common/sfx_common_hit_fire", NullableFPVector2(at));
            Utilities::CreateEffect(f, kStruckEffect, EntityRef{}, at, FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};

// The ritual's animation: no looting while it holds.
class Buff10805 : public Buff {
public:
    // Set again on every update, so the lock holds for the whole ritual even if something else
    // clears it in between.
    void OnUpdate(Frame&, CharacterBuff&, Character& character) const override { character.LootingLock = true; }
    void OnDestroy(Frame&, CharacterBuff&, Character& character, bool&) const override { character.LootingLock = false; }
};

// The whirlwind cast: the buff starts and the skill ends on its first tick.
class Skill10801 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        // Time 0 triggers on the first tick only. The skill is over at once while the buff carries
        // the whirlwind on; the exit also happens when there were no actions and no buff was
        // started.
        if (!IsTriggered(0, previous, current)) return;
        const EntityRef self = character.EntityRef;
        const std::vector<SkillAction> actions = RowActions(f, character, row, 0, character.CurrentSkillID, character.CurrentSkillLevel,
                                                            character.CurrentSkillType, character.CurrentSkillGradeID);
        StartWhirlwind(f, self, actions, Mummy::Skill1SubValue_Default);
        if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};

// The bandage throw: the skill ends when the bandage is gone or the pull arrives.
class Skill10802 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // At time 0 she only turns towards the aim, for about 0.3 s, which bridges the wait until
        // the throw at 300 ms.
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kUpperTime;
            }
        }
        if (!IsTriggered(300, previous, current)) return;
        const std::vector<SkillAction> actions = RowActions(f, character, row, 0, character.CurrentSkillID, character.CurrentSkillLevel,
                                                            character.CurrentSkillType, character.CurrentSkillGradeID);
        const FP angle = character.CurrentSkillAngle;
        const FP distance = character.CurrentSkillDistance;
        Projectile* bandage = row ? Projectiles::Create(f, self, row->ProjectileID, actions, angle, distance, FP::Zero, EntityRef{}) : nullptr;
        if (!bandage) {
            // Nothing ends a skill without its bandage: it ends now.
            SetupError("Bandage." + std::to_string(row ? row->ProjectileID : 0),
                       "the bandage of skill 10802 could not be made; the skill ends at once");
            EndSkill(f, self);
            return;
        }
        // What is still needed from the projectile is copied now, because creating the sub-object
        // below may invalidate the pointer.
        const EntityRef bandageEntity = bandage->EntityRef;
        const FP flight = bandage->Time;
        const ::ProjectileTableRow* projectileRow = Projectiles::RowOf(*bandage);
        const FP size = projectileRow ? FP::FromRaw(projectileRow->Size.RawFP) : FP::Zero;
        if (Player* player = f.TryGet<Player>(self)) {
            player->UpperTargetAngle = angle;
            player->UpperTargetTime = flight;
            // Left-overs of an earlier throw are cleared before the new bandage is made, so that
            // DestroyHer, which looks for one of the type, later finds the right one.
            DestroyHer(f, self, Sim::SubObjectType::TargetPlaceHolder);
            DestroyHer(f, self, Sim::SubObjectType::MummySkill2_Bandage);
        }
        if (f.TryGet<lockstep::Transform2D>(self)) {
            if (SubObject* follower = SubObjects::Create(f, self, actions, Sim::SubObjectType::MummySkill2_Bandage, PositionOf(f, self), FP::Zero,
                                                         FP::Zero)) {
                // The sub-object itself stays on her and follows her; this reference marks the far
                // end, which is the projectile while it flies.
                follower->SubEntityRef1 = bandageEntity;
                follower->SubValue = size;
            }
        }
        f.Events().TransformSoundEventByType(Sim::SoundType::Mummy_Skill_02_Shoot, self);
    }

    // Runs on any exit of the skill, so an interrupted throw leaves no bandage or place holder
    // behind. A pull must therefore create its own after the throw skill has ended.
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        DestroyHer(f, character.EntityRef, Sim::SubObjectType::TargetPlaceHolder);
        DestroyHer(f, character.EntityRef, Sim::SubObjectType::MummySkill2_Bandage);
    }
};

// The bandage that follows her while it flies or she is pulled.
class SubObjects10802 : public SubObjects {
public:
    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const Character* source = f.TryGet<Character>(subObject.Source);
        const auto* at = f.TryGet<lockstep::Transform2D>(subObject.Source);
        if (!source || !at) return;
        // A dead source ends the bandage. One whose Character or transform is missing leaves it
        // where it is, untouched.
        if (source->IsDead.Value) {
            f.Destroy(entity);
            return;
        }
        transform.Position = at->Position;
        transform.Rotation = at->Rotation;
        f.MarkMoved(entity);
    }
};

namespace Projectiles {

// The bandage: a straight projectile whose end ends the skill and, on a wall, starts the pull.
class Mummy_Bandage : public StraightProjectile {
public:
    void OnBeforeDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, EntityRef entity, EntityRef other,
                         Sim::DestroyCause cause) const override {
        const EntityRef self = projectile.Source;
        // If the thrower has lost her Character or Player, there is no skill to end and nobody to
        // pull.
        if (!f.TryGet<Character>(self) || !f.TryGet<Player>(self)) return;
        const FPVector2 at = transform.Position;
        const FPVector2 velocity = projectile.Velocity;
        f.Events().PositionSoundEventByType(Sim::SoundType::Mummy_Skill_02_Shoot, self, NullableFPVector2(at));
        // Ended before the wall pull starts: Skill10802::OnExit destroys the place holder and the
        // bandage, so the other order would take away the ones OnHitBandageTarget has just made.
        // Her components are then looked up again because the exit may have changed them.
        EndSkill(f, self);
        Character* c = f.TryGet<Character>(self);
        Player* player = f.TryGet<Player>(self);
        if (!c || !player) return;
        // Only a wall and a timeout need more work here. A hit on a character starts its pull from
        // Mummy::OnSkillAffected instead.
        if (cause == Sim::DestroyCause::StaticObject) {
            Pilots::Mummy::OnHitBandageTarget(f, *c, *player, at, true);
        } else if (cause == Sim::DestroyCause::TimeOut) {
            Utilities::CreateEffect(f, kFullRangeEffect, self, PositionOf(f, self), Utilities::GetAngle(velocity), FP::Zero, self, false, false);
        }
        (void)entity;
        (void)other;
    }
};

}  // namespace Projectiles

RK_REGISTER_BUFF(Buff10801, 10801);
RK_REGISTER_BUFF(Buff10802, 10802);
RK_REGISTER_BUFF(Buff10803, 10803);
RK_REGISTER_BUFF(Buff10804, 10804);
RK_REGISTER_BUFF(Buff10805, 10805);
RK_REGISTER_SKILL(Skill10801, 10801);
RK_REGISTER_SKILL(Skill10802, 10802);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects10802);
RK_REGISTER_PROJECTILE(Projectiles::Mummy_Bandage, Sim::ProjectileType::MummyBandage);

// ---- the match-start check: the ritual comes only from the passive's second event row ----

namespace {

// Reports table gaps before the match instead of in the middle of it, where Buff10801 could only
// let the ritual fail at once. Configurations in which nobody plays this pilot are skipped.
void CheckMummyRitual(const RuntimeConfig& config, const Tables&, const lockstep::AssetDatabase&, std::vector<std::string>& errors) {
    bool plays = false;
    for (const RuntimeConfig::Player& p : config.Players) plays = plays || p.PilotType == Sim::PilotType::Mummy;
    if (!plays) return;
    const auto& pilots = Tables::Pilot();
    const auto& skills = Tables::Skill();
    const auto& events = Tables::SkillEvent();
    const ::PilotTableRow* pilot = pilots ? (*pilots)[static_cast<std::int32_t>(Sim::PilotType::Mummy)] : nullptr;
    if (!pilot || !skills) return;  // the players' own check names a missing row or table
    const std::int32_t passive = pilot->RakmoorPassive;
    // Grade 0 is tried first and grade 1 second, so a passive that has only graded rows is still
    // found.
    const ::SkillTableRow* row = skills->GetBySkillGradeID(CharacterSkill::MakeGradeID(passive, 0));
    if (!row) row = skills->GetBySkillGradeID(CharacterSkill::MakeGradeID(passive, 1));
    if (!row) {
        errors.push_back(fmt::format("pilot 108's passive skill {} has no Skill row: her soul ritual needs its second event row", passive));
        return;
    }
    // A cell of 0 counts as no event. Event cells of 7 and 0 are therefore reported just like a
    // single cell, and so is a second id that has no row in the event table.
    if (row->Event.size() < 2 || row->Event[1] == 0 || !events || !(*events)[row->Event[1]])
        errors.push_back(fmt::format("Skill row {} (pilot 108's passive) has no second event row: without it her soul ritual never starts",
                                     row->SkillGradeID));
}

// The initialiser exists for its side effect: the comma expression registers the check during
// static initialisation and then yields true, so the constant is never read.
[[maybe_unused]] const bool gCheckRegistered = (RegisterMatchStartCheck("abilities.pilot108", &CheckMummyRitual), true);

}  // namespace

}  // namespace Sim
