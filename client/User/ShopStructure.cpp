/*
 * Keeps the account's shop state in step with the server and carries purchases from popup to
 * reply. A login or reconnect snapshot replaces the held state, and later signals replace one shop
 * window or add to the offers and packages. The queries combine that state with the static tables
 * and the session clock. Popup methods turn a table row into one purchase record, which picks the
 * popup kind. Purchase methods send a blocking request, and the matching reply handler plays the
 * rewards, runs the caller's callback and then corrects the held state. Handlers that ask for a
 * screen rebuild do so last, after the new state is in place.
 */
#include "client/User/ShopStructure.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Prefs.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/Paths.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/TimeStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Routine.h"
#include "protocol/records/RecordAccess.h"
#include "tables/AllTables.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

namespace {

using Counts = rk::proto::WireMap<std::int32_t, std::int32_t>;

// An absent history and an absent map inside it both read as an empty map, so lookups need no
// presence check. The result can refer into the argument, so it must not outlive it.
const Counts& CountsOf(const std::optional<ShopInfo>& history) { return OrDefault(OrDefault(history).remainShopPurchaseCount); }

// Lists the ids in the map's own iteration order. HasFreeDailyShopProduct depends on that order,
// because it looks at the first id.
std::vector<std::int32_t> KeysOf(const std::optional<ShopInfo>& history) {
    std::vector<std::int32_t> ids;
    for (const auto& [id, count] : CountsOf(history)) ids.push_back(id);
    return ids;
}

// Creates the history and its map when they are absent, so a count can be stored before any
// snapshot came. This may add a key, so a caller that also keeps an id list has to derive it again
// with KeysOf.
void SetCount(std::optional<ShopInfo>& history, std::int32_t id, std::int32_t count) {
    rk::proto::EnsurePresent(rk::proto::EnsurePresent(history).remainShopPurchaseCount).Set(id, count);
}

// Drops the empty entries of a received list and keeps the order of the rest; an absent list gives
// an empty vector. ApplySnapshot checks presence itself where absent and empty must stay distinct.
template <typename T>
std::vector<T> Present(const std::optional<std::vector<std::optional<T>>>& list) {
    std::vector<T> out;
    for (const auto& e : OrDefault(list))
        if (e) out.push_back(*e);
    return out;
}

// Null means either that the item table is not loaded or that it has no row for the id; callers
// treat both alike.
const ItemTableRow* ItemRow(std::int32_t itemId) {
    const auto& table = Tables::Item();
    return table ? (*table)[itemId] : nullptr;
}

// A display record of the pair; an id without the rows it needs has none (the lookup throws).
bool HasDisplayRecord(std::int32_t id, std::int64_t amount) {
    // Turning the exception into false lets HasHomeTabFreeProduct skip one bad row and go on
    // scanning. Exceptions of other kinds still reach the caller.
    try {
        return Utilities::Item::ItemUIDisplayData::Get(id, amount) != nullptr;
    } catch (const std::out_of_range& e) {
        rk::Log::Warning("[SessionData.Shop.HasHomeTabFreeProduct] no display record: {}", e.what());
        return false;
    }
}

void Rebuild() { AccountPopups().RebuildShopScreen(); }

void Toast(std::string_view key) {
    AccountPopups().ShowToast(Strings::Get(key), SessionData::ShopStructure::ToastSeconds, false);
}

// Loads and pools the scene object the popup will show, then opens the popup.
engine::Routine ModelRoutine(std::optional<std::string> path, PurchasePopupKind kind, ShopPurchaseInfo info,
                             std::function<void()> onSucceed) {
    // The parameters are taken by value because the coroutine goes on after its caller has
    // returned; references to the caller's row or callback would dangle.
    co_await engine::NextFrame();
    // Without a path nothing is loaded, yet the popup still opens. A fetched object is released at
    // once, which leaves it with the pool for the popup to fetch.
    if (path)
        if (engine::GameObject* model = InstancePool::Fetch(*path, InstancePool::Category::Outgame)) InstancePool::Release(model);
    co_await engine::NextFrame();
    AccountPopups().ShowPurchasePopup(kind, info, std::move(onSucceed));
}

}  // namespace

