/*
 * Checks which skill row, UI cell or event value a lookup picks, and what stands in when the exact
 * one is absent. Cell and Skill build rows in memory; lookups return pointers into the table, so
 * expected rows are named by their address in Rows(). LoadRows and the text lookups work on the
 * process-wide Tables state, which is why the tests using them call Tables::Clear.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tables/Providers.h"
#include "tables/SkillTables.h"
#include "tables/TextTables.h"
#include "tables/tests/TableLoad.h"

namespace skill_tables_test {
namespace {

using rk::tables::testing::LoadRows;
using Full = SkillUITableExtension::SkillUIFullData;

SkillUITableRow Cell(std::int32_t typeId, std::int32_t subType, std::int32_t level, std::vector<std::string> values,
                     std::int32_t valueType = 0, std::string name = "", std::string icon = "") {
    SkillUITableRow r;
    r.SkillId = 1011;
    r.TypeId = typeId;
    r.SubType = subType;
    r.Level = level;
    r.ValueGrade = std::move(values);
    r.ValueType = valueType;
    r.TypeName = std::move(name);
    r.TypeIcon = std::move(icon);
    return r;
}

TEST(SkillUITableTest, CellByKindPlaceAndLevel) {
    struct Case {
        std::vector<std::int32_t> levels;  // Level of the candidates, in file order
        std::int32_t asked;
        int chosen;  // index of the chosen candidate, -1 for none
    };
    const Case cases[] = {
        {{0, 1, 2}, 1, 0}, {{0, 1, 2}, 2, 0}, {{0, 1, 2}, 7, 0},  // a first Level 0 row serves every level
        {{1, 2, 0}, 2, 1}, {{1, 2, 0}, 1, 0},
        {{1, 2, 0}, 3, -1},  // the Level 0 row is never chosen then
        {{}, 1, -1},
    };
    for (const auto& c : cases) {
        // This row of type 1 has Level 0 and stands first, so it would serve every request if the
        // type id were not compared. It also shifts the candidates by one, hence the + 1 in the
        // expected address.
        std::vector<SkillUITableRow> rows{Cell(1, 1, 0, {"other kind"})};
        for (const std::int32_t level : c.levels) rows.push_back(Cell(2, 1, level, {std::to_string(level)}));
        const SkillUITable table(rows);
        const SkillUITableRow* row = nullptr;
        const bool found = SkillUITableExtension::TryGetByTypeId(*table.GetBySkillId(1011), c.asked, 2, 1, row);
        EXPECT_EQ(found, c.chosen >= 0);
        if (c.chosen >= 0) {
            EXPECT_EQ(row, &table.Rows()[static_cast<std::size_t>(c.chosen) + 1]);
        } else {
            EXPECT_EQ(row, nullptr);
        }
    }
}

TEST(SkillUITableTest, ValueTextByGradeAndType) {
    rk::tables::TableServices::SetText(nullptr);
    Tables::Clear();
    LanguageTableRow text;
    text.Key = "Value_Key";
    text.English = "Text value";
    LoadRows<LanguageTable>({text});
    struct Case {
        std::vector<std::string> values;
        std::int32_t valueType;
        std::int32_t grade;
        const char* text;
    };
    // Grades count from 1, so grade 3 picks the third item. Type 0 shows the item as it is, type 1
    // turns a number into a percentage (0.125 gives 12.5%, blanks around it are accepted), type 10
    // uses the item as a text key, and type 7 gives an empty string.
    const Case cases[] = {
        {{"a", "b", "c"}, 0, 0, "a"},  {{"a", "b", "c"}, 0, 1, "a"}, {{"a", "b", "c"}, 0, 3, "c"},
        {{"a", "b", "c"}, 0, 4, "a"},  // no item for the grade: the first item
        {{"a", "b", "c"}, 0, -2, "a"}, {{}, 0, 1, ""},
        {{"0.15"}, 1, 1, "15%"},       {{"0.125"}, 1, 1, "12.5%"}, {{" 2 "}, 1, 1, "200%"},
        {{"abc"}, 1, 1, ""},  // not a number
        {{"Value_Key"}, 10, 1, "Text value"}, {{"Missing"}, 10, 1, "Need to translate"},
        {{"a"}, 7, 1, ""},
    };
    for (const auto& c : cases) {
        const SkillUITableRow row = Cell(2, 1, 0, c.values, c.valueType);
        EXPECT_EQ(SkillUITableExtension::GetSkillValue(row, c.grade), c.text) << c.valueType << " grade " << c.grade;
    }
    Tables::Clear();
}

TEST(SkillUITableTest, FullDataInSubtypeOrder) {
    Tables::Clear();
    SkillUITableRow other = Cell(2, 1, 0, {"x"});
    // Same type and subtype as the icon1 cell but listed earlier, so a lookup that ignored the
    // skill id would return "x".
    other.SkillId = 99;
    // Subtype 3 is listed before subtype 1, so the expected icon order follows the subtype and not
    // the file. Type 2 cells become icon cells, type 1 cells text cells, and the type 5 cell
    // appears in neither list.
    const SkillUITable table({Cell(2, 3, 0, {"30"}, 0, "", "icon3"), Cell(1, 2, 0, {"t2"}, 0, "Name2"), other,
                              Cell(2, 1, 0, {"10", "11"}, 0, "", "icon1"), Cell(5, 1, 0, {"never"})});
    Full data;
    ASSERT_TRUE(SkillUITableExtension::TryGetFullData(table, 1011, 1, 2, data));
    EXPECT_EQ(data.IconCells, (std::vector<Full::Cell>{{"icon1", "11"}, {"icon3", "30"}}));
    EXPECT_EQ(data.TextCells, (std::vector<Full::Cell>{{"Need to translate", "t2"}}));
    // The same data object is passed again: a skill without cells must also empty what the
    // previous call filled in.
    EXPECT_FALSE(SkillUITableExtension::TryGetFullData(table, 1012, 1, 1, data));
    EXPECT_TRUE(data.IconCells.empty());
}

// The grade key is the skill id followed by one grade digit: skill 10602 grade 1 gives 106021.
SkillTableRow Skill(std::int32_t skillId, std::int32_t grade) {
    SkillTableRow r;
    r.SkillID = skillId;
    r.Grade = grade;
    r.SkillGradeID = skillId * 10 + grade;
    return r;
}

TEST(SkillTableTest, LookupsAndFallbacksToTheBaseSkill) {
    SkillTableRow negative = Skill(-10602, 1);
    // The builder would give -106020 + 1 = -106019, so the key is set by hand.
    negative.SkillGradeID = -106021;  // the negative of the grade key of skill 10602 grade 1
    const SkillTable table({Skill(10602, 1), Skill(10602, 2), negative, Skill(2011, 1), Skill(2011, 3)});
    struct Case {
        std::int32_t key;
        const SkillTableRow* byGradeKey;
        const SkillTableRow* bySkillId;
    };
    const auto& r = table.Rows();
    // The fallback clears the tens digit of the skill id and keeps the grade: 106123 is skill
    // 10612 grade 3, which becomes 106023, and that key is absent.
    const Case cases[] = {
        {106021, &r[0], nullptr},    // present
        {106121, &r[0], nullptr},    // skill 10612 grade 1 falls back to 10602 grade 1
        {106123, nullptr, nullptr},  // neither grade key exists
        {-106121, &r[2], nullptr},   // the sign is kept
        {10612, nullptr, &r[0]},     // skill id 10612 falls back to 10602
        {10602, nullptr, &r[0]},     // the first listed grade of the skill
        {-10612, nullptr, &r[2]},
        {20113, &r[4], nullptr},
        {2031, nullptr, nullptr},  // tens digit 3 cleared: 2001, absent
        {2001, nullptr, nullptr},  // its own fallback: looked up twice, absent
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SkillTableExtension::GetBySkillGradeIDSafety(table, c.key), c.byGradeKey) << c.key;
        // Starts at a row that none of the cases expects, so a miss has to write null and a hit
        // has to replace the pointer.
        const SkillTableRow* row = &r[1];
        EXPECT_EQ(SkillTableExtension::TryGetBySkillGradeIDSafety(table, c.key, row), c.byGradeKey != nullptr);
        EXPECT_EQ(row, c.byGradeKey);
        EXPECT_EQ(SkillTableExtension::GetBySkillIDSafety(table, c.key), c.bySkillId) << c.key;
    }
    EXPECT_EQ(table[106022], &r[1]);
    EXPECT_EQ(SkillTableExtension::GetBySkillIDWithGrade(table, 10602, 2), &r[1]);
    const SkillTableRow* row = nullptr;
    EXPECT_FALSE(SkillTableExtension::TryGetBySkillIDWithGrade(table, 10602, 3, row));
    EXPECT_EQ(row, nullptr);
}

TEST(SkillTableTest, EventValuesByLevelAndColumnEnumerations) {
    SkillEventTableRow e;
    // Raw value i + 1 marks the column at index i, so the value read back tells which level was
    // picked: levels 0 and 1 both read the first column, 20 the last, and 21 or -1 gives null.
    for (std::size_t i = 0; i < e.ValueLevel.size(); ++i) e.ValueLevel[i] = {Real(0, static_cast<std::int64_t>(i + 1))};
    struct Case {
        std::int32_t level;
        std::int64_t raw;  // 0: nothing
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{20, 20}, Case{21, 0}, Case{-1, 0}}) {
        const auto* values = e.GetValueLevel(c.level);
        if (c.raw == 0) {
            EXPECT_EQ(values, nullptr) << c.level;
        } else {
            ASSERT_NE(values, nullptr);
            EXPECT_EQ(values->front().RawFP, c.raw) << c.level;
        }
    }
    // The twenty level columns stand between EffectType and BuffDuration, named 1 to 20.
    e.EventID = 7;
    e.TypeID = {1, 0};
    e.EffectType = {Enums::Effect::Spell_FlashBegin, static_cast<Enums::Effect>(9999)};
    e.BuffDuration = {Real(1.5f, 98304)};
    const auto loaded = LoadRows<SkillEventTable>({e});
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->GetByEventID(7), nullptr);
    EXPECT_TRUE(rk::tables::RowsEqual(*loaded->GetByEventID(7), e));
    // ValueLevel counts as one column here although it spans twenty in the file.
    EXPECT_EQ(rk::tables::ColumnCount<SkillEventTableRow>(), 5u);

    EXPECT_EQ(rk::EnumCount<AutoAimSubType>, 6u);
    EXPECT_EQ(static_cast<int>(AutoAimType::Ally), 2);
    EXPECT_EQ(static_cast<int>(RaycastType::HalfBox), 3);
    EXPECT_EQ(static_cast<int>(MarkerWallType::High), 3);
    Tables::Clear();
}

}  // namespace

}  // namespace skill_tables_test
