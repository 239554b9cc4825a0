/*
 * Builds the in-game HUD in code: the canvas, its named groups and banners, the thumbsticks, the
 * heal-kit button, the level-up buttons and the skill tooltip. Widgets are made first and then
 * handed as references to the LocalInput on the controls group, which the desktop input also
 * points at. Parts registered by other HUD areas run last, when the groups they look up by name
 * exist. Both entry points, the registered prefab and the direct build, go through the same
 * function.
 */
#include "client/Game/UI/IngameCanvas.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "client/Game/UI/DesktopInput.h"
#include "client/Game/UI/HealKitButton.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/Game/UI/IngameCanvasArt.h"
#include "client/Game/UI/IngameSkillTooltip.h"
#include "client/Game/UI/LocalInput.h"
#include "client/Game/UI/UIEffectPrefabs.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Resources.h"
#include "client/Game/UI/Thumbstick.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UIBuild.h"
#include "platform/engine/UIEffects.h"

namespace ingamecanvas {

namespace {

// A function-local static is created on first use, so parts can be added before anything else here
// has run. The vector keeps the order of registration, which is the order the parts are built in.
std::vector<std::pair<std::string, CanvasPart>>& CanvasParts() {
    static std::vector<std::pair<std::string, CanvasPart>> parts;
    return parts;
}

// Both anchors are the same point, so the size delta is the plain size and the position is the
// offset from that anchor point to the pivot.
engine::RectTransform& Place(engine::GameObject& o, engine::Vector2 anchor, engine::Vector2 pivot, engine::Vector2 position,
                             engine::Vector2 size) {
    engine::RectTransform& rt = o.MakeRect();
    rt.SetAnchorMin(anchor);
    rt.SetAnchorMax(anchor);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

// Makes a coloured child centred in its parent. Raycasts are off unless asked for, so decoration
// does not take presses meant for the area or button beneath it.
engine::Image& AddImage(engine::GameObject& parent, const std::string& name, engine::Vector2 size, engine::Color color,
                        bool raycast = false) {
    engine::GameObject& o = parent.CreateChild(name);
    Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
    engine::Image& image = engine::uibuild::AddFill(o);
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

}  // namespace

// Builds one stick from its layout. The move stick shows a wide base and a loose handle; a skill
// stick shows a button-like origin, with its base transparent and its handle image off. The stick
// component goes on last, and the root stays inactive until all its references are set.
Thumbstick& BuildThumbstick(engine::GameObject& parent, const StickLayout& layout) {
    engine::GameObject& root = parent.CreateChild(layout.name);
    root.SetActive(false);  // the stick wakes up once its references are set
    // The anchor doubles as the pivot, so a stick anchored at {1, 0} is placed by its own lower
    // right corner.
    Place(root, layout.anchor, layout.anchor, layout.anchoredPosition, layout.areaSize);
    // The press area: clear, but it takes the hits.
    engine::uibuild::AddFill(root).SetColor({1, 1, 1, 0});

    // Diameters from radii. A skill stick with a handle radius of 75 and an input radius of 150
    // gets a knob of 150 and a ring of 300; the move stick's knob is only 1.2 times its radius.
    const float ring = static_cast<float>(layout.inputRadius) * 2;
    const float knob = static_cast<float>(layout.handleRadius) * (layout.move ? 1.2f : 2.0f);
    const float base = layout.move ? ring : knob;

    engine::Image& background = AddImage(root, "Background", {base, base}, {1, 1, 1, layout.move ? 0.8f : 0.0f});
    {
        // Re-anchored to the lower left corner of the press area, so the rest point is measured
        // from there. The pivot stays in the middle, which puts the base's centre on the rest
        // point.
        auto& rt = static_cast<engine::RectTransform&>(background.GetTransform());
        rt.SetAnchorMin({0, 0});
        rt.SetAnchorMax({0, 0});
        rt.SetAnchoredPosition(layout.rest);
    }
    engine::GameObject& area = AddImage(background.GetGameObject(), "ControllerArea", {ring, ring}, {1, 1, 1, 0.25f}).GetGameObject();
    area.SetActive(false);
    engine::GameObject& cancel = AddImage(background.GetGameObject(), "SkillCancelArea", {80, 80}, {0.92f, 0.33f, 0.2f, 0.8f}).GetGameObject();
    // Clear of the ring: with a ring of 300 the centre sits 200 up, so the 80-wide mark begins at
    // 160 while the ring ends at 150.
    static_cast<engine::RectTransform&>(cancel.GetTransform()).SetAnchoredPosition({0, ring / 2 + 50});
    cancel.SetActive(false);

    engine::Image& origin = AddImage(background.GetGameObject(), "HandleOrigin", {knob, knob}, {1, 1, 1, 1});
    engine::Image& cooldownImage = AddImage(origin.GetGameObject(), "Cooldown", {knob, knob}, {0, 0, 0, 0.6f});
    cooldownImage.SetType(engine::Image::Type::Filled);
    // Base and image are the same object, and the text is its child, so switching the base hides
    // all of the cooldown at once.
    engine::GameObject& cooldownBase = cooldownImage.GetGameObject();
    engine::GameObject& cooldownTextObject = cooldownBase.CreateChild("CooldownTime");
    Place(cooldownTextObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {knob, 40});
    engine::Text& cooldownText = cooldownTextObject.AddComponent<engine::Text>();
    cooldownText.SetRaycastTarget(false);
    // The seconds left, large in the middle of the button.
    cooldownText.SetFontSize(std::max(20.0f, knob * 0.4f));
    cooldownText.SetAlignment(engine::Text::Anchor::MiddleCenter);
    cooldownBase.SetActive(false);

    engine::GameObject& chargeBase = origin.GetGameObject().CreateChild("AutoCharge");
    // Centred on the origin's upper right corner, so half of the badge reaches past the knob.
    Place(chargeBase, {1, 1}, {0.5f, 0.5f}, {0, 0}, {36, 36});
    engine::Image& chargeFill = AddImage(chargeBase, "Fill", {36, 36}, {1, 0.8f, 0.2f, 1});
    chargeFill.SetType(engine::Image::Type::Filled);
    engine::GameObject& chargeTextObject = chargeBase.CreateChild("Count");
    Place(chargeTextObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 36});
    engine::Text& chargeText = chargeTextObject.AddComponent<engine::Text>();
    chargeText.SetRaycastTarget(false);
    chargeText.SetFontSize(20);
    chargeText.SetAlignment(engine::Text::Anchor::MiddleCenter);
    chargeBase.SetActive(false);

    // 16 larger than the knob, which leaves a rim of 8 on each side.
    engine::Image& subTimer = AddImage(origin.GetGameObject(), "SubTimer", {knob + 16, knob + 16}, {0.3f, 0.8f, 1, 1});
    subTimer.SetType(engine::Image::Type::Filled);
    subTimer.GetGameObject().SetActive(false);
    engine::GameObject& powerUp = AddImage(origin.GetGameObject(), "PowerUpMark", {24, 24}, {1, 0.85f, 0.1f, 1}).GetGameObject();
    // Offsets from the centre by half a knob: the upper left corner, opposite the charge badge.
    static_cast<engine::RectTransform&>(powerUp.GetTransform()).SetAnchoredPosition({-knob / 2, knob / 2});
    powerUp.SetActive(false);
    engine::GameObject& notAvailable = AddImage(origin.GetGameObject(), "NotAvailable", {knob, knob}, {0.2f, 0.2f, 0.2f, 0.7f}).GetGameObject();
    notAvailable.SetActive(false);

    engine::Image& handle = AddImage(background.GetGameObject(), "Handle", {knob, knob}, {1, 1, 1, 1});
    engine::UIEffect& effect = handle.GetGameObject().AddComponent<engine::UIEffect>();
    // The full gray is set up now but disabled, so graying the handle later takes only a switch of
    // the effect.
    effect.SetGrayscaleFactor(1);
    effect.SetEnabled(false);
    // Only the image is off; the object stays active and is still handed to the stick as its
    // movable handle.
    if (!layout.move) handle.SetEnabled(false);

    Thumbstick& stick = root.AddComponent<Thumbstick>();
    stick.IsMovethumbstick = layout.move;
    // Skill sticks stay where they are and aim around their rest point; the move stick's
    // placement comes from the settings (LocalInput).
    stick.Position = layout.move ? Thumbstick::PositionType::Float : Thumbstick::PositionType::Fixed;
    stick.InputRadius = layout.inputRadius;
    stick.HandleRadius = layout.handleRadius;
    stick.ControllerAreaImage = &area;
    stick.SkillCancelAreaImage = &cancel;
    stick.BackgroundImage = &background;
    stick.MovableHandle = &handle;
    stick.HandleOrigin = &origin;
    stick.HandleImageEffect = &effect;
    stick.CooldownBase = &cooldownBase;
    stick.CooldownImage = &cooldownImage;
    stick.CooldownTimeText = &cooldownText;
    stick.AutoChargeBase = &chargeBase;
    stick.AutoChargeFillImage = &chargeFill;
    stick.AutoChargeText = &chargeText;
    stick.SubTimer = &subTimer;
    stick.PowerUpMark = &powerUp;
    stick.NotAvailableImage = &notAvailable;
    // Again only the image: the origin's children, such as the cooldown, can still be shown on the
    // move stick.
    if (layout.move) origin.SetEnabled(false);
    // Last, so the stick does not wake with empty references.
    root.SetActive(true);
    return stick;
}

// Follows the same pattern as the sticks: inactive root, parts, component, references, then awake.
// The position is that of the button's centre, measured from the given anchor.
HealKitButton& BuildHealKitButton(engine::GameObject& parent, engine::Vector2 position, engine::Vector2 anchor) {
    engine::GameObject& root = parent.CreateChild("HealKitButton");
    root.SetActive(false);
    Place(root, anchor, {0.5f, 0.5f}, position, {120, 120});

    engine::GameObject& use = root.CreateChild("UseButton");
    Place(use, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 120});
    engine::uibuild::AddFill(use).SetColor({0.1f, 0.1f, 0.1f, 0.5f});
    engine::Button& button = use.AddComponent<engine::Button>();

