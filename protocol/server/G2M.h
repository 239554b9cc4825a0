#pragma once
// Game server and match server: friendly rooms and session (6000001-6000022; 6000013 and 6000020
// are no ids) and the match lifecycle (6001001-6001009). Requests carry targetPacketUID at key 1,
// replies errorCode and targetPacketUID at 1 and 2; the two matchmaking outcome signals carry an
// error code; the other signals are plain. Like members stand at different keys in like
// messages (roomType, JoinInfo/joinInfo, playWithAI/isPlayWithAI): each layout is its own.
#include "protocol/core/Protocol.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RankingRecords.h"
#include "protocol/records/ResultRecords.h"

namespace G2M {

#define RK_G2M_EXPIRESESSIONSIG(X) \
    X(1, playerUID, int64) \
    X(2, roomID, int64) \
    X(3, roomType, RoomType)
RK_MESSAGE(G2M, ExpireSessionSig, IMsg, GtoM_ExpireSessionSig, RK_G2M_EXPIRESESSIONSIG);

#define RK_G2M_CREATEROOMREQ(X) \
    X(2, gameModeTid, int32) \
    X(3, JoinInfo, FriendlyRoomJoinInfo) \
    X(4, ruleSetTid, int32) \
    X(5, regionTid, int32) \
    X(6, battleType, int32)
RK_MESSAGE(G2M, CreateRoomReq, ITargetMsg, GtoM_CreateRoomReq, RK_G2M_CREATEROOMREQ);

#define RK_G2M_CREATEROOMRES(X) \
    X(3, roomCode, string) \
    X(4, roomID, int64) \
    X(5, matchServerID, int32) \
    X(6, roomType, RoomType)
RK_MESSAGE(G2M, CreateRoomRes, ITargetResMsg, GtoM_CreateRoomRes, RK_G2M_CREATEROOMRES);

#define RK_G2M_JOINROOMREQ(X) \
    X(2, roomID, int64) \
    X(3, joinInfo, FriendlyRoomJoinInfo)
RK_MESSAGE(G2M, JoinRoomReq, ITargetMsg, GtoM_JoinRoomReq, RK_G2M_JOINROOMREQ);

#define RK_G2M_JOINROOMRES(X) \
    X(3, slotList, list<RoomSlotInfo>) \
    X(4, waitingSlotList, list<RoomSlotInfo>) \
    X(5, roomID, int64) \
    X(6, roomCode, string) \
    X(7, matchServerID, int32) \
    X(8, roomType, RoomType) \
    X(9, gameModeTid, int32) \
    X(10, roomSlotType, RoomSlotType) \
    X(11, isPlayWithAI, bool) \
    X(12, aiDifficulty, int32) \
    X(13, isFixedLevel, bool) \
    X(14, ruleSetTid, int32) \
    X(15, mapTid, int32) \
    X(16, isObserverMode, bool) \
    X(17, battleType, int32) \
    X(18, enablePowerStone, bool) \
    X(19, isEnableAscensionLevel, bool)
RK_MESSAGE(G2M, JoinRoomRes, ITargetResMsg, GtoM_JoinRoomRes, RK_G2M_JOINROOMRES);

#define RK_G2M_LEAVEROOMREQ(X) \
    X(2, roomID, int64) \
    X(3, playerUID, int64) \
    X(4, roomType, RoomType)
RK_MESSAGE(G2M, LeaveRoomReq, ITargetMsg, GtoM_LeaveRoomReq, RK_G2M_LEAVEROOMREQ);

RK_MESSAGE(G2M, LeaveRoomRes, ITargetResMsg, GtoM_LeaveRoomRes, RK_NO_FIELDS);

#define RK_G2M_READYROOMREQ(X) \
    X(2, roomID, int64) \
    X(3, playerUID, int64) \
    X(4, roomType, RoomType) \
    X(5, isReady, bool)
RK_MESSAGE(G2M, ReadyRoomReq, ITargetMsg, GtoM_ReadyRoomReq, RK_G2M_READYROOMREQ);

#define RK_G2M_READYROOMRES(X) \
    X(3, isReady, bool) \
    X(4, targetPlayerUIDList, list<int64>)
RK_MESSAGE(G2M, ReadyRoomRes, ITargetResMsg, GtoM_ReadyRoomRes, RK_G2M_READYROOMRES);

#define RK_G2M_STARTROOMREQ(X) \
    X(2, roomID, int64) \
    X(3, playerUID, int64) \
    X(4, roomType, RoomType)
RK_MESSAGE(G2M, StartRoomReq, ITargetMsg, GtoM_StartRoomReq, RK_G2M_STARTROOMREQ);

RK_MESSAGE(G2M, StartRoomRes, ITargetResMsg, GtoM_StartRoomRes, RK_NO_FIELDS);

#define RK_G2M_NOTICHANGEROOMUNITSIG(X) \
    X(1, roomID, int64) \
    X(2, roomType, RoomType) \
    X(3, playerUID, int64) \
    X(4, pilotMasterID, int32) \
    X(5, pilotLevel, int32) \
    X(6, robotMasterID, int32) \
    X(7, pilotSkinMasterID, int32) \
    X(8, robotSkinMasterID, int32) \
    X(9, ascensionLevel, int32) \
    X(10, isNft, bool)
RK_MESSAGE(G2M, NotiChangeRoomUnitSig, IMsg, GtoM_NotiChangeRoomUnitSig, RK_G2M_NOTICHANGEROOMUNITSIG);

#define RK_G2M_MOVEROOMSLOTREQ(X) \
    X(2, roomID, int64) \
    X(3, roomType, RoomType) \
    X(4, targetSlotIndex, int32) \
    X(5, playerUID, int64) \
    X(6, targetRoomSlotType, RoomSlotType)
RK_MESSAGE(G2M, MoveRoomSlotReq, ITargetMsg, GtoM_MoveRoomSlotReq, RK_G2M_MOVEROOMSLOTREQ);

#define RK_G2M_MOVEROOMSLOTRES(X) \
    X(3, slotIndex, int32) \
    X(4, targetPlayerUIDList, list<int64>) \
    X(5, roomSlotType, RoomSlotType)
RK_MESSAGE(G2M, MoveRoomSlotRes, ITargetResMsg, GtoM_MoveRoomSlotRes, RK_G2M_MOVEROOMSLOTRES);

#define RK_G2M_BANISHROOMPLAYERREQ(X) \
    X(2, playerUID, int64) \
    X(3, targetPlayerUID, int64) \
    X(4, roomType, RoomType) \
    X(5, roomID, int64)
RK_MESSAGE(G2M, BanishRoomPlayerReq, ITargetMsg, GtoM_BanishRoomPlayerReq, RK_G2M_BANISHROOMPLAYERREQ);

#define RK_G2M_BANISHROOMPLAYERRES(X) \
    X(3, targetPlayerUIDList, list<int64>)
RK_MESSAGE(G2M, BanishRoomPlayerRes, ITargetResMsg, GtoM_BanishRoomPlayerReS, RK_G2M_BANISHROOMPLAYERRES);

#define RK_G2M_SETUPROOMAISETTINGSIG(X) \
    X(1, playerUID, int64) \
    X(2, roomID, int64) \
    X(3, roomType, RoomType) \
    X(4, playWithAI, bool) \
    X(5, aiDifficulty, int32) \
    X(6, ruleSetTid, int32) \
    X(7, isFixedLevel, bool) \
    X(8, mapTid, int32) \
    X(9, isObserverMode, bool) \
    X(10, battleType, int32) \
    X(11, enablePowerStone, bool) \
    X(12, isEnableAscensionLevel, bool)
RK_MESSAGE(G2M, SetUpRoomAISettingSig, IMsg, GtoM_SetUpRoomAISettingSig, RK_G2M_SETUPROOMAISETTINGSIG);

#define RK_G2M_MOVESCENELOCATIONSIG(X) \
    X(1, playerUID, int64) \
    X(2, roomID, int64) \
    X(3, roomType, RoomType)
RK_MESSAGE(G2M, MoveSceneLocationSig, IMsg, GtoM_MoveSceneLocationSig, RK_G2M_MOVESCENELOCATIONSIG);

#define RK_G2M_QUERYINGAMEINFOREQ(X) \
    X(2, roomType, RoomType) \
    X(3, roomID, int64) \
    X(4, playerUID, int64)
RK_MESSAGE(G2M, QueryInGameInfoReq, ITargetMsg, GtoM_QueryInGameInfoReq, RK_G2M_QUERYINGAMEINFOREQ);

#define RK_G2M_QUERYINGAMEINFORES(X) \
    X(3, inGameInfo, ReconnectionInGameInfo)
RK_MESSAGE(G2M, QueryInGameInfoRes, ITargetResMsg, GtoM_QueryInGameInfoRes, RK_G2M_QUERYINGAMEINFORES);

#define RK_G2M_COMPLETEMATCHMAKINGSIG(X) \
    X(2, completedMatchInfo, CompletedMatchInfo) \
    X(3, roomID, int64) \
    X(4, mapID, int64) \
    X(5, seed, int32) \
    X(6, gameMode, int32) \
    X(7, matchServerID, int32)
RK_MESSAGE(G2M, CompleteMatchmakingSig, IResMsg, GtoM_CompleteMatchmakingSig, RK_G2M_COMPLETEMATCHMAKINGSIG);

#define RK_G2M_FAILMATCHMAKINGSIG(X) \
    X(2, playerUIDList, list<int64>)
RK_MESSAGE(G2M, FailMatchmakingSig, IResMsg, GtoM_FailMatchmakingSig, RK_G2M_FAILMATCHMAKINGSIG);

#define RK_G2M_ENDGAMEPLAYERSIG(X) \
    X(1, playerGameResultList, list<PlayerGameResult>) \
    X(2, roomType, RoomType)
RK_MESSAGE(G2M, EndGamePlayerSig, IMsg, GtoM_EndGamePlayerSig, RK_G2M_ENDGAMEPLAYERSIG);

#define RK_G2M_ENDGAMEROOMSIG(X) \
    X(1, targetPlayerUIDs, list<int64>) \
    X(2, topPlayerList, list<UITopPlayerInfo>) \
    X(3, friendlyRoomResultList, list<FriendlyRoomPlayerResult>) \
    X(4, matchID, string)
RK_MESSAGE(G2M, EndGameRoomSig, IMsg, GtoM_EndGameRoomSig, RK_G2M_ENDGAMEROOMSIG);

#define RK_G2M_RESTARTMATCHMAKINGSIG(X) \
    X(1, playerUIDList, list<int64>) \
    X(2, matchType, PoolmatchType) \
    X(3, regionCode, RegionCode)
RK_MESSAGE(G2M, RestartMatchmakingSig, IMsg, GtoM_RestartMatchmakingSig, RK_G2M_RESTARTMATCHMAKINGSIG);

#define RK_G2M_FAILSTARTINGGAMESIG(X) \
    X(1, leaderPlayerUID, int64)
RK_MESSAGE(G2M, FailStartingGameSig, IMsg, GtoM_FailStartingGameSig, RK_G2M_FAILSTARTINGGAMESIG);

#define RK_G2M_GETPLAYERGAMEINFOREQ(X) \
    X(2, targetPlayerUIDList, list<int64>) \
    X(3, gameModeTid, int32) \
    X(4, isFriendlyRoom, bool)
RK_MESSAGE(G2M, GetPlayerGameInfoReq, ITargetMsg, GtoM_GetPlayerGameInfoReq, RK_G2M_GETPLAYERGAMEINFOREQ);

#define RK_G2M_GETPLAYERGAMEINFORES(X) \
    X(3, playerGameInfoList, list<PlayerGameInfo>)
RK_MESSAGE(G2M, GetPlayerGameInfoRes, ITargetResMsg, GtoM_GetPlayerGameInfoRes, RK_G2M_GETPLAYERGAMEINFORES);

#define RK_G2M_ADDROOMBATTLELOGSIG(X) \
    X(1, roomID, int64) \
    X(2, playerBattleHistoryList, list<PlayerBattleHistory>) \
    X(3, regionCode, RegionCode) \
    X(4, poolmatchType, PoolmatchType)
RK_MESSAGE(G2M, AddRoomBattleLogSig, IMsg, GtoM_AddRoomBattleLogSig, RK_G2M_ADDROOMBATTLELOGSIG);

}  // namespace G2M
