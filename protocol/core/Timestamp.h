#pragma once
// The protocol's date and time: ticks of 100 ns since 0001-01-01 00:00:00 (proleptic
// Gregorian, the range 0001-01-01 to 9999-12-31) and a kind. The default value is the smallest
// date-time with no zone, which every message and record constructor leaves in its timestamp
// members. Local values are converted to UTC on the wire through the installed local-zone
// provider; decoded values are always UTC.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rk::proto {

enum class TimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct Timestamp {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;
    TimeKind kind = TimeKind::Unspecified;

    // A UTC value from a civil date and time (no range check beyond the civil fields).
    static Timestamp Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         std::int64_t subSecondTicks = 0);
    // The UTC instant of the value: Local values go through the local-zone provider.
    std::int64_t UtcTicks() const;

    // "yyyy-MM-ddTHH:mm:ss[.fffffff]" plus "Z" for UTC values (and Local values, shown as their
    // UTC instant). Parse accepts the same forms; a "Z" gives a UTC value, none an unspecified one.
    std::string ToIsoString() const;
    static std::optional<Timestamp> ParseIso(std::string_view text);

    static std::int64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second);

    // Equal when the readings are equal, whatever the kinds (a decoded value is UTC, a fresh one
    // has no zone).
    friend bool operator==(const Timestamp& a, const Timestamp& b) { return a.ticks == b.ticks; }
};

// Offset, in ticks, of the device's local time from UTC for a local reading: the offset whose
// instant reads as that local time. A reading in the hour a daylight-saving change repeats or
// skips takes the smaller offset of the two around it (standard time wherever daylight saving
// adds time): in Europe/Berlin 2024-03-31 02:30 and 2024-10-27 02:30 are both 01:30 UTC. The
// default asks the C library (TZ and the zone rules of tzdata); tests install a fixed zone.
// SetLocalOffsetProvider returns the previous provider.
using LocalOffsetProvider = std::int64_t (*)(std::int64_t localTicks);
LocalOffsetProvider SetLocalOffsetProvider(LocalOffsetProvider provider);
std::int64_t SystemLocalOffset(std::int64_t localTicks);

}  // namespace rk::proto
