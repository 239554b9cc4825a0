/*
 * Caches the event state the server sends and answers from it which rewards are open, claimable or
 * new. Login and reconnect replies replace the records through ApplySnapshot; later messages
 * replace or patch parts of them. Many queries join the records with table rows that
 * LoadEventInfoData copied into maps. Mission queries that read the act lists first run
 * InitializeEventMissionHistory, which adds the missions counted on the client, and the message
 * handlers then keep those counts current. Claims go out as blocking requests, and their reply
 * handlers raise OnEventRewardReceived.
 */
#include "client/User/EventStructure.h"

#include <algorithm>
#include <bit>
#include <string>
#include <unordered_map>
#include <utility>

#include "client/System/Prefs.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/TrophyStructure.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "protocol/records/RecordAccess.h"
#include "tables/Tables.h"

using rk::proto::OrDefault;

namespace {

// Entries without a value are dropped, so the result can be shorter than the list sent and its
// indices need not match; the order is kept.
template <typename T>
std::vector<T> Present(const std::optional<std::vector<std::optional<T>>>& list) {
    std::vector<T> out;
    for (const auto& e : OrDefault(list))
        if (e) out.push_back(*e);
    return out;
}

// Null when the table is not loaded, so callers test the result before reading the row.
const EventScheduleTableRow* Schedule(std::int32_t eventId) {
    const auto& table = Tables::EventSchedule();
    return table ? table->GetById(eventId) : nullptr;
}

// The result holds its own row objects, not pointers into the table. A missing table or group
// gives an empty vector, which callers cannot tell from a group without rows.
template <typename Row, typename Table>
std::vector<Row> GroupRows(const std::shared_ptr<const Table>& table, std::int32_t group) {
    std::vector<Row> rows;
    if (!table) return rows;
    if (const auto* found = table->GetByGroup(group))
        for (const Row* row : *found) rows.push_back(*row);
    return rows;
}

// Narrows a 64-bit sum by saturating at the int32 limits; a plain cast would wrap a large total to
// an unrelated, possibly negative value.
std::int32_t Clamp32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); }

// The mask keeps the shift within 0 to 63, since shifting a 64-bit value by 64 or more is
// undefined; index 65 therefore reads bit 1. The unsigned cast lets bit 63 be read like the
// others.
bool BitSet(std::int64_t bits, std::int32_t index) {
    return ((static_cast<std::uint64_t>(bits) >> (static_cast<std::uint32_t>(index) & 63u)) & 1u) != 0;
}

}  // namespace

// --- events ----------------------------------------------------------------------------------

SessionData::EventStructure::EventRewardGetType SessionData::EventStructure::GetRewardGetType(const RakmEvent& record,
                                                                                              std::int32_t step) {
    // The order of the tests decides the result. With progress 3 and reward step 1, step 4 is
    // Lock, step 1 is Complete, step 3 is UnLock because step 2 has to be claimed before it, and
    // step 2 is Take. A step beyond the progress is Lock even if the reward step has reached it.
    if (record.eventProgress < step) return EventRewardGetType::Lock;
    if (record.eventRewardStep >= step) return EventRewardGetType::Complete;
    if (std::int64_t{record.eventRewardStep} + 1 < step) return EventRewardGetType::UnLock;
    return EventRewardGetType::Take;
}

// Without an engine the answer is 0, the same as for an event never marked, so IsNewEvent then
// reports false.
std::int32_t SessionData::EventStructure::GetMark(std::int32_t eventId) {
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    if (eng == nullptr) return 0;
    return eng->Settings().GetInt(Prefs::GetNewNoticeKey(NewNoticeType::Event) + std::to_string(eventId), 0);
}

void SessionData::EventStructure::SetMark(std::int32_t eventId, std::int32_t value) {
    if (engine::Engine* eng = engine::Engine::CurrentOrNull())
        eng->Settings().SetInt(Prefs::GetNewNoticeKey(NewNoticeType::Event) + std::to_string(eventId), value);
}

