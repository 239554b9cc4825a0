// The daily refresh popup over the fake game server: counts and prices, the request's fields
// (the time the popup opened), success, the refresh push, the pass refresh and a cut reply.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/ShopRefreshPopup/ShopRefreshPopup.h"
#include "client/Lobby/tests/ShopTestFixture.h"
#include "client/User/BattlePassStructure.h"

namespace shoptest {
namespace {

class ShopRefreshPopupTest : public ShopTest {
protected:
    ShopRefreshPopupTest() {
        static const bool registered = (RegisterShopRefreshPopup(), true);
        (void)registered;
        ConfigTableRow second;
        second.ID = "DailyShop_Refresh_Gold_2";
        second.Value = Real(800.0f, std::int64_t{800} << 16);
        Load<ConfigTable>({second});  // the first refresh's key is missing: 500
        Connect();
    }
    void LoginWith(int gold, int pass, bool premium) {
        C2G::LoginRes res = Login();
        auto& refresh = rk::proto::EnsurePresent(res.playerInfo->dailyShopRefreshInfo);
        refresh.refreshCount = static_cast<std::uint8_t>(gold);
        refresh.refreshPremiumCount = static_cast<std::uint8_t>(pass);
        auto& season = rk::proto::EnsurePresent(res.playerInfo->currentPersonalSeasonInfo);
        season.SeasonIndex = 4;
        season.IsOpenPremium1 = premium;
        Dispatch(res);
    }
    ShopRefreshPopup* Open() {
        auto* popup = dynamic_cast<ShopRefreshPopup*>(LobbyPages::OpenPopup(ShopRefreshPopup::ResourcePath));
        if (popup != nullptr) popup->SetData(DeviceTime(), 4);
        Frames(1);
        return popup;
    }
    static void Press(CurrencyButton& b) {
        engine::GameObject& part = b.IsFreeShown() ? *b.Free : b.Label->GetGameObject();
        part.GetComponent<engine::Button>()->onClick.Invoke();
    }
};

TEST_F(ShopRefreshPopupTest, GoldRefreshSendsTheOpeningTimeAndCloses) {
    LoginWith(0, 0, false);
    Hold(CurrencyType::Gold, 1000);
    ShopRefreshPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->CountText->GetText(), "2 left");
    EXPECT_EQ(popup->cost, 500);  // key 1 missing
    const rk::proto::Timestamp opened = popup->openUtcTime;
    C2G::RefreshDailyShopItemRes res;
    res.dailyShopInfo = History({{1, 1}, {5, 1}});
    rk::proto::EnsurePresent(res.dailyShopRefreshInfo).refreshCount = 1;
    server.ReplyTo(MsgType::CtoG_RefreshDailyShopItemReq, res);
    deviceNow += std::chrono::seconds(30);  // the tap comes later than the opening
    Press(*popup->GoldButton);
    ASSERT_TRUE(WaitSent<C2G::RefreshDailyShopItemReq>(1));
    const auto req = Received<C2G::RefreshDailyShopItemReq>().front();
    EXPECT_EQ(req.tryDateTime.ticks, opened.ticks);
    EXPECT_EQ(req.seasonIndex, 4);
    EXPECT_FALSE(req.isPremium);
    ASSERT_TRUE(StepUntil([&] { return !IsOpen(popup); }));
    EXPECT_EQ(Toasts().back(), "UI_Shop_Refresh_Toast_Success");
    EXPECT_EQ(session->Shop->ShopRefreshCountByGold, 1);
    EXPECT_EQ(session->Shop->DailyShopID, (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(popups->shopRebuilds, 1);

    // With one used: 1 left at the second key's price; a refresh push closes the popup.
    popup = Open();
    EXPECT_EQ(popup->CountText->GetText(), "1 left");
    EXPECT_EQ(popup->cost, 800);
    C2G::RefreshDailyShopSig sig;
    sig.dailyShopInfo = History({{1, 1}});
    Dispatch(sig);
    Frames(1);
    EXPECT_FALSE(IsOpen(popup));
}

TEST_F(ShopRefreshPopupTest, UsedUpPassOnlyAndCutReplies) {
    LoginWith(2, 1, true);
    ShopRefreshPopup* popup = Open();
    EXPECT_FALSE(popup->GoldButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->CurrencyDisableButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->RPassRefreshButton->GetGameObject().ActiveSelf());  // used, though a track is open
    Press(*popup->CurrencyDisableButton);
    EXPECT_EQ(Toasts().back(), "UI_Shop_Refresh_NoRemain");
    popup->Close();
    Frames(1);

    // No pass track: the pass refresh only toasts; gold short: the tooltip. Nothing sent.
    LoginWith(0, 0, false);
    popup = Open();
    popup->RPassRefreshButton->onClick.Invoke();
    EXPECT_EQ(Toasts().back(), "UI_Shop_Refresh_Toast_PassOnly");
    Press(*popup->GoldButton);
    EXPECT_TRUE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    Frames(2);
    EXPECT_TRUE(Received<C2G::RefreshDailyShopItemReq>().empty());
    popup->Close();
    Frames(1);

    // A refused pass refresh: the common popup with the code's name, the refresh popup stays.
    LoginWith(0, 0, true);
    popup = Open();
    C2G::RefreshDailyShopItemRes refused;
    refused.errorCode = MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_PERIOD;
    server.ReplyTo(MsgType::CtoG_RefreshDailyShopItemReq, refused);
    popup->RPassRefreshButton->onClick.Invoke();
    ASSERT_TRUE(WaitSent<C2G::RefreshDailyShopItemReq>(1));
    EXPECT_TRUE(Received<C2G::RefreshDailyShopItemReq>().front().isPremium);
    ASSERT_TRUE(StepUntil([&] { return !popups->commons.empty(); }));
    EXPECT_EQ(popups->commons.back().text, "PLAYER_SHOP_NOT_FOR_SALE_PERIOD");
    EXPECT_EQ(popups->commons.back().title, "Error_Popup_Title");
    EXPECT_TRUE(IsOpen(popup));
}

}  // namespace
}  // namespace shoptest
