#pragma once
// How pilots grow beyond their levels: the power stones (PowerStone), the ascension bonuses
// per group and level (AscensionGroup), and four tables nothing reads (AscensionType and the
// three super-Rakmoor tables).
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tables/Columns.h"
#include "tables/TableBase.h"

// A stone is applied by the simulation as the buff of type 2000000 + ID; BitIndex (low 6 bits)
// is its bit in the pilot's 64-bit ownership set.
struct PowerStoneTableRow {
    std::int32_t ID = 0;
    std::int32_t StoneType = 0;
    std::int32_t ReleaseState = 0;
    std::int32_t BitIndex = 0;
    std::int32_t Skill = 0;
    rk::tables::TableString Thumbnail;
    rk::tables::TableString Name;
    rk::tables::TableString Description;
    static constexpr auto Columns() {
        using Self = PowerStoneTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(StoneType), RK_COLUMN(ReleaseState),
                          RK_COLUMN(BitIndex), RK_COLUMN(Skill), RK_COLUMN(Thumbnail),
                          RK_COLUMN(Name), RK_COLUMN(Description)};
    }
};

class PowerStoneTable : public rk::tables::TableBase<PowerStoneTableRow> {
public:
    static constexpr std::string_view FileName = "PowerStone";
    explicit PowerStoneTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

    const Row* operator[](std::int32_t key) const { return byID_.Get(key); }
    const Row* GetByID(std::int32_t key) const { return byID_.Get(key); }
    bool TryGetByID(std::int32_t key, const Row*& row) const { return byID_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byID_;
};

// The rows of one Group, in file order, are the ascension levels 1, 2, 3, ... AscensionTypeId:
// 1 damage increase, 2 damage reduction, 3 movement speed increase (Value in percent), 1001 to
// 1003 a visual effect type.
struct AscensionGroupTableRow {
    std::int32_t Id = 0;
    std::int32_t Group = 0;
    std::int32_t Level = 0;
    std::int32_t AscensionTypeId = 0;
    std::int32_t Value = 0;
    rk::tables::TableString Description;
    static constexpr auto Columns() {
        using Self = AscensionGroupTableRow;
        return std::tuple{RK_COLUMN(Id), RK_COLUMN(Group), RK_COLUMN(Level),
                          RK_COLUMN(AscensionTypeId), RK_COLUMN(Value), RK_COLUMN(Description)};
    }
};

// No lookup: readers select a group's rows by scanning in file order.
class AscensionGroupTable : public rk::tables::TableBase<AscensionGroupTableRow> {
public:
    static constexpr std::string_view FileName = "AscensionGroup";
    explicit AscensionGroupTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

struct AscensionTypeTableRow {
    std::int32_t Id = 0;
    static constexpr auto Columns() {
        using Self = AscensionTypeTableRow;
        return std::tuple{RK_COLUMN(Id)};
    }
};

// Loaded; nothing reads it.
class AscensionTypeTable : public rk::tables::TableBase<AscensionTypeTableRow> {
public:
    static constexpr std::string_view FileName = "AscensionType";
    explicit AscensionTypeTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

struct SuperRakmoorGradeTableRow {
    std::int32_t ID = 0;
    rk::tables::TableString GradeName;
    std::int32_t GradeProbabilty = 0;
    std::int32_t EvolutionAmount = 0;
    std::int32_t SuperRakmoorStat = 0;
    rk::tables::TableString ThumbFrame;
    rk::tables::TableString ThumbBackground;
    rk::tables::TableString Probabilty;
    rk::tables::TableString Icon;
    rk::tables::TableString SpriteAnimation;
    static constexpr auto Columns() {
        using Self = SuperRakmoorGradeTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(GradeName), RK_COLUMN(GradeProbabilty),
                          RK_COLUMN(EvolutionAmount), RK_COLUMN(SuperRakmoorStat), RK_COLUMN(ThumbFrame),
                          RK_COLUMN(ThumbBackground), RK_COLUMN(Probabilty), RK_COLUMN(Icon),
                          RK_COLUMN(SpriteAnimation)};
    }
};

// Loaded; nothing reads it.
class SuperRakmoorGradeTable : public rk::tables::TableBase<SuperRakmoorGradeTableRow> {
public:
    static constexpr std::string_view FileName = "SuperRakmoorGrade";
    explicit SuperRakmoorGradeTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

struct SuperRakmoorStatTypeTableRow {
    std::int32_t Id = 0;
    static constexpr auto Columns() {
        using Self = SuperRakmoorStatTypeTableRow;
        return std::tuple{RK_COLUMN(Id)};
    }
};

// Loaded; nothing reads it.
class SuperRakmoorStatTypeTable : public rk::tables::TableBase<SuperRakmoorStatTypeTableRow> {
public:
    static constexpr std::string_view FileName = "SuperRakmoorStatType";
    explicit SuperRakmoorStatTypeTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

struct SuperRakmoorStatTableRow {
    std::int32_t ID = 0;
    std::int32_t GroupID = 0;
    std::int32_t SuperRakmoorStatType = 0;
    std::int32_t Amount = 0;
    std::int32_t Probabilty = 0;
    static constexpr auto Columns() {
        using Self = SuperRakmoorStatTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(GroupID), RK_COLUMN(SuperRakmoorStatType),
                          RK_COLUMN(Amount), RK_COLUMN(Probabilty)};
    }
};

// Loaded; nothing reads it.
class SuperRakmoorStatTable : public rk::tables::TableBase<SuperRakmoorStatTableRow> {
public:
    static constexpr std::string_view FileName = "SuperRakmoorStat";
    explicit SuperRakmoorStatTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};
