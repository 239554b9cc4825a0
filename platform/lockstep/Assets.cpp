/*
 * Turns JSON text into typed assets and makes entities from them. LoadJson hands each item to the
 * parser registered for its kind; prototypes and maps then go through ParseComponents, which picks
 * component parsers by type. A document is checked as a whole before it enters the indexes by path
 * and by ref. CreateEntity and CreateMapEntities later add the parsed components to a frame in
 * registration order, link the entities and signal that they are ready. Wrong JSON throws
 * AssetError naming the place, while trouble during creation is logged.
 */
#include "platform/lockstep/Assets.h"

#include <algorithm>
#include <thread>

#include "platform/base/Log.h"

namespace lockstep {

// ---- JSON reading ----

void JsonReader::Fail(std::string_view what) const {
    // Always throws, which is why the readers below can end with a call to Fail and no return.
    throw AssetError("asset '" + asset_ + "' at " + (where_.empty() ? std::string("(root)") : where_) + ": " + std::string(what));
}

JsonReader JsonReader::operator[](std::string_view key) const {
    if (!v_->is_object()) Fail("expected an object");
    auto it = v_->find(key);
    if (it == v_->end()) Fail("missing member \"" + std::string(key) + "\"");
    // Each step down adds to the location, so r["components"].At(0)["type"] reports its errors at
    // /components/0/type.
    return JsonReader(*it, asset_, where_ + "/" + std::string(key));
}

JsonReader JsonReader::At(std::size_t index) const {
    if (!v_->is_array()) Fail("expected an array");
    if (index >= v_->size()) Fail("index " + std::to_string(index) + " out of range");
    return JsonReader((*v_)[index], asset_, where_ + "/" + std::to_string(index));
}

std::size_t JsonReader::Size() const {
    if (!v_->is_array()) Fail("expected an array");
    return v_->size();
}

// Catches misspelled names: a reader with a default would otherwise quietly take the default for a
// field such as "Rotatoin".
void JsonReader::OnlyKeys(std::initializer_list<std::string_view> allowed) const {
    if (!v_->is_object()) Fail("expected an object");
    for (auto it = v_->begin(); it != v_->end(); ++it)
        if (std::find(allowed.begin(), allowed.end(), std::string_view(it.key())) == allowed.end()) Fail("unknown field \"" + it.key() + "\"");
}

std::int64_t JsonReader::Int64() const {
    if (v_->is_number_integer()) {
        // The JSON library keeps non-negative integers as unsigned, so one above INT64_MAX would
        // turn negative in the conversion below.
        if (v_->is_number_unsigned() && v_->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) Fail("integer out of range");
        return v_->get<std::int64_t>();
    }
    Fail("expected an integer");
}

std::int32_t JsonReader::Int32() const {
    const std::int64_t v = Int64();
    if (v < INT32_MIN || v > INT32_MAX) Fail("integer out of the 32-bit range");
    return static_cast<std::int32_t>(v);
}

bool JsonReader::Bool() const {
    if (!v_->is_boolean()) Fail("expected true or false");
    return v_->get<bool>();
}

// Accepts an integer, a decimal string or {"raw": n}, where n goes into the FP value unchanged. A
// JSON number with a fraction is refused, so the decimal text goes to FP::TryParse and does not
// pass through a binary floating-point value.
FP JsonReader::Fp() const {
    if (v_->is_number_integer()) {
        const std::int64_t v = Int64();
        // The lower bound belongs to the range and the upper one does not: -140737488355328 passes
        // and 140737488355328 fails.
        if (v < -(std::int64_t{1} << 47) || v >= (std::int64_t{1} << 47)) Fail("number out of the FP range");
        return FP::FromInt64(v);
    }
    if (v_->is_string()) {
        FP out;
        if (!FP::TryParse(v_->get_ref<const std::string&>(), out)) Fail("not a decimal number: \"" + v_->get<std::string>() + "\"");
        return out;
    }
    if (v_->is_object() && v_->size() == 1 && v_->contains("raw")) return FP::FromRaw((*this)["raw"].Int64());
    // Integers were handled above, so the numbers that get here are the fractional ones; they get
    // a message of their own that names the accepted forms.
    if (v_->is_number()) Fail("FP values are written as integers, decimal strings or {\"raw\": n}, not as fractional JSON numbers");
    Fail("expected an FP value");
}

// An array needs exactly two elements, but in an object a missing member is zero: {"X": 3} gives
// (3, 0).
FPVector2 JsonReader::Vector2() const {
    if (v_->is_array()) {
        if (v_->size() != 2) Fail("expected [x, y]");
        return {At(0).Fp(), At(1).Fp()};
    }
    if (v_->is_object()) {
        OnlyKeys({"X", "Y"});
        return {Fp("X", FP::Zero), Fp("Y", FP::Zero)};
    }
    Fail("expected [x, y]");
}

std::string JsonReader::String() const {
    if (!v_->is_string()) Fail("expected a string");
    return v_->get<std::string>();
}

// A string is hashed and not looked up, so the asset may be loaded later and an unknown path goes
// unnoticed here. The hash matches assets that have no "id" of their own; one with an explicit id
// is named by that number.
AssetRef JsonReader::Ref() const {
    if (v_->is_string()) return AssetDatabase::RefOfPath(v_->get_ref<const std::string&>());
    return AssetRef(Int64());
}

// ---- materialisation ----

EntityRef MaterializationContext::ResolveEntity(std::int32_t index) const {
    if (index <= 0) return EntityRef::None;
    if (Batch.empty()) {
        if (index == 1) return Entity;
    } else if (static_cast<std::size_t>(index) <= Batch.size()) {
        return Batch[static_cast<std::size_t>(index) - 1];
    }
    rk::Log::Error("{}map entity index {} names no entity of the batch in asset '{}'", rk::Log::Prefix("MaterializationContext", "ResolveEntity"), index, AssetPath);
    return EntityRef::None;
}

// Returns how many elements can be copied: 5 given for a component that holds 3 gives a warning
// and 3. A shorter array also warns, and its own length is returned.
std::size_t MaterializationContext::CheckArrayLength(std::size_t length, std::size_t n, std::string_view field) const {
    if (length != n)
        rk::Log::Warning("{}array {} of asset '{}' has {} elements, the component holds {}", rk::Log::Prefix("MaterializationContext", "CheckArrayLength"), field,
                         AssetPath, length, n);
    return std::min(length, n);
}

namespace {
// Pairs each component with its index in the registry and sorts by it. The pointers belong to
// `components`, which must outlive the result unchanged. Components the registry does not know are
// left out and counted in `unregistered`. The sort is stable, so two prototypes of one component
// keep their written order.
std::vector<EntityPrototypeAsset::Ordered> SortComponents(const std::vector<std::unique_ptr<ComponentPrototype>>& components, const ComponentRegistry& reg,
                                                          std::int32_t& unregistered) {
    std::vector<EntityPrototypeAsset::Ordered> ordered;
    ordered.reserve(components.size());
    unregistered = 0;
    for (const auto& c : components) {
        const std::int32_t index = c->ComponentIndex(reg);
        if (index < 0) {
            ++unregistered;
            continue;
        }
        ordered.push_back({index, c.get()});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.Index < b.Index; });
    return ordered;
}
}  // namespace

