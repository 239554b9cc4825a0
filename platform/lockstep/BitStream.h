#pragma once
// Little-endian bit stream shared by inputs, commands, the runtime configuration and frame
// snapshots.
//
// Bit n of the stream is bit (n mod 8) of byte (n div 8), bit 0 being the least significant bit
// of a byte. A k-bit value is written at the current position least significant bit first, and
// the position advances by k; fields are never padded to byte boundaries. The stream's length in
// bytes is ceil(bits written / 8); bits of the last byte above the last field are 0.
//
// A stream is either writing or reading. The symmetric Serialize(value&) calls write the value on
// a writing stream and read into it on a reading one, so one routine describes a format both ways.
// Reading past the end throws BitStreamError (an std::out_of_range) and leaves the position where
// it was; so does writing past the capacity of a fixed-capacity writer. CanRead/BitsRemaining let
// a decoder check before it reads.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"

namespace lockstep {

class BitStreamError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class BitStream {
public:
    // A writing stream that grows as needed.
    BitStream();
    // A writing stream limited to capacityBytes; writing beyond throws BitStreamError.
    static BitStream Writer(std::size_t capacityBytes);
    // A reading stream over a copy of the bytes.
    static BitStream Reader(std::span<const std::uint8_t> bytes);
    // A reading stream over bytes the caller keeps alive for the stream's lifetime (no copy and
    // no allocation).
    static BitStream ReaderView(std::span<const std::uint8_t> bytes);

    bool Writing() const { return writing_; }
    bool Reading() const { return !writing_; }

    // Position in bits from the start.
    std::size_t Position() const { return pos_; }
    // Moves a reading stream (or rewinds a writing one, which drops what follows).
    void SetPosition(std::size_t bit);
    // Writing: bits written. Reading: total bits available.
    std::size_t BitLength() const { return writing_ ? pos_ : limitBits_; }
    // ceil(bits written / 8) for a writer; the input length for a reader.
    std::size_t ByteLength() const { return (BitLength() + 7) / 8; }
    std::size_t BitsRemaining() const { return writing_ ? (fixed_ ? limitBits_ - pos_ : SIZE_MAX) : limitBits_ - pos_; }
    bool CanRead(std::size_t bits) const { return !writing_ && bits <= limitBits_ - pos_; }

    // The written bytes, ByteLength() of them.
    std::vector<std::uint8_t> ToArray() const;
    std::span<const std::uint8_t> Bytes() const;
    // Clears a writer (keeps its storage) or rewinds a reader to the start.
    void Reset();

    // Raw access: 0 to 64 bits.
    void WriteBits(std::uint64_t value, int bits) {
        // Fast path: a growable writer with room for the value and the slack.
        if (writing_ && !fixed_ && bits > 0 && bits <= 64 && ((pos_ + static_cast<std::size_t>(bits)) >> 3) + 9 <= own_.size()) {
            if (bits < 64) value &= (std::uint64_t{1} << bits) - 1;
            const int shift = static_cast<int>(pos_ & 7);
            std::uint8_t* p = own_.data() + (pos_ >> 3);
            // Every bit at or after the position is 0 (the buffer is zero-filled and rewinds clear
            // what they drop), so only the partly written byte needs reading: a one-byte load
            // that the previous store forwards, instead of an overlapping eight-byte one.
            const std::uint64_t cur = static_cast<std::uint64_t>(p[0]) | (value << shift);
            std::memcpy(p, &cur, 8);
            if (shift != 0 && bits + shift > 64) p[8] = static_cast<std::uint8_t>(value >> (64 - shift));
            pos_ += static_cast<std::size_t>(bits);
            return;
        }
        WriteBitsSlow(value, bits);
    }
    std::uint64_t ReadBits(int bits);

