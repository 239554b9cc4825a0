/*
 * Declares the room messages in three groups: requests on IMsg, their replies on IResMsg, and
 * pushes on IMsg whose ids start with GtoC. An action such as ready, move or banish has a reply
 * and also a push that names the player concerned. A field shared by a request and its reply
 * usually changes position, since request lists begin at 1 and reply lists at 2. Members must
 * therefore be matched by name within each list, never by number across messages.
 */
#pragma once
// Friendly (custom) room requests, replies and pushes. SetUpRoomAISettingReq,
// SetUpRoomAISettingSig and JoinRoomRes carry the same nine settings under different keys and
// names: the request has mapTid at 5 and isObserverMode at 6, the push the other way round, and
// JoinRoomRes has isFixedLevel (10) before ruleSetTid (11).
#include "protocol/core/Protocol.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RankingRecords.h"

namespace C2G {

#define RK_C2G_CREATEROOMREQ(X)  \
    X(1, ruleSetTid, int32)      \
    X(2, battleType, int32)
RK_MESSAGE(C2G, CreateRoomReq, IMsg, CtoG_CreateRoomReq, RK_C2G_CREATEROOMREQ);

// The request's ruleSetTid and battleType come back two positions later: 1 and 2 in CreateRoomReq
// become 3 and 4 here, because roomCode takes position 2.
#define RK_C2G_CREATEROOMRES(X)  \
    X(2, roomCode, string)       \
    X(3, ruleSetTid, int32)      \
    X(4, battleType, int32)
RK_MESSAGE(C2G, CreateRoomRes, IResMsg, CtoG_CreateRoomRes, RK_C2G_CREATEROOMRES);

#define RK_C2G_JOINROOMREQ(X)  \
    X(1, roomCode, string)
RK_MESSAGE(C2G, JoinRoomReq, IMsg, CtoG_JoinRoomReq, RK_C2G_JOINROOMREQ);

// Seated and waiting players come in two lists of the same record type, at 2 and 3. The nine
// settings fill 8 to 16. Measured against SetUpRoomAISettingSig most are shifted by 7, such as
// mapTid from 6 to 13, but isFixedLevel goes from 4 to 10 and ruleSetTid from 3 to 11, so a fixed
// offset cannot be used to convert one into the other.
#define RK_C2G_JOINROOMRES(X)                  \
    X(2, slotList, list<RoomSlotInfo>)         \
    X(3, waitingSlotList, list<RoomSlotInfo>)  \
    X(4, roomType, RoomType)                   \
    X(5, gameModeTid, int32)                   \
    X(6, roomSlotType, RoomSlotType)           \
    X(7, roomCode, string)                     \
    X(8, isPlayWithAI, bool)                   \
    X(9, aiDifficulty, int32)                  \
    X(10, isFixedLevel, bool)                  \
    X(11, ruleSetTid, int32)                   \
    X(12, isObserverMode, bool)                \
    X(13, mapTid, int32)                       \
    X(14, battleType, int32)                   \
    X(15, enablePowerStone, bool)              \
    X(16, isEnableAscensionLevel, bool)
RK_MESSAGE(C2G, JoinRoomRes, IResMsg, CtoG_JoinRoomRes, RK_C2G_JOINROOMRES);

RK_MESSAGE(C2G, LeaveRoomReq, IMsg, CtoG_LeaveRoomReq, RK_NO_FIELDS);

RK_MESSAGE(C2G, LeaveRoomRes, IResMsg, CtoG_LeaveRoomRes, RK_NO_FIELDS);

#define RK_C2G_READYROOMREQ(X)  \
    X(1, isReady, bool)
RK_MESSAGE(C2G, ReadyRoomReq, IMsg, CtoG_ReadyRoomReq, RK_C2G_READYROOMREQ);

// The flag is carried back at position 2, having been sent at position 1.
#define RK_C2G_READYROOMRES(X)  \
    X(2, isReady, bool)
RK_MESSAGE(C2G, ReadyRoomRes, IResMsg, CtoG_ReadyRoomRes, RK_C2G_READYROOMRES);

RK_MESSAGE(C2G, StartRoomReq, IMsg, CtoG_StartRoomReq, RK_NO_FIELDS);

RK_MESSAGE(C2G, StartRoomRes, IResMsg, CtoG_StartRoomRes, RK_NO_FIELDS);

// A slot is named by index and RoomSlotType together, and the reply and the push carry the same
// pair; code that passes on the index alone loses half of the target.
#define RK_C2G_MOVEROOMSLOTREQ(X)           \
    X(1, targetSlotIndex, int32)            \
    X(2, targetRoomSlotType, RoomSlotType)
RK_MESSAGE(C2G, MoveRoomSlotReq, IMsg, CtoG_MoveRoomSlotReq, RK_C2G_MOVEROOMSLOTREQ);

#define RK_C2G_MOVEROOMSLOTRES(X)     \
    X(2, slotIndex, int32)            \
    X(3, roomSlotType, RoomSlotType)
RK_MESSAGE(C2G, MoveRoomSlotRes, IResMsg, CtoG_MoveRoomSlotRes, RK_C2G_MOVEROOMSLOTRES);

// The uid stands at 1 here and in the push, but at 2 in the reply.
#define RK_C2G_BANISHROOMPLAYERREQ(X)  \
    X(1, targetPlayerUID, int64)
RK_MESSAGE(C2G, BanishRoomPlayerReq, IMsg, CtoG_BanishRoomPlayerReq, RK_C2G_BANISHROOMPLAYERREQ);

#define RK_C2G_BANISHROOMPLAYERRES(X)  \
    X(2, targetPlayerUID, int64)
RK_MESSAGE(C2G, BanishRoomPlayerRes, IResMsg, CtoG_BanishRoomPlayerRes, RK_C2G_BANISHROOMPLAYERRES);

// Positions 5 and 6 hold int32 then bool, while the push holds bool then int32. Copying by
// position would put mapTid where isObserverMode belongs, so convert member by member. The
// difficulty member is aIDifficulty here and aiDifficulty in the push and in JoinRoomRes.
#define RK_C2G_SETUPROOMAISETTINGREQ(X)  \
    X(1, playWithAI, bool)               \
    X(2, aIDifficulty, int32)            \
    X(3, ruleSetTid, int32)              \
    X(4, isFixedLevel, bool)             \
    X(5, mapTid, int32)                  \
    X(6, isObserverMode, bool)           \
    X(7, battleType, int32)              \
    X(8, enablePowerStone, bool)         \
    X(9, isEnableAscensionLevel, bool)
RK_MESSAGE(C2G, SetUpRoomAISettingReq, IMsg, CtoG_SetUpRoomAISettingReq, RK_C2G_SETUPROOMAISETTINGREQ);

// The reply does not repeat the settings; the message that carries them back is
// SetUpRoomAISettingSig.
RK_MESSAGE(C2G, SetUpRoomAISettingRes, IResMsg, CtoG_SetUpRoomAISettingRes, RK_NO_FIELDS);

// The flag comes first and the uid second, unlike the leave, move and unit pushes, which put
// playerUID at 1.
#define RK_C2G_READYROOMSIG(X)  \
    X(1, isReady, bool)         \
    X(2, playerUID, int64)
RK_MESSAGE(C2G, ReadyRoomSig, IMsg, GtoC_ReadyRoomSig, RK_C2G_READYROOMSIG);

// Carries one RoomSlotInfo, where JoinRoomRes carries whole lists; roomSlotType stands beside the
// record as a separate member.
#define RK_C2G_JOINROOMSIG(X)         \
    X(1, slotInfo, RoomSlotInfo)      \
    X(2, roomSlotType, RoomSlotType)
RK_MESSAGE(C2G, JoinRoomSig, IMsg, GtoC_JoinRoomSig, RK_C2G_JOINROOMSIG);

#define RK_C2G_ENDGAMEROOMSIG(X)                                  \
    X(1, topPlayerList, list<UITopPlayerInfo>)                    \
    X(2, friendlyRoomResultList, list<FriendlyRoomPlayerResult>)  \
    X(3, matchID, string)
RK_MESSAGE(C2G, EndGameRoomSig, IMsg, GtoC_EndGameRoomSig, RK_C2G_ENDGAMEROOMSIG);

// leaderPlayerUID travels with the departing player's uid, so a receiver can update the leader
// from the same message.
#define RK_C2G_LEAVEROOMSIG(X)    \
    X(1, playerUID, int64)        \
    X(2, leaderPlayerUID, int64)
RK_MESSAGE(C2G, LeaveRoomSig, IMsg, GtoC_LeaveRoomSig, RK_C2G_LEAVEROOMSIG);

// Has the slot pair of MoveRoomSlotRes at the same positions, 2 and 3; playerUID takes position 1,
// which the reply's list leaves out.
#define RK_C2G_MOVEROOMSLOTSIG(X)     \
    X(1, playerUID, int64)            \
    X(2, slotIndex, int32)            \
    X(3, roomSlotType, RoomSlotType)
RK_MESSAGE(C2G, MoveRoomSlotSig, IMsg, GtoC_MoveRoomSlotSig, RK_C2G_MOVEROOMSLOTSIG);

// Pilot, robot, skins and levels arrive together as flat members, not as a RoomSlotInfo, so a
// receiver holding slot records has to copy them over one by one.
#define RK_C2G_CHANGEROOMUNITSIG(X)  \
    X(1, playerUID, int64)           \
    X(2, pilotMasterID, int32)       \
    X(3, pilotLevel, int32)          \
    X(4, robotMasterID, int32)       \
    X(5, pilotSkinMasterID, int32)   \
    X(6, robotSkinMasterID, int32)   \
    X(7, ascensionLevel, int32)      \
    X(8, isNft, bool)
RK_MESSAGE(C2G, ChangeRoomUnitSig, IMsg, GtoC_ChangeRoomUnitSig, RK_C2G_CHANGEROOMUNITSIG);

#define RK_C2G_BANISHROOMPLAYERSIG(X)  \
    X(1, targetPlayerUID, int64)
RK_MESSAGE(C2G, BanishRoomPlayerSig, IMsg, GtoC_BanishRoomPlayerSig, RK_C2G_BANISHROOMPLAYERSIG);

// The only banish message that holds a list of uids; the one above names a single player.
#define RK_C2G_BANISHWAITINGSLOTPLAYERSSIG(X)  \
    X(1, targetPlayerUIDList, list<int64>)
RK_MESSAGE(C2G, BanishWaitingSlotPlayersSig, IMsg, GtoC_BanishWaitingSlotPlayersSig, RK_C2G_BANISHWAITINGSLOTPLAYERSSIG);

#define RK_C2G_OFFLINEROOMPLAYERSIG(X)  \
    X(1, playerUID, int64)
RK_MESSAGE(C2G, OfflineRoomPlayerSig, IMsg, GtoC_OfflineRoomPlayerSig, RK_C2G_OFFLINEROOMPLAYERSIG);

#define RK_C2G_SETUPROOMAISETTINGSIG(X)  \
    X(1, playWithAI, bool)               \
    X(2, aiDifficulty, int32)            \
    X(3, ruleSetTid, int32)              \
    X(4, isFixedLevel, bool)             \
    X(5, isObserverMode, bool)           \
    X(6, mapTid, int32)                  \
    X(7, battleType, int32)              \
    X(8, enablePowerStone, bool)         \
    X(9, isEnableAscensionLevel, bool)
RK_MESSAGE(C2G, SetUpRoomAISettingSig, IMsg, GtoC_SetUpRoomAISettingSig, RK_C2G_SETUPROOMAISETTINGSIG);

RK_MESSAGE(C2G, CloseRoomByExceptSig, IMsg, GtoC_CloseRoomByExceptSig, RK_NO_FIELDS);

// Same layout as LeaveRoomSig under its own id, so a handler for one does not receive the other
// unless it is registered for both.
#define RK_C2G_LEAVEROOMSELFSIG(X)  \
    X(1, playerUID, int64)          \
    X(2, leaderPlayerUID, int64)
RK_MESSAGE(C2G, LeaveRoomSelfSig, IMsg, GtoC_LeaveRoomSelfSig, RK_C2G_LEAVEROOMSELFSIG);

}  // namespace C2G
