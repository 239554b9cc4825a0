#pragma once
// The asset database: maps (static colliders, linked navigation meshes, map entities), navigation
// meshes, simulation settings, entity prototypes and the game's own asset kinds, loaded from one
// JSON document and found by path or by AssetRef; and the creation of entities from prototypes.
//
// Document: {"assets": [ {"kind": "...", "path": "...", "id": 123 (optional), ...}, ... ]}.
// Kinds of the kit: "EntityPrototype" {"components": [{"type": "<component>", fields...}],
//                    "view": "<path of the entity's view template>" (optional)},
// "Map" {"worldSize", "gridSizeX", "gridSizeY", "gridNodeSize", "staticColliders": [...],
//        "navMeshes": ["<path>"], "entities": [{"components"}]},
// "NavMesh" {"vertices": [[x, y]], "triangles": [[a, b, c, region]]},
// "SimulationConfig" {"entityCapacity", "physicsCellSize"}. The game registers its asset kinds
// and its component prototypes by name.
// FP values are written as integers or as exact decimal strings ("1.5"), or {"raw": n}; a JSON
// number with a fraction is refused, so no device's rounding ever reaches the simulation.
// An id, when absent, is derived from the path (64-bit FNV-1a, never 0).
// Loading is all or nothing: malformed JSON, an unknown kind, component or field, or a wrong type
// throws AssetError naming the asset and the place inside it, and the database keeps what it had.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/lockstep/Frame.h"
#include "platform/lockstep/NavMesh.h"
#include "platform/lockstep/Physics2D.h"

namespace lockstep {

class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A position inside an asset's JSON with typed reads that fail with AssetError.
class JsonReader {
public:
    JsonReader(const nlohmann::json& value, std::string asset, std::string where) : v_(&value), asset_(std::move(asset)), where_(std::move(where)) {}

    const nlohmann::json& Raw() const { return *v_; }
    const std::string& Asset() const { return asset_; }
    const std::string& Where() const { return where_; }
    bool Has(std::string_view key) const { return v_->is_object() && v_->contains(key); }
    // The member (missing is an error) or an element of an array.
    JsonReader operator[](std::string_view key) const;
    JsonReader At(std::size_t index) const;
    std::size_t Size() const;  // of an array (else an error)
    // Refuses members other than these.
    void OnlyKeys(std::initializer_list<std::string_view> allowed) const;

    std::int64_t Int64() const;
    std::int32_t Int32() const;
    bool Bool() const;
    FP Fp() const;
    FPVector2 Vector2() const;  // [x, y] or {"X": x, "Y": y}
    std::string String() const;
    AssetRef Ref() const;  // an id number, or a path string (turned into its derived id)

    // Optional members with defaults.
    std::int32_t Int32(std::string_view key, std::int32_t def) const { return Has(key) ? (*this)[key].Int32() : def; }
    bool Bool(std::string_view key, bool def) const { return Has(key) ? (*this)[key].Bool() : def; }
    FP Fp(std::string_view key, FP def) const { return Has(key) ? (*this)[key].Fp() : def; }
    FPVector2 Vector2(std::string_view key, FPVector2 def) const { return Has(key) ? (*this)[key].Vector2() : def; }

