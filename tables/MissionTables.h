#pragma once
// The season pass: the pass seasons with the prices of the two premium tracks (Season), the
// steps of each season's pass with the rewards of the three tracks (PassReward), the reward
// previews of a premium-track offer (PassInformation), and the pass missions (Mission). The
// player's progress comes from the server; the pass and mission screens combine it with these.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "protocol/enums/ProtocolEnums.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

// ---- Season ---------------------------------------------------------------------------------

struct SeasonTableRow {
    std::int32_t SeasonNumber = 0;
    std::int32_t Next_Season = 0;
    rk::tables::DateTime Start_Time;
    rk::tables::DateTime End_Time;
    rk::tables::DateTime Reward_Time;
    std::int32_t Previous_Season = 0;
    rk::tables::TableString Season_Name;   // text key (new-season popup)
    rk::tables::TableString Season_Alarm;  // background of the new-season popup
    rk::tables::TableString Pass_Banner;
    rk::tables::TableString Pass_Buy_Banner;
    rk::tables::TableString Pass_MenuButton;
    rk::tables::TableString Pass_Shop;
    rk::tables::TableString Pass_SeasonScreen;
    ::CurrencyType Pass_Buy_CurrencyType{};  // premium track 1
    std::int32_t Pass_Buy_Cost = 0;
    ::CurrencyType Pass2_Buy_CurrencyType{};  // premium track 2
    std::int32_t Pass2_Buy_Cost = 0;
    static constexpr auto Columns() {
        using Self = SeasonTableRow;
        return std::tuple{RK_COLUMN(SeasonNumber), RK_COLUMN(Next_Season), RK_COLUMN(Start_Time),
                          RK_COLUMN(End_Time), RK_COLUMN(Reward_Time), RK_COLUMN(Previous_Season),
                          RK_COLUMN(Season_Name), RK_COLUMN(Season_Alarm), RK_COLUMN(Pass_Banner),
                          RK_COLUMN(Pass_Buy_Banner), RK_COLUMN(Pass_MenuButton), RK_COLUMN(Pass_Shop),
                          RK_COLUMN(Pass_SeasonScreen), RK_COLUMN(Pass_Buy_CurrencyType), RK_COLUMN(Pass_Buy_Cost),
                          RK_COLUMN(Pass2_Buy_CurrencyType), RK_COLUMN(Pass2_Buy_Cost)};
    }
};

class SeasonTable : public rk::tables::TableBase<SeasonTableRow> {
public:
    static constexpr std::string_view FileName = "Season";
    explicit SeasonTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), bySeasonNumber_(MakeDictionary(&Row::SeasonNumber)) {}

    const Row* operator[](std::int32_t key) const { return bySeasonNumber_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> bySeasonNumber_;
};

// ---- PassReward -----------------------------------------------------------------------------

// One step of a season's pass. An ordinary step is reached at StepPoint pass points; the
// repeat step (LastStep) can be earned again and again, each time for StepPoint points beyond
// the last ordinary step.
struct PassRewardTableRow {
    std::int32_t Id = 0;
    std::int32_t Step = 0;
    bool LastStep = false;
    std::int32_t Season = 0;
    std::int32_t StepPoint = 0;
    std::int32_t FreeRewardId = 0;
    std::int32_t FreeRewardAmount = 0;
    std::int32_t CashRewardId = 0;
    std::int32_t CashRewardAmount = 0;
    std::int32_t CashRewardId2 = 0;
    std::int32_t CashRewardAmount2 = 0;
    rk::tables::TableString Bookmark;  // pin picture; pinned steps have one
    static constexpr auto Columns() {
        using Self = PassRewardTableRow;
        return std::tuple{RK_COLUMN(Id),           RK_COLUMN(Step),          RK_COLUMN(LastStep),
                          RK_COLUMN(Season),       RK_COLUMN(StepPoint),     RK_COLUMN(FreeRewardId),
                          RK_COLUMN(FreeRewardAmount), RK_COLUMN(CashRewardId), RK_COLUMN(CashRewardAmount),
                          RK_COLUMN(CashRewardId2), RK_COLUMN(CashRewardAmount2), RK_COLUMN(Bookmark)};
    }
};

