// The scenes of the road, built in code: each builder composes its named children in order and
// wires the controller once at the end.
#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/Scene/Lifecycle/BootScenes.h"
#include "client/Scene/Lifecycle/PlaceholderScenes.h"
#include "client/Scene/Lifecycle/RejoinSceneController.h"
#include "client/Scene/Lifecycle/RestartSceneController.h"
#include "client/Scene/Lifecycle/SceneBridgeMatchBackground.h"
#include "client/Scene/Lifecycle/SetNameSceneController.h"
#include "client/Scene/Lifecycle/StartupRoad.h"
#include "client/Scene/Lifecycle/TitleSequence.h"
#include "client/Scene/SceneBridge.h"
#include "client/Scene/TitleSceneController.h"
#include "client/System/Managers/AudioOutputHandler.h"
#include "client/System/Popup/CDNUpdatePopup.h"
#include "client/System/Popup/PopupManager.h"
#include "client/System/Popup/UIArt.h"
#include "client/System/Utilities/AtlasManager.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

namespace {

// Every scene of the road is laid out for the reference size of the screens and the HUD
// (1280 x 720, scaled to the window's height), so it fits any window of that shape or wider.
engine::GameObject& Canvas(const std::string& name) {
    engine::GameObject& root = engine::GameObject::Create(name);
    root.MakeRect();
    root.AddComponent<engine::Canvas>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = uiart::ReferenceResolution;
    // Matches the height alone: in a window 1080 high the scale is 1.5 and the canvas stays 720
    // units tall, while a wider window only adds units at the sides.
    scaler.matchWidthOrHeight = 1;
    // The raycaster lets the canvas's buttons and fields receive pointer input.
    root.AddComponent<engine::GraphicRaycaster>();
    root.AddComponent<GraphicRaycasterController>();
    return root;
}

// Fills the whole parent with one colour. It is an ordinary child, so its place among its siblings
// decides what it covers: backgrounds are created first, and a panel created later lies over the
// earlier children.
engine::Image& Panel(engine::GameObject& parent, const std::string& name, engine::Color color) {
    engine::GameObject& go = parent.CreateChild(name);
    go.MakeRect().StretchToParent();
    auto& image = uiart::Picture(go, uiart::White);
    image.SetColor(color);
    return image;
}

// The box is 900 x 60 units whatever the font size, and the text is centred in it, so a change of
// size keeps the text centred on the same point.
engine::Text& Label(engine::GameObject& parent, const std::string& name, engine::Vector2 at, float size = 28) {
    engine::GameObject& go = parent.CreateChild(name);
    auto& rect = go.MakeRect();
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta({900, 60});
    auto& text = go.AddComponent<engine::Text>();
    text.SetFontSize(size);
    text.SetAlignment(engine::Text::Anchor::MiddleCenter);
    // A label lying over a button or field must not catch the pointer input meant for it.
    text.SetRaycastTarget(false);
    return text;
}

engine::Button& ButtonAt(engine::GameObject& parent, const std::string& name, const std::string& caption, engine::Vector2 at) {
    engine::GameObject& go = parent.CreateChild(name);
    auto& rect = go.MakeRect();
    rect.SetAnchoredPosition(at);
    rect.SetSizeDelta({320, 80});
    engine::Ref<engine::Text> label;
    // TextButton fills label through its reference parameter, so the font size and caption can
    // only be set after this call.
    auto& button = uiart::TextButton(go, uiart::ConfirmButton, label);
    label->SetFontSize(30);
    label->SetText(caption);
    return button;
}

// Both logo labels stand at the centre and would overlap; they rely on the controller showing one
// at a time. Its ShowLogos gets them through the two references set below, and a null one is
// simply skipped.
void BuildCI(engine::Scene) {
    engine::GameObject& canvas = Canvas("CICanvas");
    Panel(canvas, "Background", engine::Color::Black());
    engine::Text& ci = Label(canvas, "CI", {0, 0}, 64);
    ci.SetText("RAKMOOR");
    engine::Text& tolvand = Label(canvas, "TolvandCI", {0, 0}, 48);
    tolvand.SetText("Tolvand");
    auto& controller = canvas.AddComponent<CISceneController>();
    controller.CI = engine::Ref<engine::GameObject>(&ci.GetGameObject());
    controller.TolvandCI = engine::Ref<engine::GameObject>(&tolvand.GetGameObject());
}

void BuildTitle(engine::Scene) {
    engine::GameObject& canvas = Canvas("TitleCanvas");
    Panel(canvas, "Background", engine::Color::FromBytes(18, 24, 38));
    Label(canvas, "Logo", {0, 120}, 72).SetText("RAKMOOR");
    // Both texts are created empty here and reach the controller as references, so whatever they
    // show has to come from there.
    engine::Text& version = Label(canvas, "VersionDataText", {0, -300}, 20);
    engine::Text& description = Label(canvas, "DescriptionText", {0, -180}, 26);
    engine::GameObject& gauge = canvas.CreateChild("LoadingGauge");
    gauge.MakeRect().SetSizeDelta({800, 24});
    // MakeRect has already put the RectTransform on the gauge, so this lookup finds it and the
    // pointer needs no check.
    gauge.GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, -230});
    uiart::Picture(gauge, uiart::White).SetColor(engine::Color::FromBytes(60, 60, 60));
    auto& slider = gauge.AddComponent<engine::Slider>();
    auto& controller = canvas.AddComponent<TitleSceneController>();
    controller.VersionDataText = engine::Ref<engine::Text>(&version);
    controller.DescriptionText = engine::Ref<engine::Text>(&description);
    controller.LoadingGauge = engine::Ref<engine::Slider>(&slider);
}

