// The friends page on the fake game server: the load order of a tab, the rows of the ranking
// (own row, medals, states, buttons), the empty lists, the search's two forms and its cooldown,
// the friend request checks and replies, the full-list refusal of an accept, the context menu of
// an offline friend and the delete road through the delete popup; bad entries are skipped.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include "client/Lobby/Popup/FriendDelete/FriendDeletePopup.h"
#include "client/Lobby/Screen/Friend/FriendScreen.h"
#include "client/RakmoorsCore/Utilities/SmallBehaviours.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/User/FriendStructure.h"
#include "protocol/C2G/Event.h"
#include "protocol/C2G/Friend.h"

namespace lobbytest {
namespace {

using usertest::LobbyFixture;

// Builds a list reply of type Res from the given entries. EnsurePresent runs before the loop, so
// an empty vector gives a reply with a present, empty list and not one whose list is absent.
template <typename Res>
Res ListOf(const std::vector<FriendPlayerInfo>& entries) {
    Res res;
    auto& list = rk::proto::EnsurePresent(res.FriendPlayerInfos);
    for (const auto& e : entries) list.emplace_back(e);
    return res;
}

// Shared ground for the tests below. Each test sets the server's answers with Friends, opens the
// page with Open, acts on it, lets Settle run the traffic out, then reads rows, texts and received
// requests.
class FriendScreenTest : public LobbyTest {
protected:
    FriendScreenTest() {
        // The registrations sit in a function-local static, so they run once per process although
        // the constructor runs for every test.
        static const bool registered = [] {
            RegisterFriendScreen();
            RegisterFriendDeletePopup();
            return true;
        }();
        (void)registered;
        std::vector<std::pair<std::string, std::string>> texts;
        // Each text key is loaded with itself as its text, so the assertions can name the key and
        // do not depend on any translation. A key the page newly shows has to be added here before
        // a test can expect it.
        for (const char* key : {"Friend_Tap1_Nolist", "Friend_Tap2_Nolist", "Friend_Tap3_Nolist", "Friend_Tap3_NoSearchResult",
                                "Friend_Tap3_Recommend", "Friend_Tap3_SearchResult", "State_Online", "State_Offline",
                                "State_Battle", "FriendRequestFail_UI_Desc1", "FriendRequestFail_UI_Desc2",
                                "FriendRequestFail_UI_Desc3", "FriendRequestFail_UI_Desc4", "FriendRequestFail_UI_Desc5",
                                "FriendRequestFail_UI_Desc7", "FriendRequest_UI_Desc", "FriendAddFail_Title",
                                "FriendAddFail_Desc1", "FriendAddFail_Desc2"})
            texts.emplace_back(key, key);
        usertest::LoadTexts(texts);
        // With empty lists as the default answer, a test that sets nothing up still gets a reply
        // to each of the three list requests.
        Friends({}, {}, {});
    }
    // The lists the server answers with from now on.
    void Friends(const std::vector<FriendPlayerInfo>& friends, const std::vector<FriendPlayerInfo>& requests,
                 const std::vector<FriendPlayerInfo>& recommended) {
        // Only the prepared answers change here. A page that is already open keeps its rows until
        // it loads again, which the delete test relies on.
        server.ReplyTo(MsgType::CtoG_GetFriendInfoListReq, ListOf<C2G::GetFriendInfoListRes>(friends));
        server.ReplyTo(MsgType::CtoG_GetFriendRequestListReq, ListOf<C2G::GetFriendRequestListRes>(requests));
        server.ReplyTo(MsgType::CtoG_GetFriendRecommendListReq, ListOf<C2G::GetFriendRecommendListRes>(recommended));
    }
    // Opens the page on the given tab and returns it once its first load has ended. A null result
    // means that the lobby or the page did not open, so callers assert on it before they use it.
    FriendScreen* Open(int tab) {
        Connect();
        if (LoadLobby() == nullptr) return nullptr;
        auto data = std::make_shared<FriendScreenData>();
        data->tabId = tab;
        if (!LobbyPages::OpenScreen(FriendScreen::ResourcePath, data)) return nullptr;
        // The page gets a few frames to come up before it is looked up; the requests it sent are
        // waited for after that.
        Frames(3);
        FriendScreen* screen = UIController::Instance()->GetScreen<FriendScreen>();
        Settle();
        return screen;
    }
    // Until every sent request was answered and the blocker is gone.
    void Settle() {
        // The number of running loadings is the signal that traffic has ended. The two frames
        // after it let the page work the last reply into its rows.
        StepUntil([] { return TransparentLoading::RunningLoadings() == 0; });
        Frames(2);
    }
    // Collects the rows a player would see in a tab, in child order, so that index 0 is the top
    // row. Inactive children are left out, and a tab without a layout view gives an empty result.
    std::vector<UIFriend*> Rows(FriendScreen& s, int tab) const {
        std::vector<UIFriend*> out;
        if (engine::GameObject* view = s.GetLayoutView(tab))
            for (engine::GameObject* child : view->Children())
                if (child->ActiveSelf()) out.push_back(child->GetComponent<UIFriend>());
        return out;
    }
    std::vector<MsgType> Sent() const {
        std::vector<MsgType> out;
        for (const auto& f : server.Frames()) out.push_back(f.msgType);
        return out;
    }
    // The three overloads read the object's own active flag, not that of its parents. An unset
    // reference counts as not shown, so EXPECT_FALSE(Shown(x)) also holds when x was never
    // assigned.
    static bool Shown(const engine::Ref<engine::Text>& t) { return t && t->GetGameObject().ActiveSelf(); }
    static bool Shown(const engine::Ref<engine::GameObject>& g) { return g && g->ActiveSelf(); }
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->GetGameObject().ActiveSelf(); }
    // Searches the active popups by type and gives the first CommonPopup, or null when none is
    // open.
    CommonPopup* Common() const {
        for (const auto& p : PopupManager::Instance()->ActivePopups())
            if (auto* c = dynamic_cast<CommonPopup*>(p.Popup.Get())) return c;
        return nullptr;
    }
};

TEST_F(FriendScreenTest, NoFriendsShowsTheEmptyRankingAndTheRecommendationsLoadFirst) {
    FriendScreen* screen = Open(0);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(session->Friend->Friends.size(), 1u);  // the own entry only
    // The session holds one entry, the player's own, yet the tab draws no row and counts 0
    // friends: the own entry alone does not make a ranking.
    EXPECT_TRUE(Rows(*screen, 0).empty());
    EXPECT_TRUE(Shown(screen->EmptyFriend));
    EXPECT_EQ(screen->EmptyFriend->GetText(), "Friend_Tap1_Nolist");
    EXPECT_EQ(screen->FriendCount->GetText(), "0");
    EXPECT_EQ(Received<C2G::EventMissionTouchConditionReq>().size(), 1u);

    // Tab 2: recommendations, then requests, then the friend list, one after the other.
    server.ReplyTo(MsgType::CtoG_GetFriendRecommendListReq,
                   ListOf<C2G::GetFriendRecommendListRes>({LobbyFixture::Friend(70, "REC", 120, true)}));
    // The number of frames so far marks the start of the tab switch. Only frames from this index
    // on are compared, so the requests of the first load cannot disturb the expected order.
    const std::size_t before = server.Frames().size();
    ASSERT_EQ(screen->TabLayout->Toggles().size(), 3u);
    // Switching goes through the toggle, as a tap would, and not through a direct load call.
    screen->TabLayout->Toggles()[2]->SetIsOn(true);
    EXPECT_EQ(screen->TabLayout->Selected(), 2);
    Settle();
    std::vector<MsgType> order;
    for (std::size_t i = before; i < server.Frames().size(); ++i) order.push_back(server.Frames()[i].msgType);
    EXPECT_EQ(order, (std::vector<MsgType>{MsgType::CtoG_GetFriendRecommendListReq, MsgType::CtoG_GetFriendRequestListReq,
                                           MsgType::CtoG_GetFriendInfoListReq}));
    ASSERT_EQ(Rows(*screen, 2).size(), 1u);
    UIFriend& stranger = *Rows(*screen, 2)[0];
    EXPECT_TRUE(Shown(stranger.RequestButton));
    EXPECT_FALSE(Shown(stranger.AcceptButton));
    EXPECT_FALSE(Shown(stranger.RankView));
    EXPECT_FALSE(Shown(stranger.IsOnlineText));  // a stranger shows no state
    EXPECT_EQ(screen->ListTitle->GetText(), "Friend_Tap3_Recommend");
    // The page was opened with tab 0 in its data; the switch has to write 2 back into the same
    // data.
    EXPECT_EQ(std::dynamic_pointer_cast<FriendScreenData>(screen->ViewData())->tabId, 2);
}

TEST_F(FriendScreenTest, RankingRowsOwnRowMedalsAndStates) {
    // Friend B gets team info that says it is in a game. It is online as well, so row 1 shows that
    // the battle state wins over the online state.
    auto inGame = LobbyFixture::Friend(11, "B", 800, true);
    rk::proto::EnsurePresent(inGame.TeamInfo).IsInGame = true;
    Friends({LobbyFixture::Friend(10, "A", 900, false), inGame, LobbyFixture::Friend(12, "C", 700, true),
             LobbyFixture::Friend(13, "D", 600, true)},
            {}, {});
    FriendScreen* screen = Open(0);
    ASSERT_NE(screen, nullptr);
    // Rows come sorted by trophies: 900, 800, 700, 600, then the player's 0. So rows[0] is A,
    // rows[1] is B, rows[2] is C, rows[3] is D and rows[4] is the player.
    const auto rows = Rows(*screen, 0);
    ASSERT_EQ(rows.size(), 5u);  // four friends and the player (0 trophies) last
    EXPECT_EQ(screen->FriendCount->GetText(), "4");
    // The top ranks show a medal in place of the number; the fourth row is the first one checked
    // for a number, "4".
    EXPECT_TRUE(Shown(rows[0]->FirstRank));
    EXPECT_FALSE(Shown(rows[0]->Rank));
    EXPECT_TRUE(Shown(rows[2]->ThirdRank));
    EXPECT_TRUE(Shown(rows[3]->Rank));
    EXPECT_EQ(rows[3]->Rank->GetText(), "4");
    // An offline friend's state goes to LogOutTimeText, while the online and battle states share
    // IsOnlineText, so the offline row must keep the latter hidden.
    EXPECT_EQ(rows[0]->LogOutTimeText->GetText(), "State_Offline");
    EXPECT_TRUE(Shown(rows[0]->LogOutTimeText));
    EXPECT_FALSE(Shown(rows[0]->IsOnlineText));
    EXPECT_EQ(rows[1]->IsOnlineText->GetText(), "State_Battle");
    EXPECT_EQ(rows[2]->IsOnlineText->GetText(), "State_Online");
    UIFriend& me = *rows[4];
    EXPECT_EQ(me.Name->GetText(), "Myself");
    EXPECT_EQ(me.Name->GetColor(), engine::Color::FromBytes(40, 255, 207));
    EXPECT_EQ(rows[0]->Name->GetColor(), engine::Color::White());
    EXPECT_TRUE(Shown(me.Myself));
    EXPECT_FALSE(Shown(me.IsOnlineText) || Shown(me.LogOutTimeText));
    EXPECT_FALSE(Shown(me.AcceptButton) || Shown(me.RejectButton) || Shown(me.RequestButton));

    // The offline friend's menu has no chat button; an online friend's has one.
    rows[0]->RowButton->onClick.Invoke();
    EXPECT_TRUE(screen->MenuButtonPopup->IsOpen());
    EXPECT_FALSE(Shown(screen->MenuButtonPopup->ChattingButton));
    EXPECT_TRUE(Shown(screen->MenuButtonPopup->DeleteFriendButton));
    // The second row is clicked while the menu of the first is still open, so the menu has to
    // rebuild its buttons for the new friend, and the selected index moves to 2.
    rows[2]->RowButton->onClick.Invoke();
    EXPECT_TRUE(Shown(screen->MenuButtonPopup->ChattingButton));
    EXPECT_EQ(screen->SelectedIndex(), 2);
}

TEST_F(FriendScreenTest, SearchFormsAndTheCooldownAfterASuccess) {
    FriendScreen* screen = Open(0);
    ASSERT_NE(screen, nullptr);
    // The failed search comes first on purpose: had it started the cooldown, the next search would
    // be held back and only one request would reach the server.
    C2G::SearchFriendRes failed;
    failed.errorCode = MsgErrorCode::PLAYER_FRIEND_NOT_FOUND;
    server.ReplyTo(MsgType::CtoG_SearchFriendReq, failed);
    screen->OnConfirmedTagInputField("bob", true);
    Settle();
    EXPECT_FALSE(screen->SearchCooldown() > 0);  // no cooldown after a failure
    server.ReplyTo(MsgType::CtoG_SearchFriendReq, ListOf<C2G::SearchFriendRes>({LobbyFixture::Friend(80, "ABCDEFGH", 5)}));
    // The leading # selects the search by tag and is cut off before sending. The two calls after
    // it, one unconfirmed and one empty, must send nothing, which the count of 2 below proves.
    screen->OnConfirmedTagInputField("#ABCDEFGH", true);
    screen->OnConfirmedTagInputField("ignored", false);
    screen->OnConfirmedTagInputField("", true);
    Settle();
    const auto searches = Received<C2G::SearchFriendReq>();
    ASSERT_EQ(searches.size(), 2u);
    struct Row {
        FriendSearchType type;
        std::string name, tag;
    };
    // Each form fills only its own field. OrDefault reads an absent string as empty, so the unused
    // field may be either.
    const Row expected[] = {{FriendSearchType::PlayerName, "bob", ""}, {FriendSearchType::PlayerTag, "", "ABCDEFGH"}};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(searches[i].SearchType, expected[i].type) << i;
        EXPECT_EQ(rk::proto::OrDefault(searches[i].SearchName), expected[i].name) << i;
        EXPECT_EQ(rk::proto::OrDefault(searches[i].PlayerTag), expected[i].tag) << i;
        EXPECT_EQ(searches[i].PlayerUID, LobbyFixture::Me);
    }
    EXPECT_GT(screen->SearchCooldown(), 0);
    EXPECT_FALSE(screen->TagInputField->ConfirmButton->Interactable());
    // The results are shown under tab id 3, which has no toggle of its own, as the layout has
    // three toggles with the ids 0 to 2.
    EXPECT_EQ(std::dynamic_pointer_cast<FriendScreenData>(screen->ViewData())->tabId, 3);
    EXPECT_EQ(screen->ListTitle->GetText(), "Friend_Tap3_SearchResult");
    EXPECT_TRUE(Shown(screen->RecommendedFriendsButton));
    EXPECT_EQ(Rows(*screen, 3).size(), 1u);
    Frames(200);  // about 3.3 s
    EXPECT_TRUE(screen->TagInputField->ConfirmButton->Interactable());
}

