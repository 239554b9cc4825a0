/*
 * Checks that a match which could not run properly is refused before it starts, with a message
 * naming the cause. The fixture installs a complete set of global tables, a case then changes one
 * thing in the configuration, the tables or the assets, and Sim::CheckMatchStart returns its
 * messages as a list. An empty list means that the match may start. The second test adds checks to
 * a registry that outlives it, so it has to take them out again before later calls of
 * CheckMatchStart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "sim/flow/MatchStartCheck.h"
#include "sim/flow/tests/FlowFixture.h"
#include "sim/model/MatchStartChecks.h"
#include "tables/NpcTables.h"

namespace match_start_check_test {
namespace {

using BR = ::BaseRuleType;

class MatchStartCheck : public ::testing::Test {
protected:
    // The case loop below also calls this by hand, so it must be repeatable: installing a table
    // replaces the rows it had before.
    void SetUp() override {
        flowtest::InstallRuleSets({{1, BR::BattleRoyale}});
        flowtest::InstallUnitAndConfigRows();
    }
    void TearDown() override { Tables::Clear(); }
};

// Finds a part of a message. An empty fragment would match any message, which is why cases that
// expect no error are handled apart from this helper.
bool Has(const std::vector<std::string>& errors, std::string_view fragment) {
    for (const auto& e : errors)
        if (e.find(fragment) != std::string::npos) return true;
    return false;
}

// For a broken case the test asks only that the expected message is among the errors, so one fault
// may raise several.
TEST_F(MatchStartCheck, RefusesWhatATickWouldMiss) {
    struct Case {
        const char* Name;
        std::function<void(Sim::RuntimeConfig&)> Change;
        bool WithPrototypes;
        std::string Error;  // empty: the match may start
    };
    const Case cases[] = {
        {"complete", [](Sim::RuntimeConfig&) {}, true, ""},
        {"unknown rule set", [](Sim::RuntimeConfig& c) { c.RuleSetID = 77; }, true, "RuleSet 77 not found"},
        {"player outside the team dictionary", [](Sim::RuntimeConfig& c) { c.Players[1].Team = 0; }, true,
         "player 1 (UID 1001) has no team (Team 0)"},
        {"missing prototypes", [](Sim::RuntimeConfig&) {}, false, "entity prototype 'Resources/DB/Player|EntityPrototype' not found"},
        {"missing Config key",
         [](Sim::RuntimeConfig&) {
             // The rows are copied, thinned out and installed again as a whole table, which leaves
             // the other keys in place.
             std::vector<ConfigTableRow> rows = Tables::Config()->Rows();
             std::erase_if(rows, [](const ConfigTableRow& r) { return r.ID == "KHP_Lv"; });
             flowtest::Install<ConfigTable>(rows);
         },
         true, "Config key \"KHP_Lv\" not found"},
        {"robot 210", [](Sim::RuntimeConfig& c) { c.Players[2].RobotType = static_cast<Sim::RobotType>(210); }, true,
         "player 2 (UID 1002): robot type 210 does not exist"},
        {"pilot without a row",
         [](Sim::RuntimeConfig& c) {
             // Player 0 is given the very pilot whose row is erased, so the check has a reason to
             // look up row 116.
             c.Players[0].PilotType = Sim::PilotType::Saja;
             std::vector<PilotTableRow> rows = Tables::Pilot()->Rows();
             std::erase_if(rows, [](const PilotTableRow& r) { return r.UnitId == 116; });
             flowtest::Install<PilotTable>(rows);
         },
         true, "pilot type 116 has no Pilot row"},
        {"no player", [](Sim::RuntimeConfig& c) { c.Players.clear(); }, true, "the configuration has no player"},
        {"unknown map", [](Sim::RuntimeConfig& c) { c.Map = lockstep::AssetRef(12345); }, true, "map asset 12345 not found"},
        {"bot difficulty above the rows: the last row", [](Sim::RuntimeConfig& c) { c.AIDifficulty = 9; }, true, ""},
        {"bot difficulty 0 or below: row 1", [](Sim::RuntimeConfig& c) { c.AIDifficulty = -3; }, true, ""},
        {"difficulty ids not 1..N",
         [](Sim::RuntimeConfig& c) {
             // The range comes from the number of rows, not from their ids: two rows give 1..2, so
             // difficulty 2 is kept as it is, but the rows have ids 1 and 7 and the lookup of 2
             // fails.
             c.AIDifficulty = 2;
             AiDifficultyTableRow a, b;
             a.Id = 1;
             b.Id = 7;
             flowtest::Install<AiDifficultyTable>({a, b});
         },
         true, "AiDifficulty row 2 not found (AIDifficulty 2 clamped to 1..2)"},
        {"no difficulty row", [](Sim::RuntimeConfig&) { flowtest::Install<AiDifficultyTable>({}); }, true,
         "the AiDifficulty table has no row"},
        {"no settings asset", [](Sim::RuntimeConfig& c) { c.SimulationConfig = lockstep::AssetRef(); }, true,
         "simulation settings asset 0 not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Earlier cases erased Config and Pilot rows. Without a fresh set the later cases that
        // expect no error would fail.
        SetUp();
        flowtest::MatchAssets assets(c.WithPrototypes);
        Sim::RuntimeConfig config = assets.Config(1);
        // The change comes after the tables and the configuration are complete, so nothing
        // overwrites it before the check.
        c.Change(config);
        const auto errors = Sim::CheckMatchStart(config, Tables{}, assets.db);
        if (c.Error.empty()) {
            // The message is evaluated only on failure, that is when the list has a first element.
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            EXPECT_TRUE(Has(errors, c.Error)) << (errors.empty() ? "no error" : errors.front());
        }
    }
}

TEST_F(MatchStartCheck, RunsTheRegisteredChecksOfTheLibrariesBelow) {
    flowtest::MatchAssets assets;
    const Sim::RuntimeConfig config = assets.Config(1);
    // This check is registered first but its line is expected last, so the result does not follow
    // the order of registration. Its exception becomes an error line with the check's name instead
    // of leaving CheckMatchStart.
    Sim::RegisterMatchStartCheck("b.throws", [](const Sim::RuntimeConfig&, const Tables&, const lockstep::AssetDatabase&,
                                                std::vector<std::string>&) { throw std::runtime_error("broken"); });
    Sim::RegisterMatchStartCheck("a.units", [](const Sim::RuntimeConfig& c, const Tables&, const lockstep::AssetDatabase&,
                                               std::vector<std::string>& errors) { errors.push_back("units of " + std::to_string(c.RuleSetID)); });
    const auto errors = Sim::CheckMatchStart(config, Tables{}, assets.db);
    // The whole list is compared, which also shows that the built-in checks add nothing for a
    // complete configuration.
    EXPECT_EQ(errors, (std::vector<std::string>{"units of 1", "match-start check 'b.throws' failed: broken"}));
    EXPECT_TRUE(Sim::UnregisterMatchStartCheck("a.units"));
    EXPECT_TRUE(Sim::UnregisterMatchStartCheck("b.throws"));
    // Removing a name that is already gone returns false.
    EXPECT_FALSE(Sim::UnregisterMatchStartCheck("b.throws"));
    // With both checks removed the same configuration passes again, so nothing of them is left for
    // other tests.
    EXPECT_TRUE(Sim::CheckMatchStart(config, Tables{}, assets.db).empty());
}

}  // namespace

}  // namespace match_start_check_test
