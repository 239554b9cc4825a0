/*
 * Runs the culling, navigation and map entity systems together on a frame built from JSON assets.
 * Kit loads the assets, registers the components and hands the systems two plain functions, which
 * find the map and the mesh through the global gDb. Building a Kit sets that pointer, so it must
 * come before the systems start, and the Kit must outlive their use.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/KitSystems.h"

using namespace lockstep;

namespace {

const AssetDatabase* gDb = nullptr;

const MapAsset* TheMap(Frame&) { return gDb->Get<MapAsset>("M"); }
const NavMesh* TheMesh(Frame&) { return &gDb->Get<NavMeshAsset>("N")->Mesh; }

struct Kit {
    // Members are destroyed in reverse order: the frame goes first, then its context, and the
    // assets last.
    AssetDatabase db;
    std::unique_ptr<FrameContext> ctx;
    std::unique_ptr<Frame> frame;
    Kit() {
        // The mesh is a square of 40 units around the origin, cut into two triangles along one
        // diagonal.
        db.LoadJson(R"({"assets": [
          {"kind": "NavMesh", "path": "N", "vertices": [[-20, -20], [20, -20], [20, 20], [-20, 20]], "triangles": [[0, 1, 2], [0, 2, 3]]},
          {"kind": "Map", "path": "M", "navMeshes": ["N"], "entities": [
            {"components": [{"type": "Transform2D", "Position": [1, 2]}]},
            {"components": [{"type": "Transform2D", "Position": [3, 4]}]}]}
        ]})");
        gDb = &db;
        SimulationSettings settings;
        settings.EntityCapacity = 16;
        ctx = std::make_unique<FrameContext>(settings);
        RegisterPhysicsComponents(ctx->Components());
        RegisterNavigationComponents(ctx->Components());
        std::vector<std::unique_ptr<SystemBase>> systems;
        systems.push_back(std::make_unique<CullingSystem2D>());
        systems.push_back(std::make_unique<NavigationSystem>(&TheMesh));
        systems.push_back(std::make_unique<MapEntitySystem>(&TheMap));
        ctx->SetSystems(std::move(systems));
        frame = std::make_unique<Frame>(*ctx);
    }
};

}  // namespace

TEST(KitSystems, MapEntitiesAtStartUpAndPathFindersAdvanceWithinReach) {
    Kit k;
    Frame& f = *k.frame;
    f.InitializeSystems();
    ASSERT_EQ(f.Count<Transform2D>(), 2);  // the map's two entities, once
    // Index 1 is the second entity of the map, so the map's order decides the indices.
    EXPECT_EQ(f.Get<Transform2D>(f.EntityAt(1))->Position, (FPVector2{FP(3), FP(4)}));
    const NavMesh& mesh = *TheMesh(f);
    // Two walkers toward (5, 5): one standing 0.4 from it (within the reach of 0.5), one far off.
    EntityRef walkers[2];
    // One unit is 65536 raw, so 26214 raw is just under 0.4 and the first walker starts at x =
    // 4.6. The second is about 21 units away from the target.
    const FPVector2 starts[] = {{FP::FromRaw(5 * 65536 - 26214), FP(5)}, {FP(-10), FP(-10)}};
    for (int i = 0; i < 2; ++i) {
        walkers[i] = f.Create();
        f.Add(walkers[i], Transform2D{starts[i], FP::Zero});
        NavMeshPathfinder p;
        ASSERT_TRUE(p.SetTarget(mesh, starts[i], {FP(5), FP(5)}));
        f.Add(walkers[i], p);
    }
    f.UpdateSystems();
    EXPECT_FALSE(f.Get<NavMeshPathfinder>(walkers[0])->IsActive());
    EXPECT_TRUE(f.Get<NavMeshPathfinder>(walkers[1])->IsActive());  // nothing moves it
    f.UpdateSystems();
    // The navigation system moves path-finders along their waypoints but leaves the transform
    // alone, so the position is still exactly the start.
    EXPECT_EQ(f.Get<Transform2D>(walkers[1])->Position, starts[1]);
    // Two map entities and two walkers: the updates did not create the map's entities again.
    EXPECT_EQ(f.Count<Transform2D>(), 4);
}
