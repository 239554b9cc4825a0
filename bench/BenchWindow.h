// The benchmarks' window: hidden, without audio, on the options' renderer. A machine without a
// display skips the benchmark with the reason instead of failing it.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/window/Window.h"

namespace benchwindow {

inline std::unique_ptr<engine::window::WindowBackend> OpenHidden(engine::Engine& eng, benchmark::State& state,
                                                                 engine::window::WindowOptions options) {
    options.hidden = true;
    options.audio = false;
    std::string error;
    auto backend = engine::window::WindowBackend::Open(eng, options, &error);
    if (!backend) state.SkipWithError(("no window: " + error).c_str());
    return backend;
}

}  // namespace benchwindow
