#pragma once
// Every gain of hit points of a Sim::Character, the killer's reward, and the buff-derived shield
// recovery multiplier (CharacterHealing.cpp).
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

// The power stone 203 buff type: no behaviour, only its bonus to healing and shield recovery.
inline constexpr Sim::CharacterBuffType kPowerStone203 = static_cast<Sim::CharacterBuffType>(2000203);

// Without a Sim::Health nothing. With a buff list the value is scaled by
// max(1 + 0.2 (any valid stone 203) - the largest valid ReduceHealing value, raw 6553), rounded
// to nearest. Below Max: CharacterHealed (Value min(Max - Current, value), CurrentHealth before),
// then for a player: in Knockdown the call ends (no hit points), otherwise its pilot's OnHealed.
// Then Current = min(Current + value, Max).
void OnHealed(Frame& f, Character& character, lockstep::EntityRef source, std::int32_t value, Sim::HealCause cause);

// Called on the victim with the killer's character: a killer with a Sim::Health and a valid
// RestoreHealthFromKill entry (the last added) is healed by floor(Max x its Value) (source the
// victim, cause Skill); then, with a 2D transform, effect 8 at the killer's position.
void RestoreHealthFromKill(Frame& f, const Character& victim, Character& killer);

// 1.0, + raw 13107 per valid stone 203 entry, + each valid IncreasingShieldRecover value,
// - each valid DecreasingShieldRecover value (first to last); at least 0.
lockstep::FP GetCalculatedShieldRecoveryMultiplier(Frame& f, const Character& character);

}  // namespace Sim
