#pragma once
// The season pass page: the selected season's name, banner, remaining time and step gauge, the
// toggle between the current and the previous season, the reward track and the missions tab with
// their notice dots. Greets a new season, and when the running season ends while the page is
// open fetches the new progression once. Reports its place on entering.
#include <memory>
#include <string_view>

#include "client/Lobby/BattlePassStepProgressionGaugeBar.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/Screen/BattlePass/BattlePassMissionPanel.h"
#include "client/Lobby/Screen/BattlePass/BattlePassRewardPanel.h"
#include "client/OutgameCore/UIController.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/C2G/Profile.h"

class BattlePassScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::BattlePass;
    struct Data : ScreenBase::Data {
        bool IsPreviousSeasonSelected = false;
    };

    engine::Ref<BattlePassRewardPanel> RewardPanel;
    engine::Ref<BattlePassMissionPanel> MissionPanel;
    engine::Ref<engine::Button> RewardTabButton, MissionTabButton;
    engine::Ref<engine::Text> SeasonNameText, SeasonRemainTimeText;
    engine::Ref<BattlePassStepProgressionGaugeBar> StepProgressionGaugeBar;
    engine::Ref<engine::Image> BannerImage;
    engine::Ref<engine::GameObject> SeasonAlarmDot, RewardAlarmDot, MissionAlarmDot, MissionAlarmNew;
    engine::Ref<engine::Toggle> SeasonToggle;  // on: the previous season
    engine::Ref<engine::Button> BackButton;

    bool IsPreviousSeasonSelected() const;
    bool IsMissionsShown() const;
    bool isSeasonEnded() const { return isSeasonEnded_; }
    void OnEnter() override;
    void Refresh();
    void UpdateCountingMark();
    void ToggleSeason(bool isPrev);
    static bool CanActivePreviousSeason();
    // Shows the reward track (false) or the missions tab (true).
    void ShowMissions(bool missions);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnPersonalSeasonPassRewardRes(const C2G::PersonalSeasonPassRewardRes& res);
    void OnChangePersonalSeasonInfoSig(const C2G::ChangePersonalSeasonInfoSig& sig);
    void OnGetPersonalSeasonInfoRes(const C2G::GetPersonalSeasonInfoRes& res);
    void UpdateSeasonTimer();
    bool isSeasonEnded_ = false;
    bool subscribed_ = false;
    rk::Event<>::Link missionLink_;
};

// The page's prefabs (page, column) and its registration with the page controller.
void RegisterBattlePassScreen();
