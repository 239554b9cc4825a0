#pragma once
// A canvas group's alpha moved linearly to a goal over a time, stepped by the owner with the
// frame's scaled delta (the HUD's fades count scaled time). Killing it leaves the alpha where it is.
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"

struct HudFade {
    engine::Ref<engine::CanvasGroup> group;
    float from = 0, to = 0, duration = 0, elapsed = 0;
    bool running = false;

    void Start(engine::CanvasGroup* g, float goal, float seconds) {
        group = g;
        from = g ? g->Alpha() : 0;
        to = goal;
        duration = seconds;
        elapsed = 0;
        running = g != nullptr;
        if (running && seconds <= 0) Finish();
    }
    void Kill() { running = false; }
    // True on the step that reaches the goal.
    bool Step(float dt) {
        if (!running) return false;
        elapsed += dt;
        if (elapsed >= duration) {
            Finish();
            return true;
        }
        if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(from + (to - from) * (elapsed / duration));
        return false;
    }

private:
    void Finish() {
        running = false;
        if (engine::CanvasGroup* g = group.Get()) g->SetAlpha(to);
    }
};
