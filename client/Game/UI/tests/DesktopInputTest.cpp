/*
 * Drives the desktop controls with simulated keys and pointers inside a match fixture and reads
 * the outcome from the Sim::Input that OnInput returns. The order matters: events go to In(),
 * Frames lets the components react, and only then is the input polled. Polling has an effect of
 * its own, since a heal-kit click shows up in one poll and is gone in the next. The aiming tests
 * rely on the fixed camera, which turns pixel offsets from the screen's centre into world units.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "client/Game/UI/DesktopInput.h"
#include "client/Game/UI/tests/MatchFixture.h"
#include "platform/engine/Camera.h"
#include "sim/combat/PlayerSkills.h"

namespace desktop_input_test {
namespace {

using engine::KeyCode;
using lockstep::FP;

// The raw value carries 16 fractional bits, so 65536 stands for 1.0.
float F(FP v) { return static_cast<float>(v.RawValue) / 65536.0f; }
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;

// The match camera's stand-in: top-down, 10 world units high on the 720-pixel screen, so the
// character at the origin is at the screen's centre and one unit is 72 pixels.
class DesktopInputTest : public hudtest::MatchFixture {
protected:
    DesktopInputTest() {
        auto& cam = engine::GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 20, 0});
        cam.GetTransform().SetEulerAngles({90, 0, 0});
        auto& c = cam.AddComponent<engine::Camera>();
        c.orthographic = true;
        // Half the view height: 5 gives the 10 units, and 720 / 10 makes the 72 pixels per unit
        // that the aiming tests multiply by.
        c.orthographicSize = 5;
        desktop = &hud->AddComponent<DesktopInput>();
        desktop->Input = input;
        Frames(1);
    }
    // Key presses and releases, then one frame.
    void Keys(std::vector<KeyCode> down, std::vector<KeyCode> up = {}) {
        for (KeyCode k : down) In().KeyDown(k);
        for (KeyCode k : up) In().KeyUp(k);
        Frames(1);
    }
    DesktopInput* desktop = nullptr;
    const engine::Vector2 centre{640, 360};
};

TEST_F(DesktopInputTest, KeysMove) {
    struct Case {
        const char* name;
        std::vector<KeyCode> down, up;
        float x, y;
        bool moves;
    };
    // Each component of a unit vector on the diagonal, about 0.707; moving on two keys is no
    // faster than on one.
    const float d = std::sqrt(0.5f);
    // The rows run in order on one fixture and keys stay down between them: D joins the W of the
    // first row, and the third row presses the arrow while letting go of both. Reordering the rows
    // changes what is held.
    const std::vector<Case> cases = {
        {"W", {KeyCode::W}, {}, 0, 1, true},
        {"W + D", {KeyCode::D}, {}, d, d, true},
        {"arrow up only", {KeyCode::UpArrow}, {KeyCode::W, KeyCode::D}, 0, 1, true},
        {"all up", {}, {KeyCode::UpArrow}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keys(c.down, c.up);
        const Sim::Input in = input->OnInput();
        EXPECT_EQ(in.EncodedMovementDirection != 0, c.moves);
        if (!c.moves) continue;
        // Direction codes are 2-degree steps.
        const lockstep::FPVector2 v = in.MovementVector();
        const float sx = F(v.X), sy = F(v.Y);
        // Half of a 2-degree step shifts a component by at most about 0.0175, which the tolerance
        // of 0.03 covers.
        EXPECT_NEAR(sx, c.x, 0.03);
        EXPECT_NEAR(sy, c.y, 0.03);
    }
}

TEST_F(DesktopInputTest, LeftButtonAimsAtTheCursorAndFiresOnRelease) {
    const engine::Vector2 right = centre + engine::Vector2{216, 0};  // 3 units right of the character
    In().PointerDown(0, right);
    Frames(1);
    Sim::Input held = input->OnInput();
    EXPECT_FALSE(held.Fire());
    EXPECT_EQ(held.FireState, Sim::FireState::RobotSkill1);
    // Angles are measured from screen up, which the range test below expects as 0; a quarter turn
    // to the right is negative.
    EXPECT_NEAR(F(held.FireAngle()), -kHalfPi, 1e-3);
    EXPECT_NEAR(F(held.FireMagnitude()), 1, 1e-3);  // no skill row: a zero range aims at full length
    In().PointerUp(0, right);
    Frames(1);
    const Sim::Input fired = input->OnInput();
    EXPECT_TRUE(fired.Fire());
    EXPECT_EQ(fired.FireState, Sim::FireState::RobotSkill1);
    EXPECT_NEAR(F(fired.FireAngle()), -kHalfPi, 1e-3);
}

TEST_F(DesktopInputTest, TheCursorDistanceSetsTheMagnitudeWithinTheSkillRange) {
    InstallSkills({SkillRow(5, 2, 6)});
    Sim::GetCharacterSkill(P(), Sim::FireState::RobotSkill1)->ID = 5;
    Sim::GetCharacterSkill(P(), Sim::FireState::RobotSkill1)->Grade = 1;
    struct Case {
        float units;
        float magnitude;
    };
    // The expected values fit a range of 2 to 6 units: 4 gives (4 - 2) / (6 - 2) = 0.5, 1 lies
    // under the range and gives the small 0.05 rather than 0, and 9 lies beyond it and is capped
    // at 1.
    for (const Case& c : std::vector<Case>{{4, 0.5f}, {1, 0.05f}, {9, 1}}) {
        SCOPED_TRACE(c.units);
        const engine::Vector2 at = centre + engine::Vector2{0, 72 * c.units};
        In().PointerDown(0, at);
        Frames(1);
        const Sim::Input in = input->OnInput();
        EXPECT_EQ(in.FireState, Sim::FireState::RobotSkill1);
        EXPECT_NEAR(F(in.FireAngle()), 0, 1e-3);
        EXPECT_NEAR(F(in.FireMagnitude()), c.magnitude, 2e-3);
        In().PointerUp(0, at);
        Frames(1);
        // Polls once after the release, so that the shot is taken here and not met by the next
        // case.
        input->OnInput();
    }
}

TEST_F(DesktopInputTest, KeysFireTheirSkills) {
    struct Case {
        const char* name;
        KeyCode key;
        Sim::FireState fireState;
        bool fireWhileHeld;
    };
    const std::vector<Case> cases = {
        {"Space taps robot skill 1", KeyCode::Space, Sim::FireState::RobotSkill1, true},
        {"Q aims pilot skill 1", KeyCode::Q, Sim::FireState::PilotSkill1, false},
        {"E aims pilot skill 2", KeyCode::E, Sim::FireState::PilotSkill2, false},
    };
    // Puts the cursor above the character before any key goes down. The cases check which skill
    // fires and when, not the angle.
    In().PointerMove(0, centre + engine::Vector2{0, 200});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keys({c.key});
        const Sim::Input held = input->OnInput();
        EXPECT_EQ(held.FireState, c.fireState);
        EXPECT_EQ(held.Fire(), c.fireWhileHeld);
        Keys({}, {c.key});
        const Sim::Input after = input->OnInput();
        // Space has already fired on the press, so nothing is asked of its release; the aimed
        // skills fire only now.
        if (!c.fireWhileHeld) {
            EXPECT_TRUE(after.Fire());
            EXPECT_EQ(after.FireState, c.fireState);
        }
        input->OnInput();
    }
}

TEST_F(DesktopInputTest, RClicksTheHealKitOnce) {
    // Press and release arrive within the same frame and must still count as a click. The second
    // poll shows that reading the click uses it up.
    Keys({KeyCode::R}, {KeyCode::R});
    EXPECT_TRUE(input->OnInput().HealKit());
    EXPECT_FALSE(input->OnInput().HealKit());
}

TEST_F(DesktopInputTest, AFingerOnTheMoveStickWinsOverALaterKey) {
    In().PointerDown(1, hudtest::kMoveRest);
    In().PointerMove(1, hudtest::kMoveRest + engine::Vector2{-150, 0});
    Frames(1);
    Keys({KeyCode::W});
    const Sim::Input in = input->OnInput();
    // W alone would leave X near 0, so a strongly negative X can only come from the drag to the
    // left.
    EXPECT_LT(F(in.MovementVector().X), -0.9f);  // the finger's way, not the key's
    EXPECT_EQ(input->MoveThumbstick->TrackedPointerId(), 1);
}

TEST_F(DesktopInputTest, AClickOnAHudButtonStaysAClick) {
    In().PointerDown(0, hudtest::kHealKitAt);
    Frames(1);
    // Pointer 0 pressed in the open would aim robot skill 1, so None shows that the button took
    // the press.
    EXPECT_EQ(input->OnInput().FireState, Sim::FireState::None);
    In().PointerUp(0, hudtest::kHealKitAt);
    Frames(1);
    const Sim::Input in = input->OnInput();
    EXPECT_TRUE(in.HealKit());
    EXPECT_FALSE(in.Fire());
}

// The two switches differ. A stick that can't be dragged still takes presses but doesn't aim, so
// its release fires as a tap; a disabled one refuses the press, reports it through OnDisablePress
// and fires nothing.
TEST_F(DesktopInputTest, DisabledAndUndraggableSticks) {
    Thumbstick& robot1 = *input->RobotSkill1_Thumbstick;
    robot1.SetIsDraggable(false);
    In().PointerDown(0, centre + engine::Vector2{216, 0});
    Frames(1);
    EXPECT_EQ(input->OnInput().FireState, Sim::FireState::None);  // no aim drags
    In().PointerUp(0, centre + engine::Vector2{216, 0});
    Frames(1);
    const Sim::Input tap = input->OnInput();
    EXPECT_TRUE(tap.Fire());  // released at rest: a tap
    robot1.SetIsDraggable(true);
    int disabledPresses = 0;
    robot1.OnDisablePress.Subscribe([&](Thumbstick&) { ++disabledPresses; });
    robot1.SetIsEnabled(false);
    Keys({KeyCode::Space}, {KeyCode::Space});
    EXPECT_EQ(disabledPresses, 1);
    EXPECT_FALSE(input->OnInput().Fire());
}

}  // namespace

namespace {

TEST_F(DesktopInputTest, AHeldKeyMovesAgainOnceItsStickTakesPressesAgain) {
    struct Case {
        const char* name;
        bool pressWhileOff;                 // W goes down while the stick is off (else before)
        // Plain function pointers suffice because the lambdas in the rows capture nothing.
        void (*off)(Thumbstick& stick);
        void (*on)(Thumbstick& stick);
    };
    const std::vector<Case> cases = {
        {"held across a disable", false, [](Thumbstick& s) { s.SetIsEnabled(false); }, [](Thumbstick& s) { s.SetIsEnabled(true); }},
        {"pressed while disabled", true, [](Thumbstick& s) { s.SetIsEnabled(false); }, [](Thumbstick& s) { s.SetIsEnabled(true); }},
        {"held across a component disable", false, [](Thumbstick& s) { s.SetEnabled(false); }, [](Thumbstick& s) { s.SetEnabled(true); }},
    };
    Thumbstick& move = *input->MoveThumbstick;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.pressWhileOff) {
            Keys({KeyCode::W});
            EXPECT_NE(input->OnInput().EncodedMovementDirection, 0);
        }
        c.off(move);
        if (c.pressWhileOff) Keys({KeyCode::W});
        Frames(3);
        // The key is still down here, so a zero direction comes from the stick being off and not
        // from a release.
        EXPECT_EQ(input->OnInput().EncodedMovementDirection, 0);
        c.on(move);
        Frames(2);  // W is still held: no new press needed
        const Sim::Input in = input->OnInput();
        EXPECT_NE(in.EncodedMovementDirection, 0);
        EXPECT_NEAR(F(in.MovementVector().Y), 1, 0.03);
        // The key holds the stick through its own virtual pointer, just as a finger holds it with
        // its touch id.
        EXPECT_EQ(move.TrackedPointerId(), DesktopInput::VirtualPointerId(DesktopInput::Move));
        // Lets go of W so that the next row starts with no key held; the second row depends on
        // pressing it afresh while the stick is off.
        Keys({}, {KeyCode::W});
        EXPECT_EQ(input->OnInput().EncodedMovementDirection, 0);
    }
}

}  // namespace

}  // namespace desktop_input_test
