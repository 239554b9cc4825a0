// BM_MatchDrawList: a drawn frame of the offline client's 18-player battle royale
// (bench/ClientMatchSetup.h) in a 960 x 540 window on SDL's default renderer, as `rakmoor
// client --window` draws it. After 20 s of headless frames the frame's draw calls are recorded
// once; then each iteration draws that same state through the window backend (begin, draw,
// present) and the recorded calls again by direct SDL calls (WindowBackend::DrawRecorded: the
// same triangles, textures, modes and clips, with none of the backend's own work). Counters:
// ratio_vs_raw_sdl (goal: at most 1.5), calls and triangles of the list.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchWindow.h"
#include "bench/ClientMatchSetup.h"
#include "platform/engine/window/Window.h"

namespace {

using WallClock = std::chrono::steady_clock;
double SecondsBetween(WallClock::time_point a, WallClock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_MatchDrawList(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Error);
    tasks::Scheduler::Main().BindMainThread();
    RegisterRakmoorsCore();
    const benchviews::FrameSetup setup = benchviews::ClientMatchSetup();
    {
        engine::Engine eng;
        engine::window::WindowOptions options;
        options.width = 960;
        options.height = 540;
        auto backend = benchwindow::OpenHidden(eng, state, options);
        if (!backend) return;
        if (!benchviews::LoadSampleMatchScene(eng, setup)) {
            state.SkipWithError("the sample content has no match scene (build content_sample)");
            return;
        }
        for (int i = 0; i < benchviews::kWarmFrames; ++i) eng.Step(1.0 / 30);
        auto draw = [&] {
            backend->BeginFrame(eng);
            backend->Draw(eng);
            backend->Present(eng);
        };
        draw();  // the pictures' textures are made on their first draw
        backend->SetRecording(true);
        draw();
        backend->SetRecording(false);
        double drawn = 0, direct = 0;
        for (auto _ : state) {
            const auto t0 = WallClock::now();
            draw();
            const auto t1 = WallClock::now();
            backend->DrawRecorded();
            backend->Present(eng);
            const auto t2 = WallClock::now();
            drawn += SecondsBetween(t0, t1);
            direct += SecondsBetween(t1, t2);
            state.SetIterationTime(SecondsBetween(t0, t1));
        }
        state.counters["calls"] = static_cast<double>(backend->RecordedCalls());
        state.counters["triangles"] = static_cast<double>(backend->RecordedTriangles());
        state.counters["ratio_vs_raw_sdl"] = direct > 0 ? drawn / direct : 0;
        lockstepview::DefaultRunner::ShutdownAll();
    }
}
BENCHMARK(BM_MatchDrawList)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
