/*
 * Turns the server's event records and the schedule table into tabs and pages, then keeps the
 * shown page, the tab dots and the current row in step. SetEventSchedule gathers candidate rows,
 * drops those out of date, builds a toggle and an inactive page for each unfinished event, and
 * hands one id to SetEventTabDisplay. That method does all later switching, whether a tab was
 * turned on or a reward arrived. Rows, toggles and pages are joined by schedule id, not by index,
 * because a row can be entered and still get no tab. A rebuild starts with ClearAll, which
 * destroys what the containers refer to.
 */
#include "client/Lobby/Screen/Event/EventScreen.h"

#include <algorithm>
#include <set>

#include "client/Lobby/LobbyPages.h"
#include "client/RakmoorsCore/ObjectPool/InstancePool.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Strings.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "protocol/C2G/Matchmaking.h"
#include "protocol/records/RecordAccess.h"
#include "tables/Tables.h"

namespace {

// Null when the table is not loaded. Callers may put that null straight into the candidate list,
// since the filter in SetEventSchedule drops it.
const EventScheduleTableRow* ScheduleRow(std::int32_t id) {
    const auto& table = Tables::EventSchedule();
    return table ? table->GetById(id) : nullptr;
}

// A zero start date passes; otherwise the row runs from its start to its end, both included.
bool Runs(const EventScheduleTableRow& row, const rk::tables::DateTime& now) {
    // The end date is not looked at in this case, so a row without a start is bounded by neither
    // date.
    if (row.StartDate == rk::tables::DateTime{}) return true;
    // Both tests reject only a negative difference. With a start of 100 and an end of 200 ticks,
    // 100 and 200 pass, 99 gives -1 here and 201 gives -1 on the next test.
    if (now.UtcTicks() - row.StartDate.UtcTicks() < 0) return false;
    if (row.EndDate.UtcTicks() - now.UtcTicks() < 0) return false;
    return true;
}

}  // namespace

// ---- EventToggle -------------------------------------------------------------------------------

void EventToggle::OnCloned(const engine::CloneMap& map) {
    // The base class remaps its own references first; the four below belong to this class and
    // would otherwise still name the children of the object that was copied.
    engine::Toggle::OnCloned(map);
    EventTitleOn = map.Remap(EventTitleOn);
    EventTitleOff = map.Remap(EventTitleOff);
    EventTabImage = map.Remap(EventTabImage);
    EventTabNoticeIcon = map.Remap(EventTabNoticeIcon);
}

// The id stored here is what ties the tab to its row and its page. The title goes to both texts,
// one for the on state and one for the off state, so switching the tab needs no text change.
void EventToggle::SetView(std::int32_t id, const std::string& inTitleText, std::int32_t tabOrder, const std::string& tabSpritePath,
                          bool isNoticeOn) {
    EventId = id;
    EventTabOrder = tabOrder;
    if (engine::Text* t = EventTitleOn.Get()) t->SetText(inTitleText);
    if (engine::Text* t = EventTitleOff.Get()) t->SetText(inTitleText);
    EventPage::SetPicture(EventTabImage.Get(), tabSpritePath);
    UpdateNoticeIcon(isNoticeOn);
}

void EventToggle::UpdateNoticeIcon(bool isNoticeOn) {
    if (engine::GameObject* dot = EventTabNoticeIcon.Get()) dot->SetActive(isNoticeOn);
}

// Reads the dot's own active flag. A tab without a dot object counts as showing none.
bool EventToggle::NoticeShown() const {
    const engine::GameObject* dot = EventTabNoticeIcon.Get();
    return dot != nullptr && dot->ActiveSelf();
}

// ---- EventScreen -------------------------------------------------------------------------------

void EventScreen::OnCloned(const engine::CloneMap& map) {
    ScreenBase::OnCloned(map);
    EventToggleScrollViewPanelObj = map.Remap(EventToggleScrollViewPanelObj);
    EventMainPagePanelObj = map.Remap(EventMainPagePanelObj);
    EventToggleScrollView = map.Remap(EventToggleScrollView);
    EventToggleGroup = map.Remap(EventToggleGroup);
    EventAttendancePageGuide = map.Remap(EventAttendancePageGuide);
}

