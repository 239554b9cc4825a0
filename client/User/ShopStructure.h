/*
 * Holds the shop state that the lobby and popups read, and declares the actions that change it.
 * Server messages arrive through the private handlers, which write the public fields; the queries
 * read those fields and leave them unchanged. A purchase runs from a row through a request to its
 * public reply handler, which updates the same fields.
 */
#pragma once
// The shop: the catalogue sorted into the three tabs, the remaining purchase counts of the
// regular, ad, daily, weekly and monthly shops, the daily-shop refresh counters, the triggered
// offers, the per-product bit sets, and the purchases with their popups. Histories are absent
// until the first snapshot; each id list is the key sequence of its history as received.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "client/User/AccountPopups.h"
#include "client/User/ItemStructure.h"
#include "client/User/SessionData.h"
#include "protocol/C2G/Login.h"
#include "protocol/C2G/Shop.h"
#include "tables/DateTime.h"
#include "tables/ShopTables.h"

class SessionData::ShopStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Shop"; }

    // Keys of ShopDatas. A featured product can be listed under Home and under its own tab as
    // well.
    enum class ShopCategoryType : std::int32_t { Home = 0, Skin = 1, Goods = 2 };
    // Values of the Type column in shop rows, compared by number in LoadShopDatas and
    // HasHomeTabFreeProduct.
    enum class TableType : std::int32_t {
        Currency = 1, Rakmoor = 2, Robot = 3, Frame = 4, Emoticon = 5, Skin = 6, Killmarker = 7, Box = 8,
        Package = 9, PowerShot = 10, RobotPart = 11,
    };
    using PurchaseInfo = ShopPurchaseInfo;
    using OnSucceed = std::function<void()>;

    // A tab without products has no entry, so look it up through GetShopDatasByCategory, which
    // returns null then.
    std::map<ShopCategoryType, std::vector<ShopTableRow>> ShopDatas;
    // Remaining purchases by shop id. Unlike the windowed shops below, it has no separate id list
    // to keep in step.
    std::optional<ShopInfo> ShopHistory;
    // Derived from the history below it. Code that changes the keys of that history must derive
    // this list again; the same holds for the daily, weekly and monthly pairs.
    std::vector<std::int32_t> AdsShopID;
    std::optional<ShopInfo> AdsShopHistory;
    std::vector<std::int32_t> DailyShopID;
    std::optional<ShopInfo> DailyShopHistory;
    std::vector<std::int32_t> WeeklyShopID;
    std::optional<ShopInfo> WeeklyShopHistory;
    rk::proto::Timestamp NextWeeklyRefreshDate;
    std::vector<std::int32_t> MonthlyShopID;
    std::optional<ShopInfo> MonthlyShopHistory;
    rk::proto::Timestamp NextMonthlyRefreshDate;
    // Can contain purchased or expired offers; GetFilterdConditionalShopInfos gives the ones to
    // show, already sorted.
    std::optional<std::vector<C2G::PConditionalShopInfo>> ConditionalShopInfos;
    std::vector<C2G::PConditionalInAppPackageInfo> ConditionalPackages;
    std::set<std::int32_t> ConditionalPackageDisplayed;  // written by the lobby only
    // Bit set per product group. A set bit at a product's BitIndex means its double bonus is gone;
    // a missing group means none is gone.
    std::map<std::int32_t, std::int64_t> ShopProductBitGroup;
    bool HasNewConditionShop = false;
    // Refreshes already used, not those left; HasRemainRefreshCount compares them with the maxima
    // below.
    std::uint8_t ShopRefreshCountByGold = 0;
    std::uint8_t ShopRefreshCountByRPassPremium = 0;
    static constexpr std::uint8_t ShopRefreshMaxCountByGold = 2;
    static constexpr std::uint8_t ShopRefreshMaxCountByRPassPremium = 1;
    static constexpr float ToastSeconds = 2.0f;

    // --- catalogue and queries ------------------------------------------------------------
    void LoadShopDatas();
    // The returned pointer refers into ShopDatas and is null for a tab without rows.
    const std::vector<ShopTableRow>* GetShopDatasByCategory(ShopCategoryType category) const;
    static std::int32_t GetItemIdByShopData(const ShopTableRow& row);
    std::int32_t GetProductBuyCount(std::int32_t shopId) const;
    bool HasRemainRefreshCount() const;
    bool HasFreeDailyShopProduct() const;
    bool HasHomeTabFreeProduct() const;
    bool HasDoubleBonusItem(const std::vector<ShopTableRow>& rows) const;
    // Tests the bonus bit alone; HasDoubleBonusItem adds the checks for hidden rows and pay type.
    bool IsDoubleBonusItem(const ShopTableRow& row) const;
    std::vector<C2G::PConditionalShopInfo> GetFilterdConditionalShopInfos() const;
    // Takes over the daily products and counters from a refresh reply and rebuilds the screen. It
    // does not look at an error code, so the caller has to pass a successful reply.
    void RefreshDailyShopItem(const C2G::RefreshDailyShopItemRes& reply);

    // --- popups ---------------------------------------------------------------------------
    void ShowShopPopup(const ShopTableRow& row, OnSucceed onSucceed = {});
    void ShowDailyShopPopup(const DailyShopTableRow& row, OnSucceed onSucceed = {});
    void ShowWeeklyShopPopup(const WeeklyShopTableRow& row, OnSucceed onSucceed = {});
    // The other popup methods end here. The record's Type decides the popup, and a type without
    // one does nothing.
    void ShowPurchasePopup(const PurchaseInfo& info, OnSucceed onSucceed = {});
    // The popup kind of an item's DisplayRef ("Currency" 1, "Pilot" 2, ...; -1 for the others).
    static std::int32_t TypeOfDisplayRef(std::string_view displayRef);

    // --- purchases (blocking) -------------------------------------------------------------
    void PurchaseShopItem(const ShopTableRow& row, OnSucceed onSucceed = {});
    void PurchaseAdsShopItem(const AdShopTableRow& row, OnSucceed onSucceed = {});
    void PurchaseDailyShopItem(const DailyShopTableRow& row, OnSucceed onSucceed = {});
    void PurchaseWeeklyShopItem(const WeeklyShopTableRow& row, OnSucceed onSucceed = {});
    void PurchaseConditionalShopItem(const ConditionalShopTableRow& row, OnSucceed onSucceed = {});
    // The reply handlers (public for the fuzz harness).
    void OnPurchaseShopItemReply(std::int32_t shopId, const OnSucceed& onSucceed, const C2G::PurchaseShopItemRes& res);
    void OnPurchaseAdsShopItemReply(std::int32_t adShopId, const OnSucceed& onSucceed, const C2G::PurchaseAdsShopItemRes& res);
    void OnPurchaseDailyShopItemReply(std::int32_t dailyShopId, const OnSucceed& onSucceed,
                                      const C2G::PurchaseDailyShopItemRes& res);
    void OnPurchaseWeeklyShopItemReply(std::int32_t weeklyShopId, const OnSucceed& onSucceed,
                                       const C2G::PurchaseWeeklyShopItemRes& res);
    // Takes no id, because the offers to remove are named in the reply itself.
    void OnPurchaseConditionalReply(const OnSucceed& onSucceed, const C2G::PurchaseConditionalShopItemRes& res);

