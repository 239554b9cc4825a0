// The match loading background: texts of the map and the match group, the markers' borders,
// and the tip's real-time cool-down.
#include "client/Scene/Lifecycle/SceneBridgeMatchBackground.h"
#include "client/Scene/Lifecycle/tests/RoadFixture.h"
#include "client/User/BasicStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Input.h"
#include "protocol/records/RecordAccess.h"
#include "tables/tests/TableLoad.h"

namespace {

using rk::tables::testing::LoadRows;
using roadtest::RoadFixture;

// Sets up a match on map 12 with three players in two teams, seen by player 9001. The texts take
// two steps: the map row holds language keys, and the language rows turn them into English, for
// example Map_Test_Name into "Test Valley". Show then brings the background up on top of that
// state.
class MatchBackgroundTest : public RoadFixture {
protected:
    MatchBackgroundTest() {
        MapTableRow map;
        map.ID = 12;
        map.SceneName = "TestMap";
        map.MapName = "Map_Test_Name";
        map.LoadingMapDesc = "Map_Test_Desc";
        LoadRows<MapTable>({map});
        LanguageTableRow name, desc, rookie;
        name.Key = "Map_Test_Name";
        name.English = "Test Valley";
        desc.Key = "Map_Test_Desc";
        desc.English = "A valley for tests";
        rookie.Key = "MatchGroup_Rookie";
        rookie.English = "Rookie";
        LoadRows<LanguageTable>({name, desc, rookie});
        SessionData::Instance()->Basic->UID = 9001;
        C2G::CompleteMatchmakingSig push;
        // The nested record is optional, so it is made present first and then filled through the
        // reference; the filled push is what the match manager receives below.
        CompletedMatchInfo& info = rk::proto::EnsurePresent(push.completedMatchmakingInfo);
        info.matchID = "m-bg";
        info.mapTid = 12;
        Sim::RuntimeConfig config;
        info.runtimeConfigBytes = Sim::RuntimeConfig::ToByteArray(config, 256);
        auto player = [](std::int64_t uid, float x, float y) {
            PlayerGameInfo p;
            p.playerUID = uid;
            p.startPositionX = x;
            p.startPositionY = y;
            return std::optional<PlayerGameInfo>(p);
        };
        auto& teams = rk::proto::EnsurePresent(info.teamPlayerBattleInfoMap);
        // Player 9001 is the local user, 5 is the teammate and 7 the only enemy, so every border
        // colour has exactly one marker to appear on.
        teams.Insert(1, MatchManager::TeamPlayers{player(9001, 10, 20), player(5, -4, 0)});
        teams.Insert(2, MatchManager::TeamPlayers{player(7, 1, 1)});
        // The match has to be known before Show activates the background, because the tests look
        // at the texts and markers after a single frame.
        MatchManager::Instance()->SetMatchInformation(push);
        MatchManager::Instance()->SetModeMatchCondition(1);
    }
    // The background starts out inactive in the bridge scene, so the search includes inactive
    // objects and the object is switched on by hand. One frame is then stepped to let it fill
    // itself. The result is null when the scene has no background, which is why callers assert on
    // it before use.
    SceneBridgeMatchBackground* Show() {
        eng.Scenes().LoadScene(std::string(SceneBridge::BridgeSceneName), engine::LoadSceneMode::Additive);
        SceneBridgeMatchBackground* background = eng.FindObjectOfType<SceneBridgeMatchBackground>(true);
        if (background == nullptr) return nullptr;
        background->GetGameObject().SetActive(true);
        eng.Step(1.0 / 60);
        return background;
    }
};

TEST_F(MatchBackgroundTest, ShowsTheMapTheGroupAndBordersByTeam) {
    SceneBridgeMatchBackground* bg = Show();
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->MapNameText->GetText(), "Test Valley");
    EXPECT_EQ(bg->MapDescriptionText->GetText(), "A valley for tests");
    EXPECT_EQ(bg->MatchGroupText->GetText(), "Rookie");
    EXPECT_TRUE(bg->MatchGroupDescArea->ActiveSelf()) << "condition 1, not a friendly match";
    EXPECT_EQ(bg->Gauge(), 0);

