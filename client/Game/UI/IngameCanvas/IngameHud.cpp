/*
 * Adds the information panels, the HUD controller, the voice service and the result panel to the
 * match canvas by registering build steps with it. Nothing is built at registration: the steps run
 * later, at each build of the canvas, and receive its root. They find the canvas's groups and
 * banners by name, create child objects under them and store pointers to those children in the
 * panel components. A group that is not found is skipped, so the rest of the canvas still gets
 * built.
 */
#include "client/Game/UI/IngameCanvas/IngameHud.h"

#include "client/Game/UI/AimingGuides/CircularFillingRange.h"
#include "client/Game/UI/IngameCanvas/IngameResultPanel.h"
#ifdef RK_DEVELOPER_TOOLS
#include "client/Game/UI/IngameCanvas/GameForceExitPopup.h"
#endif
#include "client/Game/UI/IngameCanvas/IngameUIController.h"
#include "client/Game/UI/IngameCanvas/NavigationPanel.h"
#include "client/Game/UI/IngameCanvas/ProgressIndicators.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "client/Game/UI/IngameCanvas/VoiceControllerService.h"
#include "client/Game/UI/IngameCanvas.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/UIBuild.h"

namespace {

// Gives an empty Ref both when no object has that name and when the object carries no CanvasGroup,
// so the controller's fields can be empty after wiring.
engine::Ref<engine::CanvasGroup> GroupOf(engine::GameObject& root, const char* name) {
    engine::GameObject* object = root.Find(name);
    return engine::Ref<engine::CanvasGroup>(object ? object->GetComponent<engine::CanvasGroup>() : nullptr);
}

// Wires by name what the canvas already holds and creates nothing but the controller itself. The
// groups and banners must therefore exist before this step runs.
void AddController(engine::GameObject& root) {
    IngameUIController& controller = root.AddComponent<IngameUIController>();
    controller.GameProgressPanel = GroupOf(root, ingamecanvas::ProgressGroupName);
    controller.InputGroup = GroupOf(root, ingamecanvas::InputGroupName);
    controller.InfoAndAlertGroup = GroupOf(root, ingamecanvas::InfoAndAlertGroupName);
    controller.MiniMap = GroupOf(root, ingamecanvas::MiniMapGroupName);
    controller.ExperiencePanel = GroupOf(root, ingamecanvas::ExperienceGroupName);
    controller.HalfLeft = engine::Ref<engine::GameObject>(root.Find(ingamecanvas::HalfLeftBannerName));
    controller.ShowDown = engine::Ref<engine::GameObject>(root.Find(ingamecanvas::ShowDownBannerName));
    controller.RoundFinish = engine::Ref<engine::GameObject>(root.Find(ingamecanvas::RoundFinishBannerName));
}

// A child rectangle anchored (and pivoted) at `anchor` of the parent.
engine::GameObject& Place(engine::GameObject& parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                          engine::Vector2 size) {
    engine::GameObject& o = parent.CreateChild(name);
    engine::RectTransform& rect = o.MakeRect();
    // With equal minimum and maximum anchors the rectangle does not stretch with its parent, so
    // the size delta is its actual size.
    rect.SetAnchorMin(anchor);
    rect.SetAnchorMax(anchor);
    // The pivot follows the anchor, so `position` is measured from the matching edge or corner.
    // For example, anchor {1, 0.5} with position {-10, 0} puts the right edge 10 units inside the
    // parent's right edge, whatever the width.
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return o;
}

// Creates a centred text in a box 160 wide whose height follows the font: size 20 gives a height
// of 28. `anchor` places the box in the parent, while the text stays centred inside the box, so a
// left-anchored label is not left-aligned.
engine::Text& Label(engine::GameObject& parent, const char* name, engine::Vector2 anchor, engine::Vector2 position, float fontSize,
                    const char* text) {
    engine::Text& t = Place(parent, name, anchor, position, {160, fontSize * 1.4f}).AddComponent<engine::Text>();
    t.SetFontSize(fontSize);
    t.SetAlignment(engine::Text::Anchor::MiddleCenter);
    // Labels take no presses, so a touch on the text can reach what lies beneath it.
    t.SetRaycastTarget(false);
    t.SetText(text);
    return t;
}

// The progress panel at the top centre, the zone timer at the top right, the remaining counter
// under the minimap, the low-HP vignette over the whole screen (under the other panels of the
// information group).
void AddIndicators(engine::GameObject& root) {
    if (engine::GameObject* progress = root.Find(ingamecanvas::ProgressGroupName)) {
        GameProgressPanel& panel = progress->AddComponent<GameProgressPanel>();
        engine::GameObject& bar = Place(*progress, "Counters", {0.5f, 1}, {0, -10}, {420, 56});
        engine::uibuild::AddFill(bar).SetColor({0, 0, 0, 0.35f});
        panel.RemainCountText = &Label(bar, "RemainCountText", {0, 0.5f}, {10, 0}, 26, "");
        panel.TeamRemainCountText = &Label(bar, "TeamRemainCountText", {0.5f, 0.5f}, {0, 0}, 26, "");
        // The kill text and its fire effect share this parent, so hiding or moving the handle
        // affects both together.
        engine::GameObject& kills = Place(bar, "KillCountTextHandle", {1, 0.5f}, {-10, 0}, {140, 50});
        panel.KillCountTextHandle = &kills;
        panel.KillCountText = &Label(kills, "KillCountText", {0.5f, 0.5f}, {0, 0}, 26, "");
        // Made after the text and centred on the same point, the fire image is drawn over the
        // number; its alpha of 0.5 keeps the number readable.
        engine::GameObject& fire = Place(kills, "KillCountFireEffect", {0.5f, 0.5f}, {0, 0}, {60, 60});
        engine::uibuild::AddFill(fire).SetColor({1, 0.45f, 0.05f, 0.5f});
        fire.SetActive(false);
        panel.KillCountFireEffect = &fire;
        panel.RoundRemainingTime = &Label(*progress, "RoundRemainingTime", {0.5f, 1}, {0, -72}, 20, "");
        // The label starts hidden by switching off its object, not the component, so showing it
        // again means activating that object.
        panel.RoundRemainingTime->GetGameObject().SetActive(false);

        // The timer component sits on the progress group while its graphics sit in the box below,
        // so switching the box off would not switch off the component.
        DangerZoneTimer& timer = progress->AddComponent<DangerZoneTimer>();
        engine::GameObject& box = Place(*progress, "DangerZoneTimer", {1, 1}, {-20, -10}, {150, 50});
        engine::Image& background = engine::uibuild::AddFill(box);
        background.SetRaycastTarget(false);
        timer.Background = &background;
        timer.TimerText = &Label(box, "TimerText", {0.5f, 0.5f}, {0, 0}, 24, "");
        timer.FinalText = &Label(box, "FinalText", {0.5f, 0.5f}, {0, 0}, 20, "FINAL");
        // The timer text and the final text occupy the same spot in the box, so the final one
        // starts hidden to keep them from overlapping.
        timer.FinalText->GetGameObject().SetActive(false);
    }
    // The plain remaining counter under the minimap, in the minimap's group: the one group a
    // spectator still sees, so the count stays in view after the player's own defeat.
    if (engine::GameObject* miniMap = root.Find(ingamecanvas::MiniMapGroupName)) {
        // Anchored at the group's top-left corner with y pointing up: the box's top edge lies 244
        // below the group's top and its bottom edge at 284.
        engine::GameObject& box = Place(*miniMap, "RemainCountPanel", {0, 1}, {16, -244}, {96, 40});
        box.SetAsFirstSibling();  // under the minimap when it opens to its large map
        engine::Image& background = engine::uibuild::AddFill(box);
        background.SetColor({0, 0, 0, 0.45f});
        background.SetRaycastTarget(false);
        RemainCountPanel& remain = box.AddComponent<RemainCountPanel>();
        remain.RemainCountText = &Label(box, "RemainCountText", {0.5f, 0.5f}, {0, 0}, 24, "");
    }
    if (engine::GameObject* info = root.Find(ingamecanvas::InfoAndAlertGroupName)) {
        // The component goes on the group object and the image on a child, so the vignette can be
        // hidden without deactivating the component that refers to it.
        HpWarningPanel& warning = info->AddComponent<HpWarningPanel>();
        engine::GameObject& vignette = info->CreateChild("HpWarningVignette");
        vignette.MakeRect().StretchToParent();
        vignette.SetAsFirstSibling();
        engine::Image& image = engine::uibuild::AddFill(vignette);
        image.SetColor({0.8f, 0, 0, 0.25f});
        // The image covers the whole group, so as a press target it could swallow touches meant
        // for controls behind it.
        image.SetRaycastTarget(false);
        warning.Vignette = &image;

        // The navigation panel over the play area, its indicator template inside (inactive).
        engine::GameObject& nav = info->CreateChild("NavigationPanel");
        nav.MakeRect().StretchToParent();
        NavigationPanel& panel = nav.AddComponent<NavigationPanel>();
        // A centred area of 1180 by 620, which reaches 590 units to either side and 310 up and
        // down from the middle. The panel keeps its RectTransform, not the object.
        engine::GameObject& round = Place(nav, "NavigationRound", {0.5f, 0.5f}, {0, 0}, {1180, 620});
        panel.NavigationRound = round.GetComponent<engine::RectTransform>();
        engine::GameObject& item = Place(nav, "NavigationItem", {0.5f, 0.5f}, {0, 0}, {64, 64});
        NavigationItem& nav_item = item.AddComponent<NavigationItem>();
        nav_item.CanvasGroup = &item.AddComponent<engine::CanvasGroup>();
        // The border is the item's own 64-unit fill and the portrait a 52-unit child drawn over
        // it, which leaves a visible rim of (64 - 52) / 2 = 6 units.
        engine::Image& border = engine::uibuild::AddFill(item);
        border.SetColor(NavigationItem::defaultColor);
        border.SetRaycastTarget(false);
        nav_item.BorderImages.emplace_back(&border);
        engine::Image& portrait = engine::uibuild::AddFill(Place(item, "ThumbnailImage", {0.5f, 0.5f}, {0, 0}, {52, 52}));
        portrait.SetRaycastTarget(false);
        nav_item.ThumbnailImage = &portrait;
        // A zero-size pivot at the item's centre. The arrow sits 40 units above it, so rotating
        // this root swings the arrow around the portrait at a fixed distance. Unrotated, the
        // 16-unit arrow spans 32 to 48, starting exactly at the item's upper edge (64 / 2 = 32).
        engine::GameObject& arrow = Place(item, "DirectionRoot", {0.5f, 0.5f}, {0, 0}, {0, 0});
        engine::uibuild::AddFill(Place(arrow, "Arrow", {0.5f, 0.5f}, {0, 40}, {16, 16})).SetColor({1, 1, 1, 0.9f});
        nav_item.DirectionRoot = &arrow;
        engine::GameObject& battle = Place(item, "InBattleImageRoot", {1, 1}, {0, 0}, {18, 18});
        engine::uibuild::AddFill(battle).SetColor(NavigationItem::inBattleColor);
        battle.SetActive(false);
        nav_item.InBattleImageRoot = &battle;
        item.SetActive(false);
        // The panel keeps a pointer to this template, which lives inside the canvas and must stay
        // there as long as items are copied from it.
        panel.navigationItemSource = &item;
    }
}

}  // namespace

// The order of the AddCanvasPart calls is the order of the build steps. The indicators come first,
// so their objects and components are in place when the controller and the result panel are added
// to the root. Part names must stay distinct, as a second part under the same name would replace
// the first.
void RegisterIngameHud() {
    ingamecanvas::AddCanvasPart("ProgressIndicators", AddIndicators);
    RegisterAimingGuides();
    ingamecanvas::AddCanvasPart("VoiceController", [](engine::GameObject& root) { root.AddComponent<VoiceControllerService>(); });
    ingamecanvas::AddCanvasPart("IngameUIController", AddController);
    ingamecanvas::AddCanvasPart("IngameResultPanel", [](engine::GameObject& root) { root.AddComponent<IngameResultPanel>(); });
#ifdef RK_DEVELOPER_TOOLS
    RegisterGameForceExitPopup();
#endif
}
