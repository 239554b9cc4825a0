// The enumerations that table columns name: member counts and values as the data stores them.
#include <gtest/gtest.h>

#include "tables/MatchTables.h"
#include "tables/NpcTables.h"
#include "tables/SkillTables.h"
#include "tables/TextTables.h"
#include "tables/UnitTables.h"

namespace table_enums_test {
namespace {

// Brings members of different enumerations to one integer type, so that a single case list can
// hold them all.
template <typename E>
std::int32_t V(E e) {
    return static_cast<std::int32_t>(e);
}

TEST(TableEnumsTest, CountsAndValues) {
    EXPECT_EQ(rk::EnumCount<AutoAimType>, 3u);
    EXPECT_EQ(rk::EnumCount<AutoAimSubType>, 6u);
    EXPECT_EQ(rk::EnumCount<RaycastType>, 4u);
    EXPECT_EQ(rk::EnumCount<MarkerWallType>, 4u);
    // Five members, although their values reach 9001: the count says nothing about the largest
    // value.
    EXPECT_EQ(rk::EnumCount<BaseRuleType>, 5u);
    EXPECT_EQ(rk::EnumCount<NPCType>, 3u);
    EXPECT_EQ(rk::EnumCount<UnitType>, 3u);
    EXPECT_EQ(rk::EnumCount<RegexTable::FilterFlags>, 4u);
    struct Case {
        std::int32_t value;
        std::int32_t expected;
    };
    // AutoAimType puts Enemy at 0 and None at 1, so a value-initialised field means Enemy.
    // BaseRuleType jumps from 1 to 10 and then to 9000; the data stores these numbers, so
    // renumbering a member would change the meaning of stored rows.
    for (const Case& c : {Case{V(AutoAimType::Enemy), 0}, Case{V(AutoAimType::None), 1}, Case{V(AutoAimType::Ally), 2},
                          Case{V(AutoAimSubType::NearestAddOffset), 5}, Case{V(AutoAimSubType::LowHP), 2},
                          Case{V(RaycastType::Arc), 2}, Case{V(MarkerWallType::Middle), 2},
                          Case{V(BaseRuleType::None), 0}, Case{V(BaseRuleType::BattleRoyale), 1},
                          Case{V(BaseRuleType::RoundBattle), 10}, Case{V(BaseRuleType::Tutorial), 9000},
                          Case{V(BaseRuleType::Experience), 9001}, Case{V(NPCType::ShieldNPC), 901},
                          Case{V(NPCType::RobotPowerNPC), 902}, Case{V(UnitType::Pilot), 1},
                          Case{V(RegexTable::FilterFlags::Everything), 3}}) {
        EXPECT_EQ(c.value, c.expected);
    }
    // JSON sources and logs name members exactly.
    EXPECT_EQ(rk::EnumFromName<BaseRuleType>("RoundBattle"), BaseRuleType::RoundBattle);
    // No member has the value 5, so its digits are returned in place of a name.
    EXPECT_EQ(rk::EnumToString(static_cast<NPCType>(5)), "5");
}

}  // namespace

}  // namespace table_enums_test
