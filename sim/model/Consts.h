#pragma once
// The simulation's fixed constants. Values whose decimal form is not exact are given by their raw
// fixed-point value (1.0 is raw 65536); all are FP except the three counts and the two shapes.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"

namespace Sim {

namespace detail {
// The kit's Shape2D::Circle(radius), as a constant expression.
constexpr lockstep::Shape2D ConstCircle(lockstep::FP radius) {
    lockstep::Shape2D s;
    s.Type = lockstep::ShapeType2D::Circle;
    s.Radius = radius;
    return s;
}
}  // namespace detail

struct Consts {
    // How long a hit reveals a character (0.5).
    static constexpr lockstep::FP ForceVisibleTime = lockstep::FP::FromRaw(32768);
    static constexpr lockstep::FP RotationSpeed = lockstep::FP(20);
    // A circle of radius 0: a point (the shape of the water and landing-spot overlaps).
    static constexpr lockstep::Shape2D DotShape = detail::ConstCircle(lockstep::FP::Zero);
    static constexpr lockstep::Shape2D NormalShape = detail::ConstCircle(lockstep::FP::One);
    static constexpr lockstep::FP BushSightRadius = lockstep::FP::FromRaw(511134);  // about 7.7993
    static constexpr lockstep::FP PlayerRadius = lockstep::FP::FromRaw(49125);      // about 0.7496
    static constexpr lockstep::FP AutoAimRadius = lockstep::FP::FromRaw(1258176);   // about 19.198
    // Lifetime of effects without a time of their own, and the expiry age of the effect pool.
    static constexpr lockstep::FP EffectMaxTime = lockstep::FP(8);
    // Set on a hit; also the rate per second at which it counts down.
    static constexpr lockstep::FP InBattleTimeDurationSec = lockstep::FP(5);
    static constexpr std::int32_t HealKitMaxCount = 2;
    static constexpr lockstep::FP HealKitCooldown = lockstep::FP(5);
    static constexpr std::int32_t MaxSkillLevel = 4;
    static constexpr std::int32_t MaxTotalSkillLevel = 8;
    static constexpr lockstep::FP PreKnockdownDurationSec = lockstep::FP(1);
    static constexpr lockstep::FP KnockdownMoveSpeed = lockstep::FP(2);
    static constexpr lockstep::FP ResurrectionRadius = lockstep::FP(3);
    static constexpr lockstep::FP ResurrectionIncreaseValuePerSec = lockstep::FP(20);
    static constexpr lockstep::FP ResurrectionDecreaseValuePerSec = lockstep::FP(35);
    // Bonus of power stone 203 to healing and shield recovery (about 0.2).
    static constexpr lockstep::FP PowerStone203_Value = lockstep::FP::FromRaw(13107);
    static constexpr lockstep::FP PowerStone204_ReduceTime = lockstep::FP(2);
    // The timed game states: seconds in Ready_1, in Ready_2, and in Finish before Result.
    static constexpr lockstep::FP Ready_1_Time = lockstep::FP(3);
    static constexpr lockstep::FP Ready_2_Time = lockstep::FP::FromRaw(32768);
    static constexpr lockstep::FP FinishTime = lockstep::FP(3);
};

}  // namespace Sim
