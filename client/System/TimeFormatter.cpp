/*
 * Turns a span of time, a pair of dates or a number of seconds into display text, keeping no state
 * between calls. The date overloads first reduce their dates to a TimeSpan and then share the span
 * versions. Clock texts use fixed patterns, while duration texts pick their Language key by the
 * largest unit reached and fill it with that unit and the next one down.
 */
#include "client/System/TimeFormatter.h"

#include "client/System/Strings.h"
#include "platform/base/Format.h"
#include "platform/base/Text.h"
#include "tables/Clock.h"

namespace {

std::string Red(std::int32_t value) { return rk::net::Format("<color=#C71E14>{0}</color>", value); }

}  // namespace

std::string TimeFormatter::ToFormat(TimeSpan timeSpan) {
    return rk::net::Format("{0:D2}:{1:D2}:{2:D2}", timeSpan.Hours(), timeSpan.Minutes(), timeSpan.Seconds());
}

std::string TimeFormatter::ToDaysOrHMS(TimeSpan timeSpan) {
    // The total decides, not the Hours part, which wraps at 24: 25 hours gives "1" and the day
    // word, and the odd hour is dropped.
    if (timeSpan.TotalHours() >= 24) return rk::net::Format("{0} {1}", timeSpan.Days(), Strings::Get("Day"));
    return ToFormat(timeSpan);
}

bool TimeFormatter::TryGetRemainingTimeDaysOrHMS(const rk::tables::DateTime& current, const rk::tables::DateTime& target,
                                                 std::string& remainingTimeText) {
    const TimeSpan span = TimeSpan::Between(current, target);
    remainingTimeText = ToDaysOrHMS(span);
    // The text has been written by now in either case, so a caller that gets false still holds the
    // text of a negative span.
    return span.TotalSeconds() >= 0;
}

std::string TimeFormatter::GetRemainingTimeString(double timeSec, bool trimZero) {
    const TimeSpan span = TimeSpan::FromSeconds(timeSec);
    std::string text;
    if (timeSec >= 86400) {
        text = Strings::Format("TextDuration1", span.Days(), span.Hours());
    } else if (timeSec >= 3600) {
        text = Strings::Format("TextDuration2", span.Hours(), span.Minutes());
    } else if (timeSec >= 60) {
        text = Strings::Format("TextDuration3", span.Minutes(), span.Seconds());
    } else {
        // Returns before the trim, so "0" seconds keeps its only unit even with trimZero.
        return Strings::Format("TextDuration4", span.Seconds());
    }
    return trimZero ? TrimZeroUnits(text) : text;
}

std::string TimeFormatter::ToTintColoredTime(const rk::tables::DateTime& expiredTime) {
    return ToTintColoredTime(TimeSpan::Between(rk::tables::TableClock::UtcNow(), expiredTime));
}

std::string TimeFormatter::ToTintColoredTime(TimeSpan time) {
    // The cast drops the fraction, so 23 h 59 min counts as 0 days and falls to the hours test.
    // Negative spans fail all three tests.
    if (static_cast<std::int64_t>(time.TotalDays()) >= 1)
        return Strings::Format("TextDuration1", Red(time.Days()), Red(time.Hours()));
    if (static_cast<std::int64_t>(time.TotalHours()) >= 1)
        return Strings::Format("TextDuration2", Red(time.Hours()), Red(time.Minutes()));
    if (static_cast<std::int64_t>(time.TotalMinutes()) >= 1)
        return Strings::Format("TextDuration3", Red(time.Minutes()), Red(time.Seconds()));
    // Below one also covers passed times, whose seconds part is zero or negative: -90 s has
    // Seconds -30 and shows 00.
    if (time.Seconds() < 1) return Strings::Format("TextDuration4", std::string("<color=#C71E14>00</color>"));
    return Strings::Format("TextDuration4", Red(time.Seconds()));
}

// Scans once from left to right, decoding one character at a time. "2d 0h" becomes "2d", while "2d
// 10h" stays whole because a 1 follows the space.
std::string TimeFormatter::TrimZeroUnits(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        std::size_t p = pos;
        const char32_t space = rk::text::DecodeUtf8(text, p);
        if (rk::text::IsRegexWhiteSpace(space) && p < text.size() && text[p] == '0') {
            std::size_t q = p + 1;
            std::size_t end = q;
            while (q < text.size()) {
                std::size_t next = q;
                if (!rk::text::IsRegexWordCharacter(rk::text::DecodeUtf8(text, next))) break;
                end = q = next;
            }
            if (end > p + 1) {  // at least one word character after the zero
                // The white space was never copied to the output, so jumping to the end drops it
                // together with the unit.
                pos = end;
                continue;
            }
        }
        // No match here: keep this character.
        std::size_t next = start;
        // Decoding moves next past the whole character, so a multi-byte one is copied in one
        // piece.
        rk::text::DecodeUtf8(text, next);
        out.append(text, start, next - start);
        pos = next;
    }
    return out;
}
