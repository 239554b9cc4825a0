// What a window backend relies on: the real-time loop with a backend, the text-measurement hook,
// the update order, group gains bound to exposed parameters, the list of audio sources, and the
// switch of the animator records.
#include <gtest/gtest.h>

#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Backend.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/ContentProvider.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/tests/EngineTestSupport.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so anything a test hangs on `eng` that
// lives on the test's own stack has to be taken off again before that test returns.
class ReadinessTest : public ::testing::Test, public enginetest::EngineFixture {};

// Records the calls; its first poll clicks the button at the screen's centre.
struct FakeBackend : Backend {
    std::vector<std::string> calls;
    // -1 means not sampled yet. BeginFrame fills it once, right after the first poll, so clicks
    // handled in later frames cannot hide a late delivery.
    int clicksSeenInStepOfPoll = -1;
    // Borrowed from the test that owns the counter; while it is null, BeginFrame takes no sample.
    int* clicks = nullptr;
    void PollEvents(Engine& e) override {
        calls.push_back("poll");
        // The push above comes first, so a size of 1 means the very first call of the run. The
        // point is the centre of the 800 by 600 screen the test sets up.
        if (calls.size() == 1) e.GetInput().Tap({400, 300});
        // Three frames of four calls poll at sizes 1, 5 and 9, so a normal run stays below this
        // limit. The test pads `calls` to reach it on purpose.
        if (calls.size() > 10) e.Quit();
    }
    void BeginFrame(Engine&) override {
        calls.push_back("begin");
        if (clicksSeenInStepOfPoll < 0 && clicks) clicksSeenInStepOfPoll = *clicks;
    }
    void Draw(Engine&) override { calls.push_back("draw"); }
    void Present(Engine&) override { calls.push_back("present"); }
    bool PacesFrames() const override { return true; }
};

