#pragma once
// Game server to API server, operator tools: currencies, trophies, experience, pass points, missions,
// events, resets and forced refreshes. APIAdminCompleteMissionReq carries the mission twice: the
// record at key 2 and its id at key 3.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/EventRecords.h"
#include "protocol/records/RewardRecords.h"

namespace G2A {

#define RK_G2A_APIADMINADDPILOTTROPHYREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32) \
    X(3, amount, int32)
RK_MESSAGE(G2A, APIAdminAddPilotTrophyReq, IMsg, GtoA_AdminAddPilotTrophyReq, RK_G2A_APIADMINADDPILOTTROPHYREQ);

#define RK_G2A_APIADMINADDPILOTTROPHYRES(X) \
    X(2, pilotFullInfos, map<int32,PilotFullInfo>)
RK_MESSAGE(G2A, APIAdminAddPilotTrophyRes, IAPIResMsg, GtoA_AdminAddPilotTrophyRes, RK_G2A_APIADMINADDPILOTTROPHYRES);

#define RK_G2A_APIADMINADDCURRENCYREQ(X) \
    X(1, playerUID, int64) \
    X(2, type, CurrencyType) \
    X(3, amount, int32)
RK_MESSAGE(G2A, APIAdminAddCurrencyReq, IMsg, GtoA_AdminAddCurrencyReq, RK_G2A_APIADMINADDCURRENCYREQ);

#define RK_G2A_APIADMINADDCURRENCYRES(X) \
    X(2, type, CurrencyType) \
    X(3, resultAmount, int32)
RK_MESSAGE(G2A, APIAdminAddCurrencyRes, IAPIResMsg, GtoA_AdminAddCurrencyRes, RK_G2A_APIADMINADDCURRENCYRES);

#define RK_G2A_APIADMINRESETSEASONPASSPREMIUMREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIAdminResetSeasonPassPremiumReq, IMsg, GtoA_AdminResetSeasonPassPremiumReq, RK_G2A_APIADMINRESETSEASONPASSPREMIUMREQ);

#define RK_G2A_APIADMINRESETSEASONPASSPREMIUMRES(X) \
    X(2, seasonInfo, SeasonInfo)
RK_MESSAGE(G2A, APIAdminResetSeasonPassPremiumRes, IAPIResMsg, GtoA_AdminResetSeasonPassPremiumRes, RK_G2A_APIADMINRESETSEASONPASSPREMIUMRES);

#define RK_G2A_APIADMINADDSEASONPASSPOINTREQ(X) \
    X(1, playerUID, int64) \
    X(2, amount, int32)
RK_MESSAGE(G2A, APIAdminAddSeasonPassPointReq, IMsg, GtoA_AdminAddSeasonPassPointReq, RK_G2A_APIADMINADDSEASONPASSPOINTREQ);

#define RK_G2A_APIADMINADDSEASONPASSPOINTRES(X) \
    X(2, seasonInfo, SeasonInfo)
RK_MESSAGE(G2A, APIAdminAddSeasonPassPointRes, IAPIResMsg, GtoA_AdminAddSeasonPassPointRes, RK_G2A_APIADMINADDSEASONPASSPOINTRES);

#define RK_G2A_APIADMINRESETPILOTREWARDREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIAdminResetPilotRewardReq, IMsg, GtoA_AdminResetPilotRewardReq, RK_G2A_APIADMINRESETPILOTREWARDREQ);

#define RK_G2A_APIADMINRESETPILOTREWARDRES(X) \
    X(2, pilots, map<int32,PilotFullInfo>)
RK_MESSAGE(G2A, APIAdminResetPilotRewardRes, IAPIResMsg, GtoA_AdminResetPilotRewardRes, RK_G2A_APIADMINRESETPILOTREWARDRES);

#define RK_G2A_APIADMINRESETSEASONREWARDREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIAdminResetSeasonRewardReq, IMsg, GtoA_AdminResetSeasonRewardReq, RK_G2A_APIADMINRESETSEASONREWARDREQ);

#define RK_G2A_APIADMINRESETSEASONREWARDRES(X) \
    X(2, seasonInfo, SeasonInfo)
RK_MESSAGE(G2A, APIAdminResetSeasonRewardRes, IAPIResMsg, GtoA_AdminResetSeasonRewardRes, RK_G2A_APIADMINRESETSEASONREWARDRES);

#define RK_G2A_APIADMINRESETPLAYERREWARDREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIAdminResetPlayerRewardReq, IMsg, GtoA_AdminResetPlayerRewardReq, RK_G2A_APIADMINRESETPLAYERREWARDREQ);

#define RK_G2A_APIADMINRESETPLAYERREWARDRES(X) \
    X(2, totalTrophyRewardStep, int32)
RK_MESSAGE(G2A, APIAdminResetPlayerRewardRes, IAPIResMsg, GtoA_AdminResetPlayerRewardRes, RK_G2A_APIADMINRESETPLAYERREWARDRES);

#define RK_G2A_APIADMINADDPILOTEXPREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32) \
    X(3, amount, int32)
RK_MESSAGE(G2A, APIAdminAddPilotExpReq, IMsg, GtoA_AdminAddPilotExpReq, RK_G2A_APIADMINADDPILOTEXPREQ);

#define RK_G2A_APIADMINADDPILOTEXPRES(X) \
    X(2, pilotFullInfos, map<int32,PilotFullInfo>)
RK_MESSAGE(G2A, APIAdminAddPilotExpRes, IAPIResMsg, GtoA_AdminAddPilotExpRes, RK_G2A_APIADMINADDPILOTEXPRES);

#define RK_G2A_APIADMINRESETPILOTEXPLEVELREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32)
RK_MESSAGE(G2A, APIAdminResetPilotExpLevelReq, IMsg, GtoA_AdminResetPilotExpLevelReq, RK_G2A_APIADMINRESETPILOTEXPLEVELREQ);

#define RK_G2A_APIADMINRESETPILOTEXPLEVELRES(X) \
    X(2, pilots, map<int32,PilotFullInfo>)
RK_MESSAGE(G2A, APIAdminResetPilotExpLevelRes, IAPIResMsg, GtoA_AdminResetPilotExpLevelRes, RK_G2A_APIADMINRESETPILOTEXPLEVELRES);

#define RK_G2A_APIADMINCOMPLETEMISSIONREQ(X) \
    X(1, playerUID, int64) \
    X(2, missionInfo, MissionInfo) \
    X(3, missionID, int64)
RK_MESSAGE(G2A, APIAdminCompleteMissionReq, IMsg, GtoA_APIAdminCompleteMissionReq, RK_G2A_APIADMINCOMPLETEMISSIONREQ);

#define RK_G2A_APIADMINCOMPLETEMISSIONRES(X) \
    X(2, missionInfo, MissionInfo) \
    X(3, rewardResultGroups, list<tuple<int32,RewardResultGroup>>) \
    X(4, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(G2A, APIAdminCompleteMissionRes, IAPIResMsg, GtoA_APIAdminCompleteMissionRes, RK_G2A_APIADMINCOMPLETEMISSIONRES);

#define RK_G2A_APIREWARDWAITMISSIONREQ(X) \
    X(1, playerUID, int64) \
    X(2, missionID, int64)
RK_MESSAGE(G2A, APIRewardWaitMissionReq, IMsg, GtoA_APIAdminRewardWaitMissionReq, RK_G2A_APIREWARDWAITMISSIONREQ);

#define RK_G2A_APIREWARDWAITMISSIONRES(X) \
    X(2, missionInfo, MissionInfo)
RK_MESSAGE(G2A, APIRewardWaitMissionRes, IAPIResMsg, GtoA_APIAdminRewardWaitMissionRes, RK_G2A_APIREWARDWAITMISSIONRES);

#define RK_G2A_APISETPILOTLEVELREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32) \
    X(3, level, int32)
RK_MESSAGE(G2A, APISetPilotLevelReq, IMsg, GtoA_APISetPilotLevelReq, RK_G2A_APISETPILOTLEVELREQ);

#define RK_G2A_APISETPILOTLEVELRES(X) \
    X(2, pilotFullInfos, map<int32,PilotFullInfo>)
RK_MESSAGE(G2A, APISetPilotLevelRes, IAPIResMsg, GtoA_APISetPilotLevelRes, RK_G2A_APISETPILOTLEVELRES);

#define RK_G2A_APIADMINRESETEMAILREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIAdminResetEmailReq, IMsg, GtoA_APIResetEmailReq, RK_G2A_APIADMINRESETEMAILREQ);

RK_MESSAGE(G2A, APIAdminResetEmailRes, IAPIResMsg, GtoA_APIResetEmailRes, RK_NO_FIELDS);

#define RK_G2A_APICOMPLETEATTENDENTPROGRESSREQ(X) \
    X(1, playerUID, int64) \
    X(2, eventMasterID, int32) \
    X(3, amount, int32)
RK_MESSAGE(G2A, APICompleteAttendentProgressReq, IMsg, GtoA_APICompleteAttendentProgressReq, RK_G2A_APICOMPLETEATTENDENTPROGRESSREQ);

#define RK_G2A_APICOMPLETEATTENDENTPROGRESSRES(X) \
    X(2, rakmEvent, RakmEvent)
RK_MESSAGE(G2A, APICompleteAttendentProgressRes, IAPIResMsg, GtoA_APICompleteAttendentProgressRes, RK_G2A_APICOMPLETEATTENDENTPROGRESSRES);

#define RK_G2A_APICOMPLETEEVENTPASSPROGRESSREQ(X) \
    X(1, playerUID, int64) \
    X(2, eventMasterID, int32) \
    X(3, amount, int32)
RK_MESSAGE(G2A, APICompleteEventPassProgressReq, IMsg, GtoA_APICompleteEventPassProgressReq, RK_G2A_APICOMPLETEEVENTPASSPROGRESSREQ);

#define RK_G2A_APICOMPLETEEVENTPASSPROGRESSRES(X) \
    X(2, rakmEvent, RakmEvent)
RK_MESSAGE(G2A, APICompleteEventPassProgressRes, IAPIResMsg, GtoA_APICompleteEventPassProgressRes, RK_G2A_APICOMPLETEEVENTPASSPROGRESSRES);

#define RK_G2A_APIFORCEREFRESHDAILYSHOPREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIForceRefreshDailyShopReq, IMsg, GtoA_APIAdminForceRefreshDailyShopReq, RK_G2A_APIFORCEREFRESHDAILYSHOPREQ);

#define RK_G2A_APIFORCEREFRESHDAILYSHOPRES(X) \
    X(2, dailyShopInfo, ShopInfo)
RK_MESSAGE(G2A, APIForceRefreshDailyShopRes, IAPIResMsg, GtoA_APIAdminForceRefreshDailyShopRes, RK_G2A_APIFORCEREFRESHDAILYSHOPRES);

#define RK_G2A_APIFORCEREFRESHMISSIONREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIForceRefreshMissionReq, IMsg, GtoA_APIAdminForceRefreshMissionReq, RK_G2A_APIFORCEREFRESHMISSIONREQ);

#define RK_G2A_APIFORCEREFRESHMISSIONRES(X) \
    X(2, missionInfo, list<MissionInfo>)
RK_MESSAGE(G2A, APIForceRefreshMissionRes, IAPIResMsg, GtoA_APIAdminForceRefreshMissionRes, RK_G2A_APIFORCEREFRESHMISSIONRES);

}  // namespace G2A
