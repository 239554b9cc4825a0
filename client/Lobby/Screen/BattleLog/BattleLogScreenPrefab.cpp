// The battle log's prefabs, read top-down. The page: frame, a vertical scroll list of boards, the
// empty-list text, the friend-request bubble and the loading spinner. A board: the heading (mode
// icon and name, own placing, age, the expand button) over the list of card rows. A card: the
// team backgrounds, placing (medal or number), pilot and robot pictures, tier, level and name.
// A team group: its placing over a row of cards. The ellipsis: three dots.
#include <string>

#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/BattleLog/BattleLogScreen.h"
#include "client/System/Strings.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// Builds a flat coloured box that starts hidden and ignores taps, so a medal or background lying
// over a button cannot swallow the press. It returns the object and not the image, because callers
// switch the whole object on and off.
GameObject& Marker(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    go.SetActive(false);
    return go;
}

// Builds a visible picture with the plain fill sprite as its starting content. It returns the
// image so that the caller can keep a Ref and change the sprite later. White as the tint leaves a
// sprite's own colours unchanged.
engine::Image& Tinted(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    auto& image = Picture(parent, name, at, size);
    image.SetSprite(FillPicture());
    image.SetColor(color);
    return image;
}

// Adds the children from back to front: backgrounds, highlight, placing, pictures, then texts.
// Moving a background further down would cover what was added before it. Positions are offsets
// from the card's centre, so the edges lie at 85 units sideways and 70 up and down.
void BuildCard(GameObject& root) {
    root.MakeRect().SetSizeDelta({170, 140});
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredWidth = 170;
    element.preferredHeight = 140;
    auto& card = root.AddComponent<MatchLogIndividualElement>();
    // Fully transparent, yet still a raycast target, which makes the whole 170 by 140 area
    // tappable. The button also needs it as its target graphic.
    auto& hit = Fill(root, Color{0, 0, 0, 0});
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&hit);
    card.Button = RefOf(button);
    card.AllyBG = RefOf(Marker(root, "AllyBG", {0, 0}, {170, 140}, Color::FromBytes(36, 84, 110)));
    card.OpponentBG = RefOf(Marker(root, "OpponentBG", {0, 0}, {170, 140}, Color::FromBytes(60, 48, 70)));
    card.SelectHighlight = RefOf(Marker(root, "SelectHighlight", {0, 0}, {170, 140}, Color{1, 1, 1, 0.15f}));
    // Centred at (-62, 48) with a size of 40, the frame spans x from -82 to -42 and y from 28 to
    // 68, just inside the card's top left corner. The medals and the number are its children, so
    // hiding the frame hides the placing as a whole.
    GameObject& frame = Box(root, "RankFrame", {-62, 48}, {40, 40});
    card.RankFrame = RefOf(frame);
    card.FirstRank = RefOf(Marker(frame, "FirstRank", {0, 0}, {34, 34}, Color::FromBytes(240, 196, 40)));
    card.SecondRank = RefOf(Marker(frame, "SecondRank", {0, 0}, {34, 34}, Color::FromBytes(190, 200, 214)));
    card.ThirdRank = RefOf(Marker(frame, "ThirdRank", {0, 0}, {34, 34}, Color::FromBytes(200, 128, 70)));
    card.RankText = RefOf(Label(frame, "RankText", {10, 0}, 18, {70, 40}));
    card.RakmoorThumbnail = RefOf(Tinted(root, "RakmoorThumbnail", {-20, 10}, {80, 80}, Color::White()));
    card.RobotImage = RefOf(Tinted(root, "RobotImage", {45, -5}, {50, 50}, Color::White()));
    card.TierImage = RefOf(Tinted(root, "TierImage", {60, 48}, {34, 34}, Color::White()));
    card.LevelText = RefOf(Label(root, "LevelText", {-60, -30}, 16, {40, 24}));
    card.UserNameText = RefOf(Label(root, "UserNameText", {0, -52}, 17, {164, 26}));
}

void BuildBundle(GameObject& root) {
    root.MakeRect().SetSizeDelta({600, 150});
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredWidth = 400;
    element.preferredHeight = 150;
    auto& bundle = root.AddComponent<SquadBundle>();
    Fill(root, Color::FromBytes(34, 46, 70)).SetRaycastTarget(false);
    // MakeRect at the top has to come first, because the rect is dereferenced here. The Ref lets
    // the group's size be changed from code.
    bundle.BundleRect = RefOf(*root.GetRectTransform());
    bundle.FirstRank = RefOf(Marker(root, "FirstRank", {-180, 55}, {30, 30}, Color::FromBytes(240, 196, 40)));
    bundle.SecondRank = RefOf(Marker(root, "SecondRank", {-180, 55}, {30, 30}, Color::FromBytes(190, 200, 214)));
    bundle.ThirdRank = RefOf(Marker(root, "ThirdRank", {-180, 55}, {30, 30}, Color::FromBytes(200, 128, 70)));
    bundle.RankText = RefOf(Label(root, "RankText", {-160, 55}, 18, {80, 30}));
    GameObject& list = Box(root, "SquadList", {0, -6}, {380, 140});
    auto& layout = list.AddComponent<engine::HorizontalLayoutGroup>();
    // Two cards take 170 + 12 + 170 = 352 units, inside the list's 380.
    layout.spacing = 12;
    layout.childAlignment = engine::TextAnchor::MiddleCenter;
    // With expansion off the cards stay together around the centre, 12 units apart, and are not
    // spread over the spare width.
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    bundle.SquadList = RefOf(list);
}

