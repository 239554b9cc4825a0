/*
 * Answers questions about a unit's trophy road by walking its rows in file order, as grouped by
 * the table's unit index. Two templates, one for the first match and one for all matches, carry
 * the searches by condition and treat a missing road as no result. The step searches insist on a
 * road first and throw without one.
 */
#include "tables/TrophyTables.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

using Row = TrophyLeagueTableRow;
using Road = rk::tables::RowGroup<Row>;

// Accepts a null road, so callers can pass the result of GetByUnitId straight in.
template <typename Pred>
const Row* FirstOnRoad(const Road* road, Pred pred) {
    if (road == nullptr) return nullptr;
    for (const Row* row : *road)
        if (pred(*row)) return row;
    return nullptr;
}

template <typename Pred>
std::vector<const Row*> AllOnRoad(const Road* road, Pred pred) {
    std::vector<const Row*> out;
    if (road == nullptr) return out;
    for (const Row* row : *road)
        if (pred(*row)) out.push_back(row);
    return out;
}

// The message tells an empty table (IsEmpty: True) from a filled one that lacks this unit.
const Road& RoadOrThrow(const TrophyLeagueTable& table, std::int32_t step, std::int32_t unitId) {
    const Road* road = table.GetByUnitId(unitId);
    if (road == nullptr)
        throw std::invalid_argument(fmt::format("TrophyLeagueTable IsEmpty: {}, Step: {}, UnitId: {}",
                                                table.Count() == 0 ? "True" : "False", step, unitId));
    return *road;
}

// Searches the whole road for the wanted step before trying the current one, so the wanted row
// wins even when it comes later. Null when the road has neither.
const Row* StepOrSame(const Road& road, std::int32_t wanted, std::int32_t step) {
    if (const Row* row = FirstOnRoad(&road, [&](const Row& r) { return r.Step == wanted; })) return row;
    return FirstOnRoad(&road, [&](const Row& r) { return r.Step == step; });
}

}  // namespace

const Row* TrophyLeagueTableExtension::FindFirst(const TrophyLeagueTable& table, std::int32_t unitId) {
    const Road* road = table.GetByUnitId(unitId);
    return road != nullptr ? road->front() : nullptr;
}

const Row* TrophyLeagueTableExtension::FindLast(const TrophyLeagueTable& table, std::int32_t unitId) {
    const Road* road = table.GetByUnitId(unitId);
    return road != nullptr ? road->back() : nullptr;
}

const Row* TrophyLeagueTableExtension::FindCompletedLeague(const TrophyLeagueTable& table, std::int32_t trophy,
                                                           std::int32_t unitId) {
    const Road* road = table.GetByUnitId(unitId);
    if (road == nullptr) return nullptr;
    const Row* reached = nullptr;
    // Does not stop at the first unreached row: with Trophy values 0, 100, 50 and a count of 60,
    // the third row is the result.
    for (const Row* row : *road)
        if (row->Trophy <= trophy) reached = row;
    // A count below every threshold still gives a row, the road's first.
    return reached != nullptr ? reached : road->front();
}

std::vector<const Row*> TrophyLeagueTableExtension::FindCompletedLeagues(const TrophyLeagueTable& table,
                                                                         std::int32_t trophy, std::int32_t unitId) {
    return AllOnRoad(table.GetByUnitId(unitId), [&](const Row& r) { return r.Trophy <= trophy; });
}

std::vector<const Row*> TrophyLeagueTableExtension::FindLeagues(const TrophyLeagueTable& table, std::int32_t league,
                                                                std::int32_t unitId) {
    return AllOnRoad(table.GetByUnitId(unitId), [&](const Row& r) { return r.League == league; });
}

const Row* TrophyLeagueTableExtension::FindLeague(const TrophyLeagueTable& table, std::int32_t league,
                                                  std::int32_t unitId) {
    return FirstOnRoad(table.GetByUnitId(unitId), [&](const Row& r) { return r.League == league; });
}

// Tries only the next number, not the next league present: with leagues 1, 2 and 4, asking from 2
// finds no 3 and returns the first row of league 2.
const Row* TrophyLeagueTableExtension::FindNextLeague(const TrophyLeagueTable& table, std::int32_t league,
                                                      std::int32_t unitId) {
    // league + 1 computed wide: the last Int32 league has no next one and falls back.
    if (league < INT32_MAX)
        if (const Row* next = FindLeague(table, league + 1, unitId)) return next;
    return FindLeague(table, league, unitId);
}

const Row* TrophyLeagueTableExtension::FindPrevStep(const TrophyLeagueTable& table, std::int32_t step,
                                                    std::int32_t unitId) {
    const Road& road = RoadOrThrow(table, step, unitId);
    // Subtracting 1 from the smallest value would overflow, which is undefined for signed
    // integers, so the step itself is searched.
    if (step == INT32_MIN) return StepOrSame(road, step, step);
    // On steps 1, 2, 3, asking from 2 gives step 1, and asking from 1 gives step 1 again, as there
    // is no 0.
    return StepOrSame(road, step - 1, step);
}

const Row* TrophyLeagueTableExtension::FindNextStep(const TrophyLeagueTable& table, std::int32_t step,
                                                    std::int32_t unitId) {
    const Road& road = RoadOrThrow(table, step, unitId);
    // The same overflow guard at the upper end.
    if (step == INT32_MAX) return StepOrSame(road, step, step);
    // On steps 1, 2, 3, asking from 3 returns step 3 itself, while asking from 9 returns null
    // because neither 10 nor 9 exists.
    return StepOrSame(road, step + 1, step);
}
