// The pairing page and its grid cell, read top-down. The page: the frame, the tabs and the order
// button over the grid on the left, the pair's model in the middle, the stats with their deltas,
// the hit points and the six skills on the right, the current pair and the confirm and practice
// buttons at the bottom; the floating skill panel on top. The cell: the unit's picture in an
// owned or not-owned frame, the level, league or range box, and the select, equip and info marks.
#include <string>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Screen/Combination/CombinationScreen.h"
#include "client/System/Strings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/UIBuild.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::uibuild::Box;
using engine::uibuild::Fill;
using engine::uibuild::Label;
using engine::uibuild::Picture;
using engine::uibuild::RefOf;

// This index becomes the camera's culling mask below. SetPlayerRenderUnit moves the fetched models
// to the renderer's own layer, and that layer has to be this one or the camera draws nothing.
constexpr int kModelLayer = 10;
// Cell size shared by the prefab root, the select frame and the grid. The bars of the select frame
// repeat these numbers by hand, so a new size has to be carried over there too.
constexpr Vector2 kCell{118, 140};

// Returns the same object, so a part can be hidden inside the expression that builds or stores it.
// References to a hidden object stay valid, and the screen shows it later with SetActive.
GameObject& Hidden(GameObject& go) {
    go.SetActive(false);
    return go;
}

// Builds a filled box that is both the button's face and its hit surface, with a centred caption.
// No listener is attached here; the screen or the cell does that in OnCreate. The key goes through
// Strings::Get once, at build time.
engine::Button& CaptionButton(GameObject& parent, const std::string& name, const std::string& key, Vector2 at, Vector2 size, Color color,
                              float fontSize = 22) {
    GameObject& go = Box(parent, name, at, size);
    auto& fill = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    // The child's name matters: BuildScreen finds the order button's caption again by looking up
    // "Text".
    Label(go, "Text", {0, 0}, fontSize, size).SetText(Strings::Get(key));
    return button;
}

// Builds one page tab as a toggle. It joins no group here: the screen adds a RadioButtonGroup to
// the tabs' parent in OnCreate and registers the toggles it finds among the children.
engine::Toggle& Tab(GameObject& parent, const std::string& name, const std::string& key, Vector2 at) {
    GameObject& go = Box(parent, name, at, {170, 48});
    auto& back = Fill(go, Color::FromBytes(40, 52, 80));
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
    // The lit strip lies along the tab's lower edge: centred at -20 and 8 high, it runs from -24
    // to -16, and -24 is the bottom of a 48 high tab.
    auto& on = Fill(Box(go, "On", {0, -20}, {170, 8}), Color::FromBytes(80, 220, 255));
    on.SetRaycastTarget(false);
    // As the toggle's graphic, the strip follows the on state by itself, so no screen code has to
    // show or hide it.
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    Label(go, "Text", {0, 0}, 22, {170, 48}).SetText(Strings::Get(key));
    return toggle;
}

// A row of five pips (the parent's children, in order).
GameObject& PipRow(GameObject& parent, const std::string& name, Vector2 at, Color color, bool back) {
    // Child index is pip number: ShowPips and ShowRise walk the children of this row and compare
    // the index with a stat. Adding any other child to the row would be counted as a pip.
    GameObject& row = Box(parent, name, at, {200, 18});
    for (int i = 0; i < 5; ++i) {
        // Centres run -80, -40, 0, 40, 80. Each pip is 34 wide, which leaves a gap of 6.
        GameObject& pip = Box(row, "Pip" + std::to_string(i), {-80.0f + 40.0f * static_cast<float>(i), 0}, {34, 14});
        Fill(pip, color).SetRaycastTarget(false);
        (void)back;
    }
    return row;
}

// Builds the two texts of one difference, green for a gain and red for a loss, and hands the four
// references back through the parameters. Both sit at the same spot, so only one may be visible at
// a time; SetStatGauge chooses it by the sign.
void Delta(GameObject& parent, const std::string& name, Vector2 at, engine::Ref<GameObject>& plus, engine::Ref<GameObject>& minus,
           engine::Ref<engine::Text>& plusText, engine::Ref<engine::Text>& minusText) {
    GameObject& p = Box(parent, name + "PlusObj", at, {60, 26});
    plusText = RefOf(Label(p, "Text", {0, 0}, 20, {60, 26}));
    plusText->SetColor(Color::FromBytes(120, 230, 120));
    GameObject& m = Box(parent, name + "MinusObj", at, {60, 26});
    minusText = RefOf(Label(m, "Text", {0, 0}, 20, {60, 26}));
    minusText->SetColor(Color::FromBytes(240, 100, 100));
    // The loss text starts hidden so that the two do not overlap before the first SetStatGauge.
    m.SetActive(false);
    plus = RefOf(p);
    minus = RefOf(m);
}

