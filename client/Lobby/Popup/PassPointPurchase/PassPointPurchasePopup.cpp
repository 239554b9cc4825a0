/*
 * Sells a fixed amount of battle pass points for a price that the opener supplies. BuildPopup
 * creates the widgets, OnCreate wires the price button to whatever callback holds, and OnDialog
 * stores the price and sets that callback to Buy. Buy checks the player's funds locally, then
 * either shows the tooltip or sends one request, and OnReply closes the popup on success. Until
 * OnDialog has run, a press on the price button does nothing.
 */
#include "client/Lobby/Popup/PassPointPurchase/PassPointPurchasePopup.h"

#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

// Gives 0 when the config table is not loaded, so the label then reads "0".
std::int32_t PassPointPurchasePopup::BuyAmount() {
    const auto& config = Tables::Config();
    return config ? ConfigTableExtension::GetIntValue(*config, "PassPoint_BuyAmount", 0) : 0;
}

void PassPointPurchasePopup::OnCreate() {
    PopupBase::OnCreate();
    const engine::Ref<PassPointPurchasePopup> self(this);
    // The handler reads callback at press time rather than capturing it, so it can be wired here
    // before OnDialog sets the callback, and a later OnDialog takes effect without wiring again.
    if (CurrencyButton* price = PriceButton.Get())
        price->SetButtonEvent([self] {
            if (PassPointPurchasePopup* p = self.Get(); p != nullptr && p->callback) p->callback();
        });
    if (engine::Text* t = PassPointAmountText.Get()) t->SetText(std::to_string(BuyAmount()));
}

void PassPointPurchasePopup::OnOpen() {
    PopupBase::OnOpen();
    // Hides a tooltip left from an earlier opening; Buy shows it only when it is inactive.
    if (TooltipCurrency* tooltip = CurrencyTooltip.Get()) tooltip->GetGameObject().SetActive(false);
}

void PassPointPurchasePopup::OnDialog(std::int32_t cost, CurrencyType currencyType) {
    // Kept for the check in Buy, so the price on the button and the price checked come from the
    // same call.
    cost_ = cost;
    currency_ = currencyType;
    if (CurrencyButton* price = PriceButton.Get()) price->Setup(static_cast<std::int32_t>(currencyType), cost);
    const engine::Ref<PassPointPurchasePopup> self(this);
    callback = [self] {
        if (PassPointPurchasePopup* p = self.Get()) p->Buy();
    };
}

void PassPointPurchasePopup::Buy() {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    // The session and both of its parts are needed below; without any of them the press is dropped
    // silently.
    if (session == nullptr || !session->Currency || !session->BattlePass) return;
    // With a price of 100 and 50 held, the tooltip appears and no request is sent. Further presses
    // leave the open tooltip as it is.
    if (!session->Currency->HasEnough(currency_, cost_)) {
        TooltipCurrency* tooltip = CurrencyTooltip.Get();
        if (tooltip != nullptr && !tooltip->GetGameObject().ActiveSelf()) {
            tooltip->SetCurrentPopup(this);
            tooltip->GetGameObject().SetActive(true);
        }
        return;
    }
    NetworkManager* net = NetworkManager::Instance();
    // Outside a season there is no index to send, so nothing happens.
    if (net == nullptr || !session->BattlePass->CurrentSeasonProgression) return;
    C2G::BuyPersonalPassPointReq req;
    // The request names only the season; neither the price nor the point amount is sent.
    req.SeasonIndex = session->BattlePass->CurrentSeasonProgression->SeasonIndex;
    // The reply can arrive after the popup is gone, so the handler checks the reference first.
    const engine::Ref<PassPointPurchasePopup> self(this);
    NetworkManagerExtensions::SendWithBlocking<C2G::BuyPersonalPassPointRes>(*net, req, [self](const C2G::BuyPersonalPassPointRes& res) {
        if (PassPointPurchasePopup* p = self.Get()) p->OnReply(res);
    });
}

void PassPointPurchasePopup::OnReply(const C2G::BuyPersonalPassPointRes& res) {
    if (res.errorCode == MsgErrorCode::Success) {
        Close();
        return;
    }
    // A refusal leaves the popup open, so the player can press again.
    rk::Log::Error("Network Error by {}", static_cast<std::int32_t>(res.errorCode));
}

void PassPointPurchasePopup::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    PassPointAmountText = map.Remap(PassPointAmountText);
    PriceButton = map.Remap(PriceButton);
    CurrencyTooltip = map.Remap(CurrencyTooltip);
    // A copied callback would still refer to the source popup, so the clone starts without one and
    // waits for its own OnDialog.
    callback = nullptr;
}

namespace {
using namespace engine::uibuild;

// A 560 x 400 panel: title, the pass point picture and amount, the price button, the tooltip.
void BuildPopup(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // Kept inactive while the parts are bound, so that OnCreate finds the price button and amount
    // label when the root is activated at the end.
    root.SetActive(false);
    engine::GameObject& panel = Box(root, "Panel", {0, 0}, {560, 400});
    Fill(panel, engine::Color{0.12f, 0.14f, 0.2f, 0.98f});
    auto& popup = root.AddComponent<PassPointPurchasePopup>();
    Label(panel, "Title", {0, 160}, 30, {500, 50}).SetText(Strings::Get("BattlePass_PassPointPurchase_Title"));
    engine::GameObject& icon = Box(panel, "PassPointIcon", {-60, 40}, {100, 100});
    Fill(icon, engine::Color::FromBytes(150, 90, 220)).SetRaycastTarget(false);
    Label(icon, "P", {0, 0}, 48, {100, 100}).SetText("P");
    // Left aligned, so the number starts at x = 0 (80 - 160 / 2) whatever its length, 10 units
    // right of the icon's edge at -10.
    popup.PassPointAmountText = RefOf(Label(panel, "PassPointAmountText", {80, 40}, 40, {160, 60}, engine::Text::Anchor::MiddleLeft));
    popup.PriceButton = RefOf(BuildCurrencyButton(panel, "CurrencyButton", {0, -120}, {240, 64}));
    engine::GameObject& tooltipObject = Box(panel, "CurrencyTooltip", {0, -60}, {360, 70});
    Fill(tooltipObject, engine::Color{0.95f, 0.95f, 0.85f, 1});
    Label(tooltipObject, "Text", {-50, 0}, 18, {240, 60}).SetText(Strings::Get("Tooltip_NotEnoughCurrency"));
    engine::GameObject& goods = Box(tooltipObject, "PurchaseCurrencyButton", {125, 0}, {90, 50});
    auto& goodsButton = goods.AddComponent<engine::Button>();
    goodsButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(goods, engine::Color{0.2f, 0.6f, 1, 1}));
    auto& tooltip = tooltipObject.AddComponent<TooltipCurrency>();
    tooltip.PurchaseCurrencyButton = RefOf(goodsButton);
    tooltipObject.SetActive(false);
    popup.CurrencyTooltip = RefOf(tooltip);
    // Its outer corner lies at (278, 198), just inside the panel's corner at (280, 200).
    engine::GameObject& close = Box(panel, "CloseButton", {250, 170}, {56, 56});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, engine::Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 28, {56, 56}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
    // Comes last, as the widgets OnCreate uses must already be assigned.
    root.SetActive(true);
}
}  // namespace

void RegisterPassPointPurchasePopup() { engine::RegisterPrefab(PassPointPurchasePopup::ResourcePath, BuildPopup); }