TEST_F(ReadinessTest, RealtimeLoopDrivesTheBackendAndEventsReachTheUiThatFrame) {
    eng.GetDevice().SetScreen(800, 600, 160);
    GameObject& c = GameObject::Create("Canvas");
    c.MakeRect();
    c.AddComponent<Canvas>();
    GameObject& b = c.CreateChild("Button");
    // No position is set: the test relies on a new rect sitting at its parent's centre, where the
    // backend taps.
    b.MakeRect().SetSizeDelta({100, 50});
    b.AddComponent<Image>();
    int clicks = 0;
    b.AddComponent<Button>().onClick.Subscribe([&] { ++clicks; });
    FakeBackend backend;
    backend.clicks = &clicks;
    eng.SetBackend(&backend);
    EXPECT_EQ(eng.RunRealtime(3), 3u);
    const std::vector<std::string> frame{"poll", "begin", "draw", "present"};
    ASSERT_EQ(backend.calls.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(backend.calls[i], frame[i % 4]);
    EXPECT_EQ(backend.clicksSeenInStepOfPoll, 1);  // the click polled in frame 1 was handled in frame 1
    // A quit asked while polling ends the loop after that frame.
    backend.calls.clear();
    // Ten empty entries make the next poll push the eleventh, which passes the limit and asks to
    // quit. It also keeps the size away from 1, so no second tap is sent.
    backend.calls.resize(10);
    // A limit of 0 does not stop the loop before its first frame; the quit does, and the frame it
    // was asked in still counts, hence 1.
    EXPECT_EQ(eng.RunRealtime(0), 1u);
    EXPECT_TRUE(eng.QuitRequested());
    // The backend is a local of this test, so the engine must let go of its pointer before it is
    // destroyed.
    eng.SetBackend(nullptr);
}

// Gives advances that differ from the built-in half of the font size: at size 20 a bold character
// is 20 wide and a plain one 5, against 10 without the hook. A width therefore shows which
// measurement was used and whether the bold flag arrived.
struct FixedMeasurer : TextMeasurer {
    float Advance(std::string_view font, float size, bool bold, bool, char32_t) override {
        // Copied into a string, since the view need not outlive the call.
        lastFont = std::string(font);
        return bold ? size : size * 0.25f;
    }
    std::string lastFont;
};

TEST_F(ReadinessTest, TextMeasurementHookReplacesTheSimpleMeasurementOnlyWhileInstalled) {
    GameObject& go = GameObject::Create("T");
    Text& t = go.AddComponent<Text>();
    t.SetFontSize(20);
    t.SetFontName("Serif");
    // The tags take no width and the line break splits the text, so the widest line is "abc": 3
    // times 10 is 30.
    t.SetText("ab<b>c</b>\nd");
    EXPECT_FLOAT_EQ(t.PreferredWidth(), 30);  // three characters of half the size
    FixedMeasurer m;
    eng.SetTextMeasurer(&m);
    // The text has not changed since the last measurement, so installing a measurer must also make
    // an earlier width invalid.
    EXPECT_FLOAT_EQ(t.PreferredWidth(), 5 + 5 + 20);
    EXPECT_EQ(m.lastFont, "Serif");
    const TextInfo& info = t.ForceMeshUpdate();
    // The count takes in a, b, c, the line break and d, but not the tags. Index 2 is the bold c:
    // it starts after two advances of 5 and is 20 wide, so it spans 10 to 30.
    ASSERT_EQ(info.characterCount, 5);
    EXPECT_FLOAT_EQ(info.characterInfo[2].bottomLeft.x, 10);
    EXPECT_FLOAT_EQ(info.characterInfo[2].topRight.x, 30);
    EXPECT_FLOAT_EQ(t.PreferredHeight(), 40);  // lines are the font size times the spacing either way
    eng.SetTextMeasurer(nullptr);
    EXPECT_FLOAT_EQ(t.PreferredWidth(), 30);
}

// Appends its label to a log shared by several components, so the log's order is the order in
// which the engine ran their updates.
struct Ordered : Component {
    Ordered(std::shared_ptr<enginetest::Log> log, std::string label, int order)
        : log_(std::move(log)), label_(std::move(label)), order_(order) {}
    int UpdateOrder() const override { return order_; }
    void OnUpdate() override {
        log_->push_back(label_);
        if (spawn) {
            // Cleared before the new object is made, so that only one is spawned however many
            // frames follow.
            spawn = false;
            GameObject::Create("late").AddComponent<Ordered>(log_, "runner2", UpdateOrders::Runner);
        }
    }
    bool spawn = false;

private:
    std::shared_ptr<enginetest::Log> log_;
    std::string label_;
    int order_;
};

TEST_F(ReadinessTest, UpdateOrderRunsRunnerThenViewsThenCameraKeepingEnablingOrderWithinOne) {
    auto log = std::make_shared<enginetest::Log>();
    // Created in an order that disagrees with the update orders, so running components simply as
    // they were enabled would fail.
    GameObject::Create("a").AddComponent<Ordered>(log, "camera", UpdateOrders::Camera);
    GameObject::Create("b").AddComponent<Ordered>(log, "view1", UpdateOrders::View).spawn = true;
    GameObject::Create("c").AddComponent<Ordered>(log, "runner", UpdateOrders::Runner);
    GameObject::Create("d").AddComponent<Ordered>(log, "view2", UpdateOrders::View);
    eng.Step(0.01);
    // view1 spawns runner2 during this frame, after the runners have had their turn, so it is
    // missing here and first appears in the next frame.
    EXPECT_EQ(*log, (enginetest::Log{"runner", "view1", "view2", "camera"}));
    log->clear();
    eng.Step(0.01);  // the runner enabled during the last frame joins its place
    EXPECT_EQ(*log, (enginetest::Log{"runner", "runner2", "view1", "view2", "camera"}));
}

TEST_F(ReadinessTest, GroupGainFollowsItsExposedParameterAndSourcesAreListedWhileEnabled) {
    auto mixer = eng.Audio().Mixer("M");
    auto bgm = mixer->AddGroup("Master/BGM");
    auto se = mixer->AddGroup("Master/SE");
    mixer->Expose("BGMVolume", 0);
    // The result is the number of groups bound; only "Master/BGM" matches.
    EXPECT_EQ(mixer->BindGroupGain("BGM", "BGMVolume"), 1);
    // A parameter the mixer does not expose leaves the gain at 1 instead of silencing the group.
    se->SetGainParameter("NotExposed");
    EXPECT_FLOAT_EQ(bgm->Gain(), 1);
    EXPECT_FLOAT_EQ(se->Gain(), 1);
    // Decibels become a factor by 10^(dB/20): -6.0206 / 20 is about -0.301, which gives 0.5.
    mixer->SetFloat("BGMVolume", -6.0206f);
    EXPECT_NEAR(bgm->Gain(), 0.5f, 1e-3f);
    mixer->SetFloat("BGMVolume", AudioMixer::kOffDb);
    // The off level gives exactly 0; the plain formula would leave 0.0001 at -80 dB.
    EXPECT_FLOAT_EQ(bgm->Gain(), 0);

    GameObject& go = GameObject::Create("S");
    AudioSource& a = go.AddComponent<AudioSource>();
    AudioSource& b = go.AddComponent<AudioSource>();
    EXPECT_EQ(eng.Audio().Sources(), (std::vector<AudioSource*>{&a, &b}));
    auto clip = std::make_shared<AudioClip>();
    clip->length = 1;
    a.clip = clip;
    a.Play();
    a.Play();
    // Starting the same clip again raises the serial, so a restart can be told from a sound that
    // is still playing.
    EXPECT_EQ(a.PlaySerial(), 2u);
    a.PlayOneShot(clip, 0.5f);
    a.PlayOneShot(clip);
    ASSERT_EQ(a.ActiveOneShots().size(), 2u);
    EXPECT_LT(a.ActiveOneShots()[0].serial, a.ActiveOneShots()[1].serial);
    EXPECT_FLOAT_EQ(a.ActiveOneShots()[0].volume, 0.5f);
    a.SetEnabled(false);
    EXPECT_EQ(eng.Audio().Sources(), (std::vector<AudioSource*>{&b}));
    eng.DestroyImmediate(&go);
    EXPECT_TRUE(eng.Audio().Sources().empty());
}

TEST_F(ReadinessTest, CamerasAndRenderersAreListedWhileEnabledAndMainCameraFollowsTheTag) {
    GameObject& a = GameObject::Create("A");
    Camera& ca = a.AddComponent<Camera>();
    GameObject& b = GameObject::Create("B");
    Camera& cb = b.AddComponent<Camera>();
    auto& line = b.AddComponent<LineRenderer>();
    EXPECT_EQ(eng.ActiveCameras(), (std::vector<Camera*>{&ca, &cb}));
    EXPECT_EQ(eng.ActiveRenderers(), (std::vector<Renderer*>{&line}));
    EXPECT_EQ(Camera::Main(), nullptr);
    b.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &cb);
    // A is tagged after B yet wins, so the time of tagging does not decide.
    a.SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &ca);  // several tagged: the first in tree order
    a.SetActive(false);
    EXPECT_EQ(eng.ActiveCameras(), (std::vector<Camera*>{&cb}));
    EXPECT_EQ(Camera::Main(), &cb);
    // A is still inactive, so with B gone both lists are empty and there is no main camera,
    // although A keeps its tag.
    eng.DestroyImmediate(&b);
    EXPECT_TRUE(eng.ActiveCameras().empty());
    EXPECT_TRUE(eng.ActiveRenderers().empty());
    EXPECT_EQ(Camera::Main(), nullptr);
}

