#pragma once
// The reveal of one item's rewards (a reply's finalDeltas entry): a box drops first for a package
// with an opening sequence and opens on a tap; then one claiming popup per reward, each advancing
// the reveal when it closes; then, for more than one reward, the total grid; a tap closes it.
// Duplicates the server converted into currency show the exchanged notice and a grid badge.
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "client/System/Popup/PopupBase.h"
#include "client/User/AccountPopups.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "protocol/enums/ProtocolEnums.h"

class ItemClaimingPopup;
namespace engine {
class CanvasGroup;
}

// One queued reveal.
struct BoxOpenPopupReward {
    ::RewardType RewardType{};
    std::int32_t MasterId = 0, SubMasterId = 0, Grade = 0, Before = 0, Amount = 1, ExchangedAmount = 0;
};

// One grid cell, pooled under its resource path.
class BoxOpenReward : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/BoxOpenReward";
    engine::Ref<engine::Image> ItemThumbnailImage, Frame, ExchangedItemIconImage, NewItemNotificationImage;
    engine::Ref<engine::Text> AmountText, ItemNameText, ExchangedItemAmountText;
    engine::Ref<engine::GameObject> PowershotIcon, RobotPartIcon, Exchanged;
    engine::Ref<engine::CanvasGroup> Group;

    void SetData(const BoxOpenPopupReward& reward);
    void PlayAppear();
    void PlaySkip();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class BoxOpenPopup : public PopupBase, public IBoxOpenPopup {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/BoxOpenPopup";
    static constexpr float DropSeconds = 1.15f, OpenSeconds = 0.2f, CellSeconds = 0.1f;
    using Reward = BoxOpenPopupReward;
    enum class Step { None = -1, BoxDropped = 0, BoxOpening = 1, ClaimingItems = 2, ShowResultPlaying = 3, ShowResultEnd = 4 };

    engine::Ref<engine::GameObject> BoxOpenGroup, ResultGroup, TotalRewardGroup, WhiteOut;
    engine::Ref<engine::Image> BoxImage, BoxImageSub;

    // The queue from the deltas: default skins dropped, exchange split, Before floored at 0.
    // Rewards of a kind without a claiming popup are dropped with a log line.
    static std::vector<Reward> BuildQueue(const RewardDeltas& finalDeltas);

    void ClaimRewards(std::int32_t itemId, const RewardDeltas& finalDeltas) override;
    bool HasResult() const override { return Result().has_value(); }
    void LoadNextReward();
    void DropBox(std::int32_t packageId);
    void OpenBox();
    void SetTotalReward();
    void Finish();

    Step CurrentStep() const { return step_; }
    const std::vector<Reward>& RewardList() const { return rewardList_; }
    const std::vector<engine::Ref<BoxOpenReward>>& TotalRewardList() const { return cells_; }
    ItemClaimingPopup* ActivePopup() const { return activePopup_.Get(); }

    void OnOpen() override;
    void OnClose() override;
    void OnMatchSuccess(const CompletedMatchInfo& matchInfo) override;

protected:
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void Initialize(std::int32_t packageId);
    void SetMusic(::RewardType type);
    void ReleaseCells();
    engine::Routine DropStep();
    engine::Routine OpenStep();
    engine::Routine AppearStep();
    ItemClaimingPopup* OpenClaiming(const Reward& reward, bool first);

    Step step_ = Step::None;
    std::deque<Reward> rewardQueue_;
    std::vector<Reward> rewardList_;
    engine::Ref<ItemClaimingPopup> activePopup_;
    std::vector<engine::Ref<BoxOpenReward>> cells_;
    bool isFirstItem_ = false;
    bool open_ = false;  // a claiming popup closing after this popup closed does not call back
    std::uint64_t lastAdvanceFrame_ = ~std::uint64_t{0};
};

// Registers the popup's and the grid cell's prefabs. Call once at start-up.
void RegisterBoxOpenPopup();
