// The kit's culling, navigation and map-entity systems (KitSystems.h).
#include "platform/lockstep/KitSystems.h"

#include "platform/lockstep/Physics2D.h"

namespace lockstep {

// The mesh is asked for afresh each tick. The filter ignores culling, so path-finders of culled
// entities advance too.
void NavigationSystem::Update(Frame& f) {
    const NavMesh* mesh = mesh_ ? mesh_(f) : nullptr;
    if (!mesh) return;
    f.FilterWithoutCulling<Transform2D, NavMeshPathfinder>().Each([&](EntityRef, Transform2D* t, NavMeshPathfinder* p) {
        if (p->IsActive()) p->Advance(*mesh, t->Position, reach_);
    });
}

// Creates nothing when the function is null or answers null.
void MapEntitySystem::OnInit(Frame& f) {
    const MapAsset* map = map_ ? map_(f) : nullptr;
    if (map) CreateMapEntities(f, *map);
}

}  // namespace lockstep
