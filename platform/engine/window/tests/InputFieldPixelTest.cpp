// Input fields draw what is typed into them, in the window, like any text: a field with its own
// text component (the demo's) and a bare field that draws its text by its own look. Typing goes
// through SDL's queue; the field's rectangle must then hold pixels of the text's colour, and a
// caret blinks after the text while the field is focused.
#include <SDL.h>

#include <array>
#include <cmath>
#include <functional>

#include "platform/engine/Controls.h"
#include "platform/engine/window/tests/WindowTestKit.h"

namespace engine::window::testing {
namespace {

using Rgb = std::array<int, 3>;

void PushText(Uint32 window, const char* s) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    SDL_strlcpy(e.text.text, s, sizeof(e.text.text));
    SDL_PushEvent(&e);
}

void PushClick(Uint32 window, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// Pixels of a screen box (SDL's coordinates) within `tolerance` of a colour, and the columns
// holding one.
struct Found {
    int pixels = 0;
    int leftmost = 1 << 20, rightmost = -1;
};
Found CountColour(const std::vector<std::uint8_t>& px, int w, SDL_Rect box, Rgb c, int tolerance = 40) {
    Found f;
    for (int y = box.y; y < box.y + box.h; ++y)
        for (int x = box.x; x < box.x + box.w; ++x) {
            const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            if (std::abs(p[0] - c[0]) <= tolerance && std::abs(p[1] - c[1]) <= tolerance && std::abs(p[2] - c[2]) <= tolerance) {
                ++f.pixels;
                f.leftmost = std::min(f.leftmost, x);
                f.rightmost = std::max(f.rightmost, x);
            }
        }
    return f;
}

struct FieldCase {
    const char* name;
    // Makes the field (or finds it) and returns it; `box` is its rectangle in SDL's coordinates.
    std::function<InputField&(DemoWindow&, SDL_Rect& box, Rgb& textColour)> make;
};

TEST(WindowInputField, TypedTextAndTheCaretAreDrawnInTheField) {
    RK_NEED_DISPLAY();
    const FieldCase cases[] = {
        {"a field with its own text component",
         [](DemoWindow& w, SDL_Rect& box, Rgb& colour) -> InputField& {
             box = {360, 100, 220, 40};  // the demo's field
             colour = {20, 20, 20};
             return *w.eng.Find("Input")->GetComponent<InputField>();
         }},
        {"a bare field drawing its text by its own look",
         [](DemoWindow&, SDL_Rect& box, Rgb& colour) -> InputField& {
             GameObject& canvas = GameObject::Create("FieldCanvas");
             canvas.MakeRect();
             canvas.AddComponent<Canvas>().sortingOrder = 5;
             GameObject& go = canvas.CreateChild("Bare");
             RectTransform& rt = go.MakeRect();
             rt.SetAnchoredPosition({-150, -100});  // centre (170, 280) in SDL's coordinates
             rt.SetSizeDelta({260, 50});
             go.AddComponent<Image>();  // white, like a plain name field
             box = {40, 255, 260, 50};
             colour = {50, 50, 50};
             return go.AddComponent<InputField>();
         }},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        DemoWindow w;
        ASSERT_TRUE(w.backend) << w.error;
        SDL_Rect box{};
        Rgb colour{};
        InputField& field = c.make(w, box, colour);
        w.FrameAndPresent();
        int width = 0, height = 0;
        auto px = w.backend->ReadPixels(width, height);
        EXPECT_EQ(CountColour(px, width, box, colour).pixels, 0) << "an empty field shows no text";

        PushClick(w.backend->WindowId(), box.x + box.w / 2, box.y + box.h / 2);
        w.Frame();
        PushText(w.backend->WindowId(), "Tester");
        w.Frame();
        ASSERT_EQ(field.GetText(), "Tester");
        ASSERT_TRUE(field.CaretVisible());
        px = w.backend->ReadPixels(width, height);
        if (const char* dump = std::getenv("RK_DUMP_FRAME"))
            SavePng(px, width, height, std::string(dump) + "-" + std::to_string(&c - cases) + ".png");
        const Found lit = CountColour(px, width, box, colour);
        EXPECT_GT(lit.pixels, 60) << "the glyphs of \"Tester\"";
        EXPECT_LT(lit.leftmost, box.x + box.w / 3) << "left aligned";

        // Half a blink later the caret is out: the text's pixels stay, the caret's column goes.
        const int frames = static_cast<int>(std::ceil(0.5 / field.caretBlinkRate * 60)) + 1;
        for (int i = 0; i < frames; ++i) w.Frame();
        ASSERT_FALSE(field.CaretVisible());
        px = w.backend->ReadPixels(width, height);
        const Found dark = CountColour(px, width, box, colour);
        EXPECT_GT(dark.pixels, 60);
        EXPECT_LT(dark.pixels, lit.pixels) << "the caret was drawn";
        EXPECT_LT(dark.rightmost, lit.rightmost) << "the caret stands after the text";
    }
}

}  // namespace
}  // namespace engine::window::testing
