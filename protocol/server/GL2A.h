#pragma once
// Global server to API server: a ranking category's first page and the ranking entries of a list of
// players. RankingInitPageInfo, the page entry, leaves position 0 unused (written as nil,
// skipped when read) and always writes its score as a 64-bit float.
#include "protocol/core/Protocol.h"
#include "protocol/records/RankingRecords.h"

namespace GL2A {

// A record of the channel; position 0 is unused.
#define RK_GL2A_RANKINGINITPAGEINFO(X) \
    X(1, playerUID, int64) \
    X(2, playerSore, float64)
RK_CHANNEL_RECORD(GL2A, RankingInitPageInfo, RK_GL2A_RANKINGINITPAGEINFO);

#define RK_GL2A_APIGETRANKINGINITPAGEREQ(X) \
    X(1, categoryID, int32) \
    X(2, lastPlayerUID, int64)
RK_MESSAGE(GL2A, APIGetRankingInitPageReq, IMsg, GLtoA_GetRankingInitPageReq, RK_GL2A_APIGETRANKINGINITPAGEREQ);

#define RK_GL2A_APIGETRANKINGINITPAGERES(X) \
    X(2, isLast, bool) \
    X(3, lastPlayerUID, int64) \
    X(4, initPageInfos, list<RankingInitPageInfo>)
RK_MESSAGE(GL2A, APIGetRankingInitPageRes, IAPIResMsg, GLtoA_GetRankingInitPageRes, RK_GL2A_APIGETRANKINGINITPAGERES);

#define RK_GL2A_APIGETRANKINGPLAYERINFOREQ(X) \
    X(1, targetPlayerUIDs, list<int64>)
RK_MESSAGE(GL2A, APIGetRankingPlayerInfoReq, IMsg, GLtoA_GetRankingPlayerInfoReq, RK_GL2A_APIGETRANKINGPLAYERINFOREQ);

#define RK_GL2A_APIGETRANKINGPLAYERINFORES(X) \
    X(2, PlayerInfos, list<PRankingPlayerInfo>)
RK_MESSAGE(GL2A, APIGetRankingPlayerInfoRes, IAPIResMsg, GLtoA_GetRankingPlayerInfoRes, RK_GL2A_APIGETRANKINGPLAYERINFORES);

}  // namespace GL2A
