#pragma once
// The systems that a rule set has only when its table rows exist: the danger zone (Hellfire rows
// of the rule set's HellfireID), the air drops (AirDropPhase rows of AirDropID) and the grimoire
// drop (GrimoirePhase rows of GrimoireID). Each is made by TryCreate, which keeps a copy of the
// rows in file order; the per-tick work comes with each system's own rules.
//
// The danger-zone queries over the zone's singleton are declared by the data model as
// Sim::DangerZoneSystem; the system here completes that class in Sim::Flow and keeps its list name
// "Sim.DangerZoneSystem".
#include <memory>
#include <vector>

#include "platform/lockstep/System.h"
#include "sim/model/DangerZoneQueries.h"
#include "tables/MatchTables.h"

namespace Sim {

namespace Flow {

class DangerZoneSystem : public lockstep::SystemBase, public Sim::DangerZoneSystem {
public:
    explicit DangerZoneSystem(std::vector<HellfireTableRow> rows) : SystemBase("Sim.DangerZoneSystem"), rows_(std::move(rows)) {}
    // A system when the Hellfire table has rows of the row's HellfireID, else false and null.
    static bool TryCreate(const RuleSetTableRow& ruleSet, std::unique_ptr<DangerZoneSystem>& system);
    const std::vector<HellfireTableRow>& Rows() const { return rows_; }

private:
    std::vector<HellfireTableRow> rows_;
};

}  // namespace Flow

class AirDropSystem : public lockstep::SystemBase {
public:
    explicit AirDropSystem(std::vector<AirDropPhaseTableRow> rows) : SystemBase("Sim.AirDropSystem"), rows_(std::move(rows)) {}
    static bool TryCreate(const RuleSetTableRow& ruleSet, std::unique_ptr<AirDropSystem>& system);
    const std::vector<AirDropPhaseTableRow>& Rows() const { return rows_; }

private:
    std::vector<AirDropPhaseTableRow> rows_;
};

class GrimoireSystem : public lockstep::SystemBase {
public:
    explicit GrimoireSystem(std::vector<GrimoirePhaseTableRow> rows) : SystemBase("Sim.GrimoireSystem"), rows_(std::move(rows)) {}
    static bool TryCreate(const RuleSetTableRow& ruleSet, std::unique_ptr<GrimoireSystem>& system);
    const std::vector<GrimoirePhaseTableRow>& Rows() const { return rows_; }

private:
    std::vector<GrimoirePhaseTableRow> rows_;
};

}  // namespace Sim
