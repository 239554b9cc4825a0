/*
 * Declares the rows and lookups of the tables that set up a match. Each row struct describes its
 * fields through Columns(), and each table class hands its rows to TableBase and then builds the
 * index its readers need, if they need one. Tables whose key names a single row use a unique
 * index; those whose key names a run of rows, such as the phases, use a grouped one. A rule set
 * ties them together: its ID fields are the group keys to look up in the other tables. The lookups
 * are const and give out pointers to const data, so readers cannot change a table through them.
 */
#pragma once
// How a match is set up: the rule sets (RuleSet) that name, per match feature, the group of
// rows driving it; the lobby's modes (GameMode); the maps (Map); the timed phases of the danger
// zone (Hellfire), the air drops (AirDropPhase) and the grimoire drop (GrimoirePhase); the
// train's containers (Train); and the trophy groups of matchmaking (MatchGroupTrophy).
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sim/enums/EnumTraits.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

// ---- RuleSet --------------------------------------------------------------------------------

// The rule family of a match.
#define RK_TABLE_BASERULETYPE(X) X(None, 0) X(BattleRoyale, 1) X(RoundBattle, 10) X(Tutorial, 9000) X(Experience, 9001)
// The values are spelled out and have gaps (1, then 10, then 9000), so a BaseRuleType cannot serve
// as an array index. None is 0, which makes it the value of BaseRule{} in a row that has not been
// filled.
RK_DEFINE_ENUM(BaseRuleType, std::int32_t, RK_TABLE_BASERULETYPE)

struct RuleSetTableRow {
    // The key of this table's unique index; the other ID fields of the row are keys into other
    // tables.
    std::int32_t RuleSetID = 0;
    ::BaseRuleType BaseRule{};
    std::int32_t SpectateRule = 0;
    std::int32_t PlayerCount = 0;  // players per team
    Real HPMultiplier;
    // Selects every DropCountTable row with this ID, not one row: that table groups its rows by
    // ID, one row for each type and grade.
    std::int32_t DropCountID = 0;
    // Matched against the Mode column of ItemCrateTable, not its Id. Looking it up with that
    // table's operator[] would search single crates by Id; GetByMode is the lookup that fits.
    std::int32_t ItemCrateID = 0;
    std::int32_t NPCBatchID = 0;
    // Key of a group in HellfireTable, whose rows are the successive phases.
    std::int32_t HellfireID = 0;
    std::int32_t TrainID = 0;
    std::int32_t KillBonusID = 0;
    // Key of a group in AirDropPhaseTable; the column there is called ID.
    std::int32_t AirDropID = 0;
    std::int32_t BuffBoxID = 0;
    // Key of a group in GrimoirePhaseTable, of which one row takes effect.
    std::int32_t GrimoireID = 0;
    static constexpr auto Columns() {
        using Self = RuleSetTableRow;
        // The tuple repeats the fields in declaration order. A field added to the struct has to be
        // added here too, or code that walks Columns() will not know of it and the field keeps its
        // default. The Self alias is there for RK_COLUMN, which is handed nothing but a field
        // name, so keep it when copying this pattern.
        return std::tuple{RK_COLUMN(RuleSetID),   RK_COLUMN(BaseRule),    RK_COLUMN(SpectateRule),
                          RK_COLUMN(PlayerCount), RK_COLUMN(HPMultiplier), RK_COLUMN(DropCountID),
                          RK_COLUMN(ItemCrateID), RK_COLUMN(NPCBatchID),  RK_COLUMN(HellfireID),
                          RK_COLUMN(TrainID),     RK_COLUMN(KillBonusID), RK_COLUMN(AirDropID),
                          RK_COLUMN(BuffBoxID),   RK_COLUMN(GrimoireID)};
    }
};