TEST_F(FriendScreenTest, FriendRequestChecksAndReplies) {
    std::vector<FriendPlayerInfo> many;
    // Makes friends with the uids 100, 101 and 102. The recommended list then holds a stranger
    // (200) in row 0, friend 100 in row 1 and the player in row 2.
    for (int i = 0; i < 3; ++i) many.push_back(LobbyFixture::Friend(100 + i, "F" + std::to_string(i), 10));
    Friends(many, {}, {LobbyFixture::Friend(200, "NEW", 1), LobbyFixture::Friend(100, "F0", 10), LobbyFixture::Friend(LobbyFixture::Me, "ME", 0)});
    FriendScreen* screen = Open(2);
    ASSERT_NE(screen, nullptr);
    engine::GameObject& stranger = *screen->GetView(2, 0);
    struct Case {
        int row;
        const char* toast;
    };
    // The own tag, then an existing friend: refused without a request.
    for (const Case c : {Case{2, "FriendRequestFail_UI_Desc4"}, Case{1, "FriendRequestFail_UI_Desc5"}}) {
        screen->OnClickRequest(*screen->GetView(2, c.row));
        EXPECT_EQ(Toast(), c.toast);
    }
    struct Reply {
        MsgErrorCode code;
        const char* toast;
    };
    // Pairs each server result with the toast it must raise. The last code has an empty toast,
    // which stands for no message at all.
    const Reply replies[] = {{MsgErrorCode::Success, "FriendRequest_UI_Desc"},
                             {MsgErrorCode::PLAYER_FRIEND_ALREADY_FRIEND, "FriendRequestFail_UI_Desc5"},
                             {MsgErrorCode::PLAYER_FRIEND_ALREADY_REQUESTED_FRIEND, "FriendRequestFail_UI_Desc7"},
                             {MsgErrorCode::PLAYER_FRIEND_FULL_FRIEND_REQUESTED, "FriendRequestFail_UI_Desc3"},
                             {MsgErrorCode::PLAYER_FRIEND_NOT_FOUND, "FriendRequestFail_UI_Desc1"},
                             {static_cast<MsgErrorCode>(1015003), ""}};
    for (const Reply& r : replies) {
        // The toast's text is cleared before each case, otherwise the message of the case before
        // could satisfy the check.
        if (PopupManager::Instance()->ToastPopup()) PopupManager::Instance()->ToastPopup()->MessageText->SetText("");
        C2G::RequestFriendRes res;
        res.errorCode = r.code;
        server.ReplyTo(MsgType::CtoG_RequestFriendReq, res);
        screen->OnClickRequest(stranger);
        // An expected toast is waited for. An expected silence is checked only after Settle,
        // because the text was just cleared and would pass before the reply came.
        if (*r.toast != '\0') {
            EXPECT_TRUE(StepUntil([&] { return Toast() == r.toast; })) << static_cast<int>(r.code);
        }
        Settle();
        if (*r.toast == '\0') {
            EXPECT_EQ(Toast(), "");
        }
    }
    EXPECT_EQ(Received<C2G::RequestFriendReq>().size(), std::size(replies));
    EXPECT_EQ(Received<C2G::RequestFriendReq>()[0].friendPlayerUID, 200);

    // A full friend list (FriendMax 10 by default): the request and the accept are refused locally.
    for (int i = 3; i < 10; ++i) many.push_back(LobbyFixture::Friend(100 + i, "F" + std::to_string(i), 10));
    GiveFriends(many);
    // The received request is put straight into the session, since tab 2 is the open one and the
    // server's request list is empty.
    session->Friend->ReceivedRequests = {LobbyFixture::Friend(300, "REQ", 1)};
    screen->OnClickRequest(stranger);
    EXPECT_EQ(Toast(), "FriendRequestFail_UI_Desc2");
    engine::GameObject& requestRow = *screen->GetView(1, 0);
    // The row gets its tab and row index by hand, so that OnClickAccept can find entry 0 of tab 1.
    IndexPath::Require(&requestRow)->Set(1, 0);
    screen->OnClickAccept(requestRow);
    ASSERT_NE(Common(), nullptr);
    EXPECT_EQ(Common()->CaptionText->GetText(), "FriendAddFail_Desc1");
    // A few frames pass so that a request sent by mistake would have reached the server before the
    // counts are read.
    Frames(3);
    EXPECT_EQ(Received<C2G::RequestFriendReq>().size(), std::size(replies));
    EXPECT_TRUE(Received<C2G::AcceptFriendReq>().empty());
}