struct Wheel : Component, IScrollHandler {
    Vector2 got;
    int calls = 0;
    void OnScroll(Vector2 delta, Vector2) override {
        got = delta;
        ++calls;
    }
};

TEST_F(ReadinessTest, WheelOtherButtonsModifiersAndComposition) {
    eng.GetDevice().SetScreen(800, 600, 160);
    GameObject& c = GameObject::Create("Canvas");
    c.MakeRect();
    c.AddComponent<Canvas>();
    GameObject& list = c.CreateChild("List");
    list.MakeRect().SetSizeDelta({200, 200});
    Wheel& wheel = list.AddComponent<Wheel>();
    GameObject& item = list.CreateChild("Item");
    item.MakeRect().SetSizeDelta({100, 50});
    // The list has no graphic of its own; the item's image is what the pointer hits, and the
    // scroll then climbs to the handler on the parent.
    item.AddComponent<Image>();
    Input& in = eng.GetInput();
    in.PointerMove(0, {400, 300});
    // Two scrolls in one frame reach the handler one by one, leaving 2 as the last delta, while
    // the input's own delta adds them up to 3.
    in.Scroll({0, 1});
    in.Scroll({0, 2});
    in.MouseButtonDown(1);
    in.KeyDown(KeyCode::RightControl);
    in.SetComposition("ka");
    eng.Step(0.01);
    EXPECT_EQ(wheel.calls, 2);  // from the item under the mouse up to the list
    EXPECT_FLOAT_EQ(wheel.got.y, 2);
    EXPECT_FLOAT_EQ(in.MouseScrollDelta().y, 3);
    EXPECT_TRUE(in.GetMouseButtonDown(1));
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_FALSE(in.GetMouseButtonDown(2));
    EXPECT_TRUE(in.ControlHeld());
    EXPECT_FALSE(in.ShiftHeld());
    EXPECT_EQ(in.CompositionString(), "ka");
    in.MouseButtonUp(1);
    in.TypeText("\xe3\x81\x8b");  // committed: the composition ends
    eng.Step(0.01);
    EXPECT_TRUE(in.GetMouseButtonUp(1));
    EXPECT_FALSE(in.GetMouseButton(1));
    // The wheel delta lasts for one frame; nothing was scrolled before this step.
    EXPECT_FLOAT_EQ(in.MouseScrollDelta().y, 0);
    EXPECT_EQ(in.CompositionString(), "");
}