// The reward rows loaded here are read later from EventInfoData: without them SetEventSchedule
// gives the first-payment and attendance events no tab.
void EventScreen::OnCreate() {
    if (SessionData::EventStructure* events = EventPage::Events()) events->LoadEventInfoData();
}

void EventScreen::OnEnable() {
    SessionData::EventStructure* events = EventPage::Events();
    // A snapshot from before any claim on this visit. OnEventRewardRes compares it with the value
    // after a claim, and the change from true to false marks the very first attendance reward.
    isFirstAttendanceRewardAvailable = events != nullptr && events->IsVeryFirstAttendanceRewardAvailable();
    // Dropping the old link first keeps one subscription at most, so a reward reply is not handled
    // twice.
    rewardLink_.Unsubscribe();
    // The handler holds a Ref and not a bare pointer, so an event that comes after the screen is
    // gone finds null and does nothing.
    if (events != nullptr)
        rewardLink_ = events->OnEventRewardReceived.SubscribeLinked([self = engine::Ref<EventScreen>(this)] {
            if (EventScreen* s = self.Get()) s->OnEventRewardRes();
        });
}

// The reward link goes first, so no reply can reach a screen whose pages are being destroyed. The
// current row is reset here because ClearAll leaves it alone.
void EventScreen::OnDisable() {
    rewardLink_.Unsubscribe();
    currentCategoryData.reset();
    ClearAll();
}

// Undoes a build: listeners first, while their toggles still exist, then the objects, then the
// containers. It runs before each build and when the screen is disabled; a second call in a row
// finds nothing left to do.
void EventScreen::ClearAll() {
    for (auto& [toggle, token] : toggleLinks_)
        if (EventToggle* t = toggle.Get()) t->onValueChanged.Unsubscribe(token);
    toggleLinks_.clear();
    // May be null. The objects are then not destroyed here, but the references are still dropped.
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    // A shown pointer was moved out of its page into the guide's layer: it goes with the page.
    if (::EventAttendancePageGuide* guide = EventAttendancePageGuide.Get()) {
        if (engine::RectTransform* pointer = guide->GuideTransform.Get(); pointer != nullptr && eng != nullptr) eng->Destroy(&pointer->GetGameObject());
        guide->GuideTransform = {};
        guide->FirstRewardButtonTransform = {};
    }
    for (auto& toggle : eventToggles)
        if (EventToggle* t = toggle.Get()) {
            // Taken out of its group before it is destroyed, so the group does not keep a member
            // that is going away.
            t->SetGroup(nullptr);
            if (eng != nullptr) eng->Destroy(&t->GetGameObject());
        }
    for (auto& [id, page] : eventMainPages)
        if (engine::GameObject* go = page.Get(); go != nullptr && eng != nullptr) eng->Destroy(go);
    eventToggles.clear();
    eventMainPages.clear();
    eventSchedules.clear();
    eventAttendancePages.clear();
    eventProgressPages.clear();
    eventMissionPages.clear();
    eventFirstPaymentPage = {};
}

void EventScreen::OnEnter() {
    // The screen shows no common entry animation.
    if (NetworkManager* net = NetworkManager::Instance()) {
        C2G::MoveSceneLocationReq req;
        req.locationType = LocationType::Event;
        net->SendForget(req);
    }
    // Missing view data, or data of another type, gives null and turns both shortcuts off. They
    // are written on each entry, so a shortcut from an earlier visit does not carry over.
    const auto data = std::dynamic_pointer_cast<EventScreenData>(ViewData());
    inviteFriendShortCut = data != nullptr && data->inviteFriendShortCut;
    attendanceShortCut = data != nullptr && data->attendanceShortCut;
    if (engine::ScrollRect* scroll = EventToggleScrollView.Get()) scroll->SetVerticalNormalizedPosition(1);
    SetEventSchedule();
}