// Reads the clock of the Time structure, so the date checks here share one time source. The ticks
// are UTC and compare directly with UtcTicks() of the table and message dates.
std::int64_t SessionData::ShopStructure::NowTicks() const { return Session().Time->UtcNowTicks(); }

// --- catalogue and queries -------------------------------------------------------------------

void SessionData::ShopStructure::LoadShopDatas() {
    // The catalogue is built from static tables, so a filled one is kept across snapshots. If the
    // table was missing, the map stays empty and the next snapshot tries again.
    if (!ShopDatas.empty()) return;
    const auto& table = Tables::Shop();
    if (!table) return;
    std::vector<ShopTableRow> home;
    // The map below sorts by type number, so the order in which types first appear in the table is
    // recorded separately.
    std::vector<std::int32_t> typeOrder;
    std::map<std::int32_t, std::vector<ShopTableRow>> byType;
    for (const ShopTableRow& row : table->Rows()) {
        // A featured row goes to Home and is also grouped by its type, so one product can appear
        // in two tabs.
        if (row.FeaturedType >= 1) home.push_back(row);
        auto [it, added] = byType.try_emplace(row.Type);
        if (added) typeOrder.push_back(row.Type);
        it->second.push_back(row);
    }
    if (!home.empty()) ShopDatas[ShopCategoryType::Home] = std::move(home);
    for (std::int32_t type : typeOrder) {
        std::vector<ShopTableRow>& rows = byType[type];
        // Currency and Box share the Goods tab, grouped by type. With table rows of types 8, 1, 8,
        // Goods holds both type 8 rows first and then the type 1 row. Types other than these and
        // Skin get no tab of their own and show up only if featured.
        if (type == static_cast<std::int32_t>(TableType::Currency) || type == static_cast<std::int32_t>(TableType::Box)) {
            auto& goods = ShopDatas[ShopCategoryType::Goods];
            goods.insert(goods.end(), rows.begin(), rows.end());
        } else if (type == static_cast<std::int32_t>(TableType::Skin)) {
            ShopDatas[ShopCategoryType::Skin] = rows;
        }
    }
}

// Null means the category got no rows. The pointer refers into ShopDatas, so it holds only while
// that entry stays in the map.
const std::vector<ShopTableRow>* SessionData::ShopStructure::GetShopDatasByCategory(ShopCategoryType category) const {
    auto it = ShopDatas.find(category);
    return it == ShopDatas.end() ? nullptr : &it->second;
}

// Works as an existence check: the result is the row's own ItemID if some shop row carries it,
// otherwise 0, also when the table is not loaded.
std::int32_t SessionData::ShopStructure::GetItemIdByShopData(const ShopTableRow& row) {
    const auto& table = Tables::Shop();
    if (!table) return 0;
    for (const ShopTableRow& r : table->Rows())
        if (r.ItemID == row.ItemID) return r.ItemID;
    return 0;
}

// The number is the count of purchases still left, not of those made. An id without an entry gives
// 0, the same as a sold-out one, so callers that care about unlimited products check BuyLimitCount
// first, as ShowShopPopup does.
std::int32_t SessionData::ShopStructure::GetProductBuyCount(std::int32_t shopId) const {
    if (!ShopHistory) return 0;
    const std::int32_t* count = CountsOf(ShopHistory).Find(shopId);
    return count ? *count : 0;
}

bool SessionData::ShopStructure::HasRemainRefreshCount() const {
    // The counters hold refreshes already used, and either kind being left is enough. With 2 of 2
    // gold refreshes and 0 of 1 premium refreshes used, the result is true.
    return ShopRefreshCountByGold < ShopRefreshMaxCountByGold || ShopRefreshCountByRPassPremium < ShopRefreshMaxCountByRPassPremium;
}

bool SessionData::ShopStructure::HasFreeDailyShopProduct() const {
    // The first id of the daily history stands for the free product. It must have a table row and
    // a remaining count above zero; later ids are not examined.
    if (DailyShopID.empty()) return false;
    const auto& table = Tables::DailyShop();
    if (!table || table->GetByDailyShopID(DailyShopID.front()) == nullptr) return false;
    const std::int32_t* count = CountsOf(DailyShopHistory).Find(DailyShopID.front());
    return count && *count > 0;
}

