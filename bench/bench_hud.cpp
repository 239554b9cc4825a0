// The 18-player sample bot match in its match scene, headless, with the views and the HUD
// controls: the median engine frame without the world displays, then with them (overhead
// displays and player groups, markers, the buff row, the safe-zone ring), each after 20 s of
// frames at 1/30 s. The ratio with_over_without is the displays' cost (reported, not enforced).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "client/Game/GameScenes.h"
#include "client/Game/MatchViewScene.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/Game/UI/GameUIMatchWorld.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "platform/base/Log.h"
#include "platform/content/ContentSource.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/tasks/Scheduler.h"

#ifndef RK_SAMPLE_CONTENT_DIR
#define RK_SAMPLE_CONTENT_DIR "content/sample"
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmFrames = 20 * 30;
constexpr int kMeasuredFrames = 300;

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median frame of the sample match scene in microseconds; a negative value when the sample
// content has no match scene.
double MedianFrame() {
    engine::Engine eng;
    eng.GetResources().SetProvider(
        std::make_shared<engine::ContentResourceProvider>(std::make_shared<content::DirectorySource>(RK_SAMPLE_CONTENT_DIR)));
    if (RegisterGameScenes(RK_SAMPLE_CONTENT_DIR).empty()) return -1;
    eng.Scenes().LoadScene("Scenes/Battleground");
    for (int i = 0; i < kWarmFrames; ++i) eng.Step(1.0 / 30);
    std::vector<double> frames;
    for (int i = 0; i < kMeasuredFrames; ++i) {
        const auto a = Clock::now();
        eng.Step(1.0 / 30);
        frames.push_back(std::chrono::duration<double, std::micro>(Clock::now() - a).count());
    }
    lockstepview::DefaultRunner::ShutdownAll();
    return Median(frames);
}

void BM_WorldDisplays18Players(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Error);
    tasks::Scheduler::Main().BindMainThread();
    RegisterRakmoorsCore();
    RegisterMatchViews();
    RegisterGameUIMatch();
    double without = 0, with = 0;
    for (auto _ : state) {
        without = MedianFrame();
        RegisterWorldDisplays();  // from here every match scene has the displays
        with = MedianFrame();
    }
    if (without < 0 || with < 0) {
        state.SkipWithError("the sample content has no match scene (build content_sample)");
        return;
    }
    state.counters["without_us"] = without;
    state.counters["with_us"] = with;
    state.counters["with_over_without"] = without > 0 ? with / without : 0.0;
}
BENCHMARK(BM_WorldDisplays18Players)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
