/*
 * Fills the shop's groups of boxes from the session's id lists: each id is looked up in its table,
 * turned into a display and handed to a box. The monthly and weekly bundles fetch boxes as they
 * need them and hide the surplus, while the daily and ad bundles use the boxes already placed and
 * ignore ids beyond them. Those two share a countdown, which they stop before reading the list and
 * start again after filling the boxes, so an empty list leaves it stopped. The season pass box
 * reads the battle pass progress instead of an id list.
 */
#include "client/Lobby/Screen/Shop/ShopBundles.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Popup/PopupBase.h"
#include "client/System/Strings.h"
#include "client/System/TimeFormatter.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/ShopStructure.h"
#include "platform/base/Log.h"
#include "tables/ItemTables.h"
#include "tables/MissionTables.h"
#include "tables/Tables.h"

using namespace ShopCommon;

namespace {

// Null when there is no session or it holds no shop, so callers test the result. The pointer
// doesn't own the shop; callers fetch it anew for each call instead of keeping it.
SessionData::ShopStructure* Shop() {
    SessionData* session = Session();
    return session != nullptr ? session->Shop.get() : nullptr;
}

// Rewrites the list in place, so that a cloned bundle refers to its own boxes and not to those of
// the object it was copied from.
template <typename T>
void RemapList(const engine::CloneMap& map, std::vector<engine::Ref<T>>& list) {
    for (auto& r : list) r = map.Remap(r);
}

// Appends a box to the list, so later calls find and reuse it by index. On failure the list stays
// as it was; callers that loop until the list is long enough must therefore leave on null, or the
// loop would never end.
template <typename T>
T* Create(std::vector<engine::Ref<T>>& list, engine::GameObject& parent) {
    T* box = InstancePool::FetchUnmanaged<T>(T::ResourcePath, &parent);
    if (box == nullptr) {
        rk::Log::Error("[ShopBundles] no box prefab at {}", T::ResourcePath);
        return nullptr;
    }
    box->GetGameObject().SetActive(true);
    list.emplace_back(box);
    return box;
}

}  // namespace

// ---- monthly -------------------------------------------------------------------------------------------

void ItemBundleMonthly::OnCloned(const engine::CloneMap& map) {
    RemapList(map, ItemBoxProducts);
    RemapList(map, ItemBoxPackages);
}

// Works in two passes: the first resolves the ids and counts packages and products, the second
// fills the boxes. The counts must be complete before boxes are fetched or the surplus is hidden.
// With no shop or an empty list no box is touched.
void ItemBundleMonthly::SetMonthlyShop() {
    SessionData::ShopStructure* shop = Shop();
    if (shop == nullptr || shop->MonthlyShopID.empty()) return;
    const auto& table = Tables::Shop();
    const auto& items = Tables::Item();
    // Keeps the row and the package decision together, so that counting and filling can't
    // disagree. The row pointer is borrowed from the table.
    struct Entry {
        const ShopTableRow* row;
        bool package;
    };
    std::vector<Entry> entries;
    std::size_t packages = 0, products = 0;
    for (const std::int32_t id : shop->MonthlyShopID) {
        const ShopTableRow* row = nullptr;
        // An id without a row is logged and enters neither count, so it takes up no box.
        if (!table || !table->TryGetByShopID(id, row) || row == nullptr) {
            rk::Log::Error("Unable to find matching shop data for ID: {0}", id);
            continue;
        }
        const ItemTableRow* item = items ? (*items)[row->ItemID] : nullptr;
        // An id whose item row is missing counts as a product.
        const bool package = item != nullptr && std::string_view(item->DisplayRef) == "Package";
        entries.push_back({row, package});
        (package ? packages : products) += 1;
    }
    // The lists only grow: boxes from earlier calls are reused, and just the shortfall is fetched.
    while (ItemBoxPackages.size() < packages)
        if (Create(ItemBoxPackages, GetGameObject()) == nullptr) return;
    while (ItemBoxProducts.size() < products)
        if (Create(ItemBoxProducts, GetGameObject()) == nullptr) return;
    std::size_t package = 0, product = 0;
    for (const Entry& e : entries) {
        const auto display = DisplayOfShopItem(e.row->ItemID, e.row->Amount, "ItemBundleMonthly.SetMonthlyShop");
        // Each kind has its own running index. For package, product, package the positions are 0,
        // 0 and 1. The index advances before the display check, so an entry without a display
        // doesn't shift those after it.
        const std::size_t at = e.package ? package++ : product++;
        if (!display) continue;
        if (e.package) {
            if (ItemBoxPackage* box = ItemBoxPackages[at].Get()) {
                box->GetGameObject().SetActive(true);
                box->SetShopData(*e.row, display, true);
            }
        } else if (ItemBoxProduct* box = ItemBoxProducts[at].Get()) {
            box->GetGameObject().SetActive(true);
            box->SetShopData(*e.row, display, true);
        }
    }
    // Hides boxes left from a longer list but keeps them for reuse. With four package boxes and
    // two packages, indices 2 and 3 are hidden.
    for (std::size_t i = packages; i < ItemBoxPackages.size(); ++i) Show(ItemBoxPackages[i], false);
    for (std::size_t i = products; i < ItemBoxProducts.size(); ++i) Show(ItemBoxProducts[i], false);
}

