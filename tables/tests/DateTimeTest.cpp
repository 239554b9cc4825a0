#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "tables/DateTime.h"

namespace date_time_test {
namespace {

using rk::tables::DateTime;
using rk::tables::DateTimeKind;
using rk::tables::DeviceTimeZone;

constexpr std::int64_t kHour = 36'000'000'000;
constexpr std::int64_t kLocalBit = std::int64_t(1) << 63;

// Installs a fixed device zone for the lifetime of the object.
class FixedZone {
public:
    explicit FixedZone(std::int64_t offsetTicks)
        : previous_(DeviceTimeZone::SetProvider([offsetTicks](std::int64_t) { return offsetTicks; })) {}
    ~FixedZone() { DeviceTimeZone::SetProvider(std::move(previous_)); }

private:
    DeviceTimeZone::Provider previous_;
};

TEST(DateTimeTest, UtcAndUnspecifiedKeepTheirTicks) {
    const auto zero = DateTime::FromBinary(0);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->Kind(), DateTimeKind::Unspecified);
    EXPECT_EQ(zero->ToString(), "0001-01-01 00:00:00");
    EXPECT_EQ(*zero, DateTime());

    const auto utcZero = DateTime::FromBinary(std::int64_t(1) << 62);
    ASSERT_TRUE(utcZero);
    EXPECT_EQ(utcZero->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(utcZero->Ticks(), 0);

    const auto max = DateTime::FromBinary(DateTime::MaxTicks);
    ASSERT_TRUE(max);
    EXPECT_EQ(max->ToString(), "9999-12-31 23:59:59.9999999");
    EXPECT_FALSE(DateTime::FromBinary(DateTime::MaxTicks + 1));
    EXPECT_FALSE(DateTime::FromBinary((std::int64_t(1) << 62) | (DateTime::MaxTicks + 1)));

    const DateTime d(2023, 7, 14, 9, 5, 1, DateTimeKind::Utc);
    EXPECT_EQ(*DateTime::FromBinary(d.ToBinary()), d);
    EXPECT_EQ(d.Ticks() - DateTime::UnixEpochTicks, 1'689'325'501 * DateTime::TicksPerSecond);
    EXPECT_EQ(d.Year(), 2023);
    EXPECT_EQ(d.Month(), 7);
    EXPECT_EQ(d.Day(), 14);
}

TEST(DateTimeTest, LocalKindReadsAsDeviceTimeAndKeepsTheInstant) {
    FixedZone zone(9 * kHour);
    const std::int64_t utc = DateTime::TicksFromCivil(2024, 1, 31, 20, 0, 0);
    for (const std::int64_t kindBits : {kLocalBit, kLocalBit | (std::int64_t(1) << 62)}) {
        const auto d = DateTime::FromBinary(kindBits | utc);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Kind(), DateTimeKind::Local);
        EXPECT_EQ(d->ToString(), "2024-02-01 05:00:00");
        EXPECT_EQ(d->UtcTicks(), utc);
        // Writing gives back the instant it was read from.
        EXPECT_EQ(d->ToBinary(), kLocalBit | utc);
    }
}

TEST(DateTimeTest, LocalKindEdgesOfTheRange) {
    {
        // A field just under 2^62 is a small negative instant; east of UTC it lands in year 1.
        FixedZone zone(2 * kHour);
        const std::int64_t field = DateTime::TicksCeiling - kHour;
        const auto d = DateTime::FromBinary(kLocalBit | field);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Ticks(), kHour);
        EXPECT_EQ(d->UtcTicks(), -kHour);
        EXPECT_EQ(d->ToBinary(), kLocalBit | field);
    }
    {
        // West of UTC the instant 0 would be before year 1: one day is added.
        FixedZone zone(-5 * kHour);
        const auto d = DateTime::FromBinary(kLocalBit | 0);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->Ticks(), DateTime::TicksPerDay - 5 * kHour);
    }
    {
        // East of UTC the largest instant is past 9999-12-31 locally: a load error.
        FixedZone zone(1 * kHour);
        EXPECT_FALSE(DateTime::FromBinary(kLocalBit | DateTime::MaxTicks));
        // A field above the range but inside the last day of 2^62 is negative, not huge.
        EXPECT_FALSE(DateTime::FromBinary(kLocalBit | (DateTime::MaxTicks + 1)));
    }
}

TEST(DateTimeTest, SystemZoneUsesTheCLibrary) {
    // Whatever the machine's zone, the offset is whole minutes within a day.
    const std::int64_t offset = DeviceTimeZone::SystemOffsetAtUtc(DateTime::TicksFromCivil(2024, 6, 1, 0, 0, 0));
    EXPECT_EQ(offset % (60 * DateTime::TicksPerSecond), 0);
    EXPECT_LT(offset < 0 ? -offset : offset, 24 * kHour);
}

