// Pilot 110: the rage gauge (hits taken charge it, a full gauge waits in Ready, the next pilot
// skill or the end of the wait makes him enforced while it drains, then a calm period), the
// charge (skill 11001: a rush that carries the enemies it meets, stunned, to its end) and the
// swing (skill 11002: a delayed blow in a frontal arc). While enforced both skills read the rows
// 11081x and 11082x and play faster.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/ArcPolygons.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/combat/SkillActions.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;
using Minotaur = Pilots::Minotaur;

namespace {

// kSkill1 is also what IsMinotaurPlayingSkill1 compares the playing skill with, so the
// registration and that test share one number.
constexpr std::int32_t kSkill1 = 11001, kSkill2 = 11002;
// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kMinotaurSkillQuery = 6;

constexpr std::int32_t kEnforceBeginEffect = 170, kChargeEffect = 172;
// The Big variants replace the plain ones while enforced.
constexpr std::int32_t kSwingEffect = 173, kSwingEffectBig = 174, kWarningEffect = 175, kWarningEffectBig = 176;
constexpr std::int32_t kChargeHitEffect = 118, kSwingHitEffect = 124;

// The in-battle buff lasts this long from the last hit taken; charging runs for the first 1.1 s.
constexpr FP kInBattleTime = FP(5);
// Raw values count 65536 to the second. 1.1 s would be 72089.6 and is rounded up here, while the
// two steps below are rounded down.
constexpr FP kChargingWindow = FP::FromRaw(72090);
constexpr FP kChargingStep = FP::FromRaw(6553);      // 0.1 s
constexpr FP kDrainInterval = FP::FromRaw(13107);    // 0.2 s
// Added to the two swing delays to give how long the upper body holds the aim and the warning
// effect lasts.
constexpr FP kSwingUpperExtra = FP::FromRaw(42575);  // 0.65 s


// The key serves both as the once-only log key and as the prefix. Callers put the row id in it, so
// that one faulty row does not silence the report of another.
void SetupError(const std::string& key, const std::string& what) {
    Diagnostics::LogErrorOnce("Minotaur." + key, rk::Log::Prefix("Minotaur", key) + what);
}


// Places the effect at the entity's current position and names that entity both as the one it sits
// on and as its source. A time of zero is passed on when the caller gives none.
void ShowEffect(Frame& f, std::int32_t type, EntityRef on, FP rotation, FP time = FP::Zero) {
    Utilities::CreateEffect(f, type, on, PositionOf(f, on), rotation, time, on, false, false);
}

// The actions of the row's event row `index` for the skill the character plays; none (with a
// set-up error) when the row lacks it.
std::vector<SkillAction> EventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index) {
    // A null row is allowed: it ends in the error branch, where the grade id of the playing skill
    // takes the place of the row's.
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    if (index >= events.size() || !events[index]) {
        const std::int32_t key = row ? row->SkillGradeID : character.CurrentSkillGradeID;
        // The message counts events from 1, so index 0 is reported as event 1.
        SetupError("Event." + std::to_string(key) + "." + std::to_string(index),
                   "Skill row " + std::to_string(key) + " has no event " + std::to_string(index + 1) + "; the step is skipped");
        return {};
    }
    // The fixed buffer is filled first and only its first n entries are copied out. Callers thus
    // get a list of their own, whose size is the number of real actions.
    Actions out{};
    const std::int32_t n = SkillScripts::GetSkillActions(f, character, *events[index], character.CurrentSkillID, character.CurrentSkillLevel,
                                                         character.CurrentSkillType, out);
    return {out.begin(), out.begin() + n};
}

// The last valid MinotaurPassive entry of any source, or null.
const CharacterBuff* LastPassive(Frame& f, const Character& character) {
    // Walks the whole list and lets later entries overwrite earlier ones, so the last valid one
    // wins. The pointer leads into the buff list and must not be kept across a call that adds or
    // removes buffs.
    lockstep::HeapList<CharacterBuff> list;
    if (!f.TryResolveList(character.Buffs(), list)) return nullptr;
    const CharacterBuff* last = nullptr;
    for (const CharacterBuff& b : list)
        if (b.Type == BT::MinotaurPassive && b.IsValid()) last = &b;
    return last;
}

