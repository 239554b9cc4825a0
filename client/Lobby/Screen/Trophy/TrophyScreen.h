#pragma once
// The trophy road page: on the left the list of roads (the account's total road, then one per
// pilot: owned pilots by trophies descending, then the listed pilots not owned), above the
// selected road's progress header, below the road's reward cells in a horizontal list with two
// pins that jump to the nearest interesting step outside the visible cells. Claims happen in the
// cells; the page plays the reveal of a successful claim's rewards. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/ScreenGuides.h"
#include "client/Lobby/TrophyReward.h"
#include "client/OutgameCore/UIController.h"
#include "client/RakmoorsCore/SceneBehaviour.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "client/UI/QelvoScroll/QelvoScroll.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/AccountChange.h"
#include "protocol/C2G/TrophyPass.h"
#include "tables/TrophyTables.h"

// The rows of a road (unit id −1: the account's), its trophies and its claimed steps.
std::vector<const TrophyLeagueTableRow*> TrophyRoadRows(std::int32_t unitId);
std::int32_t TrophyRoadTrophies(std::int32_t unitId);
std::int32_t TrophyRoadClaimedSteps(std::int32_t unitId);
// The header's fill of a road at `current` trophies (0..1; an interval of width 0 or less gives 1
// once reached, else 0).
float TrophyRoadFill(const std::vector<const TrophyLeagueTableRow*>& rows, std::int32_t current);
// The pilots of the road list: owned ones by trophies descending (id second), then the listed
// pilots (not in development) without an owned entry, in table order.
std::vector<std::int32_t> TrophyRoadPilotOrder();

class TrophyUnitCell final : public engine::Component {
public:
    engine::Ref<engine::Image> TrophyImage, UnitThumnail, TierImage;
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<QelvoScrollRectCellExt> cell;
    engine::Ref<engine::GameObject> NoticeDot;
    std::int32_t UnitId = -1;

    void UpdateContent(QelvoScrollItemData* item);
    bool Active() const { return active_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void UpdateRewardCount();
    void SetActiveLook(bool active);
    bool active_ = true;
};

class CurrentTierProgression final : public engine::Component {
public:
    struct TierProgressBar {
        engine::Ref<engine::GameObject> Group;
        engine::Ref<engine::Text> ValueText;
        engine::Ref<engine::Image> FillImage;
    };
    engine::Ref<engine::GameObject> AllTrophyThumnail;
    engine::Ref<engine::Image> UnitThumbnail, CurrentUnitTierImage;
    TierProgressBar TotalTierProgressBar, UnitTierProgressBar;

    std::int32_t UnitId() const { return unitId_; }
    void SetUnitId(std::int32_t id) { UpdateData(id); }
    void UpdateData(std::int32_t unitId);

protected:
    void OnCloned(const engine::CloneMap& map) override;

private:
    std::int32_t unitId_ = -1;
};

class TrophyRewardPanel final : public SceneBehaviour<TrophyRewardPanel> {
public:
    // What a pin advertises: the first reached step not claimed, the last reached step, or a
    // bookmarked step (with its picture).
    enum class PinRole { Hidden, Claimable, LastUnlocked, Bookmark };
    struct Pin {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::GameObject> ClaimableNotice, UnlockedNotice;
        engine::Ref<engine::Image> RewardImage;
    };
    struct PinState {
        PinRole role = PinRole::Hidden;
        std::int32_t step = -1;
    };

    float CenterAlignmentValue = 0.4f;
    engine::Ref<QelvoScrollRectExt> ScrollView;
    engine::Ref<engine::ScrollRect> Scroller;
    Pin LeftPinButton, RightPinButton;
    engine::Ref<::TrophyScreenGuide> TrophyScreenGuide;

    void CreateSlots(std::int32_t pilotId, std::int32_t shortCutTrophy);
    void SetPinButtonDatas();
    void Refresh();
    void SetCenterOnItem(std::int32_t step);
    void UpdatedTrophyReward(TrophyReward& cell);
    std::int32_t CurrentReward() const;
    std::int32_t ShownUnitId() const { return unitId_; }
    const std::vector<const TrophyLeagueTableRow*>& Leagues() const { return leagues; }
    PinState LeftPin() const { return left_; }
    PinState RightPin() const { return right_; }
    // The reward cells alive in the view, by step.
    std::vector<TrophyReward*> VisibleCells() const;
    // The step the last jump or scroll placed at the centre alignment (-1 before the first).
    std::int32_t LastCentredStep() const { return lastCentred_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnChangePilotInfoSig(const C2G::ChangePilotInfoSig& sig);
    void JumpTo(std::int32_t step);
    void ShowPin(Pin& pin, PinState& state, const TrophyLeagueTableRow* row, PinRole role);
    std::vector<const TrophyLeagueTableRow*> leagues;
    std::int32_t unitId_ = -1;
    std::vector<const TrophyLeagueTableRow*> unlockedRewardSteps, inreceivedRewardSteps, bookmarkedRewardSteps;
    std::vector<engine::Ref<TrophyReward>> trophyRewardList;
    PinState left_, right_;
    std::int32_t lastCentred_ = -1;
};

class TrophyScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::Trophy;
    using Data = TrophyScreenData;
    struct TrophyUnitItemData : QelvoScrollItemData {
        std::int32_t UnitId = -1;
        bool IsOn = false;
    };

    engine::Ref<TrophyRewardPanel> RewardPanel;
    engine::Ref<CurrentTierProgression> TierProgression;
    engine::Ref<QelvoScrollRectExt> ScrollView;
    engine::Ref<engine::ScrollRect> Scroller;
    engine::Ref<RadioButtonGroup> radioButtonGroup;
    std::vector<std::shared_ptr<TrophyUnitItemData>> qelvoScrollItemDataList;

    void OnEnter() override;
    void OnExit() override;
    void SetUnitTrophyList();
    void OnSelectionChanged(engine::Toggle* toggle);
    void ReceivePlayerTrophyReward(const C2G::TrophyRewardPlayerRes& res);
    void ReceivePilotTrophyReward(const C2G::TrophyRewardPilotRes& res);
    // The unit cells alive in the list.
    std::vector<TrophyUnitCell*> UnitCells() const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void ClearInteraction();
    void OnSelectionChanged_PlaySelectionSound(engine::Toggle* toggle);
    rk::EventToken selectionToken_ = 0, soundToken_ = 0;
};

// Registers the page, its cells' prefabs and the reward cell's hooks.
void RegisterTrophyScreen();
