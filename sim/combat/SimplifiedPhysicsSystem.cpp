/*
 * Applies each character's Velocity to its position once per tick, with one path for jumping and
 * one for walking. A jump spans several ticks, so its take-off point is kept on the character
 * until the jump ends, either here at a high wall or elsewhere by clearing IsJumping.
 */
#include "sim/combat/SimplifiedPhysicsSystem.h"

#include "platform/lockstep/Assets.h"
#include "sim/combat/LogOnce.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/Utilities.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

void SimplifiedPhysicsSystem::Update(lockstep::Frame& frame) {
    Frame& f = static_cast<Frame&>(frame);
    const Frame& cf = f;
    if (!f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef)) {
        Diagnostics::LogErrorOnce("SimplifiedPhysics.NavMesh", "[SimplifiedPhysicsSystem] navigation mesh " +
                                                                   AssetRefText(f.Global()->NavMeshRef) +
                                                                   " is not in the match's asset database: nothing moves");
        return;
    }
    // May be null: jumps then go on without the wall test.
    const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
    const lockstep::Shape2D probe = lockstep::Shape2D::Circle(kJumpLandingProbeRadius);
    const FP dt = f.DeltaTime();

    f.Filter<Character>().Each([&](EntityRef e, Character* c) {
        const Transform2D* t = cf.TryGet<Transform2D>(e);
        if (!t) return;
        const FPVector2 p = t->Position;
        const FPVector2 v = c->Velocity;
        FPVector2 position = p;
        if (c->IsJumping) {
            // Taken on the first jumping tick, before any movement, so it holds the take-off
            // point.
            if (!c->IsJumpStartPositionSet) {
                c->IsJumpStartPositionSet = true;
                c->JumpStartPosition = p;
            }
            const FPVector2 to = p + v * dt;
            const bool landsOnWall = map && f.Physics(map->Physics.get())
                                                .OverlapAny(probe, to, FP::Zero, kHighWallLayerMask, lockstep::HitStatics | lockstep::HitTriggers);
            if (!landsOnWall) {
                position = to;
            } else {
                // The wall ends the jump: the safe position is worked out from where the character
                // stood before this step.
                position = Utilities::GetSafetyNavmeshPosition(f, p, to);
                c->IsJumpStartPositionSet = false;
                c->IsJumping = false;
            }
        } else {
            // IsJumping was cleared elsewhere, perhaps in mid-air, so the position is first
            // resolved from the take-off point. The walking step below then starts from that
            // result.
            if (c->IsJumpStartPositionSet) {
                position = Utilities::GetSafetyNavmeshPosition(f, c->JumpStartPosition, position);
                c->IsJumpStartPositionSet = false;
            }
            // A speed too small for its square to show counts as standing: raw 100 squares to less
            // than one raw unit.
            if (v.SqrMagnitude().RawValue >= 1) position = Utilities::GetSafetyNavmeshPosition(f, position, position + v * dt);
        }
        if (position != p) f.TryGet<Transform2D>(e)->Position = position;  // taken after the query
    });
}

}  // namespace Sim
