// The unit list page and its cell, read top-down. The cell: a half-size button whose body (at
// scale 0.5) holds the pilot group and the robot group, each with its background, the skin's
// picture, the name, the level, trophy and piece boxes and the marks. The page: the title, the
// unlocked count and the order button at the top, the scroll view with the three groups below.
#include <string>

#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ScreenGuides.h"
#include "client/Lobby/Screen/UnitSelect/UnitListScreen.h"
#include "client/Lobby/Screen/UnitSelect/UnitSelectPrefabs.h"
#include "client/System/Strings.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/UIBuild.h"

namespace unitselect {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::uibuild::Box;
using engine::uibuild::Fill;
using engine::uibuild::Label;
using engine::uibuild::Picture;
using engine::uibuild::RefOf;

// Pins both anchors to one point on the parent's vertical centre line, 1 being the top edge and 0
// the bottom, so the position already given to Box counts from that edge. With 1, {0, -225} means
// 225 below the top, and it stays so when the parent's height changes.
GameObject& Anchored(GameObject& go, float anchorY) {
    engine::RectTransform& rect = *go.GetRectTransform();
    rect.SetAnchorMin({0.5f, anchorY});
    rect.SetAnchorMax({0.5f, anchorY});
    return go;
}

// A coloured box that starts hidden, to be switched on by whoever holds its reference. The letters
// take 0.6 of the height, so a mark 40 high gets size 24; with empty text no "Text" child is made
// at all. It takes no raycasts, so a tap on it still reaches the cell's button.
GameObject& Mark(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& text) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    if (!text.empty()) Label(go, "Text", {0, 0}, size.y * 0.6f, size).SetText(text);
    go.SetActive(false);
    return go;
}

// Draws a hollow border from four thin bars, so that the picture inside stays visible. Each bar's
// centre lies half a width inside the edge: with width 10 the top bar sits at size.y / 2 - 5 and
// does not stick out. The holder stretches with its parent, but the bars keep the place and length
// worked out from size. Starts hidden.
GameObject& Frame(GameObject& parent, const std::string& name, Vector2 size, Color color, float width) {
    GameObject& go = Box(parent, name, {0, 0}, size);
    go.GetRectTransform()->SetAnchorMin({0, 0});
    go.GetRectTransform()->SetAnchorMax({1, 1});
    go.GetRectTransform()->SetSizeDelta({0, 0});
    Fill(Box(go, "Top", {0, size.y / 2 - width / 2}, {size.x, width}), color).SetRaycastTarget(false);
    Fill(Box(go, "Bottom", {0, -size.y / 2 + width / 2}, {size.x, width}), color).SetRaycastTarget(false);
    Fill(Box(go, "Left", {-size.x / 2 + width / 2, 0}, {width, size.y}), color).SetRaycastTarget(false);
    Fill(Box(go, "Right", {size.x / 2 - width / 2, 0}, {width, size.y}), color).SetRaycastTarget(false);
    go.SetActive(false);
    return go;
}

// Returns the filling image, not the dark back it lies on, because the filling is what the cell
// recolours and adjusts. The type Filled with a horizontal method lets the bar be cut by a fill
// amount without resizing its rect.
engine::Image& Gauge(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject& back = Box(parent, name + "Back", at, size);
    Fill(back, Color::FromBytes(20, 26, 40)).SetRaycastTarget(false);
    auto& fill = Fill(Box(back, name, {0, 0}, size), Color::FromBytes(80, 200, 255));
    fill.SetType(engine::Image::Type::Filled);
    fill.SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill.SetRaycastTarget(false);
    return fill;
}

