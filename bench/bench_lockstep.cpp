// Speed goals of the lock-step kit, each reported beside its bound:
//  - FP multiply within 3x a plain int64 multiply-add loop; divide, Sqrt, Sin, Atan2 per call.
//  - Copying a frame of 18 players, 2,000 other entities and 5,000 heap elements within 2x a
//    memcpy of the same number of bytes.
//  - Checksum of that frame at 1 GB/s or more of serialized bytes.
//  - Restoring a saved frame of a rollback ring into the working frame within 2x a memcpy.
//  - A circle overlap of the frame's physics world (its entity index up to date) within 0.35x the
//    same query without an entity index, with nothing moved and with the players moved first.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/lockstep/Frame.h"
#include "platform/lockstep/Physics2D.h"

using namespace lockstep;

namespace {

// Operations in one pass over the operands. NanosPerCall divides by it, so a body handed to that
// function has to do exactly this many.
constexpr int kLoop = 4096;

// Runs f reps times under one pair of clock reads and divides by all the operations done: 200
// passes of 4,096 make 819,200, so the cost of reading the clock vanishes in the average.
template <typename F>
double NanosPerCall(F&& f, int reps = 200) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / (static_cast<double>(reps) * kLoop);
}

// Builds the same pseudo-random operands on each call, so the loops being compared work on equal
// data. The values are raw FP bits from -6,553,600 to 6,553,599, of both signs.
std::vector<std::int64_t> Operands() {
    std::vector<std::int64_t> v(kLoop);
    std::uint64_t x = 88172645463325252ull;
    for (auto& e : v) {
        // A xorshift step. It maps zero to zero, so the seed has to be nonzero.
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        e = static_cast<std::int64_t>(x % (200 * 65536)) - 100 * 65536;
        // BM_FPDivide uses these values as divisors, so zero is replaced by the smallest positive
        // raw value.
        if (e == 0) e = 1;
    }
    return v;
}

// The baseline for BM_FPMultiply. Each step needs the previous acc, as in the FP loop, so both
// measure a dependent chain and not operations that can overlap.
double Int64MulAddNanos(const std::vector<std::int64_t>& a) {
    return NanosPerCall([&] {
        std::int64_t acc = 1;
        for (int i = 0; i < kLoop; ++i) acc = acc * a[static_cast<std::size_t>(i)] + a[static_cast<std::size_t>(i)];
        benchmark::DoNotOptimize(acc);
    });
}

void BM_FPMultiply(benchmark::State& state) {
    const auto a = Operands();
    for (auto _ : state) {
        FP acc = FP::One;
        for (int i = 0; i < kLoop; ++i) acc = acc * FP::FromRaw(a[static_cast<std::size_t>(i)]) + FP::FromRaw(a[static_cast<std::size_t>(i)]);
        benchmark::DoNotOptimize(acc);
    }
    // The same loop is timed again by hand, because the ratio needs a figure taken the same way
    // and right beside the int64 baseline; the framework's own timing is not available to the
    // counters here.
    const double fp = NanosPerCall([&] {
        FP acc = FP::One;
        for (int i = 0; i < kLoop; ++i) acc = acc * FP::FromRaw(a[static_cast<std::size_t>(i)]) + FP::FromRaw(a[static_cast<std::size_t>(i)]);
        benchmark::DoNotOptimize(acc);
    });
    const double base = Int64MulAddNanos(a);
    state.counters["ns_per_op"] = fp;
    state.counters["int64_ns_per_op"] = base;
    state.counters["ratio"] = fp / base;
    // The bound is reported next to the ratio for the reader to compare; exceeding it does not
    // fail the run.
    state.counters["bound_ratio"] = 3;
    state.SetItemsProcessed(state.iterations() * kLoop);
}
BENCHMARK(BM_FPMultiply);

