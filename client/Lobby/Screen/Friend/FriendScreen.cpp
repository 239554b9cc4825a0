/*
 * Draws the social page with four lists (0 friends, 1 received requests, 2 recommendations, 3
 * search results) and handles the actions on their rows. Loading a list sends a chain of requests,
 * and the last answer redraws the rows out of the session's friend data, not out of the answer
 * itself. A row carries its list and position, and a tap turns these back into an entry. Callbacks
 * that touch the page hold a reference and look it up again when they run, since an answer may
 * arrive after the page is gone.
 */
#include "client/Lobby/Screen/Friend/FriendScreen.h"

#include <algorithm>
#include <memory>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/SocialPages.h"
#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/Utilities/SmallBehaviours.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Popup/CommonPopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Strings.h"
#include "client/User/BasicStructure.h"
#include "client/User/FriendStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/SessionData.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Event.h"
#include "protocol/C2G/Friend.h"
#include "protocol/records/RecordAccess.h"

namespace {

using session_access::Session;
// Null without a session or without its friend data, so a caller has to test the result before
// use.
SessionData::FriendStructure* Friends() {
    SessionData* s = Session();
    return s != nullptr ? s->Friend.get() : nullptr;
}
// Gives 0 when there is no session or no basic data; requests built from it then carry 0 as the
// player's uid.
std::int64_t OwnUid() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->UID : 0;
}
std::string OwnTag() {
    SessionData* s = Session();
    return s != nullptr && s->Basic ? s->Basic->Tag : std::string();
}
// "#rrggbb" as an opaque colour; opaque red when the text is not of that form.
engine::Color HtmlColor(std::string_view text) {
    unsigned value = 0;
    if (text.size() != 7 || text[0] != '#') return {1, 0, 0, 1};
    for (char c : text.substr(1)) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return {1, 0, 0, 1};
        value = value * 16 + static_cast<unsigned>(digit);
    }
    // The casts keep the lowest byte of each shifted value: "#28ffcf" gives 0x28ffcf, so the shift
    // by 16 leaves 0x28 (40), the shift by 8 leaves 0x28ff, cut to 0xff (255), and the unshifted
    // value is cut to 0xcf (207).
    return engine::Color::FromBytes(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                                    static_cast<std::uint8_t>(value));
}
std::string Str(const rk::proto::String& s) { return s ? std::string(*s) : std::string(); }

void Toast(const std::string& key, float seconds) {
    if (PopupManager* popups = PopupManager::Instance()) popups->ShowToast(Strings::Get(key), seconds);
}

void FullPopup(const char* descKey) {
    if (PopupManager* popups = PopupManager::Instance())
        popups->ShowCommonPopup(Strings::Get("FriendAddFail_Title"), Strings::Get(descKey), std::nullopt, {}, true, true);
}

// The answer type has to be named by the caller, while the request type is deduced. Without a
// network manager nothing is sent and the callback does not run, so no state may depend on the
// callback being certain to come.
template <typename Res, typename Req>
void Blocking(Req req, std::function<void(const Res&)> callback) {
    if (NetworkManager* net = NetworkManager::Instance())
        NetworkManagerExtensions::SendWithBlocking<Res>(*net, std::move(req), std::move(callback));
}

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
template <typename C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.Get()) p->GetGameObject().SetActive(on);
}

}  // namespace

// ---- UIFriend ----------------------------------------------------------------------------------

void UIFriend::OnCloned(const engine::CloneMap& map) {
    // After cloning, the references still point at the prototype's objects; each is swapped for
    // its counterpart in the clone, or a row would write into the prototype. A reference field
    // added to the row needs its own line here.
    RankView = map.Remap(RankView);
    Rank = map.Remap(Rank);
    FirstRank = map.Remap(FirstRank);
    SecondRank = map.Remap(SecondRank);
    ThirdRank = map.Remap(ThirdRank);
    ProfileIcon = map.Remap(ProfileIcon);
    Name = map.Remap(Name);
    Club = map.Remap(Club);
    TrophyIcon = map.Remap(TrophyIcon);
    Trophy = map.Remap(Trophy);
    LogOutTimeText = map.Remap(LogOutTimeText);
    IsOnlineText = map.Remap(IsOnlineText);
    Myself = map.Remap(Myself);
    AcceptButton = map.Remap(AcceptButton);
    RejectButton = map.Remap(RejectButton);
    RequestButton = map.Remap(RequestButton);
    RowButton = map.Remap(RowButton);
}

