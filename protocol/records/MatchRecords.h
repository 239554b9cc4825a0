#pragma once
// A match from the result of matchmaking to the start of the simulation, a running match to
// rejoin, and the slots and results of custom rooms. CompletedMatchInfo and PlayerGameInfo leave
// position 0 without a member.
#include "protocol/core/Protocol.h"

// One player of a match as the match is formed. Position 0 has no member.
#define RK_RECORD_PLAYERGAMEINFO(X)   \
    X(1, playerUID, int64)            \
    X(2, name, string)                \
    X(3, pilotLevel, int32)           \
    X(4, pilotMasterID, int32)        \
    X(5, robotMasterID, int32)        \
    X(6, killMarkerMasterID, int32)   \
    X(7, profileIconMasterID, int32)  \
    X(8, playerFrameMasterID, int32)  \
    X(9, pilotSkinMasterID, int32)    \
    X(10, robotSkinMasterID, int32)   \
    X(11, isAI, bool)                 \
    X(12, mmr, int32)                 \
    X(13, teamCode, string)           \
    X(14, startPositionX, float32)    \
    X(15, startPositionY, float32)    \
    X(16, trophy, int32)              \
    X(17, playerTag, string)          \
    X(18, isOffline, bool)            \
    X(19, isLeader, bool)             \
    X(20, powerStoneMasterID1, int32) \
    X(21, powerStoneMasterID2, int32) \
    X(22, powerStoneMasterID3, int32) \
    X(23, totalTrophy, int32)         \
    X(24, rankSeasonMasterId, int32)  \
    X(25, rankPoint, int32)           \
    X(26, badgeMasterID, int32)       \
    X(27, ascensionLevel, int32)      \
    X(28, isNft, bool)                \
    X(29, patternFrameUrl, string)    \
    X(30, stickerUrl, string)         \
    X(31, patternUrl, string)
RK_RECORD(PlayerGameInfo, RK_RECORD_PLAYERGAMEINFO);

// A match formed by matchmaking or by the start of a custom room. Position 0 has no member.
// runtimeConfigBytes is the match's runtime configuration in its byte form; turning it into a
// configuration is the match start's job, which must treat absent or malformed bytes as a failed
// start.
#define RK_RECORD_COMPLETEDMATCHINFO(X)                             \
    X(1, teamPlayerBattleInfoMap, map<int32, list<PlayerGameInfo>>) \
    X(2, regionCode, RegionCode)                                    \
    X(3, matchID, string)                                           \
    X(4, gameModeTid, int32)                                        \
    X(5, roomType, RoomType)                                        \
    X(6, roomCode, string)                                          \
    X(7, ruleSetTid, int32)                                         \
    X(8, mapTid, int32)                                             \
    X(9, runtimeConfigBytes, bytes)
RK_RECORD(CompletedMatchInfo, RK_RECORD_COMPLETEDMATCHINFO);

// A running match, enough to join it again; matchID is empty for none. The positions differ from
// CompletedMatchInfo.
#define RK_RECORD_RECONNECTIONINGAMEINFO(X) \
    X(0, matchID, string)                   \
    X(1, regionCode, RegionCode)            \
    X(2, seed, int32)                       \
    X(3, mapID, int64)                      \
    X(4, gameMode, int32)                   \
    X(5, gameModeTid, int32)                \
    X(6, roomType, RoomType)                \
    X(7, runtimeConfigBytes, bytes)         \
    X(8, ruleSetTid, int32)                 \
    X(9, mapTid, int32)
RK_RECORD(ReconnectionInGameInfo, RK_RECORD_RECONNECTIONINGAMEINFO);

// What a player who signs in again is still part of.
#define RK_RECORD_RECONNECTIONINFO(X)        \
    X(0, roomCode, string)                   \
    X(1, inGameInfo, ReconnectionInGameInfo)
RK_RECORD(ReconnectionInfo, RK_RECORD_RECONNECTIONINFO);