// ---- weekly --------------------------------------------------------------------------------------------

void ItemBundleWeekly::OnCloned(const engine::CloneMap& map) { RemapList(map, ItemBoxProducts); }

// Position i in the id list belongs to box i, so an id without a row still holds its place, unlike
// in the monthly bundle.
void ItemBundleWeekly::SetWeeklyShop() {
    SessionData::ShopStructure* shop = Shop();
    if (shop == nullptr || shop->WeeklyShopID.empty()) return;
    const auto& ids = shop->WeeklyShopID;
    while (ItemBoxProducts.size() < ids.size())
        if (Create(ItemBoxProducts, GetGameObject()) == nullptr) return;
    const auto& table = Tables::WeeklyShop();
    // Runs over the boxes and not the ids, so one loop both fills and hides. With five boxes and
    // three ids, boxes 3 and 4 are switched off.
    for (std::size_t i = 0; i < ItemBoxProducts.size(); ++i) {
        ItemBoxProduct* box = ItemBoxProducts[i].Get();
        if (box == nullptr) continue;
        if (i >= ids.size()) {
            box->GetGameObject().SetActive(false);
            continue;
        }
        const WeeklyShopTableRow* row = table ? table->GetByWeeklyShopID(ids[i]) : nullptr;
        const auto display = row != nullptr ? DisplayOfShopItem(row->ItemID, row->Amount, "ItemBundleWeekly.SetWeeklyShop") : nullptr;
        if (!display) continue;
        box->GetGameObject().SetActive(true);
        box->SetWeeklyShopData(*row, display);
    }
}

// ---- the daily reset countdown -------------------------------------------------------------------------

void ShopDailyCountdown::OnCloned(const engine::CloneMap& map) {
    TimerObj = map.Remap(TimerObj);
    TimerText = map.Remap(TimerText);
}

// Ticks once at once, so the text is right without waiting a second. The colour is reset first
// because an ended countdown leaves its own. If the object is inactive no routine starts, but
// running_ stays true and OnEnable starts it later.
void ShopDailyCountdown::StartCountdown() {
    countdown_.Stop();
    if (engine::Text* t = TimerText.Get()) t->SetColor(engine::Color::White());
    running_ = Tick();
    if (running_ && GetGameObject().ActiveInHierarchy()) countdown_ = StartRoutine(Countdown(), "dailyReset");
}

// Clears running_ as well, which keeps OnEnable from bringing the countdown back. OnDisable stops
// only the routine and leaves the flag, so a hidden bundle resumes when shown.
void ShopDailyCountdown::StopCountdown() {
    countdown_.Stop();
    running_ = false;
}

void ShopDailyCountdown::OnEnable() {
    // The IsRunning check prevents a second routine beside one that is already ticking.
    if (running_ && !countdown_.IsRunning()) countdown_ = StartRoutine(Countdown(), "dailyReset");
}

