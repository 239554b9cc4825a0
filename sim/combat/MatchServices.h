#pragma once
// The match-flow services that the fighting rules call (game state, danger zone, rounds, bot
// threat and flight), as one table of hooks. The defaults here are what the fighting rules rely
// on; the match-flow library puts its own operations in at start-up (SetMatchServices), so this
// library never includes it. The table is process-wide and set before any match runs.
#include <cstdint>
#include <string_view>

#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Components.h"

namespace Sim {

class Frame;

struct MatchServices {
    // Utilities::GameStateChange: raises GameStateChangedEvent, stores the state with
    // GameStateTime 0, raises GameStateChanged; Playing and Finish enable or disable the match
    // systems by name (those the match has), and Playing with an observer in the configuration
    // calls Utilities::SetObserverMode (ObserverMode.h).
    void (*GameStateChange)(Frame& f, Sim::GameState state);
    // DangerZoneSystem::IsDangerZoneEntityRef: value is the danger-zone singleton's own entity.
    bool (*IsDangerZoneEntityRef)(Frame& f, lockstep::EntityRef value);
    // RoundSystem::RecordRoundResult: appends teamId to the round data's WinnerRecords.
    void (*RecordRoundResult)(Frame& f, std::int32_t teamId);
    // Aggro::AddAggro: point (1..255) to the attacker's threat entry.
    void (*AddAggro)(Frame& f, Aggro& aggro, lockstep::EntityRef attacker, std::int32_t point);
    // BehaviorAI::OnDamaged: the bot's reaction to a hit (the default does nothing).
    void (*BehaviorAIOnDamaged)(Frame& f, lockstep::EntityRef attacker, lockstep::EntityRef entity);
};

// The table in force and the defaults. Setting a table with a null member keeps the default of
// that member.
const MatchServices& GetMatchServices();
MatchServices DefaultMatchServices();
void SetMatchServices(const MatchServices& services);

// The names of the systems that the default GameStateChange switches.
namespace SystemNames {
inline constexpr std::string_view NPC = "Sim.NPCSystem";
inline constexpr std::string_view Projectile = "Sim.ProjectileSystem";
inline constexpr std::string_view SubObject = "Sim.SubObjectSystem";
inline constexpr std::string_view MoveSub = "Sim.MoveSubSystem";
inline constexpr std::string_view Train = "Sim.TrainSystem";
inline constexpr std::string_view DangerZone = "Sim.DangerZoneSystem";
inline constexpr std::string_view AirDrop = "Sim.AirDropSystem";
inline constexpr std::string_view Bot = "Sim.AIPlayerSystem";
inline constexpr std::string_view Killmarker = "Sim.KillmarkerSystem";
inline constexpr std::string_view Round = "Sim.RoundSystem";
}  // namespace SystemNames

// Whether the match has a system of that name (enabled or not).
bool HasSystem(const Frame& f, std::string_view name);

namespace Utilities {
inline void GameStateChange(Frame& f, Sim::GameState state) { GetMatchServices().GameStateChange(f, state); }
}  // namespace Utilities

}  // namespace Sim
