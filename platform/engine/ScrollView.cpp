/*
 * Moves a content rectangle under a view in response to drags, wheel and code, and fills long
 * lists by reusing a small set of cells. ScrollRect measures content and view in the view's local
 * space and applies its moves through SetContentAnchoredPosition; OnLateUpdate adds inertia,
 * clamping and spring-back from the shared velocity_ and dragging_ state. RecycledScrollView sizes
 * the content for the full item count, then Refresh reads the content position each late update
 * and moves cells between alive_ and pool_.
 */
#include "platform/engine/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetGameObject().GetRectTransform();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    const RectTransform* v = View();
    if (!v) return {};
    const Rect r = v->GetRect();
    return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

// Goes through world corners so that scale or rotation of the content is included and the result
// can be compared directly with ViewBounds.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v) return {};
    Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
    for (const Vector3& w : c->GetWorldCorners()) {
        const Vector3 l = v->InverseTransformPoint(w);
        b.min = {std::min(b.min.x, l.x), std::min(b.min.y, l.y)};
        b.max = {std::max(b.max.x, l.x), std::max(b.max.y, l.y)};
    }
    return b;
}

// Returns the correction that brings the content, once moved by delta, back to the view's edges.
// With a view of 0..100 and content of 0..300, a delta of +20 exposes the left edge (20 > 0) and
// gives -20; content ending up at -250..50 gives +50.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    const Bounds view = ViewBounds();
    Bounds c = ContentBounds();
    c.min = c.min + delta;
    c.max = c.max + delta;
    for (int axis = 0; axis < 2; ++axis) {
        if (axis == 0 ? !horizontal : !vertical) continue;
        const float cmin = At(c.min, axis), cmax = At(c.max, axis);
        const float vmin = At(view.min, axis), vmax = At(view.max, axis);
        // Content smaller than the view keeps to the top (vertical) or the left (horizontal).
        if (cmax - cmin <= vmax - vmin) {
            // In a view of 0..100, content at 10..60 gets -10 horizontally but +40 vertically,
            // where the upper edges meet.
            At(offset, axis) = axis == 0 ? vmin - cmin : vmax - cmax;
            continue;
        }
        if (cmin > vmin)
            At(offset, axis) = vmin - cmin;
        else if (cmax < vmax)
            At(offset, axis) = vmax - cmax;
    }
    return offset;
}

// Locked axes keep their current value here, so callers need not check them. The event is raised
// after the move, and not at all if the position stays the same.
void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->AnchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p == now) return;
    c->SetAnchoredPosition(p);
    onValueChanged.Invoke(NormalizedPosition());
}

