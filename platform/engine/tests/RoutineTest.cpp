#include <gtest/gtest.h>

#include <thread>

#include "platform/base/Log.h"
#include "platform/engine/tests/EngineTestSupport.h"

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using enginetest::Log;
using enginetest::Recorder;

namespace {

// A component that records nothing itself.
struct Host : engine::Component {
    std::function<void()> onLateUpdate;
    void OnLateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
};

class RoutineTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    RoutineTest() {
        eng.SetFixedDeltaTime(100);
        host = &GameObject::Create("Host").AddComponent<Host>();
    }
    Host* host;
};

Routine Steps(std::shared_ptr<Log> log, std::string name) {
    log->push_back(name + ":start");
    co_await engine::NextFrame();
    log->push_back(name + ":frame");
    co_await engine::WaitEndOfFrame();
    log->push_back(name + ":end-of-frame");
}

Routine Timed(std::shared_ptr<Log> log, double seconds, bool realtime) {
    if (realtime)
        co_await engine::WaitForSecondsRealtime(seconds);
    else
        co_await engine::WaitForSeconds(seconds);
    log->push_back(realtime ? "real" : "scaled");
}

Routine Forever(std::shared_ptr<Log> log, std::string name) {
    while (true) {
        co_await engine::NextFrame();
        log->push_back(name);
    }
}

TEST_F(RoutineTest, RunsAtOnceThenOnFramesAndAtTheEndOfTheFrame) {
    host->onLateUpdate = [&] { log->push_back("late"); };
    host->StartRoutine(Steps(log, "r"));
    EXPECT_EQ(Take(), (Log{"r:start"}));
    eng.Step(0.1);
    // Routines resume after the updates; end-of-frame waits after the late updates.
    EXPECT_EQ(Take(), (Log{"r:frame", "late", "r:end-of-frame"}));
    EXPECT_EQ(host->RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitsOnScaledAndUnscaledTime) {
    host->StartRoutine(Timed(log, 1.0, false));
    host->StartRoutine(Timed(log, 1.0, true));
    eng.SetTimeScale(0.5);
    for (int i = 0; i < 10; ++i) eng.Step(0.1);  // 1 s real, 0.5 s game time
    EXPECT_EQ(Take(), (Log{"real"}));
    for (int i = 0; i < 9; ++i) eng.Step(0.1);
    EXPECT_TRUE(Take().empty());
    eng.Step(0.1);  // game time reaches 1.0 s (sums of 0.05 are not exact; the wait allows for it)
    EXPECT_EQ(Take(), (Log{"scaled"}));
    // Time scale 0 stops game-time waits only.
    eng.SetTimeScale(0);
    host->StartRoutine(Timed(log, 0.5, false));
    host->StartRoutine(Timed(log, 0.5, true));
    for (int i = 0; i < 10; ++i) eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"real"}));
}

TEST_F(RoutineTest, WaitUntilNestedRoutinesAndTasks) {
    bool ready = false;
    tasks::CompletionSource<int> source;
    auto inner = [](std::shared_ptr<Log> l) -> Routine {
        co_await engine::NextFrame();
        l->push_back("inner done");
    };
    auto outer = [&](std::shared_ptr<Log> l, tasks::CompletionSource<int> src) -> Routine {
        co_await engine::WaitUntil([&ready] { return ready; });
        l->push_back("ready");
        co_await inner(l);
        l->push_back("after inner");  // same frame as the nested routine ends
        const int v = co_await src.GetTask();
        l->push_back("task " + std::to_string(v));
    };
    host->StartRoutine(outer(log, source));
    eng.Step(0.1);
    EXPECT_TRUE(Take().empty());
    ready = true;
    eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"ready"}));
    eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"inner done", "after inner"}));
    std::thread([&] { source.TrySetResult(42); }).join();
    eng.Step(0.1);  // the continuation is posted to this frame's task phase
    eng.Step(0.1);  // the routine polls the finished task
    EXPECT_EQ(Take(), (Log{"task 42"}));
}

TEST_F(RoutineTest, StopByHandleAndByName) {
    RoutineHandle a = host->StartRoutine(Forever(log, "a"), "spin");
    RoutineHandle b = host->StartRoutine(Forever(log, "b"), "spin");
    RoutineHandle c = host->StartRoutine(Forever(log, "c"), "other");
    eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"a", "b", "c"}));
    a.Stop();
    EXPECT_FALSE(a.IsRunning());
    eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"b", "c"}));
    host->StopRoutine("spin");
    eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"c"}));
    host->StopRoutine(c);
    EXPECT_FALSE(c.IsRunning());
    a.Stop();  // twice: nothing
    EXPECT_EQ(eng.Routines().Count(), 0u);
}

