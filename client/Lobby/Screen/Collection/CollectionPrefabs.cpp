// The collection page, its five tab bodies and their cells, read top-down. The page: the frame's
// title and back button, the tab bar under the title (badges, emoticons, kill markers, frames,
// patterns; new-marks on the emoticon and kill-marker tabs), the tab bodies below. A poster body:
// the poster on the left, the cells in a grid on the right, the chosen item's name and the equip
// area under the grid. The kill-marker body shows the live preview in place of the poster; the
// emoticon body shows the eight slots on the left and the list with its two toggles on the right.
#include <string>

#include "client/Lobby/CollectionItemSelectButton.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Poster.h"
#include "client/Lobby/Screen/Collection/Collection_Emoticon.h"
#include "client/Lobby/Screen/Collection/Collection_Killmarker.h"
#include "client/Lobby/Screen/Collection/CollectionPosterPanels.h"
#include "client/Lobby/Screen/Collection/CollectionScreen.h"
#include "client/System/Strings.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/UIBuild.h"

namespace {
using namespace engine::uibuild;
using engine::Color;
using engine::GameObject;
using engine::Vector2;

const Color kPanel = Color::FromBytes(30, 46, 70);
const Color kButton = Color::FromBytes(44, 92, 160);
// Used for the equip button and for the bar that marks the selected tab, so a change here
// recolours both.
const Color kEquip = Color::FromBytes(242, 178, 40);

// The last argument is a string table key, not the text itself; Strings::Get looks it up once,
// when the prefab is built. The fill is also the button's target graphic, so the button tints the
// same box that was coloured here.
engine::Button& TextButton(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, Color color, const std::string& key) {
    GameObject& go = Box(parent, name, at, size);
    auto& fill = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    Label(go, "Label", {0, 0}, 22, size).SetText(Strings::Get(key));
    return button;
}

// The overlay starts as white with zero alpha, so nothing shows until the effect plays. It takes
// no raycasts, because it covers a poster, preview or slot whose taps must not be swallowed.
ShinyEffect& Shine(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject& go = Box(parent, name, at, size);
    auto& image = Fill(go, Color{1, 1, 1, 0});
    image.SetRaycastTarget(false);
    auto& shiny = go.AddComponent<ShinyEffect>();
    shiny.Overlay = RefOf(image);
    return shiny;
}

// A grid of cells (the list's parent) with its radio group.
GameObject& CellGrid(GameObject& parent, Vector2 at, Vector2 size, Vector2 cell) {
    GameObject& area = Box(parent, "ListArea", at, size);
    Fill(area, Color::FromBytes(22, 32, 50)).SetRaycastTarget(false);
    // The grid is 20 smaller than its background on both axes, a margin of 10 on each side. An
    // area of 820 by 300 gives a grid of 800 by 280: six cells of 110 with gaps of 12 take 720 of
    // the width, and a seventh would need 842.
    GameObject& grid = Box(area, "Group", {0, 0}, {size.x - 20, size.y - 20});
    auto& layout = grid.AddComponent<engine::GridLayoutGroup>();
    layout.cellSize = cell;
    layout.spacing = {12, 12};
    // Callers get the inner grid, not the background, because the panels put their pooled cells
    // straight under it and the layout arranges direct children.
    return grid;
}

// Name, equip button, equipped button and the how-to-get button under the list.
template <typename Panel>
engine::Button& EquipArea(GameObject& body, Panel& panel, bool withGetInfo) {
    // Panel can be any type that has SelectedNameText, EquipedButton, GetInfoText and
    // GetInfoButton. The equip button is returned instead of stored because each panel has its own
    // field name for it.
    panel.SelectedNameText = RefOf(Label(body, "SelectedNameText", {150, -150}, 30, {700, 44}));
    engine::Button& equip = TextButton(body, "EquipButton", {150, -210}, {240, 60}, kEquip, "Collection_Equip");
    // Lies exactly over the equip button. Only one object of the equip area may be visible at a
    // time, so this one starts hidden and CollectionTab::ShowOnly switches between them later.
    GameObject& equiped = Box(body, "EquipedButton", {150, -210}, {240, 60});
    Fill(equiped, Color::FromBytes(70, 90, 110));
    Label(equiped, "Label", {0, 0}, 22, {240, 60}).SetText(Strings::Get("Collection_Equiped"));
    equiped.SetActive(false);
    panel.EquipedButton = RefOf(equiped);
    // The badge panel passes false, so its GetInfoButton and GetInfoText stay empty. ShowOnly
    // skips empty references; if it is asked to show the absent button, it just hides the other
    // two.
    if (withGetInfo) {
        GameObject& info = Box(body, "GetInfoButton", {150, -210}, {700, 60});
        Fill(info, Color::FromBytes(50, 60, 80));
        panel.GetInfoText = RefOf(Label(info, "GetInfoText", {0, 0}, 20, {690, 56}));
        info.SetActive(false);
        panel.GetInfoButton = RefOf(info);
    }
    return equip;
}

GameObject& Body(GameObject& parent, const std::string& name) {
    // Each tab body gets the same rectangle, so changing tabs swaps the content in place and only
    // one body should be active at a time.
    GameObject& body = Box(parent, name, {0, -90}, {1240, 500});
    Fill(body, kPanel);
    return body;
}

template <typename Panel>
void PosterShines(GameObject& posterGo, Panel& panel, ShinyEffect*& first) {
    // The full-size shine is handed back through `first` because the panels name it differently:
    // ShinyPosterBadge on the badge panel, ShinyPosterFrame on the frame and pattern panels. The
    // other two have the same names on all three.
    first = &Shine(posterGo, "ShinyFirst", {0, 0}, {250, 370});
    panel.ShinyPosterBG = RefOf(Shine(posterGo, "ShinyPosterBG", {0, 0}, {250, 370}));
    // Smaller than the poster and 20 higher, so this shine covers the picture area and not the
    // whole 250 by 370 poster.
    panel.ShinyPosterThumbnail = RefOf(Shine(posterGo, "ShinyPosterThumbnail", {0, 20}, {220, 280}));
}

void BuildBadgeBody(GameObject& body) {
    auto& panel = body.AddComponent<Collection_Badge>();
    GameObject& posterGo = Box(body, "Poster", {-430, 0}, {250, 370});
    panel.Poster = RefOf(BuildPoster(posterGo, {250, 370}));
    ShinyEffect* first = nullptr;
    PosterShines(posterGo, panel, first);
    panel.ShinyPosterBadge = RefOf(*first);
    // The cell size must agree with the size PosterBadgeButton is registered with in
    // RegisterCollectionScreen, since the grid lays out cells that were built for that size.
    panel.BadgeGroup = RefOf(CellGrid(body, {150, 60}, {820, 300}, {110, 110}));
    panel.BadgeEquipButton = RefOf(EquipArea(body, panel, false));
}

void BuildFrameBody(GameObject& body) {
    auto& panel = body.AddComponent<Collection_PosterFrame>();
    GameObject& posterGo = Box(body, "Poster", {-430, 0}, {250, 370});
    panel.Poster = RefOf(BuildPoster(posterGo, {250, 370}));
    ShinyEffect* first = nullptr;
    PosterShines(posterGo, panel, first);
    panel.ShinyPosterFrame = RefOf(*first);
    panel.FrameGroup = RefOf(CellGrid(body, {150, 60}, {820, 300}, {110, 110}));
    // With true the panel also gets the how-to-get button, which takes the place of the equip
    // button when the chosen frame is not owned.
    panel.FrameEquipButton = RefOf(EquipArea(body, panel, true));
}

void BuildPatternBody(GameObject& body) {
    auto& panel = body.AddComponent<Collection_PosterFramePattern>();
    GameObject& posterGo = Box(body, "Poster", {-430, 0}, {250, 370});
    panel.Poster = RefOf(BuildPoster(posterGo, {250, 370}));
    ShinyEffect* first = nullptr;
    PosterShines(posterGo, panel, first);
    panel.ShinyPosterFrame = RefOf(*first);
    // Pattern cells are upright, 104 by 152, the size PosterFramePatternButton is registered with.
    // Two rows and their gap of 12 would need 316, more than the grid's height of 280.
    panel.FramePatternGroup = RefOf(CellGrid(body, {150, 60}, {820, 300}, {104, 152}));
    panel.FramePatternEquipButton = RefOf(EquipArea(body, panel, true));
}

void BuildKillmarkerBody(GameObject& body) {
    auto& panel = body.AddComponent<Collection_Killmarker>();
    GameObject& preview = Box(body, "Preview", {-420, 0}, {320, 400});
    Fill(preview, Color::FromBytes(18, 24, 38));
    // Base and additive image cover the same rectangle as two separate layers. No texture is set
    // on either here; the prefab only provides the places for them.
    panel.PreviewImageBase = RefOf(Box(preview, "PreviewImageBase", {0, 0}, {320, 400}).AddComponent<engine::RawImage>());
    GameObject& additive = Box(preview, "PreviewImageAdditive", {0, 0}, {320, 400});
    panel.PreviewImageAdditive = RefOf(additive.AddComponent<engine::RawImage>());
    panel.PreviewShiny = RefOf(Shine(preview, "PreviewShiny", {0, 0}, {320, 400}));
    // A tap on the preview plays it again.
    GameObject& touch = Box(preview, "Touch", {0, 0}, {320, 400});
    // Invisible, but its raycast target is not switched off as it is for the overlays, so the tap
    // has something to hit.
    Fill(touch, Color::Clear());
    panel.PreviewButton = RefOf(touch.AddComponent<engine::Button>());
    GameObject& camGo = body.CreateChild("PreviewRenderCamera");
    // Kill-marker models lie flat like the match's marks: the camera looks down on them.
    camGo.GetTransform().SetLocalPosition({0, 10, 0});
    camGo.GetTransform().SetLocalEulerAngles({90, 0, 0});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 0.75f;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    // Pixels that no model covers are cleared to zero alpha instead of to an opaque colour.
    cam.backgroundColor = Color::Clear();
    // The mask has a single bit, so the camera draws only objects on the preview layer; a layer of
    // 5, for instance, would give the mask 32. A model left on another layer would not appear in
    // the preview.
    cam.cullingMask = 1u << Collection_Killmarker::PreviewLayer;
    panel.PreviewRenderCamera = RefOf(cam);
    panel.KillmarkerGroup = RefOf(CellGrid(body, {150, 60}, {820, 300}, {110, 110}));
    panel.KillmarkerEquipButton = RefOf(EquipArea(body, panel, true));
    GameObject& mark = Box(body, "NoticeNew", {-560, 220}, {14, 14});
    Fill(mark, Color::FromBytes(240, 60, 60));
    panel.NoticeNew = RefOf(mark);
}

engine::Toggle& SmallToggle(GameObject& parent, const std::string& name, Vector2 at, const std::string& key, bool ext) {
    GameObject& go = Box(parent, name, at, {220, 44});
    // Both branches are brought to engine::Toggle& so that the expression refers to the component
    // itself. The caller must remember what it passed for `ext`, because the returned type no
    // longer tells.
    engine::Toggle& toggle = ext ? static_cast<engine::Toggle&>(go.AddComponent<ToggleExt>()) : go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, Color::FromBytes(50, 60, 80)));
    // The toggle shows this square while it is on. It spans -102 to -74 inside the box of -110 to
    // 110, and the label begins at -65, so the two do not overlap.
    auto& on = Fill(Box(go, "On", {-88, 0}, {28, 28}), Color::FromBytes(80, 220, 120));
    on.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    Label(go, "Label", {20, 0}, 18, {170, 40}).SetText(Strings::Get(key));
    return toggle;
}

