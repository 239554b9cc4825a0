/*
 * Declares reward claims, pass activation and point purchases for several progress tracks. A claim
 * names a step plus whatever identifies its track, and its reply ends with finalDeltas after any
 * repeated identifiers, so the key of finalDeltas is 3, 4 or 5 depending on how many come before
 * it. Two pass families sit side by side: the personal one is addressed by season and premium
 * index, the numbered one by season number and a premium flag. Their messages look alike but must
 * not be mixed. TrophyPass.cpp includes this header with RK_PROTO_FILING defined first.
 */
#pragma once
// Trophy roads, the personal season pass, schedule event rewards, and the older numbered-season
// pass that no client code uses. Activation and point messages spell their members with a
// capital letter (SeasonIndex, PremiumIndex), the reward messages do not.
#include "protocol/core/Protocol.h"
#include "protocol/records/EventRecords.h"
#include "protocol/records/RewardRecords.h"

namespace C2G {

#define RK_C2G_TROPHYREWARDPLAYERREQ(X)  \
    X(1, step, int32)
RK_MESSAGE(C2G, TrophyRewardPlayerReq, IMsg, CtoG_TrophyRewardPlayerReq, RK_C2G_TROPHYREWARDPLAYERREQ);

#define RK_C2G_TROPHYREWARDPLAYERRES(X)                           \
    X(2, step, int32)                                             \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, TrophyRewardPlayerRes, IResMsg, CtoG_TrophyRewardPlayerRes, RK_C2G_TROPHYREWARDPLAYERRES);

// The pilot id comes before the step, so step is key 2 here and key 1 in the player request; both
// are int32, so a swapped pair would go unnoticed by the types.
#define RK_C2G_TROPHYREWARDPILOTREQ(X)  \
    X(1, pilotMasterID, int32)          \
    X(2, step, int32)
RK_MESSAGE(C2G, TrophyRewardPilotReq, IMsg, CtoG_TrophyRewardPilotReq, RK_C2G_TROPHYREWARDPILOTREQ);

// Two repeated values occupy keys 2 and 3, which moves finalDeltas to key 4. The pilot id lets the
// caller tell which pilot's road advanced.
#define RK_C2G_TROPHYREWARDPILOTRES(X)                            \
    X(2, pilotMasterID, int32)                                    \
    X(3, step, int32)                                             \
    X(4, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, TrophyRewardPilotRes, IResMsg, CtoG_TrophyRewardPilotRes, RK_C2G_TROPHYREWARDPILOTRES);

// The step is only meaningful together with both indexes: the same step number can be claimed
// under another season or premium index.
#define RK_C2G_PERSONALSEASONPASSREWARDREQ(X)  \
    X(1, step, int32)                          \
    X(2, seasonIndex, int32)                   \
    X(3, premiumIndex, int32)
RK_MESSAGE(C2G, PersonalSeasonPassRewardReq, IMsg, CtoG_PersonalSeasonPassRewardReq, RK_C2G_PERSONALSEASONPASSREWARDREQ);

// All three request members return, each one key higher: step 1 to 2, seasonIndex 2 to 3,
// premiumIndex 3 to 4. That leaves key 5 for finalDeltas.
#define RK_C2G_PERSONALSEASONPASSREWARDRES(X)                     \
    X(2, step, int32)                                             \
    X(3, seasonIndex, int32)                                      \
    X(4, premiumIndex, int32)                                     \
    X(5, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, PersonalSeasonPassRewardRes, IResMsg, CtoG_PersonalSeasonPassRewardRes, RK_C2G_PERSONALSEASONPASSREWARDRES);

// There is no step, so the indexes start at key 1 here, not at key 2 as in the reward request. The
// different capitals also mean that code written for one set of members will not compile against
// the other.
#define RK_C2G_STARTPERSONALSEASONPASSREQ(X)  \
    X(1, SeasonIndex, int32)                  \
    X(2, PremiumIndex, int32)
RK_MESSAGE(C2G, StartPersonalSeasonPassReq, IMsg, CtoG_StartPersonalSeasonPassReq, RK_C2G_STARTPERSONALSEASONPASSREQ);

