#pragma once
// The chat messages that arrived while the client runs, sorted into rooms: one per friend (under
// the friend's tag) and one for the party (under the party code). Held in memory only; the
// player's own messages come back through the same pushes. Rooms are never removed.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "client/User/SessionData.h"
#include "platform/base/Event.h"
#include "protocol/C2G/Chat.h"
#include "protocol/records/SocialRecords.h"
#include "tables/DateTime.h"

class SessionData::ChattingStructure final : public SessionData::StructureBase {
public:
    using StructureBase::StructureBase;
    std::string_view StructureName() const override { return "Chatting"; }

    enum class ChatCollectionType : std::int32_t { Friend = 0, Team = 1, Clan = 2 };

    struct ChatMessageInfo {
        std::int64_t SenderUID = 0;
        std::string SenderTag;  // friend messages: the sender's tag; party messages: the party code
        ::ChatType ChatType{};
        std::string Message;  // after the word filter
        std::int32_t EmoticonMasterID = 0;
        std::string QuickChatKey;
        rk::tables::DateTime RegisteredDate;  // the device's local clock
    };

    class ChatRoomInfo {
    public:
        rk::tables::DateTime LastMessageTime;
        ChatCollectionType RoomType = ChatCollectionType::Friend;
        std::vector<ChatMessageInfo> ChatMessageInfos;
        std::optional<::FriendPlayerInfo> FriendPlayerInfo;  // none for the party room
        // The unread mark; a friend room whose friend left the list answers false and forgets it.
        bool HasNewChat(const SessionData& session);
        void SetHasNewChat(bool value) { hasNewChat_ = value; }
        bool StoredMark() const { return hasNewChat_; }

    private:
        bool hasNewChat_ = false;
    };

    std::map<std::string, ChatRoomInfo> ChatRooms;
    rk::Event<const ChatMessageInfo&> OnChatReceive;

    // The room's LastMessageTime becomes its newest message's date and the mark is cleared.
    void MarkAsRead(const std::string& roomTag);
    // The room's unread mark with the friend rule (see ChatRoomInfo::HasNewChat); false without a room.
    bool HasNewChat(const std::string& roomTag);

    // The device's local clock (the engine's device when one runs).
    static rk::tables::DateTime DeviceLocalNow();

protected:
    void OnInitialize() override;

private:
    void OnChatFriendSig(const C2G::ChatFriendSig& sig);
    void OnChatTeamSig(const C2G::ChatTeamSig& sig);
    static ChatMessageInfo Build(std::int64_t sender, ::ChatType type, const std::optional<std::string>& text,
                                 std::int32_t emoticon, const std::optional<std::string>& quickChatKey);
    void Append(const std::string& roomTag, ChatCollectionType type, const std::optional<FriendPlayerInfo>& friendInfo,
                const ChatMessageInfo& message);
    void Receive(const ChatMessageInfo& message);
};