// 0 means the left or bottom edges meet, 1 the right or top ones. A view of 0..100 over content of
// -50..250 hides 200 and gives 50 / 200 = 0.25. Overscrolled content gives values outside 0..1.
Vector2 ScrollRect::NormalizedPosition() const {
    const Bounds view = ViewBounds(), c = ContentBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = At(c.Size(), axis) - At(view.Size(), axis);
        if (hidden <= 0)
            At(out, axis) = At(view.min, axis) > At(c.min, axis) + 0.001f ? 1.0f : 0.0f;
        else
            At(out, axis) = (At(view.min, axis) - At(c.min, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    const Bounds view = ViewBounds(), cb = ContentBounds();
    const float hidden = At(cb.Size(), axis) - At(view.Size(), axis);
    // The inverse of NormalizedPosition: with 200 hidden and a view starting at 0, a value of 0.25
    // puts the content's minimum at -50. The value is not clamped.
    const float targetMin = At(view.min, axis) - value * hidden;
    Vector2 p = c->AnchoredPosition();
    At(p, axis) += targetMin - At(cb.min, axis);
    const bool h = horizontal, v = vertical;
    horizontal = vertical = true;  // code may move a locked axis
    SetContentAnchoredPosition(p);
    horizontal = h;
    vertical = v;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollRect::CenterOn(const RectTransform& item) {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return;
    const Rect r = item.GetRect();
    const Vector3 centerWorld = item.TransformPoint({r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0});
    const Vector3 local = v->InverseTransformPoint(centerWorld);
    const Vector2 delta = ViewBounds().Center() - Vector2{local.x, local.y};
    Vector2 p = c->AnchoredPosition() + delta;
    // Limits the move at the ends of the content. With a view of 0..100, content of 0..300 and an
    // item centred at 10, delta is +40 and the correction -40, so nothing moves.
    p = p + CalculateOffset(delta);
    velocity_ = {};
    SetContentAnchoredPosition(p);
}

void ScrollRect::OnScroll(Vector2 delta, Vector2) {
    RectTransform* c = content.Get();
    // The wheel is ignored during a drag because OnDrag computes from the drag's start values and
    // would overwrite the change.
    if (!c || dragging_) return;
    const Vector2 now = c->AnchoredPosition();
    Vector2 p{now.x - delta.x * scrollSensitivity, now.y - delta.y * scrollSensitivity};
    p = p + CalculateOffset(p - now);
    velocity_ = {};
    SetContentAnchoredPosition(p);
}

bool ScrollRect::LocalPointer(const PointerEventData& e, Vector2& local) const {
    const RectTransform* v = View();
    return v && RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, e.position, RectTransformUtility::EventCamera(*v), local);
}

// Clears leftover glide before a drag begins; otherwise OnLateUpdate would blend it into the
// velocity measured for the new drag.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !LocalPointer(e, pointerStart_)) return;
    contentStart_ = content->AnchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vector2 local;
    if (!LocalPointer(e, local)) return;
    // Computed from the start values rather than summed per event, so a skipped event causes no
    // drift. Content starting at 30 with the pointer going from 10 to 25 lands at 45.
    Vector2 position = contentStart_ + (local - pointerStart_);
    const Vector2 offset = CalculateOffset(position - content->AnchoredPosition());
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        // Past the edge the content follows the finger less and less.
        const Vector2 view = ViewBounds().Size();
        for (int axis = 0; axis < 2; ++axis) {
            const float o = At(offset, axis);
            if (o == 0 || At(view, axis) <= 0) continue;
            const float size = At(view, axis);
            const float rubber = (1 - 1 / (std::fabs(-o) * 0.55f / size + 1)) * size * (o > 0 ? 1.0f : -1.0f);
            At(position, axis) -= o + rubber;
        }
    }
    SetContentAnchoredPosition(position);
}

// velocity_ is left as measured, which is what the inertia in OnLateUpdate starts from.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::OnLateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = static_cast<float>(GetEngine().GetClock().unscaledDeltaTime);
    // Also guards the division by dt in the velocity measurement below.
    if (dt <= 0) return;
    const Vector2 offset = CalculateOffset({});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                // Spring back over about `elasticity` seconds.
                const float k = 1 - std::exp(-dt / std::max(0.001f, elasticity) * 2.5f);
                // Covers a fixed share of the remaining distance for a given dt. With elasticity
                // 0.1 and dt 0.02, k is 1 - exp(-0.5), about 0.39, so an offset of 100 shrinks by
                // 39 in this frame.
                float move = At(offset, axis) * k;
                // Exponential decay never quite arrives, so the last half unit is covered in one
                // step.
                if (std::fabs(At(offset, axis) - move) < 0.5f) move = At(offset, axis);
                At(position, axis) += move;
                At(velocity_, axis) = 0;
            } else if (inertia) {
                // The power makes the slowdown independent of the frame rate: with a rate of 0.25,
                // two frames of 0.5 s halve the velocity twice, the same as one frame of 1 s.
                At(velocity_, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
                At(position, axis) += At(velocity_, axis) * dt;
            } else {
                At(velocity_, axis) = 0;
            }
        }
        // Trims the glide at the edge. Content already out of range, for example after a resize,
        // is pulled back at once even with no velocity.
        if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - c->AnchoredPosition());
        SetContentAnchoredPosition(position);
    }
    // Measures the drag speed for the glide after release, smoothed over frames: at dt 0.02 the
    // velocity moves 20% towards the new sample, and from dt 0.1 on it takes the sample whole.
    // hasPrev_ keeps the first frame from measuring against an unset position.
    if (dragging_ && inertia && hasPrev_) {
        const Vector2 v = (c->AnchoredPosition() - prevPosition_) / dt;
        const float t = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (v - velocity_) * t;
    }
    prevPosition_ = c->AnchoredPosition();
    hasPrev_ = true;
}

