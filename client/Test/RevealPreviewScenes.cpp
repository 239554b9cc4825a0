// The preview scenes, read top-down: a canvas at the lobby's reference size, the backdrop, the
// preview's objects in drawing order, the component wired last (its object made active last, so
// the choreography starts on wired fields). The parts come from the claiming popups' own pieces:
// the shine, the colour-flash helper, the sprite sequences.
#include "client/Lobby/Popup/ItemClaimingPopup/ClaimingEffects.h"
#include "client/Test/BOXOPEN_TEST.h"
#include "client/Test/ITEMGAIN_TEST.h"
#include "client/Test/RevealPreviews.h"
#include "client/UI/Sequence/SequenceEffects.h"
#include "client/UI/UIColorPalette.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/UIBuild.h"
#include "platform/engine/UIEffects.h"

namespace {

using engine::Color;
using engine::GameObject;
using namespace engine::uibuild;

// Gives null when no engine is running, when the path has no resource, or when the resource is not
// a sprite. The callers put FillPicture() in its place, so the scenes still build with plain
// shapes where the art is absent. A caller that passes the result straight to SetSprite loses that
// fallback.
std::shared_ptr<engine::Sprite> Art(std::string_view path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr || !eng->GetResources().Has(path)) return nullptr;
    try {
        return eng->GetResources().Load<engine::Sprite>(path);
    } catch (const engine::ResourceKindError&) {
        return nullptr;
    }
}

// Builds the root that both builders hang their preview on. With a match of 1 the scale follows
// the height alone, so the 720 units of height stay fixed and a wider screen only shows more at
// the sides. The 4000 x 4000 backdrop is far larger than the reference size to cover that extra
// width, and as the first child it lies behind what is added later.
GameObject& PreviewCanvas(const char* name) {
    GameObject& canvas = GameObject::Create(name);
    canvas.MakeRect().SetSizeDelta({1280, 720});
    canvas.AddComponent<engine::Canvas>();
    auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    Fill(Box(canvas, "Backdrop", {0, 0}, {4000, 4000}), Color{0.04f, 0.05f, 0.09f, 1});
    return canvas;
}

// A picture with a white colour flash in add mode and the helper that fades it.
engine::Image& FlashPicture(GameObject& parent, const std::string& name, engine::Vector2 size, const char* art, Color tint) {
    auto& image = Picture(parent, name, {0, 0}, size);
    image.SetSprite(Art(art) ? Art(art) : FillPicture());
    image.SetColor(tint);
    auto& effect = image.GetGameObject().AddComponent<engine::UIEffect>();
    // In add mode the effect colour is added to the picture's own, so white at factor 1 washes the
    // tint out and factor 0 leaves the tint as set above. The reveal fades between these two.
    effect.SetColorMode(engine::UIEffect::ColorMode::Add);
    effect.SetEffectColor(Color::White());
    image.GetGameObject().AddComponent<UIEffect_AddModeHelper>();
    return image;
}

// The counterpart of FlashPicture with a shine in place of the flash. BuildItemGain gives both
// kinds the same art, size, tint and place, so that swapping one for the other during the reveal
// does not make the icon jump.
engine::Image& ShinyPicture(GameObject& parent, const std::string& name, engine::Vector2 size, const char* art, Color tint) {
    auto& image = Picture(parent, name, {0, 0}, size);
    image.SetSprite(Art(art) ? Art(art) : FillPicture());
    image.SetColor(tint);
    image.GetGameObject().AddComponent<UIShiny>();
    return image;
}

// A sign that flips through the effect pictures once, then hides itself.
GameObject& Sign(GameObject& parent, const std::string& name, float size) {
    auto& image = Picture(parent, name, {0, 40}, {size, size});
    image.SetColor(Color{1, 0.85f, 0.3f, 1});
    GameObject& go = image.GetGameObject();
    auto& sequence = go.AddComponent<SpriteSequencePlay>();
    // The choreography decides when a sign runs, so the sequence must not start by itself.
    sequence.PlayOnAwake = false;
    // Pictures per second. The five pictures below need four steps, 4 / 12 = 0.33 s, until the
    // last one is up and the sign hides.
    sequence.Frame = 12;
    sequence.Sequence = RefOf(image);
    for (const char* art : {"Art/Fx/Dot.png", "Art/Fx/Spark.png", "Art/Fx/Ring.png", "Art/Fx/Spark.png", "Art/Fx/Ring.png"})
        sequence.Sprites.push_back(Art(art) ? Art(art) : FillPicture());
    // The handler keeps a Ref and tests it instead of capturing the object itself, so a completion
    // that arrives after the object is gone does nothing. Hiding the object is also the signal the
    // special reveal goes by before it shows the second sign.
    const engine::Ref<GameObject> self(&go);
    sequence.OnComplete.Subscribe([self] {
        if (GameObject* g = self.Get()) g->SetActive(false);
    });
    go.SetActive(false);
    return go;
}

