#pragma once
// Game server and global server: the team signals. Plain IMsg signals; TSTeamCancelMatchmakingSig and
// TSTeamStartMatchmakingSig leave key 1 unused (nil on the wire, skipped when read) and carry
// leaderPlayerUID at key 2, while their ToMembers forms have targetPlayerUID at key 1.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/SocialRecords.h"

namespace G2GL {

#define RK_G2GL_TSTEAMLEAVESIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, leavePlayerUID, int64) \
    X(3, newLeaderUID, int64)
RK_MESSAGE(G2GL, TSTeamLeaveSig, IMsg, GtoGL_TSTeamLeaveSig, RK_G2GL_TSTEAMLEAVESIG);

#define RK_G2GL_TSTEAMKICKSIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, kickPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamKickSig, IMsg, GtoGL_TSTeamKickSig, RK_G2GL_TSTEAMKICKSIG);

#define RK_G2GL_TSTEAMINVITETOMEMBERSSIG(X) \
    X(1, teamCode, string) \
    X(2, targetPlayerUID, int64) \
    X(3, candidateInfo, TeamMemberCandidateInfo)
RK_MESSAGE(G2GL, TSTeamInviteToMembersSig, IMsg, GtoGL_TSTeamInviteToMembersSig, RK_G2GL_TSTEAMINVITETOMEMBERSSIG);

#define RK_G2GL_TSTEAMINVITEACCEPTSIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, teamMemberInfo, TeamMemberInfo)
RK_MESSAGE(G2GL, TSTeamInviteAcceptSig, IMsg, GtoGL_TSTeamInviteAcceptSig, RK_G2GL_TSTEAMINVITEACCEPTSIG);

#define RK_G2GL_TSTEAMINVITEREJECTSIG(X) \
    X(1, rejectPlayerUID, int64) \
    X(2, targetPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamInviteRejectSig, IMsg, GtoGL_TSTeamInviteRejectSig, RK_G2GL_TSTEAMINVITEREJECTSIG);

#define RK_G2GL_TSTEAMJOINREQUESTSIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, candidateInfo, TeamMemberCandidateInfo)
RK_MESSAGE(G2GL, TSTeamJoinRequestSig, IMsg, GtoGL_TSTeamJoinRequestSig, RK_G2GL_TSTEAMJOINREQUESTSIG);

#define RK_G2GL_TSTEAMJOINREQUESTACCEPTSIG(X) \
    X(1, teamInfo, TeamInfo) \
    X(2, targetPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamJoinRequestAcceptSig, IMsg, GtoGL_TSTeamJoinRequestAcceptSig, RK_G2GL_TSTEAMJOINREQUESTACCEPTSIG);

#define RK_G2GL_TSTEAMJOINREQUESTREJECTSIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, teamCode, string)
RK_MESSAGE(G2GL, TSTeamJoinRequestRejectSig, IMsg, GtoGL_TSTeamJoinRequestRejectSig, RK_G2GL_TSTEAMJOINREQUESTREJECTSIG);

#define RK_G2GL_TSTEAMJOINREQUESTACCEPTTOMEMBERSSIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, teamMemberInfo, TeamMemberInfo)
RK_MESSAGE(G2GL, TSTeamJoinRequestAcceptToMembersSig, IMsg, GtoGL_TSTeamJoinRequestAcceptToMembersSig, RK_G2GL_TSTEAMJOINREQUESTACCEPTTOMEMBERSSIG);

#define RK_G2GL_TSTEAMINVITESIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, teamInfo, UIInvitedTeamInfo)
RK_MESSAGE(G2GL, TSTeamInviteSig, IMsg, GtoGL_TSTeamInviteSig, RK_G2GL_TSTEAMINVITESIG);

#define RK_G2GL_TSTEAMMEMBERONOFFLINESIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, isOffline, bool) \
    X(3, memberPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamMemberOnOfflineSig, IMsg, GtoGL_TSTeamMemberOnOfflineSig, RK_G2GL_TSTEAMMEMBERONOFFLINESIG);

#define RK_G2GL_TSTEAMREADYSTATECHANGESIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, memberPlayerUID, int64) \
    X(3, isMemberReady, bool) \
    X(4, isTargetLeader, bool)
RK_MESSAGE(G2GL, TSTeamReadyStateChangeSig, IMsg, GtoGL_TSTeamReadyStateChangeSig, RK_G2GL_TSTEAMREADYSTATECHANGESIG);

#define RK_G2GL_TSTEAMMEMBERCHANGEUNITSIG(X) \
    X(1, changeUnitInfo, TeamMemberChangeUnitInfo)
RK_MESSAGE(G2GL, TSTeamMemberChangeUnitSig, IMsg, GtoGL_TSTeamMemberChangeUnitSig, RK_G2GL_TSTEAMMEMBERCHANGEUNITSIG);

#define RK_G2GL_TSTEAMMEMBERCHANGEUNITTOMEMBERSSIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, changeUnitInfo, TeamMemberChangeUnitInfo)
RK_MESSAGE(G2GL, TSTeamMemberChangeUnitToMembersSig, IMsg, GtoGL_TSTeamMemberChangeUnitToMembersSig, RK_G2GL_TSTEAMMEMBERCHANGEUNITTOMEMBERSSIG);

#define RK_G2GL_TSTEAMINVITEREQUESTCANCELTOMEMBERSSIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, cancelPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamInviteRequestCancelToMembersSig, IMsg, GtoGL_TSTeamInviteRequestCancelToMembersSig, RK_G2GL_TSTEAMINVITEREQUESTCANCELTOMEMBERSSIG);

#define RK_G2GL_TSTEAMOPTIONCHANGESIG(X) \
    X(1, playerUID, int64) \
    X(2, doNotDisturb, bool)
RK_MESSAGE(G2GL, TSTeamOptionChangeSig, IMsg, GtoGL_TSTeamOptionChangeSig, RK_G2GL_TSTEAMOPTIONCHANGESIG);

#define RK_G2GL_TSTEAMCHATMSGSIG(X) \
    X(1, chatMsgInfo, TeamChatMsgInfo)
RK_MESSAGE(G2GL, TSTeamChatMsgSig, IMsg, GtoGL_TSTeamChatMsgSig, RK_G2GL_TSTEAMCHATMSGSIG);

#define RK_G2GL_TSTEAMCHATMSGTOMEMBERSSIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, chatMsgInfo, TeamChatMsgInfo)
RK_MESSAGE(G2GL, TSTeamChatMsgToMembersSig, IMsg, GtoGL_TSTeamChatMsgToMembersSig, RK_G2GL_TSTEAMCHATMSGTOMEMBERSSIG);

#define RK_G2GL_TSTEAMCANCELMATCHMAKINGSIG(X) \
    X(2, leaderPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamCancelMatchmakingSig, IMsg, GtoGL_TSCancelMatchmakingSig, RK_G2GL_TSTEAMCANCELMATCHMAKINGSIG);

#define RK_G2GL_TSTEAMSTARTMATCHMAKINGSIG(X) \
    X(2, leaderPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamStartMatchmakingSig, IMsg, GtoGL_TSStartMatchmakingSig, RK_G2GL_TSTEAMSTARTMATCHMAKINGSIG);

#define RK_G2GL_TSTEAMSTARTMATCHMAKINGTOMEMBERSSIG(X) \
    X(1, targetPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamStartMatchmakingToMembersSig, IMsg, GtoGL_TSStartMatchmakingToMembersSig, RK_G2GL_TSTEAMSTARTMATCHMAKINGTOMEMBERSSIG);

#define RK_G2GL_TSTEAMCANCELMATCHMAKINGTOMEMBERSSIG(X) \
    X(1, targetPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamCancelMatchmakingToMembersSig, IMsg, GtoGL_TSCancelMatchmakingToMembersSig, RK_G2GL_TSTEAMCANCELMATCHMAKINGTOMEMBERSSIG);

#define RK_G2GL_TSTEAMMEMBERMOVETOLOBBYSIG(X) \
    X(1, targetPlayerUID, int64) \
    X(2, memberPlayerUID, int64) \
    X(3, pilotBaseInfo, PilotBaseInfo) \
    X(4, name, string) \
    X(5, totalTrophy, int32)
RK_MESSAGE(G2GL, TSTeamMemberMoveToLobbySig, IMsg, GtoGL_TSTeamMemberMoveToLobbySig, RK_G2GL_TSTEAMMEMBERMOVETOLOBBYSIG);

#define RK_G2GL_TSTEAMMEMBERGAMEENDSIG(X) \
    X(1, teamCode, string) \
    X(2, name, string) \
    X(3, pilotBaseInfo, PilotBaseInfo) \
    X(4, memberPlayerUID, int64) \
    X(5, totalTrophy, int32)
RK_MESSAGE(G2GL, TSTeamMemberGameEndSig, IMsg, GtoGL_TSTeamMemberGameEndSig, RK_G2GL_TSTEAMMEMBERGAMEENDSIG);

}  // namespace G2GL
