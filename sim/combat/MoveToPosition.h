#pragma once
// Carrying an entity to a point over time (dashes, pulls, scripted moves): the movement process
// that Sim::MoveSubSystem then drives tick by tick.
#include <cstdint>
#include <optional>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

// RestoredLayer of a process that changed no collider layer.
inline constexpr std::int32_t kNoRestoredLayer = 19;

// Starts a move of source from where it stands to targetPosition at speed (units per second):
// a Sim::MovementProcess with the angle and the time the move takes (distance / speed, 0 for a
// speed of 0), added to source and returned. Without a 2D transform the start, target, angle
// and time are all 0. With a layer and a collider, the collider is put on clamp(layer, 0, 31)
// for the move and its layer is kept in RestoredLayer (otherwise kNoRestoredLayer).
// An entity that is already moving keeps its running process and its collider's layer: then
// nothing changes and the running process is returned.
MovementProcess MoveToPosition(Frame& f, lockstep::EntityRef source, lockstep::FPVector2 targetPosition, lockstep::FP speed,
                               std::optional<std::int32_t> layer, bool ignoreIsMoveable, bool isDistanceFixed);

}  // namespace Sim
