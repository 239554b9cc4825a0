// The premium pass popup's scene, read top-down: the title, the two track panels side by side
// (each: name, two main icons, the row of further icons made from a hidden template, the price
// button or the complete mark, the sale tag), the currency tooltip with its two arrows, close.
#include "client/Lobby/Popup/PremiumPassActive/PremiumPassActivePopup.h"
#include "client/System/Strings.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// Builds one reward icon. The children must stay directly under it and keep the names "Thumbnail"
// and "Count", since BattlePassRewardInfoPanel::AddIcon finds them by these names.
GameObject& Icon(GameObject& parent, const std::string& name, Vector2 at) {
    GameObject& go = Box(parent, name, at, {90, 90});
    Fill(go, Color::FromBytes(50, 64, 96)).SetRaycastTarget(false);
    auto& thumb = Picture(go, "Thumbnail", {0, 8}, {70, 70});
    thumb.SetPreserveAspect(true);
    // Drawn once a reward's picture is set: an icon without one shows its empty frame.
    thumb.SetEnabled(false);
    Label(go, "Count", {0, -34}, 16, {90, 20});
    return go;
}

// Builds one track's panel and fills its references. The track number is not set here: it arrives
// with SetData when the popup is created, so both tracks share this layout and differ only in
// name, place, title and colour.
BattlePassRewardInfoPanel& TrackPanel(GameObject& parent, const std::string& name, Vector2 at, const std::string& title, Color color) {
    GameObject& go = Box(parent, name, at, {400, 440});
    Fill(go, color).SetRaycastTarget(false);
    auto& panel = go.AddComponent<BattlePassRewardInfoPanel>();
    Label(go, "Title", {0, 190}, 26, {380, 44}).SetText(title);
    panel.MainRewardIcon01 = RefOf(Icon(go, "MainRewardIcon01", {-60, 100}));
    panel.MainRewardIcon02 = RefOf(Icon(go, "MainRewardIcon02", {60, 100}));
    // Copies of the template are placed under the template's parent, so they land in this row and
    // the layout group arranges them. Four icons of 90 with three gaps of 6 take 378 of the 380
    // width.
    GameObject& row = Box(go, "Icons", {0, -20}, {380, 100});
    auto& layout = row.AddComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = 6;
    layout.childAlignment = engine::TextAnchor::MiddleCenter;
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    GameObject& source = Icon(row, "IconSource", {0, 0});
    // The template itself is never shown; the panel switches on only the copies it makes.
    source.SetActive(false);
    panel.IconSource = RefOf(source);
    panel.PriceButton = RefOf(BuildCurrencyButton(go, "CurrencyButton", {0, -160}, {220, 60}));
    // Shares the place and size of the price button, as Refresh shows just one of the two. It has
    // no Button component and takes no raycasts, so it is a mark and not something to press.
    GameObject& complete = Box(go, "CompleteButton", {0, -160}, {220, 60});
    Fill(complete, Color::FromBytes(80, 90, 110)).SetRaycastTarget(false);
    Label(complete, "Text", {0, 0}, 20, {220, 60}).SetText(Strings::Get("ButtonPurchase_Already"));
    complete.SetActive(false);
    panel.CompleteButton = RefOf(complete);
    GameObject& tag = Box(go, "Tag", {155, 160}, {70, 26});
    Fill(tag, Color::FromBytes(230, 60, 90)).SetRaycastTarget(false);
    Label(tag, "Text", {0, 0}, 14, {70, 26}).SetText(Strings::Get("BattlePass_UI_Sale"));
    panel.Tag = RefOf(tag);
    return panel;
}

void BuildPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Off while the components are added and the references filled; the last line switches it on
    // again, when the popup is complete.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {900, 580});
    Fill(panel, Color{0.1f, 0.12f, 0.2f, 0.98f});
    auto& popup = root.AddComponent<PremiumPassActivePopup>();
    Label(panel, "Title", {0, 250}, 32, {700, 50}).SetText(Strings::Get("BattlePass_Premium_Title"));
    // The panels are 400 wide and centred at −215 and 215, so they span −415 to −15 and 15 to 415,
    // with a gap of 30 inside the 900 wide frame.
    popup.RewardInfoPanel = RefOf(TrackPanel(panel, "RewardInfoPanel", {-215, -20}, Strings::Get("BattlePass_Premium1"),
                                             Color::FromBytes(40, 58, 96)));
    popup.RewardInfoPanel_Super = RefOf(TrackPanel(panel, "RewardInfoPanel_Super", {215, -20}, Strings::Get("BattlePass_Premium2"),
                                                   Color::FromBytes(70, 48, 100)));
    GameObject& tooltipObject = Box(panel, "CurrencyTooltip", {0, -120}, {380, 70});
    Fill(tooltipObject, Color{0.95f, 0.95f, 0.85f, 1});
    Label(tooltipObject, "Text", {-50, 0}, 18, {260, 60}).SetText(Strings::Get("Tooltip_NotEnoughCurrency"));
    GameObject& goods = Box(tooltipObject, "PurchaseCurrencyButton", {135, 0}, {90, 50});
    auto& goodsButton = goods.AddComponent<engine::Button>();
    goodsButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(goods, Color{0.2f, 0.6f, 1, 1}));
    auto& tooltip = tooltipObject.AddComponent<TooltipCurrency>();
    tooltip.PurchaseCurrencyButton = RefOf(goodsButton);
    // The tooltip is centred at x 0, so arrows at −215 and 215 stand on the centre lines of the
    // two track panels. Moving a panel means moving its arrow as well.
    GameObject& arrow1 = Box(tooltipObject, "TooltipArrow", {-215, -45}, {24, 20});
    Fill(arrow1, Color{0.95f, 0.95f, 0.85f, 1}).SetRaycastTarget(false);
    GameObject& arrow2 = Box(tooltipObject, "TooltipArrow_Super", {215, -45}, {24, 20});
    Fill(arrow2, Color{0.95f, 0.95f, 0.85f, 1}).SetRaycastTarget(false);
    popup.TooltipArrow = RefOf(arrow1);
    popup.TooltipArrow_Super = RefOf(arrow2);
    // Starts hidden; Buy switches it on, together with the arrow of the track that was asked for.
    tooltipObject.SetActive(false);
    popup.CurrencyTooltip = RefOf(tooltip);
    GameObject& close = Box(panel, "CloseButton", {420, 260}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}
}  // namespace

void RegisterPremiumPassActivePopup() { engine::RegisterPrefab(PremiumPassActivePopup::ResourcePath, BuildPopup); }
