#pragma once
// Game server to API server: friends, the end of a player's game and battle history, missions, and
// ranking scores (always 64-bit floats). Member names keep their exact case (PlayerUID,
// FriendPlayerInfos, friendplayerInfo, FinalScore, PilotPlayLogInfo).
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/EventRecords.h"
#include "protocol/records/ResultRecords.h"
#include "protocol/records/RewardRecords.h"
#include "protocol/records/SocialRecords.h"

namespace G2A {

#define RK_G2A_APIREQUESTFRIENDREQ(X) \
    X(1, playerUID, int64) \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(G2A, APIRequestFriendReq, IMsg, GtoA_RequestFriendReq, RK_G2A_APIREQUESTFRIENDREQ);

RK_MESSAGE(G2A, APIRequestFriendRes, IAPIResMsg, GtoA_RequestFriendRes, RK_NO_FIELDS);

#define RK_G2A_APIACCEPTFRIENDREQ(X) \
    X(1, playerUID, int64) \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(G2A, APIAcceptFriendReq, IMsg, GtoA_AcceptFriendReq, RK_G2A_APIACCEPTFRIENDREQ);

#define RK_G2A_APIACCEPTFRIENDRES(X) \
    X(2, myInfo, FriendPlayerInfo) \
    X(3, friendInfo, FriendPlayerInfo)
RK_MESSAGE(G2A, APIAcceptFriendRes, IAPIResMsg, GtoA_AcceptFriendRes, RK_G2A_APIACCEPTFRIENDRES);

#define RK_G2A_APIREJECTFRIENDREQ(X) \
    X(1, playerUID, int64) \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(G2A, APIRejectFriendReq, IMsg, GtoA_RejectFriendReq, RK_G2A_APIREJECTFRIENDREQ);

RK_MESSAGE(G2A, APIRejectFriendRes, IAPIResMsg, GtoA_RejectFriendRes, RK_NO_FIELDS);

#define RK_G2A_APIDELETEFRIENDREQ(X) \
    X(1, playerUID, int64) \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(G2A, APIDeleteFriendReq, IMsg, GtoA_DeleteFriendReq, RK_G2A_APIDELETEFRIENDREQ);

RK_MESSAGE(G2A, APIDeleteFriendRes, IAPIResMsg, GtoA_DeleteFriendRes, RK_NO_FIELDS);

#define RK_G2A_APIGETFRIENDINFOLISTREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIGetFriendInfoListReq, IMsg, GtoA_GetFriendInfoListReq, RK_G2A_APIGETFRIENDINFOLISTREQ);

#define RK_G2A_APIGETFRIENDINFOLISTRES(X) \
    X(2, FriendPlayerInfos, list<FriendPlayerInfo>)
RK_MESSAGE(G2A, APIGetFriendInfoListRes, IAPIResMsg, GtoA_GetFriendInfoListRes, RK_G2A_APIGETFRIENDINFOLISTRES);

#define RK_G2A_APIGETFRIENDINFOREQ(X) \
    X(1, playerUID, int64) \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(G2A, APIGetFriendInfoReq, IMsg, GtoA_GetFriendInfoReq, RK_G2A_APIGETFRIENDINFOREQ);

#define RK_G2A_APIGETFRIENDINFORES(X) \
    X(2, friendplayerInfo, FriendPlayerInfo)
RK_MESSAGE(G2A, APIGetFriendInfoRes, IAPIResMsg, GtoA_GetFriendInfoRes, RK_G2A_APIGETFRIENDINFORES);

#define RK_G2A_APIGETFRIENDREQUESTLISTREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIGetFriendRequestListReq, IMsg, GtoA_GetFriendRequestListReq, RK_G2A_APIGETFRIENDREQUESTLISTREQ);

#define RK_G2A_APIGETFRIENDREQUESTLISTRES(X) \
    X(2, FriendPlayerInfos, list<FriendPlayerInfo>)
RK_MESSAGE(G2A, APIGetFriendRequestListRes, IAPIResMsg, GtoA_GetFriendRequestListRes, RK_G2A_APIGETFRIENDREQUESTLISTRES);

#define RK_G2A_APIGETFRIENDRECOMMENDLISTREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIGetFriendRecommendListReq, IMsg, GtoA_GetFriendRecommendListReq, RK_G2A_APIGETFRIENDRECOMMENDLISTREQ);

#define RK_G2A_APIGETFRIENDRECOMMENDLISTRES(X) \
    X(2, FriendPlayerInfos, list<FriendPlayerInfo>)
RK_MESSAGE(G2A, APIGetFriendRecommendListRes, IAPIResMsg, GtoA_GetFriendRecommendListRes, RK_G2A_APIGETFRIENDRECOMMENDLISTRES);

#define RK_G2A_APIADDFRIENDRECOMMENDREQ(X) \
    X(1, PlayerUID, int64) \
    X(2, Player1UID, int64) \
    X(3, Player2UID, int64)
RK_MESSAGE(G2A, APIAddFriendRecommendReq, IMsg, GtoA_AddFriendRecommendReq, RK_G2A_APIADDFRIENDRECOMMENDREQ);

RK_MESSAGE(G2A, APIAddFriendRecommendRes, IAPIResMsg, GtoA_AddFriendRecommendRes, RK_NO_FIELDS);

#define RK_G2A_APISEARCHFRIENDREQ(X) \
    X(1, PlayerUID, int64) \
    X(2, SearchType, FriendSearchType) \
    X(3, SearchName, string) \
    X(4, PlayerTag, string)
RK_MESSAGE(G2A, APISearchFriendReq, IMsg, GtoA_SearchFriendReq, RK_G2A_APISEARCHFRIENDREQ);

#define RK_G2A_APISEARCHFRIENDRES(X) \
    X(2, FriendPlayerInfos, list<FriendPlayerInfo>)
RK_MESSAGE(G2A, APISearchFriendRes, IAPIResMsg, GtoA_SearchFriendRes, RK_G2A_APISEARCHFRIENDRES);

#define RK_G2A_APIGETFRIENDINFODETAILREQ(X) \
    X(1, playerUID, int64) \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(G2A, APIGetFriendInfoDetailReq, IMsg, GtoA_GetFriendInfoDetailReq, RK_G2A_APIGETFRIENDINFODETAILREQ);

#define RK_G2A_APIGETFRIENDINFODETAILRES(X) \
    X(2, friendplayerInfo, FriendPlayerInfoDetail)
RK_MESSAGE(G2A, APIGetFriendInfoDetailRes, IAPIResMsg, GtoA_GetFriendInfoDetailRes, RK_G2A_APIGETFRIENDINFODETAILRES);

#define RK_G2A_APIGAMEPLAYERENDREQ(X) \
    X(1, playerGameResult, PlayerGameResult) \
    X(2, trophy, int32) \
    X(3, battleToken, int32)
RK_MESSAGE(G2A, APIGamePlayerEndReq, IMsg, GtoA_APIEndGamePlayerReq, RK_G2A_APIGAMEPLAYERENDREQ);

#define RK_G2A_APIGAMEPLAYERENDRES(X) \
    X(2, rewardResultGroups, list<tuple<int32,RewardResultGroup>>) \
    X(3, mmr, int32) \
    X(4, battleToken, int32) \
    X(5, PilotPlayLogInfo, ::PilotPlayLogInfo) \
    X(6, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(G2A, APIGamePlayerEndRes, IAPIResMsg, GtoA_APIEndGamePlayerRes, RK_G2A_APIGAMEPLAYERENDRES);

#define RK_G2A_APIBATTLEHISTORYREQ(X) \
    X(1, playerUID, int64) \
    X(2, historyCount, int32)
RK_MESSAGE(G2A, APIBattleHistoryReq, IMsg, GtoA_BattleHistoryReq, RK_G2A_APIBATTLEHISTORYREQ);

#define RK_G2A_APIBATTLEHISTORYRES(X) \
    X(2, teamBattleHistoryList, list<UITeamBattleHistory>)
RK_MESSAGE(G2A, APIBattleHistoryRes, IAPIResMsg, GtoA_BattleHistoryRes, RK_G2A_APIBATTLEHISTORYRES);

#define RK_G2A_APICHANGEMISSIONREQ(X) \
    X(1, playerUID, int64) \
    X(2, changedInfo, list<tuple<MissionChangeEventType,MissionInfo>>)
RK_MESSAGE(G2A, APIChangeMissionReq, IMsg, GtoA_APIChangeMissionReq, RK_G2A_APICHANGEMISSIONREQ);

#define RK_G2A_APICHANGEMISSIONRES(X) \
    X(2, playerUID, int64) \
    X(3, changedInfo, list<MissionInfo>) \
    X(4, changedEventInfo, list<RakmEvent>)
RK_MESSAGE(G2A, APIChangeMissionRes, IAPIResMsg, GtoA_APIChangeMissionRes, RK_G2A_APICHANGEMISSIONRES);

#define RK_G2A_APICOMPLETEMISSIONREQ(X) \
    X(1, playerUID, int64) \
    X(2, missionID, int64)
RK_MESSAGE(G2A, APICompleteMissionReq, IMsg, GtoA_CompleteMissionReq, RK_G2A_APICOMPLETEMISSIONREQ);

#define RK_G2A_APICOMPLETEMISSIONRES(X) \
    X(2, playerUID, int64) \
    X(3, missionInfo, MissionInfo) \
    X(4, rewardResultGroups, list<tuple<int32,RewardResultGroup>>) \
    X(5, finalDeltas, map<int32,list<PFinalRewardDeltaPerItem>>)
RK_MESSAGE(G2A, APICompleteMissionRes, IAPIResMsg, GtoA_CompleteMissionRes, RK_G2A_APICOMPLETEMISSIONRES);

#define RK_G2A_APICHANGEMISSIONNOTICESTATEREQ(X) \
    X(1, playerUID, int64) \
    X(2, missionID, list<int64>)
RK_MESSAGE(G2A, APIChangeMissionNoticeStateReq, IMsg, GtoA_ChangeMissionNoticeStateReq, RK_G2A_APICHANGEMISSIONNOTICESTATEREQ);

RK_MESSAGE(G2A, APIChangeMissionNoticeStateRes, IAPIResMsg, GtoA_ChangeMissionNoticeStateRes, RK_NO_FIELDS);

#define RK_G2A_APIREFRESHMISSIONREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(G2A, APIRefreshMissionReq, IMsg, GtoA_RefreshMissionReq, RK_G2A_APIREFRESHMISSIONREQ);

#define RK_G2A_APIREFRESHMISSIONRES(X) \
    X(2, missionInfo, list<MissionInfo>)
RK_MESSAGE(G2A, APIRefreshMissionRes, IAPIResMsg, GtoA_RefreshMissionRes, RK_G2A_APIREFRESHMISSIONRES);

#define RK_G2A_APIADDRANKINGPLAYERINFOREQ(X) \
    X(1, categoryID, int32) \
    X(2, playerUID, int64) \
    X(3, score, float64)
RK_MESSAGE(G2A, APIAddRankingPlayerInfoReq, IMsg, GtoA_AddGeneralRankingReq, RK_G2A_APIADDRANKINGPLAYERINFOREQ);

#define RK_G2A_APIADDRANKINGPLAYERINFORES(X) \
    X(2, FinalScore, float64)
RK_MESSAGE(G2A, APIAddRankingPlayerInfoRes, IAPIResMsg, GtoA_AddGeneralRankingRes, RK_G2A_APIADDRANKINGPLAYERINFORES);

#define RK_G2A_APICHANGECATEGORYRANKINGREQ(X) \
    X(1, categoryID, int32) \
    X(2, playerUID, int64) \
    X(3, toCategoryID, int32)
RK_MESSAGE(G2A, APIChangeCategoryRankingReq, IMsg, GtoA_ChangeCategoryRankingReq, RK_G2A_APICHANGECATEGORYRANKINGREQ);

RK_MESSAGE(G2A, APIChangeCategoryRankingRes, IAPIResMsg, GtoA_ChangeCategoryRankingRes, RK_NO_FIELDS);

}  // namespace G2A
