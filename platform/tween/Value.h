#pragma once
// How a tween reads and writes a value of type T: as 1 to 4 float components. The tween core
// only ever interpolates component arrays; a type becomes tweenable by specialising
// ValueTraits<T> with
//     static constexpr int kSize;                  // 1..4
//     static void ToFloats(const T& value, float* out);
//     static T FromFloats(const float* in);
// float and std::array<float, N> (N = 1..4) are provided here; the engine adds its vectors and
// colours beside its own types.
#include <array>
#include <concepts>
#include <cstddef>

namespace tween {

inline constexpr int kMaxComponents = 4;

template <typename T>
struct ValueTraits;  // not defined for types that are not tweenable

template <>
struct ValueTraits<float> {
    static constexpr int kSize = 1;
    static void ToFloats(const float& v, float* out) { out[0] = v; }
    static float FromFloats(const float* in) { return in[0]; }
};

template <std::size_t N>
struct ValueTraits<std::array<float, N>> {
    static_assert(N >= 1 && N <= kMaxComponents, "a tweened value has 1 to 4 components");
    static constexpr int kSize = static_cast<int>(N);
    static void ToFloats(const std::array<float, N>& v, float* out) {
        for (std::size_t i = 0; i < N; ++i) out[i] = v[i];
    }
    static std::array<float, N> FromFloats(const float* in) {
        std::array<float, N> v{};
        for (std::size_t i = 0; i < N; ++i) v[i] = in[i];
        return v;
    }
};

template <typename T>
concept Tweenable = requires(const T& v, float* out, const float* in) {
    { ValueTraits<T>::kSize } -> std::convertible_to<int>;
    ValueTraits<T>::ToFloats(v, out);
    { ValueTraits<T>::FromFloats(in) } -> std::convertible_to<T>;
};

}  // namespace tween
