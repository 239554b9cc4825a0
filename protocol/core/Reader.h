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
//
// The reader is a cursor over the bytes. The forms that bodies are mostly made of (fixint,
// the integer forms, fixstr and str 8, fixarray and fixmap, bool) are read inline; the rarer
// forms and every fault go through out-of-line functions, so the common paths stay small.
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

// The fast paths are forced inline: each read site then gets its own branches, which the
// processor predicts per site (a member is mostly written in the same form every time).
#define RK_READER_INLINE [[gnu::always_inline]] inline

namespace rk::proto {

struct ReadLimits {
    std::uint32_t maxDepth = 500;                        // records and collections nested
    std::size_t maxDecodedBytes = std::size_t{256} << 20;  // element storage of decoded collections
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {})
        : begin_(bytes.data()),
          cur_(bytes.data()),
          end_(bytes.data() + bytes.size()),
          valueStart_(bytes.data()),
          budget_(limits.maxDecodedBytes),
          maxDepth_(limits.maxDepth) {}

    bool Failed() const { return failed_; }
    std::size_t Offset() const { return static_cast<std::size_t>(cur_ - begin_); }
    std::size_t Remaining() const { return static_cast<std::size_t>(end_ - cur_); }
    bool AtEnd() const { return cur_ == end_; }
    // The first fault: where and what.
    std::size_t ErrorOffset() const { return errorOffset_; }
    const std::string& Error() const { return error_; }

    // Records the fault at the offset of the value being read; returns false.
    bool Fail(std::string_view what) { return FailAt(static_cast<std::size_t>(valueStart_ - begin_), what); }
    bool FailAt(std::size_t offset, std::string_view what);

    bool PeekNil() const { return cur_ != end_ && *cur_ == 0xC0; }
    // Consumes a nil when one is next.
    RK_READER_INLINE bool TryNil() {
        if (!PeekNil()) return false;
        ++cur_;
        return true;
    }

