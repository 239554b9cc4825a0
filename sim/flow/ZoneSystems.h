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
#include <string_view>
#include <vector>

#include "platform/lockstep/System.h"
#include "sim/model/DangerZoneQueries.h"
#include "sim/model/SimAssets.h"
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

inline constexpr std::string_view kAirDropBoxPrototypePath = "Resources/DB/AirDropBox|EntityPrototype";

// Supply boxes dropped in phases on the system's own clock (PhaseRateTick, counted from the first
// enabled tick and never reset): at a phase's NoticeTime its boxes are placed over points of the
// map's AirDropBoxPoints (those of the zone's Id within its RadiusEnd and free, taken in a drawn
// order and kept only more than spawnPointMinimumGap from every point already taken; exactly
// 48.0 is refused) and announced; at its DropTime they land (an object character and health of
// the box hit points) and the next phase starts; after the last the system switches itself off.
//
// Start-up (also while the system is off): one stock pool per phase in the globals, its queue the
// phase's DropEventIds in a drawn order, and DropCount boxes made ahead, each with its content
// solved and its items parked in their pools; boxes take the queued events round robin. A box in
// stock belongs to no phase (StockPhase) and waits at the items' parking point. A phase without
// DropEventIds gives its boxes drop event 0 (no content), and a phase places at most
// MaxBoxesPerPhase boxes (the pool's 8-bit index); start-up names both with an error line.
class AirDropSystem : public lockstep::SystemBase {
public:
    static constexpr lockstep::FP spawnPointMinimumGap = lockstep::FP(48);
    // 180 degrees as 180 x raw 1143.
    static constexpr lockstep::FP BoxRotation = lockstep::FP::FromRaw(205740);
    // The phase of a box that waits in stock: no landing reaches it.
    static constexpr std::int32_t StockPhase = -1;
    static constexpr std::int32_t MaxBoxesPerPhase = 255;

    explicit AirDropSystem(std::vector<AirDropPhaseTableRow> rows) : SystemBase("Sim.AirDropSystem"), rows_(std::move(rows)) {}
    static bool TryCreate(const RuleSetTableRow& ruleSet, std::unique_ptr<AirDropSystem>& system);
    const std::vector<AirDropPhaseTableRow>& Rows() const { return rows_; }

    void OnInit(lockstep::Frame& f) override;
    void Update(lockstep::Frame& f) override;

    // A new box of the phase's pool, in stock (not appended to the pool's Stocks): cullable,
    // turned by 180 degrees, its drop event the pool's next queued one, its content solved on the
    // match stream and parked ahead. None, with one error line, without the box prototype.
    lockstep::EntityRef CreateDropBoxStock(Frame& f, std::int32_t phase) const;
    // Only Dropped acts: every placed box of the phase lands (object character, health of
    // DropBoxHitPoints shown over the head), then the dropped notice of the current phase.
    void ChangeDropBoxState(Frame& f, Sim::AirDropBoxState state, std::int32_t phase) const;
    // The points a phase may use, in the order taken (not cut to the phase's box count).
    std::vector<SpawnPositionSpec::DropBoxPoint> FindDropBoxPoints(Frame& f) const;
    // The first min(points, DropCount, the pool's free index room) points get a box each.
    void PlaceDropBoxes(Frame& f, std::int32_t phase, const std::vector<SpawnPositionSpec::DropBoxPoint>& points) const;
    // The phase's next stocked box (a new one when the stock is used up) over the point, Ready.
    lockstep::EntityRef PullDropBoxStock(Frame& f, lockstep::FPVector2 position, std::int32_t id, std::int32_t phase) const;
    void SetAirDropPhase(Frame& f, std::int32_t p) const;
    // The integer part of "AirDropBoxHP_Duo" (PlayerCount 2), "AirDropBoxHP_Squad" (3) or
    // "AirDropBoxHP_Default", grown by "AirDropBoxHP_Add" to the human players' average level.
    static std::int32_t DropBoxHitPoints(Frame& f);

private:
    std::vector<AirDropPhaseTableRow> rows_;
};

inline constexpr std::string_view kGrimoireSpawnIndicatorPrototypePath = "Resources/DB/GrimoireSpawnIndicator|EntityPrototype";
inline constexpr std::string_view kGrimoireTransferZonePrototypePath = "Resources/DB/GrimoireTransferZone|EntityPrototype";

// The match's one grimoire, on the system's own clock (GrimoirePhase.PhaseRateTick, from the
// first tick): at the first row's NoticeTime the spawn indicator and the transfer zone move to a
// grimoire point and a transfer point (of the zone's Id within its RadiusEnd while a danger zone
// exists; (0, 0) when none is left), at its DropTime the grimoire item is spawned at the
// indicator. Then the first player holding OwnGrimoire, in reach of the transfer zone
// (Radius + PlayerRadius) and not knocked down, raises Progress by 5 per second; without one it
// falls by 5 per second to 0. At 100, with living team members, the hand-over completes (final).
// OnItemSpawn and OnItemGained of a grimoire track whether it lies on the ground.
class GrimoireSystem : public lockstep::SystemBase, public ISignalOnItemSpawn, public ISignalOnItemGained {
public:
    static constexpr lockstep::FP TransferZoneRadius = lockstep::FP(10);
    static constexpr lockstep::FP ProgressPerSecond = lockstep::FP(5);
    static constexpr lockstep::FP CompleteProgress = lockstep::FP(100);

    explicit GrimoireSystem(std::vector<GrimoirePhaseTableRow> rows) : SystemBase("Sim.GrimoireSystem"), rows_(std::move(rows)) {}
    static bool TryCreate(const RuleSetTableRow& ruleSet, std::unique_ptr<GrimoireSystem>& system);
    const std::vector<GrimoirePhaseTableRow>& Rows() const { return rows_; }

    void OnInit(lockstep::Frame& f) override;
    void Update(lockstep::Frame& f) override;
    void OnItemSpawn(Frame& f, lockstep::FPVector2 position, Sim::ItemType itemType, std::int32_t itemGrade, NullableFPVector2 offset) override;
    void OnItemGained(Frame& f, lockstep::EntityRef entity, Sim::ItemType itemType, std::int16_t itemLevel) override;

    // The carrier the transfer zone counts this tick: the first player with OwnGrimoire within
    // radius + PlayerRadius of the zone's position and not knocked down; none when there is none.
    static lockstep::EntityRef FindCarrier(Frame& f, lockstep::FPVector2 zonePosition, lockstep::FP radius);

private:
    std::vector<GrimoirePhaseTableRow> rows_;
};

}  // namespace Sim
