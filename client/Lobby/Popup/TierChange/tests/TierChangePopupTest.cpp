// The tier change popup: the league reached among the rows with an icon, the last iconed league
// below it of any unit, the stored flag cleared, and a pilot the account does not own left alone.
#include "client/Lobby/Popup/TierChange/TierChangePopup.h"

#include <gtest/gtest.h>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Prefs.h"
#include "client/User/PilotStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/StoredSettings.h"
#include "protocol/C2G/Login.h"
#include "tables/UnitTables.h"

namespace {

// Builds a league row from just the fields FindLeagues reads, plus the id. An empty icon marks a
// row that the search must skip.
TrophyLeagueTableRow League(int id, int unit, int league, int trophy, const char* icon) {
    TrophyLeagueTableRow r;
    r.Id = id;
    r.UnitId = unit;
    r.League = league;
    r.Trophy = trophy;
    r.LeagueIcon = icon;
    return r;
}

class TierChangePopupTest : public usertest::LobbyFixture {
protected:
    TierChangePopupTest() {
        static const bool registered = (RegisterTierChangePopup(), true);
        (void)registered;
        // Row 2 has no icon and row 3 belongs to another unit, so the table covers both special
        // rules: the first is never chosen, the second counts only as a previous league.
        usertest::Load<TrophyLeagueTable>({League(1, 107, 1, 0, "Tier_Iron"), League(2, 107, 1, 100, ""),
                                           League(3, 108, 3, 50, "Tier_Other"), League(4, 107, 4, 200, "Tier_Bronze"),
                                           League(5, 107, 5, 400, "Tier_Silver")});
    }
};

TEST_F(TierChangePopupTest, LeaguesFromTheIconedRows) {
    const auto& table = *Tables::TrophyLeague();
    struct Case {
        int trophy;
        std::optional<std::int32_t> next, previous;
    };
    // With 350 the pilot has league 4, and league 3 of unit 108 lies below it. Exactly 400 already
    // reaches league 5. With 120 the iconless row at 100 is passed over, leaving league 1 and
    // nothing lower. With -5 even the row at 0 is out of reach.
    for (const Case& c : {Case{350, 4, 3}, Case{400, 5, 4}, Case{120, 1, std::nullopt}, Case{-5, std::nullopt, std::nullopt}}) {
        const auto found = TierChangePopup::FindLeagues(table, 107, c.trophy);
        EXPECT_EQ(found.next, c.next) << c.trophy;
        EXPECT_EQ(found.previous, c.previous) << c.trophy;
    }
}

TEST_F(TierChangePopupTest, FillingClearsTheFlagAndAnUnownedPilotChangesNothing) {
    PilotTableRow pilot;
    pilot.UnitId = 107;
    pilot.ReleaseState = 2;
    pilot.Name = "Pilot_107";
    pilot.PrefabName = "Medusa";
    usertest::Load<PilotTable>({pilot});
    usertest::LoadTexts({{"Pilot_107", "Medusa"}});
    auto* popup = InstancePool::Fetch<TierChangePopup>(TierChangePopup::ResourcePath, InstancePool::Category::Outgame);
    ASSERT_NE(popup, nullptr);
    const std::string key = std::string("Medusa") + Prefs::TierChanged();
    eng.Settings().SetInt(key, 1);
    popup->RakmoorNameText->SetText("before");
    // Called before the login, when the account has no such pilot: the placeholder name and the
    // flag of 1 must both survive.
    popup->SetTierChangePopup(107);
    EXPECT_EQ(popup->RakmoorNameText->GetText(), "before");
    EXPECT_EQ(eng.Settings().GetInt(key, -1), 1);
    C2G::LoginRes res = Login();
    // The login brings pilot 107 with 350 trophies, the first case above, so a previous league
    // exists and its icon has to be visible.
    rk::proto::EnsurePresent(rk::proto::EnsurePresent(res.playerInfo).pilots).Set(107, PilotRecord(107, 3, 0, 350));
    Dispatch(res);
    popup->SetTierChangePopup(107);
    EXPECT_EQ(popup->RakmoorNameText->GetText(), "Medusa");
    EXPECT_EQ(eng.Settings().GetInt(key, -1), 0);
    EXPECT_TRUE(popup->PreTierIcon->GetGameObject().ActiveSelf());
}

}  // namespace
