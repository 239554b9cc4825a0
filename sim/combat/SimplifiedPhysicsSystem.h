#pragma once
// Moves every character by the velocity set during the previous tick, keeping it on the
// navigation mesh, and carries jumps (which cross anything but high walls).
#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/System.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

class SimplifiedPhysicsSystem : public lockstep::SystemBase {
public:
    SimplifiedPhysicsSystem() : SystemBase("Sim.SimplifiedPhysicsSystem") {}
    // Every entity with a Sim::Character and a 2D transform, dead ones too, in entity order (the
    // kit's culling applies). Without the match's navigation mesh nothing moves (an error line,
    // once).
    void Update(lockstep::Frame& f) override;
};

// The probe that ends a jump: a circle of radius 0.75 against the high walls (layer 11).
inline constexpr lockstep::FP kJumpLandingProbeRadius = lockstep::FP::FromRaw(49152);
inline constexpr std::int32_t kHighWallLayerMask = 1 << 11;

}  // namespace Sim
