#pragma once
// Creating and removing the view effects of the globals' effect pool.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/CombatRecords.h"
#include "sim/model/Fields.h"
#include "sim/model/Frame.h"

namespace Sim::Utilities {

// The largest id an effect record holds: ids live in a signed 16-bit field.
inline constexpr std::int32_t kMaxEffectId = 32767;

// Records an effect in the globals' pool and returns its id. The id is the globals'
// IncrementEffectId after incrementing it; past kMaxEffectId the counter starts again at 1, so
// the id returned is the id stored, never 0 (which nothing can remove) and never negative (-1
// is a buff's "no effect"). Removes one timed-out effect first, then adds the record created now
// (the globals' ElapsedTime).
std::int32_t CreateEffect(Frame& f, std::int32_t type, lockstep::EntityRef target, lockstep::FPVector2 position,
                          lockstep::FP rotation, lockstep::FP time, lockstep::EntityRef source, bool isBuffEffect,
                          bool keepOnParentDestroyed);

// The same by the exact name of an Enums::Effect member (keepOnParentDestroyed false); a name
// that is no member creates nothing.
void CreateEffect(Frame& f, std::string_view typeString, lockstep::EntityRef target, lockstep::FPVector2 position,
                  lockstep::FP rotation, lockstep::FP time, lockstep::EntityRef source, bool isBuffEffect);

// A buff's effects, placed at (0, 0) with rotation 0 and the buff's time (0 when it has none):
// startEffectType first when not 0 (a plain effect), then effectType as the buff's aura. Returns
// the aura's id, or nothing when effectType is 0.
std::optional<std::int32_t> CreateEffectsFromBuff(Frame& f, lockstep::EntityRef target, lockstep::EntityRef source,
                                                  NullableFP time, std::int32_t effectType, std::int32_t startEffectType);

// Removes the effect that belongs to this buff entry from the globals' pool.
void RemoveEffectsByBuff(Frame& f, const CharacterBuff& buff);

}  // namespace Sim::Utilities
