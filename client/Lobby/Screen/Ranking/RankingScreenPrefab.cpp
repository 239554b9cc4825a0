// The leaderboards page, read top-down: the page frame, the board column on the left (the ranked
// board's button placed first, the other buttons added when the page is created), the region
// group, the board area (title, the guide button, the hidden ranked tab, the grid with its cell
// template, the empty-board text, the own entry), the loading spinner over the grid, and the
// player menu parked until a cell opens it. The board button is a prefab of its own.
#include <string>

#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/Ranking/RankingScreen.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// The four bars of the selected frame in BuildItemElement are placed by hand for this size, so a
// change here must be carried over there.
constexpr Vector2 kButton{150, 84};
// BuildListElement and the own entry take the row height from here as well, so the cells and the
// own entry stay equally high.
constexpr Vector2 kCell{500, 84};
constexpr float kOwnWidth = 1020;

engine::Button& CaptionButton(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at, Vector2 size,
                              Color color, float fontSize = 20) {
    GameObject& go = Box(parent, name, at, size);
    auto& image = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&image);
    Label(go, "Text", {0, 0}, fontSize, size).SetText(caption);
    return button;
}

// Takes no raycasts, so a tap on the mark is left to the button it lies on. A text gets half the
// mark's height as font size: 26 on a 52 high rank mark. Without a text no label is made, as for
// the cup.
GameObject& Mark(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& text = {}) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    if (!text.empty()) Label(go, "Text", {0, 0}, size.y * 0.5f, size).SetText(text);
    return go;
}

std::shared_ptr<engine::Sprite> ProfileDefault(const char* name) {
    // The page can be built without an atlas manager; the picture is then null instead of a lookup
    // through a missing instance.
    if (!AtlasManager::Exists()) return nullptr;
    return AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Profile, name, false);
}

// A board button: background (the button's graphic), the selected frame, the trophy picture with
// its caption (the ranked and the total board) or the pilot's picture.
RankingItemElement& BuildItemElement(GameObject& root, const std::string& caption) {
    root.MakeRect().SetSizeDelta(kButton);
    // The size is given both as the rect's own size and as the preferred size that a layout group
    // can read.
    auto& layout = root.AddComponent<engine::LayoutElement>();
    layout.preferredWidth = kButton.x;
    layout.preferredHeight = kButton.y;
    auto& background = Fill(root, Color::FromBytes(36, 52, 80));
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&background);
    auto& element = root.AddComponent<RankingItemElement>();
    element.Button = RefOf(button);
    // Each bar is 6 thick and lies inside the button's edge: 84 / 2 - 3 = 39 up and down, 150 / 2
    // - 3 = 72 to the sides. The frame starts hidden, so a new button looks unselected.
    GameObject& highlight = Box(root, "Highlight", {0, 0}, kButton);
    Fill(Box(highlight, "Top", {0, 39}, {150, 6}), Color::FromBytes(255, 214, 70)).SetRaycastTarget(false);
    Fill(Box(highlight, "Bottom", {0, -39}, {150, 6}), Color::FromBytes(255, 214, 70)).SetRaycastTarget(false);
    Fill(Box(highlight, "Left", {-72, 0}, {6, 84}), Color::FromBytes(255, 214, 70)).SetRaycastTarget(false);
    Fill(Box(highlight, "Right", {72, 0}, {6, 84}), Color::FromBytes(255, 214, 70)).SetRaycastTarget(false);
    highlight.SetActive(false);
    element.Highlight = RefOf(highlight);
    // The trophy group and the pilot's picture share the centre, so only one of them may be
    // active; the trophy look is the one a button is built with. The cup covers -6 to 34 in height
    // and the caption -37 to -11, so they don't touch.
    GameObject& trophy = Box(root, "TrophyImage", {0, 0}, kButton);
    Mark(trophy, "Cup", {0, 14}, {40, 40}, Color::FromBytes(240, 190, 40));
    Label(trophy, "Caption", {0, -24}, 17, {140, 26}).SetText(caption);
    element.TrophyImage = RefOf(trophy);
    // 72 is the height left between the frame's top and bottom bars (84 - 2 * 6), so the selected
    // frame doesn't cover the picture.
    auto& pilot = Picture(root, "RakmoorImage", {0, 0}, {72, 72});
    pilot.SetPreserveAspect(true);
    pilot.GetGameObject().SetActive(false);
    element.RakmoorImage = RefOf(pilot);
    return element;
}