void BuildIntro(engine::Scene) {
    engine::GameObject& canvas = Canvas("IntroCanvas");
    Panel(canvas, "Background", engine::Color::Black());
    engine::GameObject& story = canvas.CreateChild("Story");
    story.MakeRect().StretchToParent();
    // The animator sits on "Story" and not on the canvas; the caption is a child of that object,
    // while the skip message and button stay outside it.
    auto& animator = story.AddComponent<engine::Animator>();
    Label(story, "Caption", {0, 0}, 36).SetText("...");
    engine::Text& skipMessage = Label(canvas, "SkipMessage", {0, -300}, 22);
    skipMessage.SetText("Tap to continue");
    // The position given here does not last: the block below moves the button to the corner and
    // changes its size.
    engine::Button& skip = ButtonAt(canvas, "SkipButton", "Skip", {0, 0});
    {
        // In the top right corner, clear of the edges.
        engine::RectTransform& rt = *skip.GetGameObject().GetComponent<engine::RectTransform>();
        // Anchors and pivot all at (1, 1) measure the offset from the parent's top right corner to
        // the button's own. On a 1280 x 720 canvas it spans x from 1028 to 1248 and lies 32 to 104
        // units below the top edge, and it keeps that margin in a wider window.
        rt.SetAnchorMin({1, 1});
        rt.SetAnchorMax({1, 1});
        rt.SetPivot({1, 1});
        rt.SetSizeDelta({220, 72});
        rt.SetAnchoredPosition({-32, -32});
    }
    auto& controller = canvas.AddComponent<IntroSceneController>();
    controller.StoryAnimator = engine::Ref<engine::Animator>(&animator);
    controller.SkipMessage = engine::Ref<engine::GameObject>(&skipMessage.GetGameObject());
    controller.SkipButton = engine::Ref<engine::Button>(&skip);
    // State names passed to the animator's Play, in the order shown. With the controller's default
    // times, three panels left alone take 15 s and the closing wait 2 s more; tapping each as
    // early as allowed brings the panels down to about 6 s.
    controller.AnimationScenes = {"Intro_01", "Intro_02", "Intro_03"};
    // One entry per panel by index, null for no sound; a panel added above wants its entry at the
    // same index here.
    controller.Sfxs = {nullptr, nullptr, nullptr};
}

void BuildSetName(engine::Scene) {
    engine::GameObject& canvas = Canvas("SetNameCanvas");
    Panel(canvas, "Background", engine::Color::FromBytes(18, 24, 38));
    // Each bubble is an object of its own with its text as a child, so that a whole bubble can be
    // switched through a single reference. Both texts stand at the same place.
    engine::GameObject& bubble0 = canvas.CreateChild("SpeechBubble0");
    bubble0.MakeRect();
    Label(bubble0, "Text", {0, 250}).SetText("Who are you?");
    engine::GameObject& bubble1 = canvas.CreateChild("SpeechBubble1");
    bubble1.MakeRect();
    engine::Text& username = Label(bubble1, "UsernameText", {0, 250});
    // Created after the bubbles and before the form, so the half-transparent black lies over the
    // bubbles and leaves the form above it at full brightness.
    engine::Image& dim = Panel(canvas, "Dim", engine::Color{0, 0, 0, 0.5f});
    engine::GameObject& form = canvas.CreateChild("Form");
    form.MakeRect();
    engine::GameObject& field = form.CreateChild("UsernameInputField");
    field.MakeRect().SetSizeDelta({600, 70});
    uiart::Picture(field, uiart::White);
    auto& input = field.AddComponent<engine::InputField>();
    // The filter goes on the same object as the input field it belongs to; the constructor
    // argument picks the rules for names.
    auto& filter = field.AddComponent<Jeml_InputFieldFilter>(Jeml_InputFieldFilter::FilterType::Name);
    engine::Button& confirm = ButtonAt(form, "UsernameConfirmButton", "OK", {0, -120});
    filter.UseConfirmButton = false;
    engine::GameObject& spinner = canvas.CreateChild("LoadingIndicator");
    spinner.MakeRect();
    auto& indicator = spinner.AddComponent<LoadingIndicator>();
    auto& controller = canvas.AddComponent<SetNameSceneController>();
    controller.Form = engine::Ref<engine::GameObject>(&form);
    controller.Dim = engine::Ref<engine::GameObject>(&dim.GetGameObject());
    // The order matters to code that goes by index: 0 is the question, 1 the bubble that holds
    // UsernameText.
    controller.SpeechBubbles = {engine::Ref<engine::GameObject>(&bubble0), engine::Ref<engine::GameObject>(&bubble1)};
    controller.UsernameText = engine::Ref<engine::Text>(&username);
    controller.UsernameInputField = engine::Ref<engine::InputField>(&input);
    controller.UsernameInputFieldFilter = engine::Ref<Jeml_InputFieldFilter>(&filter);
    controller.UsernameConfirmButton = engine::Ref<engine::Button>(&confirm);
    controller.LoadingIndicator = engine::Ref<::LoadingIndicator>(&indicator);
}

