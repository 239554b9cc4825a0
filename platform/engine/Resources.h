#pragma once
// Resources by path. Paths are normalised (every backslash becomes a slash) and compared
// ignoring ASCII case. Two kinds of source:
//   - prefabs are code: the module that owns a path registers a builder that makes the object
//     tree; the first load builds it once as a template (an object in no scene) and Instantiate
//     copies it;
//   - data assets (bytes, text, sprites, audio clips as data records) come from a provider, an
//     interface the content system implements; none is installed by default.
// Successful loads are cached for the life of the engine; a miss returns null, is logged once per
// path, and is tried again on the next request.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace engine {

class Engine;
class GameObject;

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& Path() const { return path_; }
    virtual std::string_view KindName() const = 0;

private:
    friend class Resources;
    std::string path_;
};

class BytesAsset : public Asset {
public:
    explicit BytesAsset(std::vector<std::uint8_t> b) : bytes(std::move(b)) {}
    std::string_view KindName() const override { return "bytes"; }
    std::vector<std::uint8_t> bytes;
};

class TextAsset : public Asset {
public:
    explicit TextAsset(std::string t) : text(std::move(t)) {}
    std::string_view KindName() const override { return "text"; }
    std::string text;
};

// A picture as data: the renderer decides how to draw it.
class Sprite : public Asset {
public:
    std::string_view KindName() const override { return "sprite"; }
    std::string name;
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 100;
    std::vector<std::uint8_t> bytes;  // encoded picture, when the source has one
    // The sprite's outline mesh, when the source gives one: vertices in sprite units around the
    // pivot and triangles as index triples (shape-accurate hit tests use it; empty: a rectangle).
    std::vector<Vector2> vertices;
    std::vector<std::uint16_t> triangles;
    // Nine-slice border in pixels (a Sliced image keeps these edges unstretched).
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
    } border;
    // An atlas sprite: the sprite holding the whole sheet and this sprite's rectangle in it (pixels,
    // origin bottom-left). Null sheet: the sprite's own bytes are the whole picture.
    std::shared_ptr<const Sprite> sheet;
    Rect rect;
    // The sprite's pivot in pixels from the bottom-left corner of its rectangle.
    Vector2 pivot;
};

// A font file (TrueType or OpenType) as data; the window backend opens it at the sizes it needs.
class Font : public Asset {
public:
    std::string_view KindName() const override { return "font"; }
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// Sprites packed together, found by name.
class SpriteAtlas : public Asset {
public:
    std::string_view KindName() const override { return "sprite atlas"; }
    std::string name;
    std::vector<std::shared_ptr<Sprite>> sprites;
    // The sprite of that name (exact), or null.
    std::shared_ptr<Sprite> GetSprite(std::string_view spriteName) const {
        for (auto& s : sprites)
            if (s && s->name == spriteName) return s;
        return nullptr;
    }
};

class AudioClip : public Asset {
public:
    std::string_view KindName() const override { return "audio clip"; }
    std::string name;
    double length = 0;  // seconds
    int channels = 0;
    int frequency = 0;
    std::vector<std::uint8_t> bytes;  // encoded audio, when the source has one
};

// A prefab: the template object built by its registered builder.
class Prefab : public Asset {
public:
    std::string_view KindName() const override { return "prefab"; }
    GameObject* Template() const { return template_.Get(); }

private:
    friend class Resources;
    Ref<GameObject> template_;
};

// Where data assets come from (the content system implements it). Returns null for a path it
// does not have; may throw for a damaged asset (logged, treated as missing).
class ResourceProvider {
public:
    virtual ~ResourceProvider() = default;
    virtual std::shared_ptr<Asset> Load(std::string_view normalizedPath) = 0;
};

using PrefabBuilder = std::function<void(GameObject& root)>;

// Process-wide registry of prefab builders, filled by the modules' registration functions at
// start-up. A path registered again replaces the earlier builder, with a warning; an engine that
// has loaded the prefab already keeps the template it built.
class PrefabRegistry {
public:
    static PrefabRegistry& Global();
    void Register(std::string_view path, PrefabBuilder builder);
    bool Unregister(std::string_view path);
    // The builder of a path and the path as registered.
    const PrefabBuilder* Find(std::string_view path, std::string* registeredPath = nullptr) const;

private:
    std::unordered_map<std::string, std::pair<std::string, PrefabBuilder>> builders_;
};

// Registers a prefab builder in the global registry. Call it from the owning module's registration
// function (see SceneManager.h for why not from a static object):
//
//   void RegisterToastPrefabs() {
//       engine::RegisterPrefab("Prefabs/UI/Toast", [](engine::GameObject& root) {
//           root.AddComponent<ToastView>();
//       });
//   }
void RegisterPrefab(std::string_view path, PrefabBuilder builder);

// A cached asset asked for as another kind.
class ResourceKindError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Resources {
public:
    explicit Resources(Engine& engine);
    ~Resources();

    // "Prefabs\\UI\\A" -> "Prefabs/UI/A".
    static std::string NormalizePath(std::string_view path);
    // The cache key: normalised and lower-cased.
    static std::string Key(std::string_view path);

    // Installs the data provider (null removes it). Cached assets stay cached.
    void SetProvider(std::shared_ptr<ResourceProvider> provider) { provider_ = std::move(provider); }
    // Prefabs registered on this engine only (tests, tools); consulted before the global registry.
    void RegisterPrefab(std::string_view path, PrefabBuilder builder);

    // The asset at `path`, or null. A cached asset of another kind throws ResourceKindError.
    std::shared_ptr<Asset> Load(std::string_view path);
    template <typename T>
    std::shared_ptr<T> Load(std::string_view path) {
        auto asset = Load(path);
        if (!asset) return nullptr;
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed)
            throw ResourceKindError("resource '" + std::string(path) + "' is a " + std::string(asset->KindName()) +
                                    ", not the kind asked for");
        return typed;
    }
    // The template object of a prefab, or null.
    GameObject* LoadPrefab(std::string_view path);
    // Whether the path names an asset: cached, registered as a prefab, or given by the provider
    // (which loads and caches it). Unlike Load, a miss is not logged: for callers that only
    // want what exists.
    bool Has(std::string_view path);
    // Only what is cached already; never loads.
    std::shared_ptr<Asset> TryGetCached(std::string_view path) const;
    bool IsCached(std::string_view path) const { return TryGetCached(path) != nullptr; }
    std::size_t CachedCount() const { return cache_.size(); }

private:
    std::shared_ptr<Asset> BuildPrefab(const std::string& normalized, const PrefabBuilder& builder);
    std::shared_ptr<Asset> Load(std::string_view path, bool logMiss);
    Engine& engine_;
    std::shared_ptr<ResourceProvider> provider_;
    std::unordered_map<std::string, std::pair<std::string, PrefabBuilder>> local_;
    std::unordered_map<std::string, std::shared_ptr<Asset>> cache_;
    std::set<std::string> loggedMisses_;
    // The key of the path looked up last: a lookup of a cached asset allocates nothing once the
    // buffer is long enough. Overwritten by the next lookup (a builder may load more assets).
    const std::string& LookupKey(std::string_view path) const;
    mutable std::string lookupKey_;
};

}  // namespace engine
