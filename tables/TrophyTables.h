#pragma once
// The trophy roads (TrophyLeague): for every pilot, and for the account as a whole (unit id
// TrophyLeagueTableExtension::Common), an ordered list of steps, each reached at a trophy
// count, each in a league and carrying a reward; and a table nothing reads (TrophyReward).
// The rows of one road, in file order, are the road from its first step to its last.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tables/Columns.h"
#include "tables/TableBase.h"

// ---- TrophyLeague ---------------------------------------------------------------------------

struct TrophyLeagueTableRow {
    std::int32_t Id = 0;
    std::int32_t UnitId = 0;  // a pilot id, or -1 for the account's road
    std::int32_t Step = 0;
    std::int32_t League = 0;
    std::int32_t Grade = 0;  // 0: the step that opens a league
    rk::tables::TableString LeagueIcon;  // may be empty on steps that do not open a league
    std::int32_t Trophy = 0;  // trophies at which the step is reached
    std::int32_t ItemID = 0;
    std::int32_t ItemCount = 0;
    std::int32_t ShopID = 0;
    rk::tables::TableString Bookmark;
    static constexpr auto Columns() {
        using Self = TrophyLeagueTableRow;
        return std::tuple{RK_COLUMN(Id),     RK_COLUMN(UnitId),     RK_COLUMN(Step),   RK_COLUMN(League),
                          RK_COLUMN(Grade),  RK_COLUMN(LeagueIcon), RK_COLUMN(Trophy), RK_COLUMN(ItemID),
                          RK_COLUMN(ItemCount), RK_COLUMN(ShopID),  RK_COLUMN(Bookmark)};
    }
};

class TrophyLeagueTable : public rk::tables::TableBase<TrophyLeagueTableRow> {
public:
    static constexpr std::string_view FileName = "TrophyLeague";
    explicit TrophyLeagueTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byUnitId_(MakeArrayDictionary(&Row::UnitId)) {}

    // The unit's road in file order, or nothing.
    const rk::tables::RowGroup<Row>* GetByUnitId(std::int32_t unitId) const { return byUnitId_.Get(unitId); }
    bool TryGetByUnitId(std::int32_t unitId, const rk::tables::RowGroup<Row>*& rows) const {
        return byUnitId_.TryGet(unitId, rows);
    }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byUnitId_;
};

// Searches along a road. A unit without a road yields nothing (an empty list for the lists),
// except FindPrevStep and FindNextStep, which report it as an error.
struct TrophyLeagueTableExtension {
    using Row = TrophyLeagueTableRow;
    // The unit id of the account's own road.
    static constexpr std::int32_t Common = -1;

    static const Row* FindFirst(const TrophyLeagueTable& table, std::int32_t unitId);
    static const Row* FindLast(const TrophyLeagueTable& table, std::int32_t unitId);
    // The last row in file order whose Trophy the count reaches; when none is reached (or the
    // unit has no road), the road's first row, or nothing without a road.
    static const Row* FindCompletedLeague(const TrophyLeagueTable& table, std::int32_t trophy, std::int32_t unitId);
    // The road's rows with Trophy <= trophy, in file order.
    static std::vector<const Row*> FindCompletedLeagues(const TrophyLeagueTable& table, std::int32_t trophy,
                                                        std::int32_t unitId);
    // The road's rows of a league, in file order, and the first of them.
    static std::vector<const Row*> FindLeagues(const TrophyLeagueTable& table, std::int32_t league, std::int32_t unitId);
    static const Row* FindLeague(const TrophyLeagueTable& table, std::int32_t league, std::int32_t unitId);
    // FindLeague of league + 1, falling back to league itself.
    static const Row* FindNextLeague(const TrophyLeagueTable& table, std::int32_t league, std::int32_t unitId);
    // The first row with Step step - 1 (FindNextStep: step + 1), else the first with Step step,
    // else nothing. Throws std::invalid_argument when the unit has no road, with the message
    // "TrophyLeagueTable IsEmpty: {True|False}, Step: {step}, UnitId: {unitId}".
    static const Row* FindPrevStep(const TrophyLeagueTable& table, std::int32_t step, std::int32_t unitId);
    static const Row* FindNextStep(const TrophyLeagueTable& table, std::int32_t step, std::int32_t unitId);
};

// ---- TrophyReward: loaded, nothing reads it ----------------------------------------------------

struct TrophyRewardTableRow {
    std::int32_t Id = 0;
    std::int32_t Mode = 0;
    std::int32_t Trophy = 0;
    std::array<std::int32_t, 45> Rank{};  // Rank_1 … Rank_45
    static constexpr auto Columns() {
        using Self = TrophyRewardTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(Mode), RK_COLUMN(Trophy), rk::tables::Col("Rank_", &Self::Rank)};
    }
};

class TrophyRewardTable : public rk::tables::TableBase<TrophyRewardTableRow> {
public:
    static constexpr std::string_view FileName = "TrophyReward";
    explicit TrophyRewardTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};
