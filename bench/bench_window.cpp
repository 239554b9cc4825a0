// The window backend's drawing cost (needs a display; scripts/test.sh gives it an Xvfb).
//   BM_WindowFrame500: one drawn frame (begin, draw, present) of the 500 images of BM_UiRaycast500,
//     each textured with the demo panel, in a 640 x 360 window on the software renderer. Counters:
//     ratio_vs_raw_sdl: against the same 500 textured quads by direct SDL calls in the same run
//       (goal: at most 1.5);
//     ratio_vs_headless: a windowed frame (Step and drawing) against the headless Step of that
//       scene (reported).
//   BM_WorldFrame: one drawn frame of world rendering: 500 sprite renderers (a 32 px disc) and
//     50 ring meshes of 128 vertices under the top-down orthographic camera, software renderer.
//     Counters: ratio_vs_raw_sdl against the same triangles (same screen positions, texture and
//     colours) by direct SDL_RenderGeometry calls in the same run (goal: at most 1.5);
//     ratio_vs_headless: a windowed frame (Step and drawing) against the headless Step (reported).
// Without a display it prints why and exits 0 (skipped), or 1 when RK_REQUIRE_DISPLAY=1.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "bench/BenchWindow.h"
#include "platform/base/Log.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Resources.h"
#include "platform/engine/window/Window.h"