// One occupied slot of a custom room.
#define RK_RECORD_ROOMSLOTINFO(X)    \
    X(0, playerUID, int64)           \
    X(1, name, string)               \
    X(2, pilotLevel, int32)          \
    X(3, slotIndex, int32)           \
    X(4, pilotMasterID, int32)       \
    X(5, robotMasterID, int32)       \
    X(6, isReady, bool)              \
    X(7, isLeader, bool)             \
    X(8, isOffline, bool)            \
    X(9, isInGame, bool)             \
    X(10, pilotFrameMasterID, int32) \
    X(11, pilotSkinMasterID, int32)  \
    X(12, robotSkinMasterID, int32)  \
    X(13, ascensionLevel, int32)     \
    X(14, isNft, bool)
RK_RECORD(RoomSlotInfo, RK_RECORD_ROOMSLOTINFO);

// The player who creates or joins a custom room (server channels only).
#define RK_RECORD_FRIENDLYROOMJOININFO(X) \
    X(0, roomType, RoomType)              \
    X(1, playerUID, int64)                \
    X(2, name, string)                    \
    X(3, pilotMasterID, int32)            \
    X(4, robotMasterID, int32)            \
    X(5, pilotLevel, int32)               \
    X(6, pilotFrameMasterID, int32)       \
    X(7, pilotSkinMasterID, int32)        \
    X(8, robotSkinMasterID, int32)        \
    X(9, ascensionLevel, int32)           \
    X(10, isNft, bool)
RK_RECORD(FriendlyRoomJoinInfo, RK_RECORD_FRIENDLYROOMJOININFO);

// One player's outcome of a custom-room match.
#define RK_RECORD_FRIENDLYROOMPLAYERRESULT(X) \
    X(0, playerUID, int64)                    \
    X(1, rank, int32)                         \
    X(2, killCount, int32)                    \
    X(3, team, int32)
RK_RECORD(FriendlyRoomPlayerResult, RK_RECORD_FRIENDLYROOMPLAYERRESULT);

// One player of a completed outside matchmaking (server channels only).
#define RK_RECORD_POOLMATCHPLAYERINFO(X) \
    X(0, playerId, int64)                \
    X(1, team, string)                   \
    X(2, ticketId, string)               \
    X(3, isAi, bool)
RK_RECORD(PoolmatchPlayerInfo, RK_RECORD_POOLMATCHPLAYERINFO);

// A match completed by the outside matchmaking service (server channels only).
#define RK_RECORD_POOLMATCHINFO(X)                  \
    X(0, playerInfoList, list<PoolmatchPlayerInfo>) \
    X(1, regionCode, RegionCode)                    \
    X(2, matchId, string)                           \
    X(3, poolmatchType, PoolmatchType)              \
    X(4, mmrIndex, int32)                           \
    X(5, poolMatchKind, PoolmatchKind)              \
    X(6, modeMatchCondition, int32)                 \
    X(7, matchGroupId, int32)
RK_RECORD(PoolmatchInfo, RK_RECORD_POOLMATCHINFO);

// One player's matchmaking attributes (server channels only).
#define RK_RECORD_POOLMATCHCONDITIONINFO(X) \
    X(0, playerId, int64)                   \
    X(1, mmr, int32)                        \
    X(2, pilotTrophy, int32)                \
    X(3, pilotLevel, int32)                 \
    X(4, totalTrophy, int32)
RK_RECORD(PoolmatchConditionInfo, RK_RECORD_POOLMATCHCONDITIONINFO);

// A match id with the matchmaking ticket it came from.
#define RK_RECORD_MATCHINFO(X) \
    X(0, matchID, string)      \
    X(1, ticketID, string)
RK_RECORD(MatchInfo, RK_RECORD_MATCHINFO);

// A player waiting in a matchmaking queue.
#define RK_RECORD_PWAITINGQUEUEINFO(X) \
    X(0, PlayerUID, int64)             \
    X(1, RegionCode, ::RegionCode)     \
    X(2, MatchType, PoolmatchType)
RK_RECORD(PWaitingQueueInfo, RK_RECORD_PWAITINGQUEUEINFO);

// A point that a bot moves towards (targetPostionX is spelled as on the wire).
#define RK_RECORD_AITARGETPOSITION(X) \
    X(0, targetPostionX, float32)     \
    X(1, targetPositionY, float32)
RK_RECORD(AITargetPosition, RK_RECORD_AITARGETPOSITION);