    RK_READER_INLINE bool ReadBool(bool& v) {
        if (cur_ != end_ && (*cur_ | 1u) == 0xC3) {
            v = *cur_ == 0xC3;
            ++cur_;
            return true;
        }
        return ReadBoolSlow(v);
    }
    // Any integer form whose value fits T.
    template <typename T>
        requires std::is_integral_v<T>
    RK_READER_INLINE bool ReadInt(T& v) {
        if (cur_ != end_) {
            const std::uint8_t b = *cur_;
            if (b <= 0x7F) {  // positive fixint: the common case
                v = static_cast<T>(b);
                ++cur_;
                return true;
            }
            if constexpr (std::is_signed_v<T>) {
                if (b >= 0xE0) {  // negative fixint
                    v = static_cast<T>(static_cast<std::int8_t>(b));
                    ++cur_;
                    return true;
                }
            }
            if (ReadUnsignedForm(b, v)) return true;
        }
        // Every other form and every fault, read again from the same byte.
        return ReadIntWide(v);
    }
    // Runs of integers, for the elements of integer sets and lists and the entries of maps
    // from integers to integers: reads up to `max` integers that are in a form ReadInt reads
    // inline (fixint, negative fixint for a signed T, CC to CF with 8 bytes after the header
    // byte) and fit T, and stops before the first that is not; returns how many it read. The
    // cursor stays in a register for the whole run. Never faults: the caller reads the value it
    // stopped at with ReadInt, which gives that value's fault, offset and text as before.
    template <typename T>
        requires std::is_integral_v<T>
    RK_READER_INLINE std::uint32_t TakeInts(T* out, std::uint32_t max) {
        const std::uint8_t* p = cur_;
        std::uint32_t i = 0;
        while (i < max && InlineInt(p, end_, out[i])) ++i;
        cur_ = p;
        return i;
    }
    // As TakeInts for key-value pairs; `keyAt` gets the offset of each key. An entry whose key
    // is inline but whose value is not is left unread entirely.
    template <typename K, typename V>
        requires(std::is_integral_v<K> && std::is_integral_v<V>)
    RK_READER_INLINE std::uint32_t TakeIntPairs(K* keys, V* values, std::size_t* keyAt, std::uint32_t max) {
        const std::uint8_t* p = cur_;
        std::uint32_t i = 0;
        for (; i < max; ++i) {
            const std::uint8_t* const entry = p;
            if (!InlineInt(p, end_, keys[i])) break;
            if (!InlineInt(p, end_, values[i])) {
                p = entry;
                break;
            }
            keyAt[i] = static_cast<std::size_t>(entry - begin_);
        }
        cur_ = p;
        return i;
    }
    // CA, CB or any integer form.
    bool ReadFloat(double& v);
    // A string's bytes, pointing into the body (valid while the body is).
    RK_READER_INLINE bool ReadStringView(std::string_view& s) {
        if (cur_ != end_) {
            const std::uint8_t b = *cur_;
            const auto left = static_cast<std::size_t>(end_ - cur_);
            if ((b & 0xE0) == 0xA0) {  // fixstr
                const std::size_t len = b & 0x1Fu;
                if (left - 1 >= len) {
                    s = std::string_view(reinterpret_cast<const char*>(cur_ + 1), len);
                    cur_ += len + 1;
                    return true;
                }
            } else if (b == 0xD9 && left >= 2) {  // str 8
                const std::size_t len = cur_[1];
                if (left - 2 >= len) {
                    s = std::string_view(reinterpret_cast<const char*>(cur_ + 2), len);
                    cur_ += len + 2;
                    return true;
                }
            }
        }
        return ReadStringSlow(s);
    }
    bool ReadString(std::string& s) {
        std::string_view view;
        if (!ReadStringView(view)) return false;
        s.assign(view.data(), view.size());
        return true;
    }
    bool ReadBin(std::vector<std::uint8_t>& b);
    // Array and map headers; the count is checked against the bytes that remain.
    RK_READER_INLINE bool ReadArrayHeader(std::uint32_t& count) {
        if (cur_ != end_ && (*cur_ & 0xF0) == 0x90 && (*cur_ & 0x0Fu) < static_cast<std::size_t>(end_ - cur_)) {
            valueStart_ = cur_;
            count = *cur_++ & 0x0Fu;
            return true;
        }
        return ReadArrayHeaderSlow(count);
    }
    RK_READER_INLINE bool ReadMapHeader(std::uint32_t& count) {
        if (cur_ != end_ && (*cur_ & 0xF0) == 0x80 && 2u * (*cur_ & 0x0Fu) < static_cast<std::size_t>(end_ - cur_)) {
            valueStart_ = cur_;
            count = *cur_++ & 0x0Fu;
            return true;
        }
        return ReadMapHeaderSlow(count);
    }
    RK_READER_INLINE bool ReadTimestamp(Timestamp& t) {
        // The 32-bit form (whole seconds from 1970 to 2106): always in range.
        if (end_ - cur_ >= 6 && cur_[0] == 0xD6 && cur_[1] == 0xFF) {
            const auto seconds = static_cast<std::int64_t>(LoadBe(cur_ + 2, 4));
            t = Timestamp{Timestamp::UnixEpochTicks + seconds * Timestamp::TicksPerSecond, TimeKind::Utc};
            cur_ += 6;
            return true;
        }
        return ReadTimestampSlow(t);
    }
    // Skips one complete value of any kind, nested arrays and maps included (depth counted).
    bool Skip();

    // One nesting step of a record or collection; Leave undoes it.
    RK_READER_INLINE bool Enter() {
        if (depth_ >= maxDepth_) return DepthFault();
        ++depth_;
        return true;
    }
    void Leave() { --depth_; }
    std::uint32_t Depth() const { return depth_; }

