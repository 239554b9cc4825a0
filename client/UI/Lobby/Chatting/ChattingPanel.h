#pragma once
// The lobby's chat panel, built into the lobby page's chat slot. Two faces: the room list (the
// party room, then one room per friend who is online or has chatted this session) and an open
// room (its messages as bubbles, a text input, an emoticon picker and quick-chat phrases). Every
// message is shown only when the server's chat push for it reached the account model, the
// player's own included. The panel writes each state it is set to into the lobby's view data.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyChattingPanel.h"
#include "client/System/Filter/Jeml_InputFieldFilter.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/User/ChattingStructure.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Layout.h"
#include "platform/engine/ScrollView.h"

using ChatMessageInfo = SessionData::ChattingStructure::ChatMessageInfo;

// One message bubble of an open room.
class Chatting final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Chatting/Chatting";
    enum class SenderType : std::int32_t { Friend = 0, Myself = 1, Date = 2, Team = 3 };
    struct Chat {
        engine::Ref<engine::Image> Icon;
        engine::Ref<engine::Text> Name, Message;
        engine::Ref<ImageWithFrames> Emoticon;
        engine::Ref<engine::Text> Time;
    };

    engine::Ref<engine::GameObject> FriendChatting, MyChatting, SystemMessage;
    engine::Ref<engine::VerticalLayoutGroup> Layout;
    Chat FriendChat, MyChat;
    engine::Ref<engine::Text> SystemChat;
    std::int32_t yOffset = 130;

    void Setup(SenderType senderType, const ChatMessageInfo& message);
    void SetChatting(Chat& chat, const ChatMessageInfo& message);
    float Duration() const { return duration; }
    std::int32_t RepeatCount() const { return repeatCount; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ClearLeft();
    float duration = 1.0f;
    std::int32_t repeatCount = 3;
};

// One entry of the room list.
class ChattingRoom final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Chatting/ChattingRoom";
    engine::Ref<engine::Button> ChattingButton;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Name, Tag;
    engine::Ref<engine::GameObject> ConnectNotice;
    engine::Ref<engine::Text> ConnectText;
    engine::Ref<engine::GameObject> ChattingNotice;

    void Setup(const std::string& roomTag, ChatCollectionType collectionType);
    void OnChattingButtonClick(const std::string& roomTag, ChatCollectionType collectionType);

protected:
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class ChattingPanel final : public ILobbyChattingPanel {
public:
    struct QuickChat {
        engine::Ref<engine::Text> Text;
        engine::Ref<engine::Button> Button;
    };
    static constexpr float SlideDistance = 1450, SlideSeconds = 0.4f;

    std::shared_ptr<LobbyScreenData> LobbyViewData;
    engine::Ref<engine::GameObject> BackButtonArea;
    engine::Ref<engine::Button> BackButton;
    engine::Ref<engine::GameObject> IconContainer;
    engine::Ref<engine::Image> ChattingIcon;
    engine::Ref<engine::Text> ChattingText, TagText;
    engine::Ref<engine::Button> CloseButton_, ChattingTopButton;
    engine::Ref<engine::GameObject> FriendListBoard, FriendListScroll, NoChattingText, ChattingRoomGroup;
    engine::Ref<engine::GameObject> ChattingBoard;
    engine::Ref<engine::ScrollRect> ChattingScroll;
    engine::Ref<engine::GameObject> ChattingGroup;
    engine::Ref<engine::GameObject> ChattingButtonGroup, ChattingButtonBG;
    engine::Ref<engine::Button> ChattingButton;
    engine::Ref<engine::GameObject> ChattingOnImage, ChattingInputGroup;
    engine::Ref<Jeml_InputFieldFilter> ChattingInputField;
    engine::Ref<engine::Button> ChattingSendButton;
    engine::Ref<engine::GameObject> MenuButtonPopup;
    engine::Ref<engine::GameObject> PopupBoard;
    engine::Ref<engine::Button> EmoticonButton;
    engine::Ref<engine::GameObject> EmoticonOnImage, EmoticonGroup, EmoticonList, EmoticonListItemPrefab;
    engine::Ref<engine::Button> QuickChatButton;
    engine::Ref<engine::GameObject> QuickChatOnImage, QuickChatGroup;
    std::vector<QuickChat> QuickChatSlots;
    engine::Ref<engine::Button> ChattingTouchBG;

    // ---- the lobby's interface ----
    void SetLobbyViewData(std::shared_ptr<LobbyScreenData> data) override { LobbyViewData = std::move(data); }
    void SetChattingPanel(ChattingPanelStatus status, const std::string& roomTag, ChatCollectionType type, std::int64_t uid) override;
    bool IsChattingPanelOn() const override { return isChattingPanelOn; }
    engine::Button* CloseButton() const override { return CloseButton_.Get(); }

    void SetChattingRooms();
    void SetChattingRoom(const std::string& partyCode);
    void SetChattingRoom(const FriendPlayerInfo& friendInfo);
    ChattingRoom* GetChatroomUIInstance();
    void SetChattingList(const std::string& roomTag);
    void SetChatting(const ChatMessageInfo& message);
    void ForceScrollDown();
    void OnSendChat(ChatCollectionType type, std::int64_t uid);
    void OnSendEmoticon(std::int32_t emoticonId, ChatCollectionType type);
    void SetQuickChatList(ChatCollectionType type);
    void SetEmoticonList();
    void OnChattingInputClick();
    void OnEmoticonButtonClick();
    void OnQuickChatButtonClick(ChatCollectionType type);
    void OnChattingBGClick();
    void OnChatReceive(const ChatMessageInfo& message);

    const std::vector<engine::Ref<ChattingRoom>>& ChattingRoomList() const { return chattingRoomList; }
    std::vector<Chatting*> Bubbles() const;
    const std::string& CurrentChatTag() const { return currentChatTag; }
    bool IsSliding() const { return sliding_; }
    float HiddenX() const { return currentChattingX; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Slide(bool in);
    void MarkPreviousAsRead(const std::string& previous);
    engine::InputField* Field() const;

    std::vector<engine::Ref<ChattingRoom>> chattingRoomList;
    bool isChattingPanelOn = false;
    float currentChattingX = 0;
    bool startTaken_ = false;
    std::string currentChatTag;
    std::string previousTag_;
    ChatCollectionType currentChatType = ChatCollectionType::Friend;
    bool isDragging = false;
    float dragTime = 0;
    engine::Vector2 prevVelocity{0, 0};
    bool sliding_ = false;
    rk::EventToken chatToken_ = 0;
};

// The bubble and room prefabs, the panel's builder in the lobby's chat slot. Call once at
// start-up, before the lobby prefab is first built.
void RegisterChattingPanel();
