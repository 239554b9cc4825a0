// Adding, removing, cleansing and suspending the buffs of a Sim::Character (CharacterBuffs.h),
// and the operations on one buff entry (CharacterBuffOps.h).
//
// Every scan runs from the last entry to the first. Destroy hooks may change the character
// (even release its buff list, when a hook kills it, or take entries out, when it cleanses), so
// after each hook the owner, the list and the entry are taken again by the entry's identity
// (BuffEntryRef.h): a released list ends the operation, an entry taken out is passed over.
#include "sim/combat/CharacterBuffs.h"

#include <algorithm>
#include <cstdint>

#include "sim/combat/BuffBehaviours.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSystemUpdate.h"
#include "sim/combat/EffectPool.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/SightRules.h"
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

// Runs the destroy hook of the entry that ref names (when its type has a behaviour). Returns the
// owner afterwards, or null when the owner or its list is gone; cancel tells what the hook
// decided.
Character* RunDestroyHook(Frame& f, Character& c, const BuffEntryRef& ref, bool& cancel) {
    cancel = false;
    if (CharacterBuff* buff = ref.Get(f)) {
        if (const Buff* behaviour = Buff::Get(buff->Type)) behaviour->OnDestroy(f, *buff, c, cancel);
    }
    HeapList<CharacterBuff> buffs;
    return ref.TryGetList(f, buffs) ? ref.Owner(f) : nullptr;
}

// Scans the list from the last entry to the first; for each entry that select holds for, runs
// its destroy hook and then act(entry taken again, owner, cancel) unless the entry is gone. The
// scan goes on below the entry's position as it is after the hook, and ends when the owner or
// its list is gone.
template <typename Select, typename Act>
void ScanWithHook(Frame& f, Character& character, Select&& select, Act&& act) {
    HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return;
    Character* owner = &character;
    for (std::int32_t i = buffs.Count() - 1; i >= 0;) {
        const CharacterBuff* buff = buffs.GetPointer(i);
        if (!buff || !select(*buff)) {
            --i;
            continue;
        }
        const BuffEntryRef ref(f, *owner, i);
        bool cancel = false;
        owner = RunDestroyHook(f, *owner, ref, cancel);
        if (!owner || !ref.TryGetList(f, buffs)) return;
        if (CharacterBuff* after = ref.Get(f)) act(*after, *owner, buffs, ref.Index(), cancel);
        i = std::min(ref.Index(), buffs.Count()) - 1;
    }
}

// Marks removed, after its destroy hook, each valid entry for which match holds, unless the hook
// cancels.
template <typename Match>
void RemoveWithHook(Frame& f, Character& c, Match&& match) {
    ScanWithHook(
        f, c, [&](const CharacterBuff& b) { return b.IsValid() && match(b); },
        [](CharacterBuff& b, Character&, HeapList<CharacterBuff>&, std::int32_t, bool cancel) {
            if (!cancel) MarkRemoved(b);
        });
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
    // Leaving the skill may run skill code that changes the list: the new entry is taken again
    // by its identity afterwards.
    const BuffEntryRef added(f, character, buffs.Count() - 1);
    const lockstep::EntityRef owner = character.EntityRef;
    OnBuffAdded(f, character);
    f.Events().BuffAdded(source, owner, type);
    return added.Get(f);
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
    ScanWithHook(
        f, character, [](const CharacterBuff&) { return true; },
        [&f](CharacterBuff& b, Character&, HeapList<CharacterBuff>&, std::int32_t, bool cancel) {
            if (!cancel) MarkRemoved(b);
            Utilities::RemoveEffectsByBuff(f, b);
        });
}

// ---- cleansing ----

void Cleanse(Frame& f, Character& character) {
    ScanWithHook(
        f, character,
        [](const CharacterBuff& b) {
            if (!b.IsValid()) return false;
            const BuffTableRow* row = FindBuffRow(b.Type);
            return row && row->Cleansable;
        },
        [&f](CharacterBuff& b, Character& owner, HeapList<CharacterBuff>& buffs, std::int32_t index, bool cancel) {
            if (cancel) return;
            const lockstep::EntityRef source = b.Source;
            Utilities::RemoveEffectsByBuff(f, b);
            RemoveBuffAt(f, buffs, index);
            f.Events().CharacterImmuned(owner.EntityRef, source);
        });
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

void RegisterCombatHooks() {
    CharacterSystem::SetEndBuffsHook(&RemoveAllBuffs);
    RegisterSightHooks();
    // The shared buff behaviours register themselves in objects nothing else refers to; this
    // keeps them in every program that links these operations.
    LinkBuffBehaviours();
    CharacterSystem::SetUpdateHook(&CharacterSystemUpdate);
    // Each enabled entry's per-tick work is its type's behaviour.
    SetBuffUpdateHook([](Frame& f, CharacterBuff& buff, Character& character) {
        if (const Buff* behaviour = Buff::Get(buff.Type)) behaviour->OnUpdate(f, buff, character);
    });
}

namespace {
// Before main: every program that links the buff operations has the hooks in place.
[[maybe_unused]] const bool kCombatHooksRegistered = (RegisterCombatHooks(), true);
}  // namespace

}  // namespace Sim
