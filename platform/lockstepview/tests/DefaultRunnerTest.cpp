/*
 * Runs matches on an engine that is stepped by hand and compares what views, listeners and the
 * static default runner saw with exact expected values. RunnerFixture owns the engine and the log,
 * and its destructor undoes the static state, so each test starts from none. GameSetup supplies
 * the match, and ViewProbe writes to the fixture's log through gLog. Ticks pass only in
 * Engine::Step, and a step of 1/30 s is worth one tick.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstep/tests/SessionFixture.h"
#include "platform/lockstepview/DefaultRunner.h"
#include "platform/lockstepview/Events.h"
#include "platform/lockstepview/LocalDebugRunner.h"

using lockstepview::DefaultRunner;
using lockstepview::EventOptions;
using lockstepview::Events;
using lockstepview::LocalDebugRunner;
using lockstepview::RunnerSetup;
using lockstepview::Subscription;
using sessiontest::Moved;
using sessiontest::TickDone;

namespace {

// One local player's small game; counts the starts the runner reported.
struct GameSetup final : RunnerSetup {
    sessiontest::SessionGame game{1, {0}};
    // Counter owned by the test, which must outlive the start; null when the test does not count.
    int* started = nullptr;
    const lockstep::Simulator& GetSimulator() const override { return *game.sim; }
    void Started(lockstep::SessionRunner& session) override {
        // The one player's input is given once, here, before the first tick; no test sets it
        // again.
        session.SetLocalInput(0, lockstep::Bytes{0, 0, 0});
        if (started) ++*started;
    }
};

lockstep::RunnerStartParameters LocalStart() {
    lockstep::RunnerStartParameters p;
    p.Mode = lockstep::RunnerMode::Local;
    return p;
}

// Points at the log of the living fixture and is null outside one. ViewProbe writes through it
// unchecked, so a probe may only receive events or updates while a fixture lives.
std::vector<std::string>* gLog = nullptr;

// A view: notes the events it receives and, in its update, the tick of the frame it reads.
class ViewProbe : public engine::Component {
public:
    // Stays null unless the test sets it; the probe then logs events but no updates.
    DefaultRunner* runner = nullptr;

protected:
    void OnCreate() override {
        // The returned handle is dropped on purpose: the subscription is bound to this component
        // and ends with it.
        Events::Subscribe<TickDone>(*this, std::function<void(const TickDone&)>([](const TickDone& e) {
            gLog->push_back("event " + std::to_string(e.Tick));
        }));
    }
    void OnUpdate() override {
        // VerifiedFrame is null without a session, so a stopped runner logs nothing. After two
        // ticks in one engine frame this notes only the second one's number.
        if (runner && runner->VerifiedFrame()) gLog->push_back("update " + std::to_string(runner->VerifiedFrame()->Number()));
    }
};

// Use one fixture at a time, since a second one would take over gLog.
struct RunnerFixture {
    engine::Engine engine;
    std::vector<std::string> log;
    RunnerFixture() { gLog = &log; }
    // The body runs before the members are destroyed, so the sessions end while the engine and the
    // log still exist. Runners and event subscriptions are reached through statics and would
    // otherwise carry over into the next test.
    ~RunnerFixture() {
        DefaultRunner::ShutdownAll();
        Events::Clear();
        gLog = nullptr;
    }
    DefaultRunner& StartedRunner(const char* name = "Runner") {
        auto& r = engine::GameObject::Create(name).AddComponent<DefaultRunner>();
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a reference.
        EXPECT_TRUE(r.StartRunner(std::make_unique<GameSetup>(), LocalStart()));
        return r;
    }
    // Hands over the entries and leaves the log empty, so the next comparison sees only what came
    // after this call. gLog still points at the same vector.
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

}  // namespace

TEST(DefaultRunner, EventsReachViewsOncePerEngineFrameBeforeTheirUpdate) {
    RunnerFixture fx;
    // The view exists before the runner: its object's update comes first in enabling order, so
    // only the runner's update order puts the runner ahead of it.
    auto& probe = engine::GameObject::Create("View").AddComponent<ViewProbe>();
    DefaultRunner& runner = fx.StartedRunner();
    probe.runner = &runner;
    struct Step {
        double dt;
        std::vector<std::string> seen;
    };
    // With ticks of 1/30 s, the second step holds ticks 2 and 3. The third is half a tick, so the
    // view reads frame 3 again, and the fourth completes tick 4.
    const std::vector<Step> steps = {
        {1.0 / 30, {"event 1", "update 1"}},
        {1.0 / 15, {"event 2", "event 3", "update 3"}},  // two ticks, one delivery, then the views
        {1.0 / 60, {"update 3"}},                        // no tick due yet
        {1.0 / 60, {"event 4", "update 4"}},
    };
    for (const Step& s : steps) {
        fx.engine.Step(s.dt);
        EXPECT_EQ(fx.Take(), s.seen) << "step of " << s.dt;
    }
}

TEST(DefaultRunner, RunsOnUnscaledTimeWithoutLosingFractions) {
    RunnerFixture fx;
    DefaultRunner& runner = fx.StartedRunner();
    fx.engine.SetTimeScale(0);  // a paused game clock does not stop the simulation
    // The steps add up to exactly 90 ticks. If each step dropped a small remainder, the sum would
    // fall short and the last tick would be missing; on scaled time the number would stay 0.
    for (int i = 0; i < 90; ++i) fx.engine.Step(1.0 / 30);
    EXPECT_EQ(runner.VerifiedFrame()->Number(), 90);
    EXPECT_GE(runner.TickFraction(), 0.0f);
    // The upper bound is exclusive: a fraction of 1 would be a whole tick that should have run.
    EXPECT_LT(runner.TickFraction(), 1.0f);
}

TEST(DefaultRunner, DefaultIsTheLatestRunningRunner) {
    RunnerFixture fx;
    EXPECT_EQ(DefaultRunner::Default(), nullptr);
    auto& idle = engine::GameObject::Create("Idle").AddComponent<DefaultRunner>();
    EXPECT_EQ(DefaultRunner::Default(), nullptr);  // set at the start only
    EXPECT_EQ(idle.Session(), nullptr);
    EXPECT_EQ(idle.VerifiedFrame(), nullptr);
    EXPECT_EQ(idle.PredictedFrame(), nullptr);

    DefaultRunner& a = fx.StartedRunner("A");
    EXPECT_EQ(DefaultRunner::Default(), &a);
    EXPECT_NE(a.Session(), nullptr);
    EXPECT_NE(a.VerifiedFrame(), nullptr);
    EXPECT_EQ(a.VerifiedFrame(), a.PredictedFrame());  // local mode: one frame

    DefaultRunner& b = fx.StartedRunner("B");
    EXPECT_EQ(DefaultRunner::Default(), &b);
    // Ending the latest runner gives the role back to A, which is still running, and not to null.
    b.Shutdown();
    EXPECT_EQ(DefaultRunner::Default(), &a);
    EXPECT_EQ(b.Session(), nullptr);
    EXPECT_EQ(b.VerifiedFrame(), nullptr);

    std::string error;
    // A refused start must leave the running match and the default as they were.
    EXPECT_FALSE(a.StartRunner(std::make_unique<GameSetup>(), LocalStart(), &error));  // a running runner
    EXPECT_EQ(error, "the runner was started already");
    EXPECT_EQ(DefaultRunner::Default(), &a);

    // Destroy takes effect during the next engine step, hence the Step before the check. The
    // reference a must not be used after it. B was shut down above, so no running runner is left
    // to become the default.
    engine::Destroy(&a.GetGameObject());
    fx.engine.Step(1.0 / 60);
    EXPECT_EQ(DefaultRunner::Default(), nullptr);  // ended with its object

    // Two runners, so that ending only the default one would not pass.
    DefaultRunner& c = fx.StartedRunner("C");
    DefaultRunner& d = fx.StartedRunner("D");
    DefaultRunner::ShutdownAll();
    EXPECT_EQ(DefaultRunner::Default(), nullptr);
    EXPECT_EQ(c.Session(), nullptr);
    EXPECT_EQ(d.Session(), nullptr);
}

TEST(DefaultRunner, GameStartedSubscriptionsAreDisposable) {
    RunnerFixture fx;
    std::vector<std::string> calls;
    // GameStarted is static and the callbacks refer to locals of this test, so both subscriptions
    // have to end before it returns.
    Subscription plain = DefaultRunner::GameStarted.Subscribe(
        [&](DefaultRunner& r, lockstep::Frame& f) { calls.push_back(r.GetGameObject().Name() + " " + std::to_string(f.Number())); });
    auto& listener = engine::GameObject::Create("Listener");
    DefaultRunner::GameStarted.Subscribe(listener, [&](DefaultRunner&, lockstep::Frame&) { calls.push_back("bound"); });

    fx.StartedRunner("A");
    // The callbacks run in the order of subscribing, and the frame they get is number 0 because no
    // step was taken yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"A 0", "bound"}));
    calls.clear();

    plain.Dispose();
    EXPECT_FALSE(plain.IsActive());
    plain.Dispose();  // twice is harmless
    // Immediate, unlike Destroy: the bound subscription has ended before B starts, with no step
    // between.
    fx.engine.DestroyImmediate(&listener);
    fx.StartedRunner("B");
    EXPECT_TRUE(calls.empty());
    // Checks that ended subscriptions have left the list and are not merely silent.
    EXPECT_EQ(DefaultRunner::GameStarted.Count(), 0u);
}

TEST(DefaultRunner, ListenerBoundEventSubscriptions) {
    struct Case {
        const char* name;
        EventOptions options;
        bool disableListener;
        bool destroyListener;
        bool dispose;
        int expected;  // deliveries of Moved over three ticks
    };
    // Moved comes once per tick, so an undisturbed listener gets 3. StartedRunner names its object
    // "Runner" by default, which is why the filter for "Other" lets nothing through.
    const std::vector<Case> cases = {
        {"plain", {}, false, false, false, 3},
        {"once", {.Once = true}, false, false, false, 1},
        {"disabled, delivered anyway", {}, true, false, false, 3},
        {"disabled, only while active", {.OnlyIfActiveAndEnabled = true}, true, false, false, 0},
        {"listener destroyed", {}, false, true, false, 0},
        {"disposed", {}, false, false, true, 0},
        {"filtered out", {.Filter = [](DefaultRunner& r) { return r.GetGameObject().Name() == "Other"; }}, false, false, false, 0},
        {"filtered in", {.Filter = [](DefaultRunner& r) { return r.GetGameObject().Name() == "Runner"; }}, false, false, false, 3},
    };
    for (const Case& c : cases) {
        // A new fixture for each case: its destructor clears the events, so one case's
        // subscription cannot count in the next.
        RunnerFixture fx;
        auto& object = engine::GameObject::Create("Listener");
        auto& listener = object.AddComponent<ViewProbe>();
        int delivered = 0;
        Subscription sub = Events::Subscribe<Moved>(listener, std::function<void(const Moved&)>([&](const Moved&) { ++delivered; }),
                                                    c.options);
        // The changes are made before the runner starts, so they hold for all three ticks. After
        // DestroyImmediate the listener reference is dead.
        if (c.disableListener) listener.SetEnabled(false);
        if (c.destroyListener) fx.engine.DestroyImmediate(&object);
        if (c.dispose) sub.Dispose();
        fx.StartedRunner();
        for (int i = 0; i < 3; ++i) fx.engine.Step(1.0 / 30);
        EXPECT_EQ(delivered, c.expected) << c.name;
    }
}

// A delivery from inside a handler reaches everyone subscribed when it begins, the handler
// subscribed just before it included; the outer delivery goes on with the subscribers it began
// with.
TEST(DefaultRunner, ADeliveryFromInsideAHandlerSeesTheSubscribersOfItsOwnStart) {
    RunnerFixture fx;
    DefaultRunner& runner = fx.StartedRunner();
    auto& listener = engine::GameObject::Create("Listener");
    std::vector<std::string> seen;
    Moved outer, inner;
    // These events come from the test and not from a tick, so it fills in the id and the tick
    // itself.
    outer.Id = inner.Id = Moved::ID;
    outer.Tick = 1;
    inner.Tick = 2;
    auto note = [&](const char* who) {
        return std::function<void(const Moved&)>([&seen, who](const Moved& e) { seen.push_back(who + std::to_string(e.Tick)); });
    };
    std::vector<Subscription> later;
    Subscription a = Events::Subscribe<Moved>(listener, std::function<void(const Moved&)>([&](const Moved& e) {
        seen.push_back("a" + std::to_string(e.Tick));
        // Only the outer event, tick 1, nests another delivery; without this check the inner one
        // would call itself without end.
        if (e.Tick != 1) return;
        later.push_back(Events::Subscribe<Moved>(listener, note("late")));
        Events::Deliver(inner, runner);
    }));
    Subscription b = Events::Subscribe<Moved>(listener, note("b"));
    Events::Deliver(outer, runner);
    // The outer delivery begins with a and b. Inside a1, "late" is added and the inner delivery
    // reaches a, b and late; then the outer one goes on with b1. There is no "late1".
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2", "b2", "late2", "b1"}));
    seen.clear();
    Events::Deliver(inner, runner);
    // By now "late" is an ordinary subscriber and comes last, in the order of subscribing.
    EXPECT_EQ(seen, (std::vector<std::string>{"a2", "b2", "late2"}));
}

TEST(DefaultRunner, DrivesTheViewUpdaterOnItsObject) {
    RunnerFixture fx;
    auto& object = engine::GameObject::Create("IngameController");
    auto& updater = object.AddComponent<lockstepview::EntityViewUpdater>();
    auto& runner = object.AddComponent<DefaultRunner>();
    ASSERT_TRUE(runner.StartRunner(std::make_unique<GameSetup>(), LocalStart()));
    EXPECT_EQ(runner.ViewUpdater(), &updater);
    ASSERT_NE(updater.GetFrameSource(), nullptr);
    // The same frame object, not merely an equal one: the updater reads the session's own frames.
    EXPECT_EQ(updater.VerifiedFrame(), runner.VerifiedFrame());
    runner.Shutdown();
    EXPECT_EQ(updater.VerifiedFrame(), nullptr);
}

// A match that resumes in the scene it left (a rejoin without a reload) starts the scene's runner
// again: a new session from tick 0, the default runner again, its updater reading the new frames.
TEST(DefaultRunner, StartsAgainAfterItsShutdown) {
    RunnerFixture fx;
    auto& object = engine::GameObject::Create("IngameController");
    auto& updater = object.AddComponent<lockstepview::EntityViewUpdater>();
    auto& runner = object.AddComponent<DefaultRunner>();
    int starts = 0;
    // StartRunner takes ownership of its set-up, so each start needs a new one; the counter is
    // shared between them.
    auto setup = [&starts] {
        auto s = std::make_unique<GameSetup>();
        s->started = &starts;
        return s;
    };
    ASSERT_TRUE(runner.StartRunner(setup(), LocalStart()));
    for (int i = 0; i < 10; ++i) fx.engine.Step(1.0 / 30);
    EXPECT_EQ(runner.VerifiedFrame()->Number(), 10);
    runner.Shutdown();
    EXPECT_EQ(DefaultRunner::Default(), nullptr);
    fx.engine.Step(1.0 / 30);  // no session: nothing runs

    ASSERT_TRUE(runner.StartRunner(setup(), LocalStart()));
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(DefaultRunner::Default(), &runner);
    EXPECT_EQ(runner.VerifiedFrame()->Number(), 0);
    EXPECT_EQ(updater.VerifiedFrame(), runner.VerifiedFrame());
    // Three steps give three ticks; had the step taken while stopped been carried over, the number
    // would be 4.
    for (int i = 0; i < 3; ++i) fx.engine.Step(1.0 / 30);
    EXPECT_EQ(runner.VerifiedFrame()->Number(), 3);  // the time it was stopped is not made up
}

TEST(LocalDebugRunner, StartsALocalMatchWhenEnabled) {
    struct Config {
        int players = 1;
        bool cheats = false;
    };
    RunnerFixture fx;
    int started = 0;
    bool sawCheats = false;
    auto& object = engine::GameObject::Create("Hub");
    auto& debug = object.AddComponent<LocalDebugRunner>();
    // Must come before the first Step, since an enabled component would start its match there.
    debug.SetEnabled(false);
    debug.RuntimeConfig = Config{};
    // Reads the configuration when it is called, at the start, so the later edit of cheats is
    // seen. Config<T>() is null for another type, so T has to match what RuntimeConfig holds.
    debug.CreateSetup = [&](LocalDebugRunner& d, std::string*) -> std::unique_ptr<RunnerSetup> {
        sawCheats = d.Config<Config>()->cheats;
        auto s = std::make_unique<GameSetup>();
        s->started = &started;
        return s;
    };
    fx.engine.Step(1.0 / 30);
    EXPECT_FALSE(debug.HasStarted());  // disabled: nothing starts
    EXPECT_EQ(DefaultRunner::Default(), nullptr);

    ASSERT_NE(debug.Config<Config>(), nullptr);
    EXPECT_EQ(debug.Config<int>(), nullptr);  // another type: none
    debug.Config<Config>()->cheats = true;   // editable until the start
    debug.SetEnabled(true);
    fx.engine.Step(1.0 / 30);
    EXPECT_TRUE(debug.HasStarted());
    EXPECT_TRUE(sawCheats);
    EXPECT_EQ(started, 1);
    ASSERT_NE(DefaultRunner::Default(), nullptr);
    // The object had no DefaultRunner of its own; the start added one to it.
    EXPECT_EQ(DefaultRunner::Default(), object.GetComponent<DefaultRunner>());

    // Enabling again must not make a second match, so the count stays at 1.
    debug.SetEnabled(false);
    debug.SetEnabled(true);
    fx.engine.Step(1.0 / 30);
    EXPECT_EQ(started, 1);  // once
}

TEST(LocalDebugRunner, ASetUpThatCannotBeMadeStartsNothing) {
    RunnerFixture fx;
    auto& debug = engine::GameObject::Create("Hub").AddComponent<LocalDebugRunner>();
    std::string error;
    // Refused before the match counts as started, so the second call below is not turned away as a
    // repeat and gets as far as CreateSetup.
    EXPECT_FALSE(debug.StartLocalMatch(&error));  // no CreateSetup
    EXPECT_NE(error.find("no set-up"), std::string::npos);
    debug.CreateSetup = [](LocalDebugRunner&, std::string* why) -> std::unique_ptr<RunnerSetup> {
        *why = "no map";
        return nullptr;
    };
    EXPECT_FALSE(debug.StartLocalMatch(&error));
    // The reason CreateSetup writes is appended to the message the caller gets.
    EXPECT_NE(error.find("no map"), std::string::npos);
    // Both calls did add a DefaultRunner to the object, but it was never started and so is not the
    // default.
    EXPECT_EQ(DefaultRunner::Default(), nullptr);
}
