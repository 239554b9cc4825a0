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
    void OnCreate() override { UpdateSize(true); }
};

class FoldResolutionHelper : public engine::Component {
public:
    float ResizeX = 0, ResizeY = 0;
    float ResizeRatioX = 0, ResizeRatioY = 0;

protected:
    void OnStart() override;
};

class CanvasScalerAutoSetter : public engine::Component {
protected:
    void OnCreate() override;
};
