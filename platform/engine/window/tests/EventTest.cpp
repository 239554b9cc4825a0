// SDL events pushed through SDL's queue and what the engine makes of them. The demo button sits
// at x 380..560, y 212..268 of the 640 x 360 window (SDL's y grows downward); the input field at
// x 360..580, y 100..140.
#include <SDL.h>

#include <functional>

#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/window/tests/WindowTestKit.h"

namespace engine::window::testing {
namespace {

// Builds SDL events and leaves them in SDL's queue. They reach the engine only when a frame runs,
// so a case can queue several and have them handled together.
struct Pusher {
    Uint32 window;
    // Takes window pixels with y growing downward. The type also decides the button state, so the
    // two cannot disagree. SDL_TOUCH_MOUSEID in which marks a mouse event that SDL made from a
    // touch; the default 0 stands for an ordinary mouse.
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0) const {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void Click(int x, int y, Uint32 which = 0) const {
        Mouse(SDL_MOUSEBUTTONDOWN, x, y, which);
        Mouse(SDL_MOUSEBUTTONUP, x, y, which);
    }
    // Takes window pixels like Mouse, but SDL reports fingers as fractions of the window, hence
    // the divisions: (470, 240) becomes about (0.734, 0.667). The result is right only while the
    // window is 640 x 360.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) const {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / 640.0f;
        e.tfinger.y = y / 360.0f;
        e.tfinger.windowID = window;
        SDL_PushEvent(&e);
    }
    // SDL copies the event into its queue, so one struct serves for both. Press and release are
    // queued together and the next frame sees the two at once.
    void Key(SDL_Keycode k) const {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
        e.type = SDL_KEYUP;
        SDL_PushEvent(&e);
    }
    // The event holds the text in a fixed array: a longer string is cut to fit and still ends in a
    // zero byte.
    void Text(const char* s) const {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window;
        SDL_strlcpy(e.text.text, s, sizeof(e.text.text));
        SDL_PushEvent(&e);
    }
};

// One row of the table. run may check state between its frames; check comes afterwards with the
// number of button clicks counted during run.
struct Case {
    const char* name;
    std::function<void(DemoWindow&, const Pusher&)> run;  // pushes events and runs frames
    std::function<void(DemoWindow&, int clicks)> check;
};

TEST(WindowEvents, TableOfEventsAndOutcomes) {
    RK_NEED_DISPLAY();
    const Case cases[] = {
        {"click on the button",
         [](DemoWindow& w, const Pusher& p) {
             // The button's centre: (380 + 560) / 2 = 470 and (212 + 268) / 2 = 240.
             p.Click(470, 240);
             w.Frame();
         },
         [](DemoWindow&, int clicks) { EXPECT_EQ(clicks, 1); }},
        {"click just outside",
         [](DemoWindow& w, const Pusher& p) {
             // Each click misses on one axis only: 563 is 3 pixels past the right edge, 271 is 3
             // below the bottom one.
             p.Click(563, 240);
             p.Click(470, 271);
             w.Frame();
         },
         [](DemoWindow&, int clicks) { EXPECT_EQ(clicks, 0); }},
        {"touch tap with the mouse events SDL makes of it",
         [](DemoWindow& w, const Pusher& p) {
             // Every touch event is followed by its mouse twin, as SDL would send them. Counting
             // both would give a second click or a press of pointer 0.
             p.Finger(SDL_FINGERDOWN, 7, 470, 240);
             p.Mouse(SDL_MOUSEBUTTONDOWN, 470, 240, SDL_TOUCH_MOUSEID);
             p.Finger(SDL_FINGERUP, 7, 470, 240);
             p.Mouse(SDL_MOUSEBUTTONUP, 470, 240, SDL_TOUCH_MOUSEID);
             w.Frame();
             EXPECT_FALSE(w.eng.GetInput().GetMouseButtonDown());  // no press of pointer 0
         },
         [](DemoWindow&, int clicks) { EXPECT_EQ(clicks, 1); }},
        {"two-finger drag",
         [](DemoWindow& w, const Pusher& p) {
             p.Finger(SDL_FINGERDOWN, 11, 100, 100);
             p.Finger(SDL_FINGERDOWN, 22, 200, 100);
             w.Frame();
             for (int i = 1; i <= 3; ++i) {
                 // Three steps are queued before one frame, and the last must win: finger 11 ends
                 // at 100 + 30 = 130, finger 22 at y 120.
                 p.Finger(SDL_FINGERMOTION, 11, 100.0f + 10 * static_cast<float>(i), 100);
                 p.Finger(SDL_FINGERMOTION, 22, 200.0f + 10 * static_cast<float>(i), 120);
             }
             w.Frame();
             Input& in = w.eng.GetInput();
             // A failed ASSERT leaves only this lambda; the case's check still runs. The one on
             // the pointers below keeps a null from being dereferenced.
             ASSERT_EQ(in.TouchCount(), 2u);
             EXPECT_NE(in.GetTouch(0).fingerId, in.GetTouch(1).fingerId);
             ASSERT_TRUE(in.GetPointer(1) && in.GetPointer(2));
             EXPECT_FLOAT_EQ(in.GetPointer(1)->position.x, 130);
             EXPECT_FLOAT_EQ(in.GetPointer(2)->position.y, 360 - 120);  // flipped: origin bottom-left
             p.Finger(SDL_FINGERUP, 11, 130, 100);
             p.Finger(SDL_FINGERDOWN, 33, 300, 100);  // a new finger takes the freed id
             w.Frame();
             // Finger 22 still holds pointer 2, and a fresh press on pointer 1 shows that finger
             // 33 has it, not finger 11 still held.
             EXPECT_TRUE(in.GetPointer(1) && in.GetPointer(1)->pressed);
         },
         [](DemoWindow&, int clicks) { EXPECT_EQ(clicks, 0); }},
        {"Escape is the back key",
         [](DemoWindow& w, const Pusher& p) {
             p.Key(SDLK_ESCAPE);
             w.Frame();
             EXPECT_TRUE(w.eng.GetInput().BackPressed());
             // No event is queued for this frame: a back press lasts one frame only.
             w.Frame();
             EXPECT_FALSE(w.eng.GetInput().BackPressed());
         },
         [](DemoWindow&, int) {}},
        {"the device back key",
         [](DemoWindow& w, const Pusher& p) {
             p.Key(SDLK_AC_BACK);
             w.Frame();
             EXPECT_TRUE(w.eng.GetInput().BackPressed());
         },
         [](DemoWindow&, int) {}},
        {"text typed into the selected input field",
         [](DemoWindow& w, const Pusher& p) {
             p.Text("lost");  // nothing selected: dropped
             w.Frame();
             p.Click(470, 120);
             // The click gets a frame of its own, so the field is selected before any text
             // arrives.
             w.Frame();
             p.Text("hi");
             // Two bytes that form one UTF-8 character; they must be appended unchanged after the
             // earlier text.
             p.Text("\xc3\xa9");
             w.Frame();
             EXPECT_EQ(w.eng.Find("Input")->GetComponent<InputField>()->GetText(), "hi\xc3\xa9");
         },
         [](DemoWindow&, int) {}},
        {"resize",
         [](DemoWindow& w, const Pusher& p) {
             SDL_SetWindowSize(SDL_GetWindowFromID(p.window), 800, 450);
             w.Frame();
             w.Frame();
             EXPECT_EQ(w.eng.GetDevice().ScreenWidth(), 800);
             EXPECT_EQ(w.eng.GetDevice().ScreenHeight(), 450);
             // In the 640 x 360 layout the button's centre lies (150, 60) from the window's centre
             // (320, 180). At 800 x 450 that gives (550, 285), which is below the old button, so a
             // layout that had not moved would miss the click.
             p.Click(400 + 150, 225 + 60);  // the button follows the canvas's centre
             w.Frame();
         },
         [](DemoWindow&, int clicks) { EXPECT_EQ(clicks, 1); }},
        {"wheel, right button and modifiers",
         [](DemoWindow& w, const Pusher& p) {
             SDL_Event e{};
             e.type = SDL_MOUSEWHEEL;
             e.wheel.windowID = p.window;
             e.wheel.y = 2;
             e.wheel.preciseY = 2;
             SDL_PushEvent(&e);
             // Cleared before reuse, because SDL_Event is a union and the wheel's fields would
             // otherwise show through as button fields.
             e = {};
             e.type = SDL_MOUSEBUTTONDOWN;
             e.button.button = SDL_BUTTON_RIGHT;
             e.button.x = 470;
             e.button.y = 240;
             SDL_PushEvent(&e);
             e = {};
             e.type = SDL_KEYDOWN;
             e.key.keysym.sym = SDLK_LSHIFT;
             SDL_PushEvent(&e);
             w.Frame();
             Input& in = w.eng.GetInput();
             EXPECT_FLOAT_EQ(in.MouseScrollDelta().y, 2);
             EXPECT_TRUE(in.GetMouseButtonDown(1));
             EXPECT_FALSE(in.GetMouseButtonDown(0));  // the right button is no pointer press
             EXPECT_TRUE(in.ShiftHeld());
         },
         [](DemoWindow&, int clicks) { EXPECT_EQ(clicks, 0); }},
        {"quit",
         [](DemoWindow& w, const Pusher&) {
             SDL_Event e{};
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
             w.Frame();
             EXPECT_TRUE(w.eng.QuitRequested());
         },
         [](DemoWindow&, int) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window and engine for each case, so held pointers, a changed size or a quit
        // request cannot leak into the next one.
        DemoWindow w;
        ASSERT_TRUE(w.backend) << w.error;
        w.FrameAndPresent();
        int clicks = 0;
        // Subscribed before run, so clicks are counted from the case's first event on.
        w.eng.Find("Button")->GetComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
        c.run(w, Pusher{w.backend->WindowId()});
        c.check(w, clicks);
    }
}

}  // namespace
}  // namespace engine::window::testing
