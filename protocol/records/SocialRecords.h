#pragma once
// Friends, presence and parties (teams, named by their team code).
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/PayloadRecords.h"

// A friend's party state.
#define RK_RECORD_FRIENDTEAMINFO(X) \
    X(0, doNotDisturb, bool)        \
    X(1, isLookingForTeam, bool)    \
    X(2, teamCode, string)          \
    X(3, IsInGame, bool)
RK_RECORD(FriendTeamInfo, RK_RECORD_FRIENDTEAMINFO);

// One player as a friend list shows it (the member TeamInfo holds a FriendTeamInfo).
#define RK_RECORD_FRIENDPLAYERINFO(X) \
    X(0, PlayerUID, int64)            \
    X(1, TrophyCount, int32)          \
    X(2, ProfileIconMasterID, int32)  \
    X(3, PlayerName, string)          \
    X(4, PlayerTag, string)           \
    X(5, IsOnline, bool)              \
    X(6, TeamInfo, FriendTeamInfo)    \
    X(7, RegDate, timestamp)          \
    X(8, UpdDate, timestamp)          \
    X(9, StickerUrl, string)          \
    X(10, PatternUrl, string)
RK_RECORD(FriendPlayerInfo, RK_RECORD_FRIENDPLAYERINFO);

// One player as the profile screen shows it.
#define RK_RECORD_FRIENDPLAYERINFODETAIL(X)   \
    X(0, PlayerUID, int64)                    \
    X(1, TrophyCount, int32)                  \
    X(2, KillCount, int32)                    \
    X(3, FirstCount, int32)                   \
    X(4, ProfileIconMasterID, int32)          \
    X(5, FrameMasterID, int32)                \
    X(6, PlayerName, string)                  \
    X(7, PlayerTag, string)                   \
    X(8, PilotFullInfos, list<PilotFullInfo>) \
    X(9, IsOnline, bool)                      \
    X(10, TeamInfo, FriendTeamInfo)           \
    X(11, RegDate, timestamp)                 \
    X(12, UpdDate, timestamp)                 \
    X(13, LastRankSeasonMasterId, int32)      \
    X(14, LastRankSeasonPoint, int32)         \
    X(15, BadgeMasterID, int32)               \
    X(16, StickerUrl, string)                 \
    X(17, PatternUrl, string)                 \
    X(18, PatternFrameUrl, string)
RK_RECORD(FriendPlayerInfoDetail, RK_RECORD_FRIENDPLAYERINFODETAIL);

// The signed-in player's own presence settings.
#define RK_RECORD_PRESENCEDATA(X) \
    X(0, PlayerUID, int64)        \
    X(1, Location, LocationType)  \
    X(2, TeamCode, string)        \
    X(3, doNotDisturb, bool)      \
    X(4, isLookingForTeam, bool)
RK_RECORD(PresenceData, RK_RECORD_PRESENCEDATA);

// One member of a party.
#define RK_RECORD_TEAMMEMBERINFO(X)  \
    X(0, playerUID, int64)           \
    X(1, name, string)               \
    X(2, pilotInfo, PilotBaseInfo)   \
    X(3, frameMasterID, int32)       \
    X(4, profileIconMasterID, int32) \
    X(5, robotInfo, RobotInfo)       \
    X(6, isLeader, bool)             \
    X(7, isReady, bool)              \
    X(8, isOffline, bool)            \
    X(9, isInGame, bool)             \
    X(10, totalTrophyCount, int32)   \
    X(11, badgeMasterID, int32)      \
    X(12, stickerUrl, string)        \
    X(13, patternUrl, string)
RK_RECORD(TeamMemberInfo, RK_RECORD_TEAMMEMBERINFO);

// A player whom a party has invited, or who has asked to join one.
#define RK_RECORD_TEAMMEMBERCANDIDATEINFO(X) \
    X(0, playerUID, int64)                   \
    X(1, name, string)                       \
    X(2, profileIconMasterID, int32)         \
    X(3, totalTrophyCount, int32)            \
    X(4, stickerUrl, string)                 \
    X(5, patternUrl, string)
RK_RECORD(TeamMemberCandidateInfo, RK_RECORD_TEAMMEMBERCANDIDATEINFO);

// A party: its members and candidates keyed by playerUID.
#define RK_RECORD_TEAMINFO(X)                                             \
    X(0, teamCode, string)                                                \
    X(1, teamMembers, map<int64, TeamMemberInfo>)                         \
    X(2, receivedJoinRequestMembers, map<int64, TeamMemberCandidateInfo>) \
    X(3, invitedMemberCandidates, map<int64, TeamMemberCandidateInfo>)
RK_RECORD(TeamInfo, RK_RECORD_TEAMINFO);

// A join request the player has sent to a party (profileIconMasterID is 64-bit here).
#define RK_RECORD_TEAMJOINREQUESTINFO(X) \
    X(0, recvPlayerUID, int64)           \
    X(1, leaderName, string)             \
    X(2, profileIconMasterID, int64)     \
    X(3, teamCode, string)               \
    X(4, stickerUrl, string)             \
    X(5, patternUrl, string)
RK_RECORD(TeamJoinRequestInfo, RK_RECORD_TEAMJOINREQUESTINFO);

// One member of a party that has invited the player.
#define RK_RECORD_UIINVITEDTEAMMEMBERINFO(X) \
    X(0, playerUID, int64)                   \
    X(1, profileIconMasterID, int32)         \
    X(2, trophyCount, int32)                 \
    X(3, name, string)                       \
    X(4, isLeader, bool)                     \
    X(5, stickerUrl, string)                 \
    X(6, patternUrl, string)
RK_RECORD(UIInvitedTeamMemberInfo, RK_RECORD_UIINVITEDTEAMMEMBERINFO);

// An invitation the player has received.
#define RK_RECORD_UIINVITEDTEAMINFO(X)                  \
    X(0, teamCode, string)                              \
    X(1, memberInfoList, list<UIInvitedTeamMemberInfo>)
RK_RECORD(UIInvitedTeamInfo, RK_RECORD_UIINVITEDTEAMINFO);

// The player's whole party state, invitations and requests keyed by team code.
#define RK_RECORD_PLAYERTEAMINFO(X)                               \
    X(0, teamInfo, TeamInfo)                                      \
    X(1, receivedInvitedTeamList, map<string, UIInvitedTeamInfo>) \
    X(2, joinRequestedTeamList, map<string, TeamJoinRequestInfo>)
RK_RECORD(PlayerTeamInfo, RK_RECORD_PLAYERTEAMINFO);

// A party member's new pilot and robot. Position 0 has no member (piliotBaseInfo is spelled as on
// the wire).
#define RK_RECORD_TEAMMEMBERCHANGEUNITINFO(X) \
    X(1, memberPlayerUID, int64)              \
    X(2, piliotBaseInfo, PilotBaseInfo)       \
    X(3, robotInfo, RobotInfo)                \
    X(4, nftPilotInfo, C2G::PNftPilotInfo)
RK_RECORD(TeamMemberChangeUnitInfo, RK_RECORD_TEAMMEMBERCHANGEUNITINFO);

// One line of party chat.
#define RK_RECORD_TEAMCHATMSGINFO(X) \
    X(0, senderUID, int64)           \
    X(1, chatType, ChatType)         \
    X(2, message, string)            \
    X(3, emoticonMasterID, int32)    \
    X(4, quickChatKey, string)
RK_RECORD(TeamChatMsgInfo, RK_RECORD_TEAMCHATMSGINFO);