// Appends in entry order; the sort and the place in the panel come once SetEventSchedule has added
// every tab. On a missing prefab it logs and adds nothing.
void EventScreen::AddToggle(const EventScheduleTableRow& row, bool isNoticeOn) {
    auto* toggle = InstancePool::FetchUnmanaged<EventToggle>(EventToggle::ResourcePath, EventToggleScrollViewPanelObj.Get());
    if (toggle == nullptr) {
        rk::Log::Error("[EventScreen.SetEventSchedule] no tab prefab at {}", EventToggle::ResourcePath);
        return;
    }
    toggle->GetGameObject().SetActive(true);
    toggle->SetView(row.Id, Strings::Get(row.Name), row.Order, std::string(row.TapImage), isNoticeOn);
    if (engine::ToggleGroup* group = EventToggleGroup.Get()) toggle->SetGroup(group);
    eventToggles.emplace_back(toggle);
}

// The page starts inactive and is filed under the row's id, so SetEventTabDisplay alone decides
// which one is seen. The screen holds it until ClearAll destroys it. Callers must handle null,
// which means the prefab was not found and no entry was made.
engine::GameObject* EventScreen::AddPage(std::string_view path, const EventScheduleTableRow& row) {
    engine::GameObject* page = InstancePool::FetchUnmanaged(path, EventMainPagePanelObj.Get());
    if (page == nullptr) {
        rk::Log::Error("[EventScreen.SetEventSchedule] no page prefab at {}", path);
        return nullptr;
    }
    page->SetActive(false);
    eventMainPages[row.Id] = engine::Ref<engine::GameObject>(page);
    return page;
}

