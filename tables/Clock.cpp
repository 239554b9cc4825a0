/*
 * Holds one process-wide clock for table code, replaceable at run time and read through
 * TableClock::UtcNow.
 */
#include "tables/Clock.h"

#include <chrono>
#include <utility>

namespace rk::tables {
namespace {

const std::shared_ptr<const IClockProvider>& DefaultClock() {
    static const std::shared_ptr<const IClockProvider> clock = std::make_shared<DeviceUtcClock>();
    return clock;
}

// A function-local static is created on first use, so the clock is ready even when another static
// initialiser asks for it.
std::shared_ptr<const IClockProvider>& CurrentClock() {
    static std::shared_ptr<const IClockProvider> clock = DefaultClock();
    return clock;
}

}  // namespace

DateTime DeviceUtcClock::UtcNow() const {
    using namespace std::chrono;
    // system_clock counts from 1970-01-01 UTC; ticks are 100 ns from 0001-01-01.
    const auto since = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(system_clock::now().time_since_epoch());
    return DateTime(DateTime::UnixEpochTicks + since.count(), DateTimeKind::Utc);
}

void TableClock::SetProvider(std::shared_ptr<const IClockProvider> provider) {
    // A null provider becomes the default clock, so the stored pointer is never null and UtcNow
    // can call through it unchecked.
    CurrentClock() = provider ? std::move(provider) : DefaultClock();
}

DateTime TableClock::UtcNow() { return CurrentClock()->UtcNow(); }

}  // namespace rk::tables