// Fixes the caption to give the builder the form RegisterPrefab takes. The ranked board's button
// doesn't come from this prefab: BuildScreen calls BuildItemElement itself with another caption.
void BuildItemPrefab(GameObject& root) { BuildItemElement(root, Strings::Get("Rank_Notoriety")); }

// The parts of a player entry `width` wide, wired to `element`: the own-entry look, the row's
// button, the rank marks and number, the profile picture, the name, the tier and score pictures
// and the score.
void BuildListElement(GameObject& root, RankingListElement& element, float width) {
    // Positions count from the row's centre, and each part keeps a fixed distance to one edge, so
    // only the name grows with the width. A 500 wide cell runs from -250 to 250 and has its rank
    // at -205.
    const float left = -width / 2, right = width / 2;
    GameObject& highlight = Box(root, "Highlight", {0, 0}, {width, kCell.y});
    Fill(highlight, Color::FromBytes(28, 92, 96)).SetRaycastTarget(false);
    highlight.SetActive(false);
    element.Highlight = RefOf(highlight);
    GameObject& buttonGo = Box(root, "ShowProfileButton", {0, 0}, {width, kCell.y});
    // Invisible, but it gives the button a graphic over the whole row; the highlight, the marks
    // and the profile background let raycasts through to it.
    auto& hit = Fill(buttonGo, Color{0, 0, 0, 0});
    auto& button = buttonGo.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&hit);
    element.ShowProfileButton = RefOf(button);

    GameObject& marks = Box(root, "RankIcon", {left + 45, 0}, {56, 56});
    // The order is the rank order: index 0 is the mark of rank 1. All three lie on the same spot
    // and are built active, so whoever shows a rank must leave just one of them on.
    element.rankIcons = {RefOf(Mark(marks, "Rank1", {0, 0}, {52, 52}, Color::FromBytes(240, 196, 40), "1")),
                         RefOf(Mark(marks, "Rank2", {0, 0}, {52, 52}, Color::FromBytes(176, 188, 204), "2")),
                         RefOf(Mark(marks, "Rank3", {0, 0}, {52, 52}, Color::FromBytes(200, 128, 70), "3"))};
    element.RankIcon = RefOf(marks);
    // Same centre as the marks: a row shows either a mark or this number, never both.
    GameObject& rankGroup = Box(root, "RankTextGroup", {left + 45, 0}, {80, 56});
    element.RankText = RefOf(Label(rankGroup, "RankText", {0, 0}, 26, {80, 56}));
    element.RankTextGroup = RefOf(rankGroup);

    GameObject& iconGo = Box(root, "Profile", {left + 115, 0}, {64, 64});
    Fill(iconGo, Color::FromBytes(60, 80, 120)).SetRaycastTarget(false);
    ::ProfileIcon& icon = BuildProfileIcon(iconGo, {64, 64});
    icon.StickerWidth = RankingListElement::StickerWidth;
    icon.StickerHeight = RankingListElement::StickerHeight;
    // A download that fails keeps the picture shown before: the defaults to begin with.
    if (engine::Image* sticker = icon.Sticker.Get()) sticker->SetSprite(ProfileDefault("StickerThum/Sticker_Default"));
    if (engine::Image* pattern = icon.Pattern.Get()) pattern->SetSprite(ProfileDefault("PatternThum/Pattern_Default"));
    element.Profile = RefOf(icon);

    // The name gets what the fixed parts leave: -95 to 95 (190 wide) in a 500 wide cell, 710 in
    // the 1020 wide own entry. A width of 310 or less would leave it no room.
    const float nameLeft = left + 155, nameRight = right - 155;
    element.PlayerName = RefOf(Label(root, "PlayerName", {(nameLeft + nameRight) / 2, 0}, 22, {nameRight - nameLeft, 36},
                                     engine::Text::Anchor::MiddleLeft));
    // Both tier pictures lie on the same spot. The trophy one starts active and the ranked one
    // hidden, as with the score pictures below, so a fresh row has the look of a trophy board. The
    // left edge, right - 152, stays 3 clear of the name.
    auto tier = [&](const char* name) -> engine::Image& {
        auto& image = Picture(root, name, {right - 130, 0}, {44, 44});
        image.SetPreserveAspect(true);
        return image;
    };
    element.TrophyTierIcon = RefOf(tier("TrophyTierIcon"));
    element.RankTierIcon = RefOf(tier("RankTierIcon"));
    element.RankTierIcon->GetGameObject().SetActive(false);
    // The two score pictures use the same sprite and differ only by their colour.
    auto& trophyScore = Picture(root, "TrophyScoreIcon", {right - 92, 0}, {24, 24});
    trophyScore.SetSprite(FillPicture());
    trophyScore.SetColor(Color::FromBytes(240, 190, 40));
    element.TrophyScoreIcon = RefOf(trophyScore);
    auto& rankScore = Picture(root, "RankScoreIcon", {right - 92, 0}, {24, 24});
    rankScore.SetSprite(FillPicture());
    rankScore.SetColor(Color::FromBytes(150, 90, 220));
    rankScore.GetGameObject().SetActive(false);
    element.RankScoreIcon = RefOf(rankScore);
    // Reaches from right - 78 to right - 6, just beside the score picture that ends at right - 80.
    // Left-aligned, so short scores stay next to that picture.
    element.ScoreText = RefOf(Label(root, "ScoreText", {right - 42, 0}, 22, {72, 36}, engine::Text::Anchor::MiddleLeft));
}

