#pragma once
// Message classes of the connection's tests, filed under a few client ids (this test executable
// links no catalogue, so the ids are free).
// The classes declared here are filed in the registry by every unit that includes this file.
#ifndef RK_PROTO_FILING
#define RK_PROTO_FILING 1
#endif
#include "protocol/core/Protocol.h"

namespace TestNet {

#define RK_TESTNET_LOGINREQ(X)         \
    X(1, accessToken, string, Secret)  \
    X(2, DID, string)
RK_MESSAGE(TestNet, LoginReq, IMsg, CtoG_LoginReq, RK_TESTNET_LOGINREQ);

#define RK_TESTNET_PROFILE(X) \
    X(0, level, int32)        \
    X(1, title, string)
RK_CHANNEL_RECORD(TestNet, Profile, RK_TESTNET_PROFILE);

#define RK_TESTNET_LOGINRES(X)  \
    X(2, nickname, string)      \
    X(3, token, string, Secret) \
    X(4, profile, Profile)
RK_MESSAGE(TestNet, LoginRes, IResMsg, CtoG_LoginRes, RK_TESTNET_LOGINRES);

#define RK_TESTNET_SELECTROBOTREQ(X) \
    X(1, robotMasterID, int32)
RK_MESSAGE(TestNet, SelectRobotReq, IMsg, CtoG_SelectRobotReq, RK_TESTNET_SELECTROBOTREQ);

#define RK_TESTNET_SELECTROBOTRES(X)     \
    X(2, selectedRobotMasterID, int32)   \
    X(3, note, string)                   \
    X(4, blob, bytes)
RK_MESSAGE(TestNet, SelectRobotRes, IResMsg, CtoG_SelectRobotRes, RK_TESTNET_SELECTROBOTRES);

#define RK_TESTNET_HEARTBEATREQ(X) \
    X(1, sequence, int32)
RK_MESSAGE(TestNet, HeartBeatReq, IMsg, CtoG_HeartBeatReq, RK_TESTNET_HEARTBEATREQ);

RK_MESSAGE(TestNet, HeartBeatRes, IResMsg, CtoG_HeartBeatRes, RK_NO_FIELDS);

}  // namespace TestNet
