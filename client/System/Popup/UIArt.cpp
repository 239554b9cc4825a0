/*
 * Builds UI pieces on game objects: an atlas lookup, child rectangles, and the images, labels and
 * buttons put on them. TextButton shows the chain: Picture asks Sprite for the image, then Inset
 * makes the child that Label gives its text. No state is kept here between calls.
 */
#include "client/System/Popup/UIArt.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UIBuild.h"

namespace uiart {

std::shared_ptr<engine::Sprite> Sprite(std::string_view name) {
    if (name == White) return engine::uibuild::FillPicture();
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr) return nullptr;
    engine::Resources& resources = eng->GetResources();
    // Has() asks without logging a miss: headless runs have no pictures.
    if (!resources.Has(AtlasAddress)) return nullptr;
    try {
        const auto atlas = resources.Load<engine::SpriteAtlas>(AtlasAddress);
        return atlas ? atlas->GetSprite(name) : nullptr;
    } catch (const engine::ResourceKindError&) {
        return nullptr;
    }
}

engine::Image& Picture(engine::GameObject& go, std::string_view name) {
    auto& image = go.AddComponent<engine::Image>();
    auto sprite = Sprite(name);
    // Worked out before the move below empties the pointer. One border above zero is enough: left
    // 12 with the rest 0 still gives Sliced.
    const bool sliced = sprite && (sprite->border.left > 0 || sprite->border.right > 0 || sprite->border.top > 0 ||
                                   sprite->border.bottom > 0);
    image.SetSprite(std::move(sprite));
    if (sliced) image.SetType(engine::Image::Type::Sliced);
    return image;
}

engine::GameObject& Anchored(engine::GameObject& parent, const char* name, engine::Vector2 anchor, engine::Vector2 at,
                             engine::Vector2 size) {
    engine::GameObject& go = parent.CreateChild(name);
    engine::RectTransform& rect = go.MakeRect();
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    // With both anchors and the pivot on one point, the size delta is the full size and the
    // position counts from that point: anchor {1, 1} at {-10, -10} puts the top right corner 10
    // units inside the parent's.
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(at);
    return go;
}

engine::GameObject& Inset(engine::GameObject& parent, const char* name, float left, float bottom, float right, float top) {
    engine::GameObject& go = parent.CreateChild(name);
    engine::RectTransform& rect = go.MakeRect();
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetOffsetMin({left, bottom});
    // This offset counts from the parent's top right corner, hence the minus signs: margins 8, 4,
    // 8, 4 in a 200 x 60 parent leave 184 x 52.
    rect.SetOffsetMax({-right, -top});
    return go;
}

engine::Text& Label(engine::GameObject& go, float fontSize) {
    auto& text = go.AddComponent<engine::Text>();
    text.SetFontSize(fontSize);
    text.SetAlignment(engine::Text::Anchor::MiddleCenter);
    text.SetColor(engine::Color::FromBytes(240, 242, 248));
    // Lets a press on a button's label reach the picture beneath it.
    text.SetRaycastTarget(false);
    return text;
}

engine::Button& TextButton(engine::GameObject& go, std::string_view picture, engine::Ref<engine::Text>& label) {
    auto& image = Picture(go, picture);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&image);
    label = engine::Ref<engine::Text>(&Label(Inset(go, "Text", 8, 4, 8, 4), 28));
    return button;
}

}  // namespace uiart
