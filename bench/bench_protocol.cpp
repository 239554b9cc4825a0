// Encode and decode of a large realistic body through our codec, beside msgpack-cxx's plain
// pack and unpack of the same bytes into its object tree. Goals: our decode at most half the time
// of an unpack into an object tree, our encode at most half the time of a pack. The two *Ratio benchmarks
// report the goals' ratios (counter "ratio", ours over msgpack-cxx's) from runs of both sides
// taken in alternating blocks, so a change in the machine's load falls on both alike.
#include <benchmark/benchmark.h>

#include <msgpack.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "bench/CountingAllocator.h"
#include "protocol/core/Protocol.h"

namespace BenchCh {

#define RK_BENCHCH_UNIT(X)         \
    X(0, unitMasterID, int32)      \
    X(1, level, int32)             \
    X(2, exp, int64)               \
    X(3, nickname, string)         \
    X(4, unlocked, bool)           \
    X(5, acquired, timestamp)      \
    X(6, skins, set<int32>)        \
    X(7, stats, map<int32, int64>)
RK_CHANNEL_RECORD(BenchCh, Unit, RK_BENCHCH_UNIT);

#define RK_BENCHCH_MISSION(X)    \
    X(0, missionMasterID, int32) \
    X(1, state, MissionState)    \
    X(2, current, int32)         \
    X(3, goal, int32)            \
    X(4, title, string)
RK_CHANNEL_RECORD(BenchCh, Mission, RK_BENCHCH_MISSION);

#define RK_BENCHCH_ACCOUNT(X)                   \
    X(0, playerUID, int64)                      \
    X(1, name, string)                          \
    X(2, tag, string)                           \
    X(3, currencies, map<CurrencyType, int64>)  \
    X(4, units, map<int32, Unit>)               \
    X(5, missions, map<MissionType, list<Mission>>) \
    X(6, friends, list<string>)                 \
    X(7, lastLogin, timestamp)
RK_CHANNEL_RECORD(BenchCh, Account, RK_BENCHCH_ACCOUNT);

}  // namespace BenchCh