    engine::Image& kit = AddImage(use, "HealKitImage", {70, 70}, {1, 1, 1, 1});
    engine::UIEffect& kitEffect = kit.GetGameObject().AddComponent<engine::UIEffect>();
    // Full gray but switched off; UpdateData enables it while there are no kits.
    kitEffect.SetGrayscaleFactor(1);
    kitEffect.SetEnabled(false);

    engine::Image& lock = AddImage(use, "Lock", {48, 48}, {0.8f, 0.8f, 0.8f, 1});
    lock.GetGameObject().SetActive(false);

    engine::Image& cooldownImage = AddImage(use, "Cooldown", {120, 120}, {0, 0, 0, 0.6f});
    // The Filled type is what lets UpdateData show the remaining cooldown through the fill amount.
    cooldownImage.SetType(engine::Image::Type::Filled);
    engine::GameObject& cooldownTextObject = cooldownImage.GetGameObject().CreateChild("CooldownTime");
    Place(cooldownTextObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {120, 40});
    engine::Text& cooldownText = cooldownTextObject.AddComponent<engine::Text>();
    cooldownText.SetRaycastTarget(false);
    cooldownText.SetFontSize(32);
    cooldownText.SetAlignment(engine::Text::Anchor::MiddleCenter);
    cooldownImage.GetGameObject().SetActive(false);

