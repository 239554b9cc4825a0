// The 18-player sample bot match in its match scene with every view and each player shown by its
// robot and seated pilot (the unit view models on their stand-ins): the cost of 18 player views
// with their models in ticks (benchviews: the median engine frame against the median tick of the
// same match without views, in one run).
#include <benchmark/benchmark.h>

#include "bench/SampleMatchFrame.h"
#include "client/Game/UI/GameUIMatch.h"
#include "client/Game/UI/GameUIMatchWorld.h"
#include "client/Model/Ingame/Pilots/UnitModelTemplates.h"

namespace {

void BM_UnitViews18Players(benchmark::State& state) {
    // With the HUD and the world displays, as the client registers them.
    benchviews::MeasureSampleMatchFrame(state, [] {
        UnitModelTemplates::RegisterUnitModelViews();
        RegisterGameUIMatch();
        RegisterWorldDisplays();
    });
}
BENCHMARK(BM_UnitViews18Players)->Unit(benchmark::kMicrosecond)->Iterations(1);

}  // namespace