// Has the same 140 height as a card, so it can stand in a row of cards as a narrower item without
// changing the row's height.
void BuildEllipsis(GameObject& root) {
    root.MakeRect().SetSizeDelta({60, 140});
    auto& element = root.AddComponent<engine::LayoutElement>();
    element.preferredWidth = 60;
    element.preferredHeight = 140;
    Label(root, "Dots", {0, 0}, 34, {60, 140}).SetText("...");
}

// The root has a layout group but no size fitter, so its height does not follow its content and
// has to be set from code. With a 150-high list the column needs 10 + 56 + 40 + 150 + 16 = 272
// units, and more as rows are added. Across, 1160 less the two side paddings of 20 leaves the 1120
// used by the heading and the list.
void BuildBoard(GameObject& root) {
    root.MakeRect().SetSizeDelta({1160, 260});
    Fill(root, Color::FromBytes(26, 36, 56)).SetRaycastTarget(false);
    auto& board = root.AddComponent<MatchLogBoard>();
    auto& layout = root.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 40;
    layout.padding = {20, 20, 10, 16};
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    // The group only places its children and leaves their sizes alone. That matters for the player
    // list, whose height is set by its own fitter; if the group controlled it too, the two would
    // compete.
    layout.childControlHeight = false;
    layout.childControlWidth = false;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    board.Layout = RefOf(layout);
    GameObject& head = Box(root, "Heading", {0, 0}, {1120, 56});
    auto& headElement = head.AddComponent<engine::LayoutElement>();
    headElement.preferredHeight = 56;
    headElement.preferredWidth = 1120;
    // The heading has no layout group, so its parts are placed by hand and must not overlap. From
    // the centre, the icon spans -554 to -506, the mode name -500 to -240, the placing -180 to 20,
    // the age 50 to 430 and the button 480 to 540.
    board.GameModeIcon = RefOf(Tinted(head, "GameModeIcon", {-530, 0}, {48, 48}, Color::White()));
    board.GameModeText = RefOf(Label(head, "GameModeText", {-370, 0}, 24, {260, 50}, engine::Text::Anchor::MiddleLeft));
    auto& rank = Label(head, "RankText", {-80, 0}, 28, {200, 50});
    rank.SetColor(Color::FromBytes(240, 196, 40));
    board.RankText = RefOf(rank);
    auto& date = Label(head, "MatchDateText", {240, 0}, 20, {380, 50}, engine::Text::Anchor::MiddleRight);
    date.SetColor(Color::FromBytes(170, 186, 206));
    board.MatchDateText = RefOf(date);
    GameObject& expand = Box(head, "ExpandButton", {510, 0}, {60, 46});
    auto& expandImage = Fill(expand, Color::FromBytes(44, 92, 160));
    auto& expandButton = expand.AddComponent<engine::Button>();
    expandButton.targetGraphic = engine::Ref<engine::Graphic>(&expandImage);
    board.ExpandButton = RefOf(expandButton);
    auto& down = Tinted(expand, "ExpandButtonImage", {0, 0}, {30, 14}, Color::White());
    auto& up = Tinted(expand, "CollapseButtonImage", {0, 0}, {30, 6}, Color::White());
    // Both arrows lie on the same spot of the button. The collapse one starts hidden to match
    // isExpanded, which starts as false.
    up.GetGameObject().SetActive(false);
    board.ExpandButtonImage = RefOf(down);
    board.CollapseButtonImage = RefOf(up);
    GameObject& players = Box(root, "PlayerInfoList", {0, 0}, {1120, 150});
    auto& rows = players.AddComponent<engine::VerticalLayoutGroup>();
    rows.spacing = 10;
    rows.childAlignment = engine::TextAnchor::UpperCenter;
    rows.childControlHeight = false;
    rows.childControlWidth = false;
    rows.childForceExpandHeight = false;
    rows.childForceExpandWidth = false;
    // Replaces the starting height of 150 with the sum of the rows and gaps. Two rows of 150, for
    // example, give 150 + 10 + 150 = 310.
    auto& fitter = players.AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    board.PlayerInfoList = RefOf(players);
}