// Sorts once and then shares the result between threads. State 0 means not sorted, 1 that a thread
// is sorting, and 2 that the cache is ready and no longer changes. The cache serves the first
// registry that asks; another one gets its own sort in `storage`, which must therefore live as
// long as the returned span. Components must not change after the first call, as the cache would
// not notice.
std::span<const EntityPrototypeAsset::Ordered> EntityPrototypeAsset::InRegistrationOrder(const ComponentRegistry& registry, std::int32_t& unregistered,
                                                                                        std::vector<Ordered>& storage) const {
    OrderCache& c = *order_;
    int state = c.State.load(std::memory_order_acquire);
    for (;;) {
        if (state == 2) break;
        // One thread wins the change from 0 to 1 and sorts. A failed exchange puts the current
        // value into `state`, and as the weak form may also fail without cause, the loop simply
        // tries again.
        if (state == 0 && c.State.compare_exchange_weak(state, 1, std::memory_order_acq_rel)) {
            c.Order = SortComponents(Components, registry, c.Unregistered);
            c.Registry = &registry;
            // The release store comes last: a thread that reads 2 with acquire also sees the
            // order, the count and the registry written before it.
            c.State.store(2, std::memory_order_release);
            break;
        }
        if (state == 1) {
            std::this_thread::yield();
            state = c.State.load(std::memory_order_acquire);
        }
    }
    if (c.Registry == &registry) {
        unregistered = c.Unregistered;
        return c.Order;
    }
    storage = SortComponents(Components, registry, unregistered);
    return storage;
}

