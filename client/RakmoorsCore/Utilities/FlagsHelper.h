#pragma once
// Helpers on 32-bit flag sets (integers or enumerations with an integer underlying type).
#include <cstdint>
#include <type_traits>

struct FlagsHelper {
    // Every bit of y is set in x (true for y = 0).
    template <typename T>
    static constexpr bool Contains(T x, T y) {
        return (Bits(x) & Bits(y)) == Bits(y);
    }
    // x with the bits of y added.
    template <typename T>
    static constexpr T Include(T x, T y) {
        return static_cast<T>(Bits(x) | Bits(y));
    }
    // x without the bits of y when all of them are set in x; else x unchanged.
    template <typename T>
    static constexpr T Exclude(T x, T y) {
        return Contains(x, y) ? static_cast<T>(Bits(x) & ~Bits(y)) : x;
    }
    // Only the bits set in both.
    template <typename T>
    static constexpr T ExcludeOthers(T x, T y) {
        return static_cast<T>(Bits(x) & Bits(y));
    }

private:
    template <typename T>
    static constexpr std::uint32_t Bits(T v) {
        static_assert(sizeof(T) <= 4, "flag sets are 32-bit");
        if constexpr (std::is_enum_v<T>)
            return static_cast<std::uint32_t>(static_cast<std::underlying_type_t<T>>(v));
        else
            return static_cast<std::uint32_t>(v);
    }
};