// Replaces the history and stores a mark for the events in it that are not yet seen: MarkNew while
// reward steps remain, MarkSeen otherwise. An event already seen keeps its mark, so it does not
// turn new again when its record is sent once more.
void SessionData::EventStructure::SetEventHistory(std::vector<RakmEvent> events) {
    // Linear in the list: the records indexed by id once (the first of an id, as the history
    // lookup finds it), the marks read before any is written and written in one transaction.
    engine::Engine* eng = engine::Engine::CurrentOrNull();
    const std::string prefix = Prefs::GetNewNoticeKey(NewNoticeType::Event);
    std::vector<std::int32_t> collected;
    if (eng != nullptr)
        for (const RakmEvent& e : events)
            if (eng->Settings().GetInt(prefix + std::to_string(e.eventMasterID), 0) != MarkSeen) collected.push_back(e.eventMasterID);
    // byId below points at elements of eventHistory_, so it is built after this move, and events
    // must not be read from here on. Without an engine collected is empty, so the return that
    // follows also protects the use of eng at the end.
    eventHistory_ = std::move(events);
    if (collected.empty()) return;
    std::unordered_map<std::int32_t, const RakmEvent*> byId;
    byId.reserve(eventHistory_.size());
    for (const RakmEvent& e : eventHistory_) byId.emplace(e.eventMasterID, &e);
    std::vector<std::pair<std::string, std::int32_t>> marks;
    marks.reserve(collected.size());
    for (std::int32_t id : collected) {
        const auto found = byId.find(id);
        marks.emplace_back(prefix + std::to_string(id),
                           found != byId.end() && FurtherRewardsLeft(*found->second) ? MarkNew : MarkSeen);
    }
    eng->Settings().SetInts(marks);
}

// Compares the claimed step with the number of rows for the event's type: with 7 rows, a reward
// step of 6 gives true and 7 gives false. Progress plays no part, so a remaining step may still be
// locked. LoadEventInfoData fills EventInfoData for three event types only, and an event of
// another type answers false.
bool SessionData::EventStructure::FurtherRewardsLeft(const RakmEvent& record) const {
    const EventScheduleTableRow* row = Schedule(record.eventMasterID);
    if (row == nullptr) return false;
    auto it = EventInfoData.find(row->EventType);
    return it != EventInfoData.end() && record.eventRewardStep < static_cast<std::int64_t>(it->second.size());
}

// The pointer leads into eventHistory_ and does not survive the next SetEventHistory, so use it at
// once and do not store it.
const RakmEvent* SessionData::EventStructure::GetEventHistory(std::int32_t eventId) const {
    for (const RakmEvent& e : eventHistory_)
        if (e.eventMasterID == eventId) return &e;
    return nullptr;
}

bool SessionData::EventStructure::IsFurtherRewardsLeft(std::int32_t eventId) const {
    const RakmEvent* record = GetEventHistory(eventId);
    return record != nullptr && FurtherRewardsLeft(*record);
}

// True while the progress is ahead of the claimed step, for example progress 3 with reward step 2.
// Unlike FurtherRewardsLeft it needs no table.
bool SessionData::EventStructure::IsRewardsAvailable(std::int32_t eventId) const {
    const RakmEvent* record = GetEventHistory(eventId);
    return record && record->eventRewardStep < record->eventProgress;
}

bool SessionData::EventStructure::IsAnyRewardsAvailable() const {
    return std::any_of(eventHistory_.begin(), eventHistory_.end(),
                       [](const RakmEvent& e) { return e.eventRewardStep < e.eventProgress; });
}

// Looks at event id 2, the one HasNewUserReward asks for, and stays true only until its first step
// is claimed.
bool SessionData::EventStructure::IsVeryFirstAttendanceRewardAvailable() const {
    const RakmEvent* record = GetEventHistory(2);
    return record && record->eventProgress > 0 && record->eventRewardStep == 0;
}

// Two sources count: the payment and attendance events with steps not yet claimed, and a held
// event mission whose final reward is still open. Records whose schedule row is missing are passed
// over.
bool SessionData::EventStructure::IsAnyFurtherRewardsLeft() {
    InitializeEventMissionHistory();
    for (const RakmEvent& e : eventHistory_) {
        const EventScheduleTableRow* row = Schedule(e.eventMasterID);
        if (row == nullptr) continue;
        const auto type = row->EventType;
        if (type != ::EventType::FirstPay && type != ::EventType::NewUserAttendent && type != ::EventType::ReturnUserAttendent) continue;
        auto it = EventInfoData.find(type);
        if (it != EventInfoData.end() && e.eventRewardStep < static_cast<std::int64_t>(it->second.size())) return true;
    }
    for (const PEventMissionMetaInfo& meta : cachedEventMissionMetaInfos_)
        if (!meta.FinalReward) return true;
    return false;
}

