#pragma once
// Skill scripts: one shared, stateless behaviour object per skill id. The script classes live in
// the ability library; each registers itself where it is defined, at namespace scope of its .cpp:
//     class Skill10702 : public Sim::Skill { ... };
//     RK_REGISTER_SKILL(Skill10702, 10702);
// Sim::Skill::Get makes one instance of every registered class on its first call and hands out
// that instance for the match's whole life. A library that holds only registrations must be
// linked whole so that the linker keeps them.
#include <cstdint>

#include "sim/enums/SimEnums.h"
#include "sim/model/BehaviourRegistry.h"

struct SkillTableRow;  // tables/SkillTables.h

namespace Sim {

class Frame;
struct Character;

class Skill {
public:
    Skill() = default;
    Skill(const Skill&) = delete;
    Skill& operator=(const Skill&) = delete;
    virtual ~Skill() = default;

    // The row is the skill's SkillTable row, null when the table has none: scripts receive a
    // missing row as it is.

    // Whether the skill would have an effect now. The base answers true.
    virtual bool IsEffectable(Frame& f, const ::SkillTableRow* row, const Character& character) const;
    // Whether the character may use the skill now. Not while the character stands in water and
    // the row does not allow acting under water (a missing row does not). Otherwise the valid
    // buffs are walked from the last to the first and the first one that decides wins: one of
    // DecidingBuffs forbids the skill; one of StateBuffs forbids every skill but its own (for
    // its own skill the walk goes on); any other buff does not decide. No decision: available.
    virtual bool IsAvailable(Frame& f, const ::SkillTableRow* row, const Character& character) const;
    // While the skill plays: previous and current are the milliseconds since it began, before
    // and after this tick (a mark m fires where IsTriggered(m, previous, current)). The base
    // does nothing, as does OnExit.
    virtual void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous,
                          std::int32_t current) const;
    // A cancelled skill (a cause other than None), before its fields are cleared: the base raises
    // SkillCancelEvent with the character's entity, its CurrentSkillType and the cause.
    virtual void OnCancel(Frame& f, const ::SkillTableRow* row, Character& character, Sim::ExitSkillCause cause) const;
    virtual void OnExit(Frame& f, const ::SkillTableRow* row, Character& character) const;

    // The buff kinds that forbid every skill.
    static constexpr Sim::CharacterBuffType DecidingBuffs[] = {
        Sim::CharacterBuffType::Stun,          Sim::CharacterBuffType::Silence,
        Sim::CharacterBuffType::Fear,          Sim::CharacterBuffType::Petrification,
        Sim::CharacterBuffType::Fascination,   Sim::CharacterBuffType::MummyPassiveSoulRitual,
        Sim::CharacterBuffType::MummyPassiveAnimating, Sim::CharacterBuffType::KunoichiPassiveActive,
        Sim::CharacterBuffType::Frozen,        Sim::CharacterBuffType::CanNotSkill};
    // The state buffs that allow only their own skill.
    struct StateBuff {
        Sim::CharacterBuffType Type;
        std::int32_t AllowedSkillId;
    };
    static constexpr StateBuff StateBuffs[] = {{Sim::CharacterBuffType::FrankSkill2_State, 10202},
                                               {Sim::CharacterBuffType::HumanoidSkill2_State, 11902},
                                               {Sim::CharacterBuffType::DokkaebiSkill2_State, 12882},
                                               {Sim::CharacterBuffType::DefenderGuardModeDmgReduction, 20702}};

    // True when previous < milliseconds <= current.
    static constexpr bool IsTriggered(std::int64_t milliseconds, std::int64_t previousTime, std::int64_t currentTime) {
        return previousTime < milliseconds && milliseconds <= currentTime;
    }

    // The script registered under id; null when there is none.
    static const Skill* Get(std::int32_t id);
};

}  // namespace Sim

// Registers Class (default-constructible, derived from Sim::Skill) under the skill id. Use it
// once per class, at namespace scope of the class's .cpp file. Registration belongs to static
// initialisation (Utilities::BehaviourTable): a later one is refused; two classes under one id
// stop the program at start-up.
#define RK_REGISTER_SKILL(Class, id) RK_REGISTER_BEHAVIOUR_AS(::Sim::Skill, Class, id)
