#pragma once
// Narrow stand-ins of the player poster card and the profile icon until the collection and
// profile screens land: the poster shows the pilot portrait, the name and the frame colour; the
// profile icon shows the icon of its id (pictures behind URLs are not downloaded).
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"

class Poster final : public engine::Component {
public:
    engine::Ref<engine::Image> BackgroundImage;  // the frame colour
    engine::Ref<engine::Image> UnitImage;        // the pilot portrait
    engine::Ref<engine::Text> NameText;

    void Setup(std::int32_t unitId, std::int32_t skinId, std::int32_t frameId, std::int32_t badgeId, const std::string& userName,
               const std::string& framePatternUrl, std::int32_t profileIconId, const std::string& stickerUrl, const std::string& patternUrl);
    void RefreshAppearance();

    std::int32_t UnitId() const { return unitId_; }
    std::int32_t ProfileIconId() const { return profileIconId_; }
    const std::string& StickerUrl() const { return stickerUrl_; }
    const std::string& PatternUrl() const { return patternUrl_; }
    const std::string& UserName() const { return userName_; }

protected:
    // A poster copied with its prefab points at its own copy's images and text.
    void OnCloned(const engine::CloneMap& map) override {
        BackgroundImage = map.Remap(BackgroundImage);
        UnitImage = map.Remap(UnitImage);
        NameText = map.Remap(NameText);
    }

private:
    std::int32_t unitId_ = 0, skinId_ = 0, frameId_ = 0, badgeId_ = 0, profileIconId_ = 0;
    std::string userName_, framePatternUrl_, stickerUrl_, patternUrl_;
};

class ProfileIcon final : public engine::Component {
public:
    engine::Ref<engine::Image> IconImage;

    // The icon of the id; the URLs are kept but not downloaded.
    void SetDunmothProfileImage(std::int32_t profileIconId, const std::string& stickerUrl, const std::string& patternUrl);
    std::int32_t IconId() const { return iconId_; }

protected:
    void OnCloned(const engine::CloneMap& map) override { IconImage = map.Remap(IconImage); }

private:
    std::int32_t iconId_ = 0;
    std::string stickerUrl_, patternUrl_;
};
