#pragma once
// One mission of a list: its text, its progress gauges, the reward count and, by the mission's
// state, a claim button, a go action (selects the unit the mission asks for and returns to the
// lobby) or the completed look. A normal and a disabled look follow the matchmaking state. The
// match result screen shows slots too, with the claim action off (SetEnableRewardEvent(false)).
#include <cstdint>
#include <functional>
#include <string>

#include "client/Lobby/CommonGaugeBar.h"
#include "client/System/Managers/MatchManager.h"
#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "protocol/records/AccountRecords.h"

struct MissionTableRow;

class MissionSlot final : public engine::Component {
public:
    static constexpr const char* ResourcePath = "Prefabs/UI/MissionSlot";

    engine::Ref<engine::GameObject> Content_Normal, Content_Disabled;
    engine::Ref<engine::Button> ReceiveRewardButton, DisabledButton;
    engine::Ref<engine::GameObject> RewardCompleteImage;  // optional
    engine::Ref<engine::Image> PilotIcon, RobotIcon, PilotIconDisabled, RobotIconDisabled, Background, LockIcon;
    engine::Ref<engine::Text> DescriptionText, AddValueText, DescriptionTextDisabled;
    engine::Ref<CommonGaugeBar> GaugeBar, GaugeBarDisabled;
    engine::Ref<engine::GameObject> PremiumLock, NoticeCheck, NoticeNew;

    // Run after a successful claim: the season pass screen installs its redraw (the counting
    // mark and the missions tab).
    static std::function<void()>& OnMissionClaimed();

    void SetData(const MissionInfo& mission);
    void SetEnableRewardEvent(bool enable);
    void UpdateByMatchState(MatchManager::StateType state);
    // The mission text of a row: its condition's description; "" without a condition.
    static std::string GetDescriptionFromMissionRow(const MissionTableRow& row);

    const MissionInfo& Mission() const { return mission_; }
    std::int32_t MissionMasterID() const { return mission_.missionMasterID; }
    bool RewardEventEnabled() const { return rewardEvent_; }
    bool HasCondition() const { return hasCondition_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void OnClickReceive();
    void Claim();
    void Go();
    MissionInfo mission_;
    bool hasCondition_ = false;
    bool rewardEvent_ = false;
    bool rewardEventSet_ = false;  // SetEnableRewardEvent was called before the slot was created
    std::int32_t unitId_ = -1;
    rk::EventToken matchToken_{};
    bool subscribed_ = false;
};

// The slot's prefab at MissionSlot::ResourcePath.
void RegisterMissionSlot();
