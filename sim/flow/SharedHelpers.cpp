// Spawn positions from a seed and the average pilot level (SharedHelpers.h).
#include "sim/flow/SharedHelpers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/lockstep/Random.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/RandomIndexes.h"
#include "sim/model/Frame.h"

namespace Sim::Utilities {

std::vector<lockstep::FPVector2> GetRandomPositions(std::int32_t seed, std::span<const lockstep::FPVector2> positions,
                                                    std::int32_t count) {
    std::vector<lockstep::FPVector2> out;
    if (count <= 0 || positions.empty()) return out;
    lockstep::RNGSession stream(seed);
    const std::vector<std::int32_t> order = GetRandomIndexes(stream, static_cast<std::int32_t>(positions.size()));
    const std::size_t n = std::min(static_cast<std::size_t>(count), order.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(positions[static_cast<std::size_t>(order[i])]);
    return out;
}

std::int32_t GetPlayerAveragePilotLevel(Frame& f) {
    std::int64_t sum = 0;
    std::int64_t count = 0;
    f.FilterWithoutCulling<Player>().Each([&](lockstep::EntityRef, Player* p) {
        const RuntimeConfig::Player* config = GetPlayerConfig(f, *p);
        if (config && config->IsBot) return;
        sum += p->PilotLevel;
        ++count;
    });
    if (count == 0) return 1;
    const lockstep::FP average = lockstep::FP::FromInt64(sum) / lockstep::FP::FromInt64(count);
    std::int64_t result = average.AsLong();
    if ((average.RawValue & 0xFFFF) >= 0x8000) ++result;  // the fraction is at least one half
    return result < 2 ? 1 : static_cast<std::int32_t>(std::min<std::int64_t>(result, INT32_MAX));
}

std::int32_t CalculateHP(std::int32_t baseHp, lockstep::FP ratePerLevel, std::int32_t level) {
    if (level <= 1) return baseHp;
    using lockstep::Int128;
    constexpr Int128 kBound = Int128{1} << 62;  // past the 32-bit range; v x step stays in 128 bits
    const Int128 step = static_cast<Int128>((lockstep::FP::One + ratePerLevel).RawValue);
    Int128 v = static_cast<Int128>(baseHp) << 16;
    for (std::int32_t i = 1; i < level && v != 0; ++i) {
        v = (v * step) >> 16;
        if (v > kBound) v = kBound;
        if (v < -kBound) v = -kBound;
    }
    const Int128 whole = v >> 16;
    if (whole > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (whole < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(whole);
}

}  // namespace Sim::Utilities
