/*
 * Registers a scene that builds a canvas of sample widgets entirely in code. Build makes the root
 * canvas and hands it to one builder per widget, which places a box, adds components and wires
 * their references. Several builders switch their object off while assembling it and on at the
 * end, so that its start-up hooks find the references in place. Calls that need a started widget
 * go through AfterStart and hold engine references, which read as null if the scene has gone by
 * then. Sibling order decides what covers what, so the order of the builder calls matters.
 */
#include "client/RakmoorsContentUI/WidgetGallery.h"

#include <cmath>

#include "client/Common/ModelRenderer.h"
#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsContentUI/Bubbles.h"
#include "client/RakmoorsContentUI/RewardParticles.h"
#include "client/RakmoorsCore/RakmoorsCore.h"
#include "client/RakmoorsCore/Sound/SoundManager.h"
#include "client/UI/DravoUIExpansion/LayoutWidgets.h"
#include "client/UI/DravoUIExpansion/OptionMenus.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/SceneManager.h"
#include "platform/image/ImageCodec.h"
#include "platform/tween/Tween.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Runs once the scene's objects have started (in the first frame's updates).
void AfterStart(std::function<void()> action) { tween::Manager::Global().DelayedCall(0.0f, std::move(action)); }

GameObject& Box(GameObject& parent, const std::string& name, Vector2 at, Vector2 size) {
    GameObject& go = parent.CreateChild(name);
    engine::RectTransform& rt = go.MakeRect();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(at);
    return go;
}

engine::Image& Fill(GameObject& go, Color c) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetColor(c);
    return image;
}

engine::Text& Label(GameObject& go, const std::string& text, float size, Color c,
                    engine::Text::Anchor anchor = engine::Text::Anchor::MiddleCenter) {
    auto& t = go.AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(size);
    t.SetColor(c);
    t.SetAlignment(anchor);
    // Labels lie on top of buttons and tabs; as raycast targets they would catch the pointer
    // events meant for those.
    t.SetRaycastTarget(false);
    return t;
}

// A disc of `size` pixels in one colour, with a darker ring when `ring` is set.
std::shared_ptr<engine::Sprite> Disc(const std::string& name, int size, Color c, bool ring = false) {
    engine::Texture2D t(size, size);
    const float r = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Adding 0.5 measures from the pixel's centre, which keeps the disc symmetric: at size
            // 64 the first and last columns both lie 31.5 from the middle.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
            // Alpha fades over the last pixel of the radius for a smooth edge: with r = 32, a
            // distance of 31.4 gives 0.6, and anything past 32 gives 0.
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            // The ring is the outer quarter of the radius, from 24 to 32 pixels on a 64-pixel
            // disc, at 60 percent brightness.
            const float shade = ring && d > r * 0.75f ? 0.6f : 1.0f;
            std::uint8_t* p = t.At(x, y);
            // Colour channels have to lie within 0 to 1, since a larger product would not fit the
            // byte.
            p[0] = static_cast<std::uint8_t>(c.r * shade * 255);
            p[1] = static_cast<std::uint8_t>(c.g * shade * 255);
            p[2] = static_cast<std::uint8_t>(c.b * shade * 255);
            p[3] = static_cast<std::uint8_t>(a * 255);
        }
    return image::MakeSprite(t, name);
}

// An emoticon face: a yellow disc whose mouth opens with `frame`.
std::shared_ptr<engine::Sprite> Face(int frame) {
    constexpr int size = 48;
    engine::Texture2D t(size, size);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) + 0.5f - r, fy = static_cast<float>(y) + 0.5f - r;
            const float d = std::hypot(fx, fy);
            std::uint8_t* p = t.At(x, y);
            // Taking the absolute value of fx mirrors one eye to both sides, 8 pixels from the
            // middle. The eyes have the smaller y, so row 0 is taken as the top of the face.
            const bool eye = std::hypot(std::fabs(fx) - 8, fy + 6) < 3.5f;
            // The upper lip stays put and the lower one drops 3 pixels per frame: the mouth is 4
            // rows high at frame 0, 7 at frame 1 and 10 at frame 2.
            const bool mouth = fy > 4 && fy < 8 + 3.0f * static_cast<float>(frame) && std::fabs(fx) < 10;
            const bool dark = eye || mouth;
            p[0] = dark ? 80 : 250;
            p[1] = dark ? 40 : 205;
            p[2] = dark ? 20 : 40;
            // The same one-pixel fade at the rim as in Disc.
            p[3] = static_cast<std::uint8_t>(std::clamp(r - d, 0.0f, 1.0f) * 255);
        }
    return image::MakeSprite(t, "Face_" + std::to_string(frame));
}

