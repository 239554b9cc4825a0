#pragma once
// Profile and selection messages of the client channel.
#include "protocol/core/Protocol.h"

namespace C2G {

#define RK_C2G_SELECTROBOTREQ(X) \
    X(1, robotMasterID, int32)
RK_MESSAGE(C2G, SelectRobotReq, IMsg, CtoG_SelectRobotReq, RK_C2G_SELECTROBOTREQ);

#define RK_C2G_SELECTROBOTRES(X) \
    X(2, selectedRobotMasterID, int32)
RK_MESSAGE(C2G, SelectRobotRes, IResMsg, CtoG_SelectRobotRes, RK_C2G_SELECTROBOTRES);

}  // namespace C2G