class RuleSetTable : public rk::tables::TableBase<RuleSetTableRow> {
public:
    // The bare table name, without folder or extension: TableAddress adds those, so a table listed
    // as RuleSet is read from "Table/RuleSet.bytes".
    static constexpr std::string_view FileName = "RuleSet";
    // The order matters: C++ constructs the base before the members, so the rows are already in
    // TableBase when MakeDictionary, which is given only the key field, indexes them. The
    // parameter rows has been moved from by then and must not be used for building the index.
    explicit RuleSetTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byRuleSetID_(MakeDictionary(&Row::RuleSetID)) {}

    // Takes a RuleSetID, not a position in the file. Treat the returned pointer as borrowed from
    // the table and do not keep it longer than the table.
    const Row* operator[](std::int32_t key) const { return byRuleSetID_.Get(key); }
    // The row comes back through a reference to the caller's pointer, and the bool is the index's
    // own answer; test it before using row.
    bool TryGetByRuleSetID(std::int32_t key, const Row*& row) const { return byRuleSetID_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byRuleSetID_;
};

// ---- GameMode -------------------------------------------------------------------------------

struct GameModeTableRow {
    std::int32_t ID = 0;
    std::int32_t Order = 0;
    std::int32_t BattleType = 0;
    std::int32_t ModeMatchCondition = 0;  // 3 friendly match, 4 ranked
    std::int32_t Probability = 0;
    std::int32_t TeamType = 0;
    std::int32_t RuleSet = 0;
    std::int32_t Map = 0;
    rk::tables::TableString ModeName;
    rk::tables::TableString ModeDesc;
    rk::tables::TableString ModeDescSub;
    rk::tables::TableString ModeIcon;
    rk::tables::TableString ModeThumbnail;
    rk::tables::TableString UnlockCondition;  // "1/Lock" keeps the mode locked
    rk::tables::TableString UnlockDesc;
    // An array column, so one mode can list several groups. RK_COLUMN below is given the same
    // spelling, and a rename has to change both places.
    rk::tables::TableArray<std::int32_t> LodingTipGroup;
    static constexpr auto Columns() {
        using Self = GameModeTableRow;
        // Sixteen columns of three kinds: integers, strings and one integer array. The type of
        // each field is what tells them apart, so changing a field's type changes how its column
        // is described as well.
        return std::tuple{RK_COLUMN(ID),          RK_COLUMN(Order),         RK_COLUMN(BattleType),
                          RK_COLUMN(ModeMatchCondition), RK_COLUMN(Probability), RK_COLUMN(TeamType),
                          RK_COLUMN(RuleSet),     RK_COLUMN(Map),           RK_COLUMN(ModeName),
                          RK_COLUMN(ModeDesc),    RK_COLUMN(ModeDescSub),   RK_COLUMN(ModeIcon),
                          RK_COLUMN(ModeThumbnail), RK_COLUMN(UnlockCondition), RK_COLUMN(UnlockDesc),
                          RK_COLUMN(LodingTipGroup)};
    }
};

class GameModeTable : public rk::tables::TableBase<GameModeTableRow> {
public:
    static constexpr std::string_view FileName = "GameMode";
    // The index is built on ID alone; Order is an ordinary column, and a reader that wants the
    // modes sorted by it has to do the sorting.
    explicit GameModeTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

    const Row* operator[](std::int32_t key) const { return byID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byID_;
};

// ---- Map ------------------------------------------------------------------------------------

struct MapTableRow {
    std::int32_t ID = 0;
    rk::tables::TableString SceneName;
    rk::tables::TableString MapName;
    rk::tables::TableString MiniMap;
    rk::tables::TableString IngameMiniMap;
    rk::tables::TableString LoadingImage;
    rk::tables::TableString LoadingMapDesc;
    static constexpr auto Columns() {
        using Self = MapTableRow;
        return std::tuple{RK_COLUMN(ID),            RK_COLUMN(SceneName),    RK_COLUMN(MapName),
                          RK_COLUMN(MiniMap),       RK_COLUMN(IngameMiniMap), RK_COLUMN(LoadingImage),
                          RK_COLUMN(LoadingMapDesc)};
    }
};

class MapTable : public rk::tables::TableBase<MapTableRow> {
public:
    static constexpr std::string_view FileName = "Map";
    // One row per map ID, hence the unique index and a lookup that yields a row instead of a
    // group.
    explicit MapTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

