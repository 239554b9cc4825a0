#pragma once
// The frame an entity view reads: the default runner's verified frame when the view is bound to
// verified frames, else its predicted frame (null without a runner or that frame).
#include "platform/lockstepview/EntityView.h"
#include "sim/model/Frame.h"

namespace EntityViewExtensions {
const Sim::Frame* GetFrame(const lockstepview::EntityView& view);
// The same rule on a given pair of frames (a game other than the default runner's).
const Sim::Frame* GetFrame(const lockstepview::EntityView& view, const Sim::Frame* verified, const Sim::Frame* predicted);
inline bool TryGetFrame(const lockstepview::EntityView& view, const Sim::Frame*& frame) {
    frame = GetFrame(view);
    return frame != nullptr;
}
}  // namespace EntityViewExtensions

// The settings asset of in-match model scales (the built-in resource "UnitConfigs").
struct UnitConfigs {
    float IngamePilotScale = 1.2f;
    float IngameRobotScale = 0.7f;
    // Loaded on first use; when the resource is missing, the warning "Couldn't Load UnitConfigs"
    // and null.
    static const UnitConfigs* Instance();
    // Tests: forget the loaded asset.
    static void Reset();
};
