// Goals of the networked session, each reported beside its bound (ratios measured in one run):
//  - a steady-state tick of 18 sessions (18 players, 1,000 entities, a synthetic mover) over the
//    loopback network makes no heap allocation (counted by this program's allocator);
//  - a rollback of 15 ticks in the session costs at most 1.2 x one frame restore plus 15 steps;
//  - a restore from the rollback ring costs at most 2 x a memcpy of the frame's bytes.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bench/CountingAllocator.h"
#include "platform/lockstep/Runner.h"

using namespace lockstep;

namespace {

constexpr int kPlayers = 18;
constexpr int kEntities = 1000;
constexpr int kInputBytes = 7;

struct Globals {
    SystemBits Systems;
    RNGSession Rng;
    FrameMetaData Meta;
    std::uint8_t Inputs[kPlayers][8];
    static void Serialize(Globals* g, FrameSerializer& s) {
        SystemBits::Serialize(&g->Systems, s);
        RNGSession::Serialize(&g->Rng, s);
        FrameMetaData::Serialize(&g->Meta, s);
        for (auto& in : g->Inputs)
            for (auto& b : in) s.Serialize(b);
    }
};
struct Mover {
    FPVector2 Position;
    FPVector2 Velocity;
    FP Heading;
    FP Speed;
    std::int32_t Player;  // -1: not a player's
    static void Serialize(Mover* m, FrameSerializer& s) {
        s.Serialize(m->Position);
        s.Serialize(m->Velocity);
        s.Serialize(m->Heading);
        s.Serialize(m->Speed);
        s.Serialize(m->Player);
    }
};
// The synthetic mover: players steer by their input; every entity integrates its velocity,
// bounces off the bounds, turns its heading to its direction and keeps its speed in range (the
// per-entity work of a light game system).
struct MoverSystem : SystemBase {
    void Update(Frame& f) override {
        auto* g = f.GlobalsAs<Globals>();
        const FP dt = f.DeltaTime();
        f.Filter<Mover>().Each([&](EntityRef, Mover* m) {
            if (m->Player >= 0) {
                const std::uint8_t* in = g->Inputs[m->Player];
                m->Velocity = FPVector2{FP(static_cast<std::int8_t>(in[0])), FP(static_cast<std::int8_t>(in[1]))};
            }
            m->Position += m->Velocity * dt;
            if (FPMath::Abs(m->Position.X) > FP(200)) m->Velocity.X = -m->Velocity.X;
            if (FPMath::Abs(m->Position.Y) > FP(200)) m->Velocity.Y = -m->Velocity.Y;
            m->Heading = FPMath::LerpAngle(m->Heading, FPMath::Atan2(m->Velocity.Y, m->Velocity.X), FP::_0_5);
            m->Speed = m->Velocity.Magnitude();
            m->Velocity = FPVector2::ClampMagnitude(m->Velocity, FP(8));
        });
    }
};

struct World {
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Simulator> sim;
    explicit World(std::int32_t localPlayer) {
        SimulationSettings settings;
        settings.EntityCapacity = 1024;
        settings.HeapBytes = std::size_t{1} << 20;
        auto layout = GlobalsLayout::For<Globals>(&Globals::Systems, &Globals::Rng, &Globals::Meta, &Globals::Serialize);
        layout.WithInputs(&Globals::Inputs);
        ctx = std::make_unique<FrameContext>(settings, layout);
        ctx->Components().Register<Mover>("Mover");
        std::vector<std::unique_ptr<SystemBase>> systems;
        systems.push_back(std::make_unique<MoverSystem>());
        ctx->SetSystems(std::move(systems));
        SessionSettings ss;
        ss.PlayerCount = kPlayers;
        ss.LocalPlayers = {localPlayer};
        ss.InputDelay = 2;
        GameCallbacks cb;
        cb.Input.SerializedBytes = kInputBytes;
        cb.Input.RecordSize = 8;
        cb.InitFrame = [](Frame& f) {
            for (int i = 0; i < kEntities; ++i) {
                const FPVector2 at{FP(i % 40 * 10 - 200), FP(i / 40 * 16 - 200)};
                f.Add(f.Create(), Mover{at, {FP::FromRaw(i * 977 % 300000), FP::FromRaw(i * 131 % 200000)}, FP::Zero, FP::Zero, i < kPlayers ? i : -1});
            }
        };
        sim = std::make_unique<Simulator>(*ctx, ss, cb);
    }
};

// The input of a player at a tick: steady for 10 ticks, then another (so predictions go wrong
// now and then and rollbacks happen).
std::uint8_t gInputs[8][kInputBytes];
std::span<const std::uint8_t> InputAt(std::int32_t player, std::int32_t tick) {
    return std::span<const std::uint8_t>(gInputs[static_cast<std::size_t>((tick / 10 + player) % 8)], kInputBytes);
}
void FillInputs() {
    for (int i = 0; i < 8; ++i) {
        gInputs[i][0] = static_cast<std::uint8_t>(i % 3 - 1);
        gInputs[i][1] = static_cast<std::uint8_t>(i % 5 - 2);
        for (int b = 2; b < kInputBytes; ++b) gInputs[i][b] = static_cast<std::uint8_t>(i * b);
    }
}

void BM_SessionTick18Players(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Error);
    FillInputs();
    LoopbackNetwork net({4, 1, 0, 3});  // one step per tick: 4 to 5 ticks one way, delay 2
    std::vector<std::unique_ptr<World>> worlds;
    std::vector<std::unique_ptr<NetworkSession>> sessions;
    for (int p = 0; p < kPlayers; ++p) worlds.push_back(std::make_unique<World>(p));
    for (int p = 0; p < kPlayers; ++p) sessions.push_back(std::make_unique<NetworkSession>(*worlds[static_cast<std::size_t>(p)]->sim, net.Connect()));
    std::int64_t events = 0;
    for (auto& s : sessions) {
        s->Start();
        s->Events().SubscribeAll([&events](const EventBase&) { ++events; });
    }
    std::int32_t tick = 0;
    auto one = [&] {
        ++tick;
        for (int p = 0; p < kPlayers; ++p) {
            NetworkSession& s = *sessions[static_cast<std::size_t>(p)];
            s.SetLocalInput(p, InputAt(p, tick));
            s.Tick();
        }
        net.Advance();
    };
    for (int i = 0; i < 400; ++i) one();  // warm up: rings, pools and buffers reach their size
    const std::int64_t before = rk::bench::Allocations();
    std::int64_t ticks = 0;
    for (auto _ : state) {
        one();
        ++ticks;
    }
    const std::int64_t allocations = rk::bench::Allocations() - before;
    state.counters["allocations_per_tick"] = static_cast<double>(allocations) / static_cast<double>(ticks * kPlayers);
    state.counters["bound_allocations_per_tick"] = 0;
    state.counters["rollbacks_per_tick"] = static_cast<double>(sessions[0]->Rollbacks()) / tick;
    state.counters["resimulated_per_rollback"] =
        sessions[0]->Rollbacks() ? static_cast<double>(sessions[0]->ResimulatedTicks()) / sessions[0]->Rollbacks() : 0.0;
    state.counters["predicted_minus_verified"] = sessions[0]->Predicted().Number() - sessions[0]->Verified().Number();
    state.SetLabel("18 sessions x 1 tick per iteration");
    rk::Log::SetLevel(rk::LogLevel::Info);
}
BENCHMARK(BM_SessionTick18Players)->Unit(benchmark::kMicrosecond);