    void WriteBool(bool v) { WriteBits(v ? 1u : 0u, 1); }
    bool ReadBool() { return ReadBits(1) == 1; }
    void WriteByte(std::uint8_t v) { WriteBits(v, 8); }
    std::uint8_t ReadByte() { return static_cast<std::uint8_t>(ReadBits(8)); }
    void WriteUInt16(std::uint16_t v) { WriteBits(v, 16); }
    std::uint16_t ReadUInt16() { return static_cast<std::uint16_t>(ReadBits(16)); }
    void WriteInt16(std::int16_t v) { WriteBits(static_cast<std::uint16_t>(v), 16); }
    std::int16_t ReadInt16() { return static_cast<std::int16_t>(static_cast<std::uint16_t>(ReadBits(16))); }
    void WriteInt32(std::int32_t v) { WriteBits(static_cast<std::uint32_t>(v), 32); }
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(ReadBits(32))); }
    void WriteUInt32(std::uint32_t v) { WriteBits(v, 32); }
    std::uint32_t ReadUInt32() { return static_cast<std::uint32_t>(ReadBits(32)); }
    void WriteInt64(std::int64_t v) { WriteBits(static_cast<std::uint64_t>(v), 64); }
    std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadBits(64)); }
    void WriteUInt64(std::uint64_t v) { WriteBits(v, 64); }
    std::uint64_t ReadUInt64() { return ReadBits(64); }
    // count bytes, 8 bits each, unaligned.
    void WriteBytes(const void* data, std::size_t count) {
        // Small runs (the fields of heap entries) as one value through the fast path.
        if (count > 0 && count <= 8 && writing_) {
            std::uint64_t v = 0;
            if (count == 8) {
                std::memcpy(&v, data, 8);
            } else if (count == 4) {
                std::uint32_t w;
                std::memcpy(&w, data, 4);
                v = w;
            } else {
                const auto* b = static_cast<const std::uint8_t*>(data);
                for (std::size_t i = 0; i < count; ++i) v |= static_cast<std::uint64_t>(b[i]) << (8 * i);
            }
            WriteBits(v, static_cast<int>(count * 8));
            return;
        }
        WriteBytesSlow(data, count);
    }
    void ReadBytes(void* data, std::size_t count);

    // Symmetric forms. bool is 1 bit (a reader takes only 1 as true); integers at their width;
    // FP its raw 64 bits; vectors their components in order; EntityRef index then version
    // (32 bits each); PlayerRef 32 bits; AssetRef its id (64 bits); Bool32 32 bits.
    void Serialize(bool& v);
    void Serialize(std::uint8_t& v) { SerializeInt(v); }
    void Serialize(std::int8_t& v) { SerializeInt(v); }
    void Serialize(std::uint16_t& v) { SerializeInt(v); }
    void Serialize(std::int16_t& v) { SerializeInt(v); }
    void Serialize(std::uint32_t& v) { SerializeInt(v); }
    void Serialize(std::int32_t& v) { SerializeInt(v); }
    void Serialize(std::uint64_t& v) { SerializeInt(v); }
    void Serialize(std::int64_t& v) { SerializeInt(v); }
    void Serialize(FP& v) { SerializeInt(v.RawValue); }
    template <typename T>
    void SerializeInt(T& v) {
        using U = std::make_unsigned_t<T>;
        if (writing_)
            WriteBits(static_cast<std::uint64_t>(static_cast<U>(v)), static_cast<int>(sizeof(T) * 8));
        else
            v = static_cast<T>(static_cast<U>(ReadBits(static_cast<int>(sizeof(T) * 8))));
    }
    // A vector of plain integers as consecutive little-endian values (memcpy when aligned).
    template <typename T>
    void SerializeIntVector(std::vector<T>& v) {
        static_assert(std::is_integral_v<T>);
        if ((pos_ & 7) == 0) {
            if (writing_)
                WriteBytes(v.data(), v.size() * sizeof(T));
            else
                ReadBytes(v.data(), v.size() * sizeof(T));
            return;
        }
        for (auto& e : v) SerializeInt(e);
    }
    void Serialize(FPVector2& v);
    void Serialize(FPVector3& v);
    void Serialize(EntityRef& v);
    void Serialize(PlayerRef& v);
    void Serialize(AssetRef& v);
    void Serialize(Bool32& v);
    // Value of an enumeration at the width of its underlying type.
    template <typename E>
        requires std::is_enum_v<E>
    void SerializeEnum(E& v) {
        auto u = static_cast<std::underlying_type_t<E>>(v);
        Serialize(u);
        v = static_cast<E>(u);
    }

    // Nullable string: a null bit (1 = null, nothing follows; 0 = present), then the byte count
    // of its UTF-8 form as an unsigned 16-bit value, then the bytes. A count of 0 reads back as
    // the empty string. Writing a string of 65536 bytes or more throws std::length_error.
    void SerializeNullableString(std::optional<std::string>& v);
    // Present string (written with a 0 null bit; a null read back becomes empty).
    void Serialize(std::string& v);
    // Nullable array of int32: a presence bit (1 = present; 0 = null, nothing follows), then the
    // element count as an unsigned 16-bit value, then each element as 32 bits. More than 65535
    // elements throws std::length_error on writing.
    void SerializeNullableInt32Array(std::optional<std::vector<std::int32_t>>& v);

private:
    struct NoStorage {};
    explicit BitStream(NoStorage) {}
    void WriteBytesSlow(const void* data, std::size_t count);
    void WriteBitsSlow(std::uint64_t value, int bits);
    void Grow(std::size_t bits);
    void Check(std::size_t bits) const;
    [[noreturn]] void Fail(const char* what, std::size_t bits) const;

    std::vector<std::uint8_t> own_;  // writer storage or the reader's copy (+8 bytes of slack)
    const std::uint8_t* read_ = nullptr;
    std::size_t pos_ = 0;
    std::size_t limitBits_ = 0;  // reader: available bits; fixed writer: capacity in bits
    bool writing_ = true;
    bool fixed_ = false;
};

}  // namespace lockstep
