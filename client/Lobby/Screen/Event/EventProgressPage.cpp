/*
 * Shows one progress event as a page with a track of step groups, and lets the player claim steps
 * in order. SetEventProgressPage copies the schedule row and step rows, then SetRefreshProgressBar
 * builds one group per step while the list is empty and otherwise only passes fresh server info to
 * the existing groups. Each group works out its own state and bar from its row and that info, and
 * a click acts on the state worked out last. OnEnable starts the countdown and the centring but
 * needs the schedule data, so fill the page before enabling it.
 */
#include "client/Lobby/Screen/Event/EventProgressPage.h"

#include <string>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Strings.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/AccountPopups.h"
#include "platform/base/Log.h"
#include "tables/Tables.h"

namespace {

using RewardState = EventPage::RewardState;

// A standing event (a year or more left) shows no end.
constexpr double kStandingEventSeconds = 31'536'000;

// Can be null, and callers treat that as zero points and no claimed step. They look the info up
// again on each run instead of keeping the pointer.
const PProgressEventInfo* InfoOf(std::int32_t eventId) {
    SessionData::EventStructure* events = EventPage::Events();
    return events != nullptr ? events->GetProgressEventInfo(eventId) : nullptr;
}

}  // namespace

// ---- EventRewardSlotGroup ----------------------------------------------------------------------

void EventRewardSlotGroup::OnCreate() {
    // The listener captures a Ref instead of a bare this and resolves it at each click, so a click
    // that finds no group does nothing.
    const engine::Ref<EventRewardSlotGroup> self(this);
    if (engine::Button* b = GetEventItemButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (EventRewardSlotGroup* g = self.Get()) g->OnClickRewardButton();
        });
}

// A widget Ref added to the class needs a line here as well, otherwise the copy keeps a Ref that
// was never remapped.
void EventRewardSlotGroup::OnCloned(const engine::CloneMap& map) {
    GetEventItemButton = map.Remap(GetEventItemButton);
    Reward = map.Remap(Reward);
    StepIndexToggle = map.Remap(StepIndexToggle);
    StepConditionText = map.Remap(StepConditionText);
    RewardProgressionBackground = map.Remap(RewardProgressionBackground);
    RewardProgression = map.Remap(RewardProgression);
}

void EventRewardSlotGroup::SetEventRewardSlotGroupData(EventProgressPage& root, const ProgressEventTableRow& row,
                                                       const PProgressEventInfo* info, bool isLast) {
    parentRoot = engine::Ref<EventProgressPage>(&root);
    currentTable = row;
    // Clearing first makes a null info erase the copy from an earlier call. The struct is copied,
    // so the group does not depend on the pointer afterwards.
    serverData.reset();
    if (info != nullptr) serverData = *info;
    isLastReward = isLast;
    if (engine::Text* t = StepConditionText.Get()) t->SetText(std::to_string(row.StepPoint));
    if (ItemReward* reward = Reward.Get()) reward->SetData(row.ItemId, row.ItemAmount);
    // Both calls read the fields assigned above, so they have to come last.
    SetRewardSlotState();
    SetProgressBar();
}

void EventRewardSlotGroup::RefreshRewardSlotGroup(const PProgressEventInfo* info) {
    serverData.reset();
    if (info != nullptr) serverData = *info;
    SetRewardSlotState();
    SetProgressBar();
}

// Later tests overwrite earlier ones, so too few points give Lock even for a claimed step. With
// steps 1, 2 and 3 at 10, 20 and 30 points, 25 points and nothing claimed, step 1 is Take, step 2
// is UnLock and step 3 is Lock. After one claim, step 1 is Complete and step 2 is Take.
void EventRewardSlotGroup::SetRewardSlotState() {
    if (!currentTable) return;
    // Without progress info the server counted nothing yet: points and claimed step read 0.
    const std::int32_t points = serverData ? serverData->ProgressCount : 0;
    const std::int32_t claimed = serverData ? serverData->RewardStep : 0;
    RewardState state = RewardState::Take;
    bool reached = true;
    if (claimed >= currentTable->Step) state = RewardState::Complete;
    // Enough points, but an earlier step is still to be claimed. The sum is done in 64 bits so
    // that the largest claimed value cannot overflow.
    if (points >= currentTable->StepPoint && std::int64_t{currentTable->Step} > std::int64_t{claimed} + 1)
        state = RewardState::UnLock;
    if (points < currentTable->StepPoint) {
        state = RewardState::Lock;
        reached = false;
    }
    GetRewardState = state;
    if (ItemReward* reward = Reward.Get()) reward->SetState(EventPage::WidgetState(state));
    if (ToggleExt* toggle = StepIndexToggle.Get()) toggle->SetIsOn(reached);
}

