/*
 * Fills the Config, Pilot, Robot and AiDifficulty tables with one row for each key or enum value,
 * setting just the id, so lookups find a row of default numbers. Each Install replaces a whole
 * table, so tests needing real values install theirs afterwards.
 */
#include "sim/flow/tests/FlowFixture.h"

#include "sim/enums/EnumTraits.h"
#include "sim/flow/MatchStartCheck.h"
#include "tables/NpcTables.h"

namespace flowtest {

void InstallUnitAndConfigRows() {
    std::vector<ConfigTableRow> config;
    for (std::string_view key : Sim::SimulationConfigKeys()) {
        ConfigTableRow r;
        r.ID = std::string(key);
        config.push_back(r);
    }
    Install<ConfigTable>(config);
    std::vector<PilotTableRow> pilots;
    for (const auto& e : rk::EnumEntries<Sim::PilotType>()) {
        PilotTableRow r;
        r.UnitId = static_cast<std::int32_t>(e.Value);
        pilots.push_back(r);
    }
    Install<PilotTable>(pilots);
    std::vector<RobotTableRow> robots;
    for (const auto& e : rk::EnumEntries<Sim::RobotType>()) {
        RobotTableRow r;
        r.UnitId = static_cast<std::int32_t>(e.Value);
        robots.push_back(r);
    }
    Install<RobotTable>(robots);
    // Difficulty 1 is the one id with a row.
    AiDifficultyTableRow difficulty;
    difficulty.Id = 1;
    Install<AiDifficultyTable>({difficulty});
}

}  // namespace flowtest
