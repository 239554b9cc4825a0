/*
 * Declares three ranking queries: one by pilot, one with no arguments, and one that asks for a
 * rank in a given period. The replies put categoryID at key 2 but differ after that, so each needs
 * its own field list. The player's own rank and score are separate members, outside the list of
 * ranked players.
 */
#pragma once
// Ranking pages and the player's own place in the season ranking.
#include "protocol/core/Protocol.h"
#include "protocol/records/RankingRecords.h"

namespace C2G {

#define RK_C2G_GETRANKINGINFOREQ(X)  \
    X(1, pilotMasterID, int32)
RK_MESSAGE(C2G, GetRankingInfoReq, IMsg, CtoG_GetRankingInfoReq, RK_C2G_GETRANKINGINFOREQ);

// The pilot id asked for at key 1 comes back at key 6 as reqPilotMasterID, which lets a caller
// match a page to its request when several are under way.
#define RK_C2G_GETRANKINGINFORES(X)                     \
    X(2, categoryID, int32)                             \
    X(3, rankingPlayerInfos, list<PRankingPlayerInfo>)  \
    X(4, selfRank, int32)                               \
    X(5, selfScore, int32)                              \
    X(6, reqPilotMasterID, int32)
RK_MESSAGE(C2G, GetRankingInfoRes, IResMsg, CtoG_GetRankingInfoRes, RK_C2G_GETRANKINGINFORES);

RK_MESSAGE(C2G, GetPeriodRankingInfoReq, IMsg, CtoG_GetPeriodRankingInfoReq, RK_NO_FIELDS);

// The period takes key 3, which moves the list and own values one place up from the pilot reply:
// selfRank is at 5 here and at 4 there. The request has no period, so the caller learns it from
// this reply.
#define RK_C2G_GETPERIODRANKINGINFORES(X)               \
    X(2, categoryID, int32)                             \
    X(3, period, int32)                                 \
    X(4, rankingPlayerInfos, list<PRankingPlayerInfo>)  \
    X(5, selfRank, int32)                               \
    X(6, selfScore, int32)                              \
    X(7, IsReceivedReward, bool)
RK_MESSAGE(C2G, GetPeriodRankingInfoRes, IResMsg, CtoG_GetPeriodRankingInfoRes, RK_C2G_GETPERIODRANKINGINFORES);

#define RK_C2G_GETPERIODRANKINGONLYRANKREQ(X)  \
    X(1, period, int32)
RK_MESSAGE(C2G, GetPeriodRankingOnlyRankReq, IMsg, CtoG_GetPeriodRankingOnlyRankReq, RK_C2G_GETPERIODRANKINGONLYRANKREQ);

// A subset of the period reply without list, score or reward flag. With those gone selfRank falls
// to key 4, so it is not a prefix of the larger message.
#define RK_C2G_GETPERIODRANKINGONLYRANKRES(X)  \
    X(2, categoryID, int32)                    \
    X(3, period, int32)                        \
    X(4, selfRank, int32)
RK_MESSAGE(C2G, GetPeriodRankingOnlyRankRes, IResMsg, CtoG_GetPeriodRankingOnlyRankRes, RK_C2G_GETPERIODRANKINGONLYRANKRES);

}  // namespace C2G