// Fills one row and decides from three facts what it shows: whether the entry is the player, is a
// friend, or comes from the recommendations or search results (isSearchedResult is true for both
// lists). Rows are reused between lists, so the visibility of the parts handled here is set both
// ways and not just switched on.
void UIFriend::Setup(int rank, const FriendPlayerInfo& info, bool isSearchedResult) {
    SessionData::FriendStructure* friends = Friends();
    const bool isMe = info.PlayerUID == OwnUid();
    const std::string tag = Str(info.PlayerTag);
    const bool isFriend = friends != nullptr && friends->IsMyFriend(tag);
    bool hasRequest = false;
    // A pending request is matched by uid, whereas friendship above is matched by tag. Without
    // friend data both stay false.
    if (friends != nullptr)
        for (const FriendPlayerInfo& r : friends->ReceivedRequests) hasRequest = hasRequest || r.PlayerUID == info.PlayerUID;
    const bool stranger = isSearchedResult && !isFriend;

    if (::ProfileIcon* icon = ProfileIcon.Get()) {
        // The player's own row takes its picture from the session's current selection, not from
        // the list entry, which may be older than the last change of picture.
        SessionData* s = Session();
        if (isMe && s != nullptr && s->Item)
            icon->SetDunmothProfileImage(s->Item->SelectedProfileIconID, s->Item->SelectedStickerUrl, s->Item->SelectedPatternUrl);
        else
            icon->SetDunmothProfileImage(info.ProfileIconMasterID, Str(info.StickerUrl), Str(info.PatternUrl));
    }
    if (engine::Text* t = Name.Get()) {
        t->SetText(Str(info.PlayerName));
        t->SetColor(isMe ? HtmlColor("#28ffcf") : engine::Color::White());
    }
    Show(Myself, isMe);

    const bool online = info.IsOnline;
    const bool inGame = info.TeamInfo && info.TeamInfo->IsInGame;
    // Two labels share one place: the one matching the online state gets the text and the other is
    // switched off. Even the matching label stays hidden for the player's own row, for a
    // non-friend in the recommendations or search results, and for someone whose request is
    // waiting.
    engine::Text* state = online ? IsOnlineText.Get() : LogOutTimeText.Get();
    engine::Text* other = online ? LogOutTimeText.Get() : IsOnlineText.Get();
    if (state != nullptr) {
        state->SetText(Strings::Get(online ? (inGame ? "State_Battle" : "State_Online") : "State_Offline"));
        state->GetGameObject().SetActive(!isMe && !stranger && !hasRequest);
    }
    if (other != nullptr) other->GetGameObject().SetActive(false);

    if (engine::Text* t = Trophy.Get()) t->SetText(std::to_string(info.TrophyCount));
    Show(RankView, !isSearchedResult && (isMe || isFriend));
    // Accept and reject belong to non-friends outside the recommendations and search results,
    // which in practice means received requests; the request button belongs to non-friends inside
    // them. The two conditions exclude each other, so a row offers one set or the other, and the
    // player's own row offers neither.
    const bool request = !isFriend && !isSearchedResult && !isMe;
    ShowOf(AcceptButton, request);
    ShowOf(RejectButton, request);
    ShowOf(RequestButton, isSearchedResult && !isFriend && !isMe);
    if (engine::Text* t = Rank.Get()) {
        t->SetText(std::to_string(rank));
        // Ranks 1 to 3 have their own objects below and the number appears from 4 on: rank 2 shows
        // SecondRank alone, rank 7 shows the text "7" alone.
        t->GetGameObject().SetActive(rank >= 4);
    }
    Show(FirstRank, rank == 1);
    Show(SecondRank, rank == 2);
    Show(ThirdRank, rank == 3);
}

// Shared by the three button setters. The row is looked up again at the click, so a row that is
// gone by then is skipped, and an empty action does nothing. The action receives the row's object,
// from which the page finds the entry.
void UIFriend::Bind(engine::Button* button, std::function<void(engine::GameObject&)> action) {
    if (button == nullptr) return;
    const engine::Ref<UIFriend> self(this);
    DravoUIExtensions::SetListener(button->onClick, [self, action] {
        if (UIFriend* row = self.Get(); row && action) action(row->GetGameObject());
    });
}
void UIFriend::SetOnAcceptListener(std::function<void(engine::GameObject&)> action) { Bind(AcceptButton.Get(), std::move(action)); }
void UIFriend::SetOnRejectListener(std::function<void(engine::GameObject&)> action) { Bind(RejectButton.Get(), std::move(action)); }
void UIFriend::SetOnRequestListener(std::function<void(engine::GameObject&)> action) { Bind(RequestButton.Get(), std::move(action)); }

// ---- PopupMenu_Friend --------------------------------------------------------------------------

