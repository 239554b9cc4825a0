/*
 * Steps transitions frame by frame on the fixture's engine and checks in which frame each part of
 * the sequence happens. The timed animation is tested alone through a probe; TypeA, a routine
 * under the cover and GameFinish are run as whole sequences. Where times matter, callbacks read a
 * clock variable that the loop advances before each step. The waiting loops have a frame limit, so
 * a sequence that never ends fails its test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/tween/EngineTweens.h"

namespace {

class ScreenTransitionTest : public clienttest::CoreFixture {
protected:
    ScreenTransitionTest() {
        // The fixture is constructed for each test, but the prefabs are to be registered once; the
        // static's initialiser runs on the first construction only.
        static const bool registered = (RegisterScreenTransitions(), true);
        (void)registered;
    }
    void Frame() { eng.Step(0.1); }
};

// Exposes the timed animation.
class Probe : public ScreenTransition {
public:
    static engine::Routine Timed(double d, std::function<void(double, double)> f) { return TimedAnimation(d, std::move(f)); }

protected:
    engine::Routine OnTransitioningIn() override { co_return; }
    engine::Routine OnTransitioningOut() override { co_return; }
};

struct Host : engine::Component {};

TEST_F(ScreenTransitionTest, TimedAnimationCallsAndEnds) {
    struct Row {
        double duration;
        std::vector<double> times;  // the t of each update call
        int framesToEnd;            // frames after the start until the routine has ended
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first update runs inside StartRoutine. For 0.5 s, five frames of 0.1 s bring t to 0.5
    // and a sixth ends the routine: six updates, six frames. Zero and NaN get one update and one
    // frame.
    const std::vector<Row> rows = {
        {0.5, {0, 0.1, 0.2, 0.3, 0.4, 0.5}, 6},
        {0, {0}, 1},
        {nan, {nan}, 1},
    };
    for (const Row& row : rows) {
        engine::GameObject& go = engine::GameObject::Create("Host");
        auto& host = go.AddComponent<Host>();
        std::vector<double> times;
        auto handle = host.StartRoutine(Probe::Timed(row.duration, [&](double t, double d) {
            times.push_back(t);
            // NaN compares unequal to itself, so the NaN row needs its own test here and in the
            // loop below.
            EXPECT_TRUE(d == row.duration || (std::isnan(d) && std::isnan(row.duration)));
        }));
        int frames = 0;
        while (handle.IsRunning() && frames < 20) {
            Frame();
            ++frames;
        }
        ASSERT_EQ(times.size(), row.times.size()) << row.duration;
        for (std::size_t i = 0; i < times.size(); ++i)
            if (std::isnan(row.times[i]))
                EXPECT_TRUE(std::isnan(times[i]));
            else
                EXPECT_NEAR(times[i], row.times[i], 1e-6) << row.duration << " #" << i;
        EXPECT_EQ(frames, row.framesToEnd) << row.duration;
    }
    // A zero-length animation counts as done, not 0/0.
    EXPECT_EQ(ScreenTransition::Progress(0, 0), 1.0f);
    EXPECT_EQ(ScreenTransition::Progress(nan, nan), 1.0f);
    EXPECT_FLOAT_EQ(ScreenTransition::Progress(0.25, 0.5), 0.5f);
}

TEST_F(ScreenTransitionTest, TypeACoversTheActionAndGoesBackToThePoolWithoutItsListeners) {
    auto* transition = ScreenTransition::Fetch<ScreenTransition_TypeA>();
    ASSERT_NE(transition, nullptr);
    EXPECT_FLOAT_EQ(transition->Dissolve->DissolveFactor(), 1);  // starts invisible
    std::vector<std::string> log;
    transition->OnTransitionStart.Subscribe([&] { log.push_back("start"); });
    transition->OnTransitionEnd.Subscribe([&] { log.push_back("end"); });
    double actionAt = -1, endAt = -1;
    double now = 0;
    transition->OnTransitionEnd.Subscribe([&] { endAt = now; });
    transition->Process([&] {
        actionAt = now;
        EXPECT_EQ(transition->State(), ScreenTransition::TransitionState::Progressing);
        EXPECT_FLOAT_EQ(transition->Dissolve->DissolveFactor(), 0);  // whole
    });
    EXPECT_EQ(transition->State(), ScreenTransition::TransitionState::In);
    for (int i = 0; i < 40 && endAt < 0; ++i) {
        // Rounding stops the clock from drifting: the third sum is 0.30000000000000004 and becomes
        // 0.3, which lets the action and end times be compared as doubles. The clock moves before
        // the step, so callbacks read the frame they run in.
        now = std::round((now + 0.1) * 10) / 10;  // the time of the frame being stepped
        Frame();
    }
    EXPECT_DOUBLE_EQ(actionAt, 1.6);  // the in phase ends one frame after its last update
    EXPECT_DOUBLE_EQ(endAt, 3.2);  // hold 1 s from 1.6, fade from 2.6 over 0.5 s, one frame more
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(transition->State(), ScreenTransition::TransitionState::Inactive);
    EXPECT_FALSE(transition->GetGameObject().ActiveInHierarchy());  // back in the pool

    // The same object again: listeners of the last use are gone.
    auto* again = ScreenTransition::Fetch<ScreenTransition_TypeA>();
    // Identity matters: a fresh object would have no listeners anyway, so the counts below would
    // prove nothing about reuse.
    EXPECT_EQ(again, transition);
    EXPECT_EQ(again->OnTransitionStart.Count(), 0u);
    EXPECT_EQ(again->OnTransitionEnd.Count(), 0u);

    // A zero-length in phase ends whole, not NaN.
    again->duration_in = 0;
    again->duration_out = 0;
    again->delay_out = 0;
    bool ran = false;
    again->Process([&] {
        ran = true;
        EXPECT_FLOAT_EQ(again->Dissolve->DissolveFactor(), 0);
    });
    for (int i = 0; i < 5; ++i) Frame();
    // Without this flag, a callback that never ran would leave its dissolve check unmade and the
    // test green.
    EXPECT_TRUE(ran);
}

TEST_F(ScreenTransitionTest, ARoutineUnderTheCoverRunsToItsEndOnTheLayer) {
    engine::GameObject& owner = engine::GameObject::Create("Caller");
    (void)owner;
    int steps = 0;
    // The counter comes in as a parameter because parameters are copied into the coroutine's
    // frame, while captures stay in the lambda object and die with it.
    auto work = [](int* count) -> engine::Routine {
        for (int i = 0; i < 3; ++i) {
            ++*count;
            co_await engine::NextFrame();
        }
    };
    auto handle = ScreenTransition::Process<ScreenTransition_TypeA>(work(&steps));
    for (int i = 0; i < 60 && handle.IsRunning(); ++i) Frame();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(steps, 3);
}

TEST_F(ScreenTransitionTest, GameFinishSwingsTheBarsShutPlaysTheFramesAndOpensAgain) {
    tween::InstallDriver(eng);
    EXPECT_EQ(ScreenTransition::Fetch(ScreenTransitionType::None), nullptr);
    EXPECT_NE(dynamic_cast<ScreenTransition_TypeA*>(ScreenTransition::Fetch(ScreenTransitionType::TypeA)), nullptr);
    auto* transition = dynamic_cast<ScreenTransitionGameFinish*>(ScreenTransition::Fetch(ScreenTransitionType::GameFinish));
    ASSERT_NE(transition, nullptr);
    ASSERT_NE(transition->TargetImage.Get(), nullptr);
    ASSERT_NE(transition->LeftBlack.Get(), nullptr);
    ASSERT_NE(transition->RightBlack.Get(), nullptr);
    std::vector<std::shared_ptr<engine::Sprite>> frames;
    for (int i = 0; i < 6; ++i) frames.push_back(std::make_shared<engine::Sprite>());
    transition->InSprites = frames;
    // A bar at -90 may read as 270; 270 - 360 gives -90 again, so both bars compare as signed
    // angles.
    auto angle = [](engine::RectTransform* bar) {
        float z = bar->LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    };
    double now = 0, actionAt = -1, endAt = -1;
    transition->OnTransitionEnd.Subscribe([&] { endAt = now; });
    transition->Process([&] { actionAt = now; });
    engine::Image& image = *transition->TargetImage;
    // No frame has been stepped yet: Process runs the in phase up to its first wait, so the
    // starting pose is already set.
    EXPECT_FALSE(image.Enabled());  // hidden while the bars swing in
    EXPECT_NEAR(angle(transition->LeftBlack.Get()), 90, 1e-3);
    EXPECT_NEAR(angle(transition->RightBlack.Get()), -90, 1e-3);
    std::vector<std::shared_ptr<engine::Sprite>> shown;
    struct Seen {
        double at;
        float left, right, alpha;
        bool imageOn;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 200 && endAt < 0; ++i) {
        now = std::round((now + 0.05) * 100) / 100;
        // The 0.05 s step is longer than a sprite's 0.005 s, yet each sprite must still get a
        // frame of its own. It also puts the 0.15 s image delay on the frame grid.
        eng.Step(0.05);
        // Repeats collapse, so the last sprite staying on during the fade is listed once.
        if (image.Enabled() && (shown.empty() || shown.back() != image.GetSprite())) shown.push_back(image.GetSprite());
        seen.push_back({now, angle(transition->LeftBlack.Get()), angle(transition->RightBlack.Get()), image.GetColor().a, image.Enabled()});
    }
    EXPECT_EQ(shown, frames);  // every frame in order
    auto at = [&](double t) {
        for (const Seen& s : seen)
            if (std::abs(s.at - t) < 1e-6) return s;
        ADD_FAILURE() << "no frame at " << t;
        return Seen{};
    };
    EXPECT_FALSE(at(0.10).imageOn);
    EXPECT_TRUE(at(0.20).imageOn);
    EXPECT_FLOAT_EQ(at(0.20).alpha, 1);
    // At 0.2 of 0.3 s, in-quint has covered (2/3)^5, about 0.13 of the way, so the bar still
    // stands near 78 degrees.
    EXPECT_GT(at(0.20).left, 0);  // still closing (in-quint is slow at first)
    EXPECT_NEAR(at(0.40).left, 0, 1e-3);
    EXPECT_NEAR(at(0.40).right, 0, 1e-3);
    // The action after the last frame; the out phase opens the bars in 0.3 s and ends 0.5 s in.
    ASSERT_GE(actionAt, 0.45);  // six frames after the image showed
    EXPECT_LT(actionAt, 0.6);
    EXPECT_NEAR(endAt - actionAt, 0.55, 0.051);  // one frame after the action, then 0.5 s
    // The out phase starts one frame after the action, so the bars need until 0.35 s after it.
    // 0.45 s leaves two frames to spare and still lies before the end at about 0.55 s.
    const Seen opened = at(std::round((actionAt + 0.45) * 100) / 100);
    EXPECT_NEAR(opened.left, 90, 1e-3);
    EXPECT_NEAR(opened.right, -90, 1e-3);
    EXPECT_GT(opened.alpha, 0);  // the 2 s fade goes on
    EXPECT_LT(opened.alpha, 1);
    EXPECT_FALSE(transition->GetGameObject().ActiveInHierarchy());  // back in the pool
    // Checked without fetching again: the listeners are dropped by the time the object is back,
    // not at its next use.
    EXPECT_EQ(transition->OnTransitionEnd.Count(), 0u);
}

}  // namespace
