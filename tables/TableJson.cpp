/*
 * Converts table values to JSON and back without losing bits. ParseTableSource reads a text
 * through a SAX handler that keeps, for a fractional number, a double rounding to binary32 and to
 * fixed point as the written decimal does, so the codecs can later work from that double alone.
 * RealFromDecimal supplies the exact result to compare with, using digit strings where a double
 * sits on a half. On the way out a codec writes the short form where it can be read back, else a
 * pair or a binary date. The functions share no state, and a bad value throws
 * std::invalid_argument, to which the header's templates add item, column and row.
 */
#include "tables/TableJson.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/base/Format.h"

namespace rk::tables {

namespace {
// Widening 0.1f directly would put 0.10000000149011612 into the JSON; going through its text gives
// 0.1.
double ShortestDouble(float value) { return std::strtod(rk::net::FloatToString(value).c_str(), nullptr); }
}  // namespace

nlohmann::json FloatToJson(float value) {
    // The library dumps a non-finite double as null, which would lose the value, so these become
    // texts.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return ShortestDouble(value);
}

float FloatFromJson(const nlohmann::json& j) {
    // The cast rounds a second time after the text became a double; ParseTableSource has already
    // chosen a double for which this gives the right float.
    if (j.is_number()) return static_cast<float>(j.get<double>());
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    throw std::invalid_argument("expected a number");
}

// For example 0.1 x 65536 = 6553.6 gives 6554.
std::int64_t RawFPFromNumber(double value) {
    const double scaled = rk::net::RoundHalfAway(value * 65536.0);
    // Written as a negated range so that NaN, which fails both comparisons, throws too. The limit
    // stays just under 2^63 (about 9.22e18), which keeps the cast defined.
    if (!(scaled >= -9.2e18 && scaled <= 9.2e18)) throw std::invalid_argument("number outside the fixed-point range");
    return static_cast<std::int64_t>(scaled);
}

namespace {

// A decimal number as digits x 10^exponent, without leading or trailing zeros (zero: no digits).
struct Decimal {
    bool negative = false;
    // 12.50 is held as "125" with exponent -1.
    std::string digits;
    std::int64_t exponent = 0;
};

// Returns nothing unless the whole text is a number with digits before the point and, if there is
// a point, after it. Traced on "-0.0250e2": the digits are "00250" and the exponent 2 - 4 = -2;
// dropping the leading zeros gives "250", and moving the trailing zero into the exponent gives
// "25" x 10^-1, negative.
std::optional<Decimal> ParseDecimal(std::string_view text) {
    Decimal d;
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    std::size_t intDigits = 0, fracDigits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++intDigits) d.digits += text[i];
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++fracDigits) d.digits += text[i];
        if (fracDigits == 0) return std::nullopt;
    }
    if (intDigits == 0) return std::nullopt;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
        std::size_t n = 0;
        // The exponent saturates at 1'000'000'000, so a long run of digits is still consumed but
        // cannot overflow it.
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++n)
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
        if (n == 0) return std::nullopt;
        if (minus) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;
    d.exponent = exponent - static_cast<std::int64_t>(fracDigits);
    const std::size_t lead = d.digits.find_first_not_of('0');
    if (lead == std::string::npos) return Decimal{d.negative, "", 0};
    d.digits.erase(0, lead);
    const std::size_t last = d.digits.find_last_not_of('0');
    d.exponent += static_cast<std::int64_t>(d.digits.size() - last - 1);
    d.digits.erase(last + 1);
    return d;
}

