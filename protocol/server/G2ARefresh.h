#pragma once
// Game server to API server: a player's events and the periodic season check and refreshes
// (7000001-7000006). APIRefreshRes groups the missions by MissionType.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/EventRecords.h"

namespace G2A {

#define RK_G2A_APIGETEVENTSREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIGetEventsReq, IMsg, GtoA_APIGetEventsReq, RK_G2A_APIGETEVENTSREQ);

#define RK_G2A_APIGETEVENTSRES(X) \
    X(2, events, list<RakmEvent>)
RK_MESSAGE(G2A, APIGetEventsRes, IAPIResMsg, GtoA_APIGetEventsRes, RK_G2A_APIGETEVENTSRES);

RK_MESSAGE(G2A, APICheckSeasonInfoReq, IMsg, GtoA_APICheckSeasonInfoReq, RK_NO_FIELDS);

RK_MESSAGE(G2A, APICheckSeasonInfoRes, IAPIResMsg, GtoA_APICheckSeasonInfoRes, RK_NO_FIELDS);

RK_MESSAGE(G2A, APIRefreshReq, IMsg, GtoA_APIRefreshReq, RK_NO_FIELDS);

#define RK_G2A_APIREFRESHRES(X) \
    X(2, missionInfo, map<MissionType,list<MissionInfo>>) \
    X(3, dailyShopInfo, ShopInfo)
RK_MESSAGE(G2A, APIRefreshRes, IAPIResMsg, GtoA_APIRefreshRes, RK_G2A_APIREFRESHRES);

#define RK_G2A_APIREFRESHDAILYSHOPREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIRefreshDailyShopReq, IMsg, GtoA_APIRefreshDailyShopReq, RK_G2A_APIREFRESHDAILYSHOPREQ);

#define RK_G2A_APIREFRESHDAILYSHOPRES(X) \
    X(2, dailyShopInfo, ShopInfo)
RK_MESSAGE(G2A, APIRefreshDailyShopRes, IAPIResMsg, GtoA_APIRefreshDailyShopRes, RK_G2A_APIREFRESHDAILYSHOPRES);

}  // namespace G2A
