// The unit info page, read top-down: the backgrounds and floors, the description panel (left half
// with identity and stats, the model view in the middle, the right half with the piece gauge,
// level-up and skills, the tabs, arrows and the action area below), the floating skill panel, the
// skin panel and the story panel; then the skin button and the story paragraph.
#include <string>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyUnitInfo.h"
#include "client/Lobby/ScreenGuides.h"
#include "client/Lobby/Screen/UnitSelect/UnitInfoScreen.h"
#include "client/Lobby/Screen/UnitSelect/UnitSelectPrefabs.h"
#include "client/System/Strings.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Layout.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/UIBuild.h"

namespace unitselect {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::uibuild::Box;
using engine::uibuild::Fill;
using engine::uibuild::Label;
using engine::uibuild::Picture;
using engine::uibuild::RefOf;

// The page camera's culling mask holds just this layer, so a model must be placed on layer 9 to
// appear in the view.
constexpr int kModelLayer = 9;

// The fill is both background and the graphic that the button tints for its states. The text box
// has the button's full size, so the caption is laid out over the whole face.
engine::Button& CaptionButton(GameObject& parent, const std::string& name, const std::string& key, Vector2 at, Vector2 size, Color color,
                              float fontSize = 24) {
    GameObject& go = Box(parent, name, at, size);
    auto& fill = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    Label(go, "Text", {0, 0}, fontSize, size).SetText(Strings::Get(key));
    return button;
}

// Looks like CaptionButton but has no Button and lets touches through, for states that are shown
// and not pressed. It returns the object because callers just switch it on and off.
GameObject& CaptionBox(GameObject& parent, const std::string& name, const std::string& key, Vector2 at, Vector2 size, Color color) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, color).SetRaycastTarget(false);
    Label(go, "Text", {0, 0}, 24, size).SetText(Strings::Get(key));
    return go;
}

// The tab joins no toggle group here, unlike the toggles in SkillRow; that is left to
// UnitDescPanel.
engine::Toggle& Tab(GameObject& parent, const std::string& name, const std::string& key, Vector2 at) {
    GameObject& go = Box(parent, name, at, {140, 48});
    auto& back = Fill(go, Color::FromBytes(40, 52, 80));
    auto& toggle = go.AddComponent<engine::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
    // As the toggle's graphic this strip is shown and hidden by the toggle itself. It is 8 high
    // and centred 20 below the middle, so it lies along the lower edge of the 48 high tab.
    auto& on = Fill(Box(go, "On", {0, -20}, {140, 8}), Color::FromBytes(80, 220, 255));
    on.SetRaycastTarget(false);
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    Label(go, "Text", {0, 0}, 22, {140, 48}).SetText(Strings::Get(key));
    return toggle;
}

// Five slots sit at x -80, -40, 0, 40 and 80; at 34 wide they leave gaps of 6.
StatGauge& Pips(GameObject& parent, const std::string& name, Vector2 at) {
    GameObject& go = Box(parent, name, at, {200, 20});
    auto& gauge = go.AddComponent<StatGauge>();
    for (int i = 0; i < 5; ++i) {
        Fill(Box(go, "Back" + std::to_string(i), {-80.0f + 40.0f * static_cast<float>(i), 0}, {34, 16}), Color::FromBytes(30, 40, 60))
            .SetRaycastTarget(false);
        // The lit box covers the dark one at the same place because it is created later. Just the
        // lit boxes go into guageSlots, from left to right, so a slot that is switched off
        // uncovers its dark back.
        GameObject& pip = Box(go, "Pip" + std::to_string(i), {-80.0f + 40.0f * static_cast<float>(i), 0}, {34, 16});
        Fill(pip, Color::FromBytes(255, 200, 60)).SetRaycastTarget(false);
        gauge.guageSlots.push_back(RefOf(pip));
    }
    return gauge;
}

