// The account-deletion guard: the padded code, the keypad as a permutation dealt per opening and
// once after the sixth digit, eleven digits at most, and the action only for the player id.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include <algorithm>

#include "client/Lobby/Popup/AccountDelete/AccountDeletePopup.h"
#include "client/System/Prefs.h"

namespace lobbytest {
namespace {

class AccountDeletePopupTest : public LobbyTest {
protected:
    AccountDeletePopupTest() {
        // The fixture is constructed anew for each test, while the static makes the registration
        // happen once per process.
        static const bool registered = (RegisterAccountDeletePopup(), true);
        (void)registered;
        usertest::LoadTexts({{"DeleteAccount_Popup_Fail_NoCode", "wrong code"}});
    }
    AccountDeletePopup* Open() {
        auto* popup = dynamic_cast<AccountDeletePopup*>(LobbyPages::OpenPopup(FriendlyMatchPaths::AccountDeletePopup));
        // Counts runs of the guarded action, so a test can tell none from one.
        if (popup != nullptr) popup->SetOnMatchCSCodeListener([this] { ++ran; });
        return popup;
    }
    // Presses the key that shows `digit`.
    static void Press(AccountDeletePopup& popup, char digit) {
        for (const auto& pad : popup.Numpads())
            if (pad.ButtonText->GetText() == std::string(1, digit)) {
                pad.Button->onClick.Invoke();
                // Returning at once matters: the sixth press relabels the keys, and a continued
                // search could find the same digit on a later key and press it again.
                return;
            }
        ADD_FAILURE() << "no key shows " << digit;
    }
    static std::vector<std::string> Labels(const AccountDeletePopup& popup) {
        std::vector<std::string> out;
        for (const auto& pad : popup.Numpads()) out.push_back(pad.ButtonText->GetText());
        return out;
    }
    int ran = 0;
};

// Follows one code through padding, the second deal and the length limit, then reopens the popup.
TEST_F(AccountDeletePopupTest, PaddingKeypadDealsAndLength) {
    AccountDeletePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Numpads().size(), 10u);
    EXPECT_EQ(popup->InputFieldText->GetText(), "___________");
    EXPECT_EQ(popup->Deals(), 1);
    auto labels = Labels(*popup);
    // The deal is random, so the labels are sorted first; equality then proves that each digit
    // occurs exactly once.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    for (char d : std::string("305")) Press(*popup, d);
    EXPECT_EQ(popup->InputFieldText->GetText(), "305________");
    for (char d : std::string("12")) Press(*popup, d);
    EXPECT_EQ(popup->Deals(), 1);
    Press(*popup, '9');  // the sixth digit deals again, once
    EXPECT_EQ(popup->Deals(), 2);
    // Five zeros complete 305129 to 30512900000; the final 1 would be the twelfth digit and is
    // dropped.
    for (char d : std::string("000001")) Press(*popup, d);  // digits 7-12
    EXPECT_EQ(popup->Deals(), 2);
    EXPECT_EQ(popup->InputText(), "30512900000");
    EXPECT_EQ(popup->InputFieldText->GetText(), "30512900000");
    popup->SetInputText("123456789012");  // longer values are ignored
    EXPECT_EQ(popup->InputText(), "30512900000");
    // Reopening clears the code and deals anew.
    popup->Close();
    popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->InputFieldText->GetText(), "___________");
    EXPECT_EQ(popup->InputText(), "");
}

// Each row gives a player id, the digits typed and whether the action must run. The second row has
// the right length but a wrong last digit, and the last one equals the id but is too short.
TEST_F(AccountDeletePopupTest, OnlyTheElevenDigitPlayerIdRunsTheAction) {
    struct Case {
        std::int64_t playerId;
        const char* typed;
        bool runs;
    };
    const Case cases[] = {
        {30512900000, "30512900000", true},
        {30512900000, "30512900001", false},
        {30512900000, "3051290000", false},  // ten digits
        {30512900000, "", false},
        {-1, "", false},
        {42, "42", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Prefs::SetPlayerIdProvider([id = c.playerId] { return id; });
        ran = 0;
        AccountDeletePopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        // Press looks the key up by its current label each time, so typing continues correctly
        // across the deal after the sixth digit.
        for (const char* d = c.typed; *d != 0; ++d) Press(*popup, *d);
        // A toast left by the previous row would otherwise satisfy the "wrong code" check of this
        // one.
        if (PopupManager::Exists()) PopupManager::Instance()->RemoveToast();
        popup->ConfirmButton->onClick.Invoke();
        EXPECT_EQ(ran, c.runs ? 1 : 0);
        EXPECT_EQ(Toast(), c.runs ? "" : "wrong code");
        // Checked for every row, because confirming closes the popup whether or not the code
        // matched.
        EXPECT_FALSE(popup->GetGameObject().ActiveInHierarchy());
    }
}

}  // namespace
}  // namespace lobbytest
