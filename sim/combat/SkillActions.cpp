// Skill actions and the skill time line (SkillActions.h).
#include "sim/combat/SkillActions.h"

#include <array>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "platform/lockstep/Physics2D.h"
#include "sim/combat/BuffRules.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterHealing.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerOps.h"
#include "sim/enums/Effect.h"
#include "sim/model/Frame.h"
#include "sim/model/PilotRobotBehaviours.h"
#include "sim/model/SimAssets.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::HeapList;
using BT = Sim::CharacterBuffType;
using ET = Sim::SkillEventType;

namespace {

constexpr FP kQuarter = FP::FromRaw(16384);
// Turns the value of a push or pull action into KnockbackPower.
constexpr FP kTen = FP(10);
// The attack state of the ticking stack lasts the delay and raw 1310 (about 0.02 s) more.
constexpr FP kAttackStateExtra = FP::FromRaw(1310);
constexpr std::int32_t kWerewolfHitEffect = static_cast<std::int32_t>(Enums::Effect::Werewolf_Skill02_Hit);
constexpr const char* kHookItemDropSound = "Pilots/sfx_hook_skill02_itemdrop";

// Rounded up to a whole number, saturated to the 32-bit range.
std::int32_t CeilInt(FP v) {
    // The shift rounds down, also for negative numbers, and any fraction then adds one: 2.25 gives
    // 2 + 1 = 3, and -2.25 gives -3 + 1 = -2. So the smallest positive fraction of damage or
    // healing still counts as 1.
    const std::int64_t whole = (v.RawValue >> 16) + ((v.RawValue & 0xFFFF) != 0 ? 1 : 0);
    if (whole > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (whole < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

template <typename Items>
const typename Items::value_type* At(const Items& values, std::size_t i) {
    // Null instead of an out-of-range read lets a table column that is too short count as unset.
    return i < values.size() ? &values[i] : nullptr;
}

bool IsType(const SkillAction& action, ET type) { return action.EventType == type; }

// The source of the actions as it is now (taken again after every call that may change it).
struct SourceView {
    // Each pointer is null when the source lacks that component or no longer exists, so the cases
    // in Apply test just the ones they use.
    Character* C = nullptr;
    Player* P = nullptr;
    Health* H = nullptr;
};
SourceView LookUp(Frame& f, EntityRef source) { return {f.TryGet<Character>(source), f.TryGet<Player>(source), f.TryGet<Health>(source)}; }

// Heals the source's character (nothing without one).
void HealSource(Frame& f, EntityRef source, std::int32_t amount) {
    if (Character* c = f.TryGet<Character>(source)) OnHealed(f, *c, source, amount, Sim::HealCause::Skill);
}

// Whether the target is out of reach of every action (no event).
bool IsOutOfReach(Frame& f, const Character& self) {
    if (self.IsDead) return true;
    // These states swallow the whole action list silently, while Invincible, tested later by the
    // caller, raises an event.
    if (IsBuffExists(f, self, BT::KunoichiPassiveActive) || IsBuffExists(f, self, BT::ReaperWraithForm)) return true;
    CharacterBuff* newbie = nullptr;
    return TryGetBuff(f, self, BT::NewbieResurrection, newbie) && newbie->SubValue > 0;
}

// The source hooks of one action: robot first, then pilot, each may change value.
void SourceHooks(Frame& f, EntityRef source, EntityRef target, const SkillAction& action, FP& value) {
    // Both components are looked up again for the second round, because the robot's hook may have
    // changed the source. The value is passed by reference, so the pilot's hook works on what the
    // robot's hook left.
    for (int side = 0; side < 2; ++side) {
        Character* c = f.TryGet<Character>(source);
        Player* p = f.TryGet<Player>(source);
        // A source that is no player, or is gone, leaves the value as it was.
        if (!c || !p) return;
        if (side == 0) Robots::Get(p->RobotType).OnSkillAffected(f, *c, *p, target, action, value);
        else Pilots::Get(p->PilotType).OnSkillAffected(f, *c, *p, target, action, value);
    }
}

// The value of the first Attack or HPPercentAttack of the list, and its type.
const SkillAction* FirstAttack(std::span<const SkillAction> actions) {
    for (const SkillAction& a : actions)
        if (IsType(a, ET::Attack) || IsType(a, ET::HPPercentAttack)) return &a;
    return nullptr;
}

// HookSkill2_TicktockStack: a stack on the target that counts hits; its first hit delays the
// stack, sets the attack state and (for a fighting source) drops a shield item near the source.
void TicktockStack(Frame& f, EntityRef selfRef, EntityRef source, const SkillAction& action, FP value) {
    Character* self = f.TryGet<Character>(selfRef);
    if (!self) return;
    CharacterBuff* stack = nullptr;
    // The first application only places the stack. The count and everything after it begin with
    // the next application while the stack is still there.
    if (!TryGetBuff(f, *self, BT::HookSkill2_TicktockStack, stack)) {
        AddBuff(f, *self, BT::HookSkill2_TicktockStack, source, action.BuffDuration, value, action.SkillID, 0, action.EffectType);
        return;
    }
    // Each further hit renews the duration, though the first counted one replaces it with the
    // delay below.
    stack->Time = action.BuffDuration;
    const std::int32_t before = stack->SubValue;
    // Added as unsigned, since signed overflow would be undefined.
    stack->SubValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(before) + 1u);
    if (before != 0) return;
    stack->Time = NullableFP(Pilots::kHookWDelayTime);
    // Copied before AddBuff, which may change the buff storage that the stack pointer leads into.
    const EntityRef stackSource = stack->Source;
    AddBuff(f, *self, BT::HookSkill2_AttackState, source, NullableFP(Pilots::kHookWDelayTime + kAttackStateExtra), value,
            action.SkillID, 0, 0);
    const Player* sourcePlayer = f.TryGet<Player>(source);
    if (!sourcePlayer || sourcePlayer->BattleData.State != Sim::PlayerBattleState::Normal) return;
    // The drop needs a player as its target too; other characters get the buffs alone.
    if (!f.Has<Player>(selfRef)) return;
    const lockstep::Transform2D* own = f.TryGet<lockstep::Transform2D>(selfRef);
    const lockstep::Transform2D* from = f.TryGet<lockstep::Transform2D>(stackSource);
    if (!own || !from) return;
    const FPVector2 at = from->Position;
    // This is the line from the stack's source to the target turned by a quarter: a source at (0,
    // 0) and a target at (0, 2) give (2, 0), normalised to (1, 0). Turning it by up to half a
    // circle then keeps the drop's direction within one half of the plane.
    const FPVector2 across = FPVector2(own->Position.Y - at.Y, at.X - own->Position.X).Normalized();
    // Drawn only after every early return. Moving the draw up would use a number from the shared
    // generator when nothing drops and shift all later draws.
    const FP turn = f.Global()->RngSession.Next(FP::Zero, FP::Pi);
    const FPVector2 d = FPVector2::Rotate(across, -turn);
    f.Events().PositionSoundEvent(kHookItemDropSound, NullableFPVector2(at));
    f.Signals().OnItemSpawn(at, Sim::ItemType::Shield, 1, NullableFPVector2(d * FP(3)));
}

// Applies one action whose value is known; self has a Sim::Health. Returns nothing: the caller
// takes self again afterwards.
void Apply(Frame& f, EntityRef selfRef, bool isTrain, EntityRef source, std::span<const SkillAction> actions, const SkillAction& action,
           FP value) {
    // Taken by reference number rather than passed in, because the hooks that ran just before may
    // have changed the target.
    Character* self = f.TryGet<Character>(selfRef);
    Health* health = f.TryGet<Health>(selfRef);
    if (!self || !health) return;
    const SourceView src = LookUp(f, source);
    switch (action.EventType) {
        case ET::Attack:
            OnDamaged(f, *self, source, CeilInt(value), action.SkillType);
            return;
        case ET::Heal:
            OnHealed(f, *self, source, CeilInt(value), Sim::HealCause::Skill);
            return;
        case ET::SourcePercentHeal:
            // Hitting a train gives the source nothing here, and the same holds for both shield
            // cases and for SourceHeal.
            if (isTrain || !src.C || !src.H) return;
            OnHealed(f, *src.C, source, CeilInt(FP(src.H->Max) * value), Sim::HealCause::Skill);
            return;
        case ET::SourceAttackDamagePercentHeal: {
            // The heal is based on the attack's table value in the same list, not on the damage
            // dealt or on the value the hooks changed. An Attack of 200 with a share of 0.25 heals
            // 50; an HPPercentAttack of 0.5 on a target with 1000 maximum health heals 0.5 * 1000
            // * 0.25 = 125. The target's maximum health counts there, not the source's.
            const SkillAction* attack = FirstAttack(actions);
            if (!attack || !src.C) return;
            const FP m = isTrain ? attack->RawValue : attack->Value;
            const FP amount = IsType(*attack, ET::HPPercentAttack) ? m * FP(health->Max) * value : m * value;
            HealSource(f, source, CeilInt(amount));
            return;
        }
        case ET::HPPercentAttack:
            OnDamaged(f, *self, source, CeilInt(FP(health->Max) * value), action.SkillType);
            return;
        case ET::LerpMoveSpeedDown: {
            // Only this source's slow is replaced; slows from others stay.
            RemoveBuff(f, *self, BT::LerpMoveSpeedDown, source);
            // Looked up again because removing a buff may have changed the character.
            self = f.TryGet<Character>(selfRef);
            if (!self) return;
            if (CharacterBuff* added =
                    AddBuff(f, *self, BT::LerpMoveSpeedDown, source, action.BuffDuration, value, action.SkillID, 0, action.EffectType)) {
                // Without a duration SubTime keeps what AddBuff gave it.
                if (action.BuffDuration.HasValue()) added->SubTime = action.BuffDuration.Value;
                added->FPSubValue = value;
            }
            return;
        }
        case ET::Knockback:
            if (self->Type != Sim::CharacterType::Normal) return;
            // Assigned, not added, so the last push wins, and a power reduced to zero also wipes
            // out an earlier push. A value of 2 under ReduceKnockback gives 2 * 0.25 * 10 = 5.
            self->KnockbackPower = Utilities::GetUp(action.CastAngle) * (GetCalculatedKnockbackPower(f, *self, value) * kTen);
            return;
        case ET::PullViaKnockback:
            if (self->Type != Sim::CharacterType::Normal || !f.Has<lockstep::Transform2D>(selfRef) || !src.C) return;
            // The direction comes from the source's current skill angle rather than the action's
            // CastAngle, and the power does not pass through GetCalculatedKnockbackPower.
            self->KnockbackPower = Utilities::GetUp(src.C->CurrentSkillAngle).Normalized() * (value * kTen);
            return;
        case ET::SourcePercentShieldHeal:
            if (isTrain || !src.C || !src.P || !src.H) return;
            OnShieldRecovery(f, *src.P, source, CeilInt(FP(src.H->Max) * value), true);
            return;
        case ET::SourcePercentCurrentShieldHeal:
            if (isTrain || !src.C || !src.P) return;
            // The share is taken from MaxShield, not from the shield the source has left.
            OnShieldRecovery(f, *src.P, source, CeilInt(FP(src.P->MaxShield) * value), true);
            return;
        case ET::TargetPercentHeal:
            if (!src.H) return;
            // The target is healed, but the percentage is of the source's maximum health. Unlike
            // the source heals, this one works on trains too.
            OnHealed(f, *self, source, CeilInt(FP(src.H->Max) * value), Sim::HealCause::Skill);
            return;
        case ET::SourceHeal:
            if (isTrain) return;
            HealSource(f, source, CeilInt(value));
            return;
        case ET::WerewolfMarkerActive: {
            // Checked before anything happens, as the mark is used up: the target loses it and the
            // source gains the speed, so a second hit without a new mark does nothing.
            if (!src.C || !IsBuffExists(f, *self, BT::WerewolfMark)) return;
            RemoveBuff(f, *self, BT::WerewolfMark);
            AddBuff(f, *src.C, BT::MoveSpeedUp, source, action.BuffDuration, value, action.SkillID, 0, action.EffectType);
            const lockstep::Transform2D* own = f.TryGet<lockstep::Transform2D>(selfRef);
            Utilities::CreateEffect(f, kWerewolfHitEffect, selfRef, own ? own->Position : FPVector2{}, FP::Zero, FP::Zero, source, false,
                                    false);
            return;
        }
        case ET::HookSkill2_TicktockStack:
            TicktockStack(f, selfRef, source, action, value);
            return;
        default: {
            // Any other event number is taken as a buff type with the same number, so a new plain
            // buff needs a table row and no case here. A number without a row is ignored.
            const auto type = static_cast<BT>(static_cast<std::int32_t>(action.EventType));
            if (!FindBuffRow(type)) return;
            // A unique buff replaces the one already there, whoever gave it. One that may not
            // overlap per source replaces only this source's own, so two sources can each keep one
            // on the target. The remaining buffs simply pile up.
            if (Utilities::IsBuffUnique(type)) {
                RemoveBuff(f, *self, type);
            } else if (!Utilities::IsBuffAllowOverlappingFromSameSource(type)) {
                RemoveBuff(f, *self, type, source);
                self = f.TryGet<Character>(selfRef);
                if (!self) return;
            }
            AddBuff(f, *self, type, source, action.BuffDuration, value, action.SkillID, 0, action.EffectType);
            return;
        }
    }
}

void LogMissing(const std::string& key, const std::string& message) { Diagnostics::LogErrorOnce(key, message); }

}  // namespace

// ---- building actions ----

namespace {

// Hands each action of the event row to `emit` in order; `emit` returns false to end early.
template <typename Emit>
void BuildSkillActions(const Character& character, const ::SkillEventTableRow* eventRow, std::int32_t skillId, std::int32_t level,
                       Sim::SkillType skillType, Emit&& emit) {
    if (!eventRow) return;
    const auto* levelValues = eventRow->GetValueLevel(level);
    if (!levelValues) {
        LogMissing(fmt::format("SkillActions.Level.{}", eventRow->EventID),
                   fmt::format("[Character.GetSkillActions] skill {} event {}: level {} is outside 0..20, no actions", skillId,
                              eventRow->EventID, level));
        return;
    }
    // The first column becomes RawValue whatever the skill's level, and ProcessSkillActions uses
    // it against trains. Damage to a train therefore does not grow with the level.
    const auto& level1 = eventRow->ValueLevel[0];
    const std::size_t n = eventRow->TypeID.size();
    // Not fatal: the line is logged and the loop goes on, with At supplying zero for what is
    // missing.
    if (eventRow->EffectType.size() < n || level1.size() < n || levelValues->size() < n || eventRow->BuffDuration.size() < n) {
        LogMissing(fmt::format("SkillActions.Columns.{}", eventRow->EventID),
                   fmt::format("[Character.GetSkillActions] event {}: a column is shorter than TypeID; the missing entries read 0",
                              eventRow->EventID));
    }
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t type = eventRow->TypeID[i];
        // Empty slots are skipped, so an action's place in the result can differ from its column
        // in the table.
        if (type == 0) continue;
        SkillAction a;
        const Enums::Effect* effect = At(eventRow->EffectType, i);
        a.EffectType = effect ? static_cast<std::int32_t>(*effect) : 0;
        a.SkillID = skillId;
        a.StartEffectType = 0;
        a.EventType = static_cast<ET>(type);
        a.SkillType = skillType;
        // Fixed when the action is built, so a knockback keeps this direction even if the
        // character's skill angle changes before the hit.
        a.CastAngle = character.CurrentSkillAngle;
        const Real* raw = At(level1, i);
        a.RawValue = raw ? RealExtension::ToFP(*raw) : FP::Zero;
        const Real* v = At(*levelValues, i);
        a.Value = v ? RealExtension::ToFP(*v) : FP::Zero;
        const Real* duration = At(eventRow->BuffDuration, i);
        // A duration of zero is left unset instead of being stored as a time of 0.
        if (duration && duration->RawFP >= 1) a.BuffDuration = NullableFP(RealExtension::ToFP(*duration));
        if (!emit(a)) return;
    }
}

}  // namespace

// Collects every action in a new vector; the overload below fills the caller's storage instead.
std::vector<SkillAction> GetSkillActions(const Character& character, const ::SkillEventTableRow* eventRow, std::int32_t skillId,
                                         std::int32_t level, Sim::SkillType skillType) {
    std::vector<SkillAction> actions;
    BuildSkillActions(character, eventRow, skillId, level, skillType, [&](const SkillAction& a) {
        actions.push_back(a);
        return true;
    });
    return actions;
}

// Actions that do not fit are dropped without a message. Only the first entries, as many as the
// returned count, are written, and the rest of the span keeps its old contents.
std::size_t GetSkillActions(const Character& character, const ::SkillEventTableRow* eventRow, std::int32_t skillId, std::int32_t level,
                            Sim::SkillType skillType, std::span<SkillAction> out) {
    std::size_t n = 0;
    BuildSkillActions(character, eventRow, skillId, level, skillType, [&](const SkillAction& a) {
        if (n == out.size()) return false;
        out[n++] = a;
        return true;
    });
    return n;
}

std::vector<SkillAction> GetSkillActions(const Character& character, const CharacterSkill& skill, std::int32_t eventRowIndex) {
    // Resolves in steps, from skill to row, then to event number, then to event row. A missing
    // link logs once under its own key and yields an empty list. The level passed on at the end is
    // the skill's own, also when the row is the grade 1 fallback.
    const ::SkillTableRow* row = GetRowWithFallback(skill);
    if (!row) {
        LogMissing(fmt::format("SkillActions.Row.{}", skill.GradeID()),
                   fmt::format("[Character.GetSkillActions] no Skill row for {} (nor its grade 1)", skill.GradeID()));
        return {};
    }
    if (eventRowIndex < 0 || static_cast<std::size_t>(eventRowIndex) >= row->Event.size()) {
        LogMissing(fmt::format("SkillActions.EventIndex.{}.{}", row->SkillGradeID, eventRowIndex),
                   fmt::format("[Character.GetSkillActions] Skill row {} has no event at index {}", row->SkillGradeID, eventRowIndex));
        return {};
    }
    const std::int32_t key = row->Event[static_cast<std::size_t>(eventRowIndex)];
    if (key <= 0) return {};  // the entry names no event
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? (*events)[key] : nullptr;
    if (!eventRow) {
        LogMissing(fmt::format("SkillActions.Event.{}", key),
                   fmt::format("[Character.GetSkillActions] Skill row {} names event {}, which the SkillEvent table lacks",
                              row->SkillGradeID, key));
        return {};
    }
    return GetSkillActions(character, eventRow, skill.ID, skill.Level, skill.Type);
}

void AddBuffToSkillActions(std::vector<SkillAction>& skillActions, Sim::CharacterBuffType type, NullableFP time, FP value,
                           std::int32_t effectType) {
    // An empty list has no first action to take the skill's id and type from, so nothing is added.
    if (skillActions.empty()) return;
    SkillAction a;
    a.EffectType = effectType;
    a.SkillID = skillActions.front().SkillID;
    a.StartEffectType = 0;
    // The reverse of the cast in Apply, whose default case turns the number back into the buff
    // type.
    a.EventType = static_cast<ET>(static_cast<std::int32_t>(type));
    a.SkillType = skillActions.front().SkillType;
    a.CastAngle = FP::Zero;
    // A train is given RawValue, so it would receive this buff with a strength of zero.
    a.RawValue = FP::Zero;
    a.Value = value;
    a.BuffDuration = time;
    skillActions.push_back(a);
}

// ---- applying actions ----

void ProcessSkillActions(Frame& f, Character& character, EntityRef source, std::span<const SkillAction> actions) {
    // Copied at once, because an action may change or remove the target and leave the character
    // reference dangling. The loop below works from this and looks the components up anew.
    const EntityRef selfRef = character.EntityRef;
    if (IsOutOfReach(f, character)) return;
    // One event answers the whole list here, whereas CharacterImmuned below is raised for each
    // refused action.
    if (IsBuffExists(f, character, BT::Invincible)) {
        f.Events().CharacterInvincibled(selfRef, source);
        return;
    }
    const bool isTrain = f.Has<Train>(selfRef);
    for (const SkillAction& action : actions) {
        if (action.EventType == ET::None) continue;
        FP value = isTrain ? action.RawValue : action.Value;
        // Runs before the immunity test, so the hooks also see actions that are then refused.
        SourceHooks(f, source, selfRef, action, value);
        Character* self = f.TryGet<Character>(selfRef);
        if (!self) return;
        if (!CanAddBuff(f, *self, static_cast<BT>(static_cast<std::int32_t>(action.EventType)))) {
            f.Events().CharacterImmuned(selfRef, source);
            continue;
        }
        // A target without health ends the list, since Apply needs that component even for actions
        // that only add a buff.
        if (!f.Has<Health>(selfRef)) return;
        Apply(f, selfRef, isTrain, source, actions, action, value);
        // An action may have removed the target; the remaining ones would have nothing to act on.
        if (!f.Has<Character>(selfRef)) return;
    }
}

void ProcessSkillActions(Frame& f, Character& character, EntityRef source, const SkillAction (&actions)[3]) {
    // The copy keeps the list steady if the caller's array lies in data that the actions change.
    const std::array<SkillAction, 3> copy{actions[0], actions[1], actions[2]};
    ProcessSkillActions(f, character, source, std::span<const SkillAction>(copy));
}

void ProcessSkillAction(Frame& f, Character& character, EntityRef source, SkillAction action) {
    // The parameter is taken by value, so the one-element span stays valid until the call returns.
    ProcessSkillActions(f, character, source, std::span<const SkillAction>(&action, 1));
}

FP GetCalculatedKnockbackPower(Frame& f, const Character& character, FP value) {
    // Full immunity is tested first, so it wins when ReduceKnockback is present as well.
    if (IsBuffExists(f, character, BT::IgnoreKnockback) || IsBuffExists(f, character, BT::Cleanse)) return FP::Zero;
    if (IsBuffExists(f, character, BT::ReduceKnockback)) return value * kQuarter;
    return value;
}

// ---- the skill time line ----

void EnterSkill(Frame& f, Character& character, CharacterSkill& characterSkill, FP angle, FP distance) {
    HeapList<EntityRef> affected;
    // The list is emptied so the new skill does not start with entities recorded during the last
    // one.
    if (f.TryResolveList(character.FireAffectedEntitiesPtr, affected)) affected.Clear();
    character.CurrentSkillID = characterSkill.ID;
    character.CurrentSkillGradeID = characterSkill.GradeID();
    character.CurrentSkillLevel = characterSkill.Level;
    character.CurrentSkillType = characterSkill.Type;
    character.CurrentSkillAngle = angle;
    character.CurrentSkillDistance = distance;
    // Starts one step before zero, so the first Update covers the span from -dt to 0 and an event
    // at 0 milliseconds is not missed. With a step of 0.05 that span is -50 to 0.
    character.CurrentSkillTime = -f.DeltaTime();
    // Looks up the exact grade, without the grade 1 fallback that building actions uses. The skill
    // is entered even when no row exists.
    const ::SkillTableRow* row = GetRow(characterSkill);
    if (!row) {
        LogMissing(fmt::format("SkillActions.EnterRow.{}", characterSkill.GradeID()),
                   fmt::format("[Character.EnterSkill] no Skill row for {}: not visible, cooldown kept", characterSkill.GradeID()));
    }
    character.CurrentSkillVisibleWhilePlaying = row && row->VisibleWhilePlaying;
    // The stored value is 1 whatever length the table gives; a table cooldown of zero or less
    // leaves the field unchanged.
    if (row && RealExtension::ToFP(row->Cooldown) > FP::Zero) characterSkill.Cooldown = FP::One;
}

void Update(Frame& f, Character& character) {
    if (!IsSkillPlaying(character)) return;
    // Kept because the script may remove the character, after which the reference could no longer
    // be read.
    const EntityRef selfRef = character.EntityRef;
    const FP dt = f.DeltaTime();
    if (const Skill* script = Skill::Get(character.CurrentSkillID)) {
        const auto& table = Tables::Skill();
        // Null when the table or the row is missing, and the script is still called, so OnUpdate
        // has to cope with a null row.
        const ::SkillTableRow* row = table ? (*table)[character.CurrentSkillGradeID] : nullptr;
        // Both ends are converted from the running time rather than by adding a rounded step. One
        // tick's end is thus the next tick's start, and no millisecond is skipped or handled twice
        // while the time advances normally.
        const std::int32_t previous = Utilities::ToMilliseconds(character.CurrentSkillTime);
        const std::int32_t current = Utilities::ToMilliseconds(character.CurrentSkillTime + dt);
        script->OnUpdate(f, row, character, previous, current);
    }
    // Advanced after the script has run, also when the skill has no script, and only if the
    // character still exists. A time set by the script gets this step added on top.
    if (Character* self = f.TryGet<Character>(selfRef)) self->CurrentSkillTime += dt;
}

}  // namespace Sim
