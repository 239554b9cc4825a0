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
#include "sim/model/Signals.h"
#include "tables/MatchTables.h"

namespace Sim {

namespace Flow {

// The shrinking safe circle. Phase p is row p; the zone clock (PhaseRateTick) runs only while the
// system is enabled and the last phase has not run out.
//
// Start-up: the singleton (all zero), one point of the map's DangerZonePositions drawn from the
// match stream (centre and Id) and phase 0; without points nothing more (no phase, no entity).
// Otherwise an empty entity stands for the zone as a damage source (EntityRef).
// Each tick: the clock grows by the delta time, the radius moves linearly from the phase's
// RadiusStart to its RadiusEnd, and once the clock passes the phase's end the next phase starts
// (the last one finishes instead). Then the damage countdown drops by the delta time; when it
// goes negative every player and NPC character (collidable, with health, without
// DangerZoneImmunity) outside the circle takes ceil(base x Damage) from EntityRef, base being its
// maximum health or, knocked down, its knockdown hit points; in the last phase the ring between
// Radius and RadiusStart (all of RadiusStart once Radius is 0) takes half of that, kind
// DangerZoneHurtLastPhase; then the countdown grows by damageTick (carried over, not reset).
// Entering the last phase switches the item system off. A new round sets phase 6.
class DangerZoneSystem : public lockstep::SystemBase, public Sim::DangerZoneSystem, public ISignalOnNewRoundBegin {
public:
    static constexpr lockstep::FP damageTick = lockstep::FP::FromRaw(32768);  // 0.5 s

    explicit DangerZoneSystem(std::vector<HellfireTableRow> rows) : SystemBase("Sim.DangerZoneSystem"), rows_(std::move(rows)) {}
    // A system when the Hellfire table has rows of the row's HellfireID, else false and null.
    static bool TryCreate(const RuleSetTableRow& ruleSet, std::unique_ptr<DangerZoneSystem>& system);
    const std::vector<HellfireTableRow>& Rows() const { return rows_; }

    void OnInit(lockstep::Frame& f) override;
    void Update(lockstep::Frame& f) override;
    void OnNewRoundBegin(Frame& f) override;
    // Phase p (ignored, with an error line, when p is not a row index; a singleton is made when
    // the frame has none).
    void SetPhase(Frame& f, std::int32_t p) const;

    // False without the singleton, else whether it is in its last phase.
    static bool IsLastPhase(Frame& f);
    // True when the singleton exists and the entity is its EntityRef (zone damage).
    static bool IsDangerZoneEntityRef(Frame& f, lockstep::EntityRef entity);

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
