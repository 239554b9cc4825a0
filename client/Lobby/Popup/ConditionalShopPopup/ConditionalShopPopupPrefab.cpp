// The conditional shop popup's scene: a dim panel with the offer column on the far left (a
// vertical scroll view whose content is the radio group of offer buttons), then the shared
// package widgets, the discount badge, the purchase-impossible button; and the offer button.
#include "client/Lobby/LobbyScreen.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/ConditionalShopPopup/ConditionalShopPopup.h"
#include "platform/base/Log.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

void BuildProductButton(GameObject& root) {
    root.MakeRect().SetSizeDelta({200, 70});
    // The column does not stretch its children, so the preferred size is what keeps each button at
    // 200 by 70.
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.preferredWidth = 200;
    layout.preferredHeight = 70;
    auto& bg = Fill(root, Color::FromBytes(44, 56, 84));
    auto& toggle = root.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&bg);
    auto& on = Fill(Box(root, "Selected", {0, 0}, {200, 70}), Color{1, 0.85f, 0.3f, 0.3f});
    // The highlight covers the whole button and would otherwise catch the presses meant for the
    // background below it.
    on.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    auto& button = root.AddComponent<ConditionalShopPopupProductButton>();
    button.Toggle = RefOf(toggle);
    button.Thumbnail = RefOf(Picture(root, "Thumbnail", {-68, 0}, {56, 56}));
    button.NameText = RefOf(Label(root, "NameText", {28, 0}, 16, {130, 60}, engine::Text::Anchor::MiddleLeft));
}

void BuildConditionalShopPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);  // the creation hook runs once the parts are bound
    GameObject& panel = Box(root, "Panel", {110, 0}, {920, 560});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<ConditionalShopPopup>();

    GameObject& offers = Box(root, "OfferList", {-470, -10}, {220, 540});
    Fill(offers, Color::FromBytes(22, 28, 44));
    // Clips the buttons that scroll past the edge of the column.
    offers.AddComponent<engine::RectMask>();
    auto& scroll = offers.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    GameObject& content = Box(offers, "RadioGroup", {0, 0}, {210, 540});
    auto& rect = *content.GetRectTransform();
    // Anchors and pivot at the top centre keep the first offer at the top and let the content
    // extend downwards.
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    // A 200 wide button with 5 of padding on each side fills the 210 wide content. Three buttons
    // need 3 x 70, plus 2 gaps of 6, plus 10 of padding, which is 232 of the 540 height.
    auto& list = content.AddComponent<engine::VerticalLayoutGroup>();
    list.spacing = 6;
    list.padding = {5, 5, 5, 5};
    list.childAlignment = engine::TextAnchor::UpperCenter;
    list.childForceExpandHeight = false;
    list.childForceExpandWidth = false;
    scroll.content = RefOf(rect);
    // Only the holder is bound here; RadioGroup stays null, which is what makes OnCreate look for
    // a group or add one.
    popup.RadioGroupObject = RefOf(content);
    popup.OfferScrollView = RefOf(scroll);
    auto& ensure = offers.AddComponent<ScrollRectEnsureVisible>();
    ensure.MaskTransform = engine::Ref<engine::RectTransform>(offers.GetRectTransform());
    popup.EnsureVisible = RefOf(ensure);

    // Must come before the loop at the end, which looks for these shared widgets by name among the
    // panel's children.
    BuildPackageContent(panel, popup);
    GameObject& discount = Box(panel, "DiscountObj", {40, 180}, {110, 34});
    Fill(discount, Color::FromBytes(230, 70, 60)).SetRaycastTarget(false);
    popup.DiscountText = RefOf(Label(discount, "DiscountText", {0, 0}, 16, {110, 34}));
    // Starts hidden; SetRightPanel shows it for a live offer that has a discount tag.
    discount.SetActive(false);
    popup.DiscountObj = RefOf(discount);
    GameObject& impossible = Box(panel, "PurchaseImpossibleButton", {170, -200}, {240, 60});
    auto& impossibleFill = Fill(impossible, Color::FromBytes(90, 90, 100));
    auto& impossibleButton = impossible.AddComponent<engine::Button>();
    impossibleButton.targetGraphic = engine::Ref<engine::Graphic>(&impossibleFill);
    Label(impossible, "Text", {0, 0}, 20, {240, 60}).SetText("Shop_Desc_Limit");
    impossible.SetActive(false);
    popup.PurchaseImpossibleButton = RefOf(impossibleButton);
    // Collects the parts that pop when another offer is selected. Only direct children of the
    // panel are compared, and a name without a match adds nothing, so renaming a widget takes it
    // out of the effect without an error.
    for (const char* name : {"ItemBoxPackageObj", "CollectionObj", "BoxObj", "CurrencyObj", "PowerShotObj", "UnitModelRenderer"})
        for (GameObject* child : panel.Children())
            if (child->Name() == name) popup.RefreshEffectGroup.push_back(engine::Ref<GameObject>(child));
    // The button and the group holder that the creation hook reads are bound by now. Activated
    // earlier, the hook would find them null and skip both the listener and the radio group.
    root.SetActive(true);
}

}  // namespace

void RegisterConditionalShopPopup() {
    // Offers build their reward lines from this prefab, so it is registered together with the
    // popup.
    RegisterShopPackageItemList();
    engine::RegisterPrefab(ConditionalShopPopupProductButton::ResourcePath, BuildProductButton);
    engine::RegisterPrefab(ConditionalShopPopup::ResourcePath, BuildConditionalShopPopup);
    // The opener's action is moved only once the popup is known to have the right type. A null
    // popup is passed over in silence, while one of another type is logged and gets no data.
    LobbyScreen::ShowConditionalShopPopupHook = [](std::int32_t id, std::function<void()> onPurchase) {
        PopupBase* popup = LobbyPages::OpenPopup(ConditionalShopPopup::ResourcePath);
        if (auto* conditional = dynamic_cast<ConditionalShopPopup*>(popup))
            conditional->SetData(id, std::move(onPurchase));
        else if (popup != nullptr)
            rk::Log::Warning("[ConditionalShopPopup] the popup at {} is not the conditional shop", ConditionalShopPopup::ResourcePath);
    };
}
