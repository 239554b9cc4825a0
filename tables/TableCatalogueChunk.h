#pragma once
// The generic functions of every declared table are instantiated in a few translation units
// (TableCatalogue0.cpp … TableCatalogue7.cpp) instead of one: each unit instantiates the
// tables whose position in the declared list falls in its chunk, so the catalogue compiles
// in parallel and no unit grows with the number of tables.
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "tables/AllTables.h"
#include "tables/TableCatalogue.h"
#include "tables/TableJson.h"

namespace rk::tables::catalogue {

inline constexpr std::size_t kChunks = 8;

// A declared table with its position in the declared list.
struct IndexedTableType {
    std::size_t index;
    TableType type;
};

template <typename... T>
struct TypeList {};

#define RK_TABLES_LIST_(Name) ::Name##Table,
using DeclaredTableList = TypeList<RK_DECLARED_TABLES(RK_TABLES_LIST_) void>;
#undef RK_TABLES_LIST_

template <typename T>
TableType MakeTableType() {
    static_assert(T::FileName.size() > 0, "a table class names its file");
    using Row = typename T::Row;
    return TableType{
        T::FileName,
        ColumnCount<Row>(),
        [](TableReader& reader) -> std::size_t {
            auto table = ReadTable<T>(reader);
            const std::size_t rows = table->Count();
            TableSlot<T>::value = std::move(table);
            return rows;
        },
        [](const nlohmann::json& rows) {
            const std::vector<Row> parsed = RowsFromJson<Row>(rows);
            return WriteTableFile<Row>(parsed);
        },
        [](std::span<const std::uint8_t> file) {
            TableReader reader(file, T::FileName);
            const std::vector<Row> rows = ReadRows<Row>(reader);
            return RowsToJson<Row>(rows);
        },
        [](std::span<const std::uint8_t> file) { (void)ReadTable<T>(file); },
        []() -> nlohmann::json {
            const auto& table = TableSlot<T>::value;
            if (!table) return nullptr;
            return RowsToJson<Row>(table->Rows());
        },
        [] { return SourceKeys<Row>(); },
        [] { TableSlot<T>::value.reset(); },
    };
}

template <std::size_t K, typename... T, std::size_t... I>
void AddChunk(std::vector<IndexedTableType>& out, TypeList<T...>, std::index_sequence<I...>) {
    (
        [&] {
            if constexpr (!std::is_void_v<T> && I % kChunks == K) out.push_back({I, MakeTableType<T>()});
        }(),
        ...);
}

template <typename... T>
constexpr std::size_t ListSize(TypeList<T...>) {
    return sizeof...(T);
}

// Defined once per chunk by RK_TABLE_CATALOGUE_CHUNK.
template <std::size_t K>
void AddChunk(std::vector<IndexedTableType>& out);

#define RK_TABLE_CATALOGUE_CHUNK(K)                                                              \
    template <>                                                                                  \
    void rk::tables::catalogue::AddChunk<K>(std::vector<IndexedTableType> & out) {               \
        AddChunk<K>(out, DeclaredTableList{}, std::make_index_sequence<ListSize(DeclaredTableList{})>{}); \
    }

}  // namespace rk::tables::catalogue