// A grid cell: the cell's own component on the root and the player entry as its child.
void BuildCell(GameObject& root) {
    root.MakeRect().SetSizeDelta(kCell);
    auto& cell = root.AddComponent<QelvoScrollGridCellExt>();
    // The entry is found in a cell by this child name, so renaming it breaks such lookups.
    GameObject& go = Box(root, "RankingListElement", {0, 0}, kCell);
    Fill(go, Color::FromBytes(34, 46, 70));
    auto& element = go.AddComponent<RankingListElement>();
    element.qelvoScrollGridCellExt = RefOf(cell);
    BuildListElement(go, element, kCell.x);
}

void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(16, 26, 42), Strings::Get("Lobby_Menu_Rank"));
    auto& screen = root.AddComponent<RankingScreen>();

    // The board column, scrolled.
    GameObject& column = Box(root, "RakmoorScrollRect", {-530, -60}, {170, 560});
    Fill(column, Color{0, 0, 0, 0.2f});
    column.AddComponent<engine::RectMask>();
    auto& columnScroll = column.AddComponent<engine::ScrollRect>();
    columnScroll.horizontal = false;
    GameObject& list = Box(column, "RakmoorList", {0, 0}, {170, 560});
    // Anchored and pivoted at the top edge, so the list grows downwards as buttons are added and
    // its first button stays at the top.
    auto* listRect = list.GetRectTransform();
    listRect->SetAnchorMin({0.5f, 1});
    listRect->SetAnchorMax({0.5f, 1});
    listRect->SetPivot({0.5f, 1});
    auto& layout = list.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 8;
    layout.padding = {0, 0, 8, 8};
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    // The buttons keep their own height of 84 instead of being stretched over the list. With the
    // spacing and the padding six buttons take 6 * 84 + 5 * 8 + 16 = 560, exactly the column; from
    // the seventh on it has to scroll.
    layout.childControlHeight = false;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    // Sets the list's height from its buttons; the scroll range follows from that height.
    auto& fitter = list.AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    columnScroll.content = engine::Ref<engine::RectTransform>(listRect);
    screen.RakmoorScrollRect = RefOf(columnScroll);
    screen.RakmoorList = RefOf(list);
    screen.totalRankElement = RefOf(BuildItemElement(list.CreateChild("TotalRankElement"), Strings::Get("Rank_RankGame")));

    // Placed on the page and not in the main panel, so the region stays readable while the panel
    // is hidden for a board still on its way.
    auto& region = Label(root, "RegionText", {460, 250}, 22, {300, 40}, engine::Text::Anchor::MiddleRight);
    region.SetColor(Color::FromBytes(170, 190, 220));
    screen.RegionText = RefOf(region);

    // The board area.
    GameObject& panel = Box(root, "MainPanel", {100, -60}, {1040, 560});
    screen.MainPanel = RefOf(panel);
    screen.ListTitle = RefOf(Label(panel, "ListTitle", {-310, 250}, 26, {400, 44}, engine::Text::Anchor::MiddleLeft));
    GameObject& rankTab = Box(panel, "RankTab", {60, 250}, {300, 44});
    Fill(rankTab, Color::FromBytes(60, 44, 110));
    screen.RankTabText = RefOf(Label(rankTab, "RankTabText", {0, 0}, 20, {300, 44}));
    screen.RankTab = RefOf(rankTab);
    // Ends at 410 + 100 = 510, flush with the grid's right edge, as the title starts at its left
    // edge, -510. It starts hidden and is turned on for the ranked board.
    engine::Button& guide = CaptionButton(panel, "RankRewardGuideButton", Strings::Get("RankGame_RewardGuide_Hint"), {410, 250},
                                          {200, 44}, Color::FromBytes(110, 70, 170), 18);
    guide.GetGameObject().SetActive(false);
    screen.RankRewardGuideButton = RefOf(guide);

    // BuildCell is handed over as a function: the grid makes its cells from it, so what all cells
    // share belongs there and what differs per player in RankingListElement::Setup.
    QelvoScrollGridViewExt& gridView = BuildScrollGridView(panel, "RankingScrollGridView", {0, 30}, {1020, 400}, Color{0, 0, 0, 0.2f}, kCell,
                                                             {10, 8}, 2, BuildCell);
    screen.RankingScrollGridView = RefOf(gridView);

    // Centred on the grid but not its child, so it doesn't scroll and can be shown without any
    // cell.
    auto& guideText = Label(panel, "GuideText", {0, 30}, 28, {900, 50});
    guideText.SetColor(Color::FromBytes(190, 200, 220));
    guideText.GetGameObject().SetActive(false);
    screen.GuideText = RefOf(guideText);

    GameObject& ownSlot = Box(panel, "MyRankingInfoSlot", {0, -225}, {kOwnWidth, kCell.y});
    GameObject& own = Box(ownSlot, "MyRankingInfo", {0, 0}, {kOwnWidth, kCell.y});
    Fill(own, Color::FromBytes(30, 70, 84));
    // MyRankingInfo derives from RankingListElement, so the same builder wires it. The own name's
    // colour is set here once, since this entry only ever shows the player.
    auto& mine = own.AddComponent<MyRankingInfo>();
    BuildListElement(own, mine, kOwnWidth);
    if (engine::Text* name = mine.PlayerName.Get()) name->SetColor(mine.myNameColor);
    screen.MyRankingInfo = RefOf(mine);

    // The spinner over the grid while a board is on its way.
    GameObject& loading = Box(root, "LoadingIndicator", {100, -30}, {200, 80});
    auto& indicator = loading.AddComponent<LoadingIndicator>();
    // A child of its own, so the picture can be switched off while the object with the
    // LoadingIndicator component stays active.
    GameObject& spinner = Box(loading, "Spinner", {0, 0}, {200, 80});
    Fill(spinner, Color{0, 0, 0, 0.5f}).SetRaycastTarget(false);
    Label(spinner, "Dots", {0, 4}, 40, {200, 80}).SetText("...");
    indicator.indicator = RefOf(spinner);
    screen.LoadingIndicator = RefOf(indicator);

    // The player menu (parked off-screen while closed).
    GameObject& menuGo = Box(root, "MenuButtonPopup", {-100, -100}, {220, 70});
    auto* menuRect = menuGo.GetRectTransform();
    menuRect->SetAnchorMin({0, 0});
    menuRect->SetAnchorMax({0, 0});
    menuRect->SetPivot({1, 1});
    Fill(menuGo, Color::FromBytes(26, 34, 52));
    auto& menu = menuGo.AddComponent<PopupMenu_Ranking>();
    // Needs the grid built before the menu, with its ScrollRect on the same object as the grid
    // view; the result is dereferenced unchecked.
    menu.targetScrollRect = RefOf(*gridView.GetGameObject().GetComponent<engine::ScrollRect>());
    menu.ShowProfileButton =
        RefOf(CaptionButton(menuGo, "ShowProfileButton", Strings::Get("Friend_Menu_Profile"), {0, 0}, {200, 50}, Color::FromBytes(44, 92, 160)));
    screen.MenuButtonPopup = RefOf(menu);
}

}  // namespace

// Has to run before the page is first opened. It only stores the builders under their paths and
// builds nothing itself.
void RegisterRankingScreen() {
    engine::RegisterPrefab(RankingItemElement::ResourcePath, BuildItemPrefab);
    engine::RegisterPrefab(RankingScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<RankingScreen>();
}
