// The "WorldDemo" scene: world rendering seen by the match's stand-in rig (orthographic, size 5,
// straight down: Euler (90, 0, 0), screen up is +z). Every picture is made in code, so the scene
// draws the same pixels with or without the content's art. At 640 x 360 one world unit is 36
// pixels and the world origin is the centre of the screen. Layout (world x, z):
//   floor      a 16 x 10 checker on the ground (sorting layer "Ground")
//   tokens     blue (-3, 1); dark with a red "_Flash" (-1, 1); orange in Unlit/Greyscale (1, 1)
//   ring       a 64-segment ring of radius 1 around (3, -2)
//   line       (-6, -3) to (0, -3), 0.2 wide, cyan
//   overlap    green square (order 0) under red square (order 1) at (5, 2) and (5.5, 2.5)
//   particles  a burst of 40 dots within 1 unit of (-3, -1.5)
//   label      "WORLD" on a world-space canvas at (0, -1)
//   inset      a second camera drawing a magenta diamond into a 96 x 96 render texture, shown by
//              a raw image in the top-right corner
//   mask       an ellipse mask over a white square at the top-left corner: its corners stay clear
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <functional>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/window/Window.h"

namespace engine::window {

namespace {

// A picture drawn pixel by pixel (RGBA), encoded as PNG into a sprite.
std::shared_ptr<Sprite> MakeSprite(const char* name, int w, int h, float ppu,
                                   const std::function<void(int, int, std::uint8_t*)>& pixel) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = w;
    sprite->height = h;
    sprite->pixelsPerUnit = ppu;
    sprite->pivot = {static_cast<float>(w) / 2, static_cast<float>(h) / 2};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return sprite;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixel(x, y, static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 + 4096);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    if (rw && IMG_SavePNG_RW(s, rw, 0) == 0) {
        buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
        sprite->bytes = std::move(buffer);
    }
    if (rw) SDL_RWclose(rw);
    SDL_FreeSurface(s);
    return sprite;
}

void Put(std::uint8_t* p, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

// A disc with a soft edge: white inside, alpha falling over the last pixel.
std::shared_ptr<Sprite> Disc(const char* name, int size, float ppu) {
    return MakeSprite(name, size, size, ppu, [size](int x, int y, std::uint8_t* p) {
        const float c = static_cast<float>(size) / 2;
        const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
        const float a = std::clamp(c - d, 0.0f, 1.0f);
        Put(p, 255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255)));
    });
}

std::shared_ptr<Material> Tinted(const char* shader, Color c) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", c);
    return m;
}

GameObject& Flat(const char* name, Vector3 at) {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));  // the sprite's XY on the ground
    return go;
}

SpriteRenderer& Token(const char* name, Vector3 at, const std::shared_ptr<Sprite>& sprite, std::shared_ptr<Material> m) {
    auto& r = Flat(name, at).AddComponent<SpriteRenderer>();
    r.sprite = sprite;
    r.sortingLayerName = "Units";
    r.SetSharedMaterial(std::move(m));
    return r;
}

