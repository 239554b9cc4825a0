// The shop page over the fake game server with the account model's shop structure: entering,
// the three tabs, the boxes and bundles the account's histories give, the free daily and the ad
// slots buying at once, the filter and the data the server may send wrong.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/Shop/ShopScreen.h"
#include "client/Lobby/ShopPopupInterfaces.h"
#include "client/Lobby/tests/ShopTestFixture.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/AdManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/TimeFormatter.h"
#include "client/User/ItemStructure.h"
#include "platform/engine/Resources.h"
#include "protocol/C2G/Matchmaking.h"
#include "tables/MissionTables.h"
#include "tables/UnitTables.h"

namespace shoptest {
namespace {

using TableType = SessionData::ShopStructure::TableType;

// A filter popup that records its set-up, so the page's choice can be played back.
class FakeFilterPopup : public PopupBase, public IFilterSelectPopup {
public:
    void SetFilterInfo(std::int32_t selected, std::function<void(std::int32_t)> onSucceed) override {
        opened = selected;
        report = std::move(onSucceed);
    }
    static inline std::int32_t opened = -1;
    static inline std::function<void(std::int32_t)> report;
};

class ShopScreenTest : public ShopTest {
protected:
    ShopScreenTest() {
        static const bool registered = [] {
            RegisterShopScreen();
            engine::RegisterPrefab(ShopPopupPaths::FilterSelect, [](engine::GameObject& root) {
                root.MakeRect();
                root.AddComponent<FakeFilterPopup>();
            });
            return true;
        }();
        (void)registered;
        FakeFilterPopup::opened = -1;
        Connect();
    }

    // Logs in with pilot 107 and robot 203 owned, skin 2042 owned, and the given histories.
    void LoginWith(const std::function<void(PlayerInfo&)>& fill) {
        C2G::LoginRes res = Login();
        PlayerInfo& info = *res.playerInfo;
        rk::proto::EnsurePresent(info.pilots).Insert(107, PilotRecord(107, 1, 0));
        rk::proto::EnsurePresent(info.robots).Insert(203, RobotRecord(203, 1, 0));
        rk::proto::EnsurePresent(info.skinMasterIDs).Insert(2042);
        fill(info);
        Dispatch(res);
    }
    ShopScreen* Enter(std::int32_t category = 0) {
        if (screen == nullptr) screen = InstancePool::Fetch<ShopScreen>(ShopScreen::ResourcePath, InstancePool::Category::Outgame);
        auto data = std::make_shared<ShopScreenData>();
        data->EnterCategoryType = category;
        screen->SetViewData(data);
        screen->OnEnter();
        Frames(1);
        return screen;
    }
    // A featured product, so that the Home tab has a list and its bundles are built.
    static ShopTableRow HomeRow() {
        ShopTableRow r = ShopRow(2000009, 108, 2);
        r.FeaturedType = 2;
        return r;
    }
    static std::size_t Shown(const std::vector<engine::Ref<ItemBoxProduct>>& boxes) {
        std::size_t n = 0;
        for (const auto& b : boxes) n += b && b->GetGameObject().ActiveSelf() ? 1 : 0;
        return n;
    }
    std::vector<std::int32_t> ShownShopIds(const std::vector<engine::Ref<ItemBoxProduct>>& boxes) const {
        std::vector<std::int32_t> ids;
        for (const auto& b : boxes)
            if (b && b->GetGameObject().ActiveSelf() && b->ShopData) ids.push_back(b->ShopData->ShopID);
        return ids;
    }

