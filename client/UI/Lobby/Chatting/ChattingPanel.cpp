/*
 * Runs the lobby's chat panel, which slides in to show either a list of rooms or the messages of
 * one open room. ChattingPanel::SetChattingPanel is the switch between these states: it records
 * the state in LobbyViewData, hides the popups, then fills a room, rebuilds the list after a
 * friend request, or slides out. Room entries and message bubbles come from InstancePool and are
 * released before each rebuild, so their setup must cover what an earlier use left behind.
 * Incoming messages arrive through a subscription made in OnCreate. Callbacks hold an engine::Ref
 * and look it up again when they run, because the panel may be gone by then.
 */
#include "client/UI/Lobby/Chatting/ChattingPanel.h"

#include <algorithm>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyScreen.h"
#include "client/Lobby/SocialPages.h"
#include "client/Lobby/TeamPopups.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Sprites.h"
#include "client/User/BasicStructure.h"
#include "client/User/EmoticonStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/SessionData.h"
#include "client/User/TeamStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/tween/EngineTweens.h"
#include "protocol/C2G/Chat.h"
#include "protocol/records/RecordAccess.h"
#include "tables/ConfigTable.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"

namespace {

using session_access::Session;
std::string Str(const rk::proto::String& s) { return s ? std::string(*s) : std::string(); }
// Gives 0 when there is no session or no basic data.
std::int64_t OwnUid() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->UID : 0;
}
std::string OwnTag() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->Tag : std::string();
}
// The team code serves as the tag of the team's chat room. An empty result means there is no team,
// and callers test for that before they compare it with a tag.
std::string PartyCode() {
    SessionData* s = Session();
    return s != nullptr && s->Team ? s->Team->TeamCode() : std::string();
}
const FriendPlayerInfo* FriendByTag(const std::string& tag) {
    SessionData* s = Session();
    return s != nullptr && s->Friend ? s->Friend->TryGetFriend(tag) : nullptr;
}
// May be null, for instance when no atlas manager exists; callers pass the result straight to
// SetSprite.
std::shared_ptr<engine::Sprite> TeamIcon() {
    AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    return atlas != nullptr ? atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Outgame, "Outgame_icon_Team") : nullptr;
}
// A reference that is unset or whose object is gone is skipped, so callers need no null check for
// optional parts of the prefab.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
    if (engine::GameObject* go = g.Get()) go->SetActive(on);
}
// Does the same as Show for a reference to a component, and switches the whole object that the
// component sits on.
template <typename C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.Get()) p->GetGameObject().SetActive(on);
}
void Toast(const char* key) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), 2);
}
// Offline is tested first, so a friend who is offline but still has team info marked as in game
// gets State_Offline, not State_Battle.
const char* StateKey(const FriendPlayerInfo& f) {
    if (!f.IsOnline) return "State_Offline";
    return f.TeamInfo && f.TeamInfo->IsInGame ? "State_Battle" : "State_Online";
}

}  // namespace

// ---- Chatting ----------------------------------------------------------------------------------

void Chatting::OnCloned(const engine::CloneMap& map) {
    // A reference field added to the class or to Chat needs a line here too, otherwise it is left
    // out of the remapping when the bubble is copied.
    FriendChatting = map.Remap(FriendChatting);
    MyChatting = map.Remap(MyChatting);
    SystemMessage = map.Remap(SystemMessage);
    Layout = map.Remap(Layout);
    for (Chat* c : {&FriendChat, &MyChat}) {
        c->Icon = map.Remap(c->Icon);
        c->Name = map.Remap(c->Name);
        c->Message = map.Remap(c->Message);
        c->Emoticon = map.Remap(c->Emoticon);
        c->Time = map.Remap(c->Time);
    }
    SystemChat = map.Remap(SystemChat);
}

// These two values are handed to the emoticon's Play call in SetChatting. Without a config table
// the members keep their initial values.
void Chatting::OnCreate() {
    if (const auto& config = Tables::Config()) {
        duration = ConfigTableExtension::GetFloatValue(*config, "Emoticon_Duration", 1.0f);
        repeatCount = ConfigTableExtension::GetIntValue(*config, "Emoticon_RepeatCount", 3);
    }
}

// Setup switches on one of the three variants and never switches the others off. A reused bubble
// therefore depends on this reset, which must run before Setup, or it could show two variants at
// once.
void Chatting::OnEnable() {
    Show(FriendChatting, false);
    Show(MyChatting, false);
    Show(SystemMessage, false);
}

// Picks the variant and the side of the row. Friend and Team share the left-hand bubble and differ
// in how the sender is found: a friend by SenderTag, a team member by SenderUID. Messages of one's
// own go to the right and carry no name or icon.
void Chatting::Setup(SenderType senderType, const ChatMessageInfo& message) {
    engine::VerticalLayoutGroup* layout = Layout.Get();
    const auto align = [layout](engine::TextAnchor a) {
        if (layout != nullptr) layout->childAlignment = a;
    };
    switch (senderType) {
        case SenderType::Friend: {
            align(engine::TextAnchor::UpperLeft);
            Show(FriendChatting, true);
            const FriendPlayerInfo* f = FriendByTag(message.SenderTag);
            // Leaves before SetChatting runs, so the text, the time and the height of this message
            // are not applied either.
            if (f == nullptr) return ClearLeft();
            if (engine::Image* i = FriendChat.Icon.Get()) i->SetSprite(Sprites::ProfileIcon(f->ProfileIconMasterID));
            if (engine::Text* t = FriendChat.Name.Get()) t->SetText(Str(f->PlayerName));
            SetChatting(FriendChat, message);
            return;
        }
        case SenderType::Myself:
            align(engine::TextAnchor::UpperRight);
            Show(MyChatting, true);
            SetChatting(MyChat, message);
            return;
        case SenderType::Date:
            align(engine::TextAnchor::UpperCenter);
            Show(SystemMessage, true);
            if (engine::Text* t = SystemChat.Get())
                t->SetText(Strings::Format("Chatting_UI_Date", message.RegisteredDate.Year(), message.RegisteredDate.Month(),
                                           message.RegisteredDate.Day()));
            return;
        case SenderType::Team: {
            align(engine::TextAnchor::UpperLeft);
            Show(FriendChatting, true);
            SessionData* s = Session();
            if (s == nullptr || !s->Team) return ClearLeft();
            // Stays null when no member has the sender's UID. A member that is found may still be
            // an empty optional, so both cases are tested before it is read.
            const std::optional<TeamMemberInfo>* member = nullptr;
            for (const auto& [uid, m] : s->Team->TeamMembersInfo)
                if (uid == message.SenderUID) member = &m;
            if (member == nullptr || !member->has_value()) return ClearLeft();
            if (engine::Image* i = FriendChat.Icon.Get()) i->SetSprite(Sprites::ProfileIcon((*member)->profileIconMasterID));
            if (engine::Text* t = FriendChat.Name.Get()) t->SetText(Str((*member)->name));
            SetChatting(FriendChat, message);
            return;
        }
    }
}