// Times a one- or two-operand function. The results are summed so that no call can be dropped as
// unused, which means that one FP addition per call is part of the reported time.
template <typename Op>
void PerCall(benchmark::State& state, Op op) {
    const auto a = Operands();
    for (auto _ : state) {
        FP acc = FP::Zero;
        // The second operand is taken seven places further on, wrapping at the end: i = 4090 pairs
        // with index 4097 % 4096 = 1.
        for (int i = 0; i < kLoop; ++i) acc += op(FP::FromRaw(a[static_cast<std::size_t>(i)]), FP::FromRaw(a[static_cast<std::size_t>((i + 7) % kLoop)]));
        benchmark::DoNotOptimize(acc);
    }
    // kIsRate divides the number of calls by the elapsed time and kInvert turns that rate over,
    // leaving time per call.
    state.counters["ns_per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kLoop,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kLoop);
}
void BM_FPDivide(benchmark::State& s) { PerCall(s, [](FP x, FP y) { return x / y; }); }
// Operands can be negative, so Abs brings them into the square root's domain; its cost is included
// in the result.
void BM_FPSqrt(benchmark::State& s) { PerCall(s, [](FP x, FP) { return FPMath::Sqrt(FPMath::Abs(x)); }); }
void BM_FPSin(benchmark::State& s) { PerCall(s, [](FP x, FP) { return FPMath::Sin(x); }); }
void BM_FPAtan2(benchmark::State& s) { PerCall(s, [](FP x, FP y) { return FPMath::Atan2(y, x); }); }
BENCHMARK(BM_FPDivide);
BENCHMARK(BM_FPSqrt);
BENCHMARK(BM_FPSin);
BENCHMARK(BM_FPAtan2);

// A synthetic game: a player component, a transform-like one and a body-like one.
struct Player {
    std::int32_t Slot;
    std::int32_t Kills;
    FP Upper;
    // A handle to a list allocated in the frame, not the elements themselves; they are reached
    // through ResolveList.
    ListPtr<EntityRef> Looting;
    std::int32_t Pad;
    static void Serialize(Player* p, FrameSerializer& s) {
        s.Serialize(p->Slot);
        s.Serialize(p->Kills);
        s.Serialize(p->Upper);
        s.Serialize(p->Looting);
        s.Serialize(p->Pad);
    }
};
struct Transform {
    FPVector2 Position;
    FP Rotation;
    static void Serialize(Transform* p, FrameSerializer& s) {
        s.Serialize(p->Position);
        s.Serialize(p->Rotation);
    }
};
struct Body {
    FPVector2 Velocity;
    FP Mass;
    std::int32_t Layer;
    std::int32_t Flags;
    static void Serialize(Body* p, FrameSerializer& s) {
        s.Serialize(p->Velocity);
        s.Serialize(p->Mass);
        s.Serialize(p->Layer);
        s.Serialize(p->Flags);
    }
};

// The frame that the copy, checksum and restore benchmarks share. The frame is built on *ctx, so
// ctx is declared first and therefore destroyed last.
struct BenchFrame {
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Frame> frame;
    BenchFrame() {
        SimulationSettings settings;
        settings.EntityCapacity = 4096;
        ctx = std::make_unique<FrameContext>(settings);
        ctx->Components().Register<Player>("Player");
        ctx->Components().Register<Transform>("Transform");
        ctx->Components().Register<Body>("Body");
        frame = std::make_unique<Frame>(*ctx);
        Frame& f = *frame;
        // Counts list and dictionary entries together. The players' lists give 18 * 50 = 900, and
        // the dictionary below supplies the other 4,100.
        int heapElements = 0;
        // The players are created first and so take entity indices 0 to 17.
        // BM_FrameRestoreFromRing addresses the other entities by index from 18 on, so this order
        // must stay.
        for (int i = 0; i < 18; ++i) {
            const EntityRef e = f.Create();
            auto list = f.AllocateList<EntityRef>(64);
            auto l = f.ResolveList(list);
            for (int k = 0; k < 50; ++k, ++heapElements) l.Add(EntityRef{k, 1});
            f.Add(e, Player{i, 0, FP(i), list, 0});
            f.Add(e, Transform{{FP(i), FP(i)}, FP::Zero});
            f.Add(e, Body{});
        }
        for (int i = 0; i < 2000; ++i) {
            const EntityRef e = f.Create();
            // Spreads the entities over a grid 100 wide: i = 250 lands at (50, 2). The raw
            // rotation differs for each entity.
            f.Add(e, Transform{{FP(i % 100), FP(i / 100)}, FP::FromRaw(i)});
            // Half of them get a body, so the component types have different populations: 2,018
            // transforms but 1,018 bodies, players included.
            if (i % 2 == 0) f.Add(e, Body{{FP(1), FP(0)}, FP::One, i % 32, 0});
        }
        auto d = f.ResolveDictionary(f.AllocateDictionary<std::int32_t, FP>(64));
        while (heapElements < 5000) {
            // heapElements doubles as the key, running from 900 to 4999, so no key repeats.
            d.Add(heapElements, FP(heapElements));
            ++heapElements;
        }
    }
};

// The framework loop gives the usual timing; the ratio comes from the two hand-timed loops after
// it, which copy equal byte counts in the same process.
void BM_FrameCopy(benchmark::State& state) {
    BenchFrame bf;
    Frame copy(*bf.ctx);
    copy.CopyFrom(*bf.frame);  // warm: buffers allocated once
    for (auto _ : state) {
        copy.CopyFrom(*bf.frame);
        benchmark::ClobberMemory();
    }
    const std::size_t bytes = bf.frame->FootprintBytes();
    // Constructing both buffers writes to all their bytes, so the timed memcpy does not pay for
    // first touching their pages.
    std::vector<std::byte> src(bytes, std::byte{1}), dst(bytes);
    const int reps = 2000;
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) {
        std::memcpy(dst.data(), src.data(), bytes);
        // Makes the compiler treat the copied bytes as observed; otherwise repeated identical
        // copies could be merged or removed.
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    // This is nanoseconds per whole frame, not per byte.
    const double memcpyNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / reps;
    t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) {
        copy.CopyFrom(*bf.frame);
        benchmark::ClobberMemory();
    }
    t1 = std::chrono::steady_clock::now();
    const double copyNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / reps;
    state.counters["frame_bytes"] = static_cast<double>(bytes);
    state.counters["copy_ns"] = copyNs;
    state.counters["memcpy_ns"] = memcpyNs;
    state.counters["ratio"] = copyNs / memcpyNs;
    state.counters["bound_ratio"] = 2;
}
BENCHMARK(BM_FrameCopy);

