#pragma once
// The common cleanse skill: usable under the five hard controls (stun, fear, petrification,
// fascination, freeze) even where the base rule forbids skills, and done in one tick.
#include <cstdint>

#include "sim/model/SkillScript.h"

namespace Sim {

class Skill30002 : public Skill {
public:
    static constexpr std::int32_t Id = 30002;

    // Available when the base rule says so, or else when the character holds a valid Stun,
    // Fear, Petrification, Fascination or Frozen buff (in water too); Silence and the other
    // blocking states alone still forbid it.
    bool IsAvailable(Frame& f, const ::SkillTableRow* row, const Character& character) const override;
    // At mark 0: cleanses the caster, applies the actions of the row's first event row to the
    // caster with the caster as source, and ends the skill.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override;

    static constexpr Sim::CharacterBuffType CleansableControls[] = {Sim::CharacterBuffType::Stun, Sim::CharacterBuffType::Fear,
                                                                    Sim::CharacterBuffType::Petrification, Sim::CharacterBuffType::Fascination,
                                                                    Sim::CharacterBuffType::Frozen};
};

// Links the script's object file (see RegisterAbilities).
void AnchorSkill30002();

}  // namespace Sim