TEST_F(ReadinessTest, WheelScrollsAScrollRectWithinItsRange) {
    eng.GetDevice().SetScreen(800, 600, 160);
    GameObject& c = GameObject::Create("Canvas");
    c.MakeRect();
    c.AddComponent<Canvas>();
    GameObject& view = c.CreateChild("View");
    view.MakeRect().SetSizeDelta({100, 100});
    view.AddComponent<Image>();
    GameObject& content = view.CreateChild("Content");
    RectTransform& crt = content.MakeRect();
    // Anchored along the view's top edge with the pivot at its own top, the content has y = 0 at
    // the start of the list, and y grows as the list scrolls down.
    crt.SetAnchorMin({0, 1});
    crt.SetAnchorMax({1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 400});
    ScrollRect& scroll = view.AddComponent<ScrollRect>();
    scroll.content = Ref<RectTransform>(&crt);
    scroll.horizontal = false;
    scroll.movementType = ScrollRect::MovementType::Clamped;
    Input& in = eng.GetInput();
    in.PointerMove(0, {400, 300});
    in.Scroll({0, -2});  // towards the user: down the list
    eng.Step(0.01);
    // Two notches move 40, so one notch is worth 20 units here.
    EXPECT_FLOAT_EQ(crt.AnchoredPosition().y, 40);
    // Unclamped, 5 notches back would give 40 - 100 = -60.
    in.Scroll({0, 5});  // back up past the start: clamped
    eng.Step(0.01);
    EXPECT_FLOAT_EQ(crt.AnchoredPosition().y, 0);
    in.Scroll({0, -100});
    eng.Step(0.01);
    EXPECT_FLOAT_EQ(crt.AnchoredPosition().y, 300);  // the end: 400 of content in a view of 100
}

TEST_F(ReadinessTest, FontFilesLoadAsFontAssets) {
    auto source = std::make_shared<content::MemorySource>();
    source->Add("Fonts/Body.ttf", {0, 1, 0, 0, 9});
    source->Add("Fonts/Title.OTF", {'O', 'T', 'T', 'O'});
    eng.GetResources().SetProvider(std::make_shared<ContentResourceProvider>(source));
    auto body = eng.GetResources().Load<Font>("Fonts/Body.ttf");
    ASSERT_TRUE(body);
    // The asset is named after the file, without folder or extension.
    EXPECT_EQ(body->name, "Body");
    EXPECT_EQ(body->bytes.size(), 5u);
    EXPECT_TRUE(eng.GetResources().Load<Font>("Fonts/Title.OTF"));  // the extension in any case
    // Asking for the same path as another kind throws rather than returning an empty result.
    EXPECT_THROW(eng.GetResources().Load<TextAsset>("Fonts/Body.ttf"), ResourceKindError);
}

TEST_F(ReadinessTest, AnimatorRecordsCanBeSwitchedOff) {
    Animator& anim = GameObject::Create("A").AddComponent<Animator>();
    // The animator has no controller, yet the write is still recorded.
    anim.SetBool("Run", true);
    EXPECT_EQ(anim.Writes().size(), 1u);
    eng.SetKeepAnimatorRecords(false);
    anim.SetBool("Run", false);
    anim.SetTrigger("Jump");
    // Switching off stops new records but keeps the old one, so the count stays at 1 after two
    // more writes.
    EXPECT_EQ(anim.Writes().size(), 1u);
}

}  // namespace
