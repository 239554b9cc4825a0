#pragma once
// The lock-step session parameters every device of a match uses: 30 ticks per second, a rollback
// window of 15 ticks, fixed-size input, time correction at 2 ticks per second, an input delay
// between 1 and 15 ticks, and each input sent twice (its tick's message and the next).
#include <cstdint>

#include "platform/lockstep/Runner.h"

namespace Sim {

struct DeterministicConfig {
    std::int32_t UpdateFPS = 30;
    std::int32_t RollbackWindow = 15;
    bool InputFixedSize = true;
    std::int32_t TimeCorrectionRate = 2;
    std::int32_t MinInputDelay = 1;
    std::int32_t MaxInputDelay = 15;
    std::int32_t InputRedundancy = 2;

    // A new record with the values above.
    static DeterministicConfig Get();
    // The kit's session settings of these values (the input delay starts at its least, adaptive).
    lockstep::SessionSettings ToSessionSettings(std::int32_t playerCount) const;
};

}  // namespace Sim
