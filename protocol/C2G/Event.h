/*
 * Declares the event messages of the client channel. Each one is a field-list macro with rows of
 * number, name and type, which RK_MESSAGE takes together with the base class and the message id;
 * those without fields pass RK_NO_FIELDS. Pushes and requests build on IMsg, replies on IResMsg,
 * and replies with fields of their own number them from 2. Event.cpp includes this header with
 * RK_PROTO_FILING set to file the classes in the registry.
 */
#pragma once
// Events: pushes of the player's events, event missions and progress events, and the claims of
// their rewards.
#include "protocol/core/Protocol.h"
#include "protocol/records/EventRecords.h"
#include "protocol/records/RewardRecords.h"

namespace C2G {

// Every row but the last ends in a backslash; a row added at the end needs one on the row before
// it, or it falls out of the macro.
#define RK_C2G_CHANGEEVENTSIG(X)   \
    X(1, events, list<RakmEvent>)
RK_MESSAGE(C2G, ChangeEventSig, IMsg, CtoG_ChangeEventSig, RK_C2G_CHANGEEVENTSIG);

#define RK_C2G_CHANGEEVENTMISSIONMETASIG(X)                     \
    X(1, changedMissionMetaInfos, list<PEventMissionMetaInfo>)
RK_MESSAGE(C2G, ChangeEventMissionMetaSig, IMsg, CtoG_ChangeEventMissionMetaSig, RK_C2G_CHANGEEVENTMISSIONMETASIG);

#define RK_C2G_CHANGEEVENTMISSIONACTSIG(X)                  \
    X(1, EventMissionActInfos, list<PEventMissionActInfo>)
RK_MESSAGE(C2G, ChangeEventMissionActSig, IMsg, CtoG_ChangeEventMissionActSig, RK_C2G_CHANGEEVENTMISSIONACTSIG);

#define RK_C2G_EVENTMISSIONACTREWARDREQ(X)  \
    X(1, EventMissionMasterId, int32)
RK_MESSAGE(C2G, EventMissionActRewardReq, IMsg, CtoG_EventMissionActRewardReq, RK_C2G_EVENTMISSIONACTREWARDREQ);

// The three reward replies here carry finalDeltas under the same number and type.
#define RK_C2G_EVENTMISSIONACTREWARDRES(X)                        \
    X(2, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, EventMissionActRewardRes, IResMsg, CtoG_EventMissionActRewardRes, RK_C2G_EVENTMISSIONACTREWARDRES);

#define RK_C2G_EVENTMISSIONMETAFINALREWARDREQ(X)  \
    X(1, EventMasterId, int32)                    \
    X(2, SelectPilotMasterId, int32)
RK_MESSAGE(C2G, EventMissionMetaFinalRewardReq, IMsg, CtoG_EventMissionMetaFinalRewardReq, RK_C2G_EVENTMISSIONMETAFINALREWARDREQ);

#define RK_C2G_EVENTMISSIONMETAFINALREWARDRES(X)                  \
    X(2, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)  \
    X(3, metaOnlyInfo, PEventMissionMetaOnlyInfo)
RK_MESSAGE(C2G, EventMissionMetaFinalRewardRes, IResMsg, CtoG_EventMissionMetaFinalRewardRes, RK_C2G_EVENTMISSIONMETAFINALREWARDRES);

RK_MESSAGE(C2G, EventMissionTouchConditionReq, IMsg, CtoG_EventMissionTouchConditionReq, RK_NO_FIELDS);

RK_MESSAGE(C2G, EventMissionTouchConditionRes, IResMsg, CtoG_EventMissionTouchConditionRes, RK_NO_FIELDS);

#define RK_C2G_CHANGEPROGRESSEVENTSIG(X)                  \
    X(1, changedProgressInfos, list<PProgressEventInfo>)
RK_MESSAGE(C2G, ChangeProgressEventSig, IMsg, CtoG_ChangeProgressEventSig, RK_C2G_CHANGEPROGRESSEVENTSIG);

// Claims name their subject by different ids: the event schedule here, the mission or the event
// above. All are int32, so the compiler will not notice a mix-up.
#define RK_C2G_PROGRESSEVENTREWARDREQ(X)  \
    X(1, EventScheduleMasterId, int32)
RK_MESSAGE(C2G, ProgressEventRewardReq, IMsg, CtoG_ProgressEventRewardReq, RK_C2G_PROGRESSEVENTREWARDREQ);

#define RK_C2G_PROGRESSEVENTREWARDRES(X)                          \
    X(2, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, ProgressEventRewardRes, IResMsg, CtoG_ProgressEventRewardRes, RK_C2G_PROGRESSEVENTREWARDRES);

}  // namespace C2G
