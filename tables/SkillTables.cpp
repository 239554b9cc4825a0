/*
 * Picks the skill rows and display texts for a requested level, grade or key. TryGetFullData takes
 * a skill's rows from the SkillUI index, chooses one row per cell with TryGetByTypeId and turns it
 * into text with GetSkillValue, which reads and prints percentages through two local helpers. The
 * Skill lookups whose names end in Safety try the given key first and the base key second.
 */
#include "tables/SkillTables.h"

#include <fmt/format.h>

#include <charconv>
#include <optional>

#include "platform/base/Text.h"
#include "tables/Providers.h"

using rk::tables::RowGroup;

// ---- SkillUI --------------------------------------------------------------------------------

bool SkillUITableExtension::TryGetByTypeId(const RowGroup<SkillUITableRow>& rows, std::int32_t level,
                                           std::int32_t typeId, std::int32_t subType, const SkillUITableRow*& row) {
    row = nullptr;
    const SkillUITableRow* first = nullptr;
    for (const SkillUITableRow* r : rows) {
        if (r->TypeId != typeId || r->SubType != subType) continue;
        if (first == nullptr) {
            first = r;
            // A leading Level 0 row covers every level, so the scan can stop. A Level 0 row
            // further down does not: with levels 3 then 0, asking for 5 finds nothing.
            if (first->Level == 0) break;
        }
        if (r->Level == level) {
            row = r;
            break;
        }
    }
    if (first == nullptr) return false;
    if (first->Level == 0) row = first;
    // A first candidate of another level and no candidate of the asked level: no row.
    return row != nullptr;
}

namespace {

std::optional<float> ParseSingle(std::string_view text) {
    text = rk::text::Trim(text);
    // from_chars accepts no leading plus sign, so one is dropped.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the whole text: 0.5x is rejected, not read as 0.5.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The general form of a Single: at most 7 significant digits, no trailing zeros.
std::string GeneralSingle(float value) {
    // Seven digits hide single-precision noise: 0.15 times 100 is about 15.000001 and prints as
    // 15. Ten million prints as 1E+07.
    std::string s = fmt::format("{:.7g}", static_cast<double>(value));
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

}  // namespace

std::string SkillUITableExtension::GetSkillValue(const SkillUITableRow& row, std::int32_t grade) {
    if (row.ValueGrade.empty()) return {};
    // Widened before subtracting, so the lowest 32-bit grade cannot overflow. Grade 3 gives index
    // 2; a negative grade fails the range check below.
    const std::int64_t index = grade == 0 ? 0 : static_cast<std::int64_t>(grade) - 1;
    // A grade with no item takes the first item, as an absent item does.
    const std::string& text = index >= 0 && index < static_cast<std::int64_t>(row.ValueGrade.size())
                                  ? row.ValueGrade[static_cast<std::size_t>(index)]
                                  : row.ValueGrade.front();
    switch (row.ValueType) {
        case 0: return text;
        case 1: {
            const auto value = ParseSingle(text);
            if (!value) return {};
            const float percent = *value * 100.0f;
            return GeneralSingle(percent) + "%";
        }
        case 10: return rk::tables::TableServices::GetText(text);
        default: return {};
    }
}

bool SkillUITableExtension::TryGetFullData(const SkillUITable& table, std::int32_t id, std::int32_t level,
                                           std::int32_t grade, SkillUIFullData& data) {
    // Emptied before the lookup, so a false return leaves no cells from an earlier call.
    data = {};
    const RowGroup<SkillUITableRow>* rows = table.GetBySkillId(id);
    if (rows == nullptr) return false;
    // A subtype without a row is skipped and leaves no gap: with rows for 1 and 3 only, the cell
    // of subtype 3 sits at index 1.
    for (std::int32_t subType = 1; subType <= 3; ++subType) {
        const SkillUITableRow* row = nullptr;
        if (TryGetByTypeId(*rows, level, 2, subType, row)) data.IconCells.push_back({row->TypeIcon, GetSkillValue(*row, grade)});
    }
    for (std::int32_t subType = 1; subType <= 2; ++subType) {
        const SkillUITableRow* row = nullptr;
        if (TryGetByTypeId(*rows, level, 1, subType, row))
            data.TextCells.push_back({rk::tables::TableServices::GetText(row->TypeName), GetSkillValue(*row, grade)});
    }
    return true;
}

// ---- Skill ----------------------------------------------------------------------------------

const SkillTableRow* SkillTableExtension::GetBySkillIDWithGrade(const SkillTable& table, std::int32_t id,
                                                                std::int32_t grade) {
    return table.Find([&](const SkillTableRow& r) { return r.SkillID == id && r.Grade == grade; });
}

bool SkillTableExtension::TryGetBySkillIDWithGrade(const SkillTable& table, std::int32_t id, std::int32_t grade,
                                                   const SkillTableRow*& row) {
    row = GetBySkillIDWithGrade(table, id, grade);
    return row != nullptr;
}

const SkillTableRow* SkillTableExtension::GetBySkillGradeIDSafety(const SkillTable& table, std::int32_t key) {
    if (const SkillTableRow* row = table.GetBySkillGradeID(key)) return row;
    // 12342 falls back to 42 + 12000 = 12042. A key whose hundreds digit is already 0 is looked up
    // again unchanged and gives null.
    return table.GetBySkillGradeID(BaseGradeKey(key));
}

bool SkillTableExtension::TryGetBySkillGradeIDSafety(const SkillTable& table, std::int32_t key,
                                                     const SkillTableRow*& row) {
    row = GetBySkillGradeIDSafety(table, key);
    return row != nullptr;
}

const SkillTableRow* SkillTableExtension::GetBySkillIDSafety(const SkillTable& table, std::int32_t key) {
    if (const SkillTableRow* row = table.GetBySkillID(key)) return row;
    // 1234 falls back to 4 + 1200 = 1204, the same base skill that grade key 12342 reaches.
    return table.GetBySkillID(BaseSkillId(key));
}