// Computes the time from the clock on each call instead of subtracting a second, so late frames or
// time spent hidden add no error. Half a second before midnight, remaining is 0.5: the ended text
// appears and the result is false. Two hours before, it is 7200 and the countdown goes on.
bool ShopDailyCountdown::Tick() {
    const std::int64_t now = NowTicks();
    const double remaining = SecondsUntil(NextMidnightTicks(now), now);
    if (remaining < 1) {
        if (engine::Text* t = TimerText.Get()) {
            t->SetText(Strings::Get("Shop_Desc_Limit"));
            t->SetColor(Unavailable());
        }
        return false;
    }
    SetText(TimerText, TimeFormatter::GetRemainingTimeString(remaining, false));
    return true;
}

engine::Routine ShopDailyCountdown::Countdown() {
    // Waits before the first tick because StartCountdown has already made one. Storing the result
    // in running_ also tells OnEnable not to restart a countdown that has ended.
    do {
        co_await engine::WaitForSeconds(1);
    } while ((running_ = Tick()));
}

// ---- daily ---------------------------------------------------------------------------------------------

void ItemBundleDaily::OnCloned(const engine::CloneMap& map) {
    // This override replaces the base method, so the timer references are remapped only through
    // this explicit call.
    ShopDailyCountdown::OnCloned(map);
    SaleTagObj = map.Remap(SaleTagObj);
    RefreshDisableObj = map.Remap(RefreshDisableObj);
    TodayFreeProductObj = map.Remap(TodayFreeProductObj);
    RemapList(map, DailyProductObjList);
    RefreshButton = map.Remap(RefreshButton);
}

void ItemBundleDaily::OnCreate() {
    if (engine::Button* b = RefreshButton.Get()) {
        // The handler keeps a Ref and checks it at each press rather than capturing this, so a
        // press does nothing once the bundle can no longer be resolved.
        const engine::Ref<ItemBundleDaily> self(this);
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (ItemBundleDaily* bundle = self.Get()) bundle->OnClickRefreshButton();
        });
    }
    Show(TimerObj, true);
    Show(SaleTagObj, false);
}

// The first id is the free slot and the rest are paid. Four ids fill the free box and product
// boxes 0 to 2.
void ItemBundleDaily::SetDailyShop() {
    StopCountdown();
    SessionData::ShopStructure* shop = Shop();
    if (shop == nullptr || shop->DailyShopID.empty()) return;
    const auto& ids = shop->DailyShopID;
    const auto& table = Tables::DailyShop();
    if (const DailyShopTableRow* free = table ? table->GetByDailyShopID(ids.front()) : nullptr)
        if (ItemBoxToday* box = TodayFreeProductObj.Get()) box->SetShopData(*free, RemainCount(shop->DailyShopHistory, ids.front()) > 0);
    for (std::size_t i = 1; i < ids.size(); ++i) {
        // The paid list starts at id 1, so its box index is one lower. With three boxes, i = 4
        // gives 3, which is past the end, and that id is logged and skipped.
        if (i - 1 >= DailyProductObjList.size()) {
            rk::Log::Warning("[ItemBundleDaily.SetDailyShop] daily id {} has no box ({} placed); ignored", ids[i], DailyProductObjList.size());
            continue;
        }
        ItemBoxProduct* box = DailyProductObjList[i - 1].Get();
        const DailyShopTableRow* row = table ? table->GetByDailyShopID(ids[i]) : nullptr;
        const auto display = row != nullptr ? DisplayOfShopItem(row->ItemID, row->Amount, "ItemBundleDaily.SetDailyShop") : nullptr;
        if (box == nullptr || !display) continue;
        box->GetGameObject().SetActive(true);
        box->SetDailyShopData(*row, display);
    }
    StartCountdown();
    // Covers the refresh button's state as of this rebuild; the press checks the count again for
    // itself.
    Show(RefreshDisableObj, !shop->HasRemainRefreshCount());
}

