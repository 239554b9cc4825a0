/*
 * Checks the day-number conversions in both directions, on chosen dates and then across a whole
 * leap-year cycle.
 */
#include <gtest/gtest.h>

#include "platform/base/CivilDate.h"

namespace {

TEST(CivilDate, KnownDaysBothWays) {
    struct Case { std::int64_t y; unsigned m, d; std::int64_t days; };
    // The dates sit at edges: either side of the epoch, the leap day of 2000, and 1 March 1900, a
    // year without one.
    const Case cases[] = {
        {1970, 1, 1, 0},          {1969, 12, 31, -1},   {2000, 2, 29, 11016}, {2000, 3, 1, 11017},
        {1900, 3, 1, -25508},     {2026, 12, 26, 20813}, {1, 1, 1, -719162},  {9999, 12, 31, 2932896},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(rk::DaysFromCivil(c.y, c.m, c.d), c.days);
        const rk::CivilDate date = rk::CivilFromDays(c.days);
        EXPECT_EQ(date.year, c.y);
        EXPECT_EQ(date.month, c.m);
        EXPECT_EQ(date.day, c.d);
    }
    EXPECT_EQ(-rk::DaysFromCivil(1, 1, 1), rk::kDaysFromYearOneToUnixEpoch);
}

TEST(CivilDate, EveryDayOfFourCenturiesRoundTrips) {
    std::int64_t expected = rk::DaysFromCivil(1600, 1, 1);
    // 400 * 365 + 97 leap days = 146097, ending with 1999-12-31.
    for (std::int64_t day = expected; day < expected + 146097; ++day) {
        const rk::CivilDate date = rk::CivilFromDays(day);
        // ASSERT stops at the first bad day instead of reporting thousands.
        ASSERT_EQ(rk::DaysFromCivil(date.year, date.month, date.day), day);
    }
}

}  // namespace
