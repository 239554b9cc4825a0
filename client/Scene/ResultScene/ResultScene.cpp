// The "Result" scene built in code: a canvas with the background picture, the result panel
// (placing on the left, rewards and missions on the right, two buttons), the winner panel over it
// and the friendly-match panel; the controller is wired once at the end.
#include <string>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/AchievementCondition.h"
#include "client/Lobby/MissionSlot.h"
#include "client/Lobby/Poster.h"
#include "client/Lobby/TrophyStatus.h"
#include "client/Scene/ResultScene/FriendlyMatchResultPanel.h"
#include "client/Scene/ResultScene/ResultPanel.h"
#include "client/Scene/ResultScene/ResultSceneController.h"
#include "client/Scene/ResultScene/WinnerPanel.h"
#include "client/Scene/SceneBridge.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/engine/UIBuild.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

using engine::uibuild::Box;

using engine::uibuild::Fill;

engine::Text& Label(GameObject& parent, const std::string& name, Vector2 at, float size, Vector2 box = {400, 60}) {
    return engine::uibuild::Label(parent, name, at, size, box);
}

// Returns the button without a listener; the panel that owns it attaches one. The caption's box
// has the button's full size, so the text is laid out over the whole face.
engine::Button& ButtonAt(GameObject& parent, const std::string& name, const std::string& caption, Vector2 at) {
    GameObject& go = Box(parent, name, at, {260, 80});
    Fill(go, Color::FromBytes(40, 90, 160));
    auto& button = go.AddComponent<engine::Button>();
    Label(go, "Text", {0, 0}, 30, {260, 80}).SetText(caption);
    return button;
}

// Bridges the builders, which return references, and the components, whose fields are Refs.
template <typename T>
engine::Ref<T> RefOf(T& t) {
    return engine::Ref<T>(&t);
}

// A reward line: caption and value.
engine::Text& RewardLine(GameObject& parent, const std::string& name, const std::string& caption, float y) {
    // Caption and value each take half of the 520 wide line, centred at -130 and 130. The line
    // object gets the suffix "Line", so the plain name stays with the value text, which is what
    // the caller receives and later rewrites.
    GameObject& line = Box(parent, name + "Line", {0, y}, {520, 50});
    Label(line, "Caption", {-130, 0}, 26, {260, 50}).SetText(caption);
    return Label(line, name, {130, 0}, 30, {260, 50});
}

