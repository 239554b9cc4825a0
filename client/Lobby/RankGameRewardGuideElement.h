#pragma once
// One line of the ranked reward guide: a tier line (the tier's picture and the contents of its
// reward group) or a rank line (a band of final ranks and its up to three rewards). Each reward
// cell shows a picture and a text; a cell without a picture source is hidden. The ranked game
// screen's guide popup and the rankings screen's guide both list these lines.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Resources.h"
#include "protocol/enums/ProtocolEnums.h"

struct RankTopRewardTableRow;

class RankGameRewardGuideElement : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/RankGameRewardGuideElement";

    struct Reward {
        engine::Ref<engine::GameObject> Parent;
        engine::Ref<engine::Image> Thumbnail;
        engine::Ref<engine::Text> DescriptionText;
    };

    engine::Ref<engine::GameObject> TierGroup, RankGroup;
    engine::Ref<engine::Image> TierIcon;
    engine::Ref<engine::Text> RankText;
    std::vector<Reward> Rewards;  // at least three cells
    // The six tier pictures by tier index; an empty entry is looked up from the unit-skin atlas
    // by the icon name of the tier's league row (Id = index × 4 + 2).
    std::vector<std::shared_ptr<engine::Sprite>> TierSprites;

    // A tier line: cells 0-2 from the first three rows of the reward group (item, largest count).
    void Setup(std::int32_t tierIndex, std::int32_t rewardGroupID);
    // A rank line of a top-reward row: its band's name and its rewards 1-3 (id 0 hides a cell).
    void Setup(const RankTopRewardTableRow& row);
    // A cell's picture by reward type; null for the types without a picture source.
    static std::shared_ptr<engine::Sprite> GetThumbnail(RewardType rewardType, const std::string& thumbnailPath);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void FillCell(std::size_t k, std::int32_t itemId, std::int32_t amount);
    void HideCell(std::size_t k);
};

// Registers the line's prefab (once; a second call finds it there).
void RegisterRankGameRewardGuideElement();
