#pragma once
// The body reader: a bounded pull reader over the bytes of one body. It never reads past the
// end, checks every count and length against the bytes that remain before anything is
// allocated, counts nesting depth for records, collections and skipped values alike, and
// charges the storage that decoded collections take against a budget. Each read returns false
// on a fault and the reader keeps the first fault (offset and text); nothing throws.
//
// It is ours rather than msgpack-cxx's unpacker because the unpacker allocates the storage of
// an array or map from its header count before it has seen the elements, and because reading
// straight into the declared members avoids building an object tree first.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "protocol/core/Timestamp.h"

namespace rk::proto {

struct ReadLimits {
    std::uint32_t maxDepth = 500;                        // records and collections nested
    std::size_t maxDecodedBytes = std::size_t{256} << 20;  // element storage of decoded collections
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {})
        : p_(bytes.data()), size_(bytes.size()), limits_(limits), budget_(limits.maxDecodedBytes) {}

    bool Failed() const { return failed_; }
    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ == size_; }
    // The first fault: where and what.
    std::size_t ErrorOffset() const { return errorOffset_; }
    const std::string& Error() const { return error_; }

    // Records the fault at the offset of the value being read; returns false.
    bool Fail(std::string_view what) { return FailAt(valueStart_, what); }
    bool FailAt(std::size_t offset, std::string_view what);

    bool PeekNil() const { return pos_ < size_ && p_[pos_] == 0xC0; }
    // Consumes a nil when one is next.
    bool TryNil() {
        if (!PeekNil()) return false;
        ++pos_;
        return true;
    }

    bool ReadBool(bool& v);
    // Any integer form whose value fits T.
    template <typename T>
        requires std::is_integral_v<T>
    bool ReadInt(T& v) {
        if (pos_ < size_ && p_[pos_] <= 0x7F) {  // positive fixint: the common case
            v = static_cast<T>(p_[pos_++]);
            return true;
        }
        std::int64_t s = 0;
        std::uint64_t u = 0;
        bool negative = false;
        if (!ReadInteger(s, u, negative)) return false;
        if (negative) {
            if constexpr (std::is_signed_v<T>) {
                if (s >= static_cast<std::int64_t>(std::numeric_limits<T>::min())) {
                    v = static_cast<T>(s);
                    return true;
                }
            }
            return OutOfRange(s, TypeWord<T>());
        }
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
            v = static_cast<T>(u);
            return true;
        }
        return OutOfRangeU(u, TypeWord<T>());
    }
    // CA, CB or any integer form.
    bool ReadFloat(double& v);
    bool ReadString(std::string& s) {
        if (pos_ < size_ && (p_[pos_] & 0xE0) == 0xA0) {  // fixstr
            const std::size_t len = p_[pos_] & 0x1Fu;
            if (size_ - pos_ - 1 >= len) {
                s.assign(reinterpret_cast<const char*>(p_ + pos_ + 1), len);
                pos_ += len + 1;
                return true;
            }
        }
        return ReadStringSlow(s);
    }
    bool ReadBin(std::vector<std::uint8_t>& b);
    // Array and map headers; the count is checked against the bytes that remain.
    bool ReadArrayHeader(std::uint32_t& count) {
        if (pos_ < size_ && (p_[pos_] & 0xF0) == 0x90 && (p_[pos_] & 0x0Fu) < size_ - pos_) {  // fixarray
            count = p_[pos_++] & 0x0Fu;
            return true;
        }
        return ReadArrayHeaderSlow(count);
    }
    bool ReadMapHeader(std::uint32_t& count) {
        if (pos_ < size_ && (p_[pos_] & 0xF0) == 0x80 && 2u * (p_[pos_] & 0x0Fu) < size_ - pos_) {  // fixmap
            count = p_[pos_++] & 0x0Fu;
            return true;
        }
        return ReadMapHeaderSlow(count);
    }
    bool ReadTimestamp(Timestamp& t);
    // Skips one complete value of any kind, nested arrays and maps included (depth counted).
    bool Skip();

    // One nesting step of a record or collection; Leave undoes it.
    bool Enter() {
        if (depth_ >= limits_.maxDepth) return FailAt(pos_, DepthText());
        ++depth_;
        return true;
    }
    void Leave() { --depth_; }
    std::uint32_t Depth() const { return depth_; }

    // Charges decoded storage against the budget; fails when it is used up.
    bool Charge(std::size_t bytes) {
        if (bytes > budget_) return FailAt(valueStart_, "decoded value larger than the configured limit");
        budget_ -= bytes;
        return true;
    }

