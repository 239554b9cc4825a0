// The "WorldDemo" scene drawn on the software renderer: against its reference picture, and pixel
// probes of each kind of world drawing at the points the engine's camera projects (layout in
// WorldDemo.cpp).
#include <SDL.h>
#include <SDL_image.h>

#include <array>

#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/window/tests/WindowTestKit.h"

namespace engine::window::testing {
namespace {

using Rgb = std::array<int, 3>;

struct WorldFrame {
    DemoWindow win{false, true, "WorldDemo"};
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;

    void Draw() {
        win.FrameAndPresent();
        win.Frame();
        px = win.backend->ReadPixels(w, h);
    }
    // Engine screen point (origin bottom-left) to its colour.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(Vector3 world) const {
        const Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    // Pixels in a screen box whose colour passes the test.
    template <typename F>
    int Count(int x0, int y0, int x1, int y1, F&& pass) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += pass(At(x, y)) ? 1 : 0;
        return n;
    }
};

bool Near(const Rgb& a, const Rgb& b, int tolerance = 3) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

::testing::AssertionResult Is(const Rgb& actual, const Rgb& expected) {
    if (Near(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual[0] << ", " << actual[1] << ", " << actual[2] << ") is not (" << expected[0]
                                         << ", " << expected[1] << ", " << expected[2] << ")";
}

TEST(WorldPixels, DemoMatchesTheReference) {
    RK_NEED_DISPLAY();
    WorldFrame f;
    ASSERT_TRUE(f.win.backend) << f.win.error;
    f.Draw();
    const auto stats = f.win.backend->LastStats();
    EXPECT_EQ(stats.cameras, 2);
    EXPECT_GE(stats.renderers, 10);
    CompareWithReference(f.win, "WorldDemo");
}

TEST(WorldPixels, EachKindOfDrawingLandsWhereTheCameraPutsIt) {
    RK_NEED_DISPLAY();
    WorldFrame f;
    ASSERT_TRUE(f.win.backend) << f.win.error;
    f.Draw();
    ASSERT_EQ(f.w, 640);
    ASSERT_NE(Camera::Main(), nullptr);
    const Rgb dark{52, 92, 60}, light{70, 118, 78}, background{10, 10, 14};
    // The floor's checks (one unit each, from the map's corner) and the background beyond it.
    EXPECT_TRUE(Is(f.AtWorld({-5.5f, 0, 2.5f}), dark));
    EXPECT_TRUE(Is(f.AtWorld({-4.5f, 0, 2.5f}), light));
    EXPECT_TRUE(Is(f.At(10, 180), background));
    // A token at its projected centre, and the floor beside it.
    GameObject* blue = f.win.eng.Find("Blue");
    ASSERT_NE(blue, nullptr);
    EXPECT_TRUE(Is(f.AtWorld(blue->GetTransform().Position()), {60, 110, 230}));
    EXPECT_FALSE(Near(f.AtWorld(blue->GetTransform().Position() + Vector3{0.7f, 0, 0}), {60, 110, 230}, 30));
    // The ring at its radius, not at its centre.
    EXPECT_TRUE(Is(f.AtWorld({4, 0, -2}), {250, 220, 40}));
    EXPECT_TRUE(Is(f.AtWorld({3, 0, -3}), {250, 220, 40}));
    EXPECT_TRUE(Near(f.AtWorld({3, 0, -2}), dark) || Near(f.AtWorld({3, 0, -2}), light));
    // The line, 0.2 wide.
    EXPECT_TRUE(Is(f.AtWorld({-3, 0, -3}), {40, 230, 230}));
    EXPECT_FALSE(Near(f.AtWorld({-3, 0, -3.3f}), {40, 230, 230}, 30));
    // The higher sorting order on the overlap, though it was enabled first.
    EXPECT_TRUE(Is(f.AtWorld({5.25f, 0, 2.25f}), {230, 30, 30}));
    EXPECT_TRUE(Is(f.AtWorld({4.75f, 0, 1.75f}), {30, 200, 30}));
    // The flash adds red to a dark token.
    const Rgb flashed = f.AtWorld({-1, 0, 1});
    EXPECT_GE(flashed[0], 240);
    EXPECT_LE(flashed[1], 60);
    EXPECT_LE(flashed[2], 60);
    // Grey scale: r = g = b, from an orange tint.
    const Rgb grey = f.AtWorld({1, 0, 1});
    EXPECT_NEAR(grey[0], grey[1], 1);
    EXPECT_NEAR(grey[1], grey[2], 1);
    EXPECT_GT(grey[0], 100);
    // The ellipse mask: the square's centre shows, its corner does not.
    EXPECT_TRUE(Is(f.At(50, 310), {240, 240, 240}));
    EXPECT_TRUE(Is(f.At(14, 346), background));
    // The model inset: the second camera's diamond in the middle, its clear colour in the corner.
    EXPECT_TRUE(Is(f.At(584, 316), {230, 40, 220}));
    EXPECT_TRUE(Is(f.At(540, 272), {30, 30, 90}));
    // The particles: bright dots inside the burst's sphere, none just outside it.
    auto bright = [](const Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] > 120 && c[2] < 250; };
    const Vector3 burst = Camera::Main()->WorldToScreenPoint({-3, 0.5f, -1.5f});
    const int bx = static_cast<int>(burst.x), by = static_cast<int>(burst.y);
    EXPECT_GT(f.Count(bx - 36, by - 36, bx + 36, by + 36, bright), 40);
    EXPECT_EQ(f.Count(bx - 80, by - 80, bx - 45, by + 80, bright), 0);
    // The world-space label: white letters around its anchor at (0, -1).
    const Vector3 label = Camera::Main()->WorldToScreenPoint({0, 0.1f, -1});
    auto white = [](const Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; };
    const int lx = static_cast<int>(label.x), ly = static_cast<int>(label.y);
    EXPECT_GT(f.Count(lx - 60, ly - 15, lx + 60, ly + 15, white), 100);
    EXPECT_EQ(f.Count(lx - 60, ly + 25, lx + 60, ly + 45, white), 0);
}

// Faulty meshes and unknown shaders: the mesh is skipped, the rest of the frame drawn.
TEST(WorldPixels, BadMeshesAreSkippedAndUnknownShadersDrawTheDefault) {
    RK_NEED_DISPLAY();
    WorldFrame f;
    ASSERT_TRUE(f.win.backend) << f.win.error;
    GameObject& bad = GameObject::Create("Bad");
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    mesh->triangles = {0, 1, 7};
    bad.AddComponent<MeshRenderer>().mesh = mesh;
    bad.GetComponent<MeshRenderer>()->sortingLayerName = "Units";
    GameObject& odd = GameObject::Create("Odd");
    odd.GetTransform().SetPosition({-6, 0, -1});
    auto& oddR = odd.AddComponent<MeshRenderer>();
    oddR.mesh = Mesh::Quad(1, 1);
    odd.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    oddR.sortingLayerName = "Units";
    auto m = std::make_shared<Material>("Custom/NoSuchShader");
    m->SetColor("_Color", {1, 0, 1, 1});
    oddR.SetSharedMaterial(m);
    f.Draw();
    if (const char* dump = std::getenv("RK_DUMP_FRAME")) SavePng(f.px, f.w, f.h, dump);
    EXPECT_TRUE(Is(f.AtWorld({0, 0, 0}), {52, 92, 60}) || Is(f.AtWorld({0, 0, 0}), {70, 118, 78}));
    EXPECT_TRUE(Is(f.AtWorld({-6, 0, -1}), {255, 0, 255}));
    EXPECT_TRUE(Is(f.AtWorld({-3, 0, 1}), {60, 110, 230}));
}

// A quad far larger than the view (a map floor or a zone tint seen up close) is cut to the target:
// the software renderer draws it whole instead of failing on it.
TEST(WorldPixels, AQuadFarBeyondTheViewIsDrawnWhole) {
    RK_NEED_DISPLAY();
    WorldFrame f;
    ASSERT_TRUE(f.win.backend) << f.win.error;
    GameObject& huge = GameObject::Create("Huge");
    huge.GetTransform().SetPosition({0, 0, -2});
    huge.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    auto& r = huge.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Quad(5000, 5000);
    r.sortingLayerName = "Units";
    auto m = std::make_shared<Material>("Custom/NoSuchShader");
    m->SetColor("_Color", {1, 0, 1, 1});
    r.SetSharedMaterial(m);
    f.Draw();
    for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{-6, 0, -3}}) EXPECT_TRUE(Is(f.AtWorld(at), {255, 0, 255}));
}

