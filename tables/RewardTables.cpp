/*
 * Stateless helpers that pick a currency's picture, work out its recharge and reduce a reward
 * bundle to one row per entry.
 */
#include "tables/RewardTables.h"

#include <algorithm>
#include <set>

std::size_t CurrencyTableExtension::ThumbnailIndex(std::span<const std::int32_t> conditions, std::int64_t amount) {
    // With thresholds 10, 50, 100, an amount of 60 reaches two and gives index 1; 5 reaches none
    // and gives 0.
    std::size_t reached = 0;
    while (reached < conditions.size() && amount >= conditions[reached]) ++reached;
    return reached == 0 ? 0 : reached - 1;
}

CurrencyTableExtension::Recharge CurrencyTableExtension::Recharged(const DefCurrencyTableRow& row, std::int32_t amount,
                                                                   std::int64_t lastChargeTicks, std::int64_t nowTicks) {
    Recharge out{amount, lastChargeTicks};
    if (row.ID != ::CurrencyType::BattleToken || row.ChargeAmount <= 0 || row.ChargePeriod <= 0) return out;
    if (nowTicks <= lastChargeTicks) return out;
    const std::int64_t period = std::int64_t{row.ChargePeriod} * rk::tables::DateTime::TicksPerSecond;
    const std::int64_t steps = (nowTicks - lastChargeTicks) / period;
    if (steps == 0) return out;
    // Moves by whole periods, even at the cap: 150 s at a 60 s period moves it 120 s, keeping 30 s
    // toward the next step.
    out.lastChargeTicks = lastChargeTicks + steps * period;
    if (amount < row.MaxValue) {
        // Only the steps that can still count: a long absence cannot overflow the sum.
        const std::int64_t missing = std::int64_t{row.MaxValue} - amount;
        // Rounds up: 5 missing at 2 per step takes 3 steps, and the extra 1 is cut by the min
        // below.
        const std::int64_t useful = std::min<std::int64_t>(steps, (missing + row.ChargeAmount - 1) / row.ChargeAmount);
        const std::int64_t raised = std::int64_t{amount} + useful * row.ChargeAmount;
        out.amount = static_cast<std::int32_t>(std::min<std::int64_t>(raised, row.MaxValue));
    }
    return out;
}

std::vector<const RewardGroupTableRow*> RewardGroupTableExtension::Entries(
    const rk::tables::RowGroup<RewardGroupTableRow>& bundle) {
    // Borrowed pointers to the bundle's rows, valid only while those rows live.
    std::vector<const RewardGroupTableRow*> entries;
    std::set<std::int32_t> seen;
    for (const RewardGroupTableRow* row : bundle)
        if (seen.insert(row->GroupID).second) entries.push_back(row);
    return entries;
}
