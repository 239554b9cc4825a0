/*
 * Builds the text lookup by key, picks a row's text by language, and turns configured character
 * ranges into one filter per kind. Constructing the Regex table parses each row once, then
 * selects, sorts and merges the ranges for each of the four flag values; later queries just index
 * the finished arrays. CombinedRegex goes through Tables to reach the table loaded last.
 */
#include "tables/TextTables.h"

#include <algorithm>
#include <stdexcept>

#include "tables/TableError.h"
#include "tables/Tables.h"

// The base class is initialised before byKey_, so the dictionary is built over rows already in
// place.
LanguageTable::LanguageTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byKey_(MakeDictionary(&Row::Key)) {}

const rk::tables::TableString& LanguageTableExtension::GetByLanguageCode(const LanguageTableRow& row,
                                                            rk::tables::SystemLanguage language) {
    using L = rk::tables::SystemLanguage;
    // Static because the function returns a reference, which must outlive the call.
    static const rk::tables::TableString none;
    switch (language) {
        case L::English: return row.English;
        case L::Indonesian: return row.Indonesian;
        case L::Japanese: return row.Japanese;
        case L::Korean: return row.Korean;
        case L::Portuguese: return row.Portuguese;
        case L::Spanish: return row.Spanish;
        case L::Thai: return row.Thai;
        case L::ChineseTraditional: return row.ChineseTraditional;
        default: return none;
    }
}

// ---- Regex ----------------------------------------------------------------------------------

RegexTable::FilterFlags RegexTable::GetFlagsByRow(bool isUseChat, bool isUseName) {
    return static_cast<FilterFlags>((isUseChat ? 1 : 0) + (isUseName ? 2 : 0));
}

CodePointRange RegexTable::GetMinMaxUnicodeRange(std::string_view unicodeRange) {
    return ParseUnicodeRange(unicodeRange);
}

std::string RegexTable::ToPrettyUnicodeRegexRange(char32_t min, char32_t max) { return UnicodeRangeText(min, max); }

bool RegexTable::TryOptimizeRegexString(FilterFlags flag, std::string& pattern,
                                        std::vector<CodePointRange>& ranges) const {
    pattern.clear();
    ranges.clear();
    const auto f = static_cast<std::int32_t>(flag);
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        const Row& row = Rows()[i];
        const auto a = static_cast<std::int32_t>(GetFlagsByRow(row.IsUseChat, row.IsUseName));
        // A shared bit selects the row, so kind 1 takes rows flagged 1 or 3, and kind 3 takes 1, 2
        // and 3. The equality matters for kind 0, which shares no bit with anything: it takes just
        // the rows with both flags off.
        if ((f & a) != 0 || f == a) ranges.push_back(parsed_[i]);
    }
    if (ranges.empty()) return false;
    // With ascending Min, the merge needs to compare each range with the last merged one alone.
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const CodePointRange& x, const CodePointRange& y) { return x.Min < y.Min; });
    // Merge overlapping ranges in place; ranges that only touch stay separate. Code points keep
    // all their bits.
    std::size_t index = 0;
    for (std::size_t i = 1; i < ranges.size(); ++i) {
        // Ranges 10-20, 15-30, 30-40 and 41-50 become 10-40 and 41-50: a common end point counts
        // as overlap, adjacency does not.
        if (ranges[index].Max < ranges[i].Min) {
            ranges[++index] = ranges[i];
        } else {
            // The maximum keeps a contained range from shrinking its container: 10-50 followed by
            // 20-30 stays 10-50.
            ranges[index].Max = std::max(ranges[index].Max, ranges[i].Max);
        }
    }
    // Relies on the early return for an empty list; otherwise one default range would appear here.
    ranges.resize(index + 1);
    // Two or more ranges are joined by "|" inside the one class, so "|" is an allowed character
    // of such a kind as well (the filter built from the ranges adds it).
    pattern = "[";
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (i) pattern += "|";
        pattern += ToPrettyUnicodeRegexRange(ranges[i].Min, ranges[i].Max);
    }
    pattern += "]";
    return true;
}

RegexTable::RegexTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {
    parsed_.reserve(Rows().size());
    // Pushes exactly one entry per row, because TryOptimizeRegexString pairs parsed_ with the rows
    // by index.
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        try {
            parsed_.push_back(GetMinMaxUnicodeRange(Rows()[i].Unicode));
        } catch (const std::invalid_argument& e) {
            throw rk::tables::TableDataError(i, "Unicode", e.what());
        }
    }
    for (std::int32_t flag = 0; flag < 4; ++flag) {
        std::vector<CodePointRange> ranges;
        // A kind without rows keeps the empty pattern and the filter without ranges: it accepts
        // every character.
        TryOptimizeRegexString(static_cast<FilterFlags>(flag), patterns_[static_cast<std::size_t>(flag)], ranges);
        // Counts ranges after merging, so two overlapping rows that became one range do not admit
        // "|".
        if (ranges.size() >= 2) ranges.push_back(CodePointRange{U'|', U'|'});
        filters_[static_cast<std::size_t>(flag)] = CharacterFilter(std::move(ranges));
    }
}

namespace {
// An enum value can be cast from any integer, so the range is checked before it indexes the
// four-element arrays.
std::size_t FlagIndex(RegexTable::FilterFlags flag) {
    const auto f = static_cast<std::int32_t>(flag);
    if (f < 0 || f > 3) throw std::out_of_range("RegexTable: no filter kind " + std::to_string(f));
    return static_cast<std::size_t>(f);
}
}  // namespace

const CharacterFilter& RegexTable::Filter(FilterFlags flag) const { return filters_[FlagIndex(flag)]; }
const std::string& RegexTable::Pattern(FilterFlags flag) const { return patterns_[FlagIndex(flag)]; }

std::shared_ptr<const CharacterFilter> RegexTable::CombinedRegex(FilterFlags flag) {
    std::shared_ptr<const RegexTable> table = Tables::Regex();
    if (!table) throw std::logic_error("RegexTable::CombinedRegex: no Regex table has been loaded");
    // The address is taken before table is moved from. The result points at the filter but shares
    // ownership of the whole table, so loading or clearing Regex later does not invalidate it.
    const CharacterFilter* filter = &table->Filter(flag);
    return std::shared_ptr<const CharacterFilter>(std::move(table), filter);
}
