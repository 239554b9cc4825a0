// The offline client's battle royale (`rakmoor client --rules 1 --bots 17`) in its match scene,
// headless and without drawing, set up as the client sets up its match scene
// (bench/ClientMatchSetup.h). benchviews: the median frame against the median tick of the same
// match, and the heap allocations of a frame.
#include <benchmark/benchmark.h>

#include "bench/ClientMatchSetup.h"

namespace {

void BM_ClientMatchFrame18Players(benchmark::State& state) { benchviews::MeasureSampleMatchFrame(state, benchviews::ClientMatchSetup()); }
BENCHMARK(BM_ClientMatchFrame18Players)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
