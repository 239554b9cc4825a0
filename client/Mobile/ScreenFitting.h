#pragma once
// Fitting the UI to the device's screen: insets for the safe area, a layout for nearly square
// (folded-open) screens, and the canvas scaler's match for 4:3 and squarer screens.
#include "platform/engine/Component.h"

class SafeArea : public engine::Component {
public:
    float Margin = 0;
    bool Left = true, Right = true, Top = true, Bottom = true;

    // Stretches the rectangle over its parent with the safe-area insets of the sides that are
    // set (none when isEnabled is false). The right inset repeats the left edge's value and the
    // top is never inset.
    void UpdateSize(bool isEnabled);
    // max(pixels / the UI surface's scale factor - Margin, 0).
    float ConvertSafeAreaPixel(float pixels, float scaleFactor) const;

protected:
    // Fitted when created, and again whenever the screen changes (a window resized, a phone
    // turned): the insets are UI units of the canvas's scale, which follows the screen.
    void OnCreate() override;
};

class FoldResolutionHelper : public engine::Component {
public:
    float ResizeX = 0, ResizeY = 0;
    float ResizeRatioX = 0, ResizeRatioY = 0;

protected:
    // Applied when started, and again whenever the screen changes: a nearly square screen gets
    // the size or scale, a wider one the layout it had when it started.
    void OnStart() override;

private:
    void Apply();
    bool saved_ = false;
    engine::Vector2 savedSize_;
    engine::Vector3 savedScale_;
};

class CanvasScalerAutoSetter : public engine::Component {
protected:
    // Set when created, and again whenever the screen changes (a squarer screen gets 0.25, a
    // wider one the scene's own value back).
    void OnCreate() override;

private:
    void Apply();
    float sceneMatch_ = -1;  // the scaler's value before this component changed it
};
