/*
 * Keeps two maps: loaded atlases by content address, and sprites by atlas type and requested name.
 * RequestAtlas fills the first, at creation for a fixed set of atlases and later for whatever
 * address is asked for. GetSpriteFromAtlasType reads the first and fills the second, but never
 * loads an atlas itself, so an atlas has to be requested before its sprites are.
 * LoadSpriteFromAtlas goes past both maps and loads for a single use. Releasing the cache drops
 * sprites only; the atlases stay.
 */
#include "client/System/Utilities/AtlasManager.h"

#include <array>

#include "client/Scene/SceneBridge.h"
#include "platform/base/Log.h"

namespace {

// Indexed by the value of eAtlasTypes, so the order here and in kNames must follow the enum. A new
// type needs an entry at the same position in both arrays.
constexpr std::array<std::string_view, 11> kAddresses = {
    "Graphics/Atlas/UI/Atlas_Icon_Emoticon.spriteatlas",  "Graphics/Atlas/UI/Atlas_Icon_Profile.spriteatlas",
    "Graphics/Atlas/UI/Atlas_Icon_UnitFrame.spriteatlas", "Graphics/Atlas/UI/Atlas_Icon_UnitSkin.spriteatlas",
    "Graphics/Atlas/UI/Atlas_Ingame.spriteatlas",         "Graphics/Atlas/UI/Atlas_Outgame.spriteatlas",
    "Graphics/Atlas/UI/Atlas_SkillIcon.spriteatlas",      "Graphics/Atlas/Background/Atlas_ChBg.spriteatlas",
    "Graphics/Atlas/Background/Atlas_LobbyBg.spriteatlas", "Graphics/Atlas/Background/Atlas_ModeBg.spriteatlas",
    "Graphics/Atlas/Background/Atlas_SkillBg.spriteatlas",
};
constexpr std::string_view kCommonAddress = "Art/UIAtlas/atlas_common.spriteatlas";
constexpr std::array<std::string_view, 11> kNames = {"UI_Emoticon", "UI_Profile", "UI_UnitFrame", "UI_UnitSkin",
                                                     "UI_Ingame",   "UI_Outgame", "UI_SkillIcon", "BG_Ch",
                                                     "BG_Lobby",    "BG_Mode",    "BG_Skill"};

// Guards the indexing of both arrays, though it measures only kAddresses; the two must therefore
// stay equally long.
bool InTable(AtlasManager::eAtlasTypes type) {
    const auto v = static_cast<std::int32_t>(type);
    return v >= 0 && v < static_cast<std::int32_t>(kAddresses.size());
}

// The part after the last "\", then after the last "/".
std::string StripName(const std::string& name) {
    // Both cuts work on a view and one string is built at the end. A name without separators comes
    // back unchanged, and one that ends in a separator comes back empty.
    std::string_view n = name;
    if (const auto back = n.rfind('\\'); back != std::string_view::npos) n = n.substr(back + 1);
    if (const auto slash = n.rfind('/'); slash != std::string_view::npos) n = n.substr(slash + 1);
    return std::string(n);
}

// Returns a view of a constant, which lets the sprite lookup search DicSpriteAtlas without
// building a string.
std::string_view AddressOf(AtlasManager::eAtlasTypes inAtlas) {
    return InTable(inAtlas) ? kAddresses[static_cast<std::size_t>(inAtlas)] : kCommonAddress;
}

}  // namespace

std::string AtlasManager::GetAtlasAddress(eAtlasTypes inAtlas) { return std::string(AddressOf(inAtlas)); }

std::string AtlasManager::AtlasTypeName(eAtlasTypes inAtlas) {
    if (InTable(inAtlas)) return std::string(kNames[static_cast<std::size_t>(inAtlas)]);
    return std::to_string(static_cast<std::int32_t>(inAtlas));
}

