#pragma once
// A random order of indexes, drawn from the frame's generator (spawn and drop-point choices).
#include <cstdint>
#include <vector>

#include "platform/lockstep/Random.h"

namespace Sim::Utilities {

// A permutation of 0 .. count - 1: starting from the identity, for i = 0 .. count - 1 one draw
// j = rng.Next(i, count - i) (the generator orders the bounds; equal bounds give i and still
// draw), then elements i and j swap. Exactly count draws; a count of 0 or less gives an empty
// array and draws nothing.
std::vector<std::int32_t> GetRandomIndexes(lockstep::RNGSession& rng, std::int32_t count);
// The same into `out` (its contents replaced), a list the caller keeps.
void GetRandomIndexes(lockstep::RNGSession& rng, std::int32_t count, std::vector<std::int32_t>& out);

}  // namespace Sim::Utilities