namespace {

// The cell is laid out in these full-size units, while the page shows it at half of them. Root,
// body scale and grid cell size all depend on that half and must change together.
constexpr float kW = UnitInfoButton::defaultWidth, kH = UnitInfoButton::pilotGroupHeight;
constexpr engine::Vector2 kFirstPilotGuideOffset{0, -119};

// Builds the cell with both groups in it, so one pooled cell can serve a pilot or a robot. The
// root has half the size and the body the full size at scale 0.5, so the two cover the same area;
// a picture 340 wide in the body shows 170 wide on the page. Each part the cell changes later must
// be stored in its reference here.
void BuildCell(GameObject& root) {
    root.MakeRect().SetSizeDelta({kW / 2, kH / 2});
    // Invisible, but it gives the button a graphic over the whole cell to be tapped on. The
    // coloured fills inside the body turn their raycast target off so that they don't take the tap
    // instead.
    auto& hit = Fill(root, Color::Clear());
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&hit);
    auto& cell = root.AddComponent<UnitInfoButton>();
    cell.Button = RefOf(button);
    cell.NormalRakmoorBGSprite = engine::uibuild::FillPicture();
    cell.SuperRakmoorBGSprite = engine::uibuild::FillPicture();
    GameObject& body = Box(root, "Body", {0, 0}, {kW, kH});
    body.GetTransform().SetLocalScale({0.5f, 0.5f, 1});

    // Pilot group.
    GameObject& pilot = Box(body, "PilotGroup", {0, 0}, {kW, kH});
    cell.PilotGroup = RefOf(pilot);
    cell.PilotThumbnailBG = RefOf(Fill(Box(pilot, "PilotThumbnailBG", {0, 0}, {kW, kH}), Color::FromBytes(0, 171, 187)));
    // Anchors from 0 to 1 with a zero size delta make the background follow the group's own size;
    // the size handed to Box no longer matters after that.
    cell.PilotThumbnailBG->GetRectTransform()->SetAnchorMin({0, 0});
    cell.PilotThumbnailBG->GetRectTransform()->SetAnchorMax({1, 1});
    cell.PilotThumbnailBG->GetRectTransform()->SetSizeDelta({0, 0});
    cell.PilotThumbnailBG->SetRaycastTarget(false);
    auto& pilotThumb = Picture(Anchored(Box(pilot, "PictureAnchor", {0, -225}, {340, 340}), 1), "PilotThumbnail", {0, 0}, {340, 340});
    pilotThumb.SetPreserveAspect(true);
    cell.PilotThumbnail = RefOf(pilotThumb);
    // A half-transparent dark sheet of the same place and size as the picture, added after it so
    // that it lies on top. The anchor box stays active; only the mark inside it is switched.
    cell.PilotThumbnailEffect = RefOf(Mark(Anchored(Box(pilot, "EffectAnchor", {0, -225}, {340, 340}), 1), "PilotThumbnailEffect", {0, 0},
                                           {340, 340}, Color{0.2f, 0.2f, 0.2f, 0.45f}, ""));
    // The lower rows count up from the bottom edge and must not overlap: the power shot box covers
    // 13 to 57, the trophy box 60 to 110 and this name 132 to 188.
    cell.PilotName = RefOf(Label(Anchored(Box(pilot, "NameBox", {0, 160}, {390, 56}), 0), "PilotName", {0, 0}, 36, {390, 56}));
    GameObject& level = Anchored(Box(pilot, "LevelBox", {-140, -50}, {110, 70}), 1);
    Fill(level, Color::FromBytes(20, 30, 50)).SetRaycastTarget(false);
    cell.LevelBox = RefOf(level);
    cell.LevelText = RefOf(Label(level, "LevelText", {0, 0}, 40, {110, 70}));
    GameObject& ascension = Anchored(Box(pilot, "AscensionLevelBox", {140, -130}, {90, 60}), 1);
    Fill(ascension, Color::FromBytes(120, 40, 160)).SetRaycastTarget(false);
    cell.AscensionLevelBox = RefOf(ascension);
    cell.AscensionLevelText = RefOf(Label(ascension, "AscensionLevelText", {0, 0}, 32, {90, 60}));
    ascension.SetActive(false);
    // Shares the right-hand column with the ascension box: this one covers 20 to 80 below the top
    // edge and the ascension box 100 to 160, so both can be shown at once.
    GameObject& super = Mark(Anchored(Box(pilot, "SuperAnchor", {140, -50}, {90, 60}), 1), "SuperRakmoorIcon", {0, 0}, {90, 60},
                             Color::FromBytes(255, 52, 124), "NFT");
    cell.SuperRakmoorIcon = RefOf(super);
    cell.SuperRakmoorIndex = RefOf(Label(Anchored(Box(pilot, "IndexAnchor", {60, -90}, {200, 40}), 1), "SuperRakmoorIndex", {0, 0}, 28, {200, 40}));
    GameObject& trophy = Anchored(Box(pilot, "TrophyBox", {0, 85}, {380, 50}), 0);
    cell.TrophyBox = RefOf(trophy);
    cell.LeagueIcon = RefOf(Picture(trophy, "LeagueIcon", {-160, 0}, {50, 50}));
    // The bar runs from -130 to 170, just right of the league icon, which ends at -135. It lies
    // low in the box, from -20 to -8, to leave room for the trophy text above it.
    cell.TrophyGauge = RefOf(Gauge(trophy, "TrophyGauge", {20, -14}, {300, 12}));
    cell.TrophyGauge->SetColor(Color::FromBytes(250, 190, 40));
    cell.TrophyText = RefOf(Label(trophy, "TrophyText", {20, 10}, 28, {300, 34}));
    GameObject& shots = Anchored(Box(pilot, "PowerShotBox", {0, 35}, {380, 44}), 0);
    cell.PowerShotBox = RefOf(shots);
    cell.PointGauge = RefOf(Gauge(shots, "PointGauge", {0, 0}, {380, 44}));
    cell.PointText = RefOf(Label(shots, "PointText", {0, 0}, 28, {380, 44}));
    cell.NoPilotNotice = RefOf(Mark(Anchored(Box(pilot, "LockAnchor", {0, -225}, {200, 60}), 1), "NoPilotNotice", {0, 0}, {200, 60},
                                    Color::FromBytes(30, 30, 36, 200), "LOCK"));
    cell.PilotNoticeNew = RefOf(Mark(Anchored(Box(pilot, "NewAnchor", {-150, -130}, {80, 40}), 1), "PilotNoticeNew", {0, 0}, {80, 40},
                                     Color::FromBytes(250, 180, 30), "NEW"));
    cell.PilotNoticeNewSkin = RefOf(Mark(Anchored(Box(pilot, "SkinAnchor", {175, -20}, {30, 30}), 1), "PilotNoticeNewSkin", {0, 0},
                                         {30, 30}, Color::FromBytes(230, 40, 40), ""));
    cell.PilotNoticeUpgrade = RefOf(Mark(Anchored(Box(pilot, "UpgradeAnchor", {160, 90}, {60, 50}), 0), "PilotNoticeUpgrade", {0, 0},
                                         {60, 50}, Color::FromBytes(80, 220, 120), "UP"));
    cell.PilotSelectedUnitFrame = RefOf(Frame(pilot, "PilotSelectedUnitFrame", {kW, kH}, Color::FromBytes(255, 220, 60), 10));

