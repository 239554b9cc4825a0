/*
 * Rounds doubles and turns numbers into text by format string. FormatComposite cuts out each item
 * and passes its argument to FormatValue, which picks General, Standard or Custom. Apart from X,
 * which works on the bits, the numeric formats in Standard and Custom turn the value into a
 * Decimal, shift its point with ScaleBy where needed, cut it with RoundTo, and only then read it
 * through IntegerPart and FractionPart. That order matters, because rounding may carry into a new
 * integer digit and may turn the value into zero, which decides whether a minus is shown. Shortest
 * serves the general form and skips Decimal.
 */
#include "platform/base/Format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace rk::net {

// A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. This relies on the thread's
// floating-point rounding mode still being the default.
double RoundHalfEven(double value) { return std::nearbyint(value); }  // default FE_TONEAREST

// Scales, rounds and scales back: 0.125 at 2 digits becomes 12.5, then 12, then 0.12. The tie is
// judged on the scaled double, not on the decimal text.
double RoundHalfEven(double value, int digits) {
    if (digits < 0 || digits > 15) throw std::out_of_range("digits");
    if (!std::isfinite(value)) return value;
    const double power = std::pow(10.0, digits);
    const double scaled = value * power;
    // From 2^53 (about 9e15) on, a double has no fractional part, so rounding a scaled value this
    // large could only add error from the division.
    if (std::fabs(scaled) >= 1e16) return value;
    return std::nearbyint(scaled) / power;
}

// Ties move away from zero whatever the rounding mode: 2.5 gives 3 and -2.5 gives -3.
double RoundHalfAway(double value) { return std::round(value); }

std::int32_t RoundToInt(double value) {
    const double r = RoundHalfEven(value);
    // NaN fails both comparisons below and would reach the cast, which is undefined for NaN and
    // for values outside the int range. The tests must therefore come before the cast.
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

namespace {

// A non-negative decimal: digits with the decimal point after `point` digits.
struct Decimal {
    // The sign stands apart from the digits, so rounding works on the magnitude and the minus is
    // added last.
    bool negative = false;
    std::string digits;  // no leading zeros in the integer part except a lone "0"
    int point = 0;       // number of integer digits
};

Decimal FromInteger(std::int64_t v) {
    Decimal d;
    d.negative = v < 0;
    // Negating in unsigned arithmetic also works for the smallest int64, whose magnitude does not
    // fit in a signed 64-bit integer.
    const std::uint64_t mag = v < 0 ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    d.digits = std::to_string(mag);
    d.point = static_cast<int>(d.digits.size());
    return d;
}

Decimal FromUnsigned(std::uint64_t v) {
    Decimal d;
    d.digits = std::to_string(v);
    d.point = static_cast<int>(d.digits.size());
    return d;
}

// Exact enough decimal expansion of a finite double with `frac` fractional digits plus guard digits.
Decimal FromDouble(double v, int frac) {
    Decimal d;
    // Negative zero counts as zero here, so it carries no sign.
    d.negative = std::signbit(v) && v != 0.0;
    // The 40 guard digits let RoundTo see what the double really holds. A double written as 1.005
    // is slightly below that value, so at two digits it gives 1.00 and not 1.01. The value must be
    // finite, since "inf" or "nan" would end up as digits.
    const std::string s = fmt::format("{:.{}f}", std::fabs(v), std::max(0, frac) + 40);
    const auto dot = s.find('.');
    d.digits = s.substr(0, dot) + (dot == std::string::npos ? "" : s.substr(dot + 1));
    d.point = static_cast<int>(dot == std::string::npos ? s.size() : dot);
    return d;
}

// Rounds to `frac` fractional digits, halves away from zero.
void RoundTo(Decimal& d, int frac) {
    // Count of leading digits that survive. For 9.995 at two digits, "9995" with point 1 keeps 3.
    // The next digit is 5, so "999" carries to "000", a 1 goes in front and the point moves to 2,
    // giving 10.00.
    const int keep = d.point + frac;
    // The first digit lies at least one place beyond the last kept one, so the value is below a
    // tenth of the last unit and rounds to zero.
    if (keep < 0) {
        d.digits = "0";
        d.point = 1;
        return;
    }
    // Integers have no fractional digits, and ScaleBy may have moved the point past the end.
    // Padding here guarantees that the integer part and `frac` fractional digits exist for the
    // readers that follow.
    if (static_cast<int>(d.digits.size()) <= keep) {
        d.digits.append(static_cast<std::size_t>(keep) - d.digits.size(), '0');
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[static_cast<std::size_t>(i)] == '9') {
                d.digits[static_cast<std::size_t>(i)] = '0';
            } else {
                ++d.digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        // The carry ran through every kept digit, or none was kept. With keep 0, as for ".7" with
        // point 0 at no fractional digits, the digits are empty at this point and the result is
        // "1".
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        }
    }
}

// Drops all leading zeros, so a value below one gives an empty string. The callers choose what to
// show: FixedBody and format D put "0", while Custom pads only as far as its pattern asks.
std::string IntegerPart(const Decimal& d) {
    std::string s = d.point > 0 ? d.digits.substr(0, static_cast<std::size_t>(d.point)) : std::string();
    const auto nz = s.find_first_not_of('0');
    s = nz == std::string::npos ? std::string() : s.substr(nz);
    return s;
}

std::string FractionPart(const Decimal& d) {
    return d.point < static_cast<int>(d.digits.size()) ? d.digits.substr(static_cast<std::size_t>(std::max(0, d.point))) : std::string();
}

bool IsZero(const Decimal& d) { return d.digits.find_first_not_of('0') == std::string::npos; }

// A comma goes in where the number of digits left is a multiple of three: 1234567 gets one with 6
// left and one with 3 left, giving "1,234,567". The input must be bare digits without a sign.
std::string Group(const std::string& integer) {
    std::string out;
    const int n = static_cast<int>(integer.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += integer[static_cast<std::size_t>(i)];
    }
    return out;
}

bool IsIntegral(const FormatArg& v) { return !std::holds_alternative<double>(v) && !std::holds_alternative<std::string>(v); }

// `frac` matters only for doubles, as integers are expanded exactly. A string argument would make
// std::get throw; FormatValue returns strings before getting here.
Decimal ToDecimal(const FormatArg& v, int frac) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return FromInteger(*i);
    if (auto* u = std::get_if<std::uint64_t>(&v)) return FromUnsigned(*u);
    return FromDouble(std::get<double>(v), frac);
}

