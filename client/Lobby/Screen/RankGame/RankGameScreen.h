#pragma once
// The ranked game page: the season's number and timer, the player's tier (picture, name, a gauge
// of the points towards the next tier), the season's best tier, the own rank, the claims of the
// season's tier and rank rewards, and two mission tabs (the weekly missions with the time to
// their weekly reset, the season's kill missions with the season's kills). Every entry and every
// season or weekly-mission push while the page is enabled rebuild it from the account model; the
// timers are computed at set-up and do not count down. The slot lists only grow.
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/Lobby/CommonGaugeBar.h"
#include "client/Lobby/Screen/RankGame/RankGameMissionSlots.h"
#include "client/OutgameCore/UIController.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "protocol/C2G/RankGame.h"

class ScrollRectEnsureVisible;

class RankGameScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Screen/RankGameScreen";
    struct Data : ScreenBase::Data {};

    engine::Ref<engine::Text> SeasonText, SeasonTimerText, TierText, RankText;
    engine::Ref<engine::Image> TierImage, TopTierImage;
    engine::Ref<engine::Button> WeeklyMissionButton, SeasonMissionButton;
    engine::Ref<engine::GameObject> WeeklyMissionDisable, SeasonMissionDisable;
    engine::Ref<engine::GameObject> WeeklyMissionTimerGroup, SeasonMissionKillCountGroup;
    engine::Ref<engine::Text> WeeklyMissionTimerText, SeasonMissionKillCountText;
    engine::Ref<engine::GameObject> WeeklyMissionScrollView, SeasonMissionScrollView;
    engine::Ref<ScrollRectEnsureVisible> SeasonMissionEnsureVisible;
    engine::Ref<engine::GameObject> WeeklyMissionSlotContent, SeasonMissionSlotContent;
    engine::Ref<engine::GameObject> TopTierTitleGroup, RankGameBestTierText;
    engine::Ref<CommonGaugeBar> TierGaugeBar;
    engine::Ref<engine::Button> RewardAlertButton;
    engine::Ref<engine::GameObject> RewardGuide, SeasonOffTitleGroup;
    engine::Ref<engine::Button> GetTierRewardButton, GetRankRewardButton;

    C2G::PRankGameSeasonInfo seasonInfo;
    const RankSeasonTableRow* seasonTableRow = nullptr;
    bool isWeeklyMissionTab = true;

    void OnEnter() override;
    void OnExit() override;

    void SetData();
    void SetUICommon(bool isSeasonOn);
    void SetSeasonOn();
    void SetSeasonOff();
    void SetGaugeBar();
    void UpdateRankRelatedInfo();
    void SetMissions();
    void SetMissionList();
    void OnClick_WeeklyMissionButton();
    void OnClick_SeasonMissionButton();

    const std::vector<engine::Ref<RankGameWeeklyMissionSlot>>& WeeklyMissionSlots() const { return weeklyMissionSlots_; }
    const std::vector<engine::Ref<RankGameSeasonMissionSlot>>& SeasonMissionSlots() const { return seasonMissionSlots_; }
    // The season slot that the last tab switch centred (-1: none).
    std::int32_t LastCentredSeasonSlot() const { return lastCentred_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    void OnChangeRankGameWeekMissionSig(const C2G::ChangeRankGameWeekMissionSig& sig);
    void OnChangeRankGameSeasonSig(const C2G::ChangeRankGameSeasonSig& sig);
    void Rebuild();
    void ClaimSeasonReward(RewardSeasonRankGameType type, engine::Ref<engine::Button> pressed);
    engine::Routine CentreSeasonList(std::int32_t index);
    std::vector<engine::Ref<RankGameWeeklyMissionSlot>> weeklyMissionSlots_;
    std::vector<engine::Ref<RankGameSeasonMissionSlot>> seasonMissionSlots_;
    rk::Event<>::Link rankLink_;
    std::int32_t lastCentred_ = -1;
    bool subscribed_ = false;
};

// Registers the page's and its slots' prefabs and the page at its path.
void RegisterRankGameScreen();
