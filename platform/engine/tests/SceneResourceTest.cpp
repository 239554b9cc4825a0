/*
 * Runs scene loading and resource lookup against an engine supplied by the shared fixture. Scenes
 * and prefabs are registered as builder callbacks under a name, and loading that name runs the
 * callback to create objects. Recorder components write their lifecycle calls to a shared log,
 * which Take() returns and empties, so the order of hooks can be compared exactly. The global
 * registries outlive a single test, so whatever is registered there is unregistered again. The
 * resource tests follow a path from its normalised form to the cache, then to a prefab builder or
 * the provider.
 */
#include <gtest/gtest.h>

#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/tests/EngineTestSupport.h"

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Scene;
using enginetest::Log;
using enginetest::Recorder;

namespace {

class SceneTest : public ::testing::Test, public enginetest::EngineFixture {
protected:
    SceneTest() {
        eng.SetFixedDeltaTime(100);
        // A local copy lets the lambdas capture the log handle by value instead of this, because
        // the global registry stores them.
        auto l = log;
        auto reg = [l](const std::string& scene, const std::string& object, int fps) {
            engine::SceneRegistry::Global().Register(
                scene, {[l, object](Scene) {
                            auto& go = GameObject::Create(object);
                            auto& r = go.AddComponent<Recorder>(l, object);
                            // Without ticks the log holds only lifecycle entries, which the exact
                            // comparisons depend on.
                            r.recordTicks = false;
                            // Creation hooks see the whole scene: the sibling exists already.
                            r.onCreate = [l](Recorder& self) {
                                // The sibling is created after this component is added, so a count
                                // of 2 is possible only if OnCreate waits until the builder has
                                // returned.
                                if (self.GetGameObject().GetScene().RootCount() == 2) l->push_back("sees sibling");
                            };
                            GameObject::Create("Sibling");
                        },
                        fps});
        };
        reg("Lobby", "lobby", 0);
        reg("Match", "match", 30);
        // Match is the one scene registered with a non-zero rate; the single-load test reads that
        // 30 back from the engine.
        reg("Overlay", "overlay", 0);
    }
    // The fixture is built anew for each test, so names left behind would be registered a second
    // time by the next constructor.
    ~SceneTest() override {
        for (const char* n : {"Lobby", "Match", "Overlay"}) engine::SceneRegistry::Global().Unregister(n);
    }
};

// Goes through a single load, an additive load and another single load, with one object marked
// persistent and one left in the start-up scene.
TEST_F(SceneTest, SingleLoadReplacesScenesAndKeepsPersistentObjects) {
    std::vector<std::string> events;
    auto& sm = eng.Scenes();
    sm.sceneLoaded.Subscribe([&](Scene s, LoadSceneMode) { events.push_back("loaded " + s.Name()); });
    sm.sceneUnloaded.Subscribe([&](Scene s) { events.push_back("unloaded " + s.Name()); });
    sm.activeSceneChanged.Subscribe([&](Scene, Scene s) { events.push_back("active " + s.Name()); });

    GameObject& keeper = GameObject::Create("Keeper");
    Add(keeper, "keeper").recordTicks = false;
    eng.DontDestroyOnLoad(keeper);
    EXPECT_TRUE(keeper.IsPersistent());
    // The Ref turns false once its object is destroyed, so it can be tested after the load where a
    // plain pointer could not.
    engine::Ref<GameObject> loose(&GameObject::Create("Loose"));

    Scene lobby = sm.LoadScene("Lobby");
    EXPECT_EQ(sm.GetActiveScene(), lobby);
    // The two roots are the recorder's object and Sibling; keeper is not counted here.
    EXPECT_EQ(lobby.RootCount(), 2u);
    EXPECT_FALSE(loose);  // the start-up scene went
    Scene overlay = sm.LoadScene("Overlay", LoadSceneMode::Additive);
    EXPECT_EQ(overlay.Name(), "Overlay");
    // Lobby and Overlay make two: the persistent scene that holds keeper is left out of the count.
    EXPECT_EQ(sm.SceneCount(), 2u);
    EXPECT_EQ(sm.GetActiveScene(), lobby);
    eng.Step(0.1);
    // Drops the entries of the first two loads and of the step, so the next comparison starts at
    // the Match load.
    Take();
    events.clear();

    Scene match = sm.LoadScene("Match");
    // Both old scenes are gone before the active scene changes, and sceneLoaded comes last, so its
    // listeners already see the new scene as active.
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded Lobby", "unloaded Overlay", "active Match", "loaded Match"}));
    // The old scenes are torn down completely, in load order, before the new one is created. No
    // keeper entry appears, so a persistent object is not even disabled by the change.
    EXPECT_EQ(Take(), (Log{"lobby:OnDisable", "lobby:OnDestroy", "overlay:OnDisable", "overlay:OnDestroy",
                           "match:OnCreate", "sees sibling", "match:OnEnable"}));
    EXPECT_FALSE(lobby.IsValid());
    EXPECT_TRUE(match.IsLoaded());
    EXPECT_EQ(eng.TargetFrameRate(), 30);
    EXPECT_TRUE(keeper.IsAlive());
    EXPECT_TRUE(keeper.ActiveInHierarchy());
    eng.Step(0.1);
    // OnStart waits for the first step after the load, which is why the previous log ends with
    // OnEnable.
    EXPECT_EQ(Take(), (Log{"match:OnStart"}));
    // Objects created without a scene go to the active scene.
    EXPECT_EQ(GameObject::Create("New").GetScene(), match);
}

// LoadScene takes effect at once, so the component is destroyed while its own onUpdate is still on
// the stack. The engine has to keep its memory until the hook returns.
TEST_F(SceneTest, ASceneChangeFromInsideAnUpdateOfTheOldScene) {
    auto& sm = eng.Scenes();
    sm.LoadScene("Lobby");
    Recorder* lobby = eng.FindObjectOfType<Recorder>();
    ASSERT_NE(lobby, nullptr);
    // The raw pointer must not be used after the step; the Ref can still be asked whether the
    // component lives.
    engine::Ref<Recorder> handle(lobby);
    lobby->onUpdate = [&](Recorder& self) {
        self.GetEngine().Scenes().LoadScene("Match");
        // Still inside the destroyed component's own hook: its memory is alive.
        self.updates += 1000;
    };
    eng.Step(0.1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(sm.GetActiveScene().Name(), "Match");
    // Match was loaded in the middle of the previous step, so one more full step lets its
    // component be started before IsStarted is checked.
    eng.Step(0.1);
    Recorder* match = eng.FindObjectOfType<Recorder>();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->Label(), "match");
    EXPECT_TRUE(match->IsStarted());
}

// Makes an object when it is created; in a scene, that is during the scene's activation.
struct MakesAnObject : engine::Component {
    // Static because the scene builder returns nothing, so the test has no other direct way to
    // reach the new object.
    static inline GameObject* made = nullptr;
    void OnCreate() override { made = &GameObject::Create("Made"); }
};

// In the additive round Test/First is loaded beforehand as the active scene. An object that merely
// followed the active scene could land there, and the comparison with maker would show it.
TEST_F(SceneTest, ObjectsMadeWhileASceneIsActivatedBelongToItAndAreLive) {
    engine::RegisterScene("Test/First", [](Scene) { GameObject::Create("First"); });
    engine::RegisterScene("Test/Maker", [](Scene) { GameObject::Create("Maker").AddComponent<MakesAnObject>(); });
    for (const engine::LoadSceneMode mode : {engine::LoadSceneMode::Single, engine::LoadSceneMode::Additive}) {
        SCOPED_TRACE(mode == engine::LoadSceneMode::Single ? "single" : "additive");
        eng.Scenes().LoadScene("Test/First");
        // Cleared in each round so that a pointer from the round before cannot satisfy the null
        // check.
        MakesAnObject::made = nullptr;
        const Scene maker = eng.Scenes().LoadScene("Test/Maker", mode);
        ASSERT_NE(MakesAnObject::made, nullptr);
        EXPECT_TRUE(MakesAnObject::made->ActiveInHierarchy());
        EXPECT_EQ(MakesAnObject::made->GetScene(), maker);
        // Kept for good when asked: the persistent scene takes it.
        eng.DontDestroyOnLoad(*MakesAnObject::made);
        const engine::Ref<GameObject> kept(MakesAnObject::made);
        // This single load removes the maker scene, so the object survives only because it was
        // moved to the persistent scene.
        eng.Scenes().LoadScene("Test/First");
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->ActiveInHierarchy());
        // A persistent object outlives later loads, so it is removed by hand before the next
        // round.
        eng.DestroyImmediate(kept.Get());
    }
    engine::SceneRegistry::Global().Unregister("Test/First");
    engine::SceneRegistry::Global().Unregister("Test/Maker");
}