// The bar covers the way from this step to the next, so the last step has none. With this step at
// 10 points and the next at 20, 15 points fill it to 0.5; below 10 it is empty and from 20 on it
// is full.
void EventRewardSlotGroup::SetProgressBar() {
    engine::GameObject* background = RewardProgressionBackground.Get();
    if (isLastReward || !currentTable) {
        if (background != nullptr) background->SetActive(false);
        return;
    }
    if (background != nullptr) background->SetActive(true);
    const auto& table = Tables::ProgressEvent();
    // The next step is found by row id plus one, so the rows of one event need consecutive ids in
    // step order.
    const ProgressEventTableRow* next = table ? table->GetById(currentTable->Id + 1) : nullptr;
    engine::Image* bar = RewardProgression.Get();
    if (next == nullptr) {
        rk::Log::Warning("[EventRewardSlotGroup.SetProgressBar] no step after row {}", currentTable->Id);
        if (background != nullptr) background->SetActive(false);
        return;
    }
    const std::int32_t points = serverData ? serverData->ProgressCount : 0;
    float fill = 0;
    if (points >= next->StepPoint) {
        fill = 1;
    } else if (points >= currentTable->StepPoint) {
        const float span = static_cast<float>(next->StepPoint) - static_cast<float>(currentTable->StepPoint);
        // Equal step points give a zero span: reached means full.
        fill = span > 0 ? (static_cast<float>(points) - static_cast<float>(currentTable->StepPoint)) / span : 1.0f;
    }
    if (bar != nullptr) bar->SetFillAmount(fill);
}

void EventRewardSlotGroup::OnClickRewardButton() {
    switch (GetRewardState) {
        case RewardState::UnLock:
            AccountPopups().ShowToast(Strings::Get("TextTrophyRewardDesc"), 2, false);
            // Brings the first unclaimed step into view, which has to be claimed before this one.
            if (EventProgressPage* page = parentRoot.Get()) page->ScrollCenterOnItem();
            break;
        case RewardState::Complete: break;
        case RewardState::Take:
            // The request names the event and not the step. Without server info there is no
            // schedule id to send, so the click does nothing.
            if (serverData)
                if (SessionData::EventStructure* events = EventPage::Events())
                    events->GetProgressEventRewardItem(serverData->EventScheduleMasterId);
            break;
        case RewardState::Lock: ShowRewardPopup(); break;
    }
}

void EventRewardSlotGroup::ShowRewardPopup() { EventPage::ShowRewardPopup(Reward.Get()); }

// ---- EventProgressPage -------------------------------------------------------------------------

void EventProgressPage::OnCloned(const engine::CloneMap& map) {
    BackgroundImage = map.Remap(BackgroundImage);
    EventTitleText = map.Remap(EventTitleText);
    EventDescText = map.Remap(EventDescText);
    EventProgressDescText = map.Remap(EventProgressDescText);
    EventProgressText = map.Remap(EventProgressText);
    EventTimeText = map.Remap(EventTimeText);
    TimeTextGroup = map.Remap(TimeTextGroup);
    ScrollRectObj = map.Remap(ScrollRectObj);
    StepRewardContent = map.Remap(StepRewardContent);
}

void EventProgressPage::SetEventProgressPage(const EventScheduleTableRow& row) {
    EventScheduleData = row;
    EventScheduleId = row.Id;
    ProgressEventTableData.clear();
    if (SessionData::EventStructure* events = EventPage::Events()) {
        // Has to run before the lookup, which reads the table it loads. An event without rows
        // leaves the vector empty and gets no groups.
        events->LoadEventInfoData();
        const auto it = events->ProgressEventTableData.find(row.Id);
        if (it != events->ProgressEventTableData.end()) ProgressEventTableData = it->second;
    }
    EventPage::SetPicture(BackgroundImage.Get(), std::string(row.Background));
    if (engine::Text* t = EventTitleText.Get()) t->SetText(Strings::Get(row.Name));
    if (engine::Text* t = EventDescText.Get()) t->SetText(Strings::Get(row.Desc));
    SetRefreshProgressBar();
}

