/*
 * Sells one package: SetData fills the popup from a shop row, wires the price button and, for a
 * sale window near its end, starts a countdown. The remaining purchases decide first whether the
 * package can be bought at all; if not, SetCurrencyButton closes the popup and the filling stops
 * there. The countdown runs as the routine named "period", which has to be stopped before another
 * row is shown and when the popup closes. Purchase callbacks hold a reference to the popup and
 * check it, since they may run after it has gone.
 */
#include "client/Lobby/Popup/PackageBuyPopup/PackageBuyPopup.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/User/CurrencyStructure.h"
#include "client/User/ShopStructure.h"
#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "tables/ItemTables.h"
#include "tables/Tables.h"

using namespace ShopCommon;

void PackageBuyPopup::OnCloned(const engine::CloneMap& map) {
    PackageContentPopup::OnCloned(map);
    DetailsViewButton = map.Remap(DetailsViewButton);
}

void PackageBuyPopup::OnCreate() {
    PackageContentPopup::OnCreate();
    if (engine::Button* b = DetailsViewButton.Get()) DravoUIExtensions::SetListener(b->onClick, [] {});
}

void PackageBuyPopup::OnClose() {
    PackageContentPopup::OnClose();
    StopRoutine("period");
    if (ModelRenderer* renderer = UnitModelRenderer.Get()) renderer->Release();
}

// The colour stays on the label, which is why SetData sets it back to white before starting a new
// countdown.
void PackageBuyPopup::ShowEnded() {
    if (engine::Text* t = TimerText.Get()) {
        t->SetText(Strings::Get("Shop_Desc_Limit"));
        t->SetColor(Unavailable());
    }
}

void PackageBuyPopup::SetData(const ShopTableRow& row, std::shared_ptr<const Display> display, std::function<void()> onSucceed) {
    IsPurchasePossible = true;
    ShopData = row;
    ItemInfoData = std::move(display);
    SetText(PopupTitle, Strings::Get("ButtonBuy"));
    for (auto* g : {&TimerObj, &CollectionObj, &BoxObj, &CurrencyObj, &PowerShotObj, &AlternatePointObj}) Show(*g, false);
    Show(DetailsViewButton, false);
    Show(CurrencyTooltip, false);
    ReleaseModel();
    // The reward lines of the former package are destroyed at once, and the list is emptied so
    // that it holds no references to them when BuildLines runs below.
    for (auto& line : PackageitemList)
        if (ShopPackageItemList* l = line.Get()) GetEngine().DestroyImmediate(&l->GetGameObject());
    PackageitemList.clear();
    StopRoutine("period");
    const auto& items = Tables::Item();
    const ItemTableRow* item = items ? (*items)[SessionData::ShopStructure::GetItemIdByShopData(row)] : nullptr;
    const auto package = item != nullptr ? DisplayOf(item->DisplayRefID, 1, "PackageBuyPopup.SetData") : nullptr;
    if (!package) {
        // Logs the display reference if the item row exists, otherwise the shop row's item id.
        rk::Log::Error("{0} 상품 정보가 없습니다.", item != nullptr ? item->DisplayRefID : row.ItemID);
        return;
    }
    Show(ItemBoxPackageObj, false);
    if (ItemInfoData && !ItemInfoData->ThumbnailPath.empty()) {
        Show(ItemBoxPackageObj, true);
        SetPicture(ItemBoxPackageImage.Get(), TablePicture(ItemInfoData->ThumbnailPath));
    }
    SetText(PackageName, Strings::Get(package->Name));
    Show(CurrencyButtonObj, true);
    // A limit below 1 means unlimited, so no counter is shown. With a limit of 3 and 2 purchases
    // left the text reads "2 / 3"; at 0 left the package counts as sold out, as it also does
    // without a session or shop.
    if (row.BuyLimitCount < 1) {
        Show(CountObj, false);
    } else {
        SessionData* session = Session();
        const std::int32_t left = session != nullptr && session->Shop ? session->Shop->GetProductBuyCount(row.ShopID) : 0;
        Show(CountObj, true);
        SetText(CountText, rk::net::Format("{0} / {1}", left, row.BuyLimitCount));
        if (left < 1) {
            IsPurchasePossible = false;
            Show(CurrencyButtonObj, false);
        }
    }
    // Must follow the count above, which settles IsPurchasePossible. On false the popup is already
    // closed, so neither lines nor a timer may be added.
    if (!SetCurrencyButton(CurrencyButtonObj.Get(), row, std::move(onSucceed))) return;
    BuildLines(item->RewardGroupID);
    const std::int64_t now = NowTicks();
    // A start date of zero ticks means no sale window; a window that ends further off than
    // LongWindowSeconds shows no timer either.
    if (row.StartDate.Ticks() == 0 || SecondsUntil(row.EndDate.UtcTicks(), now) > static_cast<double>(LongWindowSeconds)) return;
    Show(TimerObj, true);
    if (now > row.StartDate.UtcTicks() && now < row.EndDate.UtcTicks() && IsPurchasePossible) {
        if (engine::Text* t = TimerText.Get()) t->SetColor(engine::Color::White());
        StartRoutine(PeriodProductTimer(), "period");
    } else {
        ShowEnded();  // the price button keeps its action; the server answers a late buy
    }
}

