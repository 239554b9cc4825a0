/*
 * Declares the party exchanges by handing RK_MESSAGE a namespace, class name, base, message id and
 * field list for each one. A field list is a macro that calls X once per field with its key,
 * member name and type, so RK_MESSAGE gets the list by name and can expand it with an X of its
 * own. Requests here derive from IMsg and number their fields from 1; replies derive from IResMsg
 * and number theirs from 2. A value present in both therefore sits at a different key in each.
 * Party.cpp defines RK_PROTO_FILING before including this header, and that order has to stay.
 */
#pragma once
// Party (team) requests and their replies: create, leave, kick, read the own party state,
// invite and answer invitations, ask to join and answer join requests, withdraw either, switch
// the ready state and set the two personal options. Several class names differ from their ids
// (TeamCreateReq carries CtoG_CreateTeamReq). The client always sends recvPlayerUID as 0.
#include "protocol/core/Protocol.h"
#include "protocol/records/SocialRecords.h"

namespace C2G {

// RK_NO_FIELDS takes the place of a field list, so the request is told apart by its id alone; the
// new party comes back in the reply.
RK_MESSAGE(C2G, TeamCreateReq, IMsg, CtoG_CreateTeamReq, RK_NO_FIELDS);

// Key 2 is the first one a reply lists. Key 1 is left out of every IResMsg list in this header, so
// a new reply field should not claim it.
#define RK_C2G_TEAMCREATERES(X)  \
    X(2, teamInfo, TeamInfo)
RK_MESSAGE(C2G, TeamCreateRes, IResMsg, CtoG_CreateTeamRes, RK_C2G_TEAMCREATERES);

// Leaving names the party by teamID, while the invitation and join messages below use teamCode.
// Both are strings, so passing one for the other would compile.
#define RK_C2G_TEAMLEAVEREQ(X)  \
    X(1, teamID, string)
RK_MESSAGE(C2G, TeamLeaveReq, IMsg, CtoG_LeaveTeamReq, RK_C2G_TEAMLEAVEREQ);

RK_MESSAGE(C2G, TeamLeaveRes, IResMsg, CtoG_LeaveTeamRes, RK_NO_FIELDS);

#define RK_C2G_TEAMKICKREQ(X)   \
    X(1, kickPlayerUID, int64)
RK_MESSAGE(C2G, TeamKickReq, IMsg, CtoG_KickTeamReq, RK_C2G_TEAMKICKREQ);

RK_MESSAGE(C2G, TeamKickRes, IResMsg, CtoG_KickTeamRes, RK_NO_FIELDS);

RK_MESSAGE(C2G, GetPlayerTeamInfoReq, IMsg, CtoG_GetPlayerTeamInfoReq, RK_NO_FIELDS);

// Carries a PlayerTeamInfo, not the TeamInfo that the create and invite-accept replies return, so
// the handlers cannot share one record type.
#define RK_C2G_GETPLAYERTEAMINFORES(X)    \
    X(2, playerTeamInfo, PlayerTeamInfo)
RK_MESSAGE(C2G, GetPlayerTeamInfoRes, IResMsg, CtoG_GetPlayerTeamInfoRes, RK_C2G_GETPLAYERTEAMINFORES);

#define RK_C2G_TEAMINVITEREQ(X)   \
    X(1, invitePlayerUID, int64)
RK_MESSAGE(C2G, TeamInviteReq, IMsg, CtoG_InviteTeamReq, RK_C2G_TEAMINVITEREQ);

RK_MESSAGE(C2G, TeamInviteRes, IResMsg, CtoG_InviteTeamRes, RK_NO_FIELDS);

#define RK_C2G_TEAMINVITEACCEPTREQ(X)  \
    X(1, teamCode, string)
RK_MESSAGE(C2G, TeamInviteAcceptReq, IMsg, CtoG_InviteTeamAcceptReq, RK_C2G_TEAMINVITEACCEPTREQ);

#define RK_C2G_TEAMINVITEACCEPTRES(X)  \
    X(2, teamInfo, TeamInfo)
RK_MESSAGE(C2G, TeamInviteAcceptRes, IResMsg, CtoG_InviteTeamAcceptRes, RK_C2G_TEAMINVITEACCEPTRES);

// Same single field as the accept request above: only the message id separates accepting from
// rejecting.
#define RK_C2G_TEAMINVITEREJECTREQ(X)  \
    X(1, teamCode, string)
RK_MESSAGE(C2G, TeamInviteRejectReq, IMsg, CtoG_InviteTeamRejectReq, RK_C2G_TEAMINVITEREJECTREQ);

RK_MESSAGE(C2G, TeamInviteRejectRes, IResMsg, CtoG_InviteTeamRejectRes, RK_NO_FIELDS);

// Withdraws an invitation by the player's UID, whereas withdrawing a join request further down
// goes by team code.
#define RK_C2G_TEAMINVITEREQUESTCANCELREQ(X)  \
    X(1, cancelPlayerUID, int64)
RK_MESSAGE(C2G, TeamInviteRequestCancelReq, IMsg, CtoG_TeamInviteRequestCancelReq, RK_C2G_TEAMINVITEREQUESTCANCELREQ);

RK_MESSAGE(C2G, TeamInviteRequestCancelRes, IResMsg, CtoG_TeamInviteRequestCancelRes, RK_NO_FIELDS);

// The two keys have different types, so their order matters: the team code is key 1 and the UID
// key 2, even though the UID carries no information from this client.
#define RK_C2G_TEAMJOINREQUESTREQ(X)  \
    X(1, teamCode, string)            \
    X(2, recvPlayerUID, int64)
RK_MESSAGE(C2G, TeamJoinRequestReq, IMsg, CtoG_JoinTeamRequestReq, RK_C2G_TEAMJOINREQUESTREQ);

#define RK_C2G_TEAMJOINREQUESTRES(X)            \
    X(2, joinRequestInfo, TeamJoinRequestInfo)
RK_MESSAGE(C2G, TeamJoinRequestRes, IResMsg, CtoG_JoinTeamRequestRes, RK_C2G_TEAMJOINREQUESTRES);

#define RK_C2G_TEAMJOINREQUESTACCEPTREQ(X)  \
    X(1, acceptPlayerUID, int64)
RK_MESSAGE(C2G, TeamJoinRequestAcceptReq, IMsg, CtoG_AcceptTeamJoinReq, RK_C2G_TEAMJOINREQUESTACCEPTREQ);

RK_MESSAGE(C2G, TeamJoinRequestAcceptRes, IResMsg, CtoG_AcceptTeamJoinRes, RK_NO_FIELDS);

// The UID member is named targetPlayerUID here and acceptPlayerUID in the accept request. Both are
// int64 at key 1, but code that fills them cannot use one member name for both.
#define RK_C2G_TEAMJOINREQUESTREJECTREQ(X)  \
    X(1, targetPlayerUID, int64)
RK_MESSAGE(C2G, TeamJoinRequestRejectReq, IMsg, CtoG_RejectTeamJoinReq, RK_C2G_TEAMJOINREQUESTREJECTREQ);

RK_MESSAGE(C2G, TeamJoinRequestRejectRes, IResMsg, CtoG_RejectTeamJoinRes, RK_NO_FIELDS);

#define RK_C2G_TEAMJOINREQUESTCANCELREQ(X)  \
    X(1, cancelTeamCode, string)
RK_MESSAGE(C2G, TeamJoinRequestCancelReq, IMsg, CtoG_TeamJoinRequestCancelReq, RK_C2G_TEAMJOINREQUESTCANCELREQ);

// The code that was key 1 in the request is key 2 here under the same member name, so the
// request's field list cannot be reused for the reply.
#define RK_C2G_TEAMJOINREQUESTCANCELRES(X)  \
    X(2, cancelTeamCode, string)
RK_MESSAGE(C2G, TeamJoinRequestCancelRes, IResMsg, CtoG_TeamJoinRequestCancelRes, RK_C2G_TEAMJOINREQUESTCANCELRES);

#define RK_C2G_TEAMREADYSTATECHANGEREQ(X)  \
    X(1, isReady, bool)
RK_MESSAGE(C2G, TeamReadyStateChangeReq, IMsg, CtoG_TeamReadyStateChangeReq, RK_C2G_TEAMREADYSTATECHANGEREQ);

RK_MESSAGE(C2G, TeamReadyStateChangeRes, IResMsg, CtoG_TeamReadyStateChangeRes, RK_NO_FIELDS);

#define RK_C2G_TEAMOPTIONCHANGEREQ(X)  \
    X(1, doNotDisturb, bool)           \
    X(2, isLookingForTeam, bool)
RK_MESSAGE(C2G, TeamOptionChangeReq, IMsg, CtoG_TeamOptionChangeReq, RK_C2G_TEAMOPTIONCHANGEREQ);

// The two flags move up by one against the request. Key 2 means isLookingForTeam in the request
// but doNotDisturb here, and since both are bool, reading with the wrong list would swap meanings
// without any type mismatch.
#define RK_C2G_TEAMOPTIONCHANGERES(X)  \
    X(2, doNotDisturb, bool)           \
    X(3, isLookingForTeam, bool)
RK_MESSAGE(C2G, TeamOptionChangeRes, IResMsg, CtoG_TeamOptionChangeRes, RK_C2G_TEAMOPTIONCHANGERES);

}  // namespace C2G
