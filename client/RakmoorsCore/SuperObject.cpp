/*
 * Makes the persistent root object on demand and does the steps of building a manager that do not
 * depend on its type. Root lookups go through LiveRoot, which reads one shared slot. For a
 * manager, the Behaviour template calls Stage, fills its own slot and then calls Attach, or calls
 * Discard when the staged copy lacks the component.
 */
#include "client/RakmoorsCore/SuperObject.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/Log.h"
#include "platform/engine/Resources.h"

namespace {

engine::Ref<SuperObject>& RootSlot() {
    static engine::Ref<SuperObject> slot;
    return slot;
}

SuperObject* LiveRoot() {
    SuperObject* root = RootSlot().Get();
    // A root that belongs to another engine counts as absent, and with no engine the comparison
    // with null fails for every root.
    if (root == nullptr || &root->GetEngine() != engine::Engine::CurrentOrNull()) return nullptr;
    return root;
}

// The holding place of staged managers: a template object, which belongs to no scene and so
// runs no hooks for what hangs under it.
constexpr const char* kStagingName = "SuperObject.Staging";

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

}  // namespace

bool SuperObject::CanCreate() {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    return eng != nullptr && !eng->IsShuttingDown();
}

bool SuperObject::Exists() { return LiveRoot() != nullptr; }

SuperObject* SuperObject::Instance() {
    // Comes before CanCreate, so a living root is still returned while the engine shuts down.
    if (SuperObject* root = LiveRoot()) return root;
    if (!CanCreate()) return nullptr;
    engine::Engine& eng = engine::Engine::Current();
    engine::GameObject* prefab = eng.GetResources().LoadPrefab(ResourcePath);
    if (prefab == nullptr) {
        rk::Log::Error("{}resource '{}' not found", rk::Log::Prefix("SuperObject", "Instance"), ResourcePath);
        return nullptr;
    }
    engine::GameObject& copy = eng.Instantiate(*prefab);
    eng.DontDestroyOnLoad(copy);
    SuperObject* root = copy.GetComponent<SuperObject>();
    if (root == nullptr) {
        rk::Log::Error("SuperObject component not found!");
        // The copy is already kept across scenes, so leaving it would add one more stray object
        // with each failed call.
        eng.DestroyImmediate(&copy);
        return nullptr;
    }
    RootSlot() = root;
    return root;
}

void SuperObject::OnDestroy() {
    // A root that is no longer the one in the slot must not clear the entry of its successor.
    if (RootSlot().Get() == this) RootSlot().Reset();
}

engine::GameObject* SuperObject::Stage(std::optional<std::string_view> path, const std::type_info& type) {
    engine::Engine& eng = engine::Engine::Current();
    engine::GameObject* prefab = nullptr;
    if (path) {
        prefab = eng.GetResources().LoadPrefab(*path);
        if (prefab == nullptr) {
            rk::Log::Error("{}resource '{}' of {} not found; no manager is made",
                           rk::Log::Prefix("SuperObject", "Behaviour"), *path, DemangledName(type));
            return nullptr;
        }
    }
    // Made only once the prefab is found, so a missing prefab leaves nothing to clean up.
    engine::GameObject& staging = eng.CreateTemplate(kStagingName);
    if (prefab != nullptr) return &eng.Instantiate(*prefab, &staging);
    return &staging.CreateChild("GameObject");
}

void SuperObject::Attach(engine::GameObject& staged) {
    // Read before the move, because afterwards Parent() is the root. The holding object is
    // destroyed last, when the staged object has left it.
    engine::GameObject* staging = staged.Parent();
    SuperObject* root = LiveRoot();
    if (root != nullptr) staged.SetParent(&root->GetGameObject(), false);
    if (staging != nullptr) engine::Engine::Current().DestroyImmediate(staging);
}

void SuperObject::Discard(engine::GameObject& staged, std::optional<std::string_view> path, const std::type_info& type) {
    rk::Log::Error("{}resource '{}' carries no {} component; no manager is made",
                   rk::Log::Prefix("SuperObject", "Behaviour"), path.value_or(""), DemangledName(type));
    engine::GameObject* staging = staged.Parent();
    engine::Engine::Current().DestroyImmediate(staging != nullptr ? staging : &staged);
}
