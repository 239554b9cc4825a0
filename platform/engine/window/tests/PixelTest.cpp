// The demo scene drawn in a 640 x 360 window against a reference picture in the repository
// (tolerances in WindowTestKit.h, CompareWithReference), and probes of the image kinds.
#include <SDL.h>
#include <SDL_image.h>

#include <array>

#include "platform/engine/Canvas.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UIEffects.h"
#include "platform/engine/window/tests/WindowTestKit.h"

namespace engine::window::testing {
namespace {

TEST(WindowPixels, DemoSceneMatchesTheReference) {
    RK_NEED_DISPLAY();
    DemoWindow win;
    ASSERT_TRUE(win.backend) << win.error;
    win.FrameAndPresent();
    win.Frame();
    const auto stats = win.backend->LastStats();
    EXPECT_GT(stats.quads, 20);  // panel slices, rows, button, field
    EXPECT_GT(stats.glyphs, 40);
    CompareWithReference(win, "EngineDemo");
}

// A sprite whose bytes are not a picture is logged once and drawn as nothing; the rest of the
// frame is drawn.
TEST(WindowPixels, DamagedImageDrawsNothing) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    root.AddComponent<Canvas>();
    auto broken = std::make_shared<Sprite>();
    broken->name = "broken";
    broken->bytes = {1, 2, 3, 4};
    GameObject& a = root.CreateChild("A");
    a.MakeRect().SetSizeDelta({100, 100});
    a.AddComponent<Image>().SetSprite(broken);
    GameObject& b = root.CreateChild("B");
    b.MakeRect().SetSizeDelta({20, 20});
    b.AddComponent<Image>().SetColor(Color::FromBytes(255, 0, 0));
    win.Frame();
    win.Frame();
    int w = 0, h = 0;
    const auto px = win.backend->ReadPixels(w, h);
    ASSERT_EQ(w, 640);
    auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4]; };
    EXPECT_EQ(at(320, 180)[0], 255);  // the red square in the middle
    EXPECT_EQ(at(320, 180)[1], 0);
    EXPECT_EQ(at(280, 180)[0], 24);  // the broken image: background
    EXPECT_EQ(win.backend->LastStats().quads, 1);
}

// A 4 x 4 picture: red top-left, green top-right, blue bottom-left, white bottom-right quarters.
std::shared_ptr<Sprite> QuarterSheet() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = px + y * s->pitch + x * 4;
            const bool right = x >= 2, bottom = y >= 2;
            const std::uint8_t c[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
            const int q = (bottom ? 2 : 0) + (right ? 1 : 0);
            p[0] = c[q][0];
            p[1] = c[q][1];
            p[2] = c[q][2];
            p[3] = 255;
        }
    std::vector<std::uint8_t> buffer(8192);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    IMG_SavePNG_RW(s, rw, 0);
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "quarters";
    sprite->width = sprite->height = 4;
    sprite->bytes = std::move(buffer);
    return sprite;
}

// Probes of the image kinds: a horizontal fill, a radial fill, an atlas sprite's rectangle, a raw
// image's uv rectangle and two nested masks.
TEST(WindowPixels, ImageKindsAndNestedMasks) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    root.AddComponent<Canvas>();
    auto place = [](GameObject& parent, const char* name, Vector2 at, Vector2 size) -> GameObject& {
        GameObject& go = parent.CreateChild(name);
        RectTransform& rt = go.MakeRect();
        rt.SetSizeDelta(size);
        rt.SetPosition({at.x, at.y, 0});
        return go;
    };
    Image& bar = place(root, "Bar", {100, 300}, {100, 40}).AddComponent<Image>();
    bar.SetType(Image::Type::Filled);
    bar.SetFillMethod(Image::FillMethod::Horizontal);
    bar.SetFillAmount(0.5f);
    Image& rightBar = place(root, "RightBar", {100, 200}, {100, 40}).AddComponent<Image>();
    rightBar.SetType(Image::Type::Filled);
    rightBar.SetFillMethod(Image::FillMethod::Horizontal);
    rightBar.SetFillOrigin(1);  // from the right
    rightBar.SetFillAmount(0.5f);
    Image& dial = place(root, "Dial", {300, 250}, {100, 100}).AddComponent<Image>();
    dial.SetType(Image::Type::Filled);
    dial.SetFillMethod(Image::FillMethod::Radial360);
    dial.SetFillAmount(0.25f);  // from the bottom, clockwise: the bottom-left quarter
    auto sheet = QuarterSheet();
    auto green = std::make_shared<Sprite>();
    green->sheet = sheet;
    green->rect = {2, 2, 2, 2};  // origin bottom-left: the top-right quarter
    place(root, "Atlas", {500, 300}, {40, 40}).AddComponent<Image>().SetSprite(green);
    RawImage& raw = place(root, "Raw", {500, 150}, {40, 40}).AddComponent<RawImage>();
    raw.SetTexture(sheet);
    raw.SetUvRect({0, 0, 0.5f, 0.5f});  // the bottom-left quarter
    GameObject& outer = place(root, "Outer", {150, 100}, {100, 100});
    outer.AddComponent<RectMask>();
    GameObject& inner = place(outer, "Inner", {200, 100}, {100, 100});
    inner.AddComponent<RectMask>();
    place(inner, "Big", {150, 100}, {300, 300}).AddComponent<Image>().SetColor(Color::FromBytes(255, 0, 0));
    win.Frame();
    win.Frame();
    int w = 0, h = 0;
    const auto px = win.backend->ReadPixels(w, h);
    ASSERT_EQ(w, 640);
    // Engine points (origin bottom-left) to the colour there.
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const std::array<int, 3> bg{24, 26, 32}, white{255, 255, 255}, red{255, 0, 0}, greenC{0, 255, 0}, blue{0, 0, 255};
    EXPECT_EQ(at(75, 300), white);
    EXPECT_EQ(at(125, 300), bg);
    EXPECT_EQ(at(75, 200), bg);
    EXPECT_EQ(at(125, 200), white);
    EXPECT_EQ(at(275, 225), white);
    EXPECT_EQ(at(325, 225), bg);
    EXPECT_EQ(at(275, 275), bg);
    EXPECT_EQ(at(325, 275), bg);
    EXPECT_EQ(at(500, 300), greenC);
    EXPECT_EQ(at(500, 150), blue);
    EXPECT_EQ(at(175, 100), red);  // inside both masks
    EXPECT_EQ(at(125, 100), bg);   // inside the outer only
    EXPECT_EQ(at(225, 100), bg);   // inside the inner only
}

