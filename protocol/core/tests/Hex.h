/*
 * Converts between hexadecimal text and bytes: reading accepts either case and any spacing,
 * writing gives one fixed spelling, so results compare as strings.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// "92 CE 00 0F" <-> bytes, for golden bodies in tests.
inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> out;
    // Holds a byte's first digit, or -1 between bytes; skipped characters leave it alone, so "9 2"
    // still gives 0x92.
    int high = -1;
    for (char c : hex) {
        int n = -1;
        if (c >= '0' && c <= '9') n = c - '0';
        else if (c >= 'A' && c <= 'F') n = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') n = c - 'a' + 10;
        else continue;
        if (high < 0) high = n;
        else {
            out.push_back(static_cast<std::uint8_t>(high << 4 | n));
            high = -1;
        }
    }
    return out;
}

inline std::string ToHex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string s;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Separates bytes without a trailing space; no bytes give an empty string.
        if (i) s += ' ';
        s += kDigits[bytes[i] >> 4];
        s += kDigits[bytes[i] & 15];
    }
    return s;
}
