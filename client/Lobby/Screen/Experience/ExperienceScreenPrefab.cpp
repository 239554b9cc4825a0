// The trial page, read top-down: the page frame (background, title, back button) and the skin
// mode's title; the two model views side by side in the middle; the pilot's information block on
// the left and the robot's on the right, each with its name, picture, change and skin buttons
// and its three skill buttons; the start button below; the skill detail panel over the middle.
// The skin choice panel is the skin panel's own prefab, placed below the models when the page is
// first created.
#include <string>

#include "client/Common/ModelRenderer.h"
#include "client/Lobby/LobbyPageFrame.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/Popup/UnitSelectPopup/UnitSelectPopup.h"
#include "client/Lobby/Screen/Experience/ExperienceScreen.h"
#include "client/System/Strings.h"
#include "platform/engine/Camera.h"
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

constexpr int kModelLayer = 9;

engine::Button& CaptionButton(GameObject& parent, const std::string& name, const std::string& key, Vector2 at, Vector2 size, Color color,
                              float fontSize = 22) {
    GameObject& go = Box(parent, name, at, size);
    auto& fill = Fill(go, color);
    auto& button = go.AddComponent<engine::Button>();
    button.targetGraphic = engine::Ref<engine::Graphic>(&fill);
    Label(go, "Text", {0, 0}, fontSize, size).SetText(Strings::Get(key));
    return button;
}

ModelRenderer& ModelView(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject& view = Box(parent, name, at, size);
    auto& renderer = view.AddComponent<ModelRenderer>();
    renderer.isRotatable = false;
    renderer.normalImage = &Box(view, "Normal", {0, 0}, size).AddComponent<engine::RawImage>();
    renderer.additiveImage = &Box(view, "Additive", {0, 0}, size).AddComponent<engine::RawImage>();
    GameObject& camGo = view.CreateChild("Camera");
    // The lobby models are flat stand-ins: an orthographic view from the front.
    camGo.GetTransform().SetLocalPosition({0, 1.6f, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 3.4f;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    cam.backgroundColor = Color::Clear();
    cam.cullingMask = 1u << kModelLayer;
    renderer.renderCamera = &cam;
    return renderer;
}

// A unit's block: the name on top, the skin picture, the change and skin buttons, then the row
// of skill buttons (icon as the toggle's picture, the name in the child "SkillName").
UnitInfo& InfoBlock(GameObject& parent, const std::string& name, Vector2 at, std::int32_t unitType) {
    GameObject& root = Box(parent, name, at, {270, 440});
    Fill(root, Color::FromBytes(16, 24, 40, 210)).SetRaycastTarget(false);
    auto& info = root.AddComponent<UnitInfo>();
    info.unitType = unitType;
    Label(root, "Kind", {0, 196}, 18, {250, 28}).SetText(Strings::Get(unitType == 2 ? "UI_UnitSelect_Robot" : "UI_UnitSelect_Pilot"));
    info.UnitName = RefOf(Label(root, "UnitName", {0, 164}, 28, {260, 40}));
    GameObject& frame = Box(root, "ThumbnailFrame", {0, 70}, {130, 130});
    Fill(frame, Color::FromBytes(40, 52, 80)).SetRaycastTarget(false);
    auto& thumb = Picture(frame, "UnitThumbnail", {0, 0}, {120, 120});
    thumb.SetPreserveAspect(true);
    info.UnitThumbnail = RefOf(thumb);
    info.UnitChangeButton = RefOf(CaptionButton(root, "UnitChangeButton", "ExperienceMode_Change", {-60, -30}, {120, 48},
                                                Color::FromBytes(44, 92, 160), 20));
    info.button_skinButton = RefOf(CaptionButton(root, "SkinButton", "ExperienceMode_Skin", {66, -30}, {108, 48},
                                                 Color::FromBytes(120, 70, 150), 20));
    GameObject& skills = Box(root, "SkillButtons", {0, -140}, {260, 110});
    const char* names[3] = {"Passive", "Skill1", "Skill2"};
    for (int i = 0; i < 3; ++i) {
        GameObject& t = Box(skills, std::string(names[i]) + "Button", {-86.0f + 86.0f * static_cast<float>(i), 0}, {84, 104});
        Fill(Box(t, "Back", {0, 0}, {84, 104}), Color::FromBytes(30, 40, 62)).SetRaycastTarget(false);
        auto& icon = Picture(t, "Icon", {0, 14}, {60, 60});
        icon.SetPreserveAspect(true);
        auto& toggle = t.AddComponent<engine::Toggle>();
        toggle.targetGraphic = engine::Ref<engine::Graphic>(&icon);
        auto& on = Fill(Box(t, "On", {0, -49}, {84, 6}), Color::FromBytes(80, 220, 255));
        on.SetRaycastTarget(false);
        toggle.graphic = engine::Ref<engine::Graphic>(&on);
        Label(t, "SkillName", {0, -32}, 13, {84, 26});
        info.skillIconToggles.push_back(RefOf(t));
    }
    return info;
}

void BuildScreen(GameObject& root) {
    BuildLobbyPageFrame(root, Color::FromBytes(22, 30, 50), Strings::Get("ExperienceMode_Title"));
    auto& screen = root.AddComponent<ExperienceScreen>();
    if (GameObject* title = root.Find("Title")) screen.Title_Normal = RefOf(*title);
    if (GameObject* back = root.Find("ScreenBackButton")) screen.BackButton = engine::Ref<engine::Button>(back->GetComponent<engine::Button>());
    engine::Text& skinTitle = Label(root, "Title_Skin", {0, 250}, 43, {800, 67});
    skinTitle.SetText(Strings::Get("ExperienceMode_Title_Skin"));
    skinTitle.GetGameObject().SetActive(false);
    screen.Title_Skin = RefOf(skinTitle.GetGameObject());
    // The one selected skill button of both blocks.
    GameObject& group = Box(root, "SkillButtonGroup", {0, 0}, {0, 0});
    auto& skillGroup = group.AddComponent<RadioButtonGroup>();
    skillGroup.autoRegisterChildTogglesAtStart = false;  // the blocks register their buttons
    skillGroup.allowSwitchOff = true;
    screen.SkillButtonGroup = RefOf(skillGroup);

    GameObject& models = Box(root, "UnitImageGroup", {0, 50}, {620, 320});
    Fill(Box(models, "Floor", {0, -140}, {600, 36}), Color::FromBytes(40, 56, 88)).SetRaycastTarget(false);
    screen.PilotModelRenderer = RefOf(ModelView(models, "PilotModelRenderer", {-155, 0}, {300, 320}));
    screen.RobotModelRenderer = RefOf(ModelView(models, "RobotModelRenderer", {155, 0}, {300, 320}));
    screen.UnitImageGroup = RefOf(models);

    screen.UnitInfos_pilot = RefOf(InfoBlock(root, "UnitInfos_pilot", {-480, -20}, 1));
    screen.UnitInfos_robot = RefOf(InfoBlock(root, "UnitInfos_robot", {480, -20}, 2));
    screen.ExperienceStartButton = RefOf(CaptionButton(root, "ExperienceStartButton", "ExperienceMode_Start", {0, -290}, {260, 64},
                                                       Color::FromBytes(242, 178, 40), 26));
    screen.SkillInfo = RefOf(BuildSkillInfoPanel(root, {0, 20}));
}

}  // namespace

void RegisterExperienceScreen() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterUnitSelectPopup();
    RegisterUnitSelectPopupSkinPanel();
    engine::RegisterPrefab(ExperienceScreen::ResourcePath, BuildScreen);
    LobbyPages::RegisterScreen<ExperienceScreen>();
}
