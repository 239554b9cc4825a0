// The friends page, read top-down: the page frame, the three tab toggles with the requests dot
// and the friend count, the friend-list body (a scrolled list whose first row is the row
// template), the invitation body (title, back to recommendations, the search field, the list),
// and the friend row's context menu, parked until a row opens it.
#include <string>

#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/Friend/FriendScreen.h"
#include "client/System/Strings.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// The returned button has no click action yet; whoever holds the reference must attach one. The
// caption is looked up by the caller while the page is being built, so the label keeps that text
// until something sets it again.
engine::Button& CaptionButton(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at, Vector2 size,
                              Color color, float fontSize = 20) {
    GameObject& go = Box(parent, name, at, size);
    auto& image = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    // The button's own fill is its target graphic, so state changes show on the coloured box and
    // not on the caption.
    button.targetGraphic = engine::Ref<engine::Graphic>(&image);
    Label(go, "Text", {0, 0}, fontSize, size).SetText(caption);
    return button;
}

// The marker starts inactive and ignores raycasts. Code that wants it seen must activate it, and
// once visible it doesn't take clicks from the row button or tab toggle it lies on.
GameObject& Marker(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    go.SetActive(false);
    return go;
}

// One friend row: the whole row is a button; rank (medals or number), icon, name, trophies,
// the state line, the own-row marker and the request buttons on the right.
void BuildRow(GameObject& row) {
    // The width of 1060 leaves 20 units free on each side of a 1100-wide list. The horizontal
    // offsets below are measured from the row's centre, so they run from -530 to 530.
    row.MakeRect().SetSizeDelta({1060, 72});
    auto& element = row.AddComponent<engine::LayoutElement>();
    element.preferredHeight = 72;
    element.preferredWidth = 1060;
    auto& background = Fill(row, Color::FromBytes(38, 52, 78));
    auto& rowButton = row.AddComponent<engine::Button>();
    rowButton.targetGraphic = engine::Ref<engine::Graphic>(&background);
    auto& ui = row.AddComponent<UIFriend>();
    // The references filled in from here on point at this template's own children. In a cloned row
    // they have to be redirected to the clone's children, or a change to one row would show up in
    // the template.
    ui.RowButton = RefOf(rowButton);
    GameObject& rank = Box(row, "RankView", {-480, 0}, {70, 60});
    // The rank number and the three medals are stacked on the same spot. The medals start hidden,
    // so an untouched row shows the number; showing a medal without clearing the number would draw
    // both.
    ui.Rank = RefOf(Label(rank, "Rank", {0, 0}, 26, {70, 60}));
    ui.FirstRank = RefOf(Marker(rank, "FirstRank", {0, 0}, {44, 44}, Color::FromBytes(240, 196, 40)));
    ui.SecondRank = RefOf(Marker(rank, "SecondRank", {0, 0}, {44, 44}, Color::FromBytes(190, 200, 214)));
    ui.ThirdRank = RefOf(Marker(rank, "ThirdRank", {0, 0}, {44, 44}, Color::FromBytes(200, 128, 70)));
    ui.RankView = RefOf(rank);
    GameObject& iconGo = Box(row, "ProfileIcon", {-400, 0}, {60, 60});
    ui.ProfileIcon = RefOf(BuildProfileIcon(iconGo, {60, 60}));
    ui.Name = RefOf(Label(row, "Name", {-190, 10}, 24, {340, 34}, engine::Text::Anchor::MiddleLeft));
    ui.Club = RefOf(Label(row, "Club", {-190, -20}, 16, {340, 22}, engine::Text::Anchor::MiddleLeft));
    auto& trophyIcon = Picture(row, "TrophyIcon", {40, 0}, {30, 30});
    trophyIcon.SetSprite(FillPicture());
    trophyIcon.SetColor(Color::FromBytes(240, 190, 40));
    ui.TrophyIcon = RefOf(trophyIcon);
    ui.Trophy = RefOf(Label(row, "Trophy", {110, 0}, 24, {100, 34}, engine::Text::Anchor::MiddleLeft));
    // This text and LogOutTimeText have the same position and size, so only one of them can be
    // readable at a time.
    auto& online = Label(row, "IsOnlineText", {260, 0}, 20, {150, 30});
    online.SetColor(Color::FromBytes(110, 230, 140));
    ui.IsOnlineText = RefOf(online);
    auto& offline = Label(row, "LogOutTimeText", {260, 0}, 20, {150, 30});
    offline.SetColor(Color::FromBytes(150, 160, 176));
    ui.LogOutTimeText = RefOf(offline);
    // A strip along the row's left edge: centred at -526 and 8 wide, it begins at -530, which is
    // exactly half of 1060.
    ui.Myself = RefOf(Marker(row, "Myself", {-526, 0}, {8, 72}, Color::FromBytes(40, 255, 207)));
    ui.AcceptButton = RefOf(CaptionButton(row, "AcceptButton", Strings::Get("Friend_Btn_Accept"), {380, 0}, {120, 50},
                                          Color::FromBytes(60, 160, 100)));
    ui.RejectButton = RefOf(CaptionButton(row, "RejectButton", Strings::Get("Friend_Btn_Reject"), {470, 0}, {80, 50},
                                          Color::FromBytes(170, 70, 70)));
    // It spans 365 to 515, the same area as the accept and reject buttons, so a row can offer
    // either that pair or this button but not both.
    ui.RequestButton = RefOf(CaptionButton(row, "RequestButton", Strings::Get("Friend_Btn_Request"), {440, 0}, {150, 50},
                                           Color::FromBytes(44, 120, 200)));
}

