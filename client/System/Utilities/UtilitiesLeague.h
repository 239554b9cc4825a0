#pragma once
// League helpers over the trophy, match-group and rank tables.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Resources.h"

namespace Utilities {

// The fill (0 to 1) of a unit's trophy gauge. Throws std::out_of_range when the unit has no
// trophy league rows, or below the top league no later league opens above the count.
float GetTrophyFillForGauge(std::int32_t unitId, std::int32_t currentTrophy);
// The match group's trophy index of a pilot count and a total count (both ranges, else either,
// else the last row). Throws std::out_of_range on an empty table.
std::int32_t GetTrophyIndex(std::int32_t pilotTrophy, std::int32_t totalTrophy);
// The rank tier completed at a point value: its icon from the unit-skin atlas (null without an
// atlas manager), or its name key. Throws std::out_of_range below the first tier.
std::shared_ptr<engine::Sprite> GetRankGameTierSprite(std::int32_t rankPoint);
std::string GetRankGameTierName(std::int32_t rankPoint);

}  // namespace Utilities
