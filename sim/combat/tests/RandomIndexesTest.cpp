/*
 * Checks the shuffle of GetRandomIndexes and, just as strictly, how many draws it takes from the
 * RNGSession it is given. Each test copies the generator beforehand and uses the copy as a
 * reference: moved on by Advanced, asked for the first draw, or run through the same call. A
 * lockstep simulation depends on every run drawing alike, so an extra or missing draw would change
 * the random results that follow it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "sim/combat/RandomIndexes.h"

namespace random_indexes_test {
namespace {

using lockstep::RNGSession;
using Sim::Utilities::GetRandomIndexes;

// The generator after n draws.
RNGSession Advanced(RNGSession rng, int n) {
    for (int i = 0; i < n; ++i) rng.NextUInt32();
    return rng;
}

TEST(RandomIndexes, SmallCountsDrawExactlyOncePerIndex) {
    struct Case {
        std::int32_t count;
        std::vector<std::int32_t> expected;
    };
    const std::vector<Case> cases{{0, {}}, {-3, {}}, {1, {0}}};
    for (const Case& c : cases) {
        RNGSession rng(77);
        const RNGSession before = rng;
        EXPECT_EQ(GetRandomIndexes(rng, c.count), c.expected) << c.count;
        // The max makes a negative count behave like 0: for -3 no draw is expected, while for 1
        // one draw is spent although {0} is the sole possible order.
        EXPECT_EQ(rng, Advanced(before, std::max(c.count, 0))) << c.count;
    }
}

TEST(RandomIndexes, ThreeIndexesFollowTheFirstDrawAndTheReversedBounds) {
    // i = 0 draws j in [0, 3); i = 1 has the bounds 1 and 2, so j = 1; i = 2 has the bounds 2
    // and 1, ordered by the generator to [1, 2), so j = 1 and the last two always swap.
    const std::vector<std::vector<std::int32_t>> byFirstDraw{{0, 2, 1}, {1, 2, 0}, {2, 0, 1}};
    std::set<std::int32_t> firstDraws;
    for (std::int32_t seed = 1; seed <= 40; ++seed) {
        RNGSession rng(seed);
        RNGSession twin = rng;
        // The copy makes this draw, so rng still stands at its first state when GetRandomIndexes
        // starts.
        const std::int32_t first = twin.Next(0, 3);
        firstDraws.insert(first);
        EXPECT_EQ(GetRandomIndexes(rng, 3), byFirstDraw[static_cast<std::size_t>(first)]) << "seed " << seed;
        EXPECT_EQ(rng, Advanced(RNGSession(seed), 3));
    }
    EXPECT_EQ(firstDraws.size(), 3u);  // the seeds reach every case
}

TEST(RandomIndexes, AnyCountGivesAPermutationAndTheSameOnePerState) {
    for (const std::int32_t count : {2, 5, 16, 33, 100}) {
        for (std::int32_t seed = 1; seed <= 5; ++seed) {
            RNGSession rng(seed * 1000 + count);
            RNGSession again = rng;
            std::vector<std::int32_t> order = GetRandomIndexes(rng, count);
            EXPECT_EQ(GetRandomIndexes(again, count), order);
            EXPECT_EQ(rng, again);
            std::sort(order.begin(), order.end());
            std::vector<std::int32_t> identity(static_cast<std::size_t>(count));
            std::iota(identity.begin(), identity.end(), 0);
            EXPECT_EQ(order, identity) << "count " << count << " seed " << seed;
        }
    }
}

}  // namespace

}  // namespace random_indexes_test