// One row of three skill toggles. The caller passes the info panel, so the pilot and the robot row
// share a single one.
UnitSkillPanel& SkillRow(GameObject& parent, const std::string& name, Vector2 at, SkillInfoPanel& info) {
    GameObject& go = Box(parent, name, at, {400, 110});
    auto& group = go.AddComponent<engine::ToggleGroup>();
    // Lets the lit toggle be tapped off, so that no skill is chosen; without it the group would
    // hold on to one.
    group.allowSwitchOff = true;
    auto& panel = go.AddComponent<UnitSkillPanel>();
    const char* names[3] = {"Passive", "Skill1", "Skill2"};
    for (int i = 0; i < 3; ++i) {
        // Centres at -130, 0 and 130 with a width of 120 leave 10 between the toggles.
        GameObject& t = Box(go, std::string(names[i]) + "Toggle", {-130.0f + 130.0f * static_cast<float>(i), 0}, {120, 110});
        auto& back = Fill(t, Color::FromBytes(30, 40, 62));
        auto& toggle = t.AddComponent<engine::Toggle>();
        toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
        // Joining the group makes the three exclusive: lighting one puts out the others.
        toggle.SetGroup(&group);
        auto& on = Fill(Box(t, "On", {0, -50}, {120, 6}), Color::FromBytes(80, 220, 255));
        on.SetRaycastTarget(false);
        toggle.graphic = engine::Ref<engine::Graphic>(&on);
        auto& icon = Picture(t, "Icon", {0, 14}, {64, 64});
        icon.SetPreserveAspect(true);
        auto& label = Label(t, "Name", {0, -34}, 18, {118, 28});
        // The index ties each toggle, icon and label to its fields, so it must keep the order of
        // the names array above.
        if (i == 0) panel.PassiveToggle = RefOf(toggle), panel.PassiveSkillIcon = RefOf(icon), panel.PassiveNameText = RefOf(label);
        if (i == 1) panel.Skill1Toggle = RefOf(toggle), panel.Skill1Icon = RefOf(icon), panel.Skill1NameText = RefOf(label);
        if (i == 2) panel.Skill2Toggle = RefOf(toggle), panel.Skill2Icon = RefOf(icon), panel.Skill2NameText = RefOf(label);
    }
    panel.InfoPanel = RefOf(info);
    return panel;
}

