/*
 * Shifts a tick count to the Unix epoch and asks localtime_r for the offset at that second.
 */
#include "platform/base/LocalTime.h"

#include "platform/base/CivilDate.h"

#include <ctime>

namespace rk {

std::int64_t SystemZoneOffsetAtUtc(std::int64_t utcTicks) {
    const std::int64_t since = utcTicks - kDaysFromYearOneToUnixEpoch * kLocalTicksPerDay;
    // Division truncates toward zero: -1 tick gives 0, then becomes second -1.
    std::int64_t seconds = since / kLocalTicksPerSecond;
    if (since % kLocalTicksPerSecond < 0) --seconds;  // floor, for readings before 1970
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<std::int64_t>(tm.tm_gmtoff) * kLocalTicksPerSecond;
}

}  // namespace rk
