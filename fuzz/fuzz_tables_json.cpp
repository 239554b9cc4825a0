// JSON table sources from outside (the content tool's input): any document ends in a table
// file or in a clear error (a parse error, std::invalid_argument, or a TableLoadError from a
// table that refuses a row), never in a crash. The input is a table name, a line feed, then the
// JSON text.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "tables/TableCatalogue.h"
#include "tables/TableError.h"
#include "tables/TableJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto tables = rk::tables::DeclaredTables();
    if (tables.empty() || size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::size_t lf = text.find('\n');
    const rk::tables::TableType* type =
        lf == std::string_view::npos ? nullptr : rk::tables::FindDeclaredTable(text.substr(0, lf));
    std::string_view body = text;
    if (type) {
        body = text.substr(lf + 1);
    } else {
        type = &tables[data[0] % tables.size()];
        body = text.substr(1);
    }
    // The content tool's reading of a source: bad JSON and numbers no double can carry are
    // clear errors.
    nlohmann::json json;
    try {
        json = rk::tables::ParseTableSource(body);
    } catch (const nlohmann::json::exception&) {
        return 0;
    } catch (const std::invalid_argument&) {
        return 0;
    }
    try {
        const auto file = type->fileFromJson(json);
        // What the tool writes, the loader reads.
        (void)type->fileToJson(file);
        type->check(file);
    } catch (const std::invalid_argument&) {
    } catch (const rk::tables::TableLoadError&) {
    }
    return 0;
}
