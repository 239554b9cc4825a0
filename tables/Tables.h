#pragma once
// The holder of the loaded tables. One property per table returns the table object that the
// last load of that name built (nullptr before the first load); only Load_Seperate sets it.
// Loading a name again builds a new object and swaps the property; whoever copied the old
// shared_ptr keeps a complete, consistent old table.
#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <span>
#include <string_view>

#include "tables/TableList.h"
#include "tables/TableRandom.h"

#define RK_TABLES_FORWARD_(Name) class Name##Table;
RK_DECLARED_TABLES(RK_TABLES_FORWARD_)
#undef RK_TABLES_FORWARD_

namespace rk::tables {

// The storage behind a table's property.
template <typename T>
struct TableSlot {
    static inline std::shared_ptr<const T> value;
};

enum class LoadOutcome {
    Loaded,       // the table was built and stored
    NotDeclared,  // one of the 98 names, but its columns are not declared yet: skipped
    Unknown,      // none of the 98 names: nothing read, nothing changed
};

struct LoadResult {
    LoadOutcome outcome = LoadOutcome::Unknown;
    std::size_t rows = 0;
};

}  // namespace rk::tables

class Tables {
public:
    // The version of the table set this build expects; sent to the game server at login.
    static constexpr std::string_view Version = "1.0.3533";

    // The tables' random generator (TableBase::Random and RandomAll draw from it).
    static rk::tables::TableRandom& Random();

#define RK_TABLES_PROPERTY_(Name) static const std::shared_ptr<const Name##Table>& Name();
    RK_DECLARED_TABLES(RK_TABLES_PROPERTY_)
#undef RK_TABLES_PROPERTY_

    // Reads one table file and stores the table named fileName (exact, case-sensitive).
    // Throws rk::tables::TableLoadError on bad data; then nothing of that table is stored and
    // its property keeps its earlier object. A name that is none of the 98 reads nothing.
    static rk::tables::LoadResult Load_Seperate(std::span<const std::uint8_t> file, std::string_view fileName);
    // The same from a stream positioned at the first byte of the file; the stream stays open.
    static rk::tables::LoadResult Load_Seperate(std::istream& stream, std::string_view fileName);

    // Whether Load_Seperate can build this name (its columns are declared).
    static bool IsDeclared(std::string_view fileName);
    // Empties every property (tests, soft restart).
    static void Clear();
};
