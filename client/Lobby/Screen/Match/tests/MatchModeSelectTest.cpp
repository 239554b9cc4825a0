// The mode list: the unlock strings, the list's order and entries, locks, the choice of a mode
// with its one guide, the custom-room entry (opened by a path nothing registered: logged, no
// popup) and party changes.
#include <gtest/gtest.h>

#include "client/Lobby/LobbyPopupInterfaces.h"
#include "client/Lobby/Screen/Match/MatchModeSelectScreen.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/MatchManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Prefs.h"
#include "client/User/PilotStructure.h"
#include "client/User/TeamStructure.h"
#include "client/User/tests/LobbyFixture.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "tables/MatchTables.h"
#include "tables/RankTables.h"
#include "client/User/RankGameStructure.h"

namespace {

// Stands in for the guide popup at its path and records what the list asks of it.
class RecordingGuide : public PopupBase, public IGameModeGuidePopup {
public:
    // Static, because the popup is created by its prefab and a test has no chance to hand it a
    // list. The fixture points it at its own vector; it must be set before any guide opens, since
    // the methods use it unchecked.
    static inline std::vector<std::string>* calls = nullptr;
    void SetDuoModeGuideButtons() override { calls->push_back("duo buttons"); }
    void SetDuoModeGuidePopup(std::int32_t i) override { calls->push_back("duo " + std::to_string(i)); }
    void SetRankGameModeGuideButtons() override { calls->push_back("rank buttons"); }
    void SetRankGameModeGuidePopup(std::int32_t i) override { calls->push_back("rank " + std::to_string(i)); }
};

// Builds a row with just the columns the list reads. BattleType follows from the condition: 2 for
// condition 2, otherwise 1. The unlock text key comes from the name, so "Duo" gives "Unlock_Duo"
// and a row without a name has none.
GameModeTableRow Mode(int id, int order, int cond, int ruleSet, const char* name, const char* unlock, int teamType = 0) {
    GameModeTableRow r;
    r.ID = id;
    r.Order = order;
    r.BattleType = cond == 2 ? 2 : 1;
    r.ModeMatchCondition = cond;
    r.RuleSet = ruleSet;
    r.TeamType = teamType;
    r.ModeName = name;
    r.UnlockCondition = unlock;
    r.UnlockDesc = std::string(*name ? "Unlock_" : "") + name;
    return r;
}

// Each test gets fresh tables and an empty screen taken from the pool; a test fills the list
// itself by calling OnDataUpdated, after it has set up pilots, settings or other tables.
class MatchModeSelectTest : public usertest::LobbyFixture {
protected:
    MatchModeSelectTest() {
        // A static local, so popups and prefabs are registered once per process although the
        // constructor runs for each test.
        static const bool registered = [] {
            RegisterPopup();
            RegisterMatchModeSelectScreen();
            engine::RegisterPrefab(MatchModePopupPaths::GameModeGuide, [](engine::GameObject& go) {
                go.MakeRect();
                go.AddComponent<RecordingGuide>();
            });
            return true;
        }();
        (void)registered;
        RecordingGuide::calls = &guideCalls;
        auto rules = [](int id, int players) {
            RuleSetTableRow r;
            r.RuleSetID = id;
            r.PlayerCount = players;
            return r;
        };
        // Only these two rule sets exist. Rows that name rule set 1 find no rules, and so can
        // never ask for the two-player guide.
        usertest::Load<RuleSetTable>({rules(100001, 1), rules(200001, 2)});
        // The rows are out of order on purpose: 600000 and 700000 share Order 5, row 1 has no
        // name, and the two lock strings differ only in their label, which decides whether the
        // info button stays.
        usertest::Load<GameModeTable>({Mode(200001, 2, 2, 200001, "Duo", "1/Total_Notoriety/100"), Mode(1, 9, 1, 1, "", ""),
                                       Mode(100001, 1, 1, 100001, "Solo", ""), Mode(600000, 5, 3, 1, "Custom", "", 1),
                                       Mode(700000, 5, 1, 1, "Round", "1/Lock"), Mode(400000, 3, 4, 100001, "Rank", "2/Lock")});
        match = MatchManager::Instance();
        (void)PopupManager::Instance();
        screen = InstancePool::Fetch<MatchModeSelectScreen>(MatchModeSelectScreen::ResourcePath, InstancePool::Category::Outgame);
    }
    // Replaces all pilots. Pilot 101 carries the trophies and plays; pilot 3 exists only for a
    // level of 0 or more, so the default of -1 covers the case of a pilot without an entry.
    void Pilots(int trophies, int plays, int pilot3Level = -1) {
        session->Pilot->Entries.clear();
        PilotData a(101);
        a.Lv = 1;
        a.Trophy = trophies;
        a.PlayCount = plays;
        session->Pilot->Entries.push_back(a);
        if (pilot3Level >= 0) {
            PilotData b(3);
            b.Lv = pilot3Level;
            session->Pilot->Entries.push_back(b);
        }
    }
    // Finds an entry by mode ID, or null if the row is not in the list.
    MatchModeSelectButton* Entry(int id) const {
        for (const auto& e : screen->Entries())
            if (e->ModeId() == id) return e.Get();
        return nullptr;
    }
    MatchManager* match = nullptr;
    MatchModeSelectScreen* screen = nullptr;
    std::vector<std::string> guideCalls;
};

TEST_F(MatchModeSelectTest, UnlockStrings) {
    struct Case {
        const char* text;
        int trophies, plays, pilot3;
        bool unlocked;
    };
    // Columns are text, trophies, plays, level of pilot 3 (-1 for no entry) and the expected
    // result. The pair with a returning label shows the grouping: with 6 plays, 10 and the 100
    // trophies fail, then the last group alone decides, 6 >= 5 but not 6 >= 7. The Lock pair shows
    // the order: in the same group it locks, in a later group it is not reached.
    const Case cases[] = {
        {"", 0, 0, -1, true},
        {"1/Total_Notoriety/100", 99, 0, -1, false},
        {"1/Total_Notoriety/100", 100, 0, -1, true},
        {"1/Total_Notoriety/100,1/Play_Count/10", 150, 5, -1, false},
        {"1/Total_Notoriety/100,1/Play_Count/10,2/Play_Count/3", 150, 5, -1, true},
        {"1/Play_Count/10,2/Total_Notoriety/100,1/Play_Count/5", 0, 6, -1, true},   // the second run of 1 is a group of its own
        {"1/Play_Count/10,2/Total_Notoriety/100,1/Play_Count/7", 0, 6, -1, false},
        {"1/Total_Notoriety/0,1/Lock", 0, 0, -1, false},
        {"1/Total_Notoriety/0,2/Lock", 0, 0, -1, true},
        {"2/Lock", 1000, 1000, -1, false},
        {"1/Total_Notoriety/500,1/Unit_Level/3/10", 500, 0, 10, true},
        {"1/Total_Notoriety/500,1/Unit_Level/3/10", 500, 0, 9, false},
        {"1/Unknown_Kind/5", 0, 0, -1, true},
        // Outside data: a word for a number, a pilot without an entry, a missing argument.
        {"1/Total_Notoriety/lots", 1000, 0, -1, false},
        {"1/Unit_Level/3/10", 0, 0, -1, false},
        {"1/Play_Count", 0, 50, -1, false},
        {"1/Play_Count/1,", 0, 5, -1, true},
    };
    for (const Case& c : cases) {
        // Rebuilt for each case, so no pilot is carried over from the one before.
        Pilots(c.trophies, c.plays, c.pilot3);
        EXPECT_EQ(MatchModeSelectButton::CheckUnlock(c.text), c.unlocked) << "'" << c.text << "' " << c.trophies << "/" << c.plays;
    }
}

TEST_F(MatchModeSelectTest, ListSortedLockedAndSelected) {
    // 150 trophies meet Duo's threshold of 100, so that entry is unlocked, too.
    Pilots(150, 5);
    screen->OnDataUpdated(std::make_shared<MatchModeSelectScreen::Data>());
    std::vector<int> ids;
    for (const auto& e : screen->Entries()) ids.push_back(e->ModeId());
    // By Order, equal orders in table order, the row without a name left out.
    EXPECT_EQ(ids, (std::vector<int>{100001, 200001, 400000, 600000, 700000}));
    // Both first steps are written just by showing the list, without any click.
    EXPECT_EQ(eng.Settings().GetInt(Prefs::lobbyGuide_DuoModeIntroduce_Step1, 0), 1);
    EXPECT_EQ(eng.Settings().GetInt(Prefs::lobbyGuide_RankGameModeIntroduce_Step1, 0), 1);
    MatchModeSelectButton* solo = Entry(100001);
    EXPECT_TRUE(solo->IsModeUnlock());
    EXPECT_TRUE(solo->ModeButton->Interactable());
    EXPECT_TRUE(solo->SelectObjects->ActiveSelf());  // condition 1 is the manager's
    // Unlocked, but its condition is 2 while the manager's is 1.
    EXPECT_FALSE(Entry(200001)->SelectObjects->ActiveSelf());
    // "1/Lock": the permanent lock, without the info button.
    MatchModeSelectButton* round = Entry(700000);
    EXPECT_FALSE(round->ModeButton->Interactable());
    EXPECT_TRUE(round->LockGroup->ActiveSelf());
    EXPECT_FALSE(round->InfoButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(round->UnlockCondition->GetText().empty(), false);
    // "2/Lock" is locked too but keeps its info button.
    MatchModeSelectButton* rank = Entry(400000);
    EXPECT_FALSE(rank->IsModeUnlock());
    EXPECT_TRUE(rank->InfoButton->GetGameObject().ActiveSelf());
    EXPECT_TRUE(rank->DimmedObject->ActiveSelf());
    // The custom room is never marked selected.
    EXPECT_FALSE(Entry(600000)->SelectObjects->ActiveSelf());
    // Disabling returns the entries.
    screen->GetGameObject().SetActive(false);
    EXPECT_TRUE(screen->Entries().empty());
}

TEST_F(MatchModeSelectTest, ChoosingAModeOpensTheDuoGuideUntilConfirmed) {
    Pilots(150, 5);
    screen->OnDataUpdated(std::make_shared<MatchModeSelectScreen::Data>());
    std::vector<std::int32_t> keys;
    // Records each key change, so the check below also catches a key that is announced twice.
    match->OnGameModeKeyChanged.Subscribe([&](std::int32_t k) { keys.push_back(k); });
    // Duo uses rule set 200001 with two players and its second step is still unset, so the guide
    // has to open after the mode is set.
    Entry(200001)->ModeButton->onClick.Invoke();
    EXPECT_EQ(match->GameModeKey(), 200001);
    EXPECT_EQ(match->BattleType(), 2);
    EXPECT_EQ(match->ModeMatchCondition(), 2);
    EXPECT_EQ(keys, std::vector<std::int32_t>{200001});
    EXPECT_EQ(eng.Settings().GetInt(Prefs::LastestGameModeType(), 0), 2);
    // The order counts: the buttons are prepared before page 0 is shown.
    EXPECT_EQ(guideCalls, (std::vector<std::string>{"duo buttons", "duo 0"}));
    // Solo: no guide. Duo after the guide's confirm: none either.
    guideCalls.clear();
    Entry(100001)->ModeButton->onClick.Invoke();
    // Stands for the guide's confirm, which the recording popup does not carry out.
    eng.Settings().SetInt(Prefs::lobbyGuide_DuoModeIntroduce_Step2, 1);
    Entry(200001)->ModeButton->onClick.Invoke();
    EXPECT_TRUE(guideCalls.empty());
}

TEST_F(MatchModeSelectTest, CustomRoomOpensItsPopupOrLogsAnUnknownPath) {
    screen->OnDataUpdated(std::make_shared<MatchModeSelectScreen::Data>());
    // Kept to show that the custom entry leaves the manager's mode alone, whatever it was before.
    const std::int32_t key = match->GameModeKey();
    // No popup is registered at the friendly room's path here: logged, nothing opens.
    Entry(600000)->ModeButton->onClick.Invoke();
    EXPECT_EQ(Entry(600000)->FriendlyMatchPopup(), nullptr);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    EXPECT_EQ(match->GameModeKey(), key);
}

TEST_F(MatchModeSelectTest, RankEntryOffSeasonIsDimmed) {
    // Replaces the table with a single rank row that has no unlock string; the usual one is locked
    // by "2/Lock" and would never reach the season check.
    usertest::Load<GameModeTable>({Mode(400000, 1, 4, 100001, "Rank", "")});
    RankSeasonTableRow next;
    next.RankSeasonNumber = 2;
    // Far enough ahead that the next season is still to come whenever the test runs.
    next.Start_Time = rk::tables::DateTime(2100, 1, 1, 0, 0, 0, rk::tables::DateTimeKind::Utc);
    usertest::Load<RankSeasonTable>({next});
    session->RankGame->RankGameSeasonInfo.seasonMasterID = 1;  // no row: the season is off
    screen->OnDataUpdated(std::make_shared<MatchModeSelectScreen::Data>());
    MatchModeSelectButton* rank = Entry(400000);
    ASSERT_NE(rank, nullptr);
    EXPECT_TRUE(rank->IsModeUnlock());
    // Unlocked and yet not clickable: only the season holds it back.
    EXPECT_FALSE(rank->ModeButton->Interactable());
    EXPECT_TRUE(rank->DimmedObject->ActiveSelf());
    EXPECT_TRUE(rank->RankGameSeasonOffGroup->ActiveSelf());
    EXPECT_FALSE(rank->RankGameRemainTimeGroup->ActiveSelf());
    EXPECT_FALSE(rank->RankGameSeasonOffRemainTimeText->GetText().empty());
}

TEST_F(MatchModeSelectTest, PartyChangesRestrictPartyModes) {
    Pilots(150, 5);
    // Runs OnDisable and then OnEnable, so the screen subscribes to the current session's team.
    // This has to come before OnDataUpdated, because disabling clears the list.
    screen->GetGameObject().SetActive(false);
    screen->GetGameObject().SetActive(true);
    screen->OnDataUpdated(std::make_shared<MatchModeSelectScreen::Data>());
    // Joining raises the event that reaches each entry as OnTeamUpdated(true). Custom is
    // restricted twice over, by team type 1 and by condition 3; Solo by neither.
    JoinParty({Member(Me, true), Member(7)});
    MatchModeSelectButton* custom = Entry(600000);
    EXPECT_FALSE(custom->ModeButton->Interactable());
    EXPECT_TRUE(custom->DimmedObject->ActiveSelf());
    EXPECT_TRUE(Entry(100001)->ModeButton->Interactable());
    // An empty team code means leaving the party, and the entry opens again.
    session->Team->SetTeamCode("");
    EXPECT_TRUE(custom->ModeButton->Interactable());
    EXPECT_FALSE(custom->DimmedObject->ActiveSelf());
    // A locked entry is left alone.
    EXPECT_FALSE(Entry(700000)->ModeButton->Interactable());
}

}  // namespace