// Builds the parts as children of root, which carries desc, and stores a reference to each part
// the panel works with. A part left unassigned here is one the panel cannot reach. Creation order
// matters too, since later siblings are drawn over earlier ones.
void BuildDescPanel(GameObject& root, UnitDescPanel& desc) {
    // The model view in the middle.
    GameObject& view = Box(root, "UnitModelRenderer", {0, -10}, {420, 500});
    auto& renderer = view.AddComponent<ModelRenderer>();
    renderer.isRotatable = false;
    // The two images cover the same area, the additive one above the normal one, as layers of a
    // single model picture.
    renderer.normalImage = &Box(view, "Normal", {0, 0}, {420, 500}).AddComponent<engine::RawImage>();
    renderer.additiveImage = &Box(view, "Additive", {0, 0}, {420, 500}).AddComponent<engine::RawImage>();
    GameObject& camGo = view.CreateChild("Camera");
    auto& cam = camGo.AddComponent<engine::Camera>();
    // The lobby models are flat stand-ins: an orthographic view, placed by the page.
    cam.orthographic = true;
    // Half the visible height, so the view shows 4.8 units from top to bottom.
    cam.orthographicSize = 2.4f;
    // Has no effect on the picture while the camera is orthographic.
    cam.fieldOfView = 30;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    // A transparent clear colour lets the page's backgrounds and floors show around the model.
    cam.backgroundColor = Color::Clear();
    // 1 shifted by 9 sets a single bit, so objects on other layers are not drawn into the model
    // view.
    cam.cullingMask = 1u << kModelLayer;
    renderer.renderCamera = &cam;
    desc.UnitModelRenderer = RefOf(renderer);

    // Left half: identity and stats.
    GameObject& left = Box(root, "LeftDesc", {-385, 0}, {400, 440});
    // The background is partly see-through and ignores touches, so it does not block what lies
    // under it.
    Fill(left, Color::FromBytes(16, 24, 40, 200)).SetRaycastTarget(false);
    desc.LeftDesc = engine::Ref<engine::RectTransform>(left.GetRectTransform());
    desc.UnitIcon = RefOf(Picture(left, "UnitIcon", {-150, 180}, {64, 64}));
    GameObject& super = Mark(left, "SuperRakmoorIcon", {-70, 190}, {70, 34}, Color::FromBytes(255, 52, 124), "NFT");
    desc.SuperRakmoorIcon = RefOf(super);
    desc.SuperRakmoorIndex = RefOf(Label(left, "SuperRakmoorIndex", {30, 190}, 22, {110, 34}));
    desc.NFTIdText = RefOf(Label(left, "NFTIdText", {40, 160}, 16, {300, 24}));
    // The id text and the ascension and awakening buttons start hidden, so they do not show up
    // empty before a unit has been opened.
    desc.NFTIdText->GetGameObject().SetActive(false);
    desc.AscensionLevelButton = RefOf(CaptionButton(left, "AscensionLevelButton", "UnitUI_Ascension", {150, 190}, {90, 40},
                                                    Color::FromBytes(120, 40, 160), 18));
    // A child of the button, so the level disappears together with it.
    desc.AscensionLevelText = RefOf(Label(desc.AscensionLevelButton->GetGameObject(), "AscensionLevelText", {0, -28}, 18, {90, 20}));
    desc.AscensionLevelButton->GetGameObject().SetActive(false);
    desc.AwakeningButton = RefOf(CaptionButton(left, "AwakeningButton", "UnitUI_Awakening", {150, 140}, {90, 40}, Color::FromBytes(200, 80, 40), 18));
    desc.AwakeningButton->GetGameObject().SetActive(false);
    GameObject& trophy = Box(left, "TrophyGauge", {-60, 120}, {260, 40});
    Fill(trophy, Color::FromBytes(28, 40, 64)).SetRaycastTarget(false);
    desc.TrophyGauge = RefOf(trophy);
    desc.TrophyGaugeLevelText = RefOf(Label(trophy, "LevelText", {0, 0}, 26, {250, 40}));
    desc.TrophyButton = RefOf(CaptionButton(left, "TrophyButton", "UnitUI_TrophyRoad", {130, 120}, {120, 40}, Color::FromBytes(200, 150, 40), 18));
    desc.RangeIcon = RefOf(Picture(left, "RangeIcon", {-160, 66}, {36, 36}));
    desc.RangeText = RefOf(Label(left, "RangeText", {-40, 66}, 22, {180, 34}, engine::Text::Anchor::MiddleLeft));
    const char* stats[3] = {"UnitUI_Stat_Attack", "UnitUI_Stat_Defence", "UnitUI_Stat_Mobility"};
    StatGauge* gauges[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Puts the rows at y 22, -18 and -58; label and gauge use the same y to stay in line.
        const float y = 22.0f - 40.0f * static_cast<float>(i);
        Label(left, std::string("StatLabel") + std::to_string(i), {-110, y}, 22, {160, 34}, engine::Text::Anchor::MiddleLeft)
            .SetText(Strings::Get(stats[i]));
        gauges[i] = &Pips(left, std::string("StatGauge") + std::to_string(i), {80, y});
    }
    // The order must match the stats array, otherwise a gauge would stand beside another stat's
    // label.
    desc.AttackGauge = RefOf(*gauges[0]);
    desc.DefenceGauge = RefOf(*gauges[1]);
    desc.MobilityGauge = RefOf(*gauges[2]);
    Label(left, "HealthLabel", {-110, -100}, 22, {160, 34}, engine::Text::Anchor::MiddleLeft).SetText(Strings::Get("UnitUI_Stat_HP"));
    desc.HealthText = RefOf(Label(left, "HealthText", {80, -100}, 26, {200, 34}));
    desc.ArmorTypeText = RefOf(Label(left, "ArmorTypeText", {0, -140}, 22, {360, 34}));
    desc.SpeedText = RefOf(Label(left, "SpeedText", {0, -176}, 22, {360, 34}));

    // Right half: pieces, level-up and skills.
    GameObject& right = Box(root, "RightDesc", {385, 0}, {400, 440});
    Fill(right, Color::FromBytes(16, 24, 40, 200)).SetRaycastTarget(false);
    desc.RightDesc = engine::Ref<engine::RectTransform>(right.GetRectTransform());
    // Lies exactly where UnlockGaugeGroup is built further down, so the two groups are
    // alternatives and must not be shown together.
    GameObject& levelUp = Box(right, "LevelUpGauge", {0, 170}, {380, 80});
    desc.LevelUpGauge = RefOf(levelUp);
    desc.PointGauge = RefOf(Gauge(levelUp, "PointGauge", {-60, 16}, {250, 30}));
    desc.PointText = RefOf(Label(levelUp, "PointText", {-60, 16}, 20, {250, 30}));
    desc.UpgradableIcon = RefOf(Mark(levelUp, "UpgradableIcon", {-170, 16}, {30, 30}, Color::FromBytes(80, 220, 120), "UP"));
    desc.NextLevelText = RefOf(Label(levelUp, "NextLevelText", {-60, -22}, 18, {250, 26}));
    // Put together by hand because it carries two lines, the caption 12 above the middle and the
    // cost 14 below it, where CaptionButton would centre a single one.
    GameObject& upButton = Box(levelUp, "LevelUpButton", {130, 0}, {110, 60});
    auto& upFill = Fill(upButton, Color::FromBytes(60, 170, 90));
    auto& up = upButton.AddComponent<engine::Button>();
    up.targetGraphic = engine::Ref<engine::Graphic>(&upFill);
    // Lets the button and its texts be faded or blocked as a whole through one component.
    upButton.AddComponent<engine::CanvasGroup>();
    Label(upButton, "Text", {0, 12}, 20, {110, 30}).SetText(Strings::Get("UnitUI_LevelUp"));
    desc.LevelUpCostText = RefOf(Label(upButton, "LevelUpCostText", {0, -14}, 18, {110, 26}));
    desc.LevelUpButton = RefOf(up);
    // Sits 34 above the button's middle, just past its top edge at 30, and is hidden with the
    // button as its child.
    desc.UpgradableButtonEffect = RefOf(Mark(upButton, "UpgradableButtonEffect", {0, 34}, {110, 6}, Color::FromBytes(120, 255, 150), ""));
    // The lock, maximum level and exchange variants take the same place and size as the level-up
    // button.
    desc.LevelUpLockButton = RefOf(CaptionButton(levelUp, "LevelUpLockButton", "UnitUI_LevelUp", {130, 0}, {110, 60}, Color::FromBytes(80, 80, 90), 20));
    desc.MaxLevelButton = RefOf(CaptionBox(levelUp, "MaxLevelButton", "UnitUI_MaxLevel", {130, 0}, {110, 60}, Color::FromBytes(90, 70, 30)));
    auto& exchange = CaptionButton(levelUp, "ExchangeButton", "UnitUI_Exchange", {130, 0}, {110, 60}, Color::FromBytes(60, 90, 150), 18);
    desc.ExchangeButton = RefOf(exchange);
    desc.ExchangeButtonText = RefOf(Label(exchange.GetGameObject(), "Count", {0, -22}, 16, {110, 20}));
    // All four variants overlap, so they start hidden; the panel then has to switch on the one
    // that fits.
    for (auto* go : {&desc.LevelUpButton->GetGameObject(), &desc.LevelUpLockButton->GetGameObject(), desc.MaxLevelButton.Get(),
                     &desc.ExchangeButton->GetGameObject()})
        go->SetActive(false);
    GameObject& unlock = Box(right, "UnlockGaugeGroup", {0, 170}, {380, 80});
    desc.UnlockGaugeGroup = RefOf(unlock);
    desc.UnlockResourceIcon = RefOf(Picture(unlock, "UnlockResourceIcon", {-170, 0}, {36, 36}));
    desc.UnlockPointGauge = RefOf(Gauge(unlock, "UnlockPointGauge", {20, 0}, {300, 30}));
    desc.UnlockPointText = RefOf(Label(unlock, "UnlockPointText", {20, 0}, 20, {300, 30}));
    desc.UnlockableIcon = RefOf(Mark(unlock, "UnlockableIcon", {176, 0}, {30, 30}, Color::FromBytes(80, 220, 120), "!"));
    // Hidden at first because LevelUpGauge occupies the same place and starts visible.
    unlock.SetActive(false);
    // Both sprites come from the same helper call, so as built neither the power shot nor the
    // robot part has a picture of its own.
    desc.PowerShotSprite = engine::uibuild::FillPicture();
    desc.RobotPartSPrite = engine::uibuild::FillPicture();
    // Must exist before the two rows, which take a reference to it. As a child of root created
    // after both halves it floats above them and is not bound to the right half's area.
    SkillInfoPanel& info = BuildSkillInfoPanel(root, {180, 20});
    desc.SkillInfo = RefOf(info);
    Label(right, "SkillTitle", {0, 96}, 22, {380, 30}).SetText(Strings::Get("UnitUI_Skills"));
    // The pilot and robot rows share one place, and both are active as built; the panel has to
    // hide the one that does not fit the unit.
    desc.PilotSkillPanel = RefOf(SkillRow(right, "PilotSkillPanel", {0, 20}, info));
    desc.RobotSkillPanel = RefOf(SkillRow(right, "RobotSkillPanel", {0, 20}, info));
    // An empty box that just reserves the space below the skills.
    desc.PowerStonePanel = RefOf(Box(right, "PowerStonePanel", {0, -140}, {380, 120}));

    // Tabs and arrows.
    GameObject& tabs = Box(root, "ToggleGroup", {420, 260}, {440, 50});
    // Tabs 140 wide at steps of 145 leave gaps of 5.
    desc.UnitInfoButton = RefOf(Tab(tabs, "UnitInfoButton", "UnitUI_Tab_Info", {-145, 0}));
    desc.StoryButton = RefOf(Tab(tabs, "StoryButton", "UnitUI_Tab_Story", {0, 0}));
    desc.SkinButton = RefOf(Tab(tabs, "SkinButton", "UnitUI_Tab_Skin", {145, 0}));
    // A child of the skin tab at its upper right corner, so it moves and hides with the tab.
    desc.SkinNoticeNew = RefOf(Mark(desc.SkinButton->GetGameObject(), "SkinNoticeNew", {62, 18}, {16, 16}, Color::FromBytes(230, 40, 40), ""));
    desc.ToggleGroupObject = RefOf(tabs);
    // The arrows are 50 wide and centred 610 from the middle, so they end at 635, just inside the
    // 640 of half the page width.
    desc.LeftUnitButton = RefOf(CaptionButton(root, "LeftUnitButton", "UnitUI_Prev", {-610, -10}, {50, 90}, Color::FromBytes(50, 70, 110), 30));
    desc.RightUnitButton = RefOf(CaptionButton(root, "RightUnitButton", "UnitUI_Next", {610, -10}, {50, 90}, Color::FromBytes(50, 70, 110), 30));

    // The action area.
    GameObject& bottom = Box(root, "BottomGroup", {0, -300}, {1000, 80});
    desc.BottomGroup = RefOf(bottom);
    // The action variants are stacked at the middle of the group. The plain select button is the
    // one that takes the tap for choosing the unit.
    desc.UnitSelectButton = RefOf(CaptionButton(bottom, "UnitSelectButton", "UnitUI_Select", {0, 0}, {260, 66}, Color::FromBytes(240, 170, 40)));
    // Same caption and size as the select button, but grey and without a Button, so a tap on it
    // does nothing.
    desc.UnitSelectDisableButton =
        RefOf(CaptionBox(bottom, "UnitSelectDisableButton", "UnitUI_Select", {0, 0}, {260, 66}, Color::FromBytes(90, 90, 96)));
    desc.UnitApplyButton = RefOf(CaptionBox(bottom, "UnitApplyButton", "UnitUI_InUse", {0, 0}, {260, 66}, Color::FromBytes(60, 130, 90)));
    desc.UnlockButton = RefOf(CaptionButton(bottom, "UnlockButton", "UnitUI_Unlock", {0, 0}, {260, 66}, Color::FromBytes(60, 170, 220)));
    desc.UnitBuyButton = RefOf(BuildCurrencyButton(bottom, "UnitBuyButton", {0, 0}, {260, 66}));
    GameObject& getInfo = Box(bottom, "GetInfoButton", {0, 0}, {520, 66});
    Fill(getInfo, Color::FromBytes(40, 50, 76)).SetRaycastTarget(false);
    desc.GetInfoButton = RefOf(getInfo);
    desc.GetInfoText = RefOf(Label(getInfo, "GetInfoText", {0, 0}, 22, {510, 60}));
    // The six variants overlap, so they all start hidden and the panel shows one once it knows the
    // state of the unit. A new variant at this place belongs in this list.
    for (GameObject* go : {&desc.UnitSelectButton->GetGameObject(), desc.UnitSelectDisableButton.Get(), desc.UnitApplyButton.Get(),
                           &desc.UnlockButton->GetGameObject(), &desc.UnitBuyButton->GetGameObject(), desc.GetInfoButton.Get()})
        go->SetActive(false);
    // Not part of the stack and visible from the start. It begins at x 320, clear of the widest
    // variant, which ends at 260.
    auto& trial = CaptionButton(bottom, "ExperienceButton", "UnitUI_Trial", {400, 0}, {160, 56}, Color::FromBytes(70, 90, 150), 20);
    // Lets the trial button be dimmed or blocked together with its caption.
    trial.GetGameObject().AddComponent<engine::CanvasGroup>();
    desc.ExperienceButton = RefOf(trial);
}

