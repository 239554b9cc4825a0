// The phase panels of the HUD canvas, built in code on the canvas itself, outside the groups the
// HUD controller hides in the opening, defeat and finish states: the opening
// banner, the defeat panel, the finish alerts and the spectating panel (all but the opening
// panel start inactive; the in-match result panel shows them). Also "Prefabs/Game/Start", the
// flash of the start cue.
#include <string>

#include "client/UI/Sequence/SequenceEffects.h"
#include "client/Game/UI/IngameNewbieGuide.h"
#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/MatchPhasePanels.h"
#include "client/Game/UI/DefeatWatchPanel.h"
#include "platform/engine/UIBuild.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

using engine::uibuild::Box;

using engine::uibuild::Fill;

engine::Text& PhaseLabel(GameObject& parent, const std::string& name, Vector2 at, float size, Vector2 box = {400, 50}) {
    return engine::uibuild::Label(parent, name, at, size, box);
}

// The caption's box is as large as the button, and the click handler is left to the owning panel,
// which receives the button by reference.
engine::Button& ButtonAt(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at, Vector2 size = {220, 70}) {
    GameObject& go = Box(parent, name, at, size);
    Fill(go, Color::FromBytes(40, 90, 160));
    auto& button = go.AddComponent<engine::Button>();
    PhaseLabel(go, "Text", {0, 0}, 26, size).SetText(caption);
    return button;
}

// Used for the newbie guide bar; the phase panels go on the canvas root directly, so they do not
// depend on this group being visible.
GameObject& Group(GameObject& canvasRoot) {
    if (GameObject* group = canvasRoot.Find(ingamecanvas::InfoAndAlertGroupName)) return *group;
    return canvasRoot;
}

template <typename T>
engine::Ref<T> PhaseRefOf(T& t) {
    return engine::Ref<T>(&t);
}

// The flash of the start cue: gone after a second.
class StartEffect final : public engine::Component {
protected:
    // OpeningPanel keeps no reference to the flash it spawns, so the flash has to arrange its own
    // removal.
    void OnStart() override { engine::Engine::Current().Destroy(&GetGameObject(), 1.0); }
};

void BuildOpening(GameObject& canvasRoot) {
    GameObject& panel = Box(canvasRoot, "OpeningPanel", {0, 0}, {1280, 720});
    // The height of -125 is also where OpeningReadyDirect::DropIn comes to rest; change the two
    // together.
    GameObject& ready = Box(panel, "Ready", {0, -125}, {900, 140});
    Fill(ready, Color::FromBytes(10, 20, 50, 200));
    PhaseLabel(ready, "Text", {0, 0}, 64, {900, 140}).SetText("READY");
    auto& direct = ready.AddComponent<OpeningReadyDirect>();
    // The left bars start at x -40, -95 and -150 and the right ones mirror them. Three bars 55
    // apart span 165, the distance by which OpeningReadyDirect moves a bar back, so the number and
    // spacing of the bars are tied to that code.
    for (int i = 0; i < 3; ++i) {
        GameObject& left = Box(ready, "MoveLeft" + std::to_string(i), {-40.0f - 55.0f * static_cast<float>(i), 60}, {40, 8});
        Fill(left, Color::FromBytes(250, 200, 60));
        direct.MoveLefts.push_back(PhaseRefOf(*left.GetRectTransform()));
        GameObject& right = Box(ready, "MoveRight" + std::to_string(i), {40.0f + 55.0f * static_cast<float>(i), -60}, {40, 8});
        Fill(right, Color::FromBytes(250, 200, 60));
        direct.MoveRights.push_back(PhaseRefOf(*right.GetRectTransform()));
    }
    // Only the READY box starts off. The panel around it stays active, because its update is what
    // switches the box on and starts the drop.
    ready.SetActive(false);
    panel.AddComponent<OpeningPanel>().Ready = PhaseRefOf(ready);
}

