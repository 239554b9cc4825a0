/*
 * Turns a ping type into a sprite name and puts that sprite from the in-match atlas on the icon.
 * An unknown type or an unavailable sprite leaves the previous picture in place.
 */
#include "client/Game/UI/PingIcon.h"

#include "client/System/Utilities/AtlasManager.h"

// The output string is written only when the result is true.
bool PingIcon::TryGetPingIconPathByType(std::int32_t pingType, std::string& sprite) {
    switch (pingType) {
        case 1: sprite = "ingame_ping_attack"; return true;
        case 2: sprite = "ingame_ping_gather"; return true;
        case 3: sprite = "ingame_ping_dissolve"; return true;
        case 4: sprite = "ingame_ping_help"; return true;
        default: return false;
    }
}

void PingIcon::Setup(std::int32_t pingType) {
    std::string sprite;
    if (!TryGetPingIconPathByType(pingType, sprite)) return;
    // Recorded before the lookup, so the name is kept even if no image or sprite is found.
    spriteName_ = sprite;
    if (engine::Image* icon = Icon.Get())
        if (auto s = IngameAtlasSprite(sprite)) icon->SetSprite(std::move(s));
}

void PingIcon::SetGrayscale(bool active) {
    if (engine::UIEffect* effect = Grayscale.Get()) effect->SetGrayscaleFactor(active ? 1.0f : 0.0f);
}

std::shared_ptr<engine::Sprite> IngameAtlasSprite(const std::string& name) {
    AtlasManager* atlases = AtlasManager::Instance();
    if (!atlases) return nullptr;
    // Loads the atlas once (a failed load is remembered and not tried again).
    const std::string address = AtlasManager::GetAtlasAddress(AtlasManager::eAtlasTypes::UI_Ingame);
    // An atlas already present is not requested again; the request passes an empty second
    // argument, and the sprite is looked up straight after it.
    if (!atlases->ExistSpriteAtlas(address)) atlases->RequestAtlas(address, {});
    return atlases->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_Ingame, name, false);
}