// A vertical scrolled list; its content holds one row template.
GameObject& List(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, engine::ScrollRect*& scrollOut) {
    // The outer object is the fixed window that clips and scrolls; the rows live in a child that
    // carries the plain name. That child is what gets returned, so deactivating the result hides
    // the rows but leaves the dark backdrop.
    GameObject& view = Box(parent, name + "Scroll", at, size);
    Fill(view, Color{0, 0, 0, 0.15f});
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    GameObject& content = Box(view, name, {0, 0}, {size.x, size.y});
    auto* rect = content.GetRectTransform();
    // Anchor and pivot sit at the top centre, so when the fitter changes the height the content
    // grows downwards and the first row stays at the top.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 8;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    // Rows keep their own height of 72, and with the spacing of 8 each further row adds 80. Ten
    // rows need 10 * 72 + 9 * 8 = 792 units, more than the 440 of the friend list, so it scrolls.
    layout.childControlHeight = false;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = engine::Ref<engine::RectTransform>(rect);
    GameObject& row = content.CreateChild("0");
    BuildRow(row);
    // The template stays inactive so that a list without data doesn't show a blank row. A row made
    // from it has to be activated.
    row.SetActive(false);
    scrollOut = &scroll;
    return content;
}

// The base fill stays visible in both states, and the "On" overlay of the same size covers it
// while the toggle is on. The overlay ignores raycasts so clicks still reach the base, and it is
// created before the caption so that the caption is drawn above it.
engine::Toggle& Tab(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at) {
    GameObject& go = Box(parent, name, at, {220, 54});
    auto& off = Fill(go, Color::FromBytes(40, 56, 84));
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&off);
    auto& on = Fill(Box(go, "On", {0, 0}, {220, 54}), Color::FromBytes(44, 120, 200));
    on.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    Label(go, "Text", {0, 0}, 22, {220, 54}).SetText(caption);
    return toggle;
}