void EventProgressPage::SetRefreshProgressBar() {
    const PProgressEventInfo* info = InfoOf(EventScheduleId);
    if (engine::Text* t = EventProgressDescText.Get())
        t->SetText(EventScheduleData ? Strings::Get(EventScheduleData->Condition) : std::string());
    if (engine::Text* t = EventProgressText.Get()) t->SetText(std::to_string(info != nullptr ? info->ProgressCount : 0));
    // Existing groups keep the step rows they were built with; only their server info, state and
    // bar change.
    if (!RewardSlotGroupList.empty()) {
        for (auto& group : RewardSlotGroupList)
            if (EventRewardSlotGroup* g = group.Get()) g->RefreshRewardSlotGroup(info);
        return;
    }
    for (std::size_t i = 0; i < ProgressEventTableData.size(); ++i) {
        auto* group = InstancePool::FetchUnmanaged<EventRewardSlotGroup>(EventRewardSlotGroup::ResourcePath, StepRewardContent.Get());
        // All rows use the same prefab path, so the loop ends at the first failure. If that was
        // the first row, the list stays empty and the next call tries to build again.
        if (group == nullptr) {
            rk::Log::Error("[EventProgressPage.SetRefreshProgressBar] no step group prefab at {}", EventRewardSlotGroup::ResourcePath);
            return;
        }
        group->GetGameObject().SetActive(true);
        group->SetEventRewardSlotGroupData(*this, ProgressEventTableData[i], info, i + 1 == ProgressEventTableData.size());
        RewardSlotGroupList.emplace_back(group);
    }
}

// The claimed step serves directly as the index of the next one, which relies on steps numbered
// from 1 in list order. With 5 groups and 2 claimed, index 2 is step 3; with all 5 claimed, the
// index is held at 4.
std::int32_t EventProgressPage::CentreIndex() const {
    if (RewardSlotGroupList.empty()) return -1;
    const PProgressEventInfo* info = InfoOf(EventScheduleId);
    const std::int32_t claimed = info != nullptr ? info->RewardStep : 0;
    const auto count = static_cast<std::int32_t>(RewardSlotGroupList.size());
    if (claimed < 0) return 0;
    return claimed >= count ? count - 1 : claimed;
}

void EventProgressPage::ScrollCenterOnItem() {
    // Stopping the earlier run keeps at most one centring pending. An inactive page starts none,
    // and OnEnable calls this again.
    centring_.Stop();
    if (GetGameObject().ActiveInHierarchy()) centring_ = StartRoutine(CentreLater(), "ScrollCenterOnItem");
}

engine::Routine EventProgressPage::CentreLater() {
    co_await engine::WaitForSeconds(0.1);
    if (RewardSlotGroupList.empty()) {
        co_await engine::NextFrame{};
        co_await engine::NextFrame{};
    }
    // Read after the waits, so groups built or claims recorded in the meantime count.
    const std::int32_t index = CentreIndex();
    if (index < 0) co_return;
    EventRewardSlotGroup* group = RewardSlotGroupList[static_cast<std::size_t>(index)].Get();
    if (ScrollRectEnsureVisible* scroll = ScrollRectObj.Get(); scroll != nullptr && group != nullptr)
        scroll->CenterOnItem(group->GetGameObject().GetComponent<engine::RectTransform>());
}

void EventProgressPage::OnEnable() {
    if (!EventScheduleData) return;
    countdown_.Stop();
    const double left = EventPage::SecondsUntil(EventScheduleData->EndDate);
    // An end a year or more away hides the time group and starts no countdown.
    if (left >= kStandingEventSeconds) {
        if (engine::GameObject* go = TimeTextGroup.Get()) go->SetActive(false);
    } else if (left > 0) {
        if (engine::GameObject* go = TimeTextGroup.Get()) go->SetActive(true);
        countdown_ = StartRoutine(EventEndTimer(), "EventEndTimer");
    } else {
        ShowEnded();
    }
    ScrollCenterOnItem();
}

void EventProgressPage::OnDisable() {
    countdown_.Stop();
    centring_.Stop();
}

void EventProgressPage::ShowEnded() {
    if (engine::Text* text = EventTimeText.Get()) {
        text->SetText(Strings::Get("Event_UI_EventEnd"));
        if (const UIColorPalette* palette = UIColorPalette::instance()) text->SetColor(palette->Text_Unavailable);
    }
}

// The time left is worked out anew from the end date on each pass, so uneven waits do not add up.
// Less than one second counts as ended, and so does missing schedule data.
engine::Routine EventProgressPage::EventEndTimer() {
    for (;;) {
        const double left = EventScheduleData ? EventPage::SecondsUntil(EventScheduleData->EndDate) : 0;
        if (left < 1) {
            ShowEnded();
            co_return;
        }
        if (engine::Text* t = EventTimeText.Get()) t->SetText(EventPage::CountdownText("Event_UI_EventEndTime", left));
        co_await engine::WaitForSeconds(1);
    }
}