    [[noreturn]] void Fail(std::string_view what) const;

private:
    const nlohmann::json* v_;
    std::string asset_;
    std::string where_;
};

// What a component prototype needs while it materialises.
struct MaterializationContext {
    EntityRef Entity;
    AssetRef Asset;
    std::string_view AssetPath;
    std::int32_t ComponentIndex = -1;
    // Entities materialised together (a map batch); empty for a single entity.
    std::span<const EntityRef> Batch;
    // Map-entity index k: in a batch the k-th entity (1-based); alone, 1 is the entity itself.
    // Other indexes of 1 or more give no entity and log an error; 0 or less is no entity, silently.
    EntityRef ResolveEntity(std::int32_t index) const;
    // min(length, n), logging a warning when they differ.
    std::size_t CheckArrayLength(std::size_t length, std::size_t n, std::string_view field) const;
    // Adds an entry of a dictionary the prototype fills; a key that is already present keeps its
    // first value, and an error naming the field and the asset is logged. False when not added.
    template <typename K, typename V>
    bool AddToDictionary(HeapDictionary<K, V>& dictionary, const K& key, const V& value, std::string_view field) const {
        if (dictionary.ContainsKey(key)) {
            DuplicateKey(field);
            return false;
        }
        return dictionary.Add(key, value);
    }

private:
    void DuplicateKey(std::string_view field) const;
};

class ComponentPrototype {
public:
    virtual ~ComponentPrototype() = default;
    // The component type index it builds in this registry (-1 when not registered there).
    virtual std::int32_t ComponentIndex(const ComponentRegistry& registry) const = 0;
    // Sets the component on the entity (added, or overwritten when present); true only when added.
    virtual bool AddToEntity(Frame& frame, EntityRef entity, MaterializationContext& context) const = 0;
};

// Base for prototypes of component T: Materialize writes the fields into a zeroed component.
template <typename T>
class ComponentPrototypeOf : public ComponentPrototype {
public:
    std::int32_t ComponentIndex(const ComponentRegistry& registry) const override { return registry.IndexOf<T>(); }
    virtual void Materialize(Frame& frame, T& component, MaterializationContext& context) const = 0;
    bool AddToEntity(Frame& frame, EntityRef entity, MaterializationContext& context) const override {
        T value{};
        Materialize(frame, value, context);
        if (!frame.Exists(entity)) return false;
        const bool had = frame.Has<T>(entity);
        frame.Set(entity, value);
        return !had;
    }
};

// A prototype that copies a fixed value.
template <typename T>
class ValuePrototype : public ComponentPrototypeOf<T> {
public:
    explicit ValuePrototype(T value = {}) : value_(value) {}
    void Materialize(Frame&, T& component, MaterializationContext&) const override { component = value_; }

private:
    T value_;
};

struct Asset {
    Asset() = default;
    Asset(Asset&&) = default;
    Asset& operator=(Asset&&) = default;
    virtual ~Asset() = default;
    AssetRef Ref;
    std::string Path;
    std::string Kind;
};
struct EntityPrototypeAsset : Asset {
    std::vector<std::unique_ptr<ComponentPrototype>> Components;
    // The resource path of the view template that shows entities made from it (empty: none).
    // Read by the view side only; the simulation never looks at it.
    std::string View;

    struct Ordered {
        std::int32_t Index;  // component type index in the registry
        const ComponentPrototype* Prototype;
    };
    // The components in the registry's registration order (prototypes of types it lacks are
    // left out and counted in unregistered). Sorted once, on first use, for the first registry
    // it is asked with; two threads asking first at once are safe (one sorts, the other waits).
    // Another registry gets a fresh order each time, kept in storage.
    std::span<const Ordered> InRegistrationOrder(const ComponentRegistry& registry, std::int32_t& unregistered, std::vector<Ordered>& storage) const;

private:
    struct OrderCache {
        std::atomic<int> State{0};  // 0 unsorted, 1 sorting, 2 sorted
        const ComponentRegistry* Registry = nullptr;
        std::vector<Ordered> Order;
        std::int32_t Unregistered = 0;
    };
    std::shared_ptr<OrderCache> order_ = std::make_shared<OrderCache>();
};
struct MapAsset : Asset {
    FP WorldSize;
    // The map's grid: GridSizeX x GridSizeY nodes of GridNodeSize units each (0 when not given).
    std::int32_t GridSizeX = 0;
    std::int32_t GridSizeY = 0;
    std::int32_t GridNodeSize = 0;
    std::vector<StaticCollider2D> StaticColliders;
    std::unique_ptr<PhysicsMap2D> Physics;
    std::vector<std::string> NavMeshPaths;
    std::vector<EntityPrototypeAsset> Entities;
};
struct NavMeshAsset : Asset {
    NavMesh Mesh;
};
struct SimulationConfigAsset : Asset {
    std::int32_t EntityCapacity = 1024;
    FP PhysicsCellSize = FP(4);
    // The layer pairs that meet in the trigger pass (PhysicsSystem2D); JSON "layerCollisionMatrix":
    // 32 masks, mask i's bit j set when layers i and j meet, symmetric. Absent: every pair.
    LayerCollisionMatrix2D LayerCollisionMatrix;
};

using ComponentPrototypeParser = std::function<std::unique_ptr<ComponentPrototype>(const JsonReader&)>;
using AssetParser = std::function<std::unique_ptr<Asset>(const JsonReader&)>;

class AssetDatabase {
public:
    // Knows the kit's asset kinds and the prototypes of the kit's components (Transform2D,
    // Transform2DVertical, PhysicsBody2D, PhysicsCollider2D, NavMeshPathfinder).
    AssetDatabase();
    void RegisterComponentPrototype(std::string type, ComponentPrototypeParser parser);
    void RegisterAssetKind(std::string kind, AssetParser parser);