TEST_F(RoutineTest, OwnerDisabledDeactivatedOrDestroyedStopsItsRoutines) {
    GameObject& go = GameObject::Create("Owner");
    Recorder& owner = Add(go, "owner");
    owner.recordTicks = false;
    Take();
    RoutineHandle h1 = owner.StartRoutine(Forever(log, "x"));
    owner.SetEnabled(false);
    EXPECT_FALSE(h1.IsRunning());
    owner.SetEnabled(true);
    RoutineHandle h2 = owner.StartRoutine(Forever(log, "y"));
    go.SetActive(false);
    EXPECT_FALSE(h2.IsRunning());
    // Starting on an inactive object fails with a logged error.
    {
        rk::LogCapture capture;
        RoutineHandle none = owner.StartRoutine(Forever(log, "z"));
        EXPECT_FALSE(none.IsRunning());
        EXPECT_TRUE(capture.Contains("cannot start"));
    }
    go.SetActive(true);
    RoutineHandle h3 = owner.StartRoutine(Timed(log, 5.0, false));
    eng.Step(0.1);
    eng.Destroy(&go);  // mid-wait
    eng.Step(0.1);
    EXPECT_FALSE(h3.IsRunning());
    for (int i = 0; i < 60; ++i) eng.Step(0.1);
    // Only lifecycle hooks: none of the stopped routines wrote anything.
    EXPECT_EQ(Take(), (Log{"owner:OnDisable", "owner:OnEnable", "owner:OnDisable", "owner:OnEnable", "owner:OnStart",
                           "owner:OnDisable", "owner:OnDestroy"}));
}

// Switches `other` off when the routine's frame goes (stopped or ended).
Routine SwitchesOffWhenItEnds(std::shared_ptr<Log> log, GameObject* other) {
    struct Off {
        GameObject* go;
        ~Off() { go->SetActive(false); }
    } off{other};
    while (true) {
        co_await engine::NextFrame();
        log->push_back("guard");
    }
}

// Stopping an owner's routines may stop another owner's from inside (a stopped routine's local
// switches that owner off): each stop walks a list of its own, round after round.
TEST_F(RoutineTest, StoppingAnOwnersRoutinesMayStopAnotherOwnersFromInside) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    Host& hostA = a.AddComponent<Host>();
    Host& hostB = b.AddComponent<Host>();
    for (int round = 0; round < 3; ++round) {
        a.SetActive(true);
        b.SetActive(true);
        RoutineHandle b1 = hostB.StartRoutine(Forever(log, "b1"));
        RoutineHandle b2 = hostB.StartRoutine(Forever(log, "b2"));
        RoutineHandle guard = hostA.StartRoutine(SwitchesOffWhenItEnds(log, &b));
        RoutineHandle a2 = hostA.StartRoutine(Forever(log, "a2"));
        eng.Step(0.1);
        EXPECT_EQ(Take(), (Log{"b1", "b2", "guard", "a2"})) << "round " << round;
        a.SetActive(false);
        EXPECT_FALSE(b.ActiveSelf()) << "round " << round;
        for (const RoutineHandle* h : {&b1, &b2, &guard, &a2}) EXPECT_FALSE(h->IsRunning()) << "round " << round;
        eng.Step(0.1);
        EXPECT_TRUE(Take().empty()) << "round " << round;
    }
}

TEST_F(RoutineTest, RoutineDestroyingItsOwnObjectEndsCleanly) {
    GameObject& go = GameObject::Create("Owner");
    Recorder& owner = Add(go, "owner");
    owner.recordTicks = false;
    Take();
    auto selfDestruct = [](Recorder* self, std::shared_ptr<Log> l) -> Routine {
        co_await engine::NextFrame();
        self->GetEngine().DestroyImmediate(&self->GetGameObject());
        l->push_back("still running");  // the frame stays valid until the routine suspends
        co_await engine::NextFrame();
        l->push_back("never");
    };
    RoutineHandle h = owner.StartRoutine(selfDestruct(&owner, log));
    eng.Step(0.1);
    eng.Step(0.1);
    EXPECT_FALSE(h.IsRunning());
    // The hooks run at once; the routine's body finishes its step and ends at its next wait.
    EXPECT_EQ(Take(), (Log{"owner:OnStart", "owner:OnDisable", "owner:OnDestroy", "still running"}));
}