// The holder's own MinotaurPassive entry, or null.
CharacterBuff* MinotaurOwnPassive(Frame& f, const Character& character) {
    // Unlike LastPassive this one asks for the character himself as source and returns a writable
    // entry, which EnterEnforcedState changes.
    CharacterBuff* buff = nullptr;
    return TryGetBuff(f, character, BT::MinotaurPassive, character.EntityRef, buff) ? buff : nullptr;
}

// The rows a playing skill takes its events from: the enforced row while enforced (the playing
// row, with a set-up error, when that row is missing).
struct SkillRows {
    // Drives the timings, and can be true while Events is still the playing row.
    bool Enforced = false;
    // Used for actions only; sizes and distances are read from the playing row.
    const ::SkillTableRow* Events = nullptr;
};
// Runs on each tick of both skills, so a change of the rage state takes effect in the middle of a
// skill. Enforced is set before the slot and the row are looked up: if either is missing, the
// skill keeps the faster timings and takes its actions from its own row.
SkillRows RowsFor(Frame& f, const ::SkillTableRow* row, Character& character, Sim::FireState fireState) {
    SkillRows rows{false, row};
    Player* player = f.TryGet<Player>(character.EntityRef);
    if (!player || !Minotaur::IsEnforced(f, *player, character)) return rows;
    rows.Enforced = true;
    CharacterSkill* slot = GetCharacterSkill(*player, fireState);
    if (!slot) return rows;
    if (const ::SkillTableRow* enforced = Minotaur::EnforcedSkillRow(f, *player, character, fireState, *slot)) rows.Events = enforced;
    return rows;
}

// Returns entities, not component pointers, so the callers can look each one up again after
// applying actions to the one before.
std::vector<EntityRef> HitEntities(Frame& f, FPVector2 at, FP angle, const lockstep::Shape2D& shape) {
    return QueryEntities(f, at, angle, shape, Projectiles::kHittableLayerMask, kMinotaurSkillQuery);
}

}  // namespace

