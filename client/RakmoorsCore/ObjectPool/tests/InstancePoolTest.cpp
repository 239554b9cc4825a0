/*
 * Runs the instance pool against a live test engine and checks which object a fetch returns, where
 * a released one goes and what the counters say afterwards. The fixture registers small prefabs
 * whose Widget writes its hook calls into a log, so a test can compare the order of returns and
 * cleanups as well as the final state. Fetches, releases and cleanups go through static
 * InstancePool functions, so the tests share no pool object of their own. Where an object is
 * expected to die, an engine Ref is kept, since it can still be asked after the object is gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneManager.h"

namespace {

using engine::GameObject;
using Category = InstancePool::Category;
using Log = std::vector<std::string>;

// Points at the running test's log. Widgets reach it from pool hooks that receive no argument, so
// it has to be global; while it is null the hooks record nothing.
Log* gLog = nullptr;

// Records returns and pool cleanups of its object.
class Widget final : public engine::Component, public InstancePool::IPoolManaged, public InstancePool::IPoolReturnHook {
public:
    std::string label;
    void Release() override {
        if (gLog) gLog->push_back("cleanup:" + label);
    }
    void OnReturnedToPool() override {
        if (gLog) gLog->push_back("return:" + label);
    }
};

// Carries its own resource path, so the typed fetches can find its prefab without being given a
// path.
class Effect final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/Test/Effect";
};

// Has no ResourcePath, which makes a typed fetch of it fail for want of a path.
class Unnamed final : public engine::Component {};

class InstancePoolTest : public clienttest::CoreFixture {
protected:
    InstancePoolTest() {
        gLog = &log;
        // The lambda copies the pointer, not the loop variable's address. The names are string
        // literals, so the pointer stays valid whenever the prefab is built later.
        for (const char* name : {"A", "B", "C"})
            eng.GetResources().RegisterPrefab(std::string("Prefabs/Test/") + name, [name](GameObject& root) {
                root.AddComponent<Widget>().label = name;
                // An ordinary child without pool involvement, used to check that such children
                // stay with their parent and to nest an instance one level deeper.
                root.CreateChild("Plain");
            });
        eng.GetResources().RegisterPrefab(Effect::ResourcePath, [](GameObject& root) { root.AddComponent<Effect>(); });
        // The scene registry is global rather than part of this fixture's engine, so the
        // destructor has to take this entry out again before the next test adds it.
        engine::RegisterScene("Test/PoolScene", [](engine::Scene) {});
    }
    ~InstancePoolTest() override {
        engine::SceneRegistry::Global().Unregister("Test/PoolScene");
        // The log member dies before the base fixture is torn down, so the pointer is cleared
        // first. A hook that runs during that later teardown then writes nothing instead of
        // touching a dead vector.
        gLog = nullptr;
    }
    // A null parent leaves the choice to the pool, which puts the instance under SceneRoot.
    static GameObject* FetchA(Category c = Category::Outgame, GameObject* parent = nullptr) {
        return InstancePool::Fetch("Prefabs/Test/A", c, parent);
    }
    Log log;
};

TEST_F(InstancePoolTest, ReleasedInstancesAreHandedOutAgain) {
    // One fetch from an empty pool makes one copy, so the pool owns 1 and counts 1 as active. The
    // release moves that same copy to the idle side, under the inactive pool root.
    GameObject* first = FetchA();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(InstancePool::IsPoolInstance(first));
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(first->Parent(), InstancePool::SceneRoot());
    std::shared_ptr<InstancePool::Pool> pool = InstancePool::GetPool("Prefabs/Test/A", Category::Outgame);
    EXPECT_EQ(pool->CountAll(), 1u);
    EXPECT_EQ(pool->CountActive(), 1u);

    InstancePool::Release(first);
    EXPECT_EQ(first->Parent(), InstancePool::PoolRoot());
    EXPECT_FALSE(first->ActiveInHierarchy());
    EXPECT_EQ(pool->CountInactive(), 1u);
    EXPECT_EQ(log, (Log{"return:A"}));
    InstancePool::Release(first);  // a second release does nothing
    EXPECT_EQ(log.size(), 1u);

    // Reuse is shown by the pointer: the pool had one idle copy, so no new one is made.
    EXPECT_EQ(FetchA(), first);  // the same object again
    GameObject* other = FetchA(Category::Ingame);  // the other category has its own pool
    EXPECT_NE(other, first);
    EXPECT_NE(InstancePool::GetPool("Prefabs/Test/A", Category::Ingame), pool);
    // The most recently returned idle instance goes out first.
    GameObject* second = FetchA();
    // The order of the two releases decides the result: first goes in, then second, so the next
    // fetch returns second and first stays idle.
    InstancePool::Release(first);
    InstancePool::Release(second);
    EXPECT_EQ(FetchA(), second);
}

TEST_F(InstancePoolTest, RecordsOfReturnedInstancesServeOtherInstancesAndCategories) {
    // The records a release leaves behind are taken by the next hand-outs, of any pool and
    // category: each instance keeps its own pool and category through many rounds.
    GameObject* outA = FetchA(Category::Outgame);
    GameObject* outB = InstancePool::Fetch("Prefabs/Test/B", Category::Outgame);
    // Each round starts with outA and outB live. Releasing both gives 0, fetching C and A gives 2,
    // releasing C and fetching B and C again gives 3, and the last release of C leaves 2 for the
    // next round to start with.
    for (int round = 0; round < 3; ++round) {
        InstancePool::Release(outA);
        InstancePool::Release(outB);
        EXPECT_EQ(InstancePool::LiveCount(), 0u);
        GameObject* inC = InstancePool::Fetch("Prefabs/Test/C", Category::Ingame);
        // A is fetched after C has taken a freed record, so a record that kept its old pool or
        // category would show up here as a wrong object.
        EXPECT_EQ(FetchA(Category::Outgame), outA);
        EXPECT_EQ(InstancePool::LiveCount(), 2u);
        InstancePool::Release(inC);
        EXPECT_FALSE(inC->ActiveInHierarchy());
        EXPECT_EQ(InstancePool::Fetch("Prefabs/Test/B", Category::Outgame), outB);
        EXPECT_EQ(InstancePool::Fetch("Prefabs/Test/C", Category::Ingame), inC);
        InstancePool::Release(inC);
    }
    // C was fetched twice in each of three rounds, six times in all, yet its pool owns one copy.
    EXPECT_EQ(InstancePool::GetPool("Prefabs/Test/C", Category::Ingame)->CountAll(), 1u);
    // Cleaning the in-match category leaves the lobby's live instances recorded as theirs.
    InstancePool::CleanupCategory(Category::Ingame);
    EXPECT_EQ(InstancePool::LiveCount(), 2u);
    InstancePool::Release(outA);
    InstancePool::Release(outB);
    EXPECT_EQ(InstancePool::LiveCount(), 0u);
    EXPECT_EQ(InstancePool::GetPool("Prefabs/Test/A", Category::Outgame)->CountInactive(), 1u);
    EXPECT_EQ(InstancePool::GetPool("Prefabs/Test/B", Category::Outgame)->CountInactive(), 1u);
}

TEST_F(InstancePoolTest, NestedInstancesGoBackFirstAndOnTheirOwn) {
    GameObject* a = FetchA();
    // The parent argument places B straight under A, and the next line puts C under A's plain
    // child, so the two lie at different depths.
    GameObject* b = InstancePool::Fetch("Prefabs/Test/B", Category::Outgame, a);
    GameObject* c = InstancePool::Fetch("Prefabs/Test/C", Category::Outgame, a->Find("Plain"));
    InstancePool::Release(a);
    // Breadth-first discovery (B at depth 1, C at depth 2), returned deepest first, A last.
    EXPECT_EQ(log, (Log{"return:C", "return:B", "return:A"}));
    EXPECT_EQ(b->Parent(), InstancePool::PoolRoot());
    EXPECT_EQ(c->Parent(), InstancePool::PoolRoot());
    EXPECT_NE(a->Find("Plain"), nullptr);  // unmarked children travel with their parent

    // A plain object holding pooled children: only the children go back.
    log.clear();
    // The holder was created directly and belongs to no pool, so a release has nowhere to send it.
    // It stays where it is, while its pooled child goes to the pool root.
    GameObject& holder = GameObject::Create("Holder");
    GameObject* inner = InstancePool::Fetch("Prefabs/Test/B", Category::Outgame, &holder);
    InstancePool::Release(&holder);
    EXPECT_EQ(log, (Log{"return:B"}));
    EXPECT_EQ(inner->Parent(), InstancePool::PoolRoot());
    EXPECT_EQ(holder.Parent(), nullptr);

    // ReleaseWithChildren: every marked object found depth-first, released last found first.
    log.clear();
    GameObject* a2 = FetchA();
    GameObject* b2 = InstancePool::Fetch("Prefabs/Test/B", Category::Outgame, a2);
    // This time C hangs under B rather than under a plain child. Depth-first search finds A, B, C,
    // and releasing in reverse gives C, B, A, so no parent goes back while it still holds a pooled
    // child.
    InstancePool::Fetch("Prefabs/Test/C", Category::Outgame, b2);
    InstancePool::ReleaseWithChildren(a2);
    EXPECT_EQ(log, (Log{"return:C", "return:B", "return:A"}));
}

TEST_F(InstancePoolTest, ReleaseSafetyClearsTheReference) {
    GameObject* none = nullptr;
    // A null reference is accepted and stays null, and no return is logged.
    InstancePool::ReleaseSafety(none);
    EXPECT_EQ(none, nullptr);
    Widget* widget = InstancePool::Fetch<Widget>("Prefabs/Test/A", Category::Outgame);
    ASSERT_NE(widget, nullptr);
    // Takes the component pointer by reference: the object goes back to its pool and the caller's
    // variable becomes null, so the caller can't go on using an instance that may be handed to
    // someone else.
    InstancePool::ReleaseSafety(widget);
    EXPECT_EQ(widget, nullptr);
    EXPECT_EQ(log, (Log{"return:A"}));
}

TEST_F(InstancePoolTest, UnparentedInstancesFollowTheActiveScene) {
    // Held through a Ref because the scene change destroys the object, and a raw pointer could not
    // be asked about that.
    engine::Ref<GameObject> before = FetchA();
    GameObject* oldRoot = InstancePool::SceneRoot();
    eng.Scenes().LoadScene("Test/PoolScene");
    EXPECT_NE(InstancePool::SceneRoot(), oldRoot);
    EXPECT_TRUE(before.IsGone());  // it lived in the unloaded scene
    GameObject* after = FetchA();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->Parent(), InstancePool::SceneRoot());
    EXPECT_EQ(after->GetScene(), eng.Scenes().GetActiveScene());
    // An instance under a persistent parent is not the scene's.
    GameObject& keeper = GameObject::Create("Keeper");
    // Moves the keeper out of the active scene, so what hangs under it is not covered by the scene
    // cleanup below.
    eng.DontDestroyOnLoad(keeper);
    GameObject* kept = InstancePool::Fetch("Prefabs/Test/B", Category::Outgame, &keeper);
    // Returns the instance under the scene root and leaves the kept one in use, which is why the
    // live count ends at 1 and not 0.
    InstancePool::CleanupScene();
    EXPECT_EQ(after->Parent(), InstancePool::PoolRoot());
    EXPECT_EQ(kept->Parent(), &keeper);
    EXPECT_EQ(InstancePool::LiveCount(), 1u);
}

TEST_F(InstancePoolTest, TheIdleLimitDestroysTheOneTooMany) {
    std::vector<GameObject*> live;
    // The condition is <=, so this makes kMaxIdle + 1 instances, one more than the pool may keep
    // idle.
    for (std::size_t i = 0; i <= InstancePool::kMaxIdle; ++i) live.push_back(InstancePool::Fetch("Prefabs/Test/C", Category::Ingame));
    std::shared_ptr<InstancePool::Pool> pool = InstancePool::GetPool("Prefabs/Test/C", Category::Ingame);
    EXPECT_EQ(pool->CountAll(), InstancePool::kMaxIdle + 1);
    GameObject* extra = live.back();
    engine::Ref<GameObject> extraRef = extra;
    live.pop_back();
    // Releasing all but the last fills the idle side exactly to its limit without destroying
    // anything.
    for (GameObject* go : live) InstancePool::Release(go);
    EXPECT_EQ(pool->CountInactive(), InstancePool::kMaxIdle);
    std::vector<GameObject*> removed;
    // The handler captures a local vector by reference, so it must be unsubscribed before the test
    // returns.
    rk::EventToken t = InstancePool::OnInstanceRemoved().Subscribe([&](GameObject* go) { removed.push_back(go); });
    // The idle side is full, so this instance is destroyed instead of kept. The event names it
    // once and CountAll drops from kMaxIdle + 1 to kMaxIdle.
    InstancePool::Release(extra);
    InstancePool::OnInstanceRemoved().Unsubscribe(t);
    EXPECT_EQ(removed, (std::vector<GameObject*>{extra}));
    EXPECT_EQ(pool->CountAll(), InstancePool::kMaxIdle);
    EXPECT_EQ(pool->CountInactive(), InstancePool::kMaxIdle);
    // Lets the frame finish before the object is checked, because a destroy may only take effect
    // at the end of the frame.
    eng.Step(0.016);
    EXPECT_TRUE(extraRef.IsGone());
}

TEST_F(InstancePoolTest, CleanupCategoryDestroysOnlyThatCategory) {
    GameObject* liveIn = FetchA(Category::Ingame);
    GameObject* idleIn = InstancePool::Fetch("Prefabs/Test/B", Category::Ingame);
    engine::Ref<GameObject> liveInRef = liveIn, idleInRef = idleIn;
    InstancePool::Release(idleIn);
    // An Outgame instance is placed inside a live Ingame one. Cleaning Ingame destroys the parent,
    // so the nested one must be moved out first to survive.
    GameObject* nestedOut = InstancePool::Fetch("Prefabs/Test/C", Category::Outgame, liveIn);
    GameObject* liveOut = FetchA(Category::Outgame);
    // Drops the return entry of the idle B, leaving only what the cleanup itself causes.
    log.clear();
    int removed = 0;
    rk::EventToken t = InstancePool::OnInstanceRemoved().Subscribe([&](GameObject*) { ++removed; });
    InstancePool::CleanupCategory(Category::Ingame);
    InstancePool::OnInstanceRemoved().Unsubscribe(t);
    eng.Step(0.016);
    EXPECT_TRUE(liveInRef.IsGone());
    EXPECT_TRUE(idleInRef.IsGone());
    // The two are the live A and the idle B of the Ingame category. The nested C is not counted,
    // because it was returned rather than removed.
    EXPECT_EQ(removed, 2);
    // The live in-match instance got its cleanup hook; the nested Outgame one went home alive.
    EXPECT_NE(std::find(log.begin(), log.end(), "cleanup:A"), log.end());
    ASSERT_TRUE(nestedOut->IsAlive());
    EXPECT_EQ(nestedOut->Parent(), InstancePool::PoolRoot());
    EXPECT_TRUE(liveOut->ActiveInHierarchy());
    // A new fetch of the cleaned category makes a new pool and a new copy.
    GameObject* fresh = FetchA(Category::Ingame);
    EXPECT_NE(fresh, nullptr);
    EXPECT_EQ(InstancePool::GetPool("Prefabs/Test/A", Category::Ingame)->CountAll(), 1u);
}

TEST_F(InstancePoolTest, MissingResourcesAndExistingPools) {
    // Collects warnings so the test can check that a missing resource and a duplicate pool are
    // reported, not just answered quietly.
    rk::LogCapture logs(rk::LogLevel::Warning);
    EXPECT_EQ(InstancePool::Fetch("Prefabs/Test/None", Category::Outgame), nullptr);
    EXPECT_TRUE(logs.Contains("리소스 'Prefabs/Test/None'가 존재하지 않아"));
    EXPECT_EQ(InstancePool::FetchUnmanaged("Prefabs/Test/None"), nullptr);
    EXPECT_EQ(InstancePool::Fetch<Unnamed>(Category::Outgame), nullptr);

    // Asks for 2 ready copies, then for 4 on the same path and category. The second call returns
    // the existing pool and adds only the 2 that are missing, so 4 are idle and not 6.
    std::shared_ptr<InstancePool::Pool> pool = InstancePool::CreatePool("Prefabs/Test/A", Category::Outgame, 2);
    EXPECT_EQ(InstancePool::CreatePool("Prefabs/Test/A", Category::Outgame, 4), pool);
    EXPECT_TRUE(logs.Contains("'Prefabs/Test/A'에 해당하는 인스턴스 풀이 이미 존재하기"));
    EXPECT_EQ(pool->CountInactive(), 4u);  // pre-warming an existing pool makes the missing ones
    // Resize takes a target total, not an amount to add: 3 is below the 4 already owned, so the
    // count stays.
    ObjectPoolExtension::Resize(*pool, 3);  // owns more already: nothing
    EXPECT_EQ(pool->CountAll(), 4u);

    // Generic forms by the class's path, and plain copies that never enter a pool.
    Effect* fx = InstancePool::Fetch<Effect>(Category::Ingame);
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(InstancePool::IsPoolInstance(&fx->GetGameObject()));
    Effect* plain = InstancePool::FetchUnmanaged<Effect>();
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(InstancePool::IsPoolInstance(&plain->GetGameObject()));
    InstancePool::Release(plain);  // not pooled: ignored
    EXPECT_EQ(plain->GetGameObject().Parent(), nullptr);
}

TEST_F(InstancePoolTest, InstancesDestroyedBehindThePoolsBackAreForgotten) {
    GameObject* a = FetchA();
    GameObject* b = FetchA();
    engine::Ref<GameObject> bRef = b;
    // Destroys a while it is in use and b while it is idle, both without telling the pool. The
    // next fetch has to skip the dead idle entry and return a living object.
    eng.DestroyImmediate(a);
    InstancePool::Release(b);
    eng.DestroyImmediate(b);  // an idle one destroyed too
    // Keeps the pool alive through a shared pointer after CleanupPool has dropped it, so its count
    // can still be read and compared with the new pool's address.
    std::shared_ptr<InstancePool::Pool> pool = InstancePool::GetPool("Prefabs/Test/A", Category::Outgame);
    GameObject* c = FetchA();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->IsAlive());
    EXPECT_TRUE(bRef.IsGone());
    engine::Ref<GameObject> cRef = c;
    InstancePool::CleanupPool("Prefabs/Test/A", Category::Outgame);
    eng.Step(0.016);
    EXPECT_TRUE(cRef.IsGone());
    EXPECT_EQ(pool->CountAll(), 0u);  // the forgotten pool owns nothing
    EXPECT_NE(InstancePool::GetPool("Prefabs/Test/A", Category::Outgame), pool);
    EXPECT_EQ(InstancePool::LiveCount(), 0u);
}

// A view that returns the pieces it fetched when it goes (as a view does on its disable hook).
class PieceOwner final : public engine::Component {
public:
    std::vector<engine::Ref<GameObject>> pieces;
    // Runs while the owner is going away, so the pieces may be dying with it. Get filters out
    // those that are already gone, and the list is cleared so that a second disable releases
    // nothing twice.
    void OnDisable() override {
        for (auto& piece : pieces)
            if (GameObject* go = piece.Get()) InstancePool::Release(go);
        pieces.clear();
    }
};

TEST_F(InstancePoolTest, InstancesBeingDestroyedAreForgottenWhereTheyAre) {
    // The destroy step is a plain function pointer, which the lambdas below convert to because
    // they capture nothing.
    struct Case {
        const char* name;
        void (*destroy)(engine::Engine& eng, GameObject& owner);
    };
    // Three ways for an owner to die: queued until the frame ends, immediately, and along with its
    // scene. In each the pieces are released from OnDisable while their parent is being destroyed.
    const std::vector<Case> cases = {
        {"owner destroyed at the end of the frame", [](engine::Engine& eng, GameObject& owner) {
             eng.Destroy(&owner);
             eng.Step(0.016);
         }},
        {"owner destroyed at once", [](engine::Engine& eng, GameObject& owner) { eng.DestroyImmediate(&owner); }},
        {"the owner's scene torn down", [](engine::Engine& eng, GameObject&) { eng.Scenes().LoadScene("Test/PoolScene"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<InstancePool::Pool> pool = InstancePool::GetPool("Prefabs/Test/A", Category::Ingame);
        ASSERT_NE(pool, nullptr);
        GameObject& owner = GameObject::Create("View");
        auto& view = owner.AddComponent<PieceOwner>();
        // From the second round on, the first fetch reuses the idle copy the previous round left
        // and the second makes a new one, so both kinds get destroyed.
        for (int i = 0; i < 2; ++i) view.pieces.emplace_back(FetchA(Category::Ingame, &owner));
        ASSERT_EQ(pool->CountActive(), 2u);
        ASSERT_EQ(InstancePool::LiveCount(), 2u);
        rk::LogCapture capture(rk::LogLevel::Warning);
        c.destroy(eng, owner);
        // Releasing a dying piece must pass quietly. On failure the first captured line is shown
        // as the message.
        EXPECT_TRUE(capture.Lines().empty()) << (capture.Lines().empty() ? "" : capture.Lines().front().text);
        // Both pieces went with their owner; the pool counts them out.
        EXPECT_EQ(pool->CountActive(), 0u);
        EXPECT_EQ(pool->CountAll(), pool->CountInactive());
        EXPECT_EQ(InstancePool::LiveCount(), 0u);
        // Shows that the pool still works after the loss, and that no dying piece was kept for
        // reuse. Releasing it puts one idle copy in place for the next round.
        GameObject* fresh = FetchA(Category::Ingame);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->ActiveInHierarchy());
        InstancePool::Release(fresh);
    }
}

TEST_F(InstancePoolTest, ComponentCacheFollowsInstances) {
    Widget* w = InstancePool::Fetch<Widget>("Prefabs/Test/A", Category::Outgame);
    GameObject* go = &w->GetGameObject();
    EXPECT_EQ(ComponentCache<Widget>::Get(go), w);
    // A component removed and added again is looked up anew.
    eng.DestroyImmediate(w);
    Widget& again = go->AddComponent<Widget>();
    EXPECT_EQ(ComponentCache<Widget>::Get(go), &again);
    // The entry of an instance the pool destroys is dropped.
    const std::size_t before = ComponentCache<Widget>::Size();
    InstancePool::CleanupPool("Prefabs/Test/A", Category::Outgame);
    EXPECT_EQ(ComponentCache<Widget>::Size(), before - 1);
    EXPECT_EQ(ComponentCache<Widget>::Get(nullptr), nullptr);
}

TEST_F(InstancePoolTest, TheStateBelongsToTheRunningEngine) {
    GameObject* root = InstancePool::PoolRoot();
    EXPECT_TRUE(root->IsPersistent());
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(root->Name(), "InstancePool");
    // Leaves one live record in the first engine's state. The zero count under the second engine
    // then shows that the two are kept apart.
    FetchA();
    {
        // Becomes the current engine for this scope, and the static pool functions follow it. It
        // starts with resources of its own, hence the prefab is registered again.
        engine::Engine second;
        second.GetResources().RegisterPrefab("Prefabs/Test/A", [](GameObject& r) { r.AddComponent<Widget>(); });
        EXPECT_NE(InstancePool::PoolRoot(), root);
        EXPECT_EQ(InstancePool::LiveCount(), 0u);
        EXPECT_NE(FetchA(), nullptr);
    }
    // Back on the first engine: a fresh state there too (its earlier records were left behind).
    EXPECT_EQ(InstancePool::LiveCount(), 0u);
    EXPECT_NE(FetchA(), nullptr);
}

// A content source that counts its loads.
class CountingProvider final : public engine::ResourceProvider {
public:
    int loads = 0;
    bool available = true;
    std::shared_ptr<engine::Asset> Load(std::string_view path) override {
        // Counted before the checks, so a failed load is included and the test can tell a retry
        // from a cached answer.
        ++loads;
        // The path is compared exactly, so a request spelled with backslashes only succeeds if the
        // separators are normalised before the provider is asked.
        if (!available || path != "Sprites/Icons/Gold.txt") return nullptr;
        return std::make_shared<engine::TextAsset>("gold");
    }
};

TEST_F(InstancePoolTest, TheResourceCacheLoadsOnce) {
    auto provider = std::make_shared<CountingProvider>();
    provider->available = false;
    eng.GetResources().SetProvider(provider);
    EXPECT_EQ(InstancePool::GetCachedResource<engine::TextAsset>("Sprites/Icons/Gold.txt"), nullptr);
    EXPECT_EQ(provider->loads, 1);
    provider->available = true;  // a failed load is tried again
    std::shared_ptr<engine::TextAsset> asset;
    // Uses backslashes, and the earlier failure was not cached, so the provider is asked a second
    // time and delivers.
    EXPECT_TRUE(InstancePool::TryGetCachedResource("Sprites\\Icons\\Gold.txt", asset));
    EXPECT_EQ(asset->text, "gold");
    // Differs only in letter case and is served from the cache: the same pointer comes back and
    // the load count stays at 2.
    EXPECT_EQ(InstancePool::GetCachedResource<engine::TextAsset>("sprites/icons/GOLD.txt"), asset);
    EXPECT_EQ(provider->loads, 2);
    // The cached asset is a text, so asking for it as a sprite throws instead of returning null.
    EXPECT_THROW(InstancePool::GetCachedResource<engine::Sprite>("Sprites/Icons/Gold.txt"), engine::ResourceKindError);
}

}  // namespace
