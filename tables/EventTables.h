#pragma once
// The lobby's events and the texts of mission conditions: the events with their kind, texts,
// pictures and display window (EventSchedule); the step rewards of the first-payment and
// attendance events (EventData); the steps of progress events (ProgressEvent); the missions of
// mission events (EventMission); the condition texts (Condition, EventCondition,
// ProgressCondition); the units of the beginner guide (BeginnerGuide); and four tables nothing
// reads (Event, EventPass, PromotionCpa, NftOwnership). The server sends which events run and
// their progress.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "protocol/enums/ProtocolEnums.h"
#include "sim/enums/EnumTraits.h"
#include "tables/Clock.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

namespace Enums {
#define RK_TABLE_ENUMS_CONDITION(X)                                                                        \
    X(None, 0) X(Lock, 1) X(Total_Notoriety, 2) X(UseUnit_Play, 3) X(UseUnit_Kill, 4) X(Play, 5) X(PlaySolo, 6) \
        X(PlayDuo, 7) X(PlaySquad, 8) X(PlayRank, 9) X(Kill, 10) X(KillSolo, 11) X(KillDuo, 12) X(KillSquad, 13) \
            X(KillRank, 14)
RK_DEFINE_ENUM(Condition, std::int32_t, RK_TABLE_ENUMS_CONDITION)

#define RK_TABLE_ENUMS_EVENTCONDITION(X)                                                               \
    X(None, 0) X(Lock, 1) X(Total_Notoriety, 2) X(Rakmoor_Notoriety, 3) X(LevelUp_All, 4) X(GoTo_Friend, 5) \
        X(UsePilot_Play, 6) X(UseRobot_Play, 7) X(PlayGameMode, 8)
RK_DEFINE_ENUM(EventCondition, std::int32_t, RK_TABLE_ENUMS_EVENTCONDITION)

#define RK_TABLE_ENUMS_PROGRESSCONDITION(X) X(None, 0) X(Lock, 1) X(PlayGameMode, 2) X(KillCount, 3)
RK_DEFINE_ENUM(ProgressCondition, std::int32_t, RK_TABLE_ENUMS_PROGRESSCONDITION)
}  // namespace Enums

// ---- EventSchedule --------------------------------------------------------------------------

struct EventScheduleTableRow {
    std::int32_t Id = 0;  // also the group of the event's ProgressEvent or EventMission rows
    ::EventType EventType{};
    std::int32_t Order = 0;  // tab order, ascending
    rk::tables::TableString Name;        // text key
    rk::tables::TableString Desc;        // text key
    rk::tables::TableString Condition;   // text key of a progress event's progress description
    rk::tables::TableString ProgressCondition;
    std::int32_t ConditionValue1 = 0;
    rk::tables::TableString TapImage;
    rk::tables::TableString Background;
    rk::tables::DateTime StartDate;  // the zero date: no window
    rk::tables::DateTime EndDate;    // included
    std::int32_t RewardSelectPilotGroup = 0;
    std::int32_t EventMissionMetaFinalReward = 0;
    static constexpr auto Columns() {
        using Self = EventScheduleTableRow;
        return std::tuple{RK_COLUMN(Id),         RK_COLUMN(EventType),        RK_COLUMN(Order),
                          RK_COLUMN(Name),       RK_COLUMN(Desc),             RK_COLUMN(Condition),
                          RK_COLUMN(ProgressCondition), RK_COLUMN(ConditionValue1), RK_COLUMN(TapImage),
                          RK_COLUMN(Background), RK_COLUMN(StartDate),        RK_COLUMN(EndDate),
                          RK_COLUMN(RewardSelectPilotGroup), RK_COLUMN(EventMissionMetaFinalReward)};
    }
};

class EventScheduleTable : public rk::tables::TableBase<EventScheduleTableRow> {
public:
    static constexpr std::string_view FileName = "EventSchedule";
    explicit EventScheduleTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