    // Adds the assets of a document; returns how many. All or nothing (see above).
    std::size_t LoadJson(std::string_view text);

    const Asset* Find(AssetRef ref) const;
    const Asset* FindByPath(std::string_view path) const;
    template <typename T>
    const T* Get(std::string_view path) const {
        return dynamic_cast<const T*>(FindByPath(path));
    }
    template <typename T>
    const T* Get(AssetRef ref) const {
        return dynamic_cast<const T*>(Find(ref));
    }
    std::size_t Count() const { return byRef_.size(); }
    static AssetRef RefOfPath(std::string_view path);

    // Parses a list of component prototypes (used for prototypes and map entities).
    std::vector<std::unique_ptr<ComponentPrototype>> ParseComponents(const JsonReader& list) const;

private:
    std::unique_ptr<Asset> ParseAsset(const JsonReader& r) const;
    std::map<std::string, ComponentPrototypeParser, std::less<>> prototypes_;
    std::map<std::string, AssetParser, std::less<>> kinds_;
    std::map<std::int64_t, std::unique_ptr<Asset>> byRef_;
    std::map<std::string, std::int64_t, std::less<>> byPath_;
};

// The kit's map-entity link: the entity's 1-based position in the map batch that made it. Set by
// CreateMapEntities when the game registered it (RegisterMapEntityLink, after the kit's other
// components).
struct MapEntityLink {
    std::int32_t Index = 0;
    static void Serialize(MapEntityLink* p, FrameSerializer& s) { s.Serialize(p->Index); }
};
void RegisterMapEntityLink(ComponentRegistry& registry);

// The kit's prototype link: the entity prototype an entity was made from (CreateEntity sets it
// when the game registered it with RegisterEntityPrototypeLink, after the kit's other
// components). The view side finds an entity's view template through it.
struct EntityPrototypeLink {
    AssetRef Prototype;
    static void Serialize(EntityPrototypeLink* p, FrameSerializer& s) { s.Serialize(p->Prototype); }
};
void RegisterEntityPrototypeLink(ComponentRegistry& registry);

// A new entity from a prototype: its component prototypes run in component registration order.
// A prototype whose component the entity already has overwrites it and logs an error. When all
// are set (and the EntityPrototypeLink, when registered), ISignalOnEntityPrototypeMaterialized is
// raised with the entity and the prototype.
// Prototypes of types that the frame's registry lacks are skipped with an error line.
EntityRef CreateEntity(Frame& frame, const EntityPrototypeAsset& prototype);
// The map's entities as one batch: all created first, then each materialised in order (index k
// of a map-entity field names the k-th); then the signal for each, with the map's AssetRef.
std::vector<EntityRef> CreateMapEntities(Frame& frame, const MapAsset& map);

// JSON forms of the kit's shapes (shared with the game's parsers).
Shape2D ReadShape(const JsonReader& r);

}  // namespace lockstep
