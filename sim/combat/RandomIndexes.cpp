/*
 * Shuffles an array that starts as the identity, and the returning overload only wraps the filling
 * one, so both consume the generator alike.
 */
#include "sim/combat/RandomIndexes.h"

#include <utility>

namespace Sim::Utilities {

std::vector<std::int32_t> GetRandomIndexes(lockstep::RNGSession& rng, std::int32_t count) {
    std::vector<std::int32_t> indexes;
    GetRandomIndexes(rng, count, indexes);
    return indexes;
}

void GetRandomIndexes(lockstep::RNGSession& rng, std::int32_t count, std::vector<std::int32_t>& indexes) {
    indexes.clear();
    if (count <= 0) return;
    indexes.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) indexes[static_cast<std::size_t>(i)] = i;
    for (std::int32_t i = 0; i < count; ++i) {
        // For a count of 4 the bounds are (0, 4), (1, 3), (2, 2) and (3, 1), so the last draw
        // picks a slot before i.
        const std::int32_t j = rng.Next(i, count - i);
        std::swap(indexes[static_cast<std::size_t>(i)], indexes[static_cast<std::size_t>(j)]);
    }
}

}  // namespace Sim::Utilities
