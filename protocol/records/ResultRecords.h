#pragma once
// How a match ended: one player's result and statistics, a room's results by team, and the battle
// log. Four of these records leave position 0 without a member (written as nil, skipped when
// read).
#include "protocol/core/Protocol.h"

// One player's statistics of one match. Position 0 has no member: it is written as nil and skipped
// when read.
#define RK_RECORD_PLAYERBATTLESTATISTICINFO(X)           \
    X(1, killCount, int16)                               \
    X(2, totalDamage, int32)                             \
    X(3, totalTakeDamage, int32)                         \
    X(4, totalGetCapsule, int16)                         \
    X(5, usedCapsuleCount, int16)                        \
    X(6, bugerCount, int16)                              \
    X(7, gainRobotPower, map<InnerGameItemGrade, int16>) \
    X(8, gainShield, map<InnerGameItemGrade, int16>)     \
    X(9, totalGetGrimoire, int32)
RK_RECORD(PlayerBattleStatisticInfo, RK_RECORD_PLAYERBATTLESTATISTICINFO);

// One player's result of one match; the client sends it for an offline match.
#define RK_RECORD_PLAYERGAMERESULT(X)                     \
    X(0, roomID, int64)                                   \
    X(1, playerUID, int64)                                \
    X(2, gameModeTid, int32)                              \
    X(3, pilotLevel, int32)                               \
    X(4, rank, int32)                                     \
    X(5, pilotMasterID, int32)                            \
    X(6, robotMasterID, int32)                            \
    X(7, mmrDelta, int32)                                 \
    X(8, matchID, string)                                 \
    X(9, regionCode, RegionCode)                          \
    X(10, battleStatisticInfo, PlayerBattleStatisticInfo) \
    X(11, battleType, int32)                              \
    X(12, createTime, timestamp)                          \
    X(13, poolMatchKind, PoolmatchKind)                   \
    X(14, avgRankPoint, int32)
RK_RECORD(PlayerGameResult, RK_RECORD_PLAYERGAMERESULT);

// One player's line in a room's result. Position 0 has no member.
#define RK_RECORD_PLAYERBATTLERESULT(X)                  \
    X(1, playerUID, int64)                               \
    X(2, pilotLevel, int32)                              \
    X(3, pilotMasterID, int32)                           \
    X(4, robotMasterID, int32)                           \
    X(5, team, int32)                                    \
    X(6, rank, int32)                                    \
    X(7, isAi, bool)                                     \
    X(8, battleStatisticInfo, PlayerBattleStatisticInfo)
RK_RECORD(PlayerBattleResult, RK_RECORD_PLAYERBATTLERESULT);

// The result lines of one team. Position 0 has no member.
#define RK_RECORD_TEAMGAMERESULT(X)                        \
    X(1, team, string)                                     \
    X(2, playerBattleResultList, list<PlayerBattleResult>)
RK_RECORD(TeamGameResult, RK_RECORD_TEAMGAMERESULT);

// The result of one room, grouped by team name. Position 0 has no member.
#define RK_RECORD_ROOMGAMERESULT(X)                      \
    X(1, roomName, string)                               \
    X(2, teamGameResultMap, map<string, TeamGameResult>)
RK_RECORD(RoomGameResult, RK_RECORD_ROOMGAMERESULT);

// One player's line of a match's battle log as the match server reports it.
#define RK_RECORD_PLAYERBATTLEHISTORY(X)                  \
    X(0, playerUID, int64)                                \
    X(1, rank, int32)                                     \
    X(2, confirmedRank, int32)                            \
    X(3, playerTag, string)                               \
    X(4, name, string)                                    \
    X(5, pilotMasterID, int32)                            \
    X(6, robotMasterID, int32)                            \
    X(7, team, int32)                                     \
    X(8, trophy, int32)                                   \
    X(9, pilotLevel, int32)                               \
    X(10, isAi, bool)                                     \
    X(11, frameMasterID, int32)                           \
    X(12, battleStatisticInfo, PlayerBattleStatisticInfo) \
    X(13, profileMasterID, int32)                         \
    X(14, totalTrophy, int32)                             \
    X(15, badgeMasterID, int32)
RK_RECORD(PlayerBattleHistory, RK_RECORD_PLAYERBATTLEHISTORY);

// One player's line in a battle log entry (accquireTrophy is spelled as on the wire).
#define RK_RECORD_UIPLAYERBATTLEHISTORY(X) \
    X(0, playerUID, int64)                 \
    X(1, rank, int32)                      \
    X(2, playerTag, string)                \
    X(3, name, string)                     \
    X(4, pilotMasterID, int32)             \
    X(5, robotMasterID, int32)             \
    X(6, team, int32)                      \
    X(7, trophy, int32)                    \
    X(8, accquireTrophy, int32)            \
    X(9, pilotLevel, int32)                \
    X(10, isAi, bool)                      \
    X(11, frameMasterID, int32)            \
    X(12, badgeMasterID, int32)
RK_RECORD(UIPlayerBattleHistory, RK_RECORD_UIPLAYERBATTLEHISTORY);

// One past match of the player's battle log; the players grouped by team number.
#define RK_RECORD_UITEAMBATTLEHISTORY(X)                                  \
    X(0, gameMode, int16)                                                 \
    X(1, regDate, timestamp)                                              \
    X(2, playerBattleHistoryMap, map<int32, list<UIPlayerBattleHistory>>) \
    X(3, gameKind, int32)
RK_RECORD(UITeamBattleHistory, RK_RECORD_UITEAMBATTLEHISTORY);