bool SessionData::ShopStructure::HasHomeTabFreeProduct() const {
    const std::vector<ShopTableRow>* home = GetShopDatasByCategory(ShopCategoryType::Home);
    if (home == nullptr) return false;
    const std::int64_t now = NowTicks();
    for (const ShopTableRow& row : *home) {
        // The scan looks for one visible row with PayType 0 that the player can still claim. Each
        // test below rules a row out, and the first row to pass them all ends the search.
        if (row.PayType != 0 || row.Hidden) continue;
        const ItemTableRow* item = ItemRow(GetItemIdByShopData(row));
        if (item == nullptr || !HasDisplayRecord(item->DisplayRefID, row.Amount)) continue;
        const std::int32_t ref = item->DisplayRefID;
        // A power shot is offered only for a pilot the player has, so ownership is required here.
        // For the other types, owning the pilot or robot with this reference rules the row out.
        if (row.Type == static_cast<std::int32_t>(TableType::PowerShot)) {
            if (!Session().Pilot->Exists(ref)) continue;
        } else if (Session().Pilot->Exists(ref) || Session().Robot->Exists(ref)) {
            continue;
        }
        const ItemStructure& items = *Session().Item;
        EmoticonStructure::EmoticonInfo emoticon;
        // Skins, frames, kill markers and emoticons already owned do not count as claimable. The
        // emoticon record is filled only to satisfy the lookup; its contents are not used.
        if (items.HasSkin(ref) || items.HasFrame(ref) || items.HasKillmarker(ref) || Session().Emoticon->TryGet(ref, emoticon)) continue;
        // Both ends of the sale period are inclusive: a row is still on sale at exactly its start
        // tick and its end tick.
        if (row.StartDate.UtcTicks() > now || now > row.EndDate.UtcTicks()) continue;
        // A product without an entry in the history reads as 0 and is skipped, so a free row
        // counts only once the server has sent a positive remaining count for it.
        if (GetProductBuyCount(row.ShopID) <= 0) continue;
        return true;
    }
    return false;
}

bool SessionData::ShopStructure::HasDoubleBonusItem(const std::vector<ShopTableRow>& rows) const {
    return std::any_of(rows.begin(), rows.end(),
                       [this](const ShopTableRow& row) { return !row.Hidden && row.PayType == 1 && IsDoubleBonusItem(row); });
}

// A clear bit means the bonus is still available, and so does a group the server has not sent.
// With group bits 5 (binary 101), BitIndex 1 gives true and BitIndex 2 gives false.
bool SessionData::ShopStructure::IsDoubleBonusItem(const ShopTableRow& row) const {
    auto it = ShopProductBitGroup.find(row.BitGroup);
    if (it == ShopProductBitGroup.end()) return true;
    // The cast makes the shift fill with zeros even when the stored signed value is negative. The
    // mask keeps the shift within 0 to 63, since shifting a 64-bit value by 64 or more is
    // undefined; an index of 65 reads bit 1.
    return ((static_cast<std::uint64_t>(it->second) >> (static_cast<std::uint32_t>(row.BitIndex) & 63u)) & 1u) == 0;
}

std::vector<C2G::PConditionalShopInfo> SessionData::ShopStructure::GetFilterdConditionalShopInfos() const {
    std::vector<C2G::PConditionalShopInfo> out;
    const std::int64_t now = NowTicks();
    // Purchased and expired offers are left out of the copy but remain in the held list. An offer
    // ending at exactly the current tick is still included.
    for (const C2G::PConditionalShopInfo& info : OrDefault(ConditionalShopInfos))
        if (!info.isPurchased && info.endDateTime.UtcTicks() >= now) out.push_back(info);
    std::stable_sort(out.begin(), out.end(), [](const C2G::PConditionalShopInfo& a, const C2G::PConditionalShopInfo& b) {
        // Ends are compared in whole seconds, latest first, with the lower id first on a tie.
        // Offers ending at 100.9 s (id 7) and 100.2 s (id 3) both fall in second 100, so id 3
        // comes first.
        const std::int64_t sa = a.endDateTime.UtcTicks() / rk::proto::Timestamp::TicksPerSecond;
        const std::int64_t sb = b.endDateTime.UtcTicks() / rk::proto::Timestamp::TicksPerSecond;
        if (sa != sb) return sa > sb;
        return a.shopMasterID < b.shopMasterID;
    });
    return out;
}

