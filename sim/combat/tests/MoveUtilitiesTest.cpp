#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "sim/combat/MoveUtilities.h"
#include "sim/combat/tests/CombatFixture.h"
#include "sim/model/Utilities.h"

namespace move_utilities_test {
namespace {

using combattest::V;
using lockstep::FP;
using lockstep::FPVector2;
using Sim::Utilities::GetNextVector;
using Sim::Utilities::TryCorrectMoveSpeedError;

FP Raw(std::int64_t r) { return FP::FromRaw(r); }

TEST(MoveUtilities, SidesAreTheUpDirectionTurnedByAQuarter) {
    for (const FP angle : {FP::Zero, FP::PiHalf, Raw(-123456), FP(3)}) {
        EXPECT_EQ(Sim::Utilities::GetLeft(angle), Sim::Utilities::GetUp(angle + Raw(102943)));
        EXPECT_EQ(Sim::Utilities::GetRight(angle), Sim::Utilities::GetUp(angle - Raw(102943)));
    }
    // Facing up (angle 0), the left side is -X and the right side +X.
    const FPVector2 left = Sim::Utilities::GetLeft(FP::Zero), right = Sim::Utilities::GetRight(FP::Zero);
    EXPECT_NEAR(left.X.RawValue, -65536, 3);
    EXPECT_NEAR(left.Y.RawValue, 0, 3);
    EXPECT_NEAR(right.X.RawValue, 65536, 3);
    EXPECT_NEAR(right.Y.RawValue, 0, 3);
}

TEST(MoveUtilities, NextVectorBlendsByTheFactorAndStopsAtTheTarget) {
    struct Case {
        FPVector2 current, target;
        FP speed;
        FPVector2 expected;
    };
    const std::vector<Case> cases{
        {V(0, 0), V(10, 0), FP::_0_5, V(5, 0)},                        // half the way, not 0.5 units
        {V(0, 0), V(10, 0), FP(10), V(10, 0)},                         // dist == speed: the target
        {V(0, 0), V(10, 0), FP(25), V(10, 0)},                         // beyond: the target
        {V(2, 2), V(2, 2), FP::Zero, V(2, 2)},                         // no distance, no step
        {V(1, -1), V(-3, 2), FP::FromRaw(16384), {FP::Zero, Raw(-16384)}},  // d = (-4, 3), a quarter
        {V(0, 0), {Raw(196609), FP::Zero}, FP::_0_5, {Raw(98304), FP::Zero}},     // raw 98304.5 rounds down
        {V(0, 0), {Raw(-196609), FP::Zero}, FP::_0_5, {Raw(-98305), FP::Zero}},   // toward minus infinity
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetNextVector(c.current, c.target, c.speed), c.expected)
            << c.current.ToString() << " -> " << c.target.ToString() << " at " << c.speed.ToString();
    }
}

TEST(MoveUtilities, NextVectorMeasuresTheDistanceWithFixedPointProducts) {
    // d = (raw 200, 0): dx * dx >> 16 is 0, so the distance is 0 and the target is returned
    // for any positive factor, although the raw length is 200.
    EXPECT_EQ(GetNextVector(V(0, 0), {Raw(200), FP::Zero}, Raw(1)), FPVector2(Raw(200), FP::Zero));
}

struct DashTick {
    bool corrected;
    FP speed;
    FP traveled;
};

// Runs a dash of the given speed for ticks 1..n starting at frame `start`, the speed reset to
// the asked value each tick as the skill would.
std::vector<DashTick> Dash(Sim::Frame& f, FP desired, std::int32_t travelTime, FP speed, int ticks, std::int32_t start = 100) {
    Sim::Character c;
    std::vector<DashTick> out;
    for (int t = 0; t < ticks; ++t) {
        f.SetNumber(start + t);
        FP s = speed;
        const bool corrected = travelTime == 0 ? TryCorrectMoveSpeedError(f, &c, desired, s) : TryCorrectMoveSpeedError(f, &c, desired, travelTime, s);
        out.push_back({corrected, s, c.TraveledDistanceFromSkill});
        EXPECT_EQ(c.MoveSkillBeginFrame, start);
    }
    return out;
}

TEST(MoveUtilities, DashOfThreeUnitsAtOneUnitPerTickStopsOnTheFourthTick) {
    combattest::Match m;  // 30 ticks per second
    const auto ticks = Dash(m.f(), FP(3), 0, FP(30), 6);
    const std::vector<DashTick> expected{
        {false, FP(30), FP(1)}, {false, FP(30), FP(2)}, {false, FP(30), FP(3)},
        {true, FP::Zero, FP(3)}, {true, FP::Zero, FP(3)}, {true, FP::Zero, FP(3)},
    };
    ASSERT_EQ(ticks.size(), expected.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].corrected, expected[i].corrected) << "tick " << i + 1;
        EXPECT_EQ(ticks[i].speed, expected[i].speed) << "tick " << i + 1;
        EXPECT_EQ(ticks[i].traveled, expected[i].traveled) << "tick " << i + 1;
    }
}