// Fills the object that already carries the UnitSkinPanel component; BuildScreen sets its place
// and hides it.
void BuildSkinPanel(GameObject& root, UnitSkinPanel& skin) {
    Fill(root, Color::FromBytes(16, 24, 40, 220)).SetRaycastTarget(false);
    skin.skinNameText = RefOf(Label(root, "skinNameText", {0, 220}, 28, {480, 44}));
    GameObject& group = Box(root, "SkinGroup", {0, 20}, {480, 320});
    auto& grid = group.AddComponent<engine::GridLayoutGroup>();
    // The cell size equals the size BuildSkinButton gives its root, so change both together. Four
    // cells of 110 with three gaps of 10 take 470 of the group's 480.
    grid.cellSize = {110, 130};
    grid.spacing = {10, 10};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = 4;
    // The group is left empty here; the grid arranges whatever skin buttons are added to it later.
    skin.SkinGroup = RefOf(group);
    GameObject& area = Box(root, "ActionArea", {0, -200}, {480, 70});
    auto& equip = CaptionButton(area, "SkinEquipButton", "UnitUI_Equip", {0, 0}, {240, 60}, Color::FromBytes(240, 170, 40));
    // The panel keeps the object and not the button, so it has to fetch the Button component
    // itself to bind a tap.
    skin.SkinEquipButton = RefOf(equip.GetGameObject());
    skin.EquipedButton = RefOf(CaptionBox(area, "EquipedButton", "UnitUI_Equipped", {0, 0}, {240, 60}, Color::FromBytes(60, 130, 90)));
    GameObject& getInfo = Box(area, "GetInfoButton", {0, 0}, {470, 60});
    Fill(getInfo, Color::FromBytes(40, 50, 76)).SetRaycastTarget(false);
    skin.GetInfoButton = RefOf(getInfo);
    skin.GetInfoText = RefOf(Label(getInfo, "GetInfoText", {0, 0}, 20, {460, 56}));
    skin.SkinBuyButton = RefOf(BuildCurrencyButton(area, "SkinBuyButton", {0, 0}, {240, 60}));
    // Two boxes with their own captions, so the message for a missing pilot differs from the one
    // for a missing robot.
    skin.NotOwnedPilotButton = RefOf(CaptionBox(area, "NotOwnedPilotButton", "UnitUI_NotOwnedPilot", {0, 0}, {470, 60}, Color::FromBytes(70, 60, 60)));
    skin.NotOwnedRobotButton = RefOf(CaptionBox(area, "NotOwnedRobotButton", "UnitUI_NotOwnedRobot", {0, 0}, {470, 60}, Color::FromBytes(70, 60, 60)));
    // As in the description panel, the stacked variants start hidden so that the panel can show a
    // single one.
    for (GameObject* go : {skin.SkinEquipButton.Get(), skin.EquipedButton.Get(), skin.GetInfoButton.Get(), &skin.SkinBuyButton->GetGameObject(),
                           skin.NotOwnedPilotButton.Get(), skin.NotOwnedRobotButton.Get()})
        go->SetActive(false);
}

