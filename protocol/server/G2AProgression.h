#pragma once
// Game server to API server: trophy road, season pass and event rewards, shop purchases, skins and
// matchmaking tickets. The season-pass and start/buy replies carry plain amounts in currencies,
// the shop replies whole CurrencyInfo records.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/EventRecords.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RewardRecords.h"

namespace G2A {

#define RK_G2A_APITROPHYREWARDPLAYERREQ(X) \
    X(1, playerUID, int64) \
    X(2, step, int32)
RK_MESSAGE(G2A, APITrophyRewardPlayerReq, IMsg, GtoA_TrophyRewardPlayerReq, RK_G2A_APITROPHYREWARDPLAYERREQ);

#define RK_G2A_APITROPHYREWARDPLAYERRES(X) \
    X(2, playerUID, int64) \
    X(3, step, int32) \
    X(4, rewardResultGroups, list<tuple<int32,RewardResultGroup>>) \
    X(5, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(G2A, APITrophyRewardPlayerRes, IAPIResMsg, GtoA_TrophyRewardPlayerRes, RK_G2A_APITROPHYREWARDPLAYERRES);

#define RK_G2A_APITROPHYREWARDPILOTREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32) \
    X(3, step, int32)
RK_MESSAGE(G2A, APITrophyRewardPilotReq, IMsg, GtoA_TrophyRewardPilotReq, RK_G2A_APITROPHYREWARDPILOTREQ);

#define RK_G2A_APITROPHYREWARDPILOTRES(X) \
    X(2, playerUID, int64) \
    X(3, pilotMasterID, int32) \
    X(4, step, int32) \
    X(5, rewardResultGroups, list<tuple<int32,RewardResultGroup>>) \
    X(6, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(G2A, APITrophyRewardPilotRes, IAPIResMsg, GtoA_TrophyRewardPilotRes, RK_G2A_APITROPHYREWARDPILOTRES);

#define RK_G2A_APISEASONPASSREWARDREQ(X) \
    X(1, playerUID, int64) \
    X(2, step, int32) \
    X(3, seasonNum, int32) \
    X(4, isPremium, bool)
RK_MESSAGE(G2A, APISeasonPassRewardReq, IMsg, GtoA_SeasonPassRewardReq, RK_G2A_APISEASONPASSREWARDREQ);

#define RK_G2A_APISEASONPASSREWARDRES(X) \
    X(2, playerUID, int64) \
    X(3, step, int32) \
    X(4, seasonNum, int32) \
    X(5, isPremium, bool) \
    X(6, rewardResultGroups, list<tuple<int32,RewardResultGroup>>) \
    X(7, repeatRewardCount, int32) \
    X(8, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(G2A, APISeasonPassRewardRes, IAPIResMsg, GtoA_SeasonPassRewardRes, RK_G2A_APISEASONPASSREWARDRES);

#define RK_G2A_APISTARTSEASONPASSREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIStartSeasonPassReq, IMsg, GtoA_StartSeasonPassReq, RK_G2A_APISTARTSEASONPASSREQ);

#define RK_G2A_APISTARTSEASONPASSRES(X) \
    X(2, playerUID, int64) \
    X(3, startedSeasonNum, int32) \
    X(4, currencies, map<CurrencyType,int32>)
RK_MESSAGE(G2A, APIStartSeasonPassRes, IAPIResMsg, GtoA_StartSeasonPassRes, RK_G2A_APISTARTSEASONPASSRES);

#define RK_G2A_APIBUYPASSPOINTREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIBuyPassPointReq, IMsg, GtoA_BuyPassPointReq, RK_G2A_APIBUYPASSPOINTREQ);

#define RK_G2A_APIBUYPASSPOINTRES(X) \
    X(2, playerUID, int64) \
    X(3, seasonNum, int32) \
    X(4, seasonPassPoint, int32) \
    X(5, currencies, map<CurrencyType,int32>)
RK_MESSAGE(G2A, APIBuyPassPointRes, IAPIResMsg, GtoA_BuyPassPointRes, RK_G2A_APIBUYPASSPOINTRES);

#define RK_G2A_APIGETSEASONINFOREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIGetSeasonInfoReq, IMsg, GtoA_GetSeasonInfoReq, RK_G2A_APIGETSEASONINFOREQ);

#define RK_G2A_APIGETSEASONINFORES(X) \
    X(2, prevSeasonInfo, SeasonInfo) \
    X(3, currentSeasonInfo, SeasonInfo)
RK_MESSAGE(G2A, APIGetSeasonInfoRes, IAPIResMsg, GtoA_GetSeasonInfoRes, RK_G2A_APIGETSEASONINFORES);

#define RK_G2A_APIEVENTREWARDREQ(X) \
    X(1, playerUID, int64) \
    X(2, eventMasterID, int32) \
    X(3, step, int32)
RK_MESSAGE(G2A, APIEventRewardReq, IMsg, GtoA_APIEventRewardReq, RK_G2A_APIEVENTREWARDREQ);

#define RK_G2A_APIEVENTREWARDRES(X) \
    X(2, rakmEvent, RakmEvent) \
    X(3, rewardResultGroups, list<tuple<int32,RewardResultGroup>>) \
    X(4, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(G2A, APIEventRewardRes, IAPIResMsg, GtoA_APIEventRewardRes, RK_G2A_APIEVENTREWARDRES);

#define RK_G2A_APIPURCHASESHOPITEMREQ(X) \
    X(1, playerUID, int64) \
    X(2, shopMasterID, int32)
RK_MESSAGE(G2A, APIPurchaseShopItemReq, IMsg, GtoA_PurchaseShopItemReq, RK_G2A_APIPURCHASESHOPITEMREQ);

#define RK_G2A_APIPURCHASESHOPITEMRES(X) \
    X(2, playerUID, int64) \
    X(3, rewardResultGroups, list<tuple<int32,RewardResultGroup>>) \
    X(4, shopInfo, ShopInfo) \
    X(5, currencies, map<CurrencyType,CurrencyInfo>) \
    X(6, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(G2A, APIPurchaseShopItemRes, IAPIResMsg, GtoA_PurchaseShopItemRes, RK_G2A_APIPURCHASESHOPITEMRES);

#define RK_G2A_APIPURCHASEDAILYSHOPITEMREQ(X) \
    X(1, playerUID, int64) \
    X(2, dailyShopID, int32)
RK_MESSAGE(G2A, APIPurchaseDailyShopItemReq, IMsg, GtoA_PurchaseDailyShopItemReq, RK_G2A_APIPURCHASEDAILYSHOPITEMREQ);

#define RK_G2A_APIPURCHASEDAILYSHOPITEMRES(X) \
    X(2, playerUID, int64) \
    X(3, rewardResultGroups, list<tuple<int32,RewardResultGroup>>) \
    X(4, dailyShopInfo, ShopInfo) \
    X(5, currencies, map<CurrencyType,CurrencyInfo>) \
    X(6, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(G2A, APIPurchaseDailyShopItemRes, IAPIResMsg, GtoA_PurchaseDailyShopItemRes, RK_G2A_APIPURCHASEDAILYSHOPITEMRES);

#define RK_G2A_APIEQUIPROBOTSKINREQ(X) \
    X(1, playerUID, int64) \
    X(2, robotMasterID, int32) \
    X(3, skinMasterID, int32)
RK_MESSAGE(G2A, APIEquipRobotSkinReq, IMsg, GtoA_EquipRobotSkinReq, RK_G2A_APIEQUIPROBOTSKINREQ);

#define RK_G2A_APIEQUIPROBOTSKINRES(X) \
    X(2, playerUID, int64) \
    X(3, robotMasterID, int32) \
    X(4, skinMasterID, int32)
RK_MESSAGE(G2A, APIEquipRobotSkinRes, IAPIResMsg, GtoA_EquipRobotSkinRes, RK_G2A_APIEQUIPROBOTSKINRES);

#define RK_G2A_APIEQUIPPILOTSKINREQ(X) \
    X(1, playerUID, int64) \
    X(2, pilotMasterID, int32) \
    X(3, skinMasterID, int32)
RK_MESSAGE(G2A, APIEquipPilotSkinReq, IMsg, GtoA_EquipPilotSkinReq, RK_G2A_APIEQUIPPILOTSKINREQ);

#define RK_G2A_APIEQUIPPILOTSKINRES(X) \
    X(2, playerUID, int64) \
    X(3, pilotMasterID, int32) \
    X(4, skinMasterID, int32)
RK_MESSAGE(G2A, APIEquipPilotSkinRes, IAPIResMsg, GtoA_EquipPilotSkinRes, RK_G2A_APIEQUIPPILOTSKINRES);

#define RK_G2A_APISTARTMATCHMAKINGREQ(X) \
    X(1, matchType, PoolmatchType) \
    X(2, regionCode, RegionCode) \
    X(3, conditionInfoList, list<PoolmatchConditionInfo>)
RK_MESSAGE(G2A, APIStartMatchmakingReq, IMsg, GtoA_StartMatchmakingReq, RK_G2A_APISTARTMATCHMAKINGREQ);

#define RK_G2A_APISTARTMATCHMAKINGRES(X) \
    X(2, ticketId, string)
RK_MESSAGE(G2A, APIStartMatchmakingRes, IAPIResMsg, GtoA_StartMatchmakingRes, RK_G2A_APISTARTMATCHMAKINGRES);

#define RK_G2A_APISTOPMATCHMAKINGREQ(X) \
    X(1, matchType, PoolmatchType) \
    X(2, regionCode, RegionCode) \
    X(3, ticketId, string)
RK_MESSAGE(G2A, APIStopMatchmakingReq, IMsg, GtoA_StopMatchmakingReq, RK_G2A_APISTOPMATCHMAKINGREQ);

RK_MESSAGE(G2A, APIStopMatchmakingRes, IAPIResMsg, GtoA_StopMatchmakingRes, RK_NO_FIELDS);

}  // namespace G2A
