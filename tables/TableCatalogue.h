#pragma once
// The declared tables as data: for each, its name and the generic functions derived from its
// row declaration (load into the holder, JSON source to table file and back). The loader, the
// content tool and the tests that walk every table use this one list.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "tables/Columns.h"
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
    void (*clear)();
};

std::span<const TableType> DeclaredTables();
const TableType* FindDeclaredTable(std::string_view name);

// Builds a table of type T from a reader positioned at the start of its file.
template <typename T>
std::shared_ptr<const T> ReadTable(TableReader& reader) {
    return std::make_shared<const T>(ReadRows<typename T::Row>(reader));
}

template <typename T>
std::shared_ptr<const T> ReadTable(std::span<const std::uint8_t> file) {
    TableReader reader(file, T::FileName);
    return ReadTable<T>(reader);
}

}  // namespace rk::tables
