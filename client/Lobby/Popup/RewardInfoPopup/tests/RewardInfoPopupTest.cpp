// The reward info popup: the skin preview (a robot's model yawed, the renderer released once on
// close), the package preview with and without a rates page, other kinds and missing records,
// and the purchase mode's title and timer.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/RewardInfoPopup/RewardInfoPopup.h"
#include "client/Lobby/tests/ShopTestFixture.h"

namespace shoptest {
namespace {

class RewardInfoPopupTest : public ShopTest {
protected:
    RewardInfoPopupTest() {
        static const bool registered = (RegisterRewardInfoPopup(), true);
        (void)registered;
    }
    RewardInfoPopup* Open() {
        auto* popup = dynamic_cast<RewardInfoPopup*>(LobbyPages::OpenPopup(RewardInfoPopup::ResourcePath));
        Frames(1);
        return popup;
    }
    float Scale(RewardInfoPopup& p) const { return p.GetGameObject().GetTransform().LocalScale().x; }
};

TEST_F(RewardInfoPopupTest, SkinAndPackagePreviews) {
    RewardInfoPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->SetData(2042);  // a robot's skin
    EXPECT_FLOAT_EQ(Scale(*popup), RewardInfoPopup::OpeningScale);
    EXPECT_EQ(popup->PopupTitle->GetText(), "ButtonReward");
    EXPECT_TRUE(popup->Body_Skin->ActiveSelf());
    EXPECT_FALSE(popup->Body_Package->ActiveSelf());
    EXPECT_EQ(popup->SkinDesc->GetText(), "Robot_204");
    EXPECT_TRUE(popup->SkinConfirmButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->SkinCurrencyButton->GetGameObject().ActiveSelf());
    if (engine::GameObject* model = popup->skinModelObject.Get()) {
        EXPECT_NEAR(model->GetTransform().LocalEulerAngles().y, 30.0f, 0.01f);
    }
    Frames(20);  // 0.2 s of scale-up at 60 frames a second
    EXPECT_NEAR(Scale(*popup), 1.0f, 1e-3f);
    popup->SkinConfirmButton->onClick.Invoke();
    Frames(1);
    EXPECT_FALSE(IsOpen(popup));
    EXPECT_EQ(popup->RendererReleases(), 1);
    EXPECT_FALSE(popup->skinModelObject);

    // Packages: a rates page shows the rates button and the small confirm button.
    popup = Open();
    popup->SetData(3000002);
    EXPECT_TRUE(popup->Body_Package->ActiveSelf());
    EXPECT_TRUE(popup->PackageRateButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->PackageConfirmButtonSmall->GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->PackageConfirmButtonBig->GetGameObject().ActiveSelf());
    popup->SetData(3000001);
    EXPECT_FALSE(popup->PackageRateButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->PackageConfirmButtonBig->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->PackageDescText->GetText(), "Pack_Desc");
    // Another kind only replays the opening; an unknown item shows the title alone.
    popup->SetData(107);
    EXPECT_TRUE(popup->Body_Package->ActiveSelf());
    EXPECT_FLOAT_EQ(Scale(*popup), RewardInfoPopup::OpeningScale);
    popup->SetData(424242);
    EXPECT_EQ(popup->PopupTitle->GetText(), "ButtonReward");
    popup->Close();
    Frames(1);
    EXPECT_EQ(popup->RendererReleases(), 1);  // no skin preview this time: nothing more released
}

TEST_F(RewardInfoPopupTest, PurchaseModeShowsTitleAndTimer) {
    Dispatch(Login());
    RewardInfoPopup* popup = Open();
    ShopTableRow row = ShopRow(2000001, 3000001, 9);
    row.StartDate = At(-10);
    row.EndDate = At(2);
    popup->SetData(row, {});
    EXPECT_EQ(popup->PopupTitle->GetText(), "ButtonBuy");
    for (auto* body : {&popup->Body_Unit, &popup->Body_Skin, &popup->Body_Package, &popup->Body_PurchaseItem})
        EXPECT_FALSE((*body)->ActiveSelf());
    EXPECT_TRUE(popup->Timer->ActiveSelf());
    EXPECT_TRUE(popup->IsPurchasePossable);
    for (int i = 0; i < 3; ++i) Second();
    EXPECT_EQ(popup->TimerText->GetText(), "Shop_Desc_Limit");
    EXPECT_FALSE(popup->IsPurchasePossable);
    // A daily row: no dates, no timer; not bought yet in the history it is not purchasable.
    DailyShopTableRow daily;
    daily.DailyShopID = 4;
    daily.ItemID = 1;
    daily.Amount = 10;
    popup->SetData(daily, {});
    EXPECT_FALSE(popup->Timer->ActiveSelf());
    EXPECT_FALSE(popup->IsPurchasePossable);
}

}  // namespace
}  // namespace shoptest