namespace {

using Clock = std::chrono::steady_clock;
// Takes the earlier time first; swapped arguments give a negative result.
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Each round is cut into three spans by four clock readings: the engine step, the windowed drawing
// and the direct SDL drawing. Just the middle one is reported as the benchmark's time; the other
// two feed the ratios.
void BM_WindowFrame500(benchmark::State& state) {
    // Keeps messages below warning level out of the timed spans.
    rk::Log::SetLevel(rk::LogLevel::Warning);
    engine::Engine eng;
    engine::window::InstallSampleContent(eng);
    engine::window::WindowOptions options;
    options.software = true;
    auto backend = benchwindow::OpenHidden(eng, state, options);
    // Without a backend the function ends before the timed loop is entered.
    if (!backend) return;
    auto sprite = eng.GetResources().Load<engine::Sprite>("UI/DemoPanel.png");
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.MakeRect();
    canvas.AddComponent<engine::Canvas>();
    int made = 0;
    // A std::function, because the lambda has to call itself through a captured name. Three
    // children per node over six levels would make 1,092 nodes, so the count of 500 ends the
    // growth: the canvas's first child takes a subtree of 364 nodes and the second gets the
    // remaining 136.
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
    // One step before the loop keeps the new scene's first update out of the timings.
    eng.Step(1.0 / 60);

    // The same quads by direct SDL calls, in a window of their own.
    SDL_Window* rawWindow = SDL_CreateWindow("raw", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    // The software renderer and the window size match the engine's window, so the ratio compares
    // drawing code and not two kinds of renderer.
    SDL_Renderer* raw = rawWindow ? SDL_CreateRenderer(rawWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* tex = nullptr;
    if (raw && sprite) {
        // SDL reads straight from the sprite's bytes without copying them, so the sprite must stay
        // alive until the image is decoded. The 1 passed to IMG_Load_RW makes it close the stream,
        // also when decoding fails.
        SDL_RWops* rw = SDL_RWFromConstMem(sprite->bytes.data(), static_cast<int>(sprite->bytes.size()));
        if (SDL_Surface* s = IMG_Load_RW(rw, 1)) {
            tex = SDL_CreateTextureFromSurface(raw, s);
            SDL_FreeSurface(s);
        }
    }
    // One test covers the whole chain: a missing window, renderer, sprite or decoded image all
    // leave tex null.
    if (!tex) {
        state.SkipWithError("the raw SDL comparison could not be set up");
        return;
    }
    // With blending on, each quad is mixed with the pixels beneath it instead of overwriting them.
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // 300 by 200, the size of the images above, centred in the window: left 170, top 80. One
    // rectangle serves all 500 quads.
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
            // White and full alpha leave the picture unchanged; setting them for each quad puts
            // the cost of those state calls into the direct time.
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
            SDL_RenderCopyF(raw, tex, nullptr, &dst);
        }
        SDL_RenderPresent(raw);
        auto t3 = Clock::now();
        step += Seconds(t0, t1);
        drawn += Seconds(t1, t2);
        direct += Seconds(t2, t3);
        // Hands over the drawing span alone. This pairs with UseManualTime in the registration;
        // without that, the step and the direct SDL calls would count too.
        state.SetIterationTime(Seconds(t1, t2));
    }
    state.counters["images"] = made;
    // Sums over all rounds, so 3 ms drawn against 2 ms direct gives 1.5. For the headless ratio
    // the step is in both parts: a 1 ms step with 3 ms of drawing gives 4.
    state.counters["ratio_vs_raw_sdl"] = direct > 0 ? drawn / direct : 0;
    state.counters["ratio_vs_headless"] = step > 0 ? (step + drawn) / step : 0;
    // Texture, renderer, window: destroying a renderer also frees its textures, so the texture has
    // to go first.
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(raw);
    SDL_DestroyWindow(rawWindow);
}
BENCHMARK(BM_WindowFrame500)->UseManualTime()->Unit(benchmark::kMillisecond);

// Same three spans as BM_WindowFrame500, but the direct side draws triangles whose positions are
// taken from the engine's own camera and transforms.
void BM_WorldFrame(benchmark::State& state) {
    rk::Log::SetLevel(rk::LogLevel::Warning);
    engine::Engine eng;
    engine::window::WindowOptions options;
    options.software = true;
    auto backend = benchwindow::OpenHidden(eng, state, options);
    if (!backend) return;
    // A 32 px disc, made in code.
    SDL_Surface* disc = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Rows are stepped by pitch, since SDL may pad them beyond 32 * 4 bytes.
            auto* p = static_cast<std::uint8_t*>(disc->pixels) + y * disc->pitch + x * 4;
            // 15.5 is the middle of the pixel indexes 0 to 31. Pixel (15, 15) is about 0.7 away
            // and opaque; corner (0, 0) is about 21.9 away and transparent.
            const float d = std::hypot(static_cast<float>(x) - 15.5f, static_cast<float>(y) - 15.5f);
            p[0] = p[1] = p[2] = 255;
            p[3] = d < 15.5f ? 255 : 0;
        }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->width = sprite->height = 32;
    // 32 pixels at 32 per unit make the disc one world unit wide, with the pivot at its centre.
    sprite->pixelsPerUnit = 32;
    sprite->pivot = {16, 16};
    {
        // The sprite holds encoded image bytes, so the disc is saved as PNG into memory: 4,096
        // bytes of pixels plus 4,096 to spare.
        std::vector<std::uint8_t> buffer(32 * 32 * 4 + 4096);
        SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
        IMG_SavePNG_RW(disc, rw, 0);
        // The stream position is the length of the PNG. It must be read before the stream closes,
        // which is why the save call is told not to close it.
        buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
        SDL_RWclose(rw);
        sprite->bytes = std::move(buffer);
    }
    engine::GameObject& camGo = engine::GameObject::Create("Camera");
    camGo.SetTag("MainCamera");
    camGo.GetTransform().SetPosition({0, 10, 0});
    camGo.GetTransform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    auto mat = std::make_shared<engine::Material>("Unlit/Transparent");
    // The direct SDL vertices repeat this colour and the ring colour below as plain bytes; change
    // them together.
    mat->SetColor("_Color", engine::Color::FromBytes(120, 160, 230));
    auto ringMat = std::make_shared<engine::Material>("Unlit/Transparent");
    ringMat->SetColor("_Color", engine::Color::FromBytes(250, 220, 40));
    std::vector<engine::SpriteRenderer*> sprites;
    for (int i = 0; i < 500; ++i) {
        engine::GameObject& go = engine::GameObject::Create("Token");
        // A grid of 25 columns and 20 rows: i = 26 is column 1, row 1, at x -7.34 and z -4.3. The
        // spacing is less than the disc's width, so neighbours overlap.
        go.GetTransform().SetPosition({static_cast<float>(i % 25) * 0.66f - 8, 0, static_cast<float>(i / 25) * 0.5f - 4.8f});
        // The same turn as the camera's, so the sprites face it.
        go.GetTransform().SetRotation(engine::Quaternion::Euler(90, 0, 0));
        auto& r = go.AddComponent<engine::SpriteRenderer>();
        r.sprite = sprite;
        r.SetSharedMaterial(mat);
        sprites.push_back(&r);
    }
    auto ring = engine::Mesh::Ring(64, 0.5f, 0.6f);
    for (int i = 0; i < 50; ++i) {
        engine::GameObject& go = engine::GameObject::Create("Ring");
        // Ten columns and five rows, raised slightly and given a higher sorting order than the
        // sprites left at their default. All 50 share one mesh.
        go.GetTransform().SetPosition({static_cast<float>(i % 10) * 1.6f - 7.2f, 0.02f, static_cast<float>(i / 10) * 2.0f - 4});
        auto& r = go.AddComponent<engine::MeshRenderer>();
        r.mesh = ring;
        r.sortingOrder = 1;
        r.SetSharedMaterial(ringMat);
    }
    eng.Step(1.0 / 60);