    ShopScreen* screen = nullptr;
};

// Home: the place report, the featured rows after their skip tests, the package's count and
// countdown, the bundles of the histories and the currency packs with their double bonus.
TEST_F(ShopScreenTest, HomeEntryShowsWhatTheHistoriesOffer) {
    ShopTableRow package = ShopRow(2000001, 3000001, static_cast<int>(TableType::Package));
    package.FeaturedType = 1;
    package.BuyLimitCount = 3;
    package.StartDate = At(-86400);
    package.EndDate = At(2 * 86400);
    ShopTableRow pilot = ShopRow(2000002, 108, 2);  // not owned: shown
    pilot.FeaturedType = 2;
    pilot.FeaturedNumber = 2;
    ShopTableRow owned = ShopRow(2000003, 107, 2);  // owned pilot: hidden
    owned.FeaturedType = 2;
    ShopTableRow shot = ShopRow(2000004, 5000107, 10, 20);  // power shot of an owned pilot: shown
    shot.FeaturedType = 2;
    shot.FeaturedNumber = 1;
    ShopTableRow emoticon = ShopRow(2000005, 5, 5);  // ends in 400 days: no countdown
    emoticon.FeaturedType = 2;
    emoticon.FeaturedNumber = 3;
    emoticon.StartDate = At(-10);
    emoticon.EndDate = At(400 * 86400);
    ShopTableRow frameIfOwned = ShopRow(2000006, 4100002, 4);  // only while pilot 108 is owned
    frameIfOwned.FeaturedType = 2;
    frameIfOwned.OwnedPilot = 1;
    frameIfOwned.OwnedPilotID = 108;
    ShopTableRow dia = ShopRow(2200001, 2, 1, 100);
    dia.PayType = 1;
    ShopTableRow gold = ShopRow(2200003, 1, 1, 1000);
    Load<ShopTable>({package, pilot, owned, shot, emoticon, frameIfOwned, dia, gold});
    DailyShopTableRow free;
    free.DailyShopID = 1;
    free.Slot = 1;
    free.Type = 1;
    free.ItemID = 1;
    free.Amount = 100;
    DailyShopTableRow paid = free;
    paid.DailyShopID = 2;
    paid.Slot = 2;
    paid.ItemID = 1082;
    paid.Type = 6;
    Load<DailyShopTable>({free, paid});
    WeeklyShopTableRow weekly;
    weekly.WeeklyShopID = 11;
    weekly.ItemID = 5000107;
    weekly.Type = 10;
    weekly.Amount = 30;
    WeeklyShopTableRow soldOut = weekly;
    soldOut.WeeklyShopID = 12;
    Load<WeeklyShopTable>({weekly, soldOut});
    LoginWith([&](PlayerInfo& info) {
        info.shopInfo = History({{2000001, 2}});
        info.dailyShopInfo = History({{1, 1}, {2, 0}});
        info.weeklyShopInfo = History({{11, 1}, {12, 0}});
        info.nextWeeklyRefreshDate = DeviceTime(3 * 86400);
    });
    Enter();
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::MoveSceneLocationReq>().size() == 1; }));
    EXPECT_EQ(Received<C2G::MoveSceneLocationReq>().front().locationType, LocationType::Shop);
    EXPECT_EQ(ShownShopIds(screen->ItemBoxHomeProductList), (std::vector<std::int32_t>{2000004, 2000002, 2000005}));
    ItemBoxProduct& shotBox = *screen->ItemBoxHomeProductList[0];
    EXPECT_EQ(shotBox.ShownViewer(), "PowerShotObj");
    EXPECT_EQ(shotBox.PowerShotText->GetText(), "+20");
    EXPECT_FALSE(screen->ItemBoxHomeProductList[2]->EndDateObj->ActiveSelf());  // 400 days away
    ASSERT_EQ(screen->ItemBoxHomePackageList.size(), 1u);
    ItemBoxPackage& box = *screen->ItemBoxHomePackageList[0];
    EXPECT_EQ(box.BuyLimitText->GetText(), "2 / 3");
    EXPECT_TRUE(box.EndDateObj->ActiveSelf());
    EXPECT_EQ(box.EndDateText->GetText(), TimeFormatter::GetRemainingTimeString(2 * 86400, false));
    Second();
    EXPECT_EQ(box.EndDateText->GetText(), TimeFormatter::GetRemainingTimeString(2 * 86400 - 1, false));
    // The daily bundle: the free slot, the sold-out paid one under its overlay; the weekly: the
    // sold-out offer hidden.
    ItemBundleDaily& daily = *screen->ItemBundleDailyObj;
    EXPECT_TRUE(daily.TodayFreeProductObj->IsPurchasePossible);
    EXPECT_TRUE(daily.TodayFreeProductObj->CurrencyButtonObj->IsFreeShown());
    EXPECT_TRUE(daily.DailyProductObjList[0]->NoPurchaseButton->ActiveSelf());
    EXPECT_EQ(Shown(screen->ItemBundleWeeklyObj->ItemBoxProducts), 1u);
    EXPECT_FALSE(screen->PassSection->ActiveSelf());  // no season: no pass box
    // The currency packs: the diamond pack with its double bonus, the gold pack in its own set.
    EXPECT_TRUE(screen->HomeDiaParent->ActiveSelf());
    ItemBoxCurrency& diaBox = *screen->HomeItemBoxCurrencyDiaObjList[0];
    EXPECT_EQ(diaBox.NameSubText->GetText(), "+100");
    EXPECT_TRUE(diaBox.DoubleBonusTagObj->ActiveSelf());
    EXPECT_TRUE(screen->HomeItemBoxCurrencyGoldObjList[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->HomeItemBoxCurrencyDiaObjList[1]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->HomeTabFreeButton->GetGameObject().ActiveSelf());
}

