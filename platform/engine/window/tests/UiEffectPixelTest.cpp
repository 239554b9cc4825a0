// Pixel probes of the UI effects the backend draws with pictures: a box blur of the graphic's
// picture (made once per picture and radius), the transition's fade and cut, and unmask holes.
#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/UIEffects.h"
#include "platform/engine/window/tests/WindowTestKit.h"

namespace engine::window::testing {
namespace {

constexpr std::array<int, 3> kBackground{24, 26, 32};

// An opaque white square picture of `size` pixels.
std::shared_ptr<Sprite> WhiteSquare(int size) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    std::vector<std::uint8_t> buffer(65536);
    SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    IMG_SavePNG_RW(s, rw, 0);
    buffer.resize(static_cast<std::size_t>(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "white";
    sprite->width = sprite->height = size;
    sprite->bytes = std::move(buffer);
    return sprite;
}

struct Scene {
    DemoWindow win{false, false};
    GameObject* root = nullptr;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    Scene() {
        root = &GameObject::Create("Canvas");
        root->MakeRect();
        root->AddComponent<Canvas>();
    }
    GameObject& Place(GameObject& parent, const char* name, Vector2 at, Vector2 size) {
        GameObject& go = parent.CreateChild(name);
        RectTransform& rt = go.MakeRect();
        rt.SetSizeDelta(size);
        rt.SetPosition({at.x, at.y, 0});
        return go;
    }
    Image& Picture(GameObject& parent, const char* name, Vector2 at, Vector2 size, Color c) {
        Image& img = Place(parent, name, at, size).AddComponent<Image>();
        img.SetColor(c);
        return img;
    }
    void Draw() {
        win.Frame();
        px = win.backend->ReadPixels(w, h);
    }
    std::array<int, 3> At(int x, int y) const {
        const std::uint8_t* p = &px[(static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

// Pixels along a row, from x0 to x1, whose red is neither the background's nor full.
int Intermediate(const Scene& s, int y, int x0, int x1) {
    int n = 0;
    for (int x = x0; x <= x1; ++x) {
        const int r = s.At(x, y)[0];
        if (r > kBackground[0] + 4 && r < 251) ++n;
    }
    return n;
}

// A blurred picture's edge is a ramp where the sharp one steps; its middle stays whole; the
// blurred picture is made in the first frame only.
TEST(WindowUiEffects, BlurSoftensThePictureOnce) {
    RK_NEED_DISPLAY();
    Scene s;
    ASSERT_TRUE(s.win.backend) << s.win.error;
    const auto white = WhiteSquare(40);
    s.Picture(*s.root, "Sharp", {200, 180}, {40, 40}, Color::White()).SetSprite(white);
    Image& blurred = s.Picture(*s.root, "Blurred", {400, 180}, {40, 40}, Color::White());
    blurred.SetSprite(white);
    blurred.GetGameObject().AddComponent<UIEffect>().SetBlurFactor(1);
    s.Draw();
    EXPECT_EQ(Intermediate(s, 180, 170, 200), 0);
    EXPECT_GE(Intermediate(s, 180, 370, 400), 3);  // the left edge at x = 380
    EXPECT_LT(s.At(380, 180)[0], 200);
    EXPECT_EQ(s.At(400, 180), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(s.At(370, 180), kBackground);
    EXPECT_GE(s.win.backend->LastStats().variants, 1);
    s.Draw();
    EXPECT_EQ(s.win.backend->LastStats().variants, 0);  // cached
    EXPECT_GE(Intermediate(s, 180, 370, 400), 3);
}

// The transition factor: a fade at 0, one half and 1, and a cut either side of one half.
TEST(WindowUiEffects, TransitionFadesAndCuts) {
    RK_NEED_DISPLAY();
    Scene s;
    ASSERT_TRUE(s.win.backend) << s.win.error;
    struct Case {
        UIEffect::TransitionMode mode;
        float factor;
        int red;  // expected, +-3
    };
    const Case cases[] = {
        {UIEffect::TransitionMode::Fade, 0.0f, 255}, {UIEffect::TransitionMode::Fade, 0.5f, 140},
        {UIEffect::TransitionMode::Fade, 1.0f, kBackground[0]}, {UIEffect::TransitionMode::Cut, 0.49f, 255},
        {UIEffect::TransitionMode::Cut, 0.5f, kBackground[0]},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        UIEffect& e = s.Picture(*s.root, "Cover", {80.0f + 100.0f * static_cast<float>(i), 180}, {60, 60}, Color::White())
                          .GetGameObject()
                          .AddComponent<UIEffect>();
        e.SetTransitionMode(cases[i].mode);
        e.SetTransitionFactor(cases[i].factor);
    }
    s.Draw();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int red = s.At(80 + 100 * static_cast<int>(i), 180)[0];
        EXPECT_NEAR(red, cases[i].red, 3) << "case " << i;
    }
}

// A hole in a blocker shows what is behind it: one fitted to the unmask's own rectangle, one to
// a target elsewhere; under a mask the hole also cuts the mask's content, while the unmask's own
// child draws inside it.
TEST(WindowUiEffects, UnmaskHolesShowWhatIsBehind) {
    RK_NEED_DISPLAY();
    Scene s;
    ASSERT_TRUE(s.win.backend) << s.win.error;
    const Color red = Color::FromBytes(255, 0, 0), black = Color::FromBytes(0, 0, 0);
    s.Picture(*s.root, "Behind", {320, 180}, {640, 360}, red);
    // A plain blocker (left half) with two holes.
    Image& blocker = s.Picture(*s.root, "Blocker", {160, 180}, {300, 300}, black);
    s.Place(blocker.GetGameObject(), "Hole", {100, 180}, {40, 40}).AddComponent<Unmask>();
    GameObject& target = s.Place(*s.root, "Target", {220, 250}, {30, 30});
    s.Place(blocker.GetGameObject(), "Fitted", {0, 0}, {1, 1}).AddComponent<Unmask>().fitTarget = target.GetRectTransform();
    // A mask (right half) whose content covers it; the hole's child is green.
    GameObject& masked = s.Place(*s.root, "Masked", {480, 180}, {300, 300});
    masked.AddComponent<Image>().SetColor(black);
    masked.AddComponent<Mask>();
    s.Picture(masked, "Content", {480, 180}, {300, 300}, Color::FromBytes(0, 0, 255));
    GameObject& hole = s.Place(masked, "Hole", {480, 180}, {60, 60});
    hole.AddComponent<Unmask>();
    s.Picture(hole, "Inside", {470, 180}, {10, 10}, Color::FromBytes(0, 255, 0));
    s.Draw();
    const std::array<int, 3> r{255, 0, 0}, k{0, 0, 0}, b{0, 0, 255}, g{0, 255, 0};
    EXPECT_EQ(s.At(100, 180), r);  // own hole
    EXPECT_EQ(s.At(125, 180), k);
    EXPECT_EQ(s.At(220, 250), r);  // fitted to the target
    EXPECT_EQ(s.At(220, 220), k);
    EXPECT_EQ(s.At(495, 180), r);  // the mask's content is cut too
    EXPECT_EQ(s.At(480, 230), b);
    EXPECT_EQ(s.At(470, 180), g);  // the unmask's own child
}

}  // namespace
}  // namespace engine::window::testing
