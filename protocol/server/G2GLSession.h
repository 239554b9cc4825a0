#pragma once
// Game server and global server: session expiry, the calendar signals, the two ranking top-player
// signals (key 1 unused) and ranked-game matchmaking with its ticket. PRankGameMatchPlayerInfo,
// the matchmaking player, leaves position 0 unused.
#include "protocol/core/Protocol.h"
#include "protocol/records/RankingRecords.h"

namespace G2GL {

// A record of the channel; position 0 is unused.
#define RK_G2GL_PRANKGAMEMATCHPLAYERINFO(X) \
    X(1, playerUID, int64) \
    X(2, mmr, int32)
RK_CHANNEL_RECORD(G2GL, PRankGameMatchPlayerInfo, RK_G2GL_PRANKGAMEMATCHPLAYERINFO);

#define RK_G2GL_EXPIRESESSIONSIG(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2GL, ExpireSessionSig, IMsg, GtoGL_ExireSessionSig, RK_G2GL_EXPIRESESSIONSIG);

#define RK_G2GL_CHECKSEASONSIG(X) \
    X(1, seasonNum, int32)
RK_MESSAGE(G2GL, CheckSeasonSig, IMsg, GtoGL_CheckSeasonSig, RK_G2GL_CHECKSEASONSIG);

RK_MESSAGE(G2GL, DailyRefreshSig, IMsg, GtoGL_DailyRefreshSig, RK_NO_FIELDS);

RK_MESSAGE(G2GL, WeeklyRefreshSig, IMsg, GtoGL_WeeklyRefreshSig, RK_NO_FIELDS);

RK_MESSAGE(G2GL, RankGameSeasonRefreshSig, IMsg, GtoGL_RankGameSeasonRefreshSig, RK_NO_FIELDS);

RK_MESSAGE(G2GL, MonthlyRefreshSig, IMsg, GtoGL_MonthlyRefreshSig, RK_NO_FIELDS);

#define RK_G2GL_SHARERANKINGTOPPLAYERSSIG(X) \
    X(2, categoryID, int32) \
    X(3, rankingPlayerInfos, list<PRankingPlayerInfo>)
RK_MESSAGE(G2GL, ShareRankingTopPlayersSig, IMsg, GtoGL_ShareRankingTopPlayersSig, RK_G2GL_SHARERANKINGTOPPLAYERSSIG);

#define RK_G2GL_SHAREPERIODRANKINGTOPPLAYERSSIG(X) \
    X(2, categoryID, int32) \
    X(3, rankingPlayerInfos, list<PRankingPlayerInfo>)
RK_MESSAGE(G2GL, SharePeriodRankingTopPlayersSig, IMsg, GtoGL_SharePeriodRankingTopPlayersSig, RK_G2GL_SHAREPERIODRANKINGTOPPLAYERSSIG);

#define RK_G2GL_RANKGAMEMATCHMAKINGREQ(X) \
    X(2, gameMode, int32) \
    X(3, matchGroup, int32) \
    X(4, matchPlayerInfos, list<PRankGameMatchPlayerInfo>)
RK_MESSAGE(G2GL, RankGameMatchmakingReq, ITargetMsg, GtoGL_RankGameMatchmakingReq, RK_G2GL_RANKGAMEMATCHMAKINGREQ);

#define RK_G2GL_RANKGAMEMATCHMAKINGRES(X) \
    X(3, ticketId, string)
RK_MESSAGE(G2GL, RankGameMatchmakingRes, ITargetResMsg, GtoGL_RankGameMatchmakingRes, RK_G2GL_RANKGAMEMATCHMAKINGRES);

#define RK_G2GL_RANKGAMEMATCHMAKINGCANCELREQ(X) \
    X(2, ticketId, string)
RK_MESSAGE(G2GL, RankGameMatchmakingCancelReq, ITargetMsg, GtoGL_RankGameMatchmakingCancelReq, RK_G2GL_RANKGAMEMATCHMAKINGCANCELREQ);

RK_MESSAGE(G2GL, RankGameMatchmakingCancelRes, ITargetResMsg, GtoGL_RankGameMatchmakingCancelRes, RK_NO_FIELDS);

}  // namespace G2GL
