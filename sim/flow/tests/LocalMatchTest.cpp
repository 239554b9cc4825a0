// The bot match's configuration and the local match around it (LocalMatch.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/flow/LocalMatch.h"
#include "sim/flow/MatchStartCheck.h"
#include "sim/flow/tests/FlowFixture.h"

namespace local_match_test {
namespace {

using lockstep::FP;
using lockstep::FPVector2;
using BR = ::BaseRuleType;

// Two start points for the test map; a second map without any.
constexpr const char* kSpawnJson = R"({"assets": [
  {"kind": "Sim.SpawnPositionSpec", "path": "Resources/DB/Map/Test_SpawnPosition", "PlayerPositions": [[-6, 2], [7, -3]]},
  {"kind": "Map", "path": "Resources/DB/Map/Bare", "worldSize": 40, "navMeshes": ["Resources/DB/Map/Test_NavMesh"]}
]})";

// Each test starts with three rule sets, three game modes and two maps. A lookup that goes from
// rule set to game mode to map can therefore succeed (rule set 1), stop at an absent map row (2)
// or find no game mode at all (3).
class LocalMatchTest : public ::testing::Test {
protected:
    // This member is constructed before SetUp runs, so SetUp can load kSpawnJson on top of what
    // the database already holds.
    flowtest::MatchAssets assets;
    void SetUp() override {
        using namespace flowtest;
        // Rule set 1: battle royale in pairs; 2: solo, named by a mode whose map row is missing;
        // 3: no game mode.
        InstallRuleSets({{1, BR::BattleRoyale, 2, kHellfire, 0, 0}, {2, BR::BattleRoyale, 1}, {3, BR::BattleRoyale, 1}});
        InstallUnitAndConfigRows();
        GameModeTableRow mode;
        mode.ID = 10, mode.RuleSet = 1, mode.Map = 5;
        GameModeTableRow later = mode;
        later.ID = 11, later.Map = 6;  // a later mode of the same rule set is not taken
        GameModeTableRow orphan = mode;
        // Map 99 gets no row below, so a lookup for rule set 2 finds a game mode and then fails
        // one step later.
        orphan.ID = 12, orphan.RuleSet = 2, orphan.Map = 99;
        Install<GameModeTable>({mode, later, orphan});
        MapTableRow map;
        // SceneName joins the row to the assets: "Test" leads to Resources/DB/Map/Test and to its
        // start points in Test_SpawnPosition.
        map.ID = 5, map.SceneName = "Test";
        MapTableRow other;
        other.ID = 6, other.SceneName = "Bare";
        Install<MapTable>({map, other});
        assets.db.LoadJson(kSpawnJson);
    }
    // The tables are global, so rows left here would still be installed when the next test starts.
    void TearDown() override { Tables::Clear(); }
};

// Five players with three bots in teams of two, on a map with two start points: the list is longer
// than the start points and leaves the last team half full.
TEST_F(LocalMatchTest, BotMatchConfigurationLaysOutTeamsBotsAndStarts) {
    Sim::BotMatchSpec spec;
    spec.RuleSetID = 1, spec.Players = 5, spec.Bots = 3, spec.Seed = 99, spec.AIDifficulty = 2, spec.DropGrimoireCount = 4;
    std::vector<std::string> errors;
    const std::optional<Sim::RuntimeConfig> c = Sim::MakeBotMatchConfig(spec, assets.db, errors);
    ASSERT_TRUE(c) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(c->Map, assets.map);  // the first game mode's map
    EXPECT_EQ(c->SimulationConfig, assets.settings);
    EXPECT_EQ(c->Seed, 99);
    EXPECT_EQ(c->AIDifficulty, 2);
    EXPECT_EQ(c->DropGrimoireCount, 4);
    ASSERT_EQ(c->Players.size(), 5u);
    const FPVector2 a(FP(-6), FP(2)), b(FP(7), FP(-3));
    struct Expect {
        bool Bot;
        std::int32_t Team;
        bool Leader;
        FPVector2 Start;
    };
    // The 5 - 3 = 2 humans come first, then the bots. Index i gets team i / 2 + 1, so index 4 is
    // alone in team 3 and still its leader. The first member of a team leads it, and the starts
    // alternate between a and b.
    const Expect expected[] = {{false, 1, true, a}, {false, 1, false, b}, {true, 2, true, a}, {true, 2, false, b}, {true, 3, true, a}};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& p = c->Players[i];
        EXPECT_EQ(p.UID, static_cast<std::int64_t>(i + 1));
        EXPECT_EQ(p.IsBot, expected[i].Bot) << i;
        EXPECT_EQ(p.Team, expected[i].Team) << i;
        EXPECT_EQ(p.IsLeader, expected[i].Leader) << i;
        EXPECT_EQ(p.StartPosition, expected[i].Start) << i;
        EXPECT_EQ(p.PilotType, Sim::PilotType::Medusa);
        EXPECT_EQ(p.RobotType, Sim::RobotType::RapidFire);
        EXPECT_EQ(p.PilotLevel, 1);
    }
    // A configuration made from a valid spec must also pass the start check.
    const std::vector<std::string> refused = Sim::CheckMatchStart(*c, Tables{}, assets.db);
    EXPECT_TRUE(refused.empty()) << (refused.empty() ? "" : refused.front());
    // A map given by name wins over the game mode's.
    spec.Map = "Test";
    // Rule set 3 has no game mode, so this call can only succeed through the map name given in the
    // spec.
    spec.RuleSetID = 3;
    errors.clear();
    ASSERT_TRUE(Sim::MakeBotMatchConfig(spec, assets.db, errors));
}

