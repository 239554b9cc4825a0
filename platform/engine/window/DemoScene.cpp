// The "EngineDemo" scene: the fixed scene of the window tests and of `rakmoor run --window`.
#include "platform/base/Log.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/window/Window.h"

namespace engine::window {

namespace {

// A child of `parent` of `size`, its centre at `at` from the parent's centre.
GameObject& Widget(GameObject& parent, std::string name, Vector2 at, Vector2 size) {
    // The child gets its rect before it is sized and placed, and the reference is handed back so
    // that callers can hang components or further children on it.
    GameObject& go = parent.CreateChild(std::move(name));
    RectTransform& rt = go.MakeRect();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return go;
}

Text& Label(GameObject& go, std::string text, float size, Color color, Text::Anchor anchor) {
    Text& t = go.AddComponent<Text>();
    t.SetText(std::move(text));
    t.SetFontSize(size);
    t.SetColor(color);
    t.SetAlignment(anchor);
    // The words do not take pointer hits, so a press on a caption is left to the graphic behind
    // it, such as the button's image.
    t.SetRaycastTarget(false);
    return t;
}

// A failed load is logged and becomes null instead of stopping the build. Callers must cope with
// null: an Image without a sprite is drawn as a plain coloured rectangle.
std::shared_ptr<Sprite> LoadSprite(Engine& eng, const char* path) {
    try {
        return eng.GetResources().Load<Sprite>(path);
    } catch (const std::exception& e) {
        rk::Log::Error("{}{}", rk::Log::Prefix("EngineDemo", "Build"), e.what());
        return nullptr;
    }
}

void Build() {
    Engine& eng = Engine::Current();
    auto panelSprite = LoadSprite(eng, "UI/DemoPanel.png");
    // The border is written into the sprite object itself, so the panel and the button, which hold
    // the same pointer, are both sliced with 8-pixel edges.
    if (panelSprite) panelSprite->border = {8, 8, 8, 8};
    // Stays null when the load below throws. The click handler tests for that, so the button still
    // counts without its sound.
    std::shared_ptr<AudioClip> click;
    try {
        click = eng.GetResources().Load<AudioClip>("Sound/Click.wav");
    } catch (const std::exception& e) {
        rk::Log::Error("{}{}", rk::Log::Prefix("EngineDemo", "Build"), e.what());
    }
    auto mixer = eng.Audio().Mixer("Demo");
    auto se = mixer->AddGroup("Master/SE");
    mixer->AddGroup("Master/BGM");
    // The names exposed here are the ones the BindGroupGain calls below refer to, so a renamed
    // parameter must be changed in both places.
    mixer->Expose("SEVolume", 0);
    mixer->Expose("BGMVolume", 0);
    mixer->BindGroupGain("Master/SE", "SEVolume");
    mixer->BindGroupGain("Master/BGM", "BGMVolume");

    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    root.AddComponent<Canvas>();
    root.AddComponent<GraphicRaycaster>();

    // A sliced panel with a two-run title.
    GameObject& panel = Widget(root, "Panel", {-170, 20}, {260, 220});
    Image& panelImage = panel.AddComponent<Image>();
    panelImage.SetSprite(panelSprite);
    panelImage.SetType(Image::Type::Sliced);
    panelImage.SetRaycastTarget(false);
    GameObject& title = Widget(panel, "Title", {0, 80}, {240, 36});
    Label(title, "Rakmoor <color=#d03020>engine</color>", 22, Color::FromBytes(20, 30, 60), Text::Anchor::MiddleCenter);

    // Masked scroll content: eight rows in a viewport that shows about three.
    GameObject& view = Widget(panel, "Scroll", {0, -30}, {220, 120});
    Image& viewBg = view.AddComponent<Image>();
    viewBg.SetColor(Color::FromBytes(30, 40, 70));
    view.AddComponent<RectMask>();
    // Eight rows of 40 make 320 units of content in a viewport of 120, which leaves 200 units to
    // scroll.
    GameObject& content = Widget(view, "Content", {0, 0}, {220, 8 * 40});
    RectTransform& crt = *content.GetRectTransform();
    // From here the centred placement made by Widget is replaced: the content hangs from the
    // viewport's top edge and spans its width, so a width delta of 0 means exactly as wide as the
    // viewport.
    crt.SetAnchorMin({0, 1});
    crt.SetAnchorMax({1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 8 * 40});
    crt.SetAnchoredPosition({0, -20});
    for (int i = 0; i < 8; ++i) {
        GameObject& row = content.CreateChild("Row" + std::to_string(i));
        RectTransform& rt = row.MakeRect();
        rt.SetAnchorMin({0, 1});
        rt.SetAnchorMax({1, 1});
        rt.SetPivot({0.5f, 1});
        rt.SetSizeDelta({-16, 34});
        // Rows are 34 high at a pitch of 40, which leaves gaps of 6. Row 0 covers 4 to 38 below
        // the content's top and row 7 covers 284 to 318, just inside the 320.
        rt.SetAnchoredPosition({0, -4.0f - 40.0f * static_cast<float>(i)});
        row.AddComponent<Image>().SetColor(i % 2 ? Color::FromBytes(90, 140, 200) : Color::FromBytes(60, 170, 120));
        GameObject& label = Widget(row, "Label", {0, 0}, {180, 30});
        // Captions count from 1 while object names count from 0, so the object "Row0" shows "Row
        // 1".
        Label(label, "Row " + std::to_string(i + 1), 16, Color::White(), Text::Anchor::MiddleLeft);
    }
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.content = Ref<RectTransform>(&crt);
    scroll.horizontal = false;

    // A labelled button off the vertical centre that plays the click.
    GameObject& button = Widget(root, "Button", {150, -60}, {180, 56});
    Image& buttonImage = button.AddComponent<Image>();
    buttonImage.SetSprite(panelSprite);
    buttonImage.SetType(Image::Type::Sliced);
    buttonImage.SetColor(Color::FromBytes(255, 220, 160));
    Button& b = button.AddComponent<Button>();
    AudioSource& source = button.AddComponent<AudioSource>();
    source.outputAudioMixerGroup = se;
    GameObject& buttonLabel = Widget(button, "Label", {0, 0}, {170, 50});
    Text& caption = Label(buttonLabel, "Click me", 20, Color::FromBytes(40, 20, 10), Text::Anchor::MiddleCenter);
    Ref<Text> captionRef(&caption);
    Ref<AudioSource> sourceRef(&source);
    // The count lives on the heap because the handler's captures are const inside it; copies of
    // the handler also share the one count.
    auto clicks = std::make_shared<int>(0);
    b.onClick.Subscribe([captionRef, sourceRef, click, clicks] {
        ++*clicks;
        if (captionRef) captionRef->SetText("Clicked " + std::to_string(*clicks));
        if (sourceRef && click) sourceRef->PlayOneShot(click);
    });

    // An input field below the button.
    GameObject& field = Widget(root, "Input", {150, 60}, {220, 40});
    field.AddComponent<Image>().SetColor(Color::FromBytes(235, 235, 240));
    InputField& input = field.AddComponent<InputField>();
    GameObject& fieldText = Widget(field, "Text", {0, 0}, {208, 36});
    // The field shows its text through this component, and the drawing code finds the caret's
    // place by it. The 208 by 36 box leaves 6 units free at each side of the 220 by 40 field and 2
    // above and below.
    input.textComponent = Ref<Text>(&Label(fieldText, "", 18, Color::FromBytes(20, 20, 20), Text::Anchor::MiddleLeft));
}

}  // namespace

void RegisterEngineDemoScene() { RegisterScene("EngineDemo", [](Scene) { Build(); }); }

}  // namespace engine::window
