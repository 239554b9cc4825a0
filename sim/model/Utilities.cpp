/*
 * Rotates the up vector by an angle and pulls a target onto the current navigation mesh, looked up
 * again through the frame's globals on each call.
 */
#include "sim/model/Utilities.h"

#include <stdexcept>

#include "platform/lockstep/Assets.h"
#include "sim/model/SimAssets.h"

namespace Sim::Utilities {

lockstep::FPVector2 GetUp(lockstep::FP angle) { return lockstep::FPVector2::Rotate(lockstep::FPVector2::Up, angle); }

lockstep::FPVector2 GetSafetyNavmeshPosition(Frame& f, lockstep::FPVector2 from, lockstep::FPVector2 to) {
    const auto* mesh = f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef);
    if (!mesh) {
        throw std::logic_error("[Utilities.GetSafetyNavmeshPosition] navigation mesh " + AssetRefText(f.Global()->NavMeshRef) +
                               " is not in the match's asset database");
    }
    if (mesh->Mesh.Contains(to)) return to;
    lockstep::FPVector2 moved;
    // When MoveIntoMesh returns false, moved is not read and the caller gets the off-mesh target
    // back unchanged.
    return mesh->Mesh.MoveIntoMesh(to, from, moved) ? moved : to;
}

}  // namespace Sim::Utilities
