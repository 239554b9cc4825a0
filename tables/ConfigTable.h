#pragma once
// The game's named tuning constants: one row per constant, found by its text key. Client
// screens read Value.Float through ConfigTableExtension; the simulation reads Value.RawFP
// through Sim::Configs::Get. A constant used on both sides is stored twice in the file and
// each side sees only its own half.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "tables/Columns.h"
#include "tables/EnumsConfig.h"
#include "tables/TableBase.h"

struct ConfigTableRow {
    rk::tables::TableString ID;            // the constant's key
    Enums::Config Name{};      // the constant as a member; nothing reads it
    Real Value;                // client: Float, simulation: RawFP
    rk::tables::TableString ValueString;   // a text value; nothing reads it

    static constexpr auto Columns() {
        using Self = ConfigTableRow;
        return std::tuple{RK_COLUMN(ID), RK_COLUMN(Name), RK_COLUMN(Value), RK_COLUMN(ValueString)};
    }
};

class ConfigTable : public rk::tables::TableBase<ConfigTableRow> {
public:
    static constexpr std::string_view FileName = "Config";

    explicit ConfigTable(rk::tables::RowArray<Row> rows) : TableBase(std::move(rows)), byID_(MakeDictionary(&Row::ID)) {}

    const Row* operator[](std::string_view key) const { return byID_.Get(key); }
    const Row* GetByID(std::string_view key) const { return byID_.Get(key); }
    bool TryGetByID(std::string_view key, const Row*& row) const { return byID_.TryGet(key, row); }

private:
    rk::tables::UniqueIndex<std::string, Row> byID_;
};

// The client's readers of constants, with a default for absent keys. They read Value.Float
// only, never RawFP.
struct ConfigTableExtension {
    // Value.Float truncated toward zero; defaultValue when the key is absent. A Float that is
    // not a number gives 0 and one outside the Int32 range saturates at its ends.
    static std::int32_t GetIntValue(const ConfigTable& table, std::string_view key, std::int32_t defaultValue);
    static float GetFloatValue(const ConfigTable& table, std::string_view key, float defaultValue);
};
