// The mode guide's pages: the index clamped to 0-2, which buttons show, the page's texts and
// picture, and the confirm on the last page storing the variant's step-2 flag.
#include <gtest/gtest.h>

#include "client/Lobby/Popup/GameModeGuide/GameModeGuidePopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/StoredSettings.h"

namespace {

// Shows a fresh popup for each test but leaves the mode and page unset, so a test has to wire the
// buttons and pick a page itself.
class GameModeGuideTest : public usertest::LobbyFixture {
protected:
    GameModeGuideTest() {
        // The static local makes the registrations run once, however many fixtures are
        // constructed.
        static const bool registered = [] {
            RegisterPopup();
            RegisterGameModeGuidePopup();
            return true;
        }();
        (void)registered;
        usertest::LoadTexts({{"DuoModeGuidePopup_Title", "Duo {0}/3"}, {"DuoModeGuidePopup_Desc2", "Revive your partner"},
                             {"RankModeGuidePopup_Title", "Rank {0}/3"}});
        popup = PopupManager::Instance()->ShowPopup<GameModeGuidePopup>();
    }
    // Condenses the three buttons' own active flags into one string, so "PN-" means previous and
    // next are on and confirm is off.
    std::string Buttons() const {
        std::string s;
        s += popup->PrevButton->GetGameObject().ActiveSelf() ? "P" : "-";
        s += popup->NextButton->GetGameObject().ActiveSelf() ? "N" : "-";
        s += popup->ConfirmButton->GetGameObject().ActiveSelf() ? "C" : "-";
        return s;
    }
    GameModeGuidePopup* popup = nullptr;
};

TEST_F(GameModeGuideTest, PagesClampedAndButtons) {
    ASSERT_NE(popup, nullptr);
    popup->SetDuoModeGuideButtons();
    // Each case pairs the requested index with the expected page and buttons; -3 and 5 lie outside
    // the range and must behave like 0 and 2.
    const std::pair<int, std::pair<int, const char*>> cases[] = {
        {0, {0, "-N-"}}, {-3, {0, "-N-"}}, {1, {1, "PN-"}}, {2, {2, "P-C"}}, {5, {2, "P-C"}}};
    for (const auto& [index, expected] : cases) {
        popup->SetDuoModeGuidePopup(index);
        EXPECT_EQ(popup->PageIndex(), expected.first) << index;
        EXPECT_EQ(Buttons(), expected.second) << index;
    }
    popup->SetDuoModeGuidePopup(0);
    popup->NextButton->onClick.Invoke();
    EXPECT_EQ(popup->PageIndex(), 1);
    EXPECT_EQ(popup->TitleText->GetText(), "Duo 2/3");
    EXPECT_EQ(popup->GuideText->GetText(), "Revive your partner");
    popup->PrevButton->onClick.Invoke();
    EXPECT_EQ(popup->PageIndex(), 0);
}

TEST_F(GameModeGuideTest, ConfirmStoresTheVariantsFlag) {
    // Closes the popup the fixture opened, since otherwise the count of active popups could not
    // drop to zero below.
    popup->Close();
    for (bool duo : {true, false}) {
        SCOPED_TRACE(duo ? "duo" : "rank");
        popup = PopupManager::Instance()->ShowPopup<GameModeGuidePopup>();
        if (duo) {
            popup->SetDuoModeGuideButtons();
            // Index 5 is clamped to the last page, the one with the confirm button.
            popup->SetDuoModeGuidePopup(5);
        } else {
            popup->SetRankGameModeGuideButtons();
            popup->SetRankGameModeGuidePopup(2);
            EXPECT_EQ(popup->TitleText->GetText(), "Rank 3/3");
        }
        popup->ConfirmButton->onClick.Invoke();
        EXPECT_EQ(eng.Settings().GetInt(Prefs::lobbyGuide_DuoModeIntroduce_Step2, 0), 1);
        // In the duo pass the rank flag must still be 0. The settings carry over to the rank pass,
        // so there both flags read 1.
        EXPECT_EQ(eng.Settings().GetInt(Prefs::lobbyGuide_RankGameModeIntroduce_Step2, 0), duo ? 0 : 1);
        EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    }
}

}  // namespace
