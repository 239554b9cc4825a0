/*
 * Checks which systems a match gets from its rule set row, runtime config and installed tables,
 * and in what order. Rows go into the global tables first and are read when systems are created,
 * so a test has to install before it creates. The fixture empties the tables after each test,
 * which keeps rows from leaking into the next one. Captured log lines back up the list checks by
 * showing how far CreateSystems got.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "sim/flow/SystemSetup.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/flow/NPCSystems.h"
#include "sim/flow/tests/FlowFixture.h"
#include "tables/NpcTables.h"

namespace system_setup_test {
namespace {

using flowtest::RuleSetCase;
using BR = ::BaseRuleType;

class SystemSetup : public ::testing::Test {
protected:
    void TearDown() override { Tables::Clear(); }
};

TEST_F(SystemSetup, ListsTheSystemsOfEachRuleSetInEntryOrder) {
    using namespace flowtest;
    InstallRuleSets({
        {1, BR::BattleRoyale, 1, kHellfire, kAirDrop, kGrimoire},
        {2, BR::BattleRoyale, 2, kHellfire, kNoRows, kGrimoire},
        {3, BR::RoundBattle, 3, kHellfire, kNoRows, kNoRows},
        {4, BR::Tutorial, 1, 0, 0, 0},
        {5, BR::Experience, 1, 0, 0, 0},
        {6, BR::None, 1, kHellfire, 0, 0},
        {7, BR::Tutorial, 1, kHellfire, kAirDrop, kGrimoire},
    });
    struct Case {
        const char* Name;
        std::int32_t RuleSet;
        bool Cheats;
        std::int32_t Grimoires;
        std::vector<int> Extra;
    };
    // Comparing the cases shows what brings an entry in: 21 goes with Hellfire phases, 22 with air
    // drop phases, 32 with cheats. Entry 27 needs both grimoire phases and a count above 0, so the
    // duo case lacks it although its phase table is set, and the round battle lacks it although
    // its count is 1.
    const Case cases[] = {
        {"BR solo, every phase table, one grimoire", 1, false, 1, {19, 21, 22, 24, 25, 26, 27}},
        {"BR duo, no air drops, no grimoire", 2, false, 0, {19, 21, 24, 25, 26, 29}},
        {"round battle, Hellfire only", 3, false, 1, {21, 24, 25, 26, 29, 30}},
        {"tutorial", 4, false, 1, {28}},
        {"trial mode with cheats", 5, true, 1, {26, 31, 32}},
        {"base rule 0, Hellfire, cheats", 6, true, 0, {21, 32}},
        {"tutorial with every phase table", 7, false, 2, {21, 22, 27, 28}},
    };
    MatchAssets assets;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Sim::RuntimeConfig config = assets.Config(c.RuleSet, c.Cheats);
        config.DropGrimoireCount = c.Grimoires;
        // A new capture per case, so a line logged by an earlier case cannot satisfy the check
        // below.
        rk::LogCapture log;
        const auto systems = Sim::SystemSetup::CreateSystems(config, nullptr);
        EXPECT_EQ(Names(systems), ExpectedNames(c.Extra));
        EXPECT_TRUE(log.Contains("DropGrimoireCount == " + std::to_string(c.Grimoires)));
    }
}

TEST_F(SystemSetup, UnknownRuleSetGivesAnEmptyListAndTheLine) {
    flowtest::InstallRuleSets({{1, BR::BattleRoyale}});
    flowtest::MatchAssets assets;
    rk::LogCapture log;
    EXPECT_TRUE(Sim::SystemSetup::CreateSystems(assets.Config(77), nullptr).empty());
    EXPECT_TRUE(log.Contains("RuleSet not found, CreateSystems does nothing (RuleSetID=77)"));
    // Without the count line, creation is known to have stopped at the failed rule set lookup.
    EXPECT_FALSE(log.Contains("DropGrimoireCount"));
    Tables::Clear();
    EXPECT_TRUE(Sim::SystemSetup::CreateSystems(assets.Config(1), nullptr).empty());  // no table at all
}

TEST_F(SystemSetup, SystemsKeepTheRowsTheyWereMadeWith) {
    using namespace flowtest;
    InstallRuleSets({{1, BR::BattleRoyale, 1, kHellfire, kAirDrop, kNoRows}});
    NPCBatchTableRow b1, b2, other;
    b1.ID = b2.ID = 12;
    b1.NPCId = 901;
    b2.NPCId = 903;
    other.ID = 13;
    // The row of batch 13 sits between the two of batch 12, so the rows must be picked by ID and
    // kept in table order, not taken as one run.
    Install<NPCBatchTable>({b1, other, b2});
    // This is a copy, so changing NPCBatchID below leaves the installed table as it is.
    RuleSetTableRow row = *(*Tables::RuleSet())[1];
    row.NPCBatchID = 12;
    std::unique_ptr<Sim::Flow::DangerZoneSystem> zone;
    ASSERT_TRUE(Sim::Flow::DangerZoneSystem::TryCreate(row, zone));
    EXPECT_EQ(zone->Rows().size(), 2u);
    std::unique_ptr<Sim::GrimoireSystem> grimoire;
    // A phase ID without rows makes the factory refuse and leaves the pointer null. NPCSystem
    // differs: it is constructed even for batch 14, which has no rows, and just holds an empty
    // list.
    EXPECT_FALSE(Sim::GrimoireSystem::TryCreate(row, grimoire));
    EXPECT_EQ(grimoire, nullptr);
    const Sim::NPCSystem npc(row);
    ASSERT_EQ(npc.BatchRows().size(), 2u);
    EXPECT_EQ(npc.BatchRows()[0].NPCId, 901);
    EXPECT_EQ(npc.BatchRows()[1].NPCId, 903);
    row.NPCBatchID = 14;
    EXPECT_TRUE(Sim::NPCSystem(row).BatchRows().empty());
}

}  // namespace

}  // namespace system_setup_test