void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(18, 28, 44), Strings::Get("Friend_Title"));
    auto& screen = root.AddComponent<FriendScreen>();

    GameObject& tabs = Box(root, "Tabs", {0, 180}, {1280, 60});
    auto& group = tabs.AddComponent<engine::ToggleGroup>();
    // The order of these three tabs matches the order of bodyObjects further down; change both
    // together.
    Tab(tabs, "FriendTab", Strings::Get("Friend_Tap1"), {-380, 0});
    engine::Toggle& requests = Tab(tabs, "RequestTab", Strings::Get("Friend_Tap2"), {-150, 0});
    Tab(tabs, "InviteTab", Strings::Get("Friend_Tap3"), {80, 0});
    screen.Tab2AlarmDot = RefOf(Marker(requests.GetGameObject(), "Tab2AlarmDot", {100, 20}, {18, 18}, Color::FromBytes(230, 40, 40)));
    Label(tabs, "FriendCountCaption", {400, 0}, 20, {200, 40}, engine::Text::Anchor::MiddleRight).SetText(Strings::Get("Friend_UI_Count"));
    screen.FriendCount = RefOf(Label(tabs, "FriendCount", {540, 0}, 26, {70, 40}, engine::Text::Anchor::MiddleLeft));

    // Tabs 0 and 1: the friend list and the requests.
    GameObject& friendBody = Box(root, "FriendListBody", {0, -80}, {1280, 460});
    engine::ScrollRect* listScroll = nullptr;
    screen.ListDataView = RefOf(List(friendBody, "ListDataView", {0, 0}, {1100, 440}, listScroll));
    auto& emptyFriend = Label(friendBody, "EmptyFriend", {0, 0}, 28, {900, 50});
    emptyFriend.GetGameObject().SetActive(false);
    screen.EmptyFriend = RefOf(emptyFriend);

    // Tabs 2 and 3: recommendations and search results.
    GameObject& inviteBody = Box(root, "InviteBody", {0, -80}, {1280, 460});
    screen.ListTitle = RefOf(Label(inviteBody, "ListTitle", {-400, 195}, 24, {300, 40}, engine::Text::Anchor::MiddleLeft));
    engine::Button& recommended = CaptionButton(inviteBody, "RecommendedFriendsButton", Strings::Get("Friend_Btn_Recommend"),
                                                {-140, 195}, {180, 44}, Color::FromBytes(60, 76, 110));
    // Hidden at first, as the page has no search results to go back from when it is built.
    recommended.GetGameObject().SetActive(false);
    screen.RecommendedFriendsButton = RefOf(recommended);
    GameObject& field = Box(inviteBody, "TagInputField", {230, 195}, {360, 46});
    Fill(field, Color::FromBytes(230, 234, 240));
    // The input field is added before the filter on the same object, so it already exists when the
    // filter is attached.
    auto& input = field.AddComponent<engine::InputField>();
    input.SetCharacterLimit(20);
    engine::Text& placeholder = Label(field, "Placeholder", {0, 0}, 18, {340, 46}, engine::Text::Anchor::MiddleLeft);
    placeholder.SetText(Strings::Get("Friend_UI_SearchHint"));
    placeholder.SetColor(Color::FromBytes(130, 136, 150));
    input.placeholder = engine::Ref<engine::Graphic>(&placeholder);
    engine::Button& search = CaptionButton(inviteBody, "SearchButton", Strings::Get("Friend_Btn_Search"), {475, 195}, {110, 46},
                                           Color::FromBytes(44, 120, 200));
    auto& filter = field.AddComponent<Jeml_InputFieldFilter>(Jeml_InputFieldFilter::FilterType::FriendSearch);
    // Only the filter holds the search button; the page has no field for it and reaches the search
    // through TagInputField.
    filter.ConfirmButton = RefOf(search);
    screen.TagInputField = RefOf(filter);
    engine::ScrollRect* inviteScroll = nullptr;
    // The list is 380 high and centred at -30, so its top is at 160, clear of the search field,
    // whose lower edge is at 172.
    screen.RequestDataView = RefOf(List(inviteBody, "RequestDataView", {0, -30}, {1100, 380}, inviteScroll));
    auto& emptyInvite = Label(inviteBody, "EmptyInvite", {0, -30}, 28, {900, 50});
    emptyInvite.GetGameObject().SetActive(false);
    screen.EmptyInvite = RefOf(emptyInvite);
    // It spans -265 to -225, just below the list's lower edge at -220 and partly outside the
    // 460-high body, which has no mask to cut it off.
    screen.InviteEventButton = RefOf(CaptionButton(inviteBody, "InviteEventButton", Strings::Get("Friend_Btn_InviteEvent"),
                                                   {470, -245}, {220, 40}, Color::FromBytes(150, 70, 160), 18));

    auto& layout = tabs.AddComponent<TabLayout>();
    layout.toggleGroup = RefOf(group);
    // One entry per toggle. The first two share friendBody, so code that hides the body of the tab
    // being left must not do so after showing that of the new one. Search results (tab 3) have no
    // toggle and no entry here.
    layout.bodyObjects = {RefOf(friendBody), RefOf(friendBody), RefOf(inviteBody)};
    screen.TabLayout = RefOf(layout);

    // The friend row's context menu (parked off-screen while closed).
    GameObject& menuGo = Box(root, "MenuButtonPopup", {-100, -100}, {220, 180});
    auto* menuRect = menuGo.GetRectTransform();
    // Anchored to the page's lower left corner with its pivot at the top right, the menu covers
    // -320 to -100 across and -280 to -100 upwards, fully outside the page. It is parked by
    // position alone and stays active.
    menuRect->SetAnchorMin({0, 0});
    menuRect->SetAnchorMax({0, 0});
    menuRect->SetPivot({1, 1});
    Fill(menuGo, Color::FromBytes(26, 34, 52));
    auto& menu = menuGo.AddComponent<PopupMenu_Friend>();
    // The menu is tied to the friend list's scroll view, not to that of the invitation body,
    // because it belongs to friend rows.
    menu.targetScrollRect = engine::Ref<engine::ScrollRect>(listScroll);
    menu.ShowProfileButton =
        RefOf(CaptionButton(menuGo, "ShowProfileButton", Strings::Get("Friend_Menu_Profile"), {0, 56}, {200, 50}, Color::FromBytes(44, 92, 160)));
    menu.ChattingButton =
        RefOf(CaptionButton(menuGo, "ChattingButton", Strings::Get("Friend_Menu_Chatting"), {0, 0}, {200, 50}, Color::FromBytes(44, 92, 160)));
    menu.DeleteFriendButton = RefOf(
        CaptionButton(menuGo, "DeleteFriendButton", Strings::Get("Friend_Menu_Delete"), {0, -56}, {200, 50}, Color::FromBytes(160, 60, 60)));
    screen.MenuButtonPopup = RefOf(menu);
}

}  // namespace

void RegisterFriendScreen() {
    // The prefab is registered under the path constant of the class. The next call gets only the
    // type, so the page and its prefab stay matched through that one constant.
    engine::RegisterPrefab(FriendScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<FriendScreen>();
}
