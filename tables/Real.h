#pragma once
// The table number: held twice, as read from the file and never derived from each other.
// Float serves client display; RawFP is the simulation's fixed-point value (16 fractional
// bits, 1.5 is 98304), so that every device computes the same result from it.
#include <bit>
#include <cstdint>

namespace rk::tables {
class TableReader;
}

struct Real {
    float Float = 0;
    std::int64_t RawFP = 0;

    constexpr Real() = default;
    constexpr Real(float floatValue, std::int64_t rawFPValue) : Float(floatValue), RawFP(rawFPValue) {}

    friend constexpr bool operator==(const Real& a, const Real& b) {
        // Bitwise on the float so that NaN payloads and -0 survive a round trip check.
        return std::bit_cast<std::uint32_t>(a.Float) == std::bit_cast<std::uint32_t>(b.Float) &&
               a.RawFP == b.RawFP;
    }
};

struct RealExtension {
    // A Single, then an Int64.
    static Real ReadReal(rk::tables::TableReader& reader);
    // The raw fixed-point value, unchanged.
    static constexpr std::int64_t ToFP(const Real& value) { return value.RawFP; }
};
