// The helpers over finalDeltas: the kept, exchanged and before amounts of one reward, and the
// sums the match result screen shows.
#include <gtest/gtest.h>

#include <limits>

#include "protocol/records/Records.h"

namespace {

using namespace rk::proto;

// The two ends at which the sums and differences must stop instead of wrapping around.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Members not named here keep their defaults. The designators must follow the declaration order of
// PRewardDelta.
PRewardDelta Delta(RewardType type, std::int32_t id, std::int64_t delta, std::int64_t after = 0) {
    return PRewardDelta{.ERewardType = type, .MasterID = id, .DeltaValue = delta, .AfterValue = after};
}

// Passing {} gives a list that is present but empty, which is a different state from the absent
// list tested further down.
PFinalRewardDeltaPerItem Reward(PRewardDelta origin, std::vector<std::optional<PRewardDelta>> exchanges) {
    PFinalRewardDeltaPerItem r;
    r.OriginDelta = origin;
    r.ExchangeDeltas = std::move(exchanges);
    return r;
}

struct ShareCase {
    const char* what;
    PFinalRewardDeltaPerItem reward;
    // In the order kept, exchanged, before.
    RewardShare expected;
};

class Share : public ::testing::TestWithParam<ShareCase> {};

// The instantiation below names no rows, so they are numbered; the text in the message tells which
// one failed.
TEST_P(Share, Computed) { EXPECT_EQ(ShareOf(GetParam().reward), GetParam().expected) << GetParam().what; }

const auto kParts = Delta(RewardType::RobotPart, 7, 3, 10);
const auto kCurrency = Delta(RewardType::Currency, 1, 20);

// Kept is the sum of exchange entries with the origin's type and id, or the whole delta if the
// list is empty. Exchanged is the delta minus kept, and before is the after value minus kept, not
// below 0. In the first row 1 is kept, 3 - 1 = 2 exchanged and 10 - 1 = 9 held before.
INSTANTIATE_TEST_SUITE_P(
    Rewards, Share,
    ::testing::Values(
        ShareCase{"part kept, rest exchanged", Reward(kParts, {Delta(RewardType::RobotPart, 7, 1), kCurrency}), {1, 2, 9}},
        ShareCase{"all exchanged", Reward(kParts, {kCurrency}), {0, 3, 10}},
        ShareCase{"nothing exchanged", Reward(kParts, {}), {3, 0, 7}},
        ShareCase{"same type, other id does not count", Reward(kParts, {Delta(RewardType::RobotPart, 8, 1)}), {0, 3, 10}},
        ShareCase{"before never below 0", Reward(Delta(RewardType::Pilot, 2, 3, 1), {}), {3, 0, 0}},
        ShareCase{"a nil exchange entry is passed over",
                  Reward(kParts, {std::nullopt, Delta(RewardType::RobotPart, 7, 2)}), {2, 1, 8}},
        ShareCase{"extremes saturate", Reward(Delta(RewardType::Currency, 1, kMin, kMin), {Delta(RewardType::Currency, 1, kMax)}),
                  {kMax, kMin, 0}}));

TEST(Share, AbsentPartsCountAsDefaults) {
    PFinalRewardDeltaPerItem r;
    r.OriginDelta.reset();
    r.ExchangeDeltas.reset();
    EXPECT_EQ(ShareOf(r), (RewardShare{0, 0, 0}));
    // The exchange list is still absent here and reads like an empty one: all 3 are kept, and 10 -
    // 3 = 7 were there before.
    r.OriginDelta = kParts;
    EXPECT_EQ(ShareOf(r), (RewardShare{3, 0, 7}));
}

TEST(MatchRewards, SumsOverEveryEntry) {
    // Constructs the map in place, so that Insert has a present map to work on.
    FinalDeltas deltas{std::in_place};
    deltas->Insert(0, std::vector<std::optional<PFinalRewardDeltaPerItem>>{
                          Reward(Delta(RewardType::Currency, 1, 100), {}),
                          Reward(Delta(RewardType::Currency, 2, 999), {}),  // diamonds are not gold
                          Reward(Delta(RewardType::PassPoint, 0, 5), {}),
                          Reward(Delta(RewardType::Trophy, 0, 3), {}),
                          std::nullopt,
                          Reward(Delta(RewardType::PilotExp, 101, 40), {})});
    // The 50 counts in full although its exchange list holds 20 of the same currency: the sums
    // take the origin delta, not the kept share. Gold is thus 100 + 50 = 150, and trophies are 3 -
    // 2 = 1.
    deltas->Insert(50101, std::vector<std::optional<PFinalRewardDeltaPerItem>>{
                              Reward(Delta(RewardType::Currency, 1, 50), {kCurrency}),
                              Reward(Delta(RewardType::Trophy, 0, -2), {})});
    // A key whose whole list is nil must add nothing and must not stop the sum.
    deltas->Insert(50102, std::nullopt);
    EXPECT_EQ(SumMatchRewards(deltas), (MatchRewardSums{150, 5, 1, 40}));

    FinalDeltas absent;
    absent.reset();
    EXPECT_EQ(SumMatchRewards(absent), MatchRewardSums{});

    // The earlier 150 are still in the map, so a plain 64-bit addition would overflow; the total
    // has to stay at the maximum.
    deltas->Insert(7, std::vector<std::optional<PFinalRewardDeltaPerItem>>{Reward(Delta(RewardType::Currency, 1, kMax), {})});
    EXPECT_EQ(SumMatchRewards(deltas).gold, kMax);
}

}  // namespace
