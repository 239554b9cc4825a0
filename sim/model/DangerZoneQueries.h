#pragma once
// The danger-zone system's queries over the frame's Sim::DangerZone singleton. The system's tick
// (phases, radii, damage) is not here: it comes with the match flow, which completes this class.
#include "platform/lockstep/FP.h"

namespace Sim {

class Frame;

class DangerZoneSystem {
public:
    // False without a danger zone; otherwise true before the first phase (Phase below 0) or when
    // the position is farther from the zone's centre than its current Radius (on the circle is
    // safe).
    static bool IsInDangerZone(Frame& f, lockstep::FPVector2 position);
    // True only with a danger zone in its last phase (Phase equals LastPhase) and the position
    // nearer to its centre than RadiusStart (strictly).
    static bool IsInLastDangerZone(Frame& f, lockstep::FPVector2 position);
};

}  // namespace Sim
