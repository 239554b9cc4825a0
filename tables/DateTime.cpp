/*
 * Converts between tick counts, civil dates, text and the packed 64-bit form, and ties Local
 * values to a UTC instant. The constructors that take arguments throw on a bad date, while
 * LocalFromUtc, FromBinary and ParseTicks return nothing. Zone offsets come from one process-wide
 * provider that is consulted only while a Local value is being built, so a provider has to be
 * installed first; values built earlier keep the reading and instant they have.
 */
#include "tables/DateTime.h"

#include "platform/base/CivilDate.h"
#include "platform/base/LocalTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

namespace rk::tables {
namespace {

// A function-local static is constructed on first use, so zone lookups made during another file's
// static initialisation still find a constructed, empty provider.
DeviceTimeZone::Provider& ZoneProvider() {
    static DeviceTimeZone::Provider provider;
    return provider;
}

// Takes days since 1970-01-01, negative before it. The rk:: qualifier on the inner call is needed:
// this overload hides the platform function of the same name.
void CivilFromDays(std::int64_t z, int& year, int& month, int& day) {
    const rk::CivilDate date = rk::CivilFromDays(z);
    year = static_cast<int>(date.year);
    month = static_cast<int>(date.month);
    day = static_cast<int>(date.day);
}

constexpr std::int64_t kUnixEpochDays = rk::kDaysFromYearOneToUnixEpoch;

bool ValidTicks(std::int64_t t) { return t >= DateTime::MinTicks && t <= DateTime::MaxTicks; }

}  // namespace

std::string_view DateTimeKindName(DateTimeKind kind) {
    switch (kind) {
        case DateTimeKind::Unspecified: return "Unspecified";
        case DateTimeKind::Utc: return "Utc";
        case DateTimeKind::Local: return "Local";
    }
    // Reached only by a number cast to the enum that matches no enumerator, such as 3. FromBinary
    // never stores one, because it maps kind bits 3 to Local.
    return "?";
}

std::int64_t DeviceTimeZone::SystemOffsetAtUtc(std::int64_t utcTicks) { return rk::SystemZoneOffsetAtUtc(utcTicks); }

std::int64_t DeviceTimeZone::OffsetAtUtc(std::int64_t utcTicks) {
    const Provider& p = ZoneProvider();
    // An empty std::function tests false and would throw if called, hence the fallback to the
    // system zone.
    return p ? p(utcTicks) : SystemOffsetAtUtc(utcTicks);
}

DeviceTimeZone::Provider DeviceTimeZone::SetProvider(Provider provider) {
    // A moved-from std::function has an unspecified state, so the assignment on the next line is
    // what makes the slot valid again. Handing back the old provider lets a caller restore it
    // afterwards.
    Provider previous = std::move(ZoneProvider());
    ZoneProvider() = std::move(provider);
    return previous;
}

std::int64_t DeviceTimeZone::OffsetOfLocal(std::int64_t localTicks) {
    // The lambda goes through OffsetAtUtc rather than the system lookup, so an installed provider
    // also governs local readings.
    return rk::OffsetOfLocalReading(localTicks, [](std::int64_t utc) { return OffsetAtUtc(utc); });
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), utcTicks_(ticks), kind_(kind) {
    if (!ValidTicks(ticks)) throw std::out_of_range(fmt::format("ticks {} outside the DateTime range", ticks));
    // The instant may leave the valid range even though the reading is inside it: reading 0 in a
    // zone at +1 h gives -36,000,000,000. ToBinary and LocalFromUtc both allow for that.
    if (kind == DateTimeKind::Local) utcTicks_ = ticks - DeviceTimeZone::OffsetOfLocal(ticks);
}

namespace {
std::int64_t CheckedCivil(int year, int month, int day, int hour, int minute, int second) {
    // Zero padding puts each field where ParseTicks expects it, so its calendar check serves here
    // too: 2023-02-29 is refused. A field too wide for its place shifts the separators and is
    // refused as well.
    const auto ticks = DateTime::ParseTicks(
        fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second));
    if (year < 1 || year > 9999 || hour < 0 || minute < 0 || second < 0 || !ticks)
        throw std::out_of_range(fmt::format("{}-{}-{} {}:{}:{} is not a valid date", year, month, day, hour, minute, second));
    return *ticks;
}
}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(CheckedCivil(year, month, day, hour, minute, second), kind) {}

std::optional<DateTime> DateTime::LocalFromUtc(std::int64_t utcTicks) {
    std::int64_t offset;
    // The provider is asked only about instants inside the valid range; an instant beyond either
    // end borrows the offset in force at that end.
    if (utcTicks < MinTicks)
        offset = DeviceTimeZone::OffsetAtUtc(MinTicks);
    else if (utcTicks > MaxTicks)
        offset = DeviceTimeZone::OffsetAtUtc(MaxTicks);
    else
        offset = DeviceTimeZone::OffsetAtUtc(utcTicks);
    std::int64_t local = utcTicks + offset;
    // A reading before year one moves forward a day and keeps its time of day: instant 0 at -5 h
    // reads 19:00 on 0001-01-01. The stored instant stays 0, so the two fields then differ by 19
    // h, not by the offset.
    if (local < 0) local += TicksPerDay;
    if (!ValidTicks(local)) return std::nullopt;
    DateTime d;
    d.ticks_ = local;
    d.utcTicks_ = utcTicks;
    d.kind_ = DateTimeKind::Local;
    return d;
}