TEST(MoveUtilities, DashThatWouldOvershootEndsExactlyAtTheDistance) {
    combattest::Match m;
    const auto ticks = Dash(m.f(), Raw(163840) /* 2.5 */, 0, FP(30), 4);
    const std::vector<DashTick> expected{
        {false, FP(30), FP(1)}, {false, FP(30), FP(2)}, {true, FP(15), Raw(163840)}, {true, FP::Zero, Raw(163840)},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ticks[i].corrected, expected[i].corrected) << "tick " << i + 1;
        EXPECT_EQ(ticks[i].speed, expected[i].speed) << "tick " << i + 1;
        EXPECT_EQ(ticks[i].traveled, expected[i].traveled) << "tick " << i + 1;
    }
}

TEST(MoveUtilities, DashPastItsTravelTimeCoversTheRestInOneTick) {
    combattest::Match m;
    // 100 ms at 30 ticks per second is 3 ticks (100 * 30 / 1000): on the third tick, still short
    // of 10 units, the speed covers the remaining 8.
    const auto ticks = Dash(m.f(), FP(10), 100, FP(30), 4);
    EXPECT_FALSE(ticks[0].corrected);
    EXPECT_FALSE(ticks[1].corrected);
    EXPECT_TRUE(ticks[2].corrected);
    EXPECT_EQ(ticks[2].speed, FP(240));
    EXPECT_EQ(ticks[2].traveled, FP(10));
    EXPECT_TRUE(ticks[3].corrected);
    EXPECT_EQ(ticks[3].speed, FP::Zero);
    // Late only while short of the distance: a dash that lands exactly on it in its last tick
    // keeps its speed and reports nothing.
    const auto exact = Dash(m.f(), FP(3), 100, FP(30), 3);
    for (const auto& t : exact) EXPECT_FALSE(t.corrected);
    EXPECT_EQ(exact[2].traveled, FP(3));
    // The travel-time rule needs a time of at least 1 ms; without it the same dash runs on.
    const auto free = Dash(m.f(), FP(10), 0, FP(30), 4);
    for (const auto& t : free) EXPECT_FALSE(t.corrected);
    EXPECT_EQ(free[3].traveled, FP(4));
}

TEST(MoveUtilities, DashStepsAreRawDivisionsTowardZero) {
    combattest::Match m;
    Sim::Character c;
    m.f().SetNumber(7);
    FP speed = Raw(-65);  // -65 / 30 = -2 (toward zero), not -3
    EXPECT_FALSE(TryCorrectMoveSpeedError(m.f(), &c, FP(1), speed));
    EXPECT_EQ(c.TraveledDistanceFromSkill, Raw(-2));
    FP none = FP(30);
    EXPECT_FALSE(TryCorrectMoveSpeedError(m.f(), nullptr, FP(1), none));
    EXPECT_EQ(none, FP(30));
}

TEST(MoveUtilities, MillisecondsRoundDown) {
    struct Case {
        FP seconds;
        std::int32_t ms;
    };
    const std::vector<Case> cases{
        {FP(1), 1000},          {FP::_0_5, 500},       {Raw(2184), 33},  // one tick: 33.32 ms
        {Raw(65), 0},           {Raw(66), 1},          {Raw(-1), -1},    // floor, not toward zero
        {FP(-2), -2000},        {FP::Zero, 0},
        {FP(1) * FP(3000000), std::numeric_limits<std::int32_t>::max()},  // beyond 32 bits: clamped
        {FP::MinValue, std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) EXPECT_EQ(Sim::Utilities::ToMilliseconds(c.seconds), c.ms) << c.seconds.ToString();
}

}  // namespace

}  // namespace move_utilities_test
