/*
 * Exercises managers that are made on their first request and kept under one persistent root,
 * along with scene components that register themselves and the lookup of prefab paths. Small
 * manager classes record in their creation and destruction hooks what they saw, and the tests
 * compare those records with the live objects. The fixture gives each of its tests a new engine
 * and registers two test prefabs. The records held in static fields outlive an engine, so tests
 * that rely on them set them back first. Scenes go into a global registry and are unregistered at
 * the end for the same reason.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/RakmoorsCore/CoroutineUtility.h"
#include "client/RakmoorsCore/PathAttribute.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "client/RakmoorsCore/SuperObject.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

namespace {

using engine::GameObject;

// A manager on an empty object.
class PlainManager final : public SuperObject::Behaviour<PlainManager> {
public:
    // Static, so it counts across engines; the fixture's constructor and the shutdown test set it
    // back to 0 before they rely on it.
    static inline int created = 0;
    // Holds what Instance() returned from inside OnCreate. If the slot were filled later, the
    // nested call could not return this same object.
    PlainManager* selfSeenAtCreate = nullptr;

protected:
    void OnCreate() override {
        ++created;
        selfSeenAtCreate = Instance();
    }
};

// A manager from a prefab with a child; it asks for another manager while it is made.
class PrefabManager final : public SuperObject::Behaviour<PrefabManager> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/Test/PrefabManager";
    PlainManager* plainAtCreate = nullptr;

protected:
    // The nested request runs while this manager's own Instance() call is still in progress, so
    // creation has to cope with being re-entered for another type.
    void OnCreate() override { plainAtCreate = PlainManager::Instance(); }
};

// A manager whose prefab is not registered.
class MissingManager final : public SuperObject::Behaviour<MissingManager> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/Test/Missing";
};

// A manager whose prefab carries no component of its type.
class EmptyPrefabManager final : public SuperObject::Behaviour<EmptyPrefabManager> {
public:
    // The fixture registers this path with a root that has only a child, so the prefab loads and
    // the failure comes from the search for the component.
    static constexpr std::string_view ResourcePath = "Prefabs/Test/Empty";
};

// A manager that asks for another one while it is destroyed.
class AskingOnDestroy final : public SuperObject::Behaviour<AskingOnDestroy> {
public:
    // Three states: -1 means the hook has not run, 0 that it got no manager, 1 that it got one.
    // Starting at -1 keeps "never ran" apart from "was refused".
    static inline int answered = -1;

protected:
    // The question is asked before the base hook runs, so it falls in the middle of this manager's
    // own destruction.
    void OnDestroy() override {
        answered = PlainManager::Instance() != nullptr ? 1 : 0;
        Behaviour::OnDestroy();
    }
};

class Panel final : public SceneBehaviour<Panel> {};

// A scene component that asks for a manager when it is created (with the scene's activation).
class AsksOnCreate final : public engine::Component {
public:
    static inline PlainManager* got = nullptr;

protected:
    void OnCreate() override { got = PlainManager::Instance(); }
};

// Kind::C has no row in the table below and NoTable has no table at all, which gives the lookup
// two different ways to find nothing.
enum class Kind { A, B, C };
enum class NoTable { X };

}  // namespace

// A specialization has to be declared in a namespace that encloses its primary template, so the
// unnamed namespace is closed before it and opened again after it.
template <>
struct EnumPathTable<Kind> {
    static constexpr std::pair<Kind, std::string_view> Entries[] = {{Kind::A, "Prefabs/Kind/A"}, {Kind::B, "Prefabs/Kind/B"}};
};

namespace {

class SuperObjectTest : public clienttest::CoreFixture {
protected:
    // The base fixture, with its engine member, is complete before this body runs, so the prefabs
    // can be registered in that engine here.
    SuperObjectTest() {
        PlainManager::created = 0;
        eng.GetResources().RegisterPrefab(PrefabManager::ResourcePath, [](GameObject& root) {
            root.AddComponent<PrefabManager>();
            root.CreateChild("Part");
        });
        eng.GetResources().RegisterPrefab(EmptyPrefabManager::ResourcePath, [](GameObject& root) { root.CreateChild("Part"); });
    }
    // The objects under the root that carry a component of type T.
    template <typename T>
    int CountUnderRoot() {
        int n = 0;
        // Instance() makes the root if there is none, so this helper is no use for checking that
        // the root is absent. Only direct children are visited; a component deeper down is not
        // counted.
        for (GameObject* child : SuperObject::Instance()->GetGameObject().Children())
            if (child->GetComponent<T>() != nullptr) ++n;
        return n;
    }
};

TEST_F(SuperObjectTest, ExistsNeverCreates) {
    // These checks must come before any call to Instance(), which would make the very objects
    // whose absence is tested.
    EXPECT_FALSE(PlainManager::Exists());
    EXPECT_FALSE(SuperObject::Exists());
    EXPECT_EQ(PlainManager::created, 0);
    EXPECT_EQ(eng.Find("SuperObject(Clone)"), nullptr);
}

TEST_F(SuperObjectTest, InstanceIsMadeOnceUnderThePersistentRoot) {
    PlainManager* first = PlainManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PlainManager::Instance(), first);
    EXPECT_TRUE(PlainManager::Exists());
    EXPECT_EQ(PlainManager::created, 1);
    EXPECT_EQ(CountUnderRoot<PlainManager>(), 1);
    // An empty object with the default name, under the root that survives scene changes.
    EXPECT_EQ(first->GetGameObject().Name(), "GameObject");
    GameObject& root = SuperObject::Instance()->GetGameObject();
    EXPECT_EQ(first->GetGameObject().Parent(), &root);
    EXPECT_EQ(root.Name(), "SuperObject(Clone)");
    EXPECT_TRUE(root.IsPersistent());
    // The slot is filled before the manager's own creation hook runs.
    EXPECT_EQ(first->selfSeenAtCreate, first);
    // No holding object is left behind.
    EXPECT_EQ(eng.Find("SuperObject.Staging"), nullptr);
}

TEST_F(SuperObjectTest, ManagerFromItsPrefabMayAskForOthersWhileMade) {
    PrefabManager* m = PrefabManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetGameObject().Name(), "PrefabManager(Clone)");
    EXPECT_NE(m->GetGameObject().Find("Part"), nullptr);
    EXPECT_TRUE(m->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(m->plainAtCreate, PlainManager::Instance());
    // Needed beside the comparison above, which would also hold if both sides were null.
    EXPECT_NE(m->plainAtCreate, nullptr);
}

TEST_F(SuperObjectTest, BadResourcesYieldNoManager) {
    rk::LogCapture logs(rk::LogLevel::Error);
    EXPECT_EQ(MissingManager::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains("'Prefabs/Test/Missing'"));
    EXPECT_EQ(EmptyPrefabManager::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains("EmptyPrefabManager component"));
    // Both failed requests made the root but left nothing under it; the "Part" child of the empty
    // prefab would show up here if its instance had been kept.
    EXPECT_EQ(SuperObject::Instance()->GetGameObject().ChildCount(), 0u);
}

TEST_F(SuperObjectTest, RootPrefabWithoutItsComponent) {
    // The builder adds nothing, so the root's prefab is found but its object lacks the SuperObject
    // component.
    eng.GetResources().RegisterPrefab(SuperObject::ResourcePath, [](GameObject&) {});
    rk::LogCapture logs(rk::LogLevel::Error);
    EXPECT_EQ(SuperObject::Instance(), nullptr);
    EXPECT_TRUE(logs.Contains("SuperObject component not found!"));
    EXPECT_EQ(PlainManager::Instance(), nullptr);
    // Without a root the manager is not even begun: its creation hook never ran.
    EXPECT_EQ(PlainManager::created, 0);
}

TEST_F(SuperObjectTest, PreventedCreationAndLaterRecreation) {
    PlainManager* live = PlainManager::Instance();
    PrefabManager* doomed = PrefabManager::Instance();
    SuperObject::PreventCreateBehaviours = true;
    // Immediate destruction empties the slot before the next line asks; a deferred one would leave
    // the object alive until the end of a frame.
    eng.DestroyImmediate(&doomed->GetGameObject());
    EXPECT_EQ(PrefabManager::Instance(), nullptr);  // destroyed and not made again
    EXPECT_FALSE(PrefabManager::Exists());
    EXPECT_EQ(PlainManager::Instance(), live);  // a living one is still returned
    EXPECT_EQ(CountUnderRoot<PrefabManager>(), 0);

    SuperObject::PreventCreateBehaviours = false;
    PrefabManager* fresh = PrefabManager::Instance();
    ASSERT_NE(fresh, nullptr);
    // Counted under the root instead of comparing fresh with doomed, since a new object may be
    // given the address of the old one.
    EXPECT_EQ(CountUnderRoot<PrefabManager>(), 1);
}

TEST_F(SuperObjectTest, DeferredDestroyThenRequestMakesANewOne) {
    PlainManager* first = PlainManager::Instance();
    eng.Destroy(&first->GetGameObject());
    eng.Step(0.016);  // destroyed at the end of the frame
    EXPECT_FALSE(PlainManager::Exists());
    PlainManager* second = PlainManager::Instance();
    ASSERT_NE(second, nullptr);
    // The counter proves that a second object was made; the two pointers could be equal if storage
    // was reused.
    EXPECT_EQ(PlainManager::created, 2);
}

// Does not use the fixture, because the engine has to be destroyed inside the test body. The
// registration and the resets that the fixture would do are therefore repeated here.
TEST(SuperObjectShutdownTest, NoManagerIsMadeWhileTheEngineShutsDown) {
    clienttest::RegisterCoreOnce();
    PlainManager::created = 0;
    AskingOnDestroy::answered = -1;
    {
        // The closing brace of this block destroys the engine, and with it the manager whose hook
        // asks for another one.
        engine::Engine eng;
        ASSERT_NE(AskingOnDestroy::Instance(), nullptr);
    }
    // 0 and not -1, so the hook did run during the shutdown and was given null.
    EXPECT_EQ(AskingOnDestroy::answered, 0);
    EXPECT_EQ(PlainManager::created, 0);
    // Without an engine nothing is made either.
    EXPECT_EQ(PlainManager::Instance(), nullptr);
    EXPECT_EQ(SuperObject::Instance(), nullptr);
}

TEST_F(SuperObjectTest, ManagersSurviveSceneChanges) {
    engine::RegisterScene("Test/Next", [](engine::Scene) { GameObject::Create("Thing"); });
    PlainManager* m = PlainManager::Instance();
    eng.Scenes().LoadScene("Test/Next");
    EXPECT_EQ(PlainManager::Instance(), m);
    engine::SceneRegistry::Global().Unregister("Test/Next");
}

// Writes to the caller's vector by reference, so the vector must outlive the routine. It suspends
// three times: 0 is written at the start, 1 and 2 in the first two frames, and the third frame
// only leaves the loop.
engine::Routine Tick(std::vector<int>& out) {
    for (int i = 0; i < 3; ++i) {
        out.push_back(i);
        co_await engine::NextFrame();
    }
}

TEST_F(SuperObjectTest, ARootFirstMadeWhileASceneIsBuiltOrActivatedRunsItsManagersHooks) {
    // No root yet: the first request comes from the scene's builder, or from a scene
    // component's creation while the scene is activated, in a Single load from another scene.
    struct Case {
        const char* scene;
        std::function<void(engine::Scene)> build;
    };
    const std::vector<Case> cases{
        {"Test/AsksWhileBuilt", [](engine::Scene) { AsksOnCreate::got = PlainManager::Instance(); }},
        {"Test/AsksWhenActivated", [](engine::Scene) { GameObject::Create("Asker").AddComponent<AsksOnCreate>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The root is persistent, so the one from the previous case is still there. Exists() is
        // asked first because Instance() alone would make a root just to destroy it.
        if (SuperObject::Exists()) eng.DestroyImmediate(&SuperObject::Instance()->GetGameObject());
        ASSERT_FALSE(SuperObject::Exists());
        PlainManager::created = 0;
        // Cleared because the pointer from the previous case refers to a manager that has just
        // been destroyed.
        AsksOnCreate::got = nullptr;
        engine::RegisterScene("Test/Before", [](engine::Scene) { GameObject::Create("Old"); });
        engine::RegisterScene(c.scene, c.build);
        // Loading this scene first gives the next load a scene to replace, which is the situation
        // under test.
        eng.Scenes().LoadScene("Test/Before");
        eng.Scenes().LoadScene(c.scene);
        ASSERT_NE(AsksOnCreate::got, nullptr);
        // Exactly one run of the creation hook: it was neither skipped nor repeated by the
        // activation of the scene.
        EXPECT_EQ(PlainManager::created, 1);
        EXPECT_TRUE(AsksOnCreate::got->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(AsksOnCreate::got->selfSeenAtCreate, AsksOnCreate::got);
        // The root outlives the scene it was first asked for in.
        eng.Scenes().LoadScene("Test/Before");
        EXPECT_TRUE(SuperObject::Exists());
        // The same object as before the scene change, not one made anew by this request.
        EXPECT_EQ(PlainManager::Instance(), AsksOnCreate::got);
        engine::SceneRegistry::Global().Unregister(c.scene);
        engine::SceneRegistry::Global().Unregister("Test/Before");
    }
}

TEST_F(SuperObjectTest, RoutineHostRunsRoutinesOnItsOwnObject) {
    std::vector<int> ticks;
    engine::RoutineHandle h = RoutineHost::Start(Tick(ticks), "tick");
    EXPECT_TRUE(h.IsRunning());
    Frames(3);
    EXPECT_EQ(ticks, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(h.IsRunning());
    SuperObject::PreventCreateBehaviours = true;
    // Removes the object that carries the routines while creation is prevented, so the next Start
    // has no host and returns a handle that is not running.
    eng.DestroyImmediate(&CoroutineUtility::Instance()->GetGameObject());
    EXPECT_FALSE(RoutineHost::Start(Tick(ticks)).IsRunning());
}

TEST_F(SuperObjectTest, SceneBehaviourRegistersTheLatest) {
    EXPECT_FALSE(Panel::HasInstance());
    Panel& earlier = GameObject::Create("A").AddComponent<Panel>();
    EXPECT_EQ(Panel::Instance(), &earlier);
    Panel& later = GameObject::Create("B").AddComponent<Panel>();
    EXPECT_EQ(Panel::Instance(), &later);
    // Destroying a component that is no longer the registered one must leave the slot alone;
    // clearing it without a comparison would lose the later panel.
    eng.DestroyImmediate(&earlier.GetGameObject());
    EXPECT_EQ(Panel::Instance(), &later);
    eng.DestroyImmediate(&later.GetGameObject());
    EXPECT_FALSE(Panel::HasInstance());
    // A component made on an inactive object registers when it is first activated.
    GameObject& c = GameObject::Create("C");
    // Switched off before the component is added, so that registration waits for the first
    // activation.
    c.SetActive(false);
    Panel& deferred = c.AddComponent<Panel>();
    EXPECT_EQ(Panel::Instance(), nullptr);
    c.SetActive(true);
    EXPECT_EQ(Panel::Instance(), &deferred);
}

TEST(PathAttributeTest, ClassesAndEnumerationConstants) {
    // The cache outlives single tests, so the test measures its growth and not its absolute size.
    const std::size_t before = PathAttribute::CachedCount();
    EXPECT_EQ(PathAttribute::GetPath<PlainManager>(), std::nullopt);
    EXPECT_EQ(PathAttribute::GetPath<PrefabManager>(), "Prefabs/Test/PrefabManager");
    EXPECT_EQ(PathAttribute::GetPath<SuperObject>(), "Prefabs/System/SuperObject");
    EXPECT_EQ(PathAttribute::GetPath(Kind::A), "Prefabs/Kind/A");
    EXPECT_EQ(PathAttribute::GetPath(Kind::B), "Prefabs/Kind/B");
    EXPECT_EQ(PathAttribute::GetPath(Kind::C), std::nullopt);
    EXPECT_EQ(PathAttribute::GetPath(NoTable::X), std::nullopt);
    const std::size_t after = PathAttribute::CachedCount();
    // Seven different keys were asked for: three classes, three constants of Kind and one of
    // NoTable. The growth is smaller when some were already cached by earlier code in the same
    // process, hence "at most".
    EXPECT_LE(after - before, 7u);
    // Answers, "none" included, come from the cache the second time.
    EXPECT_EQ(PathAttribute::GetPath<PlainManager>(), std::nullopt);
    EXPECT_EQ(PathAttribute::GetPath(Kind::C), std::nullopt);
    EXPECT_EQ(PathAttribute::CachedCount(), after);
}

}  // namespace
