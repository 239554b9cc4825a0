#include "sim/abilities/ProjectileSystem.h"

#include "sim/abilities/Projectiles.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim {

void ProjectileSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    f.Filter<Projectile, lockstep::Transform2D>().Each([&](lockstep::EntityRef e, Projectile* projectile, lockstep::Transform2D* transform) {
        Projectiles::Get(projectile->Type).OnUpdate(f, e, *projectile, *transform);
    });
}

void ProjectileSystem::OnTriggerEnter2D(lockstep::Frame& frame, lockstep::TriggerInfo2D info) {
    auto& f = static_cast<Frame&>(frame);
    // A projectile that ended on an earlier contact of this tick touches nothing more (a
    // non-penetrating one would otherwise hit a second character in the same tick).
    if (f.IsDestroyPending(info.Entity)) return;
    Projectile* projectile = f.TryGet<Projectile>(info.Entity);
    if (!projectile) return;
    Projectiles::Get(projectile->Type).OnTriggerEnter2D(f, info, *projectile);
}

}  // namespace Sim
