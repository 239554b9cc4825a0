/*
 * Fills the attendance page and the first-payment page from an event schedule row, the reward rows
 * of that event type and the server's record of the player's progress. A setter has to run first:
 * it copies the schedule row into the page, and the enable handlers and claim buttons do nothing
 * useful until that copy exists. What a slot or button shows is derived from the record at the
 * time of the call, so new progress appears only after the page or its slots are set again. Claim
 * clicks just pass a step and an event id to the account's event model and change nothing on the
 * page themselves. The attendance page also runs a one-second countdown, which must be stopped
 * before it is started again.
 */
#include "client/Lobby/Screen/Event/EventAttendancePage.h"

#include <type_traits>

#include "client/Libraries/UIExtensions/Extensions.h"
#include "client/Lobby/LobbyPages.h"
#include "client/Lobby/LobbyViewData.h"
#include "client/OutgameCore/ScreenTransition.h"
#include "client/OutgameCore/UIController.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "client/UI/UIColorPalette.h"
#include "client/User/AccountPopups.h"
#include "platform/base/Log.h"
#include "protocol/C2G/Matchmaking.h"

namespace {

using RewardState = EventPage::RewardState;

// Loads the event tables before looking up the type, and returns null without a model or without
// rows for that type. The pointer leads into the model's own map, so callers use it at once and
// copy the rows they keep.
const std::vector<EventDataTableRow>* TypeRewards(::EventType type) {
    SessionData::EventStructure* events = EventPage::Events();
    if (events == nullptr) return nullptr;
    events->LoadEventInfoData();
    const auto it = events->EventInfoData.find(type);
    return it != events->EventInfoData.end() ? &it->second : nullptr;
}

void ShowEndedText(engine::Text* text) {
    if (text == nullptr) return;
    text->SetText(Strings::Get("Event_UI_EventEnd"));
    // The colour is optional: without a palette the text is still replaced.
    if (const UIColorPalette* palette = UIColorPalette::instance()) text->SetColor(palette->Text_Unavailable);
}

}  // namespace

// ---- EventRewardSlot ---------------------------------------------------------------------------

void EventRewardSlot::OnCreate() {
    // The listener holds a reference that is resolved at click time instead of a raw this, so a
    // click after the slot is gone does nothing.
    const engine::Ref<EventRewardSlot> self(this);
    if (engine::Button* b = GetEventItemButton.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (EventRewardSlot* s = self.Get()) s->OnClickRewardButton();
        });
}

// A clone starts with references to the widgets of the object it was copied from. Without the
// remap it would write into that object's texts and images instead of its own.
void EventRewardSlot::OnCloned(const engine::CloneMap& map) {
    GetEventItemButton = map.Remap(GetEventItemButton);
    Reward = map.Remap(Reward);
    AttendanceDayText = map.Remap(AttendanceDayText);
    EnchantItemRewardImage = map.Remap(EnchantItemRewardImage);
}

// Keeps copies of the row and the record, so a later click works on the state as it was shown.
// After a claim this has to be called again for the slot to change.
void EventRewardSlot::SetEventReward(const EventDataTableRow& row, const RakmEvent& record) {
    EventRewardData = row;
    Record = record;
    GetRewardState = SessionData::EventStructure::GetRewardGetType(record, row.Step);
    // The button stays clickable whatever the state, because each state has its own answer in
    // OnClickRewardButton.
    if (engine::Button* b = GetEventItemButton.Get()) b->SetInteractable(true);
    if (ItemReward* reward = Reward.Get()) {
        reward->SetData(row.RewardId, row.RewardAmount);
        reward->SetState(EventPage::WidgetState(GetRewardState, row.RewardUIType == 1));
    }
    if (engine::Text* t = AttendanceDayText.Get()) t->SetText(Strings::Format("UI_Time_Day", row.Step));
    if (engine::GameObject* go = EnchantItemRewardImage.Get()) go->SetActive(row.RewardUIType == 1);
}

void EventRewardSlot::OnClickRewardButton() {
    // A slot that was never filled has neither row nor record, and its clicks are ignored.
    if (!EventRewardData || !Record) return;
    switch (GetRewardState) {
        case RewardState::UnLock: AccountPopups().ShowToast(Strings::Get("TextTrophyRewardDesc"), 2, false); break;
        case RewardState::Take:
            // Only the request goes out here; GetRewardState stays at Take until SetEventReward
            // runs again.
            if (SessionData::EventStructure* events = EventPage::Events())
                events->GetEventRewardItem(EventRewardData->Step, Record->eventMasterID);
            break;
        case RewardState::Lock:
        case RewardState::Complete: ShowRewardPopup(); break;
    }
}

void EventRewardSlot::ShowRewardPopup() { EventPage::ShowRewardPopup(Reward.Get()); }

// ---- EventAttendancePage -----------------------------------------------------------------------

