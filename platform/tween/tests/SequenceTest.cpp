/*
 * Tests how a sequence lays out tweens, intervals and callbacks on a timeline and plays them.
 * Tests build a sequence from named tweens, step the manager by hand and compare both the values
 * `a` and `b` and the order of the names written to `log`. They cover placement, long and short
 * steps, loops, nesting, refused changes, rewinding and playing backwards. A sequence has to be
 * filled before its first step, because it takes no more items once it has started.
 */
#include "platform/base/Log.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tween::Ease;
using tween::LoopType;

// The closures made here keep `this` or references to `a` and `b`, so the fixture has to outlive
// their use by the manager.
struct SequenceTest : ::testing::Test {
    tween::Manager m;
    float a = 0.0f, b = 0.0f;
    std::vector<std::string> log;

    // Builds a linear tween that logs "<name>.start" and "<name>.complete", so the log shows when
    // a sequence begins and ends an item.
    tween::Tween Move(float& value, float end, float duration, const std::string& name) {
        return m.To<float>([&value] { return value; }, [&value](float x) { value = x; }, end, duration)
            .SetEase(Ease::Linear)
            .OnStart(Note(name + ".start"))
            .OnComplete(Note(name + ".complete"));
    }
    tween::Callback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    // Gives both clocks the same step. Splitting a time into several steps tests that results do
    // not depend on the frame length.
    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) m.Update(dt, dt);
    }
};

TEST_F(SequenceTest, PlacementOfAppendJoinInsertIntervalAndPrepend) {
    auto s = m.NewSequence();
    s.Append(Move(a, 1.0f, 1.0f, "A"))        // 0..1
        .Join(Move(b, 1.0f, 0.5f, "B"))       // 0..0.5
        .AppendInterval(0.5f)                 // 1..1.5
        .Append(Move(a, 0.0f, 1.0f, "C"))     // 1.5..2.5
        .Insert(0.25f, m.Float(0, 1, 0.25f, {}).OnComplete(Note("D.complete")))  // 0.25..0.5
        .PrependInterval(0.5f);               // everything 0.5 later; length 3
    // A, the interval and C make 1 + 0.5 + 1 = 2.5, and the prepended interval adds 0.5. B and D
    // lie inside A's span and add nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 3.0f);
    Step(0.5f);
    EXPECT_EQ(a, 0.0f);
    // Now at 1.0, which is 0.5 on the timeline before the prepend: A is half way and B has just
    // ended.
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1.0f);
    Step(0.75f);  // 1.75: inside the interval
    EXPECT_EQ(a, 1.0f);
    Step(0.75f);  // 2.5: C is halfway back
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.5f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(s.IsActive());
    // B and D end at the same instant: they complete in the order they were added.
    EXPECT_EQ(log, (std::vector<std::string>{"A.start", "B.start", "B.complete", "D.complete", "A.complete", "C.start",
                                             "C.complete"}));
}

TEST_F(SequenceTest, OneLongStepKeepsTimeOrderOfCallbacksAndCompletions) {
    auto s = m.NewSequence();
    s.AppendCallback(Note("cb0"))
        .Append(Move(a, 1.0f, 1.0f, "A"))     // 0..1
        .Join(Move(b, 1.0f, 3.0f, "Long"))    // 0..3: the sequence is now 3 long
        .AppendCallback(Note("cb1"))          // at 3
        .Append(Move(a, 2.0f, 1.0f, "B"))     // 3..4
        .AppendCallback(Note("cb2"))          // at 4
        .InsertCallback(2.5f, Note("cb2.5"))
        .OnComplete(Note("seq.complete"));
    // One step passes the whole 4 s timeline, so the sequence has to visit its items by time by
    // itself. "cb2.5" was added last but must come out between A's end at 1 and Long's end at 3.
    Step(10.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb0", "A.start", "Long.start", "A.complete", "cb2.5", "Long.complete",
                                             "cb1", "B.start", "B.complete", "cb2", "seq.complete"}));
    EXPECT_EQ(a, 2.0f);
    EXPECT_EQ(b, 1.0f);
}

TEST_F(SequenceTest, SmallStepsGiveTheSameOrderAsOneLongStep) {
    auto s = m.NewSequence();
    s.AppendCallback(Note("cb0"))
        .Append(Move(a, 1.0f, 1.0f, "A"))
        .Join(Move(b, 1.0f, 3.0f, "Long"))
        .AppendCallback(Note("cb1"))
        .Append(Move(a, 2.0f, 1.0f, "B"))
        .AppendCallback(Note("cb2"))
        .InsertCallback(2.5f, Note("cb2.5"))
        .OnComplete(Note("seq.complete"));
    // 45 steps of 0.1 s make 4.5 s, past the end at 4 even with the rounding of repeated addition.
    Step(0.1f, 45);
    EXPECT_EQ(log, (std::vector<std::string>{"cb0", "A.start", "Long.start", "A.complete", "cb2.5", "Long.complete",
                                             "cb1", "B.start", "B.complete", "cb2", "seq.complete"}));
    EXPECT_EQ(a, 2.0f);
}

