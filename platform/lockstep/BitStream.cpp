/*
 * Packs values into a buffer bit by bit, lowest bit first, and reads them back; one Serialize call
 * serves both directions, picking by the stream's mode. Writers own zeroed storage that either
 * grows or has a fixed capacity, while readers copy their input or borrow it. Calls share one bit
 * position, so reads must follow the order and widths of the writes. Writing ORs into the buffer,
 * which requires every bit from the position onward to be zero.
 */
#include "platform/lockstep/BitStream.h"

#include <bit>
#include <cstring>

#include <fmt/format.h>

namespace lockstep {

// Whole-word loads and stores must give the same bit order as the byte-by-byte path in ReadBits,
// which holds only when the lowest byte comes first in memory.
static_assert(std::endian::native == std::endian::little, "the bit stream assumes a little-endian host");

namespace {
// Spare bytes behind the payload. A value starting in the last byte still loads or stores a full
// 8-byte word, and may touch a ninth byte.
constexpr std::size_t kSlack = 16;

inline std::uint64_t Load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
inline void Store64(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, 8); }
// Shifting a 64-bit value by 64 is undefined, so the full width has its own case.
inline std::uint64_t Mask(int bits) { return bits >= 64 ? ~0ull : ((1ull << bits) - 1); }
}  // namespace

BitStream::BitStream() { own_.assign(kSlack, 0); }

BitStream BitStream::Writer(std::size_t capacityBytes) {
    BitStream s;
    s.fixed_ = true;
    s.limitBits_ = capacityBytes * 8;
    s.own_.assign(capacityBytes + kSlack, 0);
    return s;
}

BitStream BitStream::Reader(std::span<const std::uint8_t> bytes) {
    BitStream s;
    s.writing_ = false;
    s.own_.assign(bytes.size() + kSlack, 0);
    if (!bytes.empty()) std::memcpy(s.own_.data(), bytes.data(), bytes.size());
    s.read_ = s.own_.data();
    s.limitBits_ = bytes.size() * 8;
    return s;
}

// Copies nothing: the caller's bytes must outlive the stream. There is no slack behind them, so
// ReadBits takes a careful path near the end.
BitStream BitStream::ReaderView(std::span<const std::uint8_t> bytes) {
    BitStream s{NoStorage{}};
    s.writing_ = false;
    s.read_ = bytes.data();
    s.limitBits_ = bytes.size() * 8;
    return s;
}

void BitStream::Fail(const char* what, std::size_t bits) const {
    throw BitStreamError(fmt::format("bit stream: {} {} bits at bit {} of {}", what, bits, pos_, limitBits_));
}

void BitStream::Check(std::size_t bits) const {
    // Subtracting, instead of adding bits to pos_, cannot overflow as long as pos_ stays within
    // the limit. With limit 24 and position 20, 4 bits pass and 5 throw.
    if (bits > limitBits_ - pos_) Fail(writing_ ? "no room to write" : "cannot read", bits);
}

void BitStream::Grow(std::size_t bits) {
    if (fixed_) {
        Check(bits);
        return;
    }
    const std::size_t need = (pos_ + bits + 7) / 8 + kSlack;
    // At least doubles, so repeated small writes seldom reallocate; new bytes are zero, as the OR
    // in WriteBitsSlow needs. One bit into a fresh 16-byte buffer needs 17 bytes and gets 32.
    if (need > own_.size()) own_.resize(std::max(need, own_.size() * 2), 0);
}

// A writer can only move back, discarding what it wrote after that point; a reader can move
// anywhere up to its limit, the end included.
void BitStream::SetPosition(std::size_t bit) {
    if (writing_) {
        if (bit > pos_) Fail("cannot move a writer forward by", bit - pos_);
        // Drop what follows: clear every bit from the new position on.
        const std::size_t end = (pos_ + 7) / 8;
        std::size_t idx = bit / 8;
        if (bit % 8) {
            // Keeps the bits below the new position in its partly used byte. Going from 30 to 13
            // keeps the low 5 bits of byte 1, then zeroes bytes 2 and 3.
            own_[idx] &= static_cast<std::uint8_t>((1u << (bit % 8)) - 1u);
            ++idx;
        }
        for (; idx < end; ++idx) own_[idx] = 0;
        pos_ = bit;
        return;
    }
    if (bit > limitBits_) Fail("cannot seek past the end by", bit - limitBits_);
    pos_ = bit;
}

