// Adding, removing, cleansing and suspending the buffs of a Sim::Character (CharacterBuffs.h),
// and the operations on one buff entry (CharacterBuffOps.h).
//
// Every scan runs from the last entry to the first. Destroy hooks may change the character
// (even release its buff list, when a hook kills it), so after each hook the list is resolved
// again and the entry is taken again by its index: a released list ends the operation, an
// index that no longer exists is passed over.
#include "sim/combat/CharacterBuffs.h"

#include <cstdint>

#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/ReactingSystems.h"
#include "sim/model/SkillScript.h"
#include "tables/SkillTables.h"
#include "tables/BuffTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::FP;
using lockstep::HeapList;
using BT = Sim::CharacterBuffType;

const BuffTableRow* FindBuffRow(BT type) {
    const auto& table = Tables::Buff();
    const BuffTableRow* row = nullptr;
    if (!table || !table->TryGetById(static_cast<std::int32_t>(type), row)) return nullptr;
    return row;
}

namespace {

constexpr std::int32_t kKnockdownKeep = 0;
constexpr std::int32_t kKnockdownRemove = 1;
constexpr std::int32_t kKnockdownSuspend = 2;

void MarkRemoved(CharacterBuff& buff) { buff.Time = NullableFP(FP::Zero); }

// The effect id that an aura creation returned, as the entry stores it (ids stay within 16 bits).
std::int16_t StoredEffectId(std::int32_t id) { return static_cast<std::int16_t>(id); }

// Runs the destroy hook of the entry at index i (when its type has a behaviour). Returns false
// when the character's buff list is gone afterwards; cancel tells what the hook decided.
bool RunDestroyHook(Frame& f, Character& c, std::int32_t i, bool& cancel) {
    cancel = false;
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(c.BuffsPtr, buffs)) return false;
    CharacterBuff* buff = buffs.GetPointer(i);
    if (!buff) return true;
    if (const Buff* behaviour = Buff::Get(buff->Type)) behaviour->OnDestroy(f, *buff, c, cancel);
    return f.TryResolveList(c.BuffsPtr, buffs);
}

// Marks removed, after its destroy hook, each valid entry for which match holds, unless the hook
// cancels.
template <typename Match>
void RemoveWithHook(Frame& f, Character& c, Match&& match) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(c.BuffsPtr, buffs)) return;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        const CharacterBuff* buff = buffs.GetPointer(i);
        if (!buff || !buff->IsValid() || !match(*buff)) continue;
        bool cancel = false;
        if (!RunDestroyHook(f, c, i, cancel)) return;
        if (cancel) continue;
        if (CharacterBuff* after = buffs.GetPointer(i)) MarkRemoved(*after);
    }
}

}  // namespace

// ---- adding ----

CharacterBuff* AddBuff(Frame& f, Character& character, BT type, lockstep::EntityRef source, NullableFP time, FP value,
                       std::int32_t skillId, std::int32_t subValue, std::int32_t effectType) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return nullptr;

    if (const Player* player = f.TryGet<Player>(character.EntityRef)) {
        const Sim::PlayerBattleState state = player->BattleData.State;
        if (state != Sim::PlayerBattleState::Normal) {
            if (const BuffTableRow* row = FindBuffRow(type)) {
                if (!row->KnockdownApply) return nullptr;
                if (state == Sim::PlayerBattleState::PreKnockdown && row->KnockdownRemove == kKnockdownRemove) return nullptr;
            }
        }
    }

    if (buffs.Count() >= Character::MaxBuffCount) return nullptr;

    const auto effectId = Utilities::CreateEffectsFromBuff(f, character.EntityRef, source, time, effectType, 0);

    CharacterBuff entry;
    entry.EffectId = effectId ? StoredEffectId(*effectId) : std::int16_t{-1};
    entry.Type = type;
    entry.EffectType = effectType;
    entry.SkillID = skillId;
    entry.SubValue = subValue;
    entry.DisableByKnockdown = false;
    entry.IsActiveEffectDisplay = false;
    entry.UseCommonEffect = true;
    entry.SkillType = Sim::SkillType::Unknown;
    entry.Source = source;
    entry.Target = character.EntityRef;
    entry.FPSubValue = FP::Zero;
    entry.SubTime = FP::Zero;
    entry.Value = value;
    entry.Time = time;
    if (!buffs.Add(entry)) {
        // The frame heap is full: nothing is added, and the aura made for it goes too.
        if (effectId) RemoveEffectById(f.Global()->Effects, *effectId);
        return nullptr;
    }
    const std::int32_t index = buffs.Count() - 1;

    OnBuffAdded(f, character);
    f.Events().BuffAdded(source, character.EntityRef, type);

    // Leaving the skill may have run skill code that changed the list.
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return nullptr;
    CharacterBuff* added = buffs.GetPointer(index);
    return added && added->Type == type && added->Source == source ? added : nullptr;
}

