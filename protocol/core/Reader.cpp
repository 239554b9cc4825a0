/*
 * Decodes the less common MessagePack forms of a body and words the faults, while the inline fast
 * paths of the class hand over here when a value is not in a form they accept. A slow read marks
 * where the value starts, checks that enough bytes remain, looks at the header byte and moves the
 * cursor only past bytes it has checked. Faults end in FailAt, whose false result is passed
 * straight up through the callers. Skip walks over unwanted values using the same header readers
 * and depth counter as real decoding. The timestamp encoder of Writer sits here too, beside the
 * decoder that reads its three forms.
 */
#include "protocol/core/Reader.h"

#include <fmt/format.h>

#include <cstring>

#include "protocol/core/Writer.h"

namespace rk::proto {
namespace {

// Names the kind of value a header byte opens, for fault texts. The tests run upward, so each
// range relies on the ones before it: 0x85 passes the integer test and lands in the map range 0x80
// to 0x8F. Only 0xDE and 0xDF reach the default.
std::string_view FormName(std::uint8_t b) {
    if (b <= 0x7F || b >= 0xE0) return "an integer";
    if (b <= 0x8F) return "a map";
    if (b <= 0x9F) return "an array";
    if (b <= 0xBF) return "a string";
    switch (b) {
        case 0xC0: return "nil";
        case 0xC1: return "the reserved byte C1";
        case 0xC2: case 0xC3: return "a bool";
        case 0xC4: case 0xC5: case 0xC6: return "a byte array";
        case 0xC7: case 0xC8: case 0xC9: return "an extension";
        case 0xCA: case 0xCB: return "a float";
        case 0xCC: case 0xCD: case 0xCE: case 0xCF: case 0xD0: case 0xD1: case 0xD2: case 0xD3: return "an integer";
        case 0xD4: case 0xD5: case 0xD6: case 0xD7: case 0xD8: return "an extension";
        case 0xD9: case 0xDA: case 0xDB: return "a string";
        case 0xDC: case 0xDD: return "an array";
        default: return "a map";
    }
}

}  // namespace

// Later faults leave the first offset and text untouched, so an outer caller may fail again on the
// way out without hiding the cause. The constant false lets a caller write the fault and its
// return in one statement.
bool Reader::FailAt(std::size_t offset, std::string_view what) {
    if (!failed_) {
        failed_ = true;
        errorOffset_ = offset;
        error_ = std::string(what);
    }
    return false;
}

bool Reader::Truncated() { return Fail("the bytes end inside a value"); }

bool Reader::WrongKind(std::string_view expected, std::uint8_t found) {
    return Fail(fmt::format("expected {}, found {}", expected, FormName(found)));
}

bool Reader::OutOfRange(std::int64_t v, std::string_view word) {
    return Fail(fmt::format("integer {} does not fit {}", v, word));
}
bool Reader::OutOfRangeU(std::uint64_t v, std::string_view word) {
    return Fail(fmt::format("integer {} does not fit {}", v, word));
}

// Uses the cursor, not the start of the value: a level is entered after its header was read, so
// the offset points just past that header.
bool Reader::DepthFault() { return FailAt(Offset(), fmt::format("nesting deeper than {} levels", maxDepth_)); }

bool Reader::BudgetFault() { return Fail("decoded value larger than the configured limit"); }

// The inline path does not set valueStart_, so it has to be set here before a fault can be placed
// at this value.
bool Reader::ReadBoolSlow(bool& v) {
    valueStart_ = cur_;
    if (!Need(1)) return false;
    const std::uint8_t b = *cur_;
    if (b == 0xC2 || b == 0xC3) {
        v = b == 0xC3;
        ++cur_;
        return true;
    }
    return WrongKind("a bool", b);
}

// Accepts integers as well, so the byte 05 decodes to 5.0. Integers beyond 2^53 in magnitude may
// be rounded to the nearest double. On a fault v keeps its old value.
bool Reader::ReadFloat(double& v) {
    valueStart_ = cur_;
    if (!Need(1)) return false;
    const std::uint8_t b = *cur_;
    if (b == 0xCA) {
        if (!Need(5)) return false;
        ++cur_;
        // Be assembles the big-endian bytes into a host integer; memcpy then takes over the bit
        // pattern without breaking the aliasing rules. Widening float to double is exact.
        const auto bits = static_cast<std::uint32_t>(Be(4));
        float f;
        std::memcpy(&f, &bits, 4);
        v = f;
        return true;
    }
    if (b == 0xCB) {
        if (!Need(9)) return false;
        ++cur_;
        const std::uint64_t bits = Be(8);
        std::memcpy(&v, &bits, 8);
        return true;
    }
    const bool isInteger = b <= 0x7F || b >= 0xE0 || (b >= 0xCC && b <= 0xD3);
    if (!isInteger) return WrongKind("a float", b);
    std::int64_t s = 0;
    std::uint64_t u = 0;
    bool negative = false;
    // The cursor is still on the header byte, which ReadInteger needs to read for itself.
    if (!ReadInteger(s, u, negative)) return false;
    v = negative ? static_cast<double>(s) : static_cast<double>(u);
    return true;
}

// The view points into the body and is not a copy. Nothing is assigned to s until the whole
// payload is known to be present.
bool Reader::ReadStringSlow(std::string_view& s) {
    valueStart_ = cur_;
    if (!Need(1)) return false;
    const std::uint8_t b = *cur_;
    std::uint32_t len = 0;
    if (b >= 0xA0 && b <= 0xBF) {
        ++cur_;
        len = b & 0x1Fu;
    } else if (b >= 0xD9 && b <= 0xDB) {
        ++cur_;
        // D9, DA and DB give length fields of 1, 2 and 4 bytes. DA 01 00 therefore shifts by 1,
        // reads 2 bytes and yields a length of 256.
        if (!LengthAfter(std::size_t{1} << (b - 0xD9), len)) return false;
    } else {
        return WrongKind("a string", b);
    }
    if (!Need(len)) return false;
    s = std::string_view(reinterpret_cast<const char*>(cur_), len);
    cur_ += len;
    return true;
}

bool Reader::ReadBin(std::vector<std::uint8_t>& out) {
    valueStart_ = cur_;
    if (!Need(1)) return false;
    const std::uint8_t b = *cur_;
    if (b < 0xC4 || b > 0xC6) return WrongKind("a byte array", b);
    ++cur_;
    std::uint32_t len = 0;
    if (!LengthAfter(std::size_t{1} << (b - 0xC4), len)) return false;
    // Must come before the assign: a header claiming 4 GB in a short body then fails without
    // allocating anything.
    if (!Need(len)) return false;
    out.assign(cur_, cur_ + len);
    cur_ += len;
    return true;
}

// Also reached by a fixarray whose elements cannot fit: 93 followed by two bytes fails the inline
// test, and the check below reports 3 elements with 2 bytes remaining. In that case count has
// already been written, so it means nothing after a false result.
bool Reader::ReadArrayHeaderSlow(std::uint32_t& count) {
    valueStart_ = cur_;
    if (!Need(1)) return false;
    const std::uint8_t b = *cur_;
    if (b >= 0x90 && b <= 0x9F) {
        ++cur_;
        count = b & 0x0Fu;
    } else if (b == 0xDC || b == 0xDD) {
        ++cur_;
        if (!LengthAfter(b == 0xDC ? 2 : 4, count)) return false;
    } else {
        return WrongKind("an array", b);
    }
    // Every element takes at least one byte.
    if (count > Remaining())
        return Fail(fmt::format("array of {} elements but only {} bytes remain", count, Remaining()));
    return true;
}

bool Reader::ReadMapHeaderSlow(std::uint32_t& count) {
    valueStart_ = cur_;
    if (!Need(1)) return false;
    const std::uint8_t b = *cur_;
    if (b >= 0x80 && b <= 0x8F) {
        ++cur_;
        count = b & 0x0Fu;
    } else if (b == 0xDE || b == 0xDF) {
        ++cur_;
        if (!LengthAfter(b == 0xDE ? 2 : 4, count)) return false;
    } else {
        return WrongKind("a map", b);
    }
    // An entry takes at least two bytes, one for the key and one for the value. The product is
    // formed in 64 bits because a count of 0x80000000 doubled in 32 bits would wrap to 0 and pass.
    if (std::uint64_t{count} * 2 > Remaining())
        return Fail(fmt::format("map of {} entries but only {} bytes remain", count, Remaining()));
    return true;
}

// Takes the 4, 8 and 12 byte payloads of extension type -1, whose type byte is 0xFF. The result is
// always marked as UTC.
bool Reader::ReadTimestampSlow(Timestamp& t) {
    valueStart_ = cur_;
    if (!Need(1)) return false;
    const std::uint8_t b = *cur_;
    std::int64_t seconds = 0;
    std::uint32_t nanos = 0;
    if (b == 0xD6) {
        if (!Need(6)) return false;
        if (cur_[1] != 0xFF) return Fail("extension is not a timestamp (type -1)");
        cur_ += 2;
        seconds = static_cast<std::int64_t>(Be(4));
    } else if (b == 0xD7) {
        if (!Need(10)) return false;
        if (cur_[1] != 0xFF) return Fail("extension is not a timestamp (type -1)");
        cur_ += 2;
        const std::uint64_t data = Be(8);
        // The upper 30 bits hold the nanoseconds and the lower 34 the seconds. Thirty bits reach
        // 1073741823, so the limit check further down is needed for this form too.
        nanos = static_cast<std::uint32_t>(data >> 34);
        seconds = static_cast<std::int64_t>(data & ((std::uint64_t{1} << 34) - 1));
    } else if (b == 0xC7) {
        if (!Need(15)) return false;
        if (cur_[1] != 12 || cur_[2] != 0xFF) return Fail("extension is not a timestamp (type -1)");
        cur_ += 3;
        nanos = static_cast<std::uint32_t>(Be(4));
        seconds = static_cast<std::int64_t>(Be(8));
    } else {
        return WrongKind("a timestamp", b);
    }
    if (nanos > 999'999'999u) return Fail("timestamp nanoseconds above 999999999");
    // 1970-01-01 UTC plus the seconds plus the nanoseconds cut to 100 ns, within year 1 to 9999.
    constexpr std::int64_t kMinSeconds = -Timestamp::UnixEpochTicks / Timestamp::TicksPerSecond;
    constexpr std::int64_t kMaxSeconds = (Timestamp::MaxTicks - Timestamp::UnixEpochTicks) / Timestamp::TicksPerSecond;
    // Has to precede the multiplication below, since the 12 byte form carries any signed 64-bit
    // count of seconds and the ticks could overflow.
    if (seconds < kMinSeconds || seconds > kMaxSeconds) return Fail("timestamp outside the years 1 to 9999");
    const std::int64_t ticks = Timestamp::UnixEpochTicks + seconds * Timestamp::TicksPerSecond + nanos / 100;
    t = Timestamp{ticks, TimeKind::Utc};
    return true;
}

// The elements of a skipped array (or both halves of a skipped map's entries), one level down.
bool Reader::SkipItems(std::uint64_t n) {
    // An empty array or map also needs a free level. The depth limit bounds the recursion between
    // Skip and SkipItems, and with it the stack used.
    if (!Enter()) return false;
    for (std::uint64_t i = 0; i < n; ++i)
        if (!Skip()) return false;
    Leave();
    return true;
}

// Checks structure only: an extension of any type is passed over, and string bytes are not
// examined.
bool Reader::Skip() {
    valueStart_ = cur_;
    if (!Need(1)) return false;
    const std::uint8_t b = *cur_;
    auto skipBytes = [&](std::size_t n) {
        if (!Need(n)) return false;
        cur_ += n;
        return true;
    };
    if (b <= 0x7F || b >= 0xE0 || b == 0xC0 || b == 0xC2 || b == 0xC3) {
        ++cur_;
        return true;
    }
    if (b >= 0xA0 && b <= 0xBF) {
        ++cur_;
        return skipBytes(b & 0x1Fu);
    }
    if ((b >= 0x90 && b <= 0x9F) || b == 0xDC || b == 0xDD) {
        std::uint32_t n = 0;
        if (!ReadArrayHeader(n)) return false;
        return SkipItems(n);
    }
    if ((b >= 0x80 && b <= 0x8F) || b == 0xDE || b == 0xDF) {
        std::uint32_t n = 0;
        if (!ReadMapHeader(n)) return false;
        return SkipItems(std::uint64_t{n} * 2);
    }
    std::uint32_t len = 0;
    switch (b) {
        case 0xC4: case 0xC5: case 0xC6:
            ++cur_;
            // The header byte and length field are consumed first, so skipBytes covers just the
            // payload here.
            return LengthAfter(std::size_t{1} << (b - 0xC4), len) && skipBytes(len);
        case 0xD9: case 0xDA: case 0xDB:
            ++cur_;
            return LengthAfter(std::size_t{1} << (b - 0xD9), len) && skipBytes(len);
        case 0xC7: case 0xC8: case 0xC9:
            ++cur_;
            // The length of an extension leaves out its type byte, hence the 1. Adding it as
            // size_t keeps a length of 0xFFFFFFFF from wrapping to 0 on 64-bit targets.
            return LengthAfter(std::size_t{1} << (b - 0xC7), len) && skipBytes(std::size_t{len} + 1);
        // From here on the sizes include the header byte, which is still unread: CA is 1 + 4
        // bytes, and D8 is header, type and 16 bytes of data, 18 in all.
        case 0xCA: return skipBytes(5);
        case 0xCB: return skipBytes(9);
        case 0xCC: case 0xD0: return skipBytes(2);
        case 0xCD: case 0xD1: return skipBytes(3);
        case 0xCE: case 0xD2: return skipBytes(5);
        case 0xCF: case 0xD3: return skipBytes(9);
        case 0xD4: return skipBytes(3);
        case 0xD5: return skipBytes(4);
        case 0xD6: return skipBytes(6);
        case 0xD7: return skipBytes(10);
        case 0xD8: return skipBytes(18);
        default: return Fail("the reserved byte C1 is not a value");
    }
}

// Picks the shortest of the three timestamp forms that holds the value.
void Writer::Time(const Timestamp& t) {
    const std::int64_t unixTicks = t.UtcTicks() - Timestamp::UnixEpochTicks;
    std::int64_t seconds = unixTicks / Timestamp::TicksPerSecond;
    std::int64_t rem = unixTicks % Timestamp::TicksPerSecond;
    // Division truncates toward zero, but the format wants nanoseconds that are never negative.
    // One tick before 1970 gives seconds 0 and rem -1, which becomes seconds -1 and 999999900 ns.
    if (rem < 0) {
        rem += Timestamp::TicksPerSecond;
        --seconds;
    }
    const auto nanos = static_cast<std::uint32_t>(rem * 100);
    // 15 bytes is the longest of the three forms, so one request covers whichever branch writes.
    Room(15);
    if (seconds >= 0 && seconds < (std::int64_t{1} << 34)) {
        const std::uint64_t data = (static_cast<std::uint64_t>(nanos) << 34) | static_cast<std::uint64_t>(seconds);
        // True only when the nanoseconds are zero and the seconds fit 32 bits, because any
        // nanosecond bit lands at bit 34 or above.
        if ((data >> 32) == 0) {  // fixext 4
            p_[0] = 0xD6;
            p_[1] = 0xFF;
            Store(p_ + 2, data, 4);
            p_ += 6;
        } else {  // fixext 8
            p_[0] = 0xD7;
            p_[1] = 0xFF;
            Store(p_ + 2, data, 8);
            p_ += 10;
        }
        return;
    }
    // ext 8 of 12 bytes
    p_[0] = 0xC7;
    // The length counts 4 bytes of nanoseconds and 8 of signed seconds, without the type byte.
    // Times before 1970 and seconds from 2^34 up end here.
    p_[1] = 12;
    p_[2] = 0xFF;
    Store(p_ + 3, nanos, 4);
    Store(p_ + 7, static_cast<std::uint64_t>(seconds), 8);
    p_ += 15;
}

}  // namespace rk::proto