// Builds a scroll view whose content grows downwards with its paragraphs: the layout group stacks
// them, the fitter sets the height and the mask clips what reaches beyond the view.
void BuildStoryPanel(GameObject& parent, UnitStoryPanel& story) {
    GameObject& view = Box(parent, "StoryScrollRect", {-330, -10}, {560, 480});
    // This background, unlike those of the other panels, keeps its raycast target, so a drag that
    // starts between two paragraphs still reaches the scroll view.
    Fill(view, Color::FromBytes(16, 24, 40, 220));
    view.AddComponent<engine::RectMask>();
    auto& scroll = view.AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    GameObject& content = Box(view, "UnitStoryGroup", {0, 0}, {540, 480});
    auto& rect = *content.GetRectTransform();
    // Anchors the content to the top edge across the full width, with the pivot at its top, so
    // that added text extends it downwards and the start stays in place.
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    // With stretched anchors the x value is relative to the parent: 560 less 20 gives a width of
    // 540.
    rect.SetSizeDelta({-20, 480});
    auto& layout = content.AddComponent<engine::VerticalLayoutGroup>();
    layout.spacing = 14;
    layout.padding.top = 16;
    // The group takes each child's height from its layout values, and with expansion off it does
    // not stretch short texts to fill the view.
    layout.childControlHeight = true;
    layout.childForceExpandHeight = false;
    // Makes the content as high as its children need: padding 16, title 44, and for each paragraph
    // a gap of 14 plus its 120 gives 194 for one and 328 for two. Without the fitter the height
    // would stay at 480 and longer stories could not be scrolled to their end.
    content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    engine::Text& title = Label(content, "storyTitle", {0, 0}, 30, {520, 44});
    // Gives the layout group a fixed height for the title.
    title.GetGameObject().AddComponent<engine::LayoutElement>().preferredHeight = 44;
    scroll.content = RefOf(rect);
    story.Scroll = RefOf(scroll);
    story.ScrollRect = engine::Ref<engine::RectTransform>(view.GetRectTransform());
    story.UnitStoryGroup = RefOf(content);
    story.storyTitle = RefOf(title);
    // The two strips are children of the view and not of the content, so they stay at its edges
    // while the text moves. Created after the content, they cover it; 40 high and centred at 220
    // above and below, they end at the view's edges.
    auto& top = Fill(Box(view, "topMask", {0, 220}, {560, 40}), Color::FromBytes(16, 24, 40));
    top.SetRaycastTarget(false);
    auto& bottom = Fill(Box(view, "bottomMask", {0, -220}, {560, 40}), Color::FromBytes(16, 24, 40));
    bottom.SetRaycastTarget(false);
    // Both strips start hidden and are shown from outside through the references stored below.
    top.GetGameObject().SetActive(false);
    bottom.GetGameObject().SetActive(false);
    story.topMask = RefOf(top);
    story.bottomMask = RefOf(bottom);
    // Hides the scroll view and not the panel's own object, so the UnitStoryPanel component stays
    // active.
    view.SetActive(false);
}