void PopupMenu_Friend::OnCloned(const engine::CloneMap& map) {
    PopupMenu::OnCloned(map);
    ShowProfileButton = map.Remap(ShowProfileButton);
    ChattingButton = map.Remap(ChattingButton);
    DeleteFriendButton = map.Remap(DeleteFriendButton);
}

void PopupMenu_Friend::Setup(std::int64_t uid) {
    SessionData::FriendStructure* friends = Friends();
    const FriendPlayerInfo* f = friends != nullptr ? friends->TryGetFriend(uid) : nullptr;
    // A uid that is not among the friends leaves the buttons as they were.
    if (f == nullptr) return;
    ShowOf(ShowProfileButton, true);
    ShowOf(DeleteFriendButton, true);
    // Chatting is offered just for a friend who is online according to the loaded list.
    ShowOf(ChattingButton, f->IsOnline);
}

// ---- FriendScreen ------------------------------------------------------------------------------

void FriendScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    FriendCount = map.Remap(FriendCount);
    TabLayout = map.Remap(TabLayout);
    Tab2AlarmDot = map.Remap(Tab2AlarmDot);
    EmptyFriend = map.Remap(EmptyFriend);
    ListDataView = map.Remap(ListDataView);
    EmptyInvite = map.Remap(EmptyInvite);
    ListTitle = map.Remap(ListTitle);
    RecommendedFriendsButton = map.Remap(RecommendedFriendsButton);
    RequestDataView = map.Remap(RequestDataView);
    TagInputField = map.Remap(TagInputField);
    InviteEventButton = map.Remap(InviteEventButton);
    MenuButtonPopup = map.Remap(MenuButtonPopup);
}

// The tab is kept in the page's view data and not in a field. View data that is missing or of
// another type counts as tab 0.
int FriendScreen::TabId() const {
    auto data = std::dynamic_pointer_cast<Data>(ViewData());
    return data != nullptr ? data->tabId : 0;
}

void FriendScreen::SetTab(int tab) {
    auto data = std::dynamic_pointer_cast<Data>(ViewData());
    // Without view data of the page's own type, a fresh one is attached first, so that TabId can
    // read the tab back afterwards.
    if (!data) {
        data = std::make_shared<Data>();
        SetViewData(data);
    }
    data->tabId = tab;
}

void FriendScreen::OnCreate() {
    const engine::Ref<FriendScreen> self(this);
    if (Jeml_InputFieldFilter* filter = TagInputField.Get()) {
        // Clearing first leaves the page's handler as the single subscriber, so one confirmed text
        // starts one search even if this runs again.
        filter->OnConfirmedInput.Clear();
        filter->OnConfirmedInput.Subscribe([self](const std::string& text, bool ok) {
            if (FriendScreen* s = self.Get()) s->OnConfirmedTagInputField(text, ok);
        });
    }
    if (engine::Button* b = InviteEventButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [] {
            auto data = std::make_shared<EventScreenData>();
            data->inviteFriendShortCut = true;
            LobbyPages::OpenScreen(LobbyScreenPaths::Event, data, LobbyPages::OpenMode::NewPage,
                                   ScreenTransition::Fetch(ScreenTransitionType::TypeA));
        });
    if (engine::Button* b = RecommendedFriendsButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (FriendScreen* s = self.Get()) s->OnClickRecommendedFriends();
        });
    if (PopupMenu_Friend* menu = MenuButtonPopup.Get()) {
        // The three menu buttons differ just in the method they call, so the method is passed as a
        // member pointer and called on the page if it still exists at the click.
        const auto bind = [self](engine::Button* b, void (FriendScreen::*f)()) {
            if (b != nullptr)
                DravoUIExtensions::SetListener(b->onClick, [self, f] {
                    if (FriendScreen* s = self.Get()) (s->*f)();
                });
        };
        bind(menu->ShowProfileButton.Get(), &FriendScreen::OnClickToProfile);
        bind(menu->ChattingButton.Get(), &FriendScreen::OnClickToChatting);
        bind(menu->DeleteFriendButton.Get(), &FriendScreen::OnClickDeleteFriend);
    }
}

