#include "platform/lockstep/FP.h"

#include <array>
#include <bit>

namespace lockstep {
namespace {

// pi * 2^62, rounded.
constexpr std::uint64_t kPiQ62 = 0xC90FDAA22168C235ull;
// pi * 2^30 and pi/2 * 2^30, rounded.
constexpr std::int64_t kPiQ30 = static_cast<std::int64_t>((kPiQ62 + (1ull << 31)) >> 32);
constexpr std::int64_t kPiHalfQ30 = static_cast<std::int64_t>((kPiQ62 + (1ull << 32)) >> 33);
// Turns per raw radian unit, scaled: 2^16 / (2 pi) * 2^32 = 2^47 / pi * 2^0 ... computed as
// 2^(47+62) / piQ62, so that raw * kTurnScale >> 32 is the angle in 2^-32 turns.
constexpr std::uint64_t kTurnScale = static_cast<std::uint64_t>((static_cast<UInt128>(1) << 109) / kPiQ62);

constexpr int kSinBits = 10;  // 1024 intervals per quarter turn
constexpr int kSinSize = 1 << kSinBits;
constexpr int kAtanBits = 10;  // 1024 intervals on [0, 1]
constexpr int kAtanSize = 1 << kAtanBits;

// sin(x) for 0 <= x < 2 in Q62 by its series (all partial sums stay positive there).
constexpr std::uint64_t SinQ62(std::uint64_t x) {
    const UInt128 x2 = (static_cast<UInt128>(x) * x) >> 62;
    UInt128 term = x;
    UInt128 sum = x;
    for (int k = 1; term != 0 && k < 40; ++k) {
        term = (term * x2) >> 62;
        term /= static_cast<UInt128>((2 * k) * (2 * k + 1));
        if (k % 2 == 1)
            sum -= term;
        else
            sum += term;
    }
    return static_cast<std::uint64_t>(sum);
}

// atan(t) for |t| <= 0.5 in Q62 (signed) by its series.
constexpr Int128 AtanSeriesQ62(Int128 t) {
    const Int128 t2 = (t * t) >> 62;
    Int128 power = t;
    Int128 sum = t;
    for (int k = 1; k < 80; ++k) {
        power = (power * t2) >> 62;
        if (power == 0) break;
        const Int128 term = power / (2 * k + 1);
        if (k % 2 == 1)
            sum -= term;
        else
            sum += term;
    }
    return sum;
}

// atan(x) for 0 <= x <= 1 in Q62: direct series up to 0.5, else pi/4 + atan((x-1)/(x+1)).
constexpr std::uint64_t AtanQ62(std::uint64_t x) {
    constexpr Int128 one = static_cast<Int128>(1) << 62;
    if (x <= (1ull << 61)) return static_cast<std::uint64_t>(AtanSeriesQ62(static_cast<Int128>(x)));
    const Int128 t = ((static_cast<Int128>(x) - one) << 62) / (static_cast<Int128>(x) + one);
    return static_cast<std::uint64_t>(static_cast<Int128>(kPiQ62 >> 2) + AtanSeriesQ62(t));
}

// sin over a quarter turn in Q30, kSinSize + 1 entries.
constexpr std::array<std::int32_t, kSinSize + 1> MakeSinTable() {
    std::array<std::int32_t, kSinSize + 1> t{};
    for (int i = 0; i <= kSinSize; ++i) {
        const std::uint64_t x = static_cast<std::uint64_t>((static_cast<UInt128>(kPiQ62) * i) / (2 * kSinSize));
        t[i] = static_cast<std::int32_t>((SinQ62(x) + (1ull << 31)) >> 32);
    }
    return t;
}

// atan over [0, 1] in Q30, kAtanSize + 1 entries.
constexpr std::array<std::int32_t, kAtanSize + 1> MakeAtanTable() {
    std::array<std::int32_t, kAtanSize + 1> t{};
    for (int i = 0; i <= kAtanSize; ++i) {
        const std::uint64_t x = static_cast<std::uint64_t>((static_cast<UInt128>(1) << 62) * i / kAtanSize);
        t[i] = static_cast<std::int32_t>((AtanQ62(x) + (1ull << 31)) >> 32);
    }
    return t;
}

constexpr std::array<std::int32_t, kSinSize + 1> kSinTable = MakeSinTable();
constexpr std::array<std::int32_t, kAtanSize + 1> kAtanTable = MakeAtanTable();

static_assert(kSinTable[0] == 0 && kSinTable[kSinSize] == (1 << 30));
static_assert(kAtanTable[kAtanSize] == static_cast<std::int32_t>(kPiQ30 / 4) ||
              kAtanTable[kAtanSize] == static_cast<std::int32_t>(kPiQ30 / 4 + 1));

// Angle in 2^-32 turns (mod one turn) of a raw radian value.
inline std::uint32_t Phase(std::int64_t raw) {
    const Int128 p = static_cast<Int128>(raw) * static_cast<Int128>(kTurnScale);
    return static_cast<std::uint32_t>(static_cast<UInt128>(p >> 32));
}

// sin of a phase (2^-32 turns) in Q30.
inline std::int64_t SinPhaseQ30(std::uint32_t phase) {
    const std::uint32_t quadrant = phase >> 30;
    std::uint32_t r = phase & 0x3FFFFFFFu;  // position in the quarter, 2^-30 quarters
    if (quadrant & 1u) r = 0x40000000u - r;
    const std::uint32_t index = r >> (30 - kSinBits);
    const std::int64_t frac = r & ((1u << (30 - kSinBits)) - 1u);
    std::int64_t v;
    if (index >= static_cast<std::uint32_t>(kSinSize)) {
        v = kSinTable[kSinSize];
    } else {
        const std::int64_t a = kSinTable[index];
        const std::int64_t b = kSinTable[index + 1];
        v = a + (((b - a) * frac) >> (30 - kSinBits));
    }
    return (quadrant & 2u) ? -v : v;
}

inline FP Q30ToFP(std::int64_t q30) { return FP::FromRaw((q30 + (1 << 13)) >> 14); }

// atan of ratio r in [0, 1] given in Q30, result in Q30.
inline std::int64_t AtanUnitQ30(std::uint64_t rQ30) {
    const std::uint64_t index = rQ30 >> (30 - kAtanBits);
    if (index >= static_cast<std::uint64_t>(kAtanSize)) return kAtanTable[kAtanSize];
    const std::int64_t frac = static_cast<std::int64_t>(rQ30 & ((1u << (30 - kAtanBits)) - 1u));
    const std::int64_t a = kAtanTable[index];
    const std::int64_t b = kAtanTable[index + 1];
    return a + (((b - a) * frac) >> (30 - kAtanBits));
}

inline std::uint64_t UAbs(std::int64_t v) { return v < 0 ? 0ull - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v); }

// Angle of (x, y) in Q30 radians, (-pi, pi].
std::int64_t Atan2Q30(std::int64_t y, std::int64_t x) {
    if (x == 0 && y == 0) return 0;
    const std::uint64_t ax = UAbs(x);
    const std::uint64_t ay = UAbs(y);
    const bool steep = ay > ax;
    const std::uint64_t lo = steep ? ax : ay;
    const std::uint64_t hi = steep ? ay : ax;
    std::uint64_t r;
    if (hi < (1ull << 33))
        r = (lo << 30) / hi;
    else
        r = static_cast<std::uint64_t>((static_cast<UInt128>(lo) << 30) / hi);
    std::int64_t a = AtanUnitQ30(r);
    if (steep) a = kPiHalfQ30 - a;
    if (x < 0) a = kPiQ30 - a;
    if (y < 0) a = -a;
    return a;
}

}  // namespace