// A pooled bubble whose sender is unknown shows nothing of an earlier message.
void Chatting::ClearLeft() {
    if (engine::Image* i = FriendChat.Icon.Get()) i->SetSprite(nullptr);
    for (engine::Text* t : {FriendChat.Name.Get(), FriendChat.Message.Get(), FriendChat.Time.Get()})
        if (t != nullptr) t->SetText("");
    if (ImageWithFrames* e = FriendChat.Emoticon.Get()) e->GetGameObject().SetActive(false);
}

// Fills one side of the bubble and then sizes the whole row to fit. The text has to be set before
// the height is computed, because PreferredHeight depends on it.
void Chatting::SetChatting(Chat& chat, const ChatMessageInfo& message) {
    float extra = 0;
    engine::Text* text = chat.Message.Get();
    ImageWithFrames* emoticon = chat.Emoticon.Get();
    switch (message.ChatType) {
        case ChatType::Emoticon: {
            if (text != nullptr) text->GetGameObject().SetActive(false);
            if (emoticon != nullptr) {
                emoticon->GetGameObject().SetActive(true);
                const auto& table = Tables::Emoticon();
                const EmoticonTableRow* row = table ? (*table)[message.EmoticonMasterID] : nullptr;
                // A row without a resource is passed over silently; the warning below is for an ID
                // that has no row at all.
                if (row != nullptr && !row->Emoticon_Resource.empty()) {
                    emoticon->SetData(row);
                    emoticon->Play(duration, repeatCount);
                } else if (row == nullptr) {
                    rk::Log::Warning("[Chatting.SetChatting] no Emoticon row {}", message.EmoticonMasterID);
                }
            }
            // Room for the picture, added to the row height computed below.
            extra = 100;
            break;
        }
        case ChatType::Quick:
        case ChatType::Normal:
            if (text != nullptr) {
                text->GetGameObject().SetActive(true);
                // A quick chat carries a string key that is looked up here at display time, while
                // a normal message carries its own text.
                text->SetText(message.ChatType == ChatType::Quick ? Strings::Get(message.QuickChatKey) : message.Message);
            }
            if (emoticon != nullptr) emoticon->GetGameObject().SetActive(false);
            break;
        // Other chat types leave the text and the emoticon as they are; the time and the height
        // are still updated.
        default: break;
    }
    // Both parts are padded to two digits, so 9 hours and 5 minutes give "09:05".
    if (engine::Text* t = chat.Time.Get())
        t->SetText(fmt::format("{:02}:{:02}", message.RegisteredDate.Hour(), message.RegisteredDate.Minute()));
    // The height is the text's preferred height plus yOffset, plus 100 for an emoticon. With a
    // text height of 40 and a yOffset of 30, a text row is 70 high. The same value goes to the
    // rect and to the LayoutElement, so that the object's own size and the size it asks of a
    // parent layout agree.
    if (engine::RectTransform* rect = GetGameObject().GetRectTransform()) {
        const float textHeight = text != nullptr ? text->PreferredHeight() : 0;
        const float height = textHeight + static_cast<float>(yOffset) + extra;
        rect->SetSizeDelta({rect->SizeDelta().x, height});
        GameObjectExtensions::GetOrAddComponent<engine::LayoutElement>(GetGameObject()).preferredHeight = height;
    }
}

// ---- ChattingRoom ------------------------------------------------------------------------------

void ChattingRoom::OnCloned(const engine::CloneMap& map) {
    ChattingButton = map.Remap(ChattingButton);
    Icon = map.Remap(Icon);
    Name = map.Remap(Name);
    Tag = map.Remap(Tag);
    ConnectNotice = map.Remap(ConnectNotice);
    ConnectText = map.Remap(ConnectText);
    ChattingNotice = map.Remap(ChattingNotice);
}

// Clears the new-message mark when the entry is switched off. SetChattingRoom touches the mark
// just for tags that have a room, so without this a reused entry could show the mark of an earlier
// one.
void ChattingRoom::OnDisable() { Show(ChattingNotice, false); }

// For a team this sets the icon and the name itself. For a friend it sets just the online state,
// and relies on ChattingPanel::SetChattingRoom having set the name and the icon.
void ChattingRoom::Setup(const std::string& roomTag, ChatCollectionType type) {
    if (engine::Text* t = Tag.Get()) t->SetText("#" + roomTag);
    ShowOf(Icon, true);
    if (type == ChatCollectionType::Team) {
        if (engine::Image* i = Icon.Get()) i->SetSprite(TeamIcon());
        if (engine::Text* t = Name.Get()) t->SetText(Strings::Get("Chatting_UI_Team"));
        Show(ConnectNotice, false);
    } else if (type == ChatCollectionType::Friend) {
        if (const FriendPlayerInfo* f = FriendByTag(roomTag)) {
            Show(ConnectNotice, true);
            if (engine::Text* t = ConnectText.Get()) t->SetText(Strings::Get(StateKey(*f)));
        }
    }
    if (engine::Button* b = ChattingButton.Get()) {
        // The listener outlives this call, so it holds copies of the tag and the type, and a Ref
        // in place of a raw pointer.
        const engine::Ref<ChattingRoom> self(this);
        DravoUIExtensions::SetListener(b->onClick, [self, roomTag, type] {
            if (ChattingRoom* r = self.Get()) r->OnChattingButtonClick(roomTag, type);
        });
    }
}