void FriendScreen::OnEnter() {
    ScreenBase::OnEnter();
    const engine::Ref<FriendScreen> self(this);
    // The tab comes from view data that another page may have filled, so it is forced into 0 to 3;
    // a 7 would open the search results.
    const int tab = std::clamp(TabId(), 0, 3);
    if (::TabLayout* layout = TabLayout.Get()) {
        // Search results (tab 3) share the recommendations' body and have no toggle of their own.
        layout->OnTabChanged = nullptr;
        // For the search results the toggle of tab 2 is selected while no callback is attached.
        // With the callback in place this selection would store tab 2 and load the recommendations
        // instead.
        if (tab == 3) layout->SetSelected(2);
        layout->OnTabChanged = [self](int, int current, engine::GameObject*) {
            if (FriendScreen* s = self.Get()) {
                s->SetTab(current);
                s->Load(current);
            }
        };
        if (tab == 3) {
            SetTab(3);
            Load(3);
        } else {
            // There is no direct load in this branch: selecting the toggle reaches the callback
            // attached above, which stores the tab and loads it. The callback therefore has to be
            // set before this line.
            layout->SetSelected(tab);
        }
    } else {
        Load(tab);
    }
    // The flag keeps a second entry without an exit from subscribing twice, which would overwrite
    // the tokens needed to unsubscribe. Without friend data the flag stays false, so a later entry
    // tries again.
    if (SessionData::FriendStructure* friends = Friends(); friends != nullptr && !subscribed_) {
        addToken_ = friends->OnFriendAddCompleted.Subscribe([self](const FriendPlayerInfo&) {
            if (FriendScreen* s = self.Get()) s->ReloadCurrent();
        });
        deleteToken_ = friends->OnFriendDeleteCompleted.Subscribe([self](const std::string&) {
            if (FriendScreen* s = self.Get()) s->ReloadCurrent();
        });
        requestToken_ = friends->OnReceivedFriendRequestFromOtherCompleted.Subscribe([self](const FriendPlayerInfo&) {
            if (FriendScreen* s = self.Get()) s->ReloadCurrent();
        });
        subscribed_ = true;
    }
    if (NetworkManager* net = NetworkManager::Instance()) net->SendForget(C2G::EventMissionTouchConditionReq{});
}

// Reached from both OnExit and OnDestroy; the flag, cleared first, makes the second call do
// nothing. If the friend data is already gone there is nothing left to unsubscribe from.
void FriendScreen::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (SessionData::FriendStructure* friends = Friends()) {
        friends->OnFriendAddCompleted.Unsubscribe(addToken_);
        friends->OnFriendDeleteCompleted.Unsubscribe(deleteToken_);
        friends->OnReceivedFriendRequestFromOtherCompleted.Unsubscribe(requestToken_);
    }
}

void FriendScreen::OnExit() {
    ScreenBase::OnExit();
    Unsubscribe();
}

void FriendScreen::OnDestroy() { Unsubscribe(); }

// An open row menu and a half-typed search text would otherwise still be there when the page is
// shown again.
void FriendScreen::OnDisable() {
    if (PopupMenu_Friend* menu = MenuButtonPopup.Get()) menu->Close();
    if (Jeml_InputFieldFilter* filter = TagInputField.Get()) filter->SetForceInputText("");
}

void FriendScreen::OnUpdate() {
    if (Jeml_InputFieldFilter* filter = TagInputField.Get())
        if (engine::Button* confirm = filter->ConfirmButton.Get()) confirm->SetInteractable(!(friendSearchCooldown > 0));
    if (friendSearchCooldown > 0) friendSearchCooldown -= static_cast<float>(GetEngine().DeltaTime());
}

// Loads in order: recommendations (tab 2 only), received requests, friend list, then Redraw. The
// requests are nested and not sent side by side, so the rows are drawn once, after the last
// answer. The received requests and friends are fetched for all tabs because the badge, the friend
// count and the buttons of a row depend on them.
void FriendScreen::Load(int tab) {
    if (engine::Text* t = ListTitle.Get()) t->SetText(Strings::Get(tab == 2 ? "Friend_Tap3_Recommend" : "Friend_Tap3_SearchResult"));
    ShowOf(RecommendedFriendsButton, tab == 3);
    const engine::Ref<FriendScreen> self(this);
    const std::int64_t me = OwnUid();
    auto lists = [self, tab, me] {
        FriendScreen* s = self.Get();
        if (s == nullptr) return;
        // Both bodies are hidden until Redraw shows them again, so rows of the previous list are
        // not visible or tappable while the answers are on their way.
        Show(s->ListDataView, false);
        Show(s->RequestDataView, false);
        C2G::GetFriendRequestListReq requests;
        requests.playerUID = me;
        Blocking<C2G::GetFriendRequestListRes>(requests, [self, tab, me](const C2G::GetFriendRequestListRes&) {
            C2G::GetFriendInfoListReq list;
            list.playerUID = me;
            Blocking<C2G::GetFriendInfoListRes>(list, [self, tab](const C2G::GetFriendInfoListRes&) {
                // The answers are not read here: Redraw takes its rows from the session's friend
                // data, which must have been updated before this callback runs.
                if (FriendScreen* s = self.Get()) s->Redraw(tab);
            });
        });
    };
    if (tab != 2) {
        lists();
        return;
    }
    Show(RequestDataView, false);
    C2G::GetFriendRecommendListReq req;
    req.playerUID = me;
    Blocking<C2G::GetFriendRecommendListRes>(req, [lists](const C2G::GetFriendRecommendListRes& res) {
        // A failed recommendation request is logged and the loading goes on, so the page is still
        // redrawn, with whatever recommendations the session holds.
        if (res.errorCode != MsgErrorCode::Success)
            rk::Log::Warning("[FriendScreen.Load] recommendations: errorCode == {}", static_cast<std::int32_t>(res.errorCode));
        lists();
    });
}