// Moves only the point, so scaling brings no binary rounding error. The point may end up beyond
// the digits, and RoundTo must run before they are read.
void ScaleBy(Decimal& d, int powerOfTen) { d.point += powerOfTen; }

std::string Shortest(double value, int sciThreshold, bool isFloat) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "\xE2\x88\x9E" : "-\xE2\x88\x9E";
    if (value == 0.0) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    // A float must be converted as a float: the shortest digits for 0.1f are "1", but the same
    // value seen as a double needs many more.
    std::to_chars_result r = isFloat ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::scientific)
                                     : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string s(buf, r.ptr);
    const bool neg = s[0] == '-';
    if (neg) s.erase(0, 1);
    const auto e = s.find('e');
    std::string mant = s.substr(0, e);
    const int exp = std::atoi(s.c_str() + e + 1);
    mant.erase(std::remove(mant.begin(), mant.end(), '.'), mant.end());
    std::string out = neg ? "-" : "";
    if (exp >= sciThreshold || exp < -4) {
        out += mant.substr(0, 1);
        if (mant.size() > 1) out += "." + mant.substr(1);
        out += fmt::format("E{}{:02}", exp < 0 ? '-' : '+', std::abs(exp));
        return out;
    }
    // `mant` now holds bare digits, with the point due after digit exp + 1. For 0.0015 (exp -3)
    // two zeros go in front, 1500 ("15", exp 3) gets two zeros behind, and 12.5 ("125", exp 1) is
    // split after "12".
    if (exp < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exp - 1), '0') + mant;
    } else if (static_cast<int>(mant.size()) <= exp + 1) {
        out += mant + std::string(static_cast<std::size_t>(exp + 1) - mant.size(), '0');
    } else {
        out += mant.substr(0, static_cast<std::size_t>(exp + 1)) + "." + mant.substr(static_cast<std::size_t>(exp + 1));
    }
    return out;
}

std::string General(const FormatArg& v) {
    if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (auto* u = std::get_if<std::uint64_t>(&v)) return std::to_string(*u);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return Shortest(std::get<double>(v), 15, false);
}

// The zero test looks at the rounded digits, so -0.001 at two places gives "0.00" without a minus.
// Call it after RoundTo.
std::string Signed(const Decimal& d, std::string body) {
    if (d.negative && !IsZero(d)) return "-" + body;
    return body;
}

