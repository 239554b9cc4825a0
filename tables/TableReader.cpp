#include "tables/TableReader.h"

#include <fmt/format.h>

#include "tables/Utf8.h"

namespace rk::tables {

void TableReader::Fail(std::size_t offset, TableFault fault, std::string detail) const {
    throw TableLoadError(std::string(table_), offset, fault, std::move(detail));
}

void TableReader::FailEnd(std::size_t n) const {
    Fail(pos_, TableFault::EndOfData, fmt::format("needed {} bytes, {} left", n, Remaining()));
}

std::int32_t TableReader::Read7BitLength() {
    const std::size_t start = pos_;
    std::uint32_t value = 0;
    for (int i = 0; i < 5; ++i) {
        if (pos_ >= data_.size()) Fail(pos_, TableFault::EndOfData, "the data ends inside a string length");
        const std::uint8_t b = data_[pos_++];
        if (i == 4) {
            // The fifth byte carries the top 4 bits; more means a longer prefix or a wider value.
            if (b > 0x0F)
                Fail(start, TableFault::Format,
                     b & 0x80 ? "string length prefix longer than 5 bytes" : "string length wider than 32 bits");
            value |= static_cast<std::uint32_t>(b) << 28;
            break;
        }
        value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    return static_cast<std::int32_t>(value);
}

void TableReader::ReadStringSlow(std::string& out) {
    const std::size_t start = pos_;
    const std::int32_t length = Read7BitLength();
    if (length < 0) Fail(start, TableFault::InvalidStringLength, fmt::format("string length {}", length));
    const auto n = static_cast<std::size_t>(length);
    if (Remaining() < n)
        Fail(start, TableFault::EndOfData, fmt::format("string of {} bytes, {} left", n, Remaining()));
    const std::string_view bytes(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    if (IsValidUtf8(bytes))
        out.assign(bytes);
    else
        out = SanitizeUtf8(bytes);
}

DateTime TableReader::ReadDateTime() {
    const std::size_t start = pos_;
    const std::int64_t binary = ReadInt64();
    auto d = DateTime::FromBinary(binary);
    if (!d) Fail(start, TableFault::InvalidDate, fmt::format("DateTime binary value {:#x} is out of range", binary));
    return *d;
}

std::size_t TableReader::ReadArrayCountSlow(std::size_t minItemBytes) {
    const std::size_t start = pos_;
    const std::int32_t count = ReadInt32();
    if (count < 0) Fail(start, TableFault::Overflow, fmt::format("negative array count {}", count));
    const auto n = static_cast<std::size_t>(count);
    if (minItemBytes > 0 && n > Remaining() / minItemBytes)
        Fail(start, TableFault::EndOfData,
             fmt::format("array of {} items needs at least {} bytes, {} left", n, n * minItemBytes, Remaining()));
    return n;
}

}  // namespace rk::tables

Real RealExtension::ReadReal(rk::tables::TableReader& reader) { return reader.ReadReal(); }
