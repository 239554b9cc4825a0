/*
 * Turns requests for view effects into records of the globals' effect pool. The calls by name and
 * by buff both end in the first CreateEffect, which takes the next id, lets the pool drop one
 * timed-out record and adds the new one. The returned id is the handle for removing the effect
 * later.
 */
#include "sim/combat/EffectUtilities.h"

#include "sim/combat/EffectPool.h"
#include "sim/enums/Effect.h"

namespace Sim::Utilities {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

std::int32_t CreateEffect(Frame& f, std::int32_t type, EntityRef target, FPVector2 position, FP rotation, FP time,
                          EntityRef source, bool isBuffEffect, bool keepOnParentDestroyed) {
    _globals_& g = *f.Global();
    // A counter of 32766 gives 32767 and the next call gives 1; a counter of 0 or below also gives
    // 1, so the 16-bit cast below keeps the value.
    g.IncrementEffectId = (g.IncrementEffectId >= 1 && g.IncrementEffectId < kMaxEffectId) ? g.IncrementEffectId + 1 : 1;
    const std::int32_t id = g.IncrementEffectId;
    // Cleaning comes before adding: in a full ring it can free a slot that AddEffect would
    // otherwise gain by dropping the oldest record, even one still showing.
    Sim::CleanupTimeOutEffects(f, g.Effects);
    Sim::AddEffect(g.Effects, static_cast<std::int16_t>(id), type, position, rotation, g.ElapsedTime, time, source, target,
                   isBuffEffect, keepOnParentDestroyed);
    return id;
}

void CreateEffect(Frame& f, std::string_view typeString, EntityRef target, FPVector2 position, FP rotation, FP time,
                  EntityRef source, bool isBuffEffect) {
    const auto type = rk::EnumFromName<Enums::Effect>(typeString);
    if (!type) return;
    CreateEffect(f, static_cast<std::int32_t>(*type), target, position, rotation, time, source, isBuffEffect, false);
}

std::optional<std::int32_t> CreateEffectsFromBuff(Frame& f, EntityRef target, EntityRef source, NullableFP time,
                                                  std::int32_t effectType, std::int32_t startEffectType) {
    // A buff without a time passes 0, which DestroyedTime reads as Consts::EffectMaxTime.
    const FP t = time.HasValue() ? time.Value : FP::Zero;
    if (startEffectType != 0) CreateEffect(f, startEffectType, target, FPVector2{}, FP::Zero, t, source, false, false);
    if (effectType == 0) return std::nullopt;
    // The aura is flagged as a buff effect, so CleanupTimeOutEffects passes over it; the caller
    // needs the id for RemoveEffectsByBuff.
    return CreateEffect(f, effectType, target, FPVector2{}, FP::Zero, t, source, true, false);
}

void RemoveEffectsByBuff(Frame& f, const CharacterBuff& buff) { Sim::RemoveEffectsByBuff(f.Global()->Effects, buff); }

}  // namespace Sim::Utilities
