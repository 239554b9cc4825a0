/*
 * Tests a position against the frame's single danger zone, looked up afresh on every call, so a
 * frame that holds no zone answers false to both questions.
 */
#include "sim/model/DangerZoneQueries.h"

#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim {

bool DangerZoneSystem::IsInDangerZone(Frame& f, lockstep::FPVector2 position) {
    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    return zone && zone->IsInDangerZone(position);
}

bool DangerZoneSystem::IsInLastDangerZone(Frame& f, lockstep::FPVector2 position) {
    const DangerZone* zone = f.TryGetSingleton<DangerZone>();
    return zone && zone->IsLastPhase() && lockstep::FPVector2::Distance(position, zone->Position) < zone->RadiusStart;
}

}  // namespace Sim
