#pragma once
// The clock that table date columns are compared with, and the date-window rules of the
// lobby tables (sale windows, event display windows, ranked seasons).
//
// A table date stands for an instant: a UTC or unspecified date is its ticks read as UTC, and
// a local date read from a file keeps the UTC instant it was stored as (DateTime::UtcTicks).
// Windows compare those instants with the clock's UTC instant, never the device-local reading
// of a local date, so the device's time zone cannot move a window.
//
// The default clock is the device's UTC clock; the account model installs the server-corrected
// clock at start-up (device UTC clock plus the offset the server's replies measured).
#include <cstdint>
#include <memory>

#include "tables/DateTime.h"

namespace rk::tables {

class IClockProvider {
public:
    virtual ~IClockProvider() = default;
    // The current UTC date and time (UTC kind).
    virtual DateTime UtcNow() const = 0;
};

// The device's UTC clock (std::chrono::system_clock).
class DeviceUtcClock final : public IClockProvider {
public:
    DateTime UtcNow() const override;
};

// Where table code reads the time. Installing nullptr restores the device clock. Installed at
// start-up on the main thread; read on the main thread.
class TableClock {
public:
    static void SetProvider(std::shared_ptr<const IClockProvider> provider);
    static DateTime UtcNow();
};

struct DateWindow {
    // The UTC instant of a table date, in ticks.
    static std::int64_t Instant(const DateTime& date) { return date.UtcTicks(); }
    // The zero date (binary value 0: 0001-01-01 00:00:00, unspecified kind), which the shop
    // lists and the event schedule take as "no window".
    static bool IsZeroDate(const DateTime& date) { return date.ToBinary() == 0; }
    // start <= now <= end on instants, both ends included.
    static bool Contains(const DateTime& start, const DateTime& end, const DateTime& now) {
        const std::int64_t t = Instant(now);
        return Instant(start) <= t && t <= Instant(end);
    }
    // As Contains, except that a zero start date means no window: always inside.
    static bool ContainsOrOpen(const DateTime& start, const DateTime& end, const DateTime& now) {
        return IsZeroDate(start) || Contains(start, end, now);
    }
    // date > now on instants (the end of a ranked season is excluded).
    static bool After(const DateTime& date, const DateTime& now) { return Instant(date) > Instant(now); }
};

}  // namespace rk::tables