// Builds the whole page from back to front: frame, backgrounds, floors, description panel, skin
// panel and story panel. Sibling order is drawing order, so moving a block changes what covers
// what.
void BuildScreen(GameObject& root) {
    // Has to come first, because the title and the back button it makes are looked up by name
    // further down.
    BuildLobbyPageFrame(root, Color::FromBytes(8, 14, 26), "");
    auto& screen = root.AddComponent<UnitInfoScreen>();
    // If the frame has no title, UnitNameText stays unset and the rest is built all the same.
    if (GameObject* title = root.Find("Title")) {
        title->GetRectTransform()->SetAnchoredPosition({-330, 250});
        screen.UnitNameText = engine::Ref<engine::Text>(title->GetComponent<engine::Text>());
    }
    screen.UnitFeatureText = RefOf(Label(root, "UnitFeatureText", {-330, 212}, 20, {500, 30}));
    // Backgrounds behind everything but the frame: a plain and a fire group, cross-faded.
    GameObject& backs = Box(root, "BackgroundObjects", {0, -20}, {1280, 560});
    // The frame already exists, so the new group must be moved to the front of the child list to
    // be drawn behind it.
    backs.SetSiblingIndex(0);
    // One alpha on the group fades the three backgrounds inside it together.
    screen.BackgroundObjects = RefOf(backs.AddComponent<engine::CanvasGroup>());
    // The normal, super and robot backgrounds cover the same area and all start active, so the
    // last one hides the others until the page chooses.
    screen.pilotBackgroundNormal = RefOf(Box(backs, "pilotBackgroundNormal", {0, 0}, {1280, 560}));
    Fill(*screen.pilotBackgroundNormal, Color::FromBytes(14, 30, 58)).SetRaycastTarget(false);
    screen.pilotBackgroundSuper = RefOf(Box(backs, "pilotBackgroundSuper", {0, 0}, {1280, 560}));
    Fill(*screen.pilotBackgroundSuper, Color::FromBytes(40, 10, 52)).SetRaycastTarget(false);
    screen.robotBackground = RefOf(Box(backs, "robotBackground", {0, 0}, {1280, 560}));
    Fill(*screen.robotBackground, Color::FromBytes(12, 40, 44)).SetRaycastTarget(false);
    GameObject& fire = Box(root, "FireBackground", {0, -20}, {1280, 560});
    // Placed right after the backgrounds: above them and still below the frame. Setting this index
    // before the other one would leave the two in a different order.
    fire.SetSiblingIndex(1);
    Fill(fire, Color::FromBytes(60, 18, 12)).SetRaycastTarget(false);
    auto& fireGroup = fire.AddComponent<engine::CanvasGroup>();
    // The fire group starts active but invisible, so a cross-fade has to change nothing but the
    // alpha values.
    fireGroup.SetAlpha(0);
    screen.FireBackground = RefOf(fireGroup);
    auto& bgDown = Fill(Box(root, "BgDown", {0, -250}, {1280, 140}), Color::FromBytes(1, 19, 44));
    bgDown.SetRaycastTarget(false);
    screen.BgDown = RefOf(bgDown);
    // The floors under the model, faint; the page tints them.
    GameObject& floors = Box(root, "Floors", {0, 0}, {1280, 720});
    // One alpha makes both floors faint, while the colour of each image stays free for the tint.
    floors.AddComponent<engine::CanvasGroup>().SetAlpha(0.25f);
    // White takes a tint unchanged. The back floor is created before the front one, and both
    // before the description panel, so the model is drawn over them.
    auto& floorBack = Fill(Box(floors, "FloorBack", {0, -196}, {380, 40}), Color::White());
    floorBack.SetRaycastTarget(false);
    screen.FloorBack = RefOf(floorBack);
    auto& floorFront = Fill(Box(floors, "FloorFront", {0, -210}, {300, 24}), Color::White());
    floorFront.SetRaycastTarget(false);
    screen.FloorFront = RefOf(floorFront);

    GameObject& descGo = Box(root, "UnitDescPanel", {0, 0}, {1280, 720});
    auto& desc = descGo.AddComponent<UnitDescPanel>();
    // Must run before the guide is set up, since the guide points at the unlock and select buttons
    // made in here.
    BuildDescPanel(descGo, desc);
    // The first pilot's pointers over the page, in the description panel (which finds them): the
    // unlock and the select button share one place, so one pointer serves both.
    OutGameGuidePanel overlay = BuildOutGameGuidePanel(descGo, "UnitInfoScreenGuide");
    auto& guide = overlay.root->AddComponent<UnitInfoScreenGuide>();
    // The pointer guide gets the frame's back button if there is one; otherwise its reference
    // stays unset.
    if (GameObject* back = root.Find("ScreenBackButton"))
        guide.ScreenBackButton = engine::Ref<engine::Button>(back->GetComponent<engine::Button>());
    // The pointer stands at y -215, above the action buttons, whose top edge lies at -267.
    guide.GuideTransform = RefOf(BuildGuidePointer(*overlay.root, "GuideTransform", "UnitInfoGuide_FirstPilot", {0, -215}));
    if (desc.UnlockButton) guide.TargetTransform = engine::Ref<engine::RectTransform>(desc.UnlockButton->GetGameObject().GetRectTransform());
    if (desc.UnitSelectButton)
        guide.SelectButtonTransform = engine::Ref<engine::RectTransform>(desc.UnitSelectButton->GetGameObject().GetRectTransform());
    // The panel knows the guide through the IUnitInfoScreenGuide interface. The link component
    // provides that interface and holds the guide, so the panel gets the link and not the guide
    // itself.
    auto& link = overlay.root->AddComponent<UnitInfoScreenGuideLink>();
    link.Guide = RefOf(guide);
    desc.UnitInfoScreenGuide = engine::Ref<IUnitInfoScreenGuide>(&link);

    GameObject& skinGo = Box(root, "UnitSkinPanel", {380, -10}, {520, 500});
    auto& skin = skinGo.AddComponent<UnitSkinPanel>();
    BuildSkinPanel(skinGo, skin);
    // Starts hidden because it covers the place of the right half of the description panel.
    skinGo.SetActive(false);
    screen.SkinPanel = RefOf(skin);

    GameObject& storyGo = Box(root, "UnitStoryPanel", {0, 0}, {1280, 720});
    // This object stays active; BuildStoryPanel has already hidden the scroll view inside it.
    auto& story = storyGo.AddComponent<UnitStoryPanel>();
    BuildStoryPanel(storyGo, story);
    screen.StoryPanel = RefOf(story);
    // The frame's back button stays on top.
    if (GameObject* back = root.Find("ScreenBackButton")) back->SetAsLastSibling();
}

