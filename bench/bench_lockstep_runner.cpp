// Speed goals of the lock-step kit's physics and rollback, each reported beside its bound:
//  - circle overlap, box overlap and raycast against 2,000 static colliders and 100 dynamic ones
//    (a circle overlap under 2 us median), without and with the entity broad phase;
//  - restoring a frame of 18 players and 2,000 entities and re-simulating 15 ticks with a
//    synthetic system set (goal below 1 ms for the kit's share).
#include <benchmark/benchmark.h>

#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Runner.h"

using namespace lockstep;

namespace {

// World shared by the physics benchmarks: each one builds its own before its timed loop, so set-up
// cost stays out of the result. Members are destroyed in reverse order, so the frame goes before
// the context it was built from.
struct PhysicsWorld {
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Frame> frame;
    PhysicsMap2D map;
    PhysicsWorld() {
        SimulationSettings s;
        s.EntityCapacity = 4096;
        ctx = std::make_unique<FrameContext>(s);
        RegisterPhysicsComponents(ctx->Components());
        std::vector<StaticCollider2D> statics;
        for (int i = 0; i < 2000; ++i) {
            StaticCollider2D c;
            // A grid of 50 columns and 40 rows, 8 apart: i = 123 gives column 23, row 2, so (184,
            // 16). The last collider sits at (392, 312).
            const FPVector2 at{FP((i % 50) * 8), FP((i / 50) * 8)};
            c.Position = at;
            c.Layer = 11 + i % 6;
            // Every third collider is a circle. The boxes get a different angle for each i, so
            // they are not all turned alike.
            c.Shape = (i % 3 == 0) ? Shape2D::Circle(FP(1)) : Shape2D::Box({FP(2), FP(1)}, {}, FP::FromRaw(i * 997));
            statics.push_back(c);
        }
        map = PhysicsMap2D(std::move(statics), FP(8));
        frame = std::make_unique<Frame>(*ctx);
        for (int i = 0; i < 100; ++i) {
            const EntityRef e = frame->Create();
            // The remainders scatter the entities over the area of the static grid: i = 11 gives
            // 407 % 400 = 7 and 583 % 320 = 263.
            frame->Add(e, Transform2D{{FP((i * 37) % 400), FP((i * 53) % 320)}, FP::Zero});
            PhysicsCollider2D c;
            c.Shape = Shape2D::Circle(FP::_0_5);
            c.Layer = 8;
            frame->Add(e, c);
            frame->Add(e, PhysicsBody2D{});
        }
    }
};

// Repeatable query points with X in [0, 400) and Y in [0, 320), taking 65536 raw as one unit; i =
// 1 lands near (209.15, 80.53). The LL factors force 64-bit arithmetic: in 32 bits the X product
// would overflow at i = 5 and the Y product at i = 1.
FPVector2 Probe(int i) { return {FP::FromRaw((i * 7919LL * 65536 / 13) % (400LL * 65536)), FP::FromRaw((i * 104729LL * 65536 / 17) % (320LL * 65536))}; }

void BM_OverlapCircle(benchmark::State& state) {
    PhysicsWorld w;
    Physics2D p(*w.frame, &w.map);
    int i = 0;
    // The mask -1 has every bit set, so it covers layer 8 of the entities as well as layers 11 to
    // 16 of the statics.
    for (auto _ : state) benchmark::DoNotOptimize(p.OverlapCircle(Probe(i++), FP(3), -1, HitAll));
    state.counters["bound_median_ns"] = 2000;
}
BENCHMARK(BM_OverlapCircle)->Repetitions(5)->ReportAggregatesOnly(true);

// The two halves of a circle overlap: the map's static colliders, the entities' colliders.
void BM_OverlapCircleStaticsOnly(benchmark::State& state) {
    PhysicsWorld w;
    Physics2D p(*w.frame, &w.map);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(p.OverlapCircle(Probe(i++), FP(3), -1, HitStatics | HitTriggers));
}
BENCHMARK(BM_OverlapCircleStaticsOnly);
void BM_OverlapCircleEntitiesOnly(benchmark::State& state) {
    PhysicsWorld w;
    Physics2D p(*w.frame, &w.map);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(p.OverlapCircle(Probe(i++), FP(3), -1, HitKinematics | HitDynamics | HitTriggers));
}
BENCHMARK(BM_OverlapCircleEntitiesOnly);

// With the entity broad phase (built once per tick after movement; its cost below).
void BM_OverlapCircleIndexed(benchmark::State& state) {
    PhysicsWorld w;
    Physics2D p(*w.frame, &w.map);
    // One build before the loop is enough because nothing moves afterwards.
    p.IndexEntities();
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(p.OverlapCircle(Probe(i++), FP(3), -1, HitAll));
    state.counters["bound_median_ns"] = 2000;
}
BENCHMARK(BM_OverlapCircleIndexed)->Repetitions(5)->ReportAggregatesOnly(true);
void BM_IndexEntities(benchmark::State& state) {
    PhysicsWorld w;
    Physics2D p(*w.frame, &w.map);
    for (auto _ : state) p.IndexEntities();
}
BENCHMARK(BM_IndexEntities);

void BM_OverlapBox(benchmark::State& state) {
    PhysicsWorld w;
    Physics2D p(*w.frame, &w.map);
    int i = 0;
    for (auto _ : state) {
        // Incremented in a statement of its own because i is used twice in the call below; an i++
        // among those arguments would leave the value seen by the other one unspecified.
        ++i;
        benchmark::DoNotOptimize(p.OverlapBox(Probe(i), {FP(3), FP(2)}, FP::FromRaw(i * 331), -1, HitAll));
    }
}
BENCHMARK(BM_OverlapBox);

void BM_Raycast(benchmark::State& state) {
    PhysicsWorld w;
    Physics2D p(*w.frame, &w.map);
    int i = 0;
    for (auto _ : state) {
        const FPVector2 a = Probe(i++);
        // i has already advanced here, so the ray from Probe(0) has a Y of one raw step. Y stays
        // in [0, 1), which keeps the rays between 0 and just under 45 degrees.
        benchmark::DoNotOptimize(p.Raycast(a, {FP(1), FP::FromRaw(i % 65536)}, FP(20), -1));
    }
}
BENCHMARK(BM_Raycast);

void BM_RaycastIndexed(benchmark::State& state) {
    PhysicsWorld w;
    Physics2D p(*w.frame, &w.map);
    // The rays match those of BM_Raycast, so the difference between the two times comes from the
    // index.
    p.IndexEntities();
    int i = 0;
    for (auto _ : state) {
        const FPVector2 a = Probe(i++);
        benchmark::DoNotOptimize(p.Raycast(a, {FP(1), FP::FromRaw(i % 65536)}, FP(20), -1));
    }
}
BENCHMARK(BM_RaycastIndexed);

// Rollback: 18 players and 2,000 entities moved by a synthetic system.
struct Pos {
    FPVector2 Value;
    FPVector2 Velocity;
    static void Serialize(Pos* p, FrameSerializer& s) {
        s.Serialize(p->Value);
        s.Serialize(p->Velocity);
    }
};
struct Mover : SystemBase {
    void Update(Frame& f) override {
        f.Filter<Pos>().Each([&](EntityRef, Pos* p) {
            p->Value += p->Velocity;
            // The step after a flip undoes the one that crossed the limit. Entity 1999 starts at X
            // = 399 with about 0.397 per tick, passes 400 on tick 3 and is back at about 399.79 on
            // tick 4.
            if (p->Value.X > FP(400)) p->Velocity.X = -p->Velocity.X;
        });
    }
};

void BM_RollbackResimulate15(benchmark::State& state) {
    SimulationSettings s;
    s.EntityCapacity = 4096;
    FrameContext ctx(s);
    ctx.Components().Register<Pos>("Pos");
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::make_unique<Mover>());
    ctx.SetSystems(std::move(systems));
    SessionSettings ss;
    ss.PlayerCount = 18;
    ss.LocalPlayers = {0};
    GameCallbacks cb;
    cb.Input.SerializedBytes = 7;
    cb.Input.RecordSize = 8;
    cb.InitFrame = [](Frame& f) {
        // 2018 is the 18 players plus 2,000 entities, within the capacity of 4096. Speeds grow
        // with i, and entity 0 stands still.
        for (int i = 0; i < 2018; ++i) f.Add(f.Create(), Pos{{FP(i % 400), FP(i / 400)}, {FP::FromRaw(i * 13), FP::Zero}});
    };
    Simulator sim(ctx, ss, cb);
    auto verified = sim.CreateInitialFrame();
    auto predicted = sim.CreateFrame();
    TickInputs inputs(18);
    // One entry per player, each as long as SerializedBytes.
    for (auto& in : inputs) in.Input = Bytes(7, 0);
    rk::Log::SetLevel(rk::LogLevel::Error);
    for (auto _ : state) {
        // The verified frame is never stepped, so each iteration replays the same 15 ticks from
        // the same state.
        predicted->CopyFrom(*verified);
        for (int t = 0; t < 15; ++t) sim.Step(*predicted, inputs);
        benchmark::DoNotOptimize(predicted->Number());
    }
    rk::Log::SetLevel(rk::LogLevel::Info);
    // In nanoseconds, while the times of this benchmark print in microseconds: the bound equals
    // 1000 there.
    state.counters["bound_ns"] = 1e6;
}
BENCHMARK(BM_RollbackResimulate15)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