void RadioGroup(GameObject& root) {
    GameObject& panel = Box(root, "Radio", {-230, 120}, {150, 44});
    // Off until its three options exist, so the group does not start up with no toggles beneath
    // it.
    panel.SetActive(false);
    auto& group = panel.AddComponent<RadioButtonGroup>();
    for (int i = 0; i < 3; ++i) {
        // Centres at -48, 0 and 48 with boxes 40 wide leave gaps of 8 pixels.
        GameObject& t = Box(panel, "Option" + std::to_string(i), {-48.0f + 48.0f * static_cast<float>(i), 0}, {40, 40});
        Fill(t, Color::FromBytes(40, 50, 70));
        auto& ext = t.AddComponent<ToggleExt>();
        GameObject& on = Box(t, "On", {0, 0}, {28, 28});
        Fill(on, Color::FromBytes(90, 200, 120));
        GameObject& off = Box(t, "Off", {0, 0}, {14, 14});
        Fill(off, Color::FromBytes(110, 120, 140));
        // The toggle is given both marks, the larger for on and the smaller for off, while the
        // panel is still inactive.
        ext.gameObj_on = &on;
        ext.gameObj_off = &off;
    }
    panel.SetActive(true);
    // Selection waits until the group has started. The engine reference replaces a raw pointer
    // because the panel may be destroyed before the action runs.
    AfterStart([ref = engine::Ref<RadioButtonGroup>(&group)] {
        if (RadioButtonGroup* g = ref.Get()) g->Select(1);
    });
}

void Tabs(GameObject& root) {
    GameObject& panel = Box(root, "Tabs", {-230, 30}, {150, 120});
    panel.SetActive(false);
    Fill(panel, Color::FromBytes(25, 30, 45));
    GameObject& bar = Box(panel, "Bar", {0, 45}, {150, 28});
    auto& group = bar.AddComponent<engine::ToggleGroup>();
    auto& layout = panel.AddComponent<TabLayout>();
    layout.toggleGroup = &group;
    const Color colors[] = {Color::FromBytes(200, 80, 80), Color::FromBytes(80, 160, 220), Color::FromBytes(220, 180, 60)};
    for (int i = 0; i < 3; ++i) {
        GameObject& tab = Box(bar, "Tab" + std::to_string(i), {-50.0f + 50.0f * static_cast<float>(i), 0}, {46, 24});
        Fill(tab, colors[i]);
        tab.AddComponent<engine::Toggle>();
        // The three bodies share one spot and overlap, so the panel depends on the layout showing
        // just the selected one.
        GameObject& body = Box(panel, "Body" + std::to_string(i), {0, -14}, {140, 80});
        Fill(body, colors[i]);
        Label(Box(body, "Label", {0, 0}, {130, 30}), "Tab " + std::to_string(i + 1), 16, Color::FromBytes(20, 20, 30));
        // Added in the same pass as its tab, so that body i belongs to tab i.
        layout.bodyObjects.emplace_back(&body);
    }
    panel.SetActive(true);
    AfterStart([ref = engine::Ref<TabLayout>(&layout)] {
        if (TabLayout* l = ref.Get()) l->SetSelected(2);
    });
}

void Arch(GameObject& root) {
    GameObject& go = Box(root, "Arched", {0, 125}, {300, 50});
    Label(go, "ARCHED WIDGETS", 22, Color::FromBytes(240, 230, 200), engine::Text::Anchor::MiddleCenter);
    auto& arch = go.AddComponent<ArchedText>();
    // The curve rises from 0 to 0.06 at the middle and falls back to 0, which lifts the centre of
    // the text and leaves both ends level.
    arch.vertexCurve = engine::AnimationCurve::Flat({{0.0f, 0.0f}, {0.5f, 0.06f}, {1.0f, 0.0f}});
    arch.hAlignment = ArchedText::TextHAlignment::Center;
}