TEST_F(SceneTest, UnloadAndAsyncLoad) {
    auto& sm = eng.Scenes();
    Scene lobby = sm.LoadScene("Lobby");
    {
        rk::LogCapture capture;
        EXPECT_FALSE(sm.UnloadScene(lobby));  // the last loaded scene stays
        EXPECT_FALSE(sm.UnloadScene(sm.PersistentScene()));
    }
    // The asynchronous load does its work during a step: until then the task is pending and the
    // scene count stays at 1.
    tasks::Task<Scene> pending = sm.LoadSceneAsync("Overlay", LoadSceneMode::Additive);
    EXPECT_FALSE(pending.IsReady());
    EXPECT_EQ(sm.SceneCount(), 1u);
    eng.Step(0.1);
    ASSERT_TRUE(pending.IsReady());
    Scene overlay = pending.GetResult();
    EXPECT_EQ(overlay.Name(), "Overlay");
    // Making Overlay active first means that unloading it must hand the active role back to Lobby.
    EXPECT_TRUE(sm.SetActiveScene(overlay));
    tasks::Task<bool> unload = sm.UnloadSceneAsync(overlay);
    eng.Step(0.1);
    ASSERT_TRUE(unload.IsReady());
    EXPECT_TRUE(unload.GetResult());
    EXPECT_EQ(sm.GetActiveScene(), lobby);

    EXPECT_THROW(sm.LoadScene("Nowhere"), std::invalid_argument);
    // An unknown name does not throw here as in the synchronous call; the returned task is already
    // faulted, without a step.
    tasks::Task<Scene> bad = sm.LoadSceneAsync("Nowhere");
    EXPECT_TRUE(bad.IsFaulted());
}

