#pragma once
// The exploration dispatches (Exploration): missions on which the player sends pilots for a
// time, ending in failure, success or great success, each with its reward. The server decides
// the outcome; the screens show an estimate of the chance and the duration.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tables/Columns.h"
#include "tables/TableBase.h"

struct ExplorationTableRow {
    std::int32_t Id = 0;
    std::int32_t Slot = 0;
    rk::tables::TableString Name;  // text key
    std::int32_t PilotAmount = 0;
    std::int32_t SuccessLevel = 0;
    std::int32_t SuccessValue = 0;  // total level at which the estimate reaches 100
    float ReduceValue = 0;          // chance points lost per level short of SuccessValue
    std::int32_t SendTime = 0;      // seconds
    std::int32_t RewardFail = 0;
    std::int32_t RewardFailAmount = 0;
    std::int32_t RewardSuccess = 0;
    std::int32_t RewardSuccessAmount = 0;
    std::int32_t RewardGreat = 0;
    std::int32_t RewardGreatAmount = 0;
    rk::tables::TableString Thumbnail;  // sprite of the lobby atlas
    static constexpr auto Columns() {
        using Self = ExplorationTableRow;
        return std::tuple{RK_COLUMN(Id),           RK_COLUMN(Slot),          RK_COLUMN(Name),
                          RK_COLUMN(PilotAmount),  RK_COLUMN(SuccessLevel),  RK_COLUMN(SuccessValue),
                          RK_COLUMN(ReduceValue),  RK_COLUMN(SendTime),      RK_COLUMN(RewardFail),
                          RK_COLUMN(RewardFailAmount), RK_COLUMN(RewardSuccess), RK_COLUMN(RewardSuccessAmount),
                          RK_COLUMN(RewardGreat),  RK_COLUMN(RewardGreatAmount), RK_COLUMN(Thumbnail)};
    }
};

class ExplorationTable : public rk::tables::TableBase<ExplorationTableRow> {
public:
    static constexpr std::string_view FileName = "Exploration";
    explicit ExplorationTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), bySlot_(MakeArrayDictionary(&Row::Slot)) {}

    const Row* GetById(std::int32_t key) const { return byId_.Get(key); }
    bool TryGetById(std::int32_t key, const Row*& row) const { return byId_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> bySlot_;
};

struct ExplorationTableExtension {
    struct Estimate {
        std::int32_t chance = 0;       // 0 … 100
        std::int32_t greatChance = 0;  // 0 unless chance is 100
        double seconds = 0;
    };
    // The estimate shown before a dispatch, with levelSum the chosen pilots' total level and
    // the bonuses their summed percentages: chance floor(100 - ReduceValue × (SuccessValue -
    // levelSum) + successBonus) limited to 0 … 100; a great-success chance of greatBonus + 10
    // (at most 100) only at chance 100; duration SendTime × (1 - timeBonus / 100).
    static Estimate EstimateDispatch(const ExplorationTableRow& row, std::int32_t levelSum, double successBonus,
                                     double greatBonus, double timeBonus);
    // The dispatch setup's background: Thumbnail with every "thumbnail" replaced by "bg".
    static std::string BackgroundSprite(const ExplorationTableRow& row);
};
