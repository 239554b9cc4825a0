// The level skip popup: the price shown and the opener's callback run by the price button.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/BattlePassLevelSkip/BattlePassLevelSkipPopup.h"

namespace lobbytest {
namespace {

class BattlePassLevelSkipPopupTest : public LobbyTest {
protected:
    BattlePassLevelSkipPopupTest() {
        static const bool registered = [] {
            RegisterBattlePassLevelSkipPopup();
            return true;
        }();
        (void)registered;
    }
};

TEST_F(BattlePassLevelSkipPopupTest, PriceButtonRunsTheCallback) {
    auto* popup = dynamic_cast<BattlePassLevelSkipPopup*>(LobbyPages::OpenPopup(ProgressionPopupPaths::BattlePassLevelSkip));
    ASSERT_NE(popup, nullptr);
    popup->currencyButton->OnClickedButton.Invoke();  // no callback yet: nothing
    int runs = 0;
    popup->OnDialog(300, CurrencyType::FreeDiamond, [&runs] { ++runs; });
    EXPECT_TRUE(popup->currencyButton->IsLabelShown());
    popup->currencyButton->OnClickedButton.Invoke();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace lobbytest