void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(18, 28, 44), Strings::Get("BattleLog_Title"));
    auto& screen = root.AddComponent<BattleLogScreen>();
    GameObject& view = Box(root, "ScrollRect", {0, -50}, {1200, 560});
    // Clips the boards to the 1200 by 560 window; without it they would draw over the rest of the
    // page while scrolling.
    view.AddComponent<engine::RectMask>();
    // Left as a raycast target, unlike the boards' backgrounds, so a drag that begins on a board's
    // background or in a gap still reaches the scroll view.
    Fill(view, Color{0, 0, 0, 0.1f});
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    GameObject& content = Box(view, "MatchLogListTransform", {0, 0}, {1200, 560});
    auto* rect = content.GetRectTransform();
    // Anchors and pivot sit at the top centre, so the content grows downwards and the newest
    // layout keeps its top edge. Growing from 560 to 1000 adds 440 at the bottom; with a centred
    // pivot the top would move up by 220.
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetPivot({0.5f, 1});
    auto& list = content.AddComponent<engine::VerticalLayoutGroup>();
    // Two boards at their starting height need 10 + 260 + 16 + 260 + 10 = 556 units, just under
    // the 560 window, so a third one already makes the list scroll.
    list.spacing = 16;
    list.padding = {0, 0, 10, 10};
    list.childAlignment = engine::TextAnchor::UpperCenter;
    list.childControlHeight = false;
    list.childControlWidth = false;
    list.childForceExpandHeight = false;
    list.childForceExpandWidth = false;
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = engine::Ref<engine::RectTransform>(rect);
    auto& ensure = view.AddComponent<ScrollRectEnsureVisible>();
    // The visible window is the view itself and not the content, which can be far taller than what
    // is on screen.
    ensure.MaskTransform = engine::Ref<engine::RectTransform>(view.GetRectTransform());
    screen.ScrollRect = RefOf(scroll);
    screen.ScrollRectEnsureVisible = RefOf(ensure);
    screen.MatchLogListTransform = RefOf(content);
    auto& empty = Label(root, "BattleLogUnavailableText", {0, -50}, 28, {900, 50});
    empty.SetText(Strings::Get("BattleLog_UI_Empty"));
    // Hidden at first, so the page does not claim an empty list before any data has been looked
    // at.
    empty.GetGameObject().SetActive(false);
    screen.BattleLogUnavailableText = RefOf(empty);

    // A child of the page and not of the scroll content, so the list does not lay it out and the
    // mask does not cut it off. Being added after the scroll view, it draws above the boards.
    GameObject& bubbleGo = Box(root, "BattleLogToastPopup", {0, 0}, {260, 90});
    auto& speech = Tinted(bubbleGo, "SpeechBubbleImage", {0, 0}, {260, 90}, Color::FromBytes(245, 240, 220));
    GameObject& send = Box(bubbleGo, "SendFriendRequestButton", {0, 0}, {220, 56});
    auto& sendImage = Fill(send, Color::FromBytes(44, 120, 200));
    auto& sendButton = send.AddComponent<engine::Button>();
    sendButton.targetGraphic = engine::Ref<engine::Graphic>(&sendImage);
    auto& sendText = Label(send, "SendFriendRequestButtonText", {0, 0}, 20, {220, 56});
    auto& bubble = bubbleGo.AddComponent<BattleLogToastPopup>();
    bubble.SendFriendRequestButton = RefOf(sendButton);
    bubble.SpeechBubbleImage = RefOf(speech);
    bubble.SendFriendRequestButtonText = RefOf(sendText);
    bubbleGo.SetActive(false);
    screen.BattleLogToastPopup = RefOf(bubble);

    GameObject& spinnerHost = Box(root, "LoadingIndicator", {0, -50}, {80, 80});
    GameObject& spinner = Box(spinnerHost, "Spinner", {0, 0}, {60, 60});
    Fill(spinner, Color::FromBytes(80, 160, 230)).SetRaycastTarget(false);
    auto& indicator = spinnerHost.AddComponent<LoadingIndicator>();
    // The component sits on the host and points at the child, so the picture can be hidden while
    // the component's own object stays active.
    indicator.indicator = RefOf(spinner);
    screen.LoadingIndicator = RefOf(indicator);
}

}  // namespace

// Ties each resource path to its builder. The builders do not nest these prefabs in one another: a
// new board has no cards and a new page has no boards. The pieces are created by path later, so
// this must run before the page is first opened.
void RegisterBattleLogScreen() {
    RegisterMatchLogBoardRowItem();
    engine::RegisterPrefab(MatchLogIndividualElement::ResourcePath, BuildCard);
    engine::RegisterPrefab(SquadBundle::ResourcePath, BuildBundle);
    engine::RegisterPrefab(MatchLogBoard::EllipsisPath, BuildEllipsis);
    engine::RegisterPrefab(MatchLogBoard::ResourcePath, BuildBoard);
    engine::RegisterPrefab(BattleLogScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<BattleLogScreen>();
}
