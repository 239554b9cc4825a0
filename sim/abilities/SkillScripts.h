#pragma once
// What the skill scripts and sub-objects use of the skill-action rules: building the actions of
// an event row for a skill, and applying actions to a character. Those are fighting rules that
// have not reached the combat library yet; until they do, this table stands in for them with
// neutral defaults (no actions are built, applying does nothing), and the fighting rules put
// their operations in at start-up (SetSkillActionServices). Tests put in recorders.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Records.h"

struct SkillEventTableRow;  // tables/SkillTables.h
struct SkillTableRow;       // tables/SkillTables.h

namespace Sim {

class Frame;
struct Character;

struct SkillActionServices {
    // Writes the actions of eventRow for the skill (skillId, level, skillType) cast by
    // character into out and returns how many were written (at most out.size()).
    using GetSkillActionsFn = std::int32_t (*)(Frame& f, const Character& character, const ::SkillEventTableRow& eventRow, std::int32_t skillId,
                                               std::int32_t level, Sim::SkillType skillType, std::span<SkillAction> out);
    // Applies the actions to target with source as their source.
    using ProcessSkillActionsFn = void (*)(Frame& f, Character& target, lockstep::EntityRef source, std::span<const SkillAction> actions);

    GetSkillActionsFn GetSkillActions = nullptr;
    ProcessSkillActionsFn ProcessSkillActions = nullptr;
};

// Replaces the members that are not null (a null member keeps the current one); passing a
// default-constructed table restores the neutral defaults. Process-wide; set before the first
// frame is made.
void SetSkillActionServices(const SkillActionServices& services);
void ResetSkillActionServices();

namespace SkillScripts {
std::int32_t GetSkillActions(Frame& f, const Character& character, const ::SkillEventTableRow& eventRow, std::int32_t skillId, std::int32_t level,
                             Sim::SkillType skillType, std::span<SkillAction> out);
void ProcessSkillActions(Frame& f, Character& target, lockstep::EntityRef source, std::span<const SkillAction> actions);
// The actions of the event at index (0 the first) of a unit's skill row, for the skill the
// character plays (CurrentSkillID, CurrentSkillLevel, CurrentSkillType), written into out; how
// many (at most out.size()). A row without that event gives 0 and the set-up error
// "[<unit>.EventActions] Skill row G has no event N; the step is skipped", once per row and index.
std::int32_t EventActions(std::string_view unit, Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index,
                          std::span<SkillAction> out);
}  // namespace SkillScripts

}  // namespace Sim
