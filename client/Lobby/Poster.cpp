/*
 * Draws a player's card and profile picture from ids and URLs, and builds the objects they draw
 * into. The Setup overloads write into Data and then call RefreshAppearance, which turns the ids
 * into table rows and the rows into sprites and colours. Pictures behind URLs arrive later through
 * a routine that both widgets share, so a call returns before they show. Session, tables, palette
 * and image references may each be absent, and the part that depends on them is then skipped.
 */
#include "client/Lobby/Poster.h"

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Libraries/Utilities/ImageProcessor.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/GameSettings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesFrame.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/BasicStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/SessionData.h"
#include "client/User/UnitData.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"
#include "platform/engine/UIBuild.h"
#include "sim/model/Components.h"
#include "tables/CosmeticsTables.h"
#include "tables/Tables.h"
#include "tables/UnitTables.h"

namespace {

// A sprite of a UI atlas; none when the atlas manager is absent.
std::shared_ptr<engine::Sprite> AtlasSprite(AtlasManager::eAtlasTypes atlas, std::string_view name) {
    if (!AtlasManager::Exists()) return nullptr;
    return AtlasManager::Instance()->GetSpriteFromAtlasType(atlas, std::string(name), true);
}
std::shared_ptr<engine::Sprite> UnitFrameSprite(std::string_view name) {
    // Frame and badge names come straight from table cells, so surrounding blanks are cut before
    // the atlas lookup.
    return AtlasSprite(AtlasManager::eAtlasTypes::UI_UnitFrame, rk::text::Trim(name));
}
std::shared_ptr<engine::Sprite> ProfileAtlasSprite(std::string_view name) { return AtlasSprite(AtlasManager::eAtlasTypes::UI_Profile, name); }

// The equipped pictures and name of the signed-in account.
void FillFromAccount(Poster::PosterData& d) {
    SessionData* session = SessionData::Exists() ? SessionData::Instance() : nullptr;
    if (session == nullptr) return;
    // The item and basic structures are checked separately; where one is absent, its fields in
    // Data keep their earlier values.
    if (const auto& item = session->Item) {
        d.frameId = item->SelectedFrameIndex;
        d.badgeId = item->SelectedBadgeIndex;
        d.framePatternUrl = item->SelectedFramePatterUrl;
        d.profileIconId = item->SelectedProfileIconID;
        d.stickerUrl = item->SelectedStickerUrl;
        d.patternUrl = item->SelectedPatternUrl;
    }
    if (session->Basic) d.username = session->Basic->Name;
}

// A routine that downloads `url` at the size and sets the picture into the image.
engine::Routine Download(std::string url, int width, int height, engine::Ref<engine::Image> image) {
    // This local lives in the coroutine's frame across the wait, which is why the callback may
    // fill it by reference. The url and the image reference are taken by value for the same
    // reason: the caller's arguments may be gone by then.
    std::shared_ptr<engine::Texture2D> texture;
    co_await ImageProcessor::DownloadAndResizeTexture(url, width, height, [&](std::shared_ptr<engine::Texture2D> t) { texture = std::move(t); });
    if (!texture) {
        rk::Log::Error("텍스처 다운로드 실패");
        co_return;
    }
    // The image is resolved only after the wait, since it may have been destroyed while the
    // download ran.
    if (engine::Image* target = image.Get()) target->SetSprite(ImageProcessor::GetDynamicSpriteFromTexture(url, texture));
}

}  // namespace

std::shared_ptr<engine::Sprite> LobbyPicture(const std::string& path) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr) return nullptr;
    if (eng->GetResources().Has(path + ".png")) return InstancePool::GetCachedResource<engine::Sprite>(path + ".png");
    return InstancePool::GetCachedResource<engine::Sprite>(path);
}

// ---- Poster -------------------------------------------------------------------------------------

void Poster::OnCloned(const engine::CloneMap& map) {
    // Points the references at the clone's own children; left as copied, the clone would draw into
    // the pictures of its source.
    NameText = map.Remap(NameText);
    BackgroundImage = map.Remap(BackgroundImage);
    FrameBackgroundImage = map.Remap(FrameBackgroundImage);
    UnitThumbnailImage = map.Remap(UnitThumbnailImage);
    FrameImage = map.Remap(FrameImage);
    BadgeImage = map.Remap(BadgeImage);
}

