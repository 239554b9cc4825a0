#pragma once
// Keep-alive between any two servers: the request names where it comes from and when it started, the reply names the answering server.
#include "protocol/core/Protocol.h"

namespace S2S {

#define RK_S2S_KEEPALIVEREQ(X) \
    X(1, remoteEndPoint, string) \
    X(2, startTimeTick, int64) \
    X(3, sourceServerID, int32)
RK_MESSAGE(S2S, KeepAliveReq, IMsg, StoS_KeepAliveReq, RK_S2S_KEEPALIVEREQ);

#define RK_S2S_KEEPALIVERES(X) \
    X(2, serverID, int32)
RK_MESSAGE(S2S, KeepAliveRes, IResMsg, StoS_KeepAliveRes, RK_S2S_KEEPALIVERES);

}  // namespace S2S