class ResourceTest : public ::testing::Test, public enginetest::EngineFixture {};

// Gives the three results a provider can have: an asset, null for a miss, or an exception. The
// call count tells a cache hit from a new lookup.
struct CountingProvider : engine::ResourceProvider {
    int calls = 0;
    bool has = false;
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        ++calls;
        // The comparison is exact, so a request for "Sprites\\Icon" succeeds only if the
        // separators were normalised, with the case kept, before the call.
        if (path == "Sprites/Icon" && has) return std::make_shared<engine::TextAsset>("icon");
        if (path == "Broken") throw std::runtime_error("bad bytes");
        return nullptr;
    }
};

// NormalizePath changes separators and keeps case, while Key also lowers the case. Names come from
// the first form and cache lookups use the second.
TEST_F(ResourceTest, PathsAreNormalisedAndCaseInsensitive) {
    EXPECT_EQ(engine::Resources::NormalizePath("Prefabs\\UI\\A"), "Prefabs/UI/A");
    // Only ASCII letters change case; other bytes (UTF-8) stay.
    EXPECT_EQ(engine::Resources::Key("Prefabs\\UI\\\xC3\x91" "ame_Z9"), "prefabs/ui/\xC3\x91" "ame_z9");
    int builds = 0;
    eng.GetResources().RegisterPrefab("Prefabs/UI/Button", [&](GameObject& root) {
        ++builds;
        root.CreateChild("Label");
    });
    GameObject* a = eng.GetResources().LoadPrefab("prefabs\\ui\\BUTTON");
    GameObject* b = eng.GetResources().LoadPrefab("Prefabs/UI/Button");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    // Both spellings share one key, so the builder ran once and the same template came back.
    EXPECT_EQ(builds, 1);
    // A lookup of what is cached reads the path by the same rule as the key it was stored under.
    EXPECT_TRUE(eng.GetResources().IsCached("PREFABS\\Ui/button"));
    EXPECT_FALSE(eng.GetResources().IsCached("Prefabs/UI/Button2"));
    // The name is the last part of the path as registered, not the "BUTTON" used in the first
    // lookup.
    EXPECT_EQ(a->Name(), "Button");
    EXPECT_FALSE(a->ActiveInHierarchy());  // a template
    GameObject& copy = eng.Instantiate(*a);
    EXPECT_EQ(copy.Name(), "Button(Clone)");
    EXPECT_NE(copy.Find("Label"), nullptr);
    EXPECT_TRUE(copy.ActiveInHierarchy());
}

