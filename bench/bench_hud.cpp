// The 18-player sample bot match in its match scene, headless, with the views and the HUD
// controls: the median engine frame without the world displays, and with them (overhead
// displays and player groups, markers, the buff row, the safe-zone ring), each after 20 s of
// frames at 1/30 s. The ratio with_over_without is the displays' cost (reported, not enforced).
// Each measurement runs in a fresh child process, in pairs whose order alternates, so that the
// clock speed drifting over the run (which moves a frame by half on a shared machine) falls on
// both sides alike: the ratio is the median of the pairs' ratios.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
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
constexpr int kPairs = 5;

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

// Runs `measure` in a child process (a copy of this one, with its registrations) and returns
// what it reports; negative when it reports nothing.
double InChild(const std::function<double()>& measure) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        close(fds[0]);
        const double value = measure();
        const bool written = write(fds[1], &value, sizeof value) == static_cast<ssize_t>(sizeof value);
        _exit(written ? 0 : 1);
    }
    close(fds[1]);
    double value = -1;
    if (read(fds[0], &value, sizeof value) != static_cast<ssize_t>(sizeof value)) value = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? value : -1;
}

void BM_WorldDisplays18Players(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Error);
    tasks::Scheduler::Main().BindMainThread();
    RegisterRakmoorsCore();
    RegisterMatchViews();
    RegisterGameUIMatch();
    const auto without = [] { return MedianFrame(); };
    const auto with = [] {
        RegisterWorldDisplays();  // from here every match scene has the displays
        return MedianFrame();
    };
    std::vector<double> withouts, withs, ratios;
    for (auto _ : state) {
        for (int pair = 0; pair < kPairs; ++pair) {
            double a = 0, b = 0;
            if (pair % 2 == 0) {
                a = InChild(without);
                b = InChild(with);
            } else {
                b = InChild(with);
                a = InChild(without);
            }
            if (a < 0 || b < 0) {
                state.SkipWithError("a measurement failed (does the sample content have its match scene? build content_sample)");
                return;
            }
            withouts.push_back(a);
            withs.push_back(b);
            ratios.push_back(b / a);
        }
    }
    state.counters["without_us"] = Median(withouts);
    state.counters["with_us"] = Median(withs);
    state.counters["with_over_without"] = Median(ratios);
}
BENCHMARK(BM_WorldDisplays18Players)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
