// Engine frame loop and instantiation costs.
//   BM_FrameOf5000Objects: one frame (Step) of 5,000 active objects with one updating component
//     each; the component's own work is one increment, so the time is the loop's own work.
//     Goal: under 0.5 ms per frame.
//   BM_InstantiateDestroyPrefab50: instantiate a 50-object prefab and destroy it again; reported
//     per instance.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/base/Log.h"

namespace {

struct Spinner : engine::Component {
    long long ticks = 0;
    void OnUpdate() override { ++ticks; }
};

void BM_FrameOf5000Objects(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Warning);
    engine::Engine eng;
    for (int i = 0; i < 5000; ++i) engine::GameObject::Create("Obj").AddComponent<Spinner>();
    eng.Step(1.0 / 60);  // starts
    for (auto _ : state) eng.Step(1.0 / 60);
    state.counters["objects"] = 5000;
}
BENCHMARK(BM_FrameOf5000Objects)->Unit(benchmark::kMicrosecond);

void BM_InstantiateDestroyPrefab50(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Warning);
    engine::Engine eng;
    eng.GetResources().RegisterPrefab("Prefabs/Bench/Fifty", [](engine::GameObject& root) {
        // A root with 7 branches of 7 objects: 50 objects, a component on each.
        root.AddComponent<Spinner>();
        for (int b = 0; b < 7; ++b) {
            engine::GameObject& branch = root.CreateChild("Branch");
            branch.AddComponent<Spinner>();
            engine::GameObject* at = &branch;
            for (int d = 0; d < 6; ++d) {
                at = &at->CreateChild("Leaf");
                at->AddComponent<Spinner>();
            }
        }
    });
    engine::GameObject* prefab = eng.GetResources().LoadPrefab("Prefabs/Bench/Fifty");
    for (auto _ : state) {
        engine::GameObject& copy = eng.Instantiate(*prefab);
        eng.DestroyImmediate(&copy);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateDestroyPrefab50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