namespace Pilots {

// Reads the state of the gauge, not its value. Step keeps the Activated state at an empty gauge
// while a skill is playing, so that skill stays enforced to its end.
bool Minotaur::IsEnforced(Frame& f, const Player& player, const Character& character) {
    if (player.PilotType != Sim::PilotType::Minotaur) return false;
    const CharacterBuff* last = LastPassive(f, character);
    return last && last->SubValue == Passive_State_Activated;
}

// The row id is the base of the skill plus the slot's grade: grade 3 of skill 1 reads
// EnforcedSkill1GradeBase + 3. Other fire states get the slot's normal row.
const ::SkillTableRow* Minotaur::GetEnforcedSkillRow(Frame&, const Character&, Sim::FireState fireState, std::int32_t,
                                                     const CharacterSkill& characterSkill) {
    if (fireState == Sim::FireState::PilotSkill2) return GetRowWithFallback(EnforcedSkill2GradeBase + characterSkill.Grade);
    if (fireState == Sim::FireState::PilotSkill1) return GetRowWithFallback(EnforcedSkill1GradeBase + characterSkill.Grade);
    return GetRow(characterSkill);
}

// Null has two meanings, not enforced or row missing, and only the second is logged. RowsFor tests
// the state beforehand and keeps the playing row on null.
const ::SkillTableRow* Minotaur::EnforcedSkillRow(Frame& f, Player& player, Character& character, Sim::FireState fireState,
                                                  CharacterSkill& slot) {
    if (!IsEnforced(f, player, character)) return nullptr;
    const ::SkillTableRow* row = GetEnforcedSkillRow(f, character, fireState, slot.Grade, slot);
    if (!row) {
        const std::int32_t base = fireState == Sim::FireState::PilotSkill2 ? EnforcedSkill2GradeBase : EnforcedSkill1GradeBase;
        const std::string key = std::to_string(base + slot.Grade);
        SetupError("EnforcedRow." + key, "Skill row " + key + " (enforced) is missing; the skill's own row serves");
    }
    return row;
}

bool Minotaur::IsMinotaurPlayingSkill1(const Character& character) { return IsSkillPlaying(character) && character.CurrentSkillID == kSkill1; }

// Only a gauge in the Charging state reacts to a hit; in Ready, Activated or CoolDown the call
// does nothing.
void Minotaur::EnterIntoBattle(Frame& f, Character& character) {
    const CharacterBuff* passive = LastPassive(f, character);
    if (!passive || passive->SubValue != Passive_State_Charging) return;
    CharacterBuff* inBattle = nullptr;
    if (TryGetBuff(f, character, BT::MinotaurPassiveInBattle, inBattle)) {
        // Value is the time since the last hit, which Buff11001 counts up. Zeroing it opens a new
        // 1.1 s window: a second hit after 0.8 s gives a full window from then on, not the 0.3 s
        // left plus another 1.1. SubTime is left alone, so a partly filled step isn't lost.
        inBattle->Value = FP::Zero;
        inBattle->Time = NullableFP(kInBattleTime);
        return;
    }
    AddBuff(f, character, BT::MinotaurPassiveInBattle, character.EntityRef, NullableFP(kInBattleTime), FP::Zero, -1, 0, 0);
}

// Reached in two ways, from OnSkillFired when a pilot skill is used in Ready and from Step when
// the hold time runs out. The state is written before the enforce actions are applied, so code
// that runs during them already sees him enforced.
void Minotaur::EnterEnforcedState(Frame& f, Character& character, Player& player) {
    const EntityRef self = character.EntityRef;
    CharacterBuff* passive = MinotaurOwnPassive(f, character);
    if (!passive) return;
    passive->Value = FP(ChargingMaxValue);
    passive->SubValue = Passive_State_Activated;
    // SubTime held the rest of the waiting time until now. The Activated state uses it to collect
    // time for the drain, so it has to start at zero.
    passive->SubTime = FP::Zero;
    // Copied while the entry is at hand; they are needed to build the actions below.
    const std::int32_t skillId = passive->SkillID;
    const Sim::SkillType skillType = passive->SkillType;
    // The enforce buff: the passive row's second event row, applied to himself.
    const ::SkillTableRow* row = GetRowWithFallback(player.PilotPassive);
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    // A missing enforce buff costs only that buff: the state is already set, and the event and
    // effect below still follow.
    if (events.size() < 2 || !events[1]) {
        const std::string key = std::to_string(row ? row->SkillGradeID : player.PilotPassive.GradeIDWithFallback());
        SetupError("EnforceEvent." + key, "Skill row " + key + " has no event 2 (the enforce buff); none is applied");
    } else {
        Actions out{};
        const std::int32_t n = SkillScripts::GetSkillActions(f, character, *events[1], skillId, player.PilotLevel, skillType, out);
        if (n > 0) SkillScripts::ProcessSkillActions(f, character, self, std::span<const SkillAction>(out.data(), static_cast<std::size_t>(n)));
    }
    f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MinotaurEnforceBegin);
    // Looked up again, because the actions just applied may have changed the character.
    if (const Character* c = f.TryGet<Character>(self)) ShowEffect(f, kEnforceBeginEffect, self, c->CurrentSkillAngle);
}

// The damage itself isn't looked at, so its amount, source and kind make no difference to
// charging.
void Minotaur::OnBeforeDamaged(Frame& f, Character& character, Player&, DamageInfo&) const { EnterIntoBattle(f, character); }

