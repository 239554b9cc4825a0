#pragma once
// The aim of a tapped skill: the angle and magnitude a tap fires with, read from the predicted
// frame. Angles follow the match's convention: 0 along simulation +Y, counter-clockwise
// positive, the direction of angle a being (-sin a, cos a).
#include <optional>
#include <utility>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"

namespace Sim {
class Frame;
}

namespace AutoAim {

struct Aim {
    lockstep::FP Angle;
    lockstep::FP Magnitude = lockstep::FP(1);
};

// The followed entity must have a Sim::Player, a Sim::Character and a transform, else (0, 1).
// Without the skill's row, or a row with both distances zero: (the character's rotation, 1). A
// skill aimed from a pivot entity: from the pivot toward the character, magnitude 1. Otherwise
// the simulation's auto-aim target: magnitude (distance - DistanceMin) / (DistanceMax -
// DistanceMin), not clamped (1 for a range under one fixed-point unit), 0 for a charging skill;
// without a target, the character's rotation with 1 (0 when charging).
Aim GetAutoAimData(Sim::Frame* frame, lockstep::EntityRef followed, Sim::FireState fireState,
                   std::optional<lockstep::FPVector2> nearestAutoAimablePoint);

}  // namespace AutoAim