    engine::GameObject& countObject = use.CreateChild("Count");
    Place(countObject, {0.5f, 0}, {0.5f, 0}, {0, 4}, {120, 30});
    engine::Text& count = countObject.AddComponent<engine::Text>();
    // Has the form LeadingCount reads, so the first update already has a number, 0, to compare
    // with.
    count.SetText("0/0");
    count.SetAlignment(engine::Text::Anchor::MiddleCenter);
    count.SetRaycastTarget(false);

    // The hint and the arrow hang on the root, not on the use button. At 136 against 120, the hint
    // shows as a rim of 8 around the button.
    engine::GameObject& notify = AddImage(root, "NotifyEffect", {136, 136}, {0.3f, 1, 0.4f, 0.35f}).GetGameObject();
    notify.SetActive(false);
    engine::GameObject& arrow = AddImage(root, "Arrow", {40, 40}, {1, 0.85f, 0.1f, 1}).GetGameObject();
    arrow.SetActive(false);

    HealKitButton& heal = root.AddComponent<HealKitButton>();
    heal.UseButton = &button;
    heal.LockImage = &lock;
    heal.CountText = &count;
    heal.CooldownBase = &cooldownImage.GetGameObject();
    heal.CooldownImage = &cooldownImage;
    heal.CooldownText = &cooldownText;
    // One pair here, though UpdateData handles a list of any length.
    heal.HealKitImages.push_back({&kit, &kitEffect});
    heal.NotifyEffect = &notify;
    heal.Arrow = &arrow;
    root.SetActive(true);
    return heal;
}

namespace {

// Anchored to the parent's lower right corner with a centred pivot, so x is negative going left.
// The button starts hidden, and its label takes no raycasts, leaving presses to the fill behind
// it.
engine::Button& LevelUpButton(engine::GameObject& parent, const std::string& name, engine::Vector2 position) {
    engine::GameObject& o = parent.CreateChild(name);
    Place(o, {1, 0}, {0.5f, 0.5f}, position, {56, 56});
    engine::uibuild::AddFill(o).SetColor({1, 0.8f, 0.2f, 0.95f});
    engine::Button& button = o.AddComponent<engine::Button>();
    engine::GameObject& label = o.CreateChild("Label");
    Place(label, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {56, 56});
    engine::Text& text = label.AddComponent<engine::Text>();
    text.SetText("+");
    text.SetFontSize(32);
    text.SetAlignment(engine::Text::Anchor::MiddleCenter);
    text.SetRaycastTarget(false);
    o.SetActive(false);
    return button;
}

// Sits on the knob's lower right corner: a knob of 110 gives {55, -55} from the middle of the
// stick's area, which is also the knob's centre for the skill sticks.
ImageWithFrames& LevelFrame(engine::GameObject& stickRoot, float knob) {
    engine::GameObject& o = stickRoot.CreateChild("LevelFrame");
    Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {knob / 2, -knob / 2}, {28, 28});
    engine::Image& image = engine::uibuild::AddFill(o);
    image.SetRaycastTarget(false);
    image.SetEnabled(false);  // level 0 shows nothing; the canvas art brings the level pictures
    ImageWithFrames& frames = o.AddComponent<ImageWithFrames>();
    frames.Image = &image;
    return frames;
}

// Builds the hidden tooltip with a title, a description and three icon cells. Its pivot is the
// lower right corner, so placing it moves that corner and the panel extends up and to the left.
IngameSkillTooltip& BuildTooltip(engine::GameObject& parent) {
    engine::GameObject& root = parent.CreateChild("SkillTooltip");
    engine::RectTransform& rt = root.MakeRect();
    rt.SetPivot({1, 0});
    rt.SetSizeDelta({380, 150});
    engine::uibuild::AddFill(root).SetColor({0.06f, 0.08f, 0.12f, 0.9f});
    // The panel's own background must not take presses from the controls it may cover.
    root.GetComponent<engine::Image>()->SetRaycastTarget(false);
    auto text = [&](const char* name, engine::Vector2 at, int size) -> engine::Text& {
        engine::GameObject& o = root.CreateChild(name);
        // 360 wide leaves 10 on each side of the 380 panel, and the height follows the font size.
        // The title is 30 high from -8 to -38, just above the description at -40.
        Place(o, {0, 1}, {0, 1}, at, {360, static_cast<float>(size) + 8});
        engine::Text& t = o.AddComponent<engine::Text>();
        t.SetRaycastTarget(false);
        t.SetFontSize(size);
        return t;
    };
    IngameSkillTooltip& tooltip = root.AddComponent<IngameSkillTooltip>();
    tooltip.TitleText = &text("Title", {10, -8}, 22);
    tooltip.DescriptionText = &text("Description", {10, -40}, 16);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject& cell = root.CreateChild("Icon" + std::to_string(i));
        // Cells start at 10, 130 and 250 and are 110 wide, so they lie 10 apart and the last ends
        // at 360.
        Place(cell, {0, 0}, {0, 0}, {10.0f + 120.0f * static_cast<float>(i), 10}, {110, 36});
        engine::Image& icon = AddImage(cell, "Icon", {32, 32}, {1, 1, 1, 1});
        static_cast<engine::RectTransform&>(icon.GetTransform()).SetAnchoredPosition({-36, 0});
        engine::GameObject& valueObject = cell.CreateChild("Value");
        // The value spans -17 to 53 around the cell's centre and the icon -52 to -20, so both fit
        // the cell without touching.
        Place(valueObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {18, 0}, {70, 30});
        engine::Text& value = valueObject.AddComponent<engine::Text>();
        value.SetRaycastTarget(false);
        // Each cell starts hidden on its own, so showing the tooltip does not by itself show any
        // icons.
        cell.SetActive(false);
        tooltip.IconItems.push_back({&cell, &icon, &value});
    }
    root.SetActive(false);
    return tooltip;
}

