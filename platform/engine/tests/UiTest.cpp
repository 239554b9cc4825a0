/*
 * Checks the UI layer: rectangle layout, canvas scaling, hit testing, clicks and drags, controls,
 * rich text and text meshes, and cut-outs. The fixture makes an 800 by 600 screen canvas on which
 * world positions equal screen pixels, and Widget places objects there by pixel. Input tests feed
 * events through In(), run Frame() to have them delivered, and then look at what handlers or
 * listeners recorded; Raycast is asked directly without a frame. Small probe components stand in
 * for real controls and log the events they receive. The rich text tests need no fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/UIEffects.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

class UiTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    UiTest() {
        // Frame() advances 1/60 at a time, so it would take 6000 of them to fill one fixed step;
        // the few a test runs do not come near it.
        eng.SetFixedDeltaTime(100);
        eng.GetDevice().SetScreen(800, 600, 160);
        GameObject& c = GameObject::Create("Canvas");
        c.MakeRect();
        // The object owns the canvas; this pointer is only borrowed for the length of the test.
        canvas = &c.AddComponent<Canvas>();
    }
    // A graphic of `size` centred at screen point `at` under the canvas (or `parent`).
    template <typename T = Image>
    GameObject& Widget(std::string name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        GameObject& go = (parent ? *parent : canvas->GetGameObject()).CreateChild(std::move(name));
        RectTransform& rt = go.MakeRect();
        rt.SetSizeDelta(size);
        // Set once the object has its parent and size, so the anchored offset is worked out
        // against that parent. Pixels can be passed as world coordinates because the canvas covers
        // the screen at scale 1.
        rt.SetPosition({at.x, at.y, 0});
        // T = void leaves a bare rectangle without a graphic. Widget<Button> and the like add the
        // control alone, so tests that want it hit add an Image themselves.
        if constexpr (!std::is_same_v<T, void>) go.AddComponent<T>();
        return go;
    }
    Input& In() { return eng.GetInput(); }
    void Frame() { eng.Step(1.0 / 60); }
    Canvas* canvas;
};

TEST_F(UiTest, RectTransformLayoutAgainstItsParent) {
    RectTransform& root = canvas->GetGameObject().GetRectTransform()[0];
    EXPECT_EQ(root.Size(), (Vector2{800, 600}));
    EXPECT_TRUE(Near(root.Position(), {400, 300, 0}));
    GameObject& panel = canvas->GetGameObject().CreateChild("Panel");
    RectTransform& p = panel.MakeRect();
    p.SetAnchorMin({0, 0});
    p.SetAnchorMax({1, 0});  // stretched along the bottom
    p.SetPivot({0.5f, 0});
    p.SetSizeDelta({-20, 100});
    p.SetAnchoredPosition({0, 10});
    // The anchors span the parent's width, so x is 800 - 20 = 780; they coincide on y, so the
    // height is the plain 100. With the pivot at the bottom middle and an offset of 10, the
    // corners are (10, 10) and (790, 110).
    EXPECT_EQ(p.Size(), (Vector2{780, 100}));
    auto corners = p.GetWorldCorners();
    EXPECT_TRUE(Near(corners[0], {10, 10, 0}));
    EXPECT_TRUE(Near(corners[2], {790, 110, 0}));
    // Moves only the lower left corner to the parent's. The upper right one stays at (790, 110),
    // so the panel is now 790 wide.
    p.SetOffsetMin({0, 0});
    EXPECT_TRUE(Near(p.GetWorldCorners()[0], {0, 0, 0}));
    // Setting the world position moves the anchored position.
    p.SetPosition({400, 50, 0});
    // The pivot is what lands on the given point: half of 790 to its left puts the corner at x =
    // 5, and the bottom edge is at the pivot's own y, 50.
    EXPECT_TRUE(Near(p.Position(), {400, 50, 0}));
    EXPECT_TRUE(Near(p.GetWorldCorners()[0], {5, 50, 0}));  // 790 wide after the offset change

    // A scaler that matches the width of an 400x300 reference doubles everything.
    auto& scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {400, 300};
    scaler.matchWidthOrHeight = 0;
    // 800/400 = 2. The root's size is then the screen divided by the factor, 400 by 300, so
    // children lay out in reference units.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    EXPECT_EQ(root.Size(), (Vector2{400, 300}));
    scaler.referenceResolution = {800, 1200};
    scaler.matchWidthOrHeight = 0.5f;  // widths match, heights half: the geometric mean
    // Width gives 800/800 = 1 and height 600/1200 = 0.5; halfway between them by the geometric
    // mean is √(1·0.5), about 0.707, not 0.75.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(0.5f), 1e-5f);
}

// A root's canvas and the canvas's scaler are kept between reads; adding, destroying and
// copying components is seen at the next read.
TEST_F(UiTest, ARootsCanvasAndScalerAreFoundAgainWhenItsComponentsChange) {
    RectTransform& root = *canvas->GetGameObject().GetRectTransform();
    // This read comes before the scaler exists, so the root has already settled on having none;
    // the read after the scaler is added has to notice it.
    EXPECT_FLOAT_EQ(root.LocalScale().x, 1.0f);
    auto& scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {400, 300};
    EXPECT_FLOAT_EQ(root.LocalScale().x, 2.0f);
    EXPECT_EQ(root.Size(), (Vector2{400, 300}));

    // A copy scales by its own scaler.
    GameObject& copy = eng.Instantiate(canvas->GetGameObject());
    // 800/200 = 4 for the copy, while the original stays at 2: neither root uses the other's
    // scaler.
    copy.GetComponent<CanvasScaler>()->referenceResolution = {200, 150};
    EXPECT_FLOAT_EQ(copy.GetRectTransform()->LocalScale().x, 4.0f);
    EXPECT_FLOAT_EQ(root.LocalScale().x, 2.0f);

    // Takes effect at once, so the next read must no longer reach the destroyed scaler. The copy's
    // own scaler is untouched.
    eng.DestroyImmediate(&scaler);
    EXPECT_FLOAT_EQ(root.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(copy.GetRectTransform()->LocalScale().x, 4.0f);

    // A plain root keeps its own scale until a canvas drives it, and again once that is gone.
    GameObject& plain = GameObject::Create("Plain");
    RectTransform& prt = plain.MakeRect();
    prt.SetLocalScale({3, 3, 3});
    EXPECT_FLOAT_EQ(prt.LocalScale().x, 3.0f);
    Canvas& added = plain.AddComponent<Canvas>();
    added.SetScaleFactor(1.5f);
    EXPECT_FLOAT_EQ(prt.LocalScale().x, 1.5f);
    // The canvas drives both scale and size: 800/1.5 is about 533.3 and 600/1.5 is 400. The root's
    // own scale of 3 is only covered, not overwritten.
    EXPECT_EQ(prt.Size(), (Vector2{800 / 1.5f, 400}));
    eng.Destroy(&added);
    // Destroy, unlike DestroyImmediate, leaves the removal to the engine's step, so a frame must
    // pass before the root gets back its own scale 3 and size 100 by 100.
    Frame();
    EXPECT_FLOAT_EQ(prt.LocalScale().x, 3.0f);
    EXPECT_EQ(prt.Size(), (Vector2{100, 100}));
}

TEST_F(UiTest, ClicksReachOnlyTheTopmostTarget) {
    GameObject& lower = Widget<Button>("Lower", {400, 300}, {200, 200});
    // Made later under the same parent, so it lies on top. It covers x from 350 to 450 and the
    // lower one from 300 to 500, which leaves x = 310 to the lower one alone.
    GameObject& upper = Widget<Button>("Upper", {400, 300}, {100, 100});
    upper.AddComponent<Image>();
    lower.AddComponent<Image>();
    int lowerClicks = 0, upperClicks = 0;
    lower.GetComponent<Button>()->onClick.Subscribe([&] { ++lowerClicks; });
    upper.GetComponent<Button>()->onClick.Subscribe([&] { ++upperClicks; });

    In().Tap({400, 300});
    Frame();
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);
    In().Tap({310, 300});  // only the lower one is there
    Frame();
    EXPECT_EQ(lowerClicks, 1);

    // A graphic that is no raycast target lets the press through to the button beneath. The
    // CanvasGroup further down does the same for a whole object with its raycast target still on.
    upper.GetComponent<Image>()->SetRaycastTarget(false);
    In().Tap({400, 300});
    Frame();
    EXPECT_EQ(lowerClicks, 2);
    upper.GetComponent<Image>()->SetRaycastTarget(true);
    upper.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    In().Tap({400, 300});
    Frame();
    EXPECT_EQ(lowerClicks, 3);
    EXPECT_EQ(upperClicks, 1);

    // Release away from the pressed button: no click. A non-interactable group: no click.
    In().PointerDown(0, {400, 300});
    // The press went to the lower button, as the upper one no longer blocks. A click needs the
    // release on the pressed button too, and (700, 500) is outside it.
    In().PointerUp(0, {700, 500});
    Frame();
    EXPECT_EQ(lowerClicks, 3);
    lower.AddComponent<CanvasGroup>().SetInteractable(false);
    In().Tap({310, 300});
    Frame();
    EXPECT_EQ(lowerClicks, 3);

    // A higher sorting order wins over tree order.
    GameObject& c2 = GameObject::Create("Canvas2");
    c2.MakeRect();
    auto& top = c2.AddComponent<Canvas>();
    // Cover is the only thing on its canvas, so it is the canvas order that puts it above the
    // widgets of the first.
    top.sortingOrder = 5;
    GameObject& cover = c2.CreateChild("Cover");
    cover.MakeRect().SetSizeDelta({800, 600});
    cover.AddComponent<Image>();
    EXPECT_EQ(In().Raycast({310, 300}), &cover);
    // Cover and the lower button. A group that is not interactable stops clicks but still takes
    // part in hit tests.
    EXPECT_EQ(In().RaycastAll({310, 300}).size(), 2u);
}

// Records the drag events of one object. It can also ask for the threshold to be dropped, which
// has to happen in the potential-drag call, before any move is measured against it.
struct DragProbe : Component, IBeginDragHandler, IDragHandler, IEndDragHandler, IInitializePotentialDragHandler {
    std::vector<Vector2> path;
    int begins = 0, ends = 0;
    bool noThreshold = false;
    void OnInitializePotentialDrag(PointerEventData& e) override {
        if (noThreshold) e.useDragThreshold = false;
    }
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData& e) override { path.push_back(e.position); }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

TEST_F(UiTest, DragsFollowTheirPointerIdAndThreshold) {
    GameObject& left = Widget("Left", {200, 300}, {200, 200});
    GameObject& right = Widget("Right", {600, 300}, {200, 200});
    auto& l = left.AddComponent<DragProbe>();
    auto& r = right.AddComponent<DragProbe>();
    r.noThreshold = true;
    // Two fingers with arbitrary ids press at the same time; each drag belongs to the object its
    // own finger pressed, and the moves below are interleaved on purpose of the check that they
    // stay apart.
    In().PointerDown(3, {200, 300});
    In().PointerDown(7, {600, 300});
    In().PointerMove(3, {205, 300});  // under the 10-pixel threshold
    In().PointerMove(7, {601, 300});  // threshold off: drags from the first pixel
    Frame();
    EXPECT_EQ(l.begins, 0);
    EXPECT_EQ(r.begins, 1);
    In().PointerMove(3, {230, 300});
    In().PointerMove(7, {650, 320});
    In().PointerMove(3, {260, 310});
    Frame();
    // The move to 205 never shows up, as 5 pixels do not start a drag. The one to 230 both starts
    // it and is reported as its first point, and both moves made within the frame are kept.
    EXPECT_EQ(l.path, (std::vector<Vector2>{{230, 300}, {260, 310}}));
    EXPECT_EQ(r.path, (std::vector<Vector2>{{601, 300}, {650, 320}}));
    In().PointerUp(3, {260, 310});
    Frame();
    EXPECT_EQ(l.ends, 1);
    EXPECT_EQ(r.ends, 0);  // pointer 7 is still down
    In().PointerMove(7, {500, 100});  // even off the object the drag follows the pointer
    In().PointerUp(7, {500, 100});
    Frame();
    EXPECT_EQ(r.path.back(), (Vector2{500, 100}));
    EXPECT_EQ(r.ends, 1);
}

// A thumbstick: it switches the drag threshold off in its own press handler and tracks one finger,
// while every finger on it still reports its own press, drag and release.
struct StickProbe : Component, IPointerDownHandler, IPointerUpHandler, IDragHandler {
    std::vector<std::string> events;
    // -1 means that no finger is tracked.
    int tracked = -1;
    void OnPointerDown(PointerEventData& e) override {
        e.useDragThreshold = false;
        // Only the first finger down is taken; later ones are logged but do not replace it until
        // it lifts.
        if (tracked < 0) tracked = e.pointerId;
        events.push_back("down " + std::to_string(e.pointerId));
    }
    void OnDrag(PointerEventData& e) override {
        events.push_back("drag " + std::to_string(e.pointerId) + " " + std::to_string(static_cast<int>(e.position.x)) +
                         (e.pointerId == tracked ? " tracked" : ""));
    }
    void OnPointerUp(PointerEventData& e) override {
        events.push_back("up " + std::to_string(e.pointerId) + " from " +
                         std::to_string(static_cast<int>(e.pressPosition.x)));
        // Cleared after the event is logged, and only by the tracked finger, so another finger
        // lifting does not drop the one in use.
        if (e.pointerId == tracked) tracked = -1;
    }
};

TEST_F(UiTest, APressHandlerSwitchesTheThresholdOffAndFingersOnOneControlStaySeparate) {
    GameObject& stick = Widget("Stick", {400, 300}, {400, 400});
    auto& probe = stick.AddComponent<StickProbe>();
    In().PointerDown(1, {300, 300});
    In().PointerMove(1, {302, 300});  // two pixels: a drag already
    In().PointerDown(2, {500, 300});
    In().PointerMove(2, {501, 300});
    In().PointerMove(1, {310, 300});
    Frame();
    In().PointerUp(2, {501, 300});
    In().PointerMove(1, {320, 300});
    In().PointerUp(1, {320, 300});
    Frame();
    // Events arrive in the order the input was fed, across both fingers. Finger 2 is never marked
    // as tracked because finger 1 holds the place, and its release still reports the press at 500,
    // not the 501 where it lifted.
    EXPECT_EQ(probe.events, (std::vector<std::string>{"down 1", "drag 1 302 tracked", "down 2", "drag 2 501",
                                                      "drag 1 310 tracked", "up 2 from 500", "drag 1 320 tracked",
                                                      "up 1 from 300"}));
    EXPECT_EQ(probe.tracked, -1);
}

TEST_F(UiTest, DragOfAnEnclosingObjectCancelsTheClick) {
    GameObject& area = Widget("Area", {400, 300}, {400, 400});
    auto& drag = area.AddComponent<DragProbe>();
    // A child of the area with no drag handler of its own: a press lands on the button, while a
    // drag starting there goes to the area around it.
    GameObject& button = Widget<Button>("Button", {400, 300}, {100, 100}, &area);
    button.AddComponent<Image>();
    int clicks = 0;
    button.GetComponent<Button>()->onClick.Subscribe([&] { ++clicks; });
    In().PointerDown(0, {400, 300});
    In().PointerMove(0, {404, 300});
    In().PointerUp(0, {404, 300});
    Frame();
    EXPECT_EQ(clicks, 1);  // a small move is still a click
    In().PointerDown(0, {400, 300});
    // 40 pixels exceed the threshold, so the area's drag begins. The button spans x from 350 to
    // 450 and the release at 440 is still on it, which shows that the drag, not leaving the
    // button, cancels the click.
    In().PointerMove(0, {440, 300});
    In().PointerUp(0, {440, 300});
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(drag.begins, 1);
}

TEST_F(UiTest, ButtonDestroyedInItsOwnClickHandlerAndSelfRemovingListener) {
    GameObject& go = Widget<Button>("Close", {400, 300}, {100, 100});
    go.AddComponent<Image>();
    Button& b = *go.GetComponent<Button>();
    // A handle that turns false once the object is destroyed, so the test can ask about it without
    // touching the dead object.
    Ref<GameObject> handle(&go);
    int first = 0, second = 0;
    // Declared before the listener that captures it by reference: Subscribe returns the token only
    // after the lambda has been made.
    rk::EventToken token = 0;
    token = b.onClick.Subscribe([&] {
        ++first;
        b.onClick.Unsubscribe(token);  // removes itself
    });
    b.onClick.Subscribe([&] {
        ++second;
        eng.DestroyImmediate(&go);  // destroys the button inside its own handler
    });
    In().Tap({400, 300});
    Frame();
    // The first listener removing itself must not make the second be skipped, and the second
    // destroying the button must not upset the click still being handled. Both run exactly once.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(handle);
    In().Tap({400, 300});
    Frame();
    // Nothing is left at that point to receive the second tap, so the count stays at 1.
    EXPECT_EQ(second, 1);
}

TEST_F(UiTest, ToggleGroupReportsTheOldToggleOffBeforeTheNewOneOn) {
    GameObject& groupObj = canvas->GetGameObject().CreateChild("Group");
    auto& group = groupObj.AddComponent<ToggleGroup>();
    std::vector<std::string> events;
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The centres are at x = 100, 300 and 500 with a width of 100, so the toggles do not
        // overlap and a tap at 300 reaches toggle 1 alone.
        GameObject& t = Widget<Toggle>("T" + std::to_string(i), {100.0f + 200.0f * static_cast<float>(i), 300}, {100, 100});
        t.AddComponent<Image>();
        Toggle* toggle = t.GetComponent<Toggle>();
        toggle->SetGroup(&group);
        // The index is captured by value because i changes with the loop; a reference would be
        // left dangling once the loop ends.
        toggle->onValueChanged.Subscribe([&events, i](bool on) { events.push_back(std::to_string(i) + (on ? " on" : " off")); });
        toggles.push_back(toggle);
    }
    toggles[0]->SetIsOn(true);
    events.clear();
    In().Tap({300, 300});  // toggle 1
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"0 off", "1 on"}));
    events.clear();
    In().Tap({300, 300});  // the last one on cannot be switched off
    Frame();
    EXPECT_TRUE(toggles[1]->IsOn());
    // With this set, tapping the toggle that is on switches it off and the group may have none on.
    group.allowSwitchOff = true;
    In().Tap({300, 300});
    Frame();
    EXPECT_FALSE(group.AnyTogglesOn());
    toggles[2]->SetIsOnWithoutNotify(true);
    events.clear();
    // Switching one on without notice still switches the other off, and that one too stays silent:
    // the group keeps its one-at-most rule without raising any event.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(toggles[2]->IsOn());

    // The group emptied while a toggle is on: the toggles carry on alone.
    eng.DestroyImmediate(&groupObj);
    // Destroying the group clears the toggles' link to it. With no group the rule is gone, so
    // toggles 0 and 1 can be on together.
    EXPECT_EQ(toggles[0]->Group(), nullptr);
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[1]->IsOn());
}

TEST_F(UiTest, InputFieldFiltersTypingAndEndsEditOnSubmitOrPressElsewhere) {
    GameObject& go = Widget<InputField>("Name", {400, 300}, {300, 60});
    go.AddComponent<Image>();
    InputField& field = *go.GetComponent<InputField>();
    field.SetCharacterLimit(5);
    // Digits only; lower case letters become upper case.
    field.onValidateInput = [](const std::string&, int, char32_t c) -> char32_t {
        // The returned character is what gets inserted, and 0 drops it. Typed capitals fall
        // through to 0 as well, since only a to z and the digits are handled.
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
        if (c >= '0' && c <= '9') return c;
        return 0;
    };
    std::vector<std::string> changes, ends, submits;
    field.onValueChanged.Subscribe([&](const std::string& t) { changes.push_back(t); });
    field.onEndEdit.Subscribe([&](const std::string& t) { ends.push_back(t); });
    field.onSubmit.Subscribe([&](const std::string& t) { submits.push_back(t); });

    // Typing goes to the focused field only. Text typed before the tap is dropped, not saved up
    // for later.
    In().TypeText("ignored");  // not focused
    Frame();
    EXPECT_EQ(field.GetText(), "");
    In().Tap({400, 300});
    Frame();
    EXPECT_TRUE(field.IsFocused());
    In().TypeText("a-b 12c34");
    Frame();
    EXPECT_EQ(field.GetText(), "AB12C");  // '-', ' ' dropped; the limit of 5 stops the rest
    // One notice for each character accepted, not one per TypeText call: A, B, 1, 2 and C. Dropped
    // characters raise none.
    EXPECT_EQ(changes.size(), 5u);
    In().PressKey(KeyCode::Backspace);
    Frame();
    EXPECT_EQ(field.GetText(), "AB12");
    // A line break submits instead of being inserted: both the submit and the end-of-edit
    // listeners get the text, and the field loses focus.
    In().TypeText("\n");
    Frame();
    EXPECT_EQ(submits, std::vector<std::string>{"AB12"});
    EXPECT_EQ(ends, std::vector<std::string>{"AB12"});
    EXPECT_FALSE(field.IsFocused());

    In().Tap({400, 300});
    // Both taps fall in the same frame and are handled in order: the first focuses the field, the
    // second ends the edit, which adds a second entry to ends.
    In().Tap({50, 50});  // elsewhere
    Frame();
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_FALSE(field.IsFocused());
    field.SetText("toolongtext");
    EXPECT_EQ(field.GetText(), "toolo");  // code sets bypass validation but not the limit
}

TEST_F(UiTest, SliderFollowsThePointer) {
    GameObject& go = Widget<Slider>("Volume", {400, 300}, {200, 20});
    go.AddComponent<Image>();
    Slider& s = *go.GetComponent<Slider>();
    s.SetRange(0, 10);
    s.SetWholeNumbers(true);
    std::vector<float> values;
    s.onValueChanged.Subscribe([&](float v) { values.push_back(v); });
    // The slider spans x from 300 to 500. At 350 the value is 0.25·10 = 2.5, rounded to 2; at 450
    // it is 7.5, rounded to 8. The release at the same place changes nothing and so adds no third
    // value.
    In().PointerDown(0, {350, 300});  // a quarter along
    In().PointerMove(0, {450, 300});
    In().PointerUp(0, {450, 300});
    Frame();
    EXPECT_EQ(values, (std::vector<float>{2, 8}));  // 2.5 rounds to even
    // Clamped to the top of the range, 10, and no listener is called.
    s.SetValueWithoutNotify(20);
    EXPECT_EQ(s.Value(), 10);
    EXPECT_EQ(values.size(), 2u);
}

TEST_F(UiTest, KeysAndThePrimaryPointerPerFrame) {
    In().KeyDown(KeyCode::Escape);
    In().PointerDown(0, {10, 10});
    Frame();
    EXPECT_TRUE(In().BackPressed());
    EXPECT_TRUE(In().GetKey(KeyCode::Escape));
    EXPECT_TRUE(In().GetMouseButtonDown(0));
    EXPECT_EQ(In().TouchCount(), 1u);
    // A second frame with no new input separates the two kinds of state: press flags last for one
    // frame, held state lasts until the release.
    Frame();
    EXPECT_FALSE(In().BackPressed());
    EXPECT_TRUE(In().GetKey(KeyCode::Escape));  // held
    EXPECT_FALSE(In().GetMouseButtonDown(0));
    EXPECT_TRUE(In().GetMouseButton(0));
    In().KeyUp(KeyCode::Escape);
    In().PointerUp(0, {10, 10});
    Frame();
    EXPECT_TRUE(In().GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(In().GetKey(KeyCode::Escape));
    EXPECT_TRUE(In().GetMouseButtonUp(0));
    // The release is visible for one frame through the Up queries; after the next frame the touch
    // is gone.
    Frame();
    EXPECT_EQ(In().TouchCount(), 0u);
}

TEST(RichTextTest, MarkupIsKeptAndUnbalancedTagsStayLiteral) {
    struct Case {
        const char* text;
        const char* visible;
    };
    // A tag counts only with a matching close. In the crossed case </b> closes <b> over the open
    // <i>, so <i> stays as text and the later </i> has nothing to close. A size that is not a
    // number makes the pair literal, and tag names match in either case.
    const Case cases[] = {
        {"plain", "plain"},
        {"<b>bold</b> and <i>it</i>", "bold and it"},
        {"<size=40>big</size><color=#FF0000>red</color>", "bigred"},
        {"<color=#00FF00AA>x</color>", "x"},
        {"<b>never closed", "<b>never closed"},
        {"closed</b> only", "closed</b> only"},
        {"<b><i>crossed</b></i>", "<i>crossed</i>"},
        {"<unknown>tag</unknown>", "<unknown>tag</unknown>"},
        {"a < b > c", "a < b > c"},
        {"<size=abc>x</size>", "<size=abc>x</size>"},
        {"<", "<"},
        {"<b>nested <b>twice</b></b>", "nested twice"},
        {"<B>upper</b> <SIZE=12>case</Size>", "upper case"},
    };
    for (const Case& c : cases) EXPECT_EQ(RichText::Strip(c.text), c.visible) << c.text;
    auto runs = RichText::Parse("a<b>b<size=20>c</size></b>");
    // A new run starts wherever the style changes: plain a, bold b, then c, which is bold from the
    // outer tag and has size 20 from the inner one.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[2].size, 20);
}

// The runs as views of the walked text, in the style of the tags open there; a walk started
// from inside another's visitor (its tag lists are the walk's own) gives its own runs and leaves
// the outer walk's intact.
TEST(RichTextTest, RunWalksGiveViewsOfTheTextAndMayNest) {
    const std::string_view outer = "x<color=#FF0000>red <b>bold</b></color><size=20>big</size>";
    struct Seen {
        std::string text, color;
        bool bold;
        float size;
        std::size_t innerRuns;
    };
    std::vector<Seen> seen;
    RichText::ForEachRun(outer, [&](const RichText::RunView& r) {
        // The pointer checks prove that each run is a view into the walked text itself and not a
        // copy held elsewhere.
        EXPECT_GE(r.text.data(), outer.data());
        EXPECT_LE(r.text.data() + r.text.size(), outer.data() + outer.size());
        std::size_t inner = 0;
        // Runs inside the outer visitor on every outer run. If the two walks shared their tag
        // lists, the outer colour and bold would be lost after the first visit.
        RichText::ForEachRun("<i>a</i>b<i>c</i>", [&](const RichText::RunView& n) {
            ++inner;
            EXPECT_EQ(n.italic, n.text != "b") << n.text;
        });
        seen.push_back({std::string(r.text), std::string(r.color), r.bold, r.size, inner});
    });
    ASSERT_EQ(seen.size(), 4u);
    // No colour and size 0 stand for no tag of that kind being open. The bold run keeps the colour
    // of the tag around it, while the last run, after </color>, has none.
    const Seen expected[] = {{"x", "", false, 0, 3}, {"red ", "#FF0000", false, 0, 3}, {"bold", "#FF0000", true, 0, 3}, {"big", "", false, 20, 3}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].text, expected[i].text) << i;
        EXPECT_EQ(seen[i].color, expected[i].color) << i;
        EXPECT_EQ(seen[i].bold, expected[i].bold) << i;
        EXPECT_EQ(seen[i].size, expected[i].size) << i;
        EXPECT_EQ(seen[i].innerRuns, expected[i].innerRuns) << i;
    }
}

TEST_F(UiTest, TextKeepsWhatWasWrittenAndMeasures) {
    GameObject& go = Widget<Text>("Label", {400, 300}, {100, 30});
    Text& t = *go.GetComponent<Text>();
    t.SetFontSize(20);
    t.SetText("<b>ab</b>\nabcd");
    EXPECT_EQ(t.GetText(), "<b>ab</b>\nabcd");
    EXPECT_EQ(t.VisibleText(), "ab\nabcd");
    // Width is that of the widest line, abcd, counted without its markup: 4·10 = 40. Height is two
    // lines of 20.
    EXPECT_FLOAT_EQ(t.PreferredWidth(), 40);  // four characters of half the size
    EXPECT_FLOAT_EQ(t.PreferredHeight(), 40);
    t.SetRichTextEnabled(false);
    EXPECT_EQ(t.VisibleText(), "<b>ab</b>\nabcd");
    // Two wide characters of 20 each, the same width as four narrow ones.
    t.SetText("한글");
    EXPECT_FLOAT_EQ(t.PreferredWidth(), 40);  // wide characters count a full size
}

TEST_F(UiTest, TextMeshLaysOutEveryCharacterAndTakesMovedVerticesBack) {
    Text& t = *Widget<Text>("Label", {400, 300}, {300, 100}).GetComponent<Text>();
    t.SetFontSize(20);
    t.SetText("ab c\n<size=40>d</size>");
    EXPECT_TRUE(t.HavePropertiesChanged());
    // The layout is asked for directly, without a frame, and doing so clears the changed flag. The
    // reference stays owned by the text.
    const TextInfo& info = t.ForceMeshUpdate();
    EXPECT_FALSE(t.HavePropertiesChanged());
    ASSERT_EQ(info.characterCount, 6);  // a, b, space, c, line break, d
    EXPECT_EQ(info.lineCount, 2);
    // Four corners for each of the four visible characters. The space and the line break count as
    // characters but have no corners, hence vertex index -1.
    ASSERT_EQ(info.vertices.size(), 16u);
    struct Expect {
        char32_t c;
        bool visible;
        int vertex, line;
        float left, right, baseLine;
    };
    // Each narrow character takes half the size, 10, and the line break takes none. The second
    // baseline is 20 below the first, a step of the text's own size even though d is drawn at 40.
    const Expect expected[] = {{'a', true, 0, 0, 0, 10, -16},    {'b', true, 4, 0, 10, 20, -16},
                               {' ', false, -1, 0, 20, 30, -16}, {'c', true, 8, 0, 30, 40, -16},
                               {'\n', false, -1, 0, 40, 40, -16}, {'d', true, 12, 1, 0, 20, -36}};
    for (int i = 0; i < 6; ++i) {
        const TextCharacterInfo& c = info.characterInfo[static_cast<std::size_t>(i)];
        const Expect& e = expected[i];
        EXPECT_EQ(c.character, e.c) << i;
        EXPECT_EQ(c.isVisible, e.visible) << i;
        EXPECT_EQ(c.vertexIndex, e.vertex) << i;
        EXPECT_EQ(c.lineNumber, e.line) << i;
        EXPECT_FLOAT_EQ(c.bottomLeft.x, e.left) << i;
        EXPECT_FLOAT_EQ(c.topRight.x, e.right) << i;
        EXPECT_FLOAT_EQ(c.baseLine, e.baseLine) << i;
    }
    // 'd' at size 40: from 8 below its baseline to 32 above; corners in mesh order.
    EXPECT_EQ(info.vertices[12], (Vector3{0, -44, 0}));
    EXPECT_EQ(info.vertices[13], (Vector3{0, -4, 0}));
    EXPECT_EQ(info.vertices[14], (Vector3{20, -4, 0}));
    EXPECT_EQ(info.vertices[15], (Vector3{20, -44, 0}));

    // A copy, so the laid-out corners in info stay as they were and can be compared with the
    // displayed ones after the move.
    std::vector<Vector3> moved = info.vertices;
    for (auto& v : moved) v.y += 5;
    t.UpdateVertexData(moved);
    EXPECT_EQ(t.DisplayedVertices()[0].y, info.vertices[0].y + 5);
    // The new list must have as many corners as the laid-out text; an empty one against 16 is
    // refused with an exception.
    EXPECT_THROW(t.UpdateVertexData({}), std::invalid_argument);
    t.SetText("ab c\n<size=40>d</size>");  // the same text changes nothing
    EXPECT_FALSE(t.HavePropertiesChanged());
    // A shorter text laid out after it holds only its own characters (the lists are reused).
    t.SetText("<b>e</b>");
    const TextInfo& shorter = t.ForceMeshUpdate();
    ASSERT_EQ(shorter.characterCount, 1);
    ASSERT_EQ(shorter.characterInfo.size(), 1u);
    EXPECT_EQ(shorter.characterInfo[0].character, U'e');
    EXPECT_EQ(shorter.lineCount, 1);
    EXPECT_EQ(shorter.vertices.size(), 4u);
    EXPECT_EQ(t.DisplayedVertices(), shorter.vertices);
    t.SetText("");
    EXPECT_TRUE(t.HavePropertiesChanged());
    // Empty text is laid out as nothing at all: no characters, no corners and not even one empty
    // line.
    EXPECT_EQ(t.ForceMeshUpdate().characterCount, 0);
    EXPECT_EQ(t.GetTextInfo().lineCount, 0);
    EXPECT_TRUE(t.DisplayedVertices().empty());
}

}  // namespace

namespace {

// Writes enter and exit events to a log shared by several objects, which shows their order across
// objects. The log is borrowed and must be set before a pointer reaches the object, as both
// handlers write through it.
struct HoverProbe : engine::Component, engine::IPointerEnterHandler, engine::IPointerExitHandler {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void OnPointerEnter(engine::PointerEventData&) override { log->push_back(name + " enter"); }
    void OnPointerExit(engine::PointerEventData&) override { log->push_back(name + " exit"); }
};

TEST_F(UiTest, PointerEnterAndExitFollowTheTopmostObject) {
    std::vector<std::string> log;
    for (auto [name, x] : {std::pair<const char*, float>{"a", 200}, {"b", 600}}) {
        GameObject& go = Widget(name, {x, 300}, {100, 100});
        auto& probe = go.AddComponent<HoverProbe>();
        probe.log = &log;
        probe.name = name;
    }
    // One finger crosses from a to b while pressed. The object it leaves hears of it before the
    // one it reaches, and all of it is delivered within a single frame.
    In().PointerDown(1, {200, 300});
    In().PointerMove(1, {600, 300});
    In().PointerUp(1, {600, 300});  // a finger that lifts leaves
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a enter", "a exit", "b enter", "b exit"}));
}

TEST_F(UiTest, RaycasterSwitchAndWorldSpaceCanvas) {
    GameObject& go = Widget<Button>("B", {400, 300}, {100, 100});
    go.AddComponent<Image>();
    auto& raycaster = canvas->GetGameObject().AddComponent<GraphicRaycaster>();
    EXPECT_EQ(In().Raycast({400, 300}), &go);
    // Switching the raycaster off takes the whole canvas out of hit testing, although the button
    // and its image are unchanged.
    raycaster.SetEnabled(false);
    EXPECT_EQ(In().Raycast({400, 300}), nullptr);
    raycaster.SetEnabled(true);

    // A world canvas 10 units in front of the main camera, hit through the camera's projection.
    GameObject& camObj = GameObject::Create("Cam");
    camObj.SetTag("MainCamera");
    auto& cam = camObj.AddComponent<Camera>();
    // With a half-height equal to the distance, the view 10 units ahead reaches 10 up and
    // 10·800/600, about 13.3, to the side. The panel covers only -1 to 1 there, so the screen
    // centre hits it and the corner misses.
    cam.fieldOfView = 90;
    GameObject& wc = GameObject::Create("World");
    RectTransform& wrt = wc.MakeRect();
    wrt.SetSizeDelta({4, 4});
    wrt.SetPosition({0, 0, 10});
    wc.AddComponent<Canvas>().renderMode = Canvas::RenderMode::WorldSpace;
    GameObject& panel = wc.CreateChild("Panel");
    panel.MakeRect().SetSizeDelta({2, 2});
    panel.AddComponent<Image>();
    // The screen centre looks at the panel's centre; (0, 0) of the screen looks far to the side.
    canvas->GetGameObject().SetActive(false);
    EXPECT_EQ(In().Raycast({400, 300}), &panel);
    EXPECT_EQ(In().Raycast({0, 0}), nullptr);
}

}  // namespace

namespace {

TEST_F(UiTest, ACutOutLetsHitsThroughItsHoleOnly) {
    GameObject& target = Widget<Button>("Target", {400, 300}, {100, 100});
    target.AddComponent<Image>();
    // Covers the whole screen above the target, so without a hole every tap would end on it.
    GameObject& blocker = Widget("Blocker", {400, 300}, {800, 600});
    GameObject& hole = blocker.CreateChild("Hole");
    hole.MakeRect();
    auto& unmask = hole.AddComponent<Unmask>();
    // The hole follows this rectangle, so its own place and size need no setting. The filter on
    // the blocker then lets points inside it fall through to what lies below.
    unmask.fitTarget = target.GetRectTransform();
    blocker.AddComponent<UnmaskRaycastFilter>().targetUnmask = &unmask;
    EXPECT_EQ(In().Raycast({400, 300}), &target);
    EXPECT_EQ(In().Raycast({100, 100}), &blocker);
    auto& fx = target.AddComponent<UIEffect>();
    fx.SetGrayscaleFactor(3);
    // The factor is limited to 1 at the top, so 3 is stored as 1.
    EXPECT_EQ(fx.GrayscaleFactor(), 1);
}

// A copy of a blocker with its hole (a guide's prefab) blocks with its own hole: the copy's filter
// and unmask refer to the copy's unmask and target, and references out of the copied tree stay.
TEST_F(UiTest, ACopiedCutOutUsesItsOwnHole) {
    GameObject& outside = Widget<Button>("Outside", {100, 100}, {50, 50});
    outside.AddComponent<Image>();
    GameObject& prefab = Widget("Blocker", {400, 300}, {800, 600});
    // Has no graphic, so it serves purely as a place for the hole to fit and is never hit itself.
    GameObject& spot = Widget<void>("Spot", {700, 500}, {40, 40}, &prefab);
    GameObject& hole = prefab.CreateChild("Hole");
    hole.MakeRect();
    auto& unmask = hole.AddComponent<Unmask>();
    unmask.fitTarget = spot.GetRectTransform();
    prefab.AddComponent<UnmaskRaycastFilter>().targetUnmask = &unmask;
    GameObject* other = &GameObject::Create("Other");
    // Sits outside the tree being copied but refers into it. Copying must not redirect it to the
    // copy's unmask.
    auto& otherFilter = other->AddComponent<UnmaskRaycastFilter>();
    otherFilter.targetUnmask = &unmask;

    GameObject& copy = eng.Instantiate(prefab, &canvas->GetGameObject(), false);
    auto* copyUnmask = copy.Find("Hole")->GetComponent<Unmask>();
    ASSERT_NE(copyUnmask, nullptr);
    // References between parts of the copied tree are redirected to the matching parts of the
    // copy. Had they stayed, the copy would depend on the prefab's unmask, which is switched off
    // below.
    EXPECT_EQ(copy.GetComponent<UnmaskRaycastFilter>()->targetUnmask.Get(), copyUnmask);
    EXPECT_EQ(copyUnmask->fitTarget.Get(), copy.Find("Spot")->GetRectTransform());
    EXPECT_EQ(otherFilter.targetUnmask.Get(), &unmask);  // not copied: unchanged

    // Only the copy blocks; its hole, fitted to a target outside the tree, lets that tap through.
    prefab.SetActive(false);
    copyUnmask->fitTarget = outside.GetRectTransform();
    EXPECT_EQ(In().Raycast({100, 100}), &outside);
    EXPECT_EQ(In().Raycast({400, 300}), &copy);
}

// A round button: only points within its radius count as hits.
struct CircleFilter : Component, ICanvasRaycastFilter {
    bool fail = false;
    bool IsRaycastLocationValid(Vector2 screen, const Camera* camera) const override {
        // Lets a test see what hit testing does when a filter throws.
        if (fail) throw std::runtime_error("no shape");
        Vector2 local;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*GetGameObject().GetRectTransform(), screen, camera, local)) return false;
        // Measured from the pivot, here the centre of the square. Comparing squares avoids a root,
        // and a point exactly on the radius still counts.
        return local.x * local.x + local.y * local.y <= 50.0f * 50.0f;
    }
};

TEST_F(UiTest, RaycastFiltersRefineTheRectangleOfAGraphic) {
    GameObject& below = Widget("Below", {400, 300}, {400, 400});
    GameObject& round = Widget("Round", {400, 300}, {100, 100});
    auto& filter = round.AddComponent<CircleFilter>();
    EXPECT_EQ(In().Raycast({400, 300}), &round);
    // The point is 45 right and 45 up from the centre: 2025 + 2025 = 4050 is more than 50² = 2500,
    // although it lies within the square, which reaches 50 each way.
    EXPECT_EQ(In().Raycast({445, 345}), &below);  // a corner of the square, outside the circle
    EXPECT_TRUE(round.GetComponent<Image>()->Raycast({400, 300}));
    EXPECT_FALSE(round.GetComponent<Image>()->Raycast({445, 345}));
    // A disabled filter is not consulted, so the full square counts again.
    filter.SetEnabled(false);
    EXPECT_EQ(In().Raycast({445, 345}), &round);
    filter.SetEnabled(true);
    filter.fail = true;
    // Has to exist before the raycast that logs the failure. The exception does not reach the
    // caller: the graphic counts as missed, the one below is hit, and the message goes to the log.
    rk::LogCapture capture;
    EXPECT_EQ(In().Raycast({400, 300}), &below);
    EXPECT_TRUE(capture.Contains("no shape"));

    // A disabled cut-out has no hole to let hits through.
    filter.fail = false;
    GameObject& blocker = Widget("Blocker", {400, 300}, {800, 600});
    auto& unmask = blocker.CreateChild("Hole").AddComponent<Unmask>();
    unmask.fitTarget = round.GetRectTransform();
    blocker.AddComponent<UnmaskRaycastFilter>().targetUnmask = &unmask;
    // The hole is fitted to the round widget and its filter works again, so the centre passes
    // through the blocker and is accepted by the circle.
    EXPECT_EQ(In().Raycast({400, 300}), &round);
    unmask.SetEnabled(false);
    EXPECT_EQ(In().Raycast({400, 300}), &blocker);
}

}  // namespace