namespace {

BenchCh::Account MakeAccount() {
    BenchCh::Account a;
    a.playerUID = 7'000'000'123;
    a.name = "Commander of the northern gate";
    a.tag = "NRT4821";
    for (int c = 1; c <= 8; ++c) a.currencies->Insert(static_cast<CurrencyType>(c), 1000 * c * c);
    for (int i = 0; i < 300; ++i) {
        BenchCh::Unit u;
        u.unitMasterID = 1'010'000 + i;
        u.level = i % 30;
        u.exp = 12345LL * i;
        u.nickname = "unit-" + std::to_string(i) + (i % 3 ? "-veteran" : "");
        u.unlocked = i % 2 == 0;
        u.acquired = rk::proto::Timestamp::Utc(2024, 1 + i % 12, 1 + i % 28, i % 24);
        for (int s = 0; s < 4; ++s) u.skins->Insert(2'000'000 + i * 10 + s);
        for (int s = 0; s < 3; ++s) u.stats->Insert(s, 100000LL * s + i);
        a.units->Insert(u.unitMasterID, u);
    }
    for (int t = 0; t < 2; ++t) {
        rk::proto::List<BenchCh::Mission> list(std::in_place);
        for (int i = 0; i < 100; ++i) {
            BenchCh::Mission m;
            m.missionMasterID = 3'000'000 + t * 1000 + i;
            m.state = static_cast<MissionState>(i % 3);
            m.current = i;
            m.goal = 100;
            m.title = "Win " + std::to_string(i) + " matches with a robot of the fire kind";
            list->push_back(m);
        }
        a.missions->Insert(static_cast<MissionType>(t), std::move(list));
    }
    for (int i = 0; i < 50; ++i) a.friends->push_back("friend#" + std::to_string(i));
    a.lastLogin = rk::proto::Timestamp::Utc(2024, 6, 1, 12, 30, 0);
    return a;
}

const BenchCh::Account& Account() {
    static const BenchCh::Account a = MakeAccount();
    return a;
}
const std::vector<std::uint8_t>& Body() {
    static const std::vector<std::uint8_t> b = rk::proto::Encode(Account());
    return b;
}

// Heap allocations per iteration of the loop just run (counted by bench/CountingAllocator.cpp).
double PerIteration(const benchmark::State& state, std::int64_t allocations) {
    return static_cast<double>(allocations) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
}

void BM_OurEncode(benchmark::State& state) {
    const auto& a = Account();
    std::vector<std::uint8_t> out;
    const std::int64_t before = rk::bench::Allocations();
    for (auto _ : state) {
        out.clear();
        rk::proto::EncodeInto(a, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocations"] = PerIteration(state, rk::bench::Allocations() - before);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Body().size()));
}
BENCHMARK(BM_OurEncode);

void BM_OurDecode(benchmark::State& state) {
    const auto& body = Body();
    const std::int64_t before = rk::bench::Allocations();
    for (auto _ : state) {
        BenchCh::Account a;
        rk::proto::CodecError error;
        if (!rk::proto::DecodeInto(body, a, error)) state.SkipWithError(error.ToString().c_str());
        benchmark::DoNotOptimize(a);
    }
    state.counters["allocations"] = PerIteration(state, rk::bench::Allocations() - before);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_OurDecode);

void BM_MsgpackPackObjectTree(benchmark::State& state) {
    const auto& body = Body();
    msgpack::object_handle tree = msgpack::unpack(reinterpret_cast<const char*>(body.data()), body.size());
    msgpack::sbuffer buffer;
    for (auto _ : state) {
        buffer.clear();
        msgpack::pack(buffer, tree.get());
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_MsgpackPackObjectTree);

void BM_MsgpackUnpackObjectTree(benchmark::State& state) {
    const auto& body = Body();
    const std::int64_t before = rk::bench::Allocations();
    for (auto _ : state) {
        msgpack::object_handle tree = msgpack::unpack(reinterpret_cast<const char*>(body.data()), body.size());
        benchmark::DoNotOptimize(tree.get());
    }
    state.counters["allocations"] = PerIteration(state, rk::bench::Allocations() - before);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_MsgpackUnpackObjectTree);

// Runs `ours` and `theirs` in alternating blocks of kBlock calls and sets the counters: the
// mean time of a call of each side (microseconds) and their ratio. The first call of each
// block is not timed: it meets the heap the other side left behind, and every other call
// meets the heap its own side left, as in the plain benchmarks above.
template <typename Ours, typename Theirs>
void RunRatio(benchmark::State& state, Ours&& ours, Theirs&& theirs) {
    using Clock = std::chrono::steady_clock;
    constexpr int kBlock = 16;
    Clock::duration oursTime{}, theirsTime{};
    std::int64_t timed = 0;
    auto block = [](auto& call, Clock::duration& total) {
        call();
        const auto start = Clock::now();
        for (int i = 1; i < kBlock; ++i) call();
        total += Clock::now() - start;
    };
    for (auto _ : state) {
        block(ours, oursTime);
        block(theirs, theirsTime);
        timed += kBlock - 1;
    }
    const double oursUs = std::chrono::duration<double, std::micro>(oursTime).count() / static_cast<double>(timed);
    const double theirsUs = std::chrono::duration<double, std::micro>(theirsTime).count() / static_cast<double>(timed);
    state.counters["ours_us"] = oursUs;
    state.counters["msgpack_us"] = theirsUs;
    state.counters["ratio"] = oursUs / theirsUs;
}

// Goal: ratio at most 0.5.
void BM_DecodeRatio(benchmark::State& state) {
    const auto& body = Body();
    RunRatio(
        state,
        [&] {
            BenchCh::Account a;
            rk::proto::CodecError error;
            if (!rk::proto::DecodeInto(body, a, error)) std::abort();
            benchmark::DoNotOptimize(a);
        },
        [&] {
            msgpack::object_handle tree = msgpack::unpack(reinterpret_cast<const char*>(body.data()), body.size());
            benchmark::DoNotOptimize(tree.get());
        });
}
BENCHMARK(BM_DecodeRatio);

// Goal: ratio at most 0.5.
void BM_EncodeRatio(benchmark::State& state) {
    const auto& a = Account();
    const auto& body = Body();
    std::vector<std::uint8_t> out;
    msgpack::object_handle tree = msgpack::unpack(reinterpret_cast<const char*>(body.data()), body.size());
    msgpack::sbuffer buffer;
    RunRatio(
        state,
        [&] {
            out.clear();
            rk::proto::EncodeInto(a, out);
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            buffer.clear();
            msgpack::pack(buffer, tree.get());
            benchmark::DoNotOptimize(buffer.data());
        });
}
BENCHMARK(BM_EncodeRatio);

}  // namespace

// glibc gives the top of the heap back to the system when more than 128 KiB of it is free, and
// whether a freed block lands there depends on what earlier benchmarks left on the heap. On
// some orders of the benchmarks that made every unpack of msgpack-cxx (its zone of about
// 250 KiB freed and grown again) pay system calls and page faults, a cost of the heap's history
// rather than of either codec; heap memory is kept in the process for both sides instead.
int main(int argc, char** argv) {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
