#pragma once
// The client channel's payload records: the rank game's match result, season record and weekly
// mission, the conditional shop and package offers, exploration slots and their pilots, and the
// collectible pilot. PRankGameResult and PRankGameSeasonInfo leave position 0 without a member.
#include "protocol/core/Protocol.h"

namespace C2G {

// One rank match's effect on the player's season. Position 0 has no member.
#define RK_C2G_PRANKGAMERESULT(X)      \
    X(1, originPoint, int32)           \
    X(2, finalPoint, int32)            \
    X(3, isWin, bool)                  \
    X(4, basicDelta, int32)            \
    X(5, bonusPenaltyDelta, int32)     \
    X(6, consecutiveWinDelta, int32)   \
    X(7, consecutiveWinCount, int32)   \
    X(8, originSeasonKillCount, int32) \
    X(9, finalKillCount, int32)
RK_CHANNEL_RECORD(C2G, PRankGameResult, RK_C2G_PRANKGAMERESULT);

// The player's record in the current rank season. Position 0 has no member. dailyPenaltyDayFormat
// is the day of the penalties as yyyyMMdd.
#define RK_C2G_PRANKGAMESEASONINFO(X)  \
    X(1, seasonMasterID, int32)        \
    X(2, maxPoint, int32)              \
    X(3, curPoint, int32)              \
    X(4, isReward, bool)               \
    X(5, killCount, int32)             \
    X(6, stepKillReward, int32)        \
    X(7, dailyPenaltyCount, int32)     \
    X(8, dailyPenaltyDayFormat, int32) \
    X(9, consecutiveWin, int32)        \
    X(10, isFinalRankTopReward, bool)
RK_CHANNEL_RECORD(C2G, PRankGameSeasonInfo, RK_C2G_PRANKGAMESEASONINFO);

// One weekly rank mission.
#define RK_C2G_PRANKGAMEWEEKMISSION(X) \
    X(0, masterID, int32)              \
    X(1, count, int32)                 \
    X(2, isReceivedReward, bool)
RK_CHANNEL_RECORD(C2G, PRankGameWeekMission, RK_C2G_PRANKGAMEWEEKMISSION);

// A conditional shop offer opened for the player.
#define RK_C2G_PCONDITIONALSHOPINFO(X) \
    X(0, shopMasterID, int32)          \
    X(1, isPurchased, bool)            \
    X(2, endDateTime, timestamp)
RK_CHANNEL_RECORD(C2G, PConditionalShopInfo, RK_C2G_PCONDITIONALSHOPINFO);

// A conditional package offer opened for the player.
#define RK_C2G_PCONDITIONALINAPPPACKAGEINFO(X) \
    X(0, shopMasterID, int32)                  \
    X(1, isPurchased, bool)                    \
    X(2, endDateTime, timestamp)
RK_CHANNEL_RECORD(C2G, PConditionalInAppPackageInfo, RK_C2G_PCONDITIONALINAPPPACKAGEINFO);

// A pilot dispatched on an exploration; a unit is the pair (pilotMasterID, nftID), an absent nftID
// counting as "".
#define RK_C2G_PEXPLORATIONPILOT(X) \
    X(0, pilotMasterID, int32)      \
    X(1, nftID, string)
RK_CHANNEL_RECORD(C2G, PExplorationPilot, RK_C2G_PEXPLORATIONPILOT);

// One exploration dispatch slot; a state other than 0 means occupied.
#define RK_C2G_PEXPLORATIONSLOT(X)             \
    X(0, slotIndex, int32)                     \
    X(1, explorationMasterID, int32)           \
    X(2, state, uint8)                         \
    X(3, startTime, timestamp)                 \
    X(4, endTime, timestamp)                   \
    X(5, isSuccess, bool)                      \
    X(6, isGreatSuccess, bool)                 \
    X(7, pilots, list<C2G::PExplorationPilot>)
RK_CHANNEL_RECORD(C2G, PExplorationSlot, RK_C2G_PEXPLORATIONSLOT);

// One linked collectible pilot; nftId is also its selection key.
#define RK_C2G_PNFTPILOTINFO(X) \
    X(0, nftId, string)         \
    X(1, pilotMasterId, int32)  \
    X(2, offsetNum, int32)      \
    X(3, level, int32)          \
    X(4, basePoint, int32)      \
    X(5, extraPoint, int32)     \
    X(6, ascensionLevel, int32) \
    X(7, extraPointCap, int32)  \
    X(8, totalPoint, int32)
RK_CHANNEL_RECORD(C2G, PNftPilotInfo, RK_C2G_PNFTPILOTINFO);

}  // namespace C2G
