#pragma once
// UI effect components as state the backend draws: grey-scale and colour modes over a graphic,
// a cut-out (a hole fitted to a target rectangle) with an optional raycast filter that lets hits
// through the hole, and the scale of particles drawn on UI.
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

namespace engine {

class UIEffect : public Component {
public:
    enum class ColorMode { None = 0, Multiply = 1, Fill = 2, Add = 3, Subtract = 4 };
    float GrayscaleFactor() const { return grayscale_; }  // 0: colours, 1: grey
    void SetGrayscaleFactor(float f) { grayscale_ = Clamp01(f); }
    ColorMode GetColorMode() const { return colorMode_; }
    void SetColorMode(ColorMode m) { colorMode_ = m; }
    Color GetEffectColor() const { return color_; }
    void SetEffectColor(Color c) { color_ = c; }
    float ColorFactor() const { return colorFactor_; }
    void SetColorFactor(float f) { colorFactor_ = Clamp01(f); }
    float BlurFactor() const { return blur_; }
    void SetBlurFactor(float f) { blur_ = Clamp01(f); }
    float DissolveFactor() const { return dissolve_; }  // 0: whole, 1: dissolved (hidden)
    void SetDissolveFactor(float f) { dissolve_ = Clamp01(f); }
    // The transition: 0 shows the graphic whole, 1 hides it. Fade draws it at 1 - factor of its
    // alpha; Cut shows it whole below one half and not at all from one half on.
    enum class TransitionMode { Fade = 0, Cut = 1 };
    float TransitionFactor() const { return transition_; }
    void SetTransitionFactor(float f) { transition_ = Clamp01(f); }
    TransitionMode GetTransitionMode() const { return transitionMode_; }
    void SetTransitionMode(TransitionMode m) { transitionMode_ = m; }
    // Pixels of box blur radius at a blur factor of 1 (drawn radius: round(factor x this)).
    static constexpr int kMaxBlurRadius = 4;

private:
    static float Clamp01(float f) { return f < 0 ? 0 : (f > 1 ? 1 : f); }
    float grayscale_ = 0;
    ColorMode colorMode_ = ColorMode::None;
    Color color_ = Color::White();
    float colorFactor_ = 0;
    float blur_ = 0;
    float dissolve_ = 0;
    float transition_ = 0;
    TransitionMode transitionMode_ = TransitionMode::Fade;
};

// A hole in the graphic it sits under, fitted to a target rectangle. Drawn: the parent's graphics
// leave the hole's screen rectangle (its bounding box) undrawn, and when the parent is a mask so
// does the rest of the parent's subtree (the unmask's own subtree excepted).
class Unmask : public Component {
public:
    Ref<RectTransform> fitTarget;
    bool fitOnLateUpdate = true;
    // The hole in screen pixels (from the target, or this object's own rectangle).
    bool Contains(Vector2 screen) const;
    // A copied tree's unmask fits to the copy of its target when the target was copied with it.
    void OnCloned(const CloneMap& map) override { fitTarget = map.Remap(fitTarget); }
};

// On a blocking graphic: hits inside the unmask's hole go through to what is below.
class UnmaskRaycastFilter : public Component, public ICanvasRaycastFilter {
public:
    Ref<Unmask> targetUnmask;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
    // A copied tree's filter follows the copy of its unmask when the unmask was copied with it.
    void OnCloned(const CloneMap& map) override { targetUnmask = map.Remap(targetUnmask); }
};

class UIParticle : public Component {
public:
    float scale = 1;
};

}  // namespace engine
