/*
 * Provides compile-time names for addressing a match system without including its class, as the
 * train code does when it passes one to GameProgress::DisableSystem. The constants hold no state
 * and need no start-up order, and being inline they can be included by many sources. The compiler
 * does not compare these texts with what the systems report, so a renamed system needs its entry
 * changed with it.
 */
#pragma once
// The list names of the match's systems (SystemBase::Name), by which the game-state machine and
// the set-up switch systems whose classes live in other libraries.
#include <string_view>

namespace Sim::FlowSystemNames {

// The entries follow the order in which SystemSetup::CreateSystems appends the systems, but the
// order here has no effect on the list.
inline constexpr std::string_view GameProgress = "Sim.GameProgressSystem";
inline constexpr std::string_view SimplifiedPhysics = "Sim.SimplifiedPhysicsSystem";
inline constexpr std::string_view Sight = "Sim.SightSystem";
inline constexpr std::string_view Character = "Sim.CharacterSystem";
inline constexpr std::string_view Player = "Sim.PlayerSystem";
inline constexpr std::string_view AIPlayer = "Sim.AIPlayerSystem";
inline constexpr std::string_view Aggro = "Sim.AggroSystem";
inline constexpr std::string_view Leader = "Sim.LeaderSystem";
inline constexpr std::string_view NPC = "Sim.NPCSystem";
inline constexpr std::string_view NPCPatrol = "Sim.NPCPatrolSystem";
inline constexpr std::string_view NPCMovement = "Sim.NPCMovementSystem";
inline constexpr std::string_view Projectile = "Sim.ProjectileSystem";
inline constexpr std::string_view Item = "Sim.ItemSystem";
inline constexpr std::string_view ItemCrate = "Sim.ItemCrateSystem";
// A name exists whether or not its system is in the list; this one is added for battle royale
// alone. Keep the namespace qualifier in use, because Sim also has a component type called Train.
inline constexpr std::string_view Train = "Sim.TrainSystem";
inline constexpr std::string_view SubObject = "Sim.SubObjectSystem";
inline constexpr std::string_view DangerZone = "Sim.DangerZoneSystem";
inline constexpr std::string_view AirDrop = "Sim.AirDropSystem";
inline constexpr std::string_view MoveSub = "Sim.MoveSubSystem";
inline constexpr std::string_view Killmarker = "Sim.KillmarkerSystem";
inline constexpr std::string_view SajaSoul = "Sim.SajaSoulSystem";
inline constexpr std::string_view RadozoziCatalyst = "Sim.RadozoziCatalystSystem";
inline constexpr std::string_view Grimoire = "Sim.GrimoireSystem";
inline constexpr std::string_view Tutorial = "Sim.TutorialSystem";
inline constexpr std::string_view Squad = "Sim.SquadSystem";
inline constexpr std::string_view Round = "Sim.RoundSystem";
inline constexpr std::string_view Experience = "Sim.ExperienceSystem";
inline constexpr std::string_view Cheat = "Sim.CheatSystem";

}  // namespace Sim::FlowSystemNames