// Draws the given tab from the session data without sending anything, so it is right only once the
// lists are loaded.
void FriendScreen::Redraw(int tab) {
    Show(ListDataView, true);
    Show(RequestDataView, true);
    ReloadBadges();
    ReloadFriendsCount();
    const int rows = NumberOfRowsInGrid(tab);
    engine::GameObject* container = GetLayoutView(tab);
    if (container != nullptr && container->ChildCount() > 0) {
        // Tabs share containers, so old rows may outnumber the new ones. With 5 children and 3
        // entries the loop runs to 5, and rows 3 and 4 are hidden by CellForRowAtIndex; with 2
        // children and 5 entries it also runs to 5 and asks GetChild for positions beyond the
        // existing ones. A container without a single child is skipped, as it has no row to go by.
        const int count = std::max(rows, static_cast<int>(container->ChildCount()));
        for (int i = 0; i < count; ++i) {
            engine::GameObject* cell = Extensions::GetChild(*container, i, true);
            if (cell != nullptr) CellForRowAtIndex(tab, i, *cell);
        }
    } else if (rows > 0) {
        rk::Log::Warning("[FriendScreen.Load] tab {} has no row template", tab);
    }
    // Indexed by tab, so the order has to follow the tab numbers; the range test below guards the
    // access.
    static constexpr const char* kEmpty[] = {"Friend_Tap1_Nolist", "Friend_Tap2_Nolist", "Friend_Tap3_Nolist", "Friend_Tap3_NoSearchResult"};
    if (rows == 0 && tab >= 0 && tab <= 3) {
        engine::Text* text = tab <= 1 ? EmptyFriend.Get() : EmptyInvite.Get();
        if (text != nullptr) text->SetText(Strings::Get(kEmpty[tab]));
    }
    ShowOf(EmptyFriend, rows == 0 && (tab == 0 || tab == 1));
    ShowOf(EmptyInvite, rows == 0 && (tab == 2 || tab == 3));
    if (Jeml_InputFieldFilter* filter = TagInputField.Get()) filter->SetForceInputText("");
}

// Friends and received requests share one container, recommendations and search results the other.
// Any other tab has none.
engine::GameObject* FriendScreen::GetLayoutView(int tab) const {
    if (tab == 0 || tab == 1) return ListDataView.Get();
    if (tab == 2 || tab == 3) return RequestDataView.Get();
    return nullptr;
}

int FriendScreen::GetViewCount(int tab) const {
    engine::GameObject* view = GetLayoutView(tab);
    return view != nullptr ? static_cast<int>(view->ChildCount()) : 0;
}

engine::GameObject* FriendScreen::GetView(int tab, int row) const {
    engine::GameObject* view = GetLayoutView(tab);
    return view != nullptr && row >= 0 ? view->GetChild(static_cast<std::size_t>(row)) : nullptr;
}

// Returns a pointer into the session's list, good only until that list changes; code that keeps an
// entry across a request or a popup has to copy what it needs. A row past the end gives null, such
// as row 3 in a list of 3.
const FriendPlayerInfo* FriendScreen::GetData(int tab, int row) const {
    SessionData::FriendStructure* friends = Friends();
    if (friends == nullptr || row < 0) return nullptr;
    const std::vector<FriendPlayerInfo>* list = nullptr;
    switch (tab) {
        case 0: list = &friends->Friends; break;
        case 1: list = &friends->ReceivedRequests; break;
        case 2: list = &friends->RecommendedPlayers; break;
        case 3: list = &friends->SearchedPlayers; break;
        default: return nullptr;
    }
    return static_cast<std::size_t>(row) < list->size() ? &(*list)[static_cast<std::size_t>(row)] : nullptr;
}