TEST_F(ResourceTest, MissesAreLoggedOnceAndNotCached) {
    auto provider = std::make_shared<CountingProvider>();
    eng.GetResources().SetProvider(provider);
    rk::LogCapture capture;
    EXPECT_EQ(eng.GetResources().Load("Sprites/Icon"), nullptr);
    EXPECT_EQ(eng.GetResources().Load("sprites/icon"), nullptr);
    // A miss is not remembered, so an asset that appears later can still be found.
    EXPECT_EQ(provider->calls, 2);  // tried again
    std::size_t warnings = 0;
    for (auto& l : capture.Lines())
        if (l.text.find("was not found") != std::string::npos) ++warnings;
    // The two spellings count as one path for the warning as well.
    EXPECT_EQ(warnings, 1u);

    provider->has = true;
    auto text = eng.GetResources().Load<engine::TextAsset>("Sprites\\Icon");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "icon");
    EXPECT_EQ(text->Path(), "Sprites/Icon");
    EXPECT_NE(eng.GetResources().Load("SPRITES/ICON"), nullptr);
    // Two misses and one successful load make 3; the upper-case request added no call.
    EXPECT_EQ(provider->calls, 3);  // served from the cache
    // Asking for a cached asset as the wrong type throws instead of returning null, which keeps it
    // distinct from a miss.
    EXPECT_THROW(eng.GetResources().Load<engine::AudioClip>("Sprites/Icon"), engine::ResourceKindError);

    // An exception from the provider stops here: the caller gets null and the message goes to the
    // log.
    EXPECT_EQ(eng.GetResources().Load("Broken"), nullptr);
    EXPECT_TRUE(capture.Contains("bad bytes"));
    EXPECT_FALSE(eng.GetResources().IsCached("Broken"));
    EXPECT_EQ(eng.GetResources().LoadPrefab("Prefabs/Missing"), nullptr);
}

TEST_F(ResourceTest, HasAsksWithoutLoggingAMiss) {
    auto provider = std::make_shared<CountingProvider>();
    eng.GetResources().SetProvider(provider);
    eng.GetResources().RegisterPrefab("Prefabs/Local", [](GameObject&) {});
    rk::LogCapture capture;
    EXPECT_FALSE(eng.GetResources().Has("Sprites/Icon"));
    EXPECT_FALSE(eng.GetResources().Has("Broken"));  // a damaged asset counts as missing
    EXPECT_FALSE(capture.Contains("was not found"));
    EXPECT_TRUE(eng.GetResources().Has("prefabs/LOCAL"));
    provider->has = true;
    EXPECT_TRUE(eng.GetResources().Has("Sprites/Icon"));
    // Has really loads the asset and caches it on success, so it costs as much as a first Load.
    EXPECT_TRUE(eng.GetResources().IsCached("Sprites/Icon"));
    // A later Load still warns once for a path that was only asked about.
    EXPECT_EQ(eng.GetResources().Load("Sprites/None"), nullptr);
    EXPECT_TRUE(capture.Contains("was not found"));
}