// ---- recycled view ------------------------------------------------------------------------------

ScrollRect* RecycledScrollView::Scroll() const { return GetGameObject().GetComponent<ScrollRect>(); }

float RecycledScrollView::LineStep() const {
    return direction == Direction::Vertical ? cellSize.y + spacing.y : cellSize.x + spacing.x;
}

void RecycledScrollView::SetItemCount(int count) {
    count_ = std::max(0, count);
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (c) {
        const int per = std::max(1, cellsPerLine);
        // Rounds up, so 7 items at 3 per line need 3 lines. With cells of 50, spacing 10 and
        // padding 5 at both ends, the length is 10 + 3 * 60 - 10 = 180: no spacing follows the
        // last line.
        const int lines = (count_ + per - 1) / per;
        const float length = paddingStart + paddingEnd + (lines > 0 ? static_cast<float>(lines) * LineStep() -
                                                                          (direction == Direction::Vertical ? spacing.y : spacing.x)
                                                                    : 0.0f);
        if (direction == Direction::Vertical) {
            // Pinning the content's start edge to the view makes the anchored position the scroll
            // distance: y grows from 0 when vertical, x falls from 0 when horizontal. Offset,
            // SetOffset and Refresh depend on these signs.
            c->SetAnchorMin({0, 1});
            c->SetAnchorMax({1, 1});
            c->SetPivot({0.5f, 1});
            c->SetSizeDelta({0, length});
        } else {
            c->SetAnchorMin({0, 0});
            c->SetAnchorMax({0, 1});
            c->SetPivot({0, 0.5f});
            c->SetSizeDelta({length, 0});
        }
        // Keep the position inside the new range.
        RectTransform* view = s->viewport.Get() ? s->viewport.Get() : GetGameObject().GetRectTransform();
        const float viewLen = view ? (direction == Direction::Vertical ? view->Size().y : view->Size().x) : 0;
        const float maxScroll = std::max(0.0f, length - viewLen);
        Vector2 p = c->AnchoredPosition();
        if (direction == Direction::Vertical)
            p.y = std::clamp(p.y, 0.0f, maxScroll);
        else
            p.x = std::clamp(p.x, -maxScroll, 0.0f);
        c->SetAnchoredPosition(p);
    }
    ReloadData();
}

float RecycledScrollView::ViewLength() const {
    ScrollRect* s = Scroll();
    RectTransform* view = s && s->viewport.Get() ? s->viewport.Get() : GetGameObject().GetRectTransform();
    return view ? (direction == Direction::Vertical ? view->Size().y : view->Size().x) : 0;
}

float RecycledScrollView::Offset() const {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (!c) return 0;
    return direction == Direction::Vertical ? c->AnchoredPosition().y : -c->AnchoredPosition().x;
}

void RecycledScrollView::SetOffset(float offset) {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (!c) return;
    Vector2 p = c->AnchoredPosition();
    if (direction == Direction::Vertical)
        p.y = offset;
    else
        p.x = -offset;
    // Goes through the ScrollRect so that onValueChanged is raised; an axis locked there does not
    // move.
    s->SetContentAnchoredPosition(p);
}

