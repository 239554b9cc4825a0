/*
 * Shows the pass missions of several days, one list per day, and switches between them with day
 * toggles. Enabling the panel reads the account's pass group from the session, creates or refills
 * a list for each day that has missions, sets the day marks and then shows today. A list works on
 * its own copy of the missions, so when it is hidden it writes the seen marks back to the session
 * before it tells the server. Refreshing has to come before choosing a tab, because a tab can only
 * show lists that already exist.
 */
#include "client/Lobby/Screen/BattlePass/BattlePassMissionPanel.h"

#include <algorithm>

#include "client/System/Managers/NetworkManager.h"
#include "client/User/MissionStructure.h"
#include "client/User/SessionData.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScrollView.h"
#include "protocol/C2G/Mission.h"
#include "tables/MissionTables.h"
#include "tables/Tables.h"

namespace {
// An empty reference is skipped, so a prefab may leave a mark out.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
// Gives null while there is no session or no mission data; callers treat that as nothing to show
// or mark.
SessionData::MissionStructure::MissionGroup* PassGroup() {
    SessionData* session = SessionData::Instance();
    return session != nullptr && session->Mission ? session->Mission->GetGroup(MissionType::RakmoorPass) : nullptr;
}
// A mission without a table row gets 0 and so sorts ahead of every mission with a positive slot.
std::int32_t SlotOrder(const MissionInfo& m) {
    const auto& missions = Tables::Mission();
    const MissionTableRow* row = missions ? (*missions)[m.missionMasterID] : nullptr;
    return row != nullptr ? row->Mission_Slot : 0;
}
}  // namespace

// ---- MissionDayButton --------------------------------------------------------------------------

void MissionDayButton::SetEnableCheckMark(bool enable) { Show(CheckMark, enable); }
void MissionDayButton::SetEnableAlarmNew(bool enable) { Show(AlarmNew, enable); }
void MissionDayButton::SetEnableAlarmDot(bool enable) { Show(AlarmDot, enable); }
void MissionDayButton::OnCloned(const engine::CloneMap& map) {
    // Passing each reference through the clone map makes the copy switch its own marks and not
    // those of the object it was cloned from.
    Toggle = map.Remap(Toggle);
    CheckMark = map.Remap(CheckMark);
    AlarmNew = map.Remap(AlarmNew);
    AlarmDot = map.Remap(AlarmDot);
}

// ---- MissionGroupPanel -------------------------------------------------------------------------

std::vector<MissionSlot*> MissionGroupPanel::Slots() const {
    std::vector<MissionSlot*> slots;
    if (engine::GameObject* content = Content.Get())
        for (engine::GameObject* child : content->Children())
            if (auto* slot = child->GetComponent<MissionSlot>()) slots.push_back(slot);
    return slots;
}

void MissionGroupPanel::UpdateMissionGroup(const std::vector<MissionInfo>& missions) {
    // The copy is stored before the check for a content object, so OnDisable can report these
    // missions even if no slot was drawn.
    MissionInfos = missions;
    std::vector<MissionInfo> order = missions;
    // The sort is stable, so missions with the same slot number keep the order of the incoming
    // list and do not swap places between redraws.
    std::stable_sort(order.begin(), order.end(), [](const MissionInfo& a, const MissionInfo& b) { return SlotOrder(a) < SlotOrder(b); });
    engine::GameObject* content = Content.Get();
    if (content == nullptr) return;
    std::vector<MissionSlot*> slots = Slots();
    engine::GameObject* prefab = GetEngine().GetResources().LoadPrefab(MissionSlot::ResourcePath);
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Existing slots are refilled before new ones are made: with 3 slots and 5 missions, the
        // first three are reused and two are instantiated.
        if (i < slots.size()) {
            slots[i]->GetGameObject().SetActive(true);
            slots[i]->SetData(order[i]);
        } else if (prefab != nullptr) {
            auto* slot = GetEngine().Instantiate(*prefab, content).GetComponent<MissionSlot>();
            if (slot != nullptr) slot->SetData(order[i]);
        }
    }
    // Removes surplus slots from the back. With 5 slots and 3 missions it destroys indexes 4 and 3
    // and stops; with fewer slots than missions the condition fails at once. The slot list was
    // taken before any were added, so new slots are not touched.
    for (std::size_t i = slots.size(); i-- > order.size();) GetEngine().Destroy(&slots[i]->GetGameObject());
}

// An empty list counts as completed, so the caller has to rule out empty days first.
bool MissionGroupPanel::IsCompletedAll(const std::vector<MissionInfo>& missionGroup) {
    return std::all_of(missionGroup.begin(), missionGroup.end(), [](const MissionInfo& m) { return m.state == MissionState::Complete; });
}

