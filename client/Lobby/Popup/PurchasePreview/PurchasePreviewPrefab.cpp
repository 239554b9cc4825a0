// The skin and unit purchase popups' scenes, read top-down: dim panel, picture and texts, the
// model view, the price button, the sale-window timer, the currency tooltip and the close button.
#include "client/Lobby/LobbyModelView.h"
#include "client/Lobby/Popup/PurchasePreview/PurchasePreview.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// Builds what both popups start from and returns the panel for their parts. The root is left
// inactive, so every builder that calls this has to end with root.SetActive(true), after its last
// binding.
GameObject& Panel(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);  // the popup's creation hook runs once its parts are bound
    GameObject& panel = Box(root, "Panel", {0, 0}, {900, 560});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    return panel;
}

// The sale-window timer, the currency tooltip and the close button every purchase popup has.
void Common(GameObject& panel, PurchasePopupBase& popup) {
    GameObject& timer = Box(panel, "Timer", {-230, -160}, {380, 34});
    Fill(timer, Color{0, 0, 0, 0.4f});
    auto& timerText = Label(timer, "TimerText", {0, 0}, 20, {380, 34});
    // Hidden until the popup has a sale window to count down; the label inside goes with it, so
    // showing the timer takes one call on the box.
    timer.SetActive(false);
    GameObject& tooltipObject = Box(panel, "CurrencyTooltip", {-230, -120}, {360, 80});
    Fill(tooltipObject, Color{0.95f, 0.95f, 0.85f, 1});
    GameObject& goods = Box(tooltipObject, "PurchaseCurrencyButton", {120, 0}, {100, 50});
    auto& goodsButton = goods.AddComponent<engine::Button>();
    // Fill adds the coloured background and returns it, so the same graphic is both what the
    // player sees and what the button uses as its target.
    goodsButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(goods, Color{0.2f, 0.6f, 1, 1}));
    auto& tooltip = tooltipObject.AddComponent<TooltipCurrency>();
    tooltip.PurchaseCurrencyButton = RefOf(goodsButton);
    tooltipObject.SetActive(false);
    GameObject& close = Box(panel, "CloseButton", {420, 250}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");
    // These four fields belong to the shared base class, which is why one helper can bind them for
    // either popup. It needs the popup component to exist already, so it is called after
    // AddComponent.
    popup.CloseButton = RefOf(closeButton);
    popup.Timer = RefOf(timer);
    popup.TimerText = RefOf(timerText);
    popup.CurrencyTooltip = RefOf(tooltip);
}

void BuildPurchaseSkinPopup(GameObject& root) {
    GameObject& panel = Panel(root);
    // Frame and thumbnail share one centre. The frame is 220 wide and the thumbnail 190, which
    // leaves a rim of (220 - 190) / 2 = 15 units on each side for the grade's frame to show.
    auto& frame = Picture(panel, "SkinFrame", {-230, 110}, {220, 220});
    frame.SetSprite(FillPicture());
    auto& thumb = Picture(panel, "SkinThumbnail", {-230, 110}, {190, 190});
    auto& name = Label(panel, "SkinName", {-230, -30}, 30, {400, 44});
    auto& desc = Label(panel, "SkinDesc", {-230, -68}, 22, {400, 32});
    auto& grade = Label(panel, "SkinGrade", {-230, -102}, 22, {400, 32});
    GameObject& need = Box(panel, "NeedUnitButton", {200, -150}, {380, 50});
    Fill(need, Color{0.35f, 0.15f, 0.15f, 0.9f});
    auto& needIcon = Picture(need, "NeedUnitIcon", {-160, 0}, {42, 42});
    auto& needText = Label(need, "NeedUnitText", {25, 0}, 18, {320, 44});
    // The icon and the text are children of this box, so the whole notice appears or disappears
    // with one SetActive. It starts hidden and is wanted only when the skin's unit is not owned.
    need.SetActive(false);
    ModelRenderer& view = BuildModelView(panel, "SkinModelrenderer", {200, 50}, {400, 400});
    // The view starts hidden because the model arrives a frame after the set-up. The reference
    // bound below is to the component, so it can be taken while its object is inactive.
    view.GetGameObject().SetActive(false);
    CurrencyButton& price = BuildCurrencyButton(panel, "SkinCurrencyButton", {200, -220}, {240, 64});
    auto& popup = root.AddComponent<PurchaseSkinPopup>();
    Common(panel, popup);
    popup.SkinName = RefOf(name);
    popup.SkinDesc = RefOf(desc);
    popup.SkinGrade = RefOf(grade);
    popup.SkinFrame = RefOf(frame);
    popup.SkinThumbnail = RefOf(thumb);
    popup.NeedUnitButton = RefOf(need);
    popup.NeedUnitIcon = RefOf(needIcon);
    popup.NeedUnitText = RefOf(needText);
    popup.SkinCurrencyButton = RefOf(price);
    popup.SkinModelrenderer = RefOf(view);
    root.SetActive(true);
}

void BuildPurchaseUnitPopup(GameObject& root) {
    GameObject& panel = Panel(root);
    auto& type = Label(panel, "UnitType", {-230, 200}, 22, {400, 32});
    type.SetColor(Color{0.7f, 0.8f, 1, 1});
    auto& name = Label(panel, "UnitName", {-230, 155}, 40, {400, 56});
    auto& desc = Label(panel, "UnitDesc", {-230, 70}, 20, {400, 90});
    GameObject& detail = Box(panel, "UnitDetailButton", {-230, -40}, {220, 56});
    auto& detailButton = detail.AddComponent<engine::Button>();
    // No click handler is attached here. The builder only makes the button and binds it to
    // UnitDetailButton; the popup reacts to the click.
    detailButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(detail, Color{0.3f, 0.4f, 0.6f, 1}));
    Label(detail, "Text", {0, 0}, 22, {220, 56}).SetText("DETAILS");
    ModelRenderer& view = BuildModelView(panel, "UnitModelrenderer", {200, 50}, {400, 420});
    view.GetGameObject().SetActive(false);
    CurrencyButton& price = BuildCurrencyButton(panel, "UnitCurrencyButton", {200, -220}, {240, 64});
    auto& popup = root.AddComponent<PurchaseUnitPopup>();
    Common(panel, popup);
    popup.UnitType = RefOf(type);
    popup.UnitName = RefOf(name);
    popup.UnitDesc = RefOf(desc);
    popup.UnitDetailButton = RefOf(detailButton);
    popup.UnitCurrencyButton = RefOf(price);
    popup.UnitModelrenderer = RefOf(view);
    // Has to stay last: activation lets the creation hook run, and a part bound after it would
    // still be an empty reference at that moment.
    root.SetActive(true);
}

}  // namespace

// Both paths come from the classes' own ResourcePath constants, so a changed path needs an edit in
// one place only.
void RegisterPurchasePreview() {
    engine::RegisterPrefab(PurchaseSkinPopup::ResourcePath, BuildPurchaseSkinPopup);
    engine::RegisterPrefab(PurchaseUnitPopup::ResourcePath, BuildPurchaseUnitPopup);
}
