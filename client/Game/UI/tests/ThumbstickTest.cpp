/*
 * Sends pointer presses, moves and lifts to sticks built on a test canvas and checks the events
 * they raise and the direction, magnitude and visuals they report. Pointer input is queued first
 * and a Frames call then lets the stick handle it; its second argument sets how much time passes,
 * which the hold cases depend on. The recorder turns events into words, so whole gestures compare
 * as lists in order.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "client/Game/UI/IngameCanvas.h"
#include "client/Game/UI/Thumbstick.h"
#include "client/Game/UI/tests/HudFixture.h"

namespace thumbstick_test {
namespace {

// Records every event of a stick as a short word.
struct Recorder {
    std::vector<std::string> events;
    // The handlers capture this recorder by pointer, so it must stay at its address for as long as
    // the stick can raise events.
    void Attach(Thumbstick& s) {
        s.OnClick.Subscribe([this](Thumbstick&) { events.push_back("click"); });
        s.OnPress.Subscribe([this](Thumbstick&) { events.push_back("press"); });
        s.OnRelease.Subscribe([this](Thumbstick&, bool isClick) { events.push_back(isClick ? "release(tap)" : "release"); });
        s.OnDisablePress.Subscribe([this](Thumbstick&) { events.push_back("disabled"); });
        s.OnLongPress.Subscribe([this](Thumbstick&, engine::Vector2) { events.push_back("long"); });
    }
};

class ThumbstickTest : public hudtest::HudFixture {
protected:
    // A skill stick whose area is the screen's lower-left 600 x 600 pixels, resting at (300, 300):
    // its UI space is screen pixels.
    Thumbstick& Skill(int inputRadius = 200) {
        ingamecanvas::StickLayout layout;
        layout.name = "Skill";
        layout.areaSize = {600, 600};
        layout.rest = {300, 300};
        layout.inputRadius = inputRadius;
        Thumbstick& s = ingamecanvas::BuildThumbstick(*canvas, layout);
        s.ShouldVibrate = false;
        // The set-up frame runs before the recorder is attached, so the list starts with the
        // test's own gestures.
        Frames(1);
        rec.Attach(s);
        return s;
    }
    Recorder rec;
    const engine::Vector2 rest{300, 300};
};

TEST_F(ThumbstickTest, GesturesRaiseTheirEvents) {
    struct Case {
        const char* name;
        bool disabled;
        engine::Vector2 pressOffset, moveOffset;
        double holdSeconds;
        std::vector<std::string> expected;
    };
    // Drift decides between tap and plain release: 10 units is still a tap, 17 is not. Hold time
    // decides the rest: 0.9 s gives a click, 1.1 s a long press without a click, and exactly 1.0 s
    // gives both. A press 101 units from rest is ignored by an enabled stick, but a disabled one
    // still reports it.
    const std::vector<Case> cases = {
        {"10 units, lifted after 0.9 s", false, {0, 0}, {10, 0}, 0.9, {"press", "click", "release(tap)"}},
        {"10 units, lifted after 1.1 s", false, {0, 0}, {10, 0}, 1.1, {"press", "long", "release(tap)"}},
        {"17 units", false, {0, 0}, {17, 0}, 0.2, {"press", "release"}},
        {"held 1.0 s", false, {0, 0}, {0, 0}, 1.0, {"press", "long", "click", "release(tap)"}},
        {"pressed 101 units from rest", false, {101, 0}, {0, 0}, 1.2, {}},
        {"disabled", true, {0, 0}, {0, 0}, 1.1, {"disabled", "long"}},
        {"disabled, 101 units from rest", true, {101, 0}, {0, 0}, 0.2, {"disabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec.events.clear();
        Thumbstick& s = Skill();
        s.SetIsEnabled(!c.disabled);
        const engine::Vector2 at = rest + c.pressOffset;
        In().PointerDown(1, at);
        In().PointerMove(1, at + c.moveOffset);
        Frames(1, 0.05);
        // Held for c.holdSeconds after the press frame; released at the start of the next one.
        Frames(1, c.holdSeconds);
        In().PointerUp(1, at + c.moveOffset);
        // The lift is handled in a frame of zero length, so it adds nothing to the hold time under
        // test.
        Frames(1, 0.0);
        EXPECT_EQ(rec.events, c.expected);
        // The next case builds its stick in the same place. Destroying this one and running a
        // frame keeps it from taking that case's press.
        engine::Destroy(&s.GetGameObject());
        Frames(1);
    }
}

TEST_F(ThumbstickTest, DragGivesDirectionAngleAndMagnitude) {
    struct Case {
        engine::Vector2 offset;
        float angle, raw, magnitude;
        bool dragging;
    };
    const float q = std::numbers::pi_v<float> / 4;
    // Raw magnitude is the offset over the ring radius of 200, capped at 1; magnitude rescales
    // what lies beyond the dead zone of 0.175. For (-60, 0), raw is 60 / 200 = 0.3 and magnitude
    // (0.3 - 0.175) / 0.825, about 0.15. Angle 0 points up and grows anticlockwise, so left is
    // +pi/2 and right is -pi/2. At 20 units the angle is already reported, though it isn't a drag
    // yet.
    const std::vector<Case> cases = {
        {{0, 35}, 0, 0.175f, 0, true},
        {{0, 200}, 0, 1, 1, true},
        {{0, 400}, 0, 1, 1, true},
        {{100, 100}, -q, std::sqrt(2.0f) * 0.5f, (std::sqrt(2.0f) * 0.5f - 0.175f) / 0.825f, true},
        {{-60, 0}, q * 2, 0.3f, (0.3f - 0.175f) / 0.825f, true},
        {{20, 0}, -q * 2, 0.1f, 0, false},
    };
    Thumbstick& s = Skill();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.offset.x << "," << c.offset.y);
        In().PointerDown(1, rest);
        In().PointerMove(1, rest + c.offset);
        Frames(1);
        EXPECT_TRUE(s.IsHolding());
        EXPECT_NEAR(s.Angle(), c.angle, 1e-5);
        EXPECT_NEAR(s.RawMagnitude(), c.raw, 1e-5);
        EXPECT_NEAR(s.Magnitude(), c.magnitude, 1e-5);
        EXPECT_EQ(s.IsDragging(), c.dragging);
        In().PointerUp(1, rest + c.offset);
        Frames(1);
        EXPECT_FALSE(s.IsHolding());
        EXPECT_EQ(s.RawMagnitude(), 0);
    }
}

TEST_F(ThumbstickTest, ADeadZoneAsWideAsTheRingNeverGivesMagnitude) {
    // The dead zone is a fixed 35 units, which is 0.175 of the usual 200. With a ring of 35 no
    // width is left to rescale over, so magnitude has to stay 0 even when raw is 1, rather than
    // come from a division by 0.
    Thumbstick& s = Skill(35);
    In().PointerDown(1, rest);
    In().PointerMove(1, rest + engine::Vector2{0, 300});
    Frames(1);
    EXPECT_EQ(s.RawMagnitude(), 1);
    EXPECT_EQ(s.Magnitude(), 0);
}

TEST_F(ThumbstickTest, OnlyTheTrackedFingerMovesAndReleasesTheStick) {
    Thumbstick& s = Skill();
    In().PointerDown(1, rest);
    In().PointerMove(1, rest + engine::Vector2{0, 100});
    In().PointerDown(2, rest + engine::Vector2{10, 0});
    // If the second finger were followed, the stick would point left with an angle of pi/2 instead
    // of 0.
    In().PointerMove(2, rest + engine::Vector2{-150, 0});
    Frames(1);
    EXPECT_NEAR(s.Angle(), 0, 1e-6);
    In().PointerUp(2, rest);
    Frames(1);
    EXPECT_TRUE(s.IsHolding());
    s.ForceRelease();  // its pointer id is nobody's
    EXPECT_TRUE(s.IsHolding());
    In().PointerUp(1, rest);
    Frames(1);
    EXPECT_FALSE(s.IsHolding());
}

TEST_F(ThumbstickTest, DisablingWhileHeldReleasesAndATapStillClicks) {
    Thumbstick& s = Skill();
    In().PointerDown(1, rest);
    Frames(1);
    // The release happens inside this call: the events are checked without another frame, and the
    // press, having neither moved nor lasted long, still counts as a click.
    s.SetIsEnabled(false);
    EXPECT_FALSE(s.IsHolding());
    EXPECT_EQ(rec.events, (std::vector<std::string>{"press", "click", "release(tap)"}));
    EXPECT_TRUE(s.HandleImageEffect->Enabled());
    EXPECT_FLOAT_EQ(s.BackgroundImage->Alpha(), 0.0f);  // the skill stick's base is clear
    EXPECT_FLOAT_EQ(s.MovableHandle->Alpha(), 0.5f);
}

TEST_F(ThumbstickTest, ButtonSticksNeverMove) {
    Thumbstick& s = Skill();
    s.Input = Thumbstick::InputType::Button;
    In().PointerDown(1, rest);
    In().PointerMove(1, rest + engine::Vector2{0, 150});
    Frames(1);
    EXPECT_EQ(s.RawMagnitude(), 0);
    EXPECT_EQ(s.Angle(), 0);
    EXPECT_EQ(s.Vector(), (engine::Vector2{0, 0}));
    In().PointerUp(1, rest + engine::Vector2{0, 150});
    Frames(1);
    // The handle stays put, but the finger's 150 units of travel still count against the tap, so
    // no click is raised.
    EXPECT_EQ(rec.events, (std::vector<std::string>{"press", "release"}));
}

TEST_F(ThumbstickTest, CooldownIsClampedAndDrivesItsOverlay) {
    Thumbstick& s = Skill();
    s.SetCooldownTime(10);
    // 1.4 is held to 1, so the overlay is on and the text shows the full 10; below, -0.2 is held
    // to 0, which turns the overlay off.
    s.SetCooldown(1.4f);
    EXPECT_EQ(s.Cooldown(), 1);
    EXPECT_TRUE(s.CooldownBase->ActiveSelf());
    EXPECT_EQ(s.CooldownTimeText->GetText(), "10");
    s.SetCooldown(0.5f);
    EXPECT_FLOAT_EQ(s.CooldownImage->FillAmount(), 0.5f);
    s.SetCooldown(-0.2f);
    EXPECT_EQ(s.Cooldown(), 0);
    EXPECT_FALSE(s.CooldownBase->ActiveSelf());
}

TEST_F(ThumbstickTest, DeadZoneCrossingsVibrateAfterTheFirst) {
    Thumbstick& s = Skill();
    // Skill() switches vibration off, so it is turned on again here.
    s.ShouldVibrate = true;
    In().PointerDown(1, rest);
    In().PointerMove(1, rest + engine::Vector2{0, 100});  // out: silent
    Frames(1);
    EXPECT_EQ(eng.GetDevice().VibrationCount(), 0);
    In().PointerMove(1, rest + engine::Vector2{0, 10});  // back in
    Frames(1);
    In().PointerMove(1, rest + engine::Vector2{0, 120});  // out again
    Frames(1);
    // The dead zone ends at 35 units. Going out to 100 is silent, coming back to 10 gives the
    // first vibration, and going out to 120 gives the second.
    EXPECT_EQ(eng.GetDevice().VibrationCount(), 2);
}

TEST_F(ThumbstickTest, FloatMoveStickJumpsToThePressButNotOffTheEdge) {
    ingamecanvas::StickLayout layout;
    layout.name = "Move";
    layout.areaSize = {640, 720};
    layout.rest = {320, 320};
    layout.move = true;
    Thumbstick& s = ingamecanvas::BuildThumbstick(*canvas, layout);
    Frames(1);
    auto* bg = static_cast<engine::RectTransform*>(&s.BackgroundImage->GetTransform());
    In().PointerDown(1, {100, 500});
    Frames(1);
    // A press at x 100 is too close to the left edge, so the base stops at x 300, while y follows
    // the press to 500.
    EXPECT_EQ(bg->AnchoredPosition(), (engine::Vector2{300, 500}));
    In().PointerMove(1, {300, 600});
    Frames(1);
    EXPECT_NEAR(s.Angle(), 0, 1e-6);
    // The drag is measured from the moved base, not from the press point: (300, 600) is 100 units
    // straight above (300, 500), half of a 200 unit ring.
    EXPECT_NEAR(s.Magnitude(), (0.5f - 0.175f) / 0.825f, 1e-5);
    In().PointerUp(1, {300, 600});
    Frames(1);
    EXPECT_EQ(bg->AnchoredPosition(), (engine::Vector2{320, 320}));
}

}  // namespace

}  // namespace thumbstick_test
