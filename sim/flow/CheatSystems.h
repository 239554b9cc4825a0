#pragma once
// The cheat system (present only when the configuration enables cheats), completing the data
// model's Sim::CheatSystem (damage trackers for every player, fed by OnCharacterDamaged); list
// name "Sim.CheatSystem". The cheat commands' execution comes with the cheat rules.
#include "sim/model/ReactingSystems.h"

namespace Sim::Flow {

class CheatSystem : public Sim::CheatSystem {};

}  // namespace Sim::Flow
