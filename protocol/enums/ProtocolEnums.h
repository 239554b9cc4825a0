#pragma once
// The protocol enumerations besides MsgType and MsgErrorCode. Each is over a signed 32-bit
// integer and every value is a wire constant; a value that names no member is kept and
// written back unchanged. Codec-free: tables and the client include this without the codec.
#include "protocol/enums/ProtocolEnum.h"

// Kind of a granted reward (PRewardDelta.ERewardType, exchanged reward tuples).
#define RK_PROTOCOL_REWARD_TYPE(X) \
    X(Invalid, 0)                  \
    X(Currency, 1)                 \
    X(Pilot, 2)                    \
    X(PilotExp, 3)                 \
    X(Frame, 4)                    \
    X(Emoticon, 5)                 \
    X(Skin, 6)                     \
    X(ProfileIcon, 7)              \
    X(KillMarker, 8)               \
    X(Robot, 9)                    \
    X(PassPoint, 10)               \
    X(Item, 11)                    \
    X(Trophy, 12)                  \
    X(RewardGroup, 13)             \
    X(RandPowerStone, 14)          \
    X(Badge, 15)                   \
    X(RobotPart, 16)               \
    X(DunmothCurrency, 17)
RK_DEFINE_PROTOCOL_ENUM(RewardType, RK_PROTOCOL_REWARD_TYPE)

// Why a connection ended (C2G.DisconnectSig.reason); the session layer uses ByClient after a
// logout and Undefined when the heartbeat goes unanswered.
#define RK_PROTOCOL_DISCONNECT_REASON(X) \
    X(None, 0)                           \
    X(ByClient, 1)                       \
    X(SessionError, 2)                   \
    X(InvalidPacket, 3)                  \
    X(Undefined, 4)                      \
    X(ByServer, 5)                       \
    X(DuplicateConnect, 6)               \
    X(SessionExpire, 7)                  \
    X(Maintain, 8)                       \
    X(Operation, 9)                      \
    X(Withdrawn, 10)
RK_DEFINE_PROTOCOL_ENUM(DisconnectReason, RK_PROTOCOL_DISCONNECT_REASON)

// Key of the account's currency maps.
#define RK_PROTOCOL_CURRENCY_TYPE(X) \
    X(Invalid, 0)                    \
    X(Gold, 1)                       \
    X(FreeDiamond, 2)                \
    X(PaidDiamond, 3)                \
    X(HellPoint, 4)                  \
    X(BattleToken, 5)                \
    X(NameChangeTicket, 6)           \
    X(PowerShotTicket, 7)            \
    X(PowerStoneDust, 8)
RK_DEFINE_PROTOCOL_ENUM(CurrencyType, RK_PROTOCOL_CURRENCY_TYPE)

// Linked-account currencies; continues the CurrencyType numbering at 30. Carried by no message.
#define RK_PROTOCOL_DUNMOTH_CURRENCY_TYPE(X) \
    X(None, 0)                               \
    X(Grimoire, 30)                          \
    X(AwakeningCore_1, 31)                   \
    X(AwakeningCore_2, 32)                   \
    X(AwakeningCore_3, 33)                   \
    X(AwakeningCore_4, 34)                   \
    X(AwakeningCore_5, 35)
RK_DEFINE_PROTOCOL_ENUM(DunmothCurrencyType, RK_PROTOCOL_DUNMOTH_CURRENCY_TYPE)

// Server region of matchmaking and match records; the client sends Dev.
#define RK_PROTOCOL_REGION_CODE(X) \
    X(Local, 0)                    \
    X(Dev, 1)                      \
    X(QA, 2)                       \
    X(PublishQA, 3)                \
    X(Stage, 4)                    \
    X(Live, 5)                     \
    X(Asia, 6)                     \
    X(Europe, 7)                   \
    X(NA, 8)                       \
    X(EastAsia, 9)                 \
    X(KR, 10)
RK_DEFINE_PROTOCOL_ENUM(RegionCode, RK_PROTOCOL_REGION_CODE)

// Size of a matchmaking party. No member for 0.
#define RK_PROTOCOL_POOLMATCH_TYPE(X) \
    X(Solo, 1)                        \
    X(Duo, 2)                         \
    X(Squad, 3)
RK_DEFINE_PROTOCOL_ENUM(PoolmatchType, RK_PROTOCOL_POOLMATCH_TYPE)

// Kind of a matchmade game.
#define RK_PROTOCOL_POOLMATCH_KIND(X) \
    X(Normal, 0)                      \
    X(ClientSingle, 1)                \
    X(RankGame, 2)
