#pragma once
// Fixed-point numbers of the deterministic simulation.
//
// FP is a signed 64-bit raw value with 16 fractional bits (1.0 is raw 65536).
//  - a + b, a - b, -a wrap modulo 2^64 (never undefined behaviour).
//  - a * b = (a * b) >> 16 with a 128-bit intermediate and an arithmetic shift, so the product
//    is rounded toward minus infinity; the result keeps the low 64 bits.
//  - a / b = (a << 16) / b truncated toward zero (128-bit intermediate, low 64 bits kept).
//    Division by zero gives FP::MaxValue for a positive dividend, FP::MinValue for a negative
//    one and 0 for a zero dividend. The one quotient that does not fit (MinValue / -1 style
//    overflow) wraps like the other operations.
//  - an int converts to FP by << 16.
// Trigonometry and square root are computed from integer tables and integer arithmetic only.
#include <compare>
#include <cstdint>
#include <string>

#include <fmt/format.h>

namespace lockstep {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

struct FP {
    std::int64_t RawValue = 0;

    static constexpr int Precision = 16;
    static constexpr std::int64_t RawOne = 65536;

    constexpr FP() = default;
    // Implicit from int, as the game writes `x * 2` or `FP v = 3;`.
    constexpr FP(int value) : RawValue(static_cast<std::int64_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(value)) << 16)) {}

    static constexpr FP FromRaw(std::int64_t raw) {
        FP f;
        f.RawValue = raw;
        return f;
    }
    static constexpr FP FromInt64(std::int64_t value) {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(value) << 16));
    }
    // n / d as FP (both integers), e.g. FromFraction(1, 2) is 0.5.
    static constexpr FP FromFraction(std::int64_t n, std::int64_t d);

    // Whole part rounded toward minus infinity.
    constexpr std::int32_t AsInt() const { return static_cast<std::int32_t>(RawValue >> 16); }
    constexpr std::int64_t AsLong() const { return RawValue >> 16; }

    constexpr FP operator-() const { return FromRaw(static_cast<std::int64_t>(0ull - static_cast<std::uint64_t>(RawValue))); }
    constexpr FP operator+() const { return *this; }

    friend constexpr FP operator+(FP a, FP b) {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.RawValue) + static_cast<std::uint64_t>(b.RawValue)));
    }
    friend constexpr FP operator-(FP a, FP b) {
        return FromRaw(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.RawValue) - static_cast<std::uint64_t>(b.RawValue)));
    }
    friend constexpr FP operator*(FP a, FP b) {
        return FromRaw(static_cast<std::int64_t>((static_cast<Int128>(a.RawValue) * b.RawValue) >> 16));
    }
    friend constexpr FP operator/(FP a, FP b) {
        if (b.RawValue == 0) {
            if (a.RawValue > 0) return FromRaw(INT64_MAX);
            if (a.RawValue < 0) return FromRaw(INT64_MIN);
            return FromRaw(0);
        }
        // Fast path: a << 16 fits in 64 bits and the quotient cannot overflow.
        constexpr std::int64_t limit = std::int64_t{1} << 46;
        if (a.RawValue < limit && a.RawValue > -limit) return FromRaw((a.RawValue * 65536) / b.RawValue);
        const Int128 q = (static_cast<Int128>(a.RawValue) * 65536) / b.RawValue;
        return FromRaw(static_cast<std::int64_t>(static_cast<UInt128>(q)));
    }
    // Remainder of truncating division on the raw values (sign of the dividend); x % 0 is 0.
    friend constexpr FP operator%(FP a, FP b) {
        if (b.RawValue == 0 || b.RawValue == -1) return FromRaw(0);
        return FromRaw(a.RawValue % b.RawValue);
    }

    constexpr FP& operator+=(FP o) { return *this = *this + o; }
    constexpr FP& operator-=(FP o) { return *this = *this - o; }
    constexpr FP& operator*=(FP o) { return *this = *this * o; }
    constexpr FP& operator/=(FP o) { return *this = *this / o; }

    friend constexpr bool operator==(FP a, FP b) { return a.RawValue == b.RawValue; }
    friend constexpr auto operator<=>(FP a, FP b) { return a.RawValue <=> b.RawValue; }

    // Exact decimal text of the value ("1.5", "-0.0000152587890625", "3"): unique per raw value.
    std::string ToString() const;
    // Parses the exact text form (and any decimal with up to 16 fractional digits, rounding
    // toward zero). Returns false for anything else, leaving out untouched.
    static bool TryParse(std::string_view text, FP& out);

    static const FP Zero, One, MinusOne, _0_5, _2, MaxValue, MinValue, Epsilon;
    static const FP Pi, PiHalf, PiQuarter, PiTimes2, Deg2Rad, Rad2Deg;
};

