/*
 * Declares the selection, name and season messages, mostly as request and reply pairs that share a
 * subject but not a field list. A request numbers from key 1 and its reply from key 2, so the same
 * value moves up one place on the way back, and many values also change member name, such as
 * newName to changedName. Selection requests carry master ids, and the replies return the
 * selection in a separate member, which lets a caller take the result from the reply and not from
 * what it sent. Profile.cpp includes this header after defining RK_PROTO_FILING.
 */
#pragma once
// Profile and selection messages of the client channel: the selected pilot and robot (singly or
// as a pair), the profile icon, kill marker, poster frame and badge, the emoticon slots, the
// player name and the season queries. The season replies put the previous season at key 2 and
// the current one at key 3.
#include "protocol/core/Protocol.h"
#include "protocol/records/AccountRecords.h"

namespace C2G {

// The NFT key is a string next to the pilot id. The robot request below has no such member, so it
// belongs to the pilot half of a selection.
#define RK_C2G_SELECTPILOTREQ(X)  \
    X(1, pilotMasterID, int32)    \
    X(2, nftKeyId, string)
RK_MESSAGE(C2G, SelectPilotReq, IMsg, CtoG_SelectPilotReq, RK_C2G_SELECTPILOTREQ);

// nftKeyId keeps its name but moves from key 2 in the request to key 3, because the pilot id takes
// the first reply slot.
#define RK_C2G_SELECTPILOTRES(X)        \
    X(2, selectedPilotMasterID, int32)  \
    X(3, nftKeyId, string)
RK_MESSAGE(C2G, SelectPilotRes, IResMsg, CtoG_SelectPilotRes, RK_C2G_SELECTPILOTRES);

#define RK_C2G_SELECTROBOTREQ(X) \
    X(1, robotMasterID, int32)
RK_MESSAGE(C2G, SelectRobotReq, IMsg, CtoG_SelectRobotReq, RK_C2G_SELECTROBOTREQ);

#define RK_C2G_SELECTROBOTRES(X) \
    X(2, selectedRobotMasterID, int32)
RK_MESSAGE(C2G, SelectRobotRes, IResMsg, CtoG_SelectRobotRes, RK_C2G_SELECTROBOTRES);

// Not an extension of SelectPilotReq: key 2 is the robot id here and the NFT key there. Inserting
// the robot between the two pilot members pushes nftKeyId to key 3, so a decoder for one cannot
// read the other.
#define RK_C2G_COMPOSITESELECTREQ(X)  \
    X(1, pilotMasterID, int32)        \
    X(2, robotMasterID, int32)        \
    X(3, nftKeyId, string)
RK_MESSAGE(C2G, CompositeSelectReq, IMsg, CtoG_CompositeSelectReq, RK_C2G_COMPOSITESELECTREQ);

// With three values numbered from 2, the NFT key ends at key 4. Across the four pilot messages it
// is at keys 2, 3, 3 and 4.
#define RK_C2G_COMPOSITESELECTRES(X)    \
    X(2, selectedPilotMasterID, int32)  \
    X(3, selectedRobotMasterID, int32)  \
    X(4, nftKeyId, string)
RK_MESSAGE(C2G, CompositeSelectRes, IResMsg, CtoG_CompositeSelectRes, RK_C2G_COMPOSITESELECTRES);

#define RK_C2G_SELECTPROFILEICONREQ(X)  \
    X(1, profileIconMasterID, int32)
RK_MESSAGE(C2G, SelectProfileIconReq, IMsg, CtoG_SelectProfileIconReq, RK_C2G_SELECTPROFILEICONREQ);

// The member gains the prefix selected in the reply. The kill marker, frame and badge pairs below
// follow the same pattern, so a new cosmetic choice can copy it.
#define RK_C2G_SELECTPROFILEICONRES(X)        \
    X(2, selectedProfileIconMasterID, int32)
RK_MESSAGE(C2G, SelectProfileIconRes, IResMsg, CtoG_SelectProfileIconRes, RK_C2G_SELECTPROFILEICONRES);

#define RK_C2G_SELECTKILLMARKERREQ(X)  \
    X(1, killMarkerMasterID, int32)
RK_MESSAGE(C2G, SelectKillMarkerReq, IMsg, CtoG_SelectKillMarkerReq, RK_C2G_SELECTKILLMARKERREQ);

#define RK_C2G_SELECTKILLMARKERRES(X)        \
    X(2, selectedKillMarkerMasterID, int32)
RK_MESSAGE(C2G, SelectKillMarkerRes, IResMsg, CtoG_SelectKillMarkerRes, RK_C2G_SELECTKILLMARKERRES);

#define RK_C2G_SELECTFRAMEREQ(X)  \
    X(1, frameMasterID, int32)
RK_MESSAGE(C2G, SelectFrameReq, IMsg, CtoG_SelectFrameReq, RK_C2G_SELECTFRAMEREQ);

#define RK_C2G_SELECTFRAMERES(X)        \
    X(2, selectedFrameMasterID, int32)
RK_MESSAGE(C2G, SelectFrameRes, IResMsg, CtoG_SelectFrameRes, RK_C2G_SELECTFRAMERES);

#define RK_C2G_SELECTBADGEREQ(X)  \
    X(1, badgeMasterID, int32)
RK_MESSAGE(C2G, SelectBadgeReq, IMsg, CtoG_SelectBadgeReq, RK_C2G_SELECTBADGEREQ);

#define RK_C2G_SELECTBADGERES(X)        \
    X(2, selectedBadgeMasterID, int32)
RK_MESSAGE(C2G, SelectBadgeRes, IResMsg, CtoG_SelectBadgeRes, RK_C2G_SELECTBADGERES);

// The preprocessor does not treat angle brackets as grouping, so the comma inside map<int32,int32>
// splits the type: X receives four arguments here, 1, emoticons, map<int32 and int32>. Any X
// applied to these lists must therefore collect the type as a variadic tail.
#define RK_C2G_CHANGEEMOTICONSLOTREQ(X)  \
    X(1, emoticons, map<int32,int32>)
RK_MESSAGE(C2G, ChangeEmoticonSlotReq, IMsg, CtoG_ChangeEmoticonSlotReq, RK_C2G_CHANGEEMOTICONSLOTREQ);

// Returns a map of the same type as the request, so the reply can describe several slots at once
// instead of a single changed one.
#define RK_C2G_CHANGEEMOTICONSLOTRES(X)  \
    X(2, emoticons, map<int32,int32>)
RK_MESSAGE(C2G, ChangeEmoticonSlotRes, IResMsg, CtoG_ChangeEmoticonSlotRes, RK_C2G_CHANGEEMOTICONSLOTRES);

#define RK_C2G_CHANGENAMEREQ(X)  \
    X(1, newName, string)
RK_MESSAGE(C2G, ChangeNameReq, IMsg, CtoG_ChangeNameReq, RK_C2G_CHANGENAMEREQ);

// changedName is a separate member from the request's newName, so a caller should show the name
// from the reply and not the text it submitted.
#define RK_C2G_CHANGENAMERES(X)  \
    X(2, changedName, string)
RK_MESSAGE(C2G, ChangeNameRes, IResMsg, CtoG_ChangeNameRes, RK_C2G_CHANGENAMERES);

RK_MESSAGE(C2G, GetSeasonInfoReq, IMsg, CtoG_GetSeasonInfoReq, RK_NO_FIELDS);

// Both members are SeasonInfo, so exchanging their keys would still compile and decode while
// presenting the old season as the current one.
#define RK_C2G_GETSEASONINFORES(X)       \
    X(2, prevSeasonInfo, SeasonInfo)     \
    X(3, currentSeasonInfo, SeasonInfo)
RK_MESSAGE(C2G, GetSeasonInfoRes, IResMsg, CtoG_GetSeasonInfoRes, RK_C2G_GETSEASONINFORES);

RK_MESSAGE(C2G, GetPersonalSeasonInfoReq, IMsg, CtoG_GetPersonalSeasonInfoReq, RK_NO_FIELDS);

// Repeats the previous-then-current order with PersonalSeasonInfo records; the personal season is
// a different type from the one above and the two replies are not interchangeable.
#define RK_C2G_GETPERSONALSEASONINFORES(X)               \
    X(2, prevPersonalSeasonInfo, PersonalSeasonInfo)     \
    X(3, currentPersonalSeasonInfo, PersonalSeasonInfo)
RK_MESSAGE(C2G, GetPersonalSeasonInfoRes, IResMsg, CtoG_GetPersonalSeasonInfoRes, RK_C2G_GETPERSONALSEASONINFORES);

}  // namespace C2G
