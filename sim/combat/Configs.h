#pragma once
// The simulation's reader of the game's named constants (the Config table's raw fixed-point
// values) and the shield capacities derived from them.
//
// A match whose configuration lacks a key the simulation reads is refused by the match's start
// check; inside a tick a missing key (or a table not loaded) reads 0 with one error line per key,
// so a tick never throws for it.
#include <cstdint>
#include <string_view>

#include "platform/lockstep/FP.h"

namespace Sim::Configs {

lockstep::FP Get(std::string_view key);
// 0 for level 0 (or below); else ceil(Get("ShieldPoint_Grade" + level) x maxHp), saturated to
// the 32-bit range.
std::int32_t GetShieldValue(std::int32_t shieldLevel, std::int32_t maxHp);

}  // namespace Sim::Configs