// Builds one entry for the skin panel's grid. The parts are created from back to front, so the
// marks lie over the thumbnail.
void BuildSkinButton(GameObject& root) {
    root.MakeRect().SetSizeDelta({110, 130});
    auto& back = Fill(root, Color::FromBytes(28, 36, 58));
    auto& toggle = root.AddComponent<engine::Toggle>();
    // The background fills the whole cell, which makes all of it the tap area of the toggle.
    toggle.targetGraphic = engine::Ref<engine::Graphic>(&back);
    auto& button = root.AddComponent<UnitSkinButtonSmall>();
    button.Toggle = RefOf(toggle);
    auto& frame = Fill(Box(root, "Frame", {0, 58}, {110, 8}), Color::White());
    frame.SetRaycastTarget(false);
    button.Frame = RefOf(frame);
    auto& thumb = Picture(root, "Thumbnail", {0, 10}, {90, 90});
    thumb.SetPreserveAspect(true);
    button.Thumbnail = RefOf(thumb);
    button.Name = RefOf(Label(root, "Name", {0, -50}, 16, {108, 26}));
    auto& on = Fill(Box(root, "Selected", {0, -64}, {110, 6}), Color::FromBytes(80, 220, 255));
    on.SetRaycastTarget(false);
    // The toggle shows this bar by itself while it is on; Frame is a separate part that it does
    // not control.
    toggle.graphic = engine::Ref<engine::Graphic>(&on);
    button.EquipedImage = RefOf(Mark(root, "EquipedImage", {-40, 46}, {26, 26}, Color::FromBytes(80, 220, 120), "E"));
    // Black at 55 percent with the position and size of the thumbnail, so it darkens exactly the
    // picture. The new mark is created after it and stays bright.
    button.LockImage = RefOf(Mark(root, "LockImage", {0, 10}, {90, 90}, Color{0, 0, 0, 0.55f}, "LOCK"));
    button.NoticeNew = RefOf(Mark(root, "NoticeNew", {42, 46}, {18, 18}, Color::FromBytes(230, 40, 40), ""));
}

