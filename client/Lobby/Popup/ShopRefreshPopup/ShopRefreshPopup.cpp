/*
 * Offers a redraw of the daily shop, paid with gold or by the pass, and builds the popup's prefab
 * in code. SetData has to follow the opening, because it stores the time, season, used count and
 * price that the button handlers read later. Both paying buttons end in Send and differ there by
 * one flag. The reply goes to OnRefreshDailyShopItemRes, which updates the session's shop and
 * closes the popup. A pushed refresh arrives separately, through a subscription held between
 * OnOpen and OnClose.
 */
#include "client/Lobby/Popup/ShopRefreshPopup/ShopRefreshPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/ShopCommon.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/User/AccountPopups.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/ShopStructure.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/ConfigTable.h"
#include "tables/Tables.h"

using namespace ShopCommon;

void ShopRefreshPopup::OnCloned(const engine::CloneMap& map) {
    // The builder pointed these references at the template's parts, and Remap swaps them for the
    // clone's counterparts. A new reference field needs its own line here, or the clone would go
    // on driving the template. Plain values such as cost need none, since SetData fills them.
    PopupBase::OnCloned(map);
    CountText = map.Remap(CountText);
    GoldButton = map.Remap(GoldButton);
    CurrencyDisableButton = map.Remap(CurrencyDisableButton);
    RPassRefreshButton = map.Remap(RPassRefreshButton);
    RPassRefreshDisableButton = map.Remap(RPassRefreshDisableButton);
    CurrencyTooltip = map.Remap(CurrencyTooltip);
}

void ShopRefreshPopup::OnOpen() {
    PopupBase::OnOpen();
    if (NetworkManager* net = NetworkManager::Instance()) net->Subscribe(this, &ShopRefreshPopup::OnRefreshDailyShopSig);
}

void ShopRefreshPopup::OnClose() {
    // Existence is checked before Instance() is used, so a close during shutdown, with the manager
    // already gone, skips the unsubscribe. The member pointer has to match the one passed in
    // OnOpen.
    if (SuperObject::Exists() && NetworkManager::Exists())
        NetworkManager::Instance()->Unsubscribe(this, &ShopRefreshPopup::OnRefreshDailyShopSig);
    PopupBase::OnClose();
}

void ShopRefreshPopup::SetData(rk::proto::Timestamp inOpenUtcTime, std::int32_t inSeasonIndex) {
    // The gold handler does nothing more while the tooltip is active, so one left over from an
    // earlier press is hidden first.
    Show(CurrencyTooltip, false);
    openUtcTime = inOpenUtcTime;
    seasonIndex = inSeasonIndex;
    SessionData* session = Session();
    SessionData::ShopStructure* shop = session != nullptr ? session->Shop.get() : nullptr;
    // Without a session or shop data the count is taken as 0, so the gold button is offered.
    refreshCount = shop != nullptr ? shop->ShopRefreshCountByGold : 0;
    const auto& config = Tables::Config();
    // Keys count from one and name the refresh about to be bought: with 0 used the key ends in 1,
    // with 1 used it ends in 2. Adding 1 also widens the 8-bit count to int, so it is formatted as
    // a number.
    const std::string key = rk::net::Format("DailyShop_Refresh_Gold_{0}", refreshCount + 1);
    // A missing table or key gives 500. If just the second key exists, at 800, the first refresh
    // costs 500 and the second 800.
    cost = config ? ConfigTableExtension::GetIntValue(*config, key, 500) : 500;
    SetText(CountText, Strings::Format("UI_Shop_Refresh_Remain", GoldRefreshes - refreshCount));
    // The handlers live on the buttons, so they hold a reference and resolve it at the press. If
    // the popup no longer exists, the press does nothing.
    const engine::Ref<ShopRefreshPopup> self(this);
    if (CurrencyButton* b = GoldButton.Get()) {
        b->Setup(static_cast<std::int32_t>(CurrencyType::Gold), cost);
        b->SetButtonEvent([self] {
            if (ShopRefreshPopup* p = self.Get()) p->OnClickRefreshButton_ByGold();
        });
        // This test and the one for CurrencyDisableButton are exact opposites, so one of the two
        // overlapping buttons shows. With a limit of 2, counts 0 and 1 show this one and count 2
        // shows the other.
        b->GetGameObject().SetActive(refreshCount < GoldRefreshes);
    }
    if (CurrencyButton* b = CurrencyDisableButton.Get()) {
        b->Setup(static_cast<std::int32_t>(CurrencyType::Gold), cost);
        b->SetButtonEvent([self] {
            if (ShopRefreshPopup* p = self.Get()) p->OnClickDisableButton();
        });
        b->GetGameObject().SetActive(refreshCount >= GoldRefreshes);
    }
    // Any non-zero count uses up the single pass refresh. Whether a premium track is open plays no
    // part here; that is tested at the press, so a player without the pass still sees the active
    // button.
    const bool passUsed = shop != nullptr && shop->ShopRefreshCountByRPassPremium != 0;
    if (engine::Button* b = RPassRefreshButton.Get()) {
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (ShopRefreshPopup* p = self.Get()) p->OnClickRefreshButton_ByRPass();
        });
        b->GetGameObject().SetActive(!passUsed);
    }
    if (engine::Button* b = RPassRefreshDisableButton.Get()) {
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (ShopRefreshPopup* p = self.Get()) p->OnClickDisableButton();
        });
        b->GetGameObject().SetActive(passUsed);
    }
}