    // Robot group.
    GameObject& robot = Box(body, "RobotGroup", {0, 0}, {kW, UnitInfoButton::robotGroupHeight});
    // The robot group has a height of its own, which is why its parts are anchored to its top or
    // bottom edge like the pilot's instead of being placed from the centre.
    cell.RobotGroup = RefOf(robot);
    auto& robotBg = Fill(Box(robot, "RobotThumbnailBG", {0, 0}, {kW, kH}), Color::FromBytes(0, 171, 187));
    robotBg.GetRectTransform()->SetAnchorMin({0, 0});
    robotBg.GetRectTransform()->SetAnchorMax({1, 1});
    robotBg.GetRectTransform()->SetSizeDelta({0, 0});
    robotBg.SetRaycastTarget(false);
    cell.RobotThumbnailBG = RefOf(robotBg);
    auto& robotThumb = Picture(Anchored(Box(robot, "PictureAnchor", {0, -200}, {340, 320}), 1), "RobotThumbnail", {0, 0}, {340, 320});
    robotThumb.SetPreserveAspect(true);
    cell.RobotThumbnail = RefOf(robotThumb);
    cell.RobotThumbnailEffect = RefOf(Mark(Anchored(Box(robot, "EffectAnchor", {0, -200}, {340, 320}), 1), "RobotThumbnailEffect", {0, 0},
                                           {340, 320}, Color{0.2f, 0.2f, 0.2f, 0.45f}, ""));
    // Robots have no trophy row, so the name sits lower than a pilot's: it covers 92 to 148 above
    // the bottom edge, over the part box at 28 to 72.
    cell.RobotName = RefOf(Label(Anchored(Box(robot, "NameBox", {0, 120}, {390, 56}), 0), "RobotName", {0, 0}, 36, {390, 56}));
    GameObject& parts = Anchored(Box(robot, "RobotPartBox", {0, 50}, {380, 44}), 0);
    cell.RobotPartBox = RefOf(parts);
    cell.RobotPartGauge = RefOf(Gauge(parts, "RobotPartGauge", {0, 0}, {380, 44}));
    cell.RobotPartText = RefOf(Label(parts, "RobotPartText", {0, 0}, 28, {380, 44}));
    cell.NoRobotNotice = RefOf(Mark(Anchored(Box(robot, "LockAnchor", {0, -200}, {200, 60}), 1), "NoRobotNotice", {0, 0}, {200, 60},
                                    Color::FromBytes(30, 30, 36, 200), "LOCK"));
    cell.RobotNoticeNew = RefOf(Mark(Anchored(Box(robot, "NewAnchor", {-150, -50}, {80, 40}), 1), "RobotNoticeNew", {0, 0}, {80, 40},
                                     Color::FromBytes(250, 180, 30), "NEW"));
    cell.RobotNoticeNewSkin = RefOf(Mark(Anchored(Box(robot, "SkinAnchor", {175, -20}, {30, 30}), 1), "RobotNoticeNewSkin", {0, 0},
                                         {30, 30}, Color::FromBytes(230, 40, 40), ""));
    cell.RobotSelectedUnitFrame = RefOf(Frame(robot, "RobotSelectedUnitFrame", {kW, kH}, Color::FromBytes(255, 220, 60), 10));
    // A fresh cell starts as a pilot cell; leaving both groups active would draw them over each
    // other.
    robot.SetActive(false);
}

