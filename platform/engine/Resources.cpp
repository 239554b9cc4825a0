/*
 * Resolves a path to a shared asset and keeps what it found. Load answers from the cache first,
 * then tries a builder registered on this engine, one in the process-wide registry, and last the
 * installed provider; a success is cached. The tables are keyed by the folded path, while the
 * registered spelling is kept beside each builder to name the template. Builders can call back
 * into this class, so Load works on its own copies of key and builder.
 */
#include "platform/engine/Resources.h"

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"

namespace engine {

namespace {
// One character of a cache key: a backslash reads as a slash, A-Z as lower case. Key and
// LookupKey both go through it, so that the two never disagree.
constexpr char KeyChar(char c) { return c == '\\' ? '/' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c); }

// Expects slashes only: "Prefabs/UI/Toast" gives "Toast", and a path without a slash comes back
// whole.
std::string LastSegment(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

PrefabRegistry& PrefabRegistry::Global() {
    static PrefabRegistry registry;
    return registry;
}

void PrefabRegistry::Register(std::string_view path, PrefabBuilder builder) {
    auto& entry = builders_[Resources::Key(path)];
    // A new path has just been given an empty entry, so a non-empty builder here means an earlier
    // registration.
    if (entry.second)
        rk::Log::Warning("{}prefab '{}' registered twice; the later one is used",
                         rk::Log::Prefix("PrefabRegistry", "Register"), Resources::NormalizePath(path));
    entry = {Resources::NormalizePath(path), std::move(builder)};
}

void RegisterPrefab(std::string_view path, PrefabBuilder builder) {
    PrefabRegistry::Global().Register(path, std::move(builder));
}

bool PrefabRegistry::Unregister(std::string_view path) { return builders_.erase(Resources::Key(path)) != 0; }

// The pointer leads into the map: registering other paths leaves it valid, but registering the
// same path again overwrites the builder behind it, and Unregister destroys it.
const PrefabBuilder* PrefabRegistry::Find(std::string_view path, std::string* registeredPath) const {
    auto it = builders_.find(Resources::Key(path));
    if (it == builders_.end()) return nullptr;
    if (registeredPath) *registeredPath = it->second.first;
    return &it->second.second;
}

Resources::Resources(Engine& engine) : engine_(engine) {}
Resources::~Resources() = default;

std::string Resources::NormalizePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string Resources::Key(std::string_view path) {
    std::string key(path);
    for (char& c : key) c = KeyChar(c);
    return key;
}

const std::string& Resources::LookupKey(std::string_view path) const {
    lookupKey_.resize(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) lookupKey_[i] = KeyChar(path[i]);
    return lookupKey_;
}

void Resources::RegisterPrefab(std::string_view path, PrefabBuilder builder) {
    local_[Key(path)] = {NormalizePath(path), std::move(builder)};
}

std::shared_ptr<Asset> Resources::TryGetCached(std::string_view path) const {
    auto it = cache_.find(LookupKey(path));
    return it == cache_.end() ? nullptr : it->second;
}

std::shared_ptr<Asset> Resources::BuildPrefab(const std::string& normalized, const PrefabBuilder& builder) {
    GameObject& root = engine_.CreateTemplate(LastSegment(normalized));
    try {
        builder(root);
    } catch (const std::exception& e) {
        rk::Log::Error("{}building prefab '{}' failed: {}", rk::Log::Prefix("Resources", "Load"), normalized, e.what());
        // Removes the half-built tree, so that a later load starts from a new root.
        engine_.DestroyImmediate(&root);
        return nullptr;
    }
    auto prefab = std::make_shared<Prefab>();
    prefab->template_ = Ref<GameObject>(&root);
    return prefab;
}

std::shared_ptr<Asset> Resources::Load(std::string_view path) { return Load(path, true); }

bool Resources::Has(std::string_view path) { return Load(path, false) != nullptr; }

std::shared_ptr<Asset> Resources::Load(std::string_view path, bool logMiss) {
    if (auto it = cache_.find(LookupKey(path)); it != cache_.end()) {
        // A prefab whose template was destroyed is built again.
        auto* prefab = dynamic_cast<Prefab*>(it->second.get());
        if (!prefab || prefab->Template()) return it->second;
        cache_.erase(it);
    }
    const std::string normalized = NormalizePath(path);
    // An own copy rather than LookupKey's shared buffer, which a nested Load from a builder would
    // overwrite before the key is used again below.
    const std::string key = Key(path);
    std::shared_ptr<Asset> asset;
    std::string registered;
    // The first source that has the path decides: when its builder fails, the later ones are not
    // asked.
    if (auto l = local_.find(key); l != local_.end()) {
        const auto entry = l->second;  // the builder may register more prefabs
        asset = BuildPrefab(entry.first, entry.second);
    } else if (const PrefabBuilder* g = PrefabRegistry::Global().Find(key, &registered)) {
        const PrefabBuilder builder = *g;
        asset = BuildPrefab(registered, builder);
    } else if (provider_) {
        try {
            asset = provider_->Load(normalized);
        } catch (const std::exception& e) {
            rk::Log::Error("{}loading '{}' failed: {}", rk::Log::Prefix("Resources", "Load"), normalized, e.what());
            asset = nullptr;
        }
    }
    if (!asset) {
        // logMiss is tested first, so a miss through Has is not recorded and a later Load still
        // warns.
        if (logMiss && loggedMisses_.insert(key).second)
            rk::Log::Warning("{}resource '{}' was not found", rk::Log::Prefix("Resources", "Load"), normalized);
        return nullptr;
    }
    // The spelling asked for, not the registered one: with "Prefabs/UI/Toast" registered, loading
    // "prefabs/ui/toast" gives that lower-case path and a template named "Toast".
    asset->path_ = normalized;
    cache_[key] = asset;
    loggedMisses_.erase(key);
    return asset;
}

GameObject* Resources::LoadPrefab(std::string_view path) {
    auto prefab = Load<Prefab>(path);
    return prefab ? prefab->Template() : nullptr;
}

}  // namespace engine
