#pragma once
// Login and session messages of the client channel: login with the account snapshot, the
// heartbeat that also carries the server clock, reconnection, logout, the server's disconnect
// push and the account deletion (withdrawal) messages. The session token (LoginRes.token, sent
// back in ReconnectReq) and the publisher kit's access token never appear in a dump.
#include <string_view>

#include "protocol/core/Protocol.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/PlayerInfo.h"

namespace C2G {

// The protocol version the login request carries (LoginReq.protocolVersion); a server of
// another version refuses the login.
inline constexpr std::string_view ProtocolVersion = "992";

#define RK_C2G_LOGINREQ(X)                        \
    X(1, accessToken, string, Secret)             \
    X(2, DID, string)                             \
    X(3, PelkPlayerID, int64)                     \
    X(4, email, string)                           \
    X(5, oskamirCodeVersion, string)              \
    X(6, tableVersion, string)                    \
    X(7, protocolVersion, string)                 \
    X(8, PlatformType, EPlatformType)             \
    X(9, AppVersion, string)                      \
    X(10, LoginPlatformType, ELoginPlatformType)
RK_MESSAGE(C2G, LoginReq, IMsg, CtoG_LoginReq, RK_C2G_LOGINREQ);

#define RK_C2G_LOGINRES(X)                    \
    X(2, playerInfo, PlayerInfo)              \
    X(3, reconnectionInfo, ReconnectionInfo)  \
    X(4, token, string, Secret)               \
    X(5, ServerDate, timestamp)               \
    X(6, WithdrawnState, uint8)               \
    X(7, WithdrawnDate, timestamp)            \
    X(8, countryCode, string)                 \
    X(9, regionId, int32)                     \
    X(10, hasNewConditionalShop, bool)
RK_MESSAGE(C2G, LoginRes, IResMsg, CtoG_LoginRes, RK_C2G_LOGINRES);

// Sent on the heartbeat thread; the client leaves ClientDate at the smallest date-time.
#define RK_C2G_HEARTBEATREQ(X) \
    X(1, ClientDate, timestamp)
RK_MESSAGE(C2G, HeartBeatReq, IMsg, CtoG_HeartBeatReq, RK_C2G_HEARTBEATREQ);

#define RK_C2G_HEARTBEATRES(X)   \
    X(2, ServerDate, timestamp)
RK_MESSAGE(C2G, HeartBeatRes, IResMsg, CtoG_HeartBeatRes, RK_C2G_HEARTBEATRES);

#define RK_C2G_DISCONNECTSIG(X)     \
    X(1, reason, DisconnectReason)
RK_MESSAGE(C2G, DisconnectSig, IMsg, CtoG_DisconnectSig, RK_C2G_DISCONNECTSIG);

RK_MESSAGE(C2G, LogoutReq, IMsg, CtoG_LogoutReq, RK_NO_FIELDS);

RK_MESSAGE(C2G, LogoutRes, IResMsg, CtoG_LogoutRes, RK_NO_FIELDS);

#define RK_C2G_RECONNECTREQ(X)   \
    X(1, token, string, Secret)  \
    X(2, playerUID, int64)
RK_MESSAGE(C2G, ReconnectReq, IMsg, CtoG_ReconnectReq, RK_C2G_RECONNECTREQ);

#define RK_C2G_RECONNECTRES(X)                  \
    X(2, playerInfo, PlayerInfo)                \
    X(3, matchStatusType, PoolmatchStatusType)
RK_MESSAGE(C2G, ReconnectRes, IResMsg, CtoG_ReconnectRes, RK_C2G_RECONNECTRES);

RK_MESSAGE(C2G, WithdrawPlayerReq, IMsg, CtoG_WithdrawPlayerReq, RK_NO_FIELDS);

RK_MESSAGE(C2G, WithdrawPlayerRes, IResMsg, CtoG_WithdrawPlayerRes, RK_NO_FIELDS);

RK_MESSAGE(C2G, WithdrawReservePlayerReq, IMsg, CtoG_WithdrawReservePlayerReq, RK_NO_FIELDS);

#define RK_C2G_WITHDRAWRESERVEPLAYERRES(X)  \
    X(2, WithdrawnState, uint8)             \
    X(3, WithdrawnDate, timestamp)
RK_MESSAGE(C2G, WithdrawReservePlayerRes, IResMsg, CtoG_WithdrawReservePlayerRes, RK_C2G_WITHDRAWRESERVEPLAYERRES);

RK_MESSAGE(C2G, WithdrawCancelPlayerReq, IMsg, CtoG_WithdrawCancelPlayerReq, RK_NO_FIELDS);

#define RK_C2G_WITHDRAWCANCELPLAYERRES(X)  \
    X(2, WithdrawnState, uint8)
RK_MESSAGE(C2G, WithdrawCancelPlayerRes, IResMsg, CtoG_WithdrawCancelPlayerRes, RK_C2G_WITHDRAWCANCELPLAYERRES);

}  // namespace C2G