void BuildEmoticonBody(GameObject& body) {
    auto& panel = body.AddComponent<Collection_Emoticon>();
    // Eight slots in bit order: the five manual slots as a cross, the three automatic ones below.
    const Vector2 places[] = {{-430, 170}, {-530, 70}, {-430, 70}, {-330, 70}, {-430, -30}, {-530, -170}, {-430, -170}, {-330, -170}};
    // The index ties three things together: the place, the name and the slot's bit. Reordering one
    // of the arrays alone would put a slot's bit under another slot's name or position.
    const char* names[] = {"Top", "Left", "Center", "Right", "Bottom", "Start", "Kill", "Victory"};
    Label(body, "ManualCaption", {-430, 225}, 18, {300, 26}).SetText(Strings::Get("Emoticon_Slot_Manual"));
    Label(body, "AutoCaption", {-430, -110}, 18, {300, 26}).SetText(Strings::Get("Emoticon_Slot_Auto"));
    for (int i = 0; i < 8; ++i) {
        GameObject& go = Box(body, std::string("Slot_") + names[i], places[i], {90, 90});
        auto& slot = go.AddComponent<EmoticonSlot>();
        auto& button = go.AddComponent<engine::Button>();
        button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, Color::FromBytes(40, 54, 80)));
        slot.Button = RefOf(button);
        GameObject& pictureGo = Box(go, "ImageWithFrames", {0, 0}, {76, 76});
        auto& image = pictureGo.AddComponent<engine::Image>();
        image.SetRaycastTarget(false);
        auto& frames = pictureGo.AddComponent<ImageWithFrames>();
        // The animator needs to know which image it draws into. EmoticonSlot::OnCloned remaps this
        // reference as well, or a copied slot would draw into the prefab's picture.
        frames.Image = RefOf(image);
        slot.ImageWithFrames = RefOf(frames);
        // Makes a hidden marker that takes no taps, so a tap on a marker still reaches the slot's
        // button. Plus, Delete and Change share one corner because SetEditMode shows at most one
        // of them.
        auto mark = [&](const char* name, Vector2 at, Vector2 size, Color c) -> GameObject& {
            GameObject& m = Box(go, name, at, size);
            Fill(m, c).SetRaycastTarget(false);
            m.SetActive(false);
            return m;
        };
        slot.Select = RefOf(mark("Select", {0, 0}, {98, 98}, Color{1, 0.85f, 0.25f, 0.35f}));
        slot.Plus = RefOf(mark("Plus", {30, 30}, {22, 22}, Color::FromBytes(80, 220, 120)));
        slot.Delete = RefOf(mark("Delete", {30, 30}, {22, 22}, Color::FromBytes(240, 70, 70)));
        slot.Change = RefOf(mark("Change", {30, 30}, {22, 22}, Color::FromBytes(80, 160, 240)));
        slot.Empty = RefOf(mark("Empty", {0, 0}, {40, 6}, Color::FromBytes(90, 100, 120)));
        slot.Shiny = RefOf(Shine(go, "Shiny", {0, 0}, {90, 90}));
        // The slot type is one bit per slot: Top 1, Left 2, Center 4, Right 8, Bottom 16, then
        // Start 32, Kill 64, Victory 128. The first five add up to 31 and the last three to 224,
        // the masks FindSlotById uses, so a new or moved slot must be matched there.
        panel.EmoticonSlots.push_back({1 << i, RefOf(slot)});
    }
    // The downcast holds only because the last argument is true, which makes SmallToggle add a
    // ToggleExt.
    auto* filter = static_cast<ToggleExt*>(&SmallToggle(body, "FilterToggle", {0, 215}, "Emoticon_Filter_NotOwned", true));
    panel.FilterToggle = RefOf(*filter);
    panel.CategorizeToggle = RefOf(SmallToggle(body, "CategorizeToggle", {240, 215}, "Emoticon_Filter_Category", false));
    // The flat list and the categorised view (sections under one parent, child 0 the prototype).
    GameObject& listView = Box(body, "ListView", {150, -30}, {820, 420});
    auto& listScroll = listView.AddComponent<engine::ScrollRect>();
    listScroll.horizontal = false;
    GameObject& listContent = Box(listView, "Content", {0, 0}, {800, 400});
    auto& grid = listContent.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {96, 96};
    grid.spacing = {10, 10};
    // ReloadList puts the cells of the flat list under this content object, so the grid layout has
    // to sit on the same object.
    listScroll.content = RefOf(*listContent.GetComponent<engine::RectTransform>());
    panel.ListView = RefOf(listView);
    GameObject& tableView = Box(body, "TableView", {150, -30}, {820, 420});
    auto& tableScroll = tableView.AddComponent<engine::ScrollRect>();
    tableScroll.horizontal = false;
    GameObject& sections = Box(tableView, "CategorySectionParent", {0, 0}, {800, 400});
    auto& column = sections.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 6;
    // The column leaves heights alone, so a section keeps the 130 it was built with instead of
    // being stretched to fill the view.
    column.childControlHeight = false;
    column.childForceExpandHeight = false;
    tableScroll.content = RefOf(*sections.GetComponent<engine::RectTransform>());
    // Must stay the first child. ReloadList copies it once for each category, and because it
    // occupies index 0, the section of group n is simply child n.
    GameObject& prototype = Box(sections, "SectionPrototype", {0, 0}, {800, 130});
    prototype.AddComponent<engine::LayoutElement>().preferredHeight = 130;
    GameObject& bar = Box(prototype, "SectionBar", {0, 50}, {800, 28});
    Fill(bar, Color::FromBytes(50, 60, 80)).SetRaycastTarget(false);
    // ReloadList finds this label by the path SectionBar/Name, so renaming either object leaves
    // the sections without a title.
    Label(bar, "Name", {0, 0}, 18, {780, 26}, engine::Text::Anchor::MiddleLeft);
    GameObject& sectionGrid = Box(prototype, "Grid", {0, -16}, {800, 100});
    // ReloadList takes the first grid layout it finds inside a section as the parent of that
    // section's cells. The bar's lower edge is at 36 and the grid's upper edge at 34, which keeps
    // them 2 apart.
    auto& g = sectionGrid.AddComponent<engine::GridLayoutGroup>();
    g.cellSize = {96, 96};
    g.spacing = {10, 10};
    // The prototype is only a pattern and stays off; ReloadList switches on the copies it makes.
    prototype.SetActive(false);
    tableView.SetActive(false);
    panel.CategorySectionParent = RefOf(sections);
}

