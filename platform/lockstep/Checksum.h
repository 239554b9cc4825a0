#pragma once
// The frame checksum's hash: 64 bits over a byte string, 8 bytes per step with a 128-bit
// multiply fold (fast, and every byte and its position count).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/lockstep/FP.h"

namespace lockstep {

inline std::uint64_t ChecksumMix(std::uint64_t a, std::uint64_t b) {
    const UInt128 p = static_cast<UInt128>(a) * b;
    return static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64);
}

inline std::uint64_t ChecksumBytes(const void* data, std::size_t size, std::uint64_t seed = 0x9E3779B97F4A7C15ull) {
    constexpr std::uint64_t k0 = 0xA0761D6478BD642Full, k1 = 0xE7037ED1A0B428DBull, k2 = 0x8EBC6AF09C88C6E3ull, k3 = 0x589965CC75374CC3ull;
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::uint64_t h0 = seed ^ k0, h1 = seed ^ k1, h2 = seed ^ k2, h3 = seed ^ k3;
    std::size_t i = 0;
    // Four independent lanes of 8 bytes.
    for (; i + 32 <= size; i += 32) {
        std::uint64_t w[4];
        std::memcpy(w, p + i, 32);
        h0 = ChecksumMix(h0 ^ w[0], k1);
        h1 = ChecksumMix(h1 ^ w[1], k2);
        h2 = ChecksumMix(h2 ^ w[2], k3);
        h3 = ChecksumMix(h3 ^ w[3], k0);
    }
    std::uint64_t h = h0 ^ ChecksumMix(h1, k0) ^ ChecksumMix(h2, k1) ^ ChecksumMix(h3, k2);
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = ChecksumMix(h ^ w, k1);
    }
    if (i < size) {
        std::uint64_t w = 0;
        std::memcpy(&w, p + i, size - i);
        h = ChecksumMix(h ^ w ^ (static_cast<std::uint64_t>(size - i) << 56), k2);
    }
    return ChecksumMix(h ^ size, k3);
}

}  // namespace lockstep