    const Row* operator[](std::int32_t key) const { return byID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byID_;
};

// ---- Hellfire, AirDropPhase, GrimoirePhase: phases in group order ---------------------------

struct HellfireTableRow {
    // Rows sharing an ID form one sequence, so the position of a row in its group carries meaning:
    // swapping two rows of a group in the file swaps two phases. No column holds the phase number.
    std::int32_t ID = 0;  // group: RuleSetTable HellfireID; phase k is the k-th row
    // Each phase states both of its radii. Neighbouring rows therefore have to be edited together
    // if one phase is to start at the radius where the last one ended.
    Real RadiusStart;
    Real RadiusEnd;
    Real Time;
    Real Damage;
    rk::tables::TableString SystemMessage;
    rk::tables::TableString Sound;
    static constexpr auto Columns() {
        using Self = HellfireTableRow;
        return std::tuple{RK_COLUMN(ID),     RK_COLUMN(RadiusStart),   RK_COLUMN(RadiusEnd), RK_COLUMN(Time),
                          RK_COLUMN(Damage), RK_COLUMN(SystemMessage), RK_COLUMN(Sound)};
    }
};

class HellfireTable : public rk::tables::TableBase<HellfireTableRow> {
public:
    static constexpr std::string_view FileName = "Hellfire";
    // MakeArrayDictionary collects all rows with an equal ID, where MakeDictionary is for keys
    // that name one row. Repeated IDs are expected here: three rows with ID 1 are three phases of
    // group 1.
    explicit HellfireTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeArrayDictionary(&Row::ID)) {}

    // Yields the whole group, so the caller picks the phase by its place in it and has to stay
    // within the group's size.
    bool TryGetByID(std::int32_t key, const rk::tables::RowGroup<Row>*& rows) const { return byID_.TryGet(key, rows); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byID_;
};

struct AirDropPhaseTableRow {
    // Repeats for each phase of the same air-drop plan, so it does not identify a row by itself.
    std::int32_t ID = 0;          // group: RuleSetTable AirDropID
    std::int32_t NoticeTime = 0;  // whole seconds on the air-drop clock
    rk::tables::TableString NoticeMessage;
    std::int32_t DropTime = 0;
    rk::tables::TableString DropMessage;
    std::int32_t DropCount = 0;
    // A separate column from DropCount, and the row does not tie the two together. Take the bounds
    // for walking this list from the list itself, not from DropCount.
    rk::tables::TableArray<std::int32_t> DropEventIds;
    rk::tables::TableString Sound;
    static constexpr auto Columns() {
        using Self = AirDropPhaseTableRow;
        return std::tuple{RK_COLUMN(ID),          RK_COLUMN(NoticeTime), RK_COLUMN(NoticeMessage),
                          RK_COLUMN(DropTime),    RK_COLUMN(DropMessage), RK_COLUMN(DropCount),
                          RK_COLUMN(DropEventIds), RK_COLUMN(Sound)};
    }
};

class AirDropPhaseTable : public rk::tables::TableBase<AirDropPhaseTableRow> {
public:
    static constexpr std::string_view FileName = "AirDropPhase";
    explicit AirDropPhaseTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byID_(MakeArrayDictionary(&Row::ID)) {}