void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(20, 30, 46), Strings::Get("Collection_Title"));
    auto& screen = root.AddComponent<CollectionScreen>();
    GameObject& bar = Box(root, "TabBar", {0, 190}, {1240, 56});
    auto& toggles = bar.AddComponent<engine::ToggleGroup>();
    // Listed in the order of CollectionScreen::Tab. The same order must hold for the list of
    // bodies below, since tab and body are paired by index.
    const char* keys[] = {"Collection_Tab_Badge", "Collection_Tab_Emoticon", "Collection_Tab_Killmarker", "Collection_Tab_Frame",
                          "Collection_Tab_FramePattern"};
    std::vector<engine::Ref<engine::GameObject>> bodies;
    for (int i = 0; i < 5; ++i) {
        // Tabs are 248 apart and centred on the bar: -496, -248, 0, 248 and 496. With a width of
        // 236 this leaves 12 between neighbours and 6 at each end of the bar's 1240.
        GameObject& tab = Box(bar, std::string("Tab") + std::to_string(i), {-496.0f + 248.0f * static_cast<float>(i), 0}, {236, 52});
        auto& toggle = tab.AddComponent<engine::Toggle>();
        toggle.targetGraphic = engine::Ref<engine::Graphic>(&Fill(tab, kButton));
        auto& on = Fill(Box(tab, "On", {0, -22}, {236, 8}), kEquip);
        on.SetRaycastTarget(false);
        toggle.graphic = engine::Ref<engine::Graphic>(&on);
        toggle.SetGroup(&toggles);
        Label(tab, "Label", {0, 2}, 22, {230, 44}).SetText(Strings::Get(keys[i]));
        if (i == CollectionScreen::Emoticon || i == CollectionScreen::Killmarker) {
            GameObject& mark = Box(tab, "NoticeNew", {106, 18}, {14, 14});
            Fill(mark, Color::FromBytes(240, 60, 60)).SetRaycastTarget(false);
            // Hidden until CollectionScreen::OnEnter asks the session whether there is something
            // new.
            mark.SetActive(false);
            (i == CollectionScreen::Emoticon ? screen.EmoticonNoticeNew : screen.KillmarkerNoticeNew) = RefOf(mark);
        }
    }
    GameObject& badge = Body(root, "Collection_Badge");
    BuildBadgeBody(badge);
    GameObject& emoticon = Body(root, "Collection_Emoticon");
    BuildEmoticonBody(emoticon);
    GameObject& killmarker = Body(root, "Collection_Killmarker");
    BuildKillmarkerBody(killmarker);
    GameObject& frame = Body(root, "Collection_PosterFrame");
    BuildFrameBody(frame);
    GameObject& pattern = Body(root, "Collection_PosterFramePattern");
    BuildPatternBody(pattern);
    // The bodies go in by tab index and start switched off, so none shows before the tab layout
    // selects one.
    for (GameObject* b : {&badge, &emoticon, &killmarker, &frame, &pattern}) {
        bodies.emplace_back(b);
        b->SetActive(false);
    }
    // Added after the toggles and bodies exist, as it refers to both. The screen keeps the
    // reference to listen for tab changes and to go back to the first tab.
    auto& tabs = root.AddComponent<TabLayout>();
    tabs.toggleGroup = RefOf(toggles);
    tabs.bodyObjects = bodies;
    screen.TabLayout = RefOf(tabs);
}