// Marks 0 and 2 both mean not new, so an event has to have been marked on arrival before it can
// show as new.
bool SessionData::EventStructure::IsNewEvent(std::int32_t eventId) {
    const std::int32_t mark = GetMark(eventId);
    return mark != 0 && mark != MarkSeen;
}

// Walks the schedule table, not the held history, so a stored mark counts even when no record is
// held for that event.
bool SessionData::EventStructure::IsAnyNewEvent() {
    const auto& table = Tables::EventSchedule();
    if (!table) return false;
    for (const EventScheduleTableRow& row : table->Rows())
        if (IsNewEvent(row.Id)) return true;
    return false;
}

bool SessionData::EventStructure::NotUseRedDot(std::int32_t eventId) {
    const EventScheduleTableRow* row = Schedule(eventId);
    return row && (row->EventType == ::EventType::InvitationPromotion || row->EventType == ::EventType::NftOwnership);
}

bool SessionData::EventStructure::IsCompletedOnceReward(std::int32_t bitIndex) const { return BitSet(OnceRewardBit, bitIndex); }

const PProgressEventInfo* SessionData::EventStructure::GetProgressEventInfo(std::int32_t eventId) const {
    for (const PProgressEventInfo& p : cachedProgressEventInfos)
        if (p.EventScheduleMasterId == eventId) return &p;
    return nullptr;
}

bool SessionData::EventStructure::IsEventSchedule_TypeProgressEvent(std::int32_t eventId) {
    const EventScheduleTableRow* row = Schedule(eventId);
    return row && row->EventType == ::EventType::ProgressEvent;
}

// Needs both a held progress record and copied table rows. A row counts when its point threshold
// is reached and its step lies beyond the last claimed one: with ProgressCount 50, RewardStep 1
// and steps at 20, 40 and 60 points, step 2 makes the answer true.
bool SessionData::EventStructure::AvailableProgressEventRewards(std::int32_t eventId) const {
    const PProgressEventInfo* info = GetProgressEventInfo(eventId);
    if (info == nullptr) return false;
    auto it = ProgressEventTableData.find(eventId);
    if (it == ProgressEventTableData.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [info](const ProgressEventTableRow& row) {
        return row.StepPoint <= info->ProgressCount && row.Step > info->RewardStep;
    });
}

bool SessionData::EventStructure::AvailableProgressEventRewards_All() const {
    for (const auto& [id, rows] : ProgressEventTableData)
        if (AvailableProgressEventRewards(id)) return true;
    return false;
}

bool SessionData::EventStructure::IsAllClear_ProgressEvent(std::int32_t eventId) const {
    // Without a progress record nothing was claimed yet: the first step is the next one.
    const PProgressEventInfo* info = GetProgressEventInfo(eventId);
    const std::int64_t next = std::int64_t{info ? info->RewardStep : 0} + 1;
    // Searches the table itself, not ProgressEventTableData. With RewardStep 3, a row for step 4
    // means not all clear; an unloaded table or an event without rows counts as all clear.
    const auto& table = Tables::ProgressEvent();
    if (!table) return true;
    for (const ProgressEventTableRow& row : table->Rows())
        if (row.Group == eventId && row.Step == next) return false;
    return true;
}

// The body runs once: the three assignments leave EventInfoData non-empty even when a group has no
// rows, and later calls return at the guard. Groups 1, 2 and 3 of the event data belong to the
// three fixed types, while progress and mission rows are grouped by the schedule id of their
// event.
void SessionData::EventStructure::LoadEventInfoData() {
    if (!EventInfoData.empty()) return;
    const auto& data = Tables::EventData();
    EventInfoData[::EventType::FirstPay] = GroupRows<EventDataTableRow>(data, 1);
    EventInfoData[::EventType::NewUserAttendent] = GroupRows<EventDataTableRow>(data, 2);
    EventInfoData[::EventType::ReturnUserAttendent] = GroupRows<EventDataTableRow>(data, 3);
    const auto& schedules = Tables::EventSchedule();
    if (!schedules) return;
    for (const EventScheduleTableRow& row : schedules->Rows()) {
        if (row.EventType == ::EventType::ProgressEvent)
            ProgressEventTableData[row.Id] = GroupRows<ProgressEventTableRow>(Tables::ProgressEvent(), row.Id);
        else if (row.EventType == ::EventType::EventMission)
            EventMissionTableData[row.Id] = GroupRows<EventMissionTableRow>(Tables::EventMission(), row.Id);
    }
}