private:
    bool ReadStringSlow(std::string& s);
    bool ReadArrayHeaderSlow(std::uint32_t& count);
    bool ReadMapHeaderSlow(std::uint32_t& count);
    template <typename T>
    static constexpr std::string_view TypeWord() {
        if constexpr (std::is_same_v<T, bool>) return "bool";
        else if constexpr (std::is_same_v<T, std::uint8_t>) return "uint8";
        else if constexpr (std::is_same_v<T, std::int16_t>) return "int16";
        else if constexpr (std::is_same_v<T, std::int32_t>) return "int32";
        else if constexpr (std::is_same_v<T, std::int64_t>) return "int64";
        else if constexpr (std::is_same_v<T, std::uint32_t>) return "uint32";
        else return "integer";
    }
    bool ReadInteger(std::int64_t& s, std::uint64_t& u, bool& negative) {
        valueStart_ = pos_;
        if (pos_ >= size_) return Truncated();
        const std::uint8_t b = p_[pos_];
        if (b <= 0x7F) {
            ++pos_;
            u = b;
            return true;
        }
        if (b >= 0xE0) {
            ++pos_;
            s = static_cast<std::int8_t>(b);
            negative = true;
            return true;
        }
        if (b < 0xCC || b > 0xD3) return WrongKind("an integer", b);
        const unsigned code = b - 0xCCu;         // CC CD CE CF D0 D1 D2 D3
        const std::size_t width = std::size_t{1} << (code & 3u);
        if (size_ - pos_ < width + 1) return Truncated();
        const std::uint64_t raw = LoadBe(p_ + pos_ + 1, width);
        pos_ += width + 1;
        if (code < 4) {
            u = raw;
            return true;
        }
        const unsigned shift = static_cast<unsigned>(64 - 8 * width);
        const std::int64_t v = static_cast<std::int64_t>(raw << shift) >> shift;
        if (v < 0) {
            s = v;
            negative = true;
        } else {
            u = static_cast<std::uint64_t>(v);
        }
        return true;
    }
    static std::uint64_t LoadBe(const std::uint8_t* q, std::size_t width) {
        switch (width) {
            case 1: return q[0];
            case 2: return static_cast<std::uint64_t>(q[0]) << 8 | q[1];
            case 4: {
                std::uint32_t v;
                std::memcpy(&v, q, 4);
                return __builtin_bswap32(v);
            }
            default: {
                std::uint64_t v;
                std::memcpy(&v, q, 8);
                return __builtin_bswap64(v);
            }
        }
    }
    bool Need(std::size_t n) {
        if (size_ - pos_ >= n) return true;
        return Truncated();
    }
    bool Truncated();
    bool WrongKind(std::string_view expected, std::uint8_t found);
    bool OutOfRange(std::int64_t v, std::string_view word);
    bool OutOfRangeU(std::uint64_t v, std::string_view word);
    std::string DepthText() const;
    std::uint64_t Be(std::size_t n) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v = (v << 8) | p_[pos_ + i];
        pos_ += n;
        return v;
    }
    // Length of a str/bin/ext payload after its header byte, or false.
    bool LengthAfter(std::size_t width, std::uint32_t& len) {
        if (!Need(width)) return false;
        len = static_cast<std::uint32_t>(Be(width));
        return true;
    }

    const std::uint8_t* p_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::size_t valueStart_ = 0;
    ReadLimits limits_;
    std::size_t budget_;
    std::uint32_t depth_ = 0;
    bool failed_ = false;
    std::size_t errorOffset_ = 0;
    std::string error_;
};

}  // namespace rk::proto
