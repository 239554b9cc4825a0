#pragma once
// The season pass reward track: one column per ordinary step with the rewards of premium track 1,
// premium track 2 and the free track, a progress bar along the columns, a skip button and the
// repeat reward after the last column. Columns are created on demand and only hidden when a
// season has fewer steps. Children of StepRewardContent: the columns in step order (child i is
// step i + 1), then the repeat slot, then the skip button; SetCenterOnItem(n) centres child n.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/Lobby/CurrencyButton.h"
#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/PinButton.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/engine/Routine.h"
#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/TrophyPass.h"
#include "protocol/records/AccountRecords.h"
#include "tables/MissionTables.h"

class ScrollRectEnsureVisible;

// The progression a part of the track shows: the current one when its SeasonIndex matches,
// else the previous one; nothing when neither record exists.
const PersonalSeasonInfo* SelectedProgression(std::int32_t seasonIndex);

class BattlePassRewardSlot final : public engine::Component {
public:
    engine::Ref<engine::Button> RewardButton;
    engine::Ref<ItemReward> Reward;
    std::int32_t seasonIndex = 0, seasonNum = 0, stepIndex = 0, premiumIndex = 0;
    const PassRewardTableRow* passRewardData = nullptr;
    bool canReceive = false;

    void SetData(std::int32_t seasonIndex, std::int32_t seasonNum, std::int32_t stepIndex, std::int32_t premiumIndex);
    void RefreshUI();
    void OnClick();
    // The track's reward id and count of the row; -1 without a row.
    std::int32_t RewardId() const;
    std::int32_t RewardAmount() const;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class BattlePassRewardSlotGroup final : public engine::Component {
public:
    static constexpr const char* ResourcePath = "Prefabs/UI/BattlePassRewardSlotGroup";
    engine::Ref<BattlePassRewardSlot> PremiumRewardSlot, PremiumRewardSlot2, NormalRewardSlot;
    engine::Ref<engine::Toggle> StepPassPointToggle;
    engine::Ref<engine::GameObject> LockImage, LockImage2;
    std::int32_t seasonIndex = 0, seasonNum = 0, stepIndex = 0;

    std::int32_t StepIndex() const { return stepIndex; }
    void SetData(std::int32_t seasonIndex, std::int32_t seasonNum, std::int32_t i);
    void RefreshUI();

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class BattlePassRepeatRewardSlot final : public engine::Component {
public:
    engine::Ref<ItemReward> Reward;
    engine::Ref<engine::Button> RewardButton;
    engine::Ref<engine::Toggle> StepIndexToggle;
    engine::Ref<engine::Text> RepeatRewardCount;
    std::int32_t seasonIndex = 0;  // the progression shown (set by the panel)

    void SetData();
    void UpdateUI();
    void OnClick();
    ItemReward::ClaimableState State() const;

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::optional<std::string> repeatRewardCountTextTemplete_;
};

class BattlePassRewardPanel final : public SceneBehaviour<BattlePassRewardPanel> {
public:
    std::int32_t SeasonIndex = 0, SeasonNumber = 0;
    engine::Ref<engine::GameObject> StepRewardContent;
    engine::Ref<BattlePassRepeatRewardSlot> RepeatRewardSlot;
    engine::Ref<engine::Image> RewardProgression;
    engine::Ref<engine::Button> SkipButton;
    engine::Ref<ScrollRectEnsureVisible> EnsureVisible;
    // The premium tracks' price buttons, the complete buttons shown instead once a track is
    // bought or the season is over (label: their first text child), and the sale tags.
    engine::Ref<CurrencyButton> RPassActiveButton, RPassActiveButton2;
    engine::Ref<engine::Button> RPassCompleteButton, RPassCompleteButton2;
    engine::Ref<engine::GameObject> Tag1, Tag2;
    engine::Ref<engine::GameObject> WaveEffect, PassBuyEffect;  // may be absent
    engine::Ref<engine::RectTransform> ViewRectTransform, listViewport;
    // The edge pins: an off-screen step worth looking at, left and right of the visible columns.
    engine::Ref<PinButton> LeftPinButton, RightPinButton;

    void BattlePassBuyEffect();
    // The pins' rule, run every frame while the panel is active.
    void UpdatePins();
    // The step each pin's tap centres on (-1: hidden).
    std::int32_t LeftPinStep() const { return leftPinStep_; }
    std::int32_t RightPinStep() const { return rightPinStep_; }

    void Refresh(std::int32_t seasonIndex, std::int32_t seasonNumber, std::int32_t skip);
    // Centres child `step` of StepRewardContent (clamped to the children).
    void SetCenterOnItem(std::int32_t step);
    void UpdateProgressionGauge(std::int32_t skip);
    std::int32_t GetReceivableItemStep() const;
    const std::vector<engine::Ref<BattlePassRewardSlotGroup>>& Columns() const { return rewardSlotGroups_; }
    // The child that the last SetCenterOnItem centred (-1 before the first).
    std::int32_t LastCentredChild() const { return lastCentred_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override { UpdatePins(); }
    void OnCloned(const engine::CloneMap& map) override;

private:
    void RefreshPriceButtons(const PersonalSeasonInfo& info);
    void OnStartPersonalSeasonPassRes(const C2G::StartPersonalSeasonPassRes& res);
    void OnBuyPersonalPassPointRes(const C2G::BuyPersonalPassPointRes& res);
    engine::Routine DelayedCentre();
    void OnPersonalSeasonPassRewardRes(const C2G::PersonalSeasonPassRewardRes& res);
    void OnChangePersonalSeasonInfoSig(const C2G::ChangePersonalSeasonInfoSig& sig);
    std::vector<engine::Ref<BattlePassRewardSlotGroup>> rewardSlotGroups_;
    std::int32_t lastCentred_ = -1;
    std::int32_t leftPinStep_ = -1, rightPinStep_ = -1;
    bool subscribed_ = false;
};
