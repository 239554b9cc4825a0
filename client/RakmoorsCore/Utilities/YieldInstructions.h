#pragma once
// Shared waits of per-frame routines: yield these instead of making new wait objects.
//
//   co_await YieldInstructions::QuarterSecons;
//   co_await YieldInstructions::WaitForFixedUpdate();
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"

struct YieldInstructions {
    // 0 s of game time: the next frame.
    static inline const engine::WaitForSeconds ZeroSeconds{0};
    static inline const engine::WaitForSeconds QuarterSecons{0.25};
    static inline const engine::WaitForSeconds OneSeconds{1};
    // After the late updates of the current frame.
    static inline const engine::WaitEndOfFrame WaitForEndOfFrame{};
    // Until a fixed step has run since the wait began. Routines are resumed after the frame's
    // fixed steps and updates, so the routine goes on in the first frame that ran a fixed step
    // (the engine has no wait point between fixed steps).
    static engine::WaitUntil WaitForFixedUpdate() {
        engine::Engine& eng = engine::Engine::Current();
        const double since = eng.GetClock().fixedTime;
        return engine::WaitUntil([&eng, since] { return eng.GetClock().fixedTime > since; });
    }
};
