#pragma once
// The text tables: every player-visible text in eight languages (Language), the words the
// chat and name filter masks (StringFilter), the character ranges that names and chat may use
// (Regex, whose loading builds the character filters), the loading-screen tips (LoadingTip),
// the local notifications (Push) and the account regions (Region).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sim/enums/EnumTraits.h"
#include "tables/CharacterFilter.h"
#include "tables/Columns.h"
#include "tables/Providers.h"
#include "tables/TableBase.h"

// ---- Language -------------------------------------------------------------------------------

struct LanguageTableRow {
    rk::tables::TableString Key;
    rk::tables::TableString Korean;
    rk::tables::TableString English;
    rk::tables::TableString Thai;
    rk::tables::TableString ChineseTraditional;
    rk::tables::TableString Japanese;
    rk::tables::TableString Spanish;
    rk::tables::TableString Portuguese;
    rk::tables::TableString Indonesian;
    static constexpr auto Columns() {
        using Self = LanguageTableRow;
        return std::tuple{RK_COLUMN(Key),      RK_COLUMN(Korean),  RK_COLUMN(English),
                          RK_COLUMN(Thai),     RK_COLUMN(ChineseTraditional),
                          RK_COLUMN(Japanese), RK_COLUMN(Spanish), RK_COLUMN(Portuguese),
                          RK_COLUMN(Indonesian)};
    }
};

class LanguageTable : public rk::tables::TableBase<LanguageTableRow> {
public:
    static constexpr std::string_view FileName = "Language";
    explicit LanguageTable(rk::tables::RowArray<Row> rows);

    const Row* operator[](std::string_view key) const { return byKey_.Get(key); }
    bool TryGetByKey(std::string_view key, const Row*& row) const { return byKey_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::string, Row> byKey_;
};

struct LanguageTableExtension {
    // The row's text in a language: the eight text languages have a column each; every other
    // language gives the empty string.
    static const rk::tables::TableString& GetByLanguageCode(const LanguageTableRow& row, rk::tables::SystemLanguage language);
};

// ---- StringFilter ---------------------------------------------------------------------------

struct StringFilterTableRow {
    rk::tables::TableString WordFilter;
    static constexpr auto Columns() {
        using Self = StringFilterTableRow;
        return std::tuple{RK_COLUMN(WordFilter)};
    }
};

// No lookup: the profanity filter enumerates the rows once.
class StringFilterTable : public rk::tables::TableBase<StringFilterTableRow> {
public:
    static constexpr std::string_view FileName = "StringFilter";
    explicit StringFilterTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

// ---- Regex ----------------------------------------------------------------------------------

struct RegexTableRow {
    std::int32_t ID = 0;
    rk::tables::TableString Unicode;
    bool IsUseName = false;
    bool IsUseChat = false;
    static constexpr auto Columns() {
        using Self = RegexTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(Unicode), RK_COLUMN(IsUseName), RK_COLUMN(IsUseChat)};
    }
};

// The filter kinds (RegexTable::FilterFlags).
#define RK_REGEX_FILTERFLAGS(X) \
    X(Nothing, 0)               \
    X(IsUseChat, 1)             \
    X(IsUseName, 2)             \
    X(Everything, 3)
RK_DEFINE_ENUM(RegexTableFilterFlags, std::int32_t, RK_REGEX_FILTERFLAGS)

// One allowed range of characters per row. Construction builds one character filter per filter
// kind. A row whose Unicode text does not parse (see ParseUnicodeRange) fails the construction
// with a rk::tables::TableDataError naming the row and column, so loading the table fails with
// the fault InvalidData and the filters of the previous Regex table stay in force.
class RegexTable : public rk::tables::TableBase<RegexTableRow> {
public:
    static constexpr std::string_view FileName = "Regex";

    using FilterFlags = RegexTableFilterFlags;

    explicit RegexTable(rk::tables::RowArray<Row> rows);

    // The filter of one kind built from this table's rows: the kind's ranges, and "|" when there
    // are two or more of them. A kind without rows has the empty pattern and accepts every
    // character (no ranges configured, no restriction).
    const CharacterFilter& Filter(FilterFlags flag) const;
    // The pattern text of one kind ("[" + the ranges joined by "|" + "]", or the empty text for a
    // kind without rows), for logs and tests.
    const std::string& Pattern(FilterFlags flag) const;