    // Charges decoded storage against the budget; fails when it is used up. A fault is placed at
    // the collection header read last.
    RK_READER_INLINE bool Charge(std::size_t bytes) {
        if (bytes > budget_) return BudgetFault();
        budget_ -= bytes;
        return true;
    }

private:
    // CC, CD, CE or CF holding a value that fits T, with at least 8 bytes after the header byte
    // (the payload is then read as one 8-byte load, whatever its width); false, with nothing
    // consumed, for anything else.
    template <typename T>
    RK_READER_INLINE bool ReadUnsignedForm(std::uint8_t b, T& v) {
        const std::uint8_t* p = cur_;
        if (!UnsignedForm(p, end_, b, v)) return false;
        cur_ = p;
        return true;
    }
    template <typename T>
    RK_READER_INLINE static bool UnsignedForm(const std::uint8_t*& p, const std::uint8_t* end, std::uint8_t b, T& v) {
        const unsigned code = b - 0xCCu;  // CC CD CE CF: widths 1 2 4 8
        if (code >= 4 || end - p < 9) return false;
        const unsigned width = 1u << code;
        std::uint64_t raw;
        std::memcpy(&raw, p + 1, 8);
        const std::uint64_t u = __builtin_bswap64(raw) >> (64 - 8 * width);
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        v = static_cast<T>(u);
        p += width + 1;
        return true;
    }
    // The forms ReadInt reads inline, at `p`; false, with nothing consumed, for anything else.
    template <typename T>
    RK_READER_INLINE static bool InlineInt(const std::uint8_t*& p, const std::uint8_t* end, T& v) {
        if (p == end) return false;
        const std::uint8_t b = *p;
        if (b <= 0x7F) {
            v = static_cast<T>(b);
            ++p;
            return true;
        }
        if constexpr (std::is_signed_v<T>) {
            if (b >= 0xE0) {
                v = static_cast<T>(static_cast<std::int8_t>(b));
                ++p;
                return true;
            }
        }
        return UnsignedForm(p, end, b, v);
    }
    template <typename T>
    bool ReadIntWide(T& v);
    bool ReadBoolSlow(bool& v);
    bool ReadTimestampSlow(Timestamp& t);
    bool ReadStringSlow(std::string_view& s);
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
    // The value and sign of the integer at the cursor (any integer form); false on a fault.
    bool ReadInteger(std::int64_t& s, std::uint64_t& u, bool& negative);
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
        if (static_cast<std::size_t>(end_ - cur_) >= n) return true;
        return Truncated();
    }
    bool Truncated();
    bool WrongKind(std::string_view expected, std::uint8_t found);
    bool OutOfRange(std::int64_t v, std::string_view word);
    bool OutOfRangeU(std::uint64_t v, std::string_view word);
    bool DepthFault();
    bool BudgetFault();
    bool SkipItems(std::uint64_t n);
    std::uint64_t Be(std::size_t n) {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v = (v << 8) | cur_[i];
        cur_ += n;
        return v;
    }
    // Length of a str/bin/ext payload after its header byte, or false.
    bool LengthAfter(std::size_t width, std::uint32_t& len) {
        if (!Need(width)) return false;
        len = static_cast<std::uint32_t>(Be(width));
        return true;
    }

    const std::uint8_t* begin_;
    const std::uint8_t* cur_;
    const std::uint8_t* end_;
    const std::uint8_t* valueStart_;  // where the value being read (or the last header) starts
    std::size_t budget_;
    std::uint32_t maxDepth_;
    std::uint32_t depth_ = 0;
    bool failed_ = false;
    std::size_t errorOffset_ = 0;
    std::string error_;
};

// The integer forms beyond fixint (and, for unsigned T, negative fixint), with the range of T.
template <typename T>
bool Reader::ReadIntWide(T& v) {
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

inline bool Reader::ReadInteger(std::int64_t& s, std::uint64_t& u, bool& negative) {
    valueStart_ = cur_;
    if (cur_ == end_) return Truncated();
    const std::uint8_t b = *cur_;
    if (b <= 0x7F) {
        ++cur_;
        u = b;
        return true;
    }
    if (b >= 0xE0) {
        ++cur_;
        s = static_cast<std::int8_t>(b);
        negative = true;
        return true;
    }
    if (b < 0xCC || b > 0xD3) return WrongKind("an integer", b);
    const unsigned code = b - 0xCCu;  // CC CD CE CF D0 D1 D2 D3
    const std::size_t width = std::size_t{1} << (code & 3u);
    if (static_cast<std::size_t>(end_ - cur_) < width + 1) return Truncated();
    const std::uint64_t raw = LoadBe(cur_ + 1, width);
    cur_ += width + 1;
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

}  // namespace rk::proto
