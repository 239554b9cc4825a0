// The trophy road page's scene, read top-down: the page frame, the road list on the left, the
// progress header, the reward track with its pins; and the road list's cell.
#include <fmt/format.h>

#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/ScreenGuides.h"
#include "client/Lobby/Screen/Trophy/TrophyScreen.h"
#include "client/OutgameCore/ScreenButtons.h"
#include "client/System/Popup/SelectableSound.h"
#include "client/System/Strings.h"
#include "client/User/SessionData.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using namespace engine::uibuild;

// Used both to register the cell's builder and to load its template for the road list. The lookup
// happens while the page is being built, so the prefab has to be registered before the page is
// first created.
constexpr std::string_view UnitCellPath = "Prefabs/UI/TrophyUnitCell";

// A recycled list under `parent`: the view (with its scroll rectangle and content) and the list
// component over a cell template made by `cell` (kept inactive inside the view).
QelvoScrollRectExt& RecycledList(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, bool horizontal,
                                 Vector2 cellSize, float spacing, int margin, std::string_view cellPath) {
    // The scroll rectangle, the recycling view and the list component all sit on this one object.
    // Callers get only the list back and reach the scroll rectangle through its game object.
    GameObject& go = Box(parent, name, at, size);
    Fill(go, Color{0, 0, 0, 0.25f});
    auto& scroll = go.AddComponent<engine::ScrollRect>();
    GameObject& content = go.CreateChild("Content");
    auto& rect = content.MakeRect();
    scroll.content = &rect;
    // Exactly one axis is enabled, and the view's direction below has to agree with it.
    scroll.horizontal = horizontal;
    scroll.vertical = !horizontal;
    scroll.movementType = engine::ScrollRect::MovementType::Clamped;
    auto& view = go.AddComponent<engine::RecycledScrollView>();
    view.direction = horizontal ? engine::RecycledScrollView::Direction::Horizontal : engine::RecycledScrollView::Direction::Vertical;
    view.cellSize = cellSize;
    // The gap applies along the scrolling axis only: a spacing of 8 gives {0, 8} for the vertical
    // road list and {8, 0} for a horizontal one.
    view.spacing = horizontal ? Vector2{spacing, 0} : Vector2{0, spacing};
    view.marginLines = margin;
    auto& list = go.AddComponent<QelvoScrollRectExt>();
    // Without a running engine or a loadable prefab the list is still returned, but its
    // CellTemplate stays unset.
    if (engine::Engine* eng = engine::Engine::CurrentOrNull())
        if (auto prefab = eng->GetResources().Load<engine::Prefab>(cellPath)) list.CellTemplate = engine::Ref<GameObject>(prefab->Template());
    return list;
}

// Builds the template for one road entry. The root carries the toggle, the list's cell component
// and the TrophyUnitCell, which is handed references to the other parts here. The trophy picture
// and the pilot pictures are all left active, so choosing between them is up to the code that
// fills the cell.
void BuildUnitCell(GameObject& root) {
    root.MakeRect().SetSizeDelta({140, 110});
    auto& background = Fill(root, Color::FromBytes(36, 48, 70));
    auto& toggle = root.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&background);
    GameObject& on = Box(root, "Selected", {0, 0}, {140, 110});
    auto& onFill = Fill(on, Color{1, 0.8f, 0.25f, 0.35f});
    // The highlight covers the whole cell, so it is kept out of hit testing and the background
    // stays the graphic that receives the pointer.
    onFill.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&onFill);
    auto& cell = root.AddComponent<QelvoScrollRectCellExt>();
    auto& unit = root.AddComponent<TrophyUnitCell>();
    unit.toggle = RefOf(toggle);
    unit.cell = RefOf(cell);
    auto& trophy = Fill(Box(root, "TrophyImage", {0, 0}, {70, 70}), Color::FromBytes(240, 190, 40));
    trophy.SetRaycastTarget(false);
    // The label is a child of the trophy picture, so it appears and disappears with it.
    Label(trophy.GetGameObject(), "Label", {0, 0}, 18, {70, 70}).SetText("ALL");
    unit.TrophyImage = RefOf(trophy);
    unit.UnitThumnail = RefOf(Picture(root, "UnitThumnail", {-10, 0}, {96, 96}));
    unit.TierImage = RefOf(Picture(root, "TierImage", {45, -30}, {40, 40}));
    // Positions are offsets from the parent's centre: the dot reaches 58 + 9 = 67 across and 42 +
    // 9 = 51 up, just inside the cell's half size of 70 by 55.
    GameObject& dot = Box(root, "NoticeDot", {58, 42}, {18, 18});
    Fill(dot, Color::FromBytes(230, 50, 50)).SetRaycastTarget(false);
    dot.SetActive(false);
    unit.NoticeDot = RefOf(dot);
}

