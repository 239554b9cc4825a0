// The power-stone popup's scene, read top-down: dim panel, the pilot's icon and its three slots
// with their markers, the description block (or the hint), the list of released stones, the
// draw button with its two prices, the close button.
#include <fmt/format.h>

#include "client/Lobby/Popup/PowerStonePopup/PowerStonePopup.h"
#include "client/Lobby/PopupPreviews.h"
#include "client/System/Strings.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// Builds the object tree and fills in the references that PowerStonePopup works with. The root is
// inactive during the build and switched on at the end, so the popup does not become active with
// half of its references unset.
void BuildPowerStonePopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {1000, 600});
    Fill(panel, Color{0.1f, 0.13f, 0.2f, 0.98f});
    auto& popup = root.AddComponent<PowerStonePopup>();
    Label(panel, "Title", {0, 262}, 32, {600, 50}).SetText(Strings::Get("PowerStone_Title"));

    popup.SelectedUnitIcon = RefOf(Picture(panel, "SelectedUnitIcon", {-400, 150}, {120, 120}));
    for (int i = 0; i < PowerStonePopup::MAX_SLOT_COUNT; ++i) {
        // The centres lie 130 apart, at x -240, -110 and 20, which leaves 20 between slots 110
        // wide.
        const engine::Vector2 at{-240.0f + i * 130.0f, 150};
        PowerStonePopup::PowerStoneSlotExt& ext = popup.PowerStoneSlots[static_cast<std::size_t>(i)];
        PowerStoneSlot& slot = BuildPowerStoneSlot(panel, fmt::format("PowerStoneSlot{}", i), at, 110);
        // The button sits on the slot's own object, so the whole slot picture takes the tap.
        auto& button = slot.GetGameObject().AddComponent<engine::Button>();
        button.targetGraphic = engine::Ref<engine::Graphic>(slot.GetGameObject().GetComponent<engine::Image>());
        // The arrow is a child of the panel, not of the slot, so its position is worked out from
        // the slot's centre: 72 above it, at y 222.
        GameObject& arrow = Box(panel, fmt::format("Arrow{}", i), {at.x, at.y + 72}, {36, 26});
        Fill(arrow, Color::FromBytes(90, 220, 120)).SetRaycastTarget(false);
        Label(arrow, "V", {0, 0}, 20, {36, 26}).SetText("v");
        arrow.SetActive(false);
        // Marker and effect are children of the slot and larger than it, 118 and 130 against 110,
        // so they show a rim of 4 and 10 on each side. Neither takes raycasts, as they would
        // otherwise catch the tap meant for the slot's button.
        GameObject& selected = Box(slot.GetGameObject(), "Selected", {0, 0}, {118, 118});
        Fill(selected, Color{1, 0.85f, 0.3f, 0.35f}).SetRaycastTarget(false);
        selected.SetActive(false);
        GameObject& effect = Box(slot.GetGameObject(), "Effect", {0, 0}, {130, 130});
        Fill(effect, Color{1, 1, 0.6f, 0.25f}).SetRaycastTarget(false);
        effect.SetActive(false);
        // The array index is the slot number that OnClick_Slot and the pilot data use, so the
        // order here must match theirs.
        ext.Slot = RefOf(slot);
        ext.Button = RefOf(button);
        ext.Arrow = RefOf(arrow);
        ext.Selected = RefOf(selected);
        ext.Effect = RefOf(effect);
    }

    // Shares position and size with the NotSelected hint below. The two would overlap if both were
    // active, so this one starts hidden and SetInformationGroup switches them in opposite
    // directions.
    GameObject& info = Box(panel, "InformationGroup", {250, 150}, {420, 200});
    Fill(info, Color::FromBytes(26, 36, 56)).SetRaycastTarget(false);
    popup.SelectedPowerStoneImage = RefOf(Picture(info, "SelectedPowerStoneImage", {-150, 30}, {90, 90}));
    popup.SelectedPowerStoneNameText = RefOf(Label(info, "SelectedPowerStoneNameText", {50, 60}, 24, {300, 36}, engine::Text::Anchor::MiddleLeft));
    auto& desc = Label(info, "SelectedPowerStoneDescriptionText", {50, -20}, 18, {300, 110}, engine::Text::Anchor::UpperLeft);
    popup.SelectedPowerStoneDescriptionText = RefOf(desc);
    info.SetActive(false);
    popup.InformationGroup = RefOf(info);
    auto& hint = Label(panel, "NotSelected", {250, 150}, 22, {420, 200});
    hint.SetText(Strings::Get("PowerStone_NotSelected"));
    // Refers to the label's object, not its text, because the popup switches the whole object on
    // and off.
    popup.NotSelected = RefOf(hint.GetGameObject());

    GameObject& list = Box(panel, "PowerStoneButtonGroup", {-60, -110}, {840, 230});
    auto& grid = list.AddComponent<engine::GridLayoutGroup>();
    // With cells of 96 and gaps of 12, seven entries take 744 of the 840 width and an eighth would
    // need 852. Two rows take 204 of the 230 height.
    grid.cellSize = {96, 96};
    grid.spacing = {12, 12};
    auto& group = list.AddComponent<RadioButtonGroup>();
    // SetData registers each pooled entry's toggle itself and ReleaseButtons takes it out again,
    // so the group must not gather them on its own.
    group.autoRegisterChildTogglesAtStart = false;
    popup.PowerStoneButtonGroup = RefOf(list);
    popup.radioButtonGroup = RefOf(group);

    GameObject& gacha = Box(panel, "GachaButton", {420, -110}, {130, 150});
    auto& gachaButton = gacha.AddComponent<engine::Button>();
    gachaButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(gacha, Color::FromBytes(200, 120, 40)));
    Label(gacha, "Label", {0, 45}, 20, {130, 40}).SetText(Strings::Get("PowerStone_Gacha"));
    // Both price labels are left without text here; SetData writes the configured amounts.
    popup.GachaButtonPowerStoneDustValueText = RefOf(Label(gacha, "DustValue", {0, 0}, 22, {130, 30}));
    popup.GachaButtonGoldValueText = RefOf(Label(gacha, "GoldValue", {0, -40}, 22, {130, 30}));
    gacha.SetActive(false);
    popup.GachaButton = RefOf(gachaButton);

    GameObject& close = Box(panel, "CloseButton", {470, 270}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color::FromBytes(200, 64, 64)));
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");
    // CloseButton is inherited from PopupBase; PowerStonePopup itself attaches no handler to it.
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}

}  // namespace

void RegisterPowerStonePopup() {
    // The list entry needs its own prefab: SetData fetches entries by path and ends the list with
    // an error when none comes back.
    RegisterPowerStoneButton();
    engine::RegisterPrefab(PowerStonePopup::ResourcePath, BuildPowerStonePopup);
    // The preview passes an empty key and no callback, so SetData and OnEquipped must go on
    // accepting both.
    PopupPreviews::Register(PowerStonePopup::ResourcePath, [](PopupBase& popup) {
        if (auto* stones = dynamic_cast<PowerStonePopup*>(&popup)) stones->SetData(PopupPreviews::PreviewPilot(), "", {});
    });
}