void BuildBoxOpen() {
    GameObject& canvas = PreviewCanvas("BoxOpenPreview");
    GameObject& preview = Box(canvas, "BOXOPEN_TEST", {0, 0}, {1280, 720});
    // Inactive while it is being built: the children and fields below can then be set in any order
    // without starting the choreography.
    preview.SetActive(false);
    GameObject& speed = Box(preview, "SpeedBackground", {0, 0}, {1280, 720});
    Fill(speed, Color{0.08f, 0.12f, 0.3f, 1}).SetRaycastTarget(false);
    for (float x : {-480.f, -300.f, -90.f, 140.f, 330.f, 510.f})
        Fill(Box(speed, "SpeedLine", {x, 0}, {6, 720}), Color{0.6f, 0.75f, 1, 0.5f}).SetRaycastTarget(false);
    GameObject& fire = Box(preview, "FireBackground", {0, 0}, {1280, 720});
    Fill(fire, Color{0.45f, 0.12f, 0.05f, 1}).SetRaycastTarget(false);
    auto& glow = Picture(fire, "Glow", {0, -120}, {1100, 520});
    glow.SetSprite(Art("Art/Fx/Dot.png") ? Art("Art/Fx/Dot.png") : FillPicture());
    glow.SetColor(Color{0.95f, 0.45f, 0.1f, 0.6f});
    GameObject& smoke = Box(preview, "Smoke", {0, -200}, {1280, 240});
    // Each pair is the x position and the width, and the height is 0.6 of the width. The puffs
    // overlap into one bank: the left one ends at -260 + 130 = -130 while the middle one begins at
    // -160 and ends at 160, past the right one's edge at 150.
    for (auto [x, s] : {std::pair{-260.f, 260.f}, std::pair{0.f, 320.f}, std::pair{270.f, 240.f}}) {
        auto& puff = Picture(smoke, "Puff", {x, 0}, {s, s * 0.6f});
        puff.SetSprite(Art("Art/Fx/Dot.png") ? Art("Art/Fx/Dot.png") : FillPicture());
        puff.SetColor(Color{0.75f, 0.75f, 0.8f, 0.55f});
    }
    GameObject& holder = Box(preview, "BoxHolder", {0, 0}, {400, 400});
    // The flash effect, its helper and the animator share this one object, so the flash can be
    // reached from the animator reference as well as from the box.
    auto& box = FlashPicture(holder, "Box", {300, 300}, "Sprites/Package/GoldBox.png", Color::White());
    auto& animator = box.GetGameObject().AddComponent<engine::Animator>();
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "PreviewBox";
    // The choreography fires these triggers by name, so a new name here must be changed there too.
    // Each trigger leads to the state of the same name through the transitions below.
    controller->parameters = {{"Open1"}, {"Open2"}};
    engine::AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.states = {{"Idle", 1, 1, true}, {"Open1", 0.5f, 1, true}, {"Open2", 0.4f, 1, false}};
    layer.transitions = {{"", "Open1", {{engine::AnimatorCondition::Mode::If, "Open1"}}},
                         {"", "Open2", {{engine::AnimatorCondition::Mode::If, "Open2"}}}};
    // The layer is moved from here, so its states and transitions have to be complete before this
    // line.
    controller->layers.push_back(std::move(layer));
    animator.SetController(controller);
    // Added after the box, so the ring and the burst are drawn over it. It is left active here
    // because the choreography hides it at its start and shows it when the box opens.
    GameObject& open = Box(preview, "OpenEffect", {0, 0}, {700, 700});
    auto& ring = Picture(open, "Ring", {0, 0}, {640, 640});
    ring.SetSprite(Art("Art/Fx/Ring.png") ? Art("Art/Fx/Ring.png") : FillPicture());
    ring.SetColor(Color{1, 0.9f, 0.5f, 0.9f});
    auto& burst = Picture(open, "Burst", {0, 0}, {420, 420});
    burst.SetSprite(Art("Art/Fx/Spark.png") ? Art("Art/Fx/Spark.png") : FillPicture());
    burst.SetColor(Color{1, 1, 0.85f, 0.9f});

    auto& test = preview.AddComponent<BOXOPEN_TEST>();
    test.SpeedBackground = RefOf(speed);
    test.FireBackground = RefOf(fire);
    test.Smoke = RefOf(smoke);
    test.BoxHolder = RefOf(holder);
    test.Box = engine::Ref<GameObject>(&box.GetGameObject());
    test.BoxAnimator = RefOf(animator);
    test.OpenEffect = RefOf(open);
    preview.SetActive(true);
}