void Speech(GameObject& root) {
    GameObject& bubble = Box(root, "Speech", {-20, 70}, {150, 44});
    Fill(bubble, Color::FromBytes(245, 245, 250));
    auto& speech = bubble.AddComponent<SpeechBubble>();
    speech.Text = &Label(Box(bubble, "Text", {0, 0}, {140, 40}), "", 16, Color::FromBytes(30, 30, 40));
    // The bubble reaches 75 pixels sideways and 22 up or down from its centre. Arrow centres at 79
    // and 26 lie 4 pixels outside, so a 10-pixel arrow overlaps the edge by 1 and shows no gap.
    // Resizing the bubble means moving these too.
    const struct {
        DirectionType type;
        Vector2 at;
    } arrows[] = {{DirectionType::Top, {0, 26}}, {DirectionType::Bottom, {0, -26}}, {DirectionType::Left, {-79, 0}},
                  {DirectionType::Right, {79, 0}}};
    for (const auto& a : arrows) {
        GameObject& arrow = Box(bubble, "Arrow", a.at, {10, 10});
        Fill(arrow, Color::FromBytes(245, 245, 250));
        speech.DirectionObejcts.push_back({a.type, &arrow});
    }
    // Comes after all four arrows are listed, because the direction is chosen from that list.
    speech.SetDirection(DirectionType::Bottom);
    speech.SetText("Hello, pilot!");
}

void CategoryMenu(GameObject& root) {
    // The header and its rows stretch across a 150-wide column (the fold-out sets heights only).
    GameObject& column = Box(root, "CategoryColumn", {-20, 10}, {150, 30});
    // The width of 0 is an addition to the anchor span: once the anchors below stretch from 0 to
    // 1, the header is as wide as its 150-pixel column.
    GameObject& header = Box(column, "Category", {0, 0}, {0, 30});
    header.GetRectTransform()->SetAnchorMin({0, 1});
    header.GetRectTransform()->SetAnchorMax({1, 1});
    header.GetRectTransform()->SetPivot({0.5f, 1});
    Fill(header, Color::FromBytes(70, 90, 150));
    // Hung from the header's top edge, 15 pixels down, which is the middle of the 30-pixel bar. It
    // stays there when the fold-out makes the header taller.
    GameObject& caption = Box(header, "Label", {0, -15}, {140, 28});
    caption.GetRectTransform()->SetAnchorMin({0.5f, 1});
    caption.GetRectTransform()->SetAnchorMax({0.5f, 1});
    Label(caption, "Category", 16, Color::White());
    // Switched off before Category is added and on again once its menu and padding are set.
    header.SetActive(false);
    auto& category = header.AddComponent<Category>();
    GameObject& menuObject = Box(header, "Menu", {0, 0}, {0, 10});
    menuObject.GetRectTransform()->SetAnchorMin({0, 1});
    menuObject.GetRectTransform()->SetAnchorMax({1, 1});
    menuObject.GetRectTransform()->SetPivot({0.5f, 1});  // the first row's centre sits on it
    auto& menu = menuObject.AddComponent<CheckOptionMenu>();
    menu.CanCheckMultiple = false;
    // With rows 26 high, a spacing of 2 puts their tops 28 pixels apart.
    menuObject.AddComponent<VerticalLayoutContentFitter>().spacing = 2;
    GameObject& row = Box(menuObject, "Row", {0, 0}, {0, 26});
    row.GetRectTransform()->SetAnchorMin({0, 1});
    row.GetRectTransform()->SetAnchorMax({1, 1});
    Fill(row, Color::FromBytes(50, 60, 90));
    auto& item = row.AddComponent<OptionItem>();
    item.button = &row.AddComponent<engine::Button>();
    item.text = &Label(Box(row, "Text", {0, 0}, {140, 24}), "", 14, Color::White());
    item.activeTextColor = Color::FromBytes(255, 220, 90);
    // This row is the template the menu's items are made from; left active, it would show up as an
    // extra empty entry.
    row.SetActive(false);
    menu.Content = &menuObject;
    menu.MenuItemSource = &row;
    category.SubCategories = &menu;
    category.SubCategoryPadding = 0;
    header.SetActive(true);
    // The names are supplied after the header is active again, and the menu's template and content
    // are wired by then.
    category.InitSubCategories({"Pilots", "Robots", "Skins"});
    // Opening is put off until the category and its menu have started.
    AfterStart([ref = engine::Ref<Category>(&category)] {
        if (Category* c = ref.Get()) c->OpenSubCategories({}, 0.05f);
    });
}