std::vector<std::uint8_t> BitStream::ToArray() const {
    const auto b = Bytes();
    return {b.begin(), b.end()};
}

// For a writer the view covers what is written so far and is invalidated by a write that grows the
// buffer; for a reader it is the whole input, wherever the position stands.
std::span<const std::uint8_t> BitStream::Bytes() const {
    if (writing_) return {own_.data(), ByteLength()};
    return {read_, limitBits_ / 8};
}

void BitStream::Reset() {
    if (writing_) {
        // Old bits would otherwise be ORed into the next values written. The storage itself is
        // kept for reuse.
        std::memset(own_.data(), 0, std::min(own_.size(), (pos_ + 7) / 8 + 1));
    }
    pos_ = 0;
}

void BitStream::WriteBitsSlow(std::uint64_t value, int bits) {
    if (bits <= 0) return;
    if (bits > 64) throw std::invalid_argument("bit stream: more than 64 bits in one value");
    if (!writing_) throw std::logic_error("bit stream: writing to a reading stream");
    Grow(static_cast<std::size_t>(bits));
    value &= Mask(bits);
    const std::size_t idx = pos_ >> 3;
    const int shift = static_cast<int>(pos_ & 7);
    std::uint8_t* p = own_.data() + idx;
    Store64(p, Load64(p) | (value << shift));
    // A shifted value can spill into a ninth byte. At position 13 the shift is 5, so a 64-bit
    // value leaves its low 59 bits in the word and its top 5 go here.
    if (shift != 0 && bits + shift > 64) p[8] = static_cast<std::uint8_t>(p[8] | (value >> (64 - shift)));
    pos_ += static_cast<std::size_t>(bits);
}

std::uint64_t BitStream::ReadBits(int bits) {
    if (bits <= 0) return 0;
    if (bits > 64) throw std::invalid_argument("bit stream: more than 64 bits in one value");
    if (writing_) throw std::logic_error("bit stream: reading from a writing stream");
    Check(static_cast<std::size_t>(bits));
    const std::size_t idx = pos_ >> 3;
    const int shift = static_cast<int>(pos_ & 7);
    const std::size_t available = (limitBits_ + 7) / 8;
    std::uint64_t v;
    // Owned storage has slack, so the wide load fits at any position; a borrowed buffer must
    // really contain all 9 bytes that may be touched.
    if (!own_.empty() || idx + 9 <= available) {
        const std::uint8_t* p = read_ + idx;
        v = Load64(p) >> shift;
        if (shift != 0 && bits + shift > 64) v |= static_cast<std::uint64_t>(p[8]) << (64 - shift);
    } else {
        // Near the end of a borrowed buffer: gather byte by byte without reading past it.
        v = 0;
        const std::size_t lastByte = (pos_ + static_cast<std::size_t>(bits) - 1) >> 3;
        for (std::size_t i = idx; i <= lastByte; ++i) {
            // Where this byte's lowest bit lands in the result; negative for a first byte whose
            // low bits are already consumed. Reading 10 bits at position 13 shifts byte 1 right by
            // 5 and byte 2 left by 3, and the final mask drops the excess.
            const int at = static_cast<int>((i - idx) * 8) - shift;
            const std::uint64_t b = read_[i];
            if (at >= 0)
                v |= b << at;
            else
                v |= b >> (-at);
        }
    }
    pos_ += static_cast<std::size_t>(bits);
    return v & Mask(bits);
}

void BitStream::WriteBytesSlow(const void* data, std::size_t count) {
    if (count == 0) return;  // data may be null then
    const auto* b = static_cast<const std::uint8_t*>(data);
    if ((pos_ & 7) == 0 && writing_) {
        Grow(count * 8);
        std::memcpy(own_.data() + (pos_ >> 3), b, count);
        pos_ += count * 8;
        return;
    }
    // Checking the full size first keeps a fixed writer from ending up with only part of the data.
    if (fixed_) Check(count * 8);
    // Not byte-aligned: eight bytes at a time (little-endian, so the bit order is the same).
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) WriteBits(Load64(b + i), 64);
    for (; i < count; ++i) WriteBits(b[i], 8);
}

