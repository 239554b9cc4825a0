#include "client/RakmoorsCore/ObjectPool/InstancePool.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/engine/SceneManager.h"

namespace {

using engine::GameObject;
using engine::Ref;

const char* kPrefix = "[InstancePool] ";

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

// What one engine's pools hold.
struct InstancePool::State {
    struct Live {
        Ref<GameObject> object;
        std::shared_ptr<Pool> pool;
        Category category = Category::Outgame;
    };
    struct CategoryData {
        std::map<std::string, std::shared_ptr<Pool>, std::less<>> poolByPath;
        // Live instances of this category by instance id, with their pool.
        std::map<std::uint64_t, std::shared_ptr<Pool>> poolByInstance;
    };

    engine::Engine* engine = nullptr;
    Ref<GameObject> root;       // "InstancePool": inactive, persistent
    Ref<GameObject> sceneRoot;  // in the active scene
    std::map<std::uint64_t, Category> categoryByInstance;
    std::map<Category, CategoryData> categories;
    // Every live instance of every pool, in the order of their ids.
    std::map<std::uint64_t, Ref<GameObject>> activeInstances;
    rk::EventToken sceneSubscription = 0;
    // Work lists of Release, borrowed and given back so that a release allocates nothing once
    // warm (a release nested in a hook borrows a second set).
    struct WorkLists {
        std::vector<Ref<GameObject>> stack;
        std::vector<GameObject*> queue;
    };
    std::vector<std::unique_ptr<WorkLists>> freeLists;
    // The map nodes of instances that went back, kept for the next hand-out, so that a fetch and
    // release of a warm pool allocates nothing (one stock per kind of record).
    std::vector<std::map<std::uint64_t, std::shared_ptr<Pool>>::node_type> poolNodes;
    std::vector<std::map<std::uint64_t, Ref<GameObject>>::node_type> instanceNodes;
    std::vector<std::map<std::uint64_t, Category>::node_type> categoryNodes;

    CategoryData& Data(Category c) { return categories[c]; }