TEST_F(FriendScreenTest, DeletingTheLastFriendLeavesTheEmptyRanking) {
    Friends({LobbyFixture::Friend(10, "A", 900, true)}, {}, {});
    FriendScreen* screen = Open(0);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Rows(*screen, 0).size(), 2u);
    Rows(*screen, 0)[0]->RowButton->onClick.Invoke();
    // The server's lists are emptied before the delete is confirmed, so that a reload after the
    // delete no longer returns the friend.
    Friends({}, {}, {});
    server.ReplyTo(MsgType::CtoG_DeleteFriendReq, C2G::DeleteFriendRes{});
    screen->MenuButtonPopup->DeleteFriendButton->onClick.Invoke();
    FriendDeletePopup* popup = nullptr;
    // The popup is picked out of the active ones by type; it must name the friend whose row opened
    // the menu.
    for (const auto& p : PopupManager::Instance()->ActivePopups())
        if (auto* d = dynamic_cast<FriendDeletePopup*>(p.Popup.Get())) popup = d;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Name->GetText(), "name10");
    popup->DeleteButton->onClick.Invoke();
    Settle();
    ASSERT_EQ(Received<C2G::DeleteFriendReq>().size(), 1u);
    EXPECT_EQ(Received<C2G::DeleteFriendReq>()[0].friendPlayerUID, 10);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    // Two rows become none: with the last friend gone the player's own row goes too, and the empty
    // text takes its place.
    EXPECT_TRUE(Rows(*screen, 0).empty());
    EXPECT_EQ(screen->EmptyFriend->GetText(), "Friend_Tap1_Nolist");
    EXPECT_EQ(screen->FriendCount->GetText(), "0");
}