std::string FixedBody(const Decimal& d, int frac, bool group) {
    std::string integer = IntegerPart(d);
    if (integer.empty()) integer = "0";
    if (group) integer = Group(integer);
    std::string out = integer;
    if (frac > 0) out += "." + FractionPart(d).substr(0, static_cast<std::size_t>(frac));
    return out;
}

// `precision` is -1 when the format gives none. The case of the letter matters only for E and X,
// where it sets the case of the output.
std::string Standard(const FormatArg& v, char kind, int precision) {
    const char upper = static_cast<char>(kind >= 'a' && kind <= 'z' ? kind - 'a' + 'A' : kind);
    switch (upper) {
        case 'D': {
            if (!IsIntegral(v)) throw std::invalid_argument("format D needs an integer");
            Decimal d = ToDecimal(v, 0);
            std::string body = IntegerPart(d);
            if (body.empty()) body = "0";
            // Precision is a minimum digit count that leaves out the sign: -5 with D3 gives
            // "-005".
            if (precision > 0 && static_cast<int>(body.size()) < precision) body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
            return Signed(d, body);
        }
        case 'N':
        case 'F':
        case 'C': {
            const int frac = precision < 0 ? (IsIntegral(v) && upper == 'F' ? 2 : 2) : precision;
            Decimal d = ToDecimal(v, frac);
            RoundTo(d, frac);
            return Signed(d, FixedBody(d, frac, upper != 'F'));
        }
        case 'P': {
            const int frac = precision < 0 ? 2 : precision;
            // Two more fractional digits are requested because the shift below moves two of them
            // into the integer part: 0.125 with P1 gives "12.5 %".
            Decimal d = ToDecimal(v, frac + 2);
            ScaleBy(d, 2);
            RoundTo(d, frac);
            return Signed(d, FixedBody(d, frac, true) + " %");
        }
        case 'E': {
            const int frac = precision < 0 ? 6 : precision;
            // The smallest doubles start more than 320 places after the point. 400 places plus the
            // guard digits still leave enough significant digits for a precision of 99, the
            // largest FormatValue passes.
            Decimal d = ToDecimal(v, 400);
            const auto nz = d.digits.find_first_not_of('0');
            int exp = 0;
            std::string mant;
            if (nz == std::string::npos) {
                mant = std::string(static_cast<std::size_t>(frac) + 1, '0');
            } else {
                // Exponent of the first significant digit: 1234 has point 4 and nz 0, giving 3,
                // while 0.05 has point 1 and nz 2, giving -2.
                exp = d.point - static_cast<int>(nz) - 1;
                Decimal m{d.negative, d.digits.substr(nz), 1};
                RoundTo(m, frac);
                // Rounding carried into a second integer digit. 9.96 with E1 becomes "100" with
                // point 2, so the exponent goes up by one and the last zero is dropped, giving
                // "1.0E+001".
                if (m.point == 2) {
                    ++exp;
                    m.digits.pop_back();
                    m.point = 1;
                }
                mant = m.digits;
            }
            std::string body = mant.substr(0, 1);
            if (frac > 0) body += "." + mant.substr(1, static_cast<std::size_t>(frac));
            body += fmt::format("{}{}{:03}", kind == 'e' ? 'e' : 'E', exp < 0 ? '-' : '+', std::abs(exp));
            return Signed(d, body);
        }
        case 'X': {
            if (!IsIntegral(v)) throw std::invalid_argument("format X needs an integer");
            std::uint64_t bits = 0;
            if (auto* i = std::get_if<std::int64_t>(&v)) {
                bits = static_cast<std::uint64_t>(*i);
                // Negative values that fit in 32 bits are shown as 32-bit two's complement, so -1
                // gives FFFFFFFF; lower ones keep all 64 bits.
                if (*i < 0 && *i >= std::numeric_limits<std::int32_t>::min()) bits &= 0xFFFFFFFFu;
            } else {
                bits = std::get<std::uint64_t>(v);
            }
            std::string body = kind == 'x' ? fmt::format("{:x}", bits) : fmt::format("{:X}", bits);
            if (precision > 0 && static_cast<int>(body.size()) < precision) body.insert(0, static_cast<std::size_t>(precision) - body.size(), '0');
            return body;
        }
        case 'G':
        case 'R':
            return General(v);
        default:
            throw std::invalid_argument("unknown numeric format");
    }
}

