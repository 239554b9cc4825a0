/*
 * Turns chat pushes into stored messages, grouped by room. Each push handler builds a filtered,
 * locally dated message, picks the room tag, appends to that room and then announces the message
 * through Receive. Receive sets the unread mark and raises OnChatReceive; MarkAsRead clears the
 * mark again. Friend rooms also depend on the friend list, which both routes the message and
 * decides whether an unread mark still counts.
 */
#include "client/User/ChattingStructure.h"

#include <algorithm>
#include <chrono>

#include "client/System/Filter/StringFilter.h"
#include "client/User/BasicStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/TeamStructure.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "protocol/records/RecordAccess.h"

using rk::proto::OrDefault;

rk::tables::DateTime SessionData::ChattingStructure::DeviceLocalNow() {
    using namespace std::chrono;
    const system_clock::time_point now = engine::Engine::CurrentOrNull() ? engine::Engine::CurrentOrNull()->GetDevice().LocalNow()
                                                                         : system_clock::now();
    // A tick is 100 ns, so each microsecond counts as 10 ticks on top of the ticks at the Unix
    // epoch. The clamp below keeps an absurd device clock within the range a DateTime can hold.
    const std::int64_t ticks =
        rk::tables::DateTime::UnixEpochTicks + duration_cast<microseconds>(now.time_since_epoch()).count() * 10;
    // The reading itself, without a zone: it is shown as it stands.
    return rk::tables::DateTime(std::clamp<std::int64_t>(ticks, 0, rk::tables::DateTime::MaxTicks),
                                rk::tables::DateTimeKind::Unspecified);
}

bool SessionData::ChattingStructure::ChatRoomInfo::HasNewChat(const SessionData& session) {
    if (RoomType != ChatCollectionType::Friend) return hasNewChat_;
    if (FriendPlayerInfo && session.Friend->IsMyFriend(OrDefault(FriendPlayerInfo->PlayerTag))) return hasNewChat_;
    // Clearing the stored mark, not just answering false, means an old mark does not come back if
    // the player is befriended again. This makes the query a write, which is why it is not const.
    hasNewChat_ = false;
    return false;
}

bool SessionData::ChattingStructure::HasNewChat(const std::string& roomTag) {
    auto it = ChatRooms.find(roomTag);
    return it != ChatRooms.end() && it->second.HasNewChat(Session());
}

void SessionData::ChattingStructure::MarkAsRead(const std::string& roomTag) {
    auto it = ChatRooms.find(roomTag);
    if (it == ChatRooms.end()) return;
    ChatRoomInfo& room = it->second;
    if (!room.ChatMessageInfos.empty()) {
        // The whole room is scanned because dates come from the device clock: if it was set back,
        // the last message appended need not be the newest.
        rk::tables::DateTime latest = room.ChatMessageInfos.front().RegisteredDate;
        for (const ChatMessageInfo& m : room.ChatMessageInfos)
            if (m.RegisteredDate.Ticks() > latest.Ticks()) latest = m.RegisteredDate;
        room.LastMessageTime = latest;
    }
    room.SetHasNewChat(false);
}

void SessionData::ChattingStructure::OnInitialize() {
    Follow(&ChattingStructure::OnChatFriendSig);
    Follow(&ChattingStructure::OnChatTeamSig);
}

SessionData::ChattingStructure::ChatMessageInfo SessionData::ChattingStructure::Build(
    std::int64_t sender, ::ChatType type, const std::optional<std::string>& text, std::int32_t emoticon,
    const std::optional<std::string>& quickChatKey) {
    ChatMessageInfo m;
    m.SenderUID = sender;
    m.ChatType = type;
    // Filtered once on arrival, so the room and the event handlers both see the filtered text.
    m.Message = StringFilter::Filter(OrDefault(text));
    m.EmoticonMasterID = emoticon;
    m.QuickChatKey = OrDefault(quickChatKey);
    m.RegisteredDate = DeviceLocalNow();
    return m;
}

void SessionData::ChattingStructure::Append(const std::string& roomTag, ChatCollectionType type,
                                            const std::optional<FriendPlayerInfo>& friendInfo, const ChatMessageInfo& message) {
    // Type and friend info are set only when the room is created; later messages leave the friend
    // record from the first one in place.
    auto [it, created] = ChatRooms.try_emplace(roomTag);
    if (created) {
        it->second.RoomType = type;
        it->second.FriendPlayerInfo = friendInfo;
    }
    it->second.ChatMessageInfos.push_back(message);
}

void SessionData::ChattingStructure::Receive(const ChatMessageInfo& message) {
    // The lookup uses SenderTag, not the tag passed to Append. A message whose sender tag has no
    // room sets no mark, but the event is still raised.
    auto it = ChatRooms.find(message.SenderTag);
    if (it != ChatRooms.end()) {
        it->second.LastMessageTime = DeviceLocalNow();
        it->second.SetHasNewChat(true);
    }
    OnChatReceive.Invoke(message);
}

void SessionData::ChattingStructure::OnChatFriendSig(const C2G::ChatFriendSig& sig) {
    ChatMessageInfo message = Build(sig.senderUID, sig.chatType, sig.message, sig.emoticonMasterID, sig.quickChatKey);
    const FriendStructure& friends = *Session().Friend;
    const FriendPlayerInfo* sender = friends.TryGetFriend(sig.senderUID);
    if (sender == nullptr) return;
    message.SenderTag = OrDefault(sender->PlayerTag);
    // A friend room is named after the other side: the receiver when this player sent the message,
    // otherwise the sender.
    const FriendPlayerInfo* partner = sig.senderUID == Session().Basic->UID ? friends.TryGetFriend(sig.receiverUID) : sender;
    if (partner == nullptr) return;
    // Copied before the room is touched: the friend list may change under the event's handlers.
    const FriendPlayerInfo partnerInfo = *partner;
    // Append comes before Receive so that the room exists when the mark is set and handlers find
    // the message in it.
    Append(OrDefault(partnerInfo.PlayerTag), ChatCollectionType::Friend, partnerInfo, message);
    Receive(message);
}

void SessionData::ChattingStructure::OnChatTeamSig(const C2G::ChatTeamSig& sig) {
    const TeamStructure& team = *Session().Team;
    if (!team.HasTeam()) return;
    const TeamChatMsgInfo& info = OrDefault(sig.chatMsgInfo);
    ChatMessageInfo message = Build(info.senderUID, info.chatType, info.message, info.emoticonMasterID, info.quickChatKey);
    // With the party code as sender tag, Receive finds the party room; the individual sender is
    // still known by SenderUID.
    message.SenderTag = team.TeamCode();
    Append(team.TeamCode(), ChatCollectionType::Team, std::nullopt, message);
    Receive(message);
}