// Logs and returns, so a repeated key does not stop the entity from being made. The log line
// carries the name AddToDictionary, not that of this method.
void MaterializationContext::DuplicateKey(std::string_view field) const {
    rk::Log::Error("{}dictionary {} of asset '{}' names a key twice: the first value stays", rk::Log::Prefix("MaterializationContext", "AddToDictionary"), field,
                   AssetPath);
}

namespace {

// Adds the components to one entity. `asset` supplies the name and ref for messages and context,
// while `components` supplies the data: for a prototype they are the same object, for a map the
// second is one entry of its entity list.
void Materialize(Frame& frame, EntityRef e, const Asset& asset, const EntityPrototypeAsset& components, std::span<const EntityRef> batch) {
    const ComponentRegistry& reg = frame.Context().Components();
    std::int32_t unregistered = 0;
    std::vector<EntityPrototypeAsset::Ordered> storage;  // used only for a second registry
    const auto ordered = components.InRegistrationOrder(reg, unregistered, storage);
    // Logged each time an entity is made from the asset; its registered components are still
    // added.
    if (unregistered > 0) rk::Log::Error("{}asset '{}' holds a component that is not registered", rk::Log::Prefix("Frame", "Create"), asset.Path);
    for (const auto& [index, proto] : ordered) {
        MaterializationContext ctx;
        ctx.Entity = e;
        ctx.Asset = asset.Ref;
        ctx.AssetPath = asset.Path;
        ctx.ComponentIndex = index;
        ctx.Batch = batch;
        // A false result is reported as an overwrite only while the entity exists, because adding
        // a component may have ended with the entity gone.
        if (!proto->AddToEntity(frame, e, ctx) && frame.Exists(e))
            rk::Log::Error("{}entity {} already had component {} (asset '{}'): its data were overwritten", rk::Log::Prefix("Frame", "Create"), e.ToString(),
                           reg.At(index).Name, asset.Path);
    }
}

// Sent after the components and links are in place, so a receiver sees the finished entity. An
// entity that no longer exists gets no signal.
void Materialized(Frame& frame, EntityRef e, AssetRef asset) {
    if (frame.Exists(e)) frame.Signal(&ISignalOnEntityPrototypeMaterialized::OnEntityPrototypeMaterialized, e, asset);
}

}  // namespace

EntityRef CreateEntity(Frame& frame, const EntityPrototypeAsset& prototype) {
    const EntityRef e = frame.Create();
    // When the frame gives no live entity, the ref is returned as it is, and the caller has to
    // test it with Exists.
    if (!frame.Exists(e)) return e;
    Materialize(frame, e, prototype, prototype, {});
    // Set after the components, so this link replaces one named in the prototype's own list. It is
    // skipped when the link component is not registered with the frame's registry.
    if (frame.Exists(e) && frame.Context().Components().IndexOf<EntityPrototypeLink>() >= 0) frame.Set(e, EntityPrototypeLink{prototype.Ref});
    Materialized(frame, e, prototype.Ref);
    return e;
}

// Works in four passes: create, add components, link, signal. Creating the whole batch first lets
// a component refer to an entity that comes later in the map, and signalling last means that
// receivers find the other entities complete as well. The result runs parallel to map.Entities, so
// a failed entry keeps its position.
std::vector<EntityRef> CreateMapEntities(Frame& frame, const MapAsset& map) {
    std::vector<EntityRef> batch;
    batch.reserve(map.Entities.size());
    for (std::size_t i = 0; i < map.Entities.size(); ++i) batch.push_back(frame.Create());
    for (std::size_t i = 0; i < map.Entities.size(); ++i)
        if (frame.Exists(batch[i])) Materialize(frame, batch[i], map, map.Entities[i], batch);
    if (frame.Context().Components().IndexOf<MapEntityLink>() >= 0)
        for (std::size_t i = 0; i < batch.size(); ++i)
            if (frame.Exists(batch[i])) frame.Set(batch[i], MapEntityLink{static_cast<std::int32_t>(i + 1)});
    for (std::size_t i = 0; i < map.Entities.size(); ++i) Materialized(frame, batch[i], map.Ref);
    return batch;
}

