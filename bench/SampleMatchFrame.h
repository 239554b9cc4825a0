#pragma once
// The frame of the 18-player sample bot match in its match scene, headless, with the views that a
// benchmark registers: after 20 s of frames at 1/30 s, the median engine frame (the runner's tick,
// event dispatch and every view's update) against the median tick of the same match without
// views, in one run. Counters frame_us, tick_us and frame_over_tick (reported, not enforced).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/Game/GameContent.h"
#include "client/Game/GameScenes.h"
#include "client/Game/MatchRunnerSetup.h"
#include "client/Game/MatchViewScene.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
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

// `registerViews` runs after the match views are registered, before the scene loads.
inline void MeasureSampleMatchFrame(benchmark::State& state, const std::function<void()>& registerViews) {
    rk::Log::SetLevel(rk::LogLevel::Error);
    tasks::Scheduler::Main().BindMainThread();
    RegisterRakmoorsCore();
    std::vector<double> frames, ticks;
    for (auto _ : state) {
        {
            engine::Engine eng;
            eng.GetResources().SetProvider(
                std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
            if (RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty()) {
                state.SkipWithError("the sample content has no match scene (build content_sample)");
                return;
            }
            RegisterMatchViews();
            registerViews();
            eng.Scenes().LoadScene("Scenes/Battleground");
            for (int i = 0; i < kWarmFrames; ++i) eng.Step(1.0 / 30);
            for (int i = 0; i < kMeasuredFrames; ++i) {
                const auto a = Clock::now();
                eng.Step(1.0 / 30);
                frames.push_back(Micros(a, Clock::now()));
            }
            lockstepview::DefaultRunner::ShutdownAll();
        }
        // The same match without views: its ticks over the same stretch.
        const lockstep::AssetDatabase* assets = GameContent::Assets();
        std::vector<std::string> errors;
        std::optional<Sim::RuntimeConfig> config = assets ? MakeSampleBotMatch("Battleground", *assets, errors) : std::nullopt;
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
}

}  // namespace benchviews