// One section of the list, a grid of five columns whose cell size equals the cell's root. Four
// gaps of 16 take 64 of the 1180 width, so a cell can be at most 223 wide before the row no longer
// fits. The height of 10 is only a start value, since the content's layout controls the height.
GameObject& Group(GameObject& content, const std::string& name) {
    GameObject& go = Box(content, name, {0, 0}, {1180, 10});
    auto& grid = go.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {kW / 2, kH / 2};
    // The vertical 24 holds only until UnitListScreen::OnEnter puts in the spacing for pilots or
    // robots.
    grid.spacing = {16, 24};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 5;
    grid.childAlignment = engine::TextAnchor::UpperCenter;
    return go;
}

// Builds the page without unit data: the title, count, order label and captions get their words in
// UnitListScreen::Setup, which also puts the cells into the three groups.
void BuildListScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(18, 26, 42), "");
    auto& screen = root.AddComponent<UnitListScreen>();
    // The title belongs to the shared page frame and is found by name; if it is absent the
    // reference stays empty and Setup skips the text.
    if (GameObject* title = root.Find("Title")) screen.Title = engine::Ref<engine::Text>(title->GetComponent<engine::Text>());
    screen.UnitCountText = RefOf(Label(root, "UnitCountText", {330, 250}, 30, {160, 50}));
    GameObject& align = Box(root, "UnitAlignButton", {510, 250}, {170, 50});
    auto& alignFill = Fill(align, Color::FromBytes(60, 80, 120));
    auto& alignButton = align.AddComponent<engine::Button>();
    alignButton.targetGraphic = engine::Ref<engine::Graphic>(&alignFill);
    screen.UnitAlignButton = RefOf(alignButton);
    screen.UnitAlignText = RefOf(Label(align, "UnitAlignText", {0, 0}, 22, {170, 50}));

    // Reaches from 188 down to -332 on the page, which keeps it clear of the count and order
    // button, whose lower edges are at 225.
    GameObject& view = Box(root, "UnitList", {0, -72}, {1220, 520});
    view.AddComponent<engine::RectMask>();
    // Unlike the other plain fills this one takes raycasts, so a drag that starts in a gap between
    // cells still scrolls the list.
    Fill(view, Color::FromBytes(12, 18, 30)).SetRaycastTarget(true);
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    GameObject& content = Box(view, "Content", {0, 0}, {1200, 520});
    auto& contentRect = *content.GetRectTransform();
    // Anchors and pivot at the top edge make the content grow downwards as cells are added, so the
    // first row stays in place. The fitter below replaces the 520 with the height the layout asks
    // for.
    contentRect.SetAnchorMin({0, 1});
    contentRect.SetAnchorMax({1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetSizeDelta({0, 520});
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 16;
    layout.padding.top = 12;
    layout.padding.bottom = 24;
    layout.childAlignment = engine::TextAnchor::UpperCenter;
    // The layout sets each child's height from its preferred height, which is why the lines and
    // captions below carry a LayoutElement. Without forced expansion a short list leaves free
    // space at the end instead of stretching its sections.
    layout.childControlHeight = true;
    layout.childForceExpandHeight = false;
    layout.childForceExpandWidth = false;
    auto& fitter = content.AddComponent<engine::ContentSizeFitter>();
    fitter.verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = RefOf(contentRect);
    auto& ensure = view.AddComponent<ScrollRectEnsureVisible>();
    ensure.MaskTransform = engine::Ref<engine::RectTransform>(view.GetRectTransform());
    // UnitListScreen::OnEnter reads and shifts the scroll position right after asking for the
    // centring, so the move cannot be left to run over later frames.
    ensure.Snap = true;
    // Both references name the same scroll view: the page moves the list through UnitList and
    // locks or frees dragging through UnitListScroll.
    screen.UnitList = RefOf(scroll);
    screen.UnitListScroll = RefOf(scroll);

    auto separator = [&](const std::string& name) -> GameObject& {
        GameObject& line = Box(content, name, {0, 0}, {1160, 4});
        Fill(line, Color::FromBytes(90, 110, 150)).SetRaycastTarget(false);
        line.AddComponent<engine::LayoutElement>().preferredHeight = 4;
        return line;
    };
    auto caption = [&](const std::string& name) -> engine::Text& {
        engine::Text& text = Label(content, name, {0, 0}, 26, {1160, 40});
        text.GetGameObject().AddComponent<engine::LayoutElement>().preferredHeight = 40;
        return text;
    };
    // The layout places children in the order they are created, so these calls fix the page from
    // top to bottom: owned units, then a line, a caption and a group for each of the other two
    // sections.
    screen.ObtainedUnitInfoGroup = RefOf(Group(content, "ObtainedUnitInfoGroup"));
    screen.NoUnitCutline = RefOf(separator("NoUnitCutline"));
    screen.NoUnitText = RefOf(caption("NoUnitText"));
    screen.NotObtainedUnitInfoGroup = RefOf(Group(content, "NotObtainedUnitInfoGroup"));
    screen.ComingSoonCutine = RefOf(separator("ComingSoonCutine"));
    screen.ComingSoonText = RefOf(caption("ComingSoonText"));
    screen.ComingSoonUnitInfoGroup = RefOf(Group(content, "ComingSoonUnitInfoGroup"));

    // The first pilot's pointer over the whole page (the page finds it among its children).
    OutGameGuidePanel overlay = BuildOutGameGuidePanel(root, "UnitListScreenGuide");
    auto& guide = overlay.root->AddComponent<UnitListScreenGuide>();
    if (GameObject* back = root.Find("ScreenBackButton"))
        guide.ScreenBackButton = engine::Ref<engine::Button>(back->GetComponent<engine::Button>());
    guide.GuideTransform = RefOf(BuildGuidePointer(*overlay.root, "GuideTransform", "UnitListGuide_FirstPilot", {0, 0}));
    // Added to the button's own place in its grid (a cell of the first row): the pointer's centre
    // ends up 40 above the button's top edge.
    guide.Offset = kFirstPilotGuideOffset;
    auto& link = overlay.root->AddComponent<UnitListScreenGuideLink>();
    // The page knows only the IUnitListScreenGuide interface; this link stands between it and the
    // guide, so the page can call Refresh and Hide without knowing the guide's type.
    link.Guide = RefOf(guide);
    screen.UnitListScreenGuide = engine::Ref<IUnitListScreenGuide>(&link);
}

}  // namespace

// Must run before the list page is opened: UnitListScreen::Setup fetches its cells by the first
// path, and gives up filling the list when it gets none.
void RegisterUnitListPrefabs() {
    engine::RegisterPrefab(UnitInfoButton::ResourcePath, BuildCell);
    engine::RegisterPrefab(UnitListScreen::ResourcePath, BuildListScreen);
    LobbyPages::RegisterScreen<UnitListScreen>();
}

}  // namespace unitselect
