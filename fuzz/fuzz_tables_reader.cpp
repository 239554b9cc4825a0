// Table files from outside: any bytes given to the loader end in a table or in a
// TableLoadError, never in a crash, a hang or a huge allocation. The input is a table name,
// a line feed, then the file (an input without a declared name picks a table by its first
// byte). A table that loads carries through JSON and back: the file written from it loads to
// the same row count, and a second trip gives the same bytes.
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
    std::size_t rows = 0;
    try {
        rows = Tables::Load_Seperate(input, type->name).rows;
    } catch (const rk::tables::TableLoadError&) {
        return 0;
    }
    const auto once = type->fileFromJson(nlohmann::json::parse(type->fileToJson(input).dump()));
    if (Tables::Load_Seperate(once, type->name).rows != rows) __builtin_trap();
    const auto twice = type->fileFromJson(nlohmann::json::parse(type->fileToJson(once).dump()));
    if (twice != once) __builtin_trap();
    return 0;
}
