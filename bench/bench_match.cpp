// An 18-bot battle royale of the sample content (rule set 1, seed 7) taken to mid-match, then
// measured in one run: the median tick against the median copy of that frame (goal: at most 5,
// about the 100 us a phone-sized tick budget allows on this machine), and a rollback (restore
// the frame, simulate 15 ticks) against one restore plus 15 median ticks of the same stretch
// (goal: at most 1.2, so rolling back costs nothing beyond its ticks). Reported, not enforced.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/lockstep/Runner.h"
#include "sim/flow/LocalMatch.h"
#include "sim/flow/MatchStartCheck.h"
#include "sim/model/SimAssets.h"
#include "tables/LoadingRoad.h"
#include "tables/Tables.h"

#ifndef RK_SAMPLE_CONTENT_DIR
#define RK_SAMPLE_CONTENT_DIR "content/sample"
#endif

namespace {

// 200 s of match time: the zone is in its fourth phase, air drops have landed.
constexpr std::int32_t kMidMatchTick = 200 * 30;
constexpr std::int32_t kRollbackTicks = 15;

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct MidMatch {
    lockstep::AssetDatabase db;
    std::unique_ptr<Sim::LocalMatch> match;
    lockstep::EventPool events;  // declared before the frames that take from it
    std::vector<std::unique_ptr<lockstep::EventBase>> delivered;
    std::unique_ptr<lockstep::Frame> saved, work;
    std::string error;

    MidMatch() {
        rk::Log::SetLevel(rk::LogLevel::Error);
        const std::string dir = RK_SAMPLE_CONTENT_DIR;
        content::DirectorySource source(dir);
        const rk::tables::LoadReport report = rk::tables::LoadingRoad::Run(source);
        if (!report.ok) {
            error = "the sample tables do not load: " + report.error;
            return;
        }
        std::ifstream in(std::filesystem::path(dir) / "DBJson.json", std::ios::binary);
        const std::string document((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Sim::RegisterSimulationAssets(db);
        db.LoadJson(document);

        Sim::BotMatchSpec spec;
        spec.RuleSetID = 1;
        spec.Players = 18;
        spec.Bots = 18;
        spec.Seed = 7;
        std::vector<std::string> errors;
        std::optional<Sim::RuntimeConfig> config = Sim::MakeBotMatchConfig(spec, db, errors);
        if (config) errors = Sim::CheckMatchStart(*config, Tables{}, db);
        if (!config || !errors.empty()) {
            error = "the match does not start: " + (errors.empty() ? std::string("?") : errors.front());
            return;
        }
        match = std::make_unique<Sim::LocalMatch>(*config, db, Sim::CreateMatchSystems(*config, db));
        match->Start();
        while (match->Session().CurrentTick() < kMidMatchTick) match->Tick();
        saved = match->Simulator().CreateFrame();
        saved->CopyFrom(match->Session().Verified());
        work = match->Simulator().CreateFrame();
        // As a session runs its frames: events come from a pool and go back after delivery.
        work->SetEventPool(&events);
    }
    ~MidMatch() {
        match.reset();
        Tables::Clear();
    }

    void Step(lockstep::Frame& f) {
        match->Simulator().Step(f, match->NextInputs());
        f.TakeEventsInto(delivered);
        for (auto& e : delivered) events.Return(std::move(e));
        delivered.clear();
    }
};

void BM_MatchMidGame18Bots(benchmark::State& state) {
    MidMatch m;
    if (!m.error.empty()) {
        state.SkipWithError(m.error.c_str());
        return;
    }
    std::vector<double> copies, ticks, rollbacks;
    copies.reserve(200);
    ticks.reserve(20 * kRollbackTicks);
    rollbacks.reserve(20);
    std::int64_t tickAllocations = 0;
    for (auto _ : state) {
        // Frame copies (a restore is a copy into the working frame).
        for (int i = 0; i < 200; ++i) {
            const auto a = Clock::now();
            m.work->CopyFrom(*m.saved);
            copies.push_back(Micros(a, Clock::now()));
        }
        // Ticks of the stretch after the saved frame, one by one. Two first passes, not measured,
        // let the buffers that systems, the physics world and the event pool keep between ticks
        // reach their size (the two event buffers swap every tick, so each sees every tick of
        // the odd-length stretch only over two passes): what is counted is the steady state.
        for (int pass = 0; pass < 2; ++pass) {
            m.work->CopyFrom(*m.saved);
            for (int t = 0; t < kRollbackTicks; ++t) m.Step(*m.work);
        }
        for (int rep = 0; rep < 20; ++rep) {
            m.work->CopyFrom(*m.saved);
            for (int t = 0; t < kRollbackTicks; ++t) {
                const std::int64_t allocationsBefore = rk::bench::Allocations();
                const auto a = Clock::now();
                m.Step(*m.work);
                const auto b = Clock::now();
                tickAllocations += rk::bench::Allocations() - allocationsBefore;
                ticks.push_back(Micros(a, b));
            }
        }
        // Rollbacks: restore and the same 15 ticks, timed as one.
        for (int rep = 0; rep < 20; ++rep) {
            const auto a = Clock::now();
            m.work->CopyFrom(*m.saved);
            for (int t = 0; t < kRollbackTicks; ++t) m.Step(*m.work);
            rollbacks.push_back(Micros(a, Clock::now()));
        }
        benchmark::DoNotOptimize(m.work->CalculateChecksum());
    }
    const double copy = Median(copies), tick = Median(ticks), rollback = Median(rollbacks);
    state.counters["copy_us"] = copy;
    state.counters["tick_us"] = tick;
    state.counters["tick_over_copy"] = copy > 0 ? tick / copy : 0.0;  // goal <= 5
    state.counters["allocations_per_tick"] =
        ticks.empty() ? 0.0 : static_cast<double>(tickAllocations) / static_cast<double>(ticks.size());  // goal 0
    state.counters["rollback15_us"] = rollback;
    const double parts = copy + kRollbackTicks * tick;
    state.counters["rollback_over_parts"] = parts > 0 ? rollback / parts : 0.0;  // goal <= 1.2
    state.counters["phone_budget_us"] = 100.0;
}
BENCHMARK(BM_MatchMidGame18Bots)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
