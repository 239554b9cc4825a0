#pragma once
// The game's frame: the kit's frame plus the globals block, the signals and the view events,
// and the match set-up around it (the frame context with the element types, the kit's and the
// game's 63 component types, and the systems).
//
// Construction order: the kit's frame set-up (which allocates the globals block zero-filled:
// AllocGen); the element serialisers and InitStaticGen (done once per context, in
// CreateFrameContext, before any frame exists); InitGen (entity storage of the context's
// capacity, the 18 signals' receiver arrays in their order, the component hook tables); then
// Map from the configuration, RngSession seeded with its Seed, DeltaTime the tick duration.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/Frame.h"
#include "platform/lockstep/FrameContext.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Globals.h"
#include "sim/model/RuntimeConfig.h"
#include "sim/model/Signals.h"

namespace Sim {

class Frame : public lockstep::Frame {
public:
    // A frame of the context. With a configuration the block is filled as for a match's first
    // frame (Map, RngSession, DeltaTime); without one it is left zero (a frame about to receive
    // a copy or a snapshot).
    explicit Frame(lockstep::FrameContext& context, const Sim::RuntimeConfig* config = nullptr);

    _globals_* Global() { return GlobalsAs<_globals_>(); }
    const _globals_* Global() const { return reinterpret_cast<const _globals_*>(GlobalsData()); }
    FrameSignals& Signals() { return signals_; }
    FrameEvents& Events() { return events_; }
    // The match's runtime configuration (null for a frame made without one).
    const Sim::RuntimeConfig* RuntimeConfig() const { return config_; }
    void SetRuntimeConfig(const Sim::RuntimeConfig* config) { config_ = config; }
    // The loaded RuleSet table's row of the configuration's RuleSetID; null for a frame without
    // a configuration, before the tables load, or when the table has no such row.
    const RuleSetTableRow* GetRuleSetRow() const;
    // The tick duration kept in the globals block.
    lockstep::FP DeltaTime() const { return Global()->DeltaTime; }

    // Copies the other frame's whole state (its globals block byte for byte with the rest).
    void CopyFromGen(const Frame& other);

    // The asset of the match's asset database (the context's) with this reference, as T; null
    // when the context has no database or holds no such asset of that kind.
    template <typename T>
    const T* FindAsset(lockstep::AssetRef ref) const {
        const lockstep::AssetDatabase* db = Context().Assets();
        return db ? db->Get<T>(ref) : nullptr;
    }

    // ---- frame helpers (FrameHelpers.cpp) ----
    // They read only frame data and draw only from RngSession, so every peer gets the same
    // answer. The map and the navigation mesh come from the globals' Map and NavMeshRef; a frame
    // whose asset database lacks the one a helper needs throws std::logic_error naming it.
    //
    // Outside the map's rectangle: |x| > EX or |y| > EY with EX, EY its half-width and
    // half-height in whole units (grid size times node size, halved by integer division). A map
    // without a grid (a size or node size of 0) is the square of its world size around the
    // origin, and one with neither bounds nothing (never out). A point on the border is inside.
    bool IsOutOfMap(lockstep::FPVector2 position) const;
    // On water: a point overlap against layer 4 (mask 16), static colliders and triggers only.
    bool IsInWater(lockstep::FPVector2 position);
    // Writes the number of teams not dead into the Rank of each of them (dead teams keep the
    // rank they had, their final placement) and returns it; 0 when there is no Teams dictionary.
    std::int32_t UpdateTeams();
    // A fair coin: one inclusive integer draw in [0, 1], true on 1.
    bool RandomBoolean();
    // One inclusive FP draw in [0, 1.0] (raw 0 .. 65536); true when it is >= chance, so chance
    // 0 is always true and chance 1.0 only on a draw of exactly 1.0.
    bool RandomBoolean(lockstep::FP chance);
    // A random point on the navigation mesh in the ring between minRange and maxRange around
    // position, within the entity pathfinder's regions, inside the map and (with
    // escapeDangerZone) not in the danger zone unless inside the last zone: up to 5 tries of an
    // angle draw and a mesh random-point query. False and (0, 0) when the entity has no
    // pathfinder (drawing nothing) or every try fails.
    bool FindRandomPoint(lockstep::EntityRef entity, lockstep::FPVector2 position, lockstep::FP minRange, lockstep::FP maxRange,
                         bool escapeDangerZone, lockstep::FPVector2& point);
    // The nearest dry spot free of walls (layers 11 to 13) among 24 candidates (8 directions
    // from startAngle in 45-degree steps, rings at 6, 12 and 18 units; strictly nearer wins, so
    // ties keep the earlier), turned toward a closing danger zone's centre, moved onto the
    // navigation mesh. In the zone's last phase water is allowed but the spot must be inside the
    // last zone. False and (0, 0) when no candidate qualifies.
    bool FindLandPosition(lockstep::FPVector2 position, lockstep::FP startAngle, lockstep::FPVector2& landPosition);
    // Costly per-entity work runs only on the entity's scheduled ticks: those whose number leaves
    // the same remainder modulo ScheduleInterval as the entity's index (every fifth tick,
    // staggered by index). Remainders are taken as non-negative.
    static constexpr std::int32_t ScheduleInterval = 5;
    bool IsScheduled(lockstep::EntityRef entity) const;

    // Registers the element types of the frame data (serialiser delegates) and the component
    // types (the kit's, then the game's 63 in registration order) with a context's registries.
    static void InitStaticGen(lockstep::FrameContext& context);

private:
    void AllocGen();
    void InitGen();

    const Sim::RuntimeConfig* config_ = nullptr;
    FrameSignals signals_;
    FrameEvents events_;
};

// Registers the game's 63 components, in registration order, with their serialisers, removal
// hooks and singleton flags (reactions are found on the systems by the kit). Returns the type
// index of the first.
std::int32_t RegisterComponents(lockstep::ComponentRegistry& registry);

// A frame context for a match: globals layout of _globals_, the element and component types,
// the systems (roots in list order). The entity capacity comes from the simulation settings
// asset when one is given.
std::unique_ptr<lockstep::FrameContext> CreateFrameContext(std::vector<std::unique_ptr<lockstep::SystemBase>> systems,
                                                           lockstep::SimulationSettings settings = {},
                                                           const lockstep::SimulationConfigAsset* simulationConfig = nullptr);

// The same, with the simulation settings asset that the configuration names (its
// SimulationConfig reference); a reference the database does not hold keeps settings as given.
// The context's frames read their assets from this database, which must outlive the context.
std::unique_ptr<lockstep::FrameContext> CreateFrameContext(std::vector<std::unique_ptr<lockstep::SystemBase>> systems,
                                                           const lockstep::AssetDatabase& assets, const Sim::RuntimeConfig& config,
                                                           lockstep::SimulationSettings settings = {});

// The runner's frame factory for a match of this configuration (the configuration must outlive
// the frames).
std::function<std::unique_ptr<lockstep::Frame>(lockstep::FrameContext&)> FrameFactory(const Sim::RuntimeConfig& config);

// The game defines no deterministic commands: every player action travels in Sim::Input.
struct CommandSetup {
    static std::optional<std::vector<std::string>> CreateCommands(const Sim::RuntimeConfig& runtimeConfig,
                                                                  const lockstep::SimulationConfigAsset* simulationConfig);
};

}  // namespace Sim