TEST_F(SequenceTest, PrependPutsItemsFirstAndMovesTheRestLater) {
    auto s = m.NewSequence();
    s.Append(Move(a, 1.0f, 1.0f, "A"))
        .PrependCallback(Note("first"))      // at 0, before A
        .Prepend(Move(b, 1.0f, 0.5f, "B"))  // 0..0.5; "first" and A move to 0.5
        .InsertCallback(0.5f, Note("at0.5"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(a, 0.0f);
    // While paused, a step of 1 s must leave B half way; the sequence then goes on from 0.25, not
    // from 1.25.
    s.TogglePause();
    Step(1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    s.TogglePause();
    Step(0.75f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    // At 0.5 four entries meet: B's end comes first because B was prepended, then "first" and A,
    // which moved later together, and then the callback inserted last.
    EXPECT_EQ(log, (std::vector<std::string>{"B.start", "B.complete", "first", "A.start", "at0.5"}));
}

TEST_F(SequenceTest, ATweenStartsFromTheValueThePreviousOneLeft) {
    auto s = m.NewSequence();
    s.Append(Move(a, 4.0f, 1.0f, "up")).Append(Move(a, 6.0f, 1.0f, "more"));
    // The second tween reads its start when it begins, so it runs from 4 to 6 and is at 5 half
    // way. Had it read `a` while being appended, it would run from 0 and be at 3.
    Step(1.5f);
    EXPECT_FLOAT_EQ(a, 5.0f);
}

TEST_F(SequenceTest, RestartLoopsReplayCallbacksAndValues) {
    auto s = m.NewSequence();
    s.AppendCallback(Note("begin"))
        .Append(Move(a, 1.0f, 1.0f, "A"))
        .AppendCallback(Note("end"))
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete(Note("loop"))
        .OnComplete(Note("done"));
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(0.75f);  // 1.25: second loop, a is back at its start and moving again
    EXPECT_FLOAT_EQ(a, 0.25f);
    // This reaches 6.25 s, past the three loops of 1 s. The last loop leaves `a` at its end value
    // and does not set it back.
    Step(5.0f);
    EXPECT_EQ(a, 1.0f);
    // "A.start" is logged once for the whole life of the tween, while its completion and the
    // callbacks come again in each loop.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "A.start", "A.complete", "end", "loop",  //
                                             "begin", "A.complete", "end", "loop",             //
                                             "begin", "A.complete", "end", "loop", "done"}));
}

TEST_F(SequenceTest, YoyoLoopsRunBackAndFireCallbacksBothWays) {
    auto s = m.NewSequence();
    s.Append(Move(a, 1.0f, 1.0f, "A"))
        .InsertCallback(0.5f, Note("mid"))
        .AppendCallback(Note("end"))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete(Note("loop"))
        .OnComplete(Note("done"));
    Step(0.75f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    // On the way back the position is 2 - 1.25 = 0.75, so `a` has the same value as before the
    // turn.
    Step(0.5f);  // 1.25: on the way back
    EXPECT_FLOAT_EQ(a, 0.75f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    Step(0.25f);
    EXPECT_EQ(a, 0.0f);
    // "mid" is passed in both directions. "end" lies at the turning point and fires once, and A's
    // completion is not repeated while it runs back.
    EXPECT_EQ(log, (std::vector<std::string>{"A.start", "mid", "A.complete", "end", "loop", "mid", "loop", "done"}));
}

TEST_F(SequenceTest, EndlessLoopsCompleteAtTheEndOfTheCurrentLoop) {
    auto s = m.NewSequence();
    s.Append(Move(a, 1.0f, 1.0f, "A")).SetLoops(-1).OnStepComplete(Note("loop")).OnComplete(Note("done"));
    Step(0.5f, 5);  // 2.5 s: third loop
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(s.IsActive());
    // Two loops are done and the third is half way. Completing finishes that third loop, which
    // gives three "loop" entries, and then ends the sequence although its loops have no end.
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(std::count(log.begin(), log.end(), "loop"), 3);
    EXPECT_EQ(log.back(), "done");
}

TEST_F(SequenceTest, NestedSequencesDelaysAndEases) {
    auto inner = m.NewSequence();
    inner.Append(Move(a, 1.0f, 1.0f, "A")).SetLoops(2, LoopType::Yoyo);
    auto outer = m.NewSequence();
    // B's own delay puts its motion at 0.5..1 of the outer timeline, and the inner sequence with
    // its two loops takes 1..3. The outer delay moves the whole by 1 s, so the end comes at 4 s.
    outer.Append(Move(b, 1.0f, 0.5f, "B").SetDelay(0.5f)).Append(inner).SetEase(Ease::Linear).SetDelay(1.0f);
    Step(1.0f);
    EXPECT_EQ(b, 0.0f);
    // At 1.75 s the outer sequence is at 0.75, half way through B's motion.
    Step(0.75f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(0.75f);  // 2.5: outer at 1.5, inner at 0.5
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(1.0f);  // inner at 1.5: back to 0.5
    EXPECT_FLOAT_EQ(a, 0.5f);
    Step(1.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());

    // The ease of a sequence shapes its whole timeline.
    auto eased = m.NewSequence();
    eased.Append(Move(a, 1.0f, 2.0f, "E")).SetEase(Ease::InQuad);
    // Half of the time gives 0.5 * 0.5 = 0.25 of the timeline under InQuad, so the linear tween
    // inside is a quarter done.
    Step(1.0f);
    EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(SequenceTest, RefusedChangesAreLoggedAndChangeNothing) {
    rk::LogCapture capture;
    auto started = Move(a, 1.0f, 1.0f, "started");
    // This step starts the tween. A started tween cannot be appended, and it stays a free tween
    // driven by the manager.
    Step(0.1f);
    auto s = m.NewSequence();
    s.Append(started);
    EXPECT_FALSE(started.IsNested());
    EXPECT_TRUE(capture.Contains("[TweenManager.Append] The tween has already started"));

    auto endless = Move(b, 1.0f, 1.0f, "endless").SetLoops(-1);
    s.Append(endless);
    // An endless item would leave the sequence without a finite length, so its loop count is cut
    // to 1 when it is appended.
    EXPECT_EQ(endless.Loops(), 1);
    EXPECT_TRUE(capture.Contains("endless loops inside a sequence runs one loop"));
    s.Append(s);
    EXPECT_TRUE(capture.Contains("A sequence cannot contain itself"));
    auto other = m.NewSequence();
    other.Append(endless);
    EXPECT_TRUE(capture.Contains("already inside a sequence"));

    endless.Kill();  // nested: the sequence drives it
    endless.Pause();
    EXPECT_TRUE(endless.IsActive());
    EXPECT_TRUE(capture.Contains("[TweenManager.Kill] A tween inside a sequence is driven by its sequence"));

    Step(0.1f);
    s.AppendInterval(1.0f);
    // The length is still that of the one accepted tween: neither the refused items nor the late
    // interval added to it.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_TRUE(capture.Contains("A sequence cannot change once it has started"));
}

TEST_F(SequenceTest, RewindAndRestartPutItemsBack) {
    auto s = m.NewSequence();
    s.AppendCallback(Note("begin")).Append(Move(a, 1.0f, 1.0f, "A")).Append(Move(b, 1.0f, 1.0f, "B")).SetAutoKill(false);
    Step(1.5f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Cleared so that the check after Rewind shows that going back calls no callbacks.
    log.clear();
    s.Rewind();
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(log.empty());
    // Playing again fires "begin" once more but not "A.start", since A has already started once.
    s.Restart();
    Step(0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
}

TEST_F(SequenceTest, PlayingBackwardsRetracesLoopsAndCallbacksInReverse) {
    auto s = m.NewSequence();
    s.Append(Move(a, 1.0f, 1.0f, "A"))
        .AppendCallback(Note("mid"))
        .Append(Move(b, 1.0f, 1.0f, "B"))
        .SetLoops(2, LoopType::Restart)
        .SetAutoKill(false)
        .OnRewind(Note("rewound"));
    // Two loops of 2 s each. Without SetAutoKill(false) the finished sequence would be released
    // and could not play backwards.
    Step(4.0f);
    EXPECT_TRUE(s.IsComplete());
    log.clear();
    s.PlayBackwards();
    Step(0.5f);  // 3.5: second loop, B halfway
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Step(1.0f);  // 2.5: second loop, A halfway, B at its start
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    Step(1.0f);  // 1.5: first loop again, with B's end state restored before moving back
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Only 1.5 s are left, so playback stops at 0 and the rest of the step is dropped.
    Step(5.0f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(s.IsPlaying());
    // "mid" is passed once per loop on the way back, and "rewound" comes when the start is
    // reached. The items' completions are not logged in reverse.
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "mid", "rewound"}));
}

}  // namespace
