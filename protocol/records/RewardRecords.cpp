/*
 * Works out display amounts from decoded reward deltas, for one reward in ShareOf and for a whole
 * reply in SumMatchRewards. Both read absent members through OrDefault and calculate through the
 * saturating helpers, because signed overflow is undefined behaviour. They treat exchanges
 * differently: ShareOf splits them off, while SumMatchRewards ignores ExchangeDeltas.
 */
#include "protocol/records/RewardRecords.h"

#include <limits>

#include "protocol/records/RecordAccess.h"

namespace rk::proto {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::int64_t SaturatingSub(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    // Subtraction overflows upwards only for a negative b, so 0 - kMin gives kMax; addition below
    // has the opposite signs.
    if (__builtin_sub_overflow(a, b, &r)) return b < 0 ? kMax : kMin;
    return r;
}

std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) return b < 0 ? kMin : kMax;
    return r;
}

constexpr std::int32_t kGoldCurrency = static_cast<std::int32_t>(CurrencyType::Gold);

}  // namespace

RewardShare ShareOf(const PFinalRewardDeltaPerItem& reward) {
    const PRewardDelta& origin = OrDefault(reward.OriginDelta);
    RewardShare share;
    share.kept = origin.DeltaValue;
    const auto& exchanges = OrDefault(reward.ExchangeDeltas);
    if (!exchanges.empty()) {
        share.kept = 0;
        for (const auto& entry : exchanges) {
            // A nil entry is tested before it is dereferenced. The first match wins, and
            // SubMasterID is not compared.
            if (entry && entry->ERewardType == origin.ERewardType && entry->MasterID == origin.MasterID) {
                share.kept = entry->DeltaValue;
                break;
            }
        }
        // With 100 granted, a matching entry of 60 and AfterValue 250, kept is 60, exchanged 40
        // and before 190.
        share.exchanged = SaturatingSub(origin.DeltaValue, share.kept);
    }
    const std::int64_t before = SaturatingSub(origin.AfterValue, share.kept);
    share.before = before < 0 ? 0 : before;
    return share;
}

MatchRewardSums SumMatchRewards(const FinalDeltas& finalDeltas) {
    MatchRewardSums sums;
    for (const auto& [item, rewards] : OrDefault(finalDeltas)) {
        for (const auto& reward : OrDefault(rewards)) {
            if (!reward) continue;
            const PRewardDelta& origin = OrDefault(reward->OriginDelta);
            switch (origin.ERewardType) {
                case RewardType::Currency:
                    // Other currencies add to no sum.
                    if (origin.MasterID == kGoldCurrency) sums.gold = SaturatingAdd(sums.gold, origin.DeltaValue);
                    break;
                case RewardType::PassPoint:
                    sums.passPoint = SaturatingAdd(sums.passPoint, origin.DeltaValue);
                    break;
                case RewardType::Trophy:
                    sums.trophy = SaturatingAdd(sums.trophy, origin.DeltaValue);
                    break;
                case RewardType::PilotExp:
                    sums.pilotExp = SaturatingAdd(sums.pilotExp, origin.DeltaValue);
                    break;
                default:
                    break;
            }
        }
    }
    return sums;
}

}  // namespace rk::proto