namespace {

// kRootOfTop[t - 128] = floor(sqrt(t * 2^55)) for t in [128, 512]. A number normalised into
// [2^62, 2^64) whose top nine bits are t has its root between entries t and t + 1; a straight line
// between them is within 2^-19 of the root, so one Newton step leaves it a unit or two off.
constexpr std::uint64_t RootOfTop(std::uint32_t t) {
    const UInt128 n = static_cast<UInt128>(t) << 55;
    std::uint64_t lo = 0, hi = std::uint64_t{1} << 33;  // root < hi
    while (hi - lo > 1) {
        const std::uint64_t mid = lo + (hi - lo) / 2;
        if (static_cast<UInt128>(mid) * mid <= n) lo = mid; else hi = mid;
    }
    return lo;
}
constexpr std::array<std::uint64_t, 385> MakeRootOfTop() {
    std::array<std::uint64_t, 385> table{};
    for (std::uint32_t t = 128; t <= 512; ++t) table[t - 128] = RootOfTop(t);
    return table;
}
constexpr std::array<std::uint64_t, 385> kRootOfTop = MakeRootOfTop();

// The floor of the root of m from an estimate a few units from it.
inline std::uint64_t SettleRoot(UInt128 m, std::uint64_t x) {
    while (static_cast<UInt128>(x) * x > m) --x;
    while (x != ~std::uint64_t{0} && static_cast<UInt128>(x + 1) * (x + 1) <= m) ++x;
    return x;
}

// The floor of the root of m, for m in [2^62, 2^64): the table's line, one Newton step (the only
// division), then settled to the exact floor.
inline std::uint64_t RootOfNormalised(std::uint64_t m) {
    const std::uint32_t t = static_cast<std::uint32_t>(m >> 55);
    const std::uint64_t below = kRootOfTop[t - 128];
    const std::uint64_t step = kRootOfTop[t - 127] - below;  // < 2^24
    const std::uint64_t frac = (m >> 23) & 0xFFFFFFFFull;    // the 32 bits under the top nine
    const std::uint64_t x0 = below + ((step * frac) >> 32);  // in [2^31, 2^32]
    const std::uint64_t x1 = (x0 + m / x0) >> 1;
    return SettleRoot(m, x1);
}

}  // namespace

