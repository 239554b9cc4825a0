#pragma once
// Pieces of account state: pilots, robots, currencies, season passes, shop windows, the daily
// shop's refresh counters, linked-account currencies, the daily early-leave count and missions.
// The server fills them; the account model keeps them or copies their values.
#include "protocol/core/Protocol.h"

// The state of one pilot of an account. Level 0 means not owned; while it is 0, EXP counts the
// pieces collected towards the pilot. PowerStoneBitValue has bit BitIndex of each collected power
// stone set; PreMintReqId above 0 means the fee of a pending collectible request is paid.
#define RK_RECORD_PILOTBASEINFO(X)    \
    X(0, PilotMasterID, int32)        \
    X(1, EXP, int32)                  \
    X(2, Level, int32)                \
    X(3, SkinMasterID, int32)         \
    X(4, Trophy, int32)               \
    X(5, MMR, int32)                  \
    X(6, PowerStoneMasterID_1, int32) \
    X(7, PowerStoneMasterID_2, int32) \
    X(8, PowerStoneMasterID_3, int32) \
    X(9, PowerStoneBitValue, int64)   \
    X(10, PreMintReqId, int64)
RK_RECORD(PilotBaseInfo, RK_RECORD_PILOTBASEINFO);

// The play record of one pilot (TrophyCount is the best trophy count reached).
#define RK_RECORD_PILOTPLAYLOGINFO(X) \
    X(0, TrophyCount, int32)          \
    X(1, RewardStep, int32)           \
    X(2, GamePlayCount, int32)        \
    X(3, WinningCount, int32)         \
    X(4, KillCount, int32)
RK_RECORD(PilotPlayLogInfo, RK_RECORD_PILOTPLAYLOGINFO);

// One pilot of an account with its play record.
#define RK_RECORD_PILOTFULLINFO(X)           \
    X(0, pilotBaseInfo, PilotBaseInfo)       \
    X(1, pilotPlayLogInfo, PilotPlayLogInfo)
RK_RECORD(PilotFullInfo, RK_RECORD_PILOTFULLINFO);

// One robot of an account; robotLevel 0 means not owned.
#define RK_RECORD_ROBOTINFO(X)        \
    X(0, robotMasterID, int32)        \
    X(1, selectedSkinMasterID, int32) \
    X(2, robotLevel, int32)           \
    X(3, robotPart, int32)
RK_RECORD(RobotInfo, RK_RECORD_ROBOTINFO);

// One currency balance with its recharge times (UTC).
#define RK_RECORD_CURRENCYINFO(X)      \
    X(0, amount, int32)                \
    X(1, LastRechargedDate, timestamp) \
    X(2, NextRechargeDate, timestamp)
RK_RECORD(CurrencyInfo, RK_RECORD_CURRENCYINFO);

// An account-wide season pass state (spelled rewardStepPrimium as on the wire).
#define RK_RECORD_SEASONINFO(X)    \
    X(0, seasonNum, int32)         \
    X(1, rewardStepFree, int32)    \
    X(2, rewardStepPrimium, int32) \
    X(3, isPremium, bool)          \
    X(4, passPoint, int32)         \
    X(5, repeatRewardCount, int32)
RK_RECORD(SeasonInfo, RK_RECORD_SEASONINFO);

// The player's season pass of one season: a free track and two premium tracks.
#define RK_RECORD_PERSONALSEASONINFO(X) \
    X(0, SeasonIndex, int32)            \
    X(1, SeasonMasterId, int32)         \
    X(2, PassPoint, int32)              \
    X(3, IsOpenPremium1, bool)          \
    X(4, IsOpenPremium2, bool)          \
    X(5, StepFree, int32)               \
    X(6, StepPremium1, int32)           \
    X(7, StepPremium2, int32)           \
    X(8, ExpireDate, timestamp)         \
    X(9, repeatRewardCount, int32)
RK_RECORD(PersonalSeasonInfo, RK_RECORD_PERSONALSEASONINFO);

// Purchases (or claims) left per product of one shop. The entry order is the order of the offer:
// the first daily entry is the candidate free product.
#define RK_RECORD_SHOPINFO(X)                        \
    X(0, remainShopPurchaseCount, map<int32, int32>)
RK_RECORD(ShopInfo, RK_RECORD_SHOPINFO);

// Today's refresh counters of the daily shop (gold refreshes and the pass refresh).
#define RK_RECORD_DAILYSHOPREFRESHINFO(X) \
    X(0, refreshCount, uint8)             \
    X(1, lastRefreshDate, timestamp)      \
    X(2, refreshPremiumCount, uint8)
RK_RECORD(DailyShopRefreshInfo, RK_RECORD_DAILYSHOPREFRESHINFO);

// The currencies held on the linked outside account.
#define RK_RECORD_PDUNMOTHCURRENCYINFO(X) \
    X(0, Grimoire, int32)                 \
    X(1, GrimoireReqId, string)           \
    X(2, SentGrimoireCount, int32)        \
    X(3, AwakeningCore1, int32)           \
    X(4, AwakeningCore2, int32)           \
    X(5, AwakeningCore3, int32)           \
    X(6, AwakeningCore4, int32)           \
    X(7, AwakeningCore5, int32)
RK_RECORD(PDunmothCurrencyInfo, RK_RECORD_PDUNMOTHCURRENCYINFO);

// How many matches the player left early on the day DayFormat.
#define RK_RECORD_PDAILYESCAPEPENALTYINFO(X) \
    X(0, EscapeCount, int32)                 \
    X(1, DayFormat, int32)
RK_RECORD(PDailyEscapePenaltyInfo, RK_RECORD_PDAILYESCAPEPENALTYINFO);

// One mission given to the player.
#define RK_RECORD_MISSIONINFO(X) \
    X(0, missionID, int64)       \
    X(1, missionMasterID, int32) \
    X(2, state, MissionState)    \
    X(3, currentCount, int32)    \
    X(4, RegDate, timestamp)     \
    X(5, isShow, bool)
RK_RECORD(MissionInfo, RK_RECORD_MISSIONINFO);