// Builds one skill button and returns the references the screen needs. The slot holds the current
// icon plus a before and an after icon, which StartPilotSkillAnim and StartRobotSkillAnim fill
// when the unit changes.
CombinationScreen::SkillSlot Skill(GameObject& parent, engine::ToggleGroup& group, const std::string& name, Vector2 at) {
    GameObject& go = Box(parent, name + "Toggle", at, {76, 76});
    auto& back = Fill(go, Color::FromBytes(30, 40, 62));
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
    // The group keeps at most one skill of its row lit. The pilot's and the robot's rows pass
    // different groups, so the rule holds within a row and not across the two.
    toggle.SetGroup(&group);
    auto& on = Fill(Box(go, "On", {0, -34}, {76, 6}), Color::FromBytes(80, 220, 255));
    on.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    CombinationScreen::SkillSlot slot;
    slot.Toggle = RefOf(toggle);
    slot.Image = RefOf(Picture(go, name + "Image", {0, 4}, {60, 60}));
    // The holder is hidden, not the picture inside it, and the slot keeps only the picture. The
    // screen's code sets the sprite and fires the row's animator; it does not switch the holder on
    // itself.
    slot.BeforeImage = RefOf(Picture(Hidden(Box(go, name + "Before", {0, 4}, {60, 60})), name + "BeforeImage", {0, 0}, {60, 60}));
    slot.AfterImage = RefOf(Picture(Hidden(Box(go, name + "After", {0, 4}, {60, 60})), name + "AfterImage", {0, 0}, {60, 60}));
    return slot;
}