void BM_FrameChecksum(benchmark::State& state) {
    BenchFrame bf;
    // Throughput is based on the serialized size, not on FootprintBytes as in the copy benchmarks.
    const std::size_t bytes = bf.frame->Snapshot().size();
    for (auto _ : state) benchmark::DoNotOptimize(bf.frame->CalculateChecksum());
    // Lets the framework report bytes per second, directly comparable with the bound: at 1e9, a
    // frame of 100,000 serialized bytes may take 100 microseconds.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["serialized_bytes"] = static_cast<double>(bytes);
    state.counters["bound_bytes_per_second"] = 1e9;
}
BENCHMARK(BM_FrameChecksum);

// A rollback ring of 16 saved frames; each restore copies one of them into the working frame,
// which has moved on since (different entities and heap contents), as a rollback does.
void BM_FrameRestoreFromRing(benchmark::State& state) {
    BenchFrame bf;
    Frame& working = *bf.frame;
    std::vector<std::unique_ptr<Frame>> ring;
    for (int i = 0; i < 16; ++i) {
        auto saved = std::make_unique<Frame>(*bf.ctx);
        // The edits accumulate, so slot i holds i + 1 shifted transforms and no two slots are
        // equal. Indices 18 to 33 are the first entities after the players; the result of Get is
        // used unchecked, so they must exist and carry a Transform.
        working.Get<Transform>(EntityRef{18 + i, 1})->Position.X += FP(1);
        working.SetNumber(i);
        saved->CopyFrom(working);
        ring.push_back(std::move(saved));
    }
    auto advance = [&](int k) {  // the working frame moves on after a restore
        // Touches indices 100 to 1099, all of them non-player entities made by BenchFrame, so Get
        // finds a Transform.
        working.Get<Transform>(EntityRef{100 + k % 1000, 1})->Position.Y += FP(1);
    };
    int k = 0;
    for (auto _ : state) {
        // The mask cycles through the slots because 16 is a power of two: k = 17 picks slot 1.
        // This loop restores without calling advance; the hand-timed loop further down does call
        // it.
        working.CopyFrom(*ring[static_cast<std::size_t>(k++ & 15)]);
        benchmark::ClobberMemory();
    }
    // The baseline copies the same bytes from a ring of 16 buffers (the saved frames are as many
    // and as large, so both come from the same level of the memory hierarchy).
    const std::size_t bytes = working.FootprintBytes();
    std::vector<std::vector<std::byte>> sources(16, std::vector<std::byte>(bytes, std::byte{1}));
    std::vector<std::byte> dst(bytes);
    const int reps = 2000;
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) {
        std::memcpy(dst.data(), sources[static_cast<std::size_t>(r & 15)].data(), bytes);
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    const double memcpyNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / reps;
    t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) {
        // This small edit falls inside the timed stretch, so restore_ns includes it.
        advance(r);
        working.CopyFrom(*ring[static_cast<std::size_t>(r & 15)]);
        benchmark::ClobberMemory();
    }
    t1 = std::chrono::steady_clock::now();
    const double restoreNs = std::chrono::duration<double, std::nano>(t1 - t0).count() / reps;
    state.counters["frame_bytes"] = static_cast<double>(bytes);
    state.counters["restore_ns"] = restoreNs;
    state.counters["memcpy_ns"] = memcpyNs;
    state.counters["ratio"] = restoreNs / memcpyNs;
    state.counters["bound_ratio"] = 2;
}
BENCHMARK(BM_FrameRestoreFromRing);

