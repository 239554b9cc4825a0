#include "client/Lobby/Poster.h"

#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/Sprites.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

void Poster::Setup(std::int32_t unitId, std::int32_t skinId, std::int32_t frameId, std::int32_t badgeId, const std::string& userName,
                   const std::string& framePatternUrl, std::int32_t profileIconId, const std::string& stickerUrl,
                   const std::string& patternUrl) {
    unitId_ = unitId;
    skinId_ = skinId;
    frameId_ = frameId;
    badgeId_ = badgeId;
    userName_ = userName;
    framePatternUrl_ = framePatternUrl;
    profileIconId_ = profileIconId;
    stickerUrl_ = stickerUrl;
    patternUrl_ = patternUrl;
    RefreshAppearance();
}

void Poster::RefreshAppearance() {
    if (NameText) NameText->SetText(userName_);
    if (BackgroundImage) {
        // One colour per frame id, so neighbouring frames differ.
        const auto hue = static_cast<std::uint8_t>(60 + (frameId_ * 47) % 160);
        BackgroundImage->SetColor(engine::Color::FromBytes(hue, 90, static_cast<std::uint8_t>(255 - hue)));
    }
    if (UnitImage) {
        const auto& pilots = Tables::Pilot();
        const PilotTableRow* row = pilots ? (*pilots)[unitId_] : nullptr;
        if (row != nullptr && AtlasManager::Exists())
            UnitImage->SetSprite(AtlasManager::Instance()->GetSpriteFromAtlasType(AtlasManager::eAtlasTypes::UI_UnitSkin, row->Icon));
    }
}

void ProfileIcon::SetDunmothProfileImage(std::int32_t profileIconId, const std::string& stickerUrl, const std::string& patternUrl) {
    iconId_ = profileIconId;
    stickerUrl_ = stickerUrl;
    patternUrl_ = patternUrl;
    if (IconImage) IconImage->SetSprite(Sprites::ProfileIcon(profileIconId));
}
