/*
 * Declares the party pushes through the same RK_MESSAGE scheme as the requests, with every list
 * starting at key 1 because none of them derives from IResMsg. Several pushes come in pairs that
 * describe one event with separate ids, and some pairs have identical fields, so a handler has to
 * go by the class or id and not by the payload. Payloads range from a full TeamInfo through a
 * single member record to a bare UID, and a receiver must already hold the party state to apply
 * the smaller ones. PartyPushes.cpp includes this header with RK_PROTO_FILING defined first.
 */
#pragma once
// Pushes that keep every member's party state in step: invitations, join requests, members who
// join, leave, are kicked, go on or off line, become ready, change units or come back from a
// match, and the leader's matchmaking. All derive from IMsg. TeamReadyStateChangeSig puts the
// flag before the member's UID, TeamMemberOnOfflineSig the UID before the flag.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"
#include "protocol/records/SocialRecords.h"

namespace C2G {

#define RK_C2G_TEAMINVITESIG(X)        \
    X(1, teamInfo, UIInvitedTeamInfo)
RK_MESSAGE(C2G, TeamInviteSig, IMsg, CtoG_TeamInviteSig, RK_C2G_TEAMINVITESIG);

// Uses the same candidate record as TeamJoinRequestSig, so an invited player and a player asking
// to join arrive in one shape under two ids.
#define RK_C2G_TEAMINVITETOMEMBERSSIG(X)          \
    X(1, candidateInfo, TeamMemberCandidateInfo)
RK_MESSAGE(C2G, TeamInviteToMembersSig, IMsg, CtoG_TeamInviteToMembersSig, RK_C2G_TEAMINVITETOMEMBERSSIG);

#define RK_C2G_TEAMINVITEACCEPTSIG(X)     \
    X(1, teamMemberInfo, TeamMemberInfo)
RK_MESSAGE(C2G, TeamInviteAcceptSig, IMsg, CtoG_TeamInviteAcceptSig, RK_C2G_TEAMINVITEACCEPTSIG);

// Field for field the same as TeamInviteAcceptSig. The id also inserts To before Teammate, which
// the class name omits, so a search by class name misses the id.
#define RK_C2G_TEAMINVITEACCEPTTEAMMATESIG(X)  \
    X(1, teamMemberInfo, TeamMemberInfo)
RK_MESSAGE(C2G, TeamInviteAcceptTeammateSig, IMsg, CtoG_TeamInviteAcceptToTeammateSig, RK_C2G_TEAMINVITEACCEPTTEAMMATESIG);

#define RK_C2G_TEAMINVITEREJECTSIG(X)  \
    X(1, rejectPlayerUID, int64)
RK_MESSAGE(C2G, TeamInviteRejectSig, IMsg, CtoG_TeamInviteRejectSig, RK_C2G_TEAMINVITEREJECTSIG);

// The UID is called receiverUID here but rejectPlayerUID in TeamInviteRejectSig, though both are
// int64 at key 1.
#define RK_C2G_TEAMINVITEREJECTTEAMMATESIG(X)  \
    X(1, receiverUID, int64)
RK_MESSAGE(C2G, TeamInviteRejectTeamMateSig, IMsg, CtoG_TeamInviteRejectToTeammateSig, RK_C2G_TEAMINVITEREJECTTEAMMATESIG);

#define RK_C2G_TEAMINVITEREQUESTCANCELSIG(X)  \
    X(1, cancelPlayerUID, int64)
RK_MESSAGE(C2G, TeamInviteRequestCancelSig, IMsg, CtoG_TeamInviteRequestCancelSig, RK_C2G_TEAMINVITEREQUESTCANCELSIG);

#define RK_C2G_TEAMJOINREQUESTSIG(X)              \
    X(1, candidateInfo, TeamMemberCandidateInfo)
RK_MESSAGE(C2G, TeamJoinRequestSig, IMsg, CtoG_TeamJoinRequestSig, RK_C2G_TEAMJOINREQUESTSIG);

// Carries the whole TeamInfo, while the ToMembers variant below carries one TeamMemberInfo, so the
// two need different handling: one supplies a complete party, the other a single entry.
#define RK_C2G_TEAMJOINREQUESTACCEPTSIG(X)  \
    X(1, teamInfo, TeamInfo)
RK_MESSAGE(C2G, TeamJoinRequestAcceptSig, IMsg, CtoG_TeamJoinRequestAcceptSig, RK_C2G_TEAMJOINREQUESTACCEPTSIG);

#define RK_C2G_TEAMJOINREQUESTACCEPTTOMEMBERSSIG(X)  \
    X(1, teamMemberInfo, TeamMemberInfo)
RK_MESSAGE(C2G, TeamJoinRequestAcceptToMembersSig, IMsg, CtoG_TeamJoinRequestAcceptToMembersSig, RK_C2G_TEAMJOINREQUESTACCEPTTOMEMBERSSIG);

// The team code comes first, which puts rejectPlayerUID at key 2; in TeamInviteRejectSig the
// member of the same name is at key 1.
#define RK_C2G_TEAMJOINREQUESTREJECTSIG(X)  \
    X(1, teamCode, string)                  \
    X(2, rejectPlayerUID, int64)
RK_MESSAGE(C2G, TeamJoinRequestRejectSig, IMsg, CtoG_TeamJoinRequestRejectSig, RK_C2G_TEAMJOINREQUESTREJECTSIG);

#define RK_C2G_TEAMLEAVESIG(X)   \
    X(1, leavePlayerUID, int64)  \
    X(2, newLeaderUID, int64)
RK_MESSAGE(C2G, TeamLeaveSig, IMsg, CtoG_TeamLeaveSig, RK_C2G_TEAMLEAVESIG);

// Repeats the fields of TeamLeaveSig under its own id. A field added to one list does not reach
// the other, since each is a separate macro.
#define RK_C2G_TEAMLEAVESELFSIG(X)  \
    X(1, leavePlayerUID, int64)     \
    X(2, newLeaderUID, int64)
RK_MESSAGE(C2G, TeamLeaveSelfSig, IMsg, CtoG_TeamLeaveSelfSig, RK_C2G_TEAMLEAVESELFSIG);

#define RK_C2G_TEAMKICKSIG(X)   \
    X(1, kickPlayerUID, int64)
RK_MESSAGE(C2G, TeamKickSig, IMsg, CtoG_TeamKickSig, RK_C2G_TEAMKICKSIG);

// The id for this class says MatchingStateChange where the class says ReadyStateChange, so logs or
// tables keyed by id show a different name than the code does.
#define RK_C2G_TEAMREADYSTATECHANGESIG(X)  \
    X(1, isReady, bool)                    \
    X(2, memberPlayerUID, int64)
RK_MESSAGE(C2G, TeamReadyStateChangeSig, IMsg, CtoG_TeamMatchingStateChangeSig, RK_C2G_TEAMREADYSTATECHANGESIG);

// The flag is true when the member is offline, so code that keeps an online flag has to invert it.
#define RK_C2G_TEAMMEMBERONOFFLINESIG(X)  \
    X(1, memberPlayerUID, int64)          \
    X(2, isOffline, bool)
RK_MESSAGE(C2G, TeamMemberOnOfflineSig, IMsg, CtoG_TeamOnOfflineSig, RK_C2G_TEAMMEMBERONOFFLINESIG);

#define RK_C2G_TEAMMEMBERCHANGEUNITSIG(X)           \
    X(1, changeUnitInfo, TeamMemberChangeUnitInfo)
RK_MESSAGE(C2G, TeamMemberChangeUnitSig, IMsg, CtoG_TeamMemberChangeUnitSig, RK_C2G_TEAMMEMBERCHANGEUNITSIG);

// Sends the member's pilot record, name and trophy total along with the UID, so these values can
// be refreshed without a further query. The total is int32, unlike the int64 UID.
#define RK_C2G_TEAMMEMBERMOVETOLOBBYSIG(X)  \
    X(1, memberPlayerUID, int64)            \
    X(2, pilotBaseInfo, PilotBaseInfo)      \
    X(3, name, string)                      \
    X(4, totalTrophy, int32)
RK_MESSAGE(C2G, TeamMemberMoveToLobbySig, IMsg, CtoG_TeamMemberMoveToLobbySig, RK_C2G_TEAMMEMBERMOVETOLOBBYSIG);

// Carries no fields, so the start of matchmaking is known from the id alone and any detail must
// come from party state already held.
RK_MESSAGE(C2G, TeamStartMatchmakingSig, IMsg, CtoG_TeamStartMatchmakingSig, RK_NO_FIELDS);

RK_MESSAGE(C2G, TeamCancelMatchmakingSig, IMsg, CtoG_TeamCancelMatchmakingSig, RK_NO_FIELDS);

}  // namespace C2G