// Sets the process's zone (TZ) for the lifetime of the object, with the C library as the
// device zone; needs the zone rules of tzdata.
class SystemZone {
public:
    explicit SystemZone(const char* zone) : previousProvider_(DeviceTimeZone::SetProvider({})) {
        if (const char* tz = std::getenv("TZ")) previous_ = tz;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~SystemZone() {
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        DeviceTimeZone::SetProvider(std::move(previousProvider_));
    }

private:
    std::optional<std::string> previous_;
    DeviceTimeZone::Provider previousProvider_;
};

// A local reading becomes the instant that reads so; a reading in the hour a change skips or
// repeats takes the smaller offset (standard time).
TEST(DateTimeTest, LocalReadingsAroundDaylightSavingChanges) {
    struct Case {
        const char* zone;
        int localDay[3];
        int localHour, localMinute;
        int utcDay[3];
        int utcHour, utcMinute;
    };
    const Case cases[] = {
        {"Europe/Berlin", {2024, 3, 31}, 1, 30, {2024, 3, 31}, 0, 30},   // before the change, +1
        {"Europe/Berlin", {2024, 3, 31}, 2, 30, {2024, 3, 31}, 1, 30},   // skipped: +1
        {"Europe/Berlin", {2024, 3, 31}, 3, 30, {2024, 3, 31}, 1, 30},   // after, +2
        {"Europe/Berlin", {2024, 10, 27}, 1, 30, {2024, 10, 26}, 23, 30},  // before, +2
        {"Europe/Berlin", {2024, 10, 27}, 2, 30, {2024, 10, 27}, 1, 30},   // repeated: +1
        {"Europe/Berlin", {2024, 10, 27}, 3, 30, {2024, 10, 27}, 2, 30},   // after, +1
        // Summer time on the Berlin dates, standard time at the zone's own changes.
        {"Australia/Sydney", {2024, 3, 31}, 2, 30, {2024, 3, 30}, 15, 30},
        {"Australia/Sydney", {2024, 10, 27}, 2, 30, {2024, 10, 26}, 15, 30},
        {"Australia/Sydney", {2024, 4, 7}, 2, 30, {2024, 4, 6}, 16, 30},   // repeated: +10
        {"Australia/Sydney", {2024, 10, 6}, 2, 30, {2024, 10, 5}, 16, 30},  // skipped: +10
        // West of UTC a look-up at the reading itself lands on the summer offset.
        {"America/New_York", {2024, 3, 10}, 2, 30, {2024, 3, 10}, 7, 30},  // skipped: -5
        {"America/New_York", {2024, 11, 3}, 1, 30, {2024, 11, 3}, 6, 30},  // repeated: -5
        {"America/New_York", {2024, 11, 3}, 0, 30, {2024, 11, 3}, 4, 30},  // before, -4
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.localDay[1] << "-" << c.localDay[2] << " "
                                        << c.localHour << ":" << c.localMinute);
        const SystemZone zone(c.zone);
        const DateTime local(c.localDay[0], c.localDay[1], c.localDay[2], c.localHour, c.localMinute, 0,
                             DateTimeKind::Local);
        EXPECT_EQ(local.UtcTicks(),
                  DateTime::TicksFromCivil(c.utcDay[0], c.utcDay[1], c.utcDay[2], c.utcHour, c.utcMinute, 0));
        EXPECT_EQ(local.Hour(), c.localHour);  // the reading itself stays as given
    }
}

TEST(DateTimeTest, ParsesAndRejectsCivilText) {
    EXPECT_EQ(DateTime::ParseTicks("0001-01-01"), 0);
    EXPECT_EQ(DateTime::ParseTicks("2024-02-29 23:59:59.5"),
              DateTime::TicksFromCivil(2024, 2, 29, 23, 59, 59) + 5'000'000);
    EXPECT_EQ(DateTime::ParseTicks("2024-02-29T01:02:03"), DateTime::TicksFromCivil(2024, 2, 29, 1, 2, 3));
    for (const char* bad : {"", "2023-02-29", "2024-13-01", "2024-01-01 24:00:00", "2024-1-01", "0000-01-01",
                            "2024-01-01 00:00:00.12345678", "2024-01-01 00:00", "2024-01-01 00:00:00."})
        EXPECT_FALSE(DateTime::ParseTicks(bad)) << bad;
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

}  // namespace

}  // namespace date_time_test
