// Match setting, item, NPC and growth tables: grouped lookups keep file order and give nothing
// (not an empty group) for an absent key; the random bot names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tables/GrowthTables.h"
#include "tables/ItemTables.h"
#include "tables/MatchTables.h"
#include "tables/NpcTables.h"
#include "tables/UnitTables.h"

namespace match_tables_test {
namespace {

TEST(MatchTablesTest, PhaseGroupsInFileOrder) {
    std::vector<HellfireTableRow> phases;
    // The fixed-point half of Time carries k, so each row of phase group 1 remembers its place in
    // the file.
    for (int k = 0; k < 8; ++k) phases.push_back({1, Real(), Real(), Real(0, k), Real(), "", ""});
    // A row of another ID lands after the first three, so group 1 is not contiguous: three rows, a
    // stranger, then five more. The group must still hold all eight in order.
    phases.insert(phases.begin() + 3, HellfireTableRow{2, Real(), Real(), Real(0, 99), Real(), "", ""});
    const HellfireTable hellfire(phases);
    const rk::tables::RowGroup<HellfireTableRow>* group = nullptr;
    ASSERT_TRUE(hellfire.TryGetByID(1, group));
    ASSERT_EQ(group->size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) EXPECT_EQ((*group)[k]->Time.RawFP, static_cast<std::int64_t>(k));
    EXPECT_FALSE(hellfire.TryGetByID(3, group));
    // The pointer still held group 1 from the successful call, so a failed lookup has to reset it
    // to null rather than leave it alone.
    EXPECT_EQ(group, nullptr);

    const GrimoirePhaseTable grimoire({{5, 90, "n", 100, "d", ""}});
    EXPECT_NE(grimoire.GetByID(5), nullptr);
    EXPECT_EQ(grimoire.GetByID(6), nullptr);
    const TrainTable train({{1, 1, 1000, Real(0.1f, 6554), 1, 10}});
    EXPECT_EQ(train.GetByID(2), nullptr);
    ASSERT_NE(train.GetByID(1), nullptr);

    RuleSetTableRow rule;
    rule.RuleSetID = 4;
    rule.BaseRule = BaseRuleType::RoundBattle;
    const RuleSetTable rules({rule});
    const RuleSetTableRow* row = nullptr;
    ASSERT_TRUE(rules.TryGetByRuleSetID(4, row));
    // The enumerators have fixed numbers with gaps between them, 10 here and 9000 onward below, so
    // inserting or reordering members must not renumber them.
    EXPECT_EQ(static_cast<int>(row->BaseRule), 10);
    EXPECT_EQ(rules[5], nullptr);
    EXPECT_EQ(static_cast<int>(BaseRuleType::Tutorial), 9000);
    EXPECT_EQ(static_cast<int>(BaseRuleType::Experience), 9001);
    // Twenty stage columns, four per stage, after the thirteen leading ones.
    EXPECT_EQ(rk::tables::ColumnCount<MatchGroupTrophyTableRow>(), 33u);
}

TEST(ItemTablesTest, CratesByIdAndByMode) {
    ItemCrateTableRow a, b, c;
    a.Id = 1;
    a.Mode = 10;
    b.Id = 1;
    b.Mode = 20;
    c.Id = 2;
    c.Mode = 10;
    const ItemCrateTable crates({a, b, c});
    // Rows a and b share Id 1 and the first one wins. The result points at the table's own row, so
    // addresses can be compared.
    EXPECT_EQ(crates[1], &crates.Rows()[0]);
    ASSERT_NE(crates.GetByMode(20), nullptr);
    EXPECT_EQ(crates.GetByMode(20)->front(), &crates.Rows()[1]);  // the later duplicate is still in its group
    // Mode 10 gathers the first and third rows, which are not neighbours in the file.
    EXPECT_EQ(crates.GetByMode(10)->size(), 2u);
    EXPECT_EQ(crates.GetByMode(30), nullptr);

    // Two rows may share one ID here, because this table looks up a group and not a single row.
    const DropCountTable counts({{1, 1, 2, 5}, {1, 1, 1, 3}});
    ASSERT_NE(counts.GetByID(1), nullptr);
    EXPECT_EQ(counts.GetByID(1)->size(), 2u);
    EXPECT_EQ(counts.GetByID(2), nullptr);
    const ItemTable items({{7, 0, "Pilot", 101, 1}});
    EXPECT_EQ(items[7]->DisplayRefID, 101);
}

TEST(NpcTablesTest, LookupsAndRandomBotNames) {
    NPCTableRow npc;
    npc.Id = 3;
    npc.NPCType = NPCType::BossNPC;
    const NPCTable npcs({npc});
    EXPECT_EQ(static_cast<int>(npcs[3]->NPCType), 903);
    const AiDifficultyTable levels({{1}, {2}});
    EXPECT_NE(levels.GetById(2), nullptr);
    EXPECT_EQ(levels.GetById(0), nullptr);
    // A table without rows answers a lookup with null as well.
    EXPECT_EQ(NPCBatchTable({}).GetByID(1), nullptr);

    const AINameTable names({{1, "가"}, {2, "나"}});
    struct Case {
        std::int32_t count;
        std::size_t size;
    };
    // The count is limited to the rows available and to zero from below: 3 names from two rows
    // give 2, and -4 gives none.
    for (const Case& c : {Case{3, 2}, Case{2, 2}, Case{1, 1}, Case{0, 0}, Case{-4, 0}}) {
        // The choice is random, so the test fixes only what holds for any draw: the size, no
        // repeats, and names that come from the table.
        const auto taken = AINameTableExtension::GetRandomNames(names, c.count).ToVector();
        EXPECT_EQ(taken.size(), c.size) << c.count;
        EXPECT_EQ(std::set<std::string>(taken.begin(), taken.end()).size(), taken.size());  // distinct rows
        for (const auto& name : taken) EXPECT_TRUE(name == "가" || name == "나");
    }
    // An empty table must give an empty result even when names are asked for.
    EXPECT_TRUE(AINameTableExtension::GetRandomNames(AINameTable({}), 3).ToVector().empty());
}

TEST(GrowthTablesTest, PowerStoneLookups) {
    PowerStoneTableRow stone;
    stone.ID = 203;
    const PowerStoneTable stones({stone});
    const PowerStoneTableRow* row = nullptr;
    EXPECT_TRUE(stones.TryGetByID(203, row));
    // Both forms of lookup return the same row object, not equal copies.
    EXPECT_EQ(stones.GetByID(203), row);
    EXPECT_EQ(stones[204], nullptr);
    EXPECT_EQ(static_cast<int>(UnitType::Robot), 2);
}

}  // namespace

}  // namespace match_tables_test
