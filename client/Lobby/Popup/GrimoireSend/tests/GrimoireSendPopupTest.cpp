// The grimoire send popup: the guide text and the one button for each link state and amount,
// the refresh on a link change, and a send that stays open while the manager never calls back.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/GrimoireSend/GrimoireSendPopup.h"
#include "client/System/Managers/DunmothManager.h"
#include "client/User/BasicStructure.h"
#include "protocol/C2G/LinkedAccount.h"

namespace lobbytest {
namespace {

// Opens the real prefab through LobbyPages and feeds it session data, so the tests cover the
// builder's wiring as well as Setup.
class GrimoireSendTest : public LobbyTest {
protected:
    GrimoireSendTest() {
        // The fixture is constructed again for each test, and the static local keeps the prefab
        // registration to one run per process.
        static const bool registered = (RegisterGrimoireSendPopup(), true);
        (void)registered;
        usertest::LoadTexts({{"Grimoire_Popup_Desc", "Link first"}, {"Grimoire_Popup_SendDesc", "Send them"}});
    }
    // Sets the amount by dispatching a currency message, so the popup reads what the message
    // handling stored.
    void Grimoires(int count) {
        C2G::ChangeDunmothCurrencySig sig;
        rk::proto::EnsurePresent(sig.dunmothCurrencyInfo).Grimoire = count;
        Dispatch(sig);
    }
};

TEST_F(GrimoireSendTest, TextsAndButtonsByLinkAndAmount) {
    struct Case {
        const char* linkedId;
        int grimoires;
        const char* guide;
        bool connect, send;
    };
    // The middle case is the edge: linked with 0 grimoires, where neither button may show.
    const Case cases[] = {{"", 5, "Link first", true, false}, {"dm-1", 0, "Send them", false, false}, {"dm-1", 5, "Send them", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grimoires);
        session->Basic->DunmothId = c.linkedId;
        Grimoires(c.grimoires);
        auto* popup = dynamic_cast<GrimoireSendPopup*>(LobbyPages::OpenPopup(GrimoireSendPopup::ResourcePath));
        ASSERT_NE(popup, nullptr);
        popup->Setup();
        EXPECT_EQ(popup->GuideText->GetText(), c.guide);
        EXPECT_EQ(popup->AmountText->GetText(), std::to_string(c.grimoires));
        EXPECT_EQ(popup->DunmothConnectButton->GetGameObject().ActiveSelf(), c.connect);
        EXPECT_EQ(popup->SendGrimoireButton->GetGameObject().ActiveSelf(), c.send);
        // The manager never calls back: the popup stays open after a send.
        popup->SendGrimoireButton->onClick.Invoke();
        // The click is invoked directly, even in cases where the button is hidden. In the unlinked
        // case OnClickSendButton returns at its own link check.
        Frames(2);
        EXPECT_FALSE(popup->Result().has_value());
        // Closes this popup and lets two frames pass before the next case opens its own.
        popup->Close();
        Frames(2);
    }
}

TEST_F(GrimoireSendTest, RefreshesOnALinkChange) {
    session->Basic->DunmothId = "";
    Grimoires(3);
    auto* popup = dynamic_cast<GrimoireSendPopup*>(LobbyPages::OpenPopup(GrimoireSendPopup::ResourcePath));
    ASSERT_NE(popup, nullptr);
    popup->Setup();
    EXPECT_TRUE(popup->DunmothConnectButton->GetGameObject().ActiveSelf());
    // The id must change before the event is invoked, because Setup reads the link from the
    // session and takes nothing from the event.
    session->Basic->DunmothId = "dm-2";
    DunmothManager::Instance()->OnDunmothConnected.Invoke();
    EXPECT_FALSE(popup->DunmothConnectButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup->SendGrimoireButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->GuideText->GetText(), "Send them");
}

}  // namespace
}  // namespace lobbytest