constexpr FP FP::FromFraction(std::int64_t n, std::int64_t d) { return FP::FromInt64(n) / FP::FromInt64(d); }

inline constexpr FP FP::Zero = FP::FromRaw(0);
inline constexpr FP FP::One = FP::FromRaw(65536);
inline constexpr FP FP::MinusOne = FP::FromRaw(-65536);
inline constexpr FP FP::_0_5 = FP::FromRaw(32768);
inline constexpr FP FP::_2 = FP::FromRaw(131072);
inline constexpr FP FP::MaxValue = FP::FromRaw(INT64_MAX);
inline constexpr FP FP::MinValue = FP::FromRaw(INT64_MIN);
inline constexpr FP FP::Epsilon = FP::FromRaw(1);
// Named constants with their raw values (truncated, as the rules quote them).
inline constexpr FP FP::Pi = FP::FromRaw(205887);
inline constexpr FP FP::PiHalf = FP::FromRaw(102943);
inline constexpr FP FP::PiQuarter = FP::FromRaw(51471);
inline constexpr FP FP::PiTimes2 = FP::FromRaw(411774);
inline constexpr FP FP::Deg2Rad = FP::FromRaw(1143);
inline constexpr FP FP::Rad2Deg = FP::FromRaw(3754936);

// Duration of one tick at the given rate: FP(1) / rate, truncated (30 ticks: raw 2184).
constexpr FP TickDuration(int ticksPerSecond) { return FP::One / FP(ticksPerSecond); }

// Maths on FP. Angles are radians.
namespace FPMath {

// floor(sqrt(raw * 2^16)) as raw: the exact truncated square root. Negative input gives 0.
FP Sqrt(FP value);
// Within 2 raw units of the true sine/cosine of the value.
FP Sin(FP radians);
FP Cos(FP radians);
void SinCos(FP radians, FP& sin, FP& cos);
FP Tan(FP radians);
// Angle of (x, y) from +X in (-pi, pi], within 4 raw units; Atan2(0, 0) is 0.
FP Atan2(FP y, FP x);
FP Atan(FP value);
FP Asin(FP value);  // clamped to [-1, 1]
FP Acos(FP value);  // clamped to [-1, 1]

constexpr FP Abs(FP v) { return v.RawValue < 0 ? -v : v; }
constexpr int Sign(FP v) { return v.RawValue > 0 ? 1 : (v.RawValue < 0 ? -1 : 0); }
constexpr FP Min(FP a, FP b) { return b < a ? b : a; }
constexpr FP Max(FP a, FP b) { return a < b ? b : a; }
constexpr FP Clamp(FP v, FP min, FP max) { return v < min ? min : (max < v ? max : v); }
constexpr FP Clamp01(FP v) { return Clamp(v, FP::Zero, FP::One); }
constexpr int Clamp(int v, int min, int max) { return v < min ? min : (max < v ? max : v); }

constexpr FP Floor(FP v) { return FP::FromRaw(v.RawValue & ~std::int64_t{0xFFFF}); }
constexpr FP Ceil(FP v) { return Floor(v + FP::FromRaw(0xFFFF)); }
// Truncation toward zero.
constexpr FP Truncate(FP v) { return v.RawValue < 0 ? -Floor(-v) : Floor(v); }
// Rounds halves up (toward plus infinity): floor(v + 0.5).
constexpr FP Round(FP v) { return Floor(v + FP::_0_5); }
constexpr int FloorToInt(FP v) { return v.AsInt(); }
constexpr int CeilToInt(FP v) { return Ceil(v).AsInt(); }
constexpr int RoundToInt(FP v) { return Round(v).AsInt(); }
constexpr FP Fraction(FP v) { return FP::FromRaw(v.RawValue & 0xFFFF); }

// a + (b - a) * t with t clamped to [0, 1].
constexpr FP Lerp(FP a, FP b, FP t) { return a + (b - a) * Clamp01(t); }
constexpr FP LerpUnclamped(FP a, FP b, FP t) { return a + (b - a) * t; }
// (value - a) / (b - a) clamped to [0, 1]; 0 when a == b.
constexpr FP InverseLerp(FP a, FP b, FP value) {
    if (a == b) return FP::Zero;
    return Clamp01((value - a) / (b - a));
}
// t - floor(t / length) * length, in [0, length) for length > 0.
FP Repeat(FP t, FP length);
// Shortest signed difference from angle a to angle b, in [-pi, pi).
FP DeltaAngle(FP a, FP b);
// Interpolates from angle a toward b along the shorter arc, t clamped to [0, 1].
FP LerpAngle(FP a, FP b, FP t);
FP MoveTowards(FP current, FP target, FP maxDelta);

}  // namespace FPMath

