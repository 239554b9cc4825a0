#pragma once
// Missions: claiming a reward, reporting the missions the player has seen, the push that
// replaces mission lists, and the refresh pair. RefreshMissionRes keeps positions 2 to 22 without
// a member (written as nil, skipped when read); missionInfo stands at 23, in an array of 24.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/RewardRecords.h"

namespace C2G {

#define RK_C2G_COMPLETEMISSIONREQ(X)  \
    X(1, missionID, int64)
RK_MESSAGE(C2G, CompleteMissionReq, IMsg, CtoG_CompleteMissionReq, RK_C2G_COMPLETEMISSIONREQ);

#define RK_C2G_COMPLETEMISSIONRES(X)                              \
    X(2, missionInfo, MissionInfo)                                \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, CompleteMissionRes, IResMsg, CtoG_CompleteMissionRes, RK_C2G_COMPLETEMISSIONRES);

#define RK_C2G_CHANGEMISSIONSIG(X)                          \
    X(1, missionInfos, map<MissionType,list<MissionInfo>>)
RK_MESSAGE(C2G, ChangeMissionSig, IMsg, CtoG_ChangeMissionSig, RK_C2G_CHANGEMISSIONSIG);

#define RK_C2G_CHANGEMISSIONNOTICESTATEREQ(X)  \
    X(1, missionID, list<int64>)
RK_MESSAGE(C2G, ChangeMissionNoticeStateReq, IMsg, CtoG_ChangeMissionNoticeStateReq, RK_C2G_CHANGEMISSIONNOTICESTATEREQ);

RK_MESSAGE(C2G, ChangeMissionNoticeStateRes, IResMsg, CtoG_ChangeMissionNoticeStateRes, RK_NO_FIELDS);

RK_MESSAGE(C2G, RefreshMissionReq, IMsg, CtoG_RefreshMissionReq, RK_NO_FIELDS);

#define RK_C2G_REFRESHMISSIONRES(X)        \
    X(23, missionInfo, list<MissionInfo>)
RK_MESSAGE(C2G, RefreshMissionRes, IResMsg, CtoG_RefreshMissionRes, RK_C2G_REFRESHMISSIONRES);

}  // namespace C2G
