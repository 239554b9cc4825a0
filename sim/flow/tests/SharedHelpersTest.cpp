/*
 * Pins four shared simulation helpers: seeded random picks, the average pilot level, the health
 * lookup and hit points per level. The random and hit point cases compare exact results, since a
 * change in draw order or in fixed-point rounding would alter the outcome for the same input. The
 * level and health tests build a combat match, add components straight to its frame and then call
 * the helper on that frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/combat/tests/CombatFixture.h"
#include "sim/flow/SharedHelpers.h"
#include "sim/model/CharacterHealth.h"

namespace shared_helpers_test {
namespace {

using lockstep::FP;
using lockstep::FPVector2;

TEST(SharedHelpers, RandomPositionsAreASeededShuffleOfTheList) {
    std::vector<FPVector2> points;
    for (int i = 0; i < 6; ++i) points.push_back({FP(i), FP(-i)});
    const auto all = Sim::Utilities::GetRandomPositions(17, points, 10);
    ASSERT_EQ(all.size(), points.size());  // a count above the list gives the whole list
    EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), points.begin(), points.end()));
    EXPECT_EQ(Sim::Utilities::GetRandomPositions(17, points, 10), all);  // same seed, same order
    const auto three = Sim::Utilities::GetRandomPositions(17, points, 3);
    // A smaller count makes the same first draws, so three picks are the first three of the full
    // order.
    EXPECT_EQ(three, std::vector<FPVector2>(all.begin(), all.begin() + 3));
    EXPECT_TRUE(Sim::Utilities::GetRandomPositions(17, points, 0).empty());
    EXPECT_TRUE(Sim::Utilities::GetRandomPositions(17, {}, 4).empty());
    // The order is GetRandomIndexes of a stream seeded with the seed: pinned for seed 17.
    lockstep::RNGSession stream(17);
    std::vector<std::int32_t> order(6);
    for (int i = 0; i < 6; ++i) order[static_cast<std::size_t>(i)] = i;
    // Step i swaps slot i with a drawn slot, one draw per step, so both the number and the order
    // of draws are part of the pinned result.
    for (int i = 0; i < 6; ++i) std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(stream.Next(i, 6 - i))]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)], points[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])]);
}

TEST(SharedHelpers, AveragePilotLevelOfTheHumansRoundsHalvesUp) {
    struct Case {
        std::vector<int> Levels;
        std::vector<bool> Bots;
        std::int32_t Expected;
    };
    // The result does not drop below 1: bots alone and human levels of 0 both give 1.
    const Case cases[] = {
        {{7, 9, 3}, {true, true, true}, 1},       // only bots
        {{3, 4, 9}, {false, false, true}, 4},     // 3.5 rounds up; the bot is left out
        {{2, 3, 5}, {false, false, false}, 3},    // 3.33
        {{1, 1, 2}, {false, false, false}, 1},    // 1.33 is below 2
        {{0, 0, 0}, {false, false, false}, 1},
    };
    for (const Case& c : cases) {
        // A fresh match per case, because players left in the frame would count towards the next
        // average.
        combattest::Match m;
        for (std::size_t i = 0; i < 3; ++i) {
            m.config.Players[i].IsBot = c.Bots[i];
            const auto e = m.f().Create();
            Sim::Player p;
            // ConfigIndex ties the player entity to its entry in config.Players, which holds
            // IsBot; the level sits on the component.
            p.ConfigIndex = static_cast<std::int32_t>(i);
            p.PilotLevel = static_cast<std::int16_t>(c.Levels[i]);
            m.f().Add(e, p);
        }
        EXPECT_EQ(Sim::Utilities::GetPlayerAveragePilotLevel(m.f()), c.Expected) << c.Levels[0] << "," << c.Levels[1] << "," << c.Levels[2];
    }
}

TEST(SharedHelpers, TryGetHealthReadsTheCharactersOwnEntity) {
    combattest::Match m;
    const auto e = m.f().Create();
    Sim::Character c;
    c.EntityRef = e;
    EXPECT_EQ(Sim::TryGetHealth(m.f(), c), nullptr);
    Sim::Health h;
    h.Current = 42;
    m.f().Add(e, h);
    Sim::Health* out = nullptr;
    ASSERT_TRUE(Sim::TryGetHealth(m.f(), c, out));
    EXPECT_EQ(out->Current, 42);
    // An empty reference must also reset out, which still points at the Health found above.
    c.EntityRef = {};
    EXPECT_FALSE(Sim::TryGetHealth(m.f(), c, out));
    EXPECT_EQ(out, nullptr);
}

TEST(SharedHelpers, ObjectHitPointsGrowPerLevelWithEachProductCut) {
    struct Case {
        std::int32_t Base;
        std::int64_t RateRaw;
        std::int32_t Level;
        std::int32_t Expected;
    };
    // Levels 0 and 1 give the base, and growth compounds from level 2. Rate 6553 raw is just under
    // 0.1, so level 3 runs 1000, 1099.99, 1209.98 and ends at 1209; dropping the fraction after
    // each level would give 1208. Rate 65536 raw is 1, which doubles 2000000000 past the int32
    // range on the first step.
    const Case cases[] = {
        {100, 6553, 1, 100}, {100, 6553, 0, 100}, {1000, 6553, 3, 1209},  // not 1210: each product is cut
        {1000, 0, 40, 1000}, {2000000000, 65536, 5, INT32_MAX},           // saturates
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sim::Utilities::CalculateHP(c.Base, lockstep::FP::FromRaw(c.RateRaw), c.Level), c.Expected) << c.Base << " " << c.Level;
}

}  // namespace

}  // namespace shared_helpers_test
