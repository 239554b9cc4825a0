#pragma once
// The size of the canvas a preview draws on (library-internal): the rect of the canvas above the
// object, else 1280 x 720.
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace previews {

inline engine::Vector2 CanvasSize(const engine::GameObject& go) {
    if (auto* canvas = go.GetComponentInParent<engine::Canvas>(true))
        if (auto* rt = canvas->GetGameObject().GetComponent<engine::RectTransform>()) {
            const auto rect = rt->GetRect();
            if (rect.width > 0 && rect.height > 0) return {rect.width, rect.height};
        }
    return {1280, 720};
}

}  // namespace previews
