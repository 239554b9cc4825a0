// Frame cost of the tween manager at the client's start-up counts: 500 value tweens and 312
// sequences (of three tweens and a callback each) alive at once, all advanced every frame; and
// the cost of making and finishing short-lived tweens from a warm pool.
#include "platform/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

void BM_UpdateFullPool(benchmark::State& state) {
    tween::Manager m(500 + 312 * 3, 312);  // nested tweens count as tweens
    const int tweens = static_cast<int>(state.range(0));
    const int sequences = static_cast<int>(state.range(1));
    std::vector<float> values(static_cast<std::size_t>(tweens + sequences * 3), 0.0f);
    std::size_t next = 0;
    int callbacks = 0;
    for (int i = 0; i < tweens; ++i) {
        float* v = &values[next++];
        m.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f)
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetEase(tween::Ease::InOutSine);
    }
    for (int i = 0; i < sequences; ++i) {
        auto s = m.NewSequence();
        for (int k = 0; k < 3; ++k) {
            float* v = &values[next++];
            s.Append(m.To<float>([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f).SetEase(tween::Ease::OutCubic));
        }
        s.AppendCallback([&callbacks] { ++callbacks; }).SetLoops(-1, tween::LoopType::Restart);
    }
    for (auto _ : state) {
        m.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * (tweens + sequences * 3));
    benchmark::DoNotOptimize(callbacks);
}
BENCHMARK(BM_UpdateFullPool)->Args({500, 0})->Args({0, 312})->Args({500, 312});

void BM_SpawnAndComplete(benchmark::State& state) {
    tween::Manager m(500, 312);
    float v = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            m.To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.1f).OnComplete([] {});
        m.Update(0.2f, 0.2f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
    benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_SpawnAndComplete);

void BM_PunchVector(benchmark::State& state) {
    tween::Manager m;
    std::array<float, 3> pos{};
    for (auto _ : state) {
        m.Punch<std::array<float, 3>>([&] { return pos; }, [&](std::array<float, 3> p) { pos = p; }, {1, 1, 0}, 0.5f, 50,
                                      0.0f);
        for (int f = 0; f < 31; ++f) m.Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(pos);
}
BENCHMARK(BM_PunchVector);

}  // namespace

BENCHMARK_MAIN();