void BuildWorldDemo() {
    SortingLayers::Add("Ground", -10);
    SortingLayers::Add("Units", 10);
    constexpr int kInsetLayer = 8;

    GameObject& camGo = GameObject::Create("Main Camera");
    camGo.SetTag("MainCamera");
    camGo.GetTransform().SetPosition({0, 10, 0});
    camGo.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    Camera& cam = camGo.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    cam.clearFlags = Camera::ClearFlags::SolidColor;
    cam.backgroundColor = Color::FromBytes(10, 10, 14);
    cam.cullingMask = ~(1u << kInsetLayer);

    // The floor: 16 x 10 units of 1-unit checks, 8 pixels a unit.
    auto floor = MakeSprite("WorldDemo_Floor", 128, 80, 8, [](int x, int y, std::uint8_t* p) {
        const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
        if (dark)
            Put(p, 52, 92, 60, 255);
        else
            Put(p, 70, 118, 78, 255);
    });
    auto& floorR = Flat("Floor", {0, 0, 0}).AddComponent<SpriteRenderer>();
    floorR.sprite = floor;
    floorR.sortingLayerName = "Ground";
    floorR.SetSharedMaterial(Tinted("Unlit/Transparent", Color::White()));

    auto disc = Disc("Token", 64, 64);
    Token("Blue", {-3, 0, 1}, disc, Tinted("Unlit/Transparent", Color::FromBytes(60, 110, 230)));
    auto flash = Tinted("Unlit/Transparent", Color::FromBytes(40, 40, 40));
    flash->SetColor("_Flash", {1, 0, 0, 1});
    Token("Flashing", {-1, 0, 1}, disc, flash);
    Token("Grey", {1, 0, 1}, disc, Tinted("Unlit/Greyscale", Color::FromBytes(240, 140, 30)));

    GameObject& ring = GameObject::Create("Ring");
    ring.GetTransform().SetPosition({3, 0.02f, -2});
    auto& ringR = ring.AddComponent<MeshRenderer>();
    ring.AddComponent<MeshFilter>().mesh = Mesh::Ring(64, 0.9f, 1.1f);
    ringR.sortingLayerName = "Units";
    ringR.SetSharedMaterial(Tinted("Unlit/Transparent", Color::FromBytes(250, 220, 40)));

    auto& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.SetPositions({{-6, 0.1f, -3}, {0, 0.1f, -3}});
    line.startWidth = line.endWidth = 0.2f;
    line.sortingLayerName = "Units";
    line.SetSharedMaterial(Tinted("Unlit/Transparent", Color::FromBytes(40, 230, 230)));

    auto square = MakeSprite("Square", 8, 8, 8, [](int, int, std::uint8_t* p) { Put(p, 255, 255, 255, 255); });
    // Enabled first but drawn on top: the higher sorting order wins.
    SpriteRenderer& top = Token("Top", {5.5f, 0, 2.5f}, square, Tinted("Unlit/Transparent", Color::FromBytes(230, 30, 30)));
    top.sortingOrder = 1;
    Token("Under", {5, 0, 2}, square, Tinted("Unlit/Transparent", Color::FromBytes(30, 200, 30)));

    GameObject& fx = GameObject::Create("Burst");
    fx.GetTransform().SetPosition({-3, 0.5f, -1.5f});
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.randomSeed = 11;
    ps.looping = false;
    ps.emissionRate = 0;
    ps.startLifetime = 100;
    ps.startSpeed = 0;
    ps.startSize = 0.15f;
    ps.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.shape.type = ParticleSystem::Shape::Type::Sphere;
    ps.shape.radius = 0.9f;
    ps.bursts = {{0, 40}};
    auto& psr = fx.AddComponent<ParticleSystemRenderer>();
    psr.sortingLayerName = "Units";
    auto dotMat = Tinted("Unlit/Additive", Color::FromBytes(255, 240, 160));
    dotMat->SetMainTexture(Disc("Dot", 16, 16));
    psr.SetSharedMaterial(dotMat);

    // A label on a world-space canvas: 1 canvas unit is 0.02 world units.
    GameObject& labelCanvas = GameObject::Create("LabelCanvas");
    RectTransform& lrt = labelCanvas.MakeRect();
    lrt.SetSizeDelta({300, 60});
    labelCanvas.GetTransform().SetPosition({0, 0.1f, -1});
    labelCanvas.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    labelCanvas.GetTransform().SetLocalScale({0.02f, 0.02f, 0.02f});
    Canvas& wc = labelCanvas.AddComponent<Canvas>();
    wc.renderMode = Canvas::RenderMode::WorldSpace;
    wc.worldCamera = Ref<Camera>(&cam);
    GameObject& labelGo = labelCanvas.CreateChild("Label");
    RectTransform& textRt = labelGo.MakeRect();
    textRt.SetSizeDelta({300, 60});
    Text& label = labelGo.AddComponent<Text>();
    label.SetText("WORLD");
    label.SetFontSize(40);
    label.SetAlignment(Text::Anchor::MiddleCenter);
    label.SetRaycastTarget(false);

    // The model inset: a camera of its own over a diamond far from the map.
    auto inset = std::make_shared<RenderTexture>(96, 96);
    GameObject& modelCamGo = GameObject::Create("Model Camera");
    modelCamGo.GetTransform().SetPosition({100, 10, 0});
    modelCamGo.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    Camera& modelCam = modelCamGo.AddComponent<Camera>();
    modelCam.orthographic = true;
    modelCam.orthographicSize = 1.5f;
    modelCam.depth = -1;
    modelCam.clearFlags = Camera::ClearFlags::SolidColor;
    modelCam.backgroundColor = Color::FromBytes(30, 30, 90);
    modelCam.cullingMask = 1u << kInsetLayer;
    modelCam.targetTexture = inset;
    GameObject& model = GameObject::Create("Model");
    model.SetLayer(kInsetLayer);
    model.GetTransform().SetPosition({100, 0, 0});
    auto diamond = std::make_shared<Mesh>();
    diamond->name = "Diamond";
    diamond->vertices = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
    diamond->colors = {Color::FromBytes(230, 40, 220), Color::FromBytes(230, 40, 220), Color::FromBytes(230, 40, 220),
                       Color::FromBytes(230, 40, 220)};
    diamond->triangles = {0, 1, 2, 0, 2, 3};
    diamond->RecalculateBounds();
    auto& skinned = model.AddComponent<SkinnedMeshRenderer>();
    skinned.sharedMesh = diamond;
    skinned.SetSharedMaterial(Tinted("Unlit/Transparent", Color::White()));

    // The overlay: the inset's picture and an ellipse-masked square.
    GameObject& hud = GameObject::Create("Hud");
    hud.MakeRect();
    hud.AddComponent<Canvas>();
    GameObject& raw = hud.CreateChild("Inset");
    RectTransform& rawRt = raw.MakeRect();
    rawRt.SetSizeDelta({96, 96});
    rawRt.SetPosition({584, 316, 0});
    raw.AddComponent<RawImage>().SetTexture(inset);
    GameObject& maskGo = hud.CreateChild("SafeCircle");
    RectTransform& maskRt = maskGo.MakeRect();
    maskRt.SetSizeDelta({80, 80});
    maskRt.SetPosition({50, 310, 0});
    Mask& mask = maskGo.AddComponent<Mask>();
    mask.shape = Mask::Shape::Ellipse;
    GameObject& fill = maskGo.CreateChild("Fill");
    RectTransform& fillRt = fill.MakeRect();
    fillRt.SetSizeDelta({80, 80});
    fillRt.SetPosition({50, 310, 0});
    fill.AddComponent<Image>().SetColor(Color::FromBytes(240, 240, 240));
}

}  // namespace

void RegisterWorldDemoScene() { RegisterScene("WorldDemo", [](Scene) { BuildWorldDemo(); }); }

}  // namespace engine::window
