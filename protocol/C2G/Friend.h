/*
 * Declares the friend messages as request and reply pairs plus three alerts, each a field list
 * bound by RK_MESSAGE to a base class and an id. Requests and alerts build on IMsg and number
 * their fields from 1; replies number theirs from 2. Replies that return several players share one
 * list layout, so it is the message class, not the payload, that tells friends from received
 * requests, recommendations or search hits. The replies that only confirm an action use
 * RK_NO_FIELDS and add nothing to their base.
 */
#pragma once
// Friend list messages: asking, accepting, declining and removing friendships; the friend list,
// received requests, recommendations, one friend's entry and a player's profile; search by name
// or tag; the friends' online refresh (ids of the game-server-to-API block, reply base
// IAPIResMsg with the IResMsg keys); and the alerts when another player acts.
#include "protocol/core/Protocol.h"
#include "protocol/records/SocialRecords.h"

namespace C2G {

// Accept, reject and delete repeat this layout: the player at 1, the other player at 2. Both are
// int64, so swapped values still compile and serialise; only the order of assignment keeps the
// roles apart.
#define RK_C2G_REQUESTFRIENDREQ(X)  \
    X(1, playerUID, int64)          \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(C2G, RequestFriendReq, IMsg, CtoG_RequestFriendReq, RK_C2G_REQUESTFRIENDREQ);

// The reply adds no uid of its own, so a caller that needs to know which friend was meant has to
// remember it from the request.
RK_MESSAGE(C2G, RequestFriendRes, IResMsg, CtoG_RequestFriendRes, RK_NO_FIELDS);

#define RK_C2G_ACCEPTFRIENDREQ(X)  \
    X(1, playerUID, int64)         \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(C2G, AcceptFriendReq, IMsg, CtoG_AcceptFriendReq, RK_C2G_ACCEPTFRIENDREQ);

RK_MESSAGE(C2G, AcceptFriendRes, IResMsg, CtoG_AcceptFriendRes, RK_NO_FIELDS);

#define RK_C2G_REJECTFRIENDREQ(X)  \
    X(1, playerUID, int64)         \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(C2G, RejectFriendReq, IMsg, CtoG_RejectFriendReq, RK_C2G_REJECTFRIENDREQ);

RK_MESSAGE(C2G, RejectFriendRes, IResMsg, CtoG_RejectFriendRes, RK_NO_FIELDS);

#define RK_C2G_DELETEFRIENDREQ(X)  \
    X(1, playerUID, int64)         \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(C2G, DeleteFriendReq, IMsg, CtoG_DeleteFriendReq, RK_C2G_DELETEFRIENDREQ);

RK_MESSAGE(C2G, DeleteFriendRes, IResMsg, CtoG_DeleteFriendRes, RK_NO_FIELDS);

#define RK_C2G_GETFRIENDINFOLISTREQ(X)  \
    X(1, playerUID, int64)
RK_MESSAGE(C2G, GetFriendInfoListReq, IMsg, CtoG_GetFriendInfoListReq, RK_C2G_GETFRIENDINFOLISTREQ);

// Position 2 holds the same list type in the friend, request, recommendation, search and
// online-refresh replies. A change to FriendPlayerInfo therefore reaches all five at once.
#define RK_C2G_GETFRIENDINFOLISTRES(X)               \
    X(2, FriendPlayerInfos, list<FriendPlayerInfo>)
RK_MESSAGE(C2G, GetFriendInfoListRes, IResMsg, CtoG_GetFriendInfoListRes, RK_C2G_GETFRIENDINFOLISTRES);

#define RK_C2G_GETFRIENDREQUESTLISTREQ(X)  \
    X(1, playerUID, int64)
RK_MESSAGE(C2G, GetFriendRequestListReq, IMsg, CtoG_GetFriendRequestListReq, RK_C2G_GETFRIENDREQUESTLISTREQ);

#define RK_C2G_GETFRIENDREQUESTLISTRES(X)            \
    X(2, FriendPlayerInfos, list<FriendPlayerInfo>)
RK_MESSAGE(C2G, GetFriendRequestListRes, IResMsg, CtoG_GetFriendRequestListRes, RK_C2G_GETFRIENDREQUESTLISTRES);

#define RK_C2G_GETFRIENDRECOMMENDLISTREQ(X)  \
    X(1, playerUID, int64)
RK_MESSAGE(C2G, GetFriendRecommendListReq, IMsg, CtoG_GetFriendRecommendListReq, RK_C2G_GETFRIENDRECOMMENDLISTREQ);

#define RK_C2G_GETFRIENDRECOMMENDLISTRES(X)          \
    X(2, FriendPlayerInfos, list<FriendPlayerInfo>)
RK_MESSAGE(C2G, GetFriendRecommendListRes, IResMsg, CtoG_GetFriendRecommendListRes, RK_C2G_GETFRIENDRECOMMENDLISTRES);

// Same two positions as the detail request further down; the message id alone decides whether the
// short or the detailed record is wanted.
#define RK_C2G_GETFRIENDINFOREQ(X)  \
    X(1, playerUID, int64)          \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(C2G, GetFriendInfoReq, IMsg, CtoG_GetFriendInfoReq, RK_C2G_GETFRIENDINFOREQ);

// A single record, not a list as in GetFriendInfoListRes, even though both stand at position 2.
// The member name is also spelled with a lower-case p in "player", here and in the detail reply.
#define RK_C2G_GETFRIENDINFORES(X)            \
    X(2, friendplayerInfo, FriendPlayerInfo)
RK_MESSAGE(C2G, GetFriendInfoRes, IResMsg, CtoG_GetFriendInfoRes, RK_C2G_GETFRIENDINFORES);

#define RK_C2G_GETFRIENDINFODETAILREQ(X)  \
    X(1, playerUID, int64)                \
    X(2, friendPlayerUID, int64)
RK_MESSAGE(C2G, GetFriendInfoDetailReq, IMsg, CtoG_GetFriendInfoDetailReq, RK_C2G_GETFRIENDINFODETAILREQ);

// Shares position and member name with GetFriendInfoRes but holds FriendPlayerInfoDetail, so code
// handling one reply cannot be reused for the other without changing the record type.
#define RK_C2G_GETFRIENDINFODETAILRES(X)            \
    X(2, friendplayerInfo, FriendPlayerInfoDetail)
RK_MESSAGE(C2G, GetFriendInfoDetailRes, IResMsg, CtoG_GetFriendInfoDetailRes, RK_C2G_GETFRIENDINFODETAILRES);

// SearchName and PlayerTag have separate positions, 3 and 4, so both strings have a place in the
// message whatever SearchType says. Members here start with a capital: PlayerUID, not the
// playerUID of the requests above.
#define RK_C2G_SEARCHFRIENDREQ(X)       \
    X(1, PlayerUID, int64)              \
    X(2, SearchType, FriendSearchType)  \
    X(3, SearchName, string)            \
    X(4, PlayerTag, string)
RK_MESSAGE(C2G, SearchFriendReq, IMsg, CtoG_SearchFriendReq, RK_C2G_SEARCHFRIENDREQ);

#define RK_C2G_SEARCHFRIENDRES(X)                    \
    X(2, FriendPlayerInfos, list<FriendPlayerInfo>)
RK_MESSAGE(C2G, SearchFriendRes, IResMsg, CtoG_SearchFriendRes, RK_C2G_SEARCHFRIENDRES);

// Two further uids stand in fixed members rather than a list, so one message names exactly two
// besides PlayerUID.
#define RK_C2G_ADDFRIENDRECOMMENDREQ(X)  \
    X(1, PlayerUID, int64)               \
    X(2, Player1UID, int64)              \
    X(3, Player2UID, int64)
RK_MESSAGE(C2G, AddFriendRecommendReq, IMsg, CtoG_AddFriendRecommendReq, RK_C2G_ADDFRIENDRECOMMENDREQ);

RK_MESSAGE(C2G, AddFriendRecommendRes, IResMsg, CtoG_AddFriendRecommendRes, RK_NO_FIELDS);

#define RK_C2G_REFRESHFRIENDONOFFLINEREQ(X)  \
    X(1, playerUID, int64)
RK_MESSAGE(C2G, RefreshFriendOnOfflineReq, IMsg, GtoA_RefreshFriendOnOfflineReq, RK_C2G_REFRESHFRIENDONOFFLINEREQ);

// The base differs from the other replies, yet the list still begins at 2 because IAPIResMsg uses
// the same keys as IResMsg.
#define RK_C2G_REFRESHFRIENDONOFFLINERES(X)          \
    X(2, FriendPlayerInfos, list<FriendPlayerInfo>)
RK_MESSAGE(C2G, RefreshFriendOnOfflineRes, IAPIResMsg, GtoA_RefreshFriendOnOfflineRes, RK_C2G_REFRESHFRIENDONOFFLINERES);

// The three alerts share this layout, sender at 1 and receiver at 2, and differ only in class and
// id. A handler has to go by the message type to tell a request from an acceptance or a deletion.
#define RK_C2G_ALERTFRIENDREQUESTSIG(X)  \
    X(1, senderUID, int64)               \
    X(2, receiverUID, int64)
RK_MESSAGE(C2G, AlertFriendRequestSig, IMsg, GtoC_AlertFriendRequestSig, RK_C2G_ALERTFRIENDREQUESTSIG);

#define RK_C2G_ALERTFRIENDACCEPTSIG(X)  \
    X(1, senderUID, int64)              \
    X(2, receiverUID, int64)
RK_MESSAGE(C2G, AlertFriendAcceptSig, IMsg, GtoC_AlertFriendAcceptSig, RK_C2G_ALERTFRIENDACCEPTSIG);

#define RK_C2G_ALERTFRIENDDELETESIG(X)  \
    X(1, senderUID, int64)              \
    X(2, receiverUID, int64)
RK_MESSAGE(C2G, AlertFriendDeleteSig, IMsg, GtoC_AlertFriendDeleteSig, RK_C2G_ALERTFRIENDDELETESIG);

}  // namespace C2G
