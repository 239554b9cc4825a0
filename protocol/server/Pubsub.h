/*
 * Declares each bus message as a field list X(key, name, type) that RK_PUBSUB_MESSAGE turns into a
 * class in namespace Pubsub tied to one PubsubMsgType member. On the wire a message is an array
 * whose positions are the keys, with the type at position 0, so a key or type is a contract
 * between sender and receiver. Decoding skips surplus positions and leaves members not reached at
 * their constructor values, so a new member belongs after the last key. A new class must also join
 * RK_PUBSUB_MESSAGES at the end, because walks such as the credential check see only the names
 * listed there.
 */
#pragma once
// The messages of the servers' publish/subscribe bus. They derive from IPubsubMsg, not IMsg: key 0 holds
// a PubsubMsgType that decoding stores (the object carries the sender's value), and the socket
// registry never files them. FriendRequestMsg and FriendDeleteMsg share one layout; only key 0
// tells them apart.
#include "protocol/core/Protocol.h"
#include "protocol/records/MatchRecords.h"
#include "protocol/records/RankingRecords.h"
#include "protocol/records/ResultRecords.h"
#include "protocol/records/SocialRecords.h"

namespace Pubsub {

// A fresh instance encodes as 97 01 00 00 00 A0 00 A0: seven elements, type 1, and both strings
// empty rather than nil.
#define RK_PUBSUB_CHATFRIENDMSG(X) \
    X(1, senderUID, int64) \
    X(2, receiverUID, int64) \
    X(3, chatType, ChatType) \
    X(4, message, string) \
    X(5, emoticonMasterID, int32) \
    X(6, quickChatKey, string)
// The third argument is the PubsubMsgType member, whose spelling is independent of the class name;
// FriendAcceptMsg, for instance, is tied to FriendAccepted.
RK_PUBSUB_MESSAGE(Pubsub, ChatFriendMsg, ChatFriend, RK_PUBSUB_CHATFRIENDMSG);

// Sender 1 and receiver 2 give 93 02 01 02 here and 93 04 01 02 for FriendDeleteMsg. Decoding does
// not compare key 0 with the class, so a delete read as a request succeeds and keeps type 4;
// choose the class from key 0 first.
#define RK_PUBSUB_FRIENDREQUESTMSG(X) \
    X(1, senderUID, int64) \
    X(2, receiverUID, int64)
RK_PUBSUB_MESSAGE(Pubsub, FriendRequestMsg, FriendRequest, RK_PUBSUB_FRIENDREQUESTMSG);

// A fresh instance writes SenderPlayerInfo as a nested array, not nil.
#define RK_PUBSUB_FRIENDACCEPTMSG(X) \
    X(1, senderUID, int64) \
    X(2, receiverUID, int64) \
    X(3, SenderPlayerInfo, FriendPlayerInfo)
RK_PUBSUB_MESSAGE(Pubsub, FriendAcceptMsg, FriendAccepted, RK_PUBSUB_FRIENDACCEPTMSG);

#define RK_PUBSUB_FRIENDDELETEMSG(X) \
    X(1, senderUID, int64) \
    X(2, receiverUID, int64)
RK_PUBSUB_MESSAGE(Pubsub, FriendDeleteMsg, FriendDeleted, RK_PUBSUB_FRIENDDELETEMSG);

// The friendly-room messages from here to SetUpRoomAISettingMsg put the target list at key 1, but
// what follows varies: playerUID is key 3 here and key 2 in LeaveFriendlyRoomMsg.
#define RK_PUBSUB_READYFRIENDLYROOMMSG(X) \
    X(1, targetPlayerUIDList, list<int64>) \
    X(2, isReady, bool) \
    X(3, playerUID, int64)
RK_PUBSUB_MESSAGE(Pubsub, ReadyFriendlyRoomMsg, FriendlyRoomReady, RK_PUBSUB_READYFRIENDLYROOMMSG);

#define RK_PUBSUB_JOINFRIENDLYROOMMSG(X) \
    X(1, targetPlayerUIDList, list<int64>) \
    X(2, slotInfo, RoomSlotInfo) \
    X(3, roomSlotType, RoomSlotType)
RK_PUBSUB_MESSAGE(Pubsub, JoinFriendlyRoomMsg, FriendlyRoomJoin, RK_PUBSUB_JOINFRIENDLYROOMMSG);

#define RK_PUBSUB_LEAVEFRIENDLYROOMMSG(X) \
    X(1, targetPlayerUIDList, list<int64>) \
    X(2, playerUID, int64) \
    X(3, leaderPlayerUID, int64)
RK_PUBSUB_MESSAGE(Pubsub, LeaveFriendlyRoomMsg, FriendlyRoomLeave, RK_PUBSUB_LEAVEFRIENDLYROOMMSG);

// roomSlotType is key 4 here but key 3 in JoinFriendlyRoomMsg, because slotIndex comes before it.
#define RK_PUBSUB_MOVEFRIENDLYROOMSLOTMSG(X) \
    X(1, targetPlayerUIDList, list<int64>) \
    X(2, playerUID, int64) \
    X(3, slotIndex, int32) \
    X(4, roomSlotType, RoomSlotType)
RK_PUBSUB_MESSAGE(Pubsub, MoveFriendlyRoomSlotMsg, FriendlyRoomMoveSlot, RK_PUBSUB_MOVEFRIENDLYROOMSLOTMSG);

// pilotLevel comes before robotMasterID, the reverse of M2A's APIRoomSlotInfoRes. Both are int32,
// so swapping them would still decode and merely exchange the values.
#define RK_PUBSUB_CHANGEFRIENDLYROOMUNITMSG(X) \
    X(1, targetPlayerUIDList, list<int64>) \
    X(2, playerUID, int64) \
    X(3, pilotMasterID, int32) \
    X(4, pilotLevel, int32) \
    X(5, robotMasterID, int32) \
    X(6, pilotSkinMasterID, int32) \
    X(7, robotSkinMasterID, int32) \
    X(8, ascensionLevel, int32) \
    X(9, isNft, bool)
RK_PUBSUB_MESSAGE(Pubsub, ChangeFriendlyRoomUnitMsg, FriendlyRoomChangeUnit, RK_PUBSUB_CHANGEFRIENDLYROOMUNITMSG);

#define RK_PUBSUB_BANISHROOMPLAYERMSG(X) \
    X(1, targetPlayerUIDList, list<int64>) \
    X(2, banishPlayerUID, int64)
RK_PUBSUB_MESSAGE(Pubsub, BanishRoomPlayerMsg, FriendlyRoomPlayerBanish, RK_PUBSUB_BANISHROOMPLAYERMSG);

#define RK_PUBSUB_BANISHWAITINGSLOTPLAYERSMSG(X) \
    X(1, targetPlayerUIDList, list<int64>)
RK_PUBSUB_MESSAGE(Pubsub, BanishWaitingSlotPlayersMsg, FriendlyRoomWaitingSlotPlayersBanish, RK_PUBSUB_BANISHWAITINGSLOTPLAYERSMSG);

#define RK_PUBSUB_OFFLINEROOMPLAYERMSG(X) \
    X(1, targetPlayerUIDList, list<int64>) \
    X(2, playerUID, int64)
RK_PUBSUB_MESSAGE(Pubsub, OfflineRoomPlayerMsg, FriendlyRoomOfflinePlayer, RK_PUBSUB_OFFLINEROOMPLAYERMSG);

// Bools and integers are interleaved, so inserting a member midway puts an integer where an older
// reader expects a bool, and decoding refuses the body.
#define RK_PUBSUB_SETUPROOMAISETTINGMSG(X) \
    X(1, targetPlayerUIDList, list<int64>) \
    X(2, playWithAI, bool) \
    X(3, aiDifficulty, int32) \
    X(4, ruleSetTid, int32) \
    X(5, isFixedLevel, bool) \
    X(6, mapTid, int32) \
    X(7, isObserverMode, bool) \
    X(8, battleType, int32) \
    X(9, enablePowerStone, bool) \
    X(10, isEnableAscensionLevel, bool)
RK_PUBSUB_MESSAGE(Pubsub, SetUpRoomAISettingMsg, FriendlyRoomSetUpAISetting, RK_PUBSUB_SETUPROOMAISETTINGMSG);

// A body that is only nil (C0) decodes to no message at all, not to a KickPlayerMsg with default
// members.
#define RK_PUBSUB_KICKPLAYERMSG(X) \
    X(1, senderNodeID, int32) \
    X(2, playerUID, int64) \
    X(3, reason, DisconnectReason) \
    X(4, kickType, EKickType)
RK_PUBSUB_MESSAGE(Pubsub, KickPlayerMsg, KickPlayer, RK_PUBSUB_KICKPLAYERMSG);

// With no fields the body is the type alone, 91 0F. A longer array such as 92 0F 05 is still
// accepted and its extra element dropped.
RK_PUBSUB_MESSAGE(Pubsub, SyncSeasonChangeMsg, SyncSeasonChange, RK_NO_FIELDS);

RK_PUBSUB_MESSAGE(Pubsub, SyncDailyRefreshMsg, SyncDailyRefresh, RK_NO_FIELDS);

// One code "AB" encodes as 92 11 91 A2 41 42; a number inside the list makes the whole body fail
// to decode.
#define RK_PUBSUB_TEAMGAMESTARTMSG(X) \
    X(1, teamCodeList, list<string>)
RK_PUBSUB_MESSAGE(Pubsub, TeamGameStartMsg, TeamStartGameMsg, RK_PUBSUB_TEAMGAMESTARTMSG);

// EMatchType is the member's name and PoolmatchType its type. Its fresh value 0 names no enum
// member, so an unset field is not a valid match type.
#define RK_PUBSUB_PUBSUBWAITINGCOMPLETEMSG(X) \
    X(1, EMatchType, PoolmatchType) \
    X(2, WaitingPlayerUIDList, list<int64>)
RK_PUBSUB_MESSAGE(Pubsub, PubSubWaitingCompleteMsg, PubsubWaitingCompleteMsg, RK_PUBSUB_PUBSUBWAITINGCOMPLETEMSG);

#define RK_PUBSUB_PUBSUBFAILPOOLMATCHINGMSG(X) \
    X(1, playerIdList, list<int64>)
RK_PUBSUB_MESSAGE(Pubsub, PubSubFailPoolMatchingMsg, PubSubFailPoolMatchingMsg, RK_PUBSUB_PUBSUBFAILPOOLMATCHINGMSG);

// A sender may put nil at key 1, which leaves completedMatchInfo absent and is written back as
// nil, so readers must allow for a missing record. mapID is int64 here, unlike the int32 mapTid of
// SetUpRoomAISettingMsg.
#define RK_PUBSUB_PUBSUBCOMPLETEMATCHMAKINGSIG(X) \
    X(1, completedMatchInfo, CompletedMatchInfo) \
    X(2, roomID, int64) \
    X(3, mapID, int64) \
    X(4, seed, int32) \
    X(5, gameMode, int32) \
    X(6, matchServerID, int32) \
    X(7, poolMatchKind, PoolmatchKind) \
    X(8, tarvelFixedRegion, string) \
    X(9, gameModeTid, int32)
RK_PUBSUB_MESSAGE(Pubsub, PubSubCompleteMatchmakingSig, PubSubCompleteMatchmakingSig, RK_PUBSUB_PUBSUBCOMPLETEMATCHMAKINGSIG);

#define RK_PUBSUB_PUBSUBRESTARTMATCHMAKINGSIG(X) \
    X(1, playerUIDList, list<int64>) \
    X(2, battleType, int32) \
    X(3, modeMatchCondition, int32) \
    X(4, regionCode, RegionCode)
RK_PUBSUB_MESSAGE(Pubsub, PubSubRestartMatchmakingSig, PubSubRestartMatchmakingSig, RK_PUBSUB_PUBSUBRESTARTMATCHMAKINGSIG);

#define RK_PUBSUB_PUBSUBENDGAMEPLAYERSIG(X) \
    X(1, playerGameResultList, list<PlayerGameResult>) \
    X(2, roomType, RoomType)
RK_PUBSUB_MESSAGE(Pubsub, PubSubEndGamePlayerSig, PubSubEndGamePlayerSig, RK_PUBSUB_PUBSUBENDGAMEPLAYERSIG);

// The recipients are named targetPlayerUIDs here, not targetPlayerUIDList as in the room messages,
// so generic code cannot rely on one member name.
#define RK_PUBSUB_PUBSUBENDGAMEROOMSIG(X) \
    X(1, targetPlayerUIDs, list<int64>) \
    X(2, topPlayerList, list<UITopPlayerInfo>) \
    X(3, friendlyRoomResultList, list<FriendlyRoomPlayerResult>) \
    X(4, matchID, string)
RK_PUBSUB_MESSAGE(Pubsub, PubSubEndGameRoomSig, PubSubEndGameRoomSig, RK_PUBSUB_PUBSUBENDGAMEROOMSIG);

#define RK_PUBSUB_SYNCMAINTENANCEMSG(X) \
    X(1, maintenanceType, EMaintenanceType)
RK_PUBSUB_MESSAGE(Pubsub, SyncMaintenanceMsg, SyncMaintenanceMsg, RK_PUBSUB_SYNCMAINTENANCEMSG);

#define RK_PUBSUB_PUBSUBCLOSEROOMBYEXCEPTMSG(X) \
    X(1, playerIdList, list<int64>)
RK_PUBSUB_MESSAGE(Pubsub, PubSubCloseRoomByExceptMsg, PubSubCloseRoomByExceptMsg, RK_PUBSUB_PUBSUBCLOSEROOMBYEXCEPTMSG);

// A body that ends before key 4 leaves isSuccess at its constructor value, which the receiver
// cannot tell from a value that was sent.
#define RK_PUBSUB_PUBSUBCOMPLETEMINTMSG(X) \
    X(1, playerUID, int64) \
    X(2, reqMintId, int64) \
    X(3, nftId, string) \
    X(4, isSuccess, bool)
RK_PUBSUB_MESSAGE(Pubsub, PubSubCompleteMintMsg, PubSubCompleteMintMsg, RK_PUBSUB_PUBSUBCOMPLETEMINTMSG);

}  // namespace Pubsub

