#pragma once
// Canvases, the scaler that sizes them to the screen, and canvas groups.
#include <cstdint>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"

namespace engine {

class CanvasScaler;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // camera mode: the camera that draws it; world mode: the event camera
    float planeDistance = 100;
    int sortingOrder = 0;
    bool overrideSorting = false;
    float referencePixelsPerUnit = 100;

    // The scaler's factor when the object has an enabled CanvasScaler, else the set value.
    float ScaleFactor() const;
    void SetScaleFactor(float f);
    bool IsRootCanvas() const;
    // The topmost canvas above (or this one).
    Canvas* RootCanvas();
    // Hit tests and drawing order: higher draws (and is hit) first.
    int SortingOrderForHits() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float scaleFactor_ = 1.0f;
    // The object's scaler, found while the object's components had `version` (a copy finds its own).
    struct ScalerCache {
        CanvasScaler* scaler = nullptr;
        std::uint32_t version = 0;
        ScalerCache() = default;
        ScalerCache(const ScalerCache&) {}
        ScalerCache& operator=(const ScalerCache&) {
            version = 0;
            return *this;
        }
    };
    mutable ScalerCache scalerCache_;
};

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;  // 0 = match width, 1 = match height
    float referenceDpi = 96;
    // The factor for a screen of this size and dpi (kept for the last screen and settings asked
    // about: every read of a root's scale asks).
    float ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const;

private:
    struct Inputs {
        float width = 0, height = 0, dpi = 0;
        ScaleMode mode{};
        float scaleFactor = 0;
        Vector2 referenceResolution{};
        ScreenMatchMode matchMode{};
        float match = 0, referenceDpi = 0;
    };
    float Compute(float screenWidth, float screenHeight, float dpi) const;
    struct Kept {
        Inputs inputs;
        float factor = 0;
        bool known = false;
        Kept() = default;
        Kept(const Kept&) {}  // a copy works its own out
        Kept& operator=(const Kept&) {
            known = false;
            return *this;
        }
    };
    mutable Kept kept_;
};

// The switch of a canvas's hit testing. A root canvas without one takes hits; with one, only
// while it is enabled (a scene cover switches its canvases' raycasters off).
class GraphicRaycaster : public Component {
public:
    bool ignoreReversedGraphics = true;
};

// Alpha, interaction and hit blocking for a subtree.
class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // Combined over the groups above `go` (stopping at one that ignores its parents).
    static float EffectiveAlpha(const GameObject& go);
    static bool EffectiveInteractable(const GameObject& go);
    static bool EffectiveBlocksRaycasts(const GameObject& go);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