    // Same contract as the Hellfire lookup: the bool is the result to test, and rows refers to a
    // group, not to a single phase.
    bool TryGetByID(std::int32_t key, const rk::tables::RowGroup<Row>*& rows) const { return byID_.TryGet(key, rows); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byID_;
};

struct GrimoirePhaseTableRow {
    // Which row counts is decided by position, so putting another row with the same ID ahead of it
    // in the file changes the drop's times and messages.
    std::int32_t ID = 0;  // group: RuleSetTable GrimoireID; only the first row is used
    std::int32_t NoticeTime = 0;
    rk::tables::TableString NoticeMessage;
    std::int32_t DropTime = 0;
    rk::tables::TableString DropMessage;
    rk::tables::TableString Sound;
    static constexpr auto Columns() {
        using Self = GrimoirePhaseTableRow;
        return std::tuple{RK_COLUMN(ID),       RK_COLUMN(NoticeTime),  RK_COLUMN(NoticeMessage),
                          RK_COLUMN(DropTime), RK_COLUMN(DropMessage), RK_COLUMN(Sound)};
    }
};

class GrimoirePhaseTable : public rk::tables::TableBase<GrimoirePhaseTableRow> {
public:
    static constexpr std::string_view FileName = "GrimoirePhase";
    // Grouped although one row per ID is used, so further rows with that ID are kept in the group
    // instead of competing for a single key.
    explicit GrimoirePhaseTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byID_(MakeArrayDictionary(&Row::ID)) {}

    // Both lookups ask the same index and differ only in how they answer: this one with the
    // pointer itself, TryGetByID with a bool and the pointer in rows.
    const rk::tables::RowGroup<Row>* GetByID(std::int32_t key) const { return byID_.Get(key); }
    bool TryGetByID(std::int32_t key, const rk::tables::RowGroup<Row>*& rows) const { return byID_.TryGet(key, rows); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byID_;
};

// ---- Train ----------------------------------------------------------------------------------

struct TrainTableRow {
    // Shared by all container rows of one train setup; Grade and Probability vary within the
    // group.
    std::int32_t ID = 0;  // group: RuleSetTable TrainID
    std::int32_t Grade = 0;
    std::int32_t HP = 0;
    Real HP_Lv;
    std::int32_t ItemDropEventId = 0;
    std::int32_t Probability = 0;
    static constexpr auto Columns() {
        using Self = TrainTableRow;
        return std::tuple{RK_COLUMN(ID),    RK_COLUMN(Grade),           RK_COLUMN(HP),
                          RK_COLUMN(HP_Lv), RK_COLUMN(ItemDropEventId), RK_COLUMN(Probability)};
    }
};

class TrainTable : public rk::tables::TableBase<TrainTableRow> {
public:
    static constexpr std::string_view FileName = "Train";
    explicit TrainTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeArrayDictionary(&Row::ID)) {}

