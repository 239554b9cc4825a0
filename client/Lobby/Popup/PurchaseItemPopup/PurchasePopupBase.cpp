/*
 * Turns a shop record into a sale-window state and a wired price button, then turns a click into a
 * toast, a tooltip or a request to the session's shop. SetPeriodProduct settles IsPurchasePossible
 * and may start the countdown; SetPopupCurrencyButton reads that flag once, while wiring the
 * click. When the countdown runs out later, it has to replace the click action on the stored
 * purchaseButton_ itself. The callback given to a shop request comes back through WithClose, which
 * runs the caller's action and then closes the popup.
 */
#include "client/Lobby/Popup/PurchaseItemPopup/PurchasePopupBase.h"

#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/SessionData.h"
#include "client/User/ShopStructure.h"
#include "client/User/TimeStructure.h"

namespace {

using session_access::Session;

std::int64_t NowTicks() {
    SessionData* session = Session();
    return session && session->Time ? session->Time->UtcNowTicks() : 0;
}

engine::Color Unavailable() {
    const UIColorPalette* palette = UIColorPalette::instance();
    return palette ? palette->Text_Unavailable : engine::Color{0.5f, 0.5f, 0.5f, 1};
}

constexpr std::int64_t TicksPerSecond = rk::tables::DateTime::TicksPerSecond;

}  // namespace

void PurchasePopupBase::OnCloned(const engine::CloneMap& map) {
    PopupBase::OnCloned(map);
    Timer = map.Remap(Timer);
    TimerText = map.Remap(TimerText);
    CurrencyTooltip = map.Remap(CurrencyTooltip);
    purchaseButton_ = map.Remap(purchaseButton_);
}

// The countdown stops before the base class closes the popup. The tooltip is hidden here because
// CheckCurrency opens it only while it is inactive, so one left active would stay up at the next
// opening.
void PurchasePopupBase::OnClose() {
    StopAllRoutines();
    if (TooltipCurrency* tooltip = CurrencyTooltip.Get()) tooltip->GetGameObject().SetActive(false);
    PopupBase::OnClose();
}

// Clears the flag even when there is no text to update. It leaves the button alone, so a caller
// running after the button was wired must change the click action too.
void PurchasePopupBase::ShowEnded() {
    IsPurchasePossible = false;
    if (engine::Text* text = TimerText.Get()) {
        text->SetText(Strings::Get("Shop_Desc_Limit"));
        text->SetColor(Unavailable());
    }
}

void PurchasePopupBase::NotPossible() {
    AccountPopups().ShowToast(Strings::Get("System_Shop_Fail_Common"), ToastSeconds, false);
    Close();
}

// Can only take purchasability away, so the caller sets IsPurchasePossible to true first. The old
// countdown is stopped and the timer hidden up front, because the two early returns show no timer.
void PurchasePopupBase::SetPeriodProduct(const ShopPurchaseInfo& info) {
    StopRoutine("period");
    if (Timer) Timer->SetActive(false);
    if (info.StartDate.UtcTicks() == 0) return;  // no window
    const std::int64_t now = NowTicks();
    const std::int64_t elapsed = now - info.StartDate.UtcTicks();
    const std::int64_t remaining = info.EndDate.UtcTicks() - now;
    // Tested before the start date: a sale that starts in 400 days and ends in 800 returns here
    // and stays buyable.
    if (remaining > LongWindowSeconds * TicksPerSecond) return;
    if (Timer) Timer->SetActive(true);
    // Both bounds are strict, so a sale with exactly 0 ticks left, or one starting at this very
    // tick, counts as ended.
    if (elapsed > 0 && remaining > 0) {
        if (TimerText) TimerText->SetColor(engine::Color::White());
        StartRoutine(PeriodProductTimer(info.EndDate), "period");
    } else {
        ShowEnded();
    }
}

