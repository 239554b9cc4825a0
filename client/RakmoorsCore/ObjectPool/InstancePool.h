#pragma once
// Pooled copies of resources by path, in two categories (Outgame: lobby and menus; Ingame: the
// match, thrown away in one call when a match ends), and the resource cache.
//
//   GameObject* toast = InstancePool::Fetch("Prefabs/UI/Toast", InstancePool::Category::Outgame, parent);
//   InstancePool::Release(toast);                        // back to its pool, with nested instances
//   auto* fx = InstancePool::Fetch<HitEffect>(InstancePool::Category::Ingame);   // path of the class
//   InstancePool::CleanupCategory(InstancePool::Category::Ingame);
//
// Idle instances wait under the inactive, persistent object "InstancePool". Fetched instances
// without a parent go under an object of the active scene, so CleanupScene finds them. Every copy
// a pool makes carries the PoolManaged marker. The records of live instances are keyed by the
// objects' instance ids (never reused) and hold weak handles, so an instance destroyed behind the
// pool's back is skipped and forgotten, never touched.
//
// The state belongs to the running engine: when the engine changes (tests make one per test),
// the pool starts over empty. Main thread only.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "client/RakmoorsCore/PathAttribute.h"
#include "platform/base/Event.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"

class InstancePool {
public:
    enum class Category : std::int32_t { Outgame = 0, Ingame = 1 };

    static constexpr std::size_t kInitialCapacity = 10;
    static constexpr std::size_t kMaxIdle = 10000;

    // Called on every component of a live instance that implements it when its pool is cleaned up.
    struct IPoolManaged {
        virtual ~IPoolManaged() = default;
        virtual void Release() = 0;
    };
    // Called on every component of an instance's own object that implements it when the instance
    // goes back to its pool (a sound register clears its "disabled" flag here).
    struct IPoolReturnHook {
        virtual ~IPoolReturnHook() = default;
        virtual void OnReturnedToPool() = 0;
    };
    // The marker of every copy a pool makes.
    class PoolManaged final : public engine::Component, public IPoolManaged {
    public:
        void Release() override {}
    };

    // The pool of one (category, path).
    class Pool : public std::enable_shared_from_this<Pool> {
    public:
        const std::string& Path() const { return path_; }
        Category GetCategory() const { return category_; }
        // Instances it made and still owns; idle ones; live ones (all minus idle).
        std::size_t CountAll() const { return countAll_; }
        std::size_t CountInactive() const { return idle_.size(); }
        std::size_t CountActive() const { return countAll_ - idle_.size(); }

    private:
        friend class InstancePool;
        std::string path_;
        Category category_ = Category::Outgame;
        engine::Ref<engine::GameObject> template_;
        std::vector<engine::Ref<engine::GameObject>> idle_;  // most recently returned last
        std::size_t countAll_ = 0;
    };

    // ---- pooled copies ------------------------------------------------------------------------
    // A live instance of the resource at `path`, placed under `parent` (or the active scene's
    // pool object) and activated. Null when the resource is missing (logged).
    static engine::GameObject* Fetch(std::string_view path, Category category, engine::GameObject* parent = nullptr);
    // The T component of an instance of T's path (see PathAttribute).
    template <typename T>
    static T* Fetch(Category category, engine::GameObject* parent = nullptr);
    template <typename T>
    static T* Fetch(std::string_view path, Category category, engine::GameObject* parent = nullptr);

    // Returns a live instance and every pool instance nested under it to their pools, nested
    // ones first. An object that is not a live pool instance is skipped, so releasing twice does
    // nothing the second time and releasing a plain object returns only the instances inside it.
    // An instance whose destruction has begun is forgotten where it is (counted out of its
    // pool), never moved.
    static void Release(engine::GameObject* instance);
    template <typename T>
    static void Release(T* component) {
        if (component != nullptr && component->IsAlive()) Release(&component->GetGameObject());
    }
    // Releases and clears the caller's reference (nothing for null).
    static void ReleaseSafety(engine::GameObject*& instance) {
        if (instance != nullptr) Release(instance);
        instance = nullptr;
    }
    template <typename T>
    static void ReleaseSafety(T*& component) {
        if (component != nullptr) Release(component);
        component = nullptr;
    }
    // Releases every marked object of the subtree (the object first, then depth-first, inactive
    // ones included) in reverse order, last found first.
    static void ReleaseWithChildren(engine::GameObject* instance);
    static bool IsPoolInstance(const engine::GameObject* object);

    // ---- plain copies -------------------------------------------------------------------------
    // An ordinary copy of the resource, owned by the caller; null when the resource is missing.
    static engine::GameObject* FetchUnmanaged(std::string_view path, engine::GameObject* parent = nullptr);
    template <typename T>
    static T* FetchUnmanaged(engine::GameObject* parent = nullptr);
    template <typename T>
    static T* FetchUnmanaged(std::string_view path, engine::GameObject* parent = nullptr);

    // ---- pools --------------------------------------------------------------------------------
    // The pool, made (capacity 0) when missing; null when the resource is missing. A pool that a
    // cleanup forgets stays valid for whoever still holds it (it owns nothing any more).
    static std::shared_ptr<Pool> GetPool(std::string_view path, Category category);
    // Makes the pool and pre-warms it; an existing pool is warned about and pre-warmed instead.
    static std::shared_ptr<Pool> CreatePool(std::string_view path, Category category, std::size_t initialCapacity = 0);
    // Destroys every instance of the pool, live or idle, and forgets the pool. Pool instances of
    // other pools nested in them go back to their own pools.
    static void CleanupPool(std::string_view path, Category category);
    static void CleanupCategory(Category category);
    // Releases every live instance in the active scene.
    static void CleanupScene();

