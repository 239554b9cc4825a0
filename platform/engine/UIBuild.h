#pragma once
// Small helpers for the screens and panels that code builds: a rectangle child placed at an
// anchored position with a size, a plain colour fill, a centred label that takes no pointer.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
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

// The content's plain white picture, which a fill is tinted from so that it draws like any
// picture; null where the content has none (headless tests), and the fill is a flat colour.
inline constexpr std::string_view FillPicturePath = "UI/Common/White.png";
inline std::shared_ptr<Sprite> FillPicture() {
    Engine* eng = Engine::CurrentOrNull();
    // Has() asks without logging a miss.
    if (eng == nullptr || !eng->GetResources().Has(FillPicturePath)) return nullptr;
    try {
        return eng->GetResources().Load<Sprite>(FillPicturePath);
    } catch (const ResourceKindError&) {
        return nullptr;
    }
}

// An image on the fill picture: white until coloured, or until its own picture is set.
inline Image& AddFill(GameObject& go) {
    auto& image = go.AddComponent<Image>();
    image.SetSprite(FillPicture());
    return image;
}

inline Image& Fill(GameObject& go, Color color) {
    auto& image = AddFill(go);
    image.SetColor(color);
    return image;
}

inline Text& Label(GameObject& parent, const std::string& name, Vector2 at, float size, Vector2 box,
                   Text::Anchor align = Text::Anchor::MiddleCenter) {
    GameObject& go = Box(parent, name, at, box);
    auto& text = go.AddComponent<Text>();
    text.SetFontSize(size);
    text.SetAlignment(align);
    text.SetRaycastTarget(false);
    return text;
}

// An image that takes no taps, its picture set later.
inline Image& Picture(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    auto& image = Box(parent, name, at, size).AddComponent<Image>();
    image.SetRaycastTarget(false);
    return image;
}

// A component's reference for a builder's wiring.
template <typename T>
Ref<T> RefOf(T& t) {
    return Ref<T>(&t);
}

}  // namespace engine::uibuild
