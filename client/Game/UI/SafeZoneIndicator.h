#pragma once
// The thin ring on the ground around the circle the danger zone shrinks to. It reads the
// danger zone of the verified frame every frame, rebuilds the ring only when the zone's phase
// changes, and shows it only while that phase is odd.
#include <cstdint>

#include "client/Game/UI/WorldSpace/SafeZoneIndicatorCircleMesh.h"
#include "platform/engine/Component.h"
#include "platform/lockstep/FP.h"

class SafeZoneIndicator final : public engine::Component {
public:
    static constexpr int Segments = 64;

    engine::Ref<SafeZoneIndicatorCircleMesh> CircleMesh;

    // Shows the ring at the local position, rebuilt for the radius.
    void UpdateSafeZoneIndicator(engine::Vector3 position, float radiusEnd, std::int32_t phase);
    static engine::Vector3 ToVector3(lockstep::FPVector2 v);
    std::int32_t CurrentPhase() const { return currentPhase_; }

    void OnCreate() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override { CircleMesh = map.Remap(CircleMesh); }

private:
    void SetRingShown(bool shown);
    std::int32_t currentPhase_ = 1;
    std::int32_t previousPhase_ = 1;
};
