#pragma once
// The frame's deterministic random generator: PCG32 (XSH-RR output, 64-bit LCG state). Its state
// is two 64-bit words, kept in the globals block so that it is copied, rolled back, serialized
// and checksummed with the frame. The order of draws is the only contract: every draw below
// consumes a fixed number of 32-bit outputs (noted per function), so the same calls in the same
// order give the same values on every peer.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/FrameSerializer.h"

namespace lockstep {

struct RNGSession {
    std::uint64_t State = 0;
    std::uint64_t Inc = 1;

    RNGSession() = default;
    explicit RNGSession(std::int32_t seed) { Seed(seed); }

    // The standard PCG32 seeding with the seed as initial state and a fixed stream.
    void Seed(std::int64_t seed) {
        State = 0;
        Inc = (0xDA3E39CB94B95BDBull << 1) | 1u;
        NextUInt32();
        State += static_cast<std::uint64_t>(seed);
        NextUInt32();
    }

    // One raw 32-bit output.
    std::uint32_t NextUInt32() {
        const std::uint64_t old = State;
        State = old * 6364136223846793005ull + Inc;
        const std::uint32_t xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        const std::uint32_t rot = static_cast<std::uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
    }

    // Integer in [min, max): one output. Equal bounds give min; reversed bounds are swapped
    // (the draw is in [max, min)). The value is min + (u * range >> 32) (multiply-shift).
    std::int32_t Next(std::int32_t min, std::int32_t max) {
        if (min > max) {
            const std::int32_t t = min;
            min = max;
            max = t;
        }
        const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
        const std::uint64_t u = NextUInt32();
        if (range == 0) return min;
        return static_cast<std::int32_t>(min + static_cast<std::int64_t>((u * range) >> 32));
    }
    // Integer in [min, max]: one output (reversed bounds swapped).
    std::int32_t NextInclusive(std::int32_t min, std::int32_t max) {
        if (min > max) {
            const std::int32_t t = min;
            min = max;
            max = t;
        }
        const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
        const std::uint64_t u = NextUInt32();
        return static_cast<std::int32_t>(min + static_cast<std::int64_t>((u * range) >> 32));
    }
    // FP in [0, 1): one output, its top 16 bits as the raw fraction.
    FP NextFP() { return FP::FromRaw(NextUInt32() >> 16); }
    // FP in [min, max): min + (max - min) * NextFP(); equal bounds give min. One output.
    FP Next(FP min, FP max) {
        if (max < min) {
            const FP t = min;
            min = max;
            max = t;
        }
        return min + (max - min) * NextFP();
    }
    // FP in [min, max]: min + (max - min) * f with f uniform over the raws 0 .. 65536. One output.
    FP NextInclusive(FP min, FP max) {
        if (max < min) {
            const FP t = min;
            min = max;
            max = t;
        }
        const FP f = FP::FromRaw(NextInclusive(0, 65536));
        return min + (max - min) * f;
    }
    // true with probability 1/2: one output.
    bool NextBool() { return (NextUInt32() >> 31) != 0; }

    friend bool operator==(const RNGSession& a, const RNGSession& b) = default;

    static void Serialize(RNGSession* p, FrameSerializer& s) {
        s.Serialize(p->State);
        s.Serialize(p->Inc);
    }
};

}  // namespace lockstep
