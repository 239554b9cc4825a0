#pragma once
// Small geometric utilities of the simulation. Sim::Utilities is a namespace so that the combat
// and match-flow rules add their own utilities to it in their own headers.
#include "platform/lockstep/FP.h"
#include "sim/model/Frame.h"

namespace Sim::Utilities {

// Up (0, 1) rotated counter-clockwise by angle with the kit's rotation: (-sin angle, cos angle),
// the inverse of the angle convention atan2(-x, y).
lockstep::FPVector2 GetUp(lockstep::FP angle);

// `to` when it lies on the match's navigation mesh (the globals' NavMeshRef, every region);
// otherwise `to` moved onto the mesh from `from` toward `to` (the first point of the segment
// to -> from on the mesh, else the mesh point nearest to `to`). A mesh without any triangle
// leaves `to` as it is. Throws std::logic_error when the asset database lacks the mesh.
lockstep::FPVector2 GetSafetyNavmeshPosition(Frame& f, lockstep::FPVector2 from, lockstep::FPVector2 to);

}  // namespace Sim::Utilities
