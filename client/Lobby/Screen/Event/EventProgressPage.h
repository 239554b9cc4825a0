#pragma once
// The progress event page: the points the server counted, a horizontal track of step groups
// (one reward each, reached at a fixed point total) with a bar to the next step, and the time
// left until the event ends. The server picks the step a claim takes.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/Screen/Event/EventPageCommon.h"
#include "client/UI/DravoUIExpansion/ScrollRectEnsureVisible.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "protocol/records/EventRecords.h"
#include "tables/EventTables.h"

class EventProgressPage;

class EventRewardSlotGroup final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Event/EventRewardSlotGroup";

    engine::Ref<engine::Button> GetEventItemButton;
    engine::Ref<ItemReward> Reward;
    engine::Ref<ToggleExt> StepIndexToggle;
    engine::Ref<engine::Text> StepConditionText;
    engine::Ref<engine::GameObject> RewardProgressionBackground;
    engine::Ref<engine::Image> RewardProgression;

    engine::Ref<EventProgressPage> parentRoot;
    std::optional<ProgressEventTableRow> currentTable;
    std::optional<PProgressEventInfo> serverData;
    bool isLastReward = false;
    EventPage::RewardState GetRewardState = EventPage::RewardState::Lock;

    void SetEventRewardSlotGroupData(EventProgressPage& root, const ProgressEventTableRow& row,
                                     const PProgressEventInfo* info, bool isLast);
    void RefreshRewardSlotGroup(const PProgressEventInfo* info);
    void SetRewardSlotState();
    void SetProgressBar();
    void OnClickRewardButton();
    void ShowRewardPopup();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class EventProgressPage final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Event/EventProgressPage";

    engine::Ref<engine::Image> BackgroundImage;
    engine::Ref<engine::Text> EventTitleText, EventDescText, EventProgressDescText, EventProgressText, EventTimeText;
    engine::Ref<engine::GameObject> TimeTextGroup;
    engine::Ref<ScrollRectEnsureVisible> ScrollRectObj;
    engine::Ref<engine::GameObject> StepRewardContent;

    std::vector<engine::Ref<EventRewardSlotGroup>> RewardSlotGroupList;
    std::optional<EventScheduleTableRow> EventScheduleData;
    std::vector<ProgressEventTableRow> ProgressEventTableData;
    std::int32_t EventScheduleId = 0;

    void SetEventProgressPage(const EventScheduleTableRow& row);
    void SetRefreshProgressBar();
    // Starts the centring step (after 0.1 s, on the first unclaimed step or the last).
    void ScrollCenterOnItem();
    // The index the centring step centres on now (-1 without groups).
    std::int32_t CentreIndex() const;
    bool CountdownRunning() const { return countdown_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine EventEndTimer();
    engine::Routine CentreLater();
    void ShowEnded();
    engine::RoutineHandle countdown_;
    engine::RoutineHandle centring_;
};
