// The shop: tabs, histories, refreshes, offers, queries, popups and the purchase replies.
#include <gtest/gtest.h>

#include "client/User/PilotStructure.h"
#include "client/User/ShopStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "tables/ItemTables.h"

namespace usertest {
namespace {

using Shop = SessionData::ShopStructure;

// The default PayType of 2 stands for a product that is not free; the test of free products sets
// it to 0.
ShopTableRow Row(int id, int type, int featured = 0, int item = 0) {
    ShopTableRow r;
    r.ShopID = id;
    r.Type = type;
    r.FeaturedType = featured;
    r.ItemID = item;
    r.PayType = 2;
    return r;
}
// The map is made present before the loop, so an empty list gives a history with no entries, which
// is not the same as no history. Entries go in as listed, and the tests of DailyShopID depend on
// that order.
ShopInfo Counts(std::initializer_list<std::pair<const std::int32_t, std::int32_t>> counts) {
    ShopInfo info;
    auto& map = rk::proto::EnsurePresent(info.remainShopPurchaseCount);
    for (const auto& [id, n] : counts) map.Insert(id, n);
    return info;
}

class Shops : public LobbyFixture {
protected:
    // The base class has already built the session when this member is initialised, so the
    // reference can be bound here.
    Shop& shop = *session->Shop;
    // A null result from GetShopDatasByCategory is read as a tab without rows.
    std::vector<std::int32_t> Ids(Shop::ShopCategoryType tab) const {
        std::vector<std::int32_t> ids;
        if (const auto* rows = shop.GetShopDatasByCategory(tab))
            for (const auto& r : *rows) ids.push_back(r.ShopID);
        return ids;
    }
};

TEST_F(Shops, TabsAreBuiltOnceFromTheTable) {
    // Home takes the rows with a featured type, 2 and 5, and row 2 also appears under Skin. In
    // Goods the type 8 rows 1 and 4 come before the type 1 rows 3 and 6, each pair in table order.
    Load<ShopTable>({Row(1, 8), Row(2, 6, 1), Row(3, 1), Row(4, 8), Row(5, 2, 2), Row(6, 1)});
    Dispatch(Login());
    EXPECT_EQ(Ids(Shop::ShopCategoryType::Home), (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(Ids(Shop::ShopCategoryType::Skin), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(Ids(Shop::ShopCategoryType::Goods), (std::vector<std::int32_t>{1, 4, 3, 6}));  // boxes came first
    // The second login finds a different table, but the tabs are already filled and row 9 does not
    // show up.
    Load<ShopTable>({Row(9, 1)});
    Dispatch(Login());
    EXPECT_EQ(Ids(Shop::ShopCategoryType::Goods), (std::vector<std::int32_t>{1, 4, 3, 6}));
}

TEST_F(Shops, HistoriesRefreshesAndCounts) {
    EXPECT_EQ(shop.GetProductBuyCount(1), 0);  // before the first snapshot
    C2G::LoginRes login = Login();
    login.playerInfo->shopInfo = Counts({{1, 3}});
    // The ids are expected in the order sent, 30, 10, 20, and 20 stays listed although nothing
    // remains of it.
    login.playerInfo->dailyShopInfo = Counts({{30, 1}, {10, 1}, {20, 0}});
    rk::proto::EnsurePresent(login.playerInfo->dailyShopRefreshInfo).refreshCount = 2;
    login.hasNewConditionalShop = true;
    Dispatch(login);
    EXPECT_EQ(shop.DailyShopID, (std::vector<std::int32_t>{30, 10, 20}));
    EXPECT_EQ(shop.GetProductBuyCount(1), 3);
    EXPECT_EQ(shop.GetProductBuyCount(2), 0);
    EXPECT_TRUE(shop.HasRemainRefreshCount());
    EXPECT_TRUE(shop.HasNewConditionShop);

    C2G::LoginRes failed;  // a failed login still sets the offer flag
    failed.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    Dispatch(failed);
    EXPECT_FALSE(shop.HasNewConditionShop);
    EXPECT_EQ(shop.GetProductBuyCount(1), 3);

    C2G::RefreshChangeSig change;
    // The push replaces the daily list as a whole. It has no refresh record, so the stored count
    // of 2 stays, and unlike the daily refresh push below it does not rebuild the shop.
    change.dailyShopInfo = Counts({{40, 1}});
    Dispatch(change);
    EXPECT_EQ(shop.DailyShopID, (std::vector<std::int32_t>{40}));
    EXPECT_EQ(shop.ShopRefreshCountByGold, 2);
    EXPECT_EQ(popups->shopRebuilds, 0);
    C2G::RefreshDailyShopSig daily;
    daily.dailyShopInfo = Counts({{50, 1}});
    rk::proto::EnsurePresent(daily.dailyShopRefreshInfo).refreshPremiumCount = 1;
    daily.dailyShopRefreshInfo->refreshCount = 2;
    Dispatch(daily);
    EXPECT_FALSE(shop.HasRemainRefreshCount());
    EXPECT_EQ(popups->shopRebuilds, 1);
}

TEST_F(Shops, RefreshCounts) {
    // The counts are refreshes already used. None is left at gold 2 with premium 1, but one below
    // on either side is enough for another.
    const std::vector<std::tuple<int, int, bool>> cases{{2, 1, false}, {2, 0, true}, {1, 1, true}};
    for (const auto& [gold, premium, want] : cases) {
        shop.ShopRefreshCountByGold = static_cast<std::uint8_t>(gold);
        shop.ShopRefreshCountByRPassPremium = static_cast<std::uint8_t>(premium);
        EXPECT_EQ(shop.HasRemainRefreshCount(), want) << gold << " " << premium;
    }
}

TEST_F(Shops, DoubleBonusBits) {
    ShopTableRow row = Row(1, 1);
    row.BitGroup = 4;
    // The index runs across groups of 64 bits, so only its remainder counts within the group: 70 -
    // 64 = 6.
    row.BitIndex = 70;  // bit 6
    EXPECT_TRUE(shop.IsDoubleBonusItem(row));  // no such group
    // A set bit means that the bonus is used up. With only bit 6 set, index 70 loses the bonus and
    // index 63 keeps it.
    shop.ShopProductBitGroup[4] = std::int64_t{1} << 6;
    EXPECT_FALSE(shop.IsDoubleBonusItem(row));
    row.BitIndex = 63;
    EXPECT_TRUE(shop.IsDoubleBonusItem(row));
    // The smallest 64-bit value has only bit 63 set, the sign bit, so the last index of a group is
    // tested with a negative number.
    shop.ShopProductBitGroup[4] = std::numeric_limits<std::int64_t>::min();
    EXPECT_FALSE(shop.IsDoubleBonusItem(row));
}

TEST_F(Shops, OffersAndPackages) {
    // The end is given in seconds from the device's present: 100 is still open, 0 ends right now
    // and -1 is just over.
    auto offer = [&](int id, std::int64_t endSeconds, bool bought = false) {
        C2G::PConditionalShopInfo o;
        o.shopMasterID = id;
        o.isPurchased = bought;
        o.endDateTime = DeviceTime(endSeconds);
        return o;
    };
    C2G::TriggerConditionalShopSig trigger;
    trigger.conditionalShopInfos = std::vector<std::optional<C2G::PConditionalShopInfo>>{
        offer(7, 100), offer(3, 100), offer(5, 0), offer(9, -1), offer(4, 500, true), offer(3, 100)};
    Dispatch(trigger);
    std::vector<std::int32_t> listed;
    for (const auto& o : shop.GetFilterdConditionalShopInfos()) listed.push_back(o.shopMasterID);
    // Offer 9 has ended and 4 is bought, so both drop out, while 5 is kept because it ends exactly
    // now. Offers ending at 100 come before it, and equal ends go by id.
    EXPECT_EQ(listed, (std::vector<std::int32_t>{3, 3, 7, 5}));  // a re-sent offer is held twice
    // The notice is set when an offer arrives, even for 9, which the filtered list leaves out.
    EXPECT_TRUE(Prefs::HasNewNotice(NewNoticeType::ConditionalShopItem, 9));

    auto package = [](int id, bool bought) {
        C2G::PConditionalInAppPackageInfo p;
        p.shopMasterID = id;
        p.isPurchased = bought;
        return p;
    };
    shop.ConditionalPackages = {package(9, false), package(2, false)};
    shop.ConditionalPackageDisplayed.insert(9);
    C2G::UpdateConditionalInAppPackageSig update;
    // Id 9 is already held and is updated in its place at index 0. Id 5 is new and goes to the
    // end, after 2, which makes three packages.
    update.addOrUpdateInfos = std::vector<std::optional<C2G::PConditionalInAppPackageInfo>>{package(5, false), package(9, true)};
    Dispatch(update);
    ASSERT_EQ(shop.ConditionalPackages.size(), 3u);
    EXPECT_EQ(shop.ConditionalPackages[0].shopMasterID, 9);
    EXPECT_TRUE(shop.ConditionalPackages[0].isPurchased);
    EXPECT_EQ(shop.ConditionalPackages[2].shopMasterID, 5);
    Dispatch(Login());
    EXPECT_TRUE(shop.ConditionalPackageDisplayed.contains(9));  // survives snapshots

    // A conditional purchase removes the first held entry of each listed id.
    shop.ConditionalShopInfos = std::vector<C2G::PConditionalShopInfo>{offer(3, 100), offer(3, 100), offer(7, 100)};
    C2G::PurchaseConditionalShopItemRes bought;
    // The held ids are 3, 3, 7. Listing 3 removes one of the two, and 8 matches nothing, so two
    // entries remain.
    bought.conditionalShopInfos = std::vector<std::optional<C2G::PConditionalShopInfo>>{offer(3, 0), offer(8, 0)};
    bool succeeded = false;
    // The reply handler is called directly, with no request sent, so its effects can be checked on
    // the next line.
    shop.OnPurchaseConditionalReply([&] { succeeded = true; }, bought);
    EXPECT_EQ(shop.ConditionalShopInfos->size(), 2u);
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(popups->shopRebuilds, 0);
}

TEST_F(Shops, HomeTabFreeProduct) {
    // The display record is looked up under the referenced id: the item row 108 stands for it.
    ItemTableRow pilotItem;
    pilotItem.ID = 108, pilotItem.DisplayRef = "Pilot", pilotItem.DisplayRefID = 108;
    Load<ItemTable>({pilotItem});
    struct Case {
        int type, item;
        bool owned;
        bool want;
    };
    // The two types read ownership in opposite ways: type 10 counts only for an owned pilot and
    // type 2 only for one that is not owned.
    const std::vector<Case> cases{{10, 108, true, true}, {10, 108, false, false}, {2, 108, false, true}, {2, 108, true, false}};
    for (const Case& c : cases) {
        ShopTableRow row = Row(70, c.type, 1, c.item);
        row.PayType = 0;
        row.Amount = 1;
        row.StartDate = rk::tables::DateTime(DeviceTime(-10).ticks, rk::tables::DateTimeKind::Utc);
        row.EndDate = rk::tables::DateTime(DeviceTime(0).ticks, rk::tables::DateTimeKind::Utc);  // the end is included
        // The tabs are built only while they are empty. Without this clear, LoadShopDatas would
        // keep the row of the previous case.
        shop.ShopDatas.clear();
        Load<ShopTable>({row});
        shop.LoadShopDatas();
        shop.ShopHistory = Counts({{70, 1}});
        // The session is shared by the cases, so a pilot added by an earlier one has to be removed
        // first.
        session->Pilot->Entries.clear();
        if (c.owned) session->Pilot->Entries.push_back(PilotData(108));
        EXPECT_EQ(shop.HasHomeTabFreeProduct(), c.want) << c.type << " " << c.owned;
    }
    shop.ShopHistory = Counts({});  // a free product without a count never counts
    EXPECT_FALSE(shop.HasHomeTabFreeProduct());
    // A referenced id without the rows of a display record does not count (and does not throw).
    ItemTableRow orphan;
    orphan.ID = 108, orphan.DisplayRef = "Pilot", orphan.DisplayRefID = 999;
    Load<ItemTable>({orphan});
    shop.ShopHistory = Counts({{70, 1}});
    EXPECT_FALSE(shop.HasHomeTabFreeProduct());
}

TEST_F(Shops, PopupsByKind) {
    ItemTableRow frame, pilot;
    frame.ID = 1, frame.DisplayRef = "Frame";
    pilot.ID = 2, pilot.DisplayRef = "Pilot", pilot.DisplayRefID = 108;
    Load<ItemTable>({frame, pilot});
    ShopTableRow unlimited = Row(5, 1);
    shop.ShowShopPopup(unlimited);
    ASSERT_EQ(popups->purchases.size(), 1u);
    EXPECT_EQ(popups->purchases[0].kind, PurchasePopupKind::Item);
    // No history mentions product 5, and a product without a limit is shown with a remaining count
    // of 1.
    EXPECT_EQ(popups->purchases[0].info.RemainCount, 1);
    shop.ShowShopPopup(Row(6, 9));  // a package opens nothing
    DailyShopTableRow daily;
    daily.DailyShopID = 30;
    daily.ItemID = 1;
    shop.ShowDailyShopPopup(daily);  // a frame: kind -1
    // The count is still one after both calls above, so neither the package nor the frame opened a
    // popup.
    EXPECT_EQ(popups->purchases.size(), 1u);

    // A unit popup opens after the model routine: two frames later.
    WeeklyShopTableRow weekly;
    weekly.WeeklyShopID = 40;
    weekly.ItemID = 2;
    shop.WeeklyShopHistory = Counts({{40, 2}});
    shop.ShowWeeklyShopPopup(weekly);
    EXPECT_EQ(popups->purchases.size(), 1u);
    // Three steps cover the two frames with one to spare. The check just before shows that nothing
    // opened during the call itself.
    for (int i = 0; i < 3; ++i) eng.Step(0.02);
    ASSERT_EQ(popups->purchases.size(), 2u);
    EXPECT_EQ(popups->purchases[1].kind, PurchasePopupKind::Unit);
    EXPECT_EQ(popups->purchases[1].info.Type, 2);
    EXPECT_EQ(popups->purchases[1].info.RemainCount, 2);
    EXPECT_EQ(popups->purchases[1].info.PayType, 2);
}

TEST_F(Shops, CataloguePurchaseReplies) {
    shop.ShopHistory = Counts({{1, 2}});
    std::vector<int> seen;
    // The count is read inside the callback, which reveals the order: the callback still sees 2,
    // and the reply's count of 1 is stored afterwards.
    auto onSucceed = [&] { seen.push_back(shop.GetProductBuyCount(1)); };
    C2G::PurchaseShopItemRes ok;
    ok.shopInfo = Counts({{1, 1}});
    // The reward entry is what leads to the single popup expected below.
    rk::proto::EnsurePresent(ok.finalDeltas).Insert(1, RewardDeltas{});
    shop.OnPurchaseShopItemReply(1, onSucceed, ok);
    EXPECT_EQ(seen, (std::vector<int>{2}));  // the old count
    EXPECT_EQ(shop.GetProductBuyCount(1), 1);
    EXPECT_EQ(popups->shopRebuilds, 1);
    EXPECT_EQ(popups->popups.size(), 1u);
    // This reply has no shop record, so there is no count to store for product 2 and it still
    // reads as 0.
    C2G::PurchaseShopItemRes unlimited;
    shop.OnPurchaseShopItemReply(2, onSucceed, unlimited);
    EXPECT_EQ(shop.GetProductBuyCount(2), 0);  // logged, unchanged

    struct Case {
        MsgErrorCode code;
        std::vector<std::string> toasts;
        int closed, commons, rebuilds, count;
    };
    // Sold out sets the count to 0 and rebuilds the shop. A closed sales period only closes the
    // popup, and other codes open the common popup; in both of these the count stays at 1.
    const std::vector<Case> cases{
        {MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_LIMIT, {"System_Shop_Fail_Already"}, 0, 0, 1, 0},
        {MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_PERIOD, {"System_Shop_Fail_Common"}, 1, 0, 0, 1},
        {MsgErrorCode::ClientErrorSendTimeout, {}, 0, 1, 0, 1},
    };
    for (const Case& c : cases) {
        shop.ShopHistory = Counts({{1, 1}});
        *popups = RecordingPopups{};
        C2G::PurchaseShopItemRes res;
        res.errorCode = c.code;
        // The value 5 appears in none of the expected counts, so a failed reply whose record was
        // applied would be noticed.
        res.shopInfo = Counts({{1, 5}});
        shop.OnPurchaseShopItemReply(1, onSucceed, res);
        EXPECT_EQ(ToastTexts(), c.toasts);
        EXPECT_EQ(popups->closedPopups, c.closed);
        EXPECT_EQ(popups->commons.size(), static_cast<std::size_t>(c.commons));
        EXPECT_EQ(popups->shopRebuilds, c.rebuilds);
        EXPECT_EQ(shop.GetProductBuyCount(1), c.count);
    }
    // The recorder is renewed at the start of each case, so index 0 belongs to the last one, the
    // timeout. Its text is the name of the error code.
    EXPECT_EQ(popups->commons[0].text, "ClientErrorSendTimeout");
}

TEST_F(Shops, WindowPurchaseReplies) {
    shop.DailyShopHistory = Counts({{30, 1}});
    shop.DailyShopID = {30};
    C2G::PurchaseDailyShopItemRes period;
    period.errorCode = MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_PERIOD;
    // Here the same error leaves the buy popup open, whereas the catalogue purchase closes it and
    // shows a toast.
    shop.OnPurchaseDailyShopItemReply(30, {}, period);
    EXPECT_EQ(popups->closedPopups, 0);  // the buy popup stays; the error popup shows
    EXPECT_EQ(popups->commons.size(), 1u);
    C2G::PurchaseDailyShopItemRes soldOut;
    soldOut.errorCode = MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_LIMIT;
    // Product 31 was not held before. It enters the id list along with its zero count, so the list
    // and the history keep naming the same products.
    shop.OnPurchaseDailyShopItemReply(31, {}, soldOut);  // the entry is added at 0
    EXPECT_EQ(shop.DailyShopID, (std::vector<std::int32_t>{30, 31}));
    C2G::PurchaseDailyShopItemRes lacking;  // success without the id: the held count stays
    // The empty callback goes with a successful reply here, so the handler has to accept having
    // nothing to call.
    shop.OnPurchaseDailyShopItemReply(30, {}, lacking);
    EXPECT_EQ(shop.DailyShopHistory->remainShopPurchaseCount->At(30), 1);
    C2G::PurchaseWeeklyShopItemRes weekly;
    // No weekly history existed before this reply. The id list is filled from it, and 40 is listed
    // even though none remain.
    weekly.weeklyShopInfo = Counts({{40, 0}});
    shop.OnPurchaseWeeklyShopItemReply(40, {}, weekly);
    EXPECT_EQ(shop.WeeklyShopID, (std::vector<std::int32_t>{40}));
}

}  // namespace
}  // namespace usertest
