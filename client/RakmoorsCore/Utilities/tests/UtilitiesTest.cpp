/*
 * Tests the utility headers and the small behaviours. The flag, constant and JSON cases are plain
 * calls, while the component and routine cases use a fixture with an engine of its own and move
 * time forward by calling Step. Expected values are worked out by hand from the step lengths, so
 * changing a step or a speed means changing them too.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/RakmoorsCore/Utilities/Constants.h"
#include "client/RakmoorsCore/Utilities/FlagsHelper.h"
#include "client/RakmoorsCore/Utilities/JsonHelper.h"
#include "client/RakmoorsCore/Utilities/SmallBehaviours.h"
#include "client/RakmoorsCore/Utilities/YieldInstructions.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Device.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/tasks/Scheduler.h"

namespace {

using engine::GameObject;

class UtilitiesTest : public ::testing::Test {
protected:
    // The scheduler is shared by the whole process, so each test binds and resets it. The engine
    // member is constructed before this body runs.
    UtilitiesTest() {
        tasks::Scheduler::Main().BindMainThread();
        tasks::Scheduler::Main().Reset();
    }
    // GameObject::Create takes no engine argument, so the tests that build objects rely on this
    // one being current.
    engine::Engine eng;
};

TEST(FlagsHelperTest, Cases) {
    struct Case {
        std::uint32_t x, y;
        bool contains;
        std::uint32_t include, exclude, excludeOthers;
    };
    // In the first row 7 is binary 111 and 3 is 011, so Exclude leaves 100, which is 4. The last
    // row covers the top bit, where a signed type would turn negative.
    const Case cases[] = {
        {7, 3, true, 7, 4, 3},
        {5, 3, false, 7, 5, 1},  // bit 1 of y is not in x: nothing is removed
        {5, 0, true, 5, 5, 0},   // every x contains 0
        {0, 0, true, 0, 0, 0},
        {0x80000000u, 0x80000000u, true, 0x80000000u, 0, 0x80000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
        EXPECT_EQ(FlagsHelper::Contains(c.x, c.y), c.contains);
        EXPECT_EQ(FlagsHelper::Include(c.x, c.y), c.include);
        EXPECT_EQ(FlagsHelper::Exclude(c.x, c.y), c.exclude);
        EXPECT_EQ(FlagsHelper::ExcludeOthers(c.x, c.y), c.excludeOthers);
    }
    enum class Bits : std::int32_t { A = 1, B = 2, C = 4 };
    // The enumeration has a signed underlying type, and 7 names no enumerator; removing 3 leaves
    // 4, which is C.
    EXPECT_EQ(FlagsHelper::Exclude(static_cast<Bits>(7), static_cast<Bits>(3)), Bits::C);
    // As unsigned bits -1 has all 32 set, so it contains the sign bit alone.
    EXPECT_TRUE(FlagsHelper::Contains(-1, static_cast<std::int32_t>(0x80000000u)));
}

TEST(ConstantsTest, Values) {
    EXPECT_EQ(Constants::RuleSetDefaultId_Solo, 100001);
    EXPECT_EQ(Constants::RuleSetDefaultId_Duo, 200001);
    EXPECT_EQ(Constants::AudioOff_Volume, -80.0f);
    EXPECT_EQ(Constants::AllyShadowColor, engine::Color::FromBytes(0, 127, 255, 255));
    EXPECT_EQ(Constants::FirstRakmoorId, 107);
    EXPECT_EQ(Constants::FirstRobotId, 203);
}

TEST_F(UtilitiesTest, IndexPathRequireAddsOnce) {
    GameObject& item = GameObject::Create("Item");
    IndexPath* first = IndexPath::Require(&item);
    ASSERT_NE(first, nullptr);
    // SetRow changes only the row, so the section stays 2 while the row goes from 5 to 6.
    first->Set(2, 5).SetRow(6);
    EXPECT_EQ(IndexPath::Require(&item), first);
    EXPECT_EQ(item.GetComponents<IndexPath>().size(), 1u);
    EXPECT_EQ(first->Section, 2);
    EXPECT_EQ(first->Row, 6);
    // The cast picks an overload; a bare nullptr would fit both pointer types and not compile.
    EXPECT_EQ(IndexPath::Require(static_cast<GameObject*>(nullptr)), nullptr);
    EXPECT_EQ(IndexPath::Require(static_cast<engine::Component*>(first)), first);
}

TEST_F(UtilitiesTest, ScreenDerivedSizes) {
    EXPECT_EQ(DragThresholdSetter::ThresholdPixels(480), 94);
    // Integer division drops the fraction: 2160 / 75 = 28.8 gives 28, and 2160 / 100 = 21.6 gives
    // 21.
    EXPECT_EQ(FPSDisplay::FontSize(1080), 28);
    EXPECT_EQ(FPSDisplay::RectHeight(1080), 21);
    eng.GetDevice().SetScreen(1080, 1920, 480);
    GameObject::Create("EventSystem").AddComponent<DragThresholdSetter>();
    // One frame is needed for OnStart to run and write the threshold.
    eng.Step(0.016);
    EXPECT_EQ(eng.GetInput().dragThreshold, 94.0f);
}

TEST_F(UtilitiesTest, FrameTimeIsSmoothed) {
    FPSDisplay& fps = GameObject::Create("Fps").AddComponent<FPSDisplay>();
    // Each frame leaves nine tenths of the gap, so the average started at 0 is within the
    // tolerance after about 51 frames; 400 leave a wide margin.
    for (int i = 0; i < 400; ++i) eng.Step(0.02);
    EXPECT_NEAR(fps.deltaTime, 0.02f, 1e-4f);
    EXPECT_EQ(fps.Text(), "20.0 ms (50 fps)");
}

TEST_F(UtilitiesTest, AnimationTriggerFiresOnEveryEnable) {
    GameObject& go = GameObject::Create("Anim");
    auto& animator = go.AddComponent<engine::Animator>();
    auto& trigger = go.AddComponent<AnimationTriggerOnEnable>();
    trigger.TriggerName = "Show";
    go.SetActive(false);
    go.SetActive(true);
    int fired = 0;
    for (const auto& w : animator.Writes())
        if (w.op == "SetTrigger" && w.name == "Show") ++fired;
    EXPECT_EQ(fired, 1);  // the name was set after the first enable
    go.SetActive(false);
    go.SetActive(true);
    // Writes still holds the entry of the earlier enable, so the count starts again from 0 and
    // reaches 2.
    fired = 0;
    for (const auto& w : animator.Writes())
        if (w.op == "SetTrigger" && w.name == "Show") ++fired;
    EXPECT_EQ(fired, 2);
}

TEST_F(UtilitiesTest, RotatersTurnPerFixedStep) {
    eng.SetFixedDeltaTime(0.02);
    auto& r1 = GameObject::Create("R1").AddComponent<Rotater>();
    auto& r2 = GameObject::Create("R2").AddComponent<Rotater2>();
    r1.Speed = 90;
    r2.Speed = 2;
    r2.Euler = {10, 0, 0};
    for (int i = 0; i < 10; ++i) eng.Step(0.02);  // 0.2 s of fixed steps
    // 90 degrees per second is 1.8 per step, or 18 after ten steps. The other turns 10 * 2 * 0.02
    // = 0.4 per step, or 4 in all. The tolerance is smaller than one step of either, so a missed
    // or extra step fails.
    EXPECT_NEAR(r1.GetTransform().LocalEulerAngles().z, 18.0f, 0.05f);
    EXPECT_NEAR(r2.GetTransform().LocalEulerAngles().x, 4.0f, 0.05f);
}

// Has no behaviour of its own; it is there because a routine is started on a component.
struct Host : engine::Component {};

// The routine keeps a reference to the vector, which must therefore outlive the last push.
engine::Routine Waits(std::vector<std::string>& out) {
    co_await YieldInstructions::ZeroSeconds;
    out.push_back("zero");
    co_await YieldInstructions::QuarterSecons;
    out.push_back("quarter");
    co_await YieldInstructions::WaitForFixedUpdate();
    out.push_back("fixed");
}

TEST_F(UtilitiesTest, SharedWaits) {
    // A fixed step is twice as long as the 0.05 s frames below, so not every frame runs one.
    eng.SetFixedDeltaTime(0.1);
    std::vector<std::string> out;
    auto& host = GameObject::Create("Host").AddComponent<Host>();
    host.StartRoutine(Waits(out));
    eng.Step(0.05);
    EXPECT_EQ(out, (std::vector<std::string>{"zero"}));
    for (int i = 0; i < 5; ++i) eng.Step(0.05);
    ASSERT_EQ(out.size(), 2u);  // 0.25 s have passed
    // The routine goes on in the first frame that ran a fixed step after the wait began.
    const double since = eng.GetClock().fixedTime;
    // At 0.01 s per frame a fixed step of 0.1 s falls due within about ten frames, so 20 are
    // enough.
    for (int i = 0; i < 20; ++i) {
        eng.Step(0.01);
        const bool stepped = eng.GetClock().fixedTime > since;
        // Checks both directions in each frame: the third entry must not appear before a fixed
        // step has run, nor be missing once one has.
        ASSERT_EQ(out.size() == 3, stepped) << i;
        if (stepped) break;
    }
    // Also fails when the loop ran out without a fixed step, as the last entry would still be
    // "quarter".
    EXPECT_EQ(out.back(), "fixed");
}

TEST(JsonHelperTest, WrapsAnArray) {
    const std::string text = JsonHelper::ToJson(std::vector<int>{1, 2, 3});
    EXPECT_EQ(text, R"({"data":[1,2,3]})");
    EXPECT_EQ(JsonHelper::FromJson<int>(text), (std::vector<int>{1, 2, 3}));
    // The three bad inputs fail in different ways, by a missing key, an element of the wrong type
    // and a parse error, but all the exceptions share this base class.
    EXPECT_THROW(JsonHelper::FromJson<int>("{}"), nlohmann::json::exception);
    EXPECT_THROW(JsonHelper::FromJson<int>("{\"data\":[\"x\"]}"), nlohmann::json::exception);
    EXPECT_THROW(JsonHelper::FromJson<int>("not json"), nlohmann::json::exception);
}

}  // namespace