void ItemBundleDaily::OnClickRefreshButton() {
    SessionData* session = Session();
    // Read from the session at the time of the press, since the count may have changed after the
    // bundle was filled.
    if (session == nullptr || !session->Shop || !session->Shop->HasRemainRefreshCount()) {
        Toast("UI_Shop_Refresh_NoRemain");
        return;
    }
    // Season 0 is passed on when there is no battle pass or no current progression.
    const std::int32_t season =
        session->BattlePass && session->BattlePass->CurrentSeasonProgression ? session->BattlePass->CurrentSeasonProgression->SeasonIndex : 0;
    PopupBase* popup = LobbyPages::OpenPopup(ShopPopupPaths::ShopRefresh);
    // The popup is reached through its interface, so this code needs no concrete popup type. The
    // warning is for a popup that opened but lacks the interface; a null popup ends here without
    // one.
    if (auto* refresh = dynamic_cast<IShopRefreshPopup*>(popup))
        refresh->SetData(rk::proto::Timestamp{NowTicks(), rk::proto::TimeKind::Utc}, season);
    else if (popup != nullptr)
        rk::Log::Warning("[ItemBundleDaily.OnClickRefreshButton] the popup at {} takes no refresh", ShopPopupPaths::ShopRefresh);
}

// ---- ad ------------------------------------------------------------------------------------------------

void ItemBundleAd::OnCloned(const engine::CloneMap& map) {
    ShopDailyCountdown::OnCloned(map);
    RemapList(map, AdProductObjList);
}

void ItemBundleAd::OnCreate() { Show(TimerObj, true); }

// There is no free slot here, so id i goes straight to box i. The flag given to each box says
// whether its ad can still be used, judged by the count remaining in the history.
void ItemBundleAd::SetAdShop() {
    StopCountdown();
    SessionData::ShopStructure* shop = Shop();
    if (shop == nullptr || shop->AdsShopID.empty()) return;
    const auto& table = Tables::AdShop();
    const auto& ids = shop->AdsShopID;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i >= AdProductObjList.size()) {
            rk::Log::Warning("[ItemBundleAd.SetAdShop] ad id {} has no box ({} placed); ignored", ids[i], AdProductObjList.size());
            continue;
        }
        const AdShopTableRow* row = table ? table->GetByAdShopID(ids[i]) : nullptr;
        ItemBoxToday* box = AdProductObjList[i].Get();
        if (row == nullptr || box == nullptr) continue;
        box->SetShopData(*row, RemainCount(shop->AdsShopHistory, ids[i]) > 0);
    }
    StartCountdown();
}

// ---- season pass box -----------------------------------------------------------------------------------

void ItemSeasonPackage::OnCloned(const engine::CloneMap& map) {
    ShopPurchaseButton = map.Remap(ShopPurchaseButton);
    ItemGoodsImage = map.Remap(ItemGoodsImage);
    TitleText = map.Remap(TitleText);
    DescriptionText = map.Remap(DescriptionText);
    ContentsText = map.Remap(ContentsText);
    Tag1 = map.Remap(Tag1);
    Tag2 = map.Remap(Tag2);
}

void ItemSeasonPackage::Setup() {
    if (engine::Button* b = ShopPurchaseButton.Get()) {
        b->GetGameObject().SetActive(true);
        DravoUIExtensions::SetListener(b->onClick, [] { LobbyPages::OpenPopup(ShopPopupPaths::PremiumPassActive); });
    }
    SessionData* session = Session();
    const SeasonTableRow* season = session != nullptr && session->BattlePass ? session->BattlePass->CurrentSeason() : nullptr;
    // Without a current season the picture is set from null, while the texts below are filled all
    // the same.
    SetPicture(ItemGoodsImage.Get(), season != nullptr ? SpritesPicture(std::string(season->Pass_Shop)) : nullptr);
    SetText(TitleText, Strings::Get("RakmoarPass_UI_RakmoarPass"));
    SetText(DescriptionText, Strings::Get("RakmoorPass_Shop_Desc"));
    SetText(ContentsText, Strings::Get("RakmoorPass_Shop_Desc_Reward"));
    // The conditional yields a temporary optional, and the const reference keeps it alive to the
    // end of the method. Without progress, both premium flags below are false.
    const auto& progress = session != nullptr && session->BattlePass ? session->BattlePass->CurrentSeasonProgression : std::nullopt;
    const bool premium1 = progress && progress->IsOpenPremium1;
    const bool premium2 = progress && progress->IsOpenPremium2;
    // At most one tag shows: Tag1 until the first premium is open, then Tag2 until the second is,
    // and neither once both are open.
    Show(Tag1, !premium1);
    Show(Tag2, premium1 && !premium2);
}
