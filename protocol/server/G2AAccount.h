#pragma once
// Game server to API server: login and logout, and changes to the profile and the selections. Requests
// name the player at key 1; most replies echo playerUID at key 2 (APICompositeSelectRes does not).
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/PlayerInfo.h"

namespace G2A {

#define RK_G2A_APILOGINREQ(X) \
    X(1, accessToken, string, Secret) \
    X(2, DID, string) \
    X(3, PelkPlayerID, int64) \
    X(4, email, string)
RK_MESSAGE(G2A, APILoginReq, IMsg, GtoA_LoginReq, RK_G2A_APILOGINREQ);

#define RK_G2A_APILOGINRES(X) \
    X(2, sessionKey, string, Secret) \
    X(3, playerInfo, PlayerInfo) \
    X(4, isDuplicatedLogin, bool)
RK_MESSAGE(G2A, APILoginRes, IAPIResMsg, GtoA_LoginRes, RK_G2A_APILOGINRES);

#define RK_G2A_APIPILOTLEVELUPREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32)
RK_MESSAGE(G2A, APIPilotLevelUpReq, IMsg, GtoA_PilotLevelUpReq, RK_G2A_APIPILOTLEVELUPREQ);

#define RK_G2A_APIPILOTLEVELUPRES(X) \
    X(2, playerUID, int64) \
    X(3, pilotBaseInfo, PilotBaseInfo) \
    X(4, currencies, map<CurrencyType,int32>)
RK_MESSAGE(G2A, APIPilotLevelUpRes, IAPIResMsg, GtoA_PilotLevelUpRes, RK_G2A_APIPILOTLEVELUPRES);

#define RK_G2A_APISELECTPILOTREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32)
RK_MESSAGE(G2A, APISelectPilotReq, IMsg, GtoA_SelectPilotReq, RK_G2A_APISELECTPILOTREQ);

#define RK_G2A_APISELECTPILOTRES(X) \
    X(2, playerUID, int64) \
    X(3, selectedPilotMasterID, int32)
RK_MESSAGE(G2A, APISelectPilotRes, IAPIResMsg, GtoA_SelectPilotRes, RK_G2A_APISELECTPILOTRES);

#define RK_G2A_APISELECTROBOTREQ(X) \
    X(1, playerUID, int64) \
    X(2, robotMasterID, int32)
RK_MESSAGE(G2A, APISelectRobotReq, IMsg, GtoA_SelectRobotReq, RK_G2A_APISELECTROBOTREQ);

#define RK_G2A_APISELECTROBOTRES(X) \
    X(2, playerUID, int64) \
    X(3, selectedRobotMasterID, int32)
RK_MESSAGE(G2A, APISelectRobotRes, IAPIResMsg, GtoA_SelectRobotRes, RK_G2A_APISELECTROBOTRES);

#define RK_G2A_APISELECTPROFILEICONREQ(X) \
    X(1, playerUID, int64) \
    X(2, profileIconMasterID, int32)
RK_MESSAGE(G2A, APISelectProfileIconReq, IMsg, GtoA_SelectProfileIconReq, RK_G2A_APISELECTPROFILEICONREQ);

#define RK_G2A_APISELECTPROFILEICONRES(X) \
    X(2, playerUID, int64) \
    X(3, selectedProfileIconMasterID, int32)
RK_MESSAGE(G2A, APISelectProfileIconRes, IAPIResMsg, GtoA_SelectProfileIconRes, RK_G2A_APISELECTPROFILEICONRES);

#define RK_G2A_APISELECTKILLMARKERREQ(X) \
    X(1, playerUID, int64) \
    X(2, killMarkerMasterID, int32)
RK_MESSAGE(G2A, APISelectKillMarkerReq, IMsg, GtoA_SelectKillMarkerReq, RK_G2A_APISELECTKILLMARKERREQ);

#define RK_G2A_APISELECTKILLMARKERRES(X) \
    X(2, playerUID, int64) \
    X(3, selectedKillMarkerMasterID, int32)
RK_MESSAGE(G2A, APISelectKillMarkerRes, IAPIResMsg, GtoA_SelectKillMarkerRes, RK_G2A_APISELECTKILLMARKERRES);

#define RK_G2A_APICHANGEEMOTICONSLOTREQ(X) \
    X(1, playerUID, int64) \
    X(2, emoticons, map<int32,int32>)
RK_MESSAGE(G2A, APIChangeEmoticonSlotReq, IMsg, GtoA_ChangeEmoticonSlotReq, RK_G2A_APICHANGEEMOTICONSLOTREQ);

#define RK_G2A_APICHANGEEMOTICONSLOTRES(X) \
    X(2, playerUID, int64) \
    X(3, emoticons, map<int32,int32>)
RK_MESSAGE(G2A, APIChangeEmoticonSlotRes, IAPIResMsg, GtoA_ChangeEmoticonSlotRes, RK_G2A_APICHANGEEMOTICONSLOTRES);

#define RK_G2A_APISELECTFRAMEREQ(X) \
    X(1, playerUID, int64) \
    X(2, frameMasterID, int32)
RK_MESSAGE(G2A, APISelectFrameReq, IMsg, GtoA_SelectFrameReq, RK_G2A_APISELECTFRAMEREQ);

#define RK_G2A_APISELECTFRAMERES(X) \
    X(2, playerUID, int64) \
    X(3, selectedFrameMasterID, int32)
RK_MESSAGE(G2A, APISelectFrameRes, IAPIResMsg, GtoA_SelectFrameRes, RK_G2A_APISELECTFRAMERES);

#define RK_G2A_APICHANGENAMEREQ(X) \
    X(1, playerUID, int64) \
    X(2, newName, string)
RK_MESSAGE(G2A, APIChangeNameReq, IMsg, GtoA_ChangeNameReq, RK_G2A_APICHANGENAMEREQ);

#define RK_G2A_APICHANGENAMERES(X) \
    X(2, playerUID, int64) \
    X(3, changedName, string) \
    X(4, currencies, map<CurrencyType,int32>)
RK_MESSAGE(G2A, APIChangeNameRes, IAPIResMsg, GtoA_ChangeNameRes, RK_G2A_APICHANGENAMERES);

#define RK_G2A_APICOMPOSITESELECTREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32) \
    X(3, robotMasterID, int32)
RK_MESSAGE(G2A, APICompositeSelectReq, IMsg, GtoA_CompositeSelectReq, RK_G2A_APICOMPOSITESELECTREQ);

#define RK_G2A_APICOMPOSITESELECTRES(X) \
    X(2, selectedPilotMasterID, int32) \
    X(3, selectedRobotMasterID, int32)
RK_MESSAGE(G2A, APICompositeSelectRes, IAPIResMsg, GtoA_CompositeSelectRes, RK_G2A_APICOMPOSITESELECTRES);

#define RK_G2A_APILOGOUTREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APILogoutReq, IMsg, GtoA_LogoutReq, RK_G2A_APILOGOUTREQ);

RK_MESSAGE(G2A, APILogoutRes, IAPIResMsg, GtoA_LogoutRes, RK_NO_FIELDS);

}  // namespace G2A
