#pragma once
// Match set-up: the Saja pilot's soul system runs only in matches that have a Saja player.
#include <string_view>

#include "sim/model/Frame.h"

namespace Sim::Utilities {

// The name the Saja soul system carries (SystemBase::Name); it lives with the pilot abilities,
// which this layer cannot include, so it is enabled by name.
inline constexpr std::string_view kSajaSoulSystemName = "Sim.SajaSoulSystem";

// When a player (in entity order) has pilot Saja (116), enables the Saja soul system once through
// SystemEnableSafely and stops looking. A match without that system is left as it is.
void CheckSajaPlayer(Frame& f);

}  // namespace Sim::Utilities