// Builds one object set for both reveals. The flag changes only the canvas name, the item's name
// text and the two switches at the end; the signs and the white sheet exist in either scene, and
// the component chooses which to use.
void BuildItemGain(bool special) {
    GameObject& canvas = PreviewCanvas(special ? "ItemGainSpecialPreview" : "ItemGainPreview");
    GameObject& preview = Box(canvas, "ITEMGAIN_TEST", {0, 0}, {1280, 720});
    preview.SetActive(false);
    GameObject& background = Box(preview, "Background", {0, 0}, {1280, 720});
    Fill(background, Color{0.06f, 0.07f, 0.14f, 1}).SetRaycastTarget(false);
    // The fire, both icons and the texts hang under this holder, so moving it alone slides the
    // whole item aside: 0.2 of a 1280 wide canvas is 256 units. What must stay in place during the
    // slide belongs under the preview instead.
    GameObject& holder = Box(preview, "ItemHolder", {0, 0}, {600, 640});
    GameObject& fire = Box(holder, "Fire", {0, 90}, {340, 340});
    auto& flame = Picture(fire, "Flame", {0, 0}, {340, 340});
    flame.SetSprite(Art("Art/Fx/Dot.png") ? Art("Art/Fx/Dot.png") : FillPicture());
    flame.SetColor(Color{1, 0.45f, 0.1f, 0.75f});
    auto& icon = FlashPicture(holder, "ItemIconWithEffect", {240, 240}, "Art/Fx/Spark.png", Color{0.4f, 0.8f, 1, 1});
    icon.GetRectTransform()->SetAnchoredPosition({0, 90});
    // The frame is a child of the icon, so it takes over the icon's position, scale, turn and
    // visibility, and the reveal has to animate only the icon. At 280 against 240 it stands out by
    // 20 units on each side. Its flash is an effect of its own and has to be faded separately.
    auto& iconFrame = FlashPicture(icon.GetGameObject(), "ItemIconWithEffectFrame", {280, 280}, "Art/Fx/Ring.png",
                                   Color{1, 0.8f, 0.3f, 1});
    auto& shiny = ShinyPicture(holder, "ItemIconWithShiny", {240, 240}, "Art/Fx/Spark.png", Color{0.4f, 0.8f, 1, 1});
    shiny.GetRectTransform()->SetAnchoredPosition({0, 90});
    auto& shinyFrame = ShinyPicture(shiny.GetGameObject(), "ItemIconWithShinyFrame", {280, 280}, "Art/Fx/Ring.png",
                                    Color{1, 0.8f, 0.3f, 1});
    auto& name = Label(holder, "NameText", {0, -105}, 38, {560, 54});
    name.SetText(special ? "LEGENDARY SKIN" : "NEW BADGE");
    auto& sub = Label(holder, "SubNameText", {0, -155}, 24, {560, 34});
    sub.SetText("Preview item");
    sub.SetColor(Color{0.7f, 0.8f, 1, 1});
    auto& amount = Label(holder, "AmountText", {0, -205}, 36, {560, 50});
    amount.SetText("x1");
    amount.SetColor(Color{1, 0.85f, 0.3f, 1});
    // Added after the holder so that it covers the item, and before the signs so that they show on
    // top of it. The image must be on this very object, since its alpha is what fades.
    GameObject& dim = Box(preview, "Dim", {0, 0}, {1280, 720});
    Fill(dim, Color::White()).SetRaycastTarget(false);
    GameObject& sign1 = Sign(preview, "SpecialSign1", 420);
    GameObject& sign2 = Sign(preview, "SpecialSign2", 560);
    // The last child, so the flash covers everything else in the preview. It spans the whole
    // canvas and therefore gives up raycasts, which would otherwise catch the pointer input.
    GameObject& whiteGo = Box(preview, "WhiteOut", {0, 0}, {1280, 720});
    auto& white = Fill(whiteGo, Color::White());
    white.SetRaycastTarget(false);

    auto& test = preview.AddComponent<ITEMGAIN_TEST>();
    test.Background = RefOf(background);
    test.Dim = RefOf(dim);
    test.Fire = RefOf(fire);
    test.WhiteOut = RefOf(white);
    test.SpecialSign1 = RefOf(sign1);
    test.SpecialSign2 = RefOf(sign2);
    test.ItemHolder = RefOf(holder);
    test.ItemIconWithEffect = RefOf(icon);
    test.ItemIconWithEffectFrame = RefOf(iconFrame);
    test.ItemIconWithShiny = RefOf(shiny);
    test.ItemIconWithShinyFrame = RefOf(shinyFrame);
    test.NameText = RefOf(name);
    test.SubNameText = RefOf(sub);
    test.AmountText = RefOf(amount);
    // The normal scene opens with the flash and the special one with its signs over the dim.
    // withModel keeps its default of true, so the normal scene ends with the slide.
    test.useWhiteout = !special;
    test.isSpecial = special;
    preview.SetActive(true);
}

}  // namespace

// Registering builds nothing: each builder runs when its scene is loaded, so every load gets fresh
// objects. The names are what callers load the scenes by.
void RegisterRevealPreviewScenes() {
    engine::RegisterScene("Scenes/Test/_Test_BoxOpen", [](engine::Scene) { BuildBoxOpen(); });
    engine::RegisterScene("Scenes/Test/_Test_ItemGain", [](engine::Scene) { BuildItemGain(false); });
    engine::RegisterScene("Scenes/Test/_Test_ItemGainSpecial", [](engine::Scene) { BuildItemGain(true); });
}
