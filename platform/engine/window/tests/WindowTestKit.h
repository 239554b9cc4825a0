#pragma once
// A window backend on the demo scene for the tests: software renderer, hidden window. Without a
// display the tests skip (a failure when RK_REQUIRE_DISPLAY=1, as in CI).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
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

    explicit DemoWindow(bool audio = false, bool loadDemo = true) {
        InstallSampleContent(eng);
        WindowOptions options;
        options.hidden = true;
        options.software = true;
        options.audio = audio;
        backend = WindowBackend::Open(eng, options, &error);
        if (backend) eng.SetBackend(backend.get());
        if (backend && loadDemo) {
            if (!SceneRegistry::Global().Find("EngineDemo")) RegisterEngineDemoScene();
            eng.Scenes().LoadScene("EngineDemo");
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

}  // namespace engine::window::testing