// The free daily slot buys with one tap; the reply reveals, counts and asks for the rebuild,
// after which the slot answers with the not-for-sale toast. An ad slot buys only after its ad.
TEST_F(ShopScreenTest, FreeDailyAndAdSlotsBuyAtOnce) {
    Load<ShopTable>({ShopRow(2200003, 1, 1, 1000), HomeRow()});
    DailyShopTableRow free;
    free.DailyShopID = 1;
    free.Slot = 1;
    free.Type = 1;
    free.ItemID = 1;
    free.Amount = 100;
    Load<DailyShopTable>({free});
    AdShopTableRow ad;
    ad.AdShopID = 1;
    ad.Type = 1;
    ad.ItemID = 2;
    ad.Amount = 50;
    ad.BuyLimitCount = 5;
    Load<AdShopTable>({ad});
    SessionManager::UseClock(std::make_shared<HeartBeater::ManualClock>());
    (void)SessionManager::Instance();  // the login reply authenticates the session, so the ad reports
    AdManager::SetAdShopSource([] { return AdManager::AdShop{{1}, {{1, 5}}}; });
    LoginWith([&](PlayerInfo& info) {
        info.dailyShopInfo = History({{1, 1}});
        info.adsShopInfo = History({{1, 5}});
    });
    C2G::PurchaseDailyShopItemRes bought;
    bought.dailyShopInfo = History({{1, 0}});
    server.ReplyTo(MsgType::CtoG_PurchaseDailyShopItemReq, bought);
    Enter();
    ItemBoxToday& slot = *screen->ItemBundleDailyObj->TodayFreeProductObj;
    slot.Press();
    ASSERT_TRUE(WaitSent<C2G::PurchaseDailyShopItemReq>(1));
    EXPECT_EQ(Received<C2G::PurchaseDailyShopItemReq>().front().dailyShopID, 1);
    ASSERT_TRUE(StepUntil([&] { return popups->shopRebuilds == 1; }));
    EXPECT_EQ(session->Shop->DailyShopHistory->remainShopPurchaseCount->Find(1) != nullptr, true);
    EXPECT_EQ(*session->Shop->DailyShopHistory->remainShopPurchaseCount->Find(1), 0);
    screen->UpdateShopScreen();
    EXPECT_FALSE(slot.IsPurchasePossible);
    EXPECT_TRUE(slot.NoPurchaseButton->ActiveSelf());
    slot.Press();
    Frames(2);
    EXPECT_EQ(Received<C2G::PurchaseDailyShopItemReq>().size(), 1u);
    EXPECT_EQ(Toasts().back(), "System_Shop_Fail_Common");

    ItemBoxToday& adBox = *screen->ItemBundleAdObj->AdProductObjList[0];
    EXPECT_EQ(adBox.LimitText->GetText(), "5/5");
    EXPECT_FALSE(adBox.CurrencyButtonObj->GetGameObject().ActiveSelf());
    adBox.Press();
    for (int i = 0; i < 2; ++i) Second();
    EXPECT_TRUE(Received<C2G::PurchaseAdsShopItemReq>().empty());  // the ad still plays
    ASSERT_TRUE(StepUntil([&] {
        eng.Step(0.5);
        return !Received<C2G::PurchaseAdsShopItemReq>().empty();
    }));
    EXPECT_EQ(Received<C2G::PurchaseAdsShopItemReq>().front().adsShopID, 1);
    AdManager::SetAdShopSource(nullptr);
    SessionManager::UseClock(nullptr);
}