// Checks the room again at click time, because the list may be older than the session data: the
// player may have changed teams or lost the friend since it was built. In either case the click
// does nothing. The UID stays 0 for a team room, where no single player is addressed.
void ChattingRoom::OnChattingButtonClick(const std::string& roomTag, ChatCollectionType type) {
    std::int64_t uid = 0;
    if (type == ChatCollectionType::Team) {
        const std::string code = PartyCode();
        if (code.empty() || code != roomTag) return;
    } else {
        const FriendPlayerInfo* f = FriendByTag(roomTag);
        if (f == nullptr) return;
        uid = f->PlayerUID;
    }
    // Goes through the lobby screen instead of calling the panel directly, so the screen takes
    // part in the change of state.
    UIController* ui = UIController::Instance();
    LobbyScreen* lobby = ui != nullptr ? ui->GetScreen<LobbyScreen>() : nullptr;
    if (lobby != nullptr) lobby->SetChattingPanel(ChattingPanelStatus::Chatting, roomTag, type, uid);
}

// ---- ChattingPanel -----------------------------------------------------------------------------

void ChattingPanel::OnCloned(const engine::CloneMap& map) {
    // The references are grouped by type, because a braced list like this needs elements of one
    // single type. A field of another type needs a line of its own, as further down.
    for (auto* r : {&BackButtonArea, &IconContainer, &FriendListBoard, &FriendListScroll, &NoChattingText, &ChattingRoomGroup,
                    &ChattingBoard, &ChattingGroup, &ChattingButtonGroup, &ChattingButtonBG, &ChattingOnImage, &ChattingInputGroup,
                    &MenuButtonPopup, &PopupBoard, &EmoticonOnImage, &EmoticonGroup, &EmoticonList, &EmoticonListItemPrefab,
                    &QuickChatOnImage, &QuickChatGroup})
        *r = map.Remap(*r);
    for (auto* r : {&BackButton, &CloseButton_, &ChattingTopButton, &ChattingButton, &ChattingSendButton, &EmoticonButton,
                    &QuickChatButton, &ChattingTouchBG})
        *r = map.Remap(*r);
    ChattingIcon = map.Remap(ChattingIcon);
    ChattingText = map.Remap(ChattingText);
    TagText = map.Remap(TagText);
    ChattingScroll = map.Remap(ChattingScroll);
    ChattingInputField = map.Remap(ChattingInputField);
    for (QuickChat& q : QuickChatSlots) {
        q.Text = map.Remap(q.Text);
        q.Button = map.Remap(q.Button);
    }
    // The entries in the list belong to the panel this one was copied from. If they were kept, the
    // first SetChattingRooms of the copy would release them to the pool while the other panel
    // still shows them.
    chattingRoomList.clear();
}

// Without a session or chat data at this point nothing is subscribed and chatToken_ is not set, so
// this panel gets no incoming messages.
void ChattingPanel::OnCreate() {
    SessionData* s = Session();
    if (s == nullptr || !s->Chatting) return;
    const engine::Ref<ChattingPanel> self(this);
    chatToken_ = s->Chatting->OnChatReceive.Subscribe([self](const ChatMessageInfo& m) {
        if (ChattingPanel* p = self.Get()) p->OnChatReceive(m);
    });
}

// A token of 0 stands for no subscription. The session is looked up again, because it may already
// be gone when the panel is destroyed.
void ChattingPanel::OnDestroy() {
    SessionData* s = Session();
    if (chatToken_ != 0 && s != nullptr && s->Chatting) s->Chatting->OnChatReceive.Unsubscribe(chatToken_);
    chatToken_ = 0;
}

void ChattingPanel::OnStart() {
    // The resting x is taken once, either here or in Slide, whichever runs first. Taking it again
    // after a slide has begun would make a shifted position the new resting place, and the panel
    // would drift.
    if (!startTaken_) {
        currentChattingX = GetTransform().LocalPosition().x;
        startTaken_ = true;
    }
    const engine::Ref<ChattingPanel> self(this);
    // Buttons missing from the prefab are skipped.
    const auto bind = [](engine::Button* b, std::function<void()> f) {
        if (b != nullptr) DravoUIExtensions::SetListener(b->onClick, std::move(f));
    };
    // The empty tag means that no room is open any more. SetChattingPanel still knows the room
    // being left from previousTag_ and marks that one as read.
    bind(BackButton.Get(), [self] {
        if (ChattingPanel* p = self.Get()) p->SetChattingPanel(ChattingPanelStatus::ChattingList, "", ChatCollectionType::Friend, 0);
    });
    bind(CloseButton_.Get(), [self] {
        if (ChattingPanel* p = self.Get()) p->SetChattingPanel(ChattingPanelStatus::Off, "", ChatCollectionType::Friend, 0);
    });
    bind(ChattingButton.Get(), [self] {
        if (ChattingPanel* p = self.Get()) p->OnChattingInputClick();
    });
    bind(EmoticonButton.Get(), [self] {
        if (ChattingPanel* p = self.Get()) p->OnEmoticonButtonClick();
    });
    bind(ChattingTouchBG.Get(), [self] {
        if (ChattingPanel* p = self.Get()) p->OnChattingBGClick();
    });
    // The input stays hidden until OnChattingInputClick opens it.
    if (Jeml_InputFieldFilter* f = ChattingInputField.Get()) f->GetGameObject().SetActive(false);
    ShowOf(ChattingTouchBG, false);
}

void ChattingPanel::OnDisable() { Show(MenuButtonPopup, false); }

