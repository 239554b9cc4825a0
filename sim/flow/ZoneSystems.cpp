// TryCreate of the danger-zone, air-drop and grimoire systems (ZoneSystems.h).
#include "sim/flow/ZoneSystems.h"

#include "tables/Tables.h"

namespace Sim {

namespace {

// The rows of the group id in table T, copied in file order; empty when the table is not loaded
// or has no such group.
template <typename T>
std::vector<typename T::Row> GroupRows(const std::shared_ptr<const T>& table, std::int32_t id) {
    std::vector<typename T::Row> out;
    const rk::tables::RowGroup<typename T::Row>* rows = nullptr;
    if (!table || !table->TryGetByID(id, rows) || !rows) return out;
    for (const auto* row : *rows) out.push_back(*row);
    return out;
}

template <typename S, typename T>
bool TryCreateWith(const std::shared_ptr<const T>& table, std::int32_t id, std::unique_ptr<S>& system) {
    auto rows = GroupRows(table, id);
    if (rows.empty()) {
        system.reset();
        return false;
    }
    system = std::make_unique<S>(std::move(rows));
    return true;
}

}  // namespace

bool Flow::DangerZoneSystem::TryCreate(const RuleSetTableRow& ruleSet, std::unique_ptr<DangerZoneSystem>& system) {
    return TryCreateWith(Tables::Hellfire(), ruleSet.HellfireID, system);
}

bool AirDropSystem::TryCreate(const RuleSetTableRow& ruleSet, std::unique_ptr<AirDropSystem>& system) {
    return TryCreateWith(Tables::AirDropPhase(), ruleSet.AirDropID, system);
}

bool GrimoireSystem::TryCreate(const RuleSetTableRow& ruleSet, std::unique_ptr<GrimoireSystem>& system) {
    return TryCreateWith(Tables::GrimoirePhase(), ruleSet.GrimoireID, system);
}

}  // namespace Sim
