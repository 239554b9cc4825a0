#include "platform/engine/UIEffects.h"

#include "platform/engine/Engine.h"

namespace engine {

bool Unmask::Contains(Vector2 screen) const {
    const RectTransform* rt = fitTarget.Get();
    if (!rt) rt = GetGameObject().GetRectTransform();
    if (!rt || !IsActiveAndEnabled()) return false;
    return RectTransformUtility::RectangleContainsScreenPoint(*rt, screen, RectTransformUtility::EventCamera(*rt));
}

}  // namespace engine
