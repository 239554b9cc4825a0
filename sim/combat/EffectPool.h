#pragma once
// The effect ring's operations (Sim::EffectPool in the globals) and an effect's lifetime. The
// simulation only adds, removes and expires records; the match view walks them (ForEach).
// Allocation-free; slots are taken modulo the ring's capacity and Count is clamped wherever the
// ring is walked, so a block restored from damaged bytes cannot index outside it.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/CombatRecords.h"

namespace Sim {

class Frame;

// The effect's CreatedTime plus its Time; a Time of at most raw 64 stands for
// Consts::EffectMaxTime.
lockstep::FP DestroyedTime(const Effect& effect);
// The globals' ElapsedTime has reached DestroyedTime (the view hides the effect from then).
bool IsTimeOut(const Frame& f, const Effect& effect);

// Writes a record at WriteIndex; a full ring first drops its oldest record.
void AddEffect(EffectPool& pool, std::int16_t effectId, std::int32_t effectType, lockstep::FPVector2 position, lockstep::FP rotation,
               lockstep::FP createdTime, lockstep::FP time, lockstep::EntityRef source, lockstep::EntityRef target, bool isBuffEffect,
               bool keepOnParentDestroyed);
// Removes the oldest record with this id by moving the oldest record into its slot (the order of
// the rest changes; no gap is left). Id 0, or an id not in the ring, changes nothing.
void RemoveEffectById(EffectPool& pool, std::int32_t effectId);
// The record of the buff entry's EffectId.
void RemoveEffectsByBuff(EffectPool& pool, const CharacterBuff& buff);
// Removes the oldest record of this type from this source; only that one.
void RemoveEffectByType(EffectPool& pool, std::int32_t effectType, lockstep::EntityRef source);
// Removes the oldest record that is not a buff effect and is at least Consts::EffectMaxTime old
// (its own Time is not consulted): at most one record per call.
void CleanupTimeOutEffects(const Frame& f, EffectPool& pool);
// Calls callback with a copy of each record in use, oldest first; an empty callback is skipped.
void ForEach(const EffectPool& pool, const EffectPool::EffectCallbackDelegate& callback);

}  // namespace Sim
