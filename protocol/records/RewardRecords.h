#pragma once
// Granted rewards. PRewardDelta and PFinalRewardDeltaPerItem reach the client in the finalDeltas
// member of every granting reply; RewardResultGroup and its eleven result records travel between
// the servers only.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"

// One change to the player's holdings. MasterID names what was granted by ERewardType (a
// CurrencyType, a table id, ...); SubMasterID is the pilot of a RandPowerStone.
#define RK_RECORD_PREWARDDELTA(X) \
    X(0, ERewardType, RewardType) \
    X(1, MasterID, int32)         \
    X(2, DeltaValue, int64)       \
    X(3, AfterValue, int64)       \
    X(4, SubMasterID, int32)
RK_RECORD(PRewardDelta, RK_RECORD_PREWARDDELTA);

// One granted reward as granted (OriginDelta) and as applied (ExchangeDeltas, empty when nothing
// was exchanged).
#define RK_RECORD_PFINALREWARDDELTAPERITEM(X) \
    X(0, OriginDelta, PRewardDelta)           \
    X(1, ExchangeDeltas, list<PRewardDelta>)
RK_RECORD(PFinalRewardDeltaPerItem, RK_RECORD_PFINALREWARDDELTAPERITEM);

// Currencies granted and the balances afterwards.
#define RK_RECORD_CURRENCYREWARDRESULT(X)         \
    X(0, currencyDelta, map<CurrencyType, int32>) \
    X(1, currencyTotal, map<CurrencyType, int32>)
RK_RECORD(CurrencyRewardResult, RK_RECORD_CURRENCYREWARDRESULT);

// Pilot points granted and the totals afterwards, per pilot.
#define RK_RECORD_PILOTEXPREWARDRESULT(X)  \
    X(0, pilotEXPDelta, map<int32, int32>) \
    X(1, pilotEXPTotal, map<int32, int32>)
RK_RECORD(PilotEXPRewardResult, RK_RECORD_PILOTEXPREWARDRESULT);

// Pilot trophies granted and the totals afterwards, per pilot (pilotTrohpyTotal is spelled as on
// the wire).
#define RK_RECORD_PILOTTROPHYREWARDRESULT(X)  \
    X(0, pilotTrophyDelta, map<int32, int32>) \
    X(1, pilotTrohpyTotal, map<int32, int32>)
RK_RECORD(PilotTrophyRewardResult, RK_RECORD_PILOTTROPHYREWARDRESULT);

// Pass points granted and the total afterwards.
#define RK_RECORD_PASSPOINTREWARDRESULT(X) \
    X(0, passPointDelta, int32)            \
    X(1, passPointTotal, int32)
RK_RECORD(PassPointRewardResult, RK_RECORD_PASSPOINTREWARDRESULT);

// Pilots granted, each with its state after the grant.
#define RK_RECORD_PILOTREWARDRESULT(X)          \
    X(0, pilotInfos, map<int32, PilotFullInfo>)
RK_RECORD(PilotRewardResult, RK_RECORD_PILOTREWARDRESULT);

// Robots granted, each with its state after the grant.
#define RK_RECORD_ROBOTREWARDRESULT(X)      \
    X(0, robotInfos, map<int32, RobotInfo>)
RK_RECORD(RobotRewardResult, RK_RECORD_ROBOTREWARDRESULT);

// Skins granted.
#define RK_RECORD_SKINREWARDRESULT(X) \
    X(0, skinMasterIDs, list<int32>)
RK_RECORD(SkinRewardResult, RK_RECORD_SKINREWARDRESULT);

// Poster frames granted.
#define RK_RECORD_FRAMEREWARDRESULT(X) \
    X(0, frameMasterIDs, list<int32>)
RK_RECORD(FrameRewardResult, RK_RECORD_FRAMEREWARDRESULT);

// Emoticons granted.
#define RK_RECORD_EMOTICONREWARDRESULT(X) \
    X(0, emoticonMasterIDs, list<int32>)
RK_RECORD(EmoticonRewardResult, RK_RECORD_EMOTICONREWARDRESULT);

// Kill markers granted.
#define RK_RECORD_KILLMARKERREWARDRESULT(X) \
    X(0, killMarkerMasterIDs, list<int32>)
RK_RECORD(KillMarkerRewardResult, RK_RECORD_KILLMARKERREWARDRESULT);

// Profile icons granted.
#define RK_RECORD_PROFILEICONREWARDRESULT(X) \
    X(0, profileIconMasterIDs, list<int32>)
RK_RECORD(ProfileIconRewardResult, RK_RECORD_PROFILEICONREWARDRESULT);

// One grant sorted by kind of reward (server channels only).
#define RK_RECORD_REWARDRESULTGROUP(X)                                \
    X(0, currencyRewardResult, CurrencyRewardResult)                  \
    X(1, pilotEXPRewardResult, PilotEXPRewardResult)                  \
    X(2, pilotRewardResult, PilotRewardResult)                        \
    X(3, skinRewardResult, SkinRewardResult)                          \
    X(4, robotRewardResult, RobotRewardResult)                        \
    X(5, frameRewardResult, FrameRewardResult)                        \
    X(6, emoticonRewardResult, EmoticonRewardResult)                  \
    X(7, killMarkerRewardResult, KillMarkerRewardResult)              \
    X(8, passPointRewardResult, PassPointRewardResult)                \
    X(9, profileIconRewardResult, ProfileIconRewardResult)            \
    X(10, pilotTrophyRewardResult, PilotTrophyRewardResult)           \
    X(11, exchangedRewardList, list<tuple<RewardType, int32, int32>>)
RK_RECORD(RewardResultGroup, RK_RECORD_REWARDRESULTGROUP);

// The finalDeltas member of every granting reply: item id (0 when the rewards come from no item)
// -> the rewards it produced in the order they are shown. Entries keep their wire order.
using FinalDeltas = rk::proto::Map<std::int32_t, rk::proto::List<PFinalRewardDeltaPerItem>>;

namespace rk::proto {

// How one granted reward is shown. `kept` is what the player keeps: the origin's amount, or,
// when something was exchanged, the amount of the exchange entry with the origin's type and id
// (0 when there is no such entry: the whole reward was exchanged). `exchanged` is the origin's
// amount minus `kept`; `before` is the amount held before the grant, the origin's AfterValue
// minus `kept` but at least 0.
struct RewardShare {
    std::int64_t kept = 0;
    std::int64_t exchanged = 0;
    std::int64_t before = 0;

    friend bool operator==(const RewardShare&, const RewardShare&) = default;
};

// Absent parts (a nil origin, a nil list or nil entries of ExchangeDeltas) count as their
// defaults; the sums saturate at the 64-bit range instead of overflowing.
RewardShare ShareOf(const PFinalRewardDeltaPerItem& reward);

// The amounts the match result screen adds up over every entry of an end-of-game finalDeltas:
// the granted amounts (OriginDelta.DeltaValue) of gold (Currency with MasterID 1), pass points,
// trophies and pilot points.
struct MatchRewardSums {
    std::int64_t gold = 0;
    std::int64_t passPoint = 0;
    std::int64_t trophy = 0;
    std::int64_t pilotExp = 0;

    friend bool operator==(const MatchRewardSums&, const MatchRewardSums&) = default;
};

MatchRewardSums SumMatchRewards(const FinalDeltas& finalDeltas);

}  // namespace rk::proto
