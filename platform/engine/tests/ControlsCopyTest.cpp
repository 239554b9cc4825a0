/*
 * Wires a button, toggle, slider, input field and scroll rect into one tree, instantiates it, and
 * checks that the copy refers to its own objects, keeps its values and starts without listeners.
 * Values are set before the listeners are added, so any call counted on the originals must come
 * from the copy. The second test binds event handlers to an owning component and checks that they
 * end with it, even in the middle of an invocation.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

class ControlsCopyTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    // The EngineFixture base is complete before this body runs, so eng can already be used here.
    ControlsCopyTest() { eng.GetDevice().SetScreen(800, 600, 160); }
    void Frame() { eng.Step(1.0 / 60); }
};

// A prefab-like tree with every kind of control, each wired to graphics of its own tree.
TEST_F(ControlsCopyTest, EveryControlKindIsCopiedWithoutListenersAndWithItsReferencesRemapped) {
    // Started before the tree is built, so a warning from the setup fails the check below just as
    // one from the copying does.
    rk::LogCapture capture(rk::LogLevel::Warning);
    GameObject& root = GameObject::Create("Panel");
    root.MakeRect();
    root.AddComponent<Canvas>();
    GameObject& b = root.CreateChild("Button");
    b.MakeRect().SetSizeDelta({100, 100});
    Image& bImage = b.AddComponent<Image>();
    Button& button = b.AddComponent<Button>();
    button.targetGraphic = Ref<Graphic>(&bImage);
    GameObject& t = root.CreateChild("Toggle");
    t.MakeRect();
    // The group sits on the root and its toggle on a child, so this reference crosses objects
    // inside the copied tree.
    ToggleGroup& group = root.AddComponent<ToggleGroup>();
    Toggle& toggle = t.AddComponent<Toggle>();
    Image& check = t.CreateChild("Check").AddComponent<Image>();
    toggle.graphic = Ref<Graphic>(&check);
    toggle.SetGroup(&group);
    GameObject& s = root.CreateChild("Slider");
    s.MakeRect();
    Slider& slider = s.AddComponent<Slider>();
    slider.fillRect = Ref<RectTransform>(&s.CreateChild("Fill").MakeRect());
    slider.SetValue(0.25f);
    GameObject& f = root.CreateChild("Field");
    f.MakeRect();
    InputField& field = f.AddComponent<InputField>();
    field.textComponent = Ref<Text>(&f.CreateChild("Text").AddComponent<Text>());
    field.SetCharacterLimit(4);
    // The original is given focus so that the later check means something: focus must not be
    // carried over to the copy.
    field.ActivateInputField();
    GameObject& sc = root.CreateChild("Scroll");
    sc.MakeRect();
    ScrollRect& scroll = sc.AddComponent<ScrollRect>();
    scroll.content = Ref<RectTransform>(&sc.CreateChild("Content").MakeRect());

    int originalCalls = 0;
    button.onClick.Subscribe([&] { ++originalCalls; });
    toggle.onValueChanged.Subscribe([&](bool) { ++originalCalls; });
    slider.onValueChanged.Subscribe([&](float) { ++originalCalls; });
    field.onValueChanged.Subscribe([&](const std::string&) { ++originalCalls; });
    scroll.onValueChanged.Subscribe([&](Vector2) { ++originalCalls; });

    GameObject& copy = eng.Instantiate(root);
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // line, so index 0 is valid.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines()[0].text;  // nothing was dropped
    // One frame passes first, so the checks below see the copy after it has been stepped.
    Frame();

    GameObject* cb = copy.Find("Button");
    ASSERT_NE(cb, nullptr);
    Button* cButton = cb->GetComponent<Button>();
    ASSERT_NE(cButton, nullptr);
    EXPECT_EQ(cButton->targetGraphic.Get(), cb->GetComponent<Image>());
    // The copy has no listener while the original still has its one, so copying neither shares nor
    // moves subscriptions.
    EXPECT_EQ(cButton->onClick.Count(), 0u);
    EXPECT_EQ(button.onClick.Count(), 1u);

    auto child = [&](const char* name) -> GameObject& { return *copy.Find(name); };
    Toggle* cToggle = child("Toggle").GetComponent<Toggle>();
    ASSERT_NE(cToggle, nullptr);
    EXPECT_EQ(cToggle->Group(), copy.GetComponent<ToggleGroup>());
    // Each group must list just its own toggle. If the copied toggle had joined the original
    // group, both this check and the next would fail.
    EXPECT_EQ(copy.GetComponent<ToggleGroup>()->Toggles(), std::vector<Toggle*>{cToggle});
    EXPECT_EQ(group.Toggles(), std::vector<Toggle*>{&toggle});
    EXPECT_EQ(cToggle->graphic.Get(), child("Toggle").Find("Check")->GetComponent<Image>());

    Slider* cSlider = child("Slider").GetComponent<Slider>();
    ASSERT_NE(cSlider, nullptr);
    EXPECT_FLOAT_EQ(cSlider->Value(), 0.25f);
    EXPECT_EQ(&cSlider->fillRect->GetGameObject(), child("Slider").Find("Fill"));

    InputField* cField = child("Field").GetComponent<InputField>();
    ASSERT_NE(cField, nullptr);
    EXPECT_EQ(cField->CharacterLimit(), 4);
    EXPECT_FALSE(cField->IsFocused());
    EXPECT_EQ(&cField->textComponent->GetGameObject(), child("Field").Find("Text"));

    ScrollRect* cScroll = child("Scroll").GetComponent<ScrollRect>();
    ASSERT_NE(cScroll, nullptr);
    EXPECT_EQ(&cScroll->content->GetGameObject(), child("Scroll").Find("Content"));

    // The copies raise their own events only.
    int copyCalls = 0;
    cButton->onClick.Subscribe([&] { ++copyCalls; });
    cSlider->onValueChanged.Subscribe([&](float) { ++copyCalls; });
    // A real change, from the copied 0.25 to 0.75, so the event is raised.
    cSlider->SetValue(0.75f);
    cField->SetText("ab");
    cToggle->SetIsOn(true);
    PointerEventData e;
    cButton->OnPointerClick(e);
    // One call from the slider and one from the click. The copied field and toggle have no
    // listener here; they are changed to show that the original handlers stay silent.
    EXPECT_EQ(copyCalls, 2);
    EXPECT_EQ(originalCalls, 0);
}

// Adds up the values it receives, so the total shows whether a handler ran after its owner was
// destroyed.
struct Listener : Component {
    int calls = 0;
};

TEST_F(ControlsCopyTest, OwnedSubscriptionsEndWithTheirOwner) {
    rk::Event<int> event;
    GameObject& a = GameObject::Create("A");
    Listener& listener = a.AddComponent<Listener>();
    Listener* raw = &listener;
    // The handler holds a bare pointer and checks nothing itself. Passing listener as the owner is
    // what stops it from running once the component is gone.
    engine::Subscribe(event, listener, [raw](int v) { raw->calls += v; });
    event.Invoke(2);
    EXPECT_EQ(listener.calls, 2);
    EXPECT_EQ(event.Count(), 1u);
    eng.DestroyImmediate(&a);
    // The subscription is already gone from the count before any further Invoke.
    EXPECT_EQ(event.Count(), 0u);
    event.Invoke(5);  // the handler would write into a destroyed component
    EXPECT_TRUE(event.Empty());

    // A component destroyed by itself (not its object) ends its subscriptions as well, also when
    // it is destroyed by an earlier handler of the same invocation.
    GameObject& b = GameObject::Create("B");
    Listener& first = b.AddComponent<Listener>();
    Listener& second = b.AddComponent<Listener>();
    Listener* secondRaw = &second;
    // Must be subscribed before the handler of second: it has to run first to destroy that
    // handler's owner while the same Invoke is still under way.
    engine::Subscribe(event, first, [this, secondRaw](int) { eng.DestroyImmediate(secondRaw); });
    int secondCalls = 0;
    engine::Subscribe(event, second, [&secondCalls](int) { ++secondCalls; });
    event.Invoke(1);
    EXPECT_EQ(secondCalls, 0);
    // What remains is the subscription of first, whose owner is still alive.
    EXPECT_EQ(event.Count(), 1u);
}

}  // namespace
