/*
 * Keeps a name-to-builder registry and turns its entries into live scenes whose data sits in
 * Engine::sceneData_. A Scene handle carries just an engine pointer and an id, so its queries look
 * the data up anew. LoadScene and UnloadScene work on the spot; the async forms queue a Pending
 * entry that ProcessPending later runs through those same two methods. Hooks and listeners run in
 * the middle of this work and may change scenes, so lists are copied and scenes found again by id.
 */
#include "platform/engine/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace engine {

// ---- Scene handle -------------------------------------------------------------------------------

bool Scene::IsValid() const { return engine_ && engine_->FindScene(id_) != nullptr; }
// Valid and loaded differ: a scene is valid once its data is listed, but counts as loaded from the
// end of its builder until just before sceneUnloaded is raised.
bool Scene::IsLoaded() const {
    auto* s = engine_ ? engine_->FindScene(id_) : nullptr;
    return s && s->loaded;
}
bool Scene::IsPersistent() const {
    auto* s = engine_ ? engine_->FindScene(id_) : nullptr;
    return s && s->persistent;
}
std::string Scene::Name() const {
    auto* s = engine_ ? engine_->FindScene(id_) : nullptr;
    return s ? s->name : std::string();
}
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    auto* s = engine_ ? engine_->FindScene(id_) : nullptr;
    return s ? s->roots : std::vector<GameObject*>{};
}
std::size_t Scene::RootCount() const {
    auto* s = engine_ ? engine_->FindScene(id_) : nullptr;
    return s ? s->roots.size() : 0;
}

// ---- registry -----------------------------------------------------------------------------------

SceneRegistry& SceneRegistry::Global() {
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::Register(std::string name, SceneDefinition definition) {
    for (auto& [n, d] : scenes_)
        if (n == name) {
            rk::Log::Warning("{}scene '{}' registered twice; the later one is used", rk::Log::Prefix("SceneRegistry", "Register"), name);
            d = std::move(definition);
            return;
        }
    scenes_.emplace_back(std::move(name), std::move(definition));
}

void RegisterScene(std::string name, std::function<void(Scene)> build, int targetFrameRate) {
    SceneRegistry::Global().Register(std::move(name), SceneDefinition{std::move(build), targetFrameRate});
}

bool SceneRegistry::Unregister(std::string_view name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.first == name; });
    if (it == scenes_.end()) return false;
    scenes_.erase(it);
    return true;
}

// The pointer aims into the scenes_ vector, so a later Register or Unregister can leave it
// dangling. Copy the definition before running code that may do either.
const SceneDefinition* SceneRegistry::Find(std::string_view name) const {
    for (auto& [n, d] : scenes_)
        if (n == name) return &d;
    return nullptr;
}

std::vector<std::string> SceneRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [n, d] : scenes_) out.push_back(n);
    return out;
}

// ---- manager ------------------------------------------------------------------------------------