// Closes the menu popup once the message list has been scrolling for more than 0.125 seconds.
// Starting from rest with frames of 0.05 seconds, the first fast frame starts the count at 0, the
// next three bring it to 0.05, 0.10 and 0.15, and the last of these hides the menu. A frame slower
// than 0.1 sets the count back to 0.
void ChattingPanel::OnUpdate() {
    engine::GameObject* menu = MenuButtonPopup.Get();
    if (menu == nullptr || !menu->ActiveSelf()) return;
    const float speed = prevVelocity.Magnitude();
    if (!isDragging && speed > 0.1f) {
        isDragging = true;
        dragTime = 0;
    } else if (isDragging && speed > 0.1f) {
        dragTime += static_cast<float>(GetEngine().DeltaTime());
        if (dragTime > 0.125f) menu->SetActive(false);
    } else if (isDragging && speed < 0.1f) {
        isDragging = false;
        dragTime = 0;
    }
    // Read at the end, so the tests above work with the velocity of the previous update. It is not
    // refreshed while the menu is hidden, because the method returns early then.
    if (engine::ScrollRect* scroll = ChattingScroll.Get()) prevVelocity = scroll->Velocity();
}

// Moves the panel along x to one of two fixed targets. Both are computed from the resting position
// and not from the present one, so a slide that starts in the middle of another still ends in the
// right place. With a resting x of -600 and a SlideDistance of 600, sliding in ends at 0 and
// sliding out at -600.
void ChattingPanel::Slide(bool in) {
    if (!startTaken_) {
        currentChattingX = GetTransform().LocalPosition().x;
        startTaken_ = true;
    }
    const float to = in ? currentChattingX + SlideDistance : currentChattingX;
    engine::Transform& t = GetTransform();
    // Stops an earlier tween on this transform, since two of them would write x in turn.
    tween::Manager::Global().Kill(tween::TargetKey(t));
    // Marks the time between start and completion. isChattingPanelOn changes at the end of the
    // slide, so code that asks whether the panel is open has to look at both flags.
    sliding_ = true;
    const engine::Ref<ChattingPanel> self(this);
    tween::Property<float>(
        t, [](engine::Transform& x) { return x.LocalPosition().x; },
        [](engine::Transform& x, float v) {
            // The position is read anew at each step and just x is replaced, which keeps changes
            // made to y and z meanwhile.
            engine::Vector3 p = x.LocalPosition();
            p.x = v;
            x.SetLocalPosition(p);
        },
        to, SlideSeconds)
        .SetEase(tween::Ease::OutQuart)
        .OnComplete([self, in] {
            if (ChattingPanel* p = self.Get()) {
                p->isChattingPanelOn = in;
                p->sliding_ = false;
            }
        });
}

// An empty tag means no room was open, and nothing is marked.
void ChattingPanel::MarkPreviousAsRead(const std::string& previous) {
    SessionData* s = Session();
    if (s != nullptr && s->Chatting && !previous.empty()) s->Chatting->MarkAsRead(previous);
}

// The input field is expected on the same object as the filter. The result is null when either is
// missing, and callers check for it.
engine::InputField* ChattingPanel::Field() const {
    Jeml_InputFieldFilter* filter = ChattingInputField.Get();
    return filter != nullptr ? filter->GetGameObject().GetComponent<engine::InputField>() : nullptr;
}

void ChattingPanel::SetChattingPanel(ChattingPanelStatus status, const std::string& roomTag, ChatCollectionType type, std::int64_t uid) {
    // Other methods allow for missing view data and fall back to a UID of 0; from here on it
    // exists.
    if (!LobbyViewData) LobbyViewData = std::make_shared<LobbyScreenData>();
    // The room this panel was last set to: the lobby may have written the new state into the
    // view data before it calls here.
    const std::string previous = previousTag_;
    previousTag_ = roomTag;
    LobbyViewData->chattingPanelTag = roomTag;
    LobbyViewData->chattingPanelStatus = status;
    LobbyViewData->chattingPlayerUID = uid;
    LobbyViewData->chatCollectionType = type;
    // Each change of state starts with all popups, input parts and highlight images hidden, so the
    // branches below switch on just what they need.
    for (auto* g : {&PopupBoard, &ChattingInputGroup, &EmoticonGroup, &QuickChatGroup, &ChattingOnImage, &EmoticonOnImage, &QuickChatOnImage})
        Show(*g, false);
    ShowOf(ChattingTouchBG, false);
    const engine::Ref<ChattingPanel> self(this);
    switch (status) {
        case ChattingPanelStatus::Chatting: {
            if (type == ChatCollectionType::Team) {
                if (engine::Text* t = ChattingText.Get()) t->SetText(Strings::Get("Chatting_UI_Team"));
                if (engine::Image* i = ChattingIcon.Get()) i->SetSprite(TeamIcon());
                // The top button does something different for each kind of room: it opens the team
                // popup here and the friend's profile below. Its listener is therefore set each
                // time a room opens.
                if (engine::Button* b = ChattingTopButton.Get())
                    DravoUIExtensions::SetListener(b->onClick, [] {
                        if (auto* teamUp = dynamic_cast<ITeamUpPopup*>(LobbyPages::OpenPopup(TeamPopupPaths::TeamUp))) teamUp->Setup();
                    });
            } else if (const FriendPlayerInfo* f = FriendByTag(roomTag)) {
                if (engine::Text* t = ChattingText.Get()) t->SetText(Str(f->PlayerName));
                if (engine::Image* i = ChattingIcon.Get()) i->SetSprite(Sprites::ProfileIcon(f->ProfileIconMasterID));
                // A copy, because the listener runs later, when the friend list may have changed
                // or been rebuilt.
                const FriendPlayerInfo entry = *f;
                if (engine::Button* b = ChattingTopButton.Get())
                    DravoUIExtensions::SetListener(b->onClick, [self, entry] {
                        if (ChattingPanel* p = self.Get()) Show(p->MenuButtonPopup, false);
                        SocialPages::GotoProfile(entry);
                    });
            }
            SetChattingList(roomTag);
            if (engine::Text* t = TagText.Get()) t->SetText("#" + roomTag);
            // OnChatReceive compares incoming messages with this tag, and the emoticon items read
            // the type when they are clicked.
            currentChatTag = roomTag;
            currentChatType = type;
            if (engine::Button* b = ChattingSendButton.Get())
                DravoUIExtensions::SetListener(b->onClick, [self, type, uid] {
                    if (ChattingPanel* p = self.Get()) p->OnSendChat(type, uid);
                });
            if (engine::InputField* field = Field()) {
                    // Submitting an empty line shows a toast. Otherwise the message goes out only
                    // if the filter's confirm step returns true, and OnSendChat then reads the
                    // text from the field itself.
                    DravoUIExtensions::SetListener(field->onSubmit, [self, type, uid](const std::string& text) {
                        ChattingPanel* p = self.Get();
                        if (p == nullptr) return;
                        if (text.empty()) {
                            Toast("Toast_ChatNoInput");
                            return;
                        }
                        std::string filtered;
                        if (Jeml_InputFieldFilter* f = p->ChattingInputField.Get(); f != nullptr && f->PlayConfirmProcess(filtered))
                            p->OnSendChat(type, uid);
                    });
                    DravoUIExtensions::SetListener(field->onEndEdit, [self](const std::string&) {
                        if (ChattingPanel* p = self.Get()) Show(p->ChattingOnImage, false);
                    });
                    // Keeps the send button usable just while there is text.
                    DravoUIExtensions::SetListener(field->onValueChanged, [self](const std::string& text) {
                        if (ChattingPanel* p = self.Get())
                            if (engine::Button* send = p->ChattingSendButton.Get()) send->SetInteractable(!text.empty());
                    });
                    // The listener above runs on a change of text, so the state for text already
                    // in the field has to be set once by hand.
                    if (engine::Button* send = ChattingSendButton.Get()) send->SetInteractable(!field->GetText().empty());
            }
            Show(ChattingInputGroup, false);
            // The field's object is switched off as well as its group; OnChattingInputClick
            // switches both on again.
            if (Jeml_InputFieldFilter* f = ChattingInputField.Get()) f->GetGameObject().SetActive(false);
            ShowOf(ChattingTouchBG, false);
            if (engine::Button* b = QuickChatButton.Get())
                DravoUIExtensions::SetListener(b->onClick, [self, type] {
                    if (ChattingPanel* p = self.Get()) p->OnQuickChatButtonClick(type);
                });
            break;
        }
        // Asks the server for fresh friend info and builds the list when the answer arrives. The
        // answer itself is not read here: the list is built from the session data.
        case ChattingPanelStatus::ChattingList: {
            NetworkManager* net = NetworkManager::Instance();
            C2G::GetFriendInfoListReq req;
            req.playerUID = OwnUid();
            // Without a network manager the list is still shown, from the data at hand.
            if (net == nullptr) {
                MarkPreviousAsRead(previous);
                SetChattingRooms();
                break;
            }
            NetworkManagerExtensions::SendWithBlocking<C2G::GetFriendInfoListRes>(*net, req, [self, previous](const C2G::GetFriendInfoListRes&) {
                if (ChattingPanel* p = self.Get()) {
                    // Must come before SetChattingRooms, which asks HasNewChat for each room. In
                    // the opposite order the room just left could still carry the new-message
                    // mark.
                    p->MarkPreviousAsRead(previous);
                    p->SetChattingRooms();
                }
            });
            break;
        }
        case ChattingPanelStatus::Off:
            // While the panel slides in, isChattingPanelOn is still false. Testing sliding_ as
            // well lets a close during that time turn the panel round.
            if (isChattingPanelOn || sliding_) Slide(false);
            // Messages from the room just closed no longer match in OnChatReceive, even if its
            // board is still active.
            currentChatTag.clear();
            MarkPreviousAsRead(previous);
            break;
        default: break;
    }
}