bool PackageBuyPopup::SetCurrencyButton(CurrencyButton* button, const ShopTableRow& row, std::function<void()> onSucceed) {
    if (!IsPurchasePossible) {
        NotForSale();
        Close();
        return false;
    }
    if (button == nullptr) return true;
    button->Setup(&row);
    // The click action can outlive this call, so it takes copies of the row and the callback, and
    // a reference it can test instead of a bare pointer.
    const engine::Ref<PackageBuyPopup> self(this);
    button->SetButtonEvent([self, row, onSucceed] {
        PackageBuyPopup* popup = self.Get();
        if (popup == nullptr) return;
        SessionData* session = Session();
        if (session == nullptr || !session->Shop) return;
        // Pay type 0 skips the balance check; otherwise a missing currency model counts as too
        // little money.
        if (row.PayType != 0 && !(session->Currency && session->Currency->HasEnough(row.CurrencyType, row.Price_Real))) {
            if (row.CurrencyType == CurrencyType::HellPoint)
                Toast("Error_Shop_NotEnough");
            else
                popup->ShowCurrencyTooltip();
            return;
        }
        // onSucceed runs before the close, and also when the popup has gone in the meantime.
        session->Shop->PurchaseShopItem(row, [onSucceed, self] {
            if (onSucceed) onSucceed();
            if (PackageBuyPopup* p = self.Get()) p->Close();
        });
    });
    return true;
}

// Refreshes the text about once a second and ends when less than one second is left. Starting at
// 2.5 s it shows 2.5, then 1.5, then 0.5, where the loop breaks and ShowEnded replaces the text at
// once.
engine::Routine PackageBuyPopup::PeriodProductTimer() {
    const std::int64_t end = ShopData ? ShopData->EndDate.UtcTicks() : 0;
    while (true) {
        const double remaining = SecondsUntil(end, NowTicks());
        if (remaining <= static_cast<double>(LongWindowSeconds)) {
            SetText(TimerText, TimeFormatter::GetRemainingTimeString(remaining, false));
            Show(TimerObj, true);
        } else {
            Show(TimerObj, false);
        }
        if (remaining < 1) break;
        co_await engine::WaitForSeconds(1);
    }
    IsPurchasePossible = false;
    ShowEnded();
    // From here a tap only reports that the package is not for sale; the popup itself stays open.
    if (CurrencyButton* button = CurrencyButtonObj.Get()) button->SetButtonEvent([] { NotForSale(); });
}