int FriendScreen::NumberOfRowsInGrid(int tab) const {
    SessionData::FriendStructure* friends = Friends();
    if (friends == nullptr) return 0;
    switch (tab) {
        // The friend list can hold the player's own entry. When that is all there is, the count is
        // 0 and the empty text appears; with other friends present the full size is used, so the
        // player is ranked among them.
        case 0: return friends->FriendCountExceptMe() == 0 ? 0 : static_cast<int>(friends->Friends.size());
        case 1: return static_cast<int>(friends->ReceivedRequests.size());
        case 2: return static_cast<int>(friends->RecommendedPlayers.size());
        case 3: return static_cast<int>(friends->SearchedPlayers.size());
        default: return 0;
    }
}

// Fills or hides one cell. It runs again on the same cell at each redraw, possibly for another
// tab, so name, position and handlers are all set anew.
void FriendScreen::CellForRowAtIndex(int tab, int row, engine::GameObject& cell) {
    cell.SetName(std::to_string(row));
    // The position is written before the early returns, since a tap finds its entry through it and
    // a leftover from another tab would lead to the wrong list.
    IndexPath::Require(&cell)->Set(tab, row);
    if (row < 0 || row >= NumberOfRowsInGrid(tab)) {
        cell.SetActive(false);
        return;
    }
    const FriendPlayerInfo* entry = GetData(tab, row);
    UIFriend* view = cell.GetComponent<UIFriend>();
    if (view == nullptr) {
        rk::Log::Warning("Not Found View: {}, {}", tab, row);
        return;
    }
    if (entry == nullptr) {
        rk::Log::Warning("Not Found Data: {}, {}", tab, row);
        return;
    }
    cell.SetActive(true);
    // Ranks start at 1 and follow the order of the list: row 0 becomes rank 1. Nothing is sorted
    // here.
    view->Setup(row + 1, *entry, tab == 2 || tab == 3);
    const engine::Ref<FriendScreen> self(this);
    // Turns a page method into a row action that does nothing once the page is gone.
    const auto call = [self](void (FriendScreen::*f)(engine::GameObject&)) {
        return [self, f](engine::GameObject& go) {
            if (FriendScreen* s = self.Get()) (s->*f)(go);
        };
    };
    view->SetOnAcceptListener(call(&FriendScreen::OnClickAccept));
    view->SetOnRejectListener(call(&FriendScreen::OnClickReject));
    view->SetOnRequestListener(call(&FriendScreen::OnClickRequest));
    if (engine::Button* b = view->RowButton.Get()) {
        const engine::Ref<engine::GameObject> rowRef(&cell);
        DravoUIExtensions::SetListener(b->onClick, [self, rowRef] {
            if (FriendScreen* s = self.Get(); s && rowRef) s->OnClick(*rowRef.Get());
        });
    }
}

// Resolves a row's stored position against the list as it is now, not as it was when drawn, so a
// change to a list has to be followed by a redraw.
const FriendPlayerInfo* FriendScreen::EntryOf(engine::GameObject& rowObject) const {
    const IndexPath* path = rowObject.GetComponent<IndexPath>();
    return path != nullptr ? GetData(path->Section, path->Row) : nullptr;
}

void FriendScreen::OnClick(engine::GameObject& rowObject) {
    const IndexPath* path = rowObject.GetComponent<IndexPath>();
    const FriendPlayerInfo* entry = EntryOf(rowObject);
    if (path == nullptr || entry == nullptr) return;
    // Another player's row in the friend list opens the menu; the player's own row and rows of the
    // other tabs go straight to the profile.
    if (path->Section == 0 && entry->PlayerUID != OwnUid()) {
        // The menu buttons carry no row of their own; their handlers find the friend through this
        // index together with the current tab.
        selectedIndex = path->Row;
        if (PopupMenu_Friend* menu = MenuButtonPopup.Get()) {
            menu->Setup(entry->PlayerUID);
            menu->Open();
        }
        return;
    }
    GotoProfile(*entry);
}

void FriendScreen::GotoProfile(const FriendPlayerInfo& entry) {
    const engine::Ref<FriendScreen> self(this);
    SocialPages::GotoProfile(entry, [self] {
        if (FriendScreen* s = self.Get())
            if (PopupMenu_Friend* menu = s->MenuButtonPopup.Get()) menu->Close();
    });
}

void FriendScreen::GotoChatting(const std::string& playerTag, std::int64_t playerUID) { SocialPages::GotoChatting(playerTag, playerUID); }

void FriendScreen::OnClickToProfile() {
    // The entry is copied because the pointer leads into the session's list, which may change
    // while the profile opens.
    if (const FriendPlayerInfo* entry = GetData(TabId(), selectedIndex)) GotoProfile(FriendPlayerInfo(*entry));
}

