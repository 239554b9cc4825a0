#pragma once
// The check a match must pass before its first tick (the runner and the client call it with the
// match's configuration, the loaded tables and the asset database): a list of error texts, empty
// when the match can start. It finds beforehand what a tick would otherwise miss (and answer with
// an error line and a neutral result):
//   the RuleSet row of RuleSetID; the map asset with a navigation mesh (its first); the simulation
//   settings asset; the team dictionary's keys (every player in a team above 0); the player and
//   kill-marker prototypes ("Resources/DB/Player|EntityPrototype",
//   "Resources/DB/Killmarker|EntityPrototype"); every Config key the simulation reads; at least
//   one player; every player's pilot and robot types known to the simulation and with their Pilot
//   and Robot rows; the crate, air-drop box and item prototypes that the rule set's crates, air
//   drops and opening items name (each missing path once); the clamped AiDifficulty row; the NPC
//   data of the rule set's NPCBatch (CheckNPCData, NPCSystems.h);
// then every check that the libraries below registered (sim/model/MatchStartChecks.h), by name.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lockstep/Assets.h"
#include "sim/model/RuntimeConfig.h"
#include "tables/Tables.h"

namespace Sim {

std::vector<std::string> CheckMatchStart(const RuntimeConfig& config, const Tables& tables, const lockstep::AssetDatabase& assets);

// The Config keys the simulation reads (through Sim::Configs::Get), in a fixed order.
std::span<const std::string_view> SimulationConfigKeys();

inline constexpr std::string_view kPlayerPrototypePath = "Resources/DB/Player|EntityPrototype";
inline constexpr std::string_view kKillmarkerPrototypePath = "Resources/DB/Killmarker|EntityPrototype";

}  // namespace Sim
