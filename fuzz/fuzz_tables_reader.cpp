// Table files from outside: any bytes given to the loader end in a table or in a
// TableLoadError, never in a crash, a hang or a huge allocation. The input is a table name,
// a line feed, then the file (an input without a declared name picks a table by its first
// byte). A table that loads is written back and read again to the same row count.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/base/Log.h"
#include "tables/TableCatalogue.h"
#include "tables/TableError.h"
#include "tables/Tables.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        rk::Log::SetLevel(rk::LogLevel::None);
        return true;
    }();
    (void)quiet;
    const auto tables = rk::tables::DeclaredTables();
    if (tables.empty() || size == 0) return 0;
    std::span<const std::uint8_t> input(data, size);
    const rk::tables::TableType* type = nullptr;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos) type = rk::tables::FindDeclaredTable(text.substr(0, lf));
    if (type) {
        input = input.subspan(lf + 1);
    } else {
        type = &tables[data[0] % tables.size()];
        input = input.subspan(1);
    }
    try {
        const rk::tables::LoadResult r = Tables::Load_Seperate(input, type->name);
        const auto json = type->fileToJson(input);
        const auto again = type->fileFromJson(json);
        if (Tables::Load_Seperate(again, type->name).rows != r.rows) __builtin_trap();
    } catch (const rk::tables::TableLoadError&) {
    } catch (const std::invalid_argument&) {
        // Values with no JSON form (a Single that is not finite).
    }
    return 0;
}