void BitStream::ReadBytes(void* data, std::size_t count) {
    auto* b = static_cast<std::uint8_t*>(data);
    if (writing_) throw std::logic_error("bit stream: reading from a writing stream");
    if (count == 0) return;
    Check(count * 8);
    if ((pos_ & 7) == 0) {
        std::memcpy(b, read_ + (pos_ >> 3), count);
        pos_ += count * 8;
        return;
    }
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) Store64(b + i, ReadBits(64));
    for (; i < count; ++i) b[i] = static_cast<std::uint8_t>(ReadBits(8));
}

void BitStream::Serialize(bool& v) {
    if (writing_)
        WriteBool(v);
    else
        v = ReadBool();
}


void BitStream::Serialize(FPVector2& v) {
    Serialize(v.X);
    Serialize(v.Y);
}
void BitStream::Serialize(FPVector3& v) {
    Serialize(v.X);
    Serialize(v.Y);
    Serialize(v.Z);
}
void BitStream::Serialize(EntityRef& v) {
    Serialize(v.Index);
    Serialize(v.Version);
}
void BitStream::Serialize(PlayerRef& v) { Serialize(v.Value); }
void BitStream::Serialize(AssetRef& v) { Serialize(v.Id); }
void BitStream::Serialize(Bool32& v) { Serialize(v.Value); }

// The flag is true for null, the reverse of the array format below. Then come a 16-bit byte count
// and the bytes, so "ab" takes 33 bits.
void BitStream::SerializeNullableString(std::optional<std::string>& v) {
    if (writing_) {
        if (!v) {
            WriteBool(true);
            return;
        }
        if (v->size() > 0xFFFF) throw std::length_error("bit stream: string of 65536 bytes or more");
        // Size checks come before the flag is written, so a string that does not fit leaves the
        // stream unchanged.
        if (fixed_) Check(1 + 16 + v->size() * 8);
        WriteBool(false);
        WriteUInt16(static_cast<std::uint16_t>(v->size()));
        WriteBytes(v->data(), v->size());
        return;
    }
    const std::size_t start = pos_;
    if (ReadBool()) {
        v.reset();
        return;
    }
    try {
        const std::uint16_t n = ReadUInt16();
        std::string s(n, '\0');
        ReadBytes(s.data(), n);
        v = std::move(s);
    } catch (...) {
        // A truncated string rewinds to before its flag, and v keeps its old value because it is
        // assigned only after a complete read.
        pos_ = start;
        throw;
    }
}

// Shares the nullable format but never writes null; a null read from the stream becomes an empty
// string.
void BitStream::Serialize(std::string& v) {
    std::optional<std::string> o;
    if (writing_) o = v;
    SerializeNullableString(o);
    if (!writing_) v = o ? std::move(*o) : std::string();
}

void BitStream::SerializeNullableInt32Array(std::optional<std::vector<std::int32_t>>& v) {
    if (writing_) {
        if (!v) {
            WriteBool(false);
            return;
        }
        if (v->size() > 0xFFFF) throw std::length_error("bit stream: array of 65536 elements or more");
        if (fixed_) Check(1 + 16 + v->size() * 32);
        WriteBool(true);
        WriteUInt16(static_cast<std::uint16_t>(v->size()));
        for (std::int32_t e : *v) WriteInt32(e);
        return;
    }
    const std::size_t start = pos_;
    if (!ReadBool()) {
        v.reset();
        return;
    }
    try {
        const std::uint16_t n = ReadUInt16();
        // Confirms that the elements are present before allocating for a count taken from the
        // input.
        Check(static_cast<std::size_t>(n) * 32);
        std::vector<std::int32_t> a(n);
        for (auto& e : a) e = ReadInt32();
        v = std::move(a);
    } catch (...) {
        pos_ = start;
        throw;
    }
}

}  // namespace lockstep