// --- event missions --------------------------------------------------------------------------

const std::vector<PEventMissionMetaInfo>& SessionData::EventStructure::EventMissionMetaInfos() {
    InitializeEventMissionHistory();
    return cachedEventMissionMetaInfos_;
}

// The count per event is the number of table missions whose day is open: with OpenStep 2 and three
// missions on each day it is 6. InitializeEventMissionHistory compares the act list with this
// count, so records and counts have to be replaced together.
void SessionData::EventStructure::SetEventMissionMetaInfos(std::vector<PEventMissionMetaInfo> metas) {
    currentDayTotalMissionCount.clear();
    const auto& table = Tables::EventMission();
    for (const PEventMissionMetaInfo& meta : metas) {
        std::int32_t count = 0;
        if (table)
            for (const EventMissionTableRow& row : table->Rows())
                if (row.Group == meta.EventMasterId && row.Day <= meta.OpenStep) ++count;
        currentDayTotalMissionCount[meta.EventMasterId] = count;
    }
    // Moved last, since the loop above still reads metas.
    cachedEventMissionMetaInfos_ = std::move(metas);
}

// Works out a mission's current value from the session's pilots and trophies. Pass only rows with
// one of the three conditions the caller filters for, because any other text falls through to the
// level sum. That sum counts levels gained above 1: pilots at 3, 1 and 5 give 2 + 0 + 4 = 6.
std::int32_t SessionData::EventStructure::LocalCount(const EventMissionTableRow& row) const {
    if (row.ConditionEnum == "Rakmoor_Notoriety") return Session().Trophy->GetPilotTrophy(row.ConditionValue1);
    if (row.ConditionEnum == "Total_Notoriety") return Session().Trophy->TotalTrophy();
    std::int64_t sum = 0;
    for (const PilotData& p : Session().Pilot->Entries) sum += std::int64_t{p.Lv} - 1;
    return Clamp32(sum);
}

// Repeated calls are harmless to the lists: a list that has reached the day's total is skipped
// without a scan, and the others gain only what they lack. Methods that read or update acts call
// it first, so that the locally counted missions are there to be found.
void SessionData::EventStructure::InitializeEventMissionHistory() {
    for (PEventMissionMetaInfo& meta : cachedEventMissionMetaInfos_) {
        auto total = currentDayTotalMissionCount.find(meta.EventMasterId);
        auto rows = EventMissionTableData.find(meta.EventMasterId);
        // Needs the count from SetEventMissionMetaInfos and the rows from LoadEventInfoData; while
        // either is missing the record stays as it is, and a later call can complete it.
        if (total == currentDayTotalMissionCount.end() || rows == EventMissionTableData.end()) continue;
        auto& acts = rk::proto::EnsurePresent(meta.EventMissionActInfos);
        if (static_cast<std::int64_t>(acts.size()) >= total->second) continue;
        for (const EventMissionTableRow& row : rows->second) {
            // Days not open yet are left out, in line with the total counted in
            // SetEventMissionMetaInfos. Of the open missions only those LocalCount can compute are
            // added; the rest appear only if the server sent them.
            if (row.Day > meta.OpenStep) continue;
            if (row.ConditionEnum != "Rakmoor_Notoriety" && row.ConditionEnum != "Total_Notoriety" &&
                row.ConditionEnum != "LevelUp_All")
                continue;
            // A mission already in the list is not added again.
            const bool held = std::any_of(acts.begin(), acts.end(), [&](const std::optional<PEventMissionActInfo>& a) {
                return a && a->EventMissionMasterId == row.Id;
            });
            if (held) continue;
            PEventMissionActInfo act;
            act.EventMasterId = row.Group;
            act.EventMissionMasterId = row.Id;
            // This is the value at the moment of adding. It does not follow the session by itself;
            // message handlers such as OnChangePilotInfoSig and OnPilotLevelUpRes overwrite it
            // later.
            act.MissionCount = LocalCount(row);
            act.MissionMaxCount = row.MissionCount;
            acts.emplace_back(act);
        }
    }
}