    // Returns the group so that a reader can compare its rows with each other; a single row says
    // nothing about the alternatives beside it.
    const rk::tables::RowGroup<Row>* GetByID(std::int32_t key) const { return byID_.Get(key); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byID_;
};

// ---- MatchGroupTrophy -----------------------------------------------------------------------

struct MatchGroupTrophyTableRow {
    // Not indexed, in spite of its name: a reader finds a row by comparing this field while
    // scanning.
    std::int32_t TrophyIndex = 0;
    bool IsGrimoireDrop = false;
    rk::tables::TableString Name;
    std::int32_t MaxGameLevel = 0;
    std::int32_t MinTotalTrophy = 0;
    std::int32_t MaxTotalTrophy = 0;
    std::int32_t PilotMinTrophy = 0;
    std::int32_t PilotMaxTrophy = 0;
    std::int32_t PilotLevelMinCondition = 0;
    std::int32_t LessPilotLevelTrophyIndex = 0;
    std::int32_t MaxPlayerCountSolo = 0;
    std::int32_t MaxPlayerCountDuo = 0;
    bool StrictModeDuo = false;
    // The matching stages 1 to 5, four columns each.
    float MatchingTime_1 = 0;
    std::int32_t MatchingRangeTrophy_1 = 0;
    std::int32_t MinPlayerCountSolo_1 = 0;
    std::int32_t MinPlayerCountDuo_1 = 0;
    // The stage number is part of the field name, so a loop over the stages needs its own mapping
    // from number to field. A sixth stage would take four more fields here and four more entries
    // in Columns(). The times are plain float, unlike the Real used in the phase tables.
    float MatchingTime_2 = 0;
    std::int32_t MatchingRangeTrophy_2 = 0;
    std::int32_t MinPlayerCountSolo_2 = 0;
    std::int32_t MinPlayerCountDuo_2 = 0;
    float MatchingTime_3 = 0;
    std::int32_t MatchingRangeTrophy_3 = 0;
    std::int32_t MinPlayerCountSolo_3 = 0;
    std::int32_t MinPlayerCountDuo_3 = 0;
    float MatchingTime_4 = 0;
    std::int32_t MatchingRangeTrophy_4 = 0;
    std::int32_t MinPlayerCountSolo_4 = 0;
    std::int32_t MinPlayerCountDuo_4 = 0;
    float MatchingTime_5 = 0;
    std::int32_t MatchingRangeTrophy_5 = 0;
    std::int32_t MinPlayerCountSolo_5 = 0;
    std::int32_t MinPlayerCountDuo_5 = 0;
    static constexpr auto Columns() {
        using Self = MatchGroupTrophyTableRow;
        // 33 columns: 13 that apply to the whole group, then 5 stages of 4. The stage entries keep
        // the order time, trophy range, solo minimum, duo minimum, which makes a skipped or
        // doubled one easy to spot.
        return std::tuple{RK_COLUMN(TrophyIndex),    RK_COLUMN(IsGrimoireDrop),
                          RK_COLUMN(Name),           RK_COLUMN(MaxGameLevel),
                          RK_COLUMN(MinTotalTrophy), RK_COLUMN(MaxTotalTrophy),
                          RK_COLUMN(PilotMinTrophy), RK_COLUMN(PilotMaxTrophy),
                          RK_COLUMN(PilotLevelMinCondition), RK_COLUMN(LessPilotLevelTrophyIndex),
                          RK_COLUMN(MaxPlayerCountSolo), RK_COLUMN(MaxPlayerCountDuo),
                          RK_COLUMN(StrictModeDuo),
                          RK_COLUMN(MatchingTime_1),
                          RK_COLUMN(MatchingRangeTrophy_1),
                          RK_COLUMN(MinPlayerCountSolo_1),
                          RK_COLUMN(MinPlayerCountDuo_1),
                          RK_COLUMN(MatchingTime_2),
                          RK_COLUMN(MatchingRangeTrophy_2),
                          RK_COLUMN(MinPlayerCountSolo_2),
                          RK_COLUMN(MinPlayerCountDuo_2),
                          RK_COLUMN(MatchingTime_3),
                          RK_COLUMN(MatchingRangeTrophy_3),
                          RK_COLUMN(MinPlayerCountSolo_3),
                          RK_COLUMN(MinPlayerCountDuo_3),
                          RK_COLUMN(MatchingTime_4),
                          RK_COLUMN(MatchingRangeTrophy_4),
                          RK_COLUMN(MinPlayerCountSolo_4),
                          RK_COLUMN(MinPlayerCountDuo_4),
                          RK_COLUMN(MatchingTime_5),
                          RK_COLUMN(MatchingRangeTrophy_5),
                          RK_COLUMN(MinPlayerCountSolo_5),
                          RK_COLUMN(MinPlayerCountDuo_5)};
    }
};

// No index: the client scans the rows in file order.
class MatchGroupTrophyTable : public rk::tables::TableBase<MatchGroupTrophyTableRow> {
public:
    static constexpr std::string_view FileName = "MatchGroupTrophy";
    // With no index there is nothing to build after the base takes the rows. A keyed lookup would
    // need an index member initialised after TableBase, as in the tables above.
    explicit MatchGroupTrophyTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};