void MissionGroupPanel::OnDisable() {
    std::vector<std::int64_t> seen;
    // The flag is set while collecting, so hiding the same list again finds nothing new and sends
    // nothing.
    for (MissionInfo& m : MissionInfos)
        if (!m.isShow) {
            m.isShow = true;
            seen.push_back(m.missionID);
        }
    if (seen.empty()) return;
    // The account's lists keep the mark too, so a redraw does not report them again.
    if (auto* group = PassGroup())
        for (auto& [day, list] : group->FromDaysAgo)
            for (MissionInfo& m : list)
                if (std::find(seen.begin(), seen.end(), m.missionID) != seen.end()) m.isShow = true;
    // The local marks stay even when there is no network manager; only the message is left out.
    if (NetworkManager* net = NetworkManager::Instance()) {
        C2G::ChangeMissionNoticeStateReq req;
        req.missionID = seen;
        net->SendForget(req);
    }
}

// ---- BattlePassMissionPanel --------------------------------------------------------------------

void BattlePassMissionPanel::OnCreate() {
    for (const auto& ref : DayButtons)
        if (MissionDayButton* day = ref.Get())
            if (engine::Toggle* toggle = day->Toggle.Get()) {
                // The handler holds a reference it checks on each call and not a raw pointer, so a
                // toggle that outlives the panel does no harm. Changes to off are ignored, since
                // the toggle that turns on already picks the list.
                const engine::Ref<BattlePassMissionPanel> self(this);
                const std::int32_t d = day->DayBefore;
                toggle->onValueChanged.Subscribe([self, d](bool on) {
                    if (BattlePassMissionPanel* panel = self.Get(); panel != nullptr && on) panel->OnClickTab(d);
                });
            }
}

void BattlePassMissionPanel::OnEnable() {
    Refresh();
    for (const auto& ref : DayButtons)
        if (MissionDayButton* day = ref.Get(); day != nullptr && day->Toggle)
            day->Toggle->SetIsOnWithoutNotify(day->DayBefore == 0);
    OnClickTab(0);
}

void BattlePassMissionPanel::Refresh() {
    auto* group = PassGroup();
    UpdateMissionListView(group != nullptr ? &group->FromDaysAgo : nullptr);
}

// Also gives null when the stored reference no longer points to a live list, in which case the
// next update creates a new one.
MissionGroupPanel* BattlePassMissionPanel::GroupOf(std::int32_t day) const {
    const auto it = missionGroupPanels_.find(day);
    return it == missionGroupPanels_.end() ? nullptr : it->second.Get();
}

void BattlePassMissionPanel::UpdateMissionListView(const std::map<std::int32_t, std::vector<MissionInfo>>* missionsFromDaysAgo) {
    if (missionsFromDaysAgo == nullptr) return;
    for (const auto& ref : DayButtons) {
        MissionDayButton* day = ref.Get();
        if (day == nullptr) continue;
        const std::int32_t d = day->DayBefore;
        const auto it = missionsFromDaysAgo->find(d);
        if (engine::Toggle* toggle = day->Toggle.Get())
            toggle->SetInteractable(it != missionsFromDaysAgo->end() && !it->second.empty());
        // All marks are cleared first, because the chain below turns on at most one and would
        // leave an old one showing.
        day->SetEnableCheckMark(false);
        day->SetEnableAlarmDot(false);
        day->SetEnableAlarmNew(false);
        if (it == missionsFromDaysAgo->end() || it->second.empty()) continue;
        // A day's list is created the first time that day has missions and is kept under its day
        // number for later updates.
        MissionGroupPanel* panel = GroupOf(d);
        if (panel == nullptr && Content) {
            if (engine::GameObject* prefab = GetEngine().GetResources().LoadPrefab("Prefabs/UI/MissionGroupPanel")) {
                panel = GetEngine().Instantiate(*prefab, Content.Get()).GetComponent<MissionGroupPanel>();
                if (panel != nullptr) missionGroupPanels_[d] = engine::Ref<MissionGroupPanel>(panel);
            }
        }
        if (panel != nullptr) panel->UpdateMissionGroup(it->second);
        const auto& list = it->second;
        // The order sets the priority: a day with one reward waiting and one unseen mission shows
        // only the dot.
        if (MissionGroupPanel::IsCompletedAll(list))
            day->SetEnableCheckMark(true);
        else if (std::any_of(list.begin(), list.end(), [](const MissionInfo& m) { return m.state == MissionState::RewardWait; }))
            day->SetEnableAlarmDot(true);
        else if (d != 0 && std::any_of(list.begin(), list.end(), [](const MissionInfo& m) { return !m.isShow; }))
            day->SetEnableAlarmNew(true);
    }
}

// Every other list is switched off, which runs its OnDisable and reports its unseen missions. A
// day without a list leaves all of them hidden.
void BattlePassMissionPanel::OnClickTab(std::int32_t dayBefore) {
    for (const auto& [day, ref] : missionGroupPanels_)
        if (MissionGroupPanel* panel = ref.Get()) panel->GetGameObject().SetActive(day == dayBefore);
}

void BattlePassMissionPanel::OnCloned(const engine::CloneMap& map) {
    for (auto& ref : DayButtons) ref = map.Remap(ref);
    Content = map.Remap(Content);
}