void AtlasManager::LogLoadFailure(const std::string& address, const char* what) {
    rk::Log::Error("{}'{}' cannot be loaded: {}", rk::Log::Prefix("AtlasManager", "Load"), address, what);
}

void AtlasManager::OnCreate() {
    // The platform's late-bound atlas requests (a sprite naming an atlas not loaded) do not exist
    // headless: every sprite here comes out of a loaded atlas, so there is no handler to register.
    static constexpr std::pair<eAtlasTypes, std::string_view> kStartAtlases[] = {
        {eAtlasTypes::UI_Emoticon, "Atlas_Icon_Emoticon"}, {eAtlasTypes::UI_Profile, "Atlas_Icon_Profile"},
        {eAtlasTypes::UI_UnitFrame, "Atlas_Icon_UnitFrame"}, {eAtlasTypes::UI_UnitSkin, "Atlas_Icon_UnitSkin"},
        {eAtlasTypes::UI_Outgame, "Atlas_Outgame"},          {eAtlasTypes::UI_SkillIcon, "Atlas_SkillIcon"},
    };
    // Only these six types are loaded up front. The in-game atlas and the backgrounds need their
    // own RequestAtlas before GetSpriteFromAtlasType can find anything in them.
    for (const auto& [type, label] : kStartAtlases) {
        const std::string address = GetAtlasAddress(type);
        // RequestAtlas runs the callback before it returns, with null when the load failed, so
        // each failure is logged here under its label.
        RequestAtlas(address, [label = label, address](const std::shared_ptr<engine::SpriteAtlas>& atlas) {
            if (!atlas) rk::Log::Error("{} 아틀라스 로딩 오류 : {}", label, address);
        });
    }
}

void AtlasManager::RequestAtlas(const std::string& inKey, const AtlasCallback& inCallback) {
    // The search comes first because the argument of emplace is evaluated even when the key
    // exists, which would load the atlas again on every request.
    if (DicSpriteAtlas.find(inKey) == DicSpriteAtlas.end())
        DicSpriteAtlas.emplace(inKey, LoadTyped<engine::SpriteAtlas>(inKey));
    if (inCallback) inCallback(GetSpriteAtlas(inKey));
}

bool AtlasManager::ExistSpriteAtlas(const std::string& inKey) const { return GetSpriteAtlas(inKey) != nullptr; }

