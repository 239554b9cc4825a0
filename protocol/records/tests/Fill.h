#pragma once
// Fills a value of any storage type with non-default contents derived from a seed: every
// number non-zero, every string, collection and record present and non-empty, down through
// nested records. Two seeds give different values, so a member that a decode drops or swaps
// shows up.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "protocol/core/Protocol.h"

namespace records_test {

template <typename T>
void Fill(T& v, std::int32_t seed);

template <typename T>
struct Filler {
    static void Do(T& v, std::int32_t seed) {
        if constexpr (std::is_same_v<T, bool>) {
            v = true;
        } else if constexpr (std::is_enum_v<T>) {
            v = static_cast<T>(seed % 7 + 1);
        } else if constexpr (std::is_floating_point_v<T>) {
            v = static_cast<T>(seed) + static_cast<T>(0.5);
        } else if constexpr (std::is_integral_v<T>) {
            v = static_cast<T>(seed % 100 + 1);
        } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, rk::proto::WireString>) {
            v = "s" + std::to_string(seed);
        } else if constexpr (std::is_same_v<T, rk::proto::Timestamp>) {
            v = rk::proto::Timestamp::Utc(2024, 1 + seed % 12, 1 + seed % 28, seed % 24, seed % 60, seed % 60);
        } else if constexpr (rk::proto::Record<T>) {
            std::int32_t i = 0;
            std::apply([&](const auto&... f) { (Fill(v.*(f.member), seed * 31 + ++i), ...); }, T::RkFields());
        }
    }
};

template <typename T>
struct Filler<std::optional<T>> {
    static void Do(std::optional<T>& v, std::int32_t seed) {
        v.emplace();
        Fill(*v, seed);
    }
};

template <typename T>
struct Filler<std::vector<T>> {
    static void Do(std::vector<T>& v, std::int32_t seed) {
        v.clear();
        v.resize(2);
        Fill(v[0], seed + 1);
        Fill(v[1], seed + 2);
    }
};

// Maps and sets are recognised by their interface, whatever container the codec stores them in.
template <typename T>
concept MapLike = requires(T m, typename T::key_type k, typename T::mapped_type v) {
    m.clear();
    m.Insert(k, v);
};
template <typename T>
concept SetLike = !MapLike<T> && requires(T s, typename T::value_type e) {
    s.clear();
    s.Insert(e);
};

template <MapLike T>
struct Filler<T> {
    static void Do(T& v, std::int32_t seed) {
        v.clear();
        // Two entries whose keys are out of ascending order, so a decode that sorted would show.
        for (std::int32_t i : {2, 1}) {
            typename T::key_type k{};
            typename T::mapped_type e{};
            Fill(k, seed + i);
            Fill(e, seed + 10 + i);
            v.Insert(k, std::move(e));
        }
    }
};

template <SetLike T>
struct Filler<T> {
    static void Do(T& v, std::int32_t seed) {
        v.clear();
        typename T::value_type a{}, b{};
        Fill(a, seed + 1);
        Fill(b, seed + 2);
        v.Insert(b);
        v.Insert(a);
    }
};

template <typename... T>
struct Filler<std::tuple<T...>> {
    static void Do(std::tuple<T...>& v, std::int32_t seed) {
        std::int32_t i = 0;
        std::apply([&](auto&... e) { (Fill(e, seed + ++i), ...); }, v);
    }
};

template <typename T>
void Fill(T& v, std::int32_t seed) {
    Filler<T>::Do(v, seed);
}

template <typename T>
T Filled(std::int32_t seed) {
    T v{};
    Fill(v, seed);
    return v;
}

}  // namespace records_test