std::optional<DateTime> DateTime::FromBinary(std::int64_t binary) {
    // The shift is done unsigned so that bit 63 arrives as a plain bit instead of being
    // sign-extended. Kind bits 2 and 3 both mean Local.
    const auto kindBits = static_cast<unsigned>(static_cast<std::uint64_t>(binary) >> 62);
    std::int64_t ticks = binary & TicksMask;
    if (kindBits >= 2) {
        // A field within one day of 2^62 is a small negative instant.
        if (ticks > TicksCeiling - TicksPerDay) ticks -= TicksCeiling;
        return LocalFromUtc(ticks);
    }
    if (!ValidTicks(ticks)) return std::nullopt;
    DateTime d;
    d.ticks_ = ticks;
    d.utcTicks_ = ticks;
    d.kind_ = kindBits == 1 ? DateTimeKind::Utc : DateTimeKind::Unspecified;
    return d;
}

std::int64_t DateTime::ToBinary() const {
    if (kind_ == DateTimeKind::Local) {
        std::int64_t field = utcTicks_;
        // The kind occupies the top two bits, so a negative instant is wrapped into the 62-bit
        // field first; its sign bits would otherwise overwrite the kind.
        if (field < 0) field += TicksCeiling;
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(field) | (std::uint64_t{2} << 62));
    }
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks_) |
                                     (static_cast<std::uint64_t>(kind_) << 62));
}

std::int64_t DateTime::TicksFromCivil(int year, int month, int day, int hour, int minute, int second) {
    // DaysFromCivil counts from 1970-01-01, and adding the epoch's day number, 719,162, moves the
    // origin to 0001-01-01. Thus 1970-01-01 00:00:01 yields 621,355,968,010,000,000.
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochDays;
    return days * TicksPerDay + (static_cast<std::int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond;
}

void DateTime::Civil(int& year, int& month, int& day) const {
    // The division drops the time of day; ticks_ is never negative, so truncation equals rounding
    // down. Ticks 0 become day -719,162, which is 0001-01-01.
    CivilFromDays(ticks_ / TicksPerDay - kUnixEpochDays, year, month, day);
}

int DateTime::Year() const {
    int y, m, d;
    Civil(y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    Civil(y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    Civil(y, m, d);
    return d;
}
int DateTime::Hour() const { return static_cast<int>(ticks_ % TicksPerDay / (3600 * TicksPerSecond)); }
// Days are whole hours and hours whole minutes, so the remainder can be taken directly from the
// full count. For 01:02:03, 3723 s leaves 123 s past the hour, hence minute 2.
int DateTime::Minute() const { return static_cast<int>(ticks_ % (3600 * TicksPerSecond) / (60 * TicksPerSecond)); }
int DateTime::Second() const { return static_cast<int>(ticks_ % (60 * TicksPerSecond) / TicksPerSecond); }

std::string DateTime::ToString() const {
    int y, m, d;
    Civil(y, m, d);
    std::string s = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", y, m, d, Hour(), Minute(), Second());
    // Padding to seven digits keeps the place value, so 5 ticks print as .0000005 and ParseTicks
    // reads the same 5 back.
    if (SubSecondTicks() != 0) s += fmt::format(".{:07}", SubSecondTicks());
    return s;
}

std::optional<std::int64_t> DateTime::ParseTicks(std::string_view t) {
    // Reads exactly n digits at a fixed position, checking the length before it touches the text;
    // out is written only on success.
    auto digits = [&](std::size_t pos, std::size_t n, int& out) {
        if (pos + n > t.size()) return false;
        int v = 0;
        for (std::size_t i = pos; i < pos + n; ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            v = v * 10 + (t[i] - '0');
        }
        out = v;
        return true;
    };
    int y, mo, d, h = 0, mi = 0, s = 0;
    // The order matters: the length test precedes t[4] and t[7], which would otherwise be read
    // past the end of a short text.
    if (!digits(0, 4, y) || t.size() < 10 || t[4] != '-' || !digits(5, 2, mo) || t[7] != '-' || !digits(8, 2, d))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (t.size() > 10) {
        if ((t[10] != ' ' && t[10] != 'T') || t.size() < 19 || !digits(11, 2, h) || t[13] != ':' ||
            !digits(14, 2, mi) || t[16] != ':' || !digits(17, 2, s))
            return std::nullopt;
        if (t.size() > 19) {
            // Length 20 is a point with no digits, and 27 is the full seven digits, the finest a
            // tick can hold.
            if (t[19] != '.' || t.size() == 20 || t.size() > 27) return std::nullopt;
            // The first fraction digit is worth 1,000,000 ticks, so ".5" gives 5,000,000, half a
            // second, and ".25" gives 2,500,000.
            std::int64_t scale = 1'000'000;
            for (std::size_t i = 20; i < t.size(); ++i, scale /= 10) {
                if (t[i] < '0' || t[i] > '9') return std::nullopt;
                fraction += (t[i] - '0') * scale;
            }
        }
    }
    // February is listed with 29 days; the leap test below removes the 29th in common years. 2000
    // is a leap year, 1900 is not.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month range is tested before kDays is indexed, which keeps mo - 1 within 0 to 11. Hour
    // 24 and second 60 are refused.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap) || h > 23 ||
        mi > 59 || s > 59)
        return std::nullopt;
    return TicksFromCivil(y, mo, d, h, mi, s) + fraction;
}

}  // namespace rk::tables
