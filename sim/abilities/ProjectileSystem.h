#pragma once
// The system that drives the projectiles: each tick every projectile moves by its kind, and a
// trigger contact that a projectile starts is handed to its kind's contact rules.
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/System.h"

namespace Sim {

class ProjectileSystem : public lockstep::SystemBase, public lockstep::ISignalOnTriggerEnter2D {
public:
    ProjectileSystem() : SystemBase("Sim.ProjectileSystem") {}

    // Every entity with a Sim::Projectile and a 2D transform (culled ones skipped in predicted
    // frames): its kind's OnUpdate.
    void Update(lockstep::Frame& f) override;
    // A contact whose trigger is a projectile not already ending this tick: its kind's
    // OnTriggerEnter2D. Other contacts are ignored.
    void OnTriggerEnter2D(lockstep::Frame& f, lockstep::TriggerInfo2D info) override;
};

}  // namespace Sim