// Shared by the used-up gold button and the used-up pass button.
void ShopRefreshPopup::OnClickDisableButton() { Toast("UI_Shop_Refresh_NoRemain"); }

// Uses the time and season stored by SetData, so a press 30 seconds after the opening still
// carries the opening time. No price is put in the request. Without a network manager it returns
// with nothing sent.
void ShopRefreshPopup::Send(bool isPremium) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    C2G::RefreshDailyShopItemReq req;
    req.tryDateTime = openUtcTime;
    req.seasonIndex = seasonIndex;
    req.isPremium = isPremium;
    const engine::Ref<ShopRefreshPopup> self(this);
    // The reply is handled where the request waits, so a cut or timed-out reply (which reaches
    // only its waiter) shows the error popup too.
    NetworkManagerExtensions::SendWithBlocking<C2G::RefreshDailyShopItemRes>(*net, req, [self](const C2G::RefreshDailyShopItemRes& res) {
        if (ShopRefreshPopup* p = self.Get()) p->OnRefreshDailyShopItemRes(res);
    });
}

void ShopRefreshPopup::OnClickRefreshButton_ByGold() {
    SessionData* session = Session();
    // Compares the balance with the price last shown by SetData. A missing session or missing
    // currency data counts as too little gold and leads to the tooltip. No gold is deducted here.
    if (session != nullptr && session->Currency && session->Currency->HasEnough(CurrencyType::Gold, cost)) {
        Send(false);
        return;
    }
    // A tooltip already on screen is left as it is. The popup is handed over before activation, so
    // the tooltip knows its popup by the time it appears.
    if (TooltipCurrency* tooltip = CurrencyTooltip.Get(); tooltip != nullptr && !tooltip->GetGameObject().ActiveSelf()) {
        tooltip->SetCurrentPopup(this);
        tooltip->GetGameObject().SetActive(true);
    }
}

void ShopRefreshPopup::OnClickRefreshButton_ByRPass() {
    SessionData* session = Session();
    // Null covers a missing session, missing pass data and a missing season progression alike. All
    // three end in the same toast as a closed track.
    const auto* progress = session != nullptr && session->BattlePass && session->BattlePass->CurrentSeasonProgression
                               ? &*session->BattlePass->CurrentSeasonProgression
                               : nullptr;
    // Either premium track is enough; they need not both be open.
    if (progress != nullptr && (progress->IsOpenPremium1 || progress->IsOpenPremium2)) {
        Send(true);
        return;
    }
    Toast("UI_Shop_Refresh_Toast_PassOnly");
}

void ShopRefreshPopup::OnRefreshDailyShopItemRes(const C2G::RefreshDailyShopItemRes& res) {
    // Leaving before Close() keeps the popup and its stored data in place, so the player can press
    // again. The error text is the name of the code itself.
    if (res.errorCode != MsgErrorCode::Success) {
        AccountPopups().ShowCommonPopup(Strings::Get("Error_Popup_Title"), std::string(rk::EnumToString(res.errorCode)));
        return;
    }
    SessionData* session = Session();
    // The shop data is updated before the toast and the close, so whatever opens next reads the
    // new counts. Without a session the update is skipped, but the popup still closes.
    if (session != nullptr && session->Shop) session->Shop->RefreshDailyShopItem(res);
    Toast("UI_Shop_Refresh_Toast_Success");
    Close();
}