void EventScreen::SetEventSchedule() {
    ClearAll();
    SessionData::EventStructure* events = EventPage::Events();
    const auto& table = Tables::EventSchedule();
    if (events == nullptr || !table) {
        // Nothing can be built, and ClearAll has just emptied the page map, so -1 shows no page.
        SetEventTabDisplay(-1);
        return;
    }
    // Candidates: the server's records, the mission events, the progress events, the first
    // invitation row and every ownership row; each by the first schedule row of its id.
    std::vector<const EventScheduleTableRow*> candidates;
    // The order of these sources matters: it becomes the entry order, which later decides between
    // tabs of equal table order. The pointers lead into the table; the filter below copies the
    // rows it keeps.
    for (const RakmEvent& e : events->EventHistory()) candidates.push_back(ScheduleRow(e.eventMasterID));
    for (const PEventMissionMetaInfo& meta : events->EventMissionMetaInfos()) candidates.push_back(ScheduleRow(meta.EventMasterId));
    for (const PProgressEventInfo& info : events->cachedProgressEventInfos) candidates.push_back(ScheduleRow(info.EventScheduleMasterId));
    // Stops at the first row of the type, the same one firstOfType finds below, so the invitation
    // shortcut and the invitation tab mean the same event.
    for (const EventScheduleTableRow& row : table->Rows())
        if (row.EventType == ::EventType::InvitationPromotion) {
            candidates.push_back(&row);
            break;
        }
    for (const EventScheduleTableRow& row : table->Rows())
        if (row.EventType == ::EventType::NftOwnership) candidates.push_back(&row);
    // Read once, so all rows are judged against the same moment.
    const rk::tables::DateTime now = EventPage::Now();
    std::set<std::int32_t> entered;
    // The insert comes last, so only a row that exists and runs uses up its id. If the sources
    // give ids 7, 9 and 7 again, the second 7 is refused and the list holds 7, 9.
    for (const EventScheduleTableRow* row : candidates)
        if (row != nullptr && Runs(*row, now) && entered.insert(row->Id).second) eventSchedules.push_back(*row);

    // A break out of a case before AddToggle leaves the row in eventSchedules without tab or page.
    // Code that walks the rows must not expect a page for each.
    for (const EventScheduleTableRow& row : eventSchedules) {
        switch (row.EventType) {
            case ::EventType::ProgressEvent: {
                if (events->IsAllClear_ProgressEvent(row.Id)) break;
                // The false is only a starting value here and in the cases below:
                // SetEventTabDisplay at the end of the build sets every dot from Notice.
                AddToggle(row, false);
                if (engine::GameObject* go = AddPage(EventProgressPage::ResourcePath, row))
                    if (auto* page = go->GetComponent<EventProgressPage>()) {
                        // The page is filled while still inactive, so its content is in place
                        // before SetEventTabDisplay turns it on.
                        page->SetEventProgressPage(row);
                        eventProgressPages.emplace_back(page);
                    }
                break;
            }
            case ::EventType::EventMission: {
                if (events->IsReciveEventMissionFinalReward(row.Id)) break;
                AddToggle(row, false);
                if (engine::GameObject* go = AddPage(EventMissionPage::ResourcePath, row))
                    if (auto* page = go->GetComponent<EventMissionPage>()) {
                        page->SetEventMissionPage(row);
                        eventMissionPages.emplace_back(page);
                    }
                break;
            }
            case ::EventType::InvitationPromotion: {
                AddToggle(row, false);
                if (engine::GameObject* go = AddPage(EventUAPage::ResourcePath, row))
                    if (auto* page = go->GetComponent<EventUAPage>()) page->SetData(row);
                break;
            }
            case ::EventType::NftOwnership: {
                // The one-time reward is already in the account's rewarded set, so the event has
                // nothing left to offer and gets no tab.
                if (events->AlreadyRewardedNFTOwnershipEventIds.count(row.Id) > 0) {
                    rk::Log::Info("[EventType.NftOwnership] Already Rewarded:: {0}", row.Id);
                    break;
                }
                AddToggle(row, false);
                if (engine::GameObject* go = AddPage(EventNFTPage::ResourcePath, row))
                    if (auto* page = go->GetComponent<EventNFTPage>()) page->SetEventNftPage(row);
                break;
            }
            case ::EventType::FirstPay:
            case ::EventType::NewUserAttendent:
            case ::EventType::ReturnUserAttendent: {
                const auto rewards = events->EventInfoData.find(row.EventType);
                const RakmEvent* record = events->GetEventHistory(row.Id);
                // All three must hold before the lines below: back() needs at least one reward
                // row, and the step comparison needs the record.
                if (rewards == events->EventInfoData.end() || rewards->second.empty() || record == nullptr) {
                    rk::Log::Warning("[EventScreen.SetEventSchedule] event {} has no reward rows or no record; no tab", row.Id);
                    break;
                }
                // Relies on the last reward row carrying the final step. With steps 1 to 7, a
                // reward step of 7 ends the event, while 6 still gets a tab.
                if (rewards->second.back().Step == record->eventRewardStep) break;  // every reward claimed
                // Progress beyond the claimed step means a reward is waiting: claimed 2 with
                // progress 3 lights the dot, 3 with 3 does not unless the event is new.
                AddToggle(row, record->eventRewardStep < record->eventProgress || SessionData::EventStructure::IsNewEvent(row.Id));
                if (row.EventType == ::EventType::FirstPay) {
                    if (engine::GameObject* go = AddPage(EventFirstPaymentPage::ResourcePath, row))
                        if (auto* page = go->GetComponent<EventFirstPaymentPage>()) {
                            page->SetEventFirstPaymentPage(row);
                            eventFirstPaymentPage = engine::Ref<EventFirstPaymentPage>(page);
                        }
                } else if (engine::GameObject* go = AddPage(EventAttendancePage::ResourcePath, row)) {
                    if (auto* page = go->GetComponent<EventAttendancePage>()) {
                        page->SetEventAttendancePage(row);
                        eventAttendancePages.emplace_back(page);
                    }
                }
                break;
            }
            default:
                rk::Log::Warning("[EventScreen.SetEventSchedule] event {} has an unknown type {}", row.Id,
                                 static_cast<std::int32_t>(row.EventType));
                break;
        }
    }

    // Stable, so tabs of equal order keep their entry order: A with 2, B with 1 and C with 2
    // become B, A, C. A toggle that no longer exists counts as 0.
    std::stable_sort(eventToggles.begin(), eventToggles.end(), [](const auto& a, const auto& b) {
        return (a ? a->EventTabOrder : 0) < (b ? b->EventTabOrder : 0);
    });
    for (std::size_t i = 0; i < eventToggles.size(); ++i)
        if (EventToggle* t = eventToggles[i].Get()) {
            t->SetInteractable(true);
            // All tabs start off, without sending an event; SetEventTabDisplay then turns on the
            // chosen one.
            t->SetIsOnWithoutNotify(false);
            // The vector's order alone does not move the tabs on screen; the sibling index carries
            // it over to the panel.
            t->GetGameObject().SetSiblingIndex(static_cast<std::int32_t>(i));
        }

    std::int32_t shown = eventToggles.empty() || !eventToggles.front() ? -1 : eventToggles.front()->EventId;
    // Looks at the type only, not at dates or claims, so the id it returns may have no page. The
    // check against eventMainPages below covers that.
    const auto firstOfType = [&table](::EventType type) -> std::int32_t {
        for (const EventScheduleTableRow& row : table->Rows())
            if (row.EventType == type) return row.Id;
        return -1;
    };
    std::int32_t shortcut = -1;
    // The invitation wins when both shortcuts are set.
    if (inviteFriendShortCut)
        shortcut = firstOfType(::EventType::InvitationPromotion);
    else if (attendanceShortCut)
        shortcut = firstOfType(::EventType::NewUserAttendent);
    if (shortcut != -1) {
        // A shortcut to an event without a tab (out of its dates, or all claimed) shows the first tab.
        if (eventMainPages.count(shortcut) > 0)
            shown = shortcut;
        else
            rk::Log::Warning("[EventScreen.SetEventSchedule] the shortcut's event {} has no tab; showing the first", shortcut);
    }
    SetEventTabDisplay(shown);
}

