#pragma once
// Ranked play: the seasons and their dates (RankSeason), the tiers by rank points
// (RankLeague), the season's kill missions (RankSeasonReward), the weekly missions
// (RankWeeklyMission), the rewards by final ranking (RankTopReward), and three tables nothing
// reads (RankReward, RankRewardBonus, RankMatchBonus). Season dates compare instants with the
// table clock (tables/Clock.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tables/Clock.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

// ---- RankSeason -----------------------------------------------------------------------------

struct RankSeasonTableRow {
    std::int32_t RankSeasonNumber = 0;
    std::int32_t Next_RankSeason = 0;  // not used: the next season is the row numbered one more
    rk::tables::DateTime Start_Time;
    rk::tables::DateTime End_Time;     // the season is on while End_Time > now
    rk::tables::DateTime Reward_Time;  // after the season, rewards until Reward_Time
    std::int32_t Previous_RankSeason = 0;
    static constexpr auto Columns() {
        using Self = RankSeasonTableRow;
        return std::tuple{RK_COLUMN(RankSeasonNumber), RK_COLUMN(Next_RankSeason), RK_COLUMN(Start_Time),
                          RK_COLUMN(End_Time),         RK_COLUMN(Reward_Time),     RK_COLUMN(Previous_RankSeason)};
    }
};

class RankSeasonTable : public rk::tables::TableBase<RankSeasonTableRow> {
public:
    static constexpr std::string_view FileName = "RankSeason";
    explicit RankSeasonTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byRankSeasonNumber_(MakeDictionary(&Row::RankSeasonNumber)) {}

    const Row* operator[](std::int32_t key) const { return byRankSeasonNumber_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byRankSeasonNumber_;
};

struct RankSeasonTableExtension {
    // The season is on while End_Time > now (the end itself is excluded).
    static bool IsOn(const RankSeasonTableRow& row, const rk::tables::DateTime& now) {
        return rk::tables::DateWindow::After(row.End_Time, now);
    }
    // Once the season is off, its reward can be claimed while Reward_Time > now.
    static bool IsRewardPeriod(const RankSeasonTableRow& row, const rk::tables::DateTime& now) {
        return !IsOn(row, now) && rk::tables::DateWindow::After(row.Reward_Time, now);
    }
    static bool IsOn(const RankSeasonTableRow& row) { return IsOn(row, rk::tables::TableClock::UtcNow()); }
    static bool IsRewardPeriod(const RankSeasonTableRow& row) {
        return IsRewardPeriod(row, rk::tables::TableClock::UtcNow());
    }
    // The season after a season: the row numbered one more, whatever Next_RankSeason says.
    static const RankSeasonTableRow* NextSeason(const RankSeasonTable& table, std::int32_t seasonNumber) {
        return seasonNumber < INT32_MAX ? table[seasonNumber + 1] : nullptr;
    }
    // The ranked screens' season index: the server's season id when it has a row, else -1.
    static std::int32_t SeasonIndex(const RankSeasonTable& table, std::int32_t serverSeasonId) {
        return table[serverSeasonId] != nullptr ? serverSeasonId : -1;
    }
};

// ---- RankLeague -----------------------------------------------------------------------------

// One tier, in ascending order of RankPoint.
struct RankLeagueTableRow {
    rk::tables::TableString Name;  // text key
    std::int32_t Id = 0;
    std::int32_t ResetId = 0;
    std::int32_t RankPoint = 0;  // points at which the tier starts
    std::int32_t RankPointRange = 0;
    rk::tables::TableString RankTierIcon;
    std::int32_t RewardDisplay = 0;
    std::int32_t RankTierReward = 0;  // 0: no tier reward
    static constexpr auto Columns() {
        using Self = RankLeagueTableRow;
        return std::tuple{RK_COLUMN(Name),           RK_COLUMN(Id),           RK_COLUMN(ResetId),
                          RK_COLUMN(RankPoint),      RK_COLUMN(RankPointRange), RK_COLUMN(RankTierIcon),
                          RK_COLUMN(RewardDisplay),  RK_COLUMN(RankTierReward)};
    }
};

class RankLeagueTable : public rk::tables::TableBase<RankLeagueTableRow> {
public:
    static constexpr std::string_view FileName = "RankLeague";
    explicit RankLeagueTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