    // Records an instance (a new record, or a new value for the one it has).
    template <typename Map, typename V>
    static void Put(Map& map, std::vector<typename Map::node_type>& stock, std::uint64_t id, V&& value) {
        if (auto it = map.find(id); it != map.end()) {
            it->second = std::forward<V>(value);
            return;
        }
        if (stock.empty()) {
            map.emplace(id, std::forward<V>(value));
            return;
        }
        typename Map::node_type node = std::move(stock.back());
        stock.pop_back();
        node.key() = id;
        node.mapped() = std::forward<V>(value);
        map.insert(std::move(node));
    }
    // Drops a record, keeping its node (its value let go).
    template <typename Map>
    static void Drop(Map& map, std::vector<typename Map::node_type>& stock, typename Map::iterator it) {
        typename Map::node_type node = map.extract(it);
        node.mapped() = {};
        stock.push_back(std::move(node));
    }
    template <typename Map>
    static void Drop(Map& map, std::vector<typename Map::node_type>& stock, std::uint64_t id) {
        if (auto it = map.find(id); it != map.end()) Drop(map, stock, it);
    }
    // Every record of an instance, in its category's map, the live list and the category map.
    void PutLive(Category category, std::shared_ptr<Pool> pool, GameObject& instance) {
        const std::uint64_t id = instance.InstanceId();
        Put(Data(category).poolByInstance, poolNodes, id, std::move(pool));
        Put(activeInstances, instanceNodes, id, Ref<GameObject>(&instance));
        Put(categoryByInstance, categoryNodes, id, category);
    }
    void DropLive(Category category, std::uint64_t id) {
        Drop(Data(category).poolByInstance, poolNodes, id);
        Drop(activeInstances, instanceNodes, id);
        Drop(categoryByInstance, categoryNodes, id);
    }
};

rk::Event<GameObject*>& InstancePool::OnInstanceRemoved() {
    static rk::Event<GameObject*> event;
    return event;
}

std::shared_ptr<InstancePool::State>& InstancePool::StateSlot() {
    static std::shared_ptr<State> slot;
    return slot;
}

void InstancePool::MakeSceneRoot(State& s, engine::Scene scene) {
    if (GameObject* old = s.sceneRoot.Get()) s.engine->Destroy(old);
    s.sceneRoot.Reset();
    if (!scene.IsValid() || scene.IsPersistent()) return;
    GameObject& go = s.engine->CreateObject("GameObject", scene);
    go.SetStatic(true);
    s.sceneRoot = &go;
}

std::shared_ptr<InstancePool::State> InstancePool::Current() {
    engine::Engine& eng = engine::Engine::Current();
    auto& slot = StateSlot();
    // The pool root dies with its engine: a state whose root is gone belongs to an engine that
    // ended (or the root was destroyed), and starts over.
    if (slot && slot->root && slot->engine == &eng) return slot;
    if (slot && slot->root && slot->engine != nullptr) {
        // Another engine still runs the old state's objects: leave them, stop listening.
        slot->engine->Scenes().activeSceneChanged.Unsubscribe(slot->sceneSubscription);
    }
    slot = std::make_shared<State>();
    State& s = *slot;
    s.engine = &eng;
    GameObject& root = eng.CreateObject("InstancePool");
    eng.DontDestroyOnLoad(root);
    root.SetStatic(true);
    root.SetActive(false);
    s.root = &root;
    s.sceneSubscription = eng.Scenes().activeSceneChanged.Subscribe([](engine::Scene, engine::Scene next) {
        auto& current = StateSlot();
        if (current && current->root) MakeSceneRoot(*current, next);
    });
    MakeSceneRoot(s, eng.Scenes().GetActiveScene());
    return slot;
}

GameObject* InstancePool::PoolRoot() { return Current()->root.Get(); }
GameObject* InstancePool::SceneRoot() { return Current()->sceneRoot.Get(); }
std::size_t InstancePool::LiveCount() {
    std::size_t n = 0;
    for (auto& [id, ref] : Current()->activeInstances)
        if (ref) ++n;
    return n;
}

void InstancePool::LogMissingPath(const std::type_info& type) {
    rk::Log::Error("{}{} names no resource path", kPrefix, DemangledName(type));
}

bool InstancePool::IsPoolInstance(const GameObject* object) {
    return object != nullptr && object->IsAlive() && object->GetComponent<PoolManaged>() != nullptr;
}

// ---- the pool's actions -----------------------------------------------------------------------

GameObject* InstancePool::HandOut(State& s, Pool& pool) {
    GameObject* instance = nullptr;
    while (!pool.idle_.empty() && instance == nullptr) {
        instance = pool.idle_.back().Get();
        pool.idle_.pop_back();
        if (instance == nullptr) --pool.countAll_;  // destroyed behind the pool's back
    }
    if (instance == nullptr) {
        GameObject* prefab = pool.template_.Get();
        if (prefab == nullptr) prefab = s.engine->GetResources().LoadPrefab(pool.path_);
        if (prefab == nullptr) return nullptr;
        pool.template_ = prefab;
        instance = &s.engine->Instantiate(*prefab, s.root.Get(), false);
        instance->AddComponent<PoolManaged>();
        ++pool.countAll_;
    }
    s.PutLive(pool.category_, pool.shared_from_this(), *instance);
    return instance;
}

void InstancePool::Return(State& s, Pool& pool, GameObject& instance) {
    // An instance whose destruction has begun (a scene torn down, a view destroyed with its
    // pieces) can no longer be moved: the pool forgets it, as it would one it destroyed itself.
    if (instance.IsBeingDestroyed()) {
        Forget(s, pool, instance);
        return;
    }
    s.DropLive(pool.category_, instance.InstanceId());
    instance.SetParent(s.root.Get(), false);
    for (auto& c : instance.Components())
        if (auto* hook = dynamic_cast<IPoolReturnHook*>(c.get()); hook != nullptr && c->IsAlive()) hook->OnReturnedToPool();
    if (pool.idle_.size() >= kMaxIdle) {
        DestroyInstance(s, pool, instance);
        return;
    }
    pool.idle_.emplace_back(&instance);
}

void InstancePool::Forget(State& s, Pool& pool, GameObject& instance) {
    s.DropLive(pool.category_, instance.InstanceId());
    if (pool.countAll_ > 0) --pool.countAll_;
    OnInstanceRemoved().Invoke(&instance);
}

void InstancePool::DestroyInstance(State& s, Pool& pool, GameObject& instance) {
    Forget(s, pool, instance);
    if (!instance.IsBeingDestroyed()) s.engine->Destroy(&instance);
}

// ---- pooled copies ----------------------------------------------------------------------------

std::shared_ptr<InstancePool::Pool> InstancePool::FindPool(std::string_view path, Category category) {
    auto& byPath = Current()->Data(category).poolByPath;
    auto it = byPath.find(path);
    return it != byPath.end() ? it->second : nullptr;
}

GameObject* InstancePool::Fetch(std::string_view path, Category category, GameObject* parent) {
    const auto keep = Current();
    State& s = *keep;
    const std::shared_ptr<Pool> pool = GetPool(path, category);
    if (pool == nullptr) return nullptr;
    GameObject* instance = HandOut(s, *pool);
    if (instance == nullptr) return nullptr;
    if (parent == nullptr || !parent->IsAlive()) {
        if (!s.sceneRoot) MakeSceneRoot(s, s.engine->Scenes().GetActiveScene());
        parent = s.sceneRoot.Get();
    }
    instance->SetParent(parent, false);
    instance->SetActive(true);
    return instance;
}

void InstancePool::Release(GameObject* instance) {
    if (instance == nullptr || !instance->IsAlive()) return;
    const auto keep = Current();
    State& s = *keep;
    std::unique_ptr<State::WorkLists> lists;
    if (!s.freeLists.empty()) {
        lists = std::move(s.freeLists.back());
        s.freeLists.pop_back();
    } else {
        lists = std::make_unique<State::WorkLists>();
    }
    auto& stack = lists->stack;
    auto& queue = lists->queue;

    // Breadth-first over the whole subtree (inactive objects too), children last to first; the
    // marked ones are stacked in the order found.
    queue.push_back(instance);
    stack.emplace_back(instance);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        GameObject* go = queue[head];
        const auto& children = go->Children();
        for (std::size_t i = children.size(); i-- > 0;) {
            GameObject* child = children[i];
            if (child->GetComponent<PoolManaged>() != nullptr) stack.emplace_back(child);
            queue.push_back(child);
        }
    }
    // Deeper levels first, the instance itself last. Returning runs hooks (OnDisable), so every
    // object is looked at through its handle.
    while (!stack.empty()) {
        GameObject* go = stack.back().Get();
        stack.pop_back();
        if (go == nullptr) continue;
        const std::uint64_t id = go->InstanceId();
        auto cat = s.categoryByInstance.find(id);
        if (cat == s.categoryByInstance.end()) continue;
        auto& data = s.Data(cat->second);
        auto live = data.poolByInstance.find(id);
        if (live == data.poolByInstance.end()) continue;
        std::shared_ptr<Pool> pool = live->second;
        Return(s, *pool, *go);
    }
    queue.clear();
    s.freeLists.push_back(std::move(lists));
}