// Skin: recommended rows by RecommendSkin, owned, hidden and unrecommended ones left out, at
// most 15; a unit filter by Order; entering again starts with the recommended skins.
TEST_F(ShopScreenTest, SkinTabRecommendedFilteredAndReset) {
    std::vector<ShopTableRow> rows;
    for (int i = 0; i < 20; ++i) {
        ShopTableRow r = ShopRow(3000 + i, 1082, 6);
        r.RecommendSkin = 20 - i;  // listed last-first
        rows.push_back(r);
    }
    ShopTableRow notRecommended = ShopRow(3100, 1082, 6);
    ShopTableRow ownedSkin = ShopRow(3101, 2042, 6);
    ownedSkin.RecommendSkin = 1;
    ShopTableRow robotSkin = ShopRow(3102, 1082, 6);
    robotSkin.Order = 2;
    ShopTableRow robotSkinFirst = ShopRow(3103, 1082, 6);
    robotSkinFirst.Order = 1;
    for (const ShopTableRow& r : {notRecommended, ownedSkin, robotSkin, robotSkinFirst}) rows.push_back(r);
    Load<ShopTable>(rows);
    SkinTableRow s2041;
    s2041.Id = 2041;
    s2041.UnitId = 204;
    s2041.ShopId = 3102;
    SkinTableRow s2042 = s2041;
    s2042.Id = 2042;
    s2042.ShopId = 3103;
    SkinTableRow s1082;
    s1082.Id = 1082;
    s1082.UnitId = 108;
    Load<SkinTable>({s2041, s2042, s1082});
    LoginWith([](PlayerInfo&) {});
    Enter(1);
    EXPECT_EQ(screen->CurrenctCategoryID, 1);
    const auto ids = ShownShopIds(screen->ItemBoxSkinProductList);
    ASSERT_EQ(ids.size(), 15u);
    EXPECT_EQ(ids.front(), 3019);  // RecommendSkin 1
    EXPECT_EQ(ids.back(), 3005);
    EXPECT_EQ(screen->SkinFilterButtonText->GetText(), "Shop_Btn_Recommend");
    EXPECT_FALSE(screen->SkinEmptyText->ActiveSelf());

    screen->SkinFilterButton->onClick.Invoke();
    ASSERT_EQ(FakeFilterPopup::opened, 0);
    FakeFilterPopup::report(204);
    EXPECT_EQ(screen->SelectedFilterId, 204);
    EXPECT_EQ(ShownShopIds(screen->ItemBoxSkinProductList), (std::vector<std::int32_t>{3103, 3102}));
    EXPECT_EQ(screen->SkinFilterButtonText->GetText(), "Robot_204");

    Enter(1);
    EXPECT_EQ(screen->SelectedFilterId, 0);
    EXPECT_EQ(screen->SkinFilterButtonText->GetText(), "Shop_Btn_Recommend");
    // A unit with no skins on sale: the empty-list text.
    FakeFilterPopup::report(203);
    EXPECT_TRUE(ShownShopIds(screen->ItemBoxSkinProductList).empty());
    EXPECT_TRUE(screen->SkinEmptyText->ActiveSelf());
}