void Emoticon(GameObject& root) {
    GameObject& go = Box(root, "Emoticon", {130, 80}, {56, 56});
    // Inactive until the frames and playback settings are in, so that AutoPlay is already set when
    // the component starts.
    go.SetActive(false);
    go.AddComponent<engine::Image>();
    auto& frames = go.AddComponent<ImageWithFrames>();
    // The three faces differ just in the mouth, so looping through them looks like talking.
    frames.SetFrames(std::vector<std::shared_ptr<engine::Sprite>>{Face(0), Face(1), Face(2)});
    frames.AutoPlay = true;
    frames.InfiniteLoop = true;
    frames.Duration = 0.5f;
    go.SetActive(true);
}

void Radial(GameObject& root) {
    GameObject& go = Box(root, "Radial", {130, 10}, {64, 64});
    auto& image = go.AddComponent<engine::Image>();
    image.SetSprite(Disc("Ring", 64, Color::FromBytes(80, 200, 240), true));
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Radial360);
    auto& radial = go.AddComponent<CircleFillImageWithPoint>();
    radial.CircleFillImage = &image;
    // The point is a tiny pivot at the ring's centre with its marker 30 pixels out. Turning the
    // pivot carries the marker round over the ring's darker band, which runs from 24 to 32.
    GameObject& pivot = Box(go, "Point", {0, 0}, {2, 2});
    Fill(Box(pivot, "Marker", {0, 30}, {8, 8}), Color::FromBytes(250, 250, 250));
    radial.PointHandle = pivot.GetRectTransform();
    // Called last, when the image and the handle are both assigned. A value of 0.7 is 252 degrees
    // of a full turn.
    radial.UpdateValue(0.7f);
}

