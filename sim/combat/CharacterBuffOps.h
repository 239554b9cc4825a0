#pragma once
// Operations on one buff entry (Sim::CharacterBuff): its table row, suspending and resuming it
// for a knockdown, and turning it into another type in place (the pilot and robot behaviours
// do that). Defined in CharacterBuffs.cpp with the character's buff operations.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "sim/enums/CharacterBuffType.h"
#include "sim/model/CombatRecords.h"
#include "sim/model/Fields.h"

struct BuffTableRow;

namespace Sim {

class Frame;

// The Buff table's row of type; null before the tables load or when the table has no such row.
const BuffTableRow* FindBuffRow(Sim::CharacterBuffType type);

namespace CharacterBuffOps {

// The Buff table's row of the entry's type, or null.
const BuffTableRow* GetRow(Frame& f, const CharacterBuff& buff);

// DisableByKnockdown = !enabled. Enabling creates the aura anew (the entry's Target and Source,
// its remaining time or 0, its EffectType) and keeps the new id when one was created; disabling
// removes the effect EffectId from the pool. The entry's time is not touched.
void SetEnableByKnockdown(Frame& f, CharacterBuff& buff, bool enabled);

// Suspends a self-given entry (Source = Target) whose owner's player is knocked down
// (PreKnockdown or Knockdown) when type's row has KnockdownRemove 2; otherwise changes nothing.
void SetDisableByKnockdown(Frame& f, CharacterBuff& buff, Sim::CharacterBuffType type);

// Removes the effect effectId; unless the entry is suspended, creates effectType's aura (the
// entry's Target and Source, time or 0) and stores its id in effectId. When none is created
// effectId keeps the old id.
void SetEffectIdFromChangedBuff(Frame& f, CharacterBuff& buff, std::int32_t effectType, NullableFP time, std::int16_t& effectId);

// Turns the entry into another type in place: SetDisableByKnockdown for the new type, then the
// effect (SetEffectIdFromChangedBuff on EffectId), then Type, EffectType and Time; the longer
// forms also set SubTime and SubValue, or Value.
void ChangeBuff(Frame& f, CharacterBuff& buff, Sim::CharacterBuffType type, std::int32_t effectType, NullableFP time);
void ChangeBuff(Frame& f, CharacterBuff& buff, Sim::CharacterBuffType type, std::int32_t effectType, NullableFP time,
                lockstep::FP subTime, std::int32_t subValue);
void ChangeBuff(Frame& f, CharacterBuff& buff, Sim::CharacterBuffType type, std::int32_t effectType, NullableFP time,
                lockstep::FP value);

}  // namespace CharacterBuffOps

}  // namespace Sim