// Cell builder handed to the scroll grid. Each reference stored in the cell points into this
// object's own tree, so a new one must also be added to CombinationUnitCell::OnCloned.
void BuildCell(GameObject& root) {
    root.MakeRect().SetSizeDelta(kCell);
    // The grid component has to be added before it is looked up two lines below, because the
    // lookup result is dereferenced without a test. It gives the cell its index and the context
    // shared by the grid.
    root.AddComponent<QelvoScrollGridCellExt>();
    auto& cell = root.AddComponent<CombinationUnitCell>();
    cell.GridCell = RefOf(*root.GetComponent<QelvoScrollGridCellExt>());
    // This fill covers the whole cell and is the button's surface. The coloured boxes laid over it
    // turn raycasts off so that they do not take the click.
    auto& hit = Fill(root, Color::FromBytes(24, 32, 52));
    auto& button = root.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&hit);
    cell.button = RefOf(button);
    // The owned and not-owned frames cover the same area, and UpdateContent shows exactly one of
    // them. Inside each, the pilot and robot pictures overlap too and are switched by the kind of
    // unit.
    GameObject& owned = Box(root, "OwneredUnitParent", {0, 6}, {110, 120});
    Fill(owned, Color::FromBytes(0, 120, 140)).SetRaycastTarget(false);
    cell.OwneredPilot = RefOf(Picture(owned, "OwneredPilot", {0, 0}, {104, 114}));
    cell.OwneredRobot = RefOf(Picture(owned, "OwneredRobot", {0, 0}, {104, 114}));
    cell.OwneredUnitParent = RefOf(owned);
    GameObject& notOwned = Box(root, "NotOwneredUnitParent", {0, 6}, {110, 120});
    Fill(notOwned, Color::FromBytes(70, 70, 76)).SetRaycastTarget(false);
    cell.NotOwneredHasPilot = RefOf(Picture(notOwned, "NotOwneredHasPilot", {0, 0}, {104, 114}));
    // The grey tint sets a unit the player does not own apart from an owned one, though both
    // frames get the same thumbnail.
    cell.NotOwneredHasPilot->SetColor(Color{0.45f, 0.45f, 0.45f, 1});
    cell.NotOwneredHasRobot = RefOf(Picture(notOwned, "NotOwneredHasRobot", {0, 0}, {104, 114}));
    cell.NotOwneredHasRobot->SetColor(Color{0.45f, 0.45f, 0.45f, 1});
    cell.NotOwneredUnitParent = RefOf(notOwned);
    // The level, range and league boxes share the corner at (-36, -54). The current sort order
    // decides which one is shown, so at most one of them may be active.
    GameObject& level = Box(root, "LevelObj", {-36, -54}, {44, 28});
    Fill(level, Color::FromBytes(16, 24, 40)).SetRaycastTarget(false);
    cell.LevelText = RefOf(Label(level, "LevelText", {0, 0}, 20, {44, 28}));
    cell.LevelObj = RefOf(level);
    GameObject& ascension = Box(root, "AscensionLevelObj", {36, -54}, {40, 28});
    Fill(ascension, Color::FromBytes(120, 40, 160)).SetRaycastTarget(false);
    cell.AscensionLevelText = RefOf(Label(ascension, "AscensionLevelText", {0, 0}, 18, {40, 28}));
    cell.AscensionLevelObj = RefOf(Hidden(ascension));
    GameObject& range = Box(root, "RangeObj", {-36, -54}, {32, 32});
    cell.RangeIcon = RefOf(Picture(range, "RangeIcon", {0, 0}, {32, 32}));
    cell.RangeObj = RefOf(Hidden(range));
    GameObject& tier = Box(root, "TierObj", {-36, -54}, {32, 32});
    cell.TierIcon = RefOf(Picture(tier, "TierIcon", {0, 0}, {32, 32}));
    cell.TierObj = RefOf(Hidden(tier));
    GameObject& select = Box(root, "SelectImage", {0, 0}, kCell);
    // Four thin bars form the frame and leave the picture uncovered. The bars sit flush with the
    // cell's edge: the top one is centred at 67 and 6 high, so it ends at 70, half of 140; the
    // side ones are centred at 56 and end at 59, half of 118.
    for (auto [n, at, size] : {std::tuple{"Top", Vector2{0, 67}, Vector2{118, 6}}, std::tuple{"Bottom", Vector2{0, -67}, Vector2{118, 6}},
                               std::tuple{"Left", Vector2{-56, 0}, Vector2{6, 140}}, std::tuple{"Right", Vector2{56, 0}, Vector2{6, 140}}})
        Fill(Box(select, n, at, size), Color::FromBytes(255, 220, 60)).SetRaycastTarget(false);
    cell.SelectImage = RefOf(Hidden(select));
    // Mark of the account's current unit. Its letter is a fixed text and does not go through
    // Strings.
    GameObject& equip = Box(root, "EquipImage", {42, 56}, {30, 24});
    Fill(equip, Color::FromBytes(80, 220, 120)).SetRaycastTarget(false);
    Label(equip, "Text", {0, 0}, 16, {30, 24}).SetText("E");
    cell.EquipImage = RefOf(Hidden(equip));
    // A button of its own inside the cell's button: it opens the unit's info page, while the rest
    // of the cell selects the unit.
    cell.InfoButton = RefOf(CaptionButton(root, "InfoButton", "Combination_Info", {42, -54}, {32, 28}, Color::FromBytes(60, 80, 120), 16));
}