// The history and its id list change together here. A null refresh pointer keeps the current
// refresh counters, while a pointer to an absent record sets them from a default one.
void SessionData::ShopStructure::SetDaily(const std::optional<ShopInfo>& history, const std::optional<DailyShopRefreshInfo>* refresh) {
    DailyShopHistory = history;
    DailyShopID = KeysOf(DailyShopHistory);
    if (refresh != nullptr) {
        const DailyShopRefreshInfo& counts = OrDefault(*refresh);
        ShopRefreshCountByGold = counts.refreshCount;
        ShopRefreshCountByRPassPremium = counts.refreshPremiumCount;
    }
}

void SessionData::ShopStructure::RefreshDailyShopItem(const C2G::RefreshDailyShopItemRes& reply) {
    SetDaily(reply.dailyShopInfo, &reply.dailyShopRefreshInfo);
    Rebuild();
}

// --- popups ----------------------------------------------------------------------------------

std::int32_t SessionData::ShopStructure::TypeOfDisplayRef(std::string_view ref) {
    // The numbers select the case in ShowPurchasePopup. A reference not listed gives -1, for which
    // no popup opens.
    if (ref == "Currency") return 1;
    if (ref == "Pilot") return 2;
    if (ref == "Robot") return 3;
    if (ref == "Skin") return 6;
    if (ref == "Package") return 8;
    if (ref == "PowerShot") return 10;
    if (ref == "RobotPart") return 11;
    return -1;
}

void SessionData::ShopStructure::ShowShopPopup(const ShopTableRow& row, OnSucceed onSucceed) {
    PurchaseInfo info;
    info.ShopData = row;
    info.ItemId = row.ItemID;
    info.Amount = row.Amount;
    info.Type = row.Type;
    info.PayType = row.PayType;
    info.BuyLimitCount = row.BuyLimitCount;
    info.StartDate = row.StartDate;
    info.EndDate = row.EndDate;
    info.CurrencyThumnail = row.Thumbnail;
    // A BuyLimitCount of 0 marks a product without a limit; it gets 1 so that it does not look
    // sold out. A limited product shows its held count, which is 0 when the server sent none.
    info.RemainCount = row.BuyLimitCount != 0 ? GetProductBuyCount(row.ShopID) : 1;
    ShowPurchasePopup(info, std::move(onSucceed));
}

void SessionData::ShopStructure::ShowDailyShopPopup(const DailyShopTableRow& row, OnSucceed onSucceed) {
    PurchaseInfo info;
    info.DailyShopData = row;
    info.ItemId = row.ItemID;
    info.Amount = row.Amount;
    info.PayType = 2;
    const std::int32_t* count = CountsOf(DailyShopHistory).Find(row.DailyShopID);
    info.RemainCount = count ? *count : 0;
    const ItemTableRow* item = ItemRow(row.ItemID);
    // Daily rows take their popup type from the item's DisplayRef, unlike regular shop rows, which
    // supply Type themselves. A missing item row gives -1, and then ShowPurchasePopup returns
    // without opening anything or calling onSucceed.
    info.Type = item ? TypeOfDisplayRef(item->DisplayRef) : -1;
    ShowPurchasePopup(info, std::move(onSucceed));
}

void SessionData::ShopStructure::ShowWeeklyShopPopup(const WeeklyShopTableRow& row, OnSucceed onSucceed) {
    PurchaseInfo info;
    info.WeeklyShopData = row;
    info.ItemId = row.ItemID;
    info.Amount = row.Amount;
    info.PayType = 2;
    // The remaining count comes from the weekly history, and an id missing there shows 0. The rest
    // follows the same path as a daily product.
    const std::int32_t* count = CountsOf(WeeklyShopHistory).Find(row.WeeklyShopID);
    info.RemainCount = count ? *count : 0;
    const ItemTableRow* item = ItemRow(row.ItemID);
    info.Type = item ? TypeOfDisplayRef(item->DisplayRef) : -1;
    ShowPurchasePopup(info, std::move(onSucceed));
}