    const Row* GetById(std::int32_t key) const { return byId_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

struct EventScheduleTableExtension {
    // The display window: a zero StartDate is no window, otherwise StartDate <= now <= EndDate
    // on instants.
    static bool IsInWindow(const EventScheduleTableRow& row, const rk::tables::DateTime& now) {
        return rk::tables::DateWindow::ContainsOrOpen(row.StartDate, row.EndDate, now);
    }
    static bool IsInWindow(const EventScheduleTableRow& row) { return IsInWindow(row, rk::tables::TableClock::UtcNow()); }
    // Whether the event screen shows the row: the server names it, or it is an invitation
    // promotion or collectible-ownership event; and it is inside its window.
    static bool IsShown(const EventScheduleTableRow& row, bool namedByServer, const rk::tables::DateTime& now) {
        const bool always = row.EventType == ::EventType::InvitationPromotion || row.EventType == ::EventType::NftOwnership;
        return (namedByServer || always) && IsInWindow(row, now);
    }
};

// ---- EventData ------------------------------------------------------------------------------

// Step rewards of the first-payment (Group 1) and attendance events (2 new users, 3 returning).
struct EventDataTableRow {
    std::int32_t Id = 0;
    std::int32_t Group = 0;
    std::int32_t Step = 0;  // attendance day
    std::int32_t RewardId = 0;
    std::int32_t RewardAmount = 0;
    std::int32_t RewardUIType = 0;  // 1: highlighted reward picture
    static constexpr auto Columns() {
        using Self = EventDataTableRow;
        return std::tuple{RK_COLUMN(Id),       RK_COLUMN(Group),        RK_COLUMN(Step),
                          RK_COLUMN(RewardId), RK_COLUMN(RewardAmount), RK_COLUMN(RewardUIType)};
    }
};

class EventDataTable : public rk::tables::TableBase<EventDataTableRow> {
public:
    static constexpr std::string_view FileName = "EventData";
    explicit EventDataTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byGroup_(MakeArrayDictionary(&Row::Group)) {}

    const rk::tables::RowGroup<Row>* GetByGroup(std::int32_t key) const { return byGroup_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byGroup_;
};

// ---- ProgressEvent --------------------------------------------------------------------------

// The steps of a progress event; the next step of a step is the row whose Id is one more.
struct ProgressEventTableRow {
    std::int32_t Id = 0;
    std::int32_t Group = 0;  // the event's EventSchedule Id
    std::int32_t Step = 0;
    std::int32_t StepPoint = 0;
    std::int32_t ItemId = 0;
    std::int32_t ItemAmount = 0;
    static constexpr auto Columns() {
        using Self = ProgressEventTableRow;
        return std::tuple{RK_COLUMN(Id),        RK_COLUMN(Group),  RK_COLUMN(Step),
                          RK_COLUMN(StepPoint), RK_COLUMN(ItemId), RK_COLUMN(ItemAmount)};
    }
};

class ProgressEventTable : public rk::tables::TableBase<ProgressEventTableRow> {
public:
    static constexpr std::string_view FileName = "ProgressEvent";
    explicit ProgressEventTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byGroup_(MakeArrayDictionary(&Row::Group)) {}

    const Row* GetById(std::int32_t key) const { return byId_.Get(key); }
    const rk::tables::RowGroup<Row>* GetByGroup(std::int32_t key) const { return byGroup_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byGroup_;
};

// ---- EventMission ---------------------------------------------------------------------------

struct EventMissionTableRow {
    std::int32_t Id = 0;
    std::int32_t Group = 0;     // the event's EventSchedule Id
    std::int32_t BitIndex = 0;  // bit (modulo 64) of the event's reward set
    std::int32_t Day = 0;       // opens when the event's open step reaches it
    std::int32_t Order = 0;
    rk::tables::TableString ConditionEnum;  // an Enums::EventCondition member name; the EventCondition key
    std::int32_t ConditionValue1 = 0;
    std::int32_t ConditionValue2 = 0;
    std::int32_t MissionCount = 0;
    std::int32_t ItemId = 0;
    std::int32_t ItemAmount = 0;
    static constexpr auto Columns() {
        using Self = EventMissionTableRow;
        return std::tuple{RK_COLUMN(Id),           RK_COLUMN(Group),           RK_COLUMN(BitIndex),
                          RK_COLUMN(Day),          RK_COLUMN(Order),           RK_COLUMN(ConditionEnum),
                          RK_COLUMN(ConditionValue1), RK_COLUMN(ConditionValue2), RK_COLUMN(MissionCount),
                          RK_COLUMN(ItemId),       RK_COLUMN(ItemAmount)};
    }
};

class EventMissionTable : public rk::tables::TableBase<EventMissionTableRow> {
public:
    static constexpr std::string_view FileName = "EventMission";
    explicit EventMissionTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byGroup_(MakeArrayDictionary(&Row::Group)) {}

    const Row* operator[](std::int32_t key) const { return byId_.Get(key); }
    const rk::tables::RowGroup<Row>* GetByGroup(std::int32_t key) const { return byGroup_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byGroup_;
};

struct EventMissionTableExtension {
    // A set bit of the event's reward set means the mission's reward was received.
    static bool IsRewardReceived(const EventMissionTableRow& row, std::int64_t rewardSet) {
        return (static_cast<std::uint64_t>(rewardSet) >> (static_cast<std::uint32_t>(row.BitIndex) & 63u) & 1u) != 0;
    }
    // A mission is listed once the event's open step reaches its Day.
    static bool IsOpen(const EventMissionTableRow& row, std::int32_t openStep) { return row.Day <= openStep; }
};

// ---- Condition, EventCondition, ProgressCondition -------------------------------------------

struct ConditionTableRow {
    rk::tables::TableString ConditionID;  // the condition name of a mission's condition text
    Enums::Condition ConditionEnumString{};
    rk::tables::TableString ConditionDesc;  // text key of the mission text format
    static constexpr auto Columns() {
        using Self = ConditionTableRow;
        return std::tuple{RK_COLUMN(ConditionID), RK_COLUMN(ConditionEnumString), RK_COLUMN(ConditionDesc)};
    }
};

class ConditionTable : public rk::tables::TableBase<ConditionTableRow> {
public:
    static constexpr std::string_view FileName = "Condition";
    explicit ConditionTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byConditionID_(MakeDictionary(&Row::ConditionID)) {}

    const Row* operator[](std::string_view key) const { return byConditionID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::string, Row> byConditionID_;
};

struct EventConditionTableRow {
    rk::tables::TableString EventConditionID;
    Enums::EventCondition EventConditionEnumString{};
    rk::tables::TableString EventConditionDesc;
    static constexpr auto Columns() {
        using Self = EventConditionTableRow;
        return std::tuple{RK_COLUMN(EventConditionID), RK_COLUMN(EventConditionEnumString), RK_COLUMN(EventConditionDesc)};
    }
};

class EventConditionTable : public rk::tables::TableBase<EventConditionTableRow> {
public:
    static constexpr std::string_view FileName = "EventCondition";
    explicit EventConditionTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byEventConditionID_(MakeDictionary(&Row::EventConditionID)) {}

    const Row* operator[](std::string_view key) const { return byEventConditionID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::string, Row> byEventConditionID_;
};

struct ProgressConditionTableRow {
    rk::tables::TableString ProgressConditionID;
    Enums::ProgressCondition ProgressConditionEnumString{};
    rk::tables::TableString ProgressConditionDesc;
    static constexpr auto Columns() {
        using Self = ProgressConditionTableRow;
        return std::tuple{RK_COLUMN(ProgressConditionID), RK_COLUMN(ProgressConditionEnumString),
                          RK_COLUMN(ProgressConditionDesc)};
    }
};

class ProgressConditionTable : public rk::tables::TableBase<ProgressConditionTableRow> {
public:
    static constexpr std::string_view FileName = "ProgressCondition";
    explicit ProgressConditionTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byProgressConditionID_(MakeDictionary(&Row::ProgressConditionID)) {}

private:
    rk::tables::UniqueIndex<std::string, Row> byProgressConditionID_;
};

// ---- BeginnerGuide --------------------------------------------------------------------------

// The beginner guide's cells in file order; a cell is done while the player owns its unit.
struct BeginnerGuideTableRow {
    std::int32_t UnitId = 0;
    std::int32_t UnitType = 0;
    std::int32_t Type = 0;  // 1: the cell shows Notoriety
    std::int32_t Notoriety = 0;
    static constexpr auto Columns() {
        using Self = BeginnerGuideTableRow;
        return std::tuple{RK_COLUMN(UnitId), RK_COLUMN(UnitType), RK_COLUMN(Type), RK_COLUMN(Notoriety)};
    }
};

class BeginnerGuideTable : public rk::tables::TableBase<BeginnerGuideTableRow> {
public:
    static constexpr std::string_view FileName = "BeginnerGuide";
    explicit BeginnerGuideTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byUnitId_(MakeDictionary(&Row::UnitId)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byUnitId_;
};

// ---- Event, EventPass, PromotionCpa, NftOwnership: loaded, nothing reads them ----------------

struct EventTableRow {
    std::int32_t EventNumber = 0;
    rk::tables::DateTime Start_Time;
    rk::tables::DateTime End_Time;
    rk::tables::TableString Event_Name;
    rk::tables::TableString Event_Loading;
    rk::tables::TableString Event_Lobby;
    rk::tables::TableString Event_Title;
    rk::tables::TableString Event_BGM;
    static constexpr auto Columns() {
        using Self = EventTableRow;
        return std::tuple{RK_COLUMN(EventNumber), RK_COLUMN(Start_Time),  RK_COLUMN(End_Time),
                          RK_COLUMN(Event_Name),  RK_COLUMN(Event_Loading), RK_COLUMN(Event_Lobby),
                          RK_COLUMN(Event_Title), RK_COLUMN(Event_BGM)};
    }
};

class EventTable : public rk::tables::TableBase<EventTableRow> {
public:
    static constexpr std::string_view FileName = "Event";
    explicit EventTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byEventNumber_(MakeDictionary(&Row::EventNumber)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byEventNumber_;
};

struct EventPassTableRow {
    std::int32_t Id = 0;
    std::int32_t Group = 0;
    std::int32_t Step = 0;
    std::int32_t Mission = 0;
    static constexpr auto Columns() {
        using Self = EventPassTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(Group), RK_COLUMN(Step), RK_COLUMN(Mission)};
    }
};

class EventPassTable : public rk::tables::TableBase<EventPassTableRow> {
public:
    static constexpr std::string_view FileName = "EventPass";
    explicit EventPassTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byGroup_(MakeArrayDictionary(&Row::Group)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byGroup_;
};

struct PromotionCpaTableRow {
    std::int32_t Id = 0;
    std::int32_t NeedTrophy = 0;
    rk::tables::TableString CpaId;
    static constexpr auto Columns() {
        using Self = PromotionCpaTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(NeedTrophy), RK_COLUMN(CpaId)};
    }
};

class PromotionCpaTable : public rk::tables::TableBase<PromotionCpaTableRow> {
public:
    static constexpr std::string_view FileName = "PromotionCpa";
    explicit PromotionCpaTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

struct NftOwnershipTableRow {
    std::int32_t Id = 0;
    std::int32_t GroupId = 0;
    rk::tables::TableString Collection1;
    static constexpr auto Columns() {
        using Self = NftOwnershipTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(GroupId), RK_COLUMN(Collection1)};
    }
};

class NftOwnershipTable : public rk::tables::TableBase<NftOwnershipTableRow> {
public:
    static constexpr std::string_view FileName = "NftOwnership";
    explicit NftOwnershipTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};