template <typename Cell>
void RegisterCell(std::string_view path, Vector2 size, bool withName) {
    // Size and flag are captured by value, so the builder does not depend on this call's
    // parameters when a prefab is built later.
    engine::RegisterPrefab(path, [size, withName](GameObject& root) {
        auto& cell = root.AddComponent<Cell>();
        // Each cell type must have these six members, as the template names them directly.
        BuildCollectionCell(root, cell, size, withName, cell.Thumbnail, cell.Frame, cell.Name, cell.EquipedImage, cell.LockImage,
                            cell.NoticeNew);
    });
}

}  // namespace

void RegisterCollectionScreen() {
    RegisterCollectionCells();
    RegisterCell<PosterBadgeButton>(PosterBadgeButton::ResourcePath, {110, 110}, true);
    RegisterCell<PosterFrameButton>(PosterFrameButton::ResourcePath, {110, 110}, true);
    // Registered without a name, unlike the other cells. The sizes in these calls repeat the ones
    // given to CellGrid and have to change together with them.
    RegisterCell<PosterFramePatternButton>(PosterFramePatternButton::ResourcePath, {104, 152}, false);
    RegisterCell<KillmarkerButton>(KillmarkerButton::ResourcePath, {110, 110}, true);
    engine::RegisterPrefab(CollectionScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<CollectionScreen>();
}