void EventAttendancePage::OnCloned(const engine::CloneMap& map) {
    EventBackground = map.Remap(EventBackground);
    EventTitle = map.Remap(EventTitle);
    EventDescText = map.Remap(EventDescText);
    EventTimeText = map.Remap(EventTimeText);
    EventTimeObj = map.Remap(EventTimeObj);
    RewardNameObject = map.Remap(RewardNameObject);
    GuideTarget = map.Remap(GuideTarget);
    GuideObject = map.Remap(GuideObject);
    for (auto& slot : EventRewardSlotList) slot = map.Remap(slot);
}

void EventAttendancePage::SetEventAttendancePage(const EventScheduleTableRow& row) {
    // Both fields are set before SetRefreshRewardSlot is called below, since it finds the record
    // by the id and the reward rows by the stored type.
    eventScheduleData = row;
    EventScheduleId = row.Id;
    EventPage::SetPicture(EventBackground.Get(), std::string(row.Background));
    if (engine::Text* t = EventTitle.Get()) t->SetText(Strings::Get(row.Name));
    if (engine::Text* t = EventDescText.Get()) t->SetText(Strings::Get(row.Desc));
    // The event whose first reward is the very first attendance reward names it.
    if (engine::GameObject* go = RewardNameObject.Get()) go->SetActive(row.Id == 2);
    SetRefreshRewardSlot();
}

// Reads the record anew on each call, so it can be used alone to bring the slots up to date.
// Without a record or a schedule row the slots are hidden rather than left with old content.
void EventAttendancePage::SetRefreshRewardSlot() {
    SessionData::EventStructure* events = EventPage::Events();
    const RakmEvent* record = events != nullptr ? events->GetEventHistory(EventScheduleId) : nullptr;
    if (record == nullptr || !eventScheduleData) {
        for (auto& slot : EventRewardSlotList)
            if (EventRewardSlot* s = slot.Get()) s->GetGameObject().SetActive(false);
        return;
    }
    const std::vector<EventDataTableRow>* rows = TypeRewards(eventScheduleData->EventType);
    // A missing row list counts as 0 rows, which also keeps the loop below from dereferencing the
    // null pointer. With 7 slots and 5 rows, slots 0 to 4 are filled and 5 and 6 hidden; with 9
    // rows the last two are left out.
    const std::size_t count = rows != nullptr ? rows->size() : 0;
    for (std::size_t i = 0; i < EventRewardSlotList.size(); ++i) {
        EventRewardSlot* slot = EventRewardSlotList[i].Get();
        if (slot == nullptr) continue;
        // Rows beyond the last slot are not shown; slots beyond the last row stay hidden.
        slot->GetGameObject().SetActive(i < count);
        if (i < count) slot->SetEventReward((*rows)[i], *record);
    }
}

void EventAttendancePage::OnEnable() {
    // The page can be enabled before it has been given an event; there is nothing to mark as seen
    // or count down to then.
    if (!eventScheduleData) return;
    EventPage::MarkSeen(EventScheduleId);
    // Shown again first, because an earlier enable may have hidden it through the progress check
    // further down.
    if (engine::GameObject* go = EventTimeObj.Get()) go->SetActive(true);
    // Overwriting the handle would lose hold of a routine that is still running and leave two of
    // them writing the same text.
    countdown_.Stop();
    if (EventPage::SecondsToNextMidnight() > 0)
        countdown_ = StartRoutine(EventAttendanceTimer(), "EventAttendanceTimer");
    else
        ShowEnded();
    SessionData::EventStructure* events = EventPage::Events();
    const RakmEvent* record = events != nullptr ? events->GetEventHistory(EventScheduleId) : nullptr;
    // Once the progress equals the number of slots there is no next attendance to wait for, so the
    // countdown is hidden: with 7 slots, at progress 7.
    if (record != nullptr && static_cast<std::int64_t>(EventRewardSlotList.size()) == record->eventProgress)
        if (engine::GameObject* go = EventTimeObj.Get()) go->SetActive(false);
    SetRefreshRewardSlot();
}

// Stops the ticking while the page is hidden; OnEnable starts a new countdown.
void EventAttendancePage::OnDisable() { countdown_.Stop(); }

void EventAttendancePage::ShowEnded() { ShowEndedText(EventTimeText.Get()); }

engine::Routine EventAttendancePage::EventAttendanceTimer() {
    for (;;) {
        // The time left is read from the clock on each pass instead of being counted down, so late
        // wake-ups do not add up. With 2.4 seconds left the passes see about 2.4, 1.4 and 0.4, and
        // the last one writes the ended text and finishes the routine.
        const double left = EventPage::SecondsToNextMidnight();
        if (left < 1) {
            ShowEnded();
            co_return;
        }
        if (engine::Text* t = EventTimeText.Get()) t->SetText(EventPage::CountdownText("Event_UI_NextAttendTime", left));
        co_await engine::WaitForSeconds(1);
    }
}

