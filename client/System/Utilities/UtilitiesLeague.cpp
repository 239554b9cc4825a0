/*
 * Answers league questions by searching the static trophy, match-group and rank tables. Nothing is
 * kept between calls, so results follow the tables as loaded. The two rank functions share one row
 * lookup, while the trophy gauge and the match-group index each run their own searches, in which
 * table order decides between several fitting rows.
 */
#include "client/System/Utilities/UtilitiesLeague.h"

#include <algorithm>
#include <stdexcept>

#include "client/System/Utilities/AtlasManager.h"
#include "tables/MatchTables.h"
#include "tables/RankTables.h"
#include "tables/Tables.h"
#include "tables/TrophyTables.h"

namespace Utilities {

namespace {

// Both rank functions go through here, so the icon and the name for a point value come from the
// same row.
const RankLeagueTableRow& CompletedRankLeague(std::int32_t rankPoint) {
    const auto& table = Tables::RankLeague();
    const RankLeagueTableRow* row = table ? RankLeagueTableExtension::FindCompletedLeague(*table, rankPoint) : nullptr;
    if (row == nullptr) throw std::out_of_range("rankPoint: no rank league at " + std::to_string(rankPoint));
    return *row;
}

}  // namespace

float GetTrophyFillForGauge(std::int32_t unitId, std::int32_t currentTrophy) {
    const auto& table = Tables::TrophyLeague();
    const rk::tables::RowGroup<TrophyLeagueTableRow>* rows = table ? table->GetByUnitId(unitId) : nullptr;
    if (rows == nullptr || rows->empty())
        throw std::out_of_range("unitId: no trophy league rows for unit " + std::to_string(unitId));
    std::int32_t max = (*rows)[0]->Trophy;
    const TrophyLeagueTableRow* top = (*rows)[0];
    // One pass finds the highest trophy count among the rows and a row of the highest league. The
    // strict comparison keeps the first row of that league, whose count is where the top stretch
    // of the gauge begins.
    for (const TrophyLeagueTableRow* row : *rows) {
        max = std::max(max, row->Trophy);
        if (row->League > top->League) top = row;
    }
    // This return must come before the next one: past it the count is below max, so max -
    // top->Trophy is above zero there. With top at 500 and max at 700, 600 trophies fill 100 / 200
    // = 0.5.
    if (currentTrophy >= max) return 1.0f;
    if (currentTrophy >= top->Trophy)
        return static_cast<float>(currentTrophy - top->Trophy) / static_cast<float>(max - top->Trophy);
    const TrophyLeagueTableRow* next = nullptr;
    // Below the top league the target is the first Grade 0 row, in table order, that needs more
    // trophies than the unit has.
    for (const TrophyLeagueTableRow* row : *rows)
        if (row->Trophy > currentTrophy && row->Grade == 0) {
            next = row;
            break;
        }
    const TrophyLeagueTableRow* base = nullptr;
    if (next != nullptr)
        for (const TrophyLeagueTableRow* row : *rows)
            if (row->League + 1 == next->League) {
                base = row;
                break;
            }
    if (next == nullptr || base == nullptr)
        throw std::out_of_range("currentTrophy: no league above " + std::to_string(currentTrophy) + " for unit " +
                                std::to_string(unitId));
    // The gauge runs from the base row's count to the target's: with base at 100 and next at 300,
    // 150 trophies fill 50 / 200 = 0.25.
    return static_cast<float>(currentTrophy - base->Trophy) / static_cast<float>(next->Trophy - base->Trophy);
}

std::int32_t GetTrophyIndex(std::int32_t pilotTrophy, std::int32_t totalTrophy) {
    const auto& table = Tables::MatchGroupTrophy();
    if (!table || table->Count() == 0) throw std::out_of_range("MatchGroupTrophyTable is empty");
    // Both ends of a range count as inside, here and in the total's test.
    const auto pilotIn = [pilotTrophy](const MatchGroupTrophyTableRow& r) {
        return pilotTrophy >= r.PilotMinTrophy && pilotTrophy <= r.PilotMaxTrophy;
    };
    const auto totalIn = [totalTrophy](const MatchGroupTrophyTableRow& r) {
        return totalTrophy >= r.MinTotalTrophy && totalTrophy <= r.MaxTotalTrophy;
    };
    // The search for a full match covers the whole table before half matches are tried, so an
    // earlier row that fits only one range cannot hide a later one that fits both.
    if (const auto* both = table->Find([&](const auto& r) { return pilotIn(r) && totalIn(r); })) return both->TrophyIndex;
    if (const auto* either = table->Find([&](const auto& r) { return pilotIn(r) || totalIn(r); })) return either->TrophyIndex;
    const MatchGroupTrophyTableRow* last = nullptr;
    // The count was checked above, so the loop runs at least once and last is set.
    for (const MatchGroupTrophyTableRow& row : *table) last = &row;
    return last->TrophyIndex;
}

std::shared_ptr<engine::Sprite> GetRankGameTierSprite(std::int32_t rankPoint) {
    // The row is looked up before the manager, so a point value below the first tier throws even
    // when there is no atlas manager.
    const RankLeagueTableRow& row = CompletedRankLeague(rankPoint);
    AtlasManager* atlases = AtlasManager::Instance();
    if (atlases == nullptr) return nullptr;
    return atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, row.RankTierIcon, true);
}

std::string GetRankGameTierName(std::int32_t rankPoint) { return CompletedRankLeague(rankPoint).Name; }

}  // namespace Utilities
