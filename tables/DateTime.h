#pragma once
// The table files' date type: ticks of 100 ns since 0001-01-01 00:00:00 (proleptic
// Gregorian) and a kind. The binary form is an Int64 whose bits 62-63 hold the kind and bits
// 0-61 the ticks. Local values are stored as their UTC instant and read as the device's local
// time at that instant; a local value keeps that UTC instant too (UtcTicks), so comparisons
// against a UTC clock can use the instant rather than the wall-clock reading.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rk::tables {

enum class DateTimeKind : std::uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

std::string_view DateTimeKindName(DateTimeKind kind);

// The device's time zone: the UTC offset, in ticks, that local time has at a UTC instant.
// By default it asks the C library (localtime_r, tm_gmtoff); tests install a fixed zone.
class DeviceTimeZone {
public:
    using Provider = std::function<std::int64_t(std::int64_t utcTicks)>;
    static std::int64_t OffsetAtUtc(std::int64_t utcTicks);
    // The offset that applies to a local reading: the one whose instant reads as that local
    // time. A reading in the hour a change repeats, or in the hour it skips, has no single such
    // offset; both take the smaller of the offsets around the change (standard time wherever
    // daylight saving adds time), so 02:30 on the day Europe/Berlin springs forward or falls
    // back is 01:30 UTC.
    static std::int64_t OffsetOfLocal(std::int64_t localTicks);
    // Installs a provider (empty: back to the C library). Returns the previous one.
    static Provider SetProvider(Provider provider);
    static std::int64_t SystemOffsetAtUtc(std::int64_t utcTicks);
};

class DateTime {
public:
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr std::int64_t TicksMask = 0x3FFF'FFFF'FFFF'FFFF;
    static constexpr std::int64_t TicksCeiling = 0x4000'0000'0000'0000;

    // 0001-01-01 00:00:00, unspecified kind: the zero date (binary value 0).
    constexpr DateTime() = default;
    // Throws std::out_of_range for ticks outside MinTicks..MaxTicks. For a Local kind the
    // ticks are the local reading and the UTC instant is derived through the device zone
    // (DeviceTimeZone::OffsetOfLocal).
    DateTime(std::int64_t ticks, DateTimeKind kind);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The device-local time of a UTC instant (the instant may lie a little outside the valid
    // range as long as the local time does not). Nothing when the local time is out of range.
    static std::optional<DateTime> LocalFromUtc(std::int64_t utcTicks);
    // Decodes the binary form; nothing when the ticks fall outside the valid range.
    static std::optional<DateTime> FromBinary(std::int64_t binary);
    std::int64_t ToBinary() const;

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    // The UTC instant of a Local value; the ticks themselves for the other kinds.
    std::int64_t UtcTicks() const { return utcTicks_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Ticks within the second (0..9,999,999).
    std::int64_t SubSecondTicks() const { return ticks_ % TicksPerSecond; }

    // "yyyy-MM-dd HH:mm:ss" with ".fffffff" when the second has a fraction.
    std::string ToString() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;

    // Ticks of a civil date (no range check); days are counted from 0001-01-01.
    static std::int64_t TicksFromCivil(int year, int month, int day, int hour, int minute, int second);
    // Parses "yyyy-MM-dd[ HH:mm:ss[.f…]]" (a 'T' may stand for the blank) into ticks.
    static std::optional<std::int64_t> ParseTicks(std::string_view text);

private:
    void Civil(int& year, int& month, int& day) const;

    std::int64_t ticks_ = 0;
    std::int64_t utcTicks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace rk::tables
