#pragma once
// Items: the account items that shops and rewards hand out (Item), and what the battlefield
// holds: crate kinds (ItemCrate), what a crate, container or monster drops (ItemDropEvent), the
// spawn group and weight of each field item (Drop), and how many items of each type and grade a
// rule set places (DropCount).
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "tables/Columns.h"
#include "tables/TableBase.h"

struct ItemTableRow {
    std::int32_t ID = 0;
    std::int32_t RewardGroupID = 0;
    rk::tables::TableString DisplayRef;  // "Pilot", "Skin", "Currency", "Package", ...
    std::int32_t DisplayRefID = 0;
    std::int32_t ShowInfo = 0;  // 1: the information popup is offered
    static constexpr auto Columns() {
        using Self = ItemTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(RewardGroupID), RK_COLUMN(DisplayRef), RK_COLUMN(DisplayRefID),
                          RK_COLUMN(ShowInfo)};
    }
};

class ItemTable : public rk::tables::TableBase<ItemTableRow> {
public:
    static constexpr std::string_view FileName = "Item";
    explicit ItemTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

    const Row* operator[](std::int32_t key) const { return byID_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byID_;
};

struct ItemCrateTableRow {
    std::int32_t Id = 0;
    std::int32_t Mode = 0;  // group: RuleSetTable ItemCrateID
    std::int32_t DropGroup = 0;
    rk::tables::TableString Model;
    std::int32_t Hp = 0;
    std::int32_t ObjectType = 0;
    std::int32_t ItemDropEventId = 0;
    rk::tables::TableArray<std::int32_t> RegenPhase;
    std::int32_t HudVisible = 0;
    static constexpr auto Columns() {
        using Self = ItemCrateTableRow;
        return std::tuple{RK_COLUMN(Id),         RK_COLUMN(Mode),           RK_COLUMN(DropGroup),
                          RK_COLUMN(Model),      RK_COLUMN(Hp),             RK_COLUMN(ObjectType),
                          RK_COLUMN(ItemDropEventId), RK_COLUMN(RegenPhase), RK_COLUMN(HudVisible)};
    }
};

class ItemCrateTable : public rk::tables::TableBase<ItemCrateTableRow> {
public:
    static constexpr std::string_view FileName = "ItemCrate";
    explicit ItemCrateTable(rk::tables::RowArray<Row> rows)
        : TableBase(std::move(rows)), byId_(MakeDictionary(&Row::Id)), byMode_(MakeArrayDictionary(&Row::Mode)) {}

    const Row* operator[](std::int32_t key) const { return byId_.Get(key); }
    const rk::tables::RowGroup<Row>* GetByMode(std::int32_t key) const { return byMode_.Get(key); }

private:
    rk::tables::UniqueIndex<std::int32_t, Row> byId_;
    rk::tables::GroupedIndex<std::int32_t, Row> byMode_;
};

struct ItemDropEventTableRow {
    std::int32_t ID = 0;
    std::int32_t GroupID = 0;   // slot within the event
    std::int32_t ItemType = 0;  // Sim::ItemType; negative: the slot drops nothing
    std::int32_t ItemGrade = 0;
    std::int32_t Count = 0;
    std::int32_t Probabilty = 0;  // weight within the slot
    static constexpr auto Columns() {
        using Self = ItemDropEventTableRow;
        return std::tuple{RK_COLUMN(ID),        RK_COLUMN(GroupID), RK_COLUMN(ItemType),
                          RK_COLUMN(ItemGrade), RK_COLUMN(Count),   RK_COLUMN(Probabilty)};
    }
};

// No index: readers filter the rows in file order.
class ItemDropEventTable : public rk::tables::TableBase<ItemDropEventTableRow> {
public:
    static constexpr std::string_view FileName = "ItemDropEvent";
    explicit ItemDropEventTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

struct DropTableRow {
    std::int32_t DropGroup = 0;
    std::int32_t DropType = 0;  // Sim::ItemType
    std::int32_t Grade = 0;
    std::int32_t Rate = 0;
    static constexpr auto Columns() {
        using Self = DropTableRow;
        return std::tuple{RK_COLUMN(DropGroup), RK_COLUMN(DropType), RK_COLUMN(Grade), RK_COLUMN(Rate)};
    }
};

// No index: readers filter the rows in file order.
class DropTable : public rk::tables::TableBase<DropTableRow> {
public:
    static constexpr std::string_view FileName = "Drop";
    explicit DropTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)) {}
};

struct DropCountTableRow {
    std::int32_t ID = 0;  // group: RuleSetTable DropCountID
    std::int32_t Type = 0;
    std::int32_t Grade = 0;
    std::int32_t Count = 0;
    static constexpr auto Columns() {
        using Self = DropCountTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(Type), RK_COLUMN(Grade), RK_COLUMN(Count)};
    }
};

class DropCountTable : public rk::tables::TableBase<DropCountTableRow> {
public:
    static constexpr std::string_view FileName = "DropCount";
    explicit DropCountTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeArrayDictionary(&Row::ID)) {}

    const rk::tables::RowGroup<Row>* GetByID(std::int32_t key) const { return byID_.Get(key); }

private:
    rk::tables::GroupedIndex<std::int32_t, Row> byID_;
};
