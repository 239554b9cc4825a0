// The chat panel in the lobby on the fake game server: the room list's order and entries, the
// slide, unread dots, the bubbles (emoticon height, quick chat localised by the receiver, the
// local time, a departed member), the quick-chat keys, sending text (shown only after the push),
// the empty-input toast and the closing of the quick-chat picker after a party quick chat.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/TeamPopups.h"
#include "client/System/Popup/PopupManager.h"
#include "client/UI/Lobby/Chatting/ChattingPanel.h"
#include "client/User/ChattingStructure.h"
#include "protocol/C2G/Chat.h"
#include "protocol/C2G/Friend.h"

namespace lobbytest {
namespace {

using usertest::LobbyFixture;

// The party popup, counting the set-ups its openers ask for.
struct TestTeamUpPopup final : PopupBase, ITeamUpPopup {
    void Setup() override { ++setups; }
    int setups = 0;
};
// Builds the prefab in code and registers it under the path used for the party popup, so a click
// that opens that popup yields a TestTeamUpPopup whose counter the test can read.
void RegisterTestTeamUpPopup() {
    engine::RegisterPrefab(TeamPopupPaths::TeamUp, [](engine::GameObject& root) {
        root.MakeRect();
        root.AddComponent<TestTeamUpPopup>();
    });
}

// Adds the chat panel's own set-up to the lobby fixture. Open fills screen, so a test has to call
// it, and check its result, before it touches screen or the panel.
class ChattingPanelTest : public LobbyTest {
protected:
    ChattingPanelTest() {
        // A function-local static is initialised once per process, so the prefabs are registered a
        // single time however many tests construct this fixture. The comma expression runs both
        // calls and then yields true.
        static const bool registered = (RegisterChattingPanel(), RegisterTestTeamUpPopup(), true);
        (void)registered;
        // The toast's key maps to itself so that Toast() can be compared with the key. Of the
        // quick chats, the first friend text and the first team text are enough, since no other
        // text is compared.
        usertest::LoadTexts({{"QuickChatting_Friend1", "Hello friend"}, {"QuickChatting_Team1", "Go team"},
                             {"Toast_ChatNoInput", "Toast_ChatNoInput"}, {"Chatting_UI_Team", "Party"}});
    }
    // Gives the same friends in two ways: as the scripted reply to the friend list request and
    // straight into the session. The reply is in place before Connect, so a request sent while the
    // lobby loads finds it. Returns null when the lobby doesn't load or its panel has another
    // type.
    ChattingPanel* Open(const std::vector<FriendPlayerInfo>& friends) {
        C2G::GetFriendInfoListRes list;
        auto& entries = rk::proto::EnsurePresent(list.FriendPlayerInfos);
        for (const auto& f : friends) entries.emplace_back(f);
        server.ReplyTo(MsgType::CtoG_GetFriendInfoListReq, list);
        GiveFriends(friends);
        Connect();
        LobbyScreen* lobby = LoadLobby();
        if (lobby == nullptr) return nullptr;
        screen = lobby;
        return dynamic_cast<ChattingPanel*>(lobby->ChattingPanel.Get());
    }
    // Pushes a message from a friend to this player. Quick chats carry a key and emoticons an id,
    // and the tests leave the text empty for both.
    void FriendSays(std::int64_t uid, const std::string& text, ChatType type = ChatType::Normal, std::int32_t emoticon = 0,
                    const std::string& key = "") {
        C2G::ChatFriendSig sig;
        sig.senderUID = uid;
        sig.receiverUID = Me;
        sig.chatType = type;
        sig.message = text;
        sig.emoticonMasterID = emoticon;
        sig.quickChatKey = key;
        Dispatch(sig);
    }
    // Reads the tags as displayed and in list order, so one comparison covers the order and the
    // entries together.
    std::vector<std::string> RoomTags(const ChattingPanel& panel) const {
        std::vector<std::string> out;
        for (const auto& r : panel.ChattingRoomList()) out.push_back(r->Tag->GetText());
        return out;
    }
    LobbyScreen* screen = nullptr;
};

TEST_F(ChattingPanelTest, RoomListOrderAndTheSlide) {
    // Three cases: a friend who is online, one who is offline but writes below, and one who is
    // offline and silent. The third must be missing from the list.
    ChattingPanel* panel = Open({LobbyFixture::Friend(10, "ON", 50, true), LobbyFixture::Friend(11, "OFF", 80, false),
                                 LobbyFixture::Friend(12, "GONE", 10, false)});
    ASSERT_NE(panel, nullptr);
    JoinParty({Member(5, true), Member(Me)});
    FriendSays(11, "hi");
    // Read before the click, so that the slide can be checked as an offset: hidden + 1450 when in,
    // and hidden again when out.
    const float hidden = panel->GetTransform().LocalPosition().x;
    screen->OnClick_ChattingButton();
    // The list doesn't fill within the click itself, so the test steps frames until it has an
    // entry.
    ASSERT_TRUE(StepUntil([&] { return !panel->ChattingRoomList().empty(); }));
    EXPECT_EQ(RoomTags(*panel), (std::vector<std::string>{"#AB12", "#OFF", "#ON"}));
    EXPECT_TRUE(panel->ChattingRoomList()[1]->ChattingNotice->ActiveSelf());  // unread
    EXPECT_FALSE(panel->IsChattingPanelOn());
    Frames(12);  // 0.2 s: still sliding
    EXPECT_FALSE(panel->IsChattingPanelOn());
    // The panel counts as on once the slide has ended. These frames bring the total to at least
    // 26, about 0.43 s at 60 frames a second.
    Frames(14);
    EXPECT_TRUE(panel->IsChattingPanelOn());
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, hidden + 1450);
    EXPECT_EQ(screen->LobbyData()->chattingPanelStatus, ChattingPanelStatus::ChattingList);
    // Opening a room while in: no new slide; the unread mark stays until the room is left.
    panel->ChattingRoomList()[1]->ChattingButton->onClick.Invoke();
    EXPECT_FALSE(panel->IsSliding());
    EXPECT_EQ(panel->CurrentChatTag(), "OFF");
    EXPECT_EQ(screen->LobbyData()->chattingPlayerUID, 11);
    EXPECT_TRUE(session->Chatting->HasNewChat("OFF"));
    panel->BackButton->onClick.Invoke();
    // A second friend list request shows that going back loads the list anew. Waiting for the
    // loadings to end as well lets the reply be handled before the unread mark is checked.
    ASSERT_TRUE(StepUntil([&] { return Received<C2G::GetFriendInfoListReq>().size() >= 2 && TransparentLoading::RunningLoadings() == 0; }));
    EXPECT_FALSE(session->Chatting->HasNewChat("OFF"));
    // Closing slides out.
    panel->CloseButton()->onClick.Invoke();
    Frames(30);
    EXPECT_FALSE(panel->IsChattingPanelOn());
    EXPECT_FLOAT_EQ(panel->GetTransform().LocalPosition().x, hidden);
}

TEST_F(ChattingPanelTest, NoEntriesShowOnlyTheEmptyText) {
    ChattingPanel* panel = Open({LobbyFixture::Friend(12, "GONE", 10, false)});
    ASSERT_NE(panel, nullptr);
    screen->OnClick_ChattingButton();
    ASSERT_TRUE(StepUntil([&] { return panel->NoChattingText->ActiveSelf(); }));
    EXPECT_TRUE(panel->ChattingRoomList().empty());
    EXPECT_FALSE(panel->FriendListScroll->ActiveSelf());
}

TEST_F(ChattingPanelTest, BubblesAndSendingText) {
    EmoticonTableRow smile;
    smile.EmoticonID = 7;
    usertest::Load<EmoticonTable>({smile});
    ChattingPanel* panel = Open({LobbyFixture::Friend(10, "ON", 50, true)});
    ASSERT_NE(panel, nullptr);
    // Fixes the device's offset, so the time in the bubbles doesn't depend on the zone of the
    // machine that runs the test.
    eng.GetDevice().SetLocalOffset(std::chrono::seconds(0));
    // Opens the friend's room through the screen instead of a click in the list, so the three
    // pushes below arrive while the room is open.
    screen->SetChattingPanel(ChattingPanelStatus::Chatting, "ON", ChatCollectionType::Friend, 10);
    FriendSays(10, "first");
    FriendSays(10, "", ChatType::Quick, 0, "QuickChatting_Friend1");
    FriendSays(10, "", ChatType::Emoticon, 7);
    auto bubbles = panel->Bubbles();
    ASSERT_EQ(bubbles.size(), 3u);
    EXPECT_TRUE(bubbles[0]->FriendChatting->ActiveSelf());
    EXPECT_EQ(bubbles[0]->FriendChat.Message->GetText(), "first");
    EXPECT_EQ(bubbles[0]->FriendChat.Name->GetText(), "name10");
    EXPECT_EQ(bubbles[1]->FriendChat.Message->GetText(), "Hello friend");
    EXPECT_FALSE(bubbles[2]->FriendChat.Message->GetGameObject().ActiveSelf());
    const float plain = bubbles[0]->GetGameObject().GetRectTransform()->SizeDelta().y;
    // An emoticon bubble is 100 taller than its message's preferred height plus 130, although the
    // message object is hidden. With a preferred height of 20 it would be 250 high.
    EXPECT_FLOAT_EQ(bubbles[2]->GetGameObject().GetRectTransform()->SizeDelta().y - 100,
                    bubbles[2]->FriendChat.Message->PreferredHeight() + 130);
    EXPECT_GT(plain, 130);
    const auto& local = session->Chatting->ChatRooms["ON"].ChatMessageInfos[0].RegisteredDate;
    EXPECT_EQ(bubbles[0]->FriendChat.Time->GetText(), fmt::format("{:02}:{:02}", local.Hour(), local.Minute()));

    // Sending: nothing shows until the push; an empty field sends nothing and toasts on enter.
    auto* field = panel->ChattingInputField->GetGameObject().GetComponent<engine::InputField>();
    ASSERT_NE(field, nullptr);
    panel->ChattingButton->onClick.Invoke();
    EXPECT_TRUE(panel->ChattingInputGroup->ActiveSelf());
    EXPECT_FALSE(panel->ChattingSendButton->Interactable());
    // Enter reaches the panel even while the send button is off, so the empty field needs its own
    // answer here.
    field->onSubmit.Invoke("");
    EXPECT_EQ(Toast(), "Toast_ChatNoInput");
    field->SetText("hello there");
    EXPECT_TRUE(panel->ChattingSendButton->Interactable());
    server.ReplyTo(MsgType::CtoG_ChatFriendReq, C2G::ChatFriendRes{});
    panel->ChattingSendButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return !panel->ChattingInputGroup->ActiveSelf(); }));
    const auto sent = Received<C2G::ChatFriendReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].targetPlayerUID, 10);
    EXPECT_EQ(rk::proto::OrDefault(sent[0].message), "hello there");
    // Still the friend's three bubbles: the accepted request adds none. The fourth comes from the
    // push dispatched below, and as its sender is Me it uses the player's own side.
    EXPECT_EQ(panel->Bubbles().size(), 3u);
    C2G::ChatFriendSig echo;
    echo.senderUID = Me;
    echo.receiverUID = 10;
    echo.chatType = ChatType::Normal;
    echo.message = "hello there";
    Dispatch(echo);
    ASSERT_EQ(panel->Bubbles().size(), 4u);
    EXPECT_TRUE(panel->Bubbles()[3]->MyChatting->ActiveSelf());
    EXPECT_EQ(panel->Bubbles()[3]->MyChat.Message->GetText(), "hello there");
    // A friend who is no longer one: the refusal's toast, the text stays.
    C2G::ChatFriendRes refused;
    refused.errorCode = MsgErrorCode::ChatFriendNotFriend;
    server.ReplyTo(MsgType::CtoG_ChatFriendReq, refused);
    // The toast needs a text before the refusal arrives.
    usertest::LoadTexts({{"Toast_NotFriend", "Toast_NotFriend"}});
    panel->ChattingButton->onClick.Invoke();
    field->SetText("again");
    panel->ChattingSendButton->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return Toast() == "Toast_NotFriend"; }));
    EXPECT_EQ(field->GetText(), "again");
}