std::shared_ptr<engine::SpriteAtlas> AtlasManager::GetSpriteAtlas(const std::string& inKey) const {
    const auto it = DicSpriteAtlas.find(inKey);
    return it == DicSpriteAtlas.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Sprite> AtlasManager::GetSpriteFromAtlasType(eAtlasTypes inAtlasType, const std::string& inSpriteName,
                                                                     bool inIsErrorLog) {
    // The key pair holds a view of the name; SpriteKeyLess compares it with the stored strings, so
    // a hit copies nothing. A cached null is returned here as well, without a log.
    if (const auto it = spriteCache_.find(std::pair<eAtlasTypes, std::string_view>(inAtlasType, inSpriteName)); it != spriteCache_.end())
        return it->second;
    std::shared_ptr<engine::SpriteAtlas> atlas;
    if (const auto found = DicSpriteAtlas.find(AddressOf(inAtlasType)); found != DicSpriteAtlas.end()) atlas = found->second;
    const std::string name = StripName(inSpriteName);
    // Counts every cache miss, also when the type's atlas is not loaded and the sprite is null.
    ++atlasLookups_;
    std::shared_ptr<engine::Sprite> sprite = atlas ? atlas->GetSprite(name) : nullptr;
    // Reached only on a cache miss, so the first request for a missing name decides by its
    // inIsErrorLog whether the miss is logged.
    if (!sprite && inIsErrorLog)
        rk::Log::Error("아틀라스 : {}, 존재하지 않는 Sprite 생성 요청 : {}", AtlasTypeName(inAtlasType), name);
    // The key is the name as passed, not the stripped one, so "IconSmall/A" and "A" take two
    // entries even though they find the same sprite.
    spriteCache_.emplace(std::make_pair(inAtlasType, inSpriteName), sprite);
    return sprite;
}

AtlasManager::eAtlasTypes AtlasManager::AtlasTypeOfReward(RewardType inRewardType, std::string_view inSpriteName) {
    switch (inRewardType) {
        case RewardType::Pilot:
        case RewardType::PilotExp:
        case RewardType::Skin:
        case RewardType::Robot:
        case RewardType::RobotPart:
            // Needs the full name, since the folder part is what tells the atlases apart: a Pilot
            // picture "IconSmall/X" comes from UI_Outgame, any other Pilot picture from
            // UI_UnitSkin. Stripping happens later, in GetSpriteFromAtlasType.
            return inSpriteName.find("IconSmall/") != std::string_view::npos ? eAtlasTypes::UI_Outgame
                                                                             : eAtlasTypes::UI_UnitSkin;
        case RewardType::Frame: return eAtlasTypes::UI_UnitFrame;
        case RewardType::Emoticon: return eAtlasTypes::UI_Emoticon;
        case RewardType::ProfileIcon:
        case RewardType::KillMarker: return eAtlasTypes::UI_Profile;
        default: return eAtlasTypes::UI_Outgame;
    }
}

std::shared_ptr<engine::Sprite> AtlasManager::GetSpriteFromRewardType(RewardType inRewardType, const std::string& inSpriteName,
                                                                      bool inIsErrorLog) {
    return GetSpriteFromAtlasType(AtlasTypeOfReward(inRewardType, inSpriteName), inSpriteName, inIsErrorLog);
}

AtlasManager::AtlasLoadHandle AtlasManager::LoadAtlas(const std::string& atlasAddress,
                                                      const std::function<void(const AtlasLoadHandle&)>& onComplete) {
    return LoadAssetAsync<engine::SpriteAtlas>(atlasAddress, onComplete);
}

void AtlasManager::LoadSpriteFromAtlas(eAtlasTypes inAtlasType, const std::string& inSpriteName, const SpriteCallback& onLoadSprite,
                                       const std::function<void(const AtlasLoadHandle&)>& onAtlasLoad) {
    const std::string address = GetAtlasAddress(inAtlasType);
    // onAtlasLoad runs inside this call, before the check below, so it also receives a failed
    // handle.
    AtlasLoadHandle handle = LoadAtlas(address, onAtlasLoad);
    if (!handle.Succeeded()) {
        rk::Log::Error("존재하지 않는 아틀라스 생성 요청. atlasType : {}, atlasAddress : {} ", AtlasTypeName(inAtlasType), address);
        // onLoadSprite is not called when the atlas is missing; when only the sprite is missing,
        // it is called with null.
        return;
    }
    auto sprite = handle.result->GetSprite(inSpriteName);
    if (!sprite) rk::Log::Error("아틀라스 : {}, 존재하지 않는 Sprite 생성 요청 : {}", address, inSpriteName);
    if (onLoadSprite) onLoadSprite(sprite);
    // Resets this handle's reference only; a copy kept by onAtlasLoad still holds the atlas.
    Release(handle);
}

void AtlasManager::ReleaseSpriteCache() {
    spriteCache_.clear();
    // Reclaiming unused memory is the platform's; headless, released sprites are freed with their
    // last holder.
}

void AtlasManager::ReleaseSpriteCache(eAtlasTypes inAtlasType) {
    // The type is the first half of the key, so entries of other types stay cached.
    std::erase_if(spriteCache_, [inAtlasType](const auto& entry) { return entry.first.first == inAtlasType; });
}

void RegisterSystemUtilities() {
    SceneBridge::ReleaseSpriteCache = [] {
        // Checked at each scene change rather than at registration, so the hook can be installed
        // before the manager exists.
        if (AtlasManager::Exists()) AtlasManager::Instance()->ReleaseSpriteCache();
    };
}
