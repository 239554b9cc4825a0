#pragma once
// The declared tables as data: for each, its name and the generic functions derived from its
// row declaration (load into the holder, JSON source to table file and back). The loader, the
// content tool and the tests that walk every table use this one list.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tables/Columns.h"
#include "tables/TableError.h"
#include "tables/Tables.h"

namespace rk::tables {

struct TableType {
    std::string_view name;
    std::size_t columnCount;
    // Reads a whole table file, builds the table and stores it in its property; returns the
    // row count. Throws TableLoadError, leaving the property as it was.
    std::size_t (*load)(TableReader& reader);
    // The table file of a JSON source (throws std::invalid_argument naming row and column).
    std::vector<std::uint8_t> (*fileFromJson)(const nlohmann::json& rows);
    // The JSON rows of a table file (throws TableLoadError).
    nlohmann::json (*fileToJson)(std::span<const std::uint8_t> file);
    // Builds the table of a file without storing it: the check that the file loads, including
    // what the table refuses when it is built (throws TableLoadError).
    void (*check)(std::span<const std::uint8_t> file);
    // The JSON rows of the table in its property (JSON null before its first load).
    nlohmann::json (*storedToJson)();
    // The source keys of a row in column order (Name1 … NameN for repeated columns).
    std::vector<std::string> (*sourceKeys)();
    void (*clear)();
};

std::span<const TableType> DeclaredTables();
const TableType* FindDeclaredTable(std::string_view name);

// The byte offset at which row `row` of a table file starts (the file is known to hold it).
template <DeclaredRow Row>
std::size_t RowOffset(std::span<const std::uint8_t> file, std::string_view table, std::size_t row) {
    TableReader r(file, table);
    r.ReadInt32();
    Row scratch{};
    for (std::size_t i = 0; i < row; ++i) ReadRow(r, scratch);
    return r.Position();
}

// Builds a table of type T from a reader positioned at the start of its file. A row the table
// refuses (TableDataError) becomes a TableLoadError with the fault InvalidData at that row.
template <typename T>
std::shared_ptr<const T> ReadTable(TableReader& reader) {
    const std::size_t start = reader.Position();
    using Row = typename T::Row;
    // A constructor taking std::vector<Row> would copy every loaded row out of its arena.
    struct OnlyAVector {
        operator std::vector<Row>() const;
    };
    static_assert(!std::is_constructible_v<T, OnlyAVector>, "a table's constructor takes rk::tables::RowArray<Row>");
    auto rows = ReadRowArray<Row>(reader);
    try {
        return std::make_shared<const T>(std::move(rows));
    } catch (const TableDataError& e) {
        const std::size_t offset = start + RowOffset<typename T::Row>(reader.Data().subspan(start), reader.Table(), e.Row());
        reader.Fail(offset, TableFault::InvalidData, e.what());
    }
}

template <typename T>
std::shared_ptr<const T> ReadTable(std::span<const std::uint8_t> file) {
    TableReader reader(file, T::FileName);
    return ReadTable<T>(reader);
}

}  // namespace rk::tables