// Optional: without this registration CreateMapEntities leaves out the link, and the same holds
// for the next function and CreateEntity.
void RegisterMapEntityLink(ComponentRegistry& registry) { registry.Register<MapEntityLink>("MapEntityLink"); }
void RegisterEntityPrototypeLink(ComponentRegistry& registry) { registry.Register<EntityPrototypeLink>("EntityPrototypeLink"); }

// ---- kit parsers ----

Shape2D ReadShape(const JsonReader& r) {
    r.OnlyKeys({"Type", "Radius", "Extents", "Offset", "Rotation", "Vertices"});
    const std::string type = r["Type"].String();
    const FPVector2 offset = r.Vector2("Offset", {});
    const FP rotation = r.Fp("Rotation", FP::Zero);
    if (type == "Circle") return Shape2D::Circle(r["Radius"].Fp(), offset);
    if (type == "Box") return Shape2D::Box(r["Extents"].Vector2(), offset, rotation);
    if (type == "Edge") return Shape2D::Edge(r["Extents"].Vector2().X, offset, rotation);
    if (type == "Polygon") {
        const JsonReader v = r["Vertices"];
        std::vector<FPVector2> vs;
        for (std::size_t i = 0; i < v.Size(); ++i) vs.push_back(v.At(i).Vector2());
        // Fails on `v` so that the message points at the vertex list and not at the whole shape.
        if (vs.size() < 3 || vs.size() > static_cast<std::size_t>(Shape2D::kMaxVertices)) v.Fail("a polygon has 3 to 8 vertices");
        return Shape2D::Polygon(vs, offset, rotation);
    }
    r["Type"].Fail("unknown shape type \"" + type + "\"");
}

