#pragma once
// Scroll views: ScrollRect moves a content rectangle inside a viewport by drags, inertia and
// code (normalised positions, centring on an item); RecycledScrollView shows a long list or grid
// with only the visible cells (plus a margin) alive, rebinding them as the content scrolls.
#include <functional>
#include <map>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's own rectangle
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 20;  // pixels per line of the mouse wheel
    rk::UncopiedEvent<Vector2> onValueChanged;  // a copy starts without listeners

    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // 0 = left / bottom, 1 = right / top.
    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }
    // Moves the content so that the item's centre sits at the viewport's centre (kept inside the
    // content's range unless unrestricted).
    void CenterOn(const RectTransform& item);
    // Moves the content anchored position (on the enabled axes).
    void SetContentAnchoredPosition(Vector2 p);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    // The wheel moves the content (down the list for a wheel turned towards the user), kept in
    // range unless unrestricted; ignored while dragging.
    void OnScroll(Vector2 delta, Vector2 position) override;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override {
        content = map.Remap(content);
        viewport = map.Remap(viewport);
        velocity_ = {};
        dragging_ = hasPrev_ = false;
    }

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
        Vector2 Center() const { return (min + max) * 0.5f; }
    };
    RectTransform* View() const;
    Bounds ViewBounds() const;
    Bounds ContentBounds() const;
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalized(int axis, float value);
    bool LocalPointer(const PointerEventData& e, Vector2& local) const;

    Vector2 velocity_{};
    bool dragging_ = false;
    Vector2 pointerStart_{}, contentStart_{}, prevPosition_{};
    bool hasPrev_ = false;
};

// A virtualised list or grid on a ScrollRect of the same object. The cell builder makes a cell
// object (it is parented under the content); the binder fills a cell for a data index.
class RecycledScrollView : public Component {
public:
    enum class Direction { Vertical, Horizontal };
    Direction direction = Direction::Vertical;
    Vector2 cellSize{100, 100};
    Vector2 spacing{};
    int cellsPerLine = 1;  // columns of a vertical grid, rows of a horizontal one
    float paddingStart = 0, paddingEnd = 0;
    int marginLines = 1;  // lines kept alive beyond the visible ones, on each side
    std::function<GameObject&(RecycledScrollView&)> cellBuilder;
    std::function<void(GameObject& cell, int index)> cellBinder;

    int ItemCount() const { return count_; }
    // Sets the data count, sizes the content and rebinds.
    void SetItemCount(int count);
    // Places the item's line at `alignment` of the view (0: at the start edge, 0.5: in the middle,
    // 1: at the end edge; clamped to the scroll range) and rebinds. Stops a running ScrollTo.
    void JumpTo(int index, float alignment = 0);
    // The same, animated over `duration` seconds of real time; `ease` maps 0..1 to 0..1 (linear
    // when empty; a tween ease fits). A drag of the view stops it. A duration of 0 jumps.
    void ScrollTo(int index, float duration, std::function<float(float)> ease = {}, float alignment = 0);
    bool IsScrollingTo() const { return anim_.active; }
    // The scroll offset in lines from the first one (0 at the start; fractions between lines).
    float ScrollPosition() const;
    // Called for every alive cell after each refresh with its place in the view: 0 when the cell
    // starts at the view's start edge, 1 when it ends at the end edge (beyond those outside).
    std::function<void(GameObject& cell, int index, float position)> cellPositioned;
    // Rebinds every visible cell (data changed).
    void ReloadData();
    // Creates, recycles and binds cells for the current scroll position.
    void Refresh();
    // Alive cells by data index.
    std::vector<std::pair<int, GameObject*>> VisibleCells() const;
    // Cells created so far (alive and pooled).
    std::size_t CreatedCount() const { return created_; }

protected:
    void OnLateUpdate() override;

private:
    struct Animation {
        bool active = false;
        float from = 0, to = 0, elapsed = 0, duration = 0;
        std::function<float(float)> ease;
    };
    ScrollRect* Scroll() const;
    float LineStep() const;
    float ViewLength() const;
    float ClampedOffset(int index, float alignment) const;
    float Offset() const;
    void SetOffset(float offset);
    std::map<int, Ref<GameObject>> alive_;
    std::vector<Ref<GameObject>> pool_;
    int count_ = 0;
    std::size_t created_ = 0;
    Animation anim_;
};

}  // namespace engine