// A transport that only receives what the benchmark gives it.
struct Manual : ITransport {
    std::vector<InputMessage> in;
    std::size_t next = 0;
    void Send(const InputMessage&) override {}
    bool ReceiveInto(InputMessage& out) override {
        if (next == in.size()) return false;
        out = in[next++];
        return true;
    }
    std::optional<InputMessage> Receive() override {
        InputMessage m;
        if (!ReceiveInto(m)) return std::nullopt;
        return m;
    }
};

// One session whose remote inputs are known up to tick 10 and which predicts up to 25: the
// verified frame at 10, the ring holding the frames of 10 .. 24.
struct Rollback {
    World world{0};
    std::unique_ptr<NetworkSession> session;
    TickInputs inputs;
    Rollback() {
        FillInputs();
        auto manual = std::make_unique<Manual>();
        for (int t = 1; t <= 10; ++t)
            for (int p = 1; p < kPlayers; ++p) {
                InputMessage m;
                m.Tick = t;
                m.Player = p;
                auto in = InputAt(p, t);
                m.Data.Input = Bytes(in.begin(), in.end());
                manual->in.push_back(std::move(m));
            }
        session = std::make_unique<NetworkSession>(*world.sim, std::move(manual));
        session->Start();
        for (int t = 0; t < 40; ++t) {
            session->SetLocalInput(0, InputAt(0, t));
            session->Tick();
        }
        inputs.resize(kPlayers);
        for (int p = 0; p < kPlayers; ++p) {
            auto in = InputAt(p, 11);
            inputs[static_cast<std::size_t>(p)].Input = Bytes(in.begin(), in.end());
        }
    }
};