// Rebuilds the whole list: the old entries go back to the pool, the team room comes first, then
// the friends in sorted order. The references must be cleared after the release, or the next
// rebuild would release the same objects again.
void ChattingPanel::SetChattingRooms() {
    for (auto& r : chattingRoomList)
        if (ChattingRoom* room = r.Get()) InstancePool::Release(&room->GetGameObject());
    chattingRoomList.clear();
    SessionData* s = Session();
    const std::string party = PartyCode();
    if (!party.empty()) SetChattingRoom(party);
    if (s != nullptr && s->Friend && s->Chatting) {
        // Holds the sort keys next to a copy of the friend, so the room is looked up once for each
        // friend and not at each comparison.
        struct Keyed {
            FriendPlayerInfo info;
            bool hasRoom;
            std::int64_t last;
        };
        std::vector<Keyed> friends;
        for (const FriendPlayerInfo& f : s->Friend->FriendsExceptMe()) {
            auto it = s->Chatting->ChatRooms.find(Str(f.PlayerTag));
            const bool room = it != s->Chatting->ChatRooms.end();
            // The 0 for a friend without a room is just a filler; the comparison below reads the
            // time only when both have a room.
            friends.push_back({f, room, room ? it->second.LastMessageTime.Ticks() : 0});
        }
        // Friends with a room come first, the latest message on top; after that those online come
        // before those offline. Take A with a room at tick 100, B with a room at tick 200, C
        // online without a room and D offline without a room: the order is B, A, C, D. Equal
        // friends keep their order because the sort is stable.
        std::stable_sort(friends.begin(), friends.end(), [](const Keyed& a, const Keyed& b) {
            if (a.hasRoom != b.hasRoom) return a.hasRoom;
            if (a.hasRoom && a.last != b.last) return a.last > b.last;
            return a.info.IsOnline && !b.info.IsOnline;
        });
        for (const Keyed& k : friends) SetChattingRoom(k.info);
    }
    // In the list the top button has no room to refer to. SetChattingList makes it usable again.
    if (engine::Button* b = ChattingTopButton.Get()) b->SetInteractable(false);
    // Decided by the entries actually made, since SetChattingRoom leaves out some friends and may
    // fail to get an entry.
    Show(NoChattingText, chattingRoomList.empty());
    Show(FriendListScroll, !chattingRoomList.empty());
    Show(BackButtonArea, false);
    Show(IconContainer, false);
    ShowOf(TagText, false);
    if (engine::Text* t = ChattingText.Get()) t->SetText(Strings::Get("Chatting"));
    Show(FriendListBoard, true);
    for (auto* g : {&ChattingBoard, &ChattingButtonGroup, &ChattingButtonBG, &ChattingInputGroup}) Show(*g, false);
    ShowOf(ChattingTouchBG, false);
    // The test of sliding_ keeps a second call from starting the slide-in afresh while it is still
    // running.
    if (!isChattingPanelOn && !sliding_) Slide(true);
}