void Minotaur::OnSkillFired(Frame& f, Character& character, Player& player, Sim::FireState fireState) const {
    if (fireState != Sim::FireState::PilotSkill1 && fireState != Sim::FireState::PilotSkill2) return;
    const CharacterBuff* passive = MinotaurOwnPassive(f, character);
    // Firing in another state neither starts the rage nor refills it: in Activated the gauge goes
    // on draining from where it is.
    if (!passive || passive->SubValue != Passive_State_Ready) return;
    EnterEnforcedState(f, character, player);
}

}  // namespace Pilots

// The gauge.
class Buff11000 : public Buff {
public:
    // Keeps the calm buff present and passes the tick on to Step, which holds the state machine.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        // The calm buff is always held; adding it may move the list, so the entry is taken again.
        if (!IsBuffExists(f, character, BT::MinotaurPassiveCalmState)) {
            // The index is found before the add, while the address of buff is still good. Using it
            // afterwards relies on the add leaving this entry at its place in the list.
            const std::int32_t index = IndexOf(f, character, buff);
            AddBuff(f, character, BT::MinotaurPassiveCalmState, self, NullableFP(), FP::Zero, -1, 0, 0);
            Character* again = f.TryGet<Character>(self);
            lockstep::HeapList<CharacterBuff> list;
            // If the entry can't be found again, the gauge skips this tick.
            if (!again || index < 0 || !f.TryResolveList(again->Buffs(), list) || index >= list.Count()) return;
            Step(f, list[index], *again);
            return;
        }
        Step(f, buff, character);
    }

    void OnChangedBattleState(Frame& f, CharacterBuff& buff, Character& character, Player&, Sim::PlayerBattleState,
                              Sim::PlayerBattleState next) const override {
        // A knockdown empties the gauge from whatever state it was in. The end event is sent
        // without asking if he was enforced, and the in-battle buff goes too, so charging needs a
        // new hit.
        if (next != Sim::PlayerBattleState::PreKnockdown) return;
        buff.Value = FP::Zero;
        buff.SubValue = Minotaur::Passive_State_Charging;
        f.Events().PlayerActionEvent(character.EntityRef, Sim::PlayerActionType::MinotaurEnforceEnd);
        RemoveBuff(f, character, BT::MinotaurPassiveInBattle, character.EntityRef);
    }

    // One drain step: (ChargingMaxValue / EnforceDuration) x 0.2 s, raw 187242.
    static FP DrainStep() { return FP(Minotaur::ChargingMaxValue) / Minotaur::EnforceDuration * kDrainInterval; }

