/*
 * Binds request and reply classes to their CtoG_ ids through X lists of wire position, member and
 * type. Position 0 is the message id; a request's members follow from 1, a reply's from 2 because
 * errorCode stands at 1. Renumbering a member moves it on the wire, and renaming it changes its
 * key in the JSON view.
 */
#pragma once
// Pilot upgrades: level-up and unlock, power stone draw and equipment, the exchange of a pilot's
// points and the one-time beginner reward. nftKeyId is the key of a collectible pilot, empty for
// an ordinary one. PowerStoneEquipReq carries all three stone slots after the change.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/PayloadRecords.h"
#include "protocol/records/RewardRecords.h"

namespace C2G {

// An ordinary pilot's empty nftKeyId still takes up position 2, as an empty string rather than a
// nil.
#define RK_C2G_PILOTLEVELUPREQ(X)  \
    X(1, pilotMasterID, int32)     \
    X(2, nftKeyId, string)
RK_MESSAGE(C2G, PilotLevelUpReq, IMsg, CtoG_PilotLevelUpReq, RK_C2G_PILOTLEVELUPREQ);

// The two pilot records have positions of their own, which puts finalDeltas at 4 here but at 3 in
// PowerStoneGachaRes.
#define RK_C2G_PILOTLEVELUPRES(X)                                 \
    X(2, pilotBaseInfo, PilotBaseInfo)                            \
    X(3, nftPilotInfo, C2G::PNftPilotInfo)                        \
    X(4, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, PilotLevelUpRes, IResMsg, CtoG_PilotLevelUpRes, RK_C2G_PILOTLEVELUPRES);

#define RK_C2G_POWERSTONEGACHAREQ(X)  \
    X(1, pilotMasterID, int32)        \
    X(2, nftKeyId, string)
RK_MESSAGE(C2G, PowerStoneGachaReq, IMsg, CtoG_PowerStoneGachaReq, RK_C2G_POWERSTONEGACHAREQ);

#define RK_C2G_POWERSTONEGACHARES(X)                              \
    X(2, pilotBaseInfo, PilotBaseInfo)                            \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, PowerStoneGachaRes, IResMsg, CtoG_PowerStoneGachaRes, RK_C2G_POWERSTONEGACHARES);

// The slot order is the wire order: pilot 101 with stones 11, 22 and 33 travels as 65 0B 16 21
// after the id.
#define RK_C2G_POWERSTONEEQUIPREQ(X)  \
    X(1, pilotMasterID, int32)        \
    X(2, powerStoneMasterID1, int32)  \
    X(3, powerStoneMasterID2, int32)  \
    X(4, powerStoneMasterID3, int32)
RK_MESSAGE(C2G, PowerStoneEquipReq, IMsg, CtoG_PowerStoneEquipReq, RK_C2G_POWERSTONEEQUIPREQ);

#define RK_C2G_POWERSTONEEQUIPRES(X)    \
    X(2, pilotBaseInfo, PilotBaseInfo)
RK_MESSAGE(C2G, PowerStoneEquipRes, IResMsg, CtoG_PowerStoneEquipRes, RK_C2G_POWERSTONEEQUIPRES);

#define RK_C2G_ONCEREWARDREQ(X)  \
    X(1, rewardMasterID, int32)
RK_MESSAGE(C2G, OnceRewardReq, IMsg, CtoG_OnceRewardReq, RK_C2G_ONCEREWARDREQ);

// finalDeltas comes before the bit set. onceRewardBit is 64 bits wide, so a value such as
// 1099511627776 (bit 40) fits, which an int32 could not hold.
#define RK_C2G_ONCEREWARDRES(X)                                   \
    X(2, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)  \
    X(3, onceRewardBit, int64)
RK_MESSAGE(C2G, OnceRewardRes, IResMsg, CtoG_OnceRewardRes, RK_C2G_ONCEREWARDRES);

#define RK_C2G_PILOTEXCHANGEPOWETSHOTREQ(X)  \
    X(1, pilotMasterID, int32)               \
    X(2, nftKeyId, string)
RK_MESSAGE(C2G, PilotExchangePowetshotReq, IMsg, CtoG_PilotExchangePowetshotReq, RK_C2G_PILOTEXCHANGEPOWETSHOTREQ);

#define RK_C2G_PILOTEXCHANGEPOWETSHOTRES(X)                       \
    X(2, pilotBaseInfo, PilotBaseInfo)                            \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, PilotExchangePowetshotRes, IResMsg, CtoG_PilotExchangePowetshotRes, RK_C2G_PILOTEXCHANGEPOWETSHOTRES);

}  // namespace C2G
