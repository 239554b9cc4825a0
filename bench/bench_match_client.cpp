// The offline client's battle royale (`rakmoor client --rules 1 --bots 17`) in its match scene,
// headless and without drawing, set up as the client sets up its match scene
// (bench/ClientMatchSetup.h). benchviews: the median frame against the median tick of the same
// match, and the heap allocations of a frame (from the match's 20th second, and from its 60th).
#include <benchmark/benchmark.h>

#include "bench/ClientMatchSetup.h"

namespace {

// allocations_per_frame_late: the same count over the 300 frames from the match's 60th second,
// beside the one from its 20th.
constexpr int kLateFrom = 60 * 30;

void BM_ClientMatchFrame18Players(benchmark::State& state) {
    benchviews::FrameSetup setup = benchviews::ClientMatchSetup();
    setup.lateFrom = kLateFrom;
    benchviews::MeasureSampleMatchFrame(state, setup);
}
BENCHMARK(BM_ClientMatchFrame18Players)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