// Returns null when the pool cannot supply an entry, and callers then skip that room.
ChattingRoom* ChattingPanel::GetChatroomUIInstance() {
    auto* room = InstancePool::Fetch<ChattingRoom>(ChattingRoom::ResourcePath, InstancePool::Category::Outgame, ChattingRoomGroup.Get());
    if (room == nullptr) {
        rk::Log::Error("[ChattingPanel.GetChatroomUIInstance] no room entry at {}", ChattingRoom::ResourcePath);
        return nullptr;
    }
    engine::Transform& t = room->GetTransform();
    // A pooled object may still have the transform of its last use, so scale and position are set
    // on each fetch.
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({1, 1, 1});
    return room;
}

void ChattingPanel::SetChattingRoom(const std::string& partyCode) {
    ChattingRoom* room = GetChatroomUIInstance();
    if (room == nullptr) return;
    SessionData* s = Session();
    // The mark is touched just when the team already has a room. Without one it stays hidden, as
    // OnDisable left it.
    if (s != nullptr && s->Chatting && s->Chatting->ChatRooms.count(partyCode) != 0)
        Show(room->ChattingNotice, s->Chatting->HasNewChat(partyCode));
    room->Setup(partyCode, ChatCollectionType::Team);
    chattingRoomList.emplace_back(room);
}

void ChattingPanel::SetChattingRoom(const FriendPlayerInfo& f) {
    SessionData* s = Session();
    const std::string tag = Str(f.PlayerTag);
    const bool hasRoom = s != nullptr && s->Chatting && s->Chatting->ChatRooms.count(tag) != 0;
    // An offline friend is listed only if there is a conversation to open. The test comes before
    // the fetch, so no pooled entry is taken for someone who is not shown.
    if (!f.IsOnline && !hasRoom) return;
    ChattingRoom* room = GetChatroomUIInstance();
    if (room == nullptr) return;
    // Name and icon are filled in here because ChattingRoom::Setup does not set them for friends.
    if (engine::Text* t = room->Name.Get()) t->SetText(Str(f.PlayerName));
    if (engine::Image* i = room->Icon.Get()) i->SetSprite(Sprites::ProfileIcon(f.ProfileIconMasterID));
    if (hasRoom) Show(room->ChattingNotice, s->Chatting->HasNewChat(tag));
    room->Setup(tag, ChatCollectionType::Friend);
    chattingRoomList.emplace_back(room);
}

// Returns the bubbles in the order of the children. Inactive children are left out, as they show
// no message.
std::vector<Chatting*> ChattingPanel::Bubbles() const {
    std::vector<Chatting*> out;
    if (engine::GameObject* group = ChattingGroup.Get())
        for (engine::GameObject* child : group->Children())
            if (auto* c = child->GetComponent<Chatting>(); c != nullptr && child->ActiveSelf()) out.push_back(c);
    return out;
}

void ChattingPanel::SetChattingList(const std::string& roomTag) {
    if (engine::GameObject* group = ChattingGroup.Get())
        for (engine::GameObject* child : std::vector<engine::GameObject*>(group->Children()))
            if (child->GetComponent<Chatting>() != nullptr) InstancePool::Release(child);
    for (auto* g : {&BackButtonArea, &ChattingBoard, &ChattingButtonGroup, &ChattingButtonBG, &IconContainer}) Show(*g, true);
    ShowOf(TagText, true);
    Show(FriendListBoard, false);
    if (engine::Button* b = ChattingTopButton.Get()) b->SetInteractable(true);
    SessionData* s = Session();
    if (s != nullptr && s->Chatting) {
        auto it = s->Chatting->ChatRooms.find(roomTag);
        if (it != s->Chatting->ChatRooms.end())
            for (const ChatMessageInfo& m : std::vector<ChatMessageInfo>(it->second.ChatMessageInfos)) SetChatting(m);
    }
    if (!isChattingPanelOn && !sliding_) Slide(true);
    // SetChatting scrolls after each bubble; this call also covers a room that has no messages.
    ForceScrollDown();
}

// Adds one bubble at the end of the open room. It does not check which room the message belongs
// to, so callers must do that first.
void ChattingPanel::SetChatting(const ChatMessageInfo& message) {
    auto* bubble = InstancePool::Fetch<Chatting>(Chatting::ResourcePath, InstancePool::Category::Outgame, ChattingGroup.Get());
    if (bubble == nullptr) {
        rk::Log::Error("[ChattingPanel.SetChatting] no bubble at {}", Chatting::ResourcePath);
        return;
    }
    bubble->GetTransform().SetLocalScale({1, 1, 1});
    bubble->GetTransform().SetLocalPosition({1, 1, 1});
    Chatting::SenderType sender;
    const std::string party = PartyCode();
    // Team messages carry the team code as their SenderTag, so the UID tells who wrote them. With
    // the team code "AB12", a message tagged "AB12" is Myself for one's own UID and Team for
    // another. With a different tag, it is Myself if the tag is one's own and Friend otherwise.
    // The test for an empty code keeps an untagged message from counting as a team message when
    // there is no team.
    if (!party.empty() && party == message.SenderTag)
        sender = message.SenderUID == OwnUid() ? Chatting::SenderType::Myself : Chatting::SenderType::Team;
    else
        sender = message.SenderTag == OwnTag() ? Chatting::SenderType::Myself : Chatting::SenderType::Friend;
    bubble->Setup(sender, message);
    ForceScrollDown();
}

