#include "sim/combat/MoveSubSystem.h"

#include <algorithm>

#include "platform/lockstep/Physics2D.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/MoveToPosition.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/model/Frame.h"
#include "sim/model/PilotRobotBehaviours.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

void MoveSubSystem::Update(lockstep::Frame& frame) {
    Frame& f = static_cast<Frame&>(frame);
    const Frame& cf = f;
    f.Filter<Character, MovementProcess>().Each([&](EntityRef e, Character* c, MovementProcess* p) {
        if (cf.Has<lockstep::Transform2D>(e)) UpdateEntity(f, e, *c, *p);
    });
}

void MoveSubSystem::UpdateEntity(Frame& f, EntityRef entity, Character& character, MovementProcess& process) {
    const Frame& cf = f;
    // The whole path, not what remains: the time is worked out again every tick.
    const FP a = FPVector2::Distance(process.SourcePosition, process.TargetPosition);
    process.MoveTime = process.Speed < FP::FromRaw(1) ? FP::Zero : a / process.Speed;
    process.MoveAngle = Utilities::GetAngle(process.TargetPosition - process.SourcePosition);

    const bool moves = a >= kShortestMove && (process.IgnoreIsMoveable || IsMoveable(f, character)) && process.MoveTick <= process.MoveTime;
    if (moves) {
        process.MoveTick += f.DeltaTime();
        if (process.IsDistanceFixed) {
            if (const lockstep::Transform2D* t = cf.TryGet<lockstep::Transform2D>(entity)) {
                const std::int64_t fps = f.Context().Settings().TicksPerSecond;
                const FP r = FPVector2::Distance(t->Position, process.TargetPosition);
                if (fps > 0 && r < FP::FromRaw(process.Speed.RawValue / fps)) {
                    process.Speed = FP::FromRaw(r.RawValue * fps);
                    // The time of the whole path at the landing speed, which the next tick works
                    // out: the move then ends after the landing step even when that step is
                    // rounded short of the target (with the time of the earlier speed it never
                    // would).
                    process.MoveTime = process.Speed < FP::FromRaw(1) ? FP::Zero : a / process.Speed;
                    process.MoveTick = process.MoveTime;
                }
            }
        }
        character.Velocity = (process.TargetPosition - process.SourcePosition).Normalized() * process.Speed;
        f.Signals().OnMoveToTarget(&process);
        // A player's pilot hears it too, with the process as the receivers left it.
        if (MovementProcess* p = f.TryGet<MovementProcess>(entity); p && cf.Has<Player>(entity))
            Pilots::Get(f.TryGet<Player>(entity)->PilotType).OnMoveToTarget(f, *p);
        return;
    }
    if (process.RestoredLayer != kNoRestoredLayer && cf.Has<lockstep::PhysicsCollider2D>(entity))
        f.TryGet<lockstep::PhysicsCollider2D>(entity)->Layer = std::clamp(process.RestoredLayer, 0, 31);
    f.Signals().OnArriveAtTarget(&process);
    if (MovementProcess* p = f.TryGet<MovementProcess>(entity); p && cf.Has<Player>(entity))
        Pilots::Get(f.TryGet<Player>(entity)->PilotType).OnArriveAtTarget(f, *p);
    f.Remove<MovementProcess>(entity);
}

}  // namespace Sim
