// Walks every declared table: random rows written, loaded through the holder, and carried
// through JSON give back the same rows and the same bytes; every truncation fails cleanly
// and leaves the property alone.
#include <gtest/gtest.h>

#include <set>

#include "tables/AllTables.h"
#include "tables/TableCatalogue.h"
#include "tables/TableJson.h"
#include "tables/TableNames.h"
#include "tables/tests/RowFill.h"

namespace catalogue_test {
namespace {

using namespace rk::tables;

template <typename T>
void CheckTable() {
    using Row = typename T::Row;
    SCOPED_TRACE(std::string(T::FileName));
    Tables::Clear();
    auto rows = fill::RandomRows<Row>(60, 11);
    if constexpr (std::is_same_v<Row, RegexTableRow>) {
        // The Regex table refuses a range it cannot parse: give it valid ones.
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i].Unicode = "[\\u" + std::to_string(1000 + i) + "-\\u" + std::to_string(2000 + 7 * i) + "]";
    }
    const auto file = WriteTableFile<Row>(rows);

    const LoadResult r = Tables::Load_Seperate(file, T::FileName);
    ASSERT_EQ(r.outcome, LoadOutcome::Loaded);
    ASSERT_EQ(r.rows, rows.size());
    const std::shared_ptr<const T> table = TableSlot<T>::value;
    ASSERT_NE(table, nullptr);
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_TRUE(RowsEqual(rows[i], table->Rows()[i])) << "row " << i;

    const TableType* type = FindDeclaredTable(T::FileName);
    ASSERT_NE(type, nullptr);
    const nlohmann::json json = type->fileToJson(file);
    EXPECT_EQ(type->fileFromJson(nlohmann::json::parse(json.dump(1))), file);

    for (std::size_t cut = 0; cut < file.size(); cut += 1 + cut / 64) {
        const std::vector<std::uint8_t> part(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(Tables::Load_Seperate(part, T::FileName), TableLoadError) << "cut " << cut;
        EXPECT_EQ(TableSlot<T>::value, table);
    }
    Tables::Clear();
}

TEST(CatalogueTest, EveryDeclaredTableRoundTrips) {
#define RK_CHECK_TABLE_(Name) CheckTable<Name##Table>();
    RK_DECLARED_TABLES(RK_CHECK_TABLE_)
#undef RK_CHECK_TABLE_
}

TEST(CatalogueTest, DeclaredTablesAreAmongTheNinetyEight) {
    EXPECT_EQ(AllTableNames().size(), 98u);
    std::set<std::string_view> names(AllTableNames().begin(), AllTableNames().end());
    EXPECT_EQ(names.size(), 98u);
    EXPECT_EQ(AllTableNames().front(), "AiDifficulty");
    EXPECT_EQ(AllTableNames().back(), "SuperRakmoorStat");
    // In the holder's declaration order.
    std::size_t last = 0;
    for (const TableType& t : DeclaredTables()) {
        const auto it = std::find(AllTableNames().begin(), AllTableNames().end(), t.name);
        ASSERT_NE(it, AllTableNames().end()) << t.name;
        const auto pos = static_cast<std::size_t>(it - AllTableNames().begin());
        EXPECT_GE(pos, last) << t.name;
        last = pos;
        EXPECT_TRUE(Tables::IsDeclared(t.name));
    }
}

}  // namespace

}  // namespace catalogue_test
