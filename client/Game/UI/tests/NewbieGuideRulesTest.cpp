// The new-player guides' rules: the trophy gate, the safe-zone arrow's 11 s / 10 s edge, the
// 6.9-unit air-drop box, the item label's kind priorities, the crate and robot scans and the
// scan's reach.
#include <gtest/gtest.h>

#include <vector>

#include "client/Game/UI/NewbieGuideRules.h"

namespace newbie_guide_rules_test {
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

TEST(NewbieGuideRules, CrateAndRobotScanPriorities) {
    struct Case {
        const char* what;
        std::vector<TypedCandidate> candidates;
        std::optional<std::size_t> crate, robot;
    } cases[] = {
        {"nothing", {}, std::nullopt, std::nullopt},
        // Crates: 106 over a nearer 105, a later nearer 105 does not displace it, nearest 106 wins.
        {"crates", {{105, 1 * U}, {106, 9 * U}, {105, 2 * U}, {106, 5 * U}}, 3, std::nullopt},
        {"105 only, nearest", {{105, 4 * U}, {105, 3 * U}, {105, 3 * U}}, 1, std::nullopt},
        // Robots: 903 over anything, 901 over a nearer 902, 902 only among 902s.
        {"boss", {{902, 1 * U}, {901, 2 * U}, {903, 9 * U}, {901, 1 * U}}, std::nullopt, 2},
        {"shield robot", {{902, 1 * U}, {901, 8 * U}, {902, 1 * U}, {901, 5 * U}}, std::nullopt, 3},
        {"gear robots", {{902, 6 * U}, {902, 2 * U}, {904, 1 * U}}, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseCrate(c.candidates), c.crate) << c.what;
        EXPECT_EQ(ChooseRobot(c.candidates), c.robot) << c.what;
    }
    EXPECT_EQ(CrateLabelKey(106), "IngameTutorial_HellburgerBox");
    EXPECT_EQ(CrateLabelKey(105), "IngameTutorial_CapsuleBox");
}

TEST(NewbieGuideRules, ScanReachIsUnderTwentyByFifteenUnits) {
    const Point me{100 * U, 100 * U};
    EXPECT_TRUE(InScanReach(me, {100 * U + 20 * U - 1, 100 * U - 15 * U + 1}));
    EXPECT_FALSE(InScanReach(me, {100 * U - 20 * U, 100 * U}));
    EXPECT_FALSE(InScanReach(me, {100 * U, 100 * U + 15 * U}));
    const std::int64_t d[] = {3 * U, 1 * U, 1 * U};
    EXPECT_EQ(Nearest(d), 1u);
}

}  // namespace

}  // namespace newbie_guide_rules_test