Scene SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    const SceneDefinition* def = SceneRegistry::Global().Find(name);
    if (!def) throw std::invalid_argument("unknown scene '" + std::string(name) + "'");
    const SceneDefinition definition = *def;  // the builder may register scenes
    Engine::BusyScope busy(engine_);

    if (mode == LoadSceneMode::Single) {
        // Ids are collected first because UnloadNow erases from sceneData_, which would break a
        // loop over it. A scene still being built is not loaded yet, so a Single load started
        // inside a builder leaves that scene in place.
        std::vector<int> old;
        for (auto& s : engine_.sceneData_)
            if (!s->persistent && s->loaded) old.push_back(s->id);
        for (int id : old) UnloadNow(id);
    }

    auto data = std::make_unique<Engine::SceneData>();
    data->id = engine_.nextSceneId_++;
    data->name = std::string(name);
    const int id = data->id;
    engine_.sceneData_.push_back(std::move(data));
    Scene scene(&engine_, id);

    // Saved and restored because a builder may itself load a scene; the outer build then goes on
    // under its own id.
    const int previousBuilding = engine_.buildingScene_;
    engine_.buildingScene_ = id;
    try {
        // A builder that throws a std::exception does not cancel the load: the error is logged and
        // the scene goes on with the roots made so far.
        if (definition.build) definition.build(scene);
    } catch (const std::exception& e) {
        rk::Log::Error("{}building scene '{}' failed: {}", rk::Log::Prefix("SceneManager", "LoadScene"), name, e.what());
    }
    Engine::SceneData* s = engine_.FindScene(id);
    s->loaded = true;
    // Objects made by the hooks of this activation belong to this scene too. In a Single load
    // the old scenes are gone and this one is not active yet, so there is no active scene to
    // take them: they became templates, inactive for good, and whatever they held (a service
    // root and its managers) never ran a hook.
    for (GameObject* root : std::vector<GameObject*>(s->roots)) engine_.RefreshActive(*root);
    engine_.buildingScene_ = previousBuilding;

    if (mode == LoadSceneMode::Single || engine_.FindScene(engine_.activeScene_) == nullptr) Activate(id);
    // Checks the active id again because an activeSceneChanged listener may have switched scenes.
    // An additive load beside an active scene leaves the frame rate alone.
    if (definition.targetFrameRate > 0 && engine_.activeScene_ == id) engine_.SetTargetFrameRate(definition.targetFrameRate);
    try {
        sceneLoaded.Invoke(scene, mode);
    } catch (const std::exception& e) {
        rk::Log::Error("{}a sceneLoaded listener failed: {}", rk::Log::Prefix("SceneManager", "LoadScene"), e.what());
    }
    return scene;
}

void SceneManager::Activate(int id) {
    if (engine_.activeScene_ == id) return;
    Scene previous(&engine_, engine_.activeScene_);
    // Stored before the event, so a listener that calls GetActiveScene gets the new scene. When a
    // Single load has unloaded the old scenes, `previous` carries id 0.
    engine_.activeScene_ = id;
    if (const SceneDefinition* def = SceneRegistry::Global().Find(engine_.FindScene(id)->name);
        def && def->targetFrameRate > 0)
        engine_.SetTargetFrameRate(def->targetFrameRate);
    activeSceneChanged.Invoke(previous, Scene(&engine_, id));
}

// Shared by UnloadScene and Single loads. It may pick a new active scene but raises no
// activeSceneChanged: UnloadScene does that itself, and a Single load gets there through Activate.
void SceneManager::UnloadNow(int id) {
    Engine::SceneData* s = engine_.FindScene(id);
    if (!s || s->persistent) return;
    Engine::BusyScope busy(engine_);
    Scene scene(&engine_, id);
    // Destroy the objects (OnDisable/OnDestroy) while the scene still counts as loaded.
    for (GameObject* root : std::vector<GameObject*>(s->roots)) engine_.DestroyObjectNow(*root);
    // OnDestroy code may have unloaded this very scene, so the pointer from before the loop may be
    // stale.
    s = engine_.FindScene(id);
    if (!s) return;
    s->loaded = false;
    // Objects created in it during its own teardown go as well.
    for (GameObject* root : std::vector<GameObject*>(s->roots)) engine_.DestroyObjectNow(*root);
    // Listeners still read the name; the handle turns invalid right after.
    sceneUnloaded.Invoke(scene);
    auto& list = engine_.sceneData_;
    list.erase(std::remove_if(list.begin(), list.end(), [id](auto& p) { return p->id == id; }), list.end());
    if (engine_.activeScene_ == id) {
        // 0 stands for no active scene. Otherwise the earliest loaded scene that remains takes
        // over.
        engine_.activeScene_ = 0;
        for (auto& other : list)
            if (!other->persistent && other->loaded) {
                engine_.activeScene_ = other->id;
                break;
            }
    }
}

