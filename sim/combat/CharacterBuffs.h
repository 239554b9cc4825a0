#pragma once
// Adding, removing, cleansing and knockdown suspension of the buffs of a Sim::Character, and
// leaving the skill it plays. Free functions taking the character (CharacterBuffs.cpp); the
// operations on one buff entry are in CharacterBuffOps.h.
//
// Removing never takes an entry out of the list: it marks it removed (Time 0) for the character
// system to collect, which runs the destroy hook once more. Only Cleanse takes entries out at
// once. Without a buff list every operation does nothing (AddBuff: null). Destroy hooks are the
// behaviours' OnDestroy (sim/model/BuffBehaviour.h); a hook that cancels keeps its entry as it
// was. The most entries a list holds is Character::MaxBuffCount.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

// Appends a new entry and returns it (a pointer into the list, usable until the list next
// changes), with the aura of effectType created as a buff effect (EffectId -1 when effectType
// is 0). Null, adding nothing, without a list, with a full list, or when the owner's player is
// out of the Normal battle state and the type's row refuses it (KnockdownApply false; in
// PreKnockdown also KnockdownRemove 1; a type without a row is never refused). Looks for no
// existing entry: stacking is the caller's rule. Then cancels the owner's skill when a stun now
// holds it (OnBuffAdded) and raises BuffAdded.
CharacterBuff* AddBuff(Frame& f, Character& character, Sim::CharacterBuffType type, lockstep::EntityRef source, NullableFP time,
                       lockstep::FP value, std::int32_t skillId, std::int32_t subValue, std::int32_t effectType);
// Marks the valid entries of type removed; no destroy hook.
void RemoveBuff(Frame& f, Character& character, Sim::CharacterBuffType type);
// Marks the valid entries of type from source removed, each after its destroy hook.
void RemoveBuff(Frame& f, Character& character, Sim::CharacterBuffType type, lockstep::EntityRef source);
// The same, also of skillId.
void RemoveBuff(Frame& f, Character& character, Sim::CharacterBuffType type, lockstep::EntityRef source, std::int32_t skillId);
// The valid entries of any type from source of skillId, each after its destroy hook.
void RemoveBuff(Frame& f, Character& character, lockstep::EntityRef source, std::int32_t skillId);
// Every entry, valid or not: destroy hook, marked removed unless cancelled, and its effect
// removed from the pool whatever the hook decided.
void RemoveAllBuffs(Frame& f, Character& character);
// Every valid entry whose type's row is Cleansable: destroy hook; unless cancelled its effect is
// removed, it is taken out of the list at once and CharacterImmuned (owner, the entry's Source)
// is raised.
void Cleanse(Frame& f, Character& character);
// False exactly when the character holds a valid Cleanse buff and type's row is Cleansable.
// value is not used.
bool CanAddBuff(Frame& f, const Character& character, Sim::CharacterBuffType type, lockstep::FP value = lockstep::FP::Zero);
// Called when the owner's player enters Normal (every suspended entry is resumed with a new
// aura) or another state (by the type's row: KnockdownRemove 2 suspends the entry, 1 removes
// the valid entries of its type without hook, 0 keeps it). Last to first.
void SetBuffsOnBattleState(Frame& f, Character& character, Sim::PlayerBattleState state);
// After an entry was added: a character that is now stunned (any stun, not only the new one),
// can be stunned and plays a skill leaves it (ExitSkill, OtherCancel).
void OnBuffAdded(Frame& f, Character& character);
// Ends the skill being played: nothing while none plays; otherwise the skill's script (when one
// is registered) gets OnCancel for a cause other than None, then OnExit, both with the skill's
// row (null when missing), and the skill's id, grade id, moving-skill frame and distance and
// the position and rotation locks are cleared.
void ExitSkill(Frame& f, Character& character, Sim::ExitSkillCause cause);

// Registers the combat rules that the data model's reactions run (removing a character ends
// its buffs: RemoveAllBuffs, as CharacterSystem's hook). Runs by itself during static
// initialisation of every program that links these operations; calling it again changes
// nothing.
void RegisterCombatHooks();

}  // namespace Sim
