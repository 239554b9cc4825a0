/*
 * Computes directions, turns and steps toward a point in fixed-point arithmetic. Apart from
 * TryCorrectMoveSpeedError, the functions depend on their arguments alone. That one keeps the
 * dash's start frame and distance in the Character, and each call adds one tick of travel, so it
 * has to run once per tick of a dash.
 */
#include "sim/combat/MoveUtilities.h"

#include <limits>

#include "sim/model/Utilities.h"

namespace Sim::Utilities {

using lockstep::FP;
using lockstep::FPVector2;

FPVector2 GetLeft(FP angle) { return GetUp(angle + FP::PiHalf); }

FPVector2 GetRight(FP angle) { return GetUp(angle - FP::PiHalf); }

FPVector2 GetNextVector(FPVector2 current, FPVector2 target, FP speed) {
    const FPVector2 d = target - current;
    const FP dist = lockstep::FPMath::Sqrt(d.X * d.X + d.Y * d.Y);
    // The step is a share of the gap: with d = (4, 0) and speed 0.25 the result lies 1 unit
    // nearer, not 0.25.
    if (dist > speed) return current + FPVector2(d.X * speed, d.Y * speed);
    return target;
}

bool TryCorrectMoveSpeedError(Frame& f, Character* character, FP desiredDistance, std::int32_t assignedTravelTime, FP& speed) {
    if (!character) return false;
    const std::int64_t fps = f.Context().Settings().TicksPerSecond;
    // The frame context refuses a tick rate below 1; a damaged one still never divides by 0.
    if (fps < 1) return false;
    if (character->MoveSkillBeginFrame == 0) {
        character->MoveSkillBeginFrame = f.Number();
        character->TraveledDistanceFromSkill = FP::Zero;
    }
    const FP traveled = character->TraveledDistanceFromSkill;
    const FP over = traveled + FP::FromRaw(speed.RawValue / fps) - desiredDistance;
    // The + 1 counts the current tick: 500 ms at 60 ticks per second is 30 ticks, reached on the
    // 30th tick of the dash.
    const std::int64_t ticksSoFar = std::int64_t{f.Number()} - character->MoveSkillBeginFrame + 1;
    const bool late = assignedTravelTime >= 1 && ticksSoFar >= std::int64_t{assignedTravelTime} * fps / 1000 && over < FP::Zero;
    bool corrected = false;
    if (traveled >= desiredDistance) {
        speed = FP::Zero;
        corrected = true;
    } else if (over > FP::Zero || late) {
        // At 64 ticks per second, with 0.9375 of 1 unit travelled, speed 8 would add 0.125 and
        // overshoot. The remaining 0.0625 gives speed 4 instead.
        speed = FP::FromRaw((desiredDistance - traveled).RawValue * fps);
        corrected = true;
    }
    // This must follow the correction, so that the sum holds the distance of the final speed.
    character->TraveledDistanceFromSkill += FP::FromRaw(speed.RawValue / fps);
    return corrected;
}

bool TryCorrectMoveSpeedError(Frame& f, Character* character, FP desiredDistance, FP& speed) {
    return TryCorrectMoveSpeedError(f, character, desiredDistance, 0, speed);
}

std::int32_t ToMilliseconds(FP seconds) {
    // The product is formed in 128 bits because a large raw value times 1000 would overflow 64.
    const lockstep::Int128 ms = (static_cast<lockstep::Int128>(seconds.RawValue) * 1000) >> 16;
    if (ms > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (ms < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(ms);
}

FP GetNextAngle(FP current, FP target, FP speed) {
    const FP d = lockstep::FPMath::DeltaAngle(current, target);
    if (speed < lockstep::FPMath::Abs(d)) return d.RawValue < 0 ? current - speed : current + speed;
    return target;
}

FP GetAngle(FPVector2 vector) { return lockstep::FPMath::Atan2(-vector.X, vector.Y); }

}  // namespace Sim::Utilities