// Builds the pilot's picture: a camera of its own films the model, and two raw images of equal
// size stacked in the same place are handed to the renderer for display.
ModelRenderer& PilotRenderer(GameObject& parent) {
    // The camera sees this layer alone. ResultPanel::SetPilot moves the model to the renderer's
    // Layer(), so the two must agree or the picture stays empty.
    constexpr int kModelLayer = 9;
    GameObject& go = Box(parent, "PilotModelRenderer", {0, -40}, {300, 360});
    auto& renderer = go.AddComponent<ModelRenderer>();
    renderer.isRotatable = false;
    renderer.normalImage = &Box(go, "Normal", {0, 0}, {300, 360}).AddComponent<engine::RawImage>();
    renderer.additiveImage = &Box(go, "Additive", {0, 0}, {300, 360}).AddComponent<engine::RawImage>();
    GameObject& touch = Box(go, "Touch", {0, 0}, {300, 360});
    // Fully transparent, so it gives the touch area a graphic without covering the model.
    Fill(touch, Color::Clear());
    renderer.touchArea = &touch.AddComponent<TouchPad>();
    GameObject& camGo = go.CreateChild("Camera");
    camGo.GetTransform().SetLocalPosition({0, 1, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 2.4f;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    // A clear background lets the left panel show through around the model.
    cam.backgroundColor = Color::Clear();
    // A mask has one bit for each layer, so layer 9 becomes 1 shifted left by 9, which is 512.
    cam.cullingMask = 1u << kModelLayer;
    renderer.renderCamera = &cam;
    return renderer;
}

// Builds the widgets first and adds the component last, then fills its fields one by one.
// ResultPanel skips most widgets that are not set, so a forgotten assignment here shows up as a
// missing part of the screen rather than a crash.
ResultPanel& BuildResultPanel(GameObject& canvas) {
    GameObject& panel = canvas.CreateChild("ResultPanel");
    panel.MakeRect().StretchToParent();
    // Inactive before the component is added, so its OnStart cannot run until the panel is shown,
    // by which time the fields below are set.
    panel.SetActive(false);
    engine::Image& background = Fill(Box(panel, "BackGround", {0, 0}, {1280, 720}), Color::White());
    // The animator sits on the background's object, so the triggers set through ResultController
    // start there.
    auto& animator = background.GetGameObject().AddComponent<engine::Animator>();
    GameObject& left = Box(panel, "LeftPanel", {-330, 0}, {560, 680});
    Fill(left, Color::FromBytes(10, 14, 30, 160));
    engine::Text& rank = Label(left, "RankText", {-40, 250}, 96, {200, 120});
    engine::Text& rankSub = Label(left, "RankSub", {110, 230}, 36, {160, 60});
    ModelRenderer& pilot = PilotRenderer(left);
    GameObject& right = Box(panel, "RightPanel", {300, 40}, {560, 600});
    Fill(right, Color::FromBytes(10, 14, 30, 160));
    engine::Text& trophy = RewardLine(right, "RewardPilotTrophy", "Trophy", 250);
    auto& trophyStatus = BuildTrophyStatus(right, "TrophyStatus", {0, 200}, {500, 30}, Color::FromBytes(240, 180, 40));
    engine::Text& gold = RewardLine(right, "RewardGold", "Gold", 140);
    engine::Text& pass = RewardLine(right, "RewardRPass", "Pass", 90);
    // The group stands at 40 with its line at 0 inside, which continues the spacing of 50 from
    // gold at 140 and pass at 90. The wrapper lets the whole line be switched as one.
    GameObject& grimoireGroup = Box(right, "GrimoireRewardGroup", {0, 40}, {520, 50});
    engine::Text& grimoire = RewardLine(grimoireGroup, "RewardGrimoire", "Grimoire", 0);
    GameObject& grimoireGuide = Box(right, "GrimoirePenaltyGuideText", {0, 5}, {520, 20});
    // Built by hand instead of with RewardLine because the thumbnail needs room at the left.
    GameObject& expLine = Box(right, "RewardPilotExpLine", {0, -20}, {520, 60});
    // The pilot's thumbnail; until it is known (and where the atlas lacks it) the unit placeholder.
    engine::Image& expImage = Fill(Box(expLine, "RewardPilotExpImage", {-220, 0}, {56, 56}), Color::White());
    // Tests that the picture exists before loading it; without an engine or the picture, the image
    // stays a plain white square.
    if (engine::Engine* eng = engine::Engine::CurrentOrNull(); eng && eng->GetResources().Has(ResultPanel::PilotPlaceholderPicture))
        expImage.SetSprite(eng->GetResources().Load<engine::Sprite>(ResultPanel::PilotPlaceholderPicture));
    // Narrower than a RewardLine caption and moved right: centred at -90 and 200 wide it begins at
    // -190, just past the thumbnail, which ends at -192.
    Label(expLine, "Caption", {-90, 0}, 26, {200, 50}).SetText("Pilot EXP");
    engine::Text& exp = Label(expLine, "RewardPilotExp", {130, 0}, 30, {260, 50});
    engine::Text& rankPoint = Label(right, "RewardRankGamePoint", {130, -70}, 30, {260, 50});
    // A child of the value text, so hiding RewardRankGamePoint in a normal match hides its caption
    // too. The offset of -260 from 130 gives -130, the caption column of the other lines.
    Label(rankPoint.GetGameObject(), "Caption", {-260, 0}, 26, {260, 50}).SetText("Rank points");
    auto& rankStatus = BuildTrophyStatus(right, "RankGameTrophyStatus", {0, -100}, {500, 20}, Color::FromBytes(120, 200, 255));
    engine::Text& bonusWin = Label(right, "BonusText_Win", {-170, -130}, 20, {160, 30});
    bonusWin.SetText("Win streak");
    engine::Text& bonusWeak = Label(right, "BonusText_Weak", {0, -130}, 20, {160, 30});
    bonusWeak.SetText("Bonus");
    engine::Text& bonusStrong = Label(right, "BonusText_Strong", {170, -130}, 20, {160, 30});
    bonusStrong.SetText("Penalty");
    GameObject& missions = Box(right, "MissionSlotParent", {0, -220}, {600, 140});
    engine::Text& noChip = Label(panel, "NoChargedBattleChip", {300, -240}, 22, {500, 30});
    noChip.SetText("No battle tokens left");
    // Hidden until ResultProcess has looked at the token balance, and it stays so if that step is
    // never reached.
    noChip.GetGameObject().SetActive(false);
    engine::Button& retry = ButtonAt(panel, "RetryButton", "Retry", {160, -300});
    engine::Button& lobby = ButtonAt(panel, "LobbyButton", "Lobby", {440, -300});
    GameObject& loseBgm = panel.CreateChild("LoseBGM");
    GameObject& winBgm = panel.CreateChild("WinBGM");
    // Both music objects start off; OnStart switches on exactly one of them.
    loseBgm.SetActive(false);
    winBgm.SetActive(false);
    // 100 is far beyond the panel's number of children, so this asks for the last place, behind
    // the buttons and music objects created after the label.
    noChip.GetGameObject().GetTransform().SetSiblingIndex(100);

    auto& component = panel.AddComponent<ResultPanel>();
    component.ResultController = RefOf(animator);
    component.BackGround = RefOf(background);
    component.RankText = RefOf(rank);
    component.RankSub = RefOf(rankSub);
    component.RewardPilotTrophy = RefOf(trophy);
    component.RewardGold = RefOf(gold);
    component.RewardRPass = RefOf(pass);
    component.RewardGrimoire = RefOf(grimoire);
    component.RewardPilotExp = RefOf(exp);
    component.RewardPilotExpImage = RefOf(expImage);
    component.GrimoireRewardGroup = RefOf(grimoireGroup);
    component.GrimoirePenaltyGuideText = RefOf(grimoireGuide);
    component.TrophyStatusWidget = RefOf(trophyStatus);
    component.RewardRankGamePoint = RefOf(rankPoint);
    component.RankGameTrophyStatus = RefOf(rankStatus);
    // These three fields hold the objects, not the texts: the wording is fixed above and
    // ResultPanel only shows or hides them.
    component.BonusText_Win = RefOf(bonusWin.GetGameObject());
    component.BonusText_Weak = RefOf(bonusWeak.GetGameObject());
    component.BonusText_Strong = RefOf(bonusStrong.GetGameObject());
    component.MissionSlotParent = RefOf(missions.GetTransform());
    component.RetryButton = RefOf(retry);
    component.LobbyButton = RefOf(lobby);
    component.LeftPanel = RefOf(left);
    component.LoseBGM = RefOf(loseBgm);
    component.WinBGM = RefOf(winBgm);
    component.NoChargedBattleChip = RefOf(noChip.GetGameObject());
    component.PilotModelRenderer = RefOf(pilot);
    return component;
}

// Lays out the winners' screen: a dimmed backdrop, a heading, three fireworks and three posters.
// Like the result panel it is made inactive before its component is added, so the lists are
// complete when it is first shown.
WinnerPanel& BuildWinnerPanel(GameObject& canvas) {
    GameObject& panel = canvas.CreateChild("WinnerPanel");
    panel.MakeRect().StretchToParent();
    panel.SetActive(false);
    Fill(Box(panel, "Dim", {0, 0}, {1280, 720}), Color::FromBytes(8, 10, 24, 230));
    GameObject& champion = Box(panel, "ChampionImage", {0, -35}, {600, 100});
    Fill(champion, Color::FromBytes(200, 150, 30));
    Label(champion, "Text", {0, 0}, 56, {600, 100}).SetText("CHAMPION");
    // With both anchors at the top centre, the -35 given above counts from the panel's top edge
    // and not from its middle.
    champion.GetRectTransform()->SetAnchorMin({0.5f, 1});
    champion.GetRectTransform()->SetAnchorMax({0.5f, 1});
    auto& component = panel.AddComponent<WinnerPanel>();
    for (int i = 0; i < 3; ++i) {
        // Spreads the three evenly: i = 0, 1, 2 gives x = -400, 0 and 400.
        GameObject& firework = Box(panel, "Firework" + std::to_string(i), {-400.0f + 400.0f * static_cast<float>(i), 250}, {60, 60});
        Fill(firework, Color::FromBytes(255, 220, 120));
        component.Fireworks.push_back(RefOf(firework));
    }
    for (int i = 0; i < 3; ++i) {
        // The first poster takes the middle, the second the left and the third the right. With
        // centres 360 apart and posters 280 wide, 80 remains between neighbours.
        const float x = i == 0 ? 0.0f : (i == 1 ? -360.0f : 360.0f);
        GameObject& slot = Box(panel, "PosterGroup" + std::to_string(i), {x, -60}, {280, 420});
        GameObject& posterGo = Box(slot, "Poster", {0, 0}, {280, 420});
        auto& poster = BuildPoster(posterGo, {280, 420});
        // Icon, kill count and MVP badge are children of the poster's object, so they move and
        // hide along with it.
        auto& icon = BuildProfileIcon(Box(posterGo, "ProfileIcon", {-100, 170}, {56, 56}), {56, 56});
        engine::Text& kills = Label(posterGo, "KillCount", {0, -170}, 26, {260, 40});
        GameObject& mvp = Box(posterGo, "MVPIcon", {100, 170}, {70, 40});
        Fill(mvp, Color::FromBytes(240, 60, 60));
        Label(mvp, "Text", {0, 0}, 22, {70, 40}).SetText("MVP");
        // Off by default; the reference stored in the group lets the panel switch on the badge
        // where it is due.
        mvp.SetActive(false);
        // The position in PosterGroups follows the loop, so index 0 is the middle poster. Changing
        // the order of the loop would change who stands where.
        component.PosterGroups.push_back({RefOf(poster), RefOf(icon), RefOf(kills), RefOf(mvp)});
    }
    return component;
}

FriendlyMatchResultPanel& BuildFriendlyPanel(GameObject& canvas) {
    GameObject& panel = canvas.CreateChild("FriendlyMatchResultPanel");
    panel.MakeRect().StretchToParent();
    panel.SetActive(false);
    Fill(Box(panel, "Dim", {0, 0}, {1280, 720}), Color::FromBytes(12, 16, 32, 240));
    engine::Text& heading = Label(panel, "MatchTypeText", {0, 300}, 44, {600, 70});
    // The three boards share the same place and size and start hidden, so only the one that fits
    // the match should be switched on; two at once would overlap.
    auto board = [&panel](const std::string& name) -> GameObject& {
        GameObject& go = Box(panel, name, {0, 0}, {1200, 520});
        go.SetActive(false);
        return go;
    };
    GameObject& solo = board("SoloResultBoard");
    GameObject& soloGrid = Box(solo, "SoloResultGridLayout", {0, 0}, {1200, 520});
    GameObject& duo = board("DuoResultBoard");
    GameObject& duoGrid = Box(duo, "DuoResultGridLayout", {0, 0}, {1200, 520});
    GameObject& squad = board("SquadResultBoard");
    GameObject& squadGrid = Box(squad, "SquadResultGridLayout", {0, 0}, {1200, 520});
    engine::Button& exit = ButtonAt(panel, "ExitButton", "Lobby", {0, -310});
    auto& component = panel.AddComponent<FriendlyMatchResultPanel>();
    component.MatchTypeText = RefOf(heading);
    component.SoloResultBoard = RefOf(solo);
    component.SoloResultGridLayout = RefOf(soloGrid);
    component.DuoResultBoard = RefOf(duo);
    component.DuoResultGridLayout = RefOf(duoGrid);
    component.SquadResultBoard = RefOf(squad);
    component.SquadResultGridLayout = RefOf(squadGrid);
    component.ExitButton = RefOf(exit);
    return component;
}

// Builds the canvas, then the three panels, then the controller that refers to them. The panels
// are all inactive at this point, so what appears first is left to the controller.
void BuildResult(engine::Scene) {
    GameObject& canvas = engine::GameObject::Create("ResultCanvas");
    canvas.MakeRect();
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    // 1 scales by height alone: on a 1920 by 1080 screen the factor is 1080 / 720 = 1.5, and a
    // wider screen gains room at the sides without enlarging the widgets.
    scaler.matchWidthOrHeight = 1;
    canvas.AddComponent<engine::GraphicRaycaster>();
    canvas.AddComponent<GraphicRaycasterController>();
    // The order of these calls is the order of the canvas's children, so the later panels are
    // drawn over the earlier ones.
    ResultPanel& result = BuildResultPanel(canvas);
    WinnerPanel& winner = BuildWinnerPanel(canvas);
    FriendlyMatchResultPanel& friendly = BuildFriendlyPanel(canvas);
    auto& controller = canvas.AddComponent<ResultSceneController>();
    controller.WinnerPanelView = RefOf(winner);
    controller.ResultPanelView = RefOf(result);
    controller.FriendlyMatchResultPanelView = RefOf(friendly);
}

}  // namespace

// Has to run after the placeholder was registered, since Unregister can only remove what is
// already there. The mission slot and friendly-match prefabs are registered along with the scene
// because its panels depend on them.
void RegisterResultScene() {
    RegisterMissionSlot();
    RegisterFriendlyMatchResultPrefabs();
    // Replaces the start-up's placeholder of the same name without the warning of a second
    // registration.
    engine::SceneRegistry::Global().Unregister("Result");
    engine::RegisterScene("Result", BuildResult, 60);
}