void SessionData::ShopStructure::ShowPurchasePopup(const PurchaseInfo& info, OnSucceed onSucceed) {
    switch (info.Type) {
        case 1: case 4: case 5: case 8: case 10: case 11:
            AccountPopups().ShowPurchasePopup(PurchasePopupKind::Item, info, std::move(onSucceed));
            return;
        case 2: case 3:
            // Pilots and robots need their model loaded first, so the popup opens later from the
            // routine and not before this call returns. The 0 sits where the skin case passes a
            // skin id.
            TransparentLoading::Process(ModelRoutine(Paths::UnitOutgame(info.ItemId, 0), PurchasePopupKind::Unit, info, std::move(onSucceed)));
            return;
        case 6: {
            const auto& skins = Tables::Skin();
            // A skin's model path needs the unit it belongs to, which only the skin table gives.
            // Without that row the path is empty, and the popup opens with nothing preloaded.
            const SkinTableRow* skin = skins ? (*skins)[info.ItemId] : nullptr;
            std::optional<std::string> path = skin ? Paths::UnitOutgame(skin->UnitId, info.ItemId) : std::nullopt;
            TransparentLoading::Process(ModelRoutine(std::move(path), PurchasePopupKind::Skin, info, std::move(onSucceed)));
            return;
        }
        case 7:
            TransparentLoading::Process(ModelRoutine(Paths::KillMarker(info.ItemId), PurchasePopupKind::Skin, info, std::move(onSucceed)));
            return;
        default:
            return;  // packages and kinds without a popup
    }
}

// --- purchases -------------------------------------------------------------------------------

namespace {
// Sends the request and hands the reply to onReply together with the structure. The weak pointer
// keeps a pending request from extending the structure's life; if the structure is gone when the
// reply comes, the reply is dropped. Without a network manager nothing is sent and onSucceed is
// never called.
template <typename Res, typename Req, typename S, typename F>
void Blocking(const std::shared_ptr<S>& self, const Req& req, F onReply) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    std::weak_ptr<S> weak = self;
    NetworkManagerExtensions::SendWithBlocking<Res>(*net, req, [weak, onReply = std::move(onReply)](const Res& res) {
        if (auto s = weak.lock()) onReply(*s, res);
    });
}
}  // namespace

void SessionData::ShopStructure::ShowErrorPopup(MsgErrorCode code) const {
    AccountPopups().ShowCommonPopup(Strings::Get("Error_Popup_Title"), std::string(rk::EnumToString(code)));
}

void SessionData::ShopStructure::PurchaseShopItem(const ShopTableRow& row, OnSucceed onSucceed) {
    // The reply lambda copies the id, because the row reference may no longer be valid when the
    // answer arrives.
    C2G::PurchaseShopItemReq req;
    req.shopMasterID = row.ShopID;
    Blocking<C2G::PurchaseShopItemRes>(Self<ShopStructure>(), req,
                                       [id = row.ShopID, onSucceed = std::move(onSucceed)](ShopStructure& s, const C2G::PurchaseShopItemRes& res) {
                                           s.OnPurchaseShopItemReply(id, onSucceed, res);
                                       });
}

void SessionData::ShopStructure::OnPurchaseShopItemReply(std::int32_t shopId, const OnSucceed& onSucceed,
                                                         const C2G::PurchaseShopItemRes& res) {
    switch (res.errorCode) {
        case MsgErrorCode::Success: break;
        case MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_LIMIT:
            Toast("System_Shop_Fail_Already");
            // The sold-out reply sets the count to 0 only if it lists this id. An id it does not
            // list is left alone, so no count is invented for a product that is not counted.
            if (ShopHistory && CountsOf(res.shopInfo).Contains(shopId)) SetCount(ShopHistory, shopId, 0);
            Rebuild();
            return;
        case MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_PERIOD:
            AccountPopups().CloseLastPopup();
            Toast("System_Shop_Fail_Common");
            return;
        default:
            ShowErrorPopup(res.errorCode);
            return;
    }
    // Rewards and the callback come before the count update, so a callback that reads
    // GetProductBuyCount still sees the number from before this purchase.
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
    if (onSucceed) onSucceed();
    if (ShopHistory) {
        // Only the bought product's count is merged; the other held counts stay. A reply without
        // the id is taken as a product with no purchase limit and is merely logged.
        if (const std::int32_t* count = CountsOf(res.shopInfo).Find(shopId))
            SetCount(ShopHistory, shopId, *count);
        else
            rk::Log::Info("무제한 구매 아이템 : {}", shopId);
    }
    Rebuild();
}

