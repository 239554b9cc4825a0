#pragma once
// The match preload's steps that read the match views' lookups (MatchManager::PreloadHooks):
// each player's kill marker and find/discover effects, the effects and projectiles of the four
// skills and the pilot and robot extras, the rule set's item and crate models, its NPC models
// and their creation effect, and the announcer, NPC and pilot voices with the skin sounds.
// A path that nothing provides (no prefab builder, no asset in the content) is left out with a
// debug line, so the preload's own error line is kept for what should exist.
#include <cstdint>
#include <string>

#include "tables/ItemTables.h"
#include "tables/CosmeticsTables.h"

// Installs the five hooks on MatchManager::PreloadHooks. Safe to call again.
void InstallMatchPreloadHooks();

namespace MatchPreload {

// The item model of (item type, grade): "Prefabs/Item/RobotPower{grade}.prefab",
// "Shield{grade}", "PlayerSkillPoint{grade}", "HealKit", "SpeedUp", "PlayerSearch", "Grimoire";
// empty for any other type.
std::string ItemPrefabPath(std::int32_t type, std::int32_t grade);
// "Prefabs/Item/" + the Model of the first ItemCrate row of the object type + ".prefab"; empty
// without such a row.
std::string CratePrefabPath(std::int32_t objectType);
// The KillMarker row of the id, else the table's first row; null without rows.
const KillMarkerTableRow* KillMarkerRowWithFallback(std::int32_t id);
// One of the voice key's files, remembered as the key's current file for the match
// (VoiceController::PrimedResourceFromSourcePool); empty (and nothing remembered) when the row
// has no files or does not exist.
std::string PrimeVoice(const std::string& key);

}  // namespace MatchPreload
