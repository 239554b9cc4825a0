// The window backend's drawing cost (needs a display; scripts/test.sh gives it an Xvfb).
//   BM_WindowFrame500: one drawn frame (begin, draw, present) of the 500 images of BM_UiRaycast500,
//     each textured with the demo panel, in a 640 x 360 window on the software renderer. Counters:
//     ratio_vs_raw_sdl: against the same 500 textured quads by direct SDL calls in the same run
//       (goal: at most 1.5);
//     ratio_vs_headless: a windowed frame (Step and drawing) against the headless Step of that
//       scene (reported).
// Without a display it prints why and exits 0 (skipped), or 1 when RK_REQUIRE_DISPLAY=1.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "platform/base/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/window/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_WindowFrame500(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Warning);
    engine::Engine eng;
    engine::window::InstallSampleContent(eng);
    engine::window::WindowOptions options;
    options.hidden = true;
    options.software = true;
    options.audio = false;
    std::string error;
    auto backend = engine::window::WindowBackend::Open(eng, options, &error);
    if (!backend) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    auto sprite = eng.GetResources().Load<engine::Sprite>("UI/DemoPanel.png");
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.MakeRect();
    canvas.AddComponent<engine::Canvas>();
    int made = 0;
    std::function<void(engine::GameObject&, int)> grow = [&](engine::GameObject& parent, int depth) {
        for (int i = 0; i < 3 && made < 500; ++i) {
            engine::GameObject& child = parent.CreateChild("Node");
            child.MakeRect().SetSizeDelta({300, 200});
            child.AddComponent<engine::Image>().SetSprite(sprite);
            ++made;
            if (depth < 6) grow(child, depth + 1);
        }
    };
    while (made < 500) grow(canvas, 1);
    eng.Step(1.0 / 60);

    // The same quads by direct SDL calls, in a window of their own.
    SDL_Window* rawWindow = SDL_CreateWindow("raw", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    SDL_Renderer* raw = rawWindow ? SDL_CreateRenderer(rawWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* tex = nullptr;
    if (raw && sprite) {
        SDL_RWops* rw = SDL_RWFromConstMem(sprite->bytes.data(), static_cast<int>(sprite->bytes.size()));
        if (SDL_Surface* s = IMG_Load_RW(rw, 1)) {
            tex = SDL_CreateTextureFromSurface(raw, s);
            SDL_FreeSurface(s);
        }
    }
    if (!tex) {
        state.SkipWithError("the raw SDL comparison could not be set up");
        return;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    const SDL_FRect dst{320 - 150, 180 - 100, 300, 200};

    double drawn = 0, direct = 0, step = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        eng.Step(1.0 / 60);
        auto t1 = Clock::now();
        backend->BeginFrame(eng);
        backend->Draw(eng);
        backend->Present(eng);
        auto t2 = Clock::now();
        SDL_SetRenderDrawColor(raw, 24, 26, 32, 255);
        SDL_RenderClear(raw);
        for (int i = 0; i < made; ++i) {
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_RenderCopyF(raw, tex, nullptr, &dst);
        }
        SDL_RenderPresent(raw);
        auto t3 = Clock::now();
        step += Seconds(t0, t1);
        drawn += Seconds(t1, t2);
        direct += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.counters["images"] = made;
    state.counters["ratio_vs_raw_sdl"] = direct > 0 ? drawn / direct : 0;
    state.counters["ratio_vs_headless"] = step > 0 ? (step + drawn) / step : 0;
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(raw);
    SDL_DestroyWindow(rawWindow);
}
BENCHMARK(BM_WindowFrame500)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!engine::window::WindowBackend::HasDisplay()) {
        const int code = engine::window::WindowBackend::NoDisplayExitCode();
        std::fprintf(stderr, "bench_window: no display; %s\n", code == 1 ? "RK_REQUIRE_DISPLAY=1 makes this a failure" : "skipped");
        return code == 77 ? 0 : code;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
