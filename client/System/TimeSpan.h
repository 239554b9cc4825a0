#pragma once
// A signed span of time in ticks of 100 ns, with the parts and totals the duration texts use.
// Parts truncate toward zero and carry the span's sign, so -90 s has Minutes -1 and Seconds -30.
#include <cmath>
#include <cstdint>
#include <limits>

#include "tables/DateTime.h"

struct TimeSpan {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    std::int64_t ticks = 0;

    static constexpr TimeSpan FromTicks(std::int64_t t) { return TimeSpan{t}; }
    static constexpr TimeSpan FromHours(std::int64_t h, std::int64_t m = 0, std::int64_t s = 0) {
        return TimeSpan{h * TicksPerHour + m * TicksPerMinute + s * TicksPerSecond};
    }
    // Seconds rounded to the nearest millisecond (halves away from zero). A value past the
    // range of a span is clamped to its end, and a value that is not a number reads as zero.
    static TimeSpan FromSeconds(double seconds) {
        if (std::isnan(seconds)) return {};
        constexpr double kMaxMilliseconds = static_cast<double>(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond);
        const double ms = seconds * 1000.0 + (seconds >= 0 ? 0.5 : -0.5);
        if (ms >= kMaxMilliseconds) return TimeSpan{std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond * TicksPerMillisecond};
        if (ms <= -kMaxMilliseconds) return TimeSpan{-(std::numeric_limits<std::int64_t>::max() / TicksPerMillisecond) * TicksPerMillisecond};
        return TimeSpan{static_cast<std::int64_t>(ms) * TicksPerMillisecond};
    }
    // to - from, on the dates' UTC instants.
    static TimeSpan Between(const rk::tables::DateTime& from, const rk::tables::DateTime& to) {
        return TimeSpan{to.UtcTicks() - from.UtcTicks()};
    }

    constexpr std::int32_t Days() const { return static_cast<std::int32_t>(ticks / TicksPerDay); }
    constexpr std::int32_t Hours() const { return static_cast<std::int32_t>(ticks / TicksPerHour % 24); }
    constexpr std::int32_t Minutes() const { return static_cast<std::int32_t>(ticks / TicksPerMinute % 60); }
    constexpr std::int32_t Seconds() const { return static_cast<std::int32_t>(ticks / TicksPerSecond % 60); }
    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
};
