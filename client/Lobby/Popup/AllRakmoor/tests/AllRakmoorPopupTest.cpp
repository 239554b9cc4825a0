// The all-pilots popup: stable ranking by trophies or battles, the marks of the first three, the
// header, tab switches over the same rows, the gauge between a step and the next league (a
// league start, midway, the road's last step, below the road) and the close.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/AllRakmoor/AllRakmoorPopup.h"
#include "tables/TrophyTables.h"

namespace lobbytest {
namespace {

class AllRakmoorTest : public LobbyTest {
protected:
    AllRakmoorTest() {
        static const bool registered = (RegisterAllRakmoorPopup(), true);
        (void)registered;
        usertest::LoadUnitTables();
        // Pilots 101 and 107: league 1 at 0 and 100, league 2 from 200, the road's end at 400.
        std::vector<TrophyLeagueTableRow> rows;
        int id = 1;
        for (int unit : {101, 107, 108})
            for (auto [trophy, league, grade] : {std::tuple{0, 1, 0}, {100, 1, 1}, {200, 2, 0}, {400, 2, 1}}) {
                TrophyLeagueTableRow r;
                r.Id = id++;
                r.UnitId = unit;
                r.Trophy = trophy;
                r.League = league;
                r.Grade = grade;
                rows.push_back(r);
            }
        usertest::Load<TrophyLeagueTable>(rows);
    }
    AllRakmoorPopup* Show(std::int32_t trophy, const std::vector<SimplePilotData>& pilots) {
        auto* popup = dynamic_cast<AllRakmoorPopup*>(LobbyPages::OpenPopup(AllRakmoorPopup::ResourcePath));
        if (popup == nullptr) return nullptr;
        popup->Setup(trophy, pilots);
        popup->SetAllRakmoorPopup(false);
        return popup;
    }
    static std::vector<std::string> Column(const AllRakmoorPopup& popup, bool trophies) {
        std::vector<std::string> out;
        for (const auto& r : popup.Rows()) out.push_back((trophies ? r->TrophyCountText : r->BattleCountText)->GetText());
        return out;
    }
    static std::vector<int> Marks(const AllRakmoorPopup& popup) {
        std::vector<int> out;
        for (const auto& r : popup.Rows())
            out.push_back(r->First->ActiveSelf() ? 1 : r->Second->ActiveSelf() ? 2 : r->Third->ActiveSelf() ? 3 : 0);
        return out;
    }
};

TEST_F(AllRakmoorTest, RankingsMarksAndTabs) {
    AllRakmoorPopup* popup = Show(720, {{101, 1011, 300, 5}, {107, 1071, 120, 30}, {108, 1081, 300, 9}, {109, 0, 10, 1}});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TrophyCount->GetText(), "720");
    EXPECT_EQ(popup->TotalBattleCount->GetText(), "45");
    // Equal trophies keep the given order.
    std::vector<std::int32_t> ids;
    for (const auto& r : popup->Rows()) ids.push_back(r->PilotId());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{101, 108, 107, 109}));
    EXPECT_EQ(Marks(*popup), (std::vector<int>{1, 2, 3, 0}));
    EXPECT_TRUE(popup->Trophy->ActiveSelf());
    EXPECT_TRUE(popup->Rows()[0]->Trophy->ActiveSelf());
    EXPECT_EQ(popup->TrophyToggleLabel->GetColor(), (engine::Color{1, 1, 1, 1}));
    // Battles: reordered, the battle columns shown.
    popup->BattleCountToggle->SetIsOn(true);
    EXPECT_EQ(Column(*popup, false), (std::vector<std::string>{"30", "9", "5", "1"}));
    EXPECT_FALSE(popup->Rows()[0]->Trophy->ActiveSelf());
    EXPECT_TRUE(popup->BattleCount->ActiveSelf());
    EXPECT_EQ(popup->TrophyToggleLabel->GetColor(), engine::Color::FromBytes(0x64, 0x85, 0xF6));
    // And back.
    popup->TrophyToggle->SetIsOn(true);
    EXPECT_EQ(Column(*popup, true), (std::vector<std::string>{"300", "300", "120", "10"}));
    EXPECT_TRUE(popup->Rows()[3]->Trophy->ActiveSelf());
    // The close returns the rows and reopens on trophies.
    popup->BattleCountToggle->SetIsOn(true);
    popup->Close();
    Frames(2);
    EXPECT_TRUE(popup->Rows().empty());
    EXPECT_TRUE(popup->TrophyToggle->IsOn());
}

TEST_F(AllRakmoorTest, OnePilotAndNone) {
    AllRakmoorPopup* popup = Show(5, {{101, 1011, 5, 2}});
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Marks(*popup), std::vector<int>{1});
    popup->Close();
    Frames(2);
    popup = Show(0, {});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Rows().empty());
    EXPECT_EQ(popup->TotalBattleCount->GetText(), "0");
}

TEST_F(AllRakmoorTest, GaugeTowardsTheNextLeague) {
    EXPECT_FLOAT_EQ(AllRakmoorTrophyFill(101, 0), 0.0f);     // a league start
    EXPECT_FLOAT_EQ(AllRakmoorTrophyFill(101, 150), 0.5f);   // between step 100 and league 2's first step
    EXPECT_FLOAT_EQ(AllRakmoorTrophyFill(101, 200), 0.0f);   // league 2 starts; its road ends at 400
    EXPECT_FLOAT_EQ(AllRakmoorTrophyFill(101, 300), 0.5f);
    EXPECT_FLOAT_EQ(AllRakmoorTrophyFill(101, 400), 1.0f);   // the last step: full
    EXPECT_FLOAT_EQ(AllRakmoorTrophyFill(101, 900), 1.0f);
    EXPECT_FLOAT_EQ(AllRakmoorTrophyFill(101, -5), 0.0f);    // below the road
    EXPECT_FLOAT_EQ(AllRakmoorTrophyFill(555, 50), 0.0f);    // no road
}

}  // namespace
}  // namespace lobbytest
