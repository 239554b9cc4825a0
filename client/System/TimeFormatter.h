#pragma once
// Clock and duration texts of the lobby's timers (events, shop offers, exploration, seasons,
// matchmaking). The duration words come from the Language table: "Day", and "TextDuration1" to
// "TextDuration4" ({0} days {1} hours; hours, minutes; minutes, seconds; seconds), each used as a
// format (a text the formatter refuses is shown as it stands, see Strings::Format).
#include <string>

#include "client/System/TimeSpan.h"
#include "tables/DateTime.h"

class TimeFormatter {
public:
    // "hh:mm:ss" of the span's hours (0-23), minutes and seconds; no day part.
    static std::string ToFormat(TimeSpan timeSpan);
    // "<days> <Day>" from 24 hours on, else ToFormat.
    static std::string ToDaysOrHMS(TimeSpan timeSpan);
    // The time from current to target as ToDaysOrHMS; true while it is not negative.
    static bool TryGetRemainingTimeDaysOrHMS(const rk::tables::DateTime& current, const rk::tables::DateTime& target,
                                             std::string& remainingTimeText);
    // The largest two units of a number of seconds (the seconds alone below a minute). With
    // trimZero, a second unit of zero (white space, "0", word characters) is cut from two-unit
    // texts. A non-finite or out-of-range value is clamped (see TimeSpan::FromSeconds).
    static std::string GetRemainingTimeString(double timeSec, bool trimZero);
    // The time left until `expiredTime` on the server clock (rk::tables::TableClock), as below.
    static std::string ToTintColoredTime(const rk::tables::DateTime& expiredTime);
    // The largest two units with each number in red markup; "00" in red when under a second is
    // left or the time has passed.
    static std::string ToTintColoredTime(TimeSpan time);

    // Cuts every match of "\s0\w+" (Unicode white space and word characters) from the text.
    static std::string TrimZeroUnits(const std::string& text);
};
