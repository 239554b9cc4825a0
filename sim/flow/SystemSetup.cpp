// The match's system list (SystemSetup.h).
#include "sim/flow/SystemSetup.h"

#include "platform/base/Log.h"
#include "platform/lockstep/KitSystems.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/flow/AbilitySystems.h"
#include "sim/flow/BotSystems.h"
#include "sim/flow/CheatSystems.h"
#include "sim/flow/GameProgressSystem.h"
#include "sim/flow/ItemSystems.h"
#include "sim/flow/ModeSystems.h"
#include "sim/flow/NPCSystems.h"
#include "sim/abilities/Abilities.h"
#include "sim/abilities/ProjectileSystem.h"
#include "sim/abilities/SubObjectSystem.h"
#include "sim/combat/MoveSubSystem.h"
#include "sim/combat/PlayerSystem.h"
#include "sim/combat/SimplifiedPhysicsSystem.h"
#include "sim/combat/SquadSystem.h"
#include "sim/combat/KillmarkerSystem.h"
#include "sim/combat/LeaderSystem.h"
#include "sim/flow/ZoneSystems.h"
#include "sim/model/Frame.h"
#include "sim/model/ReactingSystems.h"
#include "tables/Tables.h"

namespace Sim {

namespace {

// The kit calls these lookups through plain function pointers and hands over its base frame. The
// unchecked cast relies on each frame of a match being a Sim::Frame. The map is looked up anew on
// each call, so the result follows the frame passed in.
const lockstep::MapAsset* MatchMap(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    return f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
}

const lockstep::PhysicsMap2D* MatchPhysicsMap(lockstep::Frame& frame) {
    const lockstep::MapAsset* map = MatchMap(frame);
    return map ? map->Physics.get() : nullptr;
}

// The address points into the globals of the given frame, so physics works on that frame's own
// state and not on one shared between frames.
lockstep::PhysicsState2D* MatchPhysicsState(lockstep::Frame& frame) { return &static_cast<Frame&>(frame).Global()->PhysicsState2D; }

// The pointer leads into the asset itself, so it is usable only as long as the asset stays loaded.
const lockstep::NavMesh* MatchNavMesh(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    const lockstep::NavMeshAsset* mesh = f.FindAsset<lockstep::NavMeshAsset>(f.Global()->NavMeshRef);
    return mesh ? &mesh->Mesh : nullptr;
}

}  // namespace

// The caller owns the returned systems. Both registrations run before the rule set is looked up,
// so they take place even when the list comes back empty.
std::vector<std::unique_ptr<lockstep::SystemBase>> SystemSetup::CreateSystems(const RuntimeConfig& gameConfig,
                                                                              const lockstep::SimulationConfigAsset* simulationConfig) {
    RegisterAbilities();
    RegisterMatchFlowServices();
    std::vector<std::unique_ptr<lockstep::SystemBase>> list;
    const auto& ruleSets = Tables::RuleSet();
    // Two failures end in the same null row: the table is not loaded, or it has no such ID. Both
    // take the error path below.
    const RuleSetTableRow* row = ruleSets ? (*ruleSets)[gameConfig.RuleSetID] : nullptr;
    if (!row) {
        rk::Log::Error("RuleSet not found, CreateSystems does nothing (RuleSetID={})", gameConfig.RuleSetID);
        return list;
    }
    const ::BaseRuleType rule = row->BaseRule;
    const bool battleRoyale = rule == ::BaseRuleType::BattleRoyale;
    const bool roundBattle = rule == ::BaseRuleType::RoundBattle;

    list.push_back(std::make_unique<lockstep::CullingSystem2D>());
    // Without simulation settings the collision matrix is passed as null.
    list.push_back(std::make_unique<lockstep::PhysicsSystem2D>(&MatchPhysicsMap, &MatchPhysicsState,
                                                               simulationConfig ? &simulationConfig->LayerCollisionMatrix : nullptr));
    list.push_back(std::make_unique<lockstep::NavigationSystem>(&MatchNavMesh));
    list.push_back(std::make_unique<lockstep::MapEntitySystem>(&MatchMap));
    list.push_back(std::make_unique<GameProgressSystem>());
    list.push_back(std::make_unique<SimplifiedPhysicsSystem>());
    list.push_back(std::make_unique<SightSystem>());
    list.push_back(std::make_unique<CharacterSystem>());
    list.push_back(std::make_unique<PlayerSystem>());
    list.push_back(std::make_unique<AIPlayerSystem>());
    list.push_back(std::make_unique<AggroSystem>());
    list.push_back(std::make_unique<LeaderSystem>());
    list.push_back(std::make_unique<NPCSystem>(*row));
    list.push_back(std::make_unique<Flow::NPCPatrolSystem>());
    list.push_back(std::make_unique<NPCMovementSystem>());
    list.push_back(std::make_unique<ProjectileSystem>());
    auto items = std::make_unique<ItemSystem>();
    // The raw pointer is taken before the move empties items. It stays good afterwards because
    // moving a unique_ptr, or growing the list, does not move the system it owns. The list must
    // therefore keep the ItemSystem for as long as the crate system uses it.
    ItemSystem* itemSystem = items.get();
    list.push_back(std::move(items));
    list.push_back(std::make_unique<Flow::ItemCrateSystem>(itemSystem));
    if (battleRoyale) list.push_back(std::make_unique<TrainSystem>());
    list.push_back(std::make_unique<SubObjectSystem>());
    // TryCreate decides from the rule set's row and fills zone only for use in this statement; on
    // false nothing is appended and the later systems move up one place.
    if (std::unique_ptr<Flow::DangerZoneSystem> zone; Flow::DangerZoneSystem::TryCreate(*row, zone)) list.push_back(std::move(zone));
    if (std::unique_ptr<AirDropSystem> airDrop; AirDropSystem::TryCreate(*row, airDrop)) list.push_back(std::move(airDrop));
    list.push_back(std::make_unique<MoveSubSystem>());
    if (battleRoyale || roundBattle) {
        list.push_back(std::make_unique<KillmarkerSystem>());
        list.push_back(std::make_unique<SajaSoulSystem>());
    }
    // This condition is wider than the one above: an Experience match gets this system but neither
    // the kill markers nor SajaSoul.
    if (battleRoyale || roundBattle || rule == ::BaseRuleType::Experience) list.push_back(std::make_unique<RadozoziCatalystSystem>());
    rk::Log::Info("DropGrimoireCount == {}", gameConfig.DropGrimoireCount);
    // Two conditions must hold: the configured count is at least 1 and TryCreate accepts the row.
    // A count of 0 skips TryCreate altogether.
    if (gameConfig.DropGrimoireCount >= 1)
        if (std::unique_ptr<GrimoireSystem> grimoire; GrimoireSystem::TryCreate(*row, grimoire)) list.push_back(std::move(grimoire));
    if (rule == ::BaseRuleType::Tutorial) list.push_back(std::make_unique<TutorialSystem>());
    // Battle royale with PlayerCount 1 gets no SquadSystem, with 2 it does; a round battle gets it
    // whatever the count.
    if (roundBattle || (battleRoyale && row->PlayerCount >= 2)) list.push_back(std::make_unique<SquadSystem>());
    if (roundBattle) list.push_back(std::make_unique<RoundSystem>());
    if (rule == ::BaseRuleType::Experience) list.push_back(std::make_unique<ExperienceSystem>());
    // Being last, the cheat system shifts no other entry, so the others keep the same order with
    // cheats on or off.
    if (gameConfig.EnableCheat) list.push_back(std::make_unique<Flow::CheatSystem>());
    return list;
}

}  // namespace Sim