TEST_F(ResourceTest, GlobalPrefabRegistrationAndFailingBuilder) {
    engine::PrefabRegistry::Global().Register("Prefabs/Test/Global", [](GameObject& root) { root.SetTag("G"); });
    GameObject* g = eng.GetResources().LoadPrefab("Prefabs/Test/Global");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Tag(), "G");
    engine::PrefabRegistry::Global().Unregister("Prefabs/Test/Global");

    rk::LogCapture capture;
    eng.GetResources().RegisterPrefab("Prefabs/Bad", [](GameObject&) { throw std::runtime_error("no parts"); });
    // Counted before the load, so a template object left over from the throwing builder would
    // raise the number.
    const std::size_t before = eng.ObjectCount();
    EXPECT_EQ(eng.GetResources().LoadPrefab("Prefabs/Bad"), nullptr);
    EXPECT_EQ(eng.ObjectCount(), before);  // the half-built template is gone
    EXPECT_TRUE(capture.Contains("no parts"));
}


// How a module registers what it owns: one registration function that the app calls at start-up.
struct BannerView : engine::Component {
    // Counts per instance, so a hook that ran twice on the clone would show as 2.
    int created = 0;
    void OnCreate() override { ++created; }
};

void RegisterBannerModule() {
    engine::RegisterPrefab("Prefabs\\Test\\Banner", [](GameObject& root) {
        root.AddComponent<BannerView>();
        root.CreateChild("Caption");
    });
    engine::RegisterScene(
        "Test/BannerScene",
        [](Scene) {
            // The prefab is looked up when the scene loads, not when it is registered, so the
            // order of the two registrations does not matter.
            GameObject* prefab = engine::Engine::Current().GetResources().LoadPrefab("prefabs/test/banner");
            if (prefab) engine::Instantiate(*prefab);
        },
        30);
}

TEST_F(ResourceTest, AModuleRegistersItsPrefabsAndScenesFromOneFunction) {
    RegisterBannerModule();
    Scene scene = eng.Scenes().LoadScene("Test/BannerScene");
    EXPECT_EQ(eng.TargetFrameRate(), 30);
    // Only the clone is a root: Caption is its child and the template stays outside the scene.
    ASSERT_EQ(scene.RootCount(), 1u);
    BannerView* view = eng.FindObjectOfType<BannerView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGameObject().Name(), "Banner(Clone)");
    EXPECT_EQ(view->created, 1);
    EXPECT_NE(view->GetGameObject().Find("Caption"), nullptr);

    // Registering again replaces what was there and says so.
    {
        rk::LogCapture capture;
        RegisterBannerModule();
        // The message shows the normalised path, although the module registers it with
        // backslashes.
        EXPECT_TRUE(capture.Contains("prefab 'Prefabs/Test/Banner' registered twice"));
        EXPECT_TRUE(capture.Contains("scene 'Test/BannerScene' registered twice"));
    }
    EXPECT_TRUE(engine::PrefabRegistry::Global().Unregister("Prefabs/Test/Banner"));
    EXPECT_TRUE(engine::SceneRegistry::Global().Unregister("Test/BannerScene"));
    // The second registration replaced the first, so one Unregister leaves nothing to remove.
    EXPECT_FALSE(engine::SceneRegistry::Global().Unregister("Test/BannerScene"));
}

}  // namespace
