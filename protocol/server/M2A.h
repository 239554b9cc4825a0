#pragma once
// Match server to API server: the end of a game room with its battle history, the game information
// of a list of players, one player's data for a room slot.
#include "protocol/core/Protocol.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/ResultRecords.h"

namespace M2A {

#define RK_M2A_APIGAMEROOMENDREQ(X) \
    X(1, roomID, int64) \
    X(2, playerBattleHistoryList, list<PlayerBattleHistory>) \
    X(3, regionCode, RegionCode) \
    X(4, poolmatchType, PoolmatchType)
RK_MESSAGE(M2A, APIGameRoomEndReq, IMsg, MtoA_APIGameRoomEndReq, RK_M2A_APIGAMEROOMENDREQ);

RK_MESSAGE(M2A, APIGameRoomEndRes, IAPIResMsg, MtoA_APIGameRoomEndRes, RK_NO_FIELDS);

#define RK_M2A_APIPLAYERGAMEINFOREQ(X) \
    X(1, poolmatchType, PoolmatchType) \
    X(2, playerUIDList, list<int64>) \
    X(3, isFriendlyRoom, bool)
RK_MESSAGE(M2A, APIPlayerGameInfoReq, IMsg, MtoA_APIPlayerGameInfoReq, RK_M2A_APIPLAYERGAMEINFOREQ);

#define RK_M2A_APIPLAYERGAMEINFORES(X) \
    X(2, playerGameInfoList, list<PlayerGameInfo>)
RK_MESSAGE(M2A, APIPlayerGameInfoRes, IAPIResMsg, MtoA_APIPlayerGameInfoRes, RK_M2A_APIPLAYERGAMEINFORES);

#define RK_M2A_APIROOMSLOTINFOREQ(X) \
    X(1, playerUID, int64)
RK_MESSAGE(M2A, APIRoomSlotInfoReq, IMsg, MtoA_GetRoomSlotInfoReq, RK_M2A_APIROOMSLOTINFOREQ);

#define RK_M2A_APIROOMSLOTINFORES(X) \
    X(2, playerUID, int64) \
    X(3, name, string) \
    X(4, pilotMasterID, int32) \
    X(5, robotMasterID, int32) \
    X(6, pilotLevel, int32) \
    X(7, pilotFrameMasterID, int32) \
    X(8, pilotSkinMasterID, int32)
RK_MESSAGE(M2A, APIRoomSlotInfoRes, IAPIResMsg, MtoA_GetRoomSlotInfoRes, RK_M2A_APIROOMSLOTINFORES);

}  // namespace M2A