private:
    // Compares addresses, not types, so it finds this very entry even if another of the same type
    // is held. Returns -1 when the list can't be resolved or doesn't contain it.
    static std::int32_t IndexOf(Frame& f, const Character& character, const CharacterBuff& buff) {
        lockstep::HeapList<CharacterBuff> list;
        if (!f.TryResolveList(character.Buffs(), list)) return -1;
        for (std::int32_t i = 0; i < list.Count(); ++i)
            if (&list[i] == &buff) return i;
        return -1;
    }

    // Advances the gauge by one tick through Charging, Ready, Activated, CoolDown and back to
    // Charging. SubTime changes its meaning with the state: time left to wait in Ready, time not
    // yet drained in Activated, calm time left in CoolDown. Each transition therefore sets it for
    // the next state or leaves it at zero.
    static void Step(Frame& f, CharacterBuff& buff, Character& character) {
        const EntityRef self = character.EntityRef;
        const FP dt = f.DeltaTime();
        Player* player = f.TryGet<Player>(self);
        // Out of the Normal battle state the gauge is held empty and in Charging on every tick.
        if (!player || player->BattleData.State != Sim::PlayerBattleState::Normal) {
            buff.SubTime = FP::Zero;
            buff.Value = FP::Zero;
            buff.SubValue = Minotaur::Passive_State_Charging;
            return;
        }
        switch (buff.SubValue) {
            case Minotaur::Passive_State_Charging: {
                CharacterBuff* inBattle = nullptr;
                // The filling is done by Buff11001; this state only watches for a full gauge.
                // Ready also needs the in-battle buff and no playing skill, so a gauge that fills
                // during a skill waits for its end.
                if (!TryGetBuff(f, character, BT::MinotaurPassiveInBattle, inBattle) || IsSkillPlaying(character)) return;
                if (buff.Value < FP(Minotaur::ChargingMaxValue)) return;
                // The last charging step may overshoot the maximum, so the value is cut back to
                // it.
                buff.Value = FP(Minotaur::ChargingMaxValue);
                buff.SubValue = Minotaur::Passive_State_Ready;
                buff.SubTime = Minotaur::MaximumHoldTime;
                f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MinotaurEnforceReady);
                return;
            }
            case Minotaur::Passive_State_Ready:
                buff.SubTime -= dt;
                // With no pilot skill used in time, the rage starts by itself.
                if (buff.SubTime <= FP::Zero) Minotaur::EnterEnforcedState(f, character, *player);
                return;
            case Minotaur::Passive_State_Activated: {
                buff.SubTime += dt;
                // More than raw 13106 means at least kDrainInterval. The loop lets a long tick pay
                // several steps and keeps the rest: raw 30000 goes to 16893 and then to 3786, two
                // steps. Each step takes about 2.857 off the gauge, roughly 14.3 a second.
                while (buff.SubTime > FP::FromRaw(13106)) {
                    buff.SubTime -= kDrainInterval;
                    buff.Value -= DrainStep();
                }
                if (buff.Value > FP::Zero) return;
                // Cut to zero before the skill test, so the value doesn't run below zero while a
                // playing skill delays the calm period.
                buff.Value = FP::Zero;
                if (IsSkillPlaying(character)) return;
                buff.SubTime = Minotaur::CalmStateDuration;
                buff.SubValue = Minotaur::Passive_State_CoolDown;
                CharacterBuff* calm = nullptr;
                // The calm buff was added without a time; now it gets the same duration as the
                // state. OnUpdate adds an untimed one again whenever none is held.
                if (TryGetBuff(f, character, BT::MinotaurPassiveCalmState, calm)) calm->Time = NullableFP(Minotaur::CalmStateDuration);
                f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MinotaurCalmBegin);
                return;
            }
            // Hits during the calm do not charge, since EnterIntoBattle acts only in the Charging
            // state.
            case Minotaur::Passive_State_CoolDown:
                buff.SubTime -= dt;
                if (buff.SubTime > FP::Zero) return;
                buff.SubTime = FP::Zero;
                buff.SubValue = Minotaur::Passive_State_Charging;
                f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MinotaurCalmEnd);
                return;
            default:
                return;
        }
    }
};

// Charging after a hit: +3 per 0.1 s during the first 1.1 s.
class Buff11001 : public Buff {
public:
    // Value counts the time since the last hit and SubTime the time not yet paid out as gauge.
    // With ticks of raw 2184, the fourth brings SubTime to 8736, pays one step and leaves 2183.
    // From zero, 33 such ticks fit in the window (72072 of 72090) and pay ten steps, +30.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const FP dt = f.DeltaTime();
        // Counted before the state test, so the window also runs out while the gauge isn't
        // charging.
        buff.Value += dt;
        CharacterBuff* passive = nullptr;
        if (!TryGetBuff(f, character, BT::MinotaurPassive, passive) || passive->SubValue != Minotaur::Passive_State_Charging) return;
        // Stops collecting once a whole step is waiting. Without this limit the time after the
        // window would pile up and be paid in one burst at the next hit.
        if (buff.SubTime <= FP::FromRaw(6552)) buff.SubTime += dt;
        if (buff.Value >= kChargingWindow) return;
        while (buff.SubTime >= kChargingStep) {
            buff.SubTime -= kChargingStep;
            // Tested before the addition, so the value can pass the maximum by less than one step;
            // Step cuts it back.
            if (passive->Value < FP(Minotaur::ChargingMaxValue)) passive->Value += FP(Minotaur::ChargingAddedValue);
        }
    }
};

