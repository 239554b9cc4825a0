// Decoders of what peers send: input recordings, deterministic commands, messages received by a
// networked session, and per-tick inputs and commands fed through the simulator step. Every byte
// string is either refused cleanly or simulated without fault.
#include <cstddef>
#include <cstdint>
#include <span>

#include <deque>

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
// A command with a counted array, read the careful way (the count is checked against the stream).
struct ListCommand : DeterministicCommand {
    EntityRef Target;
    std::vector<std::int32_t> Values;
    FP Scale;
    bool Flag = false;
    void Serialize(BitStream& s) override {
        s.Serialize(Target);
        std::uint32_t n = static_cast<std::uint32_t>(Values.size());
        s.Serialize(n);
        if (s.Reading()) {
            if (!s.CanRead(static_cast<std::size_t>(n) * 32)) throw BitStreamError("list command: count beyond the data");
            Values.resize(n);
        }
        for (auto& v : Values) s.Serialize(v);
        s.Serialize(Scale);
        s.Serialize(Flag);
    }
};
struct EmptyCommand : DeterministicCommand {
    void Serialize(BitStream&) override {}
};

// Messages cut from the fuzz bytes: tick, player, then optional input, command and player data.
struct ByteTransport : ITransport {
    std::deque<InputMessage> in;
    void Send(const InputMessage&) override {}
    std::optional<InputMessage> Receive() override {
        if (in.empty()) return std::nullopt;
        auto m = std::move(in.front());
        in.pop_front();
        return m;
    }
};
void ParseMessages(const std::uint8_t* data, std::size_t size, ByteTransport& t) {
    std::size_t i = 0;
    auto take = [&](std::size_t n) -> std::optional<Bytes> {
        if (i + n > size) return std::nullopt;
        Bytes b(data + i, data + i + n);
        i += n;
        return b;
    };
    while (i + 4 <= size && t.in.size() < 64) {
        InputMessage m;
        m.Tick = static_cast<std::int8_t>(data[i]);
        m.Player = static_cast<std::int8_t>(data[i + 1]);
        m.AckTick = data[i + 2] & 0x1F;
        const std::uint8_t parts = data[i + 3];
        i += 4;
        if (parts & 1) m.Data.Input = take(parts & 8 ? 6 : 7);
        if ((parts & 2) && i < size) {
            const std::size_t n = data[i++] % 40;
            m.Data.Command = take(n);
        }
        if ((parts & 4) && i < size) {
            const std::size_t n = data[i++] % 16;
            m.Data.PlayerData = take(n);
        }
        t.in.push_back(std::move(m));
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    rk::Log::SetLevel(rk::LogLevel::None);
    static FrameContext* ctx = [] {
        auto layout = GlobalsLayout::For<Globals>(&Globals::Systems, &Globals::Rng, &Globals::Meta, &Globals::Serialize);
        layout.WithInputs(&Globals::Inputs);
        SimulationSettings settings;
        settings.EntityCapacity = 64;
        settings.HeapBytes = std::size_t{1} << 20;
        auto* c = new FrameContext(settings, layout);
        c->Commands().Register<ListCommand>("ListCommand");
        c->Commands().Register<EmptyCommand>("EmptyCommand");
        return c;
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
    // The bytes as one command: refused, or decoded and encoded back to the same bytes.
    if (auto c = ctx->Commands().Decode(std::span(data, size))) {
        if (ctx->Commands().Encode(*c) != Bytes(data, data + size)) __builtin_trap();
    }
    // The bytes as messages reaching a networked session (local player 0 of 4).
    {
        auto transport = std::make_unique<ByteTransport>();
        ParseMessages(data, size, *transport);
        NetworkSession session(sim, std::move(transport));
        session.Start();
        for (int t = 0; t < 4; ++t) session.Tick();
    }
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
