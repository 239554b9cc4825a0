// Engine frame loop and instantiation costs.
//   BM_FrameOf5000Objects: one frame (Step) of 5,000 active objects with one updating component
//     each; the component's own work is one increment, so the time is the loop's own work.
//     Goal: under 0.5 ms per frame.
//   BM_InstantiateDestroyPrefab50: instantiate a 50-object prefab and destroy it again; reported
//     per instance.
//   BM_UiRaycast500: one pointer hit test over 500 images (every press and move does one).
//   BM_StoredSettingsWrite: one committed SetInt on a settings file (prepared statement, write-ahead
//     log); counter ratio_vs_plain_insert: against a plain SQLite insert in the same run (the
//     statement prepared each time, the default rollback journal with synchronous=FULL); counter
//     median_us: the median of the timed writes. Goal: median at most 100 us.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <functional>

#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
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

// A pointer hit test over a screen of 500 images, six levels deep (a lobby screen's order of size).
void BM_UiRaycast500(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Warning);
    engine::Engine eng;
    eng.GetDevice().SetScreen(1920, 1080, 160);
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.MakeRect();
    canvas.AddComponent<engine::Canvas>();
    int made = 0;
    std::function<void(engine::GameObject&, int)> grow = [&](engine::GameObject& parent, int depth) {
        for (int i = 0; i < 3 && made < 500; ++i) {
            engine::GameObject& child = parent.CreateChild("Node");
            child.MakeRect().SetSizeDelta({300, 200});
            child.AddComponent<engine::Image>();
            ++made;
            if (depth < 6) grow(child, depth + 1);
        }
    };
    while (made < 500) grow(canvas, 1);
    for (auto _ : state) benchmark::DoNotOptimize(eng.GetInput().RaycastAll({960, 540}));
    state.counters["graphics"] = made;
}
BENCHMARK(BM_UiRaycast500)->Unit(benchmark::kMicrosecond);

}  // namespace

void BM_StoredSettingsWrite(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Warning);
    const auto dir = std::filesystem::temp_directory_path() / ("rk-bench-settings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::StoredSettings settings(dir / "bench.settings.db");
    sqlite3* plain = nullptr;
    sqlite3_open((dir / "plain.db").c_str(), &plain);
    sqlite3_exec(plain, "PRAGMA synchronous=FULL; CREATE TABLE t(key TEXT PRIMARY KEY, v INTEGER)", nullptr, nullptr, nullptr);
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    std::int32_t n = 0;
    std::vector<double> writes;
    writes.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        settings.SetInt("Key", ++n);
        const auto t1 = Clock::now();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, "INSERT OR REPLACE INTO t(key, v) VALUES('Key', ?1)", -1, &st, nullptr);
        sqlite3_bind_int(st, 1, n);
        sqlite3_step(st);
        sqlite3_finalize(st);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        theirs += std::chrono::duration<double>(t2 - t1).count();
        writes.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["ratio_vs_plain_insert"] = theirs > 0 ? ours / theirs : 0;
    if (!writes.empty()) {
        auto mid = writes.begin() + static_cast<std::ptrdiff_t>(writes.size() / 2);
        std::nth_element(writes.begin(), mid, writes.end());
        state.counters["median_us"] = *mid;
    }
    sqlite3_close(plain);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoredSettingsWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
