/*
 * Builds small object trees in the test engine and drives the UI components through taps,
 * animation events, toggle changes and direct pointer calls, then checks the visible result.
 * Several tests keep an object inactive while its components are added, so that the wiring is
 * complete before activation starts them. Frames(n) lets the engine run, and the expected states
 * depend on how many frames have passed.
 */
#include "client/Common/SmallComponents.h"

#include <gtest/gtest.h>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Popup/SelectableSound.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Input.h"

namespace {

class SmallComponentsTest : public clienttest::CoreFixture {
protected:
    SmallComponentsTest() {
        // The test framework builds a new fixture object for each test, so the static makes
        // RegisterSound() run once per process. The comma operator supplies the true that is
        // stored.
        static const bool registered = (RegisterSound(), true);
        (void)registered;
    }
};

TEST_F(SmallComponentsTest, ContextMenuClosesAtTheNextRelease) {
    engine::GameObject& canvas = eng.CreateObject("Canvas");
    canvas.MakeRect();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& opener = canvas.CreateChild("Opener");
    opener.MakeRect().SetSizeDelta({200, 80});
    auto& graphic = opener.AddComponent<engine::Image>();
    auto& button = opener.AddComponent<engine::Button>();
    engine::GameObject& menuObject = canvas.CreateChild("Menu");
    menuObject.MakeRect().SetSizeDelta({300, 200});
    auto& menu = menuObject.AddComponent<ContextButtonMenu>();
    menuObject.SetActive(false);
    button.onClick.Subscribe([&] { menu.ActivateTo(graphic); });

    eng.GetInput().Tap({960, 540});
    Frames(1);
    EXPECT_TRUE(menuObject.ActiveSelf());  // the opening tap's release does not close it
    const engine::Vector3 at = menuObject.GetTransform().Position();
    // The opener is 200 wide around x 960, so its left edge is 860. A 300 wide menu centred 150
    // further left has its right edge exactly there.
    EXPECT_FLOAT_EQ(at.x, 860 - 150);
    EXPECT_FLOAT_EQ(at.y, 500 - 10);
    Frames(2);
    EXPECT_TRUE(menuObject.ActiveSelf());
    // This point lies outside both the opener and the menu, so a release elsewhere on the screen
    // is enough to close the menu.
    eng.GetInput().Tap({100, 100});
    Frames(1);
    EXPECT_FALSE(menuObject.ActiveSelf());
}

TEST_F(SmallComponentsTest, AnimationEventsAndToggleColours) {
    engine::GameObject& root = eng.CreateObject("Root");
    auto& helper = root.AddComponent<AnimationEventHelper>();
    // Glow is a grandchild of the helper's object, so a search of direct children would miss it.
    engine::GameObject& deep = root.CreateChild("A").CreateChild("Glow");
    struct Case {
        const char* name;
        int value;
        bool active;
    };
    // The cases share one object and run in order. The last one expects the inactive state left by
    // value 2, which shows that an unknown name changes nothing.
    for (const Case& c : {Case{"Glow", 0, false}, Case{"Glow", 1, true}, Case{"Glow", 2, false}, Case{"Missing", 1, false}}) {
        engine::AnimationEvent e;
        e.functionName = "SetActive";
        e.stringParameter = c.name;
        e.intParameter = c.value;
        helper.OnAnimationEvent(e);
        EXPECT_EQ(deep.ActiveSelf(), c.active) << c.name << c.value;
    }

    engine::GameObject& t = eng.CreateObject("Toggle");
    auto& toggle = t.AddComponent<engine::Toggle>();
    auto& label = t.CreateChild("Label").AddComponent<engine::Text>();
    label.SetColor({0.5f, 0.5f, 0.5f, 1});
    t.SetActive(false);
    auto& tt = t.AddComponent<ToggleText>();
    tt.text = &label;
    t.SetActive(true);
    EXPECT_EQ(label.GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1}));  // not coloured before the first change
    toggle.SetIsOn(true);
    EXPECT_EQ(label.GetColor(), engine::Color::White());
    toggle.SetIsOn(false);
    EXPECT_EQ(label.GetColor(), tt.offColor);

    // The drop-down option takes the state of the toggle above it, once.
    engine::GameObject& option = eng.CreateObject("Option");
    // The toggle is on before the colour changer exists, so no change event can reach the changer.
    // It has to read the state itself.
    option.AddComponent<engine::Toggle>().SetIsOn(true);
    engine::GameObject& text = option.CreateChild("Text");
    auto& optionText = text.AddComponent<engine::Text>();
    auto& changer = text.AddComponent<DropDownOptionTextColorChanger>();
    changer.SelectedColor = {1, 0, 0, 1};
    Frames(1);
    EXPECT_EQ(optionText.GetColor(), (engine::Color{1, 0, 0, 1}));
}

TEST_F(SmallComponentsTest, SelectableSoundNeedsAnInteractableSelectable) {
    engine::GameObject& go = eng.CreateObject("Button");
    go.SetActive(false);
    engine::GameObject& inner = go.CreateChild("Inner");
    inner.SetActive(false);
    // The button sits on an inactive child that stays inactive after its parent is switched on.
    auto& button = inner.AddComponent<engine::Button>();
    auto& sound = go.AddComponent<SelectableSound>();
    go.SetActive(true);
    EXPECT_EQ(sound.selectable.Get(), &button);  // inactive ones included
    sound.Clip = std::make_shared<engine::AudioClip>();
    sound.Clip->name = "click";
    sound.Clip->length = 0.1;
    engine::PointerEventData e;
    for (bool interactable : {false, true}) {
        // Clearing first makes the count cover this round alone: 0 sounds while the button is not
        // interactable, then 1.
        eng.Audio().ClearPlayed();
        button.SetInteractable(interactable);
        sound.OnPointerClick(e);
        EXPECT_EQ(eng.Audio().PlayedSounds().size(), interactable ? 1u : 0u) << interactable;
    }

    engine::GameObject& bare = eng.CreateObject("Bare");
    auto& none = bare.AddComponent<SelectableSound>();
    EXPECT_EQ(none.selectable.Get(), nullptr);
}

}  // namespace
