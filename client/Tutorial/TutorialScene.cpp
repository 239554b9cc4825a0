// The tutorial HUD, built in code into the match scene of the "Tutorial" map (the scene
// "Scenes/Tutorial"): the controller over the HUD canvas's controls, three progress indicators,
// the finger hints, the dimmed overlay, the arrow, the announcer's bubble and a skip button.
#include "client/Tutorial/TutorialScene.h"

#include "client/Game/GameScenes.h"
#include "client/Game/UI/HealKitButton.h"
#include "client/Game/UI/LocalInput.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Tutorial/TutorialController.h"
#include "client/Tutorial/TutorialPresentation.h"
#include "client/Tutorial/TutorialViews.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UIBuild.h"
#include "tables/MatchTables.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using Step = Sim::TutorialStep;
using FingerType = TutorialController::Finger::FingerType;

using engine::uibuild::Box;

// Fills are decoration, so they take no raycasts and leave the controls below them reachable. The
// image is returned for callers that need it otherwise, as the skip button does.
engine::Image& Fill(GameObject& go, Color color) {
    auto& image = engine::uibuild::AddFill(go);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

using engine::uibuild::Label;

template <typename T>
engine::Ref<T> RefOf(T* t) {
    return engine::Ref<T>(t);
}

// A missing stick gives an empty reference rather than a crash, so the button lists of the
// controller can hold empty entries.
engine::Ref<engine::GameObject> OwnerOf(const engine::Ref<Thumbstick>& stick) {
    return stick ? engine::Ref<engine::GameObject>(&stick->GetGameObject()) : engine::Ref<engine::GameObject>();
}

}  // namespace

