#pragma once
// Small helpers for the screens and panels that code builds: a rectangle child placed at an
// anchored position with a size, a plain colour fill, a centred label that takes no pointer.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

namespace engine::uibuild {

inline GameObject& Box(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject& go = parent.CreateChild(name);
    auto& rect = go.MakeRect();
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta(size);
    return go;
}

inline Image& Fill(GameObject& go, Color color) {
    auto& image = go.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

inline Text& Label(GameObject& parent, const std::string& name, Vector2 at, float size, Vector2 box) {
    GameObject& go = Box(parent, name, at, box);
    auto& text = go.AddComponent<Text>();
    text.SetFontSize(size);
    text.SetAlignment(Text::Anchor::MiddleCenter);
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace engine::uibuild
