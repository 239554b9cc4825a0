/*
 * Turns the simulation's danger zone into a ring that starts hidden and is switched by phase.
 * OnUpdate compares the zone's phase with previousPhase_, then either hands position and end
 * radius to UpdateSafeZoneIndicator or hides the ring. Fixed-point values become floats here for
 * display only.
 */
#include "client/Game/UI/SafeZoneIndicator.h"

#include "client/Game/UI/WorldDisplayMatch.h"
#include "platform/engine/GameObject.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "sim/model/Components.h"

// The simulation's plane has two axes: its Y becomes world z, and the height stays 0.
engine::Vector3 SafeZoneIndicator::ToVector3(lockstep::FPVector2 v) { return {lockstepview::ToDisplayFloat(v.X), 0, lockstepview::ToDisplayFloat(v.Y)}; }

void SafeZoneIndicator::SetRingShown(bool shown) {
    if (SafeZoneIndicatorCircleMesh* ring = CircleMesh.Get()) ring->GetGameObject().SetActive(shown);
}

void SafeZoneIndicator::OnCreate() { SetRingShown(false); }

void SafeZoneIndicator::UpdateSafeZoneIndicator(engine::Vector3 position, float radiusEnd, std::int32_t phase) {
    (void)phase;
    SafeZoneIndicatorCircleMesh* ring = CircleMesh.Get();
    if (ring == nullptr) return;
    ring->GetGameObject().SetActive(true);
    ring->GetTransform().SetLocalPosition(position);
    ring->UpdateCircleMesh(radiusEnd, Segments);
}

void SafeZoneIndicator::OnUpdate() {
    WorldDisplayMatch* m = WorldDisplayMatch::Current();
    const Sim::Frame* frame = m ? m->VerifiedFrame() : nullptr;
    // Without a match or a verified frame the ring keeps its present state.
    if (frame == nullptr) return;
    const Sim::DangerZone* zone = frame->TryGetSingleton<Sim::DangerZone>();
    if (zone == nullptr) {
        SetRingShown(false);
        return;
    }
    currentPhase_ = zone->Phase;
    if (currentPhase_ == previousPhase_) return;
    previousPhase_ = currentPhase_;
    // Phase 3 shows the ring and phase 4 hides it.
    if (zone->Phase % 2 == 1) {
        if (zone->RadiusEnd == lockstep::FP::Zero) return;  // an odd phase without an end radius changes nothing
        UpdateSafeZoneIndicator({lockstepview::ToDisplayFloat(zone->Position.X), 0, lockstepview::ToDisplayFloat(zone->Position.Y)},
                                lockstepview::ToDisplayFloat(zone->RadiusEnd), zone->Phase);
    } else {
        SetRingShown(false);
    }
}