// The pointer leads into the cached list and does not survive SetEventMissionMetaInfos.
PEventMissionMetaInfo* SessionData::EventStructure::GetMissionMetaInfo(std::int32_t eventId) {
    InitializeEventMissionHistory();
    for (PEventMissionMetaInfo& meta : cachedEventMissionMetaInfos_)
        if (meta.EventMasterId == eventId) return &meta;
    return nullptr;
}

// Null for an unknown event and for a mission neither sent nor counted locally. The pointer leads
// into the act list, which InitializeEventMissionHistory may grow, so do not hold it across other
// mission calls.
const PEventMissionActInfo* SessionData::EventStructure::GetMissionActInfo(std::int32_t eventId, std::int32_t missionId) {
    const PEventMissionMetaInfo* meta = GetMissionMetaInfo(eventId);
    if (meta == nullptr) return nullptr;
    for (const auto& act : OrDefault(meta->EventMissionActInfos))
        if (act && act->EventMissionMasterId == missionId) return &*act;
    return nullptr;
}

// Skips the completion step, as FinalReward does not depend on the act list; that lets the method
// stay const.
bool SessionData::EventStructure::IsReciveEventMissionFinalReward(std::int32_t eventId) const {
    for (const PEventMissionMetaInfo& meta : cachedEventMissionMetaInfos_)
        if (meta.EventMasterId == eventId) return meta.FinalReward;
    return false;
}

bool SessionData::EventStructure::IsEventSchedule_TypeEventMission(std::int32_t eventId) {
    const EventScheduleTableRow* row = Schedule(eventId);
    return row && row->EventType == ::EventType::EventMission;
}

// Missions are searched under their event, so a valid mission id paired with the wrong event gives
// null. The result points into EventMissionTableData.
const EventMissionTableRow* SessionData::EventStructure::MissionRow(std::int32_t eventId, std::int32_t missionId) const {
    auto rows = EventMissionTableData.find(eventId);
    if (rows != EventMissionTableData.end())
        for (const EventMissionTableRow& row : rows->second)
            if (row.Id == missionId) return &row;
    return nullptr;
}

// True in two cases: as many reward bits are set as the event has missions and the final reward is
// not taken, or some mission has reached its target with its own bit still clear. Once the final
// reward is taken the answer is false whatever the acts say.
bool SessionData::EventStructure::IsEventMissionRewardsAvailable(std::int32_t eventId) {
    const PEventMissionMetaInfo* meta = GetMissionMetaInfo(eventId);
    if (meta == nullptr || meta->FinalReward) return false;
    auto rows = EventMissionTableData.find(eventId);
    if (rows == EventMissionTableData.end() || rows->second.empty()) return false;
    // One set bit stands for one claimed mission: with 10 rows, 10 set bits leave just the final
    // reward to claim. With 9 set, the loop below checks whether a finished mission is still
    // unclaimed.
    if (std::popcount(static_cast<std::uint64_t>(meta->RewardBit)) == static_cast<int>(rows->second.size())) return true;
    for (const auto& act : OrDefault(meta->EventMissionActInfos)) {
        // A count equal to the target is enough. The bit position comes from the table row, so an
        // act without a row cannot be judged and is passed over.
        if (!act || act->MissionCount < act->MissionMaxCount) continue;
        const EventMissionTableRow* row = MissionRow(eventId, act->EventMissionMasterId);
        if (row && !BitSet(meta->RewardBit, row->BitIndex)) return true;
    }
    return false;
}

bool SessionData::EventStructure::IsEventMissionRewardsAvailableAll() {
    std::vector<std::int32_t> ids;
    for (const auto& [id, rows] : EventMissionTableData) ids.push_back(id);
    return std::any_of(ids.begin(), ids.end(), [this](std::int32_t id) { return IsEventMissionRewardsAvailable(id); });
}

// --- claims ----------------------------------------------------------------------------------