// Material properties the styles read, sub-meshes with a material each, and a perspective camera.
TEST(WorldPixels, ArcHotOpacityAndSubMeshes) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    GameObject& camGo = GameObject::Create("Camera");
    camGo.SetTag("MainCamera");
    camGo.GetTransform().SetPosition({0, 10, 0});
    camGo.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    Camera& cam = camGo.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    cam.clearFlags = Camera::ClearFlags::SolidColor;
    cam.backgroundColor = Color::Black();
    auto white = std::make_shared<Sprite>();
    {
        // A 2 x 2 opaque white picture of two units.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, 0xFFFFFFFFu);
        std::vector<std::uint8_t> buffer(4096);
        SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
        IMG_SavePNG_RW(s, rw, 0);
        buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
        SDL_RWclose(rw);
        SDL_FreeSurface(s);
        white->bytes = std::move(buffer);
        white->width = white->height = 2;
        white->pixelsPerUnit = 1;
        white->pivot = {1, 1};
    }
    auto sprite = [&](const char* name, Vector3 at, std::shared_ptr<Material> m) {
        GameObject& go = GameObject::Create(name);
        go.GetTransform().SetPosition(at);
        go.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
        auto& r = go.AddComponent<SpriteRenderer>();
        r.sprite = white;
        r.SetSharedMaterial(std::move(m));
    };
    auto arc = std::make_shared<Material>("Unlit/Transparent");
    arc->SetFloat("_Arc1", 90);  // the quarter from the top clockwise to the right is empty
    sprite("Arc", {-4, 0, 0}, arc);
    auto hot = std::make_shared<Material>("Unlit/Transparent");
    hot->SetColor("_Color", {0, 0, 1, 1});
    hot->SetColor("_HotColor", {1, 0, 0, 1});
    hot->SetFloat("_Hot", 1);
    sprite("Hot", {-1, 0, 0}, hot);
    auto faded = std::make_shared<Material>("Unlit/Transparent");
    faded->SetTextureScale("_Main_Texture", {0, 1});  // x is the opacity
    sprite("Faded", {2, 0, 0}, faded);
    // Two sub-meshes, each with its own material.
    GameObject& body = GameObject::Create("Body");
    body.GetTransform().SetPosition({5, 0, 0});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 0, -1}, {-1, 0, 1}, {0, 0, 1}, {0, 0, -1}, {1, 0, 1}, {1, 0, -1}};
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    mesh->SetTriangles({3, 2, 4, 3, 4, 5}, 1);
    auto& mr = body.AddComponent<MeshRenderer>();
    mr.mesh = mesh;
    auto left = std::make_shared<Material>("Unlit/Transparent");
    left->SetColor("_Color", {0, 1, 0, 1});
    auto right = std::make_shared<Material>("Unlit/Transparent");
    right->SetColor("_Color", {1, 1, 0, 1});
    mr.sharedMaterials = {left, right};
    win.Frame();
    int w = 0, h = 0;
    auto px = win.backend->ReadPixels(w, h);
    auto at = [&](Vector3 world) {
        const Vector3 s = cam.WorldToScreenPoint(world);
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - static_cast<int>(s.y)) * static_cast<std::size_t>(w) +
                                     static_cast<std::size_t>(s.x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    const Rgb black{0, 0, 0}, whiteC{255, 255, 255};
    EXPECT_TRUE(Is(at({-3.5f, 0, 0.5f}), black));   // top right: cut
    EXPECT_TRUE(Is(at({-4.5f, 0, 0.5f}), whiteC));  // top left
    EXPECT_TRUE(Is(at({-3.5f, 0, -0.5f}), whiteC)); // bottom right
    EXPECT_TRUE(Is(at({-1, 0, 0}), {255, 0, 0}));
    EXPECT_TRUE(Is(at({2, 0, 0}), black));
    EXPECT_TRUE(Is(at({4.5f, 0, 0}), {0, 255, 0}));
    EXPECT_TRUE(Is(at({5.5f, 0, 0}), {255, 255, 0}));

    // Seen in perspective from the side the sub-meshes keep their sides.
    cam.orthographic = false;
    cam.fieldOfView = 60;
    camGo.GetTransform().SetPosition({5, 6, -6});
    camGo.GetTransform().SetRotation(Quaternion::Euler(45, 0, 0));
    win.Frame();
    px = win.backend->ReadPixels(w, h);
    EXPECT_TRUE(Is(at({4.5f, 0, 0}), {0, 255, 0}));
    EXPECT_TRUE(Is(at({5.5f, 0, 0}), {255, 255, 0}));
}

}  // namespace
}  // namespace engine::window::testing

