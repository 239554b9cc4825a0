/*
 * Reads the two drop phases from the frame's globals and turns each into a fraction for display,
 * without writing to the frame.
 */
#include "sim/combat/PhaseProgress.h"

namespace Sim::Utilities {

namespace {

float ToFloat(lockstep::FP v) { return static_cast<float>(v.RawValue) * (1.0f / 65536.0f); }  // display-float

// With notice 10, drop 30 and tick 15 the result is 0.25. Nothing is clamped: a tick before the
// notice gives a negative value, one past the drop more than 1.
float Progress(lockstep::FP rateTick, lockstep::FP notice, lockstep::FP drop) {  // display-float
    const float span = ToFloat(drop) - ToFloat(notice);                         // display-float
    if (span == 0.0f) return 0.0f;                                               // display-float
    return (ToFloat(rateTick) - ToFloat(notice)) / span;
}

}  // namespace

float GetAirDropBoxProgressValue(const Frame& f) {  // display-float
    const AirDropPhase& p = f.Global()->AirDropPhase;
    return Progress(p.PhaseRateTick, p.NoticeTime, p.DropTime);
}

float GetGrimoireDropProgressValue(const Frame& f) {  // display-float
    const GrimoirePhase& p = f.Global()->GrimoirePhase;
    return Progress(p.PhaseRateTick, p.NoticeTime, p.DropTime);
}

}  // namespace Sim::Utilities
