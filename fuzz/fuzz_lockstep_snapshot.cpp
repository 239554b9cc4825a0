// Frame snapshots and bit-stream primitives from arbitrary bytes: either a clean error or a frame
// whose own snapshot restores to the same checksum.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/lockstep/Frame.h"

using namespace lockstep;

namespace {
// Registers three component types, one of them holding a ListPtr, in a context built once and
// shared by the frames made here. The input is tried as a whole snapshot and then, from its first
// byte again, as a bit stream, whether or not the restore succeeded.
struct Pos {
    FPVector2 V;
    static void Serialize(Pos* p, FrameSerializer& s) { s.Serialize(p->V); }
};
struct Holder {
    ListPtr<EntityRef> Items;
    std::int32_t Tag;
    static void Serialize(Holder* p, FrameSerializer& s) {
        s.Serialize(p->Items);
        s.Serialize(p->Tag);
    }
};
struct Single {
    FP R;
    static void Serialize(Single* p, FrameSerializer& s) { s.Serialize(p->R); }
};

FrameContext& Context() {
    static FrameContext* ctx = [] {
        SimulationSettings settings;
        settings.EntityCapacity = 64;
        settings.HeapBytes = 1 << 20;
        auto* c = new FrameContext(settings);
        c->Components().Register<Pos>("Pos");
        c->Components().Register<Holder>("Holder");
        c->Components().Register<Single>("Single", true);
        return c;
    }();
    return *ctx;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rk::Log::SetLevel(rk::LogLevel::None);
    const std::span<const std::uint8_t> bytes(data, size);
    Frame f(Context());
    if (f.Restore(bytes)) {
        const auto again = f.Snapshot();
        Frame g(Context());
        // The comparison starts from f's own snapshot, not from the input, so input that restores
        // but is written back differently is no failure.
        if (!g.Restore(again) || g.CalculateChecksum() != f.CalculateChecksum()) __builtin_trap();
        // The restored frame must be usable.
        const EntityRef e = g.Create();
        g.Add(e, Pos{});
        g.Destroy(e);
        g.CommitDestroys();
    }
    BitStream r = BitStream::ReaderView(bytes);
    try {
        std::optional<std::string> s;
        std::optional<std::vector<std::int32_t>> a;
        // Both reads share one stream, so the array starts at the bit where the string ended. The
        // 13-bit loop then crosses byte boundaries: 40 bits left give three reads and leave one
        // bit.
        r.SerializeNullableString(s);
        r.SerializeNullableInt32Array(a);
        while (r.CanRead(13)) r.ReadBits(13);
    } catch (const BitStreamError&) {
    }
    return 0;
}