namespace engine::window::testing {
namespace {

// A hit flash adds its colour through a silhouette of the flashed triangles; a plain-coloured
// renderer's silhouette is the white pixel that the canvases draw their plain rectangles with.
// The flash must not leave that picture additive: the HUD drawn after it, in the flash's frame
// and in the frames after it, keeps the pixels it had before the flash.
TEST(WorldPixels, AHitFlashLeavesTheHudAsItWas) {
    RK_NEED_DISPLAY();
    DemoWindow win(false, false);
    ASSERT_TRUE(win.backend) << win.error;
    GameObject& camGo = GameObject::Create("Camera");
    camGo.SetTag("MainCamera");
    camGo.GetTransform().SetPosition({0, 10, 0});
    camGo.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    Camera& cam = camGo.AddComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 5;
    cam.clearFlags = Camera::ClearFlags::SolidColor;
    cam.backgroundColor = Color::FromBytes(90, 60, 40);
    // A plain-coloured token on the left, flashed red later.
    GameObject& token = GameObject::Create("Token");
    token.GetTransform().SetPosition({-6, 0, 0});
    token.GetTransform().SetRotation(Quaternion::Euler(90, 0, 0));
    auto& r = token.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Quad(2, 2);
    auto m = std::make_shared<Material>("Unlit/Transparent");
    m->SetColor("_Color", {0.2f, 0.2f, 0.6f, 1});
    r.SetSharedMaterial(m);
    // The HUD on the right: a half-transparent dark panel over the world and an opaque bar.
    GameObject& canvasGo = GameObject::Create("Hud");
    canvasGo.MakeRect();
    canvasGo.AddComponent<Canvas>();
    auto panel = [&](const char* name, Vector2 at, Color c) {
        GameObject& go = canvasGo.CreateChild(name);
        RectTransform& rt = go.MakeRect();
        rt.SetAnchoredPosition(at);
        rt.SetSizeDelta({80, 60});
        go.AddComponent<Image>().SetColor(c);
    };
    panel("Panel", {150, 0}, Color{0, 0, 0, 0.5f});
    panel("Bar", {250, 0}, Color::FromBytes(40, 160, 60));
    auto hudPixels = [&] {
        int w = 0, h = 0;
        const auto px = win.backend->ReadPixels(w, h);
        auto at = [&](int x, int y) {  // engine screen point
            const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            return Rgb{p[0], p[1], p[2]};
        };
        const Vector3 t = cam.WorldToScreenPoint({-6, 0, 0});
        return std::array<Rgb, 3>{at(320 + 150, 180), at(320 + 250, 180), at(static_cast<int>(t.x), static_cast<int>(t.y))};
    };
    win.FrameAndPresent();
    const auto before = hudPixels();
    EXPECT_TRUE(Is(before[0], {45, 30, 20}));
    EXPECT_TRUE(Is(before[1], {40, 160, 60}));
    m->SetColor("_Flash", {0.8f, 0, 0, 1});
    win.FrameAndPresent();
    const auto flashed = hudPixels();
    EXPECT_GT(flashed[2][0], before[2][0] + 150) << "the token flashes";
    EXPECT_TRUE(Is(flashed[0], before[0]));
    EXPECT_TRUE(Is(flashed[1], before[1]));
    m->SetColor("_Flash", Color::Clear());
    win.FrameAndPresent();
    const auto after = hudPixels();
    EXPECT_TRUE(Is(after[2], before[2]));
    EXPECT_TRUE(Is(after[0], before[0]));
    EXPECT_TRUE(Is(after[1], before[1]));
}

// The recorded draw calls of a frame (world, render-texture inset, masks, texts) drawn again by
// direct SDL calls give the frame's picture, pixel for pixel: what the benchmarks compare the
// backend against is the same drawing.
TEST(WorldPixels, ARecordedFrameDrawnAgainGivesTheSamePicture) {
    RK_NEED_DISPLAY();
    WorldFrame f;
    ASSERT_TRUE(f.win.backend) << f.win.error;
    f.win.FrameAndPresent();
    f.win.backend->SetRecording(true);
    f.Draw();
    f.win.backend->SetRecording(false);
    const std::size_t calls = f.win.backend->RecordedCalls();
    EXPECT_GT(calls, 10u);
    EXPECT_GE(f.win.backend->RecordedTriangles(), static_cast<std::size_t>(f.win.backend->LastStats().triangles));
    f.win.backend->Present(f.win.eng);
    f.win.backend->DrawRecorded();
    int w = 0, h = 0;
    const auto again = f.win.backend->ReadPixels(w, h);
    ASSERT_EQ(w, f.w);
    ASSERT_EQ(h, f.h);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < again.size(); i += 4)
        if (again[i] != f.px[i] || again[i + 1] != f.px[i + 1] || again[i + 2] != f.px[i + 2]) ++differing;
    EXPECT_EQ(differing, 0u);
    EXPECT_EQ(f.win.backend->RecordedCalls(), calls);  // drawing the list adds nothing to it
}

}  // namespace
}  // namespace engine::window::testing
