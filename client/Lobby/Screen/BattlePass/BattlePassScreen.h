#pragma once
// The season pass page: the season's name and the reward track of the current (or, when the
// previous season is selected, the previous) progression. Reports its place on entering.
#include <memory>
#include <string_view>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/Screen/BattlePass/BattlePassMissionPanel.h"
#include "client/Lobby/Screen/BattlePass/BattlePassRewardPanel.h"
#include "client/OutgameCore/UIController.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"

class BattlePassScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::BattlePass;
    struct Data : ScreenBase::Data {
        bool IsPreviousSeasonSelected = false;
    };

    engine::Ref<BattlePassRewardPanel> RewardPanel;
    engine::Ref<BattlePassMissionPanel> MissionPanel;
    engine::Ref<engine::Button> RewardTabButton, MissionTabButton;
    engine::Ref<engine::Text> SeasonNameText, PassPointText;
    engine::Ref<engine::Button> BackButton;

    bool IsPreviousSeasonSelected() const;
    void OnEnter() override;
    void Refresh();
    // Shows the reward track (false) or the missions tab (true).
    void ShowMissions(bool missions);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// The page's prefabs (page, column) and its registration with the page controller.
void RegisterBattlePassScreen();
