#include "platform/base/Log.h"
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using tween::Ease;

struct KillTest : ::testing::Test {
    tween::Manager m;
    std::vector<std::string> log;

    tween::Callback Note(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    tween::Tween Move(float& value, float end, float duration, const void* target = nullptr) {
        return m.To<float>([&value] { return value; }, [&value](float x) { value = x; }, end, duration)
            .SetEase(Ease::Linear)
            .SetTarget(target);
    }
    int Count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }
};

TEST_F(KillTest, KillWithCompleteFiresCompletionOnce) {
    float v = 0.0f;
    // Plain: jumps to the end, completes once, then is killed.
    auto t = Move(v, 5.0f, 1.0f).OnComplete(Note("complete")).OnKill(Note("kill"));
    m.Update(0.5f, 0.5f);
    t.Kill(true);
    t.Kill(true);
    m.Update(1.0f, 1.0f);
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));

    // Already complete and kept alive: killing with completion does not complete it again.
    log.clear();
    auto kept = Move(v, 1.0f, 0.5f).SetAutoKill(false).OnComplete(Note("complete")).OnKill(Note("kill"));
    m.Update(1.0f, 1.0f);
    kept.Complete();
    kept.Kill(true);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));

    // Killed with completion from inside its own completion callback.
    log.clear();
    tween::Tween self;
    self = Move(v, 2.0f, 0.5f).OnComplete([&] {
        log.push_back("complete");
        self.Kill(true);
    });
    self.OnKill(Note("kill"));
    m.Update(1.0f, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));

    // A sequence: the rest of its timeline runs in order, its completion once.
    log.clear();
    float a = 0.0f, b = 0.0f;
    auto s = m.NewSequence();
    s.Append(Move(a, 1.0f, 1.0f).OnComplete(Note("A"))).AppendCallback(Note("cb")).Append(Move(b, 1.0f, 1.0f).OnComplete(Note("B")));
    s.OnComplete(Note("seq")).OnKill(Note("seq.kill"));
    m.Update(0.25f, 0.25f);
    m.Kill(nullptr, true);  // by target: the sequence has none, and neither have the others left
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"A", "cb", "B", "seq", "seq.kill"}));
    EXPECT_EQ(m.ActiveTweens(), 0);
}

TEST_F(KillTest, ByTargetTouchesOnlyThatTarget) {
    int imageA = 0, imageB = 0;
    float a1 = 0, a2 = 0, b1 = 0;
    Move(a1, 1.0f, 1.0f, &imageA).OnComplete(Note("a1"));
    Move(a2, 1.0f, 1.0f, &imageA).OnComplete(Note("a2"));
    Move(b1, 1.0f, 1.0f, &imageB).OnComplete(Note("b1"));
    m.Update(0.5f, 0.5f);
    EXPECT_TRUE(m.IsTweening(&imageA));
    EXPECT_EQ(m.Pause(&imageA), 2);
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(a1, 0.5f);
    EXPECT_FLOAT_EQ(b1, 0.75f);
    EXPECT_FALSE(m.IsTweening(&imageA, true));
    EXPECT_EQ(m.Play(&imageA), 2);
    EXPECT_EQ(m.Kill(&imageA), 2);
    EXPECT_FALSE(m.IsTweening(&imageA));
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(a1, 0.5f);  // killed without completing: left where it was
    EXPECT_EQ(m.Complete(&imageB), 1);
    EXPECT_EQ(b1, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"b1"}));
    EXPECT_EQ(m.Kill(&imageB), 0);
}

TEST_F(KillTest, KillByTargetSilencesItsTweensInsideSequences) {
    int label = 0;
    float alpha = 0.0f, other = 0.0f;
    auto s = m.NewSequence();
    s.Append(Move(alpha, 1.0f, 1.0f, &label).OnComplete(Note("fade")))
        .Join(Move(other, 1.0f, 2.0f))
        .AppendCallback(Note("end"));
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(m.Kill(&label), 1);
    alpha = 7.0f;  // the label is reused by someone else
    m.Update(2.0f, 2.0f);
    EXPECT_EQ(alpha, 7.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
    EXPECT_EQ(m.Kill(&label), 0);
}

TEST_F(KillTest, CompleteAllKillAllRewindAllAndClear) {
    float a = 0, b = 0, c = 0;
    Move(a, 1.0f, 1.0f).OnComplete(Note("a"));
    Move(b, 2.0f, 1.0f).SetLoops(-1).OnComplete(Note("b"));
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(m.CompleteAll(), 2);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m.ActiveTweens(), 0);

    auto kept = Move(c, 1.0f, 1.0f).SetAutoKill(false);
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(m.RewindAll(), 1);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(m.PlayingTweens(), 0);
    EXPECT_EQ(m.RestartAll(), 1);
    m.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(c, 0.25f);

    log.clear();
    Move(a, 0.0f, 1.0f).OnKill(Note("killed"));
    m.Clear();  // a soft restart: nothing is called back
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(m.ActiveTweens(), 0);
    Move(a, 1.0f, 1.0f).OnKill(Note("killed"));
    EXPECT_EQ(m.KillAll(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"killed"}));
}