// Reports the plate's own active flag, so a poster under a hidden parent can still answer true.
// Without a text or a parent object the answer is false.
bool Poster::DisplayNameplate() const {
    const engine::Text* text = NameText.Get();
    const engine::GameObject* plate = text != nullptr ? text->GetGameObject().Parent() : nullptr;
    return plate != nullptr && plate->ActiveSelf();
}

// Switches the text's parent rather than the text, so the dark backing goes with the name.
void Poster::SetDisplayNameplate(bool shown) {
    engine::Text* text = NameText.Get();
    if (engine::GameObject* plate = text != nullptr ? text->GetGameObject().Parent() : nullptr) plate->SetActive(shown);
}

void Poster::Setup(const PilotData& pilot) {
    Data.unitId = pilot.Id;
    Data.skinId = pilot.SelectedSkinId;
    // Runs after the ids are set and touches neither of them. Without a session the card shows
    // this pilot with whatever frame, badge and name Data held before.
    FillFromAccount(Data);
    RefreshAppearance();
}

void Poster::Setup(const SimplePilotData& pilot) {
    Data.unitId = pilot.Id;
    Data.skinId = pilot.SkinId;
    FillFromAccount(Data);
    RefreshAppearance();
}

void Poster::Setup(std::int32_t unitId, std::int32_t skinId, std::int32_t frameId, std::int32_t badgeId, const std::string& username,
                   const std::string& framePatternUrl, std::int32_t profileIconId, const std::string& stickerUrl,
                   const std::string& patternUrl) {
    Data.unitId = unitId;
    Data.skinId = skinId;
    Data.frameId = frameId;
    Data.badgeId = badgeId;
    Data.username = username;
    Data.framePatternUrl = framePatternUrl;
    Data.profileIconId = profileIconId;
    Data.stickerUrl = stickerUrl;
    Data.patternUrl = patternUrl;
    RefreshAppearance();
}

void Poster::Setup(const Sim::RuntimeConfig::Player& config, const Sim::Player& player) {
    Data.unitId = static_cast<std::int32_t>(config.PilotType);
    Data.skinId = config.PilotSkin;
    Data.frameId = config.PosterFrame;
    Data.badgeId = config.PosterBadge;
    if (GameSettings::IngameNameVisible().Value()) {
        // A player without a configured name gets an empty one, which clears the name of the
        // player shown before.
        Data.username = config.Name.value_or(std::string());
    } else {
        // Caught here so that a failed name lookup does not stop the redraw below.
        try {
            Data.username = Utilities::GetRakmoorNameByPlayer(player);
        } catch (const std::out_of_range& e) {
            // A pilot without a table row: the name stays as it was.
            rk::Log::Warning("[Poster.Setup] {}", e.what());
        }
    }
    RefreshAppearance();
}

const SkinTableRow* Poster::SkinRow(std::int32_t unitId, std::int32_t skinId) {
    const auto& skins = Tables::Skin();
    if (!skins) return nullptr;
    // An id without a row, such as a pilot with no chosen skin, goes on to the pilot's default.
    // That second lookup can fail too, so callers must check for null.
    if (const SkinTableRow* skin = (*skins)[skinId]) return skin;
    const auto& pilots = Tables::Pilot();
    const PilotTableRow* pilot = pilots ? (*pilots)[unitId] : nullptr;
    return pilot != nullptr ? (*skins)[pilot->DefaultSkinId] : nullptr;
}

const FrameTableRow* Poster::FrameRow(std::int32_t frameId) {
    const auto& frames = Tables::Frame();
    if (!frames) return nullptr;
    if (const FrameTableRow* frame = (*frames)[frameId]) return frame;
    // The count is checked first because an empty table has no row 0 to point at.
    return frames->Count() > 0 ? &frames->Rows()[0] : nullptr;
}

const BadgeTableRow* Poster::BadgeRow(std::int32_t badgeId) {
    const auto& badges = Tables::Badge();
    if (!badges) return nullptr;
    if (const BadgeTableRow* badge = (*badges)[badgeId]) return badge;
    return badges->Count() > 0 ? &badges->Rows()[0] : nullptr;
}

