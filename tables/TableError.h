#pragma once
// The error of a table file that cannot be read. It names the table, the byte offset at which
// the faulty value starts and the fault; whatever was read of that table is thrown away.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace rk::tables {

enum class TableFault {
    EndOfData,            // the data ends before the table is complete
    Format,               // a string length prefix longer than 5 bytes or wider than 32 bits
    InvalidStringLength,  // a string length that is negative as a signed 32-bit value
    Overflow,             // a negative array count
    InvalidDate,          // a DateTime outside 0001-01-01 .. 9999-12-31 23:59:59.9999999
    InvalidData,          // a value the table itself refuses when it is built (a Regex range)
};

std::string_view TableFaultName(TableFault fault);

class TableLoadError : public std::runtime_error {
public:
    TableLoadError(std::string table, std::size_t offset, TableFault fault, std::string detail);

    const std::string& Table() const { return table_; }
    std::size_t Offset() const { return offset_; }
    TableFault Fault() const { return fault_; }
    const std::string& Detail() const { return detail_; }

private:
    std::string table_;
    std::size_t offset_;
    TableFault fault_;
    std::string detail_;
};

// Thrown by a table's constructor when a row holds a value the table cannot be built from
// (most tables take their columns as they come; the Regex table parses its ranges). The load
// turns it into a TableLoadError with the fault InvalidData at the offset of that row.
class TableDataError : public std::invalid_argument {
public:
    TableDataError(std::size_t row, std::string column, const std::string& detail)
        : std::invalid_argument("row " + std::to_string(row) + ": column " + column + ": " + detail),
          row_(row),
          column_(std::move(column)) {}

    std::size_t Row() const { return row_; }
    const std::string& Column() const { return column_; }

private:
    std::size_t row_;
    std::string column_;
};

}  // namespace rk::tables
