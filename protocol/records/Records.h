/*
 * Gathers the record headers behind one include and names their record types in a single
 * compile-time list. The list is kept by hand: declaring a record with RK_RECORD does not add it
 * here, so a new record must also be entered under its header's heading, or walks over AllRecords
 * pass it by without an error. Plain helper structs such as RewardShare and MatchRewardSums are
 * not declared with RK_RECORD and stay out.
 */
#pragma once
// Every shared payload record: the root namespace's records and the client channel's C2G::P...
// records. Include this to use any of them; AllRecords lists each declared record once, for
// walks over the whole set (tests, inspection tools).
#include "protocol/records/AccountRecords.h"
#include "protocol/records/EventRecords.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/PayloadRecords.h"
#include "protocol/records/PlayerInfo.h"
#include "protocol/records/RankingRecords.h"
#include "protocol/records/RecordAccess.h"
#include "protocol/records/ResultRecords.h"
#include "protocol/records/RewardRecords.h"
#include "protocol/records/SocialRecords.h"

namespace rk::proto {

// Carries types only, so a walk needs no object of it: a template that matches RecordList<T...>
// gets the pack back and can expand it once per record.
template <typename... T>
struct RecordList {
    // Counts the types in the pack, not bytes: RecordList<PRankingPlayerInfo,
    // UITopPlayerInfo>::size is 2. A type entered twice would count twice, since nothing here
    // rejects duplicates.
    static constexpr std::size_t size = sizeof...(T);
};

using AllRecords = RecordList<
    // AccountRecords.h
    PilotBaseInfo, PilotPlayLogInfo, PilotFullInfo, RobotInfo, CurrencyInfo, SeasonInfo,
    PersonalSeasonInfo, ShopInfo, DailyShopRefreshInfo, PDunmothCurrencyInfo,
    PDailyEscapePenaltyInfo, MissionInfo,
    // PayloadRecords.h
    C2G::PRankGameResult, C2G::PRankGameSeasonInfo, C2G::PRankGameWeekMission,
    C2G::PConditionalShopInfo, C2G::PConditionalInAppPackageInfo, C2G::PExplorationPilot,
    C2G::PExplorationSlot, C2G::PNftPilotInfo,
    // EventRecords.h
    RakmEvent, PEventMissionActInfo, PEventMissionMetaInfo, PEventMissionMetaOnlyInfo,
    PProgressEventInfo,
    // SocialRecords.h
    FriendTeamInfo, FriendPlayerInfo, FriendPlayerInfoDetail, PresenceData, TeamMemberInfo,
    TeamMemberCandidateInfo, TeamInfo, TeamJoinRequestInfo, UIInvitedTeamMemberInfo,
    UIInvitedTeamInfo, PlayerTeamInfo, TeamMemberChangeUnitInfo, TeamChatMsgInfo,
    // RewardRecords.h
    PRewardDelta, PFinalRewardDeltaPerItem, CurrencyRewardResult, PilotEXPRewardResult,
    PilotTrophyRewardResult, PassPointRewardResult, PilotRewardResult, RobotRewardResult,
    SkinRewardResult, FrameRewardResult, EmoticonRewardResult, KillMarkerRewardResult,
    ProfileIconRewardResult, RewardResultGroup,
    // ResultRecords.h
    PlayerBattleStatisticInfo, PlayerGameResult, PlayerBattleResult, TeamGameResult,
    RoomGameResult, PlayerBattleHistory, UIPlayerBattleHistory, UITeamBattleHistory,
    // MatchRecords.h
    PlayerGameInfo, CompletedMatchInfo, ReconnectionInGameInfo, ReconnectionInfo, RoomSlotInfo,
    FriendlyRoomJoinInfo, FriendlyRoomPlayerResult, PoolmatchPlayerInfo, PoolmatchInfo,
    PoolmatchConditionInfo, MatchInfo, PWaitingQueueInfo, AITargetPosition,
    // RankingRecords.h
    PRankingPlayerInfo, UITopPlayerInfo,
    // PlayerInfo.h
    PlayerInfo>;

}  // namespace rk::proto