// Works in three passes: split the pattern into sections, count the placeholders of the chosen one
// to scale and round the value, then walk it again to write the output. Each pass tracks quotes
// and escapes itself, so a quoted '0' or ';' stays literal.
std::string Custom(const FormatArg& v, std::string_view pattern) {
    // Use the negative section when there is one and the value is negative.
    std::vector<std::string> sections(1);
    {
        bool quote = false;
        char q = 0;
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (quote) {
                if (c == q) quote = false;
                // Quotes and backslashes stay in the section text, because the later passes must
                // still recognise them.
                sections.back() += c;
            } else if (c == '\\' && i + 1 < pattern.size()) {
                sections.back() += c;
                sections.back() += pattern[++i];
            } else if (c == '\'' || c == '"') {
                quote = true;
                q = c;
                sections.back() += c;
            } else if (c == ';') {
                sections.emplace_back();
            } else {
                sections.back() += c;
            }
        }
    }
    bool negative = false;
    if (auto* i = std::get_if<std::int64_t>(&v)) negative = *i < 0;
    if (auto* d = std::get_if<double>(&v)) negative = *d < 0;
    std::string pat = sections[0];
    // An empty second section falls back to the first one with an automatic minus. A used negative
    // section supplies its own sign: -5 with "0;(0)" gives "(5)".
    bool useNegSection = negative && sections.size() >= 2 && !sections[1].empty();
    if (useNegSection) pat = sections[1];

    // Analyse placeholders.
    int intZeros = 0, fracZeros = 0, fracHashes = 0, percent = 0, scale = 0;
    bool seenPoint = false, seenDigit = false, grouping = false, seenZero = false;
    {
        bool quote = false;
        char q = 0;
        for (std::size_t i = 0; i < pat.size(); ++i) {
            const char c = pat[i];
            if (quote) {
                if (c == q) quote = false;
                continue;
            }
            if (c == '\\') {
                ++i;
                continue;
            }
            if (c == '\'' || c == '"') {
                quote = true;
                q = c;
                continue;
            }
            if (c == '0' || c == '#') {
                if (seenPoint) {
                    // A '0' makes the '#' places before it mandatory too, so "0.#0" always shows
                    // two fractional digits.
                    if (c == '0') fracZeros = fracZeros + fracHashes + 1, fracHashes = 0;
                    else ++fracHashes;
                } else {
                    if (c == '0') seenZero = true;
                    // After the first '0', each further integer placeholder counts toward the
                    // minimum width, so "0##" pads to three digits.
                    if (seenZero) ++intZeros;
                    // Commas are first counted as scaling. A digit placeholder after them shows
                    // that they stood between digits, so they mean grouping instead: "#,##0"
                    // groups, while "0,," divides by a million.
                    if (scale > 0) grouping = true, scale = 0;
                }
                seenDigit = true;
            } else if (c == '.') {
                seenPoint = true;
            } else if (c == ',') {
                if (seenDigit && !seenPoint) ++scale;
            } else if (c == '%') {
                ++percent;
            }
        }
    }
    const int frac = fracZeros + fracHashes;
    Decimal d = ToDecimal(v, frac + 2 * percent + 3 * 0);
    d.negative = negative;
    ScaleBy(d, 2 * percent - 3 * scale);
    RoundTo(d, frac);
    std::string integer = IntegerPart(d);
    // Padding comes before grouping so that the added zeros get commas too: 5 with "0,000" gives
    // "0,005".
    if (static_cast<int>(integer.size()) < intZeros) integer.insert(0, static_cast<std::size_t>(intZeros) - integer.size(), '0');
    if (grouping) integer = Group(integer);
    // Zeros at the end that only '#' places would show are dropped: 1.5 with "0.0#" gives "1.5".
    // With "0.##", 2 leaves no fraction at all, and the point is then left out as well.
    std::string fraction = FractionPart(d).substr(0, static_cast<std::size_t>(frac));
    while (static_cast<int>(fraction.size()) > fracZeros && !fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::string out;
    bool intEmitted = false, quote = false;
    char q = 0;
    std::size_t fracPos = 0;
    bool afterPoint = false;
    for (std::size_t i = 0; i < pat.size(); ++i) {
        const char c = pat[i];
        if (quote) {
            if (c == q) quote = false;
            else out += c;
            continue;
        }
        if (c == '\\' && i + 1 < pat.size()) {
            out += pat[++i];
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = true;
            q = c;
            continue;
        }
        if (c == '0' || c == '#') {
            if (!afterPoint) {
                // The whole integer part is written at the first integer placeholder; later ones
                // add nothing.
                if (!intEmitted) out += integer;
                intEmitted = true;
            } else if (fracPos < fraction.size()) {
                out += fraction[fracPos++];
            }
            continue;
        }
        if (c == '.') {
            // A pattern may start with the point: 12.5 with ".00" still has to show its integer
            // part, giving "12.50".
            if (!intEmitted) out += integer, intEmitted = true;
            afterPoint = true;
            if (!fraction.empty()) out += '.';
            continue;
        }
        if (c == ',') continue;
        out += c;
    }
    // Without a digit placeholder the output is only the pattern's literal text, with no number
    // and no sign.
    if (!seenDigit) return out;
    // The minus goes before the leading literals too, so -5 with "'x'0" gives "-x5".
    if (negative && !useNegSection && !IsZero(d)) out.insert(0, "-");
    return out;
}

}  // namespace

