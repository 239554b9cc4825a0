/*
 * Tests screen points against a cut-out's rectangle, so that the raycast filter can refuse hits
 * inside an active hole.
 */
#include "platform/engine/UIEffects.h"

#include "platform/engine/Engine.h"

namespace engine {

bool Unmask::Contains(Vector2 screen) const {
    const RectTransform* rt = fitTarget.Get();
    if (!rt) rt = GetGameObject().GetRectTransform();
    if (!rt || !IsActiveAndEnabled()) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(*rt, screen, RectTransformUtility::EventCamera(*rt));
}

bool UnmaskRaycastFilter::IsRaycastLocationValid(Vector2 screenPoint, const Camera*) const {
    const Unmask* u = targetUnmask.Get();
    // Without a target unmask, or with a disabled one, every point is valid.
    return !(u && u->IsActiveAndEnabled() && u->Contains(screenPoint));
}

}  // namespace engine
