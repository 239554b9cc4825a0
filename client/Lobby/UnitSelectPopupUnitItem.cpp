/*
 * Builds the prefab of a picker's unit item and answers questions about its state. The selection
 * lives in the toggle and the check mark's state in its object's active flag, so neither is stored
 * twice. The prefab puts the toggle and the item component on the same root object, which is what
 * lets a picker get from a toggle back to its item.
 */
#include "client/Lobby/UnitSelectPopupUnitItem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

void UnitSelectPopupUnitItem::OnCloned(const engine::CloneMap& map) {
    Toggle = map.Remap(Toggle);
    Thumnail = map.Remap(Thumnail);
    for (auto* r : {&SelectFrame, &ApplyCheck, &LevelGroup, &AscensionLevelGroup}) *r = map.Remap(*r);
    LevelText = map.Remap(LevelText);
    AscensionLevelText = map.Remap(AscensionLevelText);
}

bool UnitSelectPopupUnitItem::IsSelected() const {
    const engine::Toggle* t = Toggle.Get();
    return t != nullptr && t->IsOn();
}

// Reads the mark's own active flag, so the answer does not depend on whether the item's parents
// are active.
bool UnitSelectPopupUnitItem::IsApplyCheckShown() const {
    const engine::GameObject* g = ApplyCheck.Get();
    return g != nullptr && g->ActiveSelf();
}

// Looks on the toggle's own object and not on its parents, so the toggle has to stay on the item's
// root. Null for a null toggle or one that belongs to no unit item.
UnitSelectPopupUnitItem* UnitSelectPopupUnitItem::Of(engine::Toggle* toggle) {
    return toggle != nullptr ? toggle->GetGameObject().GetComponent<UnitSelectPopupUnitItem>() : nullptr;
}

namespace {

using namespace engine::uibuild;

void BuildUnitItem(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({66, 66});
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.preferredWidth = layout.preferredHeight = 66;
    auto& background = Fill(root, engine::Color::FromBytes(44, 56, 82));
    auto& toggle = root.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&background);
    auto& item = root.AddComponent<UnitSelectPopupUnitItem>();
    item.Toggle = RefOf(toggle);
    item.Thumnail = RefOf(Picture(root, "Thumnail", {0, 0}, {58, 58}));
    engine::GameObject& frame = Box(root, "SelectFrame", {0, 0}, {66, 66});
    auto& frameImage = Fill(frame, engine::Color{1, 0.85f, 0.3f, 0.4f});
    // The frame covers the whole 66 by 66 item, so it is kept out of hit testing.
    frameImage.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&frameImage);  // drawn while the item is on
    item.SelectFrame = RefOf(frame);
    engine::GameObject& check = Box(root, "ApplyCheck", {24, 24}, {18, 18});
    Fill(check, engine::Color::FromBytes(80, 220, 120)).SetRaycastTarget(false);
    check.SetActive(false);
    item.ApplyCheck = RefOf(check);
    engine::GameObject& level = Box(root, "LevelGroup", {0, -24}, {66, 18});
    item.LevelText = RefOf(Label(level, "LevelText", {0, 0}, 13, {66, 18}));
    item.LevelGroup = RefOf(level);
    engine::GameObject& ascension = Box(root, "AscensionLevelGroup", {-24, 24}, {20, 18});
    item.AscensionLevelText = RefOf(Label(ascension, "AscensionLevelText", {0, 0}, 13, {20, 18}));
    // Hidden from the start, like the check mark, until the picker that fills the item turns it
    // on.
    ascension.SetActive(false);
    item.AscensionLevelGroup = RefOf(ascension);
}

}  // namespace

void RegisterUnitSelectPopupUnitItem() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::RegisterPrefab(UnitSelectPopupUnitItem::ResourcePath, BuildUnitItem);
}