    // The filter of one kind of the last Regex table loaded into Tables (it keeps that table
    // alive). Throws std::logic_error before a Regex table has been loaded.
    static std::shared_ptr<const CharacterFilter> CombinedRegex(FilterFlags flag);

    // 1 for chat plus 2 for names.
    static FilterFlags GetFlagsByRow(bool isUseChat, bool isUseName);
    // First and last code point of a range text; throws std::invalid_argument when malformed.
    static CodePointRange GetMinMaxUnicodeRange(std::string_view unicodeRange);
    // "min-max" as characters.
    static std::string ToPrettyUnicodeRegexRange(char32_t min, char32_t max);
    // The pattern and the merged ranges of one kind (overlapping ranges merge, touching ones stay
    // apart); false (empty pattern, no ranges) when no row belongs.
    bool TryOptimizeRegexString(FilterFlags flag, std::string& pattern, std::vector<CodePointRange>& ranges) const;

private:
    std::vector<CodePointRange> parsed_;  // per row
    std::array<CharacterFilter, 4> filters_;
    std::array<std::string, 4> patterns_;
};

// ---- LoadingTip -----------------------------------------------------------------------------

struct LoadingTipTableRow {
    std::int32_t LoadingTipID = 0;
    std::int32_t Group = 0;
    rk::tables::TableString LoadingTip;
    static constexpr auto Columns() {
        using Self = LoadingTipTableRow;
        return std::tuple{RK_COLUMN(LoadingTipID), RK_COLUMN(Group), RK_COLUMN(LoadingTip)};
    }
};

// No lookup: the loading screen shows the text of a Random() row.
class LoadingTipTable : public rk::tables::TableBase<LoadingTipTableRow> {
public:
    static constexpr std::string_view FileName = "LoadingTip";
    explicit LoadingTipTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

// ---- Push -----------------------------------------------------------------------------------

struct PushTableRow {
    std::int32_t PushID = 0;
    rk::tables::TableString Title;
    rk::tables::TableString Message;
    std::int32_t After = 0;
    rk::tables::TableString Time;
    static constexpr auto Columns() {
        using Self = PushTableRow;
        return std::tuple{RK_COLUMN(PushID), RK_COLUMN(Title), RK_COLUMN(Message), RK_COLUMN(After), RK_COLUMN(Time)};
    }
};

class PushTable : public rk::tables::TableBase<PushTableRow> {
public:
    static constexpr std::string_view FileName = "Push";
    explicit PushTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byPushID_(MakeDictionary(&Row::PushID)) {}

    const Row* GetByPushID(std::int32_t key) const { return byPushID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byPushID_;
};

// ---- Region ---------------------------------------------------------------------------------

struct RegionTableRow {
    std::int32_t Id = 0;
    rk::tables::TableString RegionCode;
    rk::tables::TableString RankingGroupName;
    std::int32_t RankingGroupID = 0;
    bool ShowRanking = false;
    bool ShowShopRule = false;
    std::int32_t MatchGroup = 0;
    rk::tables::TableString TarvelRegion;
    rk::tables::TableString RankLeaderGroupName;
    std::int32_t RankLeaderGroupID = 0;
    static constexpr auto Columns() {
        using Self = RegionTableRow;
        return std::tuple{RK_COLUMN(Id),           RK_COLUMN(RegionCode),   RK_COLUMN(RankingGroupName),
                          RK_COLUMN(RankingGroupID), RK_COLUMN(ShowRanking), RK_COLUMN(ShowShopRule),
                          RK_COLUMN(MatchGroup),   RK_COLUMN(TarvelRegion), RK_COLUMN(RankLeaderGroupName),
                          RK_COLUMN(RankLeaderGroupID)};
    }
};

class RegionTable : public rk::tables::TableBase<RegionTableRow> {
public:
    static constexpr std::string_view FileName = "Region";
    explicit RegionTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

    const Row* operator[](std::int32_t key) const { return byId_.Get(key); }
    bool TryGetById(std::int32_t key, const Row*& row) const { return byId_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};