std::uint64_t ISqrt64(std::uint64_t n) {
    if (n < 2) return n;
    // Scale by an even power of two into [2^62, 2^64): the root scales by half that power, and
    // the floor of the scaled root shifted back is the floor of the root.
    const int s = std::countl_zero(n) & ~1;
    return RootOfNormalised(n << s) >> (s / 2);
}

std::uint64_t ISqrt128(UInt128 n) {
    const std::uint64_t high = static_cast<std::uint64_t>(n >> 64);
    if (high == 0) return ISqrt64(static_cast<std::uint64_t>(n));
    // Scaled into [2^126, 2^128), the root of the top 64 bits gives the root's top half within a
    // unit; one Newton step from just above it is within a few units of the root.
    const int s = std::countl_zero(high) & ~1;
    const UInt128 m = n << s;
    const std::uint64_t top = RootOfNormalised(static_cast<std::uint64_t>(m >> 64));
    const UInt128 x0 = (static_cast<UInt128>(top) + 1) << 32;  // above the root of m
    UInt128 x1 = (x0 + m / x0) >> 1;
    if (x1 > ~std::uint64_t{0}) x1 = ~std::uint64_t{0};
    return SettleRoot(m, static_cast<std::uint64_t>(x1)) >> (s / 2);
}

std::string FP::ToString() const {
    const bool negative = RawValue < 0;
    const std::uint64_t mag = negative ? 0ull - static_cast<std::uint64_t>(RawValue) : static_cast<std::uint64_t>(RawValue);
    std::string s = negative ? "-" : "";
    s += std::to_string(mag >> 16);
    std::uint64_t frac = mag & 0xFFFF;
    if (frac != 0) {
        s += '.';
        // frac / 2^16 has at most 16 decimal digits: frac * 5^16 / 10^16.
        std::uint64_t scaled = frac * 152587890625ull;  // 5^16
        char digits[17];
        for (int i = 15; i >= 0; --i) {
            digits[i] = static_cast<char>('0' + scaled % 10);
            scaled /= 10;
        }
        int len = 16;
        while (len > 0 && digits[len - 1] == '0') --len;
        s.append(digits, static_cast<std::size_t>(len));
    }
    return s;
}

bool FP::TryParse(std::string_view text, FP& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::uint64_t whole = 0;
    std::size_t wholeDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        whole = whole * 10 + static_cast<std::uint64_t>(text[i++] - '0');
        if (++wholeDigits > 15) return false;  // beyond the range of FP
    }
    std::uint64_t frac = 0;  // in 10^-16 units
    std::size_t fracDigits = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
            if (fracDigits < 16) {
                frac = frac * 10 + static_cast<std::uint64_t>(text[i] - '0');
                ++fracDigits;
            }
            ++i;
        }
        if (fracDigits == 0) return false;
    }
    if (i != text.size() || wholeDigits == 0) return false;
    for (std::size_t k = fracDigits; k < 16; ++k) frac *= 10;
    // frac / 10^16 * 2^16 = frac / 5^16 (exact for the text form; truncated otherwise).
    const std::uint64_t fracRaw = frac / 152587890625ull;
    const UInt128 mag = (static_cast<UInt128>(whole) << 16) + fracRaw;
    if (mag > static_cast<UInt128>(INT64_MAX) + (negative ? 1 : 0)) return false;
    const std::uint64_t m = static_cast<std::uint64_t>(mag);
    out = FP::FromRaw(negative ? static_cast<std::int64_t>(0ull - m) : static_cast<std::int64_t>(m));
    return true;
}