// Each picture is handled on its own, so a card built without a badge or a name still draws the
// rest. Without a skin row the art and the background colour stay as they were, while frame,
// pattern, badge and name are still redrawn.
void Poster::RefreshAppearance() {
    const SkinTableRow* skin = SkinRow(Data.unitId, Data.skinId);
    if (skin == nullptr) rk::Log::Warning("[Poster.RefreshAppearance] no skin {} nor a default skin of pilot {}", Data.skinId, Data.unitId);
    if (engine::Image* art = UnitThumbnailImage.Get(); art != nullptr && skin != nullptr)
        art->SetSprite(LobbyPicture("Sprites/" + std::string(skin->FullThumbnail.view())));
    if (engine::Image* background = BackgroundImage.Get(); background != nullptr && skin != nullptr)
        if (UIColorPalette* palette = UIColorPalette::instance()) background->SetColor(palette->GetSkinBGColor(skin->Background.view()));
    if (engine::Image* frameImage = FrameImage.Get())
        if (const FrameTableRow* frame = FrameRow(Data.frameId)) frameImage->SetSprite(UnitFrameSprite(frame->Frame.view()));
    if (engine::Image* pattern = FrameBackgroundImage.Get()) {
        // The pattern shows only if the poster is active in the hierarchy at this moment. A poster
        // filled while hidden needs another RefreshAppearance once it is shown.
        const bool show = GetGameObject().ActiveInHierarchy() && !Data.framePatternUrl.empty();
        pattern->GetGameObject().SetActive(show);
        // The object is switched on before the download starts, so it shows its earlier sprite
        // until the new one arrives.
        if (show) StartRoutine(LoadTexture(Data.framePatternUrl, FrameBackgroundImage));
    }
    if (engine::Image* badgeImage = BadgeImage.Get())
        if (const BadgeTableRow* badge = BadgeRow(Data.badgeId)) badgeImage->SetSprite(UnitFrameSprite(badge->Badge.view()));
    if (engine::Text* name = NameText.Get()) name->SetText(Data.username);
}

engine::Routine Poster::LoadTexture(std::string url, engine::Ref<engine::Image> image) {
    // Not a coroutine itself: it hands back the shared routine with the pattern's size filled in,
    // for StartRoutine to run.
    return Download(std::move(url), FramePatternWidth, FramePatternHeight, image);
}

// ---- ProfileIcon --------------------------------------------------------------------------------

void ProfileIcon::OnCloned(const engine::CloneMap& map) {
    Profile = map.Remap(Profile);
    Pattern = map.Remap(Pattern);
    Sticker = map.Remap(Sticker);
}

// Either the plain icon shows or the sticker and pattern pair does, never a mix. With a sticker
// URL and an empty pattern URL, the icon is hidden, the sticker is downloaded and the pattern
// takes the atlas default; with both empty, only the icon remains.
void ProfileIcon::SetDunmothProfileImage(std::int32_t profileIconId, const std::string& stickerUrl, const std::string& patternUrl) {
    // Kept even when a sticker or pattern hides the icon, so IconId still answers with the chosen
    // id.
    iconId_ = profileIconId;
    const bool hasSticker = !stickerUrl.empty();
    const bool hasPattern = !patternUrl.empty();
    if (engine::Image* profile = Profile.Get()) {
        Extensions::SetProfile(*profile, profileIconId);
        profile->GetGameObject().SetActive(!hasSticker && !hasPattern);
    }
    if (engine::Image* sticker = Sticker.Get()) {
        sticker->GetGameObject().SetActive(hasSticker || hasPattern);
        if (hasSticker) {
            // The download starts only while this object is active in the hierarchy; a hidden icon
            // has to be set again after it is shown.
            if (GetGameObject().ActiveInHierarchy()) StartRoutine(LoadTexture(stickerUrl, Sticker));
        } else if (hasPattern) {
            sticker->SetSprite(ProfileAtlasSprite("StickerThum/Sticker_Default"));
        }
    }
    if (engine::Image* pattern = Pattern.Get()) {
        pattern->GetGameObject().SetActive(hasSticker || hasPattern);
        if (hasPattern) {
            if (GetGameObject().ActiveInHierarchy()) StartRoutine(LoadTexture(patternUrl, Pattern));
        } else if (hasSticker) {
            pattern->SetSprite(ProfileAtlasSprite("PatternThum/Pattern_Default"));
        }
    }
}

