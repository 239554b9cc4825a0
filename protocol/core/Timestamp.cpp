/*
 * Converts between civil dates, 100 ns tick counts and ISO text. Both directions share the two
 * day-count helpers, which shift the base library's Unix-epoch days to a count from year one.
 * Formatting first turns the value into UTC ticks, then splits them into days and time of day;
 * parsing checks every field before it builds ticks. Local values depend on one process-wide
 * offset provider, so their UTC reading changes when that provider is replaced.
 */
#include "protocol/core/Timestamp.h"

#include "platform/base/CivilDate.h"
#include "platform/base/LocalTime.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>


namespace rk::proto {
namespace {

// Holds no null: SetLocalOffsetProvider swaps in the system function instead, so UtcTicks can call
// it unchecked.
std::atomic<LocalOffsetProvider> gLocalOffset{&SystemLocalOffset};

// Days since 0001-01-01 of a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    return rk::DaysFromCivil(y, m, d) + rk::kDaysFromYearOneToUnixEpoch;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    const rk::CivilDate date = rk::CivilFromDays(days - rk::kDaysFromYearOneToUnixEpoch);
    year = static_cast<int>(date.year);
    month = static_cast<int>(date.month);
    day = static_cast<int>(date.day);
}

}  // namespace

std::int64_t Timestamp::TicksFromCivil(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return days * TicksPerDay + (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond;
}

Timestamp Timestamp::Utc(int year, int month, int day, int hour, int minute, int second, std::int64_t sub) {
    return Timestamp{TicksFromCivil(year, month, day, hour, minute, second) + sub, TimeKind::Utc};
}

std::int64_t Timestamp::UtcTicks() const {
    // Unspecified values pass through unchanged, as if they were already UTC.
    if (kind != TimeKind::Local) return ticks;
    return ticks - gLocalOffset.load()(ticks);
}

std::string Timestamp::ToIsoString() const {
    const std::int64_t t = UtcTicks();
    // Rounds down, where plain division would round towards zero. A local reading near year one
    // can go negative in UTC: t = -1 gives day -1 and inDay = TicksPerDay - 1, so the time fields
    // stay non-negative.
    const std::int64_t days = (t >= 0 ? t : t - TicksPerDay + 1) / TicksPerDay;
    const std::int64_t inDay = t - days * TicksPerDay;
    int y = 0, mo = 0, d = 0;
    CivilFromDays(days, y, mo, d);
    const std::int64_t secs = inDay / TicksPerSecond;
    const std::int64_t frac = inDay % TicksPerSecond;
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", y, mo, d, static_cast<int>(secs / 3600),
                          static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60));
    std::string s(buf, static_cast<std::size_t>(n));
    if (frac != 0) {
        // Padding to seven digits keeps the place value: 500,000 ticks print as ".0500000",
        // trimmed to ".05". A nonzero digit remains, so the trimming stops before the point.
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(frac));
        std::string f(buf);
        while (f.back() == '0') f.pop_back();
        s += f;
    }
    if (kind != TimeKind::Unspecified) s += 'Z';
    return s;
}

std::optional<Timestamp> Timestamp::ParseIso(std::string_view text) {
    // yyyy-MM-dd[(T| )HH:mm:ss[.f{1,7}]][Z]
    TimeKind kind = TimeKind::Unspecified;
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) {
        kind = TimeKind::Utc;
        text.remove_suffix(1);
    }
    auto digits = [&](std::size_t at, std::size_t count, int& out) {
        // The length check comes first, so short text fails here before the caller indexes its
        // separators.
        if (at + count > text.size()) return false;
        out = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!digits(0, 4, y) || text.size() < 10 || text[4] != '-' || !digits(5, 2, mo) || text[7] != '-' ||
        !digits(8, 2, d))
        return std::nullopt;
    std::int64_t frac = 0;
    if (text.size() > 10) {
        if ((text[10] != 'T' && text[10] != ' ') || text.size() < 19 || !digits(11, 2, h) || text[13] != ':' ||
            !digits(14, 2, mi) || text[16] != ':' || !digits(17, 2, s))
            return std::nullopt;
        if (text.size() > 19) {
            if (text[19] != '.' || text.size() == 20 || text.size() > 27) return std::nullopt;
            // The first fraction digit is worth 1,000,000 ticks: ".25" gives 2,000,000 + 500,000.
            // The length limit of 27 allows seven digits, so the last is worth one tick.
            int scale = 1'000'000;
            for (std::size_t i = 20; i < text.size(); ++i, scale /= 10) {
                if (text[i] < '0' || text[i] > '9') return std::nullopt;
                frac += (text[i] - '0') * scale;
            }
        }
    }
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return std::nullopt;
    int cy = 0, cm = 0, cd = 0;
    CivilFromDays(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)), cy, cm, cd);
    if (cy != y || cm != mo || cd != d) return std::nullopt;  // 31 April and the like
    return Timestamp{TicksFromCivil(y, mo, d, h, mi, s) + frac, kind};
}

LocalOffsetProvider SetLocalOffsetProvider(LocalOffsetProvider provider) {
    // Passing null restores the system provider.
    return gLocalOffset.exchange(provider ? provider : &SystemLocalOffset);
}

std::int64_t SystemLocalOffset(std::int64_t localTicks) {
    // Zone offsets are looked up by UTC instant, so the helper gets a lookup function to find the
    // one matching this local reading.
    return rk::OffsetOfLocalReading(localTicks, [](std::int64_t utc) { return rk::SystemZoneOffsetAtUtc(utc); });
}

}  // namespace rk::proto