// Registers the built-in component and asset parsers. The ones for prototypes and maps keep `this`
// in order to call ParseComponents, so the database must stay at its address. Parsers get the
// whole JSON object, which is why their key lists also name "type" or "kind", "path" and "id",
// although these are read elsewhere.
AssetDatabase::AssetDatabase() {
    RegisterComponentPrototype("Transform2D", [](const JsonReader& r) -> std::unique_ptr<ComponentPrototype> {
        r.OnlyKeys({"type", "Position", "Rotation"});
        return std::make_unique<ValuePrototype<Transform2D>>(Transform2D{r.Vector2("Position", {}), r.Fp("Rotation", FP::Zero)});
    });
    RegisterComponentPrototype("Transform2DVertical", [](const JsonReader& r) -> std::unique_ptr<ComponentPrototype> {
        r.OnlyKeys({"type", "Position", "Height"});
        return std::make_unique<ValuePrototype<Transform2DVertical>>(Transform2DVertical{r.Fp("Position", FP::Zero), r.Fp("Height", FP::Zero)});
    });
    RegisterComponentPrototype("PhysicsBody2D", [](const JsonReader& r) -> std::unique_ptr<ComponentPrototype> {
        r.OnlyKeys({"type", "Velocity", "AngularVelocity", "Mass", "IsKinematic"});
        PhysicsBody2D b;
        b.Velocity = r.Vector2("Velocity", {});
        b.AngularVelocity = r.Fp("AngularVelocity", FP::Zero);
        b.Mass = r.Fp("Mass", FP::One);
        b.IsKinematic = r.Bool("IsKinematic", false);
        return std::make_unique<ValuePrototype<PhysicsBody2D>>(b);
    });
    RegisterComponentPrototype("PhysicsCollider2D", [](const JsonReader& r) -> std::unique_ptr<ComponentPrototype> {
        r.OnlyKeys({"type", "Shape", "Layer", "IsTrigger", "Disabled"});
        PhysicsCollider2D c;
        c.Shape = ReadShape(r["Shape"]);
        c.Layer = r.Int32("Layer", 0);
        // The default 0 passes, so a failing value was written in the JSON and r["Layer"] can be
        // used to give its place. The same holds for the grid sizes, the layers of static
        // colliders and the entity capacity.
        if (c.Layer < 0 || c.Layer > 31) r["Layer"].Fail("layers are 0 to 31");
        c.IsTrigger = r.Bool("IsTrigger", false);
        c.Disabled = r.Bool("Disabled", false);
        return std::make_unique<ValuePrototype<PhysicsCollider2D>>(c);
    });
    RegisterComponentPrototype("NavMeshPathfinder", [](const JsonReader& r) -> std::unique_ptr<ComponentPrototype> {
        r.OnlyKeys({"type", "Regions"});
        NavMeshPathfinder p;
        if (r.Has("Regions")) {
            const JsonReader list = r["Regions"];
            for (std::size_t i = 0; i < list.Size(); ++i) {
                const std::int32_t region = list.At(i).Int32();
                if (region < 0 || region > 63) list.At(i).Fail("regions are 0 to 63");
                // The list becomes a bit mask: regions 0 and 3 set bits 1 and 8, together 9. The
                // 64-bit one is needed because regions go up to 63.
                p.RegionMask |= std::uint64_t{1} << region;
            }
        }
        return std::make_unique<ValuePrototype<NavMeshPathfinder>>(p);
    });

    // A map entity is made from its own component list; naming a prototype here links it to that
    // prototype (its view template) as CreateEntity links the entities it makes.
    RegisterComponentPrototype("EntityPrototypeLink", [](const JsonReader& r) -> std::unique_ptr<ComponentPrototype> {
        r.OnlyKeys({"type", "Prototype"});
        return std::make_unique<ValuePrototype<EntityPrototypeLink>>(EntityPrototypeLink{r["Prototype"].Ref()});
    });

    RegisterAssetKind("EntityPrototype", [this](const JsonReader& r) -> std::unique_ptr<Asset> {
        r.OnlyKeys({"kind", "path", "id", "components", "view"});
        auto a = std::make_unique<EntityPrototypeAsset>();
        a->Components = ParseComponents(r["components"]);
        if (r.Has("view")) a->View = r["view"].String();
        return a;
    });
    RegisterAssetKind("Map", [this](const JsonReader& r) -> std::unique_ptr<Asset> {
        r.OnlyKeys({"kind", "path", "id", "worldSize", "gridSizeX", "gridSizeY", "gridNodeSize", "staticColliders", "navMeshes", "entities",
                    "physicsCellSize"});
        auto m = std::make_unique<MapAsset>();
        m->WorldSize = r.Fp("worldSize", FP::Zero);
        const auto gridValue = [&r](std::string_view key) {
            const std::int32_t v = r.Int32(key, 0);
            if (v < 0) r[key].Fail("a grid size is 0 or more");
            return v;
        };
        m->GridSizeX = gridValue("gridSizeX");
        m->GridSizeY = gridValue("gridSizeY");
        m->GridNodeSize = gridValue("gridNodeSize");
        if (r.Has("staticColliders")) {
            const JsonReader list = r["staticColliders"];
            for (std::size_t i = 0; i < list.Size(); ++i) {
                const JsonReader c = list.At(i);
                c.OnlyKeys({"Shape", "Position", "Rotation", "Layer", "Tag", "IsTrigger"});
                StaticCollider2D s;
                s.Shape = ReadShape(c["Shape"]);
                s.Position = c.Vector2("Position", {});
                s.Rotation = c.Fp("Rotation", FP::Zero);
                s.Layer = c.Int32("Layer", 0);
                if (s.Layer < 0 || s.Layer > 31) c["Layer"].Fail("layers are 0 to 31");
                s.Tag = c.Int32("Tag", 0);
                s.IsTrigger = c.Bool("IsTrigger", false);
                m->StaticColliders.push_back(s);
            }
        }
        // Built from the colliders, so it must come after the loop that fills them.
        m->Physics = std::make_unique<PhysicsMap2D>(m->StaticColliders, r.Fp("physicsCellSize", FP(4)));
        if (r.Has("navMeshes")) {
            const JsonReader list = r["navMeshes"];
            // Only the paths are kept here; LoadJson checks that they name navigation meshes once
            // the whole document has been parsed.
            for (std::size_t i = 0; i < list.Size(); ++i) m->NavMeshPaths.push_back(list.At(i).String());
        }
        if (r.Has("entities")) {
            const JsonReader list = r["entities"];
            for (std::size_t i = 0; i < list.Size(); ++i) {
                const JsonReader e = list.At(i);
                e.OnlyKeys({"components"});
                EntityPrototypeAsset p;
                p.Components = ParseComponents(e["components"]);
                m->Entities.push_back(std::move(p));
            }
        }
        return m;
    });
    RegisterAssetKind("NavMesh", [](const JsonReader& r) -> std::unique_ptr<Asset> {
        r.OnlyKeys({"kind", "path", "id", "vertices", "triangles", "cellSize"});
        std::vector<FPVector2> vs;
        const JsonReader v = r["vertices"];
        for (std::size_t i = 0; i < v.Size(); ++i) vs.push_back(v.At(i).Vector2());
        std::vector<NavMeshTriangle> ts;
        const JsonReader t = r["triangles"];
        for (std::size_t i = 0; i < t.Size(); ++i) {
            const JsonReader tri = t.At(i);
            if (tri.Size() != 3 && tri.Size() != 4) tri.Fail("expected [a, b, c] or [a, b, c, region]");
            // A triangle without a fourth number belongs to region 0.
            ts.push_back({tri.At(0).Int32(), tri.At(1).Int32(), tri.At(2).Int32(), tri.Size() == 4 ? tri.At(3).Int32() : 0});
        }
        auto a = std::make_unique<NavMeshAsset>();
        // NavMesh reports bad input with a standard exception; turning it into an AssetError adds
        // the name of the asset.
        try {
            a->Mesh = NavMesh(std::move(vs), std::move(ts), r.Fp("cellSize", FP(4)));
        } catch (const std::invalid_argument& ex) {
            r.Fail(ex.what());
        }
        return a;
    });
    RegisterAssetKind("SimulationConfig", [](const JsonReader& r) -> std::unique_ptr<Asset> {
        r.OnlyKeys({"kind", "path", "id", "entityCapacity", "physicsCellSize", "layerCollisionMatrix"});
        auto a = std::make_unique<SimulationConfigAsset>();
        a->EntityCapacity = r.Int32("entityCapacity", 1024);
        if (a->EntityCapacity <= 0 || a->EntityCapacity > (1 << 20)) r["entityCapacity"].Fail("entity capacity out of range");
        a->PhysicsCellSize = r.Fp("physicsCellSize", FP(4));
        if (r.Has("layerCollisionMatrix")) {
            const JsonReader m = r["layerCollisionMatrix"];
            if (m.Size() != 32) m.Fail("a layer collision matrix has 32 masks");
            for (std::size_t i = 0; i < 32; ++i) {
                // Read as 64 bits because a mask with its top bit set, up to 4294967295, does not
                // fit a signed 32-bit integer.
                const std::int64_t v = m.At(i).Int64();
                if (v < 0 || v > 0xFFFFFFFFll) m.At(i).Fail("a layer mask is a 32-bit unsigned number");
                a->LayerCollisionMatrix.Masks[i] = static_cast<std::uint32_t>(v);
            }
            std::int32_t x = 0, y = 0;
            // Collision must go both ways: if the mask of layer 2 names layer 5, the mask of layer
            // 5 must name layer 2.
            if (a->LayerCollisionMatrix.FindAsymmetry(x, y))
                m.Fail("the layer collision matrix is not symmetric (layers " + std::to_string(x) + " and " + std::to_string(y) + ")");
        }
        return a;
    });
}

