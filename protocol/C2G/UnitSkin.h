/*
 * Builds request and reply classes from X lists of wire position, member name and type, each bound
 * to its CtoG_ id by RK_MESSAGE. The position is the member's index in the encoded array, so
 * changing a number changes the wire format.
 */
#pragma once
// Equipping a pilot or robot skin and unlocking (levelling) a robot.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/RewardRecords.h"

namespace C2G {

#define RK_C2G_EQUIPROBOTSKINREQ(X)  \
    X(1, robotMasterID, int32)       \
    X(2, skinMasterID, int32)
RK_MESSAGE(C2G, EquipRobotSkinReq, IMsg, CtoG_EquipRobotSkinReq, RK_C2G_EQUIPROBOTSKINREQ);

// The request's two ids again, one position higher: an IResMsg has errorCode at 1, so a reply's
// own members start at 2.
#define RK_C2G_EQUIPROBOTSKINRES(X)  \
    X(2, robotMasterID, int32)       \
    X(3, skinMasterID, int32)
RK_MESSAGE(C2G, EquipRobotSkinRes, IResMsg, CtoG_EquipRobotSkinRes, RK_C2G_EQUIPROBOTSKINRES);

#define RK_C2G_EQUIPPILOTSKINREQ(X)  \
    X(1, pilotMasterID, int32)       \
    X(2, skinMasterID, int32)
RK_MESSAGE(C2G, EquipPilotSkinReq, IMsg, CtoG_EquipPilotSkinReq, RK_C2G_EQUIPPILOTSKINREQ);

#define RK_C2G_EQUIPPILOTSKINRES(X)  \
    X(2, pilotMasterID, int32)       \
    X(3, skinMasterID, int32)
RK_MESSAGE(C2G, EquipPilotSkinRes, IResMsg, CtoG_EquipPilotSkinRes, RK_C2G_EQUIPPILOTSKINRES);

#define RK_C2G_ROBOTLEVELUPREQ(X)  \
    X(1, robotMasterID, int32)
RK_MESSAGE(C2G, RobotLevelUpReq, IMsg, CtoG_RobotLevelUpReq, RK_C2G_ROBOTLEVELUPREQ);

// finalDeltas maps an int32 key to a list, so one key can hold several deltas.
#define RK_C2G_ROBOTLEVELUPRES(X)                                 \
    X(2, robotInfo, RobotInfo)                                    \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, RobotLevelUpRes, IResMsg, CtoG_RobotLevelUpRes, RK_C2G_ROBOTLEVELUPRES);

}  // namespace C2G
