#pragma once
// A window backend on the demo scene for the tests: software renderer, hidden window. Without a
// display the tests skip (a failure when RK_REQUIRE_DISPLAY=1, as in CI).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/window/Window.h"

namespace engine::window::testing {

#define RK_NEED_DISPLAY()                                                                                  \
    do {                                                                                                   \
        if (!::engine::window::WindowBackend::HasDisplay()) {                                              \
            if (::engine::window::WindowBackend::NoDisplayExitCode() == 1) FAIL() << "no display (RK_REQUIRE_DISPLAY=1)"; \
            GTEST_SKIP() << "no display: the window tests run under Xvfb (scripts/test.sh)";               \
        }                                                                                                  \
    } while (0)

struct DemoWindow {
    Engine eng;
    std::unique_ptr<WindowBackend> backend;
    std::string error;

    explicit DemoWindow(bool audio = false, bool loadDemo = true, const char* scene = "EngineDemo") {
        InstallSampleContent(eng);
        WindowOptions options;
        options.hidden = true;
        options.software = true;
        options.audio = audio;
        backend = WindowBackend::Open(eng, options, &error);
        if (backend) eng.SetBackend(backend.get());
        if (backend && loadDemo) {
            if (!SceneRegistry::Global().Find("EngineDemo")) RegisterEngineDemoScene();
            if (!SceneRegistry::Global().Find("WorldDemo")) RegisterWorldDemoScene();
            eng.Scenes().LoadScene(scene);
        }
    }
    // One real-time frame with a fixed step: events, step, draw (not yet presented).
    void Frame() {
        backend->PollEvents(eng);
        eng.Step(1.0 / 60);
        backend->BeginFrame(eng);
        backend->Draw(eng);
    }
    void FrameAndPresent() {
        Frame();
        backend->Present(eng);
    }
};

inline bool SavePng(const std::vector<std::uint8_t>& rgba, int w, int h, const std::filesystem::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

inline bool LoadPng(const std::filesystem::path& path, std::vector<std::uint8_t>& rgba, int& w, int& h) {
    SDL_Surface* s = IMG_Load(path.string().c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    w = c->w;
    h = c->h;
    rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4,
                    static_cast<const std::uint8_t*>(c->pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(c->pitch),
                    static_cast<std::size_t>(w) * 4);
    SDL_FreeSurface(c);
    return true;
}

// The drawn frame (640 x 360) against platform/engine/window/tests/reference/<name>.png. A pixel
// differs when a channel is off by more than 8 (font rasterising and blending may differ slightly
// between SDL builds). At most 0.1 % of the frame may differ, and at most 0.5 % of the screen
// rectangle of each visible text (a changed digit changes about 1.5 % of its rectangle, which
// the whole-frame bound alone would miss). RK_UPDATE_REFERENCE=1 rewrites the reference; on a
// failure the actual picture and the difference are written to the temporary folder's
// "rakmoor-window-test" and their paths printed.
inline void CompareWithReference(DemoWindow& win, const std::string& name) {
    int w = 0, h = 0;
    const auto actual = win.backend->ReadPixels(w, h);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    const char* src = std::getenv("RK_SOURCE_DIR");
    const auto reference = std::filesystem::path(src ? src : ".") / "platform/engine/window/tests/reference" / (name + ".png");
    const char* update = std::getenv("RK_UPDATE_REFERENCE");
    if (update && std::string_view(update) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        ASSERT_TRUE(SavePng(actual, w, h, reference)) << SDL_GetError();
        GTEST_SKIP() << "reference rewritten: " << reference;
    }
    std::vector<std::uint8_t> expected;
    int ew = 0, eh = 0;
    ASSERT_TRUE(LoadPng(reference, expected, ew, eh)) << "no reference at " << reference << " (RK_UPDATE_REFERENCE=1 writes it)";
    ASSERT_EQ(ew, w);
    ASSERT_EQ(eh, h);
    std::vector<std::uint8_t> diff(actual.size(), 255);
    std::vector<bool> differs(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    std::size_t bad = 0;
    for (std::size_t i = 0; i < actual.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(actual[i + c]) - int(expected[i + c])));
        for (int c = 0; c < 3; ++c) diff[i + c] = static_cast<std::uint8_t>(std::min(255, worst * 8));
        if (worst > 8) {
            ++bad;
            differs[i / 4] = true;
        }
    }
    const std::size_t pixels = actual.size() / 4;
    bool ok = bad * 1000 <= pixels;
    std::string why = std::to_string(bad) + " of " + std::to_string(pixels) + " pixels differ by more than 8";
    for (Text* text : win.eng.FindObjectsOfType<Text>()) {
        const RectTransform* rt = text->GetRectTransform();
        if (!rt || !text->IsActiveAndEnabled() || text->GetText().empty()) continue;
        // World-space texts have no screen rectangle of their own; their tests probe them.
        if (Canvas* c = text->GetCanvas(); !c || c->RootCanvas()->renderMode == Canvas::RenderMode::WorldSpace) continue;
        const auto corners = rt->GetWorldCorners();
        float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
        for (const auto& c : corners) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
        std::size_t inRegion = 0, badInRegion = 0;
        for (int y = std::max(0, static_cast<int>(y0)); y < std::min(h, static_cast<int>(y1)); ++y)
            for (int x = std::max(0, static_cast<int>(x0)); x < std::min(w, static_cast<int>(x1)); ++x) {
                ++inRegion;
                if (differs[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)]) ++badInRegion;
            }
        if (badInRegion * 200 > inRegion) {
            ok = false;
            why += "; text '" + text->GetText() + "': " + std::to_string(badInRegion) + " of " + std::to_string(inRegion) + " pixels";
        }
    }
    if (!ok) {
        const auto dir = std::filesystem::temp_directory_path() / "rakmoor-window-test";
        std::filesystem::create_directories(dir);
        SavePng(actual, w, h, dir / (name + ".actual.png"));
        SavePng(diff, w, h, dir / (name + ".diff.png"));
        ADD_FAILURE() << why << "; actual and difference in " << dir;
    }
}

}  // namespace engine::window::testing