void BuildRejoin(engine::Scene) {
    engine::GameObject& canvas = Canvas("RejoinCanvas");
    // White as a tint leaves a picture's own colours unchanged, so the controller can put a sprite
    // on this image through its reference.
    engine::Image& background = Panel(canvas, "Background", engine::Color::White());
    auto& controller = canvas.AddComponent<RejoinSceneController>();
    controller.Background = engine::Ref<engine::Image>(&background);
}

// Nothing is wired here: the scene is a black screen, and its controller gets no references from
// the builder.
void BuildRestart(engine::Scene) {
    engine::GameObject& canvas = Canvas("RestartCanvas");
    Panel(canvas, "Background", engine::Color::Black());
    canvas.AddComponent<RestartSceneController>();
}

void BuildLobby(engine::Scene) {
    engine::GameObject& canvas = Canvas("LobbyCanvas");
    Panel(canvas, "Background", engine::Color::FromBytes(24, 40, 56));
    Label(canvas, "Title", {0, 260}, 48).SetText("Lobby");
    // The name and state lines start empty, unlike the fixed title above them; the controller
    // holds the references for filling them.
    engine::Text& name = Label(canvas, "NameText", {0, 180}, 32);
    engine::Text& state = Label(canvas, "StateText", {0, 120}, 22);
    engine::Button& find = ButtonAt(canvas, "FindMatchButton", "Find match", {0, 0});
    engine::Button& practice = ButtonAt(canvas, "PracticeButton", "Practice", {0, -110});
    auto& controller = canvas.AddComponent<LobbyPlaceholderController>();
    controller.NameText = engine::Ref<engine::Text>(&name);
    controller.StateText = engine::Ref<engine::Text>(&state);
    controller.FindMatchButton = engine::Ref<engine::Button>(&find);
    controller.PracticeButton = engine::Ref<engine::Button>(&practice);
}

void BuildResult(engine::Scene) {
    engine::GameObject& canvas = Canvas("ResultCanvas");
    Panel(canvas, "Background", engine::Color::FromBytes(30, 30, 30));
    Label(canvas, "Title", {0, 250}, 48).SetText("Result");
    // Only the heading is fixed text; this line stays empty until something writes to it through
    // ResultText.
    engine::Text& result = Label(canvas, "ResultText", {0, 100}, 28);
    engine::Button& ok = ButtonAt(canvas, "OkButton", "OK", {0, -150});
    auto& controller = canvas.AddComponent<ResultPlaceholderController>();
    controller.ResultText = engine::Ref<engine::Text>(&result);
    controller.OkButton = engine::Ref<engine::Button>(&ok);
}

}  // namespace

void RegisterLifecycleScenes() {
    // A static hook of the bridge class, set here and not by a builder, so it is in place
    // whichever scene is loaded first.
    SceneBridge::MatchBackgroundBuilder = BuildSceneBridgeMatchBackground;
    InstallTitleSequence();
    // The names are the keys that LoadScene looks up: the boot controller loads "Title" by this
    // exact string, so renaming a scene means changing its callers too. The builders run when a
    // scene is loaded, not here.
    engine::RegisterScene("CI", BuildCI, 60);
    engine::RegisterScene("Title", BuildTitle, 60);
    engine::RegisterScene("Intro", BuildIntro, 60);
    engine::RegisterScene("SetName", BuildSetName, 60);
    engine::RegisterScene("Rejoin", BuildRejoin, 60);
    engine::RegisterScene("Restart", BuildRestart, 60);
    engine::RegisterScene("Lobby", BuildLobby, 60);
    engine::RegisterScene("Result", BuildResult, 60);
}

void RegisterClientPrefabsAndScenes() {
    // The initialiser of a function-local static runs once, so tests and the client may call this
    // repeatedly without registering twice. If a step throws, the static stays uninitialised and
    // the next call starts again from the first step.
    static const bool registered = [] {
        RegisterRakmoorsCore();
        RegisterSound();
        RegisterPopup();
        RegisterCDNUpdatePopup();
        RegisterScreenTransitions();
        RegisterSceneBridge();
        RegisterSystemUtilities();
        RegisterDebugHelper();
        RegisterLifecycleScenes();
        return true;
    }();
    (void)registered;
}
