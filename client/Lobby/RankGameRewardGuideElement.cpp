/*
 * Fills one line of the reward guide as either a tier line or a rank line. Both Setup overloads
 * switch the two left-hand groups, then pass an item id and an amount per cell to FillCell, which
 * looks up the item's display data, asks GetThumbnail for a picture and hides the cell when either
 * is lacking. BuildElement creates the objects and pushes the three cells in index order, the
 * order in which Setup fills them. OnCloned then points a copy's references at its own objects.
 */
#include "client/Lobby/RankGameRewardGuideElement.h"

#include <array>
#include <exception>

#include "client/Lobby/ProgressionPopups.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/System/Utilities/AtlasManager.h"
#include "client/System/Utilities/UtilitiesItem.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/UIBuild.h"
#include "tables/RankTables.h"
#include "tables/RewardTables.h"
#include "tables/Tables.h"

namespace {

using Atlas = AtlasManager::eAtlasTypes;

// Gives null when no atlas manager exists, so callers treat a missing manager like a missing
// picture. The log flag is handed on to the atlas lookup.
std::shared_ptr<engine::Sprite> FromAtlas(Atlas atlas, const std::string& name, bool log) {
    AtlasManager* manager = AtlasManager::Exists() ? AtlasManager::Instance() : nullptr;
    return manager != nullptr ? manager->GetSpriteFromAtlasType(atlas, name, log) : nullptr;
}

// The reward kinds whose cell text is the item's name rather than its count.
bool ShowsName(RewardType type) {
    switch (type) {
        case RewardType::Frame:
        case RewardType::Emoticon:
        case RewardType::ProfileIcon:
        case RewardType::KillMarker:
        case RewardType::Item:
        case RewardType::Badge: return true;
        default: return false;
    }
}

}  // namespace

// The reward type alone decides which atlas is searched; the path is the sprite's name in it.
std::shared_ptr<engine::Sprite> RankGameRewardGuideElement::GetThumbnail(RewardType rewardType, const std::string& path) {
    switch (rewardType) {
        case RewardType::Currency:
        case RewardType::Item:
        case RewardType::DunmothCurrency: {
            // These kinds have a second source: when the outgame atlas lacks the name, the loose
            // sprite under "Sprites/" is tried, so the atlas lookup is asked not to log.
            if (auto sprite = FromAtlas(Atlas::UI_Outgame, path, false)) return sprite;
            return ProgressionSprite(path);
        }
        case RewardType::Pilot:
        case RewardType::PilotExp:
        case RewardType::Robot: return FromAtlas(Atlas::UI_UnitSkin, path, false);
        case RewardType::Frame: return FromAtlas(Atlas::UI_UnitFrame, path, true);
        case RewardType::Emoticon: return FromAtlas(Atlas::UI_Emoticon, path, true);
        case RewardType::Skin: return FromAtlas(Atlas::UI_UnitSkin, path, true);
        case RewardType::KillMarker: return FromAtlas(Atlas::UI_Profile, path, true);
        case RewardType::Badge: return FromAtlas(Atlas::UI_UnitFrame, path, true);
        default: return nullptr;
    }
}

// An index past the cell list is ignored, so a line with fewer than three cells can still go
// through the Setup loops.
void RankGameRewardGuideElement::HideCell(std::size_t k) {
    if (k < Rewards.size())
        if (engine::GameObject* cell = Rewards[k].Parent.Get()) cell->SetActive(false);
}

void RankGameRewardGuideElement::FillCell(std::size_t k, std::int32_t itemId, std::int32_t amount) {
    if (k >= Rewards.size()) return;
    const Reward& cell = Rewards[k];
    std::shared_ptr<const Utilities::Item::ItemUIDisplayData> d;
    try {
        // The display data is asked for with a count of 1; the real amount goes into the cell's
        // text further down. An item that throws here is logged and its cell hidden, so one bad id
        // doesn't stop the rest of the line.
        d = Utilities::Item::ItemUIDisplayData::Get(itemId, 1);
    } catch (const std::exception& e) {
        rk::Log::Error("[RankGameRewardGuideElement.Setup] item {} cannot be shown: {}", itemId, e.what());
    }
    if (d == nullptr) {
        HideCell(k);
        return;
    }
    const auto picture = GetThumbnail(d->RewardType, d->ThumbnailPath);
    // Sets the cell's visibility both ways, because a line that is set up again may have hidden
    // this cell before. Without a picture the old sprite stays on the image, but the cell is
    // inactive.
    if (engine::GameObject* parent = cell.Parent.Get()) parent->SetActive(picture != nullptr);
    if (picture != nullptr)
        if (engine::Image* thumb = cell.Thumbnail.Get()) thumb->SetSprite(picture);
    // An amount of 5 gives "x5" for a currency, while a frame or a badge shows its localized name
    // and drops the amount.
    if (engine::Text* text = cell.DescriptionText.Get())
        text->SetText(ShowsName(d->RewardType) ? Strings::Get(d->Name) : "x" + std::to_string(amount));
}

