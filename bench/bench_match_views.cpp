// The 18-player sample bot match in its match scene with every view and the HUD (benchviews: the median
// engine frame against the median tick of the same match without views, in one run).
#include <benchmark/benchmark.h>

#include "bench/SampleMatchFrame.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/Game/UI/GameUIMatchWorld.h"
#include "client/Game/Views/WorldObjectPrefabs.h"

namespace {

void BM_MatchViews18Players(benchmark::State& state) {
    // Items, crates, air drops, grimoire zones, trains, map objects; and the HUD with the world
    // displays, as the client registers them (each character view holds its overhead display).
    benchviews::MeasureSampleMatchFrame(state, [] {
        RegisterWorldObjectPrefabs();
        RegisterGameUIMatch();
        RegisterWorldDisplays();
    });
}
BENCHMARK(BM_MatchViews18Players)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
