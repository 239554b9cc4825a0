// The claiming popups' shared protocol: the exchanged notice's count-up and its reset when hidden,
// the pass-point popup's fixed name, and matchmaking success ending the hand-over.
#include <gtest/gtest.h>

#include "client/Lobby/Popup/ItemClaimingPopup/ItemClaimingPopup_Currencies.h"
#include "client/Lobby/tests/LobbyTestFixture.h"
#include "platform/engine/RectTransform.h"
#include "platform/tween/Tween.h"

namespace lobbytest {
namespace {

class ItemClaimingPopupTest : public LobbyTest {
protected:
    ItemClaimingPopupTest() {
        static const bool registered = [] {
            RegisterItemClaimingPopup();
            return true;
        }();
        (void)registered;
        usertest::LoadTexts({{"PassPoint", "Pass points"}});
        (void)PopupManager::Instance();
    }
    template <typename T>
    T* Open() {
        return dynamic_cast<T*>(LobbyPages::OpenPopup(T::ResourcePath));
    }
    void Seconds(double s) {
        for (double t = 0; t < s - 1e-9; t += 0.05) eng.Step(0.05);
    }
};

TEST_F(ItemClaimingPopupTest, TheNoticeCountsUpAndResetsWhenHidden) {
    auto* popup = Open<ItemClaimingPopup_PassPoint>();
    ASSERT_NE(popup, nullptr);
    popup->SetData(30, false);
    popup->SetExchanged(1, 0, 200);
    EXPECT_EQ(popup->NameText->GetText(), "Pass points");
    EXPECT_EQ(popup->AmountText->GetText(), "+30");
    ExchangedSystemMessage& notice = *popup->ExchangedSystemMessage;
    EXPECT_FALSE(notice.GetGameObject().ActiveSelf());
    Seconds(0.4);  // the amount text has landed: the notice shows
    ASSERT_TRUE(notice.GetGameObject().ActiveSelf());
    EXPECT_FALSE(popup->IsExchanged);
    EXPECT_FALSE(notice.PlusText->ActiveSelf());  // the count-up waits 0.3 s
    Seconds(0.55);
    EXPECT_TRUE(notice.PlusText->ActiveSelf());
    const int midway = std::stoi(notice.AmountText->GetText());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 200);
    // Hidden midway: no shake left running, the amount text back at rest.
    notice.GetGameObject().SetActive(false);
    EXPECT_FLOAT_EQ(notice.AmountText->GetRectTransform()->AnchoredPosition().y, ExchangedSystemMessage::RestY);
    EXPECT_FALSE(tween::Manager::Global().IsTweening(notice.AmountText->GetRectTransform()));
    // Shown again it counts from 0 to the amount.
    notice.GetGameObject().SetActive(true);
    EXPECT_EQ(notice.AmountText->GetText(), "");
    Seconds(1.0);
    EXPECT_EQ(notice.AmountText->GetText(), "200");
    EXPECT_FLOAT_EQ(notice.AmountText->GetRectTransform()->AnchoredPosition().y, ExchangedSystemMessage::RestY);
    popup->Close();
}

TEST_F(ItemClaimingPopupTest, SkippingShowsAPendingNoticeAndMatchSuccessEndsTheHandOver) {
    auto* popup = Open<ItemClaimingPopup_Currencies>();
    ASSERT_NE(popup, nullptr);
    popup->SetData(CurrencyType::Gold, 5, false);  // no DefCurrency row: logged, amount still shown
    popup->SetExchanged(1, 0, 50);
    Seconds(0.05);
    ASSERT_TRUE(popup->IsSkippable);
    popup->Complete();
    EXPECT_TRUE(popup->ExchangedSystemMessage->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->IsAnimationEnded);
    EXPECT_EQ(popup->AmountText->GetText(), "+5");
    int advanced = 0;
    popup->OnClosed = [&] { ++advanced; };
    popup->OnMatchSuccess(CompletedMatchInfo{});
    Frames(1);
    EXPECT_EQ(advanced, 0);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
}

}  // namespace
}  // namespace lobbytest