float RecycledScrollView::ClampedOffset(int index, float alignment) const {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (!c || count_ == 0) return 0;
    index = std::clamp(index, 0, count_ - 1);
    if (!std::isfinite(alignment)) alignment = 0;
    const int line = index / std::max(1, cellsPerLine);
    const float cellLength = direction == Direction::Vertical ? cellSize.y : cellSize.x;
    const float viewLen = ViewLength();
    // Alignment 0 puts the cell at the view's start, 1 at its end. Index 10 with one cell per
    // line, cells of 50, spacing 10, no padding and a view of 200 starts at 600; alignment 1 gives
    // 600 - 150 = 450, so the cell ends at 650, the view's far edge.
    const float offset = paddingStart + static_cast<float>(line) * LineStep() - alignment * (viewLen - cellLength);
    const float content = direction == Direction::Vertical ? c->Size().y : c->Size().x;
    return std::clamp(offset, 0.0f, std::max(0.0f, content - viewLen));
}

void RecycledScrollView::JumpTo(int index, float alignment) {
    ScrollRect* s = Scroll();
    if (!s || !s->content.Get() || count_ == 0) return;
    anim_ = {};
    s->StopMovement();
    SetOffset(ClampedOffset(index, alignment));
    Refresh();
}

void RecycledScrollView::ScrollTo(int index, float duration, std::function<float(float)> ease, float alignment) {
    ScrollRect* s = Scroll();
    if (!s || !s->content.Get() || count_ == 0) return;
    // Written as a negation so that NaN also takes the immediate jump.
    if (!(duration > 0)) {
        JumpTo(index, alignment);
        return;
    }
    s->StopMovement();
    anim_ = {true, Offset(), ClampedOffset(index, alignment), 0, duration, std::move(ease)};
}

// Counts lines, not items, with a fraction: a step of 60, padding of 5 and offset of 155 give 2.5.
float RecycledScrollView::ScrollPosition() const {
    const float step = LineStep();
    return step > 0 ? (Offset() - paddingStart) / step : 0;
}

void RecycledScrollView::OnLateUpdate() {
    if (anim_.active) {
        ScrollRect* s = Scroll();
        // A drag by the user wins over the animation and ends it for good.
        if (!s || !s->content.Get() || s->IsDragging()) {
            anim_ = {};
        } else {
            anim_.elapsed += static_cast<float>(GetEngine().GetClock().unscaledDeltaTime);
            const float t = std::min(1.0f, anim_.elapsed / anim_.duration);
            // The ease result is not clamped, so a curve may overshoot on the way. The last frame
            // ignores it and lands exactly on the target.
            float e = t;
            if (t >= 1) {
                e = 1;
            } else if (anim_.ease) {
                try {
                    e = anim_.ease(t);
                } catch (const std::exception& ex) {
                    rk::Log::Error("{}scroll ease failed: {}", rk::Log::Prefix("RecycledScrollView", "ScrollTo"), ex.what());
                    e = 1;
                }
            }
            s->StopMovement();
            SetOffset(t >= 1 ? anim_.to : anim_.from + (anim_.to - anim_.from) * e);
            if (t >= 1) anim_ = {};
        }
    }
    Refresh();
}

// Sends the live cells back to the pool so that Refresh places and binds them anew. Needed after a
// change of data or cell layout, because Refresh leaves cells already in range as they are.
void RecycledScrollView::ReloadData() {
    for (auto& [index, cell] : alive_)
        if (GameObject* g = cell.Get()) {
            g->SetActive(false);
            pool_.push_back(cell);
        }
    alive_.clear();
    Refresh();
}

std::vector<std::pair<int, GameObject*>> RecycledScrollView::VisibleCells() const {
    std::vector<std::pair<int, GameObject*>> out;
    for (auto& [index, cell] : alive_)
        if (GameObject* g = cell.Get()) out.emplace_back(index, g);
    return out;
}

