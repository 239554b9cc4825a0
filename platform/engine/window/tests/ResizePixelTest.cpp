// A window resized to portrait: the HUD-like canvas (scaled with the screen, matched on height)
// follows SDL's resize event through the device's size: its corner pieces are drawn in the new
// window's corners, and a tap on its button, where the button is drawn now, presses it.
#include <SDL.h>

#include <array>

#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/window/tests/WindowTestKit.h"

namespace engine::window::testing {
namespace {

using Rgb = std::array<int, 3>;

TEST(WindowResize, TheHudFollowsTheWindowIntoPortrait) {
    RK_NEED_DISPLAY();
    DemoWindow w(false, false);
    ASSERT_TRUE(w.backend) << w.error;
    GameObject& root = GameObject::Create("Hud");
    root.MakeRect();
    root.AddComponent<Canvas>();
    auto& scaler = root.AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    // One square of 60 units in each corner, by its anchors.
    const std::array<std::pair<Vector2, Rgb>, 4> corners{{{{0, 0}, {220, 40, 40}},
                                                          {{1, 0}, {40, 200, 60}},
                                                          {{0, 1}, {40, 80, 220}},
                                                          {{1, 1}, {230, 200, 40}}}};
    for (const auto& [anchor, rgb] : corners) {
        GameObject& go = root.CreateChild("Corner");
        RectTransform& rt = go.MakeRect();
        rt.SetAnchorMin(anchor);
        rt.SetAnchorMax(anchor);
        rt.SetPivot(anchor);
        rt.SetAnchoredPosition({0, 0});
        rt.SetSizeDelta({60, 60});
        go.AddComponent<Image>().SetColor(Color::FromBytes(static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                                                          static_cast<std::uint8_t>(rgb[2])));
    }
    // A button 100 units in from the right and the bottom.
    GameObject& buttonGo = root.CreateChild("Button");
    RectTransform& brt = buttonGo.MakeRect();
    brt.SetAnchorMin({1, 0});
    brt.SetAnchorMax({1, 0});
    brt.SetAnchoredPosition({-160, 160});
    brt.SetSizeDelta({120, 120});
    buttonGo.AddComponent<Image>().SetColor(Color::FromBytes(200, 200, 200));
    int clicks = 0;
    buttonGo.AddComponent<Button>().onClick.Subscribe([&] { ++clicks; });
    w.FrameAndPresent();

    SDL_SetWindowSize(SDL_GetWindowFromID(w.backend->WindowId()), 500, 700);
    w.FrameAndPresent();
    w.FrameAndPresent();
    ASSERT_EQ(w.eng.GetDevice().ScreenWidth(), 500);
    ASSERT_EQ(w.eng.GetDevice().ScreenHeight(), 700);
    int width = 0, height = 0;
    const auto px = w.backend->ReadPixels(width, height);
    ASSERT_EQ(width, 500);
    ASSERT_EQ(height, 700);
    auto at = [&](int x, int y) {  // SDL's coordinates
        const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
        return Rgb{p[0], p[1], p[2]};
    };
    // 60 units at the scale 700 / 720: about 58 pixels; probe 20 pixels in from each corner.
    EXPECT_EQ(at(20, 700 - 20), corners[0].second) << "bottom-left";
    EXPECT_EQ(at(500 - 20, 700 - 20), corners[1].second) << "bottom-right";
    EXPECT_EQ(at(20, 20), corners[2].second) << "top-left";
    EXPECT_EQ(at(500 - 20, 20), corners[3].second) << "top-right";
    // The button's centre: 160 units from the right and the bottom edge.
    const float scale = 700.0f / 720.0f;
    const int bx = static_cast<int>(500 - 160 * scale), by = static_cast<int>(700 - 160 * scale);
    EXPECT_EQ(at(bx, by), (Rgb{200, 200, 200}));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = w.backend->WindowId();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = bx;
    e.button.y = by;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
    w.Frame();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::window::testing
