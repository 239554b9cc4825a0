#pragma once
// The event screen: a column of tabs, one per event that runs for the player, and the page of
// the chosen event beside it. Which events run comes from the server's records and the schedule
// table (dates on the server's clock); the pages are built anew on every entry and destroyed when
// the screen is left. A claimed reward refreshes the shown page, except the very first
// attendance reward, after which the screen goes back to the lobby.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/Lobby/LobbyViewData.h"
#include "client/Lobby/ScreenGuides.h"
#include "client/Lobby/Screen/Event/EventAttendancePage.h"
#include "client/Lobby/Screen/Event/EventMissionPage.h"
#include "client/Lobby/Screen/Event/EventProgressPage.h"
#include "client/Lobby/Screen/Event/EventPromotionPages.h"
#include "client/OutgameCore/UIController.h"
#include "platform/base/Event.h"
#include "platform/engine/Controls.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/ScrollView.h"
#include "tables/EventTables.h"

class EventToggle final : public engine::Toggle {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/UI/Event/EventToggle";

    engine::Ref<engine::Text> EventTitleOn, EventTitleOff;
    engine::Ref<engine::Image> EventTabImage;
    engine::Ref<engine::GameObject> EventTabNoticeIcon;
    std::int32_t EventTabOrder = 0;
    std::int32_t EventId = 0;

    void SetView(std::int32_t id, const std::string& inTitleText, std::int32_t tabOrder, const std::string& tabSpritePath,
                 bool isNoticeOn);
    void UpdateNoticeIcon(bool isNoticeOn);
    bool NoticeShown() const;

protected:
    void OnCloned(const engine::CloneMap& map) override;
};

class EventScreen final : public ScreenBase {
public:
    static constexpr std::string_view ResourcePath = LobbyScreenPaths::Event;
    using Data = EventScreenData;

    engine::Ref<engine::GameObject> EventToggleScrollViewPanelObj, EventMainPagePanelObj;
    engine::Ref<engine::ScrollRect> EventToggleScrollView;
    engine::Ref<engine::ToggleGroup> EventToggleGroup;
    engine::Ref<::EventAttendancePageGuide> EventAttendancePageGuide;

    void OnEnter() override;
    void SetEventSchedule();
    void SetEventTabDisplay(std::int32_t eventId);
    void OnEventRewardRes();
    void RefreshCurrentPage(std::int32_t inEventMasterID);

    // The toggles in their shown order, the page of an event (null without one) and the row of
    // the shown event.
    std::vector<EventToggle*> Toggles() const;
    engine::GameObject* PageOf(std::int32_t eventId) const;
    const std::optional<EventScheduleTableRow>& CurrentCategory() const { return currentCategoryData; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    void AddToggle(const EventScheduleTableRow& row, bool isNoticeOn);
    engine::GameObject* AddPage(std::string_view path, const EventScheduleTableRow& row);
    void ListenToToggles();
    void ClearAll();
    bool Notice(const EventScheduleTableRow& row) const;

    engine::Ref<EventFirstPaymentPage> eventFirstPaymentPage;
    std::vector<engine::Ref<EventAttendancePage>> eventAttendancePages;
    std::vector<engine::Ref<EventProgressPage>> eventProgressPages;
    std::vector<engine::Ref<EventMissionPage>> eventMissionPages;
    std::vector<EventScheduleTableRow> eventSchedules;  // entry order
    std::vector<engine::Ref<EventToggle>> eventToggles;  // shown order once sorted
    std::map<std::int32_t, engine::Ref<engine::GameObject>> eventMainPages;
    std::optional<EventScheduleTableRow> currentCategoryData;
    bool inviteFriendShortCut = false;
    bool attendanceShortCut = false;
    bool isFirstAttendanceRewardAvailable = false;
    std::vector<std::pair<engine::Ref<EventToggle>, rk::EventToken>> toggleLinks_;
    rk::Event<>::Link rewardLink_;
};

// Registers the screen's, the tab's and the pages' prefabs and the screen at its path.
void RegisterEventScreen();