void FriendScreen::OnClickToChatting() {
    if (const FriendPlayerInfo* entry = GetData(TabId(), selectedIndex)) GotoChatting(Str(entry->PlayerTag), entry->PlayerUID);
}

void FriendScreen::OnClickDeleteFriend() {
    const int tab = TabId();
    const FriendPlayerInfo* entry = GetData(tab, selectedIndex);
    if (entry == nullptr) {
        rk::Log::Warning("Not Found Friend At: {}, {}", tab, selectedIndex);
        return;
    }
    if (Str(entry->PlayerTag) == OwnTag()) return;
    // Copied before the popup opens, as the list may be replaced while the player decides.
    const FriendPlayerInfo copy = *entry;
    PopupBase* popup = LobbyPages::OpenPopup(SocialPopupPaths::FriendDelete);
    // The popup is used through its interface. If it opened but does not offer that interface it
    // is closed again, so no popup without its data stays on screen; the cast of a null popup is
    // null as well.
    auto* deletePopup = dynamic_cast<IFriendDeletePopup*>(popup);
    if (deletePopup == nullptr) {
        if (popup != nullptr) popup->Close();
        return;
    }
    const engine::Ref<FriendScreen> self(this);
    deletePopup->Setup(copy, [self] {
        if (FriendScreen* s = self.Get()) {
            s->ReloadFriendsCount();
            s->ReloadCurrent();
        }
    });
}

void FriendScreen::OnClickRecommendedFriends() {
    SetTab(2);
    Load(2);
}

void FriendScreen::OnConfirmedTagInputField(const std::string& text, bool isSuccess) {
    if (!isSuccess || text.empty()) return;
    C2G::SearchFriendReq req;
    req.PlayerUID = OwnUid();
    if (text.front() == '#') {
        req.SearchType = FriendSearchType::PlayerTag;
        req.SearchName = std::string();
        // Drops all leading '#' signs: "##AB12" searches for "AB12". For a text of nothing but '#'
        // the search finds no position, and the text's size is used instead, giving an empty tag
        // where substr with npos would throw.
        req.PlayerTag = text.substr(text.find_first_not_of('#') == std::string::npos ? text.size() : text.find_first_not_of('#'));
    } else {
        req.SearchType = FriendSearchType::PlayerName;
        req.SearchName = text;
        req.PlayerTag = std::string();
    }
    const engine::Ref<FriendScreen> self(this);
    Blocking<C2G::SearchFriendRes>(req, [self](const C2G::SearchFriendRes& res) {
        FriendScreen* s = self.Get();
        if (s == nullptr) return;
        if (res.errorCode != MsgErrorCode::Success) {
            rk::Log::Warning("errorCode == {}", static_cast<std::int32_t>(res.errorCode));
            return;
        }
        // A successful search alone starts the three-second pause and moves to the results; after
        // an error the tab and its rows stay as they are.
        s->friendSearchCooldown = 3;
        s->SetTab(3);
        s->Load(3);
    });
}

void FriendScreen::OnClickRequest(engine::GameObject& rowObject) {
    const FriendPlayerInfo* entry = EntryOf(rowObject);
    SessionData::FriendStructure* friends = Friends();
    if (entry == nullptr || friends == nullptr) return;
    const std::string tag = Str(entry->PlayerTag);
    // These checks answer from the session data without a request, in the order own tag, already a
    // friend, own list full; the first that applies decides the message. The server's answer is
    // still examined below, since its state may be newer.
    if (tag == OwnTag()) return Toast("FriendRequestFail_UI_Desc4", 1);
    if (friends->IsMyFriend(tag)) return Toast("FriendRequestFail_UI_Desc5", 1);
    if (friends->IsMaxFriend()) return Toast("FriendRequestFail_UI_Desc2", 1);
    C2G::RequestFriendReq req;
    req.playerUID = OwnUid();
    req.friendPlayerUID = entry->PlayerUID;
    const engine::Ref<FriendScreen> self(this);
    Blocking<C2G::RequestFriendRes>(req, [self](const C2G::RequestFriendRes& res) {
        FriendScreen* s = self.Get();
        if (s == nullptr) return;
        switch (res.errorCode) {
            case MsgErrorCode::Success:
                s->ReloadCurrent();
                Toast("FriendRequest_UI_Desc", 2);
                break;
            case MsgErrorCode::PLAYER_FRIEND_ALREADY_FRIEND: Toast("FriendRequestFail_UI_Desc5", 1); break;
            case MsgErrorCode::PLAYER_FRIEND_ALREADY_REQUESTED_FRIEND: Toast("FriendRequestFail_UI_Desc7", 1); break;
            case MsgErrorCode::PLAYER_FRIEND_FULL_FRIEND_REQUESTED: Toast("FriendRequestFail_UI_Desc3", 1); break;
            case MsgErrorCode::PLAYER_FRIEND_NOT_FOUND: Toast("FriendRequestFail_UI_Desc1", 1); break;
            default:
                // Other errors show no message; the received requests are fetched again and then,
                // once they have arrived, the friends. Neither step redraws the rows by itself.
                s->ReloadFriendRequests([self] {
                    if (FriendScreen* again = self.Get()) again->ReloadFriends();
                });
        }
    });
}

