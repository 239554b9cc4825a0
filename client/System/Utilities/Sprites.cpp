/*
 * Turns ids, currency types and shield levels into sprite names and asks the atlas manager for
 * them. Each lookup first settles its atlas and name, returning null early where there is no name
 * to ask for. All then go through From, the one place that deals with an absent manager.
 */
#include "client/System/Utilities/Sprites.h"

#include <string>

#include "client/System/Utilities/AtlasManager.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"

namespace {
std::shared_ptr<engine::Sprite> From(AtlasManager::eAtlasTypes type, const std::string& name) {
    AtlasManager* manager = AtlasManager::Instance();
    return manager ? manager->GetSpriteFromAtlasType(type, name, true) : nullptr;
}
}  // namespace

std::shared_ptr<engine::Sprite> Sprites::NPCIcon(std::int32_t npcType) {
    return From(AtlasManager::eAtlasTypes::UI_Ingame, "NPC_" + std::to_string(npcType));
}

std::shared_ptr<engine::Sprite> Sprites::ProfileIcon(std::int32_t profileIconId) {
    const auto& table = Tables::ProfileIcon();
    // The table is tested before it is indexed, so one that is not loaded ends in null like an
    // unknown id.
    const ProfileIconTableRow* row = table ? (*table)[profileIconId] : nullptr;
    if (row == nullptr) return nullptr;
    return From(AtlasManager::eAtlasTypes::UI_Profile, row->ProfileIcon_Resource);
}

std::shared_ptr<engine::Sprite> Sprites::CurrencyIcon(CurrencyType type) {
    const char* name = nullptr;
    switch (type) {
        case CurrencyType::Gold: name = "IconSmall_Gold"; break;
        case CurrencyType::FreeDiamond:
        case CurrencyType::PaidDiamond: name = "IconSmall_Diamond"; break;
        case CurrencyType::HellPoint: name = "IconSmall_BattlePoint"; break;
        case CurrencyType::BattleToken: name = "IconSmall_BattleChip"; break;
        case CurrencyType::PowerStoneDust: name = "IconSmall_PowerStoneDust"; break;
        default: return nullptr;
    }
    return From(AtlasManager::eAtlasTypes::UI_Outgame, name);
}

std::shared_ptr<engine::Sprite> Sprites::ShieldIcon(std::int32_t shieldLevel) {
    static const char* const kMetals[] = {"bronze", "silver", "gold", "diamond"};
    // This must come before the array access: level 1 reads index 0 (bronze) and level 4 index 3
    // (diamond), while 0 or 5 would read outside the names.
    if (shieldLevel < 1 || shieldLevel > 4) return nullptr;
    return From(AtlasManager::eAtlasTypes::UI_Ingame,
                std::string("ingame_") + kMetals[shieldLevel - 1] + "shield_icon");
}