// The charge.
class Skill11001 : public Skill {
public:
    // With a start delay D and a travel time T, he stands from 0 to D, rushes until D + T, stands
    // again and leaves the skill at D + T + 100. T is worked out anew on each tick from the rage
    // state, so the later marks can move while the skill plays.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        const SkillRows rows = RowsFor(f, row, character, Sim::FireState::PilotSkill1);
        const FP rush = Minotaur::GetRushTime(rows.Enforced);
        const std::int32_t travel = Utilities::ToMilliseconds(rush);
        const std::int64_t start = Minotaur::Q_DelayMilliseconds;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = rush;
            }
            // He must stand still during the delay: leftover velocity is cleared and the position
            // locked until the start mark.
            character.Velocity = FPVector2{};
            character.CurrentSkillPositionLock = true;
            if (rows.Enforced) {
                const std::vector<SkillAction> actions = EventActions(f, rows.Events, character, 0);
                // The first event row serves two ends: its second action is applied to himself
                // here, its first goes to the enemies he meets in Rush.
                if (actions.size() >= 2) {
                    SkillScripts::ProcessSkillActions(f, character, self, std::span<const SkillAction>(&actions[1], 1));
                } else if (!actions.empty()) {
                    const std::string key = std::to_string(rows.Events ? rows.Events->SkillGradeID : character.CurrentSkillGradeID);
                    SetupError("SecondAction." + key, "Skill row " + key + " has no second action in event 1; none is applied");
                }
            }
        }
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        if (IsTriggered(start, previous, current)) {
            // The lock has to go before the rush, which moves him through his velocity.
            c->CurrentSkillPositionLock = false;
            // Has no time of its own; OnExit takes it off.
            AddBuff(f, *c, BT::IgnoreKnockback, self, NullableFP(), FP::Zero, -1, 0, 0);
            f.Events().TransformSoundEventByType(rows.Enforced ? Sim::SoundType::Minotaur_Skill_01_Shoot2 : Sim::SoundType::Minotaur_Skill_01_Shoot1,
                                                 self);
            c = f.TryGet<Character>(self);
            if (!c) return;
            ShowEffect(f, kChargeEffect, self, c->CurrentSkillAngle, rush);
        }
        // Runs on each tick strictly between the two marks, setting the velocity and looking for
        // enemies again each time.
        if (start < current && current < start + travel) {
            Rush(f, row, rows, self, rush, travel);
            c = f.TryGet<Character>(self);
            if (!c) return;
        }
        // The rush ends at its mark; when the mark moves behind the clock (enforced mid-rush) it
        // ends on the next tick.
        if (current > start && current >= start + travel) {
            c->Velocity = FPVector2{};
            c->CurrentSkillPositionLock = true;
        }
        // Compares the clock itself, because a mark that moves with the travel time could jump
        // behind it and never be crossed.
        if (current >= start + 100 + travel) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }

    // Takes back the buffs that the charge gave without a time, his own and those on the enemies
    // he met. Without it they would outlast the skill. Removal names him as the source, so a stun
    // from somebody else is not its target.
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        const EntityRef self = character.EntityRef;
        RemoveBuff(f, character, BT::IgnoreKnockback, self);
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        // Copied first, since removing buffs may change components and the list while it is being
        // walked.
        std::vector<EntityRef> affected;
        lockstep::HeapList<EntityRef> list;
        if (f.TryResolveList(c->FireAffectedEntities(), list))
            for (const EntityRef e : list) affected.push_back(e);
        for (const EntityRef e : affected) {
            Character* target = f.TryGet<Character>(e);
            if (!target) continue;
            RemoveBuff(f, *target, BT::IgnoreKnockback, self);
            // Looked up a second time, as the first removal may have changed the target.
            if ((target = f.TryGet<Character>(e))) RemoveBuff(f, *target, BT::Stun, self);
        }
    }

