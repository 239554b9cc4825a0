// Local timestamps become the UTC instant that reads as them, also around daylight-saving
// changes; a reading in the hour a change skips or repeats takes the smaller offset.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "protocol/core/Codec.h"
#include "protocol/core/Timestamp.h"

namespace {

using namespace rk::proto;

// Sets TZ for the lifetime of the object, with the C library's zone as the provider; needs the
// zone rules of tzdata.
class SystemZone {
public:
    explicit SystemZone(const char* zone) : previousProvider_(SetLocalOffsetProvider(nullptr)) {
        if (const char* tz = std::getenv("TZ")) previous_ = tz;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~SystemZone() {
        if (previous_) setenv("TZ", previous_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
        SetLocalOffsetProvider(previousProvider_);
    }

private:
    std::optional<std::string> previous_;
    LocalOffsetProvider previousProvider_;
};

TEST(LocalTime, ReadingsAroundDaylightSavingChanges) {
    struct Case {
        const char* zone;
        int day[3];
        int hour;
        const char* utc;
    };
    const Case cases[] = {
        {"Europe/Berlin", {2024, 3, 31}, 1, "2024-03-31T00:30:00Z"},   // before the change, +1
        {"Europe/Berlin", {2024, 3, 31}, 2, "2024-03-31T01:30:00Z"},   // skipped: standard +1
        {"Europe/Berlin", {2024, 3, 31}, 3, "2024-03-31T01:30:00Z"},   // after, +2
        {"Europe/Berlin", {2024, 10, 27}, 1, "2024-10-26T23:30:00Z"},  // before, +2
        {"Europe/Berlin", {2024, 10, 27}, 2, "2024-10-27T01:30:00Z"},  // repeated: standard +1
        {"Europe/Berlin", {2024, 10, 27}, 3, "2024-10-27T02:30:00Z"},  // after, +1
        // Summer time on the Berlin dates, standard time at the zone's own changes.
        {"Australia/Sydney", {2024, 3, 31}, 2, "2024-03-30T15:30:00Z"},
        {"Australia/Sydney", {2024, 10, 27}, 2, "2024-10-26T15:30:00Z"},
        {"Australia/Sydney", {2024, 4, 7}, 2, "2024-04-06T16:30:00Z"},   // repeated: +10
        {"Australia/Sydney", {2024, 10, 6}, 2, "2024-10-05T16:30:00Z"},  // skipped: +10
        {"America/New_York", {2024, 3, 10}, 2, "2024-03-10T07:30:00Z"},  // skipped: -5
        {"America/New_York", {2024, 11, 3}, 1, "2024-11-03T06:30:00Z"},  // repeated: -5
        {"UTC", {2024, 3, 31}, 2, "2024-03-31T02:30:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.day[1] << "-" << c.day[2] << " " << c.hour << ":30");
        const SystemZone zone(c.zone);
        const Timestamp local{Timestamp::TicksFromCivil(c.day[0], c.day[1], c.day[2], c.hour, 30, 0), TimeKind::Local};
        EXPECT_EQ(local.ToIsoString(), c.utc);
        // On the wire it is that instant, read back as UTC.
        Timestamp back;
        CodecError error;
        ASSERT_TRUE(DecodeInto(Encode(local), back, error)) << error.what;
        EXPECT_EQ(back.ToIsoString(), c.utc);
    }
}

}  // namespace