namespace {
// Sends the request and hands the reply to a member function. Only a weak pointer is captured, so
// a pending request does not keep the structure alive, and a reply that comes after it is gone is
// dropped. Without a network manager nothing is sent and onReply never runs.
template <typename Res, typename Req, typename S, typename F>
void Blocking(const std::shared_ptr<S>& self, const Req& req, F onReply) {
    NetworkManager* net = NetworkManager::Instance();
    if (net == nullptr) return;
    std::weak_ptr<S> weak = self;
    NetworkManagerExtensions::SendWithBlocking<Res>(*net, req, [weak, onReply](const Res& res) {
        if (auto s = weak.lock()) ((*s).*onReply)(res);
    });
}
}  // namespace

void SessionData::EventStructure::GetEventRewardItem(std::int32_t step, std::int32_t eventId) {
    C2G::EventRewardReq req;
    req.eventMasterID = eventId;
    req.step = step;
    Blocking<C2G::EventRewardRes>(Self<EventStructure>(), req, &EventStructure::OnEventRewardReply);
}

// An error ends here without notifying listeners. On success the held record is replaced before
// OnEventRewardReceived, so listeners that query the structure see the new reward step; a record
// whose id is not in the history is not added.
void SessionData::EventStructure::OnEventRewardReply(const C2G::EventRewardRes& res) {
    if (res.errorCode != MsgErrorCode::Success) return;
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
    if (res.rakmEvent)
        for (RakmEvent& e : eventHistory_)
            if (e.eventMasterID == res.rakmEvent->eventMasterID) {
                e = *res.rakmEvent;
                break;
            }
    OnEventRewardReceived.Invoke();
}

void SessionData::EventStructure::GetProgressEventRewardItem(std::int32_t eventId) {
    C2G::ProgressEventRewardReq req;
    req.EventScheduleMasterId = eventId;
    Blocking<C2G::ProgressEventRewardRes>(Self<EventStructure>(), req, &EventStructure::OnProgressEventRewardReply);
}

// Leaves cachedProgressEventInfos alone: a new RewardStep arrives with OnChangeProgressEventSig or
// a snapshot.
void SessionData::EventStructure::OnProgressEventRewardReply(const C2G::ProgressEventRewardRes& res) {
    if (res.errorCode != MsgErrorCode::Success) return;
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
    OnEventRewardReceived.Invoke();
}

void SessionData::EventStructure::GetEventMissionRewardItem(std::int32_t missionId) {
    C2G::EventMissionActRewardReq req;
    req.EventMissionMasterId = missionId;
    Blocking<C2G::EventMissionActRewardRes>(Self<EventStructure>(), req, &EventStructure::OnEventMissionRewardReply);
}

// RewardBit is not changed here; it changes when meta records arrive through
// SetEventMissionMetaInfos or with the final reward reply.
void SessionData::EventStructure::OnEventMissionRewardReply(const C2G::EventMissionActRewardRes& res) {
    if (res.errorCode != MsgErrorCode::Success) return;
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
    OnEventRewardReceived.Invoke();
}

void SessionData::EventStructure::GetEventMissionFinalReward(std::int32_t eventId) {
    C2G::EventMissionMetaFinalRewardReq req;
    req.EventMasterId = eventId;
    Blocking<C2G::EventMissionMetaFinalRewardRes>(Self<EventStructure>(), req, &EventStructure::OnEventMissionFinalRewardReply);
}

void SessionData::EventStructure::OnEventMissionFinalRewardReply(const C2G::EventMissionMetaFinalRewardRes& res) {
    if (res.errorCode != MsgErrorCode::Success) return;
    const PEventMissionMetaOnlyInfo& only = OrDefault(res.metaOnlyInfo);
    PEventMissionMetaInfo* meta = nullptr;
    for (PEventMissionMetaInfo& m : cachedEventMissionMetaInfos_)
        if (m.EventMasterId == only.EventMasterId) {
            meta = &m;
            break;
        }
    // Without a held record for the event the handler stops before the reward sequence and the
    // notification.
    if (meta == nullptr) {
        rk::Log::Error("Meta Data Not Exist");
        return;
    }
    // Copied field by field, which leaves the record's act list and its counts in place.
    meta->OpenStep = only.OpenStep;
    meta->NextOpenDate = only.NextOpenDate;
    meta->RewardBit = only.RewardBit;
    meta->FinalReward = only.FinalReward;
    ItemStructure::PlayRewardReceivingSequence(OrDefault(res.finalDeltas));
    OnEventRewardReceived.Invoke();
}