TEST_F(ChattingPanelTest, PartyQuickChatKeysAndADepartedMember) {
    ChattingPanel* panel = Open({});
    ASSERT_NE(panel, nullptr);
    JoinParty({Member(5, true), Member(Me), Member(6)});
    screen->SetChattingPanel(ChattingPanelStatus::Chatting, "AB12", ChatCollectionType::Team, 0);
    // The party room's title opens the party popup and sets it up.
    panel->ChattingTopButton->onClick.Invoke();
    // The popup opened last is at the back of the active list.
    auto* party = dynamic_cast<TestTeamUpPopup*>(PopupManager::Instance()->ActivePopups().back().Popup.Get());
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->setups, 1);
    party->Close();
    panel->QuickChatButton->onClick.Invoke();
    EXPECT_TRUE(panel->QuickChatGroup->ActiveSelf());
    // The keys count from 1 and the slots from 0: slot 0 shows the text of QuickChatting_Team1,
    // and a click on slot 1 sends QuickChatting_Team2. The request carries the key, not the text.
    ASSERT_EQ(panel->QuickChatSlots.size(), 4u);
    EXPECT_EQ(panel->QuickChatSlots[0].Text->GetText(), "Go team");
    server.ReplyTo(MsgType::CtoG_ChatTeamReq, C2G::ChatTeamRes{});
    panel->QuickChatSlots[1].Button->onClick.Invoke();
    ASSERT_TRUE(StepUntil([&] { return !panel->QuickChatGroup->ActiveSelf(); }));
    const auto sent = Received<C2G::ChatTeamReq>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(rk::proto::OrDefault(sent[0].quickChatKey), "QuickChatting_Team2");
    EXPECT_EQ(sent[0].chatType, ChatType::Quick);
    panel->QuickChatButton->onClick.Invoke();
    EXPECT_TRUE(panel->QuickChatGroup->ActiveSelf());  // opens again
    // Messages of members: the one who left shows an empty left bubble.
    C2G::ChatTeamSig sig;
    // info refers into sig, so the edits further down change the same push for its second
    // dispatch.
    auto& info = rk::proto::EnsurePresent(sig.chatMsgInfo);
    info.senderUID = 6;
    info.chatType = ChatType::Normal;
    info.message = "bye";
    Dispatch(sig);
    // Joining again without member 6 takes them out of the party, while their message stays in the
    // room.
    JoinParty({Member(5, true), Member(Me)});
    info.message = "still here";
    info.senderUID = 5;
    Dispatch(sig);
    // Opening the room again builds the bubbles from the stored messages against the present
    // members. Member 6 is no longer found and gets an empty bubble; member 5 keeps name and text.
    screen->SetChattingPanel(ChattingPanelStatus::Chatting, "AB12", ChatCollectionType::Team, 0);
    const auto bubbles = panel->Bubbles();
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_TRUE(bubbles[0]->FriendChatting->ActiveSelf());
    EXPECT_EQ(bubbles[0]->FriendChat.Message->GetText(), "");
    EXPECT_EQ(bubbles[1]->FriendChat.Name->GetText(), "member5");
    // A tap on an old party room after leaving does nothing.
    session->Team->SetTeamCode("");
    // Taken straight from the panel and given the old code, so the check doesn't depend on the
    // list still holding that room.
    ChattingRoom* room = panel->GetChatroomUIInstance();
    ASSERT_NE(room, nullptr);
    room->Setup("AB12", ChatCollectionType::Team);
    // Set by hand, so the last check can tell a tap that opened the room, which would change the
    // status, from one that did nothing.
    screen->LobbyData()->chattingPanelStatus = ChattingPanelStatus::Off;
    room->ChattingButton->onClick.Invoke();
    EXPECT_EQ(screen->LobbyData()->chattingPanelStatus, ChattingPanelStatus::Off);
}

}  // namespace
}  // namespace lobbytest