class PassRewardTable : public rk::tables::TableBase<PassRewardTableRow> {
public:
    static constexpr std::string_view FileName = "PassReward";
    explicit PassRewardTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), bySeason_(MakeArrayDictionary(&Row::Season)) {}

    // The season's steps in file order; nothing for a season without rows (the lobby then
    // hides its pass button).
    const rk::tables::RowGroup<Row>* GetBySeason(std::int32_t key) const { return bySeason_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> bySeason_;
};

struct PassRewardTableExtension {
    using Steps = rk::tables::RowGroup<PassRewardTableRow>;
    // The ordinary row with the greatest Step (the first of equals), or nothing.
    static const PassRewardTableRow* LastOrdinaryStep(const Steps& season);
    // The first row in file order with LastStep set, or nothing.
    static const PassRewardTableRow* RepeatStep(const Steps& season);
    // Whether the pass panel pins the step beside its scrolling list.
    static bool IsPinned(const PassRewardTableRow& row) { return row.LastStep || !row.Bookmark.empty(); }
};

// ---- PassInformation ------------------------------------------------------------------------

struct PassInformationTableRow {
    std::int32_t Id = 0;
    std::int32_t Group = 0;  // 1 premium track 1, 2 premium track 2
    std::int32_t Index = 0;  // position in the preview, from 1
    rk::tables::TableString RewardThumbnail;
    std::int32_t RewardAmount = 0;  // shown as "x{0}"
    static constexpr auto Columns() {
        using Self = PassInformationTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(Group), RK_COLUMN(Index), RK_COLUMN(RewardThumbnail),
                          RK_COLUMN(RewardAmount)};
    }
};

class PassInformationTable : public rk::tables::TableBase<PassInformationTableRow> {
public:
    static constexpr std::string_view FileName = "PassInformation";
    explicit PassInformationTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

struct PassInformationTableExtension {
    // The preview of a track: for i = 1 to the number of the group's rows, the first row of
    // the group with Index i; positions without a row are left out, and rows whose Index
    // exceeds the group's row count are never shown.
    static std::vector<const PassInformationTableRow*> Preview(const PassInformationTable& table, std::int32_t group);
};

// ---- Mission --------------------------------------------------------------------------------

struct MissionTableRow {
    std::int32_t Id = 0;
    std::int32_t Mission_Slot = 0;  // the tab the mission is listed under
    std::int32_t Option_Pass = 0;
    std::int32_t Mission_Group = 0;
    rk::tables::TableString ConditionEnumString;  // "n/Condition/params,..." in the mission condition grammar
    std::int32_t ConditionCount = 0;
    std::int32_t Unit = 0;
    rk::tables::TableString MissionIcon;  // "Common": no unit icon
    std::int32_t ItemId = 0;
    std::int32_t ItemAmount = 0;
    static constexpr auto Columns() {
        using Self = MissionTableRow;
        return std::tuple{RK_COLUMN(Id),          RK_COLUMN(Mission_Slot),        RK_COLUMN(Option_Pass),
                          RK_COLUMN(Mission_Group), RK_COLUMN(ConditionEnumString), RK_COLUMN(ConditionCount),
                          RK_COLUMN(Unit),        RK_COLUMN(MissionIcon),         RK_COLUMN(ItemId),
                          RK_COLUMN(ItemAmount)};
    }
};

class MissionTable : public rk::tables::TableBase<MissionTableRow> {
public:
    static constexpr std::string_view FileName = "Mission";
    explicit MissionTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byMission_Slot_(MakeArrayDictionary(&Row::Mission_Slot)) {}

    const Row* operator[](std::int32_t key) const { return byId_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byMission_Slot_;
};

struct MissionTableExtension {
    // A mission shows a unit icon unless its MissionIcon is "Common".
    static bool HasUnitIcon(const MissionTableRow& row) { return row.MissionIcon != "Common"; }
};
