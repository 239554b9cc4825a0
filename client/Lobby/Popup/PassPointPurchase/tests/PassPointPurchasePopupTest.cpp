// The pass point purchase: the amount from the configuration, the currency tooltip shown once
// and nothing sent when short, the request with enough, a refused reply keeping it open and a
// successful one closing it.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/PassPointPurchase/PassPointPurchasePopup.h"
#include "client/User/BattlePassStructure.h"
#include "client/User/CurrencyStructure.h"
#include "protocol/C2G/AccountChange.h"
#include "tables/ConfigTable.h"

namespace lobbytest {
namespace {

class PassPointPurchasePopupTest : public LobbyTest {
protected:
    PassPointPurchasePopupTest() {
        static const bool registered = [] {
            RegisterPassPointPurchasePopup();
            return true;
        }();
        (void)registered;
        ConfigTableRow amount;
        amount.ID = "PassPoint_BuyAmount";
        amount.Value = Real(100.7f, 0);
        usertest::Load<ConfigTable>({amount});
        PersonalSeasonInfo info;
        info.SeasonIndex = 12;
        info.SeasonMasterId = 1;
        session->BattlePass->CurrentSeasonProgression = info;
        Connect();
    }
    void Hold(int diamonds) {
        C2G::ChangeCurrencySig sig;
        CurrencyInfo info;
        info.amount = diamonds;
        rk::proto::EnsurePresent(sig.currencies).Insert(CurrencyType::FreeDiamond, info);
        Dispatch(sig);
    }
    PassPointPurchasePopup* Open() {
        auto* popup = dynamic_cast<PassPointPurchasePopup*>(LobbyPages::OpenPopup(ProgressionPopupPaths::PassPointPurchase));
        if (popup != nullptr) popup->OnDialog(50, CurrencyType::FreeDiamond);
        return popup;
    }
    // Lets the reply in flight arrive (the connection reads every 50 ms).
    void Settle() { StepUntil([] { return false; }, std::chrono::milliseconds(300)); }
    bool IsOpen(const PopupBase* popup) const {
        for (const auto& p : PopupManager::Instance()->ActivePopups())
            if (p.Popup.Get() == popup) return true;
        return false;
    }
    void Reply(MsgErrorCode code) {
        C2G::BuyPersonalPassPointRes res;
        res.errorCode = code;
        server.ReplyTo(NetworkManager::GetMessageTypeFrom<C2G::BuyPersonalPassPointReq>(), res);
    }
};

TEST_F(PassPointPurchasePopupTest, ShortEnoughRefusedAndBought) {
    Hold(49);
    PassPointPurchasePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PassPointAmountText->GetText(), "100");  // truncated
    EXPECT_FALSE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    popup->PriceButton->OnClickedButton.Invoke();
    EXPECT_TRUE(popup->CurrencyTooltip->GetGameObject().ActiveSelf());
    popup->Buy();  // shown already: nothing more
    Frames(5);
    EXPECT_TRUE(Received<C2G::BuyPersonalPassPointReq>().empty());

    Hold(50);
    Reply(MsgErrorCode::ClientErrorSendTimeout);
    popup->Buy();
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::BuyPersonalPassPointReq>().size() == 1; }));
    EXPECT_EQ(Received<C2G::BuyPersonalPassPointReq>()[0].SeasonIndex, 12);
    Settle();  // the refusal has arrived and was handled
    EXPECT_TRUE(IsOpen(popup));
    EXPECT_EQ(session->Currency->Get(CurrencyType::FreeDiamond), 50);  // a refusal takes nothing

    Reply(MsgErrorCode::Success);
    popup->Buy();
    ASSERT_TRUE(StepUntil([&] { return !IsOpen(popup); }));
}

}  // namespace
}  // namespace lobbytest
