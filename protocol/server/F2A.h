#pragma once
// Matchmaking-result handler to API server: a completed pool match and a failed one.
#include "protocol/core/Protocol.h"
#include "protocol/records/MatchRecords.h"

namespace F2A {

#define RK_F2A_APICOMPLETEPOOLMATCHINGREQ(X) \
    X(1, poolmatchInfo, PoolmatchInfo)
RK_MESSAGE(F2A, APICompletePoolMatchingReq, IMsg, FtoA_APICompletePoolMatchingReq, RK_F2A_APICOMPLETEPOOLMATCHINGREQ);

RK_MESSAGE(F2A, APICompletePoolMatchingRes, IAPIResMsg, FtoA_APICompletePoolMatchingRes, RK_NO_FIELDS);

#define RK_F2A_APIFAILPOOLMATCHINGREQ(X) \
    X(1, playerIdList, list<int64>)
RK_MESSAGE(F2A, APIFailPoolMatchingReq, IMsg, FtoA_APIFailPoolMatchingReq, RK_F2A_APIFAILPOOLMATCHINGREQ);

RK_MESSAGE(F2A, APIFailPoolMatchingRes, IAPIResMsg, FtoA_APIFailPoolMatchingRes, RK_NO_FIELDS);

}  // namespace F2A
