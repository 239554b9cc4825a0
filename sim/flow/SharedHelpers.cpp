// Spawn positions from a seed and the average pilot level (SharedHelpers.h).
#include "sim/flow/SharedHelpers.h"

#include <algorithm>
#include <cstdint>

#include "platform/lockstep/Random.h"
#include "platform/base/Scratch.h"
#include "sim/combat/PlayerOps.h"
#include "sim/combat/RandomIndexes.h"
#include "sim/model/Frame.h"

namespace Sim::Utilities {

std::vector<lockstep::FPVector2> GetRandomPositions(std::int32_t seed, std::span<const lockstep::FPVector2> positions,
                                                    std::int32_t count) {
    std::vector<lockstep::FPVector2> out;
    GetRandomPositions(seed, positions, count, out);
    return out;
}

// positions must not view out's own storage, since out is emptied before positions is read.
void GetRandomPositions(std::int32_t seed, std::span<const lockstep::FPVector2> positions, std::int32_t count,
                        std::vector<lockstep::FPVector2>& out) {
    out.clear();
    if (count <= 0 || positions.empty()) return;
    lockstep::RNGSession stream(seed);
    auto orderLease = rk::ThreadScratch<std::int32_t>().Borrow();
    const std::vector<std::int32_t>& order = *orderLease;
    GetRandomIndexes(stream, static_cast<std::int32_t>(positions.size()), *orderLease);
    // The test above has ruled out a negative count, so the cast cannot wrap. A count beyond the
    // list is cut to its size: 10 asked of 4 positions gives 4, with no position repeated to fill
    // up.
    const std::size_t n = std::min(static_cast<std::size_t>(count), order.size());
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(positions[static_cast<std::size_t>(order[i])]);
}

std::int32_t GetPlayerAveragePilotLevel(Frame& f) {
    std::int64_t sum = 0;
    std::int64_t count = 0;
    f.FilterWithoutCulling<Player>().Each([&](lockstep::EntityRef, Player* p) {
        const std::optional<PlayerRecord> config = GetPlayerConfig(f, *p);
        if (config && config->IsBot) return;
        sum += p->PilotLevel;
        ++count;
    });
    // Leaving here also keeps the division below from a zero divisor when the match has only bots.
    if (count == 0) return 1;
    const lockstep::FP average = lockstep::FP::FromInt64(sum) / lockstep::FP::FromInt64(count);
    std::int64_t result = average.AsLong();
    // Levels 3, 4, 4 give 11/3, whose low 16 bits are 0xAAAA, so 3 becomes 4; levels 2, 2, 3 give
    // 7/3 with 0x5555 and stay at 2.
    if ((average.RawValue & 0xFFFF) >= 0x8000) ++result;  // the fraction is at least one half
    return result < 2 ? 1 : static_cast<std::int32_t>(std::min<std::int64_t>(result, INT32_MAX));
}

std::int32_t CalculateHP(std::int32_t baseHp, lockstep::FP ratePerLevel, std::int32_t level) {
    if (level <= 1) return baseHp;
    // The kit's FP product (128-bit, cut to 16 fractional bits), walked until the value leaves
    // the 32-bit range (it then saturates) or reaches 0.
    using lockstep::Int128;
    // 2^48 is 2^32 in 16.16 form, already outside the result's range. Stopping there keeps the
    // next product inside 128 bits and ends the walk early for huge levels.
    constexpr Int128 kBound = Int128{1} << 48;
    Int128 v = static_cast<Int128>(baseHp) << 16;
    const Int128 step = static_cast<Int128>((lockstep::FP::One + ratePerLevel).RawValue);
    // With 1000 and raw 6553 the step is 72089: v goes from 65536000 to 72089000 to 79297239,
    // which is 1209.98 before the last cut.
    for (std::int32_t i = 1; i < level && v != 0 && v < kBound && v > -kBound; ++i) v = (v * step) >> 16;
    const Int128 whole = v >> 16;
    if (whole > INT32_MAX) return INT32_MAX;
    if (whole < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(whole);
}

}  // namespace Sim::Utilities
