/*
 * Pairs plain row structs, which describe their own columns, with table classes that take over the
 * loaded rows and, where a lookup is needed, index them by id or by group. Lookups hand out
 * pointers rather than copies, so their results belong to the table. Bot names take another path:
 * a small sequence object remembers the table and a count, and draws random rows when it is
 * enumerated.
 */
#pragma once
// The computer-controlled side of a match: monsters (NPC), the camps' contents per rule set
// (NPCBatch), bot tuning by difficulty (AiDifficulty), bot line-ups (AIGroup) and bot names
// (AIName).
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "sim/enums/EnumTraits.h"
#include "tables/Columns.h"
#include "tables/TableBase.h"

// Kind of monster; selects its entity template in the simulation.
#define RK_TABLE_NPCTYPE(X) X(ShieldNPC, 901) X(RobotPowerNPC, 902) X(BossNPC, 903)
// The X list is the one place that pairs a kind's name with its number. The values start at 901,
// so the zero that a fresh row's NPCType{} holds matches none of the kinds.
RK_DEFINE_ENUM(NPCType, std::int32_t, RK_TABLE_NPCTYPE)

struct NPCTableRow {
    std::int32_t Id = 0;
    ::NPCType NPCType{};
    std::int32_t HP = 0;
    Real HP_Lv;
    Real MoveSpeed;
    Real PatrolRange;
    Real SearchRange;
    Real ChaseRange;
    std::int32_t NPCSkill1 = 0;
    std::int32_t NPCSkill2 = 0;
    std::int32_t NPCSkill3 = 0;
    static constexpr auto Columns() {
        using Self = NPCTableRow;
        // A member added to the struct needs its entry here too, since this tuple is how the row
        // type presents its columns.
        return std::tuple{RK_COLUMN(Id),          RK_COLUMN(NPCType),     RK_COLUMN(HP),
                          RK_COLUMN(HP_Lv),       RK_COLUMN(MoveSpeed),   RK_COLUMN(PatrolRange),
                          RK_COLUMN(SearchRange), RK_COLUMN(ChaseRange),  RK_COLUMN(NPCSkill1),
                          RK_COLUMN(NPCSkill2),   RK_COLUMN(NPCSkill3)};
    }
};

class NPCTable : public rk::tables::TableBase<NPCTableRow> {
public:
    static constexpr std::string_view FileName = "NPC";
    // The base is constructed before byId_, so the index is built over rows that have already been
    // moved into the table. The parameter itself must not be used for the index, because it has
    // been moved from by then.
    explicit NPCTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

    const Row* operator[](std::int32_t key) const { return byId_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

// One row is one entry of a batch. Rows that share an ID form the batch together, so ID does not
// identify a single row the way Id does in the monster table.
struct NPCBatchTableRow {
    std::int32_t ID = 0;  // group: RuleSetTable NPCBatchID; a camp names its batch by position
    std::int32_t NPCId = 0;
    std::int32_t ItemDropEvent = 0;
    std::int32_t WeaponType = 0;
    std::int32_t WeaponGrade = 0;
    static constexpr auto Columns() {
        using Self = NPCBatchTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(NPCId), RK_COLUMN(ItemDropEvent), RK_COLUMN(WeaponType),
                          RK_COLUMN(WeaponGrade)};
    }
};

class NPCBatchTable : public rk::tables::TableBase<NPCBatchTableRow> {
public:
    static constexpr std::string_view FileName = "NPCBatch";
    // IDs repeat by design, hence the grouped index instead of the unique one used for tables
    // keyed by Id.
    explicit NPCBatchTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeArrayDictionary(&Row::ID)) {}