private:
    // Covers the row's DistanceMax in the rush time, so a shorter time means a higher speed:
    // distance 6 in 0.5 s gives 12, in 0.4 s 15. Without a row he gets no velocity here.
    static void Rush(Frame& f, const ::SkillTableRow* row, const SkillRows& rows, EntityRef self, FP rush, std::int32_t travel) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        const FP distance = FP::FromRaw(row->DistanceMax.RawFP);
        const FP size = FP::FromRaw(row->MarkerSize.RawFP);
        FP speed = distance / rush;
        // May adjust speed, so the velocity has to be computed after it.
        Utilities::TryCorrectMoveSpeedError(f, c, distance, travel, speed);
        const FP angle = c->CurrentSkillAngle;
        const FPVector2 v = Utilities::GetUp(angle) * speed;
        c->Velocity = v;
        // The search box is centred half a MarkerSize in front of him: for size 2 the centre lies
        // 1 ahead, and the box is built from 1 and 0.5.
        const FPVector2 centre = PositionOf(f, self) + Utilities::GetUp(angle) * (size / FP(2));
        const std::vector<EntityRef> hits =
            HitEntities(f, centre, angle, lockstep::Shape2D::Box(FPVector2{size / FP(2), size / FP(4)}));
        std::vector<SkillAction> actions;
        bool built = false;
        for (const EntityRef e : hits) {
            if (e == self) continue;
            c = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!c || !target || !IsCollidable(f, *target, c)) continue;
            // Built at the first target that passes the tests, so a rush that meets nobody neither
            // builds actions nor reports a missing event.
            if (!built) {
                built = true;
                const std::vector<SkillAction> all = EventActions(f, rows.Events, *c, 0);
                if (!all.empty()) actions.push_back(all[0]);
            }
            // Read before the actions are applied, because they may end the target's own charge
            // and the answer is needed again below.
            const bool charging = Minotaur::IsMinotaurPlayingSkill1(*target);
            // The blow falls once per target and charge, at the first contact. Later ticks skip
            // this block and only carry the target along.
            if (!Affected(f, self, e)) {
                if (!charging) {
                    AddBuffToSkillActions(actions, BT::IgnoreKnockback, NullableFP(), FP::Zero, 0);
                    AddBuffToSkillActions(actions, BT::Stun, NullableFP(), FP::Zero, 0);
                }
                if (!actions.empty()) SkillScripts::ProcessSkillActions(f, *target, self, actions);
                Utilities::CreateEffect(f, kChargeHitEffect, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, self, false, false);
                MarkAffected(f, self, e);
            }
            target = f.TryGet<Character>(e);
            // Objects stay where they are, and an enemy in his own charge keeps his own velocity.
            if (!target || target->Type == Sim::CharacterType::Object || charging) continue;
            // Knockback is cleared on each tick so that nothing competes with the carrying
            // velocity. A target with Cleanse loses the knockback too but isn't carried.
            target->KnockbackPower = FPVector2{};
            target->KnockbackPowerCalculated = FPVector2{};
            if (!IsBuffExists(f, *target, BT::Cleanse)) target->Velocity = v;
        }
    }

    // False also when no list has been allocated yet, which is the case before the first contact.
    static bool Affected(Frame& f, EntityRef self, EntityRef e) {
        const Character* c = f.TryGet<Character>(self);
        lockstep::HeapList<EntityRef> list;
        return c && f.TryResolveList(c->FireAffectedEntities(), list) && list.Contains(e);
    }
    // Allocates the list at the first mark and stores it on the character, where OnExit finds it.
    // It doesn't look for duplicates; Rush asks Affected first.
    static void MarkAffected(Frame& f, EntityRef self, EntityRef e) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        lockstep::HeapList<EntityRef> list;
        if (!f.TryResolveList(c->FireAffectedEntities(), list)) {
            c->SetFireAffectedEntities(f.AllocateList<EntityRef>(8));
            if (!f.TryResolveList(c->FireAffectedEntities(), list)) return;
        }
        list.Add(e);
    }
};