    // The same triangles by direct SDL calls, in a window of their own.
    SDL_Window* rawWindow = SDL_CreateWindow("raw", 0, 0, 640, 360, SDL_WINDOW_HIDDEN);
    SDL_Renderer* raw = rawWindow ? SDL_CreateRenderer(rawWindow, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    SDL_Texture* tex = raw ? SDL_CreateTextureFromSurface(raw, disc) : nullptr;
    // The texture has its own copy of the pixels, so the surface can go now, before the early
    // return below.
    SDL_FreeSurface(disc);
    if (!tex) {
        state.SkipWithError("the raw SDL comparison could not be set up");
        return;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto project = [&](engine::Vector3 w) {
        const engine::Vector3 p = cam.WorldToScreenPoint(w);
        // Flips the vertical axis: SDL counts down from the top, so a height of 100 becomes 260.
        // The 360 is the window height and must follow it.
        return SDL_FPoint{p.x, 360 - p.y};
    };
    // Projected once, before the loop, so the direct time holds no transform work. This stays
    // correct as long as the camera and the objects do not move between rounds.
    std::vector<SDL_Vertex> quadVerts;
    for (engine::SpriteRenderer* r : sprites) {
        const auto corners = r->LocalCorners();
        // Listed in the order of LocalCorners, with v growing downwards in the image.
        const float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        for (int k = 0; k < 4; ++k)
            quadVerts.push_back({project(r->GetTransform().TransformPoint(corners[static_cast<std::size_t>(k)])), {120, 160, 230, 255},
                                 {uv[k][0], uv[k][1]}});
    }
    // Two triangles sharing the edge from 0 to 2. The indexes are relative to a sprite's own four
    // vertices, so one list serves every sprite.
    std::vector<int> quadIdx = {0, 1, 2, 0, 2, 3};
    std::vector<std::vector<SDL_Vertex>> ringVerts;
    for (engine::MeshRenderer* r : eng.FindObjectsOfType<engine::MeshRenderer>()) {
        std::vector<SDL_Vertex> v;
        // The rings are drawn without a texture, so the zero texture coordinates have no effect.
        for (const auto& p : ring->vertices) v.push_back({project(r->GetTransform().TransformPoint(p)), {250, 220, 40, 255}, {0, 0}});
        ringVerts.push_back(std::move(v));
    }

    double drawn = 0, direct = 0, step = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        eng.Step(1.0 / 60);
        auto t1 = Clock::now();
        backend->BeginFrame(eng);
        backend->Draw(eng);
        backend->Present(eng);
        auto t2 = Clock::now();
        SDL_SetRenderDrawColor(raw, 0, 0, 0, 255);
        SDL_RenderClear(raw);
        // One call per sprite, not one batch for all 500. The rings follow, so they land on top as
        // their sorting order asks.
        for (std::size_t i = 0; i < sprites.size(); ++i)
            SDL_RenderGeometry(raw, tex, quadVerts.data() + i * 4, 4, quadIdx.data(), 6);
        for (const auto& v : ringVerts)
            SDL_RenderGeometry(raw, nullptr, v.data(), static_cast<int>(v.size()), ring->triangles.data(),
                               static_cast<int>(ring->triangles.size()));
        SDL_RenderPresent(raw);
        auto t3 = Clock::now();
        step += Seconds(t0, t1);
        drawn += Seconds(t1, t2);
        direct += Seconds(t2, t3);
        state.SetIterationTime(Seconds(t1, t2));
    }
    // Read after the loop, so it describes the last frame drawn.
    state.counters["renderers"] = backend->LastStats().renderers;
    state.counters["ratio_vs_raw_sdl"] = direct > 0 ? drawn / direct : 0;
    state.counters["ratio_vs_headless"] = step > 0 ? (step + drawn) / step : 0;
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(raw);
    SDL_DestroyWindow(rawWindow);
}
BENCHMARK(BM_WorldFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

// The display is checked before the library starts, so without one no benchmark runs and no option
// is parsed.
int main(int argc, char** argv) {
    if (!engine::window::WindowBackend::HasDisplay()) {
        const int code = engine::window::WindowBackend::NoDisplayExitCode();
        std::fprintf(stderr, "bench_window: no display; %s\n", code == 1 ? "RK_REQUIRE_DISPLAY=1 makes this a failure" : "skipped");
        // The skip code 77 is turned into 0, so a skipped run counts as a success; any other code
        // is passed on.
        return code == 77 ? 0 : code;
    }
    benchmark::Initialize(&argc, argv);
    // Initialize removes the options it knows from argv; whatever is left is reported and ends the
    // run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