// UI effects and materials on images: grey scale, the Add colour mode, an additive material and a
// dissolved image.
TEST(WindowPixels, UiEffectsAndMaterials) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    root.AddComponent<Canvas>();
    auto place = [&](const char* name, Vector2 at, Color c) -> GameObject& {
        GameObject& go = root.CreateChild(name);
        RectTransform& rt = go.MakeRect();
        rt.SetSizeDelta({60, 60});
        rt.SetPosition({at.x, at.y, 0});
        go.AddComponent<Image>().SetColor(c);
        return go;
    };
    place("Grey", {100, 180}, Color::FromBytes(240, 120, 20)).AddComponent<UIEffect>().SetGrayscaleFactor(1);
    UIEffect& add = place("Added", {200, 180}, Color::FromBytes(40, 40, 40)).AddComponent<UIEffect>();
    add.SetColorMode(UIEffect::ColorMode::Add);
    add.SetEffectColor({1, 0, 0, 1});
    add.SetColorFactor(1);
    GameObject& under = place("Under", {300, 180}, Color::FromBytes(0, 0, 200));
    (void)under;
    auto additive = std::make_shared<Material>("Unlit/Additive");
    place("Additive", {300, 180}, Color::FromBytes(200, 0, 0)).GetComponent<Image>()->material = additive;
    place("Gone", {400, 180}, Color::FromBytes(255, 255, 255)).AddComponent<UIEffect>().SetDissolveFactor(1);
    win.Frame();
    int w = 0, h = 0;
    const auto px = win.backend->ReadPixels(w, h);
    ASSERT_EQ(w, 640);
    auto at = [&](int x, int y) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    const auto grey = at(100, 180);
    EXPECT_EQ(grey[0], grey[1]);
    EXPECT_EQ(grey[1], grey[2]);
    EXPECT_GT(grey[0], 80);
    EXPECT_EQ(at(200, 180), (std::array<int, 3>{255, 40, 40}));
    EXPECT_EQ(at(300, 180), (std::array<int, 3>{200, 0, 200}));  // added onto the blue below
    EXPECT_EQ(at(400, 180), (std::array<int, 3>{24, 26, 32}));
}

// Ellipse masks: the corner of the rectangle is cut, and nested ellipses intersect.
TEST(WindowPixels, EllipseMasksNest) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    root.AddComponent<Canvas>();
    auto place = [](GameObject& parent, const char* name, Vector2 at, Vector2 size) -> GameObject& {
        GameObject& go = parent.CreateChild(name);
        RectTransform& rt = go.MakeRect();
        rt.SetSizeDelta(size);
        rt.SetPosition({at.x, at.y, 0});
        return go;
    };
    GameObject& outer = place(root, "Outer", {300, 180}, {200, 100});
    outer.AddComponent<Mask>().shape = Mask::Shape::Ellipse;
    GameObject& inner = place(outer, "Inner", {380, 180}, {200, 100});
    inner.AddComponent<Mask>().shape = Mask::Shape::Ellipse;
    place(inner, "Fill", {340, 180}, {400, 300}).AddComponent<Image>().SetColor(Color::FromBytes(255, 0, 0));
    win.Frame();
    int w = 0, h = 0;
    const auto px = win.backend->ReadPixels(w, h);
    auto red = [&](int x, int y) {
        return px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4] == 255;
    };
    EXPECT_TRUE(red(340, 180));   // inside both
    EXPECT_FALSE(red(230, 180));  // inside the outer only
    EXPECT_FALSE(red(450, 180));  // inside the inner only
    EXPECT_FALSE(red(385, 222));  // the outer's rectangle corner: outside its ellipse
}

