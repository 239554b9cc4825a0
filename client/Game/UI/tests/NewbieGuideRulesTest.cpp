// The new-player guides' rules: the trophy gate, the safe-zone arrow's 11 s / 10 s edge, the
// 6.9-unit air-drop box and the item label's kind priorities.
#include <gtest/gtest.h>

#include <vector>

#include "client/Game/UI/NewbieGuideRules.h"

namespace {

using namespace newbieguide;
constexpr std::int64_t U = 65536;

TEST(NewbieGuideRules, TrophyGateKeepsEqualAndDropsOneMore) {
    EXPECT_TRUE(IsGuideEnabled(30, 30.0f));
    EXPECT_FALSE(IsGuideEnabled(31, 30.0f));
    EXPECT_TRUE(IsGuideEnabled(0, 0.0f));
}

TEST(NewbieGuideRules, SafeZoneArrowInWaitingAndShrinkingPhases) {
    struct Case {
        std::int64_t phaseEnd, rate;  // raw
        bool reducing;
        std::int32_t phase;
        bool shown;
    } cases[] = {
        {20 * U, 9 * U, false, 0, false},            // 11 s left while waiting
        {20 * U, 10 * U, false, 0, true},            // 10 s left
        {20 * U, 9 * U + U / 2, false, 2, true},    // 10.5 s left: 10 whole seconds
        {100 * U, 0, true, 1, true},                 // shrinking: whenever outside
        {20 * U, 19 * U, false, 6, false},           // past phase 5
    };
    for (const Case& c : cases) {
        const std::int64_t seconds = WholeSeconds(c.phaseEnd - c.rate);
        const bool shown = SafeZoneGuideEnabled(50 * U, 40 * U, c.phase, c.reducing, seconds);
        EXPECT_EQ(shown, c.shown) << c.phase << " " << seconds;
    }
    EXPECT_FALSE(SafeZoneGuideEnabled(40 * U, 40 * U, 1, true, 0));  // on the radius counts as inside
}

TEST(NewbieGuideRules, AirDropBoxWithinSevenUnitsHidesTheArrow) {
    const Point me{0, 0};
    const std::int64_t d69 = 69 * U / 10;
    std::vector<Point> boxes{{30 * U, 0}, {d69, d69}, {10 * U, 10 * U}};
    EXPECT_FALSE(AirDropTarget(me, boxes).has_value());
    boxes[1] = {7 * U, 7 * U};  // exactly 7 on both axes is not "less than"
    EXPECT_EQ(AirDropTarget(me, boxes), 1u);
    boxes = {{30 * U, 0}, {-20 * U, 0}, {20 * U, 0}};
    EXPECT_EQ(AirDropTarget(me, boxes), 1u);  // the first of equal distances
    EXPECT_FALSE(AirDropTarget(me, {}).has_value());
}

TEST(NewbieGuideRules, ItemScanPriorities) {
    using T = Sim::ItemType;
    const PlayerHoldings none{};
    struct Case {
        std::vector<ItemCandidate> items;
        PlayerHoldings player;
        std::optional<std::size_t> chosen;
    } cases[] = {
        // Skill point wins over everything nearer.
        {{{T::Shield, 2, 1 * U}, {T::HealKit, 1, 2 * U}, {T::PilotSkillPoint, 1, 9 * U}, {T::RobotPower, 2, 3 * U}}, none, 2},
        // Robot power over a nearer heal kit; heal kit over a nearer shield.
        {{{T::HealKit, 1, 1 * U}, {T::RobotPower, 2, 5 * U}}, none, 1},
        {{{T::Shield, 2, 1 * U}, {T::HealKit, 1, 5 * U}}, none, 1},
        // A level-2 shield alone is labelled; a level-1 shield only when fascinating.
        {{{T::Shield, 2, 4 * U}}, none, 0},
        {{{T::Shield, 1, 4 * U}}, none, std::nullopt},
        {{{T::Shield, 1, 4 * U, true}}, none, 0},
        // Nearest within a kind.
        {{{T::RobotPower, 2, 8 * U}, {T::RobotPower, 3, 2 * U}}, none, 1},
        // Holdings switch kinds off.
        {{{T::PilotSkillPoint, 1, 1 * U}}, PlayerHoldings{false, 0, 1, 0, false}, std::nullopt},
        {{{T::HealKit, 1, 1 * U}}, PlayerHoldings{false, 0, 0, 1, false}, std::nullopt},
        {{{T::RobotPower, 2, 1 * U}}, PlayerHoldings{true, 0, 0, 0, false}, std::nullopt},
        {{{T::Shield, 2, 1 * U}}, PlayerHoldings{false, 2, 0, 0, false}, std::nullopt},
        {{{T::Shield, 2, 1 * U}}, PlayerHoldings{false, 0, 0, 0, true}, std::nullopt},
        // Other kinds are skipped.
        {{{T::SpeedUp, 1, 1 * U}}, none, std::nullopt},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ChooseItem(cases[i].items, cases[i].player), cases[i].chosen) << "case " << i;
    EXPECT_EQ(ItemLabelKey(T::PilotSkillPoint), "IngameTutorial_Hellburger");
}

}  // namespace