engine::Routine PurchasePopupBase::PeriodProductTimer(rk::tables::DateTime endDate) {
    while (true) {
        const std::int64_t remaining = endDate.UtcTicks() - NowTicks();
        // Less than one whole second ends the sale. The division below drops fractions, so 2.5 s
        // left shows as 2 and the text never counts down to 0.
        if (remaining < TicksPerSecond) break;
        if (TimerText) TimerText->SetText(TimeFormatter::GetRemainingTimeString(static_cast<double>(remaining / TicksPerSecond), false));
        co_await engine::WaitForSeconds(1);
    }
    ShowEnded();
    // The click wired at opening would still send a request, so it is replaced here.
    if (CurrencyButton* button = purchaseButton_.Get()) button->SetButtonEvent([this] { NotPossible(); });
}

bool PurchasePopupBase::CheckCurrency(::CurrencyType currency, std::int32_t price, bool toastOnly) {
    SessionData* session = Session();
    // A missing session or currency record counts as not enough.
    if (session && session->Currency && session->Currency->HasEnough(currency, price)) return true;
    if (toastOnly) {
        AccountPopups().ShowToast(Strings::Get("Error_Shop_NotEnough"), ToastSeconds, false);
        return false;
    }
    if (TooltipCurrency* tooltip = CurrencyTooltip.Get(); tooltip && !tooltip->GetGameObject().ActiveSelf()) {
        tooltip->SetCurrentPopup(this);
        tooltip->GetGameObject().SetActive(true);
    }
    return false;
}

// Holds a Ref instead of a bare pointer, since the popup may be gone when the callback runs;
// onSucceed is called in either case.
std::function<void()> PurchasePopupBase::WithClose(std::function<void()> onSucceed) {
    const engine::Ref<PopupBase> self(this);
    return [onSucceed = std::move(onSucceed), self] {
        if (onSucceed) onSucceed();
        if (PopupBase* popup = self.Get()) popup->Close();
    };
}

// Each click action keeps its own copy of the row, because info is only a reference and the click
// comes after this call. The session is looked up again at the click.
void PurchasePopupBase::SetPopupCurrencyButton(CurrencyButton* button, const ShopPurchaseInfo& info, std::function<void()> onSucceed) {
    purchaseButton_ = engine::Ref<CurrencyButton>(button);
    if (button == nullptr) return;
    if (info.ShopData)
        button->Setup(&*info.ShopData);
    else if (info.DailyShopData)
        button->Setup(&*info.DailyShopData);
    else if (info.WeeklyShopData)
        button->Setup(&*info.WeeklyShopData);
    if (!IsPurchasePossible) {
        button->SetButtonEvent([this] { NotPossible(); });
    } else if (info.ShopData) {
        button->SetButtonEvent([this, row = *info.ShopData, onSucceed] {
            // PayType 0 skips the currency check. Item 1 gets the toast even when its currency is
            // not HellPoint.
            if (row.PayType != 0 && !CheckCurrency(row.CurrencyType, row.Price_Real, row.CurrencyType == CurrencyType::HellPoint || row.ItemID == 1))
                return;
            if (SessionData* session = Session(); session && session->Shop) session->Shop->PurchaseShopItem(row, WithClose(onSucceed));
        });
    } else if (info.DailyShopData) {
        button->SetButtonEvent([this, row = *info.DailyShopData, onSucceed] {
            // Slot 1 skips the currency check, as PayType 0 does for ordinary shop rows.
            if (row.Slot != 1 && !CheckCurrency(row.CurrencyType, row.Price_Real, row.CurrencyType == CurrencyType::HellPoint))
                return;
            if (SessionData* session = Session(); session && session->Shop) session->Shop->PurchaseDailyShopItem(row, WithClose(onSucceed));
        });
    } else if (info.WeeklyShopData) {
        button->SetButtonEvent([this, row = *info.WeeklyShopData, onSucceed] {
            if (!CheckCurrency(row.CurrencyType, row.Price_Real, row.CurrencyType == CurrencyType::HellPoint)) return;
            if (SessionData* session = Session(); session && session->Shop) session->Shop->PurchaseWeeklyShopItem(row, WithClose(onSucceed));
        });
    }
}
