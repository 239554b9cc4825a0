/*
 * Turns a skill row's Event keys into event rows and one level's column of an event row into
 * fixed-point values. The forms without a table argument pass the loaded table to the form that
 * takes one, and the list form fetches each entry through the single-entry form, so the key rules
 * live in one place.
 */
#include "sim/combat/SkillEventTableExtension.h"

#include "sim/model/SimAssets.h"
#include "tables/Tables.h"

namespace Sim {

std::optional<std::vector<lockstep::FP>> SkillEventTableExtension::GetLevelValues(const SkillEventTableRow& row, std::int32_t level) {
    const auto* values = row.GetValueLevel(level);
    if (!values) return std::nullopt;
    return Sim::RealExtension::ToFPArray(*values);
}

std::vector<const SkillEventTableRow*> SkillEventTableExtension::GetSkillEventRows(const SkillTableRow* row) {
    const auto& events = Tables::SkillEvent();
    return GetSkillEventRows(row, events.get());
}

std::vector<const SkillEventTableRow*> SkillEventTableExtension::GetSkillEventRows(const SkillTableRow* row, const SkillEventTable* events) {
    std::vector<const SkillEventTableRow*> out;
    if (!row) return out;
    out.reserve(row->Event.size());
    // A key without a row still pushes null, so entry i matches Event[i]: keys {5, 0, 7} give
    // three entries, the middle one null.
    for (std::size_t i = 0; i < row->Event.size(); ++i) out.push_back(GetSkillEventRow(row, i, events));
    return out;
}

const SkillEventTableRow* SkillEventTableExtension::GetSkillEventRow(const SkillTableRow* row, std::size_t index) {
    const auto& events = Tables::SkillEvent();
    return GetSkillEventRow(row, index, events.get());
}

const SkillEventTableRow* SkillEventTableExtension::GetSkillEventRow(const SkillTableRow* row, std::size_t index, const SkillEventTable* events) {
    // A negative index converted to size_t wraps to a huge value and ends here too.
    if (!row || !events || index >= row->Event.size()) return nullptr;
    const std::int32_t key = row->Event[index];
    return key > 0 ? events->GetByEventID(key) : nullptr;
}

}  // namespace Sim
