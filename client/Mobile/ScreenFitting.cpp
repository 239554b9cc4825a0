/*
 * Adapts UI rectangles, sizes and canvas scaling to the device's screen. Each component does its
 * work once at creation or start and then subscribes to the device's screenChanged, so the same
 * function runs again for every new screen. Those functions must therefore be repeatable: the
 * insets are computed afresh each time, while the other two remember the scene's own values before
 * overwriting them and put them back on a wider screen.
 */
#include "client/Mobile/ScreenFitting.h"

#include <algorithm>

#include "platform/engine/Canvas.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/RectTransform.h"

float SafeArea::ConvertSafeAreaPixel(float pixels, float scaleFactor) const {
    // With scale 2 and margin 4, 88 pixels give 88 / 2 - 4 = 40 units, while 6 pixels give 3 - 4,
    // which is raised to 0.
    return std::max(pixels / scaleFactor - Margin, 0.0f);
}

void SafeArea::UpdateSize(bool isEnabled) {
    engine::GameObject* parent = GetGameObject().Parent();
    // The search begins at the parent, so a canvas on this same object counts only when no
    // ancestor has one.
    engine::Canvas* canvas = parent ? parent->GetComponentInParent<engine::Canvas>(true) : nullptr;
    if (!canvas) canvas = GetGameObject().GetComponent<engine::Canvas>();
    engine::RectTransform* rect = GetGameObject().GetRectTransform();
    if (!canvas || !rect) return;
    const float scale = canvas->ScaleFactor();
    const engine::Rect safe = GetEngine().GetDevice().SafeArea();
    const float left = isEnabled && Left ? ConvertSafeAreaPixel(safe.x, scale) : 0;
    const float right = isEnabled && Right ? ConvertSafeAreaPixel(safe.x, scale) : 0;
    const float bottom = isEnabled && Bottom ? ConvertSafeAreaPixel(safe.y, scale) : 0;
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetOffsetMin({left, bottom});
    rect->SetOffsetMax({-right, 0});
}

void SafeArea::OnCreate() {
    UpdateSize(true);
    engine::Subscribe(GetEngine().GetDevice().screenChanged, *this, [this] { UpdateSize(true); });
}

void FoldResolutionHelper::OnStart() {
    Apply();
    engine::Subscribe(GetEngine().GetDevice().screenChanged, *this, [this] { Apply(); });
}

void FoldResolutionHelper::Apply() {
    const engine::Device& d = GetEngine().GetDevice();
    if (d.ScreenHeight() <= 0) return;
    engine::RectTransform* rect = GetGameObject().GetRectTransform();
    // Saved once, before the first change; saving on a later call could store the resized layout
    // as the original.
    if (!saved_) {
        saved_ = true;
        savedSize_ = rect ? rect->SizeDelta() : engine::Vector2{};
        savedScale_ = GetTransform().LocalScale();
    }
    if (static_cast<float>(d.ScreenWidth()) / static_cast<float>(d.ScreenHeight()) >= 1.3f) {
        if (rect) rect->SetSizeDelta(savedSize_);
        GetTransform().SetLocalScale(savedScale_);
        return;
    }
    // A full size wins over the ratios, and each pair counts only when both values are positive.
    // 2208 x 1768 gets here (about 1.25); 2048 x 1536 (about 1.33) does not.
    if (ResizeX > 0 && ResizeY > 0) {
        if (rect) rect->SetSizeDelta({ResizeX, ResizeY});
    } else if (ResizeRatioX > 0 && ResizeRatioY > 0) {
        GetTransform().SetLocalScale({ResizeRatioX, ResizeRatioY, 0});
    }
}

void CanvasScalerAutoSetter::OnCreate() {
    Apply();
    engine::Subscribe(GetEngine().GetDevice().screenChanged, *this, [this] { Apply(); });
}

void CanvasScalerAutoSetter::Apply() {
    const engine::Device& d = GetEngine().GetDevice();
    auto* scaler = GetGameObject().GetComponent<engine::CanvasScaler>();
    if (!scaler || d.ScreenWidth() <= 0) return;
    // Strictly greater: 2048 x 1536 is exactly 0.75 and keeps the scene's match, 1300 x 1000
    // (about 0.77) gets 0.25.
    if (static_cast<float>(d.ScreenHeight()) / static_cast<float>(d.ScreenWidth()) > 0.75f) {
        // A negative value means nothing is saved. Without this test, a second squarer screen in a
        // row would save 0.25 over the scene's value.
        if (sceneMatch_ < 0) sceneMatch_ = scaler->matchWidthOrHeight;
        scaler->matchWidthOrHeight = 0.25f;
    } else if (sceneMatch_ >= 0) {
        scaler->matchWidthOrHeight = sceneMatch_;
        sceneMatch_ = -1;
    }
}
