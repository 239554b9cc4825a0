#pragma once
// The kit's systems that a game places at the head of its system list, beside PhysicsSystem2D:
//   CullingSystem2D   the list place of 2D culling: the runner marks the culled entities of a
//                     predicted frame before each tick (SessionRunner::SetPredictionArea), and the
//                     culling filters of every later system skip them; it has no per-tick work.
//   NavigationSystem  advances the path-finder of every entity with a Transform2D and a
//                     NavMeshPathfinder over the match's mesh: a waypoint closer than the reach
//                     (default 0.5) counts as reached; a truncated path is found on from there.
//                     It moves nothing: movers steer toward the current waypoint themselves.
//   MapEntitySystem   creates the entities placed on the match's map once, at start-up
//                     (CreateMapEntities).
// The game says where the mesh and the map come from with a function of the frame (null answers:
// nothing to do).
#include "platform/lockstep/Assets.h"
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Frame.h"
#include "platform/lockstep/NavMesh.h"
#include "platform/lockstep/System.h"

namespace lockstep {

class CullingSystem2D : public SystemBase {
public:
    CullingSystem2D() : SystemBase("CullingSystem2D") {}
};

class NavigationSystem : public SystemBase {
public:
    static constexpr FP DefaultReach = FP::_0_5;
    explicit NavigationSystem(const NavMesh* (*mesh)(Frame&), FP reach = DefaultReach)
        : SystemBase("NavigationSystem"), mesh_(mesh), reach_(reach) {}
    void Update(Frame& f) override;
    FP Reach() const { return reach_; }

private:
    const NavMesh* (*mesh_)(Frame&);
    FP reach_;
};

class MapEntitySystem : public SystemBase {
public:
    explicit MapEntitySystem(const MapAsset* (*map)(Frame&)) : SystemBase("MapEntitySystem"), map_(map) {}
    void OnInit(Frame& f) override;

private:
    const MapAsset* (*map_)(Frame&);
};

}  // namespace lockstep
