#pragma once
// Fixed sprite lookups through the atlas manager; each gives null when the manager cannot be
// made or the atlas has no such sprite (logged once per name until the cache is released).
#include <cstdint>
#include <memory>

#include "platform/engine/Resources.h"
#include "protocol/enums/ProtocolEnums.h"

struct Sprites {
    // "NPC_{type}" from the in-match atlas.
    static std::shared_ptr<engine::Sprite> NPCIcon(std::int32_t npcType);
    // The profile-icon table row's resource name from the profile atlas; null without a row.
    static std::shared_ptr<engine::Sprite> ProfileIcon(std::int32_t profileIconId);
    // The currency's small icon from the lobby atlas; null for a currency without one.
    static std::shared_ptr<engine::Sprite> CurrencyIcon(CurrencyType type);
    // "ingame_{bronze|silver|gold|diamond}shield_icon" for levels 1 to 4 from the in-match atlas.
    static std::shared_ptr<engine::Sprite> ShieldIcon(std::int32_t shieldLevel);
};