// Every bus message in PubsubMsgType order, for walks over the whole channel.
#define RK_PUBSUB_MESSAGES(X) \
    X(ChatFriendMsg) \
    X(FriendRequestMsg) \
    X(FriendAcceptMsg) \
    X(FriendDeleteMsg) \
    X(ReadyFriendlyRoomMsg) \
    X(JoinFriendlyRoomMsg) \
    X(LeaveFriendlyRoomMsg) \
    X(MoveFriendlyRoomSlotMsg) \
    X(ChangeFriendlyRoomUnitMsg) \
    X(BanishRoomPlayerMsg) \
    X(BanishWaitingSlotPlayersMsg) \
    X(OfflineRoomPlayerMsg) \
    X(SetUpRoomAISettingMsg) \
    X(KickPlayerMsg) \
    X(SyncSeasonChangeMsg) \
    X(SyncDailyRefreshMsg) \
    X(TeamGameStartMsg) \
    X(PubSubWaitingCompleteMsg) \
    X(PubSubFailPoolMatchingMsg) \
    X(PubSubCompleteMatchmakingSig) \
    X(PubSubRestartMatchmakingSig) \
    X(PubSubEndGamePlayerSig) \
    X(PubSubEndGameRoomSig) \
    X(SyncMaintenanceMsg) \
    X(PubSubCloseRoomByExceptMsg) \
    X(PubSubCompleteMintMsg)