// Drops the old links before subscribing again, so a toggle never holds two from this screen. Each
// handler captures its tab's id by value and acts only when the tab turns on; the off event of the
// tab being left is ignored.
void EventScreen::ListenToToggles() {
    for (auto& [toggle, token] : toggleLinks_)
        if (EventToggle* t = toggle.Get()) t->onValueChanged.Unsubscribe(token);
    toggleLinks_.clear();
    for (auto& ref : eventToggles) {
        EventToggle* toggle = ref.Get();
        if (toggle == nullptr) continue;
        const std::int32_t id = toggle->EventId;
        const rk::EventToken token = toggle->onValueChanged.Subscribe([self = engine::Ref<EventScreen>(this), id](bool on) {
            if (EventScreen* s = self.Get(); s != nullptr && on) s->SetEventTabDisplay(id);
        });
        toggleLinks_.emplace_back(ref, token);
    }
}

// Decides a tab's dot from the current event state. An id excluded by NotUseRedDot shows none,
// whatever else holds. Mission and progress events ask their own reward checks; the other types
// compare the claimed step with the progress, and even without a record can show a dot while the
// event is new.
bool EventScreen::Notice(const EventScheduleTableRow& row) const {
    SessionData::EventStructure* events = EventPage::Events();
    if (events == nullptr || SessionData::EventStructure::NotUseRedDot(row.Id)) return false;
    if (row.EventType == ::EventType::EventMission) return events->IsEventMissionRewardsAvailable(row.Id);
    if (row.EventType == ::EventType::ProgressEvent) return events->AvailableProgressEventRewards(row.Id);
    const RakmEvent* record = events->GetEventHistory(row.Id);
    return (record != nullptr && record->eventRewardStep < record->eventProgress) || SessionData::EventStructure::IsNewEvent(row.Id);
}

// Shows one event's page, hides the others and brings the tabs in line. The listeners are removed
// first and put back last, so nothing changed in between can call this method again. When a tab is
// turned on by the player it runs inside that toggle's own event, so the links dropped here
// include the one being called.
void EventScreen::SetEventTabDisplay(std::int32_t eventId) {
    for (auto& [toggle, token] : toggleLinks_)
        if (EventToggle* t = toggle.Get()) t->onValueChanged.Unsubscribe(token);
    toggleLinks_.clear();
    for (const auto& [id, page] : eventMainPages) {
        engine::GameObject* go = page.Get();
        if (go == nullptr) continue;
        if (id != eventId) {
            go->SetActive(false);
            continue;
        }
        go->SetActive(true);
        // Keeps a copy of the row, which RefreshCurrentPage uses to choose what to refresh. It
        // changes only when the id has a live page; otherwise the former row stays.
        for (const EventScheduleTableRow& row : eventSchedules)
            if (row.Id == id) currentCategoryData = row;
        // The new-player attendance: its pointer at the first day's reward.
        if (currentCategoryData && currentCategoryData->Id == id && currentCategoryData->EventType == ::EventType::NewUserAttendent)
            if (::EventAttendancePageGuide* guide = EventAttendancePageGuide.Get())
                if (auto* page = go->GetComponent<EventAttendancePage>()) {
                    // Gives an empty reference when the page has no such object, so the guide
                    // never receives a transform from a missing one.
                    auto rect = [](const engine::Ref<engine::GameObject>& o) {
                        return engine::Ref<engine::RectTransform>(o ? o->GetRectTransform() : nullptr);
                    };
                    guide->GuideTransform = rect(page->GuideObject);
                    guide->FirstRewardButtonTransform = rect(page->GuideTarget);
                    // Called after both transforms are set, so the guide works with the pointer
                    // and the target of the same page.
                    guide->Refresh();
                }
    }
    for (auto& ref : eventToggles) {
        EventToggle* toggle = ref.Get();
        if (toggle == nullptr) continue;
        // Set without notifying, as the page has already been switched above.
        if (toggle->EventId == eventId) toggle->SetIsOnWithoutNotify(true);
        // Every tab's dot follows the event's state.
        for (const EventScheduleTableRow& row : eventSchedules)
            if (row.Id == toggle->EventId) toggle->UpdateNoticeIcon(Notice(row));
    }
    ListenToToggles();
}

