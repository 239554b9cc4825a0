#pragma once
// The pictures and layout pieces that the code-built prefabs share (popups, the road's scenes):
// the frame, the buttons, the close icon and the plain white picture that tinted fills draw
// with, all from the outgame atlas of the content. Without content (headless tests) the pictures
// are null and the prefabs keep their layout.
#include <memory>
#include <string_view>

#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

namespace uiart {

inline constexpr std::string_view AtlasAddress = "Graphics/Atlas/UI/Atlas_Outgame.spriteatlas";
inline constexpr std::string_view Frame = "Panel";
inline constexpr std::string_view ConfirmButton = "Button";
inline constexpr std::string_view CancelButton = "Button_Gray";
inline constexpr std::string_view Close = "Icon_Close";
// The plain white picture of tinted fills (engine::uibuild::FillPicture).
inline constexpr std::string_view White = "White";
// The reference size of the popup canvas and the road's scenes (the size the screens and the
// HUD are laid out for).
inline constexpr engine::Vector2 ReferenceResolution{1280, 720};

// The named sprite of the outgame atlas (White: the fill picture), or null.
std::shared_ptr<engine::Sprite> Sprite(std::string_view name);
// An image with the named picture, nine-sliced when the picture has borders.
engine::Image& Picture(engine::GameObject& go, std::string_view name);
// A child rectangle anchored at `anchor` (pivot there too), placed at `at` from it.
engine::GameObject& Anchored(engine::GameObject& parent, const char* name, engine::Vector2 anchor, engine::Vector2 at,
                             engine::Vector2 size);
// A child rectangle filling the parent less the given margins (left, bottom, right, top).
engine::GameObject& Inset(engine::GameObject& parent, const char* name, float left, float bottom, float right, float top);
// A label that takes no pointer: centred, light text of the given size.
engine::Text& Label(engine::GameObject& go, float fontSize);
// A button with a picture and a label filling it.
engine::Button& TextButton(engine::GameObject& go, std::string_view picture, engine::Ref<engine::Text>& label);

}  // namespace uiart