// Goods: entered at its right end with the box rows inside their windows; the tooltip's way in
// switches the shown page to goods.
TEST_F(ShopScreenTest, GoodsEntryAndBadServerData) {
    ShopTableRow box = ShopRow(2200005, 3000001, 8);
    box.BuyLimitCount = 1;
    ShopTableRow ended = ShopRow(2200006, 3000001, 8);
    ended.StartDate = At(-100);
    ended.EndDate = At(-1);
    ShopTableRow noItem = ShopRow(2200007, 999999, 8);  // no item row: never shown
    ShopTableRow gold = ShopRow(2200003, 1, 1, 1000);
    Load<ShopTable>({box, ended, noItem, gold, HomeRow()});
    DailyShopTableRow free;
    free.DailyShopID = 1;
    free.Slot = 1;
    free.ItemID = 1;
    Load<DailyShopTable>({free});
    LoginWith([&](PlayerInfo& info) {
        info.shopInfo = History({{2200005, 0}});
        // Ids the tables lack and more ids than the bundles have boxes.
        info.dailyShopInfo = History({{1, 1}, {77, 1}, {78, 1}, {79, 1}});
        info.adsShopInfo = History({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
        info.monthlyShopInfo = History({{555, 1}});
        info.weeklyShopInfo = History({{66, 1}});
    });
    Enter(2);
    EXPECT_EQ(screen->CurrenctCategoryID, 2);
    EXPECT_EQ(ShownShopIds(screen->ItemBoxCurrencyProductList), (std::vector<std::int32_t>{2200005}));
    ItemBoxProduct& sold = *screen->ItemBoxCurrencyProductList[0];
    EXPECT_EQ(sold.PurchaseCountText->GetText(), "0 / 1");
    EXPECT_FALSE(sold.ShopPurchaseButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(screen->ItemBoxCurrencyGoldObjList[0]->GetGameObject().ActiveSelf());
    // Home with the bad ids: the known parts shown, the rest logged and left out.
    screen->TabBar->SetSelected(0);
    EXPECT_EQ(screen->CurrenctCategoryID, 0);
    EXPECT_TRUE(screen->ItemBundleDailyObj->TodayFreeProductObj->IsPurchasePossible);
    EXPECT_TRUE(screen->ItemBundleMonthlyObj->ItemBoxPackages.empty());
    EXPECT_TRUE(screen->ItemBundleMonthlyObj->ItemBoxProducts.empty());
    // The tooltip's shortcut on the shown shop: the goods tab.
    screen->GoToGoods();
    EXPECT_EQ(screen->CurrenctCategoryID, 2);
    EXPECT_TRUE(screen->TabBar->bodyObjects[2]->ActiveSelf());
    // A rebuild while the page is hidden only hides the boxes.
    screen->GetGameObject().SetActive(false);
    screen->UpdateShopScreen();
    EXPECT_FALSE(sold.GetGameObject().ActiveSelf());
}

// The daily bundle's countdown to the next UTC midnight, and the refresh button without a
// refresh left.
TEST_F(ShopScreenTest, DailyCountdownAndRefreshButton) {
    deviceNow = std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 365 * 55) + std::chrono::hours(23) +
                std::chrono::minutes(59) + std::chrono::seconds(58);
    Load<ShopTable>({ShopRow(2200003, 1, 1, 1000), HomeRow()});
    DailyShopTableRow free;
    free.DailyShopID = 1;
    free.Slot = 1;
    free.ItemID = 1;
    Load<DailyShopTable>({free});
    LoginWith([&](PlayerInfo& info) {
        info.dailyShopInfo = History({{1, 1}});
        auto& refresh = rk::proto::EnsurePresent(info.dailyShopRefreshInfo);
        refresh.refreshCount = 2;
        refresh.refreshPremiumCount = 1;
    });
    Enter();
    ItemBundleDaily& daily = *screen->ItemBundleDailyObj;
    EXPECT_TRUE(daily.RefreshDisableObj->ActiveSelf());
    daily.RefreshButton->onClick.Invoke();
    EXPECT_EQ(Toasts().back(), "UI_Shop_Refresh_NoRemain");
    const std::string before = daily.TimerText->GetText();
    EXPECT_FALSE(before.empty());
    deviceNow += std::chrono::milliseconds(1500);  // 23:59:59.5
    eng.Step(1.0);
    EXPECT_EQ(daily.TimerText->GetText(), "Shop_Desc_Limit");
    EXPECT_EQ(daily.TimerText->GetColor(), ShopCommon::Unavailable());
}

}  // namespace
}  // namespace shoptest

namespace shoptest {
namespace {

// The season pass box: shown with its tag while a premium track is closed, absent with both
// tracks open and once the season has ended.
TEST_F(ShopScreenTest, SeasonPassBoxFollowsTheTracks) {
    Load<ShopTable>({HomeRow()});
    SeasonTableRow season;
    season.SeasonNumber = 1;
    season.Pass_Shop = "Pass/Shop1";
    Load<SeasonTable>({season});
    struct Case {
        bool premium1, premium2;
        std::int64_t expiresIn;
        bool shown, tag1, tag2;
    };
    for (const Case& c : {Case{false, false, 86400, true, true, false}, Case{true, false, 86400, true, false, true},
                          Case{true, true, 86400, false, false, false}, Case{false, false, -60, false, false, false}}) {
        LoginWith([&](PlayerInfo& info) {
            auto& pass = rk::proto::EnsurePresent(info.currentPersonalSeasonInfo);
            pass.SeasonMasterId = 1;
            pass.IsOpenPremium1 = c.premium1;
            pass.IsOpenPremium2 = c.premium2;
            pass.ExpireDate = DeviceTime(c.expiresIn);
        });
        Enter();
        EXPECT_EQ(screen->PassSection->ActiveSelf(), c.shown) << c.premium1 << c.premium2 << c.expiresIn;
        if (!c.shown) continue;
        EXPECT_EQ(screen->ItemSeasonPackageBox->Tag1->ActiveSelf(), c.tag1);
        EXPECT_EQ(screen->ItemSeasonPackageBox->Tag2->ActiveSelf(), c.tag2);
    }
}

}  // namespace
}  // namespace shoptest
