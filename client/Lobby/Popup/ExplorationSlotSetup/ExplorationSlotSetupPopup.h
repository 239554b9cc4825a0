#pragma once
// The crew set-up of a ready exploration slot. The candidates are the owned pilots (collectible
// pilots included), level first; a pilot already out on another exploration cannot join. The
// chances and the duration are estimates: the server decides. Main thread only.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/System/Popup/PopupBase.h"
#include "client/User/UnitData.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/UIEffects.h"
#include "protocol/records/PayloadRecords.h"

class ItemReward;
class ExplorationSlotSetupPopupUnitElement;
class ExplorationSelectedPilotSlot;
struct PilotTableRow;
struct ExplorationTableRow;

class ExplorationSlotSetupPopup final : public PopupBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Popup/ExplorationSlotSetupPopup";
    static constexpr std::size_t MaxSlotCount = 8;

    struct SlotFullInfo {
        const PilotTableRow* Row = nullptr;
        std::optional<::PilotData> PilotData;
        std::optional<C2G::PNftPilotInfo> NftInfo;
        std::int32_t SuccessRateBonusValue = 0, GreatRateBonusValue = 0, ExploreTimeBonusValue = 0;
        std::string NftKey() const;
    };
    struct Estimate {
        std::int32_t successChance = 0, greatChance = 0;
        float seconds = 0;
    };

    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Text> Name, EstimatedTime, SuccessRate, LevelRequired;
    engine::Ref<engine::GameObject> SlotLayout, FirstRow, SecondRow, UnitListGroup;
    engine::Ref<engine::Button> StartExplorationButton;
    engine::Ref<engine::UIEffect> StartButtonGrey;

    void Setup(const C2G::PExplorationSlot& slotData);
    void UpdateDynamicValues(const C2G::PExplorationSlot& slotData);

    // The estimate of a crew: level sum L, bonus sums S, G (points) and T (percent), in single
    // precision as the server computes it.
    static Estimate EstimateCrew(const ExplorationTableRow& row, std::int32_t levelSum, std::int32_t successBonus,
                                 std::int32_t greatBonus, std::int32_t timeBonus);
    // The ascension bonuses of a collectible pilot of `row` at `ascensionLevel`.
    static void AddAscensionBonuses(SlotFullInfo& info, std::int32_t ascensionGroup, std::int32_t ascensionLevel);

    void OnClickCandidate(std::size_t listIndex);
    void OnClickStart();

    // State shown (tests).
    const std::vector<SlotFullInfo>& Candidates() const { return slotFullInfoList; }
    const std::vector<engine::Ref<ExplorationSlotSetupPopupUnitElement>>& Elements() const { return unitListElements; }
    const std::vector<engine::Ref<ExplorationSelectedPilotSlot>>& Places() const { return selectedPilotSlots; }
    std::int32_t Required() const { return required_; }

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    void CollectRewards();
    C2G::PExplorationSlot slotData_;
    std::int32_t required_ = 0;
    std::vector<SlotFullInfo> slotFullInfoList;
    std::vector<engine::Ref<ExplorationSelectedPilotSlot>> selectedPilotSlots;
    std::vector<engine::Ref<ExplorationSlotSetupPopupUnitElement>> unitListElements;
    std::vector<engine::Ref<::ItemReward>> rewardElements;
};

// The marks shared by a candidate cell and a crew place.
struct ExplorationPilotMarks {
    engine::Ref<engine::Image> Thumbnail;
    engine::Ref<engine::Text> LevelText, AscensionLevelText;
    engine::Ref<engine::GameObject> AscensionLevelGroup, BuffTime, BuffSuccess, BuffGreat;
    void Show(const ExplorationSlotSetupPopup::SlotFullInfo& info) const;
    void Remap(const engine::CloneMap& map);
};

class ExplorationSlotSetupPopupUnitElement final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/ExplorationSlotSetupPopupUnitElement";

    engine::Ref<engine::Button> Button;
    ExplorationPilotMarks Marks;
    engine::Ref<engine::GameObject> AlreadyDeployed, Selected;
    std::int32_t ListIndex = -1;

    void Setup(const ExplorationSlotSetupPopup::SlotFullInfo& slotFullInfo, std::int32_t index);
    bool IsSelected() const { return isSelected; }
    void SetIsSelected(bool value);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    bool isSelected = false;
};

class ExplorationSelectedPilotSlot final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/ExplorationSelectedPilotSlot";

    engine::Ref<engine::GameObject> VisibleOnlyWhenActiveGroup;
    ExplorationPilotMarks Marks;
    bool IsSelected = false;
    std::int32_t ListIndex = -1;

    // Without a record the place is empty (index -1 expected).
    void Setup(const ExplorationSlotSetupPopup::SlotFullInfo* slotFullInfo, std::int32_t index, bool isSelected);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

// Registers the popup, its list cell and its crew place.
void RegisterExplorationSlotSetupPopup();