struct FPVector2 {
    FP X;
    FP Y;

    constexpr FPVector2() = default;
    constexpr FPVector2(FP x, FP y) : X(x), Y(y) {}

    static const FPVector2 Zero, One, Up, Down, Left, Right;

    friend constexpr FPVector2 operator+(FPVector2 a, FPVector2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr FPVector2 operator-(FPVector2 a, FPVector2 b) { return {a.X - b.X, a.Y - b.Y}; }
    constexpr FPVector2 operator-() const { return {-X, -Y}; }
    friend constexpr FPVector2 operator*(FPVector2 a, FP s) { return {a.X * s, a.Y * s}; }
    friend constexpr FPVector2 operator*(FP s, FPVector2 a) { return {a.X * s, a.Y * s}; }
    friend constexpr FPVector2 operator/(FPVector2 a, FP s) { return {a.X / s, a.Y / s}; }
    constexpr FPVector2& operator+=(FPVector2 o) { return *this = *this + o; }
    constexpr FPVector2& operator-=(FPVector2 o) { return *this = *this - o; }
    constexpr FPVector2& operator*=(FP s) { return *this = *this * s; }
    constexpr FPVector2& operator/=(FP s) { return *this = *this / s; }
    friend constexpr bool operator==(FPVector2 a, FPVector2 b) = default;

    // x*x + y*y with each product taken as an FP product.
    constexpr FP SqrMagnitude() const { return X * X + Y * Y; }
    // floor(sqrt(x_raw^2 + y_raw^2)) as raw: the exact truncated length.
    FP Magnitude() const;
    // This vector divided by its length; the zero vector stays zero.
    FPVector2 Normalized() const;

    static constexpr FP Dot(FPVector2 a, FPVector2 b) { return a.X * b.X + a.Y * b.Y; }
    // z of the 3D cross product: a.x*b.y - a.y*b.x.
    static constexpr FP Cross(FPVector2 a, FPVector2 b) { return a.X * b.Y - a.Y * b.X; }
    static FP Distance(FPVector2 a, FPVector2 b) { return (a - b).Magnitude(); }
    static constexpr FP DistanceSquared(FPVector2 a, FPVector2 b) { return (a - b).SqrMagnitude(); }
    static FPVector2 Normalize(FPVector2 v) { return v.Normalized(); }
    static FPVector2 Normalize(FPVector2 v, FP& magnitude);
    // Counter-clockwise rotation: (x cos - y sin, x sin + y cos), each product an FP product.
    static FPVector2 Rotate(FPVector2 v, FP radians);
    static FPVector2 Rotate(FPVector2 v, FP sin, FP cos) { return {v.X * cos - v.Y * sin, v.X * sin + v.Y * cos}; }
    // Signed angle from a to b in (-pi, pi], counter-clockwise positive: atan2(cross, dot).
    static FP RadiansSigned(FPVector2 a, FPVector2 b);
    // Unsigned angle between a and b in [0, pi].
    static FP Radians(FPVector2 a, FPVector2 b) { return FPMath::Abs(RadiansSigned(a, b)); }
    static constexpr FPVector2 Lerp(FPVector2 a, FPVector2 b, FP t) { return {FPMath::Lerp(a.X, b.X, t), FPMath::Lerp(a.Y, b.Y, t)}; }
    static constexpr FPVector2 Min(FPVector2 a, FPVector2 b) { return {FPMath::Min(a.X, b.X), FPMath::Min(a.Y, b.Y)}; }
    static constexpr FPVector2 Max(FPVector2 a, FPVector2 b) { return {FPMath::Max(a.X, b.X), FPMath::Max(a.Y, b.Y)}; }
    // The vector with its length limited to maxLength.
    static FPVector2 ClampMagnitude(FPVector2 v, FP maxLength);
    static FPVector2 MoveTowards(FPVector2 current, FPVector2 target, FP maxDistance);

    std::string ToString() const;
};

inline constexpr FPVector2 FPVector2::Zero{FP::Zero, FP::Zero};
inline constexpr FPVector2 FPVector2::One{FP::One, FP::One};
inline constexpr FPVector2 FPVector2::Up{FP::Zero, FP::One};
inline constexpr FPVector2 FPVector2::Down{FP::Zero, FP::MinusOne};
inline constexpr FPVector2 FPVector2::Left{FP::MinusOne, FP::Zero};
inline constexpr FPVector2 FPVector2::Right{FP::One, FP::Zero};

struct FPVector3 {
    FP X;
    FP Y;
    FP Z;

