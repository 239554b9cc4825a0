/*
 * Exercises the loading overlay that blocks input and shows a spinner while work runs. The helper
 * routines write their progress to a log; a test hands one of them, a task or an already running
 * routine to Process, steps frames by hand, and compares the log, the returned handler and the
 * overlay's counters. A routine runs up to its first wait as soon as it is started, so the first
 * entries appear before any frame is stepped. The log belongs to the fixture and is held by
 * reference inside the routines.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Device.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"

namespace {

using engine::GameObject;
using Log = std::vector<std::string>;

// With frames = 2, "step0" is written at the start, "step1" in the first frame and "end" in the
// second, so a run of n steps takes n frames to finish.
engine::Routine Steps(Log& log, int frames) {
    for (int i = 0; i < frames; ++i) {
        log.push_back("step" + std::to_string(i));
        co_await engine::NextFrame();
    }
    log.push_back("end");
}

engine::Routine NoSteps(Log& log) {
    log.push_back("only");
    // Makes the function a coroutine although it never waits, so it is finished as soon as it has
    // been started.
    co_return;
}

engine::Routine WaitTwoSeconds(Log& log) {
    log.push_back("before");
    co_await engine::WaitForSeconds(2);
    log.push_back("after");
    // A second wait after the timed one, so the log shows whether a canceled run goes on past the
    // step it was waiting for.
    co_await engine::NextFrame();
    log.push_back("later");
}

engine::Routine Outer(Log& log, int& seen) {
    log.push_back("outer");
    co_await Steps(log, 2);
    // Read while this routine is itself still being run, so the count includes its own run.
    seen = TransparentLoading::RunningLoadings();
}

engine::Routine Throws(Log& log) {
    log.push_back("start");
    // Waits once first, so the exception is thrown while a frame is stepped and not inside the
    // call to Process.
    co_await engine::NextFrame();
    throw std::runtime_error("broken step");
}

class TransparentLoadingTest : public clienttest::CoreFixture {
protected:
    // Dereferences without a check, so it must not be called once the overlay is gone and creation
    // is prevented.
    TransparentLoading& Loading() { return *TransparentLoading::Instance(); }
    // Both tests are needed: the blocker's own switch can be on while the overlay object above it
    // is off, and then nothing is shown.
    bool BlockerUp() { return Loading().blockerTransform->ActiveSelf() && Loading().GetGameObject().ActiveInHierarchy(); }
    bool SpinnerUp() { return Loading().indicatorTransform->ActiveSelf() && Loading().GetGameObject().ActiveInHierarchy(); }
    void Frame() { eng.Step(1.0 / 60); }
    Log log;
};

TEST_F(TransparentLoadingTest, OneRunShowsBlockerAndSpinnerUntilItEnds) {
    auto handler = TransparentLoading::Process(Steps(log, 2));
    EXPECT_TRUE(BlockerUp());
    EXPECT_TRUE(SpinnerUp());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 1);
    EXPECT_FALSE(handler->IsDone());
    Frame();
    EXPECT_TRUE(BlockerUp());
    Frame();  // the routine ends in this frame
    EXPECT_EQ(log.back(), "end");
    EXPECT_FALSE(BlockerUp());
    EXPECT_FALSE(SpinnerUp());
    EXPECT_TRUE(handler->IsDone());
    EXPECT_FALSE(handler->IsCanceled());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
    // When the count returns to 0 the whole overlay object is switched off, not just its two
    // parts.
    EXPECT_FALSE(Loading().GetGameObject().ActiveSelf());
}

TEST_F(TransparentLoadingTest, OverlappingRunsCountTheBlockerAndTheSpinnerApart) {
    Log other;
    // The second argument chooses the spinner; the blocker is counted for both runs, which gives 2
    // and 1 below.
    auto first = TransparentLoading::Process(Steps(log, 2), true);
    auto second = TransparentLoading::Process(Steps(other, 4), false);
    EXPECT_EQ(Loading().BlockInputs(), 2);
    EXPECT_EQ(Loading().RunningIndicator(), 1);
    Frame();
    Frame();  // the first ends
    EXPECT_TRUE(first->IsDone());
    EXPECT_TRUE(BlockerUp());
    // The first run took the only spinner count with it (1 to 0), while the blocker count went
    // from 2 to 1 and stays up for the second run.
    EXPECT_FALSE(SpinnerUp());
    Frame();
    Frame();  // the second ends
    EXPECT_TRUE(second->IsDone());
    EXPECT_FALSE(BlockerUp());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
}

TEST_F(TransparentLoadingTest, WorkWithoutStepsEndsInsideProcess) {
    auto handler = TransparentLoading::Process(NoSteps(log));
    EXPECT_EQ(log, (Log{"only"}));
    EXPECT_TRUE(handler->IsDone());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
    EXPECT_FALSE(Loading().GetGameObject().ActiveSelf());
    // The manager is active from its creation until the count first returns to 0.
    TransparentLoading::Instance();
    EXPECT_FALSE(Loading().GetGameObject().ActiveSelf());
}

TEST_F(TransparentLoadingTest, CancelEndsTheRunAfterTheStepItWaitsFor) {
    auto handler = TransparentLoading::Process(WaitTwoSeconds(log));
    // Canceling only marks the handler. The wait in progress is not cut short, and the blocker
    // stays until it is over.
    handler->Cancel();
    EXPECT_TRUE(handler->IsCanceled());
    EXPECT_FALSE(handler->IsDone());
    // 119 frames of 1/60 s are about 1.98 s, just short of the wait of 2 s.
    for (int i = 0; i < 119; ++i) Frame();
    EXPECT_FALSE(handler->IsDone());
    EXPECT_TRUE(BlockerUp());
    // 120 steps of 1/60 need not add up to exactly 2 in floating point, so two further frames are
    // stepped.
    Frame();
    Frame();
    EXPECT_TRUE(handler->IsDone());
    EXPECT_FALSE(BlockerUp());
    for (int i = 0; i < 5; ++i) Frame();
    // Neither "after" nor "later" was written: the routine was not resumed when its wait was over.
    EXPECT_EQ(log, (Log{"before"}));
}

TEST_F(TransparentLoadingTest, NestedRoutineRunsInsideTheSameRun) {
    // Starts at a value that no count can have, so the check below also proves that the outer
    // routine got past its nested one.
    int seen = -1;
    TransparentLoading::Process(Outer(log, seen));
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 1);  // counted once, not twice
    Frame();
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 1);
    Frame();
    Frame();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(log, (Log{"outer", "step0", "step1", "end"}));
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
}

TEST_F(TransparentLoadingTest, FailingWorkStillEndsTheRun) {
    rk::LogCapture logs(rk::LogLevel::Error);
    auto handler = TransparentLoading::Process(Throws(log));
    Frame();
    EXPECT_TRUE(logs.Contains("broken step"));
    EXPECT_TRUE(handler->IsDone());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
    EXPECT_FALSE(BlockerUp());
}

TEST_F(TransparentLoadingTest, TasksAndRunningRoutinesAsWork) {
    tasks::CompletionSource<int> source;
    auto byTask = TransparentLoading::Process(source.GetTask());
    struct Host : engine::Component {};
    auto& host = GameObject::Create("Host").AddComponent<Host>();
    // This routine is already running on its own host before Process sees it; the run only waits
    // for its handle, here without a spinner.
    engine::RoutineHandle running = host.StartRoutine(Steps(log, 3));
    auto byRoutine = TransparentLoading::Process(running, false);
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 2);
    // Three frames finish the routine and a fourth leaves time for the run waiting on it to
    // notice. The task has no result yet, so its run keeps the blocker up.
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_TRUE(byRoutine->IsDone());
    EXPECT_FALSE(byTask->IsDone());
    EXPECT_TRUE(BlockerUp());
    source.SetResult(7);
    // The result is set between frames; the run is given a frame to pick it up.
    Frame();
    EXPECT_TRUE(byTask->IsDone());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);

    // A failed task ends the run too.
    tasks::CompletionSource<void> failing;
    rk::LogCapture logs(rk::LogLevel::Error);
    auto failed = TransparentLoading::Process(failing.GetTask());
    failing.TrySetException(std::make_exception_ptr(std::runtime_error("no reply")));
    Frame();
    EXPECT_TRUE(failed->IsDone());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
}

engine::Routine Caller(Log& log) {
    log.push_back("caller");
    // Waits for the whole run, so "caller-after" must come behind the "end" of the nested work.
    co_await TransparentLoading::ProcessAsync(Steps(log, 1));
    log.push_back("caller-after");
}

TEST_F(TransparentLoadingTest, ProcessAsyncIsAwaitedByItsCaller) {
    struct Host : engine::Component {};
    auto& host = GameObject::Create("Host").AddComponent<Host>();
    host.StartRoutine(Caller(log));
    // True without a stepped frame, since starting the caller runs it straight into the nested
    // run.
    EXPECT_TRUE(SpinnerUp());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 1);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(log, (Log{"caller", "step0", "end", "caller-after"}));
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
}

TEST_F(TransparentLoadingTest, TheBlockerTakesEveryTouch) {
    eng.GetDevice().SetScreen(800, 600, 160);
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.MakeRect();
    canvas.AddComponent<engine::Canvas>();
    GameObject& button = canvas.CreateChild("Button");
    button.MakeRect().SetSizeDelta({200, 200});
    button.GetRectTransform()->SetPosition({400, 300, 0});
    button.AddComponent<engine::Image>();
    int clicks = 0;
    button.AddComponent<engine::Button>().onClick.Subscribe([&] { ++clicks; });

    TransparentLoading::Process(Steps(log, 3));
    // The tap is queued at the button's centre and handled in the next frame, while the run is
    // still active.
    eng.GetInput().Tap({400, 300});
    Frame();
    EXPECT_EQ(clicks, 0);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(TransparentLoading::RunningLoadings(), 0);
    eng.GetInput().Tap({400, 300});
    Frame();
    // The same tap now counts, which shows that the earlier 0 was due to the blocker and not to a
    // misplaced button.
    EXPECT_EQ(clicks, 1);
}

TEST_F(TransparentLoadingTest, RunsGoLastUnderTheRootAndNotWhilePrevented) {
    // Makes the overlay before "Other", so it starts out as the earlier sibling and Process has to
    // move it to the end to be on top.
    TransparentLoading::Instance();
    auto& other = SuperObject::Instance()->GetGameObject().CreateChild("Other");
    TransparentLoading::Process(Steps(log, 1));
    EXPECT_GT(Loading().GetGameObject().GetSiblingIndex(), other.GetSiblingIndex());
    Frame();
    Frame();

    SuperObject::PreventCreateBehaviours = true;
    eng.DestroyImmediate(&Loading().GetGameObject());
    log.clear();
    auto handler = TransparentLoading::Process(Steps(log, 1));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(handler->IsDone());
    // A refused run returns a handler that is both done and canceled, so callers can wait on it as
    // usual; the work itself was never started, as the empty log shows.
    EXPECT_TRUE(handler->IsCanceled());
    EXPECT_EQ(TransparentLoading::RunningLoadings(), 0);
}

}  // namespace