// Builds the whole page once and stores its parts in the CombinationScreen component. The frame
// comes first because the title looked up next belongs to it. A reference added to the screen here
// also needs a line in CombinationScreen::OnCloned.
void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(12, 20, 36), Strings::Get("Combination_Title"));
    if (GameObject* title = root.Find("Title")) title->GetRectTransform()->SetAnchoredPosition({-330, 250});
    auto& screen = root.AddComponent<CombinationScreen>();

    // Tabs, order and grid on the left.
    GameObject& tabs = Box(root, "RadioGroup", {-400, 190}, {360, 50});
    screen.RadioGroupObject = RefOf(tabs);
    // Two tabs of 170 at -90 and 90 leave a gap of 10 in the middle of the 360 wide box.
    screen.PilotTab = RefOf(Tab(tabs, "PilotTab", "Combination_Tab_Pilot", {-90, 0}));
    screen.RobotTab = RefOf(Tab(tabs, "RobotTab", "Combination_Tab_Robot", {90, 0}));
    // The caption is left to the screen, which writes FilterText in OnEnter and in
    // ChangeNextSortType to name the current order.
    auto& filter = CaptionButton(root, "FilterButton", "", {-140, 190}, {150, 46}, Color::FromBytes(60, 80, 120), 20);
    screen.FilterButton = RefOf(filter);
    if (GameObject* text = filter.GetGameObject().Find("Text")) screen.FilterText = engine::Ref<engine::Text>(text->GetComponent<engine::Text>());
    // Four cells of 118 with three gaps of 8 take 496 of the 520 width. Check this sum when
    // changing kCell or the spacing.
    screen.GridView = RefOf(BuildScrollGridView(root, "GridView", {-330, -70}, {520, 440}, Color::FromBytes(16, 24, 40), kCell, {8, 8}, 4,
                                                BuildCell));

    // The pair's model.
    GameObject& model = Box(root, "UnitModelRenderer", {70, -40}, {300, 420});
    auto& renderer = model.AddComponent<ModelRenderer>();
    renderer.isRotatable = false;
    // Both images cover the same rectangle as the model box, so the two pictures of the model line
    // up exactly.
    renderer.normalImage = &Box(model, "Normal", {0, 0}, {300, 420}).AddComponent<engine::RawImage>();
    renderer.additiveImage = &Box(model, "Additive", {0, 0}, {300, 420}).AddComponent<engine::RawImage>();
    GameObject& camGo = model.CreateChild("Camera");
    camGo.GetTransform().SetLocalPosition({0, 1.6f, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    // With an orthographic camera the model's size on the page does not depend on its distance, so
    // only orthographicSize scales it.
    cam.orthographic = true;
    cam.orthographicSize = 2.6f;
    // Clearing to a clear colour lets the page show through around the model.
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    cam.backgroundColor = Color::Clear();
    // Bit 10 alone is set, so other objects of the scene stay out of the model's picture.
    cam.cullingMask = 1u << kModelLayer;
    renderer.renderCamera = &cam;
    screen.UnitModelRenderer = RefOf(renderer);

    // Right: names, stats and deltas, hit points, skills.
    GameObject& info = Box(root, "InfoPanel", {430, -20}, {400, 500});
    Fill(info, Color::FromBytes(16, 24, 40, 220)).SetRaycastTarget(false);
    screen.InfoPilotName = RefOf(Label(info, "InfoPilotName", {-60, 220}, 26, {260, 36}));
    GameObject& level = Box(info, "LevelBox", {130, 220}, {90, 32});
    Fill(level, Color::FromBytes(30, 44, 70)).SetRaycastTarget(false);
    screen.InfoPilotLevel = RefOf(Label(level, "InfoPilotLevel", {0, 0}, 22, {90, 32}));
    screen.InfoRobotName = RefOf(Label(info, "InfoRobotName", {-60, 186}, 22, {260, 32}));
    GameObject& super = Box(info, "SuperRakmoorIcon", {-180, 220}, {36, 24});
    Fill(super, Color::FromBytes(255, 52, 124)).SetRaycastTarget(false);
    screen.SuperRakmoorIcon = RefOf(Hidden(super));
    GameObject& ascension = Box(info, "AscensionLevelGroup", {170, 186}, {50, 28});
    Fill(ascension, Color::FromBytes(120, 40, 160)).SetRaycastTarget(false);
    screen.AscensionLevelText = RefOf(Label(ascension, "AscensionLevelText", {0, 0}, 18, {50, 28}));
    screen.AscensionLevelGroup = RefOf(Hidden(ascension));
    GameObject& notoriety = Box(info, "NotorietyButton", {130, 186}, {36, 36});
    screen.NotorietyImage = RefOf(Picture(notoriety, "NotorietyImage", {0, 0}, {36, 36}));
    // The invisible fill gives the button's own object a graphic; the visible league icon is a
    // child.
    Fill(notoriety, Color::Clear());
    screen.NotorietyButton = RefOf(notoriety.AddComponent<engine::Button>());
    // The three arrays run in the same order, so index i means one stat throughout. The pointers
    // let a single loop fill six separate members of the screen.
    const char* stats[3] = {"UnitUI_Stat_Attack", "UnitUI_Stat_Defence", "UnitUI_Stat_Mobility"};
    engine::Ref<GameObject>* normals[3] = {&screen.StatNormalAttack, &screen.StatNormalDefence, &screen.StatNormalMobility};
    engine::Ref<GameObject>* actives[3] = {&screen.StatActiveAttack, &screen.StatActiveDefence, &screen.StatActiveMobility};
    for (int i = 0; i < 3; ++i) {
        // Rows fall at 140, 104 and 68. The Delta calls after the loop repeat these heights by
        // hand, so both have to move together.
        const float y = 140.0f - 36.0f * static_cast<float>(i);
        Label(info, std::string("StatLabel") + std::to_string(i), {-140, y}, 20, {110, 30}, engine::Text::Anchor::MiddleLeft)
            .SetText(Strings::Get(stats[i]));
        // Three rows of five pips lie on the same spot: the dark back, the current value and the
        // rise. The back keeps all its pips on to show the full scale.
        PipRow(info, std::string("StatBack") + std::to_string(i), {30, y}, Color::FromBytes(30, 40, 60), true);
        *normals[i] = RefOf(PipRow(info, std::string("StatNormal") + std::to_string(i), {30, y}, Color::FromBytes(255, 200, 60), false));
        *actives[i] = RefOf(PipRow(info, std::string("StatActive") + std::to_string(i), {30, y}, Color::FromBytes(120, 255, 150), false));
        // The pips are hidden one by one and the row itself stays active, because ShowRise
        // switches single pips and never the row.
        for (std::size_t k = 0; k < (*actives[i])->ChildCount(); ++k) (*actives[i])->GetChild(k)->SetActive(false);
    }
    Delta(info, "Attack", {165, 140}, screen.AttackPlusObj, screen.AttackMinusObj, screen.AttackPlusText, screen.AttackMinusText);
    Delta(info, "Defence", {165, 104}, screen.DefencePlusObj, screen.DefenceMinusObj, screen.DefencePlusText, screen.DefenceMinusText);
    Delta(info, "Mobility", {165, 68}, screen.MobilityPlusObj, screen.MobilityMinusObj, screen.MobilityPlusText, screen.MobilityMinusText);
    // Two animators on separate objects, since SetStatGauge fires them independently: this one
    // when a stat rises, the next one to show or close the differences.
    screen.StatAnim = RefOf(info.AddComponent<engine::Animator>());
    screen.StatDeltaAnim = RefOf(Box(info, "StatDelta", {0, 0}, {10, 10}).AddComponent<engine::Animator>());
    auto& hpButton = CaptionButton(info, "HpTooltipButton", "UnitUI_Stat_HP", {-140, 24}, {110, 34}, Color::FromBytes(40, 56, 90), 20);
    screen.HpTooltipText = RefOf(Label(info, "HpTooltipText", {30, 24}, 26, {180, 34}));
    Delta(info, "HpDelta", {165, 24}, screen.HpDeltaPlusObj, screen.HpDeltaMinusObj, screen.HpDeltaPlusText, screen.HpDeltaMinusText);
    GameObject& bubble = Box(info, "HpTooltipBubble", {0, -30}, {380, 70});
    Fill(bubble, Color::FromBytes(30, 40, 66)).SetRaycastTarget(false);
    screen.HpTooltipPilotIcon = RefOf(Picture(bubble, "HpTooltipPilotIcon", {-160, 10}, {40, 40}));
    screen.HpTooltipLevel = RefOf(Label(bubble, "HpTooltipLevel", {-160, -22}, 16, {50, 22}));
    screen.HpTooltipHealthGrade = RefOf(Label(bubble, "HpTooltipHealthGrade", {-60, 14}, 18, {140, 26}));
    // Hearts are plain objects so that SetPilotAndRobotInfo can switch each on or off by the
    // pilot's health grade.
    screen.HpTooltipHeart1 = RefOf(Box(bubble, "HpTooltipHeart1", {-90, -16}, {16, 16}));
    screen.HpTooltipHeart2 = RefOf(Box(bubble, "HpTooltipHeart2", {-70, -16}, {16, 16}));
    screen.HpTooltipHeart3 = RefOf(Box(bubble, "HpTooltipHeart3", {-50, -16}, {16, 16}));
    for (auto* heart : {&screen.HpTooltipHeart1, &screen.HpTooltipHeart2, &screen.HpTooltipHeart3})
        Fill(**heart, Color::FromBytes(230, 60, 80)).SetRaycastTarget(false);
    screen.HpTooltipArmorType = RefOf(Label(bubble, "HpTooltipArmorType", {80, 14}, 18, {160, 26}));
    screen.HpTooltipRate = RefOf(Label(bubble, "HpTooltipRate", {80, -16}, 18, {160, 26}));
    (void)hpButton;
    GameObject& skills = Box(info, "Skills", {0, -140}, {390, 170});
    auto& pilotGroup = Box(skills, "PilotSkills", {0, 44}, {390, 80}).AddComponent<engine::ToggleGroup>();
    // Lets the lit skill be pressed again to close the panel, and lets the screen's OnDisable
    // switch all the toggles off.
    pilotGroup.allowSwitchOff = true;
    auto& robotGroup = Box(skills, "RobotSkills", {0, -44}, {390, 80}).AddComponent<engine::ToggleGroup>();
    robotGroup.allowSwitchOff = true;
    screen.PilotPassive = Skill(pilotGroup.GetGameObject(), pilotGroup, "PilotPassive", {-100, 0});
    screen.PilotSkill1 = Skill(pilotGroup.GetGameObject(), pilotGroup, "PilotSkill1", {0, 0});
    screen.PilotSkill2 = Skill(pilotGroup.GetGameObject(), pilotGroup, "PilotSkill2", {100, 0});
    screen.RobotPassive = Skill(robotGroup.GetGameObject(), robotGroup, "RobotPassive", {-100, 0});
    screen.RobotSkill1 = Skill(robotGroup.GetGameObject(), robotGroup, "RobotSkill1", {0, 0});
    screen.RobotSkill2 = Skill(robotGroup.GetGameObject(), robotGroup, "RobotSkill2", {100, 0});
    // The animators sit on the rows and not on single slots, so one trigger moves the three skills
    // of a unit together.
    screen.PilotSkillAnim = RefOf(pilotGroup.GetGameObject().AddComponent<engine::Animator>());
    screen.RobotSkillAnim = RefOf(robotGroup.GetGameObject().AddComponent<engine::Animator>());
    screen.PowerStoneGroup = RefOf(Hidden(Box(info, "PowerStoneGroup", {0, -236}, {380, 24})));

    // The current pair and the buttons.
    GameObject& reset = Box(root, "ResetArea", {-330, -318}, {520, 60});
    Fill(reset, Color::FromBytes(22, 32, 52)).SetRaycastTarget(false);
    screen.ResetPilotThumbnail = RefOf(Picture(reset, "ResetPilotThumbnail", {-225, 0}, {50, 50}));
    screen.ResetRobotThumbnail = RefOf(Picture(reset, "ResetRobotThumbnail", {-170, 0}, {50, 50}));
    screen.ResetAtkText = RefOf(Label(reset, "ResetAtkText", {-90, 0}, 22, {50, 40}));
    screen.ResetDefText = RefOf(Label(reset, "ResetDefText", {-40, 0}, 22, {50, 40}));
    screen.ResetMobText = RefOf(Label(reset, "ResetMobText", {10, 0}, 22, {50, 40}));
    screen.ResetButton = RefOf(CaptionButton(reset, "ResetButton", "Combination_Reset", {180, 0}, {140, 46}, Color::FromBytes(70, 80, 110), 20));
    GameObject& confirm = Box(root, "ConfirmButton", {330, -318}, {240, 60});
    auto& confirmFill = Fill(confirm, Color::FromBytes(240, 170, 40));
    auto& confirmButton = confirm.AddComponent<engine::Button>();
    confirmButton.targetGraphic = engine::Ref<engine::Graphic>(&confirmFill);
    Label(confirm, "Text", {0, 0}, 26, {240, 60}).SetText(Strings::Get("Combination_Confirm"));
    GameObject& disable = Box(confirm, "ConfirmButtonDisable", {0, 0}, {240, 60});
    // The shade covers the button but takes no raycasts. For a pair the player does not own the
    // press still reaches the button, and OnClickedConfirmButton can answer with its message.
    Fill(disable, Color{0.1f, 0.1f, 0.12f, 0.6f}).SetRaycastTarget(false);
    screen.ConfirmButton = RefOf(confirmButton);
    screen.ConfirmButtonDisable = RefOf(Hidden(disable));
    screen.ExperienceButton = RefOf(CaptionButton(root, "ExperienceButton", "Combination_Btn_Try", {80, -318}, {180, 56}, Color::FromBytes(70, 90, 150)));
    // Built after the other parts so that it floats over them.
    screen.SkillInfo = RefOf(BuildSkillInfoPanel(root, {190, 20}));
    // Moved behind the skill panel in sibling order, so the way back stays on top of everything
    // added since the frame.
    if (GameObject* back = root.Find("ScreenBackButton")) back->SetAsLastSibling();
}

}  // namespace

// Ties the builder to the page's resource path and makes the page type known to the lobby. Both
// have to happen before something opens the page.
void RegisterCombinationScreen() {
    engine::RegisterPrefab(CombinationScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<CombinationScreen>();
}