    // Order within the group carries meaning, because a camp refers to its batch by position:
    // inserting or moving a row shifts what later positions refer to.
    const rk::tables::RowGroup<Row>* GetByID(std::int32_t key) const { return byID_.Get(key); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byID_;
};

struct AiDifficultyTableRow {
    std::int32_t Id = 0;
    std::int32_t MatchingMMR = 0;
    std::int32_t MatchingAIGroup = 0;
    std::int32_t AINotorietyMin = 0;
    std::int32_t AINotorietyMax = 0;
    Real AimingTime;
    Real IntervalMin;
    Real IntervalMax;
    bool NotAttackHP = false;
    bool GradeUp = false;
    std::int32_t EvasionProb = 0;
    Real HealHP;
    std::int32_t HealCooltime = 0;  // whole seconds
    static constexpr auto Columns() {
        using Self = AiDifficultyTableRow;
        return std::tuple{RK_COLUMN(Id),           RK_COLUMN(MatchingMMR),    RK_COLUMN(MatchingAIGroup),
                          RK_COLUMN(AINotorietyMin), RK_COLUMN(AINotorietyMax), RK_COLUMN(AimingTime),
                          RK_COLUMN(IntervalMin),  RK_COLUMN(IntervalMax),    RK_COLUMN(NotAttackHP),
                          RK_COLUMN(GradeUp),      RK_COLUMN(EvasionProb),    RK_COLUMN(HealHP),
                          RK_COLUMN(HealCooltime)};
    }
};

class AiDifficultyTable : public rk::tables::TableBase<AiDifficultyTableRow> {
public:
    static constexpr std::string_view FileName = "AiDifficulty";
    explicit AiDifficultyTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)) {}

    const Row* GetById(std::int32_t key) const { return byId_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
};

struct AIGroupTableRow {
    std::int32_t Id = 0;
    std::int32_t RuleSetID = 0;
    // Holds a list of integers in one column, so a single line-up row can carry several values
    // here, as it can in AIPlayStyle.
    rk::tables::TableArray<std::int32_t> AiDifficultyGroup;
    std::int32_t RakmoorUnitID = 0;
    std::int32_t RobotUnitID = 0;
    rk::tables::TableArray<std::int32_t> AIPlayStyle;
    static constexpr auto Columns() {
        using Self = AIGroupTableRow;
        return std::tuple{RK_COLUMN(Id),           RK_COLUMN(RuleSetID),   RK_COLUMN(AiDifficultyGroup),
                          RK_COLUMN(RakmoorUnitID), RK_COLUMN(RobotUnitID), RK_COLUMN(AIPlayStyle)};
    }
};

// Loaded; nothing reads it.
class AIGroupTable : public rk::tables::TableBase<AIGroupTableRow> {
public:
    static constexpr std::string_view FileName = "AIGroup";
    explicit AIGroupTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

struct AINameTableRow {
    std::int32_t Id = 0;
    rk::tables::TableString Name_Korean;
    static constexpr auto Columns() {
        using Self = AINameTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(Name_Korean)};
    }
};

// No lookup: read through AINameTableExtension.
class AINameTable : public rk::tables::TableBase<AINameTableRow> {
public:
    static constexpr std::string_view FileName = "AIName";
    explicit AINameTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

struct AINameTableExtension {
    // Up to `count` bot names of distinct rows in random order. Nothing is drawn until the
    // sequence is enumerated; every enumeration draws anew. Main thread only (shared generator).
    class RandomNames {
    public:
        // Keeps the table's address without owning it, so the table must outlive this object and
        // its copies. No row is touched yet.
        RandomNames(const AINameTable& table, std::int32_t count) : table_(&table), count_(count) {}
        template <typename F>
        void ForEach(F&& f) const {
            // Needed because the count is tested after f has run: without this check a count of 0
            // would still deliver one name.
            if (count_ <= 0) return;
            std::int32_t taken = 0;
            // Asking for a new random range on each call is what makes two enumerations of the
            // same object independent of each other.
            const auto all = table_->RandomAll();
            // Advance only before taking another row: k names cost k draws.
            for (auto it = all.begin(); !(it == all.end());) {
                f(it->Name_Korean);
                // With a count of 3 and five rows, f runs three times and ++it twice, as begin()
                // already stands on the first row. With two rows, the end test stops the loop
                // after two names, and an empty table yields none.
                if (++taken >= count_) break;
                ++it;
            }
        }
        // Fixes one draw as copied strings, which stay usable after the table is gone. Use it when
        // the same names are needed more than once, since a second ForEach would pick again. The
        // result is shorter than count when the table has too few rows.
        std::vector<std::string> ToVector() const {
            std::vector<std::string> out;
            ForEach([&](const std::string& name) { out.push_back(name); });
            return out;
        }

    private:
        const AINameTable* table_;
        std::int32_t count_;
    };

    static RandomNames GetRandomNames(const AINameTable& table, std::int32_t count) { return {table, count}; }
};