// Builds one progress bar and returns handles to its parts. The header calls this twice with the
// same position, so the two bars overlap exactly; Group is the handle that shows or hides a whole
// bar.
CurrentTierProgression::TierProgressBar Bar(GameObject& parent, const std::string& name, Color fill) {
    CurrentTierProgression::TierProgressBar bar;
    GameObject& group = Box(parent, name, {80, 0}, {760, 80});
    bar.Group = RefOf(group);
    Label(group, "Caption", {-250, 22}, 22, {260, 30}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get("Trophy_Progress"));
    bar.ValueText = RefOf(Label(group, "ValueText", {300, 22}, 30, {160, 36}, engine::Text::Anchor::MiddleRight));
    GameObject& back = Box(group, "Gauge", {0, -18}, {760, 24});
    Fill(back, Color::FromBytes(15, 22, 34)).SetRaycastTarget(false);
    auto& image = Fill(Box(back, "FillImage", {0, 0}, {760, 24}), fill);
    image.SetRaycastTarget(false);
    // The fill amount only affects an image of type Filled. It is a fraction of the full width:
    // 0.25 shows 190 of the 760 units.
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Horizontal);
    image.SetFillAmount(0);
    bar.FillImage = RefOf(image);
    return bar;
}

// Builds one jump pin. The two notices and the reward picture are stacked at the same spot, so
// code that shows the pin also has to pick which of them is visible.
TrophyRewardPanel::Pin PinAt(GameObject& parent, const std::string& name, Vector2 at) {
    TrophyRewardPanel::Pin pin;
    GameObject& go = Box(parent, name, at, {72, 72});
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&Fill(go, Color::FromBytes(60, 80, 120)));
    GameObject& claimable = Box(go, "ClaimableNotice", {0, 0}, {60, 60});
    Fill(claimable, Color::FromBytes(240, 190, 40)).SetRaycastTarget(false);
    Label(claimable, "Label", {0, 0}, 30, {60, 60}).SetText("!");
    GameObject& unlocked = Box(go, "UnlockedNotice", {0, 0}, {60, 60});
    Fill(unlocked, Color::FromBytes(90, 170, 230)).SetRaycastTarget(false);
    Label(unlocked, "Label", {0, 0}, 24, {60, 60}).SetText("...");
    auto& image = Picture(go, "RewardImage", {0, 0}, {60, 60});
    pin.button = RefOf(button);
    pin.ClaimableNotice = RefOf(claimable);
    pin.UnlockedNotice = RefOf(unlocked);
    pin.RewardImage = RefOf(image);
    // Starts hidden, matching the Hidden role that a fresh PinState holds.
    go.SetActive(false);
    return pin;
}

