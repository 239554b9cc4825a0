#pragma once
// The outcome of a finished exploration and its reward. The collect button asks the server for
// the reward and closes the popup without waiting: the reply rebuilds the exploration screen and
// plays the reward popups.
#include <cstdint>
#include <memory>
#include <string_view>

#include "client/Lobby/RankGameRewardGuideElement.h"
#include "client/System/Popup/PopupBase.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/records/PayloadRecords.h"

class ItemReward;

class ExplorationResultPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ExplorationResultPopup";

    engine::Ref<engine::Text> TitleText, DescriptionText;
    engine::Ref<engine::Button> GetRewardButton;
    engine::Ref<engine::Image> Resultimage;
    engine::Ref<::ItemReward> ItemReward;
    std::shared_ptr<engine::Sprite> Fail, Success, Great;

    // Closes the popup when the slot's mission row is missing.
    void Setup(const C2G::PExplorationSlot& slotData);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// One reward of a reward group in the first reward cell: the picture of the group's first row,
// and the item's name for the named kinds (frames, emoticons, profile icons, kill markers,
// items, badges), else the amount.
class ExplorationRewardElement final : public RankGameRewardGuideElement {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/ExplorationRewardElement";

    // Hides the first cell for a group without rows or a first row that cannot be shown.
    void Setup(std::int32_t rewardGroupID, std::int32_t amount);
};

// Registers the popup and the reward element.
void RegisterExplorationResultPopup();
