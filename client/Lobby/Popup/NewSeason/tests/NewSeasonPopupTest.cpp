// The new season's greeting: the season row's name and number, and the season index stored on
// close.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/NewSeason/NewSeasonPopup.h"
#include "client/Lobby/ProgressionPopups.h"
#include "client/System/Prefs.h"
#include "client/User/BattlePassStructure.h"
#include "platform/engine/StoredSettings.h"
#include "tables/MissionTables.h"

namespace lobbytest {
namespace {

// Sets up a session whose pass is in season 3. The season number (3) and the stored index (17)
// differ on purpose, so a mix-up of the two fails the test.
class NewSeasonPopupTest : public LobbyTest {
protected:
    NewSeasonPopupTest() {
        // The constructor runs for each test, but the static initialiser registers the prefab once
        // per process.
        static const bool registered = [] {
            RegisterNewSeasonPopup();
            return true;
        }();
        (void)registered;
        usertest::LoadTexts({{"Season_3_Name", "Third Season"}});
        SeasonTableRow season;
        season.SeasonNumber = 3;
        season.Season_Name = "Season_3_Name";
        season.Season_Alarm = "Season/Alarm3";
        usertest::Load<SeasonTable>({season});
        PersonalSeasonInfo info;
        info.SeasonIndex = 17;
        info.SeasonMasterId = 3;
        session->BattlePass->CurrentSeasonProgression = info;
    }
};

TEST_F(NewSeasonPopupTest, ShowsTheSeasonAndStoresItOnClose) {
    auto* popup = dynamic_cast<NewSeasonPopup*>(LobbyPages::OpenPopup(ProgressionPopupPaths::NewSeason));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->SeasonNameText->GetText(), "Third Season");
    EXPECT_EQ(popup->SeasonNumberText->GetText(), "3");
    // Checked before closing, to show that opening alone does not mark the season as greeted.
    EXPECT_FALSE(eng.Settings().HasKey(Prefs::LatestSeasonIndex()));
    popup->Close();
    // The fallback of 0 differs from 17, so a missing key fails here as well.
    EXPECT_EQ(eng.Settings().GetInt(Prefs::LatestSeasonIndex(), 0), 17);
}

}  // namespace
}  // namespace lobbytest