void Model(GameObject& root, engine::Engine& eng) {
    constexpr int kModelLayer = 9;
    GameObject& go = Box(root, "ModelRenderer", {240, 60}, {120, 120});
    go.SetActive(false);
    // Created first, so it lies beneath the 120-pixel views, and 4 pixels larger, so 2 show on
    // each side as a border.
    Fill(Box(go, "Frame", {0, 0}, {124, 124}), Color::FromBytes(60, 60, 80));
    auto& renderer = go.AddComponent<ModelRenderer>();
    GameObject& normal = Box(go, "Normal", {0, 0}, {120, 120});
    renderer.normalImage = &normal.AddComponent<engine::RawImage>();
    GameObject& additive = Box(go, "Additive", {0, 0}, {120, 120});
    renderer.additiveImage = &additive.AddComponent<engine::RawImage>();
    GameObject& touch = Box(go, "Touch", {0, 0}, {120, 120});
    // Invisible, but the image gives the touch pad an area that pointer events can hit.
    Fill(touch, Color::Clear());
    renderer.touchArea = &touch.AddComponent<TouchPad>();
    GameObject& camGo = go.CreateChild("Camera");
    camGo.GetTransform().SetLocalPosition({0, 0, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 1.2f;
    cam.clearFlags = engine::Camera::ClearFlags::SolidColor;
    cam.backgroundColor = Color::FromBytes(20, 24, 40);
    // The mask has a single bit set, 1 << 9 = 512, so the camera draws that layer alone. The unit
    // has to end up on it to be seen.
    cam.cullingMask = 1u << kModelLayer;
    renderer.renderCamera = &cam;
    go.SetActive(true);
    // Runs with the object active and the camera and images assigned, and before the model holder
    // and layer are read below.
    renderer.Initialize(true);
    // The unit stand-in: a token under the model holder, on the renderer's layer.
    GameObject& unit = eng.CreateObject("Unit");
    // Passing false keeps the local transform, so the unit sits at the holder's own origin.
    unit.GetTransform().SetParent(renderer.ModelTransform(), false);
    auto& sprite = unit.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = Disc("UnitToken", 128, Color::FromBytes(230, 120, 40), true);
    auto material = std::make_shared<engine::Material>("Unlit/Transparent");
    // White leaves the token's own colours as they are when the tint is multiplied in.
    material->SetColor("_Color", Color::White());
    sprite.SetSharedMaterial(material);
    // A new object does not start on the renderer's layer, and the camera's mask would leave it
    // out.
    GameObjectExtensions::SetLayerRecursively(unit, renderer.Layer());
}

void Reward(GameObject& root) {
    GameObject& go = Box(root, "Rewards", {0, 0}, {10, 10});
    // Held inactive until the label, the key and its configuration are in, so the manager starts
    // with its full set-up.
    go.SetActive(false);
    auto& manager = go.AddComponent<RewardParticleEffectManager>();
    // Icons go first among their siblings (beneath the ones out): they get a layer of their own.
    GameObject& layer = Box(root, "Effects", {0, 0}, {10, 10});
    GameObject& label = Box(layer, "Amount", {0, 0}, {120, 30});
    Label(label, "", 20, Color::White());
    manager.AmountText = &label;
    GameObject& icon = Box(layer, "GoldIcon", {0, 0}, {22, 22});
    icon.AddComponent<engine::Image>().SetSprite(Disc("Gold", 22, Color::FromBytes(250, 200, 40), true));
    manager.Keys.push_back(RewardParticleEffectManager::ParticleType::Gold);
    // Pairs with the key pushed just above. The pool is left null, so the manager gets the icon
    // template alone.
    manager.Values.push_back({&icon, nullptr});
    go.SetActive(true);
    // Screen positions: the canvas's world units are pixels from the bottom-left corner.
    AfterStart([ref = engine::Ref<RewardParticleEffectManager>(&manager), rootRef = engine::Ref<GameObject>(&root)] {
        // Both the manager and the canvas may have been destroyed by the time this runs, so each
        // is tested before use.
        RewardParticleEffectManager* m = ref.Get();
        if (!m || !rootRef) return;
        // Read here and not while building, when the canvas may not have been placed yet. The
        // effect then travels 430 pixels to the right and 25 down.
        const engine::Vector3 centre = rootRef->GetTransform().Position();
        // The returned pointer is a temporary that goes away after Play; the handler lives on
        // through its other owners.
        m->CreateRewardEffect(RewardParticleEffectManager::ParticleType::Gold, 12,
                              {RewardParticleEffectManager::EmissionTiming::FixedDuration, 0.1f},
                              centre + engine::Vector3{-170, -125, 0}, centre + engine::Vector3{260, -150, 0})
            ->Play();
    });
}

void Build() {
    engine::Engine& eng = engine::Engine::Current();
    GenericExtensions::Seed(7);  // the same spread on every run
    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    root.AddComponent<engine::Canvas>();
    root.AddComponent<engine::GraphicRaycaster>();
    // Made first so that it lies behind everything else, and large enough to cover the view at
    // common window sizes.
    Fill(Box(root, "Background", {0, 0}, {4000, 4000}), Color::FromBytes(16, 18, 28));
    RadioGroup(root);
    Tabs(root);
    Arch(root);
    Speech(root);
    CategoryMenu(root);
    Emoticon(root);
    Radial(root);
    Model(root, eng);
    // Comes last so that the flying icons and the amount label pass in front of the other widgets.
    Reward(root);
}

}  // namespace

void RegisterWidgetGallery() {
    // The reward emission plays its sound through the sound manager under the service root.
    if (!engine::PrefabRegistry::Global().Find("Prefabs/System/SuperObject")) RegisterRakmoorsCore();
    // Looked up first, so a host that has already registered its sound prefab keeps it.
    if (!engine::PrefabRegistry::Global().Find(SoundManager::ResourcePath)) RegisterSound();
    // The lambda runs when the scene is loaded; registering it creates no objects.
    engine::RegisterScene("WidgetGallery", [](engine::Scene) { Build(); });
}
