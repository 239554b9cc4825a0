#pragma once
// The new player's two direction arrows around their robot in battle-royale matches (not friendly
// ones): one toward the centre of the coming safe zone with the phase's countdown, one toward the
// nearest dropped air-drop box. Accounts with more trophies than the config value
// "IngameMarkerTotalTrophy" switch it off at start. It reads the default runner's verified frame
// and never writes the simulation.
#include <cstdint>
#include <vector>

#include "client/Game/UI/NewbieGuideRules.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/lockstep/FP.h"

class IngameGuideMarker final : public engine::Component {
public:
    engine::Ref<engine::CanvasGroup> SafeZoneCanvas;  // faded in and out, turned toward the zone
    engine::Ref<engine::Image> SafeZoneGuide;         // the arrow picture, tinted with currentColor
    engine::Ref<engine::Image> SafeZoneArrow;         // set in the layout only
    engine::Ref<engine::Image> SafeZoneEffect;        // shown while the zone shrinks
    engine::Ref<engine::CanvasGroup> AirDropCanvas;
    engine::Ref<engine::Image> AirDropGuide;
    engine::Ref<engine::Image> AirDropArrow;  // set in the layout only
    engine::Ref<engine::Text> TimerText;      // seconds left in the phase
    engine::Ref<engine::Text> GuideText;      // the hint "IngameMarker_Guide_1"

    std::int32_t currentPhase = -1;
    // The radius that counts as inside, kept in fixed point so that it compares exactly with the
    // simulation's distance.
    lockstep::FP safeZoneRadius;
    bool isSafeZoneReducing = false;
    bool isSafeZoneGuideEnabled = false;
    bool isSafeZoneGuideFadeIn = false;
    bool isSafeZoneGuideTextInformed = false;
    bool isAirDropGuideEnabled = false;
    bool isAirDropGuideFadeIn = false;
    engine::Color currentColor = engine::Color::FromBytes(255, 255, 255, 255);
    engine::Color backgroundEnableColor = engine::Color::FromBytes(192, 0, 0, 255);

    // The seconds the countdown shows (raw >> 16 of the phase's end minus the zone's clock).
    std::int64_t RemainingSeconds() const { return remainingSeconds_; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnPhaseChanged(std::int32_t phase, lockstep::FP zoneRadiusEnd, std::int32_t hellfireId);
    std::int64_t remainingSeconds_ = 0;
    std::vector<newbieguide::Point> boxes_;  // each frame's dropped boxes, storage kept
};