// Each row has one fault, so the first message has to name that fault. The bound for bots is the
// row's own player count: with 4 players, 5 bots are refused with "0 .. 4".
TEST_F(LocalMatchTest, WhatCannotBeDecidedIsNamed) {
    struct Case {
        std::int32_t Rules, Players, Bots;
        const char* Map;
        const char* Error;
    };
    // The rows with 2 players and 2 bots get past the count checks, since a match may consist of
    // bots alone, and fail at the map. "Bare" exists as a map asset and fails only because it has
    // no start points.
    const Case cases[] = {
        {1, 0, 0, "", "players: 0 is not within 1 .. 18"},
        {1, 19, 0, "", "players: 19 is not within 1 .. 18"},
        {1, 4, 5, "", "bots: 5 is not within 0 .. 4"},
        {1, 4, -1, "", "bots: -1 is not within 0 .. 4"},
        {3, 2, 2, "", "no GameMode row names rule set 3 (give the map with --map)"},
        {2, 2, 2, "", "GameMode 12: no Map row 99"},
        {1, 2, 2, "Nowhere", "map \"Nowhere\": no map asset Resources/DB/Map/Nowhere"},
        {1, 2, 2, "Bare", "map \"Bare\": no PlayerPositions in Resources/DB/Map/Bare_SpawnPosition"},
    };
    for (const Case& k : cases) {
        Sim::BotMatchSpec spec;
        spec.RuleSetID = k.Rules, spec.Players = k.Players, spec.Bots = k.Bots, spec.Map = k.Map;
        std::vector<std::string> errors;
        EXPECT_FALSE(Sim::MakeBotMatchConfig(spec, assets.db, errors)) << k.Error;
        ASSERT_FALSE(errors.empty()) << k.Error;
        EXPECT_EQ(errors.front(), k.Error);
    }
}

TEST_F(LocalMatchTest, HumansBindOnTheFirstTickAndTheSyncTestHolds) {
    Sim::BotMatchSpec spec;
    spec.RuleSetID = 1, spec.Players = 3, spec.Bots = 1, spec.Seed = 5;
    std::vector<std::string> errors;
    const std::optional<Sim::RuntimeConfig> made = Sim::MakeBotMatchConfig(spec, assets.db, errors);
    ASSERT_TRUE(made);
    std::vector<std::uint8_t> bytes;
    // The match below runs on the decoded copy, so a field lost in the byte form would reach the
    // simulation too.
    const std::optional<Sim::RuntimeConfig> config = Sim::ConfigThroughBytes(*made, bytes);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->Players, made->Players);

    Sim::LocalMatch match(*config, assets.db, Sim::CreateMatchSystems(*config, assets.db), simtest::SmallSettings());
    // The sync test is switched on before Start, so it covers the run from its first tick.
    match.Session().EnableSyncTest(15);
    match.Start();
    // With 3 players and 1 bot, slots 0 and 1 are human and carry player data before the first
    // tick.
    EXPECT_TRUE(match.NextInputs()[0].PlayerData && match.NextInputs()[1].PlayerData);
    EXPECT_FALSE(match.NextInputs()[2].PlayerData);  // the bot sends none
    // 40 ticks go well past the check distance of 15, so frames do get simulated again. The
    // failure text is read only when the assertion fails, which is when there is one to
    // dereference.
    for (int t = 0; t < 40; ++t) ASSERT_TRUE(match.Tick()) << *match.Session().SyncFailure();
    for (const auto& in : match.NextInputs()) EXPECT_FALSE(in.PlayerData);  // sent once
    // -2 stands for "no Player entity wrote here", so a human without an entity fails the equality
    // checks below. at() throws if a ConfigIndex lies outside the three slots.
    std::vector<std::int32_t> slots(3, -2);
    match.Frame().FilterWithoutCulling<Sim::Player>().Each(
        [&](lockstep::EntityRef, Sim::Player* p) { slots.at(static_cast<std::size_t>(p->ConfigIndex)) = p->PlayerRef; });
    EXPECT_EQ(slots[0], 0);
    EXPECT_EQ(slots[1], 1);
    EXPECT_NE(slots[2], 2);  // the bot's entity is bound to no slot
}

}  // namespace

}  // namespace local_match_test
