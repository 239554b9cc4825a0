#pragma once
// The two kinds of slots of the ranked game page: a weekly mission (its text, a progress gauge,
// the reward and a claim) and a step of the season's kill missions (kills asked, the reward and a
// claim). Each slot claims its own reward; the account model plays the reward popups.
#include <cstdint>
#include <string>
#include <string_view>

#include "client/Lobby/CommonGaugeBar.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/records/PayloadRecords.h"
#include "tables/RankTables.h"

class RankGameWeeklyMissionSlot final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/RankGameWeeklyMissionSlot";

    engine::Ref<engine::Text> DescriptionText, RewardText;
    engine::Ref<CommonGaugeBar> GaugeBar;
    engine::Ref<engine::Image> RewardItemImage;
    engine::Ref<engine::Button> ReceiveRewardButton;
    engine::Ref<engine::Text> DescriptionTextDisabled, RewardTextDisabled;
    engine::Ref<CommonGaugeBar> GaugeBarDisabled;
    engine::Ref<engine::Image> RewardItemImageDisabled;
    engine::Ref<engine::Button> ReceiveRewardButtonDisabled;
    engine::Ref<engine::GameObject> CompleteBG;

    // The mission shown. The slot keeps a copy and writes a successful claim through to the
    // account's record of the same mission id (the account's list may be replaced meanwhile).
    C2G::PRankGameWeekMission mission;

    // Shows the mission; false (logged, nothing drawn) without its table row or parsed condition.
    bool SetData(const C2G::PRankGameWeekMission& mission);
    bool isCompleted() const;
    // The mission text: the condition's format with its parameters, each text key translated.
    static std::string GetDescription(const RankWeeklyMissionTableRow& row);
    void OnClick_ReceiveRewardButton();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    const RankWeeklyMissionTableRow* row_ = nullptr;
};

class RankGameSeasonMissionSlot final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/RankGameSeasonMissionSlot";

    engine::Ref<engine::Image> Icon, RewardItemImage;
    engine::Ref<engine::Text> CountText, RewardText;
    engine::Ref<engine::Button> ReceiveRewardButton;
    engine::Ref<engine::Image> IconDisabled, RewardItemImageDisabled;
    engine::Ref<engine::Text> CountTextDisabled, RewardTextDisabled;
    engine::Ref<engine::Button> ReceiveRewardButtonDisabled;
    engine::Ref<engine::GameObject> CompleteBG;

    RankSeasonRewardTableRow row;  // the step shown (a copy of the table row)

    void SetData(const RankSeasonRewardTableRow& row);
    bool isCompleted() const;
    bool IsOpen() const;  // not yet claimed
    void OnClick_ReceiveRewardButton();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

// Registers both slots' prefabs.
void RegisterRankGameMissionSlots();