// A minimap's shape: a rectangular clip frame holding content far larger than itself, with an
// ellipse mask (the safe circle) inside it that reaches past the frame; nothing of the content,
// the ellipse's or the frame's, is drawn outside the frame.
TEST(WindowPixels, AnEllipseMaskInsideARectMaskIsCutByTheFrame) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    root.AddComponent<Canvas>();
    auto place = [](GameObject& parent, const char* name, Vector2 at, Vector2 size) -> GameObject& {
        GameObject& go = parent.CreateChild(name);
        RectTransform& rt = go.MakeRect();
        rt.SetSizeDelta(size);
        rt.SetPosition({at.x, at.y, 0});
        return go;
    };
    GameObject& frame = place(root, "Frame", {200, 200}, {120, 120});  // x 140..260, y 140..260
    frame.AddComponent<RectMask>();
    place(frame, "Map", {200, 200}, {400, 400}).AddComponent<Image>().SetColor(Color::FromBytes(0, 0, 255));
    GameObject& circle = place(frame, "SafeCircle", {250, 200}, {200, 200});  // reaches x 350
    circle.AddComponent<Mask>().shape = Mask::Shape::Ellipse;
    place(circle, "Inside", {250, 200}, {400, 400}).AddComponent<Image>().SetColor(Color::FromBytes(0, 255, 0));
    win.Frame();
    int w = 0, h = 0;
    const auto px = win.backend->ReadPixels(w, h);
    auto rgb = [&](int x, int y) {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(240, 200), (std::array<int, 3>{0, 255, 0})) << "inside the frame and the circle";
    EXPECT_EQ(rgb(150, 150), (std::array<int, 3>{0, 0, 255})) << "inside the frame, outside the circle";
    for (const auto& [x, y] : {std::pair{280, 200}, std::pair{330, 200}, std::pair{250, 280}, std::pair{100, 200}, std::pair{200, 300}}) {
        const auto c = rgb(x, y);
        EXPECT_FALSE(c[1] == 255 || c[2] == 255) << "drawn outside the frame at " << x << "," << y;
    }
}

// Particles on a canvas: a UIParticle's scale multiplies their offsets and sizes.
TEST(WindowPixels, UiParticlesFollowTheirScale) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    root.AddComponent<Canvas>();
    GameObject& fx = root.CreateChild("Fx");
    fx.MakeRect().SetPosition({320, 100, 0});
    fx.GetTransform().SetRotation(Quaternion::Euler(-90, 0, 0));  // emits up the screen
    fx.AddComponent<UIParticle>().scale = 5;
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.shape.enabled = false;
    ps.emissionRate = 0;
    ps.startSpeed = 10;
    ps.startSize = 4;
    ps.Emit(1);
    fx.AddComponent<ParticleSystemRenderer>();
    win.eng.Step(1);  // the particle is 10 units up: drawn 50 pixels up, 20 pixels wide
    win.Frame();
    int w = 0, h = 0;
    const auto px = win.backend->ReadPixels(w, h);
    auto at = [&](int x, int y) { return px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4]; };
    EXPECT_EQ(at(320, 150), 255);
    EXPECT_EQ(at(328, 158), 255);
    EXPECT_EQ(at(320, 110), 24);
    EXPECT_EQ(at(335, 150), 24);
}

// A text whose mesh vertices were handed back draws where the vertices say (arched text).
TEST(WindowPixels, HandedBackTextVerticesMoveTheGlyphs) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    GameObject& root = GameObject::Create("Canvas");
    root.MakeRect();
    root.AddComponent<Canvas>();
    GameObject& go = root.CreateChild("Text");
    RectTransform& rt = go.MakeRect();
    rt.SetSizeDelta({200, 60});
    rt.SetPosition({320, 250, 0});
    Text& text = go.AddComponent<Text>();
    text.SetText("WW");
    text.SetFontSize(40);
    // The mean height of the lit pixels, in SDL rows.
    auto litRow = [&] {
        win.Frame();
        int w = 0, h = 0;
        const auto px = win.backend->ReadPixels(w, h);
        double sum = 0;
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4] > 128) {
                    sum += y;
                    ++n;
                }
        return n > 50 ? sum / n : -1.0;
    };
    const double before = litRow();
    ASSERT_GT(before, 0);
    std::vector<Vector3> moved = text.ForceMeshUpdate().vertices;
    ASSERT_EQ(moved.size(), 8u);
    for (auto& v : moved) v.y -= 100;
    text.UpdateVertexData(moved);
    const double after = litRow();
    EXPECT_NEAR(after - before, 100, 15);
}

}  // namespace
}  // namespace engine::window::testing
