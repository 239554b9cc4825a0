#pragma once
// The damage record that the damage rules hand by reference to every hook (the buffs of both
// sides, the pilot and robot behaviours), so that each can change it before the final amount is
// taken. Sim::DamageInfo is the character's damage record; GetCalculatedValue reads only its
// own fields.
#include <cstdint>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"

namespace Sim {

struct DamageInfo {
    lockstep::EntityRef Source;
    Sim::SkillType SkillType = Sim::SkillType::Unknown;
    lockstep::EntityRef Target;
    Sim::CharacterType TargetType{};
    lockstep::FP Value;                  // the amount before rates
    std::int32_t BonusValue = 0;         // added after rounding
    lockstep::FP TotalIncreaseRate;      // additive increase (0.2 = +20 %)
    lockstep::FP MaxReductionRate;       // hooks raise it to the larger of theirs and it
    lockstep::FP AdditiveReductionRate;  // hooks add to it

    DamageInfo() = default;
    DamageInfo(lockstep::EntityRef source, Sim::SkillType skillType, lockstep::EntityRef target, Sim::CharacterType targetType)
        : Source(source), SkillType(skillType), Target(target), TargetType(targetType) {}

    // The reduction cap: raw 58982 (0.9).
    static constexpr lockstep::FP MaxReduction = lockstep::FP::FromRaw(58982);
    // Added before rounding down: raw 655 (about 0.01).
    static constexpr lockstep::FP RoundingBias = lockstep::FP::FromRaw(655);

    // reduction = min(1 - (1 - MaxReductionRate) x (1 - AdditiveReductionRate), 0.9); then
    // floor((1 + TotalIncreaseRate - reduction) x Value + raw 655) + BonusValue, in FP with
    // wrapping 32-bit integer results (never clamped: a negative amount heals).
    std::int32_t GetCalculatedValue() const {
        using lockstep::FP;
        FP reduction = FP::One - (FP::One - MaxReductionRate) * (FP::One - AdditiveReductionRate);
        if (reduction > MaxReduction) reduction = MaxReduction;
        const FP amount = (FP::One + TotalIncreaseRate - reduction) * Value + RoundingBias;
        const auto whole = static_cast<std::uint32_t>(static_cast<std::int32_t>(amount.RawValue >> 16));
        return static_cast<std::int32_t>(whole + static_cast<std::uint32_t>(BonusValue));
    }
};

}  // namespace Sim
