#pragma once
// Game server and global server: the team requests (TS...) and their replies. The MsgType member
// names of the pairs up to 2000728 drop TS and change word order; from 2000740 on they repeat the
// class name. Eight replies carry nothing beyond errorCode and targetPacketUID.
#include "protocol/core/Protocol.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/SocialRecords.h"

namespace G2GL {

#define RK_G2GL_TSTEAMCREATEREQ(X) \
    X(2, memberInfo, TeamMemberInfo)
RK_MESSAGE(G2GL, TSTeamCreateReq, ITargetMsg, GtoGL_CreateTeamReq, RK_G2GL_TSTEAMCREATEREQ);

#define RK_G2GL_TSTEAMCREATERES(X) \
    X(3, teamInfo, TeamInfo)
RK_MESSAGE(G2GL, TSTeamCreateRes, ITargetResMsg, GtoGL_CreateTeamRes, RK_G2GL_TSTEAMCREATERES);

#define RK_G2GL_TSTEAMLEAVEREQ(X) \
    X(2, leavePlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamLeaveReq, ITargetMsg, GtoGL_LeaveTeamReq, RK_G2GL_TSTEAMLEAVEREQ);

RK_MESSAGE(G2GL, TSTeamLeaveRes, ITargetResMsg, GtoGL_LeaveTeamRes, RK_NO_FIELDS);

#define RK_G2GL_TSTEAMINVITEREQ(X) \
    X(2, invitePlayerUID, int64) \
    X(3, memberPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamInviteReq, ITargetMsg, GtoGL_InviteTeamReq, RK_G2GL_TSTEAMINVITEREQ);

RK_MESSAGE(G2GL, TSTeamInviteRes, ITargetResMsg, GtoGL_InviteTeamRes, RK_NO_FIELDS);

#define RK_G2GL_TSTEAMINVITEACCEPTREQ(X) \
    X(2, teamCode, string) \
    X(3, invitePlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamInviteAcceptReq, ITargetMsg, GtoGL_InviteTeamAcceptReq, RK_G2GL_TSTEAMINVITEACCEPTREQ);

#define RK_G2GL_TSTEAMINVITEACCEPTRES(X) \
    X(3, teamInfo, TeamInfo)
RK_MESSAGE(G2GL, TSTeamInviteAcceptRes, ITargetResMsg, GtoGL_InviteTeamAcceptRes, RK_G2GL_TSTEAMINVITEACCEPTRES);

#define RK_G2GL_TSTEAMINVITEREJECTREQ(X) \
    X(2, invitePlayerUID, int64) \
    X(3, teamCode, string)
RK_MESSAGE(G2GL, TSTeamInviteRejectReq, ITargetMsg, GtoGL_InviteTeamRejectReq, RK_G2GL_TSTEAMINVITEREJECTREQ);

RK_MESSAGE(G2GL, TSTeamInviteRejectRes, ITargetResMsg, GtoGL_InviteTeamRejectRes, RK_NO_FIELDS);

#define RK_G2GL_TSTEAMJOINREQUESTREQ(X) \
    X(2, candidateInfo, TeamMemberCandidateInfo) \
    X(3, teamCode, string) \
    X(4, recvPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamJoinRequestReq, ITargetMsg, GtoGL_JoinTeamRequestReq, RK_G2GL_TSTEAMJOINREQUESTREQ);

#define RK_G2GL_TSTEAMJOINREQUESTRES(X) \
    X(3, joinRequestInfo, TeamJoinRequestInfo)
RK_MESSAGE(G2GL, TSTeamJoinRequestRes, ITargetResMsg, GtoGL_JoinTeamRequestRes, RK_G2GL_TSTEAMJOINREQUESTRES);

#define RK_G2GL_TSTEAMJOINREQUESTACCEPTREQ(X) \
    X(2, acceptPlayerUID, int64) \
    X(3, leaderPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamJoinRequestAcceptReq, ITargetMsg, GtoGL_AcceptTeamJoinReq, RK_G2GL_TSTEAMJOINREQUESTACCEPTREQ);

RK_MESSAGE(G2GL, TSTeamJoinRequestAcceptRes, ITargetResMsg, GtoGL_AcceptTeamJoinRes, RK_NO_FIELDS);

#define RK_G2GL_TSTEAMJOINREQUESTREJECTREQ(X) \
    X(2, rejectPlayerUID, int64) \
    X(3, leaderPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamJoinRequestRejectReq, ITargetMsg, GtoGL_RejectTeamJoinReq, RK_G2GL_TSTEAMJOINREQUESTREJECTREQ);

#define RK_G2GL_TSTEAMJOINREQUESTREJECTRES(X) \
    X(3, rejectPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamJoinRequestRejectRes, ITargetResMsg, GtoGL_RejectTeamJoinRes, RK_G2GL_TSTEAMJOINREQUESTREJECTRES);

#define RK_G2GL_TSGETPLAYERTEAMINFOREQ(X) \
    X(2, playerUID, int64) \
    X(3, profileIconMasterID, int32)
RK_MESSAGE(G2GL, TSGetPlayerTeamInfoReq, ITargetMsg, GtoGL_GetPlayerTeamInfoReq, RK_G2GL_TSGETPLAYERTEAMINFOREQ);

#define RK_G2GL_TSGETPLAYERTEAMINFORES(X) \
    X(3, playerTeamInfo, PlayerTeamInfo)
RK_MESSAGE(G2GL, TSGetPlayerTeamInfoRes, ITargetResMsg, GtoGL_GetPlayerTeamInfoRes, RK_G2GL_TSGETPLAYERTEAMINFORES);

#define RK_G2GL_TSTEAMKICKREQ(X) \
    X(2, leaderPlayerUID, int64) \
    X(3, kickPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamKickReq, ITargetMsg, GtoGL_KickTeamReq, RK_G2GL_TSTEAMKICKREQ);

RK_MESSAGE(G2GL, TSTeamKickRes, ITargetResMsg, GtoGL_KickTeamRes, RK_NO_FIELDS);

#define RK_G2GL_TSTEAMMEMBERINFOREQ(X) \
    X(2, targetPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamMemberInfoReq, ITargetMsg, GtoGL_TSTeamMemberInfoReq, RK_G2GL_TSTEAMMEMBERINFOREQ);

#define RK_G2GL_TSTEAMMEMBERINFORES(X) \
    X(3, memberInfo, TeamMemberInfo)
RK_MESSAGE(G2GL, TSTeamMemberInfoRes, ITargetResMsg, GtoGL_TSTeamMemberInfoRes, RK_G2GL_TSTEAMMEMBERINFORES);

#define RK_G2GL_TSTEAMMEMBERCANDIDATEINFOREQ(X) \
    X(2, targetPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamMemberCandidateInfoReq, ITargetMsg, GtoGL_TSTeamMemberCandidateInfoReq, RK_G2GL_TSTEAMMEMBERCANDIDATEINFOREQ);

#define RK_G2GL_TSTEAMMEMBERCANDIDATEINFORES(X) \
    X(3, candidateInfo, TeamMemberCandidateInfo)
RK_MESSAGE(G2GL, TSTeamMemberCandidateInfoRes, ITargetResMsg, GtoGL_TSTeamMemberCandidateInfoRes, RK_G2GL_TSTEAMMEMBERCANDIDATEINFORES);

#define RK_G2GL_TSTEAMREADYSTATECHANGEREQ(X) \
    X(2, memberPlayerUID, int64) \
    X(3, isReady, bool)
RK_MESSAGE(G2GL, TSTeamReadyStateChangeReq, ITargetMsg, GtoGL_TSTeamReadyStateChangeReq, RK_G2GL_TSTEAMREADYSTATECHANGEREQ);

RK_MESSAGE(G2GL, TSTeamReadyStateChangeRes, ITargetResMsg, GtoGL_TSTeamReadyStateChangeRes, RK_NO_FIELDS);

#define RK_G2GL_TSTEAMJOINREQUESTCANCELREQ(X) \
    X(2, cancelTeamCode, string) \
    X(3, playerUID, int64)
RK_MESSAGE(G2GL, TSTeamJoinRequestCancelReq, ITargetMsg, GtoGL_TSTeamJoinRequestCancelReq, RK_G2GL_TSTEAMJOINREQUESTCANCELREQ);

RK_MESSAGE(G2GL, TSTeamJoinRequestCancelRes, ITargetResMsg, GtoGL_TSTeamJoinRequestCancelRes, RK_NO_FIELDS);

#define RK_G2GL_TSTEAMINVITEREQUESTCANCELREQ(X) \
    X(2, memberPlayerUID, int64) \
    X(3, cancelPlayerUID, int64)
RK_MESSAGE(G2GL, TSTeamInviteRequestCancelReq, ITargetMsg, GtoGL_TSTeamInviteRequestCancelReq, RK_G2GL_TSTEAMINVITEREQUESTCANCELREQ);

RK_MESSAGE(G2GL, TSTeamInviteRequestCancelRes, ITargetResMsg, GtoGL_TSTeamInviteRequestCancelRes, RK_NO_FIELDS);

#define RK_G2GL_TSGETMATCHCONDITIONINFOREQ(X) \
    X(2, leaderPlayerUID, int64)
RK_MESSAGE(G2GL, TSGetMatchConditionInfoReq, ITargetMsg, GtoGL_TSGetMatchConditionInfoReq, RK_G2GL_TSGETMATCHCONDITIONINFOREQ);

#define RK_G2GL_TSGETMATCHCONDITIONINFORES(X) \
    X(3, matchConditionInfoList, list<PoolmatchConditionInfo>)
RK_MESSAGE(G2GL, TSGetMatchConditionInfoRes, ITargetResMsg, GtoGL_TSGetMatchConditionInfoRes, RK_G2GL_TSGETMATCHCONDITIONINFORES);

}  // namespace G2GL