    // ---- resource cache -----------------------------------------------------------------------
    // The asset at `path` (backslashes read as slashes, letter case ignored), loaded once and
    // kept; null when it cannot be loaded (tried again next time). A cached asset of another kind
    // throws engine::ResourceKindError.
    template <typename T>
    static std::shared_ptr<T> GetCachedResource(std::string_view path) {
        engine::Engine* eng = engine::Engine::CurrentOrNull();
        if (eng == nullptr) return nullptr;
        return eng->GetResources().Load<T>(path);
    }
    template <typename T>
    static bool TryGetCachedResource(std::string_view path, std::shared_ptr<T>& asset) {
        asset = GetCachedResource<T>(path);
        return asset != nullptr;
    }

    // Raised with every instance a pool destroys for good (before it is destroyed).
    static rk::Event<engine::GameObject*>& OnInstanceRemoved();

    // Diagnostics for tests and debug panels.
    static std::size_t LiveCount();
    static engine::GameObject* PoolRoot();
    static engine::GameObject* SceneRoot();

private:
    struct State;
    static std::shared_ptr<State>& StateSlot();
    static void MakeSceneRoot(State& s, engine::Scene scene);
    // The running engine's state; callers keep the pointer while hooks may run.
    static std::shared_ptr<State> Current();
    static std::shared_ptr<Pool> FindPool(std::string_view path, Category category);
    static engine::GameObject* HandOut(State& s, Pool& pool);
    static void Return(State& s, Pool& pool, engine::GameObject& instance);
    static void DestroyInstance(State& s, Pool& pool, engine::GameObject& instance);
    // Drops the pool's records of an instance that leaves it for good (counted out, announced).
    static void Forget(State& s, Pool& pool, engine::GameObject& instance);
    static void Resize(Pool& pool, std::size_t newCapacity);
    static void LogMissingPath(const std::type_info& type);
    friend struct ObjectPoolExtension;
};

struct ObjectPoolExtension {
    // Makes the pool own at least `newCapacity` instances (the new ones idle).
    static void Resize(InstancePool::Pool& pool, std::size_t newCapacity) { InstancePool::Resize(pool, newCapacity); }
};

// The component of type T of pool instances, cached per instance. Entries are keyed by the
// instance's id and hold weak handles: an entry whose component is gone is looked up again, the
// entry of an instance a pool destroys is dropped, and entries of objects destroyed elsewhere are
// swept as the cache grows.
template <typename T>
class ComponentCache {
public:
    static T* Get(engine::GameObject* instance) {
        if (instance == nullptr || !instance->IsAlive()) return nullptr;
        auto& map = Map();
        auto it = map.find(instance->InstanceId());
        if (it != map.end())
            if (T* cached = it->second.component.Get()) return cached;
        T* found = instance->GetComponent<T>();
        Entry& entry = map[instance->InstanceId()];
        entry.object = instance;
        entry.component = found;
        if (map.size() >= SweepAt()) Sweep();
        return found;
    }
    static std::size_t Size() { return Map().size(); }

private:
    struct Entry {
        engine::Ref<engine::GameObject> object;
        engine::Ref<T> component;
    };
    static std::unordered_map<std::uint64_t, Entry>& Map() {
        static std::unordered_map<std::uint64_t, Entry> map;
        static rk::EventToken subscription = InstancePool::OnInstanceRemoved().Subscribe([](engine::GameObject* go) {
            if (go != nullptr) Map().erase(go->InstanceId());
        });
        (void)subscription;
        return map;
    }
    static std::size_t& SweepAt() {
        static std::size_t at = 64;
        return at;
    }
    static void Sweep() {
        auto& map = Map();
        for (auto it = map.begin(); it != map.end();)
            it = it->second.object ? std::next(it) : map.erase(it);
        SweepAt() = std::max<std::size_t>(64, map.size() * 2);
    }
};

// ---- templates --------------------------------------------------------------------------------

template <typename T>
T* InstancePool::Fetch(Category category, engine::GameObject* parent) {
    const auto path = PathAttribute::GetPath<T>();
    if (!path) {
        LogMissingPath(typeid(T));
        return nullptr;
    }
    return Fetch<T>(*path, category, parent);
}

template <typename T>
T* InstancePool::Fetch(std::string_view path, Category category, engine::GameObject* parent) {
    return ComponentCache<T>::Get(Fetch(path, category, parent));
}

template <typename T>
T* InstancePool::FetchUnmanaged(engine::GameObject* parent) {
    const auto path = PathAttribute::GetPath<T>();
    if (!path) {
        LogMissingPath(typeid(T));
        return nullptr;
    }
    return FetchUnmanaged<T>(*path, parent);
}

template <typename T>
T* InstancePool::FetchUnmanaged(std::string_view path, engine::GameObject* parent) {
    engine::GameObject* copy = FetchUnmanaged(path, parent);
    return copy != nullptr ? copy->GetComponent<T>() : nullptr;
}