// Shared reply handling of the ad, daily and weekly shops. The history and ids arguments must
// belong to the same shop, since the list is derived again from the history after each change.
void SessionData::ShopStructure::OnWindowReply(std::string_view shop, std::optional<ShopInfo>& history, std::vector<std::int32_t>& ids,
                                               std::int32_t id, const std::optional<ShopInfo>& replyHistory,
                                               const RewardDeltaMap& finalDeltas, MsgErrorCode code, const OnSucceed& onSucceed) {
    if (code == MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_LIMIT) {
        Toast("System_Shop_Fail_Already");
        // Sold out according to the server, so the count becomes 0 whatever was held. This can add
        // the id or even create the history, hence the new id list.
        SetCount(history, id, 0);
        ids = KeysOf(history);
        Rebuild();
        return;
    }
    if (code != MsgErrorCode::Success) {
        ShowErrorPopup(code);
        return;
    }
    ItemStructure::PlayRewardReceivingSequence(finalDeltas);
    if (onSucceed) onSucceed();
    // With held counts {11: 1, 12: 3} and a reply giving 2 for id 12, the history becomes {11: 1,
    // 12: 2}. The other counts in the reply are ignored.
    if (const std::int32_t* count = CountsOf(replyHistory).Find(id)) {
        SetCount(history, id, *count);
        ids = KeysOf(history);
    } else {
        rk::Log::Warning("[SessionData.Shop] the {} purchase reply lacks the count of id {}; the held count stays", shop, id);
    }
    Rebuild();
}

void SessionData::ShopStructure::PurchaseAdsShopItem(const AdShopTableRow& row, OnSucceed onSucceed) {
    C2G::PurchaseAdsShopItemReq req;
    req.adsShopID = row.AdShopID;
    Blocking<C2G::PurchaseAdsShopItemRes>(Self<ShopStructure>(), req,
                                          [id = row.AdShopID, onSucceed = std::move(onSucceed)](ShopStructure& s, const C2G::PurchaseAdsShopItemRes& res) {
                                              s.OnPurchaseAdsShopItemReply(id, onSucceed, res);
                                          });
}

void SessionData::ShopStructure::OnPurchaseAdsShopItemReply(std::int32_t id, const OnSucceed& onSucceed, const C2G::PurchaseAdsShopItemRes& res) {
    OnWindowReply("ad shop", AdsShopHistory, AdsShopID, id, res.adsShopInfo, OrDefault(res.finalDeltas), res.errorCode, onSucceed);
}

void SessionData::ShopStructure::PurchaseDailyShopItem(const DailyShopTableRow& row, OnSucceed onSucceed) {
    C2G::PurchaseDailyShopItemReq req;
    req.dailyShopID = row.DailyShopID;
    Blocking<C2G::PurchaseDailyShopItemRes>(Self<ShopStructure>(), req,
                                            [id = row.DailyShopID, onSucceed = std::move(onSucceed)](ShopStructure& s, const C2G::PurchaseDailyShopItemRes& res) {
                                                s.OnPurchaseDailyShopItemReply(id, onSucceed, res);
                                            });
}

void SessionData::ShopStructure::OnPurchaseDailyShopItemReply(std::int32_t id, const OnSucceed& onSucceed,
                                                              const C2G::PurchaseDailyShopItemRes& res) {
    OnWindowReply("daily shop", DailyShopHistory, DailyShopID, id, res.dailyShopInfo, OrDefault(res.finalDeltas), res.errorCode, onSucceed);
}

void SessionData::ShopStructure::PurchaseWeeklyShopItem(const WeeklyShopTableRow& row, OnSucceed onSucceed) {
    C2G::PurchaseWeeklyShopItemReq req;
    req.weeklyShopID = row.WeeklyShopID;
    Blocking<C2G::PurchaseWeeklyShopItemRes>(Self<ShopStructure>(), req,
                                             [id = row.WeeklyShopID, onSucceed = std::move(onSucceed)](ShopStructure& s, const C2G::PurchaseWeeklyShopItemRes& res) {
                                                 s.OnPurchaseWeeklyShopItemReply(id, onSucceed, res);
                                             });
}

