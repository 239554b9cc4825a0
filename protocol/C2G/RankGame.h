/*
 * Declares the rank game messages, where pushes and claim replies deliver the same records by two
 * routes. The season record comes in two pushes and in the season reward reply, and the weekly
 * mission list comes in one push and in the weekly claim reply, so both routes should update the
 * same client state. The records sit at key 1 in the pushes and at key 2 in the replies. Each
 * claim reply also brings finalDeltas at key 3.
 */
#pragma once
// Rank game: the pushes that replace the season record and the weekly missions, the claims of
// weekly, season-end and season kill-mission rewards, the battle history query and the season
// alert push.
#include "protocol/core/Protocol.h"
#include "protocol/records/PayloadRecords.h"
#include "protocol/records/ResultRecords.h"
#include "protocol/records/RewardRecords.h"

namespace C2G {

#define RK_C2G_CHANGERANKGAMESEASONSIG(X)               \
    X(1, rankGameSeasonInfo, C2G::PRankGameSeasonInfo)
RK_MESSAGE(C2G, ChangeRankGameSeasonSig, IMsg, CtoG_ChangeRankGameSeasonSig, RK_C2G_CHANGERANKGAMESEASONSIG);

#define RK_C2G_CHANGERANKGAMEWEEKMISSIONSIG(X)                   \
    X(1, rankGameMissionInfos, list<C2G::PRankGameWeekMission>)
RK_MESSAGE(C2G, ChangeRankGameWeekMissionSig, IMsg, CtoG_ChangeRankGameWeekMissionSig, RK_C2G_CHANGERANKGAMEWEEKMISSIONSIG);

// Same payload as ChangeRankGameSeasonSig: a whole season record and no separate penalty value, so
// the penalty has to be read from the record.
#define RK_C2G_CHANGERANKGAMEPENALTYSIG(X)              \
    X(1, rankGameSeasonInfo, C2G::PRankGameSeasonInfo)
RK_MESSAGE(C2G, ChangeRankGamePenaltySig, IMsg, CtoG_ChangeRankGamePenaltySig, RK_C2G_CHANGERANKGAMEPENALTYSIG);

#define RK_C2G_COMPLETERANKWEEKMISSIONREQ(X)  \
    X(1, weekMissionMasterId, int32)
RK_MESSAGE(C2G, CompleteRankWeekMissionReq, IMsg, CtoG_CompleteRankWeekMissionReq, RK_C2G_COMPLETERANKWEEKMISSIONREQ);

// Returns a mission list and not just the claimed id, in the type the weekly push uses. The id
// from the request is not repeated, so the reply alone does not say which mission was claimed.
#define RK_C2G_COMPLETERANKWEEKMISSIONRES(X)                      \
    X(2, rankGameMissionInfos, list<C2G::PRankGameWeekMission>)   \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, CompleteRankWeekMissionRes, IResMsg, CtoG_CompleteRankWeekMissionRes, RK_C2G_COMPLETERANKWEEKMISSIONRES);

// The season id alone does not identify a claim; rankRewardType picks which of the season's
// rewards is meant, so both must be set.
#define RK_C2G_REWARDSEASONRANKGAMEREQ(X)           \
    X(1, seasonMasterID, int32)                     \
    X(2, rankRewardType, RewardSeasonRankGameType)
RK_MESSAGE(C2G, RewardSeasonRankGameReq, IMsg, CtoG_RewardSeasonRankGameReq, RK_C2G_REWARDSEASONRANKGAMEREQ);

#define RK_C2G_REWARDSEASONRANKGAMERES(X)                         \
    X(2, rankGameSeasonInfo, C2G::PRankGameSeasonInfo)            \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, RewardSeasonRankGameRes, IResMsg, CtoG_RewardSeasonRankGameRes, RK_C2G_REWARDSEASONRANKGAMERES);

#define RK_C2G_COMPLETERANKSEASONMISSIONREQ(X)  \
    X(1, step, int32)
RK_MESSAGE(C2G, CompleteRankSeasonMissionReq, IMsg, CtoG_CompleteRankSeasonMissionReq, RK_C2G_COMPLETERANKSEASONMISSIONREQ);

// Repeats the step at key 2 where the weekly reply has a mission list, so the caller marks that
// step itself, with no updated record in the message. The nested map type holds one comma outside
// parentheses, which makes the last X call four arguments long.
#define RK_C2G_COMPLETERANKSEASONMISSIONRES(X)                    \
    X(2, step, int32)                                             \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, CompleteRankSeasonMissionRes, IResMsg, CtoG_CompleteRankSeasonMissionRes, RK_C2G_COMPLETERANKSEASONMISSIONRES);

// Has no page or filter field, so the caller cannot ask for part of the history; the list in the
// reply is all this exchange offers.
RK_MESSAGE(C2G, QueryBattleHistoryReq, IMsg, CtoG_QueryBattleHistoryReq, RK_NO_FIELDS);

#define RK_C2G_QUERYBATTLEHISTORYRES(X)                     \
    X(2, teamBattleHistoryList, list<UITeamBattleHistory>)
RK_MESSAGE(C2G, QueryBattleHistoryRes, IResMsg, CtoG_QueryBattleHistoryRes, RK_C2G_QUERYBATTLEHISTORYRES);

// The id starts with GtoC while the other pushes of this header start with CtoG, so the prefix of
// an id cannot be used to tell direction. It has no payload, unlike ChangeRankGameSeasonSig, which
// brings the record.
RK_MESSAGE(C2G, AlertSeasonChangeSig, IMsg, GtoC_AlertSeasonChangeSig, RK_NO_FIELDS);

}  // namespace C2G