// A missing table or an unknown group id leaves rows null, which counts as zero rows and hides all
// three cells.
void RankGameRewardGuideElement::Setup(std::int32_t tierIndex, std::int32_t rewardGroupID) {
    const auto& groups = Tables::RewardGroup();
    const rk::tables::RowGroup<RewardGroupTableRow>* rows = groups ? groups->GetByID(rewardGroupID) : nullptr;
    if (engine::GameObject* g = TierGroup.Get()) g->SetActive(true);
    if (engine::GameObject* g = RankGroup.Get()) g->SetActive(false);
    if (engine::Image* icon = TierIcon.Get()) {
        std::shared_ptr<engine::Sprite> sprite;
        // The index is checked on both sides before the cast, since a negative value would turn
        // into a huge unsigned one.
        if (tierIndex >= 0 && static_cast<std::size_t>(tierIndex) < TierSprites.size()) sprite = TierSprites[static_cast<std::size_t>(tierIndex)];
        // Reached for an index out of range as well as for an empty entry. Tier 0 looks up league
        // row 2 and tier 5 looks up row 22.
        if (sprite == nullptr && Tables::RankLeague())
            if (const RankLeagueTableRow* league = (*Tables::RankLeague())[tierIndex * 4 + 2])
                sprite = FromAtlas(Atlas::UI_UnitSkin, std::string(league->RankTierIcon), false);
        // Also runs with a null sprite, so that the icon of an earlier tier doesn't stay on the
        // line.
        icon->SetSprite(sprite);
    }
    const std::size_t count = rows != nullptr ? rows->size() : 0;
    for (std::size_t k = 0; k < 3; ++k) {
        // SubType is used as the item id. A group of two rows fills cells 0 and 1 and hides cell
        // 2; rows after the third are not shown.
        if (k < count)
            FillCell(k, (*rows)[k]->SubType, (*rows)[k]->CountMax);
        else
            HideCell(k);
    }
}

void RankGameRewardGuideElement::Setup(const RankTopRewardTableRow& row) {
    if (engine::GameObject* g = TierGroup.Get()) g->SetActive(false);
    if (engine::GameObject* g = RankGroup.Get()) g->SetActive(true);
    if (engine::Text* t = RankText.Get()) t->SetText(Strings::Get(row.Name));
    const std::array<std::pair<std::int32_t, std::int32_t>, 3> rewards = {
        std::pair{row.Reward1, row.Reward1Amount}, std::pair{row.Reward2, row.Reward2Amount}, std::pair{row.Reward3, row.Reward3Amount}};
    for (std::size_t k = 0; k < rewards.size(); ++k) {
        // Cells keep their position: with Reward2 at 0 the middle cell is hidden and the third
        // stays where it is, leaving a gap.
        if (rewards[k].first == 0)
            HideCell(k);
        else
            FillCell(k, rewards[k].first, rewards[k].second);
    }
}

// Without the remapping a copy would go on changing the objects of the line it was cloned from.
// TierSprites needs none, as it holds shared pictures and not objects of the line.
void RankGameRewardGuideElement::OnCloned(const engine::CloneMap& map) {
    TierGroup = map.Remap(TierGroup);
    RankGroup = map.Remap(RankGroup);
    TierIcon = map.Remap(TierIcon);
    RankText = map.Remap(RankText);
    for (Reward& r : Rewards) {
        r.Parent = map.Remap(r.Parent);
        r.Thumbnail = map.Remap(r.Thumbnail);
        r.DescriptionText = map.Remap(r.DescriptionText);
    }
}

// ---- prefab: a 760 x 66 line; the tier picture or the band's name on the left, three cells ----

namespace {
using namespace engine::uibuild;

void BuildElement(engine::GameObject& root) {
    root.MakeRect().SetSizeDelta({760, 66});
    // The background takes no raycasts, here and in the cells, so it doesn't catch touches meant
    // for what lies behind the line.
    Fill(root, engine::Color::FromBytes(36, 48, 74)).SetRaycastTarget(false);
    auto& element = root.AddComponent<RankGameRewardGuideElement>();
    engine::GameObject& tier = Box(root, "TierGroup", {-290, 0}, {160, 62});
    auto& icon = Picture(tier, "TierIcon", {0, 0}, {58, 58});
    icon.SetPreserveAspect(true);
    element.TierGroup = RefOf(tier);
    element.TierIcon = RefOf(icon);
    engine::GameObject& rank = Box(root, "RankGroup", {-290, 0}, {160, 62});
    element.RankGroup = RefOf(rank);
    element.RankText = RefOf(Label(rank, "RankText", {0, 0}, 22, {160, 60}));
    // The rank group sits at the same place as the tier group, so one of them has to be off; a
    // fresh line starts as a tier line.
    rank.SetActive(false);
    for (int k = 0; k < 3; ++k) {
        // The centres come out at -90, 100 and 290. With a width of 180 that leaves gaps of 10,
        // and the last cell ends at 380, the right edge of the 760 wide line.
        engine::GameObject& cell = Box(root, "Reward" + std::to_string(k + 1), {-90.0f + 190.0f * static_cast<float>(k), 0}, {180, 62});
        Fill(cell, engine::Color::FromBytes(50, 64, 96)).SetRaycastTarget(false);
        auto& thumb = Picture(cell, "Thumbnail", {-55, 0}, {50, 50});
        thumb.SetPreserveAspect(true);
        auto& text = Label(cell, "DescriptionText", {35, 0}, 18, {110, 50}, engine::Text::Anchor::MiddleLeft);
        element.Rewards.push_back({RefOf(cell), RefOf(thumb), RefOf(text)});
    }
}
}  // namespace

void RegisterRankGameRewardGuideElement() {
    if (engine::PrefabRegistry::Global().Find(RankGameRewardGuideElement::ResourcePath) != nullptr) return;
    engine::RegisterPrefab(RankGameRewardGuideElement::ResourcePath, BuildElement);
}
