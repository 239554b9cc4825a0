#pragma once
// Turning a local clock reading into an instant: which zone offset applies to the reading itself.
// Times are counted in 100 ns ticks from 0001-01-01 (the calendar of CivilDate.h).
#include <algorithm>
#include <cstdint>

namespace rk {

inline constexpr std::int64_t kLocalTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kLocalTicksPerDay = kLocalTicksPerSecond * 86'400;

// The C library's offset (in ticks) of the device's zone at a UTC instant given in ticks;
// 0 when the library cannot convert it.
std::int64_t SystemZoneOffsetAtUtc(std::int64_t utcTicks);

// The offset whose instant reads as the local time localTicks, given the zone's offset at any
// UTC instant. Candidates: the offsets in force a day before the reading, at it and a day after
// (no zone is more than 14 hours off UTC, so the change that matters lies inside that window);
// an offset fits when the instant it gives has that offset itself. In the hour a change repeats
// two fit, in the hour it skips none does: both take the smaller offset, standard time wherever
// daylight saving adds time.
template <class OffsetAtUtc>
std::int64_t OffsetOfLocalReading(std::int64_t localTicks, OffsetAtUtc&& offsetAtUtc) {
    const std::int64_t candidates[] = {offsetAtUtc(localTicks - kLocalTicksPerDay), offsetAtUtc(localTicks),
                                       offsetAtUtc(localTicks + kLocalTicksPerDay)};
    std::int64_t fitting = 0;
    bool anyFits = false;
    std::int64_t smallest = candidates[0];
    for (const std::int64_t c : candidates) {
        smallest = std::min(smallest, c);
        if (offsetAtUtc(localTicks - c) != c) continue;
        fitting = anyFits ? std::min(fitting, c) : c;
        anyFits = true;
    }
    return anyFits ? fitting : smallest;
}

}  // namespace rk