engine::Routine ProfileIcon::LoadTexture(std::string url, engine::Ref<engine::Image> image) {
    // Sticker and pattern are both fetched at the sticker size, 78 by 78 unless the fields were
    // changed.
    return Download(std::move(url), StickerWidth, StickerHeight, image);
}

// ---- prefab helpers -----------------------------------------------------------------------------

Poster& BuildPoster(engine::GameObject& root, engine::Vector2 size) {
    using namespace engine::uibuild;
    // Children are added from back to front, so their order here is the drawing order. For a card
    // of 300 by 400 the pattern is 324 by 424 and looks out 12 on each side; the background is 280
    // by 380 and leaves a rim of 10 of the frame visible.
    const float w = size.x, h = size.y;
    auto& poster = root.AddComponent<Poster>();
    engine::GameObject& patternGo = Box(root, "FrameBackgroundImage", {0, 0}, {w + 24, h + 24});
    auto& pattern = patternGo.AddComponent<engine::Image>();
    pattern.SetRaycastTarget(false);
    // Hidden until RefreshAppearance finds a pattern URL to show.
    patternGo.SetActive(false);
    poster.FrameBackgroundImage = RefOf(pattern);
    // The frame's picture is the card's rim: drawn under the inset background and the art.
    auto& frame = Picture(root, "FrameImage", {0, 0}, {w, h});
    // Sliced drawing keeps the corners of the frame undistorted at whatever size the card is
    // built.
    frame.SetType(engine::Image::Type::Sliced);
    poster.FrameImage = RefOf(frame);
    auto& background = Fill(Box(root, "BackgroundImage", {0, 0}, {w - 20, h - 20}), engine::Color::FromBytes(60, 80, 120));
    background.SetRaycastTarget(false);
    poster.BackgroundImage = RefOf(background);
    // On a 300 by 400 card the art box is 276 by 312 and sits 24 above the centre, so its lower
    // edge at -132 stays clear of the name plate, whose top is at -152.
    auto& art = Picture(root, "UnitThumbnailImage", {0, h * 0.06f}, {w - 24, h * 0.78f});
    art.SetPreserveAspect(true);
    poster.UnitThumbnailImage = RefOf(art);
    // On the same card the badge is centred at (116, 166) and ends 6 short of the top and right
    // edges.
    poster.BadgeImage = RefOf(Picture(root, "BadgeImage", {w * 0.5f - 34, h * 0.5f - 34}, {56, 56}));
    engine::GameObject& plate = Box(root, "Nameplate", {0, -h * 0.5f + 28}, {w - 20, 40});
    Fill(plate, engine::Color{0, 0, 0, 0.55f}).SetRaycastTarget(false);
    // The text must stay a direct child of the plate, because DisplayNameplate and
    // SetDisplayNameplate reach the plate as its parent.
    poster.NameText = RefOf(Label(plate, "NameText", {0, 0}, 24, {w - 30, 38}));
    return poster;
}

ProfileIcon& BuildProfileIcon(engine::GameObject& root, engine::Vector2 size) {
    using namespace engine::uibuild;
    auto& icon = root.AddComponent<ProfileIcon>();
    // The pattern is added before the sticker so that it lies behind it. Both start hidden, the
    // state SetDunmothProfileImage gives for two empty URLs.
    icon.Pattern = RefOf(Picture(root, "Pattern", {0, 0}, size));
    icon.Pattern->GetGameObject().SetActive(false);
    icon.Sticker = RefOf(Picture(root, "Sticker", {0, 0}, size));
    icon.Sticker->GetGameObject().SetActive(false);
    auto& profile = Picture(root, "Profile", {0, 0}, size);
    profile.SetSprite(FillPicture());
    icon.Profile = RefOf(profile);
    return icon;
}