// --- messages --------------------------------------------------------------------------------

void SessionData::EventStructure::OnInitialize() {
    // A handler gets its message only if it is registered here. The four claim replies are absent
    // because Blocking delivers them straight to their handlers.
    Follow(&EventStructure::OnLoginRes);
    Follow(&EventStructure::OnReconnectRes);
    Follow(&EventStructure::OnChangeEventSig);
    Follow(&EventStructure::OnChangeEventMissionMetaSig);
    Follow(&EventStructure::OnChangeEventMissionActSig);
    Follow(&EventStructure::OnChangePilotInfoSig);
    Follow(&EventStructure::OnPilotLevelUpRes);
    Follow(&EventStructure::OnChangeProgressEventSig);
    Follow(&EventStructure::OnNftOwnershipRewardRes);
}

// Server records are replaced, not merged, so a reconnect drops those no longer sent. The act
// lists are not completed here; the first later call of InitializeEventMissionHistory does that,
// with the mission rows from LoadEventInfoData at hand.
void SessionData::EventStructure::ApplySnapshot(const PlayerInfo& info) {
    SetEventHistory(Present(info.events));
    SetEventMissionMetaInfos(Present(info.eventMissionMetaInfo));
    cachedProgressEventInfos = Present(info.progressEventInfos);
    OnceRewardBit = info.onceRewardBit;
    const auto& ids = OrDefault(info.rewardedNftOwnershipEventIds);
    AlreadyRewardedNFTOwnershipEventIds = std::set<std::int32_t>(ids.begin(), ids.end());
    LoadEventInfoData();
}

void SessionData::EventStructure::OnLoginRes(const C2G::LoginRes& res) {
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo) ApplySnapshot(*res.playerInfo);
}
void SessionData::EventStructure::OnReconnectRes(const C2G::ReconnectRes& res) {
    if (res.errorCode == MsgErrorCode::Success && res.playerInfo) ApplySnapshot(*res.playerInfo);
}

// The pushed list becomes the whole history, with marks stored as for a snapshot.
void SessionData::EventStructure::OnChangeEventSig(const C2G::ChangeEventSig& sig) { SetEventHistory(Present(sig.events)); }

void SessionData::EventStructure::OnChangeEventMissionMetaSig(const C2G::ChangeEventMissionMetaSig& sig) {
    SetEventMissionMetaInfos(Present(sig.changedMissionMetaInfos));
    // The new records bring their own act lists, so the missions counted on the client have to be
    // added again.
    InitializeEventMissionHistory();
}

void SessionData::EventStructure::OnChangeEventMissionActSig(const C2G::ChangeEventMissionActSig& sig) {
    // Completing the lists first lets a push reach locally counted acts too. A pushed mission
    // found in no held list is ignored.
    InitializeEventMissionHistory();
    if (cachedEventMissionMetaInfos_.empty()) return;
    // Each pushed count by its (event, mission) key, the last push of a key winning as when the
    // pushes are applied one by one; then one walk over the held acts.
    std::unordered_map<std::uint64_t, std::int32_t> counts;
    const auto key = [](std::int32_t event, std::int32_t mission) {
        // The event id fills the upper half and the mission id the lower one: event 2 with mission
        // 5 gives 2 * 2^32 + 5 = 8589934597. Going through uint32 stops a negative mission id from
        // spreading its sign into the event half.
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(event)) << 32) | static_cast<std::uint32_t>(mission);
    };
    for (const auto& pushed : OrDefault(sig.EventMissionActInfos))
        if (pushed) counts[key(pushed->EventMasterId, pushed->EventMissionMasterId)] = pushed->MissionCount;
    if (counts.empty()) return;
    for (PEventMissionMetaInfo& meta : cachedEventMissionMetaInfos_)
        for (auto& act : rk::proto::EnsurePresent(meta.EventMissionActInfos))
            if (act)
                if (const auto found = counts.find(key(act->EventMasterId, act->EventMissionMasterId)); found != counts.end())
                    act->MissionCount = found->second;
}