// The title and captions are final here; the killer, rank and kill fields are left for
// DefeatPanel::UpdateUI to fill.
void BuildDefeat(GameObject& canvasRoot) {
    GameObject& panel = Box(canvasRoot, "DefeatPanel", {0, 0}, {760, 420});
    Fill(panel, Color::FromBytes(20, 10, 16, 220));
    PhaseLabel(panel, "Title", {0, 160}, 52, {700, 70}).SetText("DEFEATED");
    auto& defeat = panel.AddComponent<DefeatPanel>();
    defeat.KillerUnitIcon = PhaseRefOf(Fill(Box(panel, "KillerUnitIcon", {-230, 20}, {150, 150}), Color::White()));
    // One entry for each killer type that UpdateUI handles. A type without an entry would simply
    // show no icon.
    const std::pair<IngameResultData::KillerTypes, Color> kinds[] = {
        {IngameResultData::KillerTypes::Player, Color::FromBytes(220, 60, 60)},
        {IngameResultData::KillerTypes::NPC, Color::FromBytes(200, 140, 40)},
        {IngameResultData::KillerTypes::DangerZone, Color::FromBytes(240, 80, 20)},
        {IngameResultData::KillerTypes::Train, Color::FromBytes(120, 120, 140)},
    };
    int i = 0;
    for (const auto& [type, color] : kinds) {
        // The icons lie on top of each other at one spot, which works because UpdateUI shows no
        // more than one of them.
        GameObject& icon = Box(panel, "DefeatIcon" + std::to_string(i++), {-230, 120}, {60, 60});
        Fill(icon, color);
        icon.SetActive(false);
        defeat.DefeatIcons.push_back({type, PhaseRefOf(icon)});
    }
    defeat.DieText = PhaseRefOf(PhaseLabel(panel, "DieText", {90, 70}, 30, {480, 50}));
    defeat.AttackerNameText = PhaseRefOf(PhaseLabel(panel, "AttackerNameText", {90, 20}, 36, {480, 50}));
    PhaseLabel(panel, "RankCaption", {20, -50}, 24, {200, 40}).SetText("Rank");
    defeat.RankText = PhaseRefOf(PhaseLabel(panel, "RankText", {20, -90}, 36, {200, 50}));
    PhaseLabel(panel, "KillCaption", {220, -50}, 24, {200, 40}).SetText("Kills");
    defeat.KillCountText = PhaseRefOf(PhaseLabel(panel, "KillCountText", {220, -90}, 36, {200, 50}));
    defeat.SpectateButton = PhaseRefOf(ButtonAt(panel, "SpectateButton", "Spectate", {0, -165}));
    // Switched off last, once the references are in place, so the panel is complete when it is
    // first shown.
    panel.SetActive(false);
}

void BuildFinish(GameObject& canvasRoot) {
    GameObject& panel = Box(canvasRoot, "FinishAlertPanel", {0, 0}, {1280, 720});
    // Makes an alert that starts hidden and returns it for the panel to keep. Both alerts take the
    // same place, since FinishAlertPanel::ShowAlert turns on one at most.
    auto alert = [&panel](const char* name, const char* text, Color color) -> GameObject& {
        GameObject& go = Box(panel, name, {0, 60}, {900, 160});
        Fill(go, color);
        PhaseLabel(go, "Text", {0, 0}, 72, {900, 160}).SetText(text);
        go.SetActive(false);
        return go;
    };
    auto& finish = panel.AddComponent<FinishAlertPanel>();
    finish.WinAlert = PhaseRefOf(alert("WinAlert", "VICTORY", Color::FromBytes(200, 150, 30, 230)));
    finish.GameOverAlert = PhaseRefOf(alert("GameOverAlert", "GAME OVER", Color::FromBytes(90, 20, 30, 230)));
    panel.SetActive(false);
}

