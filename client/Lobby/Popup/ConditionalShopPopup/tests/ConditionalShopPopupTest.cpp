// The conditional shop popup over the fake game server: the offers' order (latest end first in
// whole seconds, then id), the selection, the right panel, a free buy without a currency check,
// and the rebuild (or the close) after a purchase.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/ConditionalShopPopup/ConditionalShopPopup.h"
#include "client/Lobby/tests/ShopTestFixture.h"

namespace shoptest {
namespace {

class ConditionalShopPopupTest : public ShopTest {
protected:
    ConditionalShopPopupTest() {
        static const bool registered = (RegisterConditionalShopPopup(), true);
        (void)registered;
        auto row = [](int id, int pay) {
            ConditionalShopTableRow r;
            r.ConditionalShopID = id;
            r.ItemID = 3000001;
            r.Amount = 1;
            r.ListName = "Offer_" + std::to_string(id);
            r.PayType = pay;
            r.CurrencyType = CurrencyType::Gold;
            r.Price = r.Price_Real = 100;
            if (id == 1) r.DiscountTag = "Pack_Desc";
            return r;
        };
        Load<ConditionalShopTable>({row(1, 2), row(2, 2), row(3, 0)});
        Connect();
    }
    // Offers ending `ticks` after the device clock's reading.
    void LoginWith(std::vector<std::pair<int, std::int64_t>> offers) {
        C2G::LoginRes res = Login();
        auto& list = rk::proto::EnsurePresent(res.playerInfo->conditionalShopInfos);
        for (const auto& [id, ticks] : offers) {
            C2G::PConditionalShopInfo info;
            info.shopMasterID = id;
            info.endDateTime = rk::proto::Timestamp{DeviceTime().ticks + ticks, rk::proto::TimeKind::Utc};
            list.emplace_back(info);
        }
        Dispatch(res);
    }
    ConditionalShopPopup* Open(std::int32_t id) {
        auto* popup = dynamic_cast<ConditionalShopPopup*>(LobbyPages::OpenPopup(ConditionalShopPopup::ResourcePath));
        if (popup != nullptr) popup->SetData(id, [this] { ++actions; });
        Frames(1);
        return popup;
    }
    static std::vector<std::int32_t> Order(const ConditionalShopPopup& p) {
        std::vector<std::int32_t> ids;
        for (const auto& b : p.ProductButtonList) ids.push_back(b->ConditionalShopId);
        return ids;
    }
    static void Press(ConditionalShopPopup& popup) {
        CurrencyButton& b = *popup.CurrencyButtonObj;
        engine::GameObject& part = b.IsFreeShown() ? *b.Free : b.Label->GetGameObject();
        part.GetComponent<engine::Button>()->onClick.Invoke();
    }
    static constexpr std::int64_t Second = 10'000'000;
    int actions = 0;
};

TEST_F(ConditionalShopPopupTest, OrderSelectionAndRightPanel) {
    // 18:00:00.4, 18:00:00.9 and 19:00 from a whole second: 19:00 first, then the two by id.
    LoginWith({{2, 3600 * Second + 4 * Second / 10}, {1, 3600 * Second + 9 * Second / 10}, {3, 7200 * Second}});
    ConditionalShopPopup* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Order(*popup), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(popup->ShownOfferId(), 3);
    ASSERT_EQ(popup->PackageitemList.size(), 3u);
    EXPECT_TRUE(popup->PackageitemList[0]->SelectImage->ActiveSelf());  // the first line fills the detail view
    EXPECT_TRUE(popup->CurrencyObj->ActiveSelf());
    EXPECT_TRUE(popup->TimerObj->ActiveSelf());
    EXPECT_FALSE(popup->DiscountObj->ActiveSelf());  // no tag, no badge
    EXPECT_TRUE(popup->CurrencyButtonObj->GetGameObject().ActiveSelf());

    popup = Open(1);
    EXPECT_EQ(popup->ShownOfferId(), 1);
    EXPECT_TRUE(popup->DiscountObj->ActiveSelf());
    EXPECT_EQ(popup->DiscountText->GetText(), "Pack_Desc");
    // An id no longer live shows the first offer.
    popup = Open(77);
    EXPECT_EQ(popup->ShownOfferId(), 3);
    // Another offer tapped: the right panel follows.
    popup->RadioGroup->Select(popup->ProductButtonList[2]->Toggle.Get());
    EXPECT_EQ(popup->ShownOfferId(), 2);
}

TEST_F(ConditionalShopPopupTest, PurchasesRebuildOrClose) {
    LoginWith({{3, 7200 * Second}, {1, 3600 * Second}});
    C2G::PurchaseConditionalShopItemRes bought;
    C2G::PConditionalShopInfo gone;
    gone.shopMasterID = 3;
    gone.isPurchased = true;
    rk::proto::EnsurePresent(bought.conditionalShopInfos).emplace_back(gone);
    server.ReplyTo(MsgType::CtoG_PurchaseConditionalShopItemReq, bought);
    ConditionalShopPopup* popup = Open(0);
    ASSERT_EQ(popup->ShownOfferId(), 3);
    Press(*popup);  // a free offer (nothing held): no currency check
    ASSERT_TRUE(WaitSent<C2G::PurchaseConditionalShopItemReq>(1));
    EXPECT_EQ(Received<C2G::PurchaseConditionalShopItemReq>().front().shopMasterID, 3);
    ASSERT_TRUE(StepUntil([&] { return actions == 1; }));
    EXPECT_EQ(Order(*popup), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(popup->ShownOfferId(), 1);
    EXPECT_TRUE(IsOpen(popup));

    // The last offer: gold short shows the tooltip and sends nothing; bought, the popup closes.
    Press(*popup);
    EXPECT_TRUE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    EXPECT_EQ(Received<C2G::PurchaseConditionalShopItemReq>().size(), 1u);
    Hold(CurrencyType::Gold, 1000);
    gone.shopMasterID = 1;
    bought.conditionalShopInfos->clear();
    bought.conditionalShopInfos->emplace_back(gone);
    server.ReplyTo(MsgType::CtoG_PurchaseConditionalShopItemReq, bought);
    Press(*popup);
    ASSERT_TRUE(StepUntil([&] { return actions == 2; }));
    Frames(1);
    EXPECT_FALSE(IsOpen(popup));

    // A refusal: the common error popup, the list unchanged.
    LoginWith({{2, 3600 * Second}});
    Hold(CurrencyType::Gold, 1000);
    C2G::PurchaseConditionalShopItemRes refused;
    refused.errorCode = MsgErrorCode::PLAYER_SHOP_NOT_FOR_SALE_PERIOD;
    server.ReplyTo(MsgType::CtoG_PurchaseConditionalShopItemReq, refused);
    popup = Open(0);
    Press(*popup);
    ASSERT_TRUE(StepUntil([&] { return !popups->commons.empty(); }));
    EXPECT_EQ(popups->commons.back().title, "Error_Popup_Title");
    EXPECT_EQ(Order(*popup), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(actions, 2);
}

}  // namespace
}  // namespace shoptest
