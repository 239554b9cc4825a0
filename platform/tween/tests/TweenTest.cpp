/*
 * Pins down the timing rules of tweens by stepping a manager by hand and comparing values and
 * callbacks with figures worked out beforehand. No real clock is involved: time moves only through
 * Update, which takes a scaled and an unscaled step. Most tests tween the fixture's float and step
 * both clocks alike; those about clocks or several values make their own variables and call Update
 * directly. Linear easing keeps the expected value equal to the played share of the range.
 */
#include "platform/base/Log.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using tween::Ease;
using tween::LoopType;

// A float that tweens read and write, and the journal of callbacks tests compare.
struct Fixture : ::testing::Test {
    tween::Manager m;
    float v = 0.0f;
    std::vector<std::string> log;

    tween::Tween ToV(float end, float duration) {
        return m.To<float>([this] { return v; }, [this](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }
    tween::Callback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    // The number of calls matters, not just the total time: a tween's OnUpdate is noted once per
    // update, and loops may end in the middle of one.
    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) m.Update(dt, dt);
    }
};

using TweenTest = Fixture;

TEST_F(TweenTest, ValuesAtTimesWithDelayAndLoops) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // at 0.25 s steps after a 0.5 s delay, over 0..4 -> 0..1
    };
    // Steps 1 and 2 use up the delay, so step 3 is the first to show 0.25. Step 6 falls exactly on
    // the loop boundary: Restart already shows the new loop's 0, Yoyo turns at 1, and Incremental
    // carries on from 1. At step 11 the two-loop cases hold their final value, while the
    // three-loop Yoyo climbs again.
    const std::vector<Case> cases = {
        {LoopType::Restart, 2, {0, 0, 0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
        {LoopType::Yoyo, 2, {0, 0, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f}},
        {LoopType::Incremental, 2, {0, 0, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f, 2.0f}},
        {LoopType::Yoyo, 3, {0, 0, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f}},
    };
    // The local manager and value hide the fixture's, so no tween of an earlier case is left
    // running in the next.
    for (const Case& c : cases) {
        tween::Manager m;
        float v = 0.0f;
        m.To<float>([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
            .SetEase(Ease::Linear)
            .SetDelay(0.5f)
            .SetLoops(c.loops, c.type);
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            m.Update(0.25f, 0.25f);
            EXPECT_FLOAT_EQ(v, c.expected[i]) << "type " << static_cast<int>(c.type) << " step " << i;
        }
    }
}

TEST_F(TweenTest, EndValueIsExactAndCallbacksComeInOrder) {
    v = 0.1f;
    ToV(0.7f, 0.3f)
        .SetEase(Ease::OutCubic)
        .OnPlay(Note("play"))
        .OnStart(Note("start"))
        .OnUpdate(Note("update"))
        .OnStepComplete(Note("step"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    Step(0.1f);
    Step(0.1f);
    Step(0.5f);
    // Compared exactly on purpose: the last step overshoots the 0.3 s duration, and the end value
    // must arrive without rounding from easing or from adding to the start.
    EXPECT_EQ(v, 0.7f);
    EXPECT_EQ(log, (std::vector<std::string>{"play", "start", "update", "update", "update", "step", "complete", "kill"}));
    EXPECT_EQ(m.ActiveTweens(), 0);
}

TEST_F(TweenTest, StepCompleteFiresForEveryLoopEvenInOneLongStep) {
    int steps = 0, completes = 0;
    ToV(1.0f, 0.1f).SetLoops(5).OnStepComplete([&] { ++steps; }).OnComplete([&] { ++completes; });
    // 0.22 s crosses the loop ends at 0.1 and 0.2 in one update, so two steps are reported. The 10
    // s that follow hold only the three loops left.
    Step(0.22f);
    EXPECT_EQ(steps, 2);
    Step(10.0f);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, ScaledAndUnscaledClocksAndTimeScales) {
    float a = 0.0f, b = 0.0f, c = 0.0f;
    m.To<float>([&] { return a; }, [&](float x) { a = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    m.To<float>([&] { return b; }, [&](float x) { b = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    m.To<float>([&] { return c; }, [&](float x) { c = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetTimeScale(2.0f);
    m.Update(0.0f, 0.25f);  // the game is paused: only real time moves
    EXPECT_EQ(a, 0.0f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(c, 0.0f);
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    // The manager's scale acts on both clocks: 0.125 s counts as 0.25 s for a and also for the
    // unscaled b.
    m.SetTimeScale(2.0f);
    m.Update(0.125f, 0.125f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.75f);
    m.Update(-5.0f, std::nanf(""));  // bad frame times move nothing
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 0.75f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEndsRelativeAndFrom) {
    ToV(10.0f, 1.0f).SetDelay(1.0f);
    Step(0.5f);
    v = 6.0f;  // changed during the delay: the tween starts from here
    // The first 0.5 s finish the delay and the rest is played in the same update: half of the way
    // from 6 to 10 is 8.
    Step(1.0f);
    EXPECT_FLOAT_EQ(v, 8.0f);
    // The next tweens write the same v, so this one has to go first.
    m.KillAll();

    v = 3.0f;
    ToV(2.0f, 1.0f).SetRelative();
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 4.0f);
    Step(0.5f);
    EXPECT_EQ(v, 5.0f);

    v = 3.0f;
    ToV(9.0f, 1.0f).From();  // from 9 back to the current 3, written at once
    EXPECT_EQ(v, 9.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 6.0f);
    Step(0.5f);
    EXPECT_EQ(v, 3.0f);

    v = 3.0f;
    ToV(1.0f, 1.0f).From(true);  // from 3 + 1
    EXPECT_EQ(v, 4.0f);
    Step(1.0f);
    EXPECT_EQ(v, 3.0f);
}

TEST_F(TweenTest, MultiComponentValuesSnappingAndVirtualFloats) {
    std::array<float, 3> pos{1, 2, 3};
    m.To<std::array<float, 3>>([&] { return pos; }, [&](std::array<float, 3> p) { pos = p; }, {3, 2, -1}, 2.0f)
        .SetEase(Ease::Linear);
    float snapped = 0.0f;
    m.To<float>([&] { return snapped; }, [&](float x) { snapped = x; }, 10.0f, 1.0f).SetEase(Ease::Linear).SetSnapping();
    std::vector<float> seen;
    m.Float(5.0f, 1.0f, 1.0f, [&](float x) { seen.push_back(x); }).SetEase(Ease::Linear);
    m.Update(0.5f, 0.5f);
    // A quarter of the 2 s has passed, and each component moves by itself: 1 + 2 * 0.25 = 1.5, 2
    // stays, 3 - 4 * 0.25 = 2.
    EXPECT_EQ(pos, (std::array<float, 3>{1.5f, 2, 2}));
    EXPECT_EQ(snapped, 5.0f);
    m.Update(0.27f, 0.27f);
    // At 0.77 s the plain value is about 7.7; 8 shows that snapping rounds to the nearest whole
    // number and does not cut off.
    EXPECT_EQ(snapped, 8.0f);
    m.Update(1.5f, 1.5f);
    EXPECT_EQ(pos, (std::array<float, 3>{3, 2, -1}));
    // The first value seen is the 3 of the first update, halfway from 5 to 1; making the tween
    // does not report the 5.
    EXPECT_EQ(seen.front(), 3.0f);
    EXPECT_EQ(seen.back(), 1.0f);
}

TEST_F(TweenTest, PauseRewindRestartGotoAndPlayBackwards) {
    auto t = ToV(1.0f, 1.0f).SetAutoKill(false).OnRewind(Note("rewind")).OnComplete(Note("complete")).OnPause(Note("pause"));
    Step(0.25f);
    t.Pause();
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    t.Goto(0.75f);
    EXPECT_FLOAT_EQ(v, 0.75f);
    EXPECT_FALSE(t.IsPlaying());  // Goto pauses unless told to play
    t.Play();
    Step(1.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_TRUE(t.IsActive());  // auto-kill off: it stays
    t.PlayBackwards();
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.75f);
    Step(1.0f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    Step(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
    t.Rewind();
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    // Goto stopped the tween above without adding a second "pause". Backward play, Restart and
    // Rewind all led to 0, yet only two "rewind" entries are expected.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "complete", "rewind", "rewind"}));
}

TEST_F(TweenTest, RestartIncludesTheDelayUnlessToldOtherwise) {
    auto t = ToV(1.0f, 1.0f).SetDelay(0.5f).SetAutoKill(false);
    Step(1.5f);
    EXPECT_EQ(v, 1.0f);
    t.Restart();
    EXPECT_EQ(v, 0.0f);
    Step(0.25f);
    EXPECT_EQ(v, 0.0f);  // still waiting
    // Drops the remaining 0.25 s of delay, so the next 0.25 s are all played.
    t.Restart(false);
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);

    // Skipping the delay of a tween that has not started yet still starts it properly.
    int starts = 0;
    float w = 0.0f;
    auto fresh = m.To<float>([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetDelay(5.0f)
                     .OnStart([&] { ++starts; });
    fresh.Restart(false);
    Step(0.5f);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(w, 0.5f);
}

TEST_F(TweenTest, EndlessLoopsAndDelayedCalls) {
    auto t = ToV(1.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
    Step(0.25f, 41);  // 10.25 s
    EXPECT_TRUE(t.IsActive());
    // 10.25 s hold 20 full loops of 0.5 s and half of the next, where InOutSine is at its
    // midpoint, 0.5.
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_EQ(t.Duration(), std::numeric_limits<float>::infinity());
    EXPECT_NEAR(v, 0.5f, 1e-5);

    int calls = 0;
    // The final true puts the call on the unscaled clock: 5 s of scaled time do not trigger it,
    // but the second 0.5 s of unscaled time does, and only once.
    m.DelayedCall(1.0f, [&] { ++calls; }, true);
    m.Update(5.0f, 0.5f);
    EXPECT_EQ(calls, 0);
    m.Update(0.0f, 0.5f);
    EXPECT_EQ(calls, 1);
    m.Update(0.0f, 5.0f);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TweensMadeDuringAnUpdateMoveFromTheNextOne) {
    float w = 0.0f;
    ToV(1.0f, 0.5f).OnComplete([&] {
        m.To<float>([&] { return w; }, [&](float x) { w = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    });
    Step(0.5f);
    EXPECT_EQ(w, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(w, 0.5f);
}

TEST_F(TweenTest, SettingsThatShapeTheTimelineAreRefusedOnceStarted) {
    rk::LogCapture capture;
    auto t = ToV(1.0f, 1.0f);
    Step(0.5f);
    // A refused setter still returns the tween, so the chain goes on; the old delay and loop count
    // stay.
    t.SetDelay(3.0f).SetLoops(4);
    EXPECT_EQ(t.Delay(), 0.0f);
    EXPECT_EQ(t.Loops(), 1);
    EXPECT_TRUE(capture.Contains("[TweenManager.SetDelay] This setting cannot change once the tween has started"));
}

TEST_F(TweenTest, FailingCallbacksAndSettersAreLoggedAndTheRestGoesOn) {
    rk::LogCapture capture;
    ToV(1.0f, 0.5f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete(Note("complete"));
    m.To<float>([] { return 0.0f; }, [](float) { throw std::runtime_error("bad write"); }, 1.0f, 0.5f)
        .OnComplete(Note("other"));
    // One update completes both tweens. The exceptions stop neither the write of v nor the
    // completion callbacks.
    Step(0.5f);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "other"}));
    EXPECT_TRUE(capture.Contains("A tween callback failed: boom"));
    EXPECT_TRUE(capture.Contains("Writing a tweened value failed: bad write"));
}

TEST_F(TweenTest, ZeroDurationCompletesOnTheFirstUpdate) {
    ToV(4.0f, 0.0f).SetLoops(-1).OnComplete(Note("complete"));
    EXPECT_EQ(v, 0.0f);
    Step(0.0f);
    // Endless loops of nothing would never end; a zero-length tween has one loop.
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete"}));
}

TEST_F(TweenTest, UpdateFromInsideACallbackIsIgnored) {
    rk::LogCapture capture;
    // Were the nested call obeyed, its 5 s would finish the 1 s tween; v staying at 0.25 shows
    // that only the outer step counted.
    ToV(1.0f, 1.0f).OnUpdate([this] { m.Update(5.0f, 5.0f); });
    Step(0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_TRUE(capture.Contains("[TweenManager.Update] Update from inside a tween callback is ignored"));
}

}  // namespace
