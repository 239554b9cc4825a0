#pragma once
// The trophy road's reward cell: one per step of the shown road. It draws its piece of the
// progress line (from the midpoint towards the previous threshold to the midpoint towards the
// next), the step's threshold, the league icon (a pilot's road) or the trophy circle (the
// account's road), the reward with its claim state, and claims the step when tapped. The road
// screen installs the hooks the cell calls back (centring, pins, refresh, the unit list).
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "client/Lobby/LobbyWidgets.h"
#include "client/UI/QelvoScroll/QelvoScroll.h"
#include "client/User/UnitData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "protocol/C2G/TrophyPass.h"
#include "tables/TrophyTables.h"

// One item of a road: all its rows, this step's row and index, and the pilot whose entry the
// road shows (-1 for the account's road or a pilot without an entry).
struct TrophyScrollItemData : QelvoScrollItemData {
    std::vector<const TrophyLeagueTableRow*> leagueDatas;
    const TrophyLeagueTableRow* leagueData = nullptr;
    std::int32_t unitDataId = -1;
    std::int32_t stepIndex = 0;
};

class TrophyReward;

// What the cell asks of the road screen; each hook may be empty (nothing happens then).
struct TrophyRoadHooks {
    std::function<void(std::int32_t step)> SetCenterOnItem;
    std::function<void()> SetPinButtonDatas;
    std::function<void()> Refresh;
    std::function<void(TrophyReward& cell)> UpdatedTrophyReward;
    std::function<void()> SetUnitTrophyList;
};
void SetTrophyRoadHooks(TrophyRoadHooks hooks);
const TrophyRoadHooks& GetTrophyRoadHooks();

// The step numbers whose claim on the account's road sends the "trophy_{n}" event.
inline const std::set<std::int32_t> TrophyMilestones{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 36, 46, 56, 76};
// The beginner funnel step of a claim on the account's road (0: none).
std::int32_t TrophyFunnelStep(std::int32_t progress);
// The fills of the two halves of a cell's line for `trophies` on a road with the given
// neighbours' thresholds (null: no such neighbour); each in 0..1, never NaN.
struct TrophyLineFill {
    float left = 0, right = 0;
};
TrophyLineFill TrophyLine(const TrophyLeagueTableRow* prev, const TrophyLeagueTableRow& row, const TrophyLeagueTableRow* next,
                          std::int32_t trophies);
// The claim state of step i at threshold T with `claimed` steps claimed, reached or not.
ItemReward::ClaimableState TrophyClaimState(std::int32_t i, std::int32_t claimed, bool reached);

class TrophyReward final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/TrophyReward";
    engine::Ref<ItemReward> Reward;
    engine::Ref<engine::GameObject> CircleImageBG;
    engine::Ref<engine::Image> CircleImage, TrophyleagueIcon;
    engine::Ref<engine::Text> TrophyText;
    engine::Ref<engine::Button> RewardButton;
    engine::Ref<engine::GameObject> GaugeLeftBG, GaugeRightBG;
    engine::Ref<engine::Image> GaugeLeft, GaugeRight;
    engine::Ref<QelvoScrollRectCellExt> cell;
    std::int32_t StepIndex = 0;
    std::int32_t ItemId = -1;
    std::int32_t leagueDataTrophy = 0;
    std::int32_t unitId = 0;
    std::int32_t unitDataId = -1;  // the pilot whose entry the road shows; -1: none

    void UpdateContent(QelvoScrollItemData* item);
    void OnClick_RewardButton();
    ItemReward::ClaimableState State() const;
    // The road's trophies and claimed steps as this cell reads them.
    std::int32_t Trophies() const;
    std::int32_t ClaimedSteps() const;

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    const PilotData* PilotEntry() const;
    void GetRewardResponse(MsgErrorCode code, std::int32_t progress, bool playerTrack);
    void PlayClickSound();
    engine::Routine ReenableLater();
    void SetInteractable(bool on);
};

// Registers the cell's prefab (once).
void RegisterTrophyReward();