void SessionData::ShopStructure::OnPurchaseWeeklyShopItemReply(std::int32_t id, const OnSucceed& onSucceed,
                                                               const C2G::PurchaseWeeklyShopItemRes& res) {
    OnWindowReply("weekly shop", WeeklyShopHistory, WeeklyShopID, id, res.weeklyShopInfo, OrDefault(res.finalDeltas), res.errorCode, onSucceed);
}

void SessionData::ShopStructure::PurchaseConditionalShopItem(const ConditionalShopTableRow& row, OnSucceed onSucceed) {
    C2G::PurchaseConditionalShopItemReq req;
    req.shopMasterID = row.ConditionalShopID;
    Blocking<C2G::PurchaseConditionalShopItemRes>(Self<ShopStructure>(), req,
                                                  [onSucceed = std::move(onSucceed)](ShopStructure& s, const C2G::PurchaseConditionalShopItemRes& res) {
                                                      s.OnPurchaseConditionalReply(onSucceed, res);
                                                  });
}

void SessionData::ShopStructure::OnPurchaseConditionalReply(const OnSucceed& onSucceed, const C2G::PurchaseConditionalShopItemRes& res) {
    if (res.errorCode != MsgErrorCode::Success) {
        ShowErrorPopup(res.errorCode);
        return;
    }
    // Each bought offer removes the first held offer with the same id; ids that are not held are
    // skipped. An absent list stays absent.
    if (ConditionalShopInfos)
        for (const auto& bought : OrDefault(res.conditionalShopInfos)) {
            if (!bought) continue;
            auto& held = *ConditionalShopInfos;
            auto it = std::find_if(held.begin(), held.end(),
                                   [&](const C2G::PConditionalShopInfo& h) { return h.shopMasterID == bought->shopMasterID; });
            if (it != held.end()) held.erase(it);
        }
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
    if (onSucceed) onSucceed();
}

// --- messages --------------------------------------------------------------------------------

void SessionData::ShopStructure::OnInitialize() {
    // Follow deduces the message type from the handler's parameter. It also needs
    // shared_from_this, which works only once a shared_ptr owns the structure, so subscribing
    // cannot move into the constructor.
    Follow(&ShopStructure::OnLoginRes);
    Follow(&ShopStructure::OnReconnectRes);
    Follow(&ShopStructure::OnRefreshAdsShopSig);
    Follow(&ShopStructure::OnRefreshDailyShopSig);
    Follow(&ShopStructure::OnRefreshWeeklyShopSig);
    Follow(&ShopStructure::OnRefreshMonthlyShopSig);
    Follow(&ShopStructure::OnRefreshChangeSig);
    Follow(&ShopStructure::OnTriggerConditionalShopSig);
    Follow(&ShopStructure::OnUpdateConditionalInAppPackageSig);
}

// Replaces the held state as a whole; each id list is derived right after its history is assigned,
// so the two never disagree afterwards.
void SessionData::ShopStructure::ApplySnapshot(const PlayerInfo& info) {
    ShopHistory = info.shopInfo;
    AdsShopHistory = info.adsShopInfo;
    AdsShopID = KeysOf(AdsShopHistory);
    SetDaily(info.dailyShopInfo, &info.dailyShopRefreshInfo);
    WeeklyShopHistory = info.weeklyShopInfo;
    WeeklyShopID = KeysOf(WeeklyShopHistory);
    NextWeeklyRefreshDate = info.nextWeeklyRefreshDate;
    MonthlyShopHistory = info.monthlyShopInfo;
    MonthlyShopID = KeysOf(MonthlyShopHistory);
    NextMonthlyRefreshDate = info.nextMonthlyRefreshDate;
    // Absent and empty stay distinct for offers: no list in the snapshot leaves the optional
    // empty. Packages have no such distinction and become an empty vector.
    ConditionalShopInfos = info.conditionalShopInfos ? std::optional(Present(info.conditionalShopInfos)) : std::nullopt;
    ConditionalPackages = Present(info.conditionalPackageInfos);
    // The loop below writes only the groups in the snapshot, so without the clear, groups from an
    // earlier one would survive and still affect IsDoubleBonusItem.
    ShopProductBitGroup.clear();
    for (const auto& [group, bits] : OrDefault(info.shopProductBitGroup)) ShopProductBitGroup[group] = bits;
    LoadShopDatas();
}