RK_DEFINE_PROTOCOL_ENUM(PoolmatchKind, RK_PROTOCOL_POOLMATCH_KIND)

// What a friend search matches on.
#define RK_PROTOCOL_FRIEND_SEARCH_TYPE(X) \
    X(PlayerName, 0)                      \
    X(FriendRecommend, 1)                 \
    X(PlayerTag, 2)
RK_DEFINE_PROTOCOL_ENUM(FriendSearchType, RK_PROTOCOL_FRIEND_SEARCH_TYPE)

// Progress of one mission.
#define RK_PROTOCOL_MISSION_STATE(X) \
    X(Progress, 0)                   \
    X(RewardWait, 1)                 \
    X(Complete, 2)                   \
    X(Failed, 3)
RK_DEFINE_PROTOCOL_ENUM(MissionState, RK_PROTOCOL_MISSION_STATE)

// Kind of a chat line.
#define RK_PROTOCOL_CHAT_TYPE(X) \
    X(Normal, 0)                 \
    X(Quick, 1)                  \
    X(System, 2)                 \
    X(Emoticon, 3)               \
    X(SuggestSwitch, 4)
RK_DEFINE_PROTOCOL_ENUM(ChatType, RK_PROTOCOL_CHAT_TYPE)

// Kind of a game room.
#define RK_PROTOCOL_ROOM_TYPE(X) \
    X(Friendly, 0)               \
    X(FriendlyTest, 1)           \
    X(Poolmatch, 2)
RK_DEFINE_PROTOCOL_ENUM(RoomType, RK_PROTOCOL_ROOM_TYPE)

// What changed in a mission (server channel only).
#define RK_PROTOCOL_MISSION_CHANGE_EVENT_TYPE(X) \
    X(CurrentCountChanged, 0)                    \
    X(StateChanged, 1)
RK_DEFINE_PROTOCOL_ENUM(MissionChangeEventType, RK_PROTOCOL_MISSION_CHANGE_EVENT_TYPE)

// Grade of an in-match item. No member for 0.
#define RK_PROTOCOL_INNER_GAME_ITEM_GRADE(X) \
    X(Bronze, 1)                             \
    X(Silver, 2)                             \
    X(Gold, 3)                               \
    X(Diamond, 4)
RK_DEFINE_PROTOCOL_ENUM(InnerGameItemGrade, RK_PROTOCOL_INNER_GAME_ITEM_GRADE)

// Where in the client the player is (scene location reports).
#define RK_PROTOCOL_LOCATION_TYPE(X) \
    X(Login, 0)                      \
    X(Lobby, 1)                      \
    X(InGame, 2)                     \
    X(FriendlyRoom, 3)               \
    X(Shop, 4)                       \
    X(BattlePass, 5)                 \
    X(Event, 6)                      \
    X(RankGame, 7)
RK_DEFINE_PROTOCOL_ENUM(LocationType, RK_PROTOCOL_LOCATION_TYPE)

// Kind of a slot of a friendly room.
#define RK_PROTOCOL_ROOM_SLOT_TYPE(X) \
    X(Normal, 0)                      \
    X(Waiting, 1)
RK_DEFINE_PROTOCOL_ENUM(RoomSlotType, RK_PROTOCOL_ROOM_SLOT_TYPE)

// Values of the event schedule table's EventType column. Carried by no message.
#define RK_PROTOCOL_EVENT_TYPE(X) \
    X(None, 0)                    \
    X(FirstPay, 1)                \
    X(NewUserAttendent, 2)        \
    X(ReturnUserAttendent, 3)     \
    X(ProgressEvent, 4)           \
    X(EventMission, 5)            \
    X(InvitationPromotion, 6)     \
    X(NftOwnership, 7)
RK_DEFINE_PROTOCOL_ENUM(EventType, RK_PROTOCOL_EVENT_TYPE)

// Key of the mission maps; RakmoorPass holds the battle pass missions.
#define RK_PROTOCOL_MISSION_TYPE(X) \
    X(RakmoorPass, 0)               \
    X(Event, 1)
RK_DEFINE_PROTOCOL_ENUM(MissionType, RK_PROTOCOL_MISSION_TYPE)

// Store platform of the login request; the client sends Google.
#define RK_PROTOCOL_EPLATFORM_TYPE(X) \
    X(Editor, 0)                      \
    X(Google, 1)                      \
    X(Apple, 2)                       \
    X(Onestore, 3)                    \
    X(TolvandGoogle, 4)               \
    X(TolvandApple, 5)
RK_DEFINE_PROTOCOL_ENUM(EPlatformType, RK_PROTOCOL_EPLATFORM_TYPE)