bool SceneManager::UnloadScene(Scene scene) {
    Engine::SceneData* s = scene.engine_ == &engine_ ? engine_.FindScene(scene.id_) : nullptr;
    if (!s || !s->loaded) {
        rk::Log::Error("{}the scene is not loaded", rk::Log::Prefix("SceneManager", "UnloadScene"));
        return false;
    }
    // With two loaded scenes, unloading one passes (count 2) and unloading the other is then
    // refused (count 1).
    if (s->persistent || SceneCount() <= 1) {
        rk::Log::Error("{}scene '{}' cannot be unloaded (persistent or the last loaded scene)",
                       rk::Log::Prefix("SceneManager", "UnloadScene"), s->name);
        return false;
    }
    // Read before UnloadNow, which overwrites activeScene_. When the event fires, `previous` no
    // longer resolves to a scene.
    const bool wasActive = engine_.activeScene_ == scene.id_;
    const Scene previous = scene;
    UnloadNow(scene.id_);
    if (wasActive && engine_.activeScene_ != 0) activeSceneChanged.Invoke(previous, Scene(&engine_, engine_.activeScene_));
    return true;
}

tasks::Task<Scene> SceneManager::LoadSceneAsync(std::string name, LoadSceneMode mode) {
    if (!SceneRegistry::Global().Find(name)) throw std::invalid_argument("unknown scene '" + name + "'");
    auto p = std::make_shared<Pending>();
    p->name = std::move(name);
    p->mode = mode;
    // Queue and coroutine share the entry, so its completion source outlives the list that
    // ProcessPending drops.
    pending_.push_back(p);
    co_return co_await p->loaded;
}

tasks::Task<bool> SceneManager::UnloadSceneAsync(Scene scene) {
    auto p = std::make_shared<Pending>();
    p->load = false;
    p->scene = scene;
    pending_.push_back(p);
    co_return co_await p->unloaded;
}

void SceneManager::ProcessPending() {
    // Taking the whole queue first makes requests from builders or listeners land in a fresh
    // pending_ and wait for the next call. Entries run in request order, so a load queued first
    // can allow the unload after it.
    auto list = std::move(pending_);
    pending_.clear();
    for (auto& p : list) {
        if (p->load) {
            try {
                p->loaded.TrySetResult(LoadScene(p->name, p->mode));
            } catch (...) {
                p->loaded.TrySetException(std::current_exception());
            }
        } else {
            p->unloaded.TrySetResult(UnloadScene(p->scene));
        }
    }
}

Scene SceneManager::GetActiveScene() const { return engine_.activeScene_ ? Scene(&engine_, engine_.activeScene_) : Scene(); }

bool SceneManager::SetActiveScene(Scene scene) {
    Engine::SceneData* s = scene.engine_ == &engine_ ? engine_.FindScene(scene.id_) : nullptr;
    if (!s || !s->loaded || s->persistent) return false;
    Activate(scene.id_);
    return true;
}

std::size_t SceneManager::SceneCount() const {
    std::size_t n = 0;
    for (auto& s : engine_.sceneData_)
        if (!s->persistent && s->loaded) ++n;
    return n;
}

Scene SceneManager::GetSceneAt(std::size_t index) const {
    // The index drops just for scenes that count, through the short-circuit: with the persistent
    // scene, A and B, index 1 passes over the first, falls to 0 at A and returns B. An index past
    // the end gives an invalid handle.
    for (auto& s : engine_.sceneData_)
        if (!s->persistent && s->loaded && index-- == 0) return Scene(&engine_, s->id);
    return {};
}

Scene SceneManager::GetSceneByName(std::string_view name) const {
    for (auto& s : engine_.sceneData_)
        if (!s->persistent && s->name == name) return Scene(&engine_, s->id);
    return {};
}

// Relies on the persistent scene being first in sceneData_: LoadScene appends and UnloadNow
// refuses to remove it.
Scene SceneManager::PersistentScene() const { return Scene(&engine_, engine_.sceneData_[0]->id); }

}  // namespace engine