void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(18, 26, 42), Strings::Get("Trophy_Title"));
    auto& screen = root.AddComponent<TrophyScreen>();
    // The page's selection sound (the clip comes from the content when it has one).
    auto& sound = root.AddComponent<SelectableSound>();
    // The clip is looked up before loading, so content without it leaves the sound component with
    // no clip assigned.
    if (engine::Engine* eng = engine::Engine::CurrentOrNull(); eng != nullptr && eng->GetResources().Has("Audios/Common/sfx_btn_01.ogg"))
        sound.Clip = eng->GetResources().Load<engine::AudioClip>("Audios/Common/sfx_btn_01.ogg");

    // The road list: the account's road, then the pilots.
    QelvoScrollRectExt& list = RecycledList(root, "UnitList", {-545, -85}, {160, 500}, false, {140, 110}, 8, 1, UnitCellPath);
    auto& group = list.GetGameObject().AddComponent<RadioButtonGroup>();
    // The road toggles live in cells created from the template later, so there are none to collect
    // at start; each has to join the group explicitly.
    group.autoRegisterChildTogglesAtStart = false;
    screen.ScrollView = RefOf(list);
    screen.Scroller = engine::Ref<engine::ScrollRect>(list.GetGameObject().GetComponent<engine::ScrollRect>());
    screen.radioButtonGroup = RefOf(group);

    // The header: the road's picture, league and the trophy bar.
    GameObject& headerGo = Box(root, "CurrentTierProgression", {90, 140}, {1000, 120});
    Fill(headerGo, Color::FromBytes(28, 38, 58)).SetRaycastTarget(false);
    auto& header = headerGo.AddComponent<CurrentTierProgression>();
    GameObject& all = Box(headerGo, "AllTrophyThumnail", {-430, 0}, {100, 100});
    Fill(all, Color::FromBytes(240, 190, 40)).SetRaycastTarget(false);
    Label(all, "Label", {0, 0}, 22, {100, 100}).SetText(Strings::Get("Trophy_Total"));
    header.AllTrophyThumnail = RefOf(all);
    // Shares its centre with the account picture above, as the two are alternatives for the same
    // slot.
    header.UnitThumbnail = RefOf(Picture(headerGo, "UnitThumbnail", {-430, 0}, {110, 110}));
    header.CurrentUnitTierImage = RefOf(Picture(headerGo, "CurrentUnitTierImage", {-340, 0}, {64, 64}));
    header.TotalTierProgressBar = Bar(headerGo, "TotalTierProgressBar", Color::FromBytes(240, 190, 40));
    header.UnitTierProgressBar = Bar(headerGo, "UnitTierProgressBar", Color::FromBytes(120, 200, 255));
    screen.TierProgression = RefOf(header);

    // The reward track and its pins.
    GameObject& panelGo = Box(root, "TrophyRewardPanel", {90, -140}, {1000, 330});
    auto& panel = panelGo.AddComponent<TrophyRewardPanel>();
    // Cells are 180 wide with no gap, so the 1000-wide track shows about five and a half at once.
    QelvoScrollRectExt& track =
        RecycledList(panelGo, "ScrollView", {0, 0}, {1000, 320}, true, {180, 300}, 0, 0, TrophyReward::ResourcePath);
    panel.ScrollView = RefOf(track);
    panel.Scroller = engine::Ref<engine::ScrollRect>(track.GetGameObject().GetComponent<engine::ScrollRect>());
    // The pins are created after the track so that they draw over its ends. At 470 from the centre
    // and 72 wide, each reaches 506, slightly past the panel's edge at 500.
    panel.LeftPinButton = PinAt(panelGo, "LeftPinButton", {-470, 0});
    panel.RightPinButton = PinAt(panelGo, "RightPinButton", {470, 0});
    screen.RewardPanel = RefOf(panel);

    // The home button beside the back button, and the new-player pointers over the whole page.
    GameObject& home = Box(root, "ScreenHomeButton", {-440, 250}, {110, 56});
    auto& homeButton = home.AddComponent<engine::Button>();
    homeButton.targetGraphic = engine::Ref<engine::Graphic>(&Fill(home, Color::FromBytes(44, 92, 160)));
    Label(home, "Label", {0, 0}, 22, {110, 56}).SetText(Strings::Get("Common_Home"));
    home.AddComponent<ScreenHomeButton>();
    OutGameGuidePanel overlay = BuildOutGameGuidePanel(root, "TrophyScreenGuide");
    auto& guide = overlay.root->AddComponent<TrophyScreenGuide>();
    // Found by name, since nothing in this function creates it; if it is absent, the guide's
    // reference stays unset.
    if (GameObject* back = root.Find("ScreenBackButton"))
        guide.ScreenBackButton = engine::Ref<engine::Button>(back->GetComponent<engine::Button>());
    // The reward pointer is placed at the claim button (70 below its cell's centre) plus this
    // offset: 110 above the button.
    guide.RewardGuideTransform = RefOf(BuildGuidePointer(*overlay.root, "RewardGuide", "TrophyGuide_FirstReward", {0, 0}));
    guide.Offset = {0, 180};
    guide.HomeButtonTransform = engine::Ref<engine::RectTransform>(home.GetRectTransform());
    // This pointer has a fixed place: its centre is 72 below the home button's (250 − 178), so
    // moving the button means moving the pointer too.
    guide.HomeButtonGuideTransform =
        RefOf(BuildGuidePointer(*overlay.root, "HomeButtonGuide", "TrophyGuide_GoHome", {-440, 178}, false));
    // The panel is built before the guide, so this link can only be made here.
    panel.TrophyScreenGuide = RefOf(guide);
}

}  // namespace

void RegisterTrophyScreen() {
    RegisterTrophyReward();
    engine::RegisterPrefab(UnitCellPath, BuildUnitCell);
    engine::RegisterPrefab(TrophyScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<TrophyScreen>();
    // The hooks let the reward cells reach the page without holding a reference to it. They
    // capture nothing and look up their target on every call, so a call made while there is no
    // panel instance does nothing.
    TrophyRoadHooks hooks;
    hooks.SetCenterOnItem = [](std::int32_t step) {
        if (TrophyRewardPanel* panel = TrophyRewardPanel::Instance()) panel->SetCenterOnItem(step);
    };
    hooks.SetPinButtonDatas = [] {
        if (TrophyRewardPanel* panel = TrophyRewardPanel::Instance()) panel->SetPinButtonDatas();
    };
    hooks.Refresh = [] {
        if (TrophyRewardPanel* panel = TrophyRewardPanel::Instance()) panel->Refresh();
    };
    hooks.UpdatedTrophyReward = [](TrophyReward& cell) {
        if (TrophyRewardPanel* panel = TrophyRewardPanel::Instance()) panel->UpdatedTrophyReward(cell);
    };
    // The road list belongs to the screen rather than the panel, so this hook goes through the UI
    // controller and does nothing if either the controller or the screen is missing.
    hooks.SetUnitTrophyList = [] {
        if (UIController* ui = UIController::Instance())
            if (TrophyScreen* screen = ui->GetScreen<TrophyScreen>()) screen->SetUnitTrophyList();
    };
    // Installed once all five hooks are filled in; the local set is moved from and must not be
    // used afterwards.
    SetTrophyRoadHooks(std::move(hooks));
}
