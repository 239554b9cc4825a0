/*
 * Declares the exchange that starts an exploration, the one that completes it, and a push of slot
 * states. Each field list gives an array position, a member name and a type, and RK_MESSAGE ties
 * that list to a base class and a message id. Lists on IMsg begin at 1 and lists on IResMsg at 2,
 * so the lower positions are left out of them.
 */
#pragma once
// Exploration: dispatching pilots into exploration slots and collecting the result. The push's
// name ends in Sync, not Sig.
#include "protocol/core/Protocol.h"
#include "protocol/records/PayloadRecords.h"
#include "protocol/records/RewardRecords.h"

namespace C2G {

#define RK_C2G_CHANGEEXPLORATIONSLOTSYNC(X)   \
    X(1, slots, list<C2G::PExplorationSlot>)
RK_MESSAGE(C2G, ChangeExplorationSlotSync, IMsg, CtoG_ChangeExplorationSlotSync, RK_C2G_CHANGEEXPLORATIONSLOTSYNC);

#define RK_C2G_STARTEXPLORATIONREQ(X)                      \
    X(1, slotIndex, int32)                                 \
    X(2, explorationPilots, list<C2G::PExplorationPilot>)
RK_MESSAGE(C2G, StartExplorationReq, IMsg, CtoG_StartExplorationReq, RK_C2G_STARTEXPLORATIONREQ);

// slotInfo is a list although the request names one slotIndex, so the reader must not count on
// exactly one entry.
#define RK_C2G_STARTEXPLORATIONRES(X)            \
    X(2, slotInfo, list<C2G::PExplorationSlot>)
RK_MESSAGE(C2G, StartExplorationRes, IResMsg, CtoG_StartExplorationRes, RK_C2G_STARTEXPLORATIONRES);

#define RK_C2G_COMPLETEEXPLORATIONREQ(X)  \
    X(1, slotIndex, int32)
RK_MESSAGE(C2G, CompleteExplorationReq, IMsg, CtoG_CompleteExplorationReq, RK_C2G_COMPLETEEXPLORATIONREQ);

#define RK_C2G_COMPLETEEXPLORATIONRES(X)                          \
    X(2, slotInfo, list<C2G::PExplorationSlot>)                   \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)  \
    X(4, isSuccess, bool)                                         \
    X(5, isGreatSuccess, bool)
RK_MESSAGE(C2G, CompleteExplorationRes, IResMsg, CtoG_CompleteExplorationRes, RK_C2G_COMPLETEEXPLORATIONRES);

}  // namespace C2G