    constexpr FPVector3() = default;
    constexpr FPVector3(FP x, FP y, FP z) : X(x), Y(y), Z(z) {}

    static const FPVector3 Zero, One, Up, Forward, Right;

    friend constexpr FPVector3 operator+(FPVector3 a, FPVector3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend constexpr FPVector3 operator-(FPVector3 a, FPVector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    constexpr FPVector3 operator-() const { return {-X, -Y, -Z}; }
    friend constexpr FPVector3 operator*(FPVector3 a, FP s) { return {a.X * s, a.Y * s, a.Z * s}; }
    friend constexpr FPVector3 operator*(FP s, FPVector3 a) { return {a.X * s, a.Y * s, a.Z * s}; }
    friend constexpr FPVector3 operator/(FPVector3 a, FP s) { return {a.X / s, a.Y / s, a.Z / s}; }
    constexpr FPVector3& operator+=(FPVector3 o) { return *this = *this + o; }
    constexpr FPVector3& operator-=(FPVector3 o) { return *this = *this - o; }
    friend constexpr bool operator==(FPVector3 a, FPVector3 b) = default;

    constexpr FP SqrMagnitude() const { return X * X + Y * Y + Z * Z; }
    FP Magnitude() const;
    FPVector3 Normalized() const;
    static constexpr FP Dot(FPVector3 a, FPVector3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
    static constexpr FPVector3 Cross(FPVector3 a, FPVector3 b) {
        return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    }
    static FP Distance(FPVector3 a, FPVector3 b) { return (a - b).Magnitude(); }
    static FPVector3 Normalize(FPVector3 v) { return v.Normalized(); }
    static constexpr FPVector3 Lerp(FPVector3 a, FPVector3 b, FP t) {
        return {FPMath::Lerp(a.X, b.X, t), FPMath::Lerp(a.Y, b.Y, t), FPMath::Lerp(a.Z, b.Z, t)};
    }
    // (X, Z) as a 2D vector and back (the ground plane of the view).
    constexpr FPVector2 XZ() const { return {X, Z}; }

    std::string ToString() const;
};

inline constexpr FPVector3 FPVector3::Zero{FP::Zero, FP::Zero, FP::Zero};
inline constexpr FPVector3 FPVector3::One{FP::One, FP::One, FP::One};
inline constexpr FPVector3 FPVector3::Up{FP::Zero, FP::One, FP::Zero};
inline constexpr FPVector3 FPVector3::Forward{FP::Zero, FP::Zero, FP::One};
inline constexpr FPVector3 FPVector3::Right{FP::One, FP::Zero, FP::Zero};

// Integer square roots used by the FP functions (exposed for tests and callers).
std::uint64_t ISqrt64(std::uint64_t n);
std::uint64_t ISqrt128(UInt128 n);

}  // namespace lockstep

template <>
struct fmt::formatter<lockstep::FP> : fmt::formatter<std::string> {
    auto format(lockstep::FP v, fmt::format_context& ctx) const { return fmt::formatter<std::string>::format(v.ToString(), ctx); }
};
template <>
struct fmt::formatter<lockstep::FPVector2> : fmt::formatter<std::string> {
    auto format(const lockstep::FPVector2& v, fmt::format_context& ctx) const { return fmt::formatter<std::string>::format(v.ToString(), ctx); }
};
template <>
struct fmt::formatter<lockstep::FPVector3> : fmt::formatter<std::string> {
    auto format(const lockstep::FPVector3& v, fmt::format_context& ctx) const { return fmt::formatter<std::string>::format(v.ToString(), ctx); }
};