// Sign-in provider of the login request.
#define RK_PROTOCOL_ELOGIN_PLATFORM_TYPE(X) \
    X(Token, 0)                             \
    X(GoogleAccount, 1)                     \
    X(AppleAccount, 2)                      \
    X(FacebookAccount, 3)
RK_DEFINE_PROTOCOL_ENUM(ELoginPlatformType, RK_PROTOCOL_ELOGIN_PLATFORM_TYPE)

// Why a player is kicked (server bus only).
#define RK_PROTOCOL_EKICK_TYPE(X) \
    X(None, 0)                    \
    X(Login, 1)                   \
    X(Reclaim, 2)
RK_DEFINE_PROTOCOL_ENUM(EKickType, RK_PROTOCOL_EKICK_TYPE)

// Maintenance state (server bus only).
#define RK_PROTOCOL_EMAINTENANCE_TYPE(X) \
    X(None, 0)                           \
    X(Maintain, 1)
RK_DEFINE_PROTOCOL_ENUM(EMaintenanceType, RK_PROTOCOL_EMAINTENANCE_TYPE)

// Matchmaking state of a reconnecting player.
#define RK_PROTOCOL_POOLMATCH_STATUS_TYPE(X) \
    X(None, 0)                               \
    X(StartMatchmaking, 1)                   \
    X(StopMatchmaking, 2)                    \
    X(CompleteMatchmaking, 3)
RK_DEFINE_PROTOCOL_ENUM(PoolmatchStatusType, RK_PROTOCOL_POOLMATCH_STATUS_TYPE)

// Which rank-game season reward is claimed.
#define RK_PROTOCOL_REWARD_SEASON_RANK_GAME_TYPE(X) \
    X(MaxTierReward, 0)                             \
    X(FinalRankTopReward, 1)
RK_DEFINE_PROTOCOL_ENUM(RewardSeasonRankGameType, RK_PROTOCOL_REWARD_SEASON_RANK_GAME_TYPE)

// Kind of a collectible profile image.
#define RK_PROTOCOL_NFT_IMAGE_PROFILE_TYPE(X) \
    X(None, 0)                                \
    X(Sticker, 1)                             \
    X(Pattern, 2)
RK_DEFINE_PROTOCOL_ENUM(NftImageProfileType, RK_PROTOCOL_NFT_IMAGE_PROFILE_TYPE)

// How a body is parsed (IMsg.ParsingType, not on the wire). Nothing sets or reads it.
#define RK_PROTOCOL_PARSING_TYPE(X) \
    X(MsgPack, 1)                   \
    X(Json, 2)
RK_DEFINE_PROTOCOL_ENUM(ParsingType, RK_PROTOCOL_PARSING_TYPE)

// Message id of the servers' publish/subscribe bus (key 0 of every bus message).
#define RK_PROTOCOL_PUBSUB_MSG_TYPE(X)          \
    X(Invalid, 0)                               \
    X(ChatFriend, 1)                            \
    X(FriendRequest, 2)                         \
    X(FriendAccepted, 3)                        \
    X(FriendDeleted, 4)                         \
    X(FriendlyRoomReady, 5)                     \
    X(FriendlyRoomJoin, 6)                      \
    X(FriendlyRoomLeave, 7)                     \
    X(FriendlyRoomMoveSlot, 8)                  \
    X(FriendlyRoomChangeUnit, 9)                \
    X(FriendlyRoomPlayerBanish, 10)             \
    X(FriendlyRoomWaitingSlotPlayersBanish, 11) \
    X(FriendlyRoomOfflinePlayer, 12)            \
    X(FriendlyRoomSetUpAISetting, 13)           \
    X(KickPlayer, 14)                           \
    X(SyncSeasonChange, 15)                     \
    X(SyncDailyRefresh, 16)                     \
    X(TeamStartGameMsg, 17)                     \
    X(TeamMemberMoveToLobbyMsg, 18)             \
    X(TeamGameEndMsg, 19)                       \
    X(PubsubWaitingCompleteMsg, 20)             \
    X(PubSubFailPoolMatchingMsg, 21)            \
    X(PubSubCompleteMatchmakingSig, 22)         \
    X(PubSubRestartMatchmakingSig, 23)          \
    X(PubSubEndGamePlayerSig, 24)               \
    X(PubSubEndGameRoomSig, 25)                 \
    X(SyncMaintenanceMsg, 26)                   \
    X(PubSubCloseRoomByExceptMsg, 27)           \
    X(PubSubCompleteMintMsg, 28)
RK_DEFINE_PROTOCOL_ENUM(PubsubMsgType, RK_PROTOCOL_PUBSUB_MSG_TYPE)