void FriendScreen::OnClickAccept(engine::GameObject& rowObject) {
    const FriendPlayerInfo* entry = EntryOf(rowObject);
    SessionData::FriendStructure* friends = Friends();
    if (entry == nullptr || friends == nullptr) return;
    // Just the player's own limit can be checked here; whether the other side is full is known
    // from the answer's error code.
    if (friends->IsMaxFriend()) return FullPopup("FriendAddFail_Desc1");
    C2G::AcceptFriendReq req;
    req.playerUID = OwnUid();
    req.friendPlayerUID = entry->PlayerUID;
    // The tag is copied for the callback because the entry may no longer exist when the answer
    // arrives.
    const std::string tag = Str(entry->PlayerTag);
    const engine::Ref<FriendScreen> self(this);
    Blocking<C2G::AcceptFriendRes>(req, [self, tag](const C2G::AcceptFriendRes& res) {
        FriendScreen* s = self.Get();
        if (s == nullptr) return;
        if (res.errorCode == MsgErrorCode::Success) {
            // The session data is updated first, as the badge and the friend count below are read
            // from it; in the other order they would show the state before the acceptance.
            if (SessionData::FriendStructure* f = Friends()) f->OnAcceptRequest(tag);
            s->ReloadBadges();
            s->ReloadFriendsCount();
            s->ReloadCurrent();
        } else if (res.errorCode == MsgErrorCode::PLAYER_FRIEND_FULL) {
            FullPopup("FriendAddFail_Desc1");
        } else if (res.errorCode == MsgErrorCode::PLAYER_FRIEND_FULL_OPPONENT) {
            FullPopup("FriendAddFail_Desc2");
        }
    });
}

void FriendScreen::OnClickReject(engine::GameObject& rowObject) {
    const FriendPlayerInfo* entry = EntryOf(rowObject);
    if (entry == nullptr) return;
    C2G::RejectFriendReq req;
    req.playerUID = OwnUid();
    req.friendPlayerUID = entry->PlayerUID;
    const std::string tag = Str(entry->PlayerTag);
    const engine::Ref<FriendScreen> self(this);
    Blocking<C2G::RejectFriendRes>(req, [self, tag](const C2G::RejectFriendRes& res) {
        FriendScreen* s = self.Get();
        if (s == nullptr || res.errorCode != MsgErrorCode::Success) return;
        // As with accepting, the session data changes before the badge is read. The friend count
        // is left alone, since a rejection adds no friend.
        if (SessionData::FriendStructure* f = Friends()) f->OnRejectRequest(tag);
        s->ReloadBadges();
        s->ReloadCurrent();
    });
}

void FriendScreen::ReloadFriendsCount() {
    SessionData::FriendStructure* friends = Friends();
    if (engine::Text* t = FriendCount.Get()) t->SetText(std::to_string(friends != nullptr ? friends->FriendCountExceptMe() : 0));
}

void FriendScreen::ReloadBadges() {
    SessionData::FriendStructure* friends = Friends();
    Show(Tab2AlarmDot, friends != nullptr && !friends->ReceivedRequests.empty());
}

// Sent for its effect on the session data; the answer is ignored here and nothing is redrawn.
void FriendScreen::ReloadFriends() {
    C2G::GetFriendInfoListReq req;
    req.playerUID = OwnUid();
    Blocking<C2G::GetFriendInfoListRes>(req, [](const C2G::GetFriendInfoListRes&) {});
}

// The callback runs after the answer and may be empty; it is how a caller puts another request
// behind this one.
void FriendScreen::ReloadFriendRequests(std::function<void()> callback) {
    C2G::GetFriendRequestListReq req;
    req.playerUID = OwnUid();
    Blocking<C2G::GetFriendRequestListRes>(req, [callback](const C2G::GetFriendRequestListRes&) {
        if (callback) callback();
    });
}
