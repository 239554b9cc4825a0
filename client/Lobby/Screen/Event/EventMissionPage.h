#pragma once
// The event missions page: one day of missions after another, a mission slot per mission of the
// chosen day (in an active and a completed look), the completion gauge over all the event's
// missions and the final reward. A mission counts as claimed when its bit of the event's reward
// set is set (the bit index taken modulo 64, the same reading the day notices and the account
// model use).
#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "client/Lobby/CommonGaugeBar.h"
#include "client/Lobby/Screen/Event/EventPageCommon.h"
#include "client/UI/DravoUIExpansion/Toggles.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScrollView.h"
#include "tables/EventTables.h"

class EventMissionDayToggle final : public ToggleExt {
public:
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::GameObject> LockObj, NoticeObj, CheckObj;
    std::int32_t Day = 0;

    void SetData(std::int32_t day, std::int32_t openStep);
    void ChangeNotice(bool isReddot, bool isCheck);

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class EventMissionSlot final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/EventMissionSlot";
    // One look of the slot (the active one, or the completed one).
    struct Look {
        engine::Ref<engine::Text> MissionDesc, GradeText, RewardText;
        engine::Ref<CommonGaugeBar> GaugeBar;
        engine::Ref<engine::Image> Thumbnail, EmoticonImage, ItemImage, GradeFrameImage;
        engine::Ref<engine::GameObject> EmoticonObj;
    };

    engine::Ref<engine::Button> ReceiveRewardButton, ReceiveRewardDisableButton;
    engine::Ref<engine::GameObject> CompleteBG;
    Look Active, Disabled;

    EventPage::RewardState GetRewardState = EventPage::RewardState::UnLock;
    std::int32_t eventMissionMasterId = 0;

    void SetData(const EventMissionTableRow& row);
    void SetEventMissionCondition(const EventMissionTableRow& row);
    void OnClickReceiveRewardButton();

    // Whether a mission of that bit is claimed in the reward set (bit index modulo 64).
    static bool IsClaimed(std::int64_t rewardBit, std::int32_t bitIndex);

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class EventMissionPage final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Event/EventMissionPage";

    engine::Ref<engine::Image> EventBackground;
    engine::Ref<engine::Text> EventTitleText, EventTimeText;
    engine::Ref<engine::GameObject> EventTimerObj, EventMissionSlotParent, FinalRewardCompleteObj;
    engine::Ref<CommonGaugeBar> CompleteGauge, CompleteGaugeDisable;
    engine::Ref<engine::Button> FinalRewardButton, FinalRewardButtonDisable;
    engine::Ref<engine::ScrollRect> ScrollRect;
    engine::Ref<RadioButtonGroup> RadioGroup;
    std::vector<engine::Ref<EventMissionDayToggle>> DayToggles;

    std::optional<EventScheduleTableRow> EventScheduleData;
    std::int32_t CurrentMissionDay = 0;
    std::map<std::int32_t, std::vector<EventMissionTableRow>> EventMissionTableDayGroup;
    std::vector<engine::Ref<EventMissionSlot>> EventMissionSlotList;
    std::int32_t recievedRewardCount = 0;
    std::int32_t totalMissionCount = 0;
    std::int32_t prevMissionSlotCount = 0;
    std::int32_t openStep = 0;

    void SetEventMissionPage(const EventScheduleTableRow& row);
    void RefreshEventMissions(std::int32_t day);
    void RefreshNotice();
    void OnClickFinalRewardButton();
    bool CountdownRunning() const { return countdown_.IsRunning(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine EventMissionTimer();
    void ShowEnded();
    engine::RoutineHandle countdown_;
    std::vector<rk::EventToken> toggleLinks_;
};