namespace FPMath {

FP Sqrt(FP value) {
    if (value.RawValue <= 0) return FP::Zero;
    const std::uint64_t r = static_cast<std::uint64_t>(value.RawValue);
    if (r < (1ull << 48)) return FP::FromRaw(static_cast<std::int64_t>(ISqrt64(r << 16)));
    return FP::FromRaw(static_cast<std::int64_t>(ISqrt128(static_cast<UInt128>(r) << 16)));
}

FP Sin(FP radians) { return Q30ToFP(SinPhaseQ30(Phase(radians.RawValue))); }

FP Cos(FP radians) { return Q30ToFP(SinPhaseQ30(Phase(radians.RawValue) + 0x40000000u)); }

void SinCos(FP radians, FP& sin, FP& cos) {
    const std::uint32_t p = Phase(radians.RawValue);
    sin = Q30ToFP(SinPhaseQ30(p));
    cos = Q30ToFP(SinPhaseQ30(p + 0x40000000u));
}

FP Tan(FP radians) {
    FP s, c;
    SinCos(radians, s, c);
    return s / c;
}

FP Atan2(FP y, FP x) { return Q30ToFP(Atan2Q30(y.RawValue, x.RawValue)); }

FP Atan(FP value) { return Atan2(value, FP::One); }

FP Asin(FP value) {
    value = Clamp(value, FP::MinusOne, FP::One);
    // asin(v) = atan2(v, sqrt(1 - v^2))
    return Atan2(value, Sqrt(FP::One - value * value));
}

FP Acos(FP value) {
    value = Clamp(value, FP::MinusOne, FP::One);
    return Atan2(Sqrt(FP::One - value * value), value);
}

FP Repeat(FP t, FP length) {
    if (length.RawValue == 0) return FP::Zero;
    std::int64_t r = t.RawValue % length.RawValue;
    if (r != 0 && ((r < 0) != (length.RawValue < 0))) r += length.RawValue;
    return FP::FromRaw(r);
}

FP DeltaAngle(FP a, FP b) {
    FP d = Repeat(b - a, FP::PiTimes2);
    if (d > FP::Pi) d -= FP::PiTimes2;
    return d;
}

FP LerpAngle(FP a, FP b, FP t) { return a + DeltaAngle(a, b) * Clamp01(t); }

FP MoveTowards(FP current, FP target, FP maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace FPMath

FP FPVector2::Magnitude() const {
    const Int128 x = X.RawValue;
    const Int128 y = Y.RawValue;
    return FP::FromRaw(static_cast<std::int64_t>(ISqrt128(static_cast<UInt128>(x * x) + static_cast<UInt128>(y * y))));
}

FPVector2 FPVector2::Normalized() const {
    const FP m = Magnitude();
    if (m.RawValue == 0) return Zero;
    return {X / m, Y / m};
}

FPVector2 FPVector2::Normalize(FPVector2 v, FP& magnitude) {
    magnitude = v.Magnitude();
    if (magnitude.RawValue == 0) return Zero;
    return {v.X / magnitude, v.Y / magnitude};
}

FPVector2 FPVector2::Rotate(FPVector2 v, FP radians) {
    FP s, c;
    FPMath::SinCos(radians, s, c);
    return Rotate(v, s, c);
}

FP FPVector2::RadiansSigned(FPVector2 a, FPVector2 b) {
    // Exact 128-bit cross and dot products keep small vectors precise.
    const Int128 cross = static_cast<Int128>(a.X.RawValue) * b.Y.RawValue - static_cast<Int128>(a.Y.RawValue) * b.X.RawValue;
    const Int128 dot = static_cast<Int128>(a.X.RawValue) * b.X.RawValue + static_cast<Int128>(a.Y.RawValue) * b.Y.RawValue;
    // Scale both down together until they fit 64 bits; the angle depends only on their ratio.
    Int128 c = cross, d = dot;
    const Int128 limit = static_cast<Int128>(1) << 62;
    while (c >= limit || c <= -limit || d >= limit || d <= -limit) {
        c >>= 1;
        d >>= 1;
    }
    return Q30ToFP(Atan2Q30(static_cast<std::int64_t>(c), static_cast<std::int64_t>(d)));
}

FPVector2 FPVector2::ClampMagnitude(FPVector2 v, FP maxLength) {
    const FP m = v.Magnitude();
    if (m <= maxLength || m.RawValue == 0) return v;
    return {v.X * maxLength / m, v.Y * maxLength / m};
}

FPVector2 FPVector2::MoveTowards(FPVector2 current, FPVector2 target, FP maxDistance) {
    const FPVector2 d = target - current;
    const FP m = d.Magnitude();
    if (m <= maxDistance || m.RawValue == 0) return target;
    return current + FPVector2{d.X * maxDistance / m, d.Y * maxDistance / m};
}

std::string FPVector2::ToString() const { return "(" + X.ToString() + ", " + Y.ToString() + ")"; }

FP FPVector3::Magnitude() const {
    const Int128 x = X.RawValue, y = Y.RawValue, z = Z.RawValue;
    return FP::FromRaw(static_cast<std::int64_t>(ISqrt128(static_cast<UInt128>(x * x) + static_cast<UInt128>(y * y) + static_cast<UInt128>(z * z))));
}

FPVector3 FPVector3::Normalized() const {
    const FP m = Magnitude();
    if (m.RawValue == 0) return Zero;
    return {X / m, Y / m, Z / m};
}

std::string FPVector3::ToString() const { return "(" + X.ToString() + ", " + Y.ToString() + ", " + Z.ToString() + ")"; }

}  // namespace lockstep
