#pragma once
// .NET-style rounding and formatting. Rounding defaults to halves-to-even (banker's rounding)
// as .NET's Math.Round does; number formatting rounds halves away from zero on the exact
// decimal value, as .NET's ToString does. Composite formats are "{index[,alignment][:format]}"
// with "{{" and "}}" as literal braces; numeric formats are the standard ones (D, N, F, E, P, X,
// G) and custom patterns of '0', '#', '.', ',', '%', quoted literals and backslash escapes.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace rk::net {

// Math.Round(value): halves to even.
double RoundHalfEven(double value);
// Math.Round(value, digits): halves to even at the given decimal digit (0..15).
double RoundHalfEven(double value, int digits);
// Math.Round(value, MidpointRounding.AwayFromZero).
double RoundHalfAway(double value);
// (int)Math.Round(value), saturating at the int range.
std::int32_t RoundToInt(double value);

using FormatArg = std::variant<std::int64_t, std::uint64_t, double, std::string>;

template <typename T>
FormatArg ToFormatArg(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::string(v ? "True" : "False");
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(v);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<std::int64_t>(v);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<std::uint64_t>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(v);
    } else {
        return std::string(std::string_view(v));
    }
}

// Formats one value with a .NET numeric format string ("" = general form).
std::string FormatValue(const FormatArg& value, std::string_view format);

// Composite formatting. A malformed format string or an index past the arguments throws
// std::invalid_argument (the .NET FormatException).
std::string FormatComposite(std::string_view composite, const std::vector<FormatArg>& args);

template <typename... A>
std::string Format(std::string_view composite, const A&... args) {
    return FormatComposite(composite, std::vector<FormatArg>{ToFormatArg(args)...});
}

// double.ToString(): the shortest text that reads back to the same value.
std::string DoubleToString(double value);
// float.ToString(): the shortest text that reads back to the same float.
std::string FloatToString(float value);

}  // namespace rk::net
