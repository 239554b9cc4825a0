/*
 * Scrolls a view until an element's middle meets the middle of a mask. CenterOnItem takes both
 * middles through world space into the view's own space, turns their distance into a normalized
 * scroll position, then sets it at once or tweens to it. NormalizePositionMove is a separate,
 * frame-by-frame way to a given position.
 */
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/tween/EngineTweens.h"

engine::ScrollRect* ScrollRectEnsureVisible::GetScrollRect() {
    if (!scroll_) scroll_ = GetGameObject().GetComponent<engine::ScrollRect>();
    return scroll_.Get();
}

engine::Vector3 ScrollRectEnsureVisible::GetWidgetWorldPoint(const engine::RectTransform& target) {
    const engine::Vector2 pivot = target.Pivot();
    const engine::Rect r = target.GetRect();
    // The rect's middle relative to the pivot: with pivot y 1 and height 200 it lies (0.5 - 1) *
    // 200 = -100, below the pivot.
    const engine::Vector3 local =
        target.LocalPosition() + engine::Vector3{(0.5f - pivot.x) * r.width, (0.5f - pivot.y) * r.height, 0};
    const engine::Transform* parent = target.Parent();
    return parent ? parent->TransformPoint(local) : local;
}

engine::Vector3 ScrollRectEnsureVisible::GetWorldPointInWidget(const engine::RectTransform& target, engine::Vector3 worldPoint) {
    return target.InverseTransformPoint(worldPoint);
}

// The cached references are remapped too, because they are looked up only while null; a copied one
// would otherwise keep pointing at the source.
void ScrollRectEnsureVisible::OnCloned(const engine::CloneMap& map) {
    MaskTransform = map.Remap(MaskTransform);
    scroll_ = map.Remap(scroll_);
    rect_ = map.Remap(rect_);
}

void ScrollRectEnsureVisible::CenterOnItem(const engine::RectTransform* target) {
    engine::ScrollRect* scroll = GetScrollRect();
    if (!rect_) rect_ = GetGameObject().GetRectTransform();
    engine::RectTransform* view = rect_.Get();
    engine::RectTransform* mask = MaskTransform.Get();
    engine::RectTransform* content = scroll ? scroll->content.Get() : nullptr;
    if (!target || !scroll || !view || !mask || !content) return;

    const engine::Vector3 item = GetWorldPointInWidget(*view, GetWidgetWorldPoint(*target));
    const engine::Vector3 centre = GetWorldPointInWidget(*view, GetWidgetWorldPoint(*mask));
    const engine::Vector2 current = scroll->NormalizedPosition();
    const engine::Rect c = content->GetRect(), v = view->GetRect();
    const bool clamp = scroll->movementType != engine::ScrollRect::MovementType::Unrestricted;
    // Content 2000 high in a 400 view travels 1600, so an item 900 below the middle moves position
    // 1 to 1 - 900 / 1600 = 0.4375. Content no larger than the view keeps its position, which also
    // avoids dividing by zero.
    auto axis = [&](bool scrolls, float offset, float contentSize, float viewSize, float now) {
        if (!scrolls || contentSize <= viewSize) return now;
        const float next = now - offset / (contentSize - viewSize);
        return clamp ? std::clamp(next, 0.0f, 1.0f) : next;
    };
    const engine::Vector2 next{axis(scroll->horizontal, centre.x - item.x, c.width, v.width, current.x),
                               axis(scroll->vertical, centre.y - item.y, c.height, v.height, current.y)};
    if (Snap) {
        scroll->SetNormalizedPosition(next);
        return;
    }
    tween::DOKill(*scroll, false);
    tween::DONormalizedPos(*scroll, next, AnimTime);
}

engine::Routine ScrollRectEnsureVisible::NormalizePositionMove(engine::Vector2 target) {
    engine::ScrollRect* scroll = GetScrollRect();
    if (!scroll) co_return;
    const engine::Ref<engine::ScrollRect> ref(scroll);
    float elapsed = 0;
    const engine::Vector2 start = scroll->NormalizedPosition();
    // Fixed once from the start: a distance of 0.5 in 0.1 seconds gives speed 5, or 0.1 per
    // 0.02-second frame.
    const float speed = AnimTime > 0 ? (target - start).Magnitude() / AnimTime : 0;
    while (elapsed < AnimTime) {
        // Resolved again after each wait, since the scroll view may be destroyed between frames.
        engine::ScrollRect* s = ref.Get();
        if (!s) co_return;
        const float dt = static_cast<float>(GetEngine().GetClock().deltaTime);
        const engine::Vector2 now = s->NormalizedPosition();
        const engine::Vector2 left = target - now;
        const float distance = left.Magnitude();
        const float step = speed * dt;
        // Landing on the target once the rest fits into one step prevents overshooting.
        s->SetNormalizedPosition(distance <= step || distance == 0 ? target : now + left * (step / distance));
        elapsed += dt;
        co_await engine::NextFrame();
    }
}