void OnBuffAdded(Frame& f, Character& character) {
    if (IsStunned(f, character) && IsStunable(f, character) && character.CurrentSkillID != 0) {
        ExitSkill(f, character, Sim::ExitSkillCause::OtherCancel);
    }
}

void ExitSkill(Frame& f, Character& character, Sim::ExitSkillCause cause) {
    if (character.CurrentSkillID == 0) return;
    if (const Skill* script = Skill::Get(character.CurrentSkillID)) {
        const auto& table = Tables::Skill();
        const ::SkillTableRow* row = table ? (*table)[character.CurrentSkillGradeID] : nullptr;
        if (cause != Sim::ExitSkillCause::None) script->OnCancel(f, row, character, cause);
        script->OnExit(f, row, character);
    }
    character.CurrentSkillGradeID = 0;
    character.CurrentSkillID = 0;
    character.MoveSkillBeginFrame = 0;
    character.TraveledDistanceFromSkill = FP::Zero;
    character.CurrentSkillPositionLock = false;
    character.CurrentSkillRotationLock = false;
}

// ---- removing ----

void RemoveBuff(Frame& f, Character& character, BT type) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        CharacterBuff* buff = buffs.GetPointer(i);
        if (buff->IsValid() && buff->Type == type) MarkRemoved(*buff);
    }
}

void RemoveBuff(Frame& f, Character& character, BT type, lockstep::EntityRef source) {
    RemoveWithHook(f, character, [&](const CharacterBuff& b) { return b.Type == type && b.Source == source; });
}

void RemoveBuff(Frame& f, Character& character, BT type, lockstep::EntityRef source, std::int32_t skillId) {
    RemoveWithHook(f, character, [&](const CharacterBuff& b) { return b.Type == type && b.Source == source && b.SkillID == skillId; });
}

void RemoveBuff(Frame& f, Character& character, lockstep::EntityRef source, std::int32_t skillId) {
    RemoveWithHook(f, character, [&](const CharacterBuff& b) { return b.Source == source && b.SkillID == skillId; });
}

void RemoveAllBuffs(Frame& f, Character& character) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        bool cancel = false;
        if (!RunDestroyHook(f, character, i, cancel)) return;
        CharacterBuff* buff = buffs.GetPointer(i);
        if (!buff) continue;
        if (!cancel) MarkRemoved(*buff);
        Utilities::RemoveEffectsByBuff(f, *buff);
    }
}

// ---- cleansing ----

void Cleanse(Frame& f, Character& character) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        const CharacterBuff* buff = buffs.GetPointer(i);
        if (!buff || !buff->IsValid()) continue;
        const BuffTableRow* row = FindBuffRow(buff->Type);
        if (!row || !row->Cleansable) continue;
        bool cancel = false;
        if (!RunDestroyHook(f, character, i, cancel)) return;
        if (cancel) continue;
        const CharacterBuff* after = buffs.GetPointer(i);
        if (!after) continue;
        const lockstep::EntityRef source = after->Source;
        Utilities::RemoveEffectsByBuff(f, *after);
        buffs.RemoveAt(i);
        f.Events().CharacterImmuned(character.EntityRef, source);
    }
}