// Everything is built under one "TutorialHud" object below canvasRoot. The input is looked up
// first, inactive objects included, so without it nothing has been created when null is returned.
TutorialController* BuildTutorialHud(GameObject& canvasRoot) {
    LocalInput* input = canvasRoot.GetComponentInChildren<LocalInput>(true);
    if (input == nullptr) return nullptr;
    GameObject& hud = Box(canvasRoot, "TutorialHud", {0, 0}, {1280, 720});
    GameObject& overlay = Box(hud, "DimmedBackground", {-320, 0}, {640, 720});
    Fill(overlay, Color::FromBytes(0, 0, 0, 140));
    overlay.SetActive(false);
    GameObject& arrow = Box(hud, "ArrowObject", {-330, -200}, {60, 60});
    Fill(arrow, Color::FromBytes(250, 220, 60));
    arrow.SetActive(false);

    // The component is added before its fields are set, so code that runs inside AddComponent sees
    // them empty. They are complete when this function returns.
    auto& controller = hud.AddComponent<TutorialController>();
    controller.LocalInput = RefOf(input);
    controller.DimmedBackground = RefOf(overlay.GetRectTransform());
    controller.ArrowObject = RefOf(&arrow);
    controller.MoveButtons = {OwnerOf(input->MoveThumbstick)};
    controller.PilotSkillButtons = {OwnerOf(input->PilotSkill1_Thumbstick), OwnerOf(input->PilotSkill2_Thumbstick)};
    controller.RobotSkillButtons = {OwnerOf(input->RobotSkill1_Thumbstick), OwnerOf(input->RobotSkill2_Thumbstick)};
    // Missing buttons are left out instead of stored empty, so an index in this list is not a
    // skill number: with only the second button present, it sits at index 0.
    for (const auto& button : {input->Skill1LevelUpButton, input->Skill2LevelUpButton})
        if (button) controller.PilotSkillPowerUpButtons.push_back(RefOf(&button->GetGameObject()));
    if (input->HealKitButton) controller.HealKitButton = RefOf(&input->HealKitButton->GetGameObject());
    // The HUD groups: the input object's children that are not the controls above.
    for (std::size_t c = 0; c < input->GetTransform().ChildCount(); ++c) {
        GameObject& go = input->GetTransform().GetChild(c)->GetGameObject();
        bool control = false;
        // Compares by object identity, so the four lists and HealKitButton must be filled before
        // this loop. Only direct children are looked at: a child that merely contains a control
        // counts as a HUD group.
        for (const auto* list : {&controller.MoveButtons, &controller.PilotSkillButtons, &controller.RobotSkillButtons, &controller.PilotSkillPowerUpButtons})
            for (const auto& o : *list) control = control || o.Get() == &go;
        if (controller.HealKitButton.Get() == &go) control = true;
        if (!control) controller.LocalInputChildren.push_back(RefOf(&go));
    }

    GameObject& indicators = Box(hud, "TutorialProgressIndicatorParent", {0, 300}, {600, 80});
    controller.TutorialProgressIndicatorParent = RefOf(&indicators);
    const std::pair<Step, const char*> steps[] = {{Step::Move, "Move"}, {Step::PowerUp, "Power up"}, {Step::KillMobNPC, "Defeat"}};
    // Centres run -200, 0, 200. With boxes 60 wide that leaves 140 between neighbours, and the
    // captions, 160 wide, still stay 40 apart.
    float x = -200;
    for (const auto& [step, caption] : steps) {
        GameObject& go = Box(indicators, std::string("Indicator") + caption, {x, 0}, {60, 60});
        TutorialController::TutorialProgressIndicator indicator;
        indicator.CorrespondingStep = step;
        indicator.Image = RefOf(&Fill(go, Color::White()));
        indicator.Text = RefOf(&Label(go, "Text", {0, -45}, 20, {160, 30}));
        indicator.Text->SetText(caption);
        GameObject& bubble = Box(go, "SpeechBubble", {0, 60}, {160, 40});
        Fill(bubble, Color::FromBytes(255, 255, 255, 220));
        indicator.AssignedSpeechBubble = RefOf(&bubble);
        // The list keeps a copy of the local indicator, so all its references have to be set
        // before this line.
        controller.TutorialProgressIndicators.push_back(indicator);
        x += 200;
    }
    // Objects are named after the number of their type, which keeps the names distinct for the
    // five types below.
    auto finger = [&hud, &controller](FingerType type, const engine::Ref<Thumbstick>& near, Vector2 fallback) {
        GameObject& go = Box(hud, "Finger" + std::to_string(static_cast<int>(type)), fallback, {48, 64});
        (void)near;
        Fill(go, Color::FromBytes(255, 230, 200));
        // GetComponent finds the image that Fill has just added, so the two lines cannot change
        // places.
        controller.Fingers.push_back({type, RefOf(go.GetComponent<engine::Image>()), {}});
    };
    finger(FingerType::Move, input->MoveThumbstick, {-310, -150});
    finger(FingerType::PilotSkill2LvUp, input->PilotSkill2_Thumbstick, {380, -80});
    finger(FingerType::PilotSkill2, input->PilotSkill2_Thumbstick, {420, -180});
    finger(FingerType::PilotSkill1, input->PilotSkill1_Thumbstick, {300, -230});
    finger(FingerType::RobotSkill1, input->RobotSkill1_Thumbstick, {520, -260});

    // The hint over the first skill-point item (placed by the controller each frame).
    engine::Text& itemGuide = Label(hud, "ItemGuideText", {0, 0}, 22, {220, 36});
    itemGuide.SetText("Walk here to pick it up");
    // Hidden until the controller finds an item to point at; the offset 0, 0 given above is only a
    // starting value.
    itemGuide.GetGameObject().SetActive(false);
    controller.ItemGuideText = RefOf(&itemGuide);

    GameObject& announcerGo = Box(hud, "AnnouncerTalk", {-420, 200}, {360, 100});
    // The component sits on the parent of the bubble. SetTalk and OnUpdate switch only the bubble,
    // so hiding the text leaves the announcer itself active and able to show the next one.
    auto& announcer = announcerGo.AddComponent<AnnouncerTalk>();
    GameObject& bubble = Box(announcerGo, "SpeechBubble", {0, 0}, {360, 100});
    Fill(bubble, Color::FromBytes(255, 255, 255, 230));
    announcer.SpeechBubble = RefOf(&bubble);
    announcer.Text = RefOf(&Label(bubble, "Text", {0, 0}, 22, {340, 90}));
    announcer.Text->SetColor(Color::Black());
    bubble.SetActive(false);

    GameObject& skip = Box(hud, "SkipButton", {560, 320}, {140, 50});
    // Fill has turned raycasts off, but a button needs its image to receive the pointer, so they
    // are turned on again here.
    Fill(skip, Color::FromBytes(60, 60, 80)).SetRaycastTarget(true);
    auto& skipButton = skip.AddComponent<engine::Button>();
    Label(skip, "Text", {0, 0}, 22, {140, 50}).SetText("Skip");
    // The listener keeps a plain pointer. The controller sits on hud and the button below it, so
    // destroying the HUD takes both away together.
    TutorialController* controllerPtr = &controller;
    DravoUIExtensions::SetListener(skipButton.onClick, [controllerPtr] { controllerPtr->OnClickSkipButton(); });
    return &controller;
}

namespace {

// Builds the tutorial HUD once the scene's HUD canvas exists (the canvas is made by another hook
// of the same scene build, so it is looked up on the first frame).
class TutorialHudMaker final : public engine::Component {
protected:
    // Looks again every frame until a LocalInput turns up, inactive ones included, then climbs to
    // the topmost parent so that the HUD lands on the canvas and not inside the input object. The
    // body returns in its first pass, so several inputs still give one HUD.
    void OnUpdate() override {
        if (done_) return;
        for (LocalInput* input : engine::Engine::Current().FindObjectsOfType<LocalInput>(true)) {
            engine::Transform* root = &input->GetTransform();
            while (root->Parent() != nullptr) root = root->Parent();
            BuildTutorialHud(root->GetGameObject());
            done_ = true;
            return;
        }
    }

private:
    // Stays true after the build: the component remains on the scene root, and its later updates
    // end at the first check.
    bool done_ = false;
};

}  // namespace

// The prefabs are registered at once, the HUD only when a match scene is built.
// RegisterTutorialViews tolerates repeated calls through its own guard, while this function and
// RegisterTutorialPresentation have none.
void RegisterTutorialScene() {
    RegisterTutorialPresentation();
    RegisterTutorialViews();
    AddGameSceneHook([](GameSceneContext& scene) {
        // The hook runs for match scenes of other maps too, so the scene name is what keeps the
        // tutorial HUD out of them.
        if (scene.Map.SceneName == "Tutorial") scene.Root.AddComponent<TutorialHudMaker>();
    });
}
