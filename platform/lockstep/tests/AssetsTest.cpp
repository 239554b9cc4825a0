/*
 * Loads JSON asset documents into a database and checks what is built from them: entities with
 * their components, maps with colliders and navigation meshes, and the error reported for a bad
 * document. Each test builds a Fixture, whose context holds the component registry and whose
 * database knows two extra prototypes defined here. Documents go in through LoadJson, are looked
 * up by path or ref, and are then materialised into a Frame by CreateEntity or CreateMapEntities.
 * The prototypes note each call in a shared global list, which has to be cleared before an order
 * is checked.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/lockstep/Assets.h"

using namespace lockstep;

namespace {
// A component holding a reference and a plain number, so tests can tell a resolved entity index
// from a copied value.
struct Link {
    EntityRef Target;
    std::int32_t Value;
    static void Serialize(Link* p, FrameSerializer& s) {
        s.Serialize(p->Target);
        s.Serialize(p->Value);
    }
};
// Names of the components in the order they were materialised. It is global and keeps growing
// across tests, so a test that compares it clears it first.
std::vector<std::string> gOrder;
// Target is stored as an index, not an entity, because the entities do not exist while the
// document is loaded. The context turns the index into a reference at materialisation: the entity
// itself for a single prototype, a member of the batch for a map.
class LinkPrototype : public ComponentPrototypeOf<Link> {
public:
    std::int32_t TargetIndex = 0, Value = 0;
    void Materialize(Frame&, Link& c, MaterializationContext& ctx) const override {
        gOrder.push_back("Link");
        c.Target = ctx.ResolveEntity(TargetIndex);
        c.Value = Value;
    }
};
// Writes a fixed position and ignores the document, so that its place in gOrder is what matters.
// It fills the stock Transform2D component under a type name of its own.
class OrderedTransform : public ComponentPrototypeOf<Transform2D> {
public:
    void Materialize(Frame&, Transform2D& c, MaterializationContext&) const override {
        gOrder.push_back("Transform2D");
        c.Position = {FP(1), FP(2)};
    }
};

// The context is held by pointer and has to outlive every Frame built from it, so tests declare
// the fixture before their frames.
struct Fixture {
    std::unique_ptr<FrameContext> ctx;
    AssetDatabase db;
    Fixture() {
        SimulationSettings s;
        s.EntityCapacity = 32;
        ctx = std::make_unique<FrameContext>(s);
        // The order of these two steps is what the ordering tests rely on: Transform2D gets a
        // lower registry index than Link, while the documents list Link first.
        RegisterPhysicsComponents(ctx->Components());  // Transform2D first ...
        ctx->Components().Register<Link>("Link");      // ... then the game's
        db.RegisterComponentPrototype("Link", [](const JsonReader& r) -> std::unique_ptr<ComponentPrototype> {
            // "type" has to be listed as well, because the reader sees the whole component object.
            // Any other key is an error, which the "unknown field" case uses with "Wat".
            r.OnlyKeys({"type", "Target", "Value"});
            auto p = std::make_unique<LinkPrototype>();
            p->TargetIndex = r.Int32("Target", 0);
            p->Value = r.Int32("Value", 0);
            return p;
        });
        db.RegisterComponentPrototype("OrderedTransform", [](const JsonReader&) -> std::unique_ptr<ComponentPrototype> { return std::make_unique<OrderedTransform>(); });
    }
};

// One asset of each kind the tests need. Numbers with a fraction are written as strings, since
// fractional JSON numbers are refused. "Bad" carries an explicit id and a Target of 5 that no
// single entity can satisfy. The second triangle has a fourth number, its region; the first leaves
// it out. The map comes after the mesh it names.
const char* kDoc = R"({"assets": [
  {"kind": "EntityPrototype", "path": "Resources/DB/Things/Thing|EntityPrototype",
   "components": [{"type": "Link", "Target": 1, "Value": 4}, {"type": "OrderedTransform"}]},
  {"kind": "EntityPrototype", "path": "Resources/DB/Things/Bad|EntityPrototype", "id": 77,
   "components": [{"type": "Link", "Target": 5}]},
  {"kind": "NavMesh", "path": "Resources/DB/Map/Test_NavMesh",
   "vertices": [[0, 0], [10, 0], [10, 10], [0, 10]], "triangles": [[0, 1, 2], [0, 2, 3, 1]]},
  {"kind": "Map", "path": "Resources/DB/Map/Test", "worldSize": "50.5", "navMeshes": ["Resources/DB/Map/Test_NavMesh"],
   "staticColliders": [{"Shape": {"Type": "Circle", "Radius": "1.5"}, "Position": [3, 4], "Layer": 4, "Tag": 9},
                       {"Shape": {"Type": "Box", "Extents": {"X": 1, "Y": "0.5"}}, "Position": [-3, 0], "Layer": 16}],
   "entities": [{"components": [{"type": "Link", "Target": 2}]},
                {"components": [{"type": "Link", "Target": 1, "Value": 7},
                                {"type": "PhysicsCollider2D", "Shape": {"Type": "Circle", "Radius": 1}, "Layer": 8},
                                {"type": "Transform2D", "Position": [5, 5]}]}]},
  {"kind": "SimulationConfig", "path": "Resources/DB/SimulationConfig", "entityCapacity": 512}
]})";
}  // namespace

TEST(Assets, LoadFindAndMaterialiseInRegistrationOrder) {
    Fixture fx;
    ASSERT_EQ(fx.db.LoadJson(kDoc), 5u);
    const auto* thing = fx.db.Get<EntityPrototypeAsset>("Resources/DB/Things/Thing|EntityPrototype");
    ASSERT_TRUE(thing);
    EXPECT_EQ(fx.db.Find(thing->Ref), thing);
    // Without an "id" the ref follows from the path alone, so code can compute it without the
    // database. The explicit 77 of the next check takes the place of that derived ref.
    EXPECT_EQ(thing->Ref, AssetDatabase::RefOfPath(thing->Path));
    EXPECT_TRUE(fx.db.Get<EntityPrototypeAsset>(AssetRef(77)));
    EXPECT_EQ(fx.db.FindByPath("Resources/DB/Nope"), nullptr);
    EXPECT_EQ(fx.db.Get<SimulationConfigAsset>("Resources/DB/SimulationConfig")->EntityCapacity, 512);

    Frame f(*fx.ctx);
    // Drops whatever earlier materialisations left, so that the comparison sees this entity alone.
    gOrder.clear();
    const EntityRef e = CreateEntity(f, *thing);
    EXPECT_EQ(gOrder, (std::vector<std::string>{"Transform2D", "Link"}));  // registration order, not file order
    EXPECT_EQ(f.Get<Link>(e)->Target, e);  // index 1 alone: the entity itself
    EXPECT_EQ(f.Get<Link>(e)->Value, 4);
    EXPECT_EQ(f.Get<Transform2D>(e)->Position, (FPVector2{FP(1), FP(2)}));
    {
        rk::LogCapture log;
        const EntityRef b = CreateEntity(f, *fx.db.Get<EntityPrototypeAsset>(AssetRef(77)));
        // Index 5 means nothing for a lone entity, whose only index is 1. The entity is still
        // created with its Link; the target becomes None and the log names both the index and the
        // asset.
        EXPECT_EQ(f.Get<Link>(b)->Target, EntityRef::None);
        EXPECT_TRUE(log.Contains("map entity index 5"));
        EXPECT_TRUE(log.Contains("Resources/DB/Things/Bad|EntityPrototype"));
    }
    // AddToEntity: added the first time, overwritten (false) the second.
    MaterializationContext ctx;
    ctx.Entity = e;
    LinkPrototype p;
    p.Value = 9;
    // The entity already got a Link from the Thing prototype, so this is the overwriting case: the
    // result is false, yet the value changes from 4 to 9.
    EXPECT_FALSE(p.AddToEntity(f, e, ctx));
    EXPECT_EQ(f.Get<Link>(e)->Value, 9);

    const auto* map = fx.db.Get<MapAsset>("Resources/DB/Map/Test");
    ASSERT_TRUE(map);
    // "50.5" is read exactly into 16 fractional bits: 50 * 65536 + 32768 = 3309568 raw.
    EXPECT_EQ(map->WorldSize, FP::FromRaw(50 * 65536 + 32768));
    ASSERT_EQ(map->StaticColliders.size(), 2u);
    EXPECT_EQ(map->StaticColliders[0].Tag, 9);
    EXPECT_EQ(map->StaticColliders[1].Shape.Extents.Y, FP::_0_5);
    const auto batch = CreateMapEntities(f, *map);
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_EQ(f.Get<Link>(batch[0])->Target, batch[1]);  // in a batch, index k is the k-th entity
    EXPECT_EQ(f.Get<Link>(batch[1])->Target, batch[0]);
    // Map physics and navigation are usable.
    Physics2D physics(f, map->Physics.get());
    // A circle of radius 0 is a point query. The document gives a layer as an index while the
    // query takes a mask, so layer 4 is matched by 1 << 4.
    EXPECT_EQ(physics.OverlapCircle({FP(3), FP(4)}, FP(0), 1 << 4).size(), 1u);
    // This hit comes from the second map entity, not from a static collider: its circle of radius
    // 1 sits at its Transform2D position (5, 5) on layer 8.
    EXPECT_EQ(physics.OverlapCircle({FP(5), FP(5)}, FP(0), 1 << 8).size(), 1u);
    const auto* mesh = fx.db.Get<NavMeshAsset>(map->NavMeshPaths[0]);
    ASSERT_TRUE(mesh);
    // The point (2, 8) lies above the diagonal from (0, 0) to (10, 10), so it falls in the second
    // triangle, the one marked region 1.
    EXPECT_TRUE(mesh->Mesh.Contains({FP(2), FP(8)}));
    // The mask 1 has bit 0 alone, which admits region 0 and leaves out the triangle under this
    // point.
    EXPECT_FALSE(mesh->Mesh.Contains({FP(2), FP(8)}, 1));  // region 1 masked
}

// Each document has one fault, and the message must contain the given fragment, often with the
// JSON path of the offending value, so that an author can find it.
TEST(Assets, BadDocumentsFailClearlyAndLoadNothing) {
    struct Case {
        const char* what;
        std::string doc;
        const char* mentions;
    };
    const Case cases[] = {
        {"malformed", R"({"assets": [)", "malformed JSON"},
        {"unknown kind", R"({"assets": [{"kind": "Nope", "path": "a"}]})", "unknown asset kind"},
        {"unknown component", R"({"assets": [{"kind": "EntityPrototype", "path": "p", "components": [{"type": "Ghost"}]}]})",
         "asset 'p' at /components/0/type: unknown component \"Ghost\""},
        {"unknown field", R"({"assets": [{"kind": "EntityPrototype", "path": "p", "components": [{"type": "Link", "Wat": 1}]}]})",
         "unknown field \"Wat\""},
        {"wrong type", R"({"assets": [{"kind": "EntityPrototype", "path": "p", "components": [{"type": "Link", "Value": "x"}]}]})",
         "/components/0/Value: expected an integer"},
        {"fractional number", R"({"assets": [{"kind": "Map", "path": "m", "worldSize": 1.5}]})", "not as fractional JSON numbers"},
        {"bad decimal", R"({"assets": [{"kind": "Map", "path": "m", "worldSize": "1,5"}]})", "not a decimal number"},
        {"missing mesh", R"({"assets": [{"kind": "Map", "path": "m", "navMeshes": ["x"]}]})", "no navigation mesh at \"x\""},
        {"bad triangle", R"({"assets": [{"kind": "NavMesh", "path": "n", "vertices": [[0,0]], "triangles": [[0,1,2]]}]})", "vertex index out of range"},
        {"duplicate path", R"({"assets": [{"kind": "SimulationConfig", "path": "s"}, {"kind": "SimulationConfig", "path": "s"}]})", "path already"},
        {"bad layer", R"({"assets": [{"kind": "Map", "path": "m", "staticColliders": [{"Shape": {"Type": "Circle", "Radius": 1}, "Layer": 40}]}]})",
         "layers are 0 to 31"},
        {"missing member", R"({"assets": [{"kind": "EntityPrototype", "path": "p"}]})", "missing member \"components\""},
        {"negative grid", R"({"assets": [{"kind": "Map", "path": "m", "gridSizeY": -1}]})", "/gridSizeY: a grid size is 0 or more"},
        {"bad pathfinder region", R"({"assets": [{"kind": "EntityPrototype", "path": "p", "components": [{"type": "NavMeshPathfinder", "Regions": [2, 64]}]}]})",
         "/components/0/Regions/1: regions are 0 to 63"},
    };
    for (const auto& c : cases) {
        Fixture fx;
        // Something is loaded beforehand, so the checks after the failure show both that earlier
        // assets survive and that nothing was added.
        fx.db.LoadJson(R"({"assets": [{"kind": "SimulationConfig", "path": "keep"}]})");
        try {
            // Reaching the next line means the fault went unnoticed. An exception of another type
            // is not caught here and fails the test as well.
            fx.db.LoadJson(c.doc);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.what << ": " << e.what();
        }
        // In the duplicate path case the first "s" is valid by itself, yet it must not stay: a
        // document is taken whole or not at all.
        EXPECT_EQ(fx.db.Count(), 1u) << c.what;  // nothing half-built
        EXPECT_TRUE(fx.db.FindByPath("keep")) << c.what;
    }
}

namespace {
// Notes each signal together with the number of Link components in the frame at that moment, which
// tells whether signals come during or after the creation of a batch.
struct MaterializedRecorder : SystemBase, ISignalOnEntityPrototypeMaterialized {
    std::vector<std::pair<EntityRef, AssetRef>> seen;
    std::vector<std::int32_t> linksWhenSignalled;
    void OnEntityPrototypeMaterialized(Frame& f, EntityRef e, AssetRef asset) override {
        seen.emplace_back(e, asset);
        linksWhenSignalled.push_back(f.Count<Link>());
    }
};
}  // namespace

TEST(Assets, MaterialisationReportsOverwritesAndSignalsEachEntity) {
    Fixture fx;
    RegisterMapEntityLink(fx.ctx->Components());
    auto rec = std::make_unique<MaterializedRecorder>();
    // The plain pointer is taken before ownership moves to the context. It stays usable as long as
    // the fixture, which holds the context, is alive.
    MaterializedRecorder* r = rec.get();
    std::vector<std::unique_ptr<SystemBase>> systems;
    systems.push_back(std::move(rec));
    fx.ctx->SetSystems(std::move(systems));
    fx.db.LoadJson(R"({"assets": [
      {"kind": "EntityPrototype", "path": "Twice|EntityPrototype",
       "components": [{"type": "Link", "Value": 1}, {"type": "Link", "Value": 2}]},
      {"kind": "Map", "path": "M", "entities": [{"components": [{"type": "Link", "Target": 3}]},
                                                {"components": [{"type": "Link", "Target": 1}]},
                                                {"components": [{"type": "Link", "Target": 2}]}]}]})");
    Frame f(*fx.ctx);
    f.InitializeSystems();
    const auto* twice = fx.db.Get<EntityPrototypeAsset>("Twice|EntityPrototype");
    EntityRef e;
    {
        rk::LogCapture log;
        e = CreateEntity(f, *twice);
        EXPECT_TRUE(log.Contains("already had component Link"));
        EXPECT_TRUE(log.Contains("Twice|EntityPrototype"));
    }
    EXPECT_EQ(f.Get<Link>(e)->Value, 2);  // the later prototype overwrote the first
    // A link to the map index is for map entities only; one created from a prototype asset gets
    // none, even though the component is registered.
    EXPECT_FALSE(f.Has<MapEntityLink>(e));
    const auto* map = fx.db.Get<MapAsset>("M");
    const auto batch = CreateMapEntities(f, *map);
    ASSERT_EQ(batch.size(), 3u);
    // Map indices start at 1, so batch[0] carries index 1.
    for (std::size_t i = 0; i < batch.size(); ++i) EXPECT_EQ(f.Get<MapEntityLink>(batch[i])->Index, static_cast<std::int32_t>(i + 1));
    // Target 3 names an entity further down the list than the one referring to it, so references
    // must not depend on the order in which entities are filled.
    EXPECT_EQ(f.Get<Link>(batch[0])->Target, batch[2]);
    // One signal per entity, after the whole batch was materialised.
    ASSERT_EQ(r->seen.size(), 4u);
    EXPECT_EQ(r->seen[0], std::make_pair(e, twice->Ref));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(r->seen[i + 1], std::make_pair(batch[i], map->Ref));
    // The first signal sees the one Link of "Twice". The map then adds three, and all its signals
    // see 1 + 3 = 4; signalling inside the loop would have given 2, 3, 4.
    EXPECT_EQ(r->linksWhenSignalled, (std::vector<std::int32_t>{1, 4, 4, 4}));
}

TEST(Assets, MaterialisationHelpersReportWhatHappened) {
    Fixture fx;
    Frame f(*fx.ctx);
    const EntityRef e = f.Create();
    EXPECT_EQ(f.SetComponent(e, Link{e, 1}), Frame::SetResult::ComponentAdded);
    EXPECT_EQ(f.SetComponent(e, Link{e, 2}), Frame::SetResult::ComponentUpdated);
    EXPECT_EQ(f.Get<Link>(e)->Value, 2);
    // No entity with this index and version was created in the frame, so nothing is stored and the
    // result says why.
    EXPECT_EQ(f.SetComponent(EntityRef{5, 9}, Link{}), Frame::SetResult::EntityDoesNotExist);

    MaterializationContext ctx;
    ctx.Entity = e;
    ctx.AssetPath = "Looting|EntityPrototype";
    auto d = f.ResolveDictionary(f.AllocateDictionary<EntityRef, FP>(2));
    EXPECT_TRUE(ctx.AddToDictionary(d, e, FP(1), "Looting"));
    rk::LogCapture log;
    // A repeated key is refused and logged rather than overwriting, unlike a repeated component,
    // where the later one wins.
    EXPECT_FALSE(ctx.AddToDictionary(d, e, FP(2), "Looting"));
    EXPECT_TRUE(log.Contains("dictionary Looting of asset 'Looting|EntityPrototype' names a key twice"));
    EXPECT_EQ(d[e], FP(1));  // the first value stays
    EXPECT_EQ(d.Count(), 1);
}

TEST(Assets, ComponentOrderIsSortedOncePerRegistryAndSafeAcrossThreads) {
    Fixture fx;
    fx.db.LoadJson(R"({"assets": [{"kind": "EntityPrototype", "path": "P", "components": [{"type": "Link"}, {"type": "OrderedTransform"}]}]})");
    const auto* p = fx.db.Get<EntityPrototypeAsset>("P");
    std::vector<EntityPrototypeAsset::Ordered> storage;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    std::int32_t unregistered = -1;
    // Two threads asking first at once see the same order.
    std::vector<std::int32_t> seen[2];
    // Each thread has its own storage, counter and result vector; what they share is the prototype
    // with its cached order and the registry. Results are read only after both joins.
    std::thread t1([&] {
        std::vector<EntityPrototypeAsset::Ordered> s;
        std::int32_t u = 0;
        for (const auto& o : p->InRegistrationOrder(fx.ctx->Components(), u, s)) seen[0].push_back(o.Index);
    });
    std::thread t2([&] {
        std::vector<EntityPrototypeAsset::Ordered> s;
        std::int32_t u = 0;
        for (const auto& o : p->InRegistrationOrder(fx.ctx->Components(), u, s)) seen[1].push_back(o.Index);
    });
    t1.join();
    t2.join();
    const std::int32_t transform = fx.ctx->Components().IndexOf<Transform2D>(), link = fx.ctx->Components().IndexOf<Link>();
    EXPECT_EQ(seen[0], (std::vector<std::int32_t>{transform, link}));
    EXPECT_EQ(seen[1], seen[0]);
    // The last argument is room for an order that cannot come from the cache. It stays empty here
    // because the threads already caused the order for this registry to be kept.
    const auto cached = p->InRegistrationOrder(fx.ctx->Components(), unregistered, storage);
    EXPECT_EQ(unregistered, 0);
    EXPECT_TRUE(storage.empty());  // served from the cache
    // A registry of another order (the game's component before the kit's) gets its own order.
    ComponentRegistry other;
    other.Register<Link>("Link");
    RegisterPhysicsComponents(other);
    const auto fresh = p->InRegistrationOrder(other, unregistered, storage);
    ASSERT_EQ(fresh.size(), 2u);
    // In the fixture's registry Link is second, hence cached[1]; in this one it is registered
    // first, hence fresh[0]. Handing out the cached order regardless of the registry would fail
    // here.
    EXPECT_EQ(fresh[0].Prototype, cached[1].Prototype);  // Link first there
    ComponentRegistry partial;
    partial.Register<Link>("Link");
    EXPECT_EQ(p->InRegistrationOrder(partial, unregistered, storage).size(), 1u);
    // Transform2D is not in this registry, so its prototype is left out of the order and counted
    // instead.
    EXPECT_EQ(unregistered, 1);
}

TEST(Assets, MapGridAndPathfinderRegionsAreRead) {
    Fixture fx;
    RegisterNavigationComponents(fx.ctx->Components());
    fx.db.LoadJson(R"({"assets": [
  {"kind": "Map", "path": "grid", "gridSizeX": 25, "gridSizeY": 20, "gridNodeSize": 4},
  {"kind": "Map", "path": "plain"},
  {"kind": "EntityPrototype", "path": "walker", "components": [{"type": "NavMeshPathfinder", "Regions": [0, 3, 63, 3]}]},
  {"kind": "EntityPrototype", "path": "roamer", "components": [{"type": "NavMeshPathfinder"}]}
]})");
    const auto* grid = fx.db.Get<MapAsset>("grid");
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GridSizeX, 25);
    EXPECT_EQ(grid->GridSizeY, 20);
    EXPECT_EQ(grid->GridNodeSize, 4);
    const auto* plain = fx.db.Get<MapAsset>("plain");
    // Fields left out read as 0. The sum is enough to show it, as negative grid sizes are refused
    // and so cannot cancel out.
    EXPECT_EQ(plain->GridSizeX + plain->GridSizeY + plain->GridNodeSize, 0);
    // The context hands its frames the database.
    EXPECT_EQ(fx.ctx->Assets(), nullptr);
    fx.ctx->SetAssets(&fx.db);
    EXPECT_EQ(fx.ctx->Assets(), &fx.db);
    Frame f(*fx.ctx);
    const EntityRef walker = CreateEntity(f, *fx.db.Get<EntityPrototypeAsset>("walker"));
    const EntityRef roamer = CreateEntity(f, *fx.db.Get<EntityPrototypeAsset>("roamer"));
    // Each region sets the bit of its number: 0 and 3 give 0b1001, 63 gives the top bit, and the
    // repeated 3 changes nothing.
    EXPECT_EQ(f.Get<NavMeshPathfinder>(walker)->RegionMask, (std::uint64_t{1} << 63) | 0b1001u);
    EXPECT_EQ(f.Get<NavMeshPathfinder>(roamer)->RegionMask, 0u);
    // An empty mask stands for no restriction, so Regions() turns the stored 0 into all regions
    // rather than none.
    EXPECT_EQ(f.Get<NavMeshPathfinder>(roamer)->Regions(), NavMesh::AllRegions);
}

TEST(Assets, MapEntitiesNameTheirPrototypeLink) {
    Fixture fx;
    RegisterEntityPrototypeLink(fx.ctx->Components());
    fx.db.LoadJson(R"({"assets": [
  {"kind": "EntityPrototype", "path": "wall", "view": "Views/Wall", "components": [{"type": "Transform2D"}]},
  {"kind": "Map", "path": "linked", "entities": [{"components": [{"type": "Transform2D"}, {"type": "EntityPrototypeLink", "Prototype": "wall"}]},
                                                {"components": [{"type": "Transform2D"}]}]}
]})");
    Frame f(*fx.ctx);
    const auto batch = CreateMapEntities(f, *fx.db.Get<MapAsset>("linked"));
    ASSERT_EQ(batch.size(), 2u);
    ASSERT_NE(f.TryGet<EntityPrototypeLink>(batch[0]), nullptr);
    // The document names the prototype by path; the component holds that asset's ref.
    EXPECT_EQ(f.TryGet<EntityPrototypeLink>(batch[0])->Prototype, fx.db.Get<EntityPrototypeAsset>("wall")->Ref);
    EXPECT_EQ(f.TryGet<EntityPrototypeLink>(batch[1]), nullptr);
    // Only the prototype is given.
    AssetDatabase other;
    EXPECT_THROW(other.LoadJson(R"({"assets": [{"kind": "EntityPrototype", "path": "p", "components": [{"type": "EntityPrototypeLink", "Prototype": "wall", "View": 1}]}]})"),
                 std::exception);
}
