// The reward info popup's scene: the title and timer on top, then one body per kind (unit, skin,
// package, purchase item) of which one is shown, each with its confirm buttons.
#include "client/Lobby/Popup/RewardInfoPopup/RewardInfoPopup.h"
#include "client/System/Strings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

// The key is looked up in Strings here, so callers pass a text key and not the text itself. The
// label is as large as the button, and the background doubles as the button's target graphic.
engine::Button& Action(GameObject& parent, const std::string& name, const std::string& key, engine::Vector2 at, engine::Vector2 size,
                       Color color) {
    GameObject& go = Box(parent, name, at, size);
    auto& bg = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&bg);
    Label(go, "Text", {0, 0}, 20, size).SetText(Strings::Get(key));
    return button;
}

// The picture sits on a child of the same 300 x 300 size, and normalImage is the link through
// which the renderer component reaches it.
ModelRenderer& Renderer(GameObject& parent, const std::string& name, engine::Vector2 at) {
    GameObject& go = Box(parent, name, at, {300, 300});
    GameObject& image = go.CreateChild("Normal");
    image.MakeRect().SetSizeDelta({300, 300});
    auto& renderer = go.AddComponent<ModelRenderer>();
    renderer.normalImage = engine::Ref<engine::RawImage>(&image.AddComponent<engine::RawImage>());
    return renderer;
}

// All bodies share one place and size and start hidden. They would cover each other, so whoever
// shows one has to hide the rest, as ShowSkin and ShowPackage do.
GameObject& Body(GameObject& panel, const std::string& name) {
    GameObject& body = Box(panel, name, {0, -20}, {760, 440});
    body.SetActive(false);
    return body;
}

void BuildRewardInfoPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Kept inactive while the references below are being filled, because OnCreate walks the
    // confirm buttons and skips any that are still empty.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {800, 540});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<RewardInfoPopup>();
    popup.PopupTitle = RefOf(Label(panel, "PopupTitle", {0, 235}, 30, {600, 46}));
    GameObject& timer = Box(panel, "Timer", {280, 235}, {200, 32});
    // The backdrop is decoration and must not catch clicks.
    Fill(timer, Color{0, 0, 0, 0.4f}).SetRaycastTarget(false);
    popup.TimerText = RefOf(Label(timer, "TimerText", {0, 0}, 18, {200, 32}));
    // Only ShowPurchasePopup turns the timer on, for a row that has a sale window.
    timer.SetActive(false);
    popup.Timer = RefOf(timer);

    GameObject& unit = Body(panel, "Body_Unit");
    popup.UnitType = RefOf(Label(unit, "UnitType", {200, 160}, 18, {340, 28}));
    popup.UnitName = RefOf(Label(unit, "UnitName", {200, 120}, 26, {340, 40}));
    popup.UnitDesc = RefOf(Label(unit, "UnitDesc", {200, 60}, 16, {340, 60}));
    GameObject& tags = Box(unit, "UnitTagContainer", {200, -40}, {340, 100});
    auto& container = tags.AddComponent<UnitTagContainer>();
    // The container uses its own rectangle as the tag panel, so the tags belong to this 340 x 100
    // box.
    container.TagPanel = engine::Ref<engine::RectTransform>(tags.GetRectTransform());
    popup.unitTagContainer = RefOf(container);
    popup.UnitDetailButton = RefOf(Action(unit, "UnitDetailButton", "ButtonDetail", {120, -180}, {160, 50}, Color::FromBytes(70, 110, 170)));
    popup.UnitConfirmButton = RefOf(Action(unit, "UnitConfirmButton", "ButtonConfirm", {290, -180}, {160, 50}, Color::FromBytes(60, 170, 110)));
    popup.UnitCurrencyButton = RefOf(BuildCurrencyButton(unit, "UnitCurrencyButton", {200, -180}, {200, 50}));
    // It lies at the same height as the detail and confirm buttons and between their centres, 200
    // against 120 and 290, so it would overlap them if it started visible.
    popup.UnitCurrencyButton->GetGameObject().SetActive(false);
    popup.UnitModelrenderer = RefOf(Renderer(unit, "UnitModelrenderer", {-200, 0}));
    popup.Body_Unit = RefOf(unit);

    GameObject& skin = Body(panel, "Body_Skin");
    // Made before the thumbnail, which shares its centre. The sizes 120 and 104 leave a border of
    // 8 on each side, and that border is what shows the grade colour ShowSkin sets; white is the
    // neutral start.
    auto& frame = Fill(Box(skin, "SkinFrame", {160, 80}, {120, 120}), Color::White());
    frame.SetRaycastTarget(false);
    popup.SkinFrame = RefOf(frame);
    popup.SkinThumbnail = RefOf(Picture(skin, "SkinThumbnail", {160, 80}, {104, 104}));
    popup.SkinName = RefOf(Label(skin, "SkinName", {200, -10}, 26, {360, 40}));
    popup.SkinDesc = RefOf(Label(skin, "SkinDesc", {200, -50}, 18, {360, 30}));
    popup.SkinGrade = RefOf(Label(skin, "SkinGrade", {200, -85}, 18, {360, 30}));
    GameObject& need = Box(skin, "NeedUnitButton", {200, -130}, {300, 40});
    popup.NeedUnitIcon = RefOf(Picture(need, "NeedUnitIcon", {-120, 0}, {32, 32}));
    popup.NeedUnitText = RefOf(Label(need, "NeedUnitText", {20, 0}, 16, {240, 40}));
    need.SetActive(false);
    popup.NeedUnitButton = RefOf(need);
    popup.SkinConfirmButton = RefOf(Action(skin, "SkinConfirmButton", "ButtonConfirm", {200, -190}, {200, 50}, Color::FromBytes(60, 170, 110)));
    popup.SkinCurrencyButton = RefOf(BuildCurrencyButton(skin, "SkinCurrencyButton", {200, -190}, {200, 50}));
    // The price button has the same place and size as the confirm button, so just one of the two
    // may be visible. The skin body starts with confirm.
    popup.SkinCurrencyButton->GetGameObject().SetActive(false);
    popup.SkinModelrenderer = RefOf(Renderer(skin, "SkinModelrenderer", {-200, 0}));
    popup.Body_Skin = RefOf(skin);

    GameObject& package = Body(panel, "Body_Package");
    popup.PackageThumnail = RefOf(Picture(package, "PackageThumnail", {-200, 30}, {300, 260}));
    popup.PackageNameText = RefOf(Label(package, "PackageNameText", {180, 120}, 26, {380, 40}));
    popup.PackageDescText = RefOf(Label(package, "PackageDescText", {180, 20}, 17, {380, 140}));
    popup.PackageRateButton = RefOf(Action(package, "PackageRateButton", "ButtonRate", {100, -180}, {160, 50}, Color::FromBytes(70, 110, 170)));
    // The small confirm button fits beside the rates button: their centres are 170 apart and each
    // is 160 wide, which leaves a gap of 10. The big one is 300 wide, centred near the middle of
    // the pair, and would cover both, so ShowPackage never shows it together with them.
    popup.PackageConfirmButtonSmall =
        RefOf(Action(package, "PackageConfirmButtonSmall", "ButtonConfirm", {270, -180}, {160, 50}, Color::FromBytes(60, 170, 110)));
    popup.PackageConfirmButtonBig =
        RefOf(Action(package, "PackageConfirmButtonBig", "ButtonConfirm", {180, -180}, {300, 50}, Color::FromBytes(60, 170, 110)));
    popup.Body_Package = RefOf(package);

    GameObject& purchase = Body(panel, "Body_PurchaseItem");
    popup.PurchaseItemName = RefOf(Label(purchase, "PurchaseItemName", {0, 150}, 26, {600, 40}));
    popup.ItemCurrencyButton = RefOf(BuildCurrencyButton(purchase, "ItemCurrencyButton", {0, -180}, {240, 56}));
    using Group = std::pair<engine::Ref<GameObject>*, const char*>;
    // Each entry pairs the address of a popup field with the name of its object, so one loop can
    // build the four groups and write each reference through the pointer. The popup component
    // outlives the loop, which keeps these addresses valid.
    for (const auto& [ref, name] : {Group{&popup.CollectionParent, "CollectionParent"}, Group{&popup.CurrencyParent, "CurrencyParent"},
                                    Group{&popup.BoxParent, "BoxParent"}, Group{&popup.PowerShotParent, "PowerShotParent"}}) {
        GameObject& group = Box(purchase, name, {0, 0}, {400, 260});
        // The groups are stacked at one position and hidden one by one, so making the body visible
        // does not bring them up with it.
        group.SetActive(false);
        *ref = RefOf(group);
    }
    popup.Body_PurchaseItem = RefOf(purchase);

    GameObject& close = Box(panel, "CloseButton", {370, 240}, {50, 50});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
    // This reference is inherited from PopupBase, which is why OnCloned in RewardInfoPopup does
    // not list it.
    popup.CloseButton = RefOf(closeButton);
    // Last step: by now the references that OnCreate needs are in place.
    root.SetActive(true);
}

}  // namespace

// The unit body contains a UnitTagContainer, so the unit tag is registered along with the popup
// and callers need just this one call.
void RegisterRewardInfoPopup() {
    RegisterUnitTag();
    engine::RegisterPrefab(RewardInfoPopup::ResourcePath, BuildRewardInfoPopup);
}