// One block of story text, stacked by the layout group in BuildStoryPanel.
void BuildParagraph(GameObject& root) {
    root.MakeRect().SetSizeDelta({520, 120});
    auto& text = root.AddComponent<engine::Text>();
    text.SetFontSize(20);
    text.SetAlignment(engine::Text::Anchor::UpperLeft);
    // Touches pass through the text to the view behind it, so a drag that starts on a paragraph
    // scrolls the story.
    text.SetRaycastTarget(false);
    // The story's layout group reads this height; a text that needs more room has to raise it.
    root.AddComponent<engine::LayoutElement>().preferredHeight = 120;
}

}  // namespace

// The skin button and the paragraph are registered apart from the page because BuildScreen leaves
// the skin grid empty and gives the story nothing but its title.
void RegisterUnitInfoPrefabs() {
    engine::RegisterPrefab(UnitSkinButtonSmall::ResourcePath, BuildSkinButton);
    engine::RegisterPrefab(UnitStoryPanel::ParagraphPath, BuildParagraph);
    engine::RegisterPrefab(UnitInfoScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<UnitInfoScreen>();
}

}  // namespace unitselect

// Registers the list and info prefabs before it installs the hook, so the info page is known by
// the time the hook can open it.
void RegisterUnitSelectScreens() {
    unitselect::RegisterUnitListPrefabs();
    unitselect::RegisterUnitInfoPrefabs();
    // The popups below the unit pages (previews, purchases) open the info page and ask whether it
    // is shown through the lobby's hook.
    LobbyUnitInfo::Install({[](std::int32_t unitId, LobbyUnitType unitType) {
                                // Just the unit and its type are filled in, and the other fields
                                // keep their defaults. The result of OpenScreen is handed back to
                                // the caller.
                                auto data = std::make_shared<UnitInfoScreenData>();
                                data->unitId = unitId;
                                data->unitType = unitType;
                                return LobbyPages::OpenScreen(LobbyUnitInfo::ScreenPath, data);
                            },
                            [] {
                                UIController* ui = UIController::Instance();
                                // With no controller or a position outside the history, no page
                                // counts as shown. For three entries the valid positions are 0 to
                                // 2.
                                if (ui == nullptr || UIController::CurrentPos < 0 ||
                                    UIController::CurrentPos >= static_cast<std::int32_t>(UIController::histories.size()))
                                    return false;
                                // The cast gives null both for another kind of screen and for an
                                // entry whose screen is gone, so either one answers false.
                                return dynamic_cast<UnitInfoScreen*>(UIController::Entry(UIController::CurrentPos)->screen.Get()) != nullptr;
                            }});
}
