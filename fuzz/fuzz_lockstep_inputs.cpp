// Decoders of what peers send: input recordings, and per-tick inputs and commands fed through the
// simulator step. Every byte string is either refused cleanly or simulated without fault.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/lockstep/Runner.h"

using namespace lockstep;

namespace {
struct Globals {
    SystemBits Systems;
    RNGSession Rng;
    FrameMetaData Meta;
    std::uint8_t Inputs[4][8];
    std::int32_t Sum;
    static void Serialize(Globals* g, FrameSerializer& s) {
        SystemBits::Serialize(&g->Systems, s);
        RNGSession::Serialize(&g->Rng, s);
        FrameMetaData::Serialize(&g->Meta, s);
        for (auto& in : g->Inputs)
            for (auto& b : in) s.Serialize(b);
        s.Serialize(g->Sum);
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rk::Log::SetLevel(rk::LogLevel::None);
    static FrameContext* ctx = [] {
        auto layout = GlobalsLayout::For<Globals>(&Globals::Systems, &Globals::Rng, &Globals::Meta, &Globals::Serialize);
        layout.WithInputs(&Globals::Inputs);
        return new FrameContext(SimulationSettings{}, layout);
    }();
    SessionSettings ss;
    ss.PlayerCount = 4;
    GameCallbacks cb;
    cb.Input.SerializedBytes = 7;
    cb.Input.RecordSize = 8;
    cb.OnCommand = [](Frame& f, PlayerRef, BitStream& s) {
        // A command: a count and that many 13-bit values.
        const std::uint32_t n = s.ReadUInt16();
        for (std::uint32_t i = 0; i < n; ++i) f.GlobalsAs<Globals>()->Sum += static_cast<std::int32_t>(s.ReadBits(13));
    };
    static Simulator sim(*ctx, ss, cb);
    try {
        const Recording rec = Recording::FromBytes(std::span(data, size));
        LocalSession session(sim);
        session.Start();
        for (std::size_t i = 0; i < rec.Ticks.size() && i < 64; ++i) session.Tick(rec.Ticks[i]);
    } catch (const std::exception&) {
    }
    // The raw bytes as one tick: inputs of every length, commands of any content.
    auto frame = sim.CreateInitialFrame();
    TickInputs in(4);
    for (std::size_t p = 0; p < 4; ++p) {
        const std::size_t from = std::min(size, p * 7), to = std::min(size, from + 7);
        in[p].Input = Bytes(data + from, data + to);
        in[p].Command = Bytes(data, data + size);
    }
    sim.Step(*frame, in);
    return 0;
}