// The order counts: groups before the widgets placed in them, widgets before the LocalInput that
// refers to them, and registered parts at the end.
void BuildIngameCanvas(engine::GameObject& root) {
    root.MakeRect();
    engine::Canvas& canvas = root.AddComponent<engine::Canvas>();
    // Above the 3D-UI root's canvas, which uses 5.
    canvas.sortingOrder = 10;
    engine::CanvasScaler& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    root.AddComponent<engine::GraphicRaycaster>();

    engine::GameObject& bush = root.CreateChild("BushEffect");
    bush.MakeRect().StretchToParent();
    engine::Image& bushImage = engine::uibuild::AddFill(bush);
    bushImage.SetColor({0.05f, 0.25f, 0.1f, 0});
    // The image covers the whole canvas, so it must let presses through. Its colour starts with
    // alpha 0 and the object inactive.
    bushImage.SetRaycastTarget(false);
    bush.SetActive(false);

    // The HUD's five canvas groups (the HUD controller fades and switches them) and its three
    // centre banners. Panels of other HUD areas join these groups by name.
    engine::GameObject& progress = root.CreateChild(ProgressGroupName);
    progress.MakeRect().StretchToParent();
    progress.AddComponent<engine::CanvasGroup>();

    // The sticks, buttons and input components all live under this group, so its canvas group acts
    // on the controls as one.
    engine::GameObject& controls = root.CreateChild(InputGroupName);
    controls.MakeRect().StretchToParent();
    controls.AddComponent<engine::CanvasGroup>();

    // Stretched like the groups above, so a part placed in any of them can use full-screen
    // coordinates.
    for (const char* name : {InfoAndAlertGroupName, MiniMapGroupName, ExperienceGroupName}) {
        engine::GameObject& group = root.CreateChild(name);
        group.MakeRect().StretchToParent();
        group.AddComponent<engine::CanvasGroup>();
    }
    for (const char* name : {HalfLeftBannerName, ShowDownBannerName, RoundFinishBannerName}) {
        engine::GameObject& banner = root.CreateChild(name);
        banner.MakeRect().StretchToParent();
        // Banners are only empty, hidden holders here.
        banner.SetActive(false);
    }

    StickLayout move;
    move.name = "MoveThumbstick";
    // Half the width of the 1280 x 720 reference and its full height, so a press over a large area
    // reaches the move stick. The base rests 330 from the area's left and lower edges.
    move.areaSize = {640, 720};
    move.rest = {330, 330};
    move.move = true;
    Thumbstick& moveStick = BuildThumbstick(controls, move);

    // Skill sticks on the right: centre (distance from the right edge, height), handle radius.
    struct Skill {
        const char* name;
        engine::Vector2 centre;
        int handle;
    };
    const Skill skills[] = {
        {"RobotSkill1_Thumbstick", {200, 170}, 75},
        {"RobotSkill2_Thumbstick", {370, 105}, 55},
        {"PilotSkill1_Thumbstick", {340, 285}, 55},
        {"PilotSkill2_Thumbstick", {120, 345}, 55},
    };
    Thumbstick* sticks[4] = {};
    ImageWithFrames* frames[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The press area is 20 wider than the handle on each side.
        const float half = static_cast<float>(skills[i].handle + 20);
        StickLayout l;
        l.name = skills[i].name;
        l.anchor = {1, 0};
        // Turns the centre into the position of the lower right pivot. For {200, 170} with handle
        // 75, half is 95 and the position is {-105, 75}; adding 95 back each way returns the
        // centre.
        l.anchoredPosition = {-(skills[i].centre.x - half), skills[i].centre.y - half};
        l.areaSize = {half * 2, half * 2};
        l.rest = {half, half};
        // Aiming reaches further than the press area: the ring is 300 across, while the largest
        // area is 190.
        l.inputRadius = 150;
        l.handleRadius = skills[i].handle;
        sticks[i] = &BuildThumbstick(controls, l);
        // The second robot skill gets no level frame; its entry stays null and is not passed on
        // below.
        if (i != 1) frames[i] = &LevelFrame(sticks[i]->GetGameObject(), static_cast<float>(skills[i].handle) * 2);
    }
    HealKitButton& heal = BuildHealKitButton(controls, {-520, 95}, {1, 0});
    // Each button is centred 95 above its pilot skill stick: that stick's centre is at 340, 285
    // and the button at 340, 380 from the same corner. Moving a stick means moving its button as
    // well.
    engine::Button& levelUp1 = LevelUpButton(controls, "Skill1LevelUpButton", {-340, 380});
    engine::Button& levelUp2 = LevelUpButton(controls, "Skill2LevelUpButton", {-120, 440});
    IngameSkillTooltip& tooltip = BuildTooltip(root);

    // Takes pointers to the finished widgets; a new control has to be built above and assigned
    // here, or the input does not know it.
    LocalInput& input = controls.AddComponent<LocalInput>();
    input.MoveThumbstick = &moveStick;
    input.RobotSkill1_Thumbstick = sticks[0];
    input.RobotSkill2_Thumbstick = sticks[1];
    input.PilotSkill1_Thumbstick = sticks[2];
    input.PilotSkill2_Thumbstick = sticks[3];
    input.HealKitButton = &heal;
    input.RobotPowerLevelImage = frames[0];
    input.PilotPowerLevel1Image = frames[2];
    input.PilotPowerLevel2Image = frames[3];
    input.Skill1LevelUpButton = &levelUp1;
    input.Skill2LevelUpButton = &levelUp2;
    input.BushEffect = &bushImage;
    input.SkillTooltip = &tooltip;
    // Works on the same LocalInput as the touch controls, so both kinds of input meet in one
    // component.
    controls.AddComponent<DesktopInput>().Input = &input;
    root.AddComponent<IngameCanvasArt>();
    // Runs after the whole HUD stands, so a part can find any group or widget by name. Parts run
    // in registration order, so a later one can also build on an earlier one.
    for (const auto& [name, part] : CanvasParts()) part(root);
}

}  // namespace

// Adding a name again replaces its builder in place: the part keeps its turn and is not built
// twice. A canvas already built is not changed.
void AddCanvasPart(const std::string& name, CanvasPart part) {
    auto& parts = CanvasParts();
    for (auto& entry : parts)
        if (entry.first == name) {
            entry.second = std::move(part);
            return;
        }
    parts.emplace_back(name, std::move(part));
}

// For a caller that has its own root object and does not go through the prefab path.
void BuildIngameCanvasInto(engine::GameObject& root) { BuildIngameCanvas(root); }

void RegisterIngameCanvas() {
    // The builder captures nothing and reads the part list when it runs, so parts added after this
    // registration but before the build are included.
    engine::RegisterPrefab(IngameCanvasPath, [](engine::GameObject& root) { BuildIngameCanvas(root); });
}

}  // namespace ingamecanvas