// The swing.
class Skill11002 : public Skill {
public:
    // The marks follow from the two delays. With 600 before and 300 after, sound and swing effect
    // come at 400, the blow at 600 and the exit at 1000.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        const SkillRows rows = RowsFor(f, row, character, Sim::FireState::PilotSkill2);
        const FP beforeTime = Minotaur::GetDelayBeforeSwing(rows.Enforced);
        const FP afterTime = Minotaur::GetDelayAfterSwing(rows.Enforced);
        const std::int32_t before = Utilities::ToMilliseconds(beforeTime);
        const std::int32_t after = Utilities::ToMilliseconds(afterTime);
        if (IsTriggered(0, previous, current)) {
            FP upper = beforeTime + afterTime + kSwingUpperExtra;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = upper;
            }
            f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MinotaurSwingBegin);
            ShowEffect(f, rows.Enforced ? kWarningEffectBig : kWarningEffect, self, character.CurrentSkillAngle, upper);
        }
        // The effect leads the blow by 200 ms, so the delay before the swing has to be longer than
        // that for it to come after the cast.
        if (IsTriggered(before - 200, previous, current)) {
            f.Events().TransformSoundEventByType(rows.Enforced ? Sim::SoundType::Minotaur_Skill_02_Shoot2 : Sim::SoundType::Minotaur_Skill_02_Shoot1,
                                                 self);
            if (const Character* c = f.TryGet<Character>(self)) ShowEffect(f, rows.Enforced ? kSwingEffectBig : kSwingEffect, self, c->CurrentSkillAngle);
        }
        if (IsTriggered(before, previous, current)) Swing(f, row, rows, self);
        Character* c = f.TryGet<Character>(self);
        // Exit once the clock has reached the mark: an enforce during the skill moves it earlier.
        if (c && current >= before + after + 100) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }

private:
    // The swing-end event is sent and the position locked whether or not there is a row; only the
    // blow needs one. The arc is built from the playing row, the actions from the row chosen by
    // RowsFor.
    static void Swing(Frame& f, const ::SkillTableRow* row, const SkillRows& rows, EntityRef self) {
        f.Events().PlayerActionEvent(self, Sim::PlayerActionType::MinotaurSwingEnd);
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        if (row) {
            const FP angle = c->CurrentSkillAngle;
            const lockstep::Shape2D arc =
                ArcPolygons::GetArcPolygon(f, FP::FromRaw(row->MarkerSize.RawFP), FP::FromRaw(row->DistanceMax.RawFP));
            const std::vector<EntityRef> hits = HitEntities(f, PositionOf(f, self), angle, arc);
            // Built once before the loop, since the targets share the same actions.
            const std::vector<SkillAction> actions = EventActions(f, rows.Events, *c, 0);
            for (const EntityRef e : hits) {
                if (e == self || !f.TryGet<lockstep::Transform2D>(e)) continue;
                // Both characters are taken again for each target, as the actions on the one
                // before may have changed either.
                c = f.TryGet<Character>(self);
                Character* target = f.TryGet<Character>(e);
                if (!c || !target || !IsCollidable(f, *target, c)) continue;
                if (!actions.empty()) SkillScripts::ProcessSkillActions(f, *target, self, actions);
                // Shown at the target's position even when there were no actions to apply.
                Utilities::CreateEffect(f, kSwingHitEffect, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, self, false, false);
            }
        }
        if ((c = f.TryGet<Character>(self))) c->CurrentSkillPositionLock = true;
    }
};

RK_REGISTER_BUFF(Buff11000, 11000);
RK_REGISTER_BUFF(Buff11001, 11001);
RK_REGISTER_SKILL(Skill11001, kSkill1);
RK_REGISTER_SKILL(Skill11002, kSkill2);

}  // namespace Sim
