/*
 * Hashes byte ranges and derives the integer secret, both from one random key that ProcessKey
 * makes on first use and then keeps. As the key differs from run to run, a hash must not be stored
 * or sent to another process.
 */
#include "protocol/core/KeyHash.h"

#include <cstring>
#include <random>

namespace rk::proto {
namespace {

struct SipKey {
    std::uint64_t k0, k1;
};

// A local static is initialised once even when threads race to the first call, so all hashes in
// the process use the same key.
const SipKey& ProcessKey() {
    static const SipKey key = [] {
        std::random_device rd;
        auto draw = [&] { return (static_cast<std::uint64_t>(rd()) << 32) ^ rd(); };
        return SipKey{draw(), draw()};
    }();
    return key;
}

inline std::uint64_t Rotl(std::uint64_t x, int b) { return (x << b) | (x >> (64 - b)); }

inline void Round(std::uint64_t& v0, std::uint64_t& v1, std::uint64_t& v2, std::uint64_t& v3) {
    v0 += v1; v1 = Rotl(v1, 13); v1 ^= v0; v0 = Rotl(v0, 32);
    v2 += v3; v3 = Rotl(v3, 16); v3 ^= v2;
    v0 += v3; v3 = Rotl(v3, 21); v3 ^= v0;
    v2 += v1; v1 = Rotl(v1, 17); v1 ^= v2; v2 = Rotl(v2, 32);
}

}  // namespace

std::uint64_t IntegerSecret() {
    static const std::uint64_t secret = ProcessKey().k0 ^ Rotl(ProcessKey().k1, 29);
    return secret;
}

std::uint64_t SipHash24(const void* data, std::size_t size) {
    const SipKey& key = ProcessKey();
    std::uint64_t v0 = 0x736f6d6570736575ULL ^ key.k0;
    std::uint64_t v1 = 0x646f72616e646f6dULL ^ key.k1;
    std::uint64_t v2 = 0x6c7967656e657261ULL ^ key.k0;
    std::uint64_t v3 = 0x7465646279746573ULL ^ key.k1;
    const auto* p = static_cast<const unsigned char*>(data);
    // For a size of 13 this is 8: one full word is mixed, and five bytes are left for the last
    // one.
    const std::size_t whole = size & ~static_cast<std::size_t>(7);
    for (std::size_t i = 0; i < whole; i += 8) {
        std::uint64_t m = 0;
        for (int b = 7; b >= 0; --b) m = (m << 8) | p[i + static_cast<std::size_t>(b)];
        v3 ^= m;
        Round(v0, v1, v2, v3);
        Round(v0, v1, v2, v3);
        v0 ^= m;
    }
    // The low byte of the length takes the top eight bits. At most seven tail bytes fill the bits
    // below, so the two never overlap.
    std::uint64_t last = static_cast<std::uint64_t>(size & 0xFF) << 56;
    for (std::size_t i = whole; i < size; ++i) last |= static_cast<std::uint64_t>(p[i]) << (8 * (i - whole));
    v3 ^= last;
    Round(v0, v1, v2, v3);
    Round(v0, v1, v2, v3);
    v0 ^= last;
    v2 ^= 0xff;
    for (int i = 0; i < 4; ++i) Round(v0, v1, v2, v3);
    return v0 ^ v1 ^ v2 ^ v3;
}

}  // namespace rk::proto
