#pragma once
// One-to-one chat with a friend and chat inside the party. chatType selects which of message,
// emoticonMasterID and quickChatKey counts; the sender sees its own message only through the
// push that comes back.
#include "protocol/core/Protocol.h"
#include "protocol/records/SocialRecords.h"

namespace C2G {

#define RK_C2G_CHATFRIENDREQ(X)    \
    X(1, targetPlayerUID, int64)   \
    X(2, chatType, ChatType)       \
    X(3, message, string)          \
    X(4, emoticonMasterID, int32)  \
    X(5, quickChatKey, string)
RK_MESSAGE(C2G, ChatFriendReq, IMsg, CtoG_ChatFriendReq, RK_C2G_CHATFRIENDREQ);

RK_MESSAGE(C2G, ChatFriendRes, IResMsg, CtoG_ChatFriendRes, RK_NO_FIELDS);

#define RK_C2G_CHATFRIENDSIG(X)    \
    X(1, senderUID, int64)         \
    X(2, receiverUID, int64)       \
    X(3, chatType, ChatType)       \
    X(4, message, string)          \
    X(5, emoticonMasterID, int32)  \
    X(6, quickChatKey, string)
RK_MESSAGE(C2G, ChatFriendSig, IMsg, CtoG_ChatFriendSig, RK_C2G_CHATFRIENDSIG);

#define RK_C2G_CHATTEAMREQ(X)      \
    X(1, chatType, ChatType)       \
    X(2, message, string)          \
    X(3, emoticonMasterID, int32)  \
    X(4, quickChatKey, string)
RK_MESSAGE(C2G, ChatTeamReq, IMsg, CtoG_ChatTeamReq, RK_C2G_CHATTEAMREQ);

RK_MESSAGE(C2G, ChatTeamRes, IResMsg, CtoG_ChatTeamRes, RK_NO_FIELDS);

#define RK_C2G_CHATTEAMSIG(X)           \
    X(1, chatMsgInfo, TeamChatMsgInfo)
RK_MESSAGE(C2G, ChatTeamSig, IMsg, CtoG_ChatTeamSig, RK_C2G_CHATTEAMSIG);

}  // namespace C2G