    const Row* operator[](std::int32_t key) const { return byId_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

struct RankLeagueTableExtension {
    // The tier of a point count: the last row in file order whose RankPoint the count reaches,
    // or nothing when it is below every tier (no fallback to the first row).
    static const RankLeagueTableRow* FindCompletedLeague(const RankLeagueTable& table, std::int32_t point) {
        const RankLeagueTableRow* reached = nullptr;
        for (const RankLeagueTableRow& row : table)
            if (row.RankPoint <= point) reached = &row;
        return reached;
    }
    // The tier after a point count's tier: the first row in file order with RankPoint above it.
    static const RankLeagueTableRow* FindNextLeague(const RankLeagueTable& table, std::int32_t point) {
        return table.Find([&](const RankLeagueTableRow& r) { return r.RankPoint > point; });
    }
    // The tiers whose rewards the reward guide lists: Id = 4 × i + 2 for i = 0 to 5.
    static constexpr std::array<std::int32_t, 6> RewardGuideIds = {2, 6, 10, 14, 18, 22};
};

// ---- RankSeasonReward -----------------------------------------------------------------------

struct RankSeasonRewardTableRow {
    std::int32_t Id = 0;
    std::int32_t Step = 0;
    bool LastStep = false;
    std::int32_t RankSeason = 0;
    std::int32_t StepPoint = 0;  // kills the step asks for
    std::int32_t RewardId = 0;
    std::int32_t RewardAmount = 0;
    rk::tables::TableString Bookmark;
    static constexpr auto Columns() {
        using Self = RankSeasonRewardTableRow;
        return std::tuple{RK_COLUMN(Id),        RK_COLUMN(Step),     RK_COLUMN(LastStep),     RK_COLUMN(RankSeason),
                          RK_COLUMN(StepPoint), RK_COLUMN(RewardId), RK_COLUMN(RewardAmount), RK_COLUMN(Bookmark)};
    }
};

class RankSeasonRewardTable : public rk::tables::TableBase<RankSeasonRewardTableRow> {
public:
    static constexpr std::string_view FileName = "RankSeasonReward";
    explicit RankSeasonRewardTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byRankSeason_(MakeArrayDictionary(&Row::RankSeason)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byRankSeason_;
};

// ---- RankWeeklyMission ----------------------------------------------------------------------

struct RankWeeklyMissionTableRow {
    std::int32_t Id = 0;
    std::int32_t Mission_Slot = 0;
    std::int32_t Mission_Group = 0;
    rk::tables::TableString ConditionEnumString;  // the mission condition grammar (KillRank, PlayRank)
    rk::tables::TableString ConditionEnum;
    std::int32_t ConditionCount = 0;
    std::int32_t ItemId = 0;
    std::int32_t ItemAmount = 0;
    static constexpr auto Columns() {
        using Self = RankWeeklyMissionTableRow;
        return std::tuple{RK_COLUMN(Id),            RK_COLUMN(Mission_Slot),   RK_COLUMN(Mission_Group),
                          RK_COLUMN(ConditionEnumString), RK_COLUMN(ConditionEnum), RK_COLUMN(ConditionCount),
                          RK_COLUMN(ItemId),        RK_COLUMN(ItemAmount)};
    }
};

class RankWeeklyMissionTable : public rk::tables::TableBase<RankWeeklyMissionTableRow> {
public:
    static constexpr std::string_view FileName = "RankWeeklyMission";
    explicit RankWeeklyMissionTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byMission_Slot_(MakeArrayDictionary(&Row::Mission_Slot)) {}

    const Row* GetById(std::int32_t key) const { return byId_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byMission_Slot_;
};

// ---- RankTopReward --------------------------------------------------------------------------

struct RankTopRewardTableRow {
    rk::tables::TableString Name;  // text key of the ranking range
    std::int32_t Id = 0;
    std::int32_t RankSeason = 0;
    std::int32_t MinRank = 0;
    std::int32_t MaxRank = 0;
    std::int32_t Reward1 = 0;  // 0 hides the reward
    std::int32_t Reward1Amount = 0;
    std::int32_t Reward2 = 0;
    std::int32_t Reward2Amount = 0;
    std::int32_t Reward3 = 0;
    std::int32_t Reward3Amount = 0;
    static constexpr auto Columns() {
        using Self = RankTopRewardTableRow;
        return std::tuple{RK_COLUMN(Name),    RK_COLUMN(Id),            RK_COLUMN(RankSeason), RK_COLUMN(MinRank),
                          RK_COLUMN(MaxRank), RK_COLUMN(Reward1),       RK_COLUMN(Reward1Amount), RK_COLUMN(Reward2),
                          RK_COLUMN(Reward2Amount), RK_COLUMN(Reward3), RK_COLUMN(Reward3Amount)};
    }
};

class RankTopRewardTable : public rk::tables::TableBase<RankTopRewardTableRow> {
public:
    static constexpr std::string_view FileName = "RankTopReward";
    explicit RankTopRewardTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

// ---- RankReward, RankRewardBonus, RankMatchBonus: loaded, nothing reads them -----------------

struct RankRewardTableRow {
    std::int32_t Id = 0;
    std::int32_t Mode = 0;
    std::int32_t RankPoint = 0;
    std::array<std::int32_t, 45> Rank{};  // Rank_1 … Rank_45
    static constexpr auto Columns() {
        using Self = RankRewardTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(Mode), RK_COLUMN(RankPoint), rk::tables::Col("Rank_", &Self::Rank)};
    }
};

class RankRewardTable : public rk::tables::TableBase<RankRewardTableRow> {
public:
    static constexpr std::string_view FileName = "RankReward";
    explicit RankRewardTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

struct RankRewardBonusTableRow {
    std::int32_t Id = 0;
    std::int32_t Mode = 0;
    std::int32_t Count = 0;
    std::int32_t BonusPoint = 0;
    static constexpr auto Columns() {
        using Self = RankRewardBonusTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(Mode), RK_COLUMN(Count), RK_COLUMN(BonusPoint)};
    }
};

class RankRewardBonusTable : public rk::tables::TableBase<RankRewardBonusTableRow> {
public:
    static constexpr std::string_view FileName = "RankRewardBonus";
    explicit RankRewardBonusTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

struct RankMatchBonusTableRow {
    std::int32_t Id = 0;
    std::int32_t DifferenceMin = 0;
    std::int32_t DifferenceMax = 0;
    std::int32_t WinBonus = 0;
    std::int32_t LoseBonus = 0;
    static constexpr auto Columns() {
        using Self = RankMatchBonusTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(DifferenceMin), RK_COLUMN(DifferenceMax), RK_COLUMN(WinBonus),
                          RK_COLUMN(LoseBonus)};
    }
};

class RankMatchBonusTable : public rk::tables::TableBase<RankMatchBonusTableRow> {
public:
    static constexpr std::string_view FileName = "RankMatchBonus";
    explicit RankMatchBonusTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byDifferenceMin_(MakeDictionary(&Row::DifferenceMin)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::UniqueIndex<std::int32_t, Row> byDifferenceMin_;
};