// The layout is rebuilt at once, because the scroll position is relative to the content's height,
// which a new bubble has just changed. Position 0 is the bottom end.
void ChattingPanel::ForceScrollDown() {
    if (engine::GameObject* group = ChattingGroup.Get())
        if (engine::RectTransform* rect = group->GetRectTransform()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (engine::ScrollRect* scroll = ChattingScroll.Get()) scroll->SetVerticalNormalizedPosition(0);
}

// Does two separate things: it adds the message to the open room if it belongs there, and it marks
// the sender's entry in the list if the room has unread messages.
void ChattingPanel::OnChatReceive(const ChatMessageInfo& message) {
    if (engine::GameObject* board = ChattingBoard.Get(); board != nullptr && board->ActiveSelf())
        if (message.SenderTag == currentChatTag || message.SenderTag == OwnTag()) SetChatting(message);
    SessionData* s = Session();
    if (s == nullptr || !s->Chatting || s->Chatting->ChatRooms.count(message.SenderTag) == 0) return;
    if (!s->Chatting->HasNewChat(message.SenderTag)) return;
    for (auto& r : chattingRoomList)
        if (ChattingRoom* room = r.Get(); room != nullptr && room->Tag && room->Tag->GetText() == "#" + message.SenderTag)
            Show(room->ChattingNotice, true);
}

// Sends the text of the input field to the given room. No bubble is added here; the board gets its
// messages through OnChatReceive and SetChattingList.
void ChattingPanel::OnSendChat(ChatCollectionType type, std::int64_t uid) {
    engine::InputField* field = Field();
    const std::string text = field != nullptr ? field->GetText() : std::string();
    if (text.empty()) return;
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    const engine::Ref<ChattingPanel> self(this);
    // Runs on success only, so after a failed send the text stays in the field and can be sent
    // again.
    const auto done = [self] {
        if (ChattingPanel* p = self.Get()) {
            Show(p->ChattingInputGroup, false);
            Show(p->ChattingOnImage, false);
            ShowOf(p->ChattingTouchBG, false);
            if (engine::InputField* f = p->Field()) f->SetText("");
        }
    };
    // The team request names no target, while the friend request carries the UID of the other
    // player.
    if (type == ChatCollectionType::Team) {
        C2G::ChatTeamReq req;
        req.chatType = ChatType::Normal;
        req.message = text;
        req.emoticonMasterID = 0;
        req.quickChatKey = std::string();
        NetworkManagerExtensions::SendWithBlocking<C2G::ChatTeamRes>(*net, req, [done](const C2G::ChatTeamRes& res) {
            if (res.errorCode == MsgErrorCode::Success) return done();
            rk::Log::Error("Nomal_ChatTeamRes : {}", rk::EnumToString(res.errorCode));
        });
    } else if (type == ChatCollectionType::Friend) {
        C2G::ChatFriendReq req;
        req.targetPlayerUID = uid;
        req.chatType = ChatType::Normal;
        req.message = text;
        req.emoticonMasterID = 0;
        req.quickChatKey = std::string();
        NetworkManagerExtensions::SendWithBlocking<C2G::ChatFriendRes>(*net, req, [done](const C2G::ChatFriendRes& res) {
            if (res.errorCode == MsgErrorCode::Success) return done();
            // This error is shown to the player as a toast; other failures are just logged.
            if (res.errorCode == MsgErrorCode::ChatFriendNotFriend) return Toast("Toast_NotFriend");
            rk::Log::Error("Nomal_ChatFriendRes : {}", rk::EnumToString(res.errorCode));
        });
    }
}

namespace {

// Sends one emoticon or quick-chat line to the open room; `done` runs on success.
void SendTool(ChatCollectionType type, std::int64_t uid, ChatType chatType, std::int32_t emoticon, const std::string& key,
              const char* friendLog, const char* teamLog, std::function<void()> done) {
    // Without a network manager nothing is sent and `done` does not run, so the caller's popup
    // stays open.
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    if (type == ChatCollectionType::Team) {
        C2G::ChatTeamReq req;
        req.chatType = chatType;
        // The message text is left empty, because the content is the emoticon ID or the quick-chat
        // key. Callers pass 0 or an empty key for the one they do not use.
        req.message = std::string();
        req.emoticonMasterID = emoticon;
        req.quickChatKey = key;
        NetworkManagerExtensions::SendWithBlocking<C2G::ChatTeamRes>(*net, req, [done, teamLog](const C2G::ChatTeamRes& res) {
            if (res.errorCode == MsgErrorCode::Success) return done();
            rk::Log::Error("{} : {}", teamLog, rk::EnumToString(res.errorCode));
        });
    } else if (type == ChatCollectionType::Friend) {
        C2G::ChatFriendReq req;
        req.targetPlayerUID = uid;
        req.chatType = chatType;
        req.message = std::string();
        req.emoticonMasterID = emoticon;
        req.quickChatKey = key;
        NetworkManagerExtensions::SendWithBlocking<C2G::ChatFriendRes>(*net, req, [done, friendLog](const C2G::ChatFriendRes& res) {
            if (res.errorCode == MsgErrorCode::Success) return done();
            if (res.errorCode == MsgErrorCode::ChatFriendNotFriend) return Toast("Toast_NotFriend");
            rk::Log::Error("{} : {}", friendLog, rk::EnumToString(res.errorCode));
        });
    }
}

}  // namespace

void ChattingPanel::OnSendEmoticon(std::int32_t emoticonId, ChatCollectionType type) {
    // Read at the moment of sending, so it is the player of the room the panel was last set to.
    const std::int64_t uid = LobbyViewData ? LobbyViewData->chattingPlayerUID : 0;
    const engine::Ref<ChattingPanel> self(this);
    // The popup closes on success; after an error it stays open for another try.
    SendTool(type, uid, ChatType::Emoticon, emoticonId, "", "Emoticon_ChatFriendRes", "Emoticon_ChatTeamRes", [self] {
        if (ChattingPanel* p = self.Get())
            for (auto* g : {&p->PopupBoard, &p->EmoticonGroup, &p->EmoticonOnImage}) Show(*g, false);
    });
}

// Labels the quick-chat slots and binds them for the given kind of room. It has to run again when
// the kind changes, because the keys differ.
void ChattingPanel::SetQuickChatList(ChatCollectionType type) {
    const char* name = type == ChatCollectionType::Team ? "Team" : "Friend";
    const engine::Ref<ChattingPanel> self(this);
    for (std::size_t i = 0; i < QuickChatSlots.size(); ++i) {
        // Slots count from 0 and keys from 1, so the first slot of a team room gets
        // "QuickChatting_Team1" and the third of a friend room "QuickChatting_Friend3". The same
        // key labels the button and is sent.
        const std::string key = fmt::format("QuickChatting_{}{}", name, i + 1);
        if (engine::Text* t = QuickChatSlots[i].Text.Get()) t->SetText(Strings::Get(key));
        if (engine::Button* b = QuickChatSlots[i].Button.Get())
            DravoUIExtensions::SetListener(b->onClick, [self, type, key] {
                ChattingPanel* p = self.Get();
                if (p == nullptr) return;
                const std::int64_t uid = p->LobbyViewData ? p->LobbyViewData->chattingPlayerUID : 0;
                SendTool(type, uid, ChatType::Quick, 0, key, "Quick_ChatFriendRes", "Quick_ChatTeamRes", [self] {
                    if (ChattingPanel* q = self.Get())
                        for (auto* g : {&q->PopupBoard, &q->QuickChatGroup, &q->QuickChatOnImage}) Show(*g, false);
                });
            });
    }
}

// Builds the emoticon items anew from those the player owns.
void ChattingPanel::SetEmoticonList() {
    engine::GameObject* list = EmoticonList.Get();
    engine::GameObject* source = EmoticonListItemPrefab.Get();
    if (list == nullptr || source == nullptr) return;
    // Loops over a copy, since destroying a child may change the list being walked.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(list->Children())) GetEngine().Destroy(child);
    SessionData* s = Session();
    if (s == nullptr || !s->Emoticon) return;
    std::vector<std::int32_t> ids;
    for (const auto& e : s->Emoticon->Emoticons) ids.push_back(e.EmoticonMasterID);
    const SessionData::EmoticonStructure& emoticons = *s->Emoticon;
    // Turns the three-way result of Sort into the yes-or-no order that stable_sort needs: a
    // negative value puts the first ID in front.
    std::stable_sort(ids.begin(), ids.end(), [&emoticons](std::int32_t a, std::int32_t b) { return emoticons.Sort(a, b) < 0; });
    const auto& table = Tables::Emoticon();
    const engine::Ref<ChattingPanel> self(this);
    AtlasManager* atlas = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    for (std::int32_t id : ids) {
        const EmoticonTableRow* row = table ? (*table)[id] : nullptr;
        // An owned emoticon without a table row gets no item.
        if (row == nullptr) continue;
        engine::GameObject& item = GetEngine().Instantiate(*source, list);
        // The source item may be inactive, and its copy would then stay hidden.
        item.SetActive(true);
        item.SetName(std::to_string(id));
        if (auto* image = item.GetComponentInChildren<engine::Image>(); image != nullptr && atlas != nullptr)
            image->SetSprite(atlas->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Outgame, std::string(row->SmallIcon)));
        if (auto* toggle = item.GetComponent<engine::Toggle>()) {
            const engine::Ref<engine::Toggle> ref(toggle);
            // The toggle is used as a plain button: a change sends the emoticon and the toggle
            // goes back to off. The reset must not notify, or it would call this listener again
            // and send a second time. The item is held by a Ref because it may have been destroyed
            // in the meantime.
            DravoUIExtensions::SetListener(toggle->onValueChanged, [self, id, ref](bool) {
                if (ChattingPanel* p = self.Get()) p->OnSendEmoticon(id, p->currentChatType);
                if (engine::Toggle* t = ref.Get()) t->SetIsOnWithoutNotify(false);
            });
        }
    }
}

