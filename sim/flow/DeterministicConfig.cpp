// The lock-step session parameters (DeterministicConfig.h).
#include "sim/flow/DeterministicConfig.h"

namespace Sim {

// Supplies the default session parameters and translates them into the settings the lock-step kit
// takes, with the player count given by the caller.
DeterministicConfig DeterministicConfig::Get() { return DeterministicConfig{}; }

lockstep::SessionSettings DeterministicConfig::ToSessionSettings(std::int32_t playerCount) const {
    lockstep::SessionSettings s;
    s.TicksPerSecond = UpdateFPS;
    s.RollbackWindow = RollbackWindow;
    s.InputDelay = MinInputDelay;
    // True for the defaults, since 1 is below 15; equal bounds would turn adaptation off.
    s.AdaptiveInputDelay = MinInputDelay < MaxInputDelay;
    s.TimeCorrectionRate = TimeCorrectionRate;
    s.InputRedundancy = InputRedundancy;
    s.PlayerCount = playerCount;
    return s;
}

}  // namespace Sim
