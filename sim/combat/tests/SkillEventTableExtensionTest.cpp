#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "sim/combat/SkillEventTableExtension.h"
#include "tables/Columns.h"
#include "tables/Tables.h"

namespace skill_event_table_extension_test {
namespace {

using lockstep::FP;

// A row whose level column L holds the values raw L * 1000 + k (k = 0 .. L - 1), with a float
// part that differs, so that reading the float instead of the raw value shows.
SkillEventTableRow LevelledRow(std::int32_t id) {
    SkillEventTableRow row;
    row.EventID = id;
    for (int l = 1; l <= 20; ++l)
        for (int k = 0; k < l; ++k) row.ValueLevel[static_cast<std::size_t>(l - 1)].push_back(Real(-1.0f, l * 1000 + k));
    return row;
}

std::vector<FP> LevelValues(int column) {
    std::vector<FP> v;
    for (int k = 0; k < column; ++k) v.push_back(FP::FromRaw(column * 1000 + k));
    return v;
}

TEST(SkillEventTableExtension, LevelValuesSelectTheColumnOfTheLevel) {
    const SkillEventTableRow row = LevelledRow(1);
    struct Case {
        std::int32_t level;
        std::optional<std::vector<FP>> values;
    };
    const std::vector<Case> cases{
        {-1, std::nullopt},       {0, LevelValues(1)},  {1, LevelValues(1)},  {2, LevelValues(2)},
        {20, LevelValues(20)},    {21, std::nullopt},   {-2147483647 - 1, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Sim::SkillEventTableExtension::GetLevelValues(row, c.level), c.values) << "level " << c.level;
    // An empty column is an empty array, not nothing.
    const SkillEventTableRow empty;
    EXPECT_EQ(Sim::SkillEventTableExtension::GetLevelValues(empty, 3), std::optional<std::vector<FP>>(std::vector<FP>{}));
}

TEST(SkillEventTableExtension, EventRowsFollowTheSkillsEventList) {
    const SkillEventTable events({LevelledRow(11), LevelledRow(12)});
    SkillTableRow skill;
    skill.Event = {12, 0, -11, 99, 11};
    const auto rows = Sim::SkillEventTableExtension::GetSkillEventRows(&skill, &events);
    ASSERT_EQ(rows.size(), 5u);
    ASSERT_NE(rows[0], nullptr);
    EXPECT_EQ(rows[0]->EventID, 12);
    EXPECT_EQ(rows[1], nullptr);  // 0 names no event
    EXPECT_EQ(rows[2], nullptr);  // nor does a negative key
    EXPECT_EQ(rows[3], nullptr);  // a key the table lacks
    ASSERT_NE(rows[4], nullptr);
    EXPECT_EQ(rows[4]->EventID, 11);
    EXPECT_TRUE(Sim::SkillEventTableExtension::GetSkillEventRows(nullptr, &events).empty());
    SkillTableRow none;
    EXPECT_TRUE(Sim::SkillEventTableExtension::GetSkillEventRows(&none, &events).empty());
}

// One entry looked up alone is the list's entry at that index, and null past its end, for every
// kind of key, without a table and without a skill row.
TEST(SkillEventTableExtension, OneEventRowIsTheListsEntryAtItsIndex) {
    const SkillEventTable events({LevelledRow(11), LevelledRow(12)});
    SkillTableRow mixed, none, first;
    mixed.Event = {12, 0, -11, 99, 11};
    first.Event = {11};
    struct Case {
        const char* name;
        const SkillTableRow* skill;
        const SkillEventTable* table;
    };
    const Case cases[] = {{"mixed keys", &mixed, &events}, {"one key", &first, &events}, {"no keys", &none, &events},
                          {"no skill row", nullptr, &events}, {"no table", &mixed, nullptr}};
    for (const Case& c : cases) {
        const auto rows = Sim::SkillEventTableExtension::GetSkillEventRows(c.skill, c.table);
        for (std::size_t i = 0; i < rows.size() + 2; ++i)
            EXPECT_EQ(Sim::SkillEventTableExtension::GetSkillEventRow(c.skill, i, c.table), i < rows.size() ? rows[i] : nullptr)
                << c.name << ", entry " << i;
    }
    ASSERT_NE(Sim::SkillEventTableExtension::GetSkillEventRow(&mixed, 4, &events), nullptr);
    EXPECT_EQ(Sim::SkillEventTableExtension::GetSkillEventRow(&mixed, 4, &events)->EventID, 11);
}

TEST(SkillEventTableExtension, EventRowsReadTheLoadedTable) {
    Tables::Clear();
    SkillTableRow skill;
    skill.Event = {5, 6};
    // Before the table loads every entry is empty.
    EXPECT_EQ(Sim::SkillEventTableExtension::GetSkillEventRows(&skill), (std::vector<const SkillEventTableRow*>{nullptr, nullptr}));
    EXPECT_EQ(Sim::SkillEventTableExtension::GetSkillEventRow(&skill, 0), nullptr);
    const std::vector<SkillEventTableRow> rows{LevelledRow(5)};
    Tables::Load_Seperate(rk::tables::WriteTableFile<SkillEventTableRow>(rows), SkillEventTable::FileName);
    const auto found = Sim::SkillEventTableExtension::GetSkillEventRows(&skill);
    ASSERT_EQ(found.size(), 2u);
    ASSERT_NE(found[0], nullptr);
    EXPECT_EQ(found[0]->EventID, 5);
    EXPECT_EQ(Sim::SkillEventTableExtension::GetLevelValues(*found[0], 3), LevelValues(3));  // raw values survive the file
    EXPECT_EQ(found[1], nullptr);
    EXPECT_EQ(Sim::SkillEventTableExtension::GetSkillEventRow(&skill, 0), found[0]);
    EXPECT_EQ(Sim::SkillEventTableExtension::GetSkillEventRow(&skill, 1), nullptr);
    Tables::Clear();
}

}  // namespace

}  // namespace skill_event_table_extension_test
