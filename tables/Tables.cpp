#include "tables/Tables.h"

#include <array>
#include <iterator>

#include "platform/base/Log.h"
#include "tables/AllTables.h"
#include "tables/TableCatalogue.h"
#include "tables/TableJson.h"
#include "tables/TableNames.h"

namespace rk::tables {
namespace {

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
        [] { TableSlot<T>::value.reset(); },
    };
}

#define RK_TABLES_TYPE_(Name) MakeTableType<::Name##Table>(),
const std::vector<TableType>& Catalogue() {
    static const std::vector<TableType> types = {RK_DECLARED_TABLES(RK_TABLES_TYPE_)};
    return types;
}
#undef RK_TABLES_TYPE_

}  // namespace

std::span<const TableType> DeclaredTables() { return Catalogue(); }

const TableType* FindDeclaredTable(std::string_view name) {
    for (const TableType& t : Catalogue())
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace rk::tables

rk::tables::TableRandom& Tables::Random() { return rk::tables::SharedTableRandom(); }

#define RK_TABLES_PROPERTY_(Name)                                          \
    const std::shared_ptr<const Name##Table>& Tables::Name() {             \
        static_assert(Name##Table::FileName == #Name, "file name matches"); \
        return rk::tables::TableSlot<Name##Table>::value;                  \
    }
RK_DECLARED_TABLES(RK_TABLES_PROPERTY_)
#undef RK_TABLES_PROPERTY_

rk::tables::LoadResult Tables::Load_Seperate(std::span<const std::uint8_t> file, std::string_view fileName) {
    using namespace rk::tables;
    if (const TableType* type = FindDeclaredTable(fileName)) {
        TableReader reader(file, type->name);
        return {LoadOutcome::Loaded, type->load(reader)};
    }
    if (IsTableName(fileName)) {
        rk::Log::Warning("{}The columns of table {} are not declared yet; skipped",
                         rk::Log::Prefix("Tables", "Load_Seperate"), fileName);
        return {LoadOutcome::NotDeclared, 0};
    }
    return {LoadOutcome::Unknown, 0};
}

rk::tables::LoadResult Tables::Load_Seperate(std::istream& stream, std::string_view fileName) {
    if (!IsDeclared(fileName)) return Load_Seperate(std::span<const std::uint8_t>(), fileName);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    return Load_Seperate(std::span<const std::uint8_t>(bytes), fileName);
}

bool Tables::IsDeclared(std::string_view fileName) { return rk::tables::FindDeclaredTable(fileName) != nullptr; }

void Tables::Clear() {
    for (const auto& t : rk::tables::DeclaredTables()) t.clear();
}