// 2,000 static colliders and 1,000 entity colliders (18 of them players that move every tick)
// over a 400 x 320 area.
struct PhysicsScene {
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Frame> frame;
    PhysicsMap2D map;
    PhysicsScene() {
        SimulationSettings s;
        s.EntityCapacity = 4096;
        ctx = std::make_unique<FrameContext>(s);
        RegisterPhysicsComponents(ctx->Components());
        std::vector<StaticCollider2D> statics;
        for (int i = 0; i < 2000; ++i) {
            StaticCollider2D c;
            // Fifty columns and forty rows, 8 apart: i = 123 is column 23, row 2, at (184, 16).
            c.Position = {FP((i % 50) * 8), FP((i / 50) * 8)};
            // Static colliders use layers 11 to 16 and entity colliders 8 to 10, so the two groups
            // never share a layer.
            c.Layer = 11 + i % 6;
            c.Shape = (i % 3 == 0) ? Shape2D::Circle(FP(1)) : Shape2D::Box({FP(2), FP(1)}, {}, FP::FromRaw(i * 997));
            statics.push_back(c);
        }
        map = PhysicsMap2D(std::move(statics), FP(8));
        frame = std::make_unique<Frame>(*ctx);
        for (int i = 0; i < 1000; ++i) {
            const EntityRef e = frame->Create();
            // Multiplying and wrapping scatters the entities without a random generator: i = 11
            // goes to (407 % 400, 583 % 320) = (7, 263).
            frame->Add(e, Transform2D{{FP((i * 37) % 400), FP((i * 53) % 320)}, FP::Zero});
            PhysicsCollider2D c;
            c.Shape = i % 4 == 0 ? Shape2D::Box({FP(1), FP::_0_5}) : Shape2D::Circle(FP::_0_5);
            c.Layer = 8 + i % 3;
            frame->Add(e, c);
            if (i % 2 == 0) frame->Add(e, PhysicsBody2D{});
        }
    }
    // Treats every fiftieth entity, indices 0 to 850, as a player, relying on the constructor
    // having created them in index order. X depends on tick alone, not on the previous position:
    // player 17 at tick 5 gets 634 % 400 = 234.
    void MovePlayers(int tick) {
        for (int p = 0; p < 18; ++p) {
            Transform2D* t = frame->Get<Transform2D>(EntityRef{p * 50, 1});
            t->Position.X = FP((p * 37 + tick) % 400);
        }
    }
};