TEST_F(FriendScreenTest, BadEntriesAndIndexesAreSkipped) {
    FriendScreen* screen = Open(0);
    ASSERT_NE(screen, nullptr);
    // The probes cover a row past the end, an unknown tab and a negative row; each gives null, and
    // the row count of an unknown tab is 0.
    EXPECT_EQ(screen->GetData(0, 5), nullptr);
    EXPECT_EQ(screen->GetData(7, 0), nullptr);
    EXPECT_EQ(screen->GetData(1, -1), nullptr);
    EXPECT_EQ(screen->GetLayoutView(4), nullptr);
    EXPECT_EQ(screen->NumberOfRowsInGrid(-1), 0);
    // A delete with no entry at the selected index only logs; a click on a row without an index does nothing.
    screen->OnClickDeleteFriend();
    engine::GameObject& loose = UIController::Instance()->GetGameObject().CreateChild("loose");
    // The object has no index path, so neither click can be tied to an entry. The popup count
    // below covers both clicks and the delete above.
    screen->OnClick(loose);
    screen->OnClickRequest(loose);
    EXPECT_EQ(PopupManager::Instance()->ActivePopupCount(), 0u);
    // A nameless entry (nil strings) still fills a row.
    Friends({FriendPlayerInfo{}, LobbyFixture::Friend(10, "A", 1)}, {}, {});
    // Load is called on the open page to fetch the new list. The default entry, friend A and the
    // player make three rows.
    screen->Load(0);
    Settle();
    EXPECT_EQ(Rows(*screen, 0).size(), 3u);
}

}  // namespace
}  // namespace lobbytest