using Clock = std::chrono::steady_clock;

// The session's rollback of 15 ticks (restore the frame before the first wrong tick, simulate 15
// ticks with their inputs, keep each frame in the ring) against the bare work: one frame copy
// and 15 steps. Both alternate in the same loop, so the ratio comes from one run.
void BM_RollbackPlus15VersusRestorePlus15Steps(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Error);
    Rollback r;
    NetworkSession& s = *r.session;
    const std::int32_t v = s.Verified().Number();
    if (s.Predicted().Number() != v + 15) state.SkipWithError("the prediction is not 15 ticks ahead");
    auto scratch = r.world.sim->CreateFrame();
    Clock::duration rollback{}, bare{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.SimulateAgainFrom(v + 1);
        const auto t1 = Clock::now();
        scratch->CopyFrom(s.Verified());
        for (int t = 0; t < 15; ++t) r.world.sim->Step(*scratch, r.inputs);
        const auto t2 = Clock::now();
        rollback += t1 - t0;
        bare += t2 - t1;
        benchmark::DoNotOptimize(scratch->Number());
    }
    state.counters["rollback_us"] = std::chrono::duration<double, std::micro>(rollback).count() / static_cast<double>(state.iterations());
    state.counters["restore_15_steps_us"] = std::chrono::duration<double, std::micro>(bare).count() / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(rollback).count() / std::chrono::duration<double>(bare).count();
    state.counters["bound_ratio"] = 1.2;
    state.counters["resimulated"] = s.LastRollbackTo() - s.LastRollbackFrom() + 1;
    rk::Log::SetLevel(rk::LogLevel::Info);
}
BENCHMARK(BM_RollbackPlus15VersusRestorePlus15Steps)->Unit(benchmark::kMicrosecond);

// A restore from the rollback ring (the session's frame copy) against a memcpy of the frame's
// bytes.
void BM_RingRestoreVersusMemcpy(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Error);
    Rollback r;
    NetworkSession& s = *r.session;
    auto target = r.world.sim->CreateFrame();
    const std::size_t bytes = s.Predicted().FootprintBytes();
    std::vector<std::byte> from(bytes, std::byte{1}), to(bytes);
    Clock::duration restore{}, copy{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        target->CopyFrom(s.Predicted());
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        const auto t2 = Clock::now();
        restore += t1 - t0;
        copy += t2 - t1;
        benchmark::ClobberMemory();
    }
    state.counters["restore_us"] = std::chrono::duration<double, std::micro>(restore).count() / static_cast<double>(state.iterations());
    state.counters["memcpy_us"] = std::chrono::duration<double, std::micro>(copy).count() / static_cast<double>(state.iterations());
    state.counters["ratio"] = std::chrono::duration<double>(restore).count() / std::chrono::duration<double>(copy).count();
    state.counters["bound_ratio"] = 2;
    state.counters["frame_bytes"] = static_cast<double>(bytes);
    rk::Log::SetLevel(rk::LogLevel::Info);
}
BENCHMARK(BM_RingRestoreVersusMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
