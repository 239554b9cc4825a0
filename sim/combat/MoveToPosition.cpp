/*
 * Starts a straight move by attaching a MovementProcess to the source entity; MoveSubSystem then
 * steers the character along it and removes it at the end. An entity runs one process at a time: a
 * call during a move returns the running one and ignores the new target, speed and layer. The
 * result is a copy, so changing it does not alter the move.
 */
#include "sim/combat/MoveToPosition.h"

#include <algorithm>

#include "platform/lockstep/Physics2D.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::FP;
using lockstep::FPVector2;

MovementProcess MoveToPosition(Frame& f, lockstep::EntityRef source, FPVector2 targetPosition, FP speed, std::optional<std::int32_t> layer,
                               bool ignoreIsMoveable, bool isDistanceFixed) {
    const Frame& cf = f;
    // A second process would not replace the running one (the kit's Add keeps it), and the layer
    // set below would then never be given back.
    if (const MovementProcess* running = cf.TryGet<MovementProcess>(source)) return *running;

    MovementProcess p;
    p.RestoredLayer = kNoRestoredLayer;
    if (const lockstep::Transform2D* t = cf.TryGet<lockstep::Transform2D>(source)) {
        p.SourcePosition = t->Position;
        p.TargetPosition = targetPosition;
        p.MoveAngle = Utilities::GetAngle(targetPosition - t->Position);
        // A path of 6 at speed 3 takes 2; speed 0 gives time 0 instead of a division by zero.
        p.MoveTime = speed == FP::Zero ? FP::Zero : FPVector2::Distance(t->Position, targetPosition) / speed;
    }
    if (layer.has_value() && cf.Has<lockstep::PhysicsCollider2D>(source)) {
        lockstep::PhysicsCollider2D* collider = f.TryGet<lockstep::PhysicsCollider2D>(source);
        // The old layer is saved before it is overwritten, for MoveSubSystem to give back. With no
        // layer asked for or no collider, kNoRestoredLayer stays and the layer is left alone.
        p.RestoredLayer = collider->Layer;
        collider->Layer = std::clamp(*layer, 0, 31);
    }
    p.MovementType = Sim::MovementType::MoveToEntity;
    p.MoveTo = Sim::MoveTo::Position;
    p.IgnoreIsMoveable = ignoreIsMoveable;
    p.IsDistanceFixed = isDistanceFixed;
    p.Source = source;
    p.Target = lockstep::EntityRef{};
    p.MoveTick = FP::Zero;
    p.Speed = speed;
    f.Add(source, p);
    return p;
}

}  // namespace Sim