protected:
    void OnInitialize() override;

private:
    void OnLoginRes(const C2G::LoginRes& res);
    void OnReconnectRes(const C2G::ReconnectRes& res);
    void ApplySnapshot(const PlayerInfo& info);
    void OnRefreshAdsShopSig(const C2G::RefreshAdsShopSig& sig);
    void OnRefreshDailyShopSig(const C2G::RefreshDailyShopSig& sig);
    void OnRefreshWeeklyShopSig(const C2G::RefreshWeeklyShopSig& sig);
    void OnRefreshMonthlyShopSig(const C2G::RefreshMonthlyShopSig& sig);
    void OnRefreshChangeSig(const C2G::RefreshChangeSig& sig);
    void OnTriggerConditionalShopSig(const C2G::TriggerConditionalShopSig& sig);
    void OnUpdateConditionalInAppPackageSig(const C2G::UpdateConditionalInAppPackageSig& sig);
    // A null refresh means the message carried no counters, so the held ones stay.
    void SetDaily(const std::optional<ShopInfo>& history, const std::optional<DailyShopRefreshInfo>* refresh);
    void ShowErrorPopup(MsgErrorCode code) const;
    // The shop argument is only for the log text; history and ids must be the pair of one shop.
    void OnWindowReply(std::string_view shop, std::optional<ShopInfo>& history, std::vector<std::int32_t>& ids, std::int32_t id,
                       const std::optional<ShopInfo>& replyHistory, const RewardDeltaMap& finalDeltas, MsgErrorCode code,
                       const OnSucceed& onSucceed);
    std::int64_t NowTicks() const;
};
