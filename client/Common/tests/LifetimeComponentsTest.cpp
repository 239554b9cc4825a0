/*
 * Tests of the components that end, disable or move an object over time. The fixture registers
 * three prefabs, and the tests fetch them from the pool or build plain objects, then step the
 * engine in fixed frames and look at the object just before and just after its limit. A pooled
 * object is expected to go inactive and stay alive, while a plain one is expected to be destroyed.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/Common/LifetimeComponents.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace {

// The limits used below (0.25, 0.33, 0.35) fall between two multiples of this step, so rounding in
// the summed time cannot move an end to another frame.
constexpr double kDt = 0.1;

class LifetimeComponentsTest : public ::testing::Test {
protected:
    LifetimeComponentsTest() {
        eng.GetResources().RegisterPrefab("Prefabs/Test/Timed", [](engine::GameObject& root) {
            root.AddComponent<AutoDestroyWithLifetime>().Lifetime = 0.35f;
        });
        eng.GetResources().RegisterPrefab("Prefabs/Test/Emitting", [](engine::GameObject& root) {
            root.CreateChild("Sparks").AddComponent<engine::ParticleSystem>();
            root.AddComponent<AutoDestroyWithEmission>().ExtendTime = 0.25f;
        });
        eng.GetResources().RegisterPrefab("Prefabs/Test/Follower", [](engine::GameObject& root) {
            root.AddComponent<FollowTarget>();
        });
        eng.Step(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) eng.Step(kDt);
    }
    engine::Engine eng;
};

// The second round proves that the elapsed time starts from zero again: carried over, it would end
// the object before the third frame.
TEST_F(LifetimeComponentsTest, APooledLifetimeRunsAFullLifetimeOnEachFetch) {
    for (int use = 0; use < 2; ++use) {
        engine::GameObject* fx = InstancePool::Fetch("Prefabs/Test/Timed", InstancePool::Category::Ingame);
        ASSERT_NE(fx, nullptr);
        Frames(3);  // 0.3 s of 0.35
        EXPECT_TRUE(fx->ActiveInHierarchy()) << use;
        Frames(1);
        EXPECT_FALSE(fx->ActiveInHierarchy()) << use;  // back in its pool, not destroyed
        EXPECT_TRUE(fx->IsAlive()) << use;
    }
}

TEST_F(LifetimeComponentsTest, ACancellingCallbackIsAskedEveryFrameAndClearedOnReturn) {
    engine::GameObject* fx = InstancePool::Fetch("Prefabs/Test/Timed", InstancePool::Category::Ingame);
    auto* timed = fx->GetComponent<AutoDestroyWithLifetime>();
    int asked = 0;
    bool keep = true;
    // Setting cancel keeps the object for this frame, and the question comes again in the next
    // one.
    timed->OnPreDestroy = [&](bool& cancel) {
        ++asked;
        cancel = keep;
    };
    Frames(6);
    EXPECT_TRUE(fx->ActiveInHierarchy());
    EXPECT_EQ(asked, 3);  // 0.4, 0.5 and 0.6 s
    keep = false;
    Frames(1);
    EXPECT_FALSE(fx->ActiveInHierarchy());
    // The callback goes with the return to the pool, so the next user of the instance does not
    // inherit one that refers to this test's locals.
    EXPECT_FALSE(static_cast<bool>(timed->OnPreDestroy));
}

TEST_F(LifetimeComponentsTest, LifetimesEndByTheirOwnClock) {
    struct Case {
        std::string name;
        bool ignoreTimescale;
        double timeScale;
        // At half speed a scaled frame adds 0.05 s: six frames give 0.30, below 0.33, and the
        // seventh gives 0.35. Unscaled, three frames give 0.3 and the fourth 0.4.
        int framesAlive;  // frames of 0.1 s real time the object stays
    };
    for (const Case& c : {Case{"scaled, normal speed", false, 1.0, 3}, Case{"scaled, half speed", false, 0.5, 6},
                          Case{"unscaled, half speed", true, 0.5, 3}}) {
        eng.SetTimeScale(c.timeScale);
        engine::GameObject& plain = engine::GameObject::Create("Plain");
        // The object is inactive while its fields are set, so the component first becomes active
        // with its final lifetime and clock.
        plain.SetActive(false);
        auto& timed = plain.AddComponent<AutoDestroyWithLifetime>();
        timed.IgnoreTimescale = c.ignoreTimescale;
        timed.Lifetime = 0.33f;
        plain.SetActive(true);
        engine::Ref<engine::GameObject> ref(&plain);
        Frames(c.framesAlive);
        EXPECT_TRUE(ref) << c.name;
        Frames(1);
        EXPECT_FALSE(ref) << c.name;  // not a pool instance: destroyed
    }
    eng.SetTimeScale(1);
}

// The limit of 0.25 s passes in the third frame. After reactivation two frames (0.2 s) must leave
// the object on, which fails if the earlier 0.3 s still counted.
TEST_F(LifetimeComponentsTest, DisableWithLifetimeOnlyDeactivatesAndRestartsOnActivation) {
    engine::GameObject& object = engine::GameObject::Create("Blink");
    object.SetActive(false);
    object.AddComponent<AutoDisableWithLifetime>().Lifetime = 0.25f;
    object.SetActive(true);
    Frames(3);
    EXPECT_FALSE(object.ActiveSelf());
    object.SetActive(true);
    Frames(2);
    EXPECT_TRUE(object.ActiveSelf());
    Frames(1);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(LifetimeComponentsTest, EmissionEndsOnlyAfterStopPlusExtendTime) {
    engine::GameObject* fx = InstancePool::Fetch("Prefabs/Test/Emitting", InstancePool::Category::Ingame);
    auto* emission = fx->GetComponent<AutoDestroyWithEmission>();
    auto* sparks = fx->GetComponentInChildren<engine::ParticleSystem>();
    Frames(100);  // never stopped: never ends
    EXPECT_TRUE(fx->ActiveInHierarchy());
    EXPECT_TRUE(sparks->IsEmitting());
    emission->Stop();
    EXPECT_FALSE(sparks->IsEmitting());
    // Counted from the stop, two frames make 0.2 s, short of the 0.25 s extension, and the third
    // makes 0.3 s.
    Frames(2);
    EXPECT_TRUE(fx->ActiveInHierarchy());
    Frames(1);
    EXPECT_FALSE(fx->ActiveInHierarchy());
    // Fetched again: playing anew.
    engine::GameObject* again = InstancePool::Fetch("Prefabs/Test/Emitting", InstancePool::Category::Ingame);
    // The same instance comes back, which is why the component pointers taken earlier can be used
    // for the checks below.
    EXPECT_EQ(again, fx);
    EXPECT_FALSE(emission->IsStopped());
    EXPECT_TRUE(sparks->IsEmitting());
}

TEST_F(LifetimeComponentsTest, FollowTargetTracksUntilTheTargetGoesThenReturnsToThePool) {
    engine::GameObject& target = engine::GameObject::Create("Target");
    target.GetTransform().SetPosition({3, 0, 4});
    engine::GameObject* follower = InstancePool::Fetch("Prefabs/Test/Follower", InstancePool::Category::Ingame);
    follower->GetComponent<FollowTarget>()->Initialize(&target, {0, 2, 0});
    // Initialize places the follower at once, target plus offset, before a frame has run.
    EXPECT_EQ(follower->GetTransform().Position(), (engine::Vector3{3, 2, 4}));
    target.GetTransform().SetPosition({5, 0, 5});
    Frames(1);
    EXPECT_EQ(follower->GetTransform().Position(), (engine::Vector3{5, 2, 5}));
    engine::Destroy(&target);
    Frames(1);
    EXPECT_FALSE(follower->ActiveInHierarchy());
    EXPECT_TRUE(follower->IsAlive());
}

TEST_F(LifetimeComponentsTest, ChaseTargetStartsBeyondTheStartDistanceAndStopsInsideTheChaseDistance) {
    engine::GameObject& target = engine::GameObject::Create("Owner");
    engine::GameObject& parrot = engine::GameObject::Create("Parrot");
    auto& chase = parrot.AddComponent<ChaseTarget>();
    chase.Initialize(&target.GetTransform());
    // The target stands at the origin, so this position is the starting offset itself.
    EXPECT_EQ(parrot.GetTransform().Position(), (engine::Vector3{1, 4.5f, -1.5f}));

    // 4 units away on the plane: not chasing, stays put.
    parrot.GetTransform().SetPosition({4, 4.5f, 0});
    // Distance is measured without height. With the 4.5 units of height it would be about 6.02
    // here, more than the 6 that start a chase below.
    Frames(5);
    EXPECT_FALSE(chase.IsChasing());
    EXPECT_EQ(parrot.GetTransform().Position(), (engine::Vector3{4, 4.5f, 0}));

    // 6 units: it chases, keeps its height, and stops once closer than 3.
    parrot.GetTransform().SetPosition({6, 4.5f, 0});
    Frames(1);
    EXPECT_TRUE(chase.IsChasing());
    int frames = 1;
    // The frame cap ends the loop if the chase does not stop, and the check after it then fails
    // instead of hanging.
    while (chase.IsChasing() && frames < 300) {
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(chase.IsChasing());
    const engine::Vector3 p = parrot.GetTransform().Position();
    EXPECT_FLOAT_EQ(p.y, 4.5f);
    EXPECT_LT(std::sqrt(p.x * p.x + p.z * p.z), 3.5f);

    engine::Destroy(&target);
    engine::Ref<engine::GameObject> ref(&parrot);
    Frames(2);
    // The parrot did not come from a pool, so losing its target destroys it.
    EXPECT_FALSE(ref);
}

}  // namespace
