#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/OutgameCore/ScreenTransition.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"

namespace {

class ScreenTransitionTest : public clienttest::CoreFixture {
protected:
    ScreenTransitionTest() {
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
    EXPECT_TRUE(ran);
}

TEST_F(ScreenTransitionTest, ARoutineUnderTheCoverRunsToItsEndOnTheLayer) {
    engine::GameObject& owner = engine::GameObject::Create("Caller");
    (void)owner;
    int steps = 0;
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

TEST_F(ScreenTransitionTest, GameFinishFadesABlackCoverInAndOut) {
    EXPECT_EQ(ScreenTransition::Fetch(ScreenTransitionType::None), nullptr);
    EXPECT_NE(dynamic_cast<ScreenTransition_TypeA*>(ScreenTransition::Fetch(ScreenTransitionType::TypeA)), nullptr);
    auto* transition = dynamic_cast<ScreenTransitionGameFinish*>(ScreenTransition::Fetch(ScreenTransitionType::GameFinish));
    ASSERT_NE(transition, nullptr);
    ASSERT_NE(transition->Image.Get(), nullptr);
    EXPECT_FLOAT_EQ(transition->Image->GetColor().a, 0);  // starts clear
    double now = 0, actionAt = -1, endAt = -1;
    std::vector<float> alphas;  // the cover's alpha after each frame
    transition->OnTransitionEnd.Subscribe([&] { endAt = now; });
    transition->Process([&] {
        actionAt = now;
        EXPECT_FLOAT_EQ(transition->Image->GetColor().a, 1);  // fully covered
    });
    for (int i = 0; i < 30 && endAt < 0; ++i) {
        now = std::round((now + 0.1) * 10) / 10;
        Frame();
        if (endAt < 0) alphas.push_back(transition->Image->GetColor().a);
    }
    EXPECT_DOUBLE_EQ(actionAt, 0.6);
    EXPECT_DOUBLE_EQ(endAt, 1.2);
    // In by a fifth a frame, covered through the action, out by a fifth a frame.
    const std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1, 1, 0.8f, 0.6f, 0.4f, 0.2f, 0};
    ASSERT_EQ(alphas.size(), expected.size());
    for (std::size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5) << i;
    EXPECT_FALSE(transition->GetGameObject().ActiveInHierarchy());  // back in the pool
    EXPECT_EQ(transition->OnTransitionEnd.Count(), 0u);
}

}  // namespace
