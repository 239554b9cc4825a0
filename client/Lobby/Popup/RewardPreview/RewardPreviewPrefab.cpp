// The three previews' scenes, read top-down: the panel, the picture block, the texts, the live
// model view, the buttons; the component wired last.
#include "client/Lobby/LobbyModelView.h"
#include "client/Lobby/Popup/RewardPreview/RewardPreview.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// Returns the panel but leaves the root inactive, so each builder has to end with SetActive(true).
// If the creation hook ran before the references were bound, CloseOn would find null buttons and
// quietly wire nothing.
GameObject& Panel(GameObject& root, engine::Vector2 size) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);  // the popup's creation hook runs once its parts are bound
    GameObject& panel = Box(root, "Panel", {0, 0}, size);
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    return panel;
}

// The fill and the button share one object, and the fill is also the button's targetGraphic, so
// the coloured area is what the button acts on. The label takes the button's full size.
engine::Button& TextButton(GameObject& parent, const std::string& name, engine::Vector2 at, engine::Vector2 size, const char* text,
                           Color color) {
    GameObject& go = Box(parent, name, at, size);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, color));
    Label(go, "Text", {0, 0}, 22, size).SetText(text);
    return button;
}

// Callers place the cross on the panel's upper right corner. On the 620 by 520 panel, {285, 235}
// with a half size of 28 reaches 313 and 263, just past the edges at 310 and 260.
engine::Button& CloseCross(GameObject& panel, engine::Vector2 at) {
    return TextButton(panel, "CloseButton", at, {56, 56}, "X", Color{0.8f, 0.25f, 0.25f, 1});
}

void BuildRewardItemPopup(GameObject& root) {
    GameObject& panel = Panel(root, {620, 520});
    auto& name = Label(panel, "ItemNameText", {0, 210}, 30, {560, 46});
    auto& thumb = Picture(panel, "ItemThumnail", {0, 50}, {240, 220});
    auto& desc = Label(panel, "ItemDescText", {0, -110}, 20, {560, 80});
    // The rate and small confirm buttons span -205 to -15 and 15 to 205 across. The big one spans
    // -150 to 150 on the same row and overlaps both, so the two layouts must not be shown
    // together; SetData switches between them.
    auto& rate = TextButton(panel, "ItemRateButton", {-110, -200}, {190, 56}, "RATES", Color{0.3f, 0.4f, 0.6f, 1});
    auto& small = TextButton(panel, "ItemConfirmButtonSmall", {110, -200}, {190, 56}, "OK", Color{0.2f, 0.6f, 1, 1});
    auto& big = TextButton(panel, "ItemConfirmButtonBig", {0, -200}, {300, 56}, "OK", Color{0.2f, 0.6f, 1, 1});
    auto& close = CloseCross(panel, {285, 235});
    auto& popup = root.AddComponent<RewardItemPopup>();
    popup.CloseButton = RefOf(close);
    popup.ItemThumnail = RefOf(thumb);
    popup.ItemNameText = RefOf(name);
    popup.ItemDescText = RefOf(desc);
    popup.ItemRateButton = RefOf(rate);
    popup.ItemConfirmButtonSmall = RefOf(small);
    popup.ItemConfirmButtonBig = RefOf(big);
    root.SetActive(true);
}

void BuildRewardSkinPopup(GameObject& root) {
    GameObject& panel = Panel(root, {860, 540});
    // The frame and the thumbnail share a centre. At 230 against 200 the frame shows as a border
    // 15 wide, which SetData tints with the grade's colour; the plain fill sprite gives it
    // something to tint.
    auto& frame = Picture(panel, "SkinFrame", {-250, 60}, {230, 230});
    frame.SetSprite(FillPicture());
    auto& thumb = Picture(panel, "SkinThumbnail", {-250, 60}, {200, 200});
    auto& name = Label(panel, "SkinName", {-250, -105}, 30, {380, 44});
    auto& desc = Label(panel, "SkinDesc", {-250, -145}, 22, {380, 32});
    auto& grade = Label(panel, "SkinGrade", {-250, -180}, 22, {380, 32});
    ModelRenderer& view = BuildModelView(panel, "SkinModelrenderer", {180, 10}, {420, 480});
    // The view stays off until ModelStep has a model to fetch, and OnClose switches it off again.
    view.GetGameObject().SetActive(false);
    // This button overlaps the lower part of the model view, which ends at -230 while the button
    // runs from -253 to -197. It is created after the view; keep that order when moving parts.
    auto& confirm = TextButton(panel, "ConfirmButton", {180, -225}, {240, 56}, "OK", Color{0.2f, 0.6f, 1, 1});
    auto& close = CloseCross(panel, {405, 245});
    auto& popup = root.AddComponent<RewardSkinPopup>();
    popup.CloseButton = RefOf(close);
    popup.SkinName = RefOf(name);
    popup.SkinDesc = RefOf(desc);
    popup.SkinGrade = RefOf(grade);
    popup.SkinFrame = RefOf(frame);
    popup.SkinThumbnail = RefOf(thumb);
    popup.ConfirmButton = RefOf(confirm);
    popup.SkinModelrenderer = RefOf(view);
    root.SetActive(true);
}

// The texts and buttons keep to the left, the widest from -420 to -40, and the model view takes
// -20 to 400, so widening either column soon makes them meet.
void BuildRewardUnitPopup(GameObject& root) {
    GameObject& panel = Panel(root, {860, 540});
    auto& type = Label(panel, "UnitType", {-230, 170}, 22, {380, 32});
    type.SetColor(Color{0.7f, 0.8f, 1, 1});
    auto& name = Label(panel, "UnitName", {-230, 125}, 36, {380, 50});
    auto& desc = Label(panel, "UnitDesc", {-230, 40}, 20, {380, 90});
    auto& detail = TextButton(panel, "UnitDetailButton", {-230, -120}, {240, 56}, "DETAILS", Color{0.3f, 0.4f, 0.6f, 1});
    ModelRenderer& view = BuildModelView(panel, "UnitModelrenderer", {190, 10}, {420, 480});
    view.GetGameObject().SetActive(false);
    auto& confirm = TextButton(panel, "UnitConfirmButton", {-230, -200}, {240, 56}, "OK", Color{0.2f, 0.6f, 1, 1});
    auto& close = CloseCross(panel, {405, 245});
    auto& popup = root.AddComponent<RewardUnitPopup>();
    // CloseButton is an inherited field, unlike the references below, which the preview class
    // declares itself.
    popup.CloseButton = RefOf(close);
    popup.UnitType = RefOf(type);
    popup.UnitName = RefOf(name);
    popup.UnitDesc = RefOf(desc);
    popup.UnitDetailButton = RefOf(detail);
    popup.UnitConfirmButton = RefOf(confirm);
    popup.UnitModelrenderer = RefOf(view);
    root.SetActive(true);
}

}  // namespace

// Each path has to be paired with the builder that adds the same class, because callers cast the
// opened popup to that class and would get null from a mismatch.
void RegisterRewardPreview() {
    engine::RegisterPrefab(RewardItemPopup::ResourcePath, BuildRewardItemPopup);
    engine::RegisterPrefab(RewardSkinPopup::ResourcePath, BuildRewardSkinPopup);
    engine::RegisterPrefab(RewardUnitPopup::ResourcePath, BuildRewardUnitPopup);
}
