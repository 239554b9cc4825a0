#pragma once
// The body writer: MessagePack straight into a growing byte vector. Every integer, count and
// length goes in its shortest form, non-negative values in the unsigned forms, strings with
// str 8 headers and byte arrays with bin headers (the forms msgpack-cxx's packer chooses, so a
// body is the same bytes whichever of the two wrote it).
//
// The writer works on a cursor into the vector: the vector is opened up to its whole capacity
// (at least kInitial bytes more) when the writer starts, grown by doubling when a value does
// not fit, and cut back to the bytes written when the writer ends. Every value is a bounds
// check and a few stores; nothing is built between the values and the bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "protocol/core/Timestamp.h"

#define RK_WRITER_INLINE [[gnu::always_inline]] inline

namespace rk::proto {

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out), start_(out.size()) {
        std::size_t size = out.capacity();
        if (size < start_ + kInitial) size = start_ + kInitial;
        Open(size, start_);
    }
    ~Writer() { out_.resize(Size()); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    RK_WRITER_INLINE void Nil() { Byte(0xC0); }
    RK_WRITER_INLINE void Bool(bool v) { Byte(v ? 0xC3 : 0xC2); }
    RK_WRITER_INLINE void Int(std::int64_t v) {
        if (v >= 0) {
            Uint(static_cast<std::uint64_t>(v));
            return;
        }
        Room(9);
        if (v >= -32) {
            *p_++ = static_cast<std::uint8_t>(v);
        } else if (v >= -128) {
            p_[0] = 0xD0;
            p_[1] = static_cast<std::uint8_t>(v);
            p_ += 2;
        } else if (v >= -32768) {
            p_[0] = 0xD1;
            Store(p_ + 1, static_cast<std::uint64_t>(v), 2);
            p_ += 3;
        } else if (v >= -(std::int64_t{1} << 31)) {
            p_[0] = 0xD2;
            Store(p_ + 1, static_cast<std::uint64_t>(v), 4);
            p_ += 5;
        } else {
            p_[0] = 0xD3;
            Store(p_ + 1, static_cast<std::uint64_t>(v), 8);
            p_ += 9;
        }
    }
    RK_WRITER_INLINE void Uint(std::uint64_t v) {
        Room(9);
        if (v < 0x80) {
            *p_++ = static_cast<std::uint8_t>(v);
        } else if (v < 0x100) {
            p_[0] = 0xCC;
            p_[1] = static_cast<std::uint8_t>(v);
            p_ += 2;
        } else if (v < 0x10000) {
            p_[0] = 0xCD;
            Store(p_ + 1, v, 2);
            p_ += 3;
        } else if (v < (std::uint64_t{1} << 32)) {
            p_[0] = 0xCE;
            Store(p_ + 1, v, 4);
            p_ += 5;
        } else {
            p_[0] = 0xCF;
            Store(p_ + 1, v, 8);
            p_ += 9;
        }
    }
    // Always CA / CB with the IEEE bits (never an integer form for an integral value).
    void Float32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        Room(5);
        p_[0] = 0xCA;
        Store(p_ + 1, bits, 4);
        p_ += 5;
    }
    void Float64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        Room(9);
        p_[0] = 0xCB;
        Store(p_ + 1, bits, 8);
        p_ += 9;
    }
    RK_WRITER_INLINE void String(std::string_view s) {
        const std::size_t n = s.size();
        Room(n + 5);
        if (n < 32) {
            *p_++ = static_cast<std::uint8_t>(0xA0 | n);
        } else {
            Length(n, 0xD9);
        }
        if (n) std::memcpy(p_, s.data(), n);
        p_ += n;
    }
    void Bin(const std::uint8_t* data, std::size_t size) {
        Room(size + 5);
        Length(size, 0xC4);
        if (size) std::memcpy(p_, data, size);
        p_ += size;
    }
    RK_WRITER_INLINE void ArrayHeader(std::size_t n) { Header(n, 0x90, 0xDC); }
    RK_WRITER_INLINE void MapHeader(std::size_t n) { Header(n, 0x80, 0xDE); }
    // The timestamp extension (type -1) in the shortest of its three forms.
    void Time(const Timestamp& t);

    // Bytes written by this writer and before it.
    std::size_t Size() const { return static_cast<std::size_t>(p_ - out_.data()); }

private:
    static constexpr std::size_t kInitial = 256;

    RK_WRITER_INLINE void Byte(std::uint8_t b) {
        Room(1);
        *p_++ = b;
    }
    // A fixed form below 16, else the 16-bit or 32-bit form (`form16`, `form16 + 1`).
    RK_WRITER_INLINE void Header(std::size_t n, std::uint8_t fix, std::uint8_t form16) {
        Room(5);
        if (n < 16) {
            *p_++ = static_cast<std::uint8_t>(fix | n);
        } else if (n < 0x10000) {
            p_[0] = form16;
            Store(p_ + 1, n, 2);
            p_ += 3;
        } else {
            p_[0] = static_cast<std::uint8_t>(form16 + 1);
            Store(p_ + 1, n, 4);
            p_ += 5;
        }
    }
    // The 8-, 16- or 32-bit length form (`form8`, `form8 + 1`, `form8 + 2`); room is made.
    void Length(std::size_t n, std::uint8_t form8) {
        if (n < 0x100) {
            p_[0] = form8;
            p_[1] = static_cast<std::uint8_t>(n);
            p_ += 2;
        } else if (n < 0x10000) {
            p_[0] = static_cast<std::uint8_t>(form8 + 1);
            Store(p_ + 1, n, 2);
            p_ += 3;
        } else {
            p_[0] = static_cast<std::uint8_t>(form8 + 2);
            Store(p_ + 1, n, 4);
            p_ += 5;
        }
    }
    // The low `width` bytes of v, big-endian.
    RK_WRITER_INLINE static void Store(std::uint8_t* at, std::uint64_t v, unsigned width) {
        switch (width) {
            case 2: {
                const auto x = __builtin_bswap16(static_cast<std::uint16_t>(v));
                std::memcpy(at, &x, 2);
                break;
            }
            case 4: {
                const auto x = __builtin_bswap32(static_cast<std::uint32_t>(v));
                std::memcpy(at, &x, 4);
                break;
            }
            default: {
                const auto x = __builtin_bswap64(v);
                std::memcpy(at, &x, 8);
                break;
            }
        }
    }
    RK_WRITER_INLINE void Room(std::size_t n) {
        if (static_cast<std::size_t>(end_ - p_) < n) Grow(n);
    }
    void Grow(std::size_t n) {
        const std::size_t used = Size();
        std::size_t size = out_.size() * 2;
        if (size < used + n) size = used + n;
        Open(size, used);
    }
    void Open(std::size_t size, std::size_t used) {
        out_.resize(size);
        p_ = out_.data() + used;
        end_ = out_.data() + out_.size();
    }

    std::vector<std::uint8_t>& out_;
    std::size_t start_;
    std::uint8_t* p_ = nullptr;
    std::uint8_t* end_ = nullptr;
};

}  // namespace rk::proto
