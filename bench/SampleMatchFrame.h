#pragma once
// The frame of the 18-player sample bot match in its match scene, headless: after 20 s of frames
// at 1/30 s, the median engine frame (the runner's tick, event dispatch, every view's update and
// the HUD's) against the median tick of the same match without views, in one run. Counters
// frame_us, tick_us, frame_over_tick and allocations_per_frame (the mean heap allocations of a
// measured frame; the program links bench/CountingAllocator.cpp), and allocations_per_frame_late
// when the set-up names a later stretch (FrameSetup::lateFrom). Reported, not enforced.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/CountingAllocator.h"
#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/MatchRunnerSetup.h"
#include "client/Game/MatchViewScene.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/LocalDebugRunner.h"
#include "platform/tasks/Scheduler.h"
#include "sim/flow/LocalMatch.h"

#ifndef RK_SAMPLE_CONTENT_DIR
#define RK_SAMPLE_CONTENT_DIR "content/sample"
#endif

namespace benchviews {

using Clock = std::chrono::steady_clock;
inline constexpr int kWarmFrames = 20 * 30;
inline constexpr int kMeasuredFrames = 300;

inline double Micros(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::micro>(b - a).count(); }

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// How the match scene is set up.
struct FrameSetup {
    // Runs after the match views are registered, before the scene loads.
    std::function<void()> registerViews;
    // Prepares the engine before the scene loads (screen, tween driver, services).
    std::function<void(engine::Engine&)> prepareEngine;
    // The bot match the scene's debug runner plays instead of its own sample match (the offline
    // client's `--rules R --bots N` match), and the one the tick is measured on.
    std::optional<Sim::BotMatchSpec> botMatch;
    // The bot match's scene preloads as the offline client's does (MatchManager's preload of an
    // online match's loading, before the first tick).
    bool preloadBotMatch = false;
    // When above the measured stretch's end: the frames run on to this frame of the match, and
    // the heap allocations of the kMeasuredFrames after it are counted too (counter
    // allocations_per_frame_late; traced as frames lateFrom + i).
    int lateFrom = 0;
};

inline std::optional<Sim::RuntimeConfig> MakeMatch(const FrameSetup& setup, const lockstep::AssetDatabase& assets,
                                                   std::vector<std::string>& errors) {
    if (setup.botMatch) return Sim::MakeBotMatchConfig(*setup.botMatch, assets, errors);
    return MakeSampleBotMatch("Battleground", assets, errors);
}

// Once per program: the scene's debug runner plays the set-up's bot match. Installed after the
// views are registered, as the offline client adds its match after them: the scene's hooks run
// in the order they were added, so the views' prefabs (the unit models, the effects) exist when
// the match is preloaded.
inline void InstallBotMatch(const FrameSetup& setup) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    if (setup.botMatch) {
        const Sim::BotMatchSpec spec = *setup.botMatch;
        const bool preload = setup.preloadBotMatch;
        AddGameSceneHook([spec, preload](GameSceneContext& context) {
            if (context.Map.SceneName != spec.Map) return;
            auto* debug = context.Root.GetComponent<lockstepview::LocalDebugRunner>();
            const lockstep::AssetDatabase* assets = GameContent::Assets();
            std::vector<std::string> errors;
            if (debug == nullptr || assets == nullptr) return;
            if (auto config = Sim::MakeBotMatchConfig(spec, *assets, errors)) {
                if (preload) MatchManager::PreloadOfflineMatch(*config);
                debug->RuntimeConfig = std::move(*config);
            }
        });
    }
}

// Loads the match scene in `eng` as set up; false when the sample content has none.
inline bool LoadSampleMatchScene(engine::Engine& eng, const FrameSetup& setup) {
    eng.GetResources().SetProvider(
        std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
    if (setup.prepareEngine) setup.prepareEngine(eng);
    // The tables and the asset database first, as the client loads them before it registers
    // its views.
    if (RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty()) return false;
    RegisterMatchViews();
    if (setup.registerViews) setup.registerViews();
    InstallBotMatch(setup);
    eng.Scenes().LoadScene("Scenes/Battleground");
    return true;
}

inline void MeasureSampleMatchFrame(benchmark::State& state, const FrameSetup& setup) {
    rk::Log::SetLevel(rk::LogLevel::Error);
    tasks::Scheduler::Main().BindMainThread();
    RegisterRakmoorsCore();
    std::vector<double> frames, ticks;
    std::int64_t frameAllocations = 0, lateAllocations = 0;
    int lateFrames = 0;
    for (auto _ : state) {
        {
            engine::Engine eng;
            if (!LoadSampleMatchScene(eng, setup)) {
                state.SkipWithError("the sample content has no match scene (build content_sample)");
                return;
            }
            for (int i = 0; i < kWarmFrames; ++i) eng.Step(1.0 / 30);
            frames.reserve(kMeasuredFrames);
            rk::bench::SetTracing(true);
            for (int i = 0; i < kMeasuredFrames; ++i) {
                rk::bench::TraceFrame(i);
                const std::int64_t before = rk::bench::Allocations();
                const auto a = Clock::now();
                eng.Step(1.0 / 30);
                const auto b = Clock::now();
                frameAllocations += rk::bench::Allocations() - before;
                frames.push_back(Micros(a, b));
            }
            rk::bench::SetTracing(false);
            if (setup.lateFrom > kWarmFrames + kMeasuredFrames) {
                for (int i = kWarmFrames + kMeasuredFrames; i < setup.lateFrom; ++i) eng.Step(1.0 / 30);
                rk::bench::SetTracing(true);
                for (int i = 0; i < kMeasuredFrames; ++i) {
                    rk::bench::TraceFrame(setup.lateFrom + i);
                    const std::int64_t before = rk::bench::Allocations();
                    eng.Step(1.0 / 30);
                    lateAllocations += rk::bench::Allocations() - before;
                }
                rk::bench::SetTracing(false);
                lateFrames += kMeasuredFrames;
            }
            lockstepview::DefaultRunner::ShutdownAll();
        }
        // The same match without views: its ticks over the same stretch.
        const lockstep::AssetDatabase* assets = GameContent::Assets();
        std::vector<std::string> errors;
        std::optional<Sim::RuntimeConfig> config = assets ? MakeMatch(setup, *assets, errors) : std::nullopt;
        if (!config) {
            state.SkipWithError("the sample bot match cannot be made");
            return;
        }
        Sim::LocalMatch match(*config, *assets, Sim::CreateMatchSystems(*config, *assets));
        match.Start();
        for (int i = 0; i < kWarmFrames; ++i) match.Tick();
        for (int i = 0; i < kMeasuredFrames; ++i) {
            const auto a = Clock::now();
            match.Tick();
            ticks.push_back(Micros(a, Clock::now()));
        }
    }
    const double frame = Median(frames), tick = Median(ticks);
    state.counters["frame_us"] = frame;
    state.counters["tick_us"] = tick;
    state.counters["frame_over_tick"] = tick > 0 ? frame / tick : 0.0;
    state.counters["allocations_per_frame"] = frames.empty() ? 0.0 : static_cast<double>(frameAllocations) / static_cast<double>(frames.size());
    if (lateFrames > 0) state.counters["allocations_per_frame_late"] = static_cast<double>(lateAllocations) / static_cast<double>(lateFrames);
}

inline void MeasureSampleMatchFrame(benchmark::State& state, const std::function<void()>& registerViews) {
    FrameSetup setup;
    setup.registerViews = registerViews;
    MeasureSampleMatchFrame(state, setup);
}

}  // namespace benchviews
