#pragma once
// The kit's per-frame state types. The game's globals block embeds them in its own layout order
// (so they are copied, serialized and checksummed with it) and tells the kit where they are with
// a GlobalsLayout (Frame.h).
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/FrameSerializer.h"

namespace lockstep {

// N bits in ceil(N / 64) words; bit i lives in word i / 64 at position i % 64.
template <int N>
struct BitSet {
    static constexpr int BitCount = N;
    static constexpr int WordCount = (N + 63) / 64;
    std::uint64_t Bits[WordCount] = {};

    constexpr void Set(int bit) {
        if (bit >= 0 && bit < N) Bits[bit >> 6] |= std::uint64_t{1} << (bit & 63);
    }
    constexpr void Clear(int bit) {
        if (bit >= 0 && bit < N) Bits[bit >> 6] &= ~(std::uint64_t{1} << (bit & 63));
    }
    constexpr bool IsSet(int bit) const { return bit >= 0 && bit < N && ((Bits[bit >> 6] >> (bit & 63)) & 1u) != 0; }
    constexpr void ClearAll() {
        for (auto& w : Bits) w = 0;
    }
    static void Serialize(BitSet* p, FrameSerializer& s) {
        for (auto& w : p->Bits) s.Serialize(w);
    }
    friend constexpr bool operator==(const BitSet& a, const BitSet& b) = default;
};

using SystemBits = BitSet<1024>;  // the enabled systems; a match has at most 1024 systems

// The kit's frame bookkeeping: counts kept with the frame state (the pending destructions
// themselves are entity flags owned by the frame).
struct FrameMetaData {
    std::int32_t PendingDestroyCount = 0;
    std::int32_t PendingRemoveCount = 0;  // reserved: component removal is immediate
    std::int32_t CreatedEntities = 0;     // total creations in the match
    std::int32_t DestroyedEntities = 0;   // total committed destructions
    static void Serialize(FrameMetaData* p, FrameSerializer& s) {
        s.Serialize(p->PendingDestroyCount);
        s.Serialize(p->PendingRemoveCount);
        s.Serialize(p->CreatedEntities);
        s.Serialize(p->DestroyedEntities);
    }
};

// Active navigation-mesh regions, one bit per region (all active by default is the game's choice;
// a zero mask means "no region filtering").
struct NavMeshRegionMask {
    std::uint64_t Bits = 0;
    static void Serialize(NavMeshRegionMask* p, FrameSerializer& s) { s.Serialize(p->Bits); }
};

// State of a physics engine kept with the frame (contact bookkeeping lives in the frame heap).
struct PhysicsState {
    std::int32_t TriggerContacts = 0;  // heap handle of the current trigger contacts (0 = none)
    std::int32_t Flags = 0;
    static void Serialize(PhysicsState* p, FrameSerializer& s) {
        s.Serialize(p->TriggerContacts);
        s.Serialize(p->Flags);
    }
};
using PhysicsState2D = PhysicsState;
using PhysicsState3D = PhysicsState;

// Physics scene settings of the match.
struct PhysicsSceneSettings {
    FPVector2 Gravity;
    std::int32_t Flags = 0;
    std::int32_t Reserved = 0;
    static void Serialize(PhysicsSceneSettings* p, FrameSerializer& s) {
        s.Serialize(p->Gravity);
        s.Serialize(p->Flags);
        s.Serialize(p->Reserved);
    }
};

}  // namespace lockstep
