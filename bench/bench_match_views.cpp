// The 18-player sample bot match in its match scene with every view (benchviews: the median
// engine frame against the median tick of the same match without views, in one run).
#include <benchmark/benchmark.h>

#include "bench/SampleMatchFrame.h"
#include "client/Game/Views/WorldObjectPrefabs.h"

namespace {

void BM_MatchViews18Players(benchmark::State& state) {
    // Items, crates, air drops, grimoire zones, trains, map objects.
    benchviews::MeasureSampleMatchFrame(state, [] { RegisterWorldObjectPrefabs(); });
}
BENCHMARK(BM_MatchViews18Players)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