// Takes the totals from the message itself, not from the session's pilots, so they do not depend
// on whether other structures have handled it yet. Totals are summed over pilots, while
// single-pilot trophies are looked up in deltaPilots.
void SessionData::EventStructure::OnChangePilotInfoSig(const C2G::ChangePilotInfoSig& sig) {
    InitializeEventMissionHistory();
    std::int64_t levels = 0, trophies = 0, count = 0;
    for (const auto& [id, pilot] : OrDefault(sig.pilots)) {
        const PilotBaseInfo& base = pilot ? OrDefault(pilot->pilotBaseInfo) : rk::proto::DefaultInstance<PilotBaseInfo>();
        levels += base.Level;
        trophies += base.Trophy;
        ++count;
    }
    // Taking one off per pilot counts levels gained above 1, as LocalCount does: levels 4, 2 and 1
    // give 7 - 3 = 4.
    const std::int32_t levelSum = Clamp32(levels - count), trophySum = Clamp32(trophies);
    for (PEventMissionMetaInfo& meta : cachedEventMissionMetaInfos_)
        for (auto& act : rk::proto::EnsurePresent(meta.EventMissionActInfos)) {
            if (!act) continue;
            const EventMissionTableRow* row = MissionRow(act->EventMasterId, act->EventMissionMasterId);
            if (row == nullptr) continue;
            if (row->ConditionEnum == "Rakmoor_Notoriety") {
                // If the pilot named by ConditionValue1 is not in deltaPilots, the mission keeps
                // its old count.
                for (const auto& [id, pilot] : OrDefault(sig.deltaPilots)) {
                    const PilotBaseInfo& base = pilot ? OrDefault(pilot->pilotBaseInfo) : rk::proto::DefaultInstance<PilotBaseInfo>();
                    if (pilot && base.PilotMasterID == row->ConditionValue1) {
                        act->MissionCount = base.Trophy;
                        break;
                    }
                }
            } else if (row->ConditionEnum == "Total_Notoriety") {
                act->MissionCount = trophySum;
            } else if (row->ConditionEnum == "LevelUp_All") {
                act->MissionCount = levelSum;
            }
        }
}

void SessionData::EventStructure::OnPilotLevelUpRes(const C2G::PilotLevelUpRes& res) {
    InitializeEventMissionHistory();
    const PilotBaseInfo& levelled = OrDefault(res.pilotBaseInfo);
    std::int64_t sum = 0;
    // The reply's level stands in for the held one of the same pilot, so the sum comes out the
    // same whether or not the pilot list has been updated already. Held levels 3, 1 and 5 with the
    // first raised to 4 give 3 + 0 + 4 = 7.
    for (const PilotData& p : Session().Pilot->Entries)
        sum += std::int64_t{(res.pilotBaseInfo && p.Id == levelled.PilotMasterID) ? levelled.Level : p.Lv} - 1;
    const std::int32_t levelSum = Clamp32(sum);
    for (PEventMissionMetaInfo& meta : cachedEventMissionMetaInfos_)
        for (auto& act : rk::proto::EnsurePresent(meta.EventMissionActInfos)) {
            if (!act) continue;
            const EventMissionTableRow* row = MissionRow(act->EventMasterId, act->EventMissionMasterId);
            if (row && row->ConditionEnum == "LevelUp_All") act->MissionCount = levelSum;
        }
}

// Patches the count and claimed step of records already held. An event without a held record is
// passed over, not added; in this class new records come only with a snapshot.
void SessionData::EventStructure::OnChangeProgressEventSig(const C2G::ChangeProgressEventSig& sig) {
    for (const auto& pushed : OrDefault(sig.changedProgressInfos)) {
        if (!pushed) continue;
        for (PProgressEventInfo& held : cachedProgressEventInfos)
            if (held.EventScheduleMasterId == pushed->EventScheduleMasterId) {
                held.ProgressCount = pushed->ProgressCount;
                held.RewardStep = pushed->RewardStep;
            }
    }
}

void SessionData::EventStructure::OnNftOwnershipRewardRes(const C2G::NftOwnershipRewardRes& res) {
    const auto& ids = OrDefault(res.rewardedNftOwnershipEventIds);
    // The reply's list replaces the set, so ids missing from it are dropped. This happens before
    // the event is raised, so listeners read the new set.
    AlreadyRewardedNFTOwnershipEventIds = std::set<std::int32_t>(ids.begin(), ids.end());
    OnNFTOwnershipEventIdUpdated.Invoke();
}
