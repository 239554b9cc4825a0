#pragma once
// The match's system list, built once per match from its runtime configuration and the RuleSet
// row of its RuleSetID. List order is tick order, signal order and start-up order; every system
// starts enabled and the game-state machine (entry 5) switches off what waits for Playing.
//
//  1 CullingSystem2D (kit)      always          17 Sim.ItemSystem            always
//  2 PhysicsSystem2D (kit)      always          18 Sim.ItemCrateSystem       always
//  3 NavigationSystem (kit)     always          19 Sim.TrainSystem           battle royale
//  4 MapEntitySystem (kit)      always          20 Sim.SubObjectSystem       always
//  5 Sim.GameProgressSystem     always          21 Sim.DangerZoneSystem      Hellfire rows
//  6 Sim.SimplifiedPhysicsSystem always         22 Sim.AirDropSystem         AirDropPhase rows
//  7 Sim.SightSystem            always          23 Sim.MoveSubSystem         always
//  8 Sim.CharacterSystem        always          24 Sim.KillmarkerSystem      battle royale, round battle
//  9 Sim.PlayerSystem           always          25 Sim.SajaSoulSystem        battle royale, round battle
// 10 Sim.AIPlayerSystem         always          26 Sim.RadozoziCatalystSystem  ... and trial mode
// 11 Sim.AggroSystem            always          27 Sim.GrimoireSystem        DropGrimoireCount >= 1 and rows
// 12 Sim.LeaderSystem           always          28 Sim.TutorialSystem        tutorial
// 13 Sim.NPCSystem              always          29 Sim.SquadSystem           round battle; battle royale
// 14 Sim.NPCPatrolSystem        always                                       with PlayerCount >= 2
// 15 Sim.NPCMovementSystem      always          30 Sim.RoundSystem           round battle
// 16 Sim.ProjectileSystem       always          31 Sim.ExperienceSystem      trial mode
//                                               32 Sim.CheatSystem           EnableCheat
// An unknown RuleSetID gives an empty list and the error line "RuleSet not found, CreateSystems
// does nothing (RuleSetID={0})"; otherwise "DropGrimoireCount == {0}" is logged between entries 26
// and 27. The kit's systems take the map, the navigation mesh and the physics state from the
// frame (the globals' Map, NavMeshRef and PhysicsState2D), and the trigger pass the layer
// collision matrix of the simulation settings asset when one is given.
#include <memory>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "platform/lockstep/System.h"
#include "sim/model/RuntimeConfig.h"

namespace Sim {

struct SystemSetup {
    static std::vector<std::unique_ptr<lockstep::SystemBase>> CreateSystems(const RuntimeConfig& gameConfig,
                                                                           const lockstep::SimulationConfigAsset* simulationConfig);
};

}  // namespace Sim