void SessionData::ShopStructure::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo) ApplySnapshot(*res.playerInfo);
    // The flag is taken from the reply even when the login failed or carried no player record. A
    // reconnect leaves it as it was.
    HasNewConditionShop = res.hasNewConditionalShop;
}

void SessionData::ShopStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo) ApplySnapshot(*res.playerInfo);
}

void SessionData::ShopStructure::OnRefreshAdsShopSig(const C2G::RefreshAdsShopSig& sig) {
    AdsShopHistory = sig.adsShopInfo;
    AdsShopID = KeysOf(AdsShopHistory);
    Rebuild();
}

void SessionData::ShopStructure::OnRefreshDailyShopSig(const C2G::RefreshDailyShopSig& sig) {
    SetDaily(sig.dailyShopInfo, &sig.dailyShopRefreshInfo);
    Rebuild();
}

void SessionData::ShopStructure::OnRefreshWeeklyShopSig(const C2G::RefreshWeeklyShopSig& sig) {
    // History, id list and next refresh date are replaced as a set before the rebuild, so the
    // screen does not mix two weeks.
    WeeklyShopHistory = sig.weeklyShopInfo;
    WeeklyShopID = KeysOf(WeeklyShopHistory);
    NextWeeklyRefreshDate = sig.nextWeeklyRefreshDate;
    Rebuild();
}

void SessionData::ShopStructure::OnRefreshMonthlyShopSig(const C2G::RefreshMonthlyShopSig& sig) {
    MonthlyShopHistory = sig.monthlyShopInfo;
    MonthlyShopID = KeysOf(MonthlyShopHistory);
    NextMonthlyRefreshDate = sig.nextMonthlyRefreshDate;
    Rebuild();
}

// Passes null so that the refresh counters survive; this message brings only the products.
void SessionData::ShopStructure::OnRefreshChangeSig(const C2G::RefreshChangeSig& sig) { SetDaily(sig.dailyShopInfo, nullptr); }

void SessionData::ShopStructure::OnTriggerConditionalShopSig(const C2G::TriggerConditionalShopSig& sig) {
    std::vector<std::int32_t> ids;
    // The list becomes present even if the message carries no offers. New offers go to the end,
    // since GetFilterdConditionalShopInfos does the ordering for display.
    auto& held = rk::proto::EnsurePresent(ConditionalShopInfos);
    for (const auto& offer : OrDefault(sig.conditionalShopInfos)) {
        if (!offer) continue;
        held.push_back(*offer);
        ids.push_back(offer->shopMasterID);
    }
    if (!ids.empty()) Prefs::AddNewNotice(NewNoticeType::ConditionalShopItem, ids);
}

void SessionData::ShopStructure::OnUpdateConditionalInAppPackageSig(const C2G::UpdateConditionalInAppPackageSig& sig) {
    std::vector<C2G::PConditionalInAppPackageInfo> copy = Present(sig.addOrUpdateInfos);
    // A pushed package replaces the first held one of its id (the pushes taken from the last, so
    // the first push of an id is the one that stays); the others are appended in push order.
    // The held ids are indexed once, so the push costs its length, not length times held.
    std::unordered_map<std::int32_t, std::size_t> held;
    held.reserve(ConditionalPackages.size());
    // emplace ignores an id that is already indexed, so a duplicate held id keeps pointing at its
    // first position.
    for (std::size_t i = 0; i < ConditionalPackages.size(); ++i) held.emplace(ConditionalPackages[i].shopMasterID, i);
    std::vector<bool> replaced(copy.size(), false);
    // With id 5 held and pushes x(5), y(5), z(9), the walk skips z, writes y and then overwrites
    // it with x. Both are marked as replaced, so only z is appended.
    for (std::size_t i = copy.size(); i-- > 0;) {
        const auto it = held.find(copy[i].shopMasterID);
        if (it == held.end()) continue;
        ConditionalPackages[it->second] = copy[i];
        replaced[i] = true;
    }
    // A second, forward pass is needed because appending during the backward walk would reverse
    // the push order.
    for (std::size_t i = 0; i < copy.size(); ++i)
        if (!replaced[i]) ConditionalPackages.push_back(std::move(copy[i]));
}