// Handles a granted reward. The first-attendance case is tested before the rest and returns, so no
// time goes into refreshing a page the player is leaving.
void EventScreen::OnEventRewardRes() {
    SessionData::EventStructure* events = EventPage::Events();
    if (isFirstAttendanceRewardAvailable && events != nullptr && !events->IsVeryFirstAttendanceRewardAvailable()) {
        // The very first attendance reward was just claimed: back to the lobby, its models quiet.
        LobbyPages::GotoRootWithoutSigniture();
        return;
    }
    if (!currentCategoryData) return;
    const std::int32_t id = currentCategoryData->Id;
    // First the tabs and dots, then the page's content. The set of tabs is not rebuilt, so an
    // event finished by this claim keeps its tab until the next build.
    SetEventTabDisplay(id);
    RefreshCurrentPage(id);
}

// The type comes from the current row and the id picks the page within that type, so the id must
// belong to the shown event, as it does in OnEventRewardRes. The first-payment page is held singly
// and needs no search. Types not listed are left as they are.
void EventScreen::RefreshCurrentPage(std::int32_t inEventMasterID) {
    if (!currentCategoryData) return;
    switch (currentCategoryData->EventType) {
        case ::EventType::FirstPay:
            if (EventFirstPaymentPage* page = eventFirstPaymentPage.Get()) page->SetEventFirstPaymentPage(*currentCategoryData);
            break;
        case ::EventType::NewUserAttendent:
        case ::EventType::ReturnUserAttendent:
            for (auto& ref : eventAttendancePages)
                if (EventAttendancePage* page = ref.Get(); page != nullptr && page->EventScheduleId == inEventMasterID)
                    page->SetRefreshRewardSlot();
            break;
        case ::EventType::ProgressEvent:
            for (auto& ref : eventProgressPages)
                if (EventProgressPage* page = ref.Get(); page != nullptr && page->EventScheduleId == inEventMasterID) {
                    // The bar is brought up to date before the list is centred, so the scroll
                    // works from the new state.
                    page->SetRefreshProgressBar();
                    page->ScrollCenterOnItem();
                    break;
                }
            break;
        // The page's own CurrentMissionDay is handed back to it, so a claim does not move the
        // player to another day.
        case ::EventType::EventMission:
            for (auto& ref : eventMissionPages)
                if (EventMissionPage* page = ref.Get();
                    page != nullptr && page->EventScheduleData && page->EventScheduleData->Id == inEventMasterID)
                    page->RefreshEventMissions(page->CurrentMissionDay);
            break;
        default: break;
    }
}

// Toggles that no longer exist are left out, so a position in the result need not match one in
// eventToggles.
std::vector<EventToggle*> EventScreen::Toggles() const {
    std::vector<EventToggle*> out;
    for (const auto& ref : eventToggles)
        if (EventToggle* t = ref.Get()) out.push_back(t);
    return out;
}

// Uses find, which adds no entry for an unknown id. Null also comes back for a page whose object
// has been destroyed.
engine::GameObject* EventScreen::PageOf(std::int32_t eventId) const {
    const auto it = eventMainPages.find(eventId);
    return it != eventMainPages.end() ? it->second.Get() : nullptr;
}
