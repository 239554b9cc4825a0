/*
 * Declares the messages that take a player from the search to the result. StartMatchmakingRes adds
 * no match data; that comes later in CompleteMatchmakingSig, or one of the two empty failure
 * messages arrives instead. Results travel in both directions: SingleGameResultReq reports a match
 * and EndGamePlayerSig delivers rank, missions and rewards. Field lists begin at 1 on IMsg and at
 * 2 on IResMsg, whatever the class name suggests.
 */
#pragma once
// One match from the lobby's search to its result: start and stop matchmaking, the completed
// match (everything needed to join the realtime room and start the simulation), the search
// failures, the offline result report, the player's outcome push (an IResMsg push) and the
// lobby's scene location. CancelInGameAndForgetReq is the one request without a reply.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/PayloadRecords.h"
#include "protocol/records/RankingRecords.h"
#include "protocol/records/ResultRecords.h"
#include "protocol/records/RewardRecords.h"

namespace C2G {

#define RK_C2G_STARTMATCHMAKINGREQ(X)  \
    X(1, regionCode, RegionCode)       \
    X(2, battleType, int32)            \
    X(3, modeMatchCondition, int32)    \
    X(4, isRankGame, bool)
RK_MESSAGE(C2G, StartMatchmakingReq, IMsg, CtoG_StartMatchmakingReq, RK_C2G_STARTMATCHMAKINGREQ);

RK_MESSAGE(C2G, StartMatchmakingRes, IResMsg, CtoG_StartMatchmakingRes, RK_NO_FIELDS);

RK_MESSAGE(C2G, StopMatchmakingReq, IMsg, CtoG_StopMatchmakingReq, RK_NO_FIELDS);

RK_MESSAGE(C2G, StopMatchmakingRes, IResMsg, CtoG_StopMatchmakingRes, RK_NO_FIELDS);

// mapID is int64 here, while the room messages carry mapTid as int32. tarvelFixedRegion is a
// string, not the RegionCode enum of the start request, so the two need a conversion before they
// are compared.
#define RK_C2G_COMPLETEMATCHMAKINGSIG(X)                \
    X(1, completedMatchmakingInfo, CompletedMatchInfo)  \
    X(2, seed, int32)                                   \
    X(3, gameMode, int32)                               \
    X(4, mapID, int64)                                  \
    X(5, isClientSingleMode, bool)                      \
    X(6, tarvelFixedRegion, string)                     \
    X(7, isRankGame, bool)
RK_MESSAGE(C2G, CompleteMatchmakingSig, IMsg, CtoG_CompleteMatchmakingSig, RK_C2G_COMPLETEMATCHMAKINGSIG);

// selfPlayerInfo is a list despite its singular name, with the same element type as topPlayerList
// in EndGameRoomSig.
#define RK_C2G_SINGLEGAMERESULTREQ(X)            \
    X(1, playerGameResult, PlayerGameResult)     \
    X(2, selfPlayerInfo, list<UITopPlayerInfo>)  \
    X(3, isAbnormalEnd, bool)
RK_MESSAGE(C2G, SingleGameResultReq, IMsg, CtoG_SingleGameResultReq, RK_C2G_SINGLEGAMERESULTREQ);

RK_MESSAGE(C2G, SingleGameResultRes, IResMsg, CtoG_SingleGameResultRes, RK_NO_FIELDS);

// This push has no Sig suffix, so a search for pushes by name misses it; the GtoC id is what marks
// it.
RK_MESSAGE(C2G, FailMatchMaking, IMsg, GtoC_FailMatchMaking, RK_NO_FIELDS);

RK_MESSAGE(C2G, FailStartingGameSig, IMsg, GtoC_FailStartingGameSig, RK_NO_FIELDS);

// Positions start at 2 although this is a push, because its base is IResMsg. The ranked members at
// 8 and 9 keep their places whatever isRankGame says, so the penalty and statistics stay at 10 and
// 11; check the flag before using the ranked data.
#define RK_C2G_ENDGAMEPLAYERSIG(X)                                \
    X(2, playerUID, int64)                                        \
    X(3, rank, int32)                                             \
    X(4, battleToken, int32)                                      \
    X(5, missionInfo, map<MissionType,list<MissionInfo>>)         \
    X(6, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)  \
    X(7, isRankGame, bool)                                        \
    X(8, rankGameResult, C2G::PRankGameResult)                    \
    X(9, rankGameMissionInfos, list<C2G::PRankGameWeekMission>)   \
    X(10, dailyEscapePenaltyInfo, PDailyEscapePenaltyInfo)        \
    X(11, battleStatisticInfo, PlayerBattleStatisticInfo)
RK_MESSAGE(C2G, EndGamePlayerSig, IResMsg, CtoG_EndGamePlayerSig, RK_C2G_ENDGAMEPLAYERSIG);

#define RK_C2G_MOVESCENELOCATIONREQ(X)  \
    X(1, locationType, LocationType)
RK_MESSAGE(C2G, MoveSceneLocationReq, IMsg, CtoG_MoveSceneLocationReq, RK_C2G_MOVESCENELOCATIONREQ);

// The location is carried back at position 2, so the caller can take it from the reply instead of
// keeping the requested value.
#define RK_C2G_MOVESCENELOCATIONRES(X)  \
    X(2, locationType, LocationType)
RK_MESSAGE(C2G, MoveSceneLocationRes, IResMsg, CtoG_MoveSceneLocationRes, RK_C2G_MOVESCENELOCATIONRES);

// Code that waits for a reply to every request must leave this one out, or it would wait for a
// message that has no class here.
RK_MESSAGE(C2G, CancelInGameAndForgetReq, IMsg, CtoG_CancelInGameAndForgetReq, RK_NO_FIELDS);

}  // namespace C2G
