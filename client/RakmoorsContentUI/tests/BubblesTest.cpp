/*
 * Exercises button press animation, the toggle check mark, guide bubbles, speech bubbles and the
 * world follower on a small hand-built canvas. Each test wires its objects through the fixture,
 * drives them with pointer events, taps, keys or stepped frames, then reads back transforms and
 * active flags. Tweens and the bubble-changed event are process-wide, so what a test leaves there
 * has to be cleared before the next one. Several expectations depend on elapsed time: a default
 * frame is 1/60 s, and some steps pass their own length.
 */
#include "client/RakmoorsContentUI/Bubbles.h"

#include <gtest/gtest.h>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/tween/EngineTweens.h"

namespace {

// The tween manager is global and outlives the fixture, so it is emptied both before the driver is
// installed and on destruction; otherwise tweens of a finished test would still refer to its
// destroyed transforms.
class BubblesTest : public clienttest::CoreFixture {
protected:
    BubblesTest() {
        tween::Manager::Global().Clear();
        tween::InstallDriver(eng);
        canvas = &eng.CreateObject("Canvas");
        canvas->MakeRect();
        canvas->AddComponent<engine::Canvas>();
    }
    ~BubblesTest() override { tween::Manager::Global().Clear(); }
    // Makes a closed bubble of 200 by 100 under the canvas. It is left inactive so that the first
    // SetBubble is what opens it.
    engine::GameObject& Bubble(const char* name, engine::Vector2 at) {
        engine::GameObject& go = canvas->CreateChild(name);
        go.MakeRect().SetSizeDelta({200, 100});
        go.GetRectTransform()->SetAnchoredPosition(at);
        go.AddComponent<engine::Image>();
        go.AddComponent<GuideBubble>();
        go.SetActive(false);
        return go;
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(BubblesTest, PressShrinksOnlyAnInteractableButtonButAlwaysDrivesItsAnimations) {
    for (bool interactable : {true, false}) {
        engine::GameObject& go = canvas->CreateChild("Button");
        go.MakeRect();
        go.AddComponent<engine::Button>().SetInteractable(interactable);
        auto& press = go.AddComponent<ButtonAnimation>();
        engine::Transform& t = go.GetTransform();
        tween::DOLocalMove(t, {0, 50, 0}, 1.0f).SetDelay(0.1f);
        // 20 frames are about 0.33 s, past the 0.1 s delay, so the move is under way and a rewind
        // to 0 can be told apart from a tween that never began.
        Frames(20);
        ASSERT_GT(t.LocalPosition().y, 0);
        engine::PointerEventData e;
        press.OnPointerDown(e);
        EXPECT_FALSE(tween::Manager::Global().IsTweening(&t, true)) << interactable;  // paused
        EXPECT_FLOAT_EQ(t.LocalPosition().y, 0) << interactable;                      // rewound
        EXPECT_FLOAT_EQ(t.LocalScale().x, interactable ? 0.95f : 1.0f);
        press.OnPointerUp(e);
        EXPECT_TRUE(tween::Manager::Global().IsTweening(&t, true)) << interactable;  // restarted
        EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
        // Pressed again without a release, so that for the interactable button the scale is 0.95
        // at the moment the object is switched off.
        press.OnPointerDown(e);
        go.SetActive(false);  // disabling puts the scale back
        EXPECT_FLOAT_EQ(t.LocalScale().x, 1.0f);
    }
}

TEST_F(BubblesTest, ToggleCheckMarkFollowsTheToggle) {
    engine::GameObject& go = canvas->CreateChild("Check");
    // The object stays inactive until CheckImage is assigned, so whatever runs on activation
    // already finds the mark.
    go.SetActive(false);
    auto& toggle = go.AddComponent<ToggleExt>();
    auto& anim = go.AddComponent<ButtonAnimationToggle>();
    engine::GameObject& mark = go.CreateChild("Mark");
    anim.CheckImage = &mark;
    go.SetActive(true);
    toggle.SetIsOn(true);
    EXPECT_TRUE(mark.ActiveSelf());
    toggle.SetIsOn(false);
    EXPECT_FALSE(mark.ActiveSelf());
}

TEST_F(BubblesTest, GuideBubblesAreExclusiveAndCloseOnRelease) {
    engine::GameObject& a = Bubble("A", {-400, 0});
    engine::GameObject& b = Bubble("B", {400, 0});
    std::vector<bool> changes;
    // The listener captures a local vector by reference while the event itself outlives the test,
    // which is why the test ends by clearing the event.
    GuideBubble::OnBubbleChanged().Subscribe([&](bool on) { changes.push_back(on); }, [] { return true; });
    engine::GameObject& help = canvas->CreateChild("Help");
    a.GetComponent<GuideBubble>()->SetBubble(&help);
    EXPECT_TRUE(a.ActiveSelf());
    EXPECT_TRUE(a.GetComponent<GuideBubble>()->IsMatch(&help));
    b.GetComponent<GuideBubble>()->SetBubble(&help);
    EXPECT_FALSE(a.ActiveSelf());  // opening the second closed the first
    EXPECT_TRUE(b.ActiveSelf());
    // The same target on the bubble that is already open works as a toggle and closes it.
    b.GetComponent<GuideBubble>()->SetBubble(&help);
    EXPECT_FALSE(b.ActiveSelf());
    // Opening A gives true, switching to B gives a second true with no false for A in between, and
    // closing B gives false.
    EXPECT_EQ(changes, (std::vector<bool>{true, true, false}));

    // Not inside-interactable: any release closes it, a tap on the bubble itself too.
    a.GetComponent<GuideBubble>()->SetBubble(nullptr);
    Frames(1);
    // With the canvas centre at (960, 540), A is centred on (560, 540) and spans x 460 to 660 and
    // y 490 to 590, so this tap hits it, while (10, 10) further down misses.
    eng.GetInput().Tap({960 - 400, 540});
    Frames(1);
    EXPECT_FALSE(a.ActiveSelf());

    // Inside-interactable: a tap on it keeps it open, a tap elsewhere closes it.
    a.GetComponent<GuideBubble>()->IsInsideInteractable = true;
    a.GetComponent<GuideBubble>()->SetBubble(nullptr);
    eng.GetInput().Tap({960 - 400, 540});
    Frames(1);
    EXPECT_TRUE(a.ActiveSelf());
    eng.GetInput().Tap({10, 10});
    Frames(1);
    EXPECT_FALSE(a.ActiveSelf());

    // Holding the back key closes it too.
    a.GetComponent<GuideBubble>()->IsInsideInteractable = false;
    a.GetComponent<GuideBubble>()->SetBubble(nullptr);
    Frames(1);
    EXPECT_TRUE(a.ActiveSelf());
    eng.GetInput().KeyDown(engine::KeyCode::Escape);
    // The key is still down during these frames and is let go only after the check, so closing
    // does not depend on the key-up.
    Frames(2);
    EXPECT_FALSE(a.ActiveSelf());
    eng.GetInput().KeyUp(engine::KeyCode::Escape);
    GuideBubble::OnBubbleChanged().Clear();
}

TEST_F(BubblesTest, SpeechBubbleDirectionsAndTheFollower) {
    auto& speech = canvas->CreateChild("Speech").AddComponent<SpeechBubble>();
    std::vector<engine::GameObject*> arrows;
    for (DirectionType d : {DirectionType::Top, DirectionType::Bottom, DirectionType::Left, DirectionType::Right}) {
        arrows.push_back(&speech.GetGameObject().CreateChild("Arrow"));
        speech.DirectionObejcts.push_back({d, arrows.back()});
    }
    speech.Text = &speech.GetGameObject().AddComponent<engine::Text>();
    speech.SetDirection(DirectionType::Left);
    speech.SetText("Hello");
    EXPECT_EQ(speech.Text->GetText(), "Hello");
    // Arrows were added in the order top, bottom, left, right, so index 2 is the left one and the
    // other three must be off.
    for (std::size_t i = 0; i < arrows.size(); ++i) EXPECT_EQ(arrows[i]->ActiveSelf(), i == 2) << i;

    engine::GameObject& cam = eng.CreateObject("Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.orthographic = true;
    cam.GetTransform().SetPosition({0, 0, -10});
    engine::GameObject& unit = eng.CreateObject("Unit");
    unit.GetTransform().SetPosition({2, 1, 0});
    struct Case {
        double dt;
        float fraction;
    };
    // The expected fraction is the step length times 15, capped at 1: 1/60 s gives 0.25, 1/15 s
    // gives exactly 1, and 0.1 s would give 1.5 but must stop at the goal instead of overshooting.
    for (const Case& c : {Case{1.0 / 60, 0.25f}, Case{1.0 / 15, 1.0f}, Case{0.1, 1.0f}}) {
        // A new label for each case starts at the origin, so after one step its position is simply
        // the goal times the fraction.
        engine::GameObject& label = eng.CreateObject("Label");
        auto& follow = label.AddComponent<UIFollowToWorldObject>();
        follow.SetFollow(&unit.GetTransform(), engine::Vector3{0, 1, 0});
        follow.SetFollow(&unit.GetTransform());  // no offset: the previous one stays
        EXPECT_EQ(follow.Offset, (engine::Vector3{0, 1, 0}));
        // The unit at (2, 1, 0) plus the kept offset (0, 1, 0) gives the world point (2, 2, 0).
        const engine::Vector3 goal = camera.WorldToScreenPoint({2, 2, 0});
        Frames(1, c.dt);
        const engine::Vector3 p = label.GetTransform().Position();
        EXPECT_NEAR(p.x, goal.x * c.fraction, 1e-2f) << c.dt;
        EXPECT_NEAR(p.y, goal.y * c.fraction, 1e-2f) << c.dt;
    }
}

}  // namespace