    // A marker without a "Border" child yields the clear colour, so a lost border shows up as a
    // failed comparison and not as a crash.
    auto border = [](engine::GameObject& marker) {
        for (engine::GameObject* child : marker.Children())
            if (child->Name() == "Border") return child->GetComponent<engine::Image>()->GetColor();
        return engine::Color::Clear();
    };
    EXPECT_EQ(border(*bg->PlayerPositionSource), bg->myBorderColor);
    // The marker position is the start position times 3.475 on both axes: (10, 20) becomes (34.75,
    // 69.5).
    EXPECT_EQ(bg->PlayerPositionSource->GetComponent<engine::RectTransform>()->AnchoredPosition(),
              (engine::Vector2{10 * 3.475f, 20 * 3.475f}));
    std::vector<engine::Color> others;
    // Entries that are gone or inactive are skipped, leaving only the markers on show. The order
    // matters for the comparison: teammate 5 first, then enemy 7.
    for (const auto& item : bg->OtherPlayerPositions()->Instances())
        if (item.Get() != nullptr && item->ActiveSelf()) others.push_back(border(*item.Get()));
    EXPECT_EQ(others, (std::vector<engine::Color>{bg->myTeamBorderColor, bg->enemyTeamBorderColor}));
}

TEST_F(MatchBackgroundTest, MatchGroupKeysTakeTheGrimoireSuffix) {
    using B = SceneBridgeMatchBackground;
    // Conditions 0 and 1 give Rookie here, 2 and 3 give Veteran. The first flag alone does not
    // change that: with condition 3 the name becomes Rank only when the second flag is set as
    // well. The suffix goes at the very end, after _Desc.
    EXPECT_EQ(B::MatchGroupKeys(false, false, 1).first, "MatchGroup_Rookie");
    EXPECT_EQ(B::MatchGroupKeys(false, false, 2).second, "MatchGroup_Veteran_Desc");
    EXPECT_EQ(B::MatchGroupKeys(false, true, 0).second, "MatchGroup_Rookie_Desc_Grimoire");
    EXPECT_EQ(B::MatchGroupKeys(true, true, 3).first, "MatchGroup_Rank_Grimoire");
    EXPECT_EQ(B::MatchGroupKeys(true, false, 3).first, "MatchGroup_Veteran");
}

TEST_F(MatchBackgroundTest, ATapChangesTheTipAtMostEveryHalfSecondOfRealTime) {
    SceneBridgeMatchBackground* bg = Show();
    ASSERT_NE(bg, nullptr);
    for (int i = 0; i < 40; ++i) eng.Step(1.0 / 60);  // past the first 0.5 s
    EXPECT_LE(bg->LoadingTipCooltime(), 0);
    // The press is held for one stepped frame, and the release is only seen by the next step. The
    // cool-down read after a tap is therefore at most about a frame old, which is why a restarted
    // 0.5 s still reads above 0.4.
    auto tap = [&] {
        eng.GetInput().PointerDown(0, {5, 5});
        eng.Step(1.0 / 60);
        eng.GetInput().PointerUp(0, {5, 5});
    };
    tap();
    EXPECT_GT(bg->LoadingTipCooltime(), 0.4f) << "the tap showed a new tip";
    // 18 frames take 0.3 s off the cool-down and leave roughly 0.2 s. If the second tap wrongly
    // restarted it, the value would jump back to about 0.5 and no longer be below the one read
    // before.
    for (int i = 0; i < 18; ++i) eng.Step(1.0 / 60);  // 0.3 s later
    const float before = bg->LoadingTipCooltime();
    tap();
    EXPECT_LT(bg->LoadingTipCooltime(), before) << "a second tap within 0.5 s changes nothing";
}

}  // namespace