// ---- EventFirstPaymentPage ---------------------------------------------------------------------

void EventFirstPaymentPage::OnCreate() {
    const engine::Ref<EventFirstPaymentPage> self(this);
    if (engine::Button* b = ReceiveRewardBtn.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (EventFirstPaymentPage* p = self.Get()) p->OnClickReceiveRewardButton();
        });
    if (engine::Button* b = QuickMoveShopBtn.Get())
        DravoUIExtensions::SetListener(b->onClick, [self] {
            if (EventFirstPaymentPage* p = self.Get()) p->OnClickQuickMoveShopButton();
        });
}

void EventFirstPaymentPage::OnCloned(const engine::CloneMap& map) {
    EventBackground = map.Remap(EventBackground);
    EventTitleText = map.Remap(EventTitleText);
    EventDescText = map.Remap(EventDescText);
    QuickMoveShopBtn = map.Remap(QuickMoveShopBtn);
    ReceiveRewardBtn = map.Remap(ReceiveRewardBtn);
    AlreadyReceived = map.Remap(AlreadyReceived);
}

void EventFirstPaymentPage::OnEnable() {
    // The row is missing if the page is enabled before its setter has run; the event is then not
    // marked as seen.
    if (eventScheduleData) EventPage::MarkSeen(eventScheduleData->Id);
}

void EventFirstPaymentPage::SetEventFirstPaymentPage(const EventScheduleTableRow& row) {
    eventScheduleData = row;
    EventPage::SetPicture(EventBackground.Get(), std::string(row.Background));
    if (engine::Text* t = EventTitleText.Get()) t->SetText(Strings::Get(row.Name));
    if (engine::Text* t = EventDescText.Get()) t->SetText(Strings::Get(row.Desc));
    const std::vector<EventDataTableRow>* rows = TypeRewards(row.EventType);
    // The reward and the record are cleared before they are looked up, so a page reused for
    // another event cannot keep the previous one's data. Of the type's rows just the first is
    // used.
    eventRewardData.reset();
    if (rows != nullptr && !rows->empty()) eventRewardData = rows->front();
    SessionData::EventStructure* events = EventPage::Events();
    const RakmEvent* record = events != nullptr ? events->GetEventHistory(row.Id) : nullptr;
    Record.reset();
    if (record != nullptr) Record = *record;
    // Accepts references to game objects and to components alike. The branch is chosen at compile
    // time because the two are switched through different calls; an unset reference is skipped.
    const auto show = [](auto& ref, bool on) {
        if (auto* c = ref.Get()) {
            if constexpr (std::is_same_v<std::decay_t<decltype(*c)>, engine::GameObject>)
                c->SetActive(on);
            else
                c->GetGameObject().SetActive(on);
        }
    };
    // Without a reward row there is no step to compare, so none of the three widgets is shown.
    if (!eventRewardData) {
        rk::Log::Warning("[EventFirstPaymentPage.SetEventFirstPaymentPage] no reward row for event {}", row.Id);
        show(QuickMoveShopBtn, false);
        show(ReceiveRewardBtn, false);
        show(AlreadyReceived, false);
        return;
    }
    // Without a record the server counted nothing yet: progress and claimed step read 0.
    const std::int32_t step = eventRewardData->Step;
    const std::int32_t progress = Record ? Record->eventProgress : 0;
    const std::int32_t claimed = Record ? Record->eventRewardStep : 0;
    // The conditions exclude each other, so one of the three widgets is on. For step 1: progress 0
    // and claimed 0 show the shop button, progress 1 and claimed 0 the receive button, and claimed
    // 1 the received mark whatever the progress is.
    show(QuickMoveShopBtn, step != progress && step != claimed);
    show(ReceiveRewardBtn, step == progress && step != claimed);
    show(AlreadyReceived, step == claimed);
}

void EventFirstPaymentPage::OnClickReceiveRewardButton() {
    if (!eventRewardData || !eventScheduleData) return;
    // Without a record the event id comes from the schedule row.
    if (SessionData::EventStructure* events = EventPage::Events())
        events->GetEventRewardItem(eventRewardData->Step, Record ? Record->eventMasterID : eventScheduleData->Id);
}

void EventFirstPaymentPage::OnClickQuickMoveShopButton() {
    LobbyPages::OpenScreen(LobbyScreenPaths::Shop, {}, LobbyPages::OpenMode::NewPage,
                           ScreenTransition::Fetch(ScreenTransitionType::TypeA));
    // The shop opens whether or not there is a network manager; the message only reports the new
    // location, and nothing here waits for an answer.
    if (NetworkManager* net = NetworkManager::Instance()) {
        C2G::MoveSceneLocationReq req;
        req.locationType = LocationType::Shop;
        net->SendForget(req);
    }
}
