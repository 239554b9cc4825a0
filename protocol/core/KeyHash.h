#pragma once
// The hash of decoded map keys and set elements: SipHash-2-4 under a key drawn once per process
// from the system's random source, so a peer cannot craft keys that collide in our tables.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace rk::proto {

std::uint64_t SipHash24(const void* data, std::size_t size);

struct KeyHash {
    std::size_t operator()(std::string_view s) const { return static_cast<std::size_t>(SipHash24(s.data(), s.size())); }
    std::size_t operator()(const std::string& s) const { return (*this)(std::string_view(s)); }
    template <typename T>
        requires(std::is_integral_v<T> || std::is_enum_v<T>)
    std::size_t operator()(T v) const {
        return static_cast<std::size_t>(SipHash24(&v, sizeof v));
    }
};

}  // namespace rk::proto
