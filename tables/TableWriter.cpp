/*
 * Appends variable-length integers and length-prefixed strings to one growing byte buffer.
 */
#include "tables/TableWriter.h"

#include <stdexcept>

namespace rk::tables {

void TableWriter::Write7BitInt(std::uint32_t v) {
    while (v >= 0x80) {
        // The cast keeps the low eight bits: 300 is written as 0xAC, then 0x02.
        bytes_.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    bytes_.push_back(static_cast<std::uint8_t>(v));
}

void TableWriter::WriteString(std::string_view utf8) {
    if (utf8.size() > 0x7FFF'FFFF) throw std::length_error("string too long for a table file");
    Write7BitInt(static_cast<std::uint32_t>(utf8.size()));
    Put(utf8.data(), utf8.size());
}

}  // namespace rk::tables