// Compares |a| with |b|.
int CompareMagnitude(const Decimal& a, const Decimal& b) {
    // Zero has no digits and so no leading position; it is settled before the sums below.
    if (a.digits.empty() || b.digits.empty()) return a.digits.empty() ? (b.digits.empty() ? 0 : -1) : 1;
    // Digit count plus exponent is the place of the leading digit: 25 x 10^-1 gives 1 and 125 x
    // 10^-3 gives 0, so the first is larger. This relies on ParseDecimal having removed leading
    // zeros.
    const std::int64_t la = static_cast<std::int64_t>(a.digits.size()) + a.exponent;
    const std::int64_t lb = static_cast<std::int64_t>(b.digits.size()) + b.exponent;
    if (la != lb) return la < lb ? -1 : 1;
    const std::size_t n = std::max(a.digits.size(), b.digits.size());
    // The leading digits now stand at the same place, so the shorter string is read as if padded
    // with zeros.
    for (std::size_t k = 0; k < n; ++k) {
        const char x = k < a.digits.size() ? a.digits[k] : '0';
        const char y = k < b.digits.size() ? b.digits[k] : '0';
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// The exact decimal of a double that is an odd multiple of 2^-17 (x 65536 ends in .5):
// (2m + 1) / 2^17 = (2m + 1) x 5^17 x 10^-17.
Decimal HalfStepDecimal(double value) {
    const double twice = std::abs(value) * 131072.0;  // the odd integer 2m + 1, exact (< 2^64)
    std::string digits = std::to_string(static_cast<std::uint64_t>(twice));
    // The product can outgrow 64 bits, hence the work on text. The carry never exceeds 4 (9 x 5 +
    // 4 = 49), so one inserted digit per pass is enough. For 2^-17 the start is "1" and the end
    // 762939453125, that is 0.00000762939453125.
    for (int k = 0; k < 17; ++k) {  // x 5, on the decimal digits
        int carry = 0;
        for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
            const int d = (*it - '0') * 5 + carry;
            *it = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        if (carry != 0) digits.insert(digits.begin(), static_cast<char>('0' + carry));
    }
    std::string text = (value < 0 ? "-" : "") + digits + "e-17";
    return *ParseDecimal(text);
}

// Parses straight to binary32, because going through a double would round twice.
float FloatOfDecimal(std::string_view text) {
    float f = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), f);
    if (ec == std::errc() && end == text.data() + text.size()) return f;
    // Beyond the binary32 range, or below its least subnormal: what C's strtof gives.
    return std::strtof(std::string(text).c_str(), nullptr);
}

}  // namespace