#define RK_C2G_STARTPERSONALSEASONPASSRES(X)  \
    X(2, SeasonIndex, int32)                  \
    X(3, PremiumIndex, int32)
RK_MESSAGE(C2G, StartPersonalSeasonPassRes, IResMsg, CtoG_StartPersonalSeasonPassRes, RK_C2G_STARTPERSONALSEASONPASSRES);

#define RK_C2G_BUYPERSONALPASSPOINTREQ(X)  \
    X(1, SeasonIndex, int32)
RK_MESSAGE(C2G, BuyPersonalPassPointReq, IMsg, CtoG_BuyPersonalPassPointReq, RK_C2G_BUYPERSONALPASSPOINTREQ);

// SeasonMasterId ends in a lowercase d, unlike the ID spelling of pilotMasterID and eventMasterID.
// It is added by the reply; the request sends the season index alone.
#define RK_C2G_BUYPERSONALPASSPOINTRES(X)  \
    X(2, SeasonIndex, int32)               \
    X(3, SeasonMasterId, int32)            \
    X(4, PassPoint, int32)
RK_MESSAGE(C2G, BuyPersonalPassPointRes, IResMsg, CtoG_BuyPersonalPassPointRes, RK_C2G_BUYPERSONALPASSPOINTRES);

// The one request in this header that carries a player UID, an int64 ahead of the int32 event id
// and step. Leaving it out would shift the other two keys.
#define RK_C2G_EVENTREWARDREQ(X)  \
    X(1, playerUID, int64)        \
    X(2, eventMasterID, int32)    \
    X(3, step, int32)
RK_MESSAGE(C2G, EventRewardReq, IMsg, CtoG_EventRewardReq, RK_C2G_EVENTREWARDREQ);

// Returns the whole event record in place of the step, so progress should be taken from rakmEvent
// and not worked out from the request.
#define RK_C2G_EVENTREWARDRES(X)                                  \
    X(2, rakmEvent, RakmEvent)                                    \
    X(3, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, EventRewardRes, IResMsg, CtoG_EventRewardRes, RK_C2G_EVENTREWARDRES);

// Key 3 is a bool here and an int32 premiumIndex in the personal request, so this family can
// express just two tiers, premium or not.
#define RK_C2G_SEASONPASSREWARDREQ(X)  \
    X(1, step, int32)                  \
    X(2, seasonNum, int32)             \
    X(3, isPremium, bool)
RK_MESSAGE(C2G, SeasonPassRewardReq, IMsg, CtoG_SeasonPassRewardReq, RK_C2G_SEASONPASSREWARDREQ);

#define RK_C2G_SEASONPASSREWARDRES(X)                             \
    X(2, step, int32)                                             \
    X(3, seasonNum, int32)                                        \
    X(4, isPremium, bool)                                         \
    X(5, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(C2G, SeasonPassRewardRes, IResMsg, CtoG_SeasonPassRewardRes, RK_C2G_SEASONPASSREWARDRES);

RK_MESSAGE(C2G, StartSeasonPassReq, IMsg, CtoG_StartSeasonPassReq, RK_NO_FIELDS);

// Returns currency amounts keyed by CurrencyType and no pass state, so a caller learns nothing
// here about the season that was activated. The comma in the map type again splits the X argument
// in two.
#define RK_C2G_STARTSEASONPASSRES(X)           \
    X(2, currencies, map<CurrencyType,int32>)
RK_MESSAGE(C2G, StartSeasonPassRes, IResMsg, CtoG_StartSeasonPassRes, RK_C2G_STARTSEASONPASSRES);

RK_MESSAGE(C2G, BuyPassPointReq, IMsg, CtoG_BuyPassPointReq, RK_NO_FIELDS);

// The request has no fields, so the season the points belong to is known only from seasonNum in
// this reply.
#define RK_C2G_BUYPASSPOINTRES(X)  \
    X(2, seasonNum, int32)         \
    X(3, seasonPassPoint, int32)
RK_MESSAGE(C2G, BuyPassPointRes, IResMsg, CtoG_BuyPassPointRes, RK_C2G_BUYPASSPOINTRES);

}  // namespace C2G
