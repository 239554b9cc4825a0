#pragma once
// Developer and tool messages of the client channel: the administration (cheat) command, a dummy
// request pair, the server's log push and the push that names an analytics event.
//
// CheatCommandReq is part of the catalogue so that its id decodes and round-trips, but no
// player build sends it: only the developer tools of developer configurations build one.
#include "protocol/core/Protocol.h"

namespace C2G {

#define RK_C2G_CHEATCOMMANDREQ(X)  \
    X(1, cmdName, string)          \
    X(2, args, string)
RK_MESSAGE(C2G, CheatCommandReq, IMsg, CtoG_AdminCommandReq, RK_C2G_CHEATCOMMANDREQ);

RK_MESSAGE(C2G, CheatCommandRes, IResMsg, CtoG_AdminCommandRes, RK_NO_FIELDS);

#define RK_C2G_CPADUMMYREQ(X)  \
    X(1, CpaCode, string)
RK_MESSAGE(C2G, CpaDummyReq, IMsg, CtoG_CpaDummyReq, RK_C2G_CPADUMMYREQ);

#define RK_C2G_CPADUMMYRES(X)  \
    X(2, ResultCode, int32)
RK_MESSAGE(C2G, CpaDummyRes, IResMsg, CtoG_CpaDummyRes, RK_C2G_CPADUMMYRES);

#define RK_C2G_DEBUGSERVERLOGSIG(X)  \
    X(2, log, string)
RK_MESSAGE(C2G, DebugServerLogSig, IResMsg, CtoG_DebugServerLogSig, RK_C2G_DEBUGSERVERLOGSIG);

#define RK_C2G_ANALYTICSEVENTSIG(X)  \
    X(1, eventName, string)
RK_MESSAGE(C2G, AnalyticsEventSig, IMsg, CtoG_AnalyticsEventSig, RK_C2G_ANALYTICSEVENTSIG);

}  // namespace C2G
