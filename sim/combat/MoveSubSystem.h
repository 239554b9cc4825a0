#pragma once
// Drives the movement processes (MoveToPosition): every tick the character of each process
// gets the velocity along its path, until the move's time is used up, the path is too short or
// the character cannot move; then the collider's layer is given back, OnArriveAtTarget is raised
// and the process removed.
#include "platform/lockstep/System.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

class MoveSubSystem : public lockstep::SystemBase {
public:
    MoveSubSystem() : SystemBase("Sim.MoveSubSystem") {}
    // Every entity with a Sim::Character, a Sim::MovementProcess and a 2D transform, in entity
    // order (the kit's culling applies).
    void Update(lockstep::Frame& f) override;
    // One entity's step.
    static void UpdateEntity(Frame& f, lockstep::EntityRef entity, Character& character, MovementProcess& process);
};

// Moves shorter than this (about 0.05 units) end at once.
inline constexpr lockstep::FP kShortestMove = lockstep::FP::FromRaw(3275);

}  // namespace Sim