void RecycledScrollView::Refresh() {
    ScrollRect* s = Scroll();
    RectTransform* c = s ? s->content.Get() : nullptr;
    if (!c || !cellBuilder) return;
    RectTransform* view = s->viewport.Get() ? s->viewport.Get() : GetGameObject().GetRectTransform();
    const float viewLen = view ? (direction == Direction::Vertical ? view->Size().y : view->Size().x) : 0;
    const float scroll = direction == Direction::Vertical ? c->AnchoredPosition().y : -c->AnchoredPosition().x;
    const float step = LineStep();
    const int per = std::max(1, cellsPerLine);
    const int lines = (count_ + per - 1) / per;
    int first = 0, last = -1;
    if (step > 0 && lines > 0) {
        // With a step of 60, no padding, a view of 200, a scroll of 130 and one margin line, first
        // is floor(2.17) - 1 = 1 and last is ceil(5.5) - 1 + 1 = 6, before clamping to the lines
        // that exist.
        first = static_cast<int>(std::floor((scroll - paddingStart) / step)) - marginLines;
        // A line that starts exactly at the far edge is not in view.
        last = static_cast<int>(std::ceil((scroll - paddingStart + viewLen) / step)) - 1 + marginLines;
        first = std::clamp(first, 0, lines - 1);
        last = std::clamp(last, 0, lines - 1);
    }
    // With no lines, first 0 and last -1 give the empty range 0..-1, so the live cells are all
    // recycled. A partly filled last line is cut by the item count: 7 items at 3 per line end at
    // index 6, not 8.
    const int firstIndex = first * per;
    const int lastIndex = std::min(count_ - 1, (last + 1) * per - 1);
    // Recycle cells that left the range (or were destroyed by someone).
    for (auto it = alive_.begin(); it != alive_.end();) {
        GameObject* g = it->second.Get();
        if (!g || it->first < firstIndex || it->first > lastIndex) {
            if (g) {
                g->SetActive(false);
                pool_.push_back(it->second);
            }
            it = alive_.erase(it);
        } else {
            ++it;
        }
    }
    pool_.erase(std::remove_if(pool_.begin(), pool_.end(), [](const Ref<GameObject>& r) { return !r; }), pool_.end());
    for (int index = firstIndex; index <= lastIndex; ++index) {
        if (alive_.count(index)) continue;
        GameObject* cell = nullptr;
        while (!cell && !pool_.empty()) {  // a binder may have destroyed pooled cells meanwhile
            cell = pool_.back().Get();
            pool_.pop_back();
        }
        if (!cell) {
            cell = &cellBuilder(*this);
            ++created_;
            if (cell->Parent() != &c->GetGameObject()) cell->SetParent(&c->GetGameObject(), false);
        }
        RectTransform& rt = cell->MakeRect();
        rt.SetAnchorMin({0, 1});
        rt.SetAnchorMax({0, 1});
        rt.SetPivot({0, 1});
        rt.SetSizeDelta(cellSize);
        const int line = index / per, slot = index % per;
        if (direction == Direction::Vertical)
            rt.SetAnchoredPosition({static_cast<float>(slot) * (cellSize.x + spacing.x),
                                    -(paddingStart + static_cast<float>(line) * step)});
        else
            rt.SetAnchoredPosition({paddingStart + static_cast<float>(line) * step,
                                    -static_cast<float>(slot) * (cellSize.y + spacing.y)});
        cell->SetActive(true);
        // Recorded before the binder runs, so a binder that calls VisibleCells finds its own cell.
        alive_[index] = Ref<GameObject>(cell);
        if (cellBinder) cellBinder(*cell, index);
    }
    if (cellPositioned) {
        const float cellLength = direction == Direction::Vertical ? cellSize.y : cellSize.x;
        const float room = viewLen - cellLength;
        // Works on a copy because the callback may scroll or reload and so change alive_.
        for (auto& [index, ref] : std::vector<std::pair<int, Ref<GameObject>>>(alive_.begin(), alive_.end())) {
            GameObject* g = ref.Get();
            if (!g) continue;
            // Turned into a share of the free room: 0 at the view's start, 1 at its far end. With
            // a view of 200 and cells of 50, a cell starting at 75 gets 75 / 150 = 0.5; cells
            // partly or wholly outside get values below 0 or above 1.
            const float start = paddingStart + static_cast<float>(index / per) * step - scroll;
            cellPositioned(*g, index, room != 0 ? start / room : 0.0f);
        }
    }
}

}  // namespace engine
