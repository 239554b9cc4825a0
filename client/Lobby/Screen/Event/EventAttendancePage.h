#pragma once
// The pages of the server-counted step events: the attendance page (one reward a day, with the
// countdown to the next attendance) and the first-payment page (one reward once the server counts
// a first payment; until then a shortcut to the shop). Exactly the step after the last claimed
// one is claimable once reached; a claim is a blocking request of the account model, whose
// success notice makes the event screen refresh the page.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyWidgets.h"
#include "client/Lobby/Screen/Event/EventPageCommon.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/Routine.h"
#include "tables/EventTables.h"

// One day of an attendance page.
class EventRewardSlot final : public engine::Component {
public:
    engine::Ref<engine::Button> GetEventItemButton;
    engine::Ref<ItemReward> Reward;
    engine::Ref<engine::Text> AttendanceDayText;
    engine::Ref<engine::GameObject> EnchantItemRewardImage;

    std::optional<EventDataTableRow> EventRewardData;
    std::optional<RakmEvent> Record;
    EventPage::RewardState GetRewardState = EventPage::RewardState::Lock;

    void SetEventReward(const EventDataTableRow& row, const RakmEvent& record);
    void OnClickRewardButton();
    void ShowRewardPopup();

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;
};

class EventAttendancePage final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Event/EventAttendancePage";

    engine::Ref<engine::Image> EventBackground;
    engine::Ref<engine::Text> EventTitle, EventDescText, EventTimeText;
    engine::Ref<engine::GameObject> EventTimeObj, RewardNameObject, GuideTarget, GuideObject;
    std::vector<engine::Ref<EventRewardSlot>> EventRewardSlotList;

    std::optional<EventScheduleTableRow> eventScheduleData;
    std::int32_t EventScheduleId = 0;

    void SetEventAttendancePage(const EventScheduleTableRow& row);
    void SetRefreshRewardSlot();
    bool CountdownRunning() const { return countdown_.IsRunning(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    engine::Routine EventAttendanceTimer();
    void ShowEnded();
    engine::RoutineHandle countdown_;
};

class EventFirstPaymentPage final : public engine::Component {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Event/EventFirstPaymentPage";

    engine::Ref<engine::Image> EventBackground;
    engine::Ref<engine::Text> EventTitleText, EventDescText;
    engine::Ref<engine::Button> QuickMoveShopBtn, ReceiveRewardBtn;
    engine::Ref<engine::GameObject> AlreadyReceived;

    std::optional<EventScheduleTableRow> eventScheduleData;
    std::optional<EventDataTableRow> eventRewardData;
    std::optional<RakmEvent> Record;

    void SetEventFirstPaymentPage(const EventScheduleTableRow& row);
    void OnClickReceiveRewardButton();
    void OnClickQuickMoveShopButton();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnCloned(const engine::CloneMap& map) override;
};