Real RealFromDecimal(std::string_view text) {
    const auto decimal = ParseDecimal(text);
    double d = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // from_chars alone would accept "inf" and "nan"; ParseDecimal refuses them. An out-of-range
    // result passes here to get the range message below.
    if (!decimal || end != text.data() + text.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
        throw std::invalid_argument("\"" + std::string(text) + "\" is not a number");
    const double scaled = d * 65536.0;
    if (ec != std::errc() || !(std::abs(scaled) <= 9.2e18)) throw std::invalid_argument("number outside the fixed-point range");
    const double whole = std::trunc(scaled);
    std::int64_t raw = 0;
    // Multiplying by 65536 only shifts the binary exponent, so this test for a half is exact.
    // Example: 0.00000762939453124999999999 becomes the double 2^-17, which scales to 0.5, yet the
    // decimal is below the half and its raw value must be 0, not 1.
    if (std::abs(scaled - whole) == 0.5) {
        // The double lies on a half: the decimal, if not that very half, decides the side.
        const int side = CompareMagnitude(*decimal, HalfStepDecimal(d));
        // trunc goes towards zero, so the step away follows the sign; side compares magnitudes and
        // serves both signs. An exact half (side 0) goes away from zero.
        const double away = whole + (scaled < 0 ? -1.0 : 1.0);
        raw = static_cast<std::int64_t>(side >= 0 ? away : whole);
    } else {
        raw = RawFPFromNumber(d);
    }
    return Real(FloatOfDecimal(text), raw);
}

namespace {

// The DOM parser, except that numbers with a fraction or an exponent go through
// RealFromDecimal (see ParseTableSource).
class SourceSax {
public:
    // The handler builds into root by reference, so root must outlive it; true makes dom_ throw on
    // a parse error.
    explicit SourceSax(nlohmann::json& root) : dom_(root, true) {}
    using Json = nlohmann::json;
    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    // The parser also calls this for an integer too large for 64 bits.
    bool number_float(Json::number_float_t v, const Json::string_t& text) {
        double kept = v;
        // Beyond the raw range RealFromDecimal would throw, yet a Single column can hold such a
        // number (1e30), so it stays as parsed.
        if (std::isfinite(v) && std::abs(v) * 65536.0 <= 9.2e18) {
            const Real want = RealFromDecimal(text);
            // Repeats what JsonCodec<Real>::From will do with the double. Comparing the float's
            // bits also tells -0 from 0.
            const auto gives = [&](double c) {
                return std::bit_cast<std::uint32_t>(static_cast<float>(c)) == std::bit_cast<std::uint32_t>(want.Float) &&
                       RawFPFromNumber(c) == want.RawFP;
            };
            if (!gives(kept)) {
                // The decimal lies between v and one of its neighbours, so one step each way is
                // enough. In the example at RealFromDecimal the lower neighbour falls below the
                // half.
                const double up = std::nextafter(v, std::numeric_limits<double>::infinity());
                const double down = std::nextafter(v, -std::numeric_limits<double>::infinity());
                if (gives(up)) kept = up;
                else if (gives(down)) kept = down;
                else throw std::invalid_argument("the number " + text + " lies too close to a rounding half; write it as [Float, RawFP]");
            }
        }
        return dom_.number_float(kept, text);
    }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    template <class Exception>
    bool parse_error(std::size_t position, const std::string& token, const Exception& ex) {
        return dom_.parse_error(position, token, ex);
    }

private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

}  // namespace

nlohmann::json ParseTableSource(std::string_view text) {
    nlohmann::json root;
    SourceSax sax(root);
    // The result needs no test, since a syntax error leaves by exception.
    nlohmann::json::sax_parse(text, &sax);
    return root;
}

namespace {
// A value on one line, with a blank after each comma of an array.
std::string OneLine(const nlohmann::json& value) {
    // Only arrays are spaced here, as in [0.1, 6553]; other values use the library's compact form.
    if (!value.is_array()) return value.dump();
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + OneLine(value[i]);
    return out + "]";
}
}  // namespace

std::string FormatTableSource(const nlohmann::json& rows, std::span<const std::string> keys) {
    if (!rows.is_array() || rows.empty()) return "[]\n";
    std::string out = "[\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const nlohmann::json& row = rows[r];
        out += "  {";
        bool first = true;
        const auto put = [&](const std::string& key, const nlohmann::json& value) {
            out += first ? "" : ", ";
            first = false;
            out += nlohmann::json(key).dump() + ": " + OneLine(value);
        };
        for (const std::string& key : keys)
            if (const auto it = row.find(key); it != row.end()) put(key, *it);
        // Keys the column list lacks are kept, in the object's own order, rather than dropped.
        for (const auto& item : row.items())
            if (std::find(keys.begin(), keys.end(), item.key()) == keys.end()) put(item.key(), item.value());
        out += r + 1 < rows.size() ? "},\n" : "}\n";
    }
    return out + "]\n";
}

void JsonCodec<Real>::From(const nlohmann::json& j, Real& v) {
    if (j.is_number()) {
        const double d = j.get<double>();
        v = Real(static_cast<float>(d), RawFPFromNumber(d));
        return;
    }
    // is_number_integer also holds for unsigned values; one above the Int64 maximum would wrap to
    // a negative raw value, so it is refused.
    if (j.is_array() && j.size() == 2 && j[1].is_number_integer() &&
        !(j[1].is_number_unsigned() && j[1].get<std::uint64_t>() > 0x7FFF'FFFF'FFFF'FFFFu)) {
        v = Real(FloatFromJson(j[0]), j[1].get<std::int64_t>());
        return;
    }
    throw std::invalid_argument("expected a number or [Float, RawFP]");
}

// With Float 0.1f, a raw value of 6554 is written as 0.1, while 6553 needs the pair [0.1, 6553].
nlohmann::json JsonCodec<Real>::To(const Real& v) {
    if (std::isfinite(v.Float)) {
        char buf[32];
        const std::string text(buf, std::to_chars(buf, buf + sizeof buf, v.Float).ptr);  // shortest round trip
        const double shown = std::strtod(text.c_str(), nullptr);
        // The bound is tested first: 1e14 x 65536 is about 6.6e18, inside the limit past which the
        // next two calls throw. Both are needed, so that the number reads back alike from its text
        // and from the double in the DOM.
        if (std::abs(shown) < 1e14 && RealFromDecimal(text) == v && RawFPFromNumber(shown) == v.RawFP) return shown;
    }
    return nlohmann::json::array({FloatToJson(v.Float), v.RawFP});
}

std::optional<std::string> DateTimeToJson(const DateTime& value) {
    switch (value.Kind()) {
        case DateTimeKind::Unspecified: return value.ToString();
        case DateTimeKind::Utc: return value.ToString() + " UTC";
        case DateTimeKind::Local: {
            const std::int64_t utc = value.UtcTicks();
            // Near the ends of the range the zone offset can push the instant outside: the first
            // local midnight of year 1, ahead of UTC, has no UTC text. The caller then writes the
            // binary form.
            if (utc < DateTime::MinTicks || utc > DateTime::MaxTicks) return std::nullopt;
            return DateTime(utc, DateTimeKind::Utc).ToString() + " UTC as local";
        }
    }
    return value.ToString();
}

void JsonCodec<DateTime>::From(const nlohmann::json& j, DateTime& v) {
    if (j.is_number_integer()) {
        // Above the Int64 maximum, get would wrap to a negative number and could yield a different
        // date.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > 0x7FFF'FFFF'FFFF'FFFFu)
            throw std::invalid_argument("binary date out of range");
        const auto d = DateTime::FromBinary(j.get<std::int64_t>());
        if (!d) throw std::invalid_argument("binary date out of range");
        v = *d;
        return;
    }
    if (!j.is_string()) throw std::invalid_argument("expected a date text");
    v = DateTimeFromJson(j.get_ref<const std::string&>());
}

nlohmann::json JsonCodec<DateTime>::To(const DateTime& v) {
    if (auto text = DateTimeToJson(v)) return *text;
    return v.ToBinary();
}

// A text without a suffix has the unspecified kind. "2024-01-01 12:00:00 UTC as local" on a device
// two hours ahead of UTC becomes 14:00 local time.
DateTime DateTimeFromJson(std::string_view text) {
    DateTimeKind kind = DateTimeKind::Unspecified;
    std::string_view civil = text;
    for (const auto& [suffix, k] : {std::pair<std::string_view, DateTimeKind>{" UTC as local", DateTimeKind::Local},
                                    std::pair<std::string_view, DateTimeKind>{" UTC", DateTimeKind::Utc}}) {
        if (civil.size() >= suffix.size() && civil.substr(civil.size() - suffix.size()) == suffix) {
            civil.remove_suffix(suffix.size());
            kind = k;
            break;
        }
    }
    const auto ticks = DateTime::ParseTicks(civil);
    if (!ticks) throw std::invalid_argument("\"" + std::string(text) + "\" is not a date (yyyy-MM-dd HH:mm:ss)");
    // The parsed ticks are a UTC instant here and must be converted, which fails if local time
    // leaves the range; for the other kinds they are used as they stand.
    if (kind == DateTimeKind::Local) {
        auto local = DateTime::LocalFromUtc(*ticks);
        if (!local) throw std::invalid_argument("\"" + std::string(text) + "\" is outside the range as local time");
        return *local;
    }
    return DateTime(*ticks, kind);
}

}  // namespace rk::tables
