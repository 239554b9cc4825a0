#pragma once
// The shared part of the buy-with-game-currency popups: the sale-window timer, the price
// button's set-up and click action, the currency check (toast or the currency tooltip) and the
// request by shop kind; purchasability is lost when the window is closed at opening or runs out
// while open, and never comes back while the popup stays open.
//
// Every SetData of the family: IsPurchasePossible = true, SetPeriodProduct, then
// SetPopupCurrencyButton, so that a closed window wires the not-possible action.
#include <functional>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/LobbyAccountPopups.h"
#include "client/RakmoorsContentUI/Tooltips.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Graphic.h"
#include "tables/DateTime.h"

class PurchasePopupBase : public PopupBase, public IPurchasePopup {
public:
    // A window whose end is further away than this shows no timer and stays buyable.
    static constexpr std::int64_t LongWindowSeconds = 31'536'000;
    static constexpr float ToastSeconds = 2.0f;

    engine::Ref<engine::GameObject> Timer;
    engine::Ref<engine::Text> TimerText;
    engine::Ref<TooltipCurrency> CurrencyTooltip;
    bool IsPurchasePossible = true;

    // The sale-window timer and purchasability from the record's dates.
    void SetPeriodProduct(const ShopPurchaseInfo& info);
    // Sets the price button up for the record's row and assigns its click action.
    void SetPopupCurrencyButton(CurrencyButton* button, const ShopPurchaseInfo& info, std::function<void()> onSucceed);
    CurrencyButton* PurchaseButton() const { return purchaseButton_.Get(); }

    void OnClose() override;

protected:
    void OnCloned(const engine::CloneMap& map) override;
    engine::Routine PeriodProductTimer(rk::tables::DateTime endDate);

private:
    void ShowEnded();
    void NotPossible();
    // False (with the toast or the tooltip) when the price cannot be paid.
    bool CheckCurrency(::CurrencyType currency, std::int32_t price, bool toastOnly);
    std::function<void()> WithClose(std::function<void()> onSucceed);
    engine::Ref<CurrencyButton> purchaseButton_;
};