void InstancePool::ReleaseWithChildren(GameObject* instance) {
    if (instance == nullptr || !instance->IsAlive()) return;
    std::vector<Ref<GameObject>> found;
    std::function<void(GameObject&)> walk = [&](GameObject& go) {
        if (go.GetComponent<PoolManaged>() != nullptr) found.emplace_back(&go);
        for (GameObject* child : go.Children()) walk(*child);
    };
    walk(*instance);
    for (std::size_t i = found.size(); i-- > 0;)
        if (GameObject* go = found[i].Get()) Release(go);
}

// ---- plain copies -----------------------------------------------------------------------------

GameObject* InstancePool::FetchUnmanaged(std::string_view path, GameObject* parent) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr) return nullptr;
    GameObject* prefab = eng->GetResources().LoadPrefab(path);
    if (prefab == nullptr) return nullptr;
    if (parent != nullptr && !parent->IsAlive()) parent = nullptr;
    return &eng->Instantiate(*prefab, parent, false);
}

// ---- pools ------------------------------------------------------------------------------------

std::shared_ptr<InstancePool::Pool> InstancePool::GetPool(std::string_view path, Category category) {
    if (auto pool = FindPool(path, category)) return pool;
    return CreatePool(path, category, 0);
}

std::shared_ptr<InstancePool::Pool> InstancePool::CreatePool(std::string_view path, Category category, std::size_t initialCapacity) {
    const auto keep = Current();
    State& s = *keep;
    auto& byPath = s.Data(category).poolByPath;
    if (auto it = byPath.find(path); it != byPath.end()) {
        rk::Log::Warning("{}'{}'에 해당하는 인스턴스 풀이 이미 존재하기 때문에 신규 풀을 생성하는 대신 미리 만들어진 풀로 요청을 리다이렉트 합니다.",
                         kPrefix, path);
        const std::shared_ptr<Pool> existing = it->second;
        Resize(*existing, initialCapacity);
        return existing;
    }
    GameObject* prefab = s.engine->GetResources().LoadPrefab(path);
    if (prefab == nullptr) {
        rk::Log::Warning("{}리소스 '{}'가 존재하지 않아 풀을 생성하지 못했습니다.", kPrefix, path);
        return nullptr;
    }
    auto pool = std::make_shared<Pool>();
    pool->path_ = std::string(path);
    pool->category_ = category;
    pool->template_ = prefab;
    pool->idle_.reserve(kInitialCapacity);
    byPath.emplace(pool->path_, pool);
    Resize(*pool, initialCapacity);
    return pool;
}

