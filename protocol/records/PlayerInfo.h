/*
 * Defines a single record as a list macro of position, member name and wire type, which RK_RECORD
 * then turns into the type. The record holds little structure of its own: it gathers records from
 * the included headers, singly or inside lists, maps and sets, so a change to one of those changes
 * this snapshot too. Plain ids of what the player has selected stand beside the collections of
 * pilots, robots, skins, frames and badges. Shop stock, season passes, events, missions and rank
 * progress follow the same pattern, with the refresh dates of the weekly and monthly shops kept as
 * separate members next to their stock.
 */
#pragma once
// The account snapshot of the login and reconnect replies.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/EventRecords.h"
#include "protocol/records/PayloadRecords.h"
#include "protocol/records/SocialRecords.h"

// The whole state of one account as the game server hands it over at login and reconnection: 56
// positions, every one with a member. Members that a nil on the wire leaves absent are read
// through OrDefault (RecordAccess.h).
#define RK_RECORD_PLAYERINFO(X)                                             \
    X(0, playerUID, int64)                                                  \
    X(1, playerActivated, bool)                                             \
    X(2, name, string)                                                      \
    X(3, playerTag, string)                                                 \
    X(4, tarvelResion, string)                                              \
    X(5, currencies, map<CurrencyType, CurrencyInfo>)                       \
    X(6, selectedPilotMasterID, int32)                                      \
    X(7, selectedRobotMasterID, int32)                                      \
    X(8, selectedProfileIconMasterID, int32)                                \
    X(9, selectedKillMarkerMasterID, int32)                                 \
    X(10, pilots, map<int32, PilotFullInfo>)                                \
    X(11, robots, map<int32, RobotInfo>)                                    \
    X(12, skinMasterIDs, set<int32>)                                        \
    X(13, frameMasterIDs, set<int32>)                                       \
    X(14, prevSeasonInfo, SeasonInfo)                                       \
    X(15, profileIconMasterIDs, set<int32>)                                 \
    X(16, KillMarkerMasterIDs, set<int32>)                                  \
    X(17, emoticonMasterIDs, map<int32, int32>)                             \
    X(18, currentSeasonInfo, SeasonInfo)                                    \
    X(19, totalTrophyRewardStep, int32)                                     \
    X(20, trophy, int32)                                                    \
    X(21, selectedFrameMasterID, int32)                                     \
    X(22, missionInfos, map<MissionType, list<MissionInfo>>)                \
    X(23, shopInfo, ShopInfo)                                               \
    X(24, dailyShopInfo, ShopInfo)                                          \
    X(25, events, list<RakmEvent>)                                          \
    X(26, presenceData, PresenceData)                                       \
    X(27, dailyShopRefreshInfo, DailyShopRefreshInfo)                       \
    X(28, eventMissionMetaInfo, list<PEventMissionMetaInfo>)                \
    X(29, conditionalShopInfos, list<C2G::PConditionalShopInfo>)            \
    X(30, weeklyShopInfo, ShopInfo)                                         \
    X(31, nextWeeklyRefreshDate, timestamp)                                 \
    X(32, progressEventInfos, list<PProgressEventInfo>)                     \
    X(33, shopProductBitGroup, map<int32, int64>)                           \
    X(34, onceRewardBit, int64)                                             \
    X(35, conditionalPackageInfos, list<C2G::PConditionalInAppPackageInfo>) \
    X(36, rankGameSeasonInfo, C2G::PRankGameSeasonInfo)                     \
    X(37, rankGameMissionInfos, list<C2G::PRankGameWeekMission>)            \
    X(38, badgeMasterIDs, set<int32>)                                       \
    X(39, selectedBadgeMasterID, int32)                                     \
    X(40, nftPilots, list<C2G::PNftPilotInfo>)                              \
    X(41, selectedNftPilotKeyId, string)                                    \
    X(42, dunmothId, string)                                                \
    X(43, dunmothCurrencyInfo, PDunmothCurrencyInfo)                        \
    X(44, dailyEscapePenaltyInfo, PDailyEscapePenaltyInfo)                  \
    X(45, explorationSlots, list<C2G::PExplorationSlot>)                    \
    X(46, rewardedNftOwnershipEventIds, set<int32>)                         \
    X(47, selectedStickerUrl, string)                                       \
    X(48, selectedPatternUrl, string)                                       \
    X(49, selectedPatternFrameUrl, string)                                  \
    X(50, monthlyShopInfo, ShopInfo)                                        \
    X(51, nextMonthlyRefreshDate, timestamp)                                \
    X(52, prevPersonalSeasonInfo, PersonalSeasonInfo)                       \
    X(53, currentPersonalSeasonInfo, PersonalSeasonInfo)                    \
    X(54, adsShopInfo, ShopInfo)                                            \
    X(55, vexoEmail, string)
// Several members share a type and differ only by position and name: ShopInfo stands at 23, 24,
// 30, 50 and 54, SeasonInfo at 14 and 18, PersonalSeasonInfo at 52 and 53. A mix-up between them
// still has matching types, so check the position when editing. An entry in pilots or robots is no
// proof of ownership: a pilot with Level 0 and EXP 30 is not owned and has 30 pieces collected.
// selectedNftPilotKeyId corresponds to nftId in nftPilots, not to a pilot master id. The C2G
// records need their qualifier because this record is declared outside that namespace.
RK_RECORD(PlayerInfo, RK_RECORD_PLAYERINFO);