void BuildSpectating(GameObject& canvasRoot) {
    GameObject& panel = Box(canvasRoot, "SpectatingPanel", {0, 0}, {1280, 720});
    auto& spectating = panel.AddComponent<SpectatingPanel>();
    spectating.ExitButton = PhaseRefOf(ButtonAt(panel, "ExitButton", "Exit", {520, 300}, {180, 60}));
    // Right of the minimap, left of the progress panel.
    GameObject& ranking = Box(panel, "RankingInfoPanel", {-300, 300}, {200, 60});
    Fill(ranking, Color::FromBytes(10, 14, 30, 200));
    spectating.RankingInfoPanel = PhaseRefOf(ranking);
    spectating.MyRankingText = PhaseRefOf(PhaseLabel(ranking, "MyRankingText", {0, 0}, 32, {200, 60}));
    GameObject& card = Box(panel, "UserInfoPanel", {0, -270}, {620, 150});
    Fill(card, Color::FromBytes(10, 14, 30, 200));
    spectating.UserInfoPanel = PhaseRefOf(card);
    spectating.UserPilotIconImage = PhaseRefOf(Fill(Box(card, "UserPilotIconImage", {-250, 0}, {100, 100}), Color::White()));
    spectating.UserNameText = PhaseRefOf(PhaseLabel(card, "UserNameText", {-60, 45}, 28, {260, 40}));
    // The order here is the order on screen, from left to right, at x -150, -80, -10 and 60.
    const Sim::FireState slots[] = {Sim::FireState::RobotSkill1, Sim::FireState::RobotSkill2, Sim::FireState::PilotSkill1, Sim::FireState::PilotSkill2};
    int i = 0;
    for (Sim::FireState slot : slots) {
        GameObject& go = Box(card, "SkillDisplay" + std::to_string(i), {-150.0f + 70.0f * static_cast<float>(i), -20}, {60, 60});
        ++i;
        auto& display = go.AddComponent<SkillDisplay>();
        // Tells the display which skill it stands for; without it the four displays would be
        // alike.
        display.FireState = slot;
        display.SkillIcon = PhaseRefOf(Fill(go, Color::White()));
        // The strip covers the lower edge of the 60 unit icon: centred at -26 and 12 high, it runs
        // from -20 to -32, 2 units past the icon's edge at -30.
        GameObject& level = Box(go, "LevelFrame", {0, -26}, {60, 12});
        display.LevelFrame = PhaseRefOf(Fill(level, Color::FromBytes(250, 200, 60)));
        // Added to the object that was just filled, so it sits beside the image it works with.
        level.AddComponent<ImageWithFrames>();
        spectating.SkillDisplays.push_back(PhaseRefOf(display));
    }
    spectating.ShieldIcon = PhaseRefOf(Fill(Box(card, "ShieldIcon", {170, -20}, {50, 50}), Color::White()));
    spectating.HealKitCountText = PhaseRefOf(PhaseLabel(card, "HealKitCountText", {240, -20}, 26, {100, 40}));
    spectating.KillCountText = PhaseRefOf(PhaseLabel(card, "KillCountText", {240, 40}, 26, {100, 40}));
    // The card is 620 wide and ends at 310 on either side. The arrows span 360 to 440, which
    // leaves a gap of 50.
    spectating.TargetChangeLeftButton = PhaseRefOf(ButtonAt(panel, "TargetChangeLeftButton", "<", {-400, -270}, {80, 80}));
    spectating.TargetChangeRightButton = PhaseRefOf(ButtonAt(panel, "TargetChangeRightButton", ">", {400, -270}, {80, 80}));
    // The two zoom buttons share one place, so just one of them may be active at a time; zooming
    // out is offered first.
    spectating.ZoomOutButton = PhaseRefOf(ButtonAt(panel, "ZoomOutButton", "Zoom out", {520, 200}, {180, 60}));
    spectating.ZoomInButton = PhaseRefOf(ButtonAt(panel, "ZoomInButton", "Zoom in", {520, 200}, {180, 60}));
    spectating.ZoomInButton->GetGameObject().SetActive(false);
    panel.SetActive(false);
}

void BuildNewbieGuide(GameObject& canvasRoot) {
    // Under the progress panel, above the followed character's name (the screen's centre).
    GameObject& bar = Box(Group(canvasRoot), "IngameNewbieGuide", {0, 256}, {720, 52});
    Fill(bar, Color::FromBytes(10, 14, 30, 190));
    auto& group = bar.AddComponent<engine::CanvasGroup>();
    // Hidden through the alpha and not by deactivating the bar: the guide's update has to keep
    // running to notice when a hint is due, and it fades this group in itself.
    group.SetAlpha(0);
    auto& guide = bar.AddComponent<IngameNewbieGuide>();
    // With both references set here, IngameNewbieGuide::OnStart has no need to search for them.
    guide.GuideMessageText = PhaseRefOf(PhaseLabel(bar, "GuideMessageText", {0, 0}, 24, {700, 48}));
    guide.CanvasGroup = PhaseRefOf(group);
}

}  // namespace

void RegisterMatchPhasePanels() {
    // The path must stay the same as the one OpeningPanel::OnUpdate fetches. The flash covers 1280
    // by 720 in white at an alpha of 90 out of 255, about a third.
    engine::RegisterPrefab("Prefabs/Game/Start", [](GameObject& root) {
        root.MakeRect().SetSizeDelta({1280, 720});
        Fill(root, Color::FromBytes(255, 255, 255, 90));
        root.AddComponent<StartEffect>();
    });
    // Each part is registered under the same name that its builder gives the object.
    ingamecanvas::AddCanvasPart("OpeningPanel", BuildOpening);
    ingamecanvas::AddCanvasPart("DefeatPanel", BuildDefeat);
    ingamecanvas::AddCanvasPart("FinishAlertPanel", BuildFinish);
    ingamecanvas::AddCanvasPart("SpectatingPanel", BuildSpectating);
    ingamecanvas::AddCanvasPart("IngameNewbieGuide", BuildNewbieGuide);
    RegisterNewbieGuideParts();  // the guides' arrows and world labels
}