TEST_F(RoutineTest, StoppingTheOuterRoutineStopsTheNestedOne) {
    auto inner = [](std::shared_ptr<Log> l) -> Routine {
        while (true) {
            co_await engine::NextFrame();
            l->push_back("inner");
        }
    };
    auto outer = [&](std::shared_ptr<Log> l) -> Routine {
        co_await inner(l);
        l->push_back("outer never");
    };
    RoutineHandle h = host->StartRoutine(outer(log), "outer");
    eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"inner"}));
    h.Stop();
    eng.Step(0.1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(eng.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    rk::LogCapture capture;
    auto bad = []() -> Routine {
        co_await engine::NextFrame();
        throw std::runtime_error("routine broke");
    };
    RoutineHandle h = host->StartRoutine(bad(), "bad");
    eng.Step(0.1);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains("routine broke"));

    // Run as a task, a routine that throws is not reported as having run to its end.
    tasks::Task<bool> failed = host->RunRoutineAsTask(bad(), "bad task");
    eng.Step(0.1);
    ASSERT_TRUE(failed.IsReady());
    EXPECT_FALSE(failed.GetResult());
}

TEST_F(RoutineTest, RoutineAsTaskAndTaskInRoutine) {
    tasks::Task<bool> finished = host->RunRoutineAsTask(Steps(log, "r"));
    tasks::Task<bool> stopped = host->RunRoutineAsTask(Forever(log, "f"), "forever");
    EXPECT_FALSE(finished.IsReady());
    eng.Step(0.1);
    ASSERT_TRUE(finished.IsReady());
    EXPECT_TRUE(finished.GetResult());
    host->StopRoutine("forever");
    ASSERT_TRUE(stopped.IsReady());
    EXPECT_FALSE(stopped.GetResult());

    // A task delayed in game time, awaited by a routine.
    auto delayed = []() -> tasks::Task<int> {
        co_await tasks::Delay(250);
        co_return 5;
    };
    auto waiter = [&](std::shared_ptr<Log> l) -> Routine {
        const int v = co_await delayed();
        l->push_back("got " + std::to_string(v));
    };
    Take();
    host->StartRoutine(waiter(log));
    eng.Step(0.1);
    eng.Step(0.1);
    EXPECT_TRUE(Take().empty());
    eng.Step(0.1);  // 300 ms: the delay ends in the task phase, the routine sees it next frame
    eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"got 5"}));
}

// A blocking run that may be cancelled between the steps of its work: the step being waited for
// ends, the rest of the work never runs, and the run goes on in that frame.
Routine Work(std::shared_ptr<Log> log) {
    log->push_back("step 1");
    co_await engine::WaitForSeconds(2);
    log->push_back("step 2");
    co_await [](std::shared_ptr<Log> l) -> Routine {
        l->push_back("nested 1");
        co_await engine::NextFrame();
        l->push_back("nested 2");
    }(log);
    log->push_back("step 3");
}

Routine BlockingRun(std::shared_ptr<Log> log, Routine work, const bool& canceled) {
    co_await engine::WithResumeGuard(std::move(work), [&canceled] { return !canceled; });
    log->push_back("run ended");
}

TEST_F(RoutineTest, AResumeGuardEndsNestedWorkBetweenItsSteps) {
    bool canceled = false;
    // Cancelled while the work waits two seconds: the run ends when the wait does.
    host->StartRoutine(BlockingRun(log, Work(log), canceled));
    EXPECT_EQ(Take(), (Log{"step 1"}));
    eng.Step(1.0);
    canceled = true;
    eng.Step(0.5);
    EXPECT_TRUE(Take().empty());
    eng.Step(0.5);
    EXPECT_EQ(Take(), (Log{"run ended"}));
    EXPECT_EQ(host->RunningRoutineCount(), 0u);

    // Not cancelled: every step runs, and the run ends in the frame the work ends.
    canceled = false;
    host->StartRoutine(BlockingRun(log, Work(log), canceled));
    eng.Step(2.0);
    EXPECT_EQ(Take(), (Log{"step 1", "step 2", "nested 1"}));
    eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"nested 2", "step 3", "run ended"}));

    // Cancelled inside a nested routine: it inherits the guard and ends, and so does the work.
    host->StartRoutine(BlockingRun(log, Work(log), canceled));
    eng.Step(2.0);
    Take();
    canceled = true;
    eng.Step(0.1);
    EXPECT_EQ(Take(), (Log{"run ended"}));

    // Cancelled before the work started: its first step still runs.
    host->StartRoutine(BlockingRun(log, Work(log), canceled));
    EXPECT_EQ(Take(), (Log{"step 1"}));
    eng.Step(2.0);
    EXPECT_EQ(Take(), (Log{"run ended"}));
    EXPECT_EQ(host->RunningRoutineCount(), 0u);

    // A guard that throws counts as a cancellation.
    rk::LogCapture capture;
    host->StartRoutine([](std::shared_ptr<Log> l) -> Routine {
        co_await engine::WithResumeGuard(Work(l), []() -> bool { throw std::runtime_error("no handler"); });
        l->push_back("run ended");
    }(log));
    eng.Step(2.0);
    EXPECT_EQ(Take(), (Log{"step 1", "run ended"}));
    EXPECT_TRUE(capture.Contains("no handler"));
}

}  // namespace