TEST_F(KillTest, KillingOthersAndOneselfFromCallbacksDuringAnUpdate) {
    float a = 0, b = 0, c = 0;
    tween::Tween tb;
    tween::Tween ta = Move(a, 1.0f, 1.0f).OnUpdate([&] {
        tb.Kill();
        ta.Kill();
        m.NewSequence().Append(Move(c, 1.0f, 1.0f));
    });
    tb = Move(b, 1.0f, 1.0f).OnUpdate(Note("b.update"));
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_FLOAT_EQ(a, 0.5f);
}

// A callback's closure may own something whose destructor uses the manager again (an owner that
// kills its tweens when it goes away); releasing finished tweens must survive that.
struct KillsOnDestruction {
    tween::Manager* m;
    float* value;
    ~KillsOnDestruction() {
        m->Kill(value);
        m->To<float>([v = value] { return *v; }, [v = value](float x) { *v = x; }, 9.0f, 1.0f).SetTarget(value);
    }
};

TEST_F(KillTest, ClosuresWhoseDestructorsUseTheManager) {
    float v = 0.0f, w = 0.0f;
    Move(w, 1.0f, 10.0f, &w);
    auto owner = std::shared_ptr<KillsOnDestruction>(new KillsOnDestruction{&m, &w});
    Move(v, 1.0f, 0.5f).OnComplete([owner] {});
    owner.reset();
    m.Update(1.0f, 1.0f);  // v's tween ends and is released: the destructor kills w's and makes a new one
    EXPECT_EQ(m.ActiveTweens(), 1);
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(w, 0.1f + 8.9f * 0.75f);  // from where the killed one left it, OutQuad at half time
}

TEST_F(KillTest, DeadHandlesDoNothing) {
    float v = 0.0f;
    auto t = Move(v, 1.0f, 0.5f);
    m.Update(1.0f, 1.0f);
    EXPECT_FALSE(t.IsActive());
    // The slot is reused by the next tween; the old handle must not reach it.
    float w = 0.0f;
    auto next = Move(w, 1.0f, 1.0f);
    t.Kill(true);
    t.Complete();
    t.SetLoops(3).OnComplete(Note("stale"));
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(w, 0.5f);
    EXPECT_EQ(next.Loops(), 1);
    EXPECT_TRUE(log.empty());
    tween::Tween none;
    none.Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.Valid());
}

// A target that the engine destroys: the tween asks whether it still exists before every read
// or write, and once it is gone the tween never touches it again.
struct Image {
    float alpha = 0.0f;
    bool destroyed = false;
    int writesAfterDestroy = 0;
};

TEST_F(KillTest, TargetDestroyedMidTweenStopsCleanly) {
    auto image = std::make_unique<Image>();
    Image* raw = image.get();
    auto alive = std::make_shared<bool>(true);
    m.To<float>([raw] { return raw->alpha; },
                [raw](float x) {
                    if (raw->destroyed) ++raw->writesAfterDestroy;
                    raw->alpha = x;
                },
                1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTarget(raw, [alive] { return *alive; })
        .OnUpdate(Note("update"))
        .OnComplete(Note("complete"))
        .OnKill(Note("kill"));
    m.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(raw->alpha, 0.5f);
    raw->destroyed = true;
    *alive = false;
    m.Update(0.25f, 0.25f);
    EXPECT_EQ(raw->writesAfterDestroy, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "kill"}));
    EXPECT_EQ(m.ActiveTweens(), 0);
    // Completing by target after the loss completes nothing.
    EXPECT_EQ(m.Complete(raw), 0);
}

TEST_F(KillTest, TargetDestroyedInsideASequenceLeavesTheRestRunning) {
    Image img;
    auto alive = std::make_shared<bool>(true);
    float other = 0.0f;
    auto s = m.NewSequence();
    s.Append(m.To<float>([&] { return img.alpha; },
                         [&](float x) {
                             if (img.destroyed) ++img.writesAfterDestroy;
                             img.alpha = x;
                         },
                         1.0f, 1.0f)
                 .SetEase(Ease::Linear)
                 .SetAlive([alive] { return *alive; })
                 .OnComplete(Note("image.complete")))
        .Join(Move(other, 1.0f, 2.0f))
        .AppendCallback(Note("end"));
    m.Update(0.5f, 0.5f);
    img.destroyed = true;
    *alive = false;
    m.Update(0.5f, 0.5f);
    m.Update(1.5f, 1.5f);
    EXPECT_EQ(img.writesAfterDestroy, 0);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end"}));
}

TEST_F(KillTest, ACheckThatThrowsCountsAsGone) {
    float v = 0.0f;
    Move(v, 1.0f, 1.0f).SetAlive([]() -> bool { throw std::runtime_error("gone"); }).OnKill(Note("kill"));
    m.Update(0.5f, 0.5f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
}

}  // namespace