std::string DoubleToString(double value) { return Shortest(value, 15, false); }
std::string FloatToString(float value) { return Shortest(value, 7, true); }

std::string FormatValue(const FormatArg& value, std::string_view format) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (format.empty()) return General(value);
    // Infinities and NaN have no decimal digits, so they must leave before Standard or Custom can
    // build a Decimal.
    if (auto* d = std::get_if<double>(&value); d && !std::isfinite(*d)) return General(value);
    const char k = format[0];
    const bool letter = (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z');
    if (letter) {
        bool digits = true;
        for (std::size_t i = 1; i < format.size(); ++i)
            if (format[i] < '0' || format[i] > '9') digits = false;
        // One letter and at most two digits make a standard format, which limits the precision to
        // 99. Anything longer is read as a custom pattern, even if it starts with a letter.
        if (digits && format.size() <= 3) {
            const int precision = format.size() > 1 ? std::atoi(std::string(format.substr(1)).c_str()) : -1;
            return Standard(value, k, precision);
        }
    }
    return Custom(value, format);
}

std::string FormatComposite(std::string_view composite, const std::vector<FormatArg>& args) {
    std::string out;
    out.reserve(composite.size() + 16);
    for (std::size_t i = 0; i < composite.size(); ++i) {
        const char c = composite[i];
        if (c == '}') {
            if (i + 1 < composite.size() && composite[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            throw std::invalid_argument("unmatched '}' in format string");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < composite.size() && composite[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The item ends at the first '}', so a format part cannot contain one. For "{0,8:F2}" the
        // pieces are index 0, alignment 8 and format "F2".
        const auto close = composite.find('}', i);
        if (close == std::string_view::npos) throw std::invalid_argument("unmatched '{' in format string");
        std::string_view item = composite.substr(i + 1, close - i - 1);
        i = close;
        std::string_view fmtPart;
        // The colon is split off before the comma is looked for; otherwise the comma in
        // "{0:#,##0}" would be taken for an alignment.
        if (auto colon = item.find(':'); colon != std::string_view::npos) {
            fmtPart = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int align = 0;
        if (auto comma = item.find(','); comma != std::string_view::npos) {
            // strtol needs a terminated string, which a string_view does not promise.
            const std::string a(item.substr(comma + 1));
            char* end = nullptr;
            align = static_cast<int>(std::strtol(a.c_str(), &end, 10));
            if (a.empty() || *end != '\0') throw std::invalid_argument("bad alignment in format item");
            item = item.substr(0, comma);
        }
        std::size_t index = 0;
        auto [p, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
        // The index must fill its whole piece, so "{}", "{0x}" and "{ 0}" are all rejected.
        if (ec != std::errc() || p != item.data() + item.size() || item.empty()) throw std::invalid_argument("bad index in format item");
        if (index >= args.size()) throw std::invalid_argument("format index out of range");
        std::string text = FormatValue(args[index], fmtPart);
        const std::size_t width = static_cast<std::size_t>(std::abs(align));
        if (text.size() < width) {
            // A positive alignment pads on the left and a negative one on the right. Longer text
            // is never cut.
            if (align > 0) text.insert(0, width - text.size(), ' ');
            else text.append(width - text.size(), ' ');
        }
        out += text;
    }
    return out;
}

}  // namespace rk::net
