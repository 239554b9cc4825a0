#pragma once
// The transform of UI objects: a rectangle placed against its parent's rectangle by anchors, a
// pivot, an anchored position and a size delta. The local position follows from these; setting
// the local position moves the anchored position. A root object with a screen-space canvas is
// sized to the screen (divided by the canvas's scale factor) and sits at the screen's centre,
// so under such a canvas world coordinates are screen pixels.
#include <array>

#include "platform/engine/Component.h"

namespace engine {

class Camera;
class Canvas;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { anchorMin_ = v; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { anchorMax_ = v; }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { sizeDelta_ = v; }
    // Lower-left and upper-right corners relative to the anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 v);
    // Sets the size along one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Stretches over the whole parent (anchors 0..1, no offsets).
    void StretchToParent();

    // The rectangle in local space (origin at the pivot).
    Rect GetRect() const;
    Vector2 Size() const {
        const Rect r = GetRect();
        return {r.width, r.height};
    }
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;

    Vector3 LocalPosition() const override;
    void SetLocalPosition(Vector3 p) override;
    Vector3 LocalScale() const override;

    // The same for a known parent rectangle (no walk up the tree): for code that walks a tree
    // top-down and already holds the parent's rectangle.
    Rect GetRectIn(const Rect& parentRect) const;
    Vector3 LocalPositionIn(const Rect& parentRect) const;

    // The parent's rect transform, or null.
    RectTransform* ParentRect() const;
    // The canvas that sizes this object to the screen (a root screen-space canvas), or null.
    Canvas* DrivingCanvas() const;

protected:
    void CopyLayoutFrom(const Transform& other) override;

private:
    Vector2 ParentSize() const;
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};
};

namespace RectTransformUtility {
// The camera through which a rect transform is seen from the screen: null for screen-space
// canvases, the canvas's camera (or the main camera) for world-space canvases.
Camera* EventCamera(const RectTransform& rt);
// The screen point in the rectangle's local space; false when the point's ray misses its plane.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rt, Vector2 screen, const Camera* camera, Vector2& local);
bool RectangleContainsScreenPoint(const RectTransform& rt, Vector2 screen, const Camera* camera);
// The screen position of a world point for a camera (null: the point is already in pixels).
Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
}  // namespace RectTransformUtility

}  // namespace engine