bool CanAddBuff(Frame& f, const Character& character, BT type, FP) {
    if (!IsBuffExists(f, character, BT::Cleanse)) return true;
    const BuffTableRow* row = FindBuffRow(type);
    return !(row && row->Cleansable);
}

// ---- knockdown ----

void SetBuffsOnBattleState(Frame& f, Character& character, Sim::PlayerBattleState state) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        CharacterBuff* buff = buffs.GetPointer(i);
        if (!buff) continue;
        if (state == Sim::PlayerBattleState::Normal) {
            if (buff->DisableByKnockdown.Value) CharacterBuffOps::SetEnableByKnockdown(f, *buff, true);
            continue;
        }
        const BuffTableRow* row = FindBuffRow(buff->Type);
        if (!row) continue;
        switch (row->KnockdownRemove) {
            case kKnockdownSuspend:
                CharacterBuffOps::SetEnableByKnockdown(f, *buff, false);
                break;
            case kKnockdownRemove:
                RemoveBuff(f, character, buff->Type);
                break;
            case kKnockdownKeep:
            default:
                break;
        }
    }
}

// ---- one entry ----

namespace CharacterBuffOps {

const BuffTableRow* GetRow(Frame&, const CharacterBuff& buff) { return FindBuffRow(buff.Type); }

void SetEnableByKnockdown(Frame& f, CharacterBuff& buff, bool enabled) {
    buff.DisableByKnockdown = !enabled;
    if (enabled) {
        const auto id = Utilities::CreateEffectsFromBuff(f, buff.Target, buff.Source, buff.Time, buff.EffectType, 0);
        if (id) buff.EffectId = StoredEffectId(*id);
    } else {
        Utilities::RemoveEffectsByBuff(f, buff);
    }
}

void SetDisableByKnockdown(Frame& f, CharacterBuff& buff, BT type) {
    if (buff.Source != buff.Target) return;
    const Player* player = f.TryGet<Player>(buff.Target);
    if (!player) return;
    const Sim::PlayerBattleState state = player->BattleData.State;
    if (state != Sim::PlayerBattleState::PreKnockdown && state != Sim::PlayerBattleState::Knockdown) return;
    const BuffTableRow* row = FindBuffRow(type);
    if (row && row->KnockdownRemove == kKnockdownSuspend) buff.DisableByKnockdown = true;
}

void SetEffectIdFromChangedBuff(Frame& f, CharacterBuff& buff, std::int32_t effectType, NullableFP time, std::int16_t& effectId) {
    RemoveEffectById(f.Global()->Effects, effectId);
    if (buff.DisableByKnockdown.Value) return;
    const auto id = Utilities::CreateEffectsFromBuff(f, buff.Target, buff.Source, time, effectType, 0);
    if (id) effectId = StoredEffectId(*id);
}

void ChangeBuff(Frame& f, CharacterBuff& buff, BT type, std::int32_t effectType, NullableFP time) {
    SetDisableByKnockdown(f, buff, type);
    std::int16_t effectId = buff.EffectId;
    SetEffectIdFromChangedBuff(f, buff, effectType, time, effectId);
    buff.EffectId = effectId;
    buff.Type = type;
    buff.EffectType = effectType;
    buff.Time = time;
}

void ChangeBuff(Frame& f, CharacterBuff& buff, BT type, std::int32_t effectType, NullableFP time, FP subTime,
                std::int32_t subValue) {
    ChangeBuff(f, buff, type, effectType, time);
    buff.SubTime = subTime;
    buff.SubValue = subValue;
}

void ChangeBuff(Frame& f, CharacterBuff& buff, BT type, std::int32_t effectType, NullableFP time, FP value) {
    ChangeBuff(f, buff, type, effectType, time);
    buff.Value = value;
}

}  // namespace CharacterBuffOps

// ---- the data model's hooks ----

void RegisterCombatHooks() { CharacterSystem::SetEndBuffsHook(&RemoveAllBuffs); }

namespace {
// Before main: every program that links the buff operations has the hooks in place.
[[maybe_unused]] const bool kCombatHooksRegistered = (RegisterCombatHooks(), true);
}  // namespace

}  // namespace Sim
