#pragma once
// The player's poster card and the small profile picture, wherever players are presented (the
// collection panels' preview, the profile page, the match-found presentation, the winner panel).
//
// Poster: the pilot's full skin art on the skin's background colour, the poster frame, the badge,
// an optional frame pattern picture downloaded by URL behind the card and the name plate. A
// missing skin row falls back to the pilot's default skin, a missing frame or badge row to the
// table's first row. ProfileIcon: the chosen icon, or the sticker and pattern pictures of the
// linked account (downloaded by URL, with the default sticker or pattern beside a lone one).
// Pictures behind URLs go through ImageProcessor only; a failed download logs and keeps the
// picture shown before. Main thread only.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "sim/model/RuntimeConfig.h"

class PilotData;
struct SkinTableRow;
struct FrameTableRow;
struct BadgeTableRow;
namespace Sim {
struct Player;
}

// One pilot of a profile summary: the pilot and skin a poster shows, and what the all-pilots
// list ranks by.
struct SimplePilotData {
    std::int32_t Id = 0;
    std::int32_t SkinId = 0;
    std::int32_t Trophy = 0;
    std::int32_t PlayCount = 0;
    // What the profile page sums and sorts by as well.
    std::int32_t FrameId = 0, PoseId = 0, BestTrophy = 0, KillCount = 0, WinCount = 0;
};

class Poster final : public engine::Component {
public:
    static constexpr int FramePatternWidth = 240;
    static constexpr int FramePatternHeight = 240;

    struct PosterData {
        std::string username;
        std::int32_t unitId = 0;
        std::int32_t skinId = 0;
        std::int32_t frameId = 0;
        std::int32_t badgeId = 0;
        std::int32_t trophyCount = 0;  // kept for callers; not drawn
        std::int32_t unitLevel = 0;    // kept for callers; not drawn
        std::string framePatternUrl;   // empty: no pattern
        std::int32_t profileIconId = 0;
        std::string stickerUrl;
        std::string patternUrl;
    };

    engine::Ref<engine::Text> NameText;  // its parent object is the name plate
    engine::Ref<engine::Image> BackgroundImage;
    engine::Ref<engine::Image> FrameBackgroundImage;  // the frame pattern picture
    engine::Ref<engine::Image> UnitThumbnailImage;
    engine::Ref<engine::Image> FrameImage;
    engine::Ref<engine::Image> BadgeImage;

    PosterData Data;

    bool DisplayNameplate() const;
    void SetDisplayNameplate(bool shown);

    // The account's own poster with one of its pilot entries, or with a pilot of the profile
    // summary: the account's frame, badge, name and pictures.
    void Setup(const PilotData& pilot);
    void Setup(const SimplePilotData& pilot);
    // Any player's poster from given values.
    void Setup(std::int32_t unitId, std::int32_t skinId, std::int32_t frameId, std::int32_t badgeId, const std::string& username,
               const std::string& framePatternUrl, std::int32_t profileIconId, const std::string& stickerUrl, const std::string& patternUrl);
    // A match player's poster: the player's own name with the in-match name setting on, else the
    // pilot's name and configuration index. The pictures are left as they were.
    void Setup(const Sim::RuntimeConfig::Player& config, const Sim::Player& player);
    // Redraws from Data; callers that change a member of Data call it.
    void RefreshAppearance();

    // The rows drawn: the skin, else the pilot's default skin; the frame and the badge, else the
    // table's first row (null without a table or a row).
    static const SkinTableRow* SkinRow(std::int32_t unitId, std::int32_t skinId);
    static const FrameTableRow* FrameRow(std::int32_t frameId);
    static const BadgeTableRow* BadgeRow(std::int32_t badgeId);

    std::int32_t UnitId() const { return Data.unitId; }
    std::int32_t ProfileIconId() const { return Data.profileIconId; }
    const std::string& StickerUrl() const { return Data.stickerUrl; }
    const std::string& PatternUrl() const { return Data.patternUrl; }
    const std::string& UserName() const { return Data.username; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine LoadTexture(std::string url, engine::Ref<engine::Image> image);
};

class ProfileIcon final : public engine::Component {
public:
    engine::Ref<engine::Image> Profile;
    engine::Ref<engine::Image> Pattern;
    engine::Ref<engine::Image> Sticker;
    std::int32_t StickerWidth = 78;
    std::int32_t StickerHeight = 78;

    void SetDunmothProfileImage(std::int32_t profileIconId, const std::string& stickerUrl, const std::string& patternUrl);
    std::int32_t IconId() const { return iconId_; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine LoadTexture(std::string url, engine::Ref<engine::Image> image);
    std::int32_t iconId_ = 0;
};

// A picture of the content by its path without an extension ("Sprites/Skins/1010001"): the
// ".png" file when the content has one, else the path as given; null when neither loads.
std::shared_ptr<engine::Sprite> LobbyPicture(const std::string& path);

// The widgets' standard children on `root` (a rectangle of `size`), for the prefab builders
// that show a poster or an icon: background, pattern, art, frame, badge and the name plate; the
// profile, pattern and sticker pictures stacked.
Poster& BuildPoster(engine::GameObject& root, engine::Vector2 size);
ProfileIcon& BuildProfileIcon(engine::GameObject& root, engine::Vector2 size);