void InstancePool::Resize(Pool& pool, std::size_t newCapacity) {
    if (pool.countAll_ >= newCapacity) return;
    const auto keep = Current();
    State& s = *keep;
    // Hand-outs take idle instances first: take those too, so that the missing number is made.
    const std::size_t handOuts = newCapacity - pool.CountActive();
    std::vector<Ref<GameObject>> made;
    made.reserve(handOuts);
    for (std::size_t i = 0; i < handOuts; ++i) {
        GameObject* go = HandOut(s, pool);
        if (go == nullptr) break;
        made.emplace_back(go);
    }
    for (auto& ref : made) Release(ref.Get());
}

void InstancePool::CleanupPool(std::string_view path, Category category) {
    const auto keep = Current();
    State& s = *keep;
    auto& data = s.Data(category);
    auto found = data.poolByPath.find(path);
    if (found == data.poolByPath.end()) return;
    std::shared_ptr<Pool> pool = found->second;

    // Every idle instance is handed out (recorded as live, neither moved nor activated).
    while (!pool->idle_.empty()) {
        const std::size_t before = pool->idle_.size();
        if (HandOut(s, *pool) == nullptr && pool->idle_.size() == before) break;
    }
    // Every live instance of this pool, newest first: its pool hooks run, then it goes back.
    std::vector<std::pair<std::uint64_t, Ref<GameObject>>> snapshot(s.activeInstances.begin(), s.activeInstances.end());
    for (std::size_t i = snapshot.size(); i-- > 0;) {
        const auto& [id, ref] = snapshot[i];
        auto live = data.poolByInstance.find(id);
        if (live == data.poolByInstance.end() || live->second != pool) continue;
        GameObject* go = ref.Get();
        if (go == nullptr) {
            // Destroyed elsewhere: forget it.
            State::Drop(data.poolByInstance, s.poolNodes, live);
            State::Drop(s.activeInstances, s.instanceNodes, id);
            State::Drop(s.categoryByInstance, s.categoryNodes, id);
            if (pool->countAll_ > 0) --pool->countAll_;
            continue;
        }
        for (auto& c : go->Components())
            if (auto* managed = dynamic_cast<IPoolManaged*>(c.get()); managed != nullptr && c->IsAlive()) managed->Release();
        if (go->IsAlive()) Release(go);
    }
    // Clear: every idle instance is destroyed for good.
    while (!pool->idle_.empty()) {
        Ref<GameObject> ref = pool->idle_.back();
        pool->idle_.pop_back();
        if (GameObject* go = ref.Get()) DestroyInstance(s, *pool, *go);
        else if (pool->countAll_ > 0) --pool->countAll_;
    }
    // The pool may have been replaced meanwhile by a hook; forget only this one.
    auto again = data.poolByPath.find(path);
    if (again != data.poolByPath.end() && again->second == pool) data.poolByPath.erase(again);
}

void InstancePool::CleanupCategory(Category category) {
    const auto keep = Current();
    State& s = *keep;
    std::vector<std::string> paths;
    for (auto& [path, pool] : s.Data(category).poolByPath) paths.push_back(path);
    for (const std::string& path : paths) CleanupPool(path, category);
    // Instances of pools no longer listed by path: destroy them with their pools.
    auto& data = s.Data(category);
    std::vector<std::pair<std::uint64_t, std::shared_ptr<Pool>>> left(data.poolByInstance.begin(), data.poolByInstance.end());
    for (auto& [id, pool] : left) {
        auto it = s.activeInstances.find(id);
        GameObject* go = it != s.activeInstances.end() ? it->second.Get() : nullptr;
        if (go != nullptr && pool != nullptr) DestroyInstance(s, *pool, *go);
        s.activeInstances.erase(id);
        s.categoryByInstance.erase(id);
    }
    data.poolByInstance.clear();
    data.poolByPath.clear();
}

void InstancePool::CleanupScene() {
    const auto keep = Current();
    State& s = *keep;
    const engine::Scene active = s.engine->Scenes().GetActiveScene();
    std::vector<Ref<GameObject>> snapshot;
    for (auto& [id, ref] : s.activeInstances) snapshot.push_back(ref);
    for (auto& ref : snapshot) {
        GameObject* go = ref.Get();
        if (go != nullptr && go->GetScene() == active) Release(go);
    }
}
