// The package buy popup over the fake game server: the count and lines of a package, the detail
// view of a tapped line with the alternate points of an owned reward, the price check before the
// one request, a sold-out package and the sale window's timer.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/PackageBuyPopup/PackageBuyPopup.h"
#include "client/Lobby/tests/ShopTestFixture.h"

namespace shoptest {
namespace {

class PackageBuyPopupTest : public ShopTest {
protected:
    PackageBuyPopupTest() {
        static const bool registered = (RegisterPackageBuyPopup(), true);
        (void)registered;
        Connect();
    }
    void LoginWith(std::vector<std::pair<int, int>> history) {
        C2G::LoginRes res = Login();
        res.playerInfo->shopInfo = History(std::move(history));
        rk::proto::EnsurePresent(res.playerInfo->skinMasterIDs).Insert(1082);
        Dispatch(res);
    }
    PackageBuyPopup* Open(const ShopTableRow& row) {
        Load<ShopTable>({row});
        auto* popup = dynamic_cast<PackageBuyPopup*>(LobbyPages::OpenPopup(PackageBuyPopup::ResourcePath));
        if (popup != nullptr) popup->SetData(row, ShopCommon::DisplayOf(row.ItemID, 1, "test"), [this] { ++succeeded; });
        Frames(1);
        return popup;
    }
    static ShopTableRow Package(std::int32_t item = 3000001) {
        ShopTableRow r = ShopRow(2000001, item, 9);
        r.BuyLimitCount = 3;
        return r;
    }
    static void Press(PackageBuyPopup& popup) {
        CurrencyButton& b = *popup.CurrencyButtonObj;
        engine::GameObject& part = b.IsFreeShown() ? *b.Free : b.Label->GetGameObject();
        part.GetComponent<engine::Button>()->onClick.Invoke();
    }
    int succeeded = 0;
};

TEST_F(PackageBuyPopupTest, LinesDetailAndAlternatePoints) {
    LoginWith({{2000001, 2}});
    PackageBuyPopup* popup = Open(Package());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PopupTitle->GetText(), "ButtonBuy");
    EXPECT_EQ(popup->PackageName->GetText(), "Pack_Name");
    EXPECT_EQ(popup->CountText->GetText(), "2 / 3");
    ASSERT_EQ(popup->PackageitemList.size(), 3u);  // group 1 has two rows: one line
    EXPECT_FALSE(popup->CurrencyObj->ActiveSelf());
    EXPECT_FALSE(popup->TimerObj->ActiveSelf());  // no sale window

    popup->PackageitemList[0]->ItemInfoButton->onClick.Invoke();
    EXPECT_TRUE(popup->CurrencyObj->ActiveSelf());
    EXPECT_EQ(popup->CurrencyAmount->GetText(), "500");
    EXPECT_FALSE(popup->ItemBoxPackageObj->ActiveSelf());
    EXPECT_FALSE(popup->CountObj->ActiveSelf());
    EXPECT_FALSE(popup->AlternatePointObj->ActiveSelf());
    EXPECT_TRUE(popup->PackageitemList[0]->SelectImage->ActiveSelf());

    // The owned skin: its line and the detail view show the 300 gold a duplicate turns into.
    EXPECT_TRUE(popup->PackageitemList[1]->IsOwnedShown());
    EXPECT_EQ(popup->PackageitemList[1]->InPossessionText->GetText(), "300");
    popup->PackageitemList[1]->ItemInfoButton->onClick.Invoke();
    EXPECT_FALSE(popup->CurrencyObj->ActiveSelf());
    EXPECT_TRUE(popup->AlternatePointObj->ActiveSelf());
    EXPECT_EQ(popup->AlternatePointText->GetText(), "300");
    EXPECT_FALSE(popup->PackageitemList[0]->SelectImage->ActiveSelf());
}

TEST_F(PackageBuyPopupTest, ThePriceIsCheckedBeforeOneRequest) {
    LoginWith({{2000001, 2}});
    Hold(CurrencyType::Gold, 50);
    PackageBuyPopup* popup = Open(Package());
    Press(*popup);
    EXPECT_TRUE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    popup->Close();
    Frames(1);
    ShopTableRow points = Package();
    points.CurrencyType = CurrencyType::HellPoint;
    popup = Open(points);
    Press(*popup);
    EXPECT_EQ(Toasts().back(), "Error_Shop_NotEnough");
    popup->Close();
    Frames(1);
    EXPECT_TRUE(Received<C2G::PurchaseShopItemReq>().empty());

    Hold(CurrencyType::Gold, 500);
    C2G::PurchaseShopItemRes bought;
    bought.shopInfo = History({{2000001, 1}});
    server.ReplyTo(MsgType::CtoG_PurchaseShopItemReq, bought);
    popup = Open(Package());
    Press(*popup);
    ASSERT_TRUE(WaitSent<C2G::PurchaseShopItemReq>(1));
    EXPECT_EQ(Received<C2G::PurchaseShopItemReq>().front().shopMasterID, 2000001);
    ASSERT_TRUE(StepUntil([&] { return succeeded == 1; }));
    EXPECT_EQ(session->Shop->GetProductBuyCount(2000001), 1);
    EXPECT_FALSE(IsOpen(popup));
}

TEST_F(PackageBuyPopupTest, SoldOutWindowsAndEmptyContents) {
    LoginWith({{2000001, 0}});
    PackageBuyPopup* popup = Open(Package());
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_EQ(Toasts().back(), "System_Shop_Fail_Common");

    // No limit, no contents: no count, no lines, still buyable; a window ending in two days runs.
    ShopTableRow open = Package(3000002);
    open.BuyLimitCount = 0;
    open.StartDate = At(-10);
    open.EndDate = At(2 * 86400);
    popup = Open(open);
    ASSERT_TRUE(IsOpen(popup));
    EXPECT_FALSE(popup->CountObj->ActiveSelf());
    EXPECT_TRUE(popup->PackageitemList.empty());
    EXPECT_TRUE(popup->TimerObj->ActiveSelf());
    EXPECT_EQ(popup->TimerText->GetColor(), engine::Color::White());
    popup->Close();
    Frames(1);
    // Ending in 400 days: no timer.
    open.EndDate = At(400 * 86400);
    popup = Open(open);
    EXPECT_FALSE(popup->TimerObj->ActiveSelf());
    popup->Close();
    Frames(1);
    // A window ending in 2 s: the timer runs out, a press only toasts.
    open.EndDate = At(2);
    popup = Open(open);
    Second();
    Second();
    Second();
    EXPECT_EQ(popup->TimerText->GetText(), "Shop_Desc_Limit");
    EXPECT_FALSE(popup->IsPurchasePossible);
    Press(*popup);
    Frames(2);
    EXPECT_TRUE(Received<C2G::PurchaseShopItemReq>().empty());
    EXPECT_EQ(Toasts().back(), "System_Shop_Fail_Common");
}

}  // namespace
}  // namespace shoptest
