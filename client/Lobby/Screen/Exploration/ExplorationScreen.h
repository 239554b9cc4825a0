#pragma once
// The exploration page: four dispatch slots, slot i showing the account's i-th exploration slot.
// A position the server sent nothing for is locked (with the pilot count that unlocks it); a
// mission needing more pilots than the account has is locked too. A ready slot opens the crew
// set-up, a dispatched one counts down every frame and, once over, opens the result. Every slot
// synchronisation rebuilds the four slots while the page is shown. Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "client/OutgameCore/UIController.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/core/Timestamp.h"

class ItemReward;

class ExplorationSlot final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/ExplorationSlot";

    engine::Ref<engine::Button> SlotButton;
    engine::Ref<engine::Text> Name, LockDescriptionText, EstimatedTime, RemainingTime, RequiredRakmoorCount;
    engine::Ref<engine::GameObject> LockObject, CompleteObject, EstimatedTimeGroup, RemainingTimeGroup, VisibleWhenActiveOnlyGroup,
        AssignedRakmoorsParent, FirstRow, SecondRow;
    engine::Ref<engine::Image> Frame, CountFrame, RemainingTimeGauge, Background;
    std::shared_ptr<engine::Sprite> FrameReady, FrameInProcess, FrameComplete, CountReady, CountInProcess, CountComplete;
    std::array<engine::Ref<engine::Text>, 3> rewardTexts;

    void Setup(std::int32_t slotIndex);
    void UpdateRemainingTime();

    // State shown (tests).
    float RequiredTime() const { return requiredTime; }
    const std::vector<engine::Ref<engine::Image>>& AssignedRakmoors() const { return assignedRakmoors; }
    const std::array<engine::Ref<ItemReward>, 3>& RewardElements() const { return rewardElements; }

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnUpdate() override;

private:
    void Collect();
    void OnClick();
    std::int32_t slotIndex_ = -1;
    rk::proto::Timestamp endTime;
    float requiredTime = -1;
    std::vector<engine::Ref<engine::Image>> assignedRakmoors;
    std::array<engine::Ref<ItemReward>, 3> rewardElements;
    float originalTextRectWidth = 0;
    bool collected_ = false;
};

class ExplorationScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/ExplorationScreen";
    static constexpr std::int32_t SlotCount = 4;
    struct Data : ScreenBase::Data {};

    engine::Ref<engine::GameObject> Content;

    void OnEnter() override;
    void OnExit() override;
    void Setup();
    const std::vector<engine::Ref<ExplorationSlot>>& Slots() const { return explorationSlots; }

protected:
    void OnCloned(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    std::vector<engine::Ref<ExplorationSlot>> explorationSlots;
    rk::Event<>::Link syncLink_;
};

// Registers the page's and the slot's prefabs and the page at its path.
void RegisterExplorationScreen();
