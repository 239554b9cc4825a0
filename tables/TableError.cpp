/*
 * Puts a load fault into words and builds the error's one-line message from it.
 */
#include "tables/TableError.h"

#include <fmt/format.h>

namespace rk::tables {

std::string_view TableFaultName(TableFault fault) {
    switch (fault) {
        case TableFault::EndOfData: return "end of data";
        case TableFault::Format: return "format error";
        case TableFault::InvalidStringLength: return "invalid string length";
        case TableFault::Overflow: return "overflow";
        case TableFault::InvalidDate: return "invalid date";
        case TableFault::InvalidData: return "invalid data";
    }
    // Reached only by a value outside the enumerators.
    return "unknown fault";
}

// The base is built before the members, so the message is formatted while table and detail still
// hold their text.
TableLoadError::TableLoadError(std::string table, std::size_t offset, TableFault fault, std::string detail)
    : std::runtime_error(fmt::format("table {}: {} at byte {}: {}", table, TableFaultName(fault), offset, detail)),
      table_(std::move(table)),
      offset_(offset),
      fault_(fault),
      detail_(std::move(detail)) {}

}  // namespace rk::tables