// Registering a name again replaces its parser, so a program can also exchange the built-in ones.
// The same holds for asset kinds. Parsers must be registered before the JSON that needs them is
// loaded.
void AssetDatabase::RegisterComponentPrototype(std::string type, ComponentPrototypeParser parser) { prototypes_[std::move(type)] = std::move(parser); }
void AssetDatabase::RegisterAssetKind(std::string kind, AssetParser parser) { kinds_[std::move(kind)] = std::move(parser); }

// Turns a path into an id by taking in each byte with an XOR and a multiplication, with unsigned
// wrap-around. Data can hold these ids, so a change to either constant would break refs stored as
// numbers. Upper and lower case give different ids.
AssetRef AssetDatabase::RefOfPath(std::string_view path) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : path) {
        h ^= c;
        h *= 1099511628211ull;
    }
    // Id 0 stands for no asset, so a hash of 0 is moved to 1.
    if (h == 0) h = 1;
    return AssetRef(static_cast<std::int64_t>(h));
}

// Keeps the order of the list; sorting waits until entities are made, because it needs a registry.
std::vector<std::unique_ptr<ComponentPrototype>> AssetDatabase::ParseComponents(const JsonReader& list) const {
    std::vector<std::unique_ptr<ComponentPrototype>> out;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonReader c = list.At(i);
        const std::string type = c["type"].String();
        auto it = prototypes_.find(type);
        if (it == prototypes_.end()) c["type"].Fail("unknown component \"" + type + "\"");
        auto proto = it->second(c);
        if (!proto) c.Fail("component prototype parser returned nothing");
        out.push_back(std::move(proto));
    }
    return out;
}