// Opens or closes the input row and closes the emoticon and quick-chat popups, so that one tool is
// open at a time.
void ChattingPanel::OnChattingInputClick() {
    engine::GameObject* group = ChattingInputGroup.Get();
    if (group == nullptr) return;
    group->SetActive(!group->ActiveSelf());
    ShowOf(ChattingTouchBG, true);
    for (auto* g : {&PopupBoard, &EmoticonGroup, &QuickChatGroup}) Show(*g, false);
    if (Jeml_InputFieldFilter* f = ChattingInputField.Get()) {
        // Switched on before it is given the focus, because SetChattingPanel leaves the field's
        // object inactive.
        f->GetGameObject().SetActive(true);
        if (engine::InputField* field = Field()) {
            GetEngine().GetInput().SetSelectedGameObject(&field->GetGameObject());
            field->ActivateInputField();
        }
    }
    // Read after the group was toggled, so the highlight matches the new state.
    Show(ChattingOnImage, group->ActiveSelf());
    Show(EmoticonOnImage, false);
    Show(QuickChatOnImage, false);
}

void ChattingPanel::OnEmoticonButtonClick() {
    engine::GameObject* group = EmoticonGroup.Get();
    if (group == nullptr) return;
    // The group has not been toggled yet, so its negated state is the one it is about to take. If
    // it is hidden now, the board is shown here, the group a few lines below, and the highlight
    // then reads the new state directly.
    Show(PopupBoard, !group->ActiveSelf());
    Show(ChattingInputGroup, false);
    ShowOf(ChattingTouchBG, false);
    Show(QuickChatGroup, false);
    group->SetActive(!group->ActiveSelf());
    Show(EmoticonOnImage, group->ActiveSelf());
    Show(ChattingOnImage, false);
    Show(QuickChatOnImage, false);
    // Runs on each press, so the items reflect the emoticons owned at that moment.
    SetEmoticonList();
}

void ChattingPanel::OnQuickChatButtonClick(ChatCollectionType type) {
    engine::GameObject* group = QuickChatGroup.Get();
    if (group == nullptr) return;
    // Computed before the toggle, as in OnEmoticonButtonClick, so board and group change together.
    Show(PopupBoard, !group->ActiveSelf());
    Show(ChattingInputGroup, false);
    ShowOf(ChattingTouchBG, false);
    Show(EmoticonGroup, false);
    group->SetActive(!group->ActiveSelf());
    Show(QuickChatOnImage, group->ActiveSelf());
    Show(ChattingOnImage, false);
    Show(EmoticonOnImage, false);
    // Set on each press, so labels and listeners fit the type of the room that is open.
    SetQuickChatList(type);
}

// A click beside the input closes the row but leaves the text in the field, so an unfinished
// message is still there when it is opened again.
void ChattingPanel::OnChattingBGClick() {
    Show(ChattingInputGroup, false);
    ShowOf(ChattingTouchBG, false);
    Show(ChattingOnImage, false);
}
