/*
 * Drives a whole engine frame by frame and checks which component hooks run, in which order, while
 * objects are created, switched on and off, re-parented, copied and destroyed. Recorder components
 * append lines such as "a:OnStart" to a log shared through the fixture, and Take() hands over the
 * lines gathered since the previous Take(), so a test acts, calls eng.Step(seconds) if it needs a
 * frame, then compares. A Take() whose result is ignored drops setup lines. Callbacks set on a
 * Recorder run inside its hook, which is how the tests destroy or deactivate objects while the
 * engine is still walking them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Camera.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/tests/EngineTestSupport.h"

using engine::GameObject;
using engine::Ref;
using enginetest::Log;
using enginetest::Recorder;

namespace {

class LifecycleTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    // The accumulated time of a test that keeps this value stays far below 100 s, so no
    // OnFixedUpdate line can slip into its expected log.
    LifecycleTest() { eng.SetFixedDeltaTime(100); }  // no fixed steps unless a test asks
};

TEST_F(LifecycleTest, HookOrderOverFramesAndTeardown) {
    GameObject& go = GameObject::Create("A");
    Recorder& a = Add(go, "a");
    a.recordTicks = true;
    EXPECT_EQ(Take(), (Log{"a:OnCreate", "a:OnEnable"}));  // at once on an active object
    eng.SetFixedDeltaTime(0.02);
    // The frame is exactly one fixed step long, so OnFixedUpdate runs once. OnStart was held back
    // until this first frame and comes ahead of it.
    eng.Step(0.02);
    EXPECT_EQ(Take(), (Log{"a:OnStart", "a:OnFixedUpdate", "a:OnUpdate", "a:OnLateUpdate"}));
    eng.Step(0.01);  // no fixed step fits
    EXPECT_EQ(Take(), (Log{"a:OnUpdate", "a:OnLateUpdate"}));
    // Switching a component runs its hooks inside the call, without waiting for a frame, and does
    // not repeat OnCreate.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(Take(), (Log{"a:OnDisable", "a:OnEnable"}));
    // Destroy only marks the object, which is why go can still be read on the next line. The
    // following Step tears it down, and go must not be used after that.
    eng.Destroy(&go);
    EXPECT_TRUE(go.IsAlive());
    eng.Step(0.01);
    EXPECT_EQ(Take(), (Log{"a:OnDisable", "a:OnDestroy"}));  // no update once marked
}

namespace hooks {
// Components that fill in only some of the per-frame hooks; the others are the empty defaults.
class OnlyUpdate : public engine::Component {
public:
    OnlyUpdate(std::shared_ptr<Log> log, std::string label, int order) : log_(std::move(log)), label_(std::move(label)), order_(order) {}
    // Lower values update earlier: -5 runs before 0, and 0 before 5.
    int UpdateOrder() const override { return order_; }
    // Runs after the log line is written, so a test can destroy other objects in the middle of the
    // update pass.
    std::function<void()> onUpdate;

protected:
    void OnUpdate() override {
        log_->push_back(label_ + ":U");
        // Calling an empty std::function throws, so the unset case has to be tested first.
        if (onUpdate) onUpdate();
    }

private:
    std::shared_ptr<Log> log_;
    std::string label_;
    int order_;
};
// Fills in two hooks that run in different passes of a frame, one ahead of the updates and one
// behind them.
class OnlyLateAndFixed : public engine::Component {
public:
    OnlyLateAndFixed(std::shared_ptr<Log> log, std::string label) : log_(std::move(log)), label_(std::move(label)) {}

protected:
    void OnLateUpdate() override { log_->push_back(label_ + ":L"); }
    void OnFixedUpdate() override { log_->push_back(label_ + ":F"); }

private:
    std::shared_ptr<Log> log_;
    std::string label_;
};
// Logs only when it is enabled, so a line of its own in a frame's log would mean that it was
// enabled again.
class NoFrameHooks : public engine::Component {
public:
    explicit NoFrameHooks(std::shared_ptr<Log> log) : log_(std::move(log)) {}

protected:
    void OnEnable() override { log_->push_back("n:Enable"); }

private:
    std::shared_ptr<Log> log_;
};
}  // namespace hooks

// A component whose type leaves a per-frame hook empty is no longer walked for it; the hooks that
// are filled in keep running in update order, then enabling order, through re-enabling, copies
// and components destroyed in the middle of a frame.
TEST_F(LifecycleTest, EmptyPerFrameHooksAreSkippedAndTheRestKeepTheirOrder) {
    using namespace hooks;
    // Frame and fixed step have the same length, so each frame below holds exactly one "l1:F".
    eng.SetFixedDeltaTime(0.02);
    auto& u1 = GameObject::Create("u1").AddComponent<OnlyUpdate>(log, "u1", 0);
    auto& n1 = GameObject::Create("n1").AddComponent<NoFrameHooks>(log);
    auto& l1 = GameObject::Create("l1").AddComponent<OnlyLateAndFixed>(log, "l1");
    auto& u2 = GameObject::Create("u2").AddComponent<OnlyUpdate>(log, "u2", -5);
    GameObject::Create("n2").AddComponent<NoFrameHooks>(log);
    GameObject::Create("u3").AddComponent<OnlyUpdate>(log, "u3", 5);
    Take();
    // The updates are sorted by order value, not by creation: u2 (-5), u1 (0), u3 (5). The two
    // NoFrameHooks components add nothing.
    const Log frame{"l1:F", "u2:U", "u1:U", "u3:U", "l1:L"};
    // The same frame is repeated because leaving out the empty hooks must not change what later
    // frames log.
    for (int i = 0; i < 3; ++i) {
        eng.Step(0.02);
        EXPECT_EQ(Take(), frame) << "frame " << i;
    }

    // Re-enabled components, a skipped one too, come back in their place.
    n1.SetEnabled(false);
    n1.SetEnabled(true);
    l1.SetEnabled(false);
    l1.SetEnabled(true);
    // u4 has the same order value as u1 and is enabled before u1 is switched back on, so u1 now
    // queues behind it: u4, then u1.
    auto& u4 = GameObject::Create("u4").AddComponent<OnlyUpdate>(log, "u4", 0);
    u1.SetEnabled(false);
    u1.SetEnabled(true);
    Take();
    eng.Step(0.02);
    EXPECT_EQ(Take(), (Log{"l1:F", "u2:U", "u4:U", "u1:U", "u3:U", "l1:L"}));

    // A copy of a component found empty, and one destroyed by a hook in the middle of a frame.
    GameObject& copy = eng.Instantiate(n1.GetGameObject());
    EXPECT_EQ(Take(), (Log{"n:Enable"}));
    // u2 has the lowest order and updates first, so both objects are gone before the pass gets to
    // them. That is why "u4:U" is missing from this very frame.
    u2.onUpdate = [&] {
        eng.DestroyImmediate(&copy);
        eng.DestroyImmediate(&u4.GetGameObject());
    };
    eng.Step(0.02);
    EXPECT_EQ(Take(), (Log{"l1:F", "u2:U", "u1:U", "u3:U", "l1:L"}));
    // The callback refers to objects that no longer exist, so it has to go before another frame
    // runs.
    u2.onUpdate = nullptr;
    eng.Step(0.02);
    EXPECT_EQ(Take(), frame);
}

TEST_F(LifecycleTest, FixedStepsPerFrameAreCappedAndTheRestDropped) {
    eng.SetFixedDeltaTime(0.02);
    Recorder& a = Add(GameObject::Create("A"), "a");
    // This only keeps tick lines out of the log; the fixedUpdates counter still advances.
    a.recordTicks = false;
    eng.Step(0.07);  // three steps fit; 0.01 s carries over
    EXPECT_EQ(a.fixedUpdates, 3);
    // The 0.01 s carried over and the new 0.01 s make one more step: 3 + 1 = 4.
    eng.Step(0.01);
    EXPECT_EQ(a.fixedUpdates, 4);
    // A frame of a day (a device that slept; a test that jumps) runs 50 steps and drops the rest
    // without walking through them.
    eng.Step(86400.0);
    // The cap adds 50 to the 4 steps so far.
    EXPECT_EQ(a.fixedUpdates, 54);
    // Only one step runs here. Had the rest of the long frame been kept, this frame would reach
    // the cap again and the count would jump by 50.
    eng.Step(0.02);
    EXPECT_EQ(a.fixedUpdates, 55);
}

TEST_F(LifecycleTest, LateUpdateRunsAfterEveryUpdateOfTheFrame) {
    GameObject& go = GameObject::Create();
    Add(go, "a");
    Add(GameObject::Create(), "b");
    // The first frame also logs the OnStart lines; it is stepped and dropped so that the next one
    // shows updates alone.
    eng.Step(0.01);
    Take();
    eng.Step(0.01);
    EXPECT_EQ(Take(), (Log{"a:OnUpdate", "b:OnUpdate", "a:OnLateUpdate", "b:OnLateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersCreationUntilFirstActivation) {
    GameObject& parent = GameObject::Create("P");
    // The parent must be off before the components are added, because on an active object OnCreate
    // and OnEnable run during the add.
    parent.SetActive(false);
    GameObject& child = parent.CreateChild("C");
    Recorder& p = Add(parent, "p");
    Recorder& c = Add(child, "c");
    // Before creation this only changes the flag; no OnDisable is due for a component that was
    // never enabled.
    c.SetEnabled(false);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(p.IsCreated());
    eng.Step(0.01);
    EXPECT_TRUE(Take().empty());

    // Activation walks down the tree and makes up for the deferred creation: p is created and
    // enabled, then c is created but stays disabled.
    parent.SetActive(true);
    // OnCreate even for the disabled component; OnEnable only for the enabled one; parents first.
    EXPECT_EQ(Take(), (Log{"p:OnCreate", "p:OnEnable", "c:OnCreate"}));
    // c appears in neither direction, since a disabled component has nothing to switch when its
    // object's activity changes.
    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Log{"p:OnDisable", "p:OnEnable"}));  // creation runs once
}

TEST_F(LifecycleTest, InactiveCopyDefersCreationUntilActivated) {
    GameObject& tpl = eng.CreateTemplate("Widget");
    Add(tpl, "w");
    // The off flag is part of what gets copied, so the instance below starts inactive and its
    // creation is deferred as well.
    tpl.SetActive(false);
    EXPECT_TRUE(Take().empty());  // templates never run hooks

    GameObject& copy = eng.Instantiate(tpl);
    EXPECT_EQ(copy.Name(), "Widget(Clone)");
    EXPECT_FALSE(copy.ActiveSelf());
    EXPECT_TRUE(Take().empty());
    copy.SetActive(true);
    EXPECT_EQ(Take(), (Log{"w:OnCreate", "w:OnEnable"}));
    // Activation ran OnCreate and OnEnable at once, but OnStart still waits for the first frame.
    eng.Step(0.01);
    EXPECT_EQ(Take(), (Log{"w:OnStart", "w:OnUpdate", "w:OnLateUpdate"}));
}

TEST_F(LifecycleTest, ActiveInHierarchyPropagates) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = a.CreateChild("B");
    GameObject& c = b.CreateChild("C");
    Add(a, "a");
    Add(b, "b");
    Add(c, "c");
    Take();
    // Only b's own flag changes. c keeps ActiveSelf() true and is inactive merely because an
    // ancestor is off, yet its component is disabled too, after the parent's.
    b.SetActive(false);
    EXPECT_TRUE(a.ActiveInHierarchy());
    EXPECT_FALSE(b.ActiveInHierarchy());
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_EQ(Take(), (Log{"b:OnDisable", "c:OnDisable"}));
    a.SetActive(false);
    EXPECT_EQ(Take(), (Log{"a:OnDisable"}));  // b's subtree already inactive
    // b's flag is on again, but a is still off, so nothing becomes active and no hook runs.
    b.SetActive(true);
    EXPECT_FALSE(c.ActiveInHierarchy());
    EXPECT_TRUE(Take().empty());
    // Now every flag from a down to c is on, so one call enables the whole chain, parents first.
    a.SetActive(true);
    EXPECT_EQ(Take(), (Log{"a:OnEnable", "b:OnEnable", "c:OnEnable"}));

    // Re-parenting under an inactive object deactivates; back under an active one re-activates.
    GameObject& off = GameObject::Create("Off");
    off.SetActive(false);
    c.SetParent(&off);
    EXPECT_FALSE(c.ActiveInHierarchy());
    // A null parent makes c a root object. With no inactive ancestor left and its own flag on, it
    // becomes active again.
    c.SetParent(nullptr);
    EXPECT_TRUE(c.ActiveInHierarchy());
    EXPECT_EQ(Take(), (Log{"c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, HookThatDeactivatesDuringActivationStopsThePropagation) {
    GameObject& a = GameObject::Create("A");
    a.SetActive(false);
    GameObject& b = a.CreateChild("B");
    Recorder& ra = Add(a, "a");
    Add(b, "b");
    // This runs while SetActive(true) is still working through the tree. The nested call disables
    // a at once, and the outer walk must then stop: b gets neither OnCreate nor OnEnable.
    ra.onEnable = [&](Recorder&) { a.SetActive(false); };
    a.SetActive(true);
    EXPECT_EQ(Take(), (Log{"a:OnCreate", "a:OnEnable", "a:OnDisable"}));
    EXPECT_FALSE(b.ActiveInHierarchy());
}

TEST_F(LifecycleTest, StartRunsBeforeFirstUpdateAlsoForComponentsAddedDuringUpdate) {
    GameObject& go = GameObject::Create();
    Recorder& a = Add(go, "a");
    Recorder* added = nullptr;
    Take();
    a.onUpdate = [&](Recorder&) {
        // The check on added limits this to one new component; without it every update would add
        // another.
        if (!added) added = &Add(go, "late");
    };
    // The newcomer is created and enabled in the middle of the update pass but takes no further
    // part in this frame, not even in its late updates.
    eng.Step(0.01);
    EXPECT_EQ(Take(), (Log{"a:OnStart", "a:OnUpdate", "late:OnCreate", "late:OnEnable", "a:OnLateUpdate"}));
    // The pending start runs ahead of all updates, even a's, although a was added first.
    eng.Step(0.01);
    EXPECT_EQ(Take(), (Log{"late:OnStart", "a:OnUpdate", "late:OnUpdate", "a:OnLateUpdate", "late:OnLateUpdate"}));
}

// The start lists are kept and swapped pass by pass: a component enabled by another's OnStart
// starts in the same pass, round after round (one enabled by an update: the test above).
TEST_F(LifecycleTest, StartsEnabledByStartsRunInTheSamePassFrameAfterFrame) {
    GameObject& go = GameObject::Create();
    Take();
    for (int round = 0; round < 3; ++round) {
        const std::string n = std::to_string(round);
        Recorder& first = Add(go, "first" + n);
        // n is captured by value because the callbacks are stored in components that outlive this
        // round's string.
        first.onStart = [&go, this, n](Recorder&) {
            Recorder& second = Add(go, "second" + n);
            second.onStart = [&go, this, n](Recorder&) { Add(go, "third" + n); };
        };
        eng.Step(0.01);
        Log seen;
        // Components of earlier rounds stay on the object and keep updating. The filter keeps this
        // round's lines, for example those containing "1:On", and drops the per-frame ones.
        for (const std::string& line : Take())
            if (line.find(n + ":On") != std::string::npos && line.find("Update") == std::string::npos)
                seen.push_back(line);
        EXPECT_EQ(seen, (Log{"first" + n + ":OnCreate", "first" + n + ":OnEnable", "first" + n + ":OnStart",
                             "second" + n + ":OnCreate", "second" + n + ":OnEnable", "second" + n + ":OnStart",
                             "third" + n + ":OnCreate", "third" + n + ":OnEnable", "third" + n + ":OnStart"}))
            << "round " << round;
    }
}

TEST_F(LifecycleTest, DeferredAndImmediateDestruction) {
    GameObject& a = GameObject::Create("A");
    GameObject& child = a.CreateChild("Child");
    Add(a, "a").recordTicks = false;
    Add(child, "child").recordTicks = false;
    // These handles watch the objects without keeping them alive: they read false once their
    // object is gone.
    Ref<GameObject> ra(&a), rc(&child);
    eng.Step(0.01);
    Take();

    eng.Destroy(&a);
    eng.Destroy(&a);  // twice: no effect
    EXPECT_TRUE(ra);
    EXPECT_TRUE(a.IsPendingDestroy());
    eng.Step(0.01);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
    // Disable parents first, destroy children first.
    EXPECT_EQ(Take(), (Log{"a:OnDisable", "child:OnDisable", "child:OnDestroy", "a:OnDestroy"}));
    // Using the handle of a destroyed object throws instead of reaching into freed memory.
    EXPECT_THROW((void)ra->Name(), std::logic_error);

    GameObject& b = GameObject::Create("B");
    Add(b, "b");
    Ref<GameObject> rb(&b);
    Take();
    // No Step is needed here: both hooks have run and the handle reads gone by the time the call
    // returns.
    eng.DestroyImmediate(&b);
    EXPECT_FALSE(rb);
    EXPECT_EQ(Take(), (Log{"b:OnDisable", "b:OnDestroy"}));
    eng.DestroyImmediate(rb.Get());  // null: ignored
}

TEST_F(LifecycleTest, BeingDestroyedHoldsFromTheFirstHookUntilTheObjectIsGone) {
    // Both ways of destroying must show the same states to the hooks; only the moment of teardown
    // differs.
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        GameObject& a = GameObject::Create("A");
        GameObject& child = a.CreateChild("Child");
        Recorder& ra = Add(a, "a");
        Recorder& rc = Add(child, "child");
        ra.recordTicks = rc.recordTicks = false;
        std::vector<std::string> seen;
        // Looks at the child as well as at the hook's own object, so that a's OnDisable shows
        // whether the whole tree was already flagged before the first hook ran.
        auto look = [&](Recorder& r) {
            seen.push_back(r.Label() + (r.GetGameObject().IsBeingDestroyed() ? ":being" : ":not") +
                           (child.IsBeingDestroyed() ? "/child being" : "/child not"));
        };
        // These are the first and third of the four teardown hooks, disables running from parent
        // to child and destroys from child to parent.
        ra.onDisable = rc.onDestroy = look;
        eng.Step(0.01);
        Take();
        EXPECT_FALSE(a.IsBeingDestroyed());
        Ref<GameObject> ref(&a);
        if (immediate) {
            eng.DestroyImmediate(&a);
        } else {
            eng.Destroy(&a);
            EXPECT_FALSE(a.IsBeingDestroyed());  // only marked until the end of the frame
            eng.Step(0.01);
        }
        EXPECT_EQ(seen, (std::vector<std::string>{"a:being/child being", "child:being/child being"}));
        EXPECT_FALSE(ref);
        Take();
    }
}

TEST_F(LifecycleTest, DestroyingSelfInsideOwnHooksIsSafe) {
    GameObject& a = GameObject::Create("A");
    Recorder& ra = Add(a, "a");
    Ref<GameObject> handle(&a);
    // The object destroys itself while its own OnUpdate is on the stack. The teardown hooks run
    // nested in that call, and OnLateUpdate no longer follows in this frame.
    ra.onUpdate = [&](Recorder& self) {
        self.GetEngine().DestroyImmediate(&self.GetGameObject());
        // Still inside the hook: the memory is alive, the handle reads gone.
        self.updates += 100;
        EXPECT_FALSE(handle);
    };
    Take();
    eng.Step(0.01);
    EXPECT_FALSE(handle);
    EXPECT_EQ(Take(), (Log{"a:OnStart", "a:OnUpdate", "a:OnDisable", "a:OnDestroy"}));

    // Destroy again from its own OnDestroy: ignored.
    GameObject& b = GameObject::Create("B");
    Recorder& rb = Add(b, "b");
    // By now the teardown of b is under way, so neither call may start it again or queue it for
    // later.
    rb.onDestroy = [&](Recorder& self) {
        self.GetEngine().DestroyImmediate(&self.GetGameObject());
        self.GetEngine().Destroy(&self.GetGameObject());
    };
    eng.DestroyImmediate(&b);
    // A Destroy wrongly queued by the callback would show up in this frame as a second OnDisable
    // or OnDestroy.
    eng.Step(0.01);
    EXPECT_EQ(Take(), (Log{"b:OnCreate", "b:OnEnable", "b:OnDisable", "b:OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyingSiblingsWhileTheParentIteratesItsChildren) {
    GameObject& parent = GameObject::Create("P");
    std::vector<Ref<GameObject>> kids;
    for (int i = 0; i < 4; ++i) {
        GameObject& k = parent.CreateChild("K" + std::to_string(i));
        Add(k, "k" + std::to_string(i));
        kids.emplace_back(&k);
    }
    // k0, on deactivation, destroys k1 and k3 at once while the parent walks its children.
    auto& r0 = *kids[0]->GetComponent<Recorder>();
    // k1 is the next child in the walk and k3 a later one. Removing them changes the list being
    // walked, and k2 must still be visited exactly once.
    r0.onDisable = [&](Recorder&) {
        eng.DestroyImmediate(kids[1].Get());
        eng.DestroyImmediate(kids[3].Get());
    };
    Take();
    parent.SetActive(false);
    // The lines of k1 and k3 are nested in k0's OnDisable, before the walk goes on to k2. The
    // destroyed children are disabled first, then destroyed.
    EXPECT_EQ(Take(), (Log{"k0:OnDisable", "k1:OnDisable", "k1:OnDestroy", "k3:OnDisable", "k3:OnDestroy", "k2:OnDisable"}));
    EXPECT_EQ(parent.ChildCount(), 2u);
    EXPECT_FALSE(kids[1]);
    EXPECT_TRUE(kids[2]);
}

TEST_F(LifecycleTest, DestroyAfterADelayOfGameTime) {
    GameObject& fx = GameObject::Create("Effect");
    Ref<GameObject> r(&fx);
    // The delay counts stepped time: two frames reach 0.2 s and leave the object alone, the third
    // reaches 0.3 s and destroys it.
    eng.Destroy(&fx, 0.3);
    eng.Step(0.1);
    eng.Step(0.1);
    EXPECT_TRUE(r);
    eng.Step(0.1);
    EXPECT_FALSE(r);
    // Already gone before its time: nothing happens.
    GameObject& other = GameObject::Create("Other");
    eng.Destroy(&other, 1.0);
    eng.DestroyImmediate(&other);
    // Twelve frames make 1.2 s, which passes the 1.0 s at which the delayed destruction falls due.
    for (int i = 0; i < 12; ++i) eng.Step(0.1);
    // Each object has a transform, so finding none means that no active object is left.
    EXPECT_EQ(eng.FindObjectsOfType<engine::Transform>().size(), 0u);
}

TEST_F(LifecycleTest, ComponentsAddGetRemove) {
    struct Other : engine::Component {};
    GameObject& a = GameObject::Create("A");
    GameObject& b = a.CreateChild("B");
    GameObject& c = b.CreateChild("C");
    Recorder& rc = Add(c, "c");
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), &rc);
    // The search upwards starts at the object itself, so c finds its own component.
    EXPECT_EQ(c.GetComponentInParent<Recorder>(), &rc);
    EXPECT_EQ(c.GetComponentInParent<engine::Transform>(), &c.GetTransform());
    b.SetActive(false);
    // With b off, the search skips its subtree unless the argument asks for inactive objects. The
    // transform counts below follow the same rule: a, b and c make 3 with them, a alone makes 1.
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Recorder>(true), &rc);
    EXPECT_EQ(a.GetComponentsInChildren<engine::Transform>(true).size(), 3u);
    EXPECT_EQ(a.GetComponentsInChildren<engine::Transform>(false).size(), 1u);
    b.SetActive(true);

    Other& o1 = a.GetOrAddComponent<Other>();
    EXPECT_EQ(&a.GetOrAddComponent<Other>(), &o1);
    Ref<Other> ro(&o1);
    // This destroys a single component; the object a lives on.
    eng.Destroy(&o1);
    EXPECT_EQ(a.GetComponent<Other>(), &o1);  // until the end of the frame
    eng.Step(0.01);
    EXPECT_FALSE(ro);
    EXPECT_EQ(a.GetComponent<Other>(), nullptr);

    rk::LogCapture capture;
    // An object cannot be left without its transform, so the request is refused with a log
    // message.
    eng.Destroy(&a.GetTransform());
    EXPECT_TRUE(capture.Contains("Transform cannot be destroyed"));
}

// A component's transform and engine are its object's: also once the object became a rect (the
// components added before it see the new transform), in a copy, on a template, and for an object
// of a second engine.
TEST_F(LifecycleTest, AComponentReachesItsObjectsTransformAndEngine) {
    struct Other : engine::Component {};
    GameObject& go = GameObject::Create("A");
    Other& before = go.AddComponent<Other>();
    // Replaces the object's transform while a component is already attached. A component that held
    // on to the old one would fail the address checks below.
    engine::RectTransform& rect = go.MakeRect();
    Other& after = go.AddComponent<Other>();
    GameObject& tmpl = eng.CreateTemplate("T");
    tmpl.MakeRect();
    Other& onTemplate = tmpl.AddComponent<Other>();
    GameObject& copy = eng.Instantiate(go);
    engine::Engine second;
    GameObject& elsewhere = second.CreateObject("B");
    Other& inSecond = elsewhere.AddComponent<Other>();
    const std::vector<std::pair<engine::Component*, GameObject*>> cases = {
        {&before, &go},
        {&after, &go},
        {&rect, &go},
        {&onTemplate, &tmpl},
        {copy.GetComponent<Other>(), &copy},
        {copy.GetComponents<Other>().back(), &copy},
        {&copy.GetTransform(), &copy},
        {&inSecond, &elsewhere},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto [component, object] = cases[i];
        EXPECT_EQ(&component->GetTransform(), &object->GetTransform());
        EXPECT_EQ(&component->GetEngine(), &object->GetEngine());
    }
    EXPECT_EQ(&inSecond.GetEngine(), &second);
    EXPECT_EQ(&before.GetEngine(), &eng);
    EXPECT_NE(copy.GetRectTransform(), nullptr);
}

TEST_F(LifecycleTest, HierarchySiblingsLayersTagsAndFind) {
    GameObject& root = GameObject::Create("Root");
    GameObject& x = root.CreateChild("X");
    GameObject& y = root.CreateChild("Y");
    GameObject& z = root.CreateChild("Z");
    y.CreateChild("Leaf");
    // Indices start at 0 and follow creation: X, Y, Z.
    EXPECT_EQ(z.GetSiblingIndex(), 2);
    // The order becomes Z, X, Y.
    z.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &z);
    // An index past the end is clamped to the last place, giving Z, Y, X, so x sits at index 2.
    x.SetSiblingIndex(99);
    EXPECT_EQ(root.GetChild(2), &x);
    EXPECT_NE(root.Find("Y/Leaf"), nullptr);
    EXPECT_EQ(root.Find("Y/Nope"), nullptr);
    // A parent from the object's own subtree would close a loop in the hierarchy; the object
    // itself is refused for the same reason.
    EXPECT_THROW(root.SetParent(&y), std::invalid_argument);
    EXPECT_THROW(root.SetParent(&root), std::invalid_argument);

    EXPECT_THROW(x.SetLayer(32), std::out_of_range);
    engine::Layers::Register(5, "UI");
    x.SetLayer(engine::Layers::NameToLayer("UI"));
    EXPECT_EQ(x.Layer(), 5);
    EXPECT_EQ(engine::Layers::LayerToName(0), "Default");
    EXPECT_EQ(x.Tag(), "Untagged");
    y.SetTag("MainCamera");
    EXPECT_EQ(eng.FindWithTag("MainCamera"), &y);
    // The engine searches by bare name and also finds nested objects, while root.Find follows a
    // path from its own children.
    EXPECT_EQ(eng.Find("Leaf"), root.Find("Y/Leaf"));
    y.SetActive(false);
    EXPECT_EQ(eng.FindWithTag("MainCamera"), nullptr);  // active objects only
}

TEST_F(LifecycleTest, FailingHookIsLoggedAndTheFrameGoesOn) {
    rk::LogCapture capture;
    GameObject& go = GameObject::Create("Bad");
    Recorder& bad = Add(go, "bad");
    Recorder& good = Add(GameObject::Create("Good"), "good");
    // Throws in every frame. Bad was created first, so the exception comes before Good's turn, and
    // Good must still count one update per frame.
    bad.onUpdate = [](Recorder&) { throw std::runtime_error("exploded"); };
    eng.Step(0.01);
    eng.Step(0.01);
    EXPECT_EQ(good.updates, 2);
    EXPECT_TRUE(capture.Contains("OnUpdate"));
    EXPECT_TRUE(capture.Contains("exploded"));
}

TEST_F(LifecycleTest, InstantiateCopiesTheTreeAndRemapsReferences) {
    struct Link : engine::Component {
        Ref<GameObject> target;
        int value = 0;
        // The copied component starts with the original's reference. Remap turns a reference into
        // the source tree into the matching object of the copy.
        void OnCloned(const engine::CloneMap& map) override { target = map.Remap(target); }
    };
    GameObject& src = GameObject::Create("Src");
    GameObject& inner = src.CreateChild("Inner");
    inner.SetActive(false);
    auto& link = src.AddComponent<Link>();
    link.target = &inner;
    link.value = 7;
    src.GetTransform().SetLocalPosition({1, 2, 3});
    src.SetLayer(3);
    src.SetTag("T");

    GameObject& parent = GameObject::Create("Parent");
    GameObject& copy = eng.Instantiate(src, &parent);
    EXPECT_EQ(copy.Name(), "Src(Clone)");
    EXPECT_EQ(copy.Parent(), &parent);
    ASSERT_EQ(copy.ChildCount(), 1u);
    EXPECT_EQ(copy.GetChild(0)->Name(), "Inner");  // only the root gets the suffix
    EXPECT_FALSE(copy.GetChild(0)->ActiveSelf());
    auto* copiedLink = copy.GetComponent<Link>();
    ASSERT_NE(copiedLink, nullptr);
    EXPECT_EQ(copiedLink->value, 7);
    // Without the remap this would still be the Inner of the source.
    EXPECT_EQ(copiedLink->target.Get(), copy.GetChild(0));
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(copy.Layer(), 3);
    EXPECT_EQ(copy.Tag(), "T");
}

TEST_F(LifecycleTest, AComponentHeldThroughAnInterfaceIsRemappedToTheCopys) {
    struct Shape {
        virtual ~Shape() = default;
        virtual int Sides() const = 0;
    };
    // Shape is a second base beside Component, so a Shape pointer may hold a different address
    // than the component pointer to the same object. The remap has to cope with that.
    struct Square final : engine::Component, Shape {
        int Sides() const override { return 4; }
    };
    struct Holder : engine::Component {
        Shape* inside = nullptr;   // a component of the copied tree
        Shape* outside = nullptr;  // a component elsewhere
        void OnCloned(const engine::CloneMap& map) override {
            inside = map.Remap(inside);
            outside = map.Remap(outside);
        }
    };
    GameObject& src = GameObject::Create("Src");
    auto& square = src.CreateChild("Square").AddComponent<Square>();
    auto& elsewhere = GameObject::Create("Elsewhere").AddComponent<Square>();
    auto& holder = src.AddComponent<Holder>();
    holder.inside = &square;
    holder.outside = &elsewhere;
    GameObject& copy = eng.Instantiate(src);
    auto* copied = copy.GetComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->inside, static_cast<Shape*>(copy.GetChild(0)->GetComponent<Square>()));
    EXPECT_NE(copied->inside, static_cast<Shape*>(&square));
    // This square is not part of the copied tree, so Remap hands the pointer back unchanged.
    EXPECT_EQ(copied->outside, static_cast<Shape*>(&elsewhere));
}

TEST_F(LifecycleTest, ApplicationPauseAndQuitReachActiveComponents) {
    Add(GameObject::Create("A"), "a");
    GameObject& off = GameObject::Create("Off");
    Add(off, "off");
    off.SetActive(false);
    Take();
    eng.SetApplicationPause(true);
    // Repeating the current state sends nothing, so the log holds one Pause. The second Quit below
    // is ignored in the same way.
    eng.SetApplicationPause(true);
    eng.SetApplicationPause(false);
    int quitEvents = 0;
    eng.quitting.Subscribe([&] { ++quitEvents; });
    eng.Quit();
    eng.Quit();
    EXPECT_EQ(Take(), (Log{"a:Pause", "a:Resume", "a:Quit"}));
    EXPECT_EQ(quitEvents, 1);
    EXPECT_TRUE(eng.QuitRequested());
}

// An engine that a static object owns ends at exit, after the thread's own objects have ended:
// its last disables still find the registries of their components' types.
TEST(LifecycleDeathTest, AnEngineOwnedByAStaticEndsCleanlyAtExit) {
    // The statement runs in a child process, since it ends the process. std::exit destroys the
    // calling thread's thread_local objects before the statics, so the engine goes last, with both
    // components still enabled; a crash there would spoil exit code 0.
    EXPECT_EXIT(
        {
            static engine::Engine owned;
            GameObject::Create("Camera").AddComponent<engine::Camera>();
            GameObject::Create("Sound").AddComponent<engine::AudioSource>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
