// The item purchase popup's scene, read top-down: dim panel, name, the five content groups, the
// two price buttons, the sale-window timer, the currency tooltip and the close button.
#include "client/Lobby/Popup/PurchaseItemPopup/PurchaseItemPopup.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;


// The content groups share one place and size, so at most one may be visible. They start hidden
// and SetData turns on the one it filled.
GameObject& Group(GameObject& parent, const std::string& name) {
    GameObject& group = Box(parent, name, {0, 40}, {560, 300});
    group.SetActive(false);
    return group;
}


// Builds the tree first, then adds the popup component and binds its references, and activates the
// root last. New parts belong before the component, their bindings between it and the activation.
void BuildPurchaseItemPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    root.SetActive(false);  // the popup's creation hook runs once its parts are bound
    GameObject& panel = Box(root, "Panel", {0, 0}, {640, 520});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& name = Label(panel, "PurchaseItemName", {0, 220}, 30, {600, 50});

    GameObject& frame = Group(panel, "FrameParent");
    // The frame is 200 wide and the thumbnail 180 on the same centre, so a rim of 10 stays visible
    // on each side; FillCosmetic tints it in the grade's colour.
    auto& frameImage = Picture(frame, "FrameImage", {0, 20}, {200, 200});
    auto& frameThumb = Picture(frame, "FrameThumbnail", {0, 20}, {180, 180});
    auto& frameGrade = Label(frame, "FrameGradeText", {0, -110}, 22, {400, 30});

    // Same layout as the frame group, since FillCosmetic fills either one with the same steps.
    GameObject& emoticon = Group(panel, "EmoticonParent");
    auto& emoticonFrame = Picture(emoticon, "EmoticonFrame", {0, 20}, {200, 200});
    auto& emoticonThumb = Picture(emoticon, "EmoticonThumbnail", {0, 20}, {180, 180});
    auto& emoticonGrade = Label(emoticon, "EmoticonGradeText", {0, -110}, 22, {400, 30});

    GameObject& shot = Group(panel, "PowerShotParent");
    auto& shotName = Label(shot, "PowerShotNameText", {0, 120}, 22, {400, 30});
    auto& shotThumb = Picture(shot, "PowerShotThumbnail", {0, 10}, {180, 180});
    // Both icons take the same spot beside the amount; FillPowerShot shows one and hides the other
    // by the record's type.
    GameObject& shotIcon = Box(shot, "PowerShotIcon", {-70, -100}, {40, 40});
    Fill(shotIcon, Color{1, 0.8f, 0.2f, 1});
    GameObject& partIcon = Box(shot, "RobotPartIcon", {-70, -100}, {40, 40});
    Fill(partIcon, Color{0.5f, 0.8f, 1, 1});
    auto& shotAmount = Label(shot, "PowerShotAmountText", {20, -100}, 26, {200, 40});

    GameObject& currency = Group(panel, "CurrencyParent");
    auto& currencyThumb = Picture(currency, "CurrencyThumbnail", {0, 30}, {220, 220});
    auto& currencyIcon = Picture(currency, "CurrencyAmountIcon", {-80, -110}, {40, 40});
    auto& currencyAmount = Label(currency, "CurrencyAmountText", {20, -110}, 30, {240, 44});

    GameObject& box = Group(panel, "BoxParent");
    auto& boxThumb = Picture(box, "BoxThumbnail", {0, 40}, {220, 200});
    GameObject& boxCount = Box(box, "BoxBuyCountObject", {150, 120}, {100, 30});
    auto& boxCountText = Label(boxCount, "BoxBuyContText", {0, 0}, 18, {100, 30});
    boxCount.SetActive(false);
    auto& boxExplain = Label(box, "BoxExplainText", {0, -100}, 18, {520, 60});
    // A child of the box group, so it appears and vanishes with it and SetData need not switch it
    // separately.
    CurrencyButton& boxButton = BuildCurrencyButton(box, "BoxCurrencyButton", {0, -190}, {240, 64});

    // Sits on the panel, outside the groups, because the other four share it. Hiding a group
    // therefore does not hide it, and SetData sets its visibility itself.
    CurrencyButton& itemButton = BuildCurrencyButton(panel, "ItemCurrencyButton", {0, -190}, {240, 64});

    GameObject& timer = Box(panel, "Timer", {0, -130}, {400, 34});
    Fill(timer, Color{0, 0, 0, 0.4f});
    auto& timerText = Label(timer, "TimerText", {0, 0}, 20, {400, 34});
    // Hidden from the start, so products without a sale window show no empty bar.
    timer.SetActive(false);

    GameObject& tooltipObject = Box(panel, "CurrencyTooltip", {0, -110}, {360, 80});
    Fill(tooltipObject, Color{0.95f, 0.95f, 0.85f, 1});
    GameObject& goods = Box(tooltipObject, "PurchaseCurrencyButton", {120, 0}, {100, 50});
    auto& goodsButton = goods.AddComponent<engine::Button>();
    // The button needs a graphic as its target; Fill returns the one it adds, so the coloured
    // background serves as that.
    goodsButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(goods, Color{0.2f, 0.6f, 1, 1}));
    auto& tooltip = tooltipObject.AddComponent<TooltipCurrency>();
    // The tooltip's own button is bound on the tooltip component, not on the popup, which holds
    // just the tooltip as a whole.
    tooltip.PurchaseCurrencyButton = RefOf(goodsButton);
    tooltipObject.SetActive(false);

    GameObject& close = Box(panel, "CloseButton", {290, 230}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    // The first "X" names the object, the second is the text shown.
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");

    // Each reference must be bound by hand. One left out stays empty, and the null checks in the
    // filling code would skip it without a message, so the part would just keep its built state.
    auto& popup = root.AddComponent<PurchaseItemPopup>();
    popup.CloseButton = RefOf(closeButton);
    popup.PurchaseItemName = RefOf(name);
    popup.FrameParent = RefOf(frame);
    popup.FrameImage = RefOf(frameImage);
    popup.FrameThumbnail = RefOf(frameThumb);
    popup.FrameGradeText = RefOf(frameGrade);
    popup.EmoticonParent = RefOf(emoticon);
    popup.EmoticonFrame = RefOf(emoticonFrame);
    popup.EmoticonThumbnail = RefOf(emoticonThumb);
    popup.EmoticonGradeText = RefOf(emoticonGrade);
    popup.PowerShotParent = RefOf(shot);
    popup.PowerShotNameText = RefOf(shotName);
    popup.PowerShotThumbnail = RefOf(shotThumb);
    popup.PowerShotIcon = RefOf(shotIcon);
    popup.RobotPartIcon = RefOf(partIcon);
    popup.PowerShotAmountText = RefOf(shotAmount);
    popup.CurrencyParent = RefOf(currency);
    popup.CurrencyThumbnail = RefOf(currencyThumb);
    popup.CurrencyAmountIcon = RefOf(currencyIcon);
    popup.CurrencyAmountText = RefOf(currencyAmount);
    popup.BoxParent = RefOf(box);
    popup.BoxThumbnail = RefOf(boxThumb);
    popup.BoxBuyCountObject = RefOf(boxCount);
    popup.BoxBuyContText = RefOf(boxCountText);
    popup.BoxExplainText = RefOf(boxExplain);
    popup.BoxCurrencyButton = RefOf(boxButton);
    popup.ItemCurrencyButton = RefOf(itemButton);
    // The timer, its text, the tooltip and the close button are fields inherited from the base
    // class, so PurchaseItemPopup's own remapping list does not name them.
    popup.Timer = RefOf(timer);
    popup.TimerText = RefOf(timerText);
    popup.CurrencyTooltip = RefOf(tooltip);
    root.SetActive(true);
}

}  // namespace

// Takes the path from the class constant, so code that opens the popup through that constant and
// this registration agree on one string.
void RegisterPurchaseItemPopup() { engine::RegisterPrefab(PurchaseItemPopup::ResourcePath, BuildPurchaseItemPopup); }
