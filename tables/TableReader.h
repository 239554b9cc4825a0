#pragma once
// Reads the primitive encodings of a table file from an in-memory buffer. All multi-byte
// values are little-endian. Every failure throws TableLoadError naming the table, the offset
// at which the faulty value starts and the fault.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "tables/DateTime.h"
#include "tables/Real.h"
#include "tables/TableError.h"
#include "tables/Utf8.h"

namespace rk::tables {

// How a 7-bit-encoded length prefix (at most 5 bytes, 32 bits) ended.
enum class LengthPrefix { Ok, EndOfData, TooLong, TooWide };

// Decodes the length prefix at p, which stops before end; on Ok, p is the byte after it. The
// fifth byte carries the top 4 bits: one with its high bit set makes the prefix too long, any
// other above 0x0F the value too wide.
inline LengthPrefix Decode7BitLength(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 5; ++i) {
        if (p == end) return LengthPrefix::EndOfData;
        const std::uint8_t b = *p++;
        if (i == 4) {
            if (b > 0x0F) return b & 0x80 ? LengthPrefix::TooLong : LengthPrefix::TooWide;
            value |= static_cast<std::uint32_t>(b) << 28;
            break;
        }
        value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    return LengthPrefix::Ok;
}

static_assert(std::endian::native == std::endian::little, "table files are read by copying little-endian values");

class TableReader {
public:
    TableReader(std::span<const std::uint8_t> data, std::string_view table) : data_(data), table_(table) {}

    std::string_view Table() const { return table_; }
    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    std::span<const std::uint8_t> Data() const { return data_; }
    // Moves to a position within the data (at most its size), where a caller that decoded the
    // bytes before it itself goes on reading.
    void Seek(std::size_t position) { pos_ = position <= data_.size() ? position : data_.size(); }

    std::int32_t ReadInt32() {
        Need(4);
        std::uint32_t v;
        std::memcpy(&v, data_.data() + pos_, 4);
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }
    std::int64_t ReadInt64() {
        Need(8);
        std::uint64_t v;
        std::memcpy(&v, data_.data() + pos_, 8);
        pos_ += 8;
        return static_cast<std::int64_t>(v);
    }
    // 0 is false; any other byte is true.
    bool ReadBoolean() {
        Need(1);
        return data_[pos_++] != 0;
    }
    float ReadSingle() {
        Need(4);
        float v;
        std::memcpy(&v, data_.data() + pos_, 4);
        pos_ += 4;
        return v;
    }
    // A 7-bit-encoded byte length (at most 5 bytes, 32 bits), then that many bytes of UTF-8.
    // Malformed UTF-8 is replaced by U+FFFD.
    std::string ReadString() {
        std::string s;
        ReadString(s);
        return s;
    }
    void ReadString(std::string& out) {
        // Most strings are shorter than 128 bytes (a one-byte length) and well-formed.
        const std::size_t left = Remaining();
        if (left > 0) [[likely]] {
            const std::size_t n = data_[pos_];
            if (n < 0x80 && n < left) [[likely]] {
                const char* text = reinterpret_cast<const char*>(data_.data() + pos_ + 1);
                if (IsValidUtf8InBuffer(text, n, reinterpret_cast<const char*>(data_.data() + data_.size()))) [[likely]] {
                    out.assign(text, n);
                    pos_ += 1 + n;
                    return;
                }
            }
        }
        ReadStringSlow(out);
    }
    Real ReadReal() {
        const float f = ReadSingle();
        return Real(f, ReadInt64());
    }
    DateTime ReadDateTime();

    // An Int32 item count of an array whose items take at least minItemBytes each: a negative
    // count is an overflow, a count the remaining data cannot hold an end of data (so no
    // allocation is ever sized by a count the file cannot back).
    std::size_t ReadArrayCount(std::size_t minItemBytes) {
        if (Remaining() >= 4) [[likely]] {
            std::uint32_t v;
            std::memcpy(&v, data_.data() + pos_, 4);
            const auto count = static_cast<std::int32_t>(v);
            if (count >= 0 && (minItemBytes == 0 || static_cast<std::size_t>(count) <= (Remaining() - 4) / minItemBytes))
                [[likely]] {
                pos_ += 4;
                return static_cast<std::size_t>(count);
            }
        }
        return ReadArrayCountSlow(minItemBytes);
    }

    // The next n bytes, which the caller decodes itself (fails as any value cut short would).
    const std::uint8_t* ReadBytes(std::size_t n) {
        Need(n);
        const std::uint8_t* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }

    [[noreturn]] void Fail(std::size_t offset, TableFault fault, std::string detail) const;

private:
    void Need(std::size_t n) const {
        if (Remaining() < n) [[unlikely]]
            FailEnd(n);
    }
    [[noreturn]] void FailEnd(std::size_t n) const;
    std::int32_t Read7BitLength();
    void ReadStringSlow(std::string& out);
    std::size_t ReadArrayCountSlow(std::size_t minItemBytes);

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    std::string_view table_;
};

}  // namespace rk::tables
