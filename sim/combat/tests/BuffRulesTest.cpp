#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sim/combat/BuffRules.h"

namespace buff_rules_test {
namespace {

using Sim::CharacterBuffType;

TEST(BuffRules, OnlyTheMovementSpeedBuffsStackFromOneSourceAndOnlyFascinationIsUnique) {
    const std::set<std::int32_t> overlapping{103, 104, 105, 1000, 1001};
    int overlappingSeen = 0, uniqueSeen = 0;
    for (const auto& entry : rk::EnumEntries<CharacterBuffType>()) {
        const auto value = static_cast<std::int32_t>(entry.Value);
        const bool overlaps = Sim::Utilities::IsBuffAllowOverlappingFromSameSource(entry.Value);
        EXPECT_EQ(overlaps, overlapping.count(value) == 1) << entry.Name;
        EXPECT_EQ(Sim::Utilities::IsBuffUnique(entry.Value), value == 10602) << entry.Name;
        overlappingSeen += overlaps;
        uniqueSeen += Sim::Utilities::IsBuffUnique(entry.Value);
    }
    EXPECT_EQ(overlappingSeen, 5);  // all five are members
    EXPECT_EQ(uniqueSeen, 1);
    // Values that name no member follow the same rule as any other type.
    EXPECT_FALSE(Sim::Utilities::IsBuffAllowOverlappingFromSameSource(static_cast<CharacterBuffType>(999999)));
    EXPECT_FALSE(Sim::Utilities::IsBuffUnique(static_cast<CharacterBuffType>(-10602)));
    // The lookalikes of the movement-speed buffs are not among them.
    EXPECT_FALSE(Sim::Utilities::IsBuffAllowOverlappingFromSameSource(CharacterBuffType::LerpMoveSpeedDown));
    EXPECT_FALSE(Sim::Utilities::IsBuffAllowOverlappingFromSameSource(CharacterBuffType::AscensionMoveSpeedUp));
}

}  // namespace

}  // namespace buff_rules_test
