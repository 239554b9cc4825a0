/*
 * Drives coroutine tasks and the shared scheduler by hand, so no test sleeps or depends on the
 * clock. A test starts a coroutine, which runs at once to its first suspension, then completes a
 * source or calls Tick to move it on, and checks the task's state and what was logged. The
 * scheduler is one shared object, so the fixture resets it around every test. Coroutines here hold
 * references to test locals, so those locals must outlive whatever can still resume. Worker
 * threads are joined before the checks, which keeps the outcomes fixed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/tasks/Task.h"

using tasks::CompletionSource;
using tasks::Scheduler;
using tasks::Task;

namespace {

class TaskTest : public ::testing::Test {
protected:
    // Binding makes the test's thread the main thread: a completion made on it continues the
    // waiting coroutine inline, while one from a worker waits for Tick.
    void SetUp() override {
        Scheduler::Main().BindMainThread();
        Scheduler::Main().Reset();
    }
    // The test body's locals are gone by now, so forgotten frames that refer to them must be
    // dropped before another test ticks.
    void TearDown() override { Scheduler::Main().Reset(); }
    // Advances scaled and real time alike. The default of zero seconds still runs posted work and
    // yields.
    static void Tick(double seconds = 0.0) { Scheduler::Main().Tick(seconds, seconds); }
};

// The source is needed only until the await begins: the awaiter holds its own shared pointer to
// the state.
Task<int> AddLater(CompletionSource<int>& source, int add) {
    const int v = co_await source;
    co_return v + add;
}

// The name is taken by value because it is read after the delay, when the caller's argument may be
// gone. The log stays a reference and must outlive the task.
Task<void> Record(std::vector<std::string>& log, double ms, tasks::DelayType type, std::string name) {
    co_await tasks::Delay(ms, type);
    log.push_back(name);
}

// Coroutine parameters are copied into the frame, so the reference outlives the calling thread.
Task<void> ContinueOnMain(std::thread::id& ranOn) {
    co_await tasks::SwitchToMainThread();
    ranOn = std::this_thread::get_id();
}

TEST_F(TaskTest, EagerTaskRunsToFirstSuspensionAndContinuesInlineOnMainThread) {
    CompletionSource<int> source;
    Task<int> t = AddLater(source, 5);
    EXPECT_FALSE(t.IsReady());
    EXPECT_THROW(t.GetResult(), std::logic_error);
    // Completed on the main thread, so the coroutine runs to its end inside this call and no Tick
    // is needed: 10 + 5 = 15.
    EXPECT_TRUE(source.TrySetResult(10));
    ASSERT_TRUE(t.IsReady());
    EXPECT_EQ(t.GetResult(), 15);
}

TEST_F(TaskTest, CompletionSourceCompletesAtMostOnce) {
    CompletionSource<int> source;
    Task<int> t = AddLater(source, 0);
    EXPECT_TRUE(source.TrySetResult(1));
    // Once done is set, later values and cancellations are refused and the first value, 1, stays.
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    EXPECT_EQ(t.GetResult(), 1);
    // Awaiting an already completed source does not suspend.
    Task<int> again = AddLater(source, 1);
    // Ready without a Tick, because the awaiter sees the completed state and goes straight on: 1 +
    // 1 = 2.
    ASSERT_TRUE(again.IsReady());
    EXPECT_EQ(again.GetResult(), 2);
}

TEST_F(TaskTest, CompletionFromAnotherThreadContinuesOnMainThreadAtTick) {
    CompletionSource<int> source;
    std::thread::id continuedOn;
    // A lambda's captures live in the closure object, not in the coroutine frame, so the lambda is
    // a named local that outlives its task.
    auto body = [&]() -> Task<int> {
        const int v = co_await source;
        continuedOn = std::this_thread::get_id();
        co_return v;
    };
    Task<int> t = body();
    std::thread worker([&] { EXPECT_TRUE(source.TrySetResult(7)); });
    worker.join();
    EXPECT_FALSE(t.IsReady());  // posted, not yet run
    Tick();
    ASSERT_TRUE(t.IsReady());
    EXPECT_EQ(t.GetResult(), 7);
    EXPECT_EQ(continuedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, ManyThreadsRaceToCompleteOneSource) {
    CompletionSource<int> source;
    Task<int> t = AddLater(source, 0);
    std::atomic<int> winners{0};
    std::vector<std::thread> threads;
    // Which thread gets the lock first is not fixed, so the test counts the successes and leaves
    // the value unchecked.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { winners += source.TrySetResult(i) ? 1 : 0; });
    for (auto& th : threads) th.join();
    Tick();
    EXPECT_EQ(winners.load(), 1);
    EXPECT_TRUE(t.IsReady());
}

TEST_F(TaskTest, DelaysCountScaledOrRealTime) {
    std::vector<std::string> log;
    // Tick takes scaled seconds first and real seconds second. Two real steps of 0.05 s make the
    // 100 ms that end the second task, while the first has counted nothing.
    Task<void> a = Record(log, 100, tasks::DelayType::Scaled, "scaled");
    Task<void> b = Record(log, 100, tasks::DelayType::Realtime, "real");
    // Time scale 0: scaled time stands still, real time moves.
    Scheduler::Main().Tick(0.0, 0.05);
    EXPECT_TRUE(log.empty());
    Scheduler::Main().Tick(0.0, 0.05);
    EXPECT_EQ(log, std::vector<std::string>{"real"});
    // 99 ms of scaled time is one short of the delay; the next 1 ms makes it due.
    Scheduler::Main().Tick(0.099, 0.0);
    EXPECT_EQ(log.size(), 1u);
    Scheduler::Main().Tick(0.001, 0.0);
    EXPECT_EQ(log, (std::vector<std::string>{"real", "scaled"}));
    EXPECT_TRUE(a.IsReady() && b.IsReady());
}

TEST_F(TaskTest, DestroyingAWaitingTaskCancelsItsContinuation) {
    std::vector<std::string> log;
    {
        // Leaving the block destroys the frame, and the awaiter's destructor marks its waiter as
        // dead, so the timer finds nothing to resume.
        Task<void> t = Record(log, 10, tasks::DelayType::Scaled, "ran");
    }
    Tick(1.0);
    EXPECT_TRUE(log.empty());
    // The same for a task waiting on a source that completes later from a thread.
    CompletionSource<int> source;
    { Task<int> t = AddLater(source, 1); }
    // The source still lists the dead waiter and hands it to the scheduler on completion; Tick
    // must discard it and leave nothing pending.
    std::thread([&] { source.TrySetResult(1); }).join();
    Tick();
    EXPECT_EQ(Scheduler::Main().PendingCount(), 0u);
}

TEST_F(TaskTest, ErrorsPropagateThroughAwaits) {
    auto fails = []() -> Task<int> {
        // The yield moves the throw into a later Tick, so the error is stored in the inner task
        // and rethrown when the outer one resumes.
        co_await tasks::Yield();
        throw std::runtime_error("boom");
    };
    auto outer = [&]() -> Task<std::string> {
        try {
            co_await fails();
        } catch (const std::exception& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return "none";
    };
    Task<std::string> t = outer();
    Tick();
    ASSERT_TRUE(t.IsReady());
    EXPECT_EQ(t.GetResult(), "caught boom");

    CompletionSource<int> source;
    Task<int> c = AddLater(source, 0);
    // Cancellation is stored as an ordinary error, and AddLater does not catch it, so the task
    // ends faulted.
    source.TrySetCanceled();
    EXPECT_TRUE(c.IsFaulted());
    EXPECT_THROW(c.GetResult(), tasks::OperationCanceled);
}

TEST_F(TaskTest, ForgottenTasksRunToTheEndAndLogFailures) {
    rk::LogCapture capture;
    int steps = 0;
    auto work = [&](bool fail) -> Task<void> {
        co_await tasks::Yield();
        ++steps;
        if (fail) throw std::runtime_error("lost reply");
    };
    work(false).Forget();
    work(true).Forget();
    // Both tasks are parked at their yield. Each removes itself from the scheduler and destroys
    // its frame when it ends.
    EXPECT_EQ(Scheduler::Main().DetachedCount(), 2u);
    Tick();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Scheduler::Main().DetachedCount(), 0u);
    EXPECT_TRUE(capture.Contains("lost reply"));
}

TEST_F(TaskTest, ResetDropsEveryPendingContinuation) {
    std::vector<std::string> log;
    CompletionSource<int> source;
    // One wait of each kind follows: an owned timer, a forgotten timer, a source, a posted
    // function and a yield.
    Task<void> owned = Record(log, 10, tasks::DelayType::Scaled, "owned");
    Record(log, 10, tasks::DelayType::Realtime, "forgotten").Forget();
    Task<int> waiting = AddLater(source, 1);
    Scheduler::Main().Post([&] { log.push_back("posted"); });
    auto yielding = [&]() -> Task<void> {
        co_await tasks::Yield();
        log.push_back("yield");
    };
    Task<void> y = yielding();

    Scheduler::Main().Reset();
    EXPECT_EQ(Scheduler::Main().DetachedCount(), 0u);
    // A source completed after the reset does not resume what waited before it.
    std::thread([&] { source.TrySetResult(3); }).join();
    Tick(1.0);
    Tick(1.0);
    EXPECT_TRUE(log.empty());
    // Reset leaves owned frames to their Task objects; these tasks stay valid but unfinished.
    EXPECT_FALSE(waiting.IsReady());
    EXPECT_FALSE(owned.IsReady());

    // New work after the reset runs normally.
    Task<void> fresh = Record(log, 0, tasks::DelayType::Scaled, "fresh");
    // Even a zero delay suspends, so a Tick is needed.
    Tick();
    EXPECT_EQ(log, std::vector<std::string>{"fresh"});
}

TEST_F(TaskTest, ResetInsideAContinuationStopsTheRestOfTheTick) {
    std::vector<int> ran;
    Scheduler::Main().Post([&] {
        ran.push_back(1);
        Scheduler::Main().Reset();
    });
    Scheduler::Main().Post([&] { ran.push_back(2); });
    Tick();
    // The second Tick shows that the other post was dropped, not just put off.
    Tick();
    EXPECT_EQ(ran, std::vector<int>{1});
}

// The soft restart itself runs as forgotten work: its own frame, and the frames it awaits, stay
// alive until it next waits, and are dropped then.
TEST_F(TaskTest, ResetFromInsideAForgottenTaskEndsItAtItsNextWait) {
    std::vector<std::string> log;
    auto inner = [&]() -> Task<int> {
        co_await tasks::Yield();
        Scheduler::Main().Reset();
        log.push_back("inner after reset");
        co_return 7;
    };
    auto restart = [&]() -> Task<void> {
        const int v = co_await inner();
        log.push_back("outer got " + std::to_string(v));
        co_await tasks::Yield();
        log.push_back("outer resumed");
    };
    auto bystander = [&]() -> Task<void> {
        co_await tasks::Delay(5);
        log.push_back("bystander");
    };
    restart().Forget();
    bystander().Forget();
    EXPECT_EQ(Scheduler::Main().DetachedCount(), 2u);
    // Tick resumes the inner task, which resets the scheduler while running, ends, and passes 7 to
    // the outer one. That logs and is dropped at its second yield. The bystander was only waiting,
    // so the reset ends it.
    Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"inner after reset", "outer got 7"}));
    EXPECT_EQ(Scheduler::Main().DetachedCount(), 0u);
    Tick(1.0);
    Tick(1.0);
    EXPECT_EQ(log.size(), 2u);

    // A forgotten task that ends right after the reset is not destroyed twice.
    auto quick = [&]() -> Task<void> {
        co_await tasks::Yield();
        Scheduler::Main().Reset();
        log.push_back("quick done");
    };
    quick().Forget();
    Tick();
    EXPECT_EQ(log.back(), "quick done");
    EXPECT_EQ(Scheduler::Main().DetachedCount(), 0u);
}

TEST_F(TaskTest, ATaskIsAwaitedByOneCoroutineAtATimeAndKeepsItsResult) {
    CompletionSource<int> source;
    Task<int> shared = AddLater(source, 1);
    std::vector<std::string> log;
    auto waitFor = [&](std::string who) -> Task<void> {
        const int v = co_await shared;
        log.push_back(who + " " + std::to_string(v));
    };
    Task<void> first = waitFor("first");
    // The await throws inside this coroutine before its awaiter records anything, so the awaiter's
    // destructor leaves the first one's registration alone.
    Task<void> second = waitFor("second");  // would take the first one's place
    ASSERT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.GetResult(), std::logic_error);
    second = Task<void>();  // its frame goes; the first one still waits
    source.TrySetResult(4);
    EXPECT_EQ(log, std::vector<std::string>{"first 5"});
    EXPECT_TRUE(first.IsReady());
    Task<void> again = waitFor("again");  // a finished task answers every later await alike
    EXPECT_EQ(log.back(), "again 5");
    EXPECT_EQ(shared.GetResult(), 5);
}

// Steps folded into shared coroutines that hand on their inner task's result with
// `co_return co_await`, each step holding a value with a destructor across its wait: every frame
// and every value ends exactly once, whether the inner step finishes at once or later.
struct Counted {
    explicit Counted(int& live) : live(&live) { ++live; }
    // Declaring the copy constructor suppresses the implicit move, so moves are counted as copies
    // too and the balance holds.
    Counted(const Counted& o) : live(o.live) { ++*live; }
    ~Counted() { --*live; }
    int* live;
};

// The parameter and its local copy both live in the frame across the wait. A null source skips the
// wait.
Task<int> Step(CompletionSource<int>* source, Counted held, int add) {
    const Counted inFrame = held;
    int v = 0;
    if (source) v = co_await *source;
    co_return v + add;
}

Task<int> Folded(CompletionSource<int>* source, int& live) { co_return co_await Step(source, Counted(live), 1); }

Task<int> FoldedTwice(CompletionSource<int>* source, int& live) {
    const int first = co_await Folded(source, live);
    co_return co_await Step(nullptr, Counted(live), first);
}

TEST_F(TaskTest, CoReturnCoAwaitThroughSharedStepsEndsEveryFrameOnce) {
    int live = 0;
    {
        CompletionSource<int> later;
        Task<int> t = FoldedTwice(&later, live);
        EXPECT_FALSE(t.IsReady());
        EXPECT_GT(live, 0);
        later.TrySetResult(10);
        Tick();
        ASSERT_TRUE(t.IsReady());
        // The first step gives 10 + 1 = 11, and the second adds that to 0. The count is zero
        // although t still holds its finished frame.
        EXPECT_EQ(t.GetResult(), 11);
        EXPECT_EQ(live, 0);
        Task<int> now = FoldedTwice(nullptr, live);
        ASSERT_TRUE(now.IsReady());
        EXPECT_EQ(now.GetResult(), 1);
    }
    EXPECT_EQ(live, 0);
    // Destroyed while the inner step waits: everything it held ends with it.
    CompletionSource<int> never;
    { Task<int> dropped = FoldedTwice(&never, live); }
    EXPECT_EQ(live, 0);
}

TEST_F(TaskTest, SwitchToMainThreadFromAWorker) {
    std::thread::id ranOn;
    std::thread worker([&] { ContinueOnMain(ranOn).Forget(); });
    // Joining first makes sure the worker has finished handing over the task before Tick resumes
    // it.
    worker.join();
    Tick();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