// Nothing is redrawn in place: the count, price and opening time shown belong to the offers before
// the push, and the next SetData reads them afresh.
void ShopRefreshPopup::OnRefreshDailyShopSig(const C2G::RefreshDailyShopSig&) { Close(); }

// ---- prefab ----------------------------------------------------------------------------------------

namespace {

using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;

// Makes the active and the used-up pass button alike in size and caption, so swapping them changes
// just the colour. The filled background doubles as the button's target graphic.
engine::Button& PassButton(GameObject& parent, const std::string& name, engine::Vector2 at, Color color) {
    GameObject& go = Box(parent, name, at, {240, 60});
    auto& bg = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&bg);
    Label(go, "Text", {0, 0}, 20, {240, 60}).SetText(Strings::Get("UI_Shop_Refresh_Pass"));
    return button;
}

void BuildShopRefreshPopup(GameObject& root) {
    root.MakeRect().SetSizeDelta({1280, 720});
    // The root stays inactive while parts are added and references filled, and is switched on at
    // the very end, so the popup component is not active with half its references empty.
    root.SetActive(false);
    GameObject& panel = Box(root, "Panel", {0, 0}, {600, 380});
    Fill(panel, Color{0.12f, 0.14f, 0.2f, 0.97f});
    auto& popup = root.AddComponent<ShopRefreshPopup>();
    Label(panel, "Title", {0, 150}, 30, {560, 46}).SetText(Strings::Get("UI_Shop_Refresh_Title"));
    Label(panel, "Desc", {0, 95}, 18, {560, 50}).SetText(Strings::Get("UI_Shop_Refresh_Desc"));
    popup.CountText = RefOf(Label(panel, "CountText", {0, 40}, 22, {560, 34}));
    popup.GoldButton = RefOf(BuildCurrencyButton(panel, "CurrencyButton", {-140, -60}, {240, 60}));
    // Sits at the same place as the gold button, hence hidden from the start until SetData decides
    // which of the two shows.
    CurrencyButton& disabled = BuildCurrencyButton(panel, "CurrencyDisableButton", {-140, -60}, {240, 60});
    // This button is blocked by the count, not by the balance, so its price does not take part in
    // the enough-currency colouring.
    disabled.UseEnoughCurrencyColor = false;
    disabled.GetGameObject().SetActive(false);
    popup.CurrencyDisableButton = RefOf(disabled);
    popup.RPassRefreshButton = RefOf(PassButton(panel, "RPassRefreshButton", {140, -60}, Color::FromBytes(170, 110, 40)));
    engine::Button& passDisabled = PassButton(panel, "RPassRefreshDisableButton", {140, -60}, Color::FromBytes(90, 90, 100));
    passDisabled.GetGameObject().SetActive(false);
    popup.RPassRefreshDisableButton = RefOf(passDisabled);
    GameObject& tooltipObject = Box(panel, "CurrencyTooltip", {0, -140}, {360, 70});
    Fill(tooltipObject, Color{0.95f, 0.95f, 0.85f, 1});
    GameObject& goods = Box(tooltipObject, "PurchaseCurrencyButton", {120, 0}, {100, 50});
    auto& goodsButton = goods.AddComponent<engine::Button>();
    goodsButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(goods, Color{0.2f, 0.6f, 1, 1}));
    auto& tooltip = tooltipObject.AddComponent<TooltipCurrency>();
    tooltip.PurchaseCurrencyButton = RefOf(goodsButton);
    tooltipObject.SetActive(false);
    popup.CurrencyTooltip = RefOf(tooltip);
    GameObject& close = Box(panel, "CloseButton", {270, 160}, {50, 50});
    auto& closeButton = close.AddComponent<engine::Button>();
    closeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(close, Color{0.8f, 0.25f, 0.25f, 1}));
    Label(close, "X", {0, 0}, 26, {50, 50}).SetText("X");
    popup.CloseButton = RefOf(closeButton);
    root.SetActive(true);
}

}  // namespace

// Has to run before the popup is opened by its path.
void RegisterShopRefreshPopup() { engine::RegisterPrefab(ShopRefreshPopup::ResourcePath, BuildShopRefreshPopup); }
