#pragma once
// Game server to API server, operator tools: give a player, or take away, one pilot, robot, skin,
// frame, kill marker, emoticon or profile icon. The add replies carry the changed collections, the
// remove replies the removed master id.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"

namespace G2A {

#define RK_G2A_APIADMINADDPILOTREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32)
RK_MESSAGE(G2A, APIAdminAddPilotReq, IMsg, GtoA_APIAdminAddPilotReq, RK_G2A_APIADMINADDPILOTREQ);

#define RK_G2A_APIADMINADDPILOTRES(X) \
    X(2, pilotFullInfos, map<int32,PilotFullInfo>) \
    X(3, skinMasterIDs, set<int32>)
RK_MESSAGE(G2A, APIAdminAddPilotRes, IAPIResMsg, GtoA_APIAdminAddPilotRes, RK_G2A_APIADMINADDPILOTRES);

#define RK_G2A_APIADMINADDROBOTREQ(X) \
    X(1, playerUID, int64) \
    X(2, robotMasterID, int32)
RK_MESSAGE(G2A, APIAdminAddRobotReq, IMsg, GtoA_APIAdminAddRobotReq, RK_G2A_APIADMINADDROBOTREQ);

#define RK_G2A_APIADMINADDROBOTRES(X) \
    X(2, robotInfos, map<int32,RobotInfo>) \
    X(3, skinMasterIDs, set<int32>)
RK_MESSAGE(G2A, APIAdminAddRobotRes, IAPIResMsg, GtoA_APIAdminAddRobotRes, RK_G2A_APIADMINADDROBOTRES);

#define RK_G2A_APIADMINADDSKINREQ(X) \
    X(1, playerUID, int64) \
    X(2, skinMasterID, int32)
RK_MESSAGE(G2A, APIAdminAddSkinReq, IMsg, GtoA_APIAdminAddSkinReq, RK_G2A_APIADMINADDSKINREQ);

#define RK_G2A_APIADMINADDSKINRES(X) \
    X(2, skinMasterIDs, set<int32>)
RK_MESSAGE(G2A, APIAdminAddSkinRes, IAPIResMsg, GtoA_APIAdminAddSkinRes, RK_G2A_APIADMINADDSKINRES);

#define RK_G2A_APIADMINADDFRAMEREQ(X) \
    X(1, playerUID, int64) \
    X(2, frameMasterID, int32)
RK_MESSAGE(G2A, APIAdminAddFrameReq, IMsg, GtoA_APIAdminAddFrameReq, RK_G2A_APIADMINADDFRAMEREQ);

#define RK_G2A_APIADMINADDFRAMERES(X) \
    X(2, frameMasterIDs, set<int32>)
RK_MESSAGE(G2A, APIAdminAddFrameRes, IAPIResMsg, GtoA_APIAdminAddFrameRes, RK_G2A_APIADMINADDFRAMERES);

#define RK_G2A_APIADMINADDKILLMARKERREQ(X) \
    X(1, playerUID, int64) \
    X(2, killMarkerMasterID, int32)
RK_MESSAGE(G2A, APIAdminAddKillMarkerReq, IMsg, GtoA_APIAdminAddKillMarkerReq, RK_G2A_APIADMINADDKILLMARKERREQ);

#define RK_G2A_APIADMINADDKILLMARKERRES(X) \
    X(2, killMarkerMasterIDs, set<int32>)
RK_MESSAGE(G2A, APIAdminAddKillMarkerRes, IAPIResMsg, GtoA_APIAdminAddKillMarkerRes, RK_G2A_APIADMINADDKILLMARKERRES);

#define RK_G2A_APIADMINADDEMOTICONREQ(X) \
    X(1, playerUID, int64) \
    X(2, emoticonMasterID, int32)
RK_MESSAGE(G2A, APIAdminAddEmoticonReq, IMsg, GtoA_APIAdminAddEmoticonReq, RK_G2A_APIADMINADDEMOTICONREQ);

#define RK_G2A_APIADMINADDEMOTICONRES(X) \
    X(2, emoticonMasterIDs, set<int32>)
RK_MESSAGE(G2A, APIAdminAddEmoticonRes, IAPIResMsg, GtoA_APIAdminAddEmoticonRes, RK_G2A_APIADMINADDEMOTICONRES);

#define RK_G2A_APIADMINADDPROFILEICONREQ(X) \
    X(1, playerUID, int64) \
    X(2, profileIconMasterID, int32)
RK_MESSAGE(G2A, APIAdminAddProfileIconReq, IMsg, GtoA_APIAdminAddProfileIconReq, RK_G2A_APIADMINADDPROFILEICONREQ);

#define RK_G2A_APIADMINADDPROFILEICONRES(X) \
    X(2, profileIconMasterIDs, set<int32>)
RK_MESSAGE(G2A, APIAdminAddProfileIconRes, IAPIResMsg, GtoA_APIAdminAddProfileIconRes, RK_G2A_APIADMINADDPROFILEICONRES);

#define RK_G2A_APIADMINREMOVEPILOTREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemovePilotReq, IMsg, GtoA_APIAdminRemovePilotReq, RK_G2A_APIADMINREMOVEPILOTREQ);

#define RK_G2A_APIADMINREMOVEPILOTRES(X) \
    X(2, pilotMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemovePilotRes, IAPIResMsg, GtoA_APIAdminRemovePilotRes, RK_G2A_APIADMINREMOVEPILOTRES);

#define RK_G2A_APIADMINREMOVEROBOTREQ(X) \
    X(1, playerUID, int64) \
    X(2, robotMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveRobotReq, IMsg, GtoA_APIAdminRemoveRobotReq, RK_G2A_APIADMINREMOVEROBOTREQ);

#define RK_G2A_APIADMINREMOVEROBOTRES(X) \
    X(2, robotMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveRobotRes, IAPIResMsg, GtoA_APIAdminRemoveRobotRes, RK_G2A_APIADMINREMOVEROBOTRES);

#define RK_G2A_APIADMINREMOVESKINREQ(X) \
    X(1, playerUID, int64) \
    X(2, skinMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveSkinReq, IMsg, GtoA_APIAdminRemoveSkinReq, RK_G2A_APIADMINREMOVESKINREQ);

#define RK_G2A_APIADMINREMOVESKINRES(X) \
    X(2, skinMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveSkinRes, IAPIResMsg, GtoA_APIAdminRemoveSkinRes, RK_G2A_APIADMINREMOVESKINRES);

#define RK_G2A_APIADMINREMOVEFRAMEREQ(X) \
    X(1, playerUID, int64) \
    X(2, frameMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveFrameReq, IMsg, GtoA_APIAdminRemoveFrameReq, RK_G2A_APIADMINREMOVEFRAMEREQ);

#define RK_G2A_APIADMINREMOVEFRAMERES(X) \
    X(2, frameMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveFrameRes, IAPIResMsg, GtoA_APIAdminRemoveFrameRes, RK_G2A_APIADMINREMOVEFRAMERES);

#define RK_G2A_APIADMINREMOVEKILLMARKERREQ(X) \
    X(1, playerUID, int64) \
    X(2, killMarkerMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveKillMarkerReq, IMsg, GtoA_APIAdminRemoveKillMarkerReq, RK_G2A_APIADMINREMOVEKILLMARKERREQ);

#define RK_G2A_APIADMINREMOVEKILLMARKERRES(X) \
    X(2, killMarkerMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveKillMarkerRes, IAPIResMsg, GtoA_APIAdminRemoveKillMarkerRes, RK_G2A_APIADMINREMOVEKILLMARKERRES);

#define RK_G2A_APIADMINREMOVEEMOTICONREQ(X) \
    X(1, playerUID, int64) \
    X(2, emoticonMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveEmoticonReq, IMsg, GtoA_APIAdminRemoveEmoticonReq, RK_G2A_APIADMINREMOVEEMOTICONREQ);

#define RK_G2A_APIADMINREMOVEEMOTICONRES(X) \
    X(2, emoticonMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveEmoticonRes, IAPIResMsg, GtoA_APIAdminRemoveEmoticonRes, RK_G2A_APIADMINREMOVEEMOTICONRES);

#define RK_G2A_APIADMINREMOVEPROFILEICONREQ(X) \
    X(1, playerUID, int64) \
    X(2, profileIconMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveProfileIconReq, IMsg, GtoA_APIAdminRemoveProfileIconReq, RK_G2A_APIADMINREMOVEPROFILEICONREQ);

#define RK_G2A_APIADMINREMOVEPROFILEICONRES(X) \
    X(2, profileIconMasterID, int32)
RK_MESSAGE(G2A, APIAdminRemoveProfileIconRes, IAPIResMsg, GtoA_APIAdminRemoveProfileIconRes, RK_G2A_APIADMINREMOVEPROFILEICONRES);

}  // namespace G2A
