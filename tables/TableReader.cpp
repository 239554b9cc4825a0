/*
 * Holds the out-of-line half of the reader: the error throws, and the slow paths that the inline
 * ReadString and ReadArrayCount fall back to without having moved pos_. A slow path therefore
 * decodes its value again from the first byte, and either completes it or reports the exact fault.
 */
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
    const std::uint8_t* p = data_.data() + pos_;
    std::uint32_t value = 0;
    const LengthPrefix result = Decode7BitLength(p, data_.data() + data_.size(), value);
    // Stored before the switch, so an EndOfData fault names where the bytes ran out, while the
    // other two name the start of the prefix. Bytes 0x80 0x01 decode to 128.
    pos_ = static_cast<std::size_t>(p - data_.data());
    switch (result) {
        case LengthPrefix::Ok: break;
        case LengthPrefix::EndOfData: Fail(pos_, TableFault::EndOfData, "the data ends inside a string length");
        case LengthPrefix::TooLong: Fail(start, TableFault::Format, "string length prefix longer than 5 bytes");
        case LengthPrefix::TooWide: Fail(start, TableFault::Format, "string length wider than 32 bits");
    }
    return static_cast<std::int32_t>(value);
}

void TableReader::ReadStringSlow(std::string& out) {
    const std::size_t start = pos_;
    const std::int32_t length = Read7BitLength();
    // A fifth prefix byte of 0x08 to 0x0F sets bit 31, which makes the length negative.
    if (length < 0) Fail(start, TableFault::InvalidStringLength, fmt::format("string length {}", length));
    const auto n = static_cast<std::size_t>(length);
    if (Remaining() < n)
        Fail(start, TableFault::EndOfData, fmt::format("string of {} bytes, {} left", n, Remaining()));
    const std::string_view bytes(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    // pos_ has already advanced by the stored length, so a replacement that changes the text's
    // size cannot shift the next read.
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
    // Dividing avoids an overflow in n * minItemBytes: with 20 bytes left and 8-byte items the
    // limit is 2, so a count of 3 fails.
    if (minItemBytes > 0 && n > Remaining() / minItemBytes)
        Fail(start, TableFault::EndOfData,
             fmt::format("array of {} items needs at least {} bytes, {} left", n, n * minItemBytes, Remaining()));
    return n;
}

}  // namespace rk::tables

Real RealExtension::ReadReal(rk::tables::TableReader& reader) { return reader.ReadReal(); }
