#pragma once
// The body writer: msgpack-cxx's packer over a growing byte vector. The packer writes every
// integer, count and length in its shortest form, non-negative values in the unsigned forms,
// strings with str 8 headers and byte arrays with bin headers.
#include <msgpack.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "protocol/core/Timestamp.h"

namespace rk::proto {

class Writer {
public:
    explicit Writer(std::vector<std::uint8_t>& out) : out_(out), packer_(*this) {}
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // The stream interface the packer writes through.
    void write(const char* data, std::size_t size) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), p, p + size);
    }

    void Nil() { packer_.pack_nil(); }
    void Bool(bool v) { v ? packer_.pack_true() : packer_.pack_false(); }
    void Int(std::int64_t v) { packer_.pack_int64(v); }
    void Uint(std::uint64_t v) { packer_.pack_uint64(v); }
    // Always CA / CB with the IEEE bits (the packer would turn integral values into integers).
    void Float32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        char b[5] = {static_cast<char>(0xCA), static_cast<char>(bits >> 24), static_cast<char>(bits >> 16),
                     static_cast<char>(bits >> 8), static_cast<char>(bits)};
        write(b, 5);
    }
    void Float64(double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        char b[9];
        b[0] = static_cast<char>(0xCB);
        for (int i = 0; i < 8; ++i) b[1 + i] = static_cast<char>(bits >> (56 - 8 * i));
        write(b, 9);
    }
    void String(std::string_view s) {
        packer_.pack_str(static_cast<std::uint32_t>(s.size()));
        packer_.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
    }
    void Bin(const std::uint8_t* data, std::size_t size) {
        packer_.pack_bin(static_cast<std::uint32_t>(size));
        packer_.pack_bin_body(reinterpret_cast<const char*>(data), static_cast<std::uint32_t>(size));
    }
    void ArrayHeader(std::size_t n) { packer_.pack_array(static_cast<std::uint32_t>(n)); }
    void MapHeader(std::size_t n) { packer_.pack_map(static_cast<std::uint32_t>(n)); }
    // The timestamp extension (type -1) in the shortest of its three forms.
    void Time(const Timestamp& t);

    std::size_t Size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
    msgpack::packer<Writer> packer_;
};

}  // namespace rk::proto
