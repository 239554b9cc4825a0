// The lobby's package offer button and the offer popup: which offer shows, the countdown's
// colour and size at 13 hours and at 11:59, the next offer after a purchase, the frozen button
// while the first-day reward waits, and the popup's tag and ended countdown.
#include <gtest/gtest.h>

#include "client/Lobby/EncouragePackageButton.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ShopCommon.h"
#include "client/Lobby/Popup/EncouragePackagePopup/EncouragePackagePopup.h"
#include "client/Lobby/tests/ShopTestFixture.h"
#include "platform/engine/UIBuild.h"

namespace shoptest {
namespace {

class EncouragePackageTest : public ShopTest {
protected:
    EncouragePackageTest() {
        static const bool registered = (RegisterEncouragePackagePopup(), true);
        (void)registered;
        ShopTableRow tagged = ShopRow(9001, 1, 1);
        tagged.DiscountTag = "Pack_Desc";
        Load<ShopTable>({tagged, ShopRow(9002, 1, 1)});
        Dispatch(Login());
        engine::GameObject& go = eng.CreateObject("Offer");
        go.SetActive(false);  // the button binds its tap when first active
        go.MakeRect();
        auto& b = go.AddComponent<engine::Button>();
        button = &go.AddComponent<EncouragePackageButton>();
        button->Button = engine::Ref<engine::Button>(&b);
        button->RemainTimeText = engine::Ref<engine::Text>(&engine::uibuild::Label(go, "RemainTimeText", {0, 0}, 16, {100, 20}));
        go.SetActive(true);
    }
    void Offers(std::vector<std::tuple<int, bool, std::int64_t>> offers) {
        session->Shop->ConditionalPackages.clear();
        for (const auto& [id, bought, seconds] : offers) {
            C2G::PConditionalInAppPackageInfo p;
            p.shopMasterID = id;
            p.isPurchased = bought;
            p.endDateTime = DeviceTime(seconds);
            session->Shop->ConditionalPackages.push_back(p);
        }
    }
    float Scale() const { return button->RemainTimeText->GetGameObject().GetTransform().LocalScale().x; }
    EncouragePackageButton* button = nullptr;
};

TEST_F(EncouragePackageTest, ButtonFollowsTheFirstRunningOffer) {
    Offers({{9001, true, 3600}, {9002, false, -5}});  // bought, ended
    button->Setup();
    EXPECT_FALSE(button->GetGameObject().ActiveSelf());
    Offers({{9001, false, 13 * 3600}, {9002, false, 20 * 3600}});
    button->Setup();
    EXPECT_TRUE(button->GetGameObject().ActiveSelf());
    EXPECT_EQ(button->ShownPackageId(), 9001);
    EXPECT_EQ(button->RemainTimeText->GetColor(), engine::Color::White());
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    const int writes = button->TextWrites();
    Frames(3);  // the same text: nothing written
    EXPECT_EQ(button->TextWrites(), writes);
    deviceNow += std::chrono::minutes(61);  // 11:59 left
    Frames(1);
    EXPECT_EQ(button->RemainTimeText->GetColor(), (engine::Color{1, 0, 0, 1}));
    EXPECT_FLOAT_EQ(Scale(), 1.3f);
    session->Shop->ConditionalPackages[0].isPurchased = true;  // bought: the next one, by itself
    Frames(1);
    EXPECT_EQ(button->ShownPackageId(), 9002);

    // A tap opens the popup on the shown offer: its tag, its price, its countdown.
    button->Button->onClick.Invoke();
    Frames(1);
    auto* popup = Top<EncouragePackagePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->packageInfo->shopMasterID, 9002);
    EXPECT_FALSE(popup->DiscountObject->ActiveSelf());
    EXPECT_EQ(popup->TimerText->GetColor(), engine::Color::White());
    C2G::PConditionalInAppPackageInfo tagged = session->Shop->ConditionalPackages[0];
    tagged.endDateTime = DeviceTime(1);
    popup->SetPackageInfo(tagged);
    EXPECT_TRUE(popup->DiscountObject->ActiveSelf());
    EXPECT_EQ(popup->DiscountText->GetText(), "Pack_Desc");
    deviceNow += std::chrono::seconds(2);
    Frames(1);
    EXPECT_EQ(popup->TimerText->GetText(), "Shop_Desc_Limit");
    EXPECT_EQ(popup->TimerText->GetColor(), ShopCommon::Unavailable());
}

}  // namespace
}  // namespace shoptest
