#pragma once
// Direction and movement arithmetic of the fighting rules: side directions, the bots' blended
// step toward a point, the exact-length skill dash, seconds to milliseconds.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"

namespace Sim::Utilities {

// The unit direction of angle + pi/2 (raw 102943): the left side of a character facing angle.
lockstep::FPVector2 GetLeft(lockstep::FP angle);
// The unit direction of angle - pi/2: its right side.
lockstep::FPVector2 GetRight(lockstep::FP angle);

// With d = target - current and dist the fixed-point square root of dx*dx + dy*dy (FP products):
// current + d * speed (per component, an FP product) when dist > speed, otherwise target. The
// step is d scaled by speed, not a unit step: callers pass a blend factor (the bots pass 15 x the
// tick duration).
lockstep::FPVector2 GetNextVector(lockstep::FPVector2 current, lockstep::FPVector2 target, lockstep::FP speed);

// Keeps a skill dash to an exact length through the character's MoveSkillBeginFrame and
// TraveledDistanceFromSkill; speed is in units per second, the tick length the match's ticks
// per second (fps), every "/ fps" a raw integer division toward zero.
//  - On the dash's first tick (MoveSkillBeginFrame 0) it records the frame number and zeroes
//    the distance travelled.
//  - over = traveled + speed / fps - desiredDistance; late = assignedTravelTime >= 1 and
//    (frame - begin + 1) >= assignedTravelTime * fps / 1000 (milliseconds) and over < 0.
//  - traveled >= desiredDistance: speed becomes 0; else over > 0 or late: speed becomes
//    fps * (desiredDistance - traveled), so this tick ends exactly at the distance. Both give
//    true; otherwise speed stays and the result is false.
//  - traveled += speed / fps with the final speed.
// A null character changes nothing and gives false.
bool TryCorrectMoveSpeedError(Frame& f, Character* character, lockstep::FP desiredDistance, std::int32_t assignedTravelTime,
                              lockstep::FP& speed);
// The same without a travel time (0: never late).
bool TryCorrectMoveSpeedError(Frame& f, Character* character, lockstep::FP desiredDistance, lockstep::FP& speed);

// raw * 1000 >> 16: whole milliseconds rounded down (toward minus infinity). Values beyond the
// 32-bit range (about 24.8 days) are clamped to it.
std::int32_t ToMilliseconds(lockstep::FP seconds);

// current moved toward target by at most speed along the smaller signed angle between them; not
// wrapped into a range.
lockstep::FP GetNextAngle(lockstep::FP current, lockstep::FP target, lockstep::FP speed);
// atan2(-x, y): the angle by which up turns to point along the vector (the inverse of GetUp).
lockstep::FP GetAngle(lockstep::FPVector2 vector);

}  // namespace Sim::Utilities
