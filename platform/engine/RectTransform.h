#pragma once
// The transform of UI objects: a rectangle placed against its parent's rectangle by anchors, a
// pivot, an anchored position and a size delta. The local position follows from these; setting
// the local position moves the anchored position. A root object with a screen-space canvas is
// sized to the screen (divided by the canvas's scale factor) and sits at the screen's centre,
// so under such a canvas world coordinates are screen pixels.
#include <array>
#include <cstdint>

#include "platform/engine/Component.h"

namespace engine {

class Camera;
class Canvas;

// The layout work done so far (process-wide, for tests and benchmarks that compare two reads):
// rebuilds of a tree's layout, parent rectangles computed for a rect transform's cache, and text
// measurements (preferred sizes and meshes).
struct LayoutWork {
    std::uint64_t rebuilds = 0;
    std::uint64_t rectUpdates = 0;
    std::uint64_t textMeasures = 0;
};
LayoutWork& LayoutWorkDone();

// Where layout is asked for. The frame's layout pass rebuilds only the trees whose root object was
// marked since its last rebuild: a change of a rectangle's size, anchors or pivot, of an object's
// activity, parent or sibling order, of a component on a UI object, of a layout component's
// settings, or of what a measured text or image prefers.
struct LayoutMarks {
    // The tree of `go` needs its layout again.
    static void Mark(GameObject& go);
    // The same, when something reads `go`'s preferred size: a size fitter on it or a layout group
    // on its parent.
    static void MarkIfMeasured(GameObject& go);
    // The same, when `go`'s placement is a layout group's to set (its parent has one).
    static void MarkIfPlaced(GameObject& go);
    static bool IsMarked(const GameObject& root);
    static void Clear(GameObject& root);
};

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { SetShape(anchorMin_, v); }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { SetShape(anchorMax_, v); }
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { SetShape(pivot_, v); }
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(Vector2 v) {
        if (v == anchoredPosition_) return;
        anchoredPosition_ = v;
        MarkWorldChanged();
        LayoutMarks::MarkIfPlaced(GetGameObject());
    }
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { SetShape(sizeDelta_, v); }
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

    // Drops every cached parent rectangle (the screen, a canvas's scale or a root's sizing changed).
    static void InvalidateAllRects();
    // Drops the cached parent rectangles of this object and everything under it (its parent changed).
    void InvalidateRects();

    // The parent's rect transform, or null.
    RectTransform* ParentRect() const;
    // The canvas that sizes this object to the screen (a root screen-space canvas), or null.
    Canvas* DrivingCanvas() const;

protected:
    void CopyLayoutFrom(const Transform& other) override;

private:
    friend class GameObject;
    friend class Transform;
    // Bumped whenever every cached parent rectangle goes (a cache holds while it has this value).
    static std::uint64_t Generation();
    // LocalPosition() and LocalScale() of a rect transform without a rect parent, in one read.
    void TopPlacement(Vector3& position, Vector3& scale) const;
    // A parent rectangle kept between reads; a copy starts empty (its parent may differ).
    struct RectCache {
        Rect parentRect{};
        std::uint64_t generation = 0;  // valid while it equals the process-wide generation
        Rect rootRect{};               // a root's last rectangle, to notice a change of its sizing
        bool rootKnown = false;
        Canvas* canvas = nullptr;        // the object's canvas, found while the object's
        std::uint32_t canvasVersion = 0;  // components had this version
        RectCache() = default;
        RectCache(const RectCache&) {}
        RectCache& operator=(const RectCache&) {
            generation = 0;
            rootKnown = false;
            canvasVersion = 0;
            return *this;
        }
    };
    Vector2 ParentSize() const;
    const Rect& CachedParentRect(const RectTransform& parent) const;
    // Sets a value the rectangle's size or place depends on: the children's cached rectangles go,
    // and the tree is marked for layout.
    void SetShape(Vector2& field, Vector2 v);
    void ShapeChanged();
    void InvalidateChildRects();
    mutable RectCache cache_;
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