std::unique_ptr<Asset> AssetDatabase::ParseAsset(const JsonReader& r) const {
    const std::string kind = r["kind"].String();
    auto it = kinds_.find(kind);
    if (it == kinds_.end()) r["kind"].Fail("unknown asset kind \"" + kind + "\"");
    auto a = it->second(r);
    if (!a) r.Fail("asset parser returned nothing");
    // These are set after the kind's parser has returned, so a parser cannot rely on Kind, Path or
    // Ref of its asset.
    a->Kind = kind;
    a->Path = r["path"].String();
    a->Ref = r.Has("id") ? AssetRef(r["id"].Int64()) : RefOfPath(a->Path);
    // RefOfPath does not return 0, so only an explicit "id" of 0 gets here and r["id"] exists for
    // the message.
    if (!a->Ref.IsValid()) r["id"].Fail("asset id 0 is reserved for no asset");
    return a;
}

// Loads a document completely or not at all: the assets gather in `loaded`, and a failed check
// throws before the two indexes are touched. Returns the number of assets added.
std::size_t AssetDatabase::LoadJson(std::string_view text) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& ex) {
        throw AssetError(std::string("asset database: malformed JSON: ") + ex.what());
    }
    const JsonReader root(doc, "(database)", "");
    root.OnlyKeys({"assets"});
    const JsonReader list = root["assets"];
    std::vector<std::unique_ptr<Asset>> loaded;
    std::map<std::string, std::int64_t, std::less<>> paths;
    std::map<std::int64_t, std::string> ids;
    for (std::size_t i = 0; i < list.Size(); ++i) {
        const JsonReader item = list.At(i);
        // Messages need a name even when the item has no usable path; the third item is then
        // called "#2".
        std::string name = "#" + std::to_string(i);
        if (item.Raw().is_object() && item.Raw().contains("path") && item.Raw()["path"].is_string()) name = item.Raw()["path"].get<std::string>();
        const JsonReader r(item.Raw(), name, "");
        auto a = ParseAsset(r);
        // Looks in the database and among the assets read so far from this document. The id check
        // below also catches two different paths whose hashes are equal.
        if (byPath_.count(a->Path) || paths.count(a->Path)) r["path"].Fail("path already in the database");
        if (byRef_.count(a->Ref.Id) || ids.count(a->Ref.Id)) r.Fail("asset id " + std::to_string(a->Ref.Id) + " already in the database");
        paths[a->Path] = a->Ref.Id;
        ids[a->Ref.Id] = a->Path;
        loaded.push_back(std::move(a));
    }
    // Maps name navigation meshes by path: they must exist (in this document or before).
    for (const auto& a : loaded)
        if (const auto* m = dynamic_cast<const MapAsset*>(a.get()))
            for (const auto& p : m->NavMeshPaths) {
                const bool here = paths.count(p) != 0, before = byPath_.count(p) != 0;
                const Asset* target = nullptr;
                if (before) target = byRef_.at(byPath_.find(p)->second).get();
                // Assets of this document are not in the indexes yet, so they are searched for
                // directly, and a map may come before its mesh.
                for (const auto& b : loaded)
                    if (b->Path == p) target = b.get();
                if ((!here && !before) || !dynamic_cast<const NavMeshAsset*>(target))
                    throw AssetError("asset '" + m->Path + "' at /navMeshes: no navigation mesh at \"" + p + "\"");
            }
    // The entries of `loaded` are moved out, but the vector keeps its length, which is then
    // returned.
    for (auto& a : loaded) {
        byPath_[a->Path] = a->Ref.Id;
        byRef_[a->Ref.Id] = std::move(a);
    }
    return loaded.size();
}

// Gives null for an unknown ref. The database keeps ownership of the asset.
const Asset* AssetDatabase::Find(AssetRef ref) const {
    auto it = byRef_.find(ref.Id);
    return it == byRef_.end() ? nullptr : it->second.get();
}

// Goes through the path index and then Find, so an asset with an explicit id is found by its path
// as well.
const Asset* AssetDatabase::FindByPath(std::string_view path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? nullptr : Find(AssetRef(it->second));
}

}  // namespace lockstep
