#pragma once
// Per-level values of a skill event and the event rows of a skill.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/lockstep/FP.h"
#include "tables/SkillTables.h"

namespace Sim {

struct SkillEventTableExtension {
    // The values of the row's column for a skill level, taken by their raw fixed-point values:
    // levels 0 and 1 select ValueLevel1, 2 to 20 ValueLevel2 to ValueLevel20; any other level
    // (negative included) gives nothing.
    static std::optional<std::vector<lockstep::FP>> GetLevelValues(const SkillEventTableRow& row, std::int32_t level);

    // One entry per key of the skill row's Event list: the event row with that key when the key
    // is above 0 and the table has it, null otherwise. A null skill row gives an empty array.
    // The first form reads the loaded Tables::SkillEvent() (every entry null before it loads).
    static std::vector<const SkillEventTableRow*> GetSkillEventRows(const SkillTableRow* row);
    static std::vector<const SkillEventTableRow*> GetSkillEventRows(const SkillTableRow* row, const SkillEventTable* events);

    // Entry `index` of GetSkillEventRows without the list: null past the end of the Event list,
    // for a key of 0 or less, a key the table lacks, a null skill row or a null table. The skills
    // that fire during the tick take their rows through it.
    static const SkillEventTableRow* GetSkillEventRow(const SkillTableRow* row, std::size_t index);
    static const SkillEventTableRow* GetSkillEventRow(const SkillTableRow* row, std::size_t index, const SkillEventTable* events);
};

}  // namespace Sim
