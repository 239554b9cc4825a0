#pragma once
// The daily offers' refresh: two refreshes a day paid with gold (priced by the configuration),
// and, while a premium pass track of the current season is open, one more without a gold price.
// The server draws the new offers; a success applies them through the account model, toasts
// and closes; any other reply (a cut or timed-out one too) shows the common error popup and the
// popup stays. A daily refresh pushed while the popup is shown closes it.
#include <cstdint>
#include <string_view>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/RakmoorsContentUI/Tooltips.h"
#include "client/System/Popup/PopupBase.h"
#include "protocol/C2G/Shop.h"

class ShopRefreshPopup : public PopupBase, public IShopRefreshPopup {
public:
    static constexpr std::string_view ResourcePath = ShopPopupPaths::ShopRefresh;
    static constexpr std::int32_t GoldRefreshes = 2;

    engine::Ref<engine::Text> CountText;
    engine::Ref<CurrencyButton> GoldButton, CurrencyDisableButton;
    engine::Ref<engine::Button> RPassRefreshButton, RPassRefreshDisableButton;
    engine::Ref<TooltipCurrency> CurrencyTooltip;
    rk::proto::Timestamp openUtcTime;
    std::int32_t seasonIndex = 0;
    std::int32_t cost = 0;
    std::uint8_t refreshCount = 0;

    void SetData(rk::proto::Timestamp inOpenUtcTime, std::int32_t inSeasonIndex) override;
    void OnClickRefreshButton_ByGold();
    void OnClickRefreshButton_ByRPass();
    void OnClickDisableButton();
    void OnRefreshDailyShopItemRes(const C2G::RefreshDailyShopItemRes& res);
    void OnRefreshDailyShopSig(const C2G::RefreshDailyShopSig& sig);

    void OnOpen() override;
    void OnClose() override;

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Send(bool isPremium);
};

void RegisterShopRefreshPopup();
