#include "client/Libraries/UIExtensions/ScrollExtensions.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "platform/engine/GameObject.h"

namespace DravoUIExtensions {

namespace {
const engine::RectTransform* ViewportOf(const engine::ScrollRect& scrollRect) {
    if (engine::RectTransform* v = scrollRect.viewport.Get()) return v;
    return scrollRect.GetGameObject().GetRectTransform();
}
}  // namespace

engine::Bounds TransformBoundsTo(const engine::RectTransform* source, const engine::RectTransform& target) {
    if (!source) return {};
    const float inf = std::numeric_limits<float>::infinity();
    engine::Vector3 lo{inf, inf, inf}, hi{-inf, -inf, -inf};
    for (const engine::Vector3& corner : source->GetWorldCorners()) {
        const engine::Vector3 p = target.InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

float NormalizeScrollDistance(const engine::ScrollRect& scrollRect, int axis, float distance) {
    if (axis < 0 || axis > 2) throw std::out_of_range("axis");
    const engine::RectTransform* viewport = ViewportOf(scrollRect);
    if (!viewport) return 0;
    const engine::Vector3 content = TransformBoundsTo(scrollRect.content.Get(), *viewport).size;
    const engine::Rect view = viewport->GetRect();
    const float extent = axis == 0 ? content.x - view.width : axis == 1 ? content.y - view.height : content.z;
    // Content exactly as large as the view cannot scroll: no move, and no division by zero.
    if (extent == 0) return 0;
    return distance / extent;
}

void ScrollToCeneter(engine::ScrollRect& scrollRect, const engine::RectTransform& target) {
    const engine::RectTransform* viewport = ViewportOf(scrollRect);
    if (!viewport) return;
    const engine::Rect view = viewport->GetRect();
    const float centreY = view.y + view.height / 2;
    const float d = NormalizeScrollDistance(scrollRect, 1, centreY - TransformBoundsTo(&target, *viewport).center.y);
    scrollRect.SetVerticalNormalizedPosition(std::clamp(scrollRect.VerticalNormalizedPosition() - d, 0.0f, 1.0f));
}

}  // namespace DravoUIExtensions
