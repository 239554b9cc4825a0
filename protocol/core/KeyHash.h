#pragma once
// The hash of decoded map keys and set elements, keyed by a secret drawn once per process from
// the system's random source, so a peer cannot craft keys that collide in our tables: text goes
// through SipHash-2-4; integers through a bijective mix of the value and the secret (distinct
// keys never share a hash, and which keys share a bucket depends on the secret).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace rk::proto {

std::uint64_t SipHash24(const void* data, std::size_t size);
// The per-process secret of the integer mix.
std::uint64_t IntegerSecret();

struct KeyHash {
    std::size_t operator()(std::string_view s) const { return static_cast<std::size_t>(SipHash24(s.data(), s.size())); }
    std::size_t operator()(const std::string& s) const { return (*this)(std::string_view(s)); }
    template <typename T>
        requires(std::is_integral_v<T> || std::is_enum_v<T>)
    std::size_t operator()(T v) const {
        std::uint64_t x;
        if constexpr (std::is_enum_v<T>) x = static_cast<std::uint64_t>(static_cast<std::underlying_type_t<T>>(v));
        else x = static_cast<std::uint64_t>(v);
        x += IntegerSecret();
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
        return static_cast<std::size_t>(x ^ (x >> 31));
    }
};

}  // namespace rk::proto