// A repeatable query point inside the area, with fractional coordinates: i = 1 gives about
// (209.15, 80.53). The LL constants force 64-bit arithmetic; the y product would exceed 32 bits
// already at i = 1.
FPVector2 ScenePoint(int i) {
    return {FP::FromRaw((i * 7919LL * 65536 / 13) % (400LL * 65536)), FP::FromRaw((i * 104729LL * 65536 / 17) % (320LL * 65536))};
}

// Unlike NanosPerCall, this divides by reps alone, so the query must do a single unit of work; it
// receives its repetition number to vary the input.
template <typename Query>
double NanosPerQuery(Query&& query, int reps) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < reps; ++r) query(r);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / reps;
}

void BM_FrameWorldOverlapCircle(benchmark::State& state) {
    PhysicsScene scene;
    Frame& f = *scene.frame;
    Physics2D& world = f.Physics(&scene.map);
    // A second world over the same frame and map, so both answer the same queries on the same
    // data.
    Physics2D unindexed(f, &scene.map);
    std::vector<Hit2D> hits;
    // Room is set aside up front so that growing the vector stays out of the timings for up to 64
    // hits.
    hits.reserve(64);
    int i = 0;
    for (auto _ : state) {
        world.OverlapCircle(ScenePoint(i++), FP(3), -1, HitAll, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    const int reps = 20000;
    auto indexedQuery = [&](int r) {
        world.OverlapCircle(ScenePoint(r), FP(3), -1, HitAll, hits);
        benchmark::DoNotOptimize(hits.data());
    };
    auto plainQuery = [&](int r) {
        unindexed.OverlapCircle(ScenePoint(r), FP(3), -1, HitAll, hits);
        benchmark::DoNotOptimize(hits.data());
    };
    // Both runs use r from 0 to 19,999 and thus the same sequence of points.
    const double plainNs = NanosPerQuery(plainQuery, reps);
    const double indexedNs = NanosPerQuery(indexedQuery, reps);
    // A tick's pattern: the players move, then ten queries (the first re-indexes the 18).
    int tick = 0;
    const double movedNs = NanosPerQuery([&](int r) {
        if (r % 10 == 0) scene.MovePlayers(tick++);
        indexedQuery(r);
    }, reps);
    // The tick carries on from 2000 here, but positions repeat every 400 ticks, so both moved runs
    // see the same player positions. Both also include the cost of MovePlayers.
    const double movedPlainNs = NanosPerQuery([&](int r) {
        if (r % 10 == 0) scene.MovePlayers(tick++);
        plainQuery(r);
    }, reps);
    // After a restore (CopyFrom) the first query builds the grid anew: its cost beyond the query.
    Frame saved(*scene.ctx);
    saved.CopyFrom(f);
    const int restores = 300;
    // The copy is timed alone first, so that it can be subtracted from the copy-and-query time
    // below.
    const double copyNs = NanosPerQuery([&](int) { f.CopyFrom(saved); }, restores);
    const double copyQueryNs = NanosPerQuery([&](int r) {
        f.CopyFrom(saved);
        indexedQuery(r);
    }, restores);
    // With invented figures, 80,000 for copy and query, 50,000 for the copy and 1,000 for a query
    // leave 29,000 for the rebuild. As a difference of separate averages, it carries the noise of
    // all three.
    state.counters["rebuild_after_restore_ns"] = copyQueryNs - copyNs - indexedNs;
    state.counters["indexed_ns"] = indexedNs;
    state.counters["unindexed_ns"] = plainNs;
    state.counters["ratio"] = indexedNs / plainNs;
    state.counters["moved_indexed_ns"] = movedNs;
    state.counters["moved_unindexed_ns"] = movedPlainNs;
    state.counters["moved_ratio"] = movedNs / movedPlainNs;
    // Applies to both ratio and moved_ratio.
    state.counters["bound_ratio"] = 0.35;
}
BENCHMARK(BM_FrameWorldOverlapCircle);

}  // namespace

BENCHMARK_MAIN();
