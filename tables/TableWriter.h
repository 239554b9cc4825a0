#pragma once
// Writes the primitive encodings of a table file: the reader's exact counterpart. Tests, the
// sample content and the content tool build table files with it.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "tables/DateTime.h"
#include "tables/Real.h"

namespace rk::tables {

class TableWriter {
public:
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }
    std::size_t Size() const { return bytes_.size(); }

    void WriteInt32(std::int32_t v) { Put(&v, 4); }
    void WriteInt64(std::int64_t v) { Put(&v, 8); }
    void WriteBoolean(bool v) { bytes_.push_back(v ? 1 : 0); }
    void WriteSingle(float v) { Put(&v, 4); }
    // The byte length as a 7-bit-encoded integer, then the bytes as given.
    void WriteString(std::string_view utf8);
    void Write7BitInt(std::uint32_t v);
    void WriteReal(const Real& r) {
        WriteSingle(r.Float);
        WriteInt64(r.RawFP);
    }
    void WriteDateTime(const DateTime& d) { WriteInt64(d.ToBinary()); }
    void WriteArrayCount(std::size_t n) { WriteInt32(static_cast<std::int32_t>(n)); }
    void WriteRaw(const void* data, std::size_t n) { Put(data, n); }

private:
    void Put(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }
    std::vector<std::uint8_t> bytes_;
};

}  // namespace rk::tables
