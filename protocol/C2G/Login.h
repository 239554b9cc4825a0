#pragma once
// Login and session messages of the client channel.
#include "protocol/core/Protocol.h"

namespace C2G {

// Sent on the heartbeat thread; the client leaves ClientDate at the smallest date-time.
#define RK_C2G_HEARTBEATREQ(X) \
    X(1, ClientDate, timestamp)
RK_MESSAGE(C2G, HeartBeatReq, IMsg, CtoG_HeartBeatReq, RK_C2G_HEARTBEATREQ);

}  // namespace C2G
