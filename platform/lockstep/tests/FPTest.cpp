/*
 * Pins down the fixed-point number type bit by bit: a value is a 64-bit integer counting steps of
 * 1/65536, and most checks compare that raw integer, because lockstep peers must compute identical
 * results. Arithmetic and text are held to exact values, and integer roots to the exact floor.
 * Sine, cosine and arc tangent are compared with double precision and allowed a few raw steps of
 * error. Random inputs come from fixed seeds, so a failing case comes back on the next run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "platform/lockstep/FP.h"

using lockstep::FP;
using lockstep::FPVector2;
namespace M = lockstep::FPMath;

namespace {
FP R(std::int64_t raw) { return FP::FromRaw(raw); }
}  // namespace

TEST(FPArithmetic, RoundingRules) {
    struct Case {
        const char* what;
        FP got;
        std::int64_t want;
    };
    // Products and quotients round differently: -1.5 raw steps floor to -2 in a product, while
    // -21845.33 is cut to -21845 in a quotient. Dividing by zero does not trap but gives the limit
    // with the dividend's sign, or 0 for 0 / 0. The large dividend is 2^50 raw, which scaled by
    // 65536 becomes 2^66 and no longer fits 64 bits. A tick at 30 per second is 65536 / 30 =
    // 2184.53, cut to 2184, so 30 ticks add up to 65520, 16 steps short of a second.
    const Case cases[] = {
        {"int to FP", FP(3), 3 * 65536},
        {"negative int", FP(-2), -131072},
        {"product floors (positive)", R(3) * R(32768), 1},            // 1.5 raw -> 1
        {"product floors (negative)", R(-3) * R(32768), -2},          // -1.5 raw -> -2
        {"product of large values", FP(40000) * FP(40000), 1600000000ll * 65536},
        {"quotient truncates toward zero", FP(1) / FP(3), 21845},
        {"tiny quotient truncates to zero", R(1) / FP(3), 0},
        {"negative quotient truncates toward zero", FP(-1) / FP(3), -21845},
        {"quotient by fraction", FP(1) / R(32768), 131072},
        {"divide by zero positive", FP(5) / FP(0), INT64_MAX},
        {"divide by zero negative", FP(-5) / FP(0), INT64_MIN},
        {"zero by zero", FP(0) / FP(0), 0},
        {"large dividend (128-bit path)", R(std::int64_t{1} << 50) / FP(2), std::int64_t{1} << 49},
        {"tick duration", lockstep::TickDuration(30), 2184},
        {"addition wraps", FP::MaxValue + FP::Epsilon, INT64_MIN},
        {"negate min wraps", -FP::MinValue, INT64_MIN},
        {"floor negative", M::Floor(R(-1)), -65536},
        {"ceil positive", M::Ceil(R(65537)), 131072},
        {"ceil exact", M::Ceil(FP(2)), 131072},
        {"round half up", M::Round(R(32768)), 65536},
        {"round negative half up", M::Round(R(-32768)), 0},
        {"round below half", M::Round(R(32767)), 0},
        {"truncate negative", M::Truncate(R(-98304)), -65536},
        {"repeat negative", M::Repeat(FP(-1), FP(3)), 2 * 65536},
        {"lerp clamps", M::Lerp(FP(0), FP(10), FP(2)), 10 * 65536},
        {"inverse lerp", M::InverseLerp(FP(2), FP(4), FP(3)), 32768},
        {"inverse lerp equal bounds", M::InverseLerp(FP(2), FP(2), FP(3)), 0},
        // from 3 to -3 the short way passes pi: delta (-6 mod 2pi) = raw 18558
        {"lerp angle short way across pi", M::LerpAngle(FP(3), FP(-3), FP::_0_5), 196608 + 9279},
        {"lerp angle the other way", M::LerpAngle(FP(-3), FP(3), FP::_0_5), -196608 - 9279},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got.RawValue, c.want) << c.what;
    // Rounding adds half and floors: -98304 + 32768 = -65536, which is -1, and 98304 + 32768 =
    // 131072, which is 2. Halves therefore move up on both sides of zero.
    EXPECT_EQ(M::RoundToInt(R(-98304)), -1);  // -1.5 rounds up to -1
    EXPECT_EQ(M::RoundToInt(R(98304)), 2);
    EXPECT_EQ(M::FloorToInt(R(-1)), -1);
    EXPECT_EQ(M::CeilToInt(R(1)), 1);
    EXPECT_EQ(M::Sign(R(-5)), -1);
    EXPECT_EQ(M::Clamp(FP(5), FP(0), FP(3)), FP(3));
}

TEST(FPArithmetic, SqrtIsExactFloor) {
    std::mt19937_64 rng(7);
    auto check = [](std::int64_t raw) {
        const std::uint64_t got = static_cast<std::uint64_t>(M::Sqrt(R(raw)).RawValue);
        // The raw root of raw / 65536 is the integer root of raw * 65536. For FP(4) that is the
        // root of 2^34, which is 131072, or 2.0. The two bounds below leave exactly one integer
        // that can pass.
        const lockstep::UInt128 n = static_cast<lockstep::UInt128>(raw) << 16;
        ASSERT_LE(static_cast<lockstep::UInt128>(got) * got, n) << raw;
        ASSERT_GT(static_cast<lockstep::UInt128>(got + 1) * (got + 1), n) << raw;
    };
    // Once shifted left by 16, the value 2^47 reaches 2^63 and 2^48 reaches 2^64, so these edges
    // straddle the point where 64 bits stop being enough.
    const std::int64_t edges[] = {1, 2, 3, 65535, 65536, 65537, (std::int64_t{1} << 47) - 1, std::int64_t{1} << 47, std::int64_t{1} << 48, INT64_MAX};
    for (std::int64_t raw : edges) check(raw);
    // A shift of 1 to 60 clears the sign bit and spreads the samples over many bit lengths;
    // unshifted random values would nearly all be huge.
    for (int i = 0; i < 20000; ++i) check(static_cast<std::int64_t>(rng() >> (1 + rng() % 60)));
    EXPECT_EQ(M::Sqrt(FP(4)).RawValue, 131072);
    EXPECT_EQ(M::Sqrt(FP(-4)).RawValue, 0);
}

TEST(FPArithmetic, IntegerRootsAreExactFloorAtEveryWidth) {
    // The roots start from a table of the top bits: every bit length, the squares and their
    // neighbours, and the widest values must still give the floor of the root.
    auto check128 = [](lockstep::UInt128 n) {
        const lockstep::UInt128 r = lockstep::ISqrt128(n);
        ASSERT_LE(r * r, n);
        // For the largest root, r + 1 is 2^64 and its square wraps to 0 in 128 bits, so the upper
        // bound cannot be computed and is skipped.
        ASSERT_TRUE(r == 0xFFFFFFFFFFFFFFFFull || (r + 1) * (r + 1) > n);
    };
    auto check64 = [&](std::uint64_t n) {
        const std::uint64_t r = lockstep::ISqrt64(n);
        ASSERT_EQ(r, lockstep::ISqrt128(n));
        check128(n);
    };
    std::mt19937_64 rng(11);
    for (std::uint64_t n = 0; n < 5000; ++n) check64(n);
    for (int bits = 1; bits <= 64; ++bits) {
        // Shifting a 64-bit value by 64 is undefined, so the full width is a case of its own.
        const std::uint64_t top = bits == 64 ? ~0ull : (1ull << bits) - 1;
        check64(top);
        check64(1ull << (bits - 1));
        // The mask limits the length and the set top bit guarantees it, so each sample is exactly
        // this many bits long.
        for (int i = 0; i < 200; ++i) check64((rng() & top) | (1ull << (bits - 1)));
    }
    for (std::uint64_t r : {2ull, 3ull, 255ull, 65535ull, 65536ull, 4294967295ull, 4294967296ull, 123456789ull, 1ull << 63, 0xFFFFFFFF00000000ull, 0xB504F333F9DE6484ull, ~0ull - 1, ~0ull}) {
        const lockstep::UInt128 sq = static_cast<lockstep::UInt128>(r) * r;
        // A root that is off by one shows up around a square: for r = 2 the inputs 3, 4 and 5 must
        // give 1, 2 and 2.
        check128(sq - 1);
        check128(sq);
        check128(sq + 1);
    }
    for (int bits = 65; bits <= 128; ++bits) {
        const lockstep::UInt128 high = static_cast<lockstep::UInt128>(1) << (bits - 1);
        check128(high);
        check128(high | (high - 1));
        for (int i = 0; i < 200; ++i) check128(high | (((static_cast<lockstep::UInt128>(rng()) << 64) | rng()) & (high - 1)));
    }
    EXPECT_EQ(lockstep::ISqrt128(~static_cast<lockstep::UInt128>(0)), 0xFFFFFFFFFFFFFFFFull);
    EXPECT_EQ(lockstep::ISqrt64(~0ull), 4294967295ull);
}

TEST(FPTrigonometry, WithinBoundsOfDoubleReference) {
    std::mt19937_64 rng(11);
    std::int64_t worstSin = 0, worstAtan = 0;
    // Odd rounds draw from the wide range and even rounds from about one turn either way, 411774
    // raw steps being two pi.
    for (int i = 0; i < 200000; ++i) {
        // Angles up to +-64 turns, plus the small range most used.
        const std::int64_t raw = (i % 2) ? static_cast<std::int64_t>(rng() % (2 * 26353589)) - 26353589
                                         : static_cast<std::int64_t>(rng() % 823549) - 411774;
        const double a = raw / 65536.0;
        const std::int64_t s = M::Sin(R(raw)).RawValue - std::llround(std::sin(a) * 65536.0);
        const std::int64_t c = M::Cos(R(raw)).RawValue - std::llround(std::cos(a) * 65536.0);
        worstSin = std::max({worstSin, std::abs(s), std::abs(c)});
        const std::int64_t x = static_cast<std::int64_t>(rng() % 2000001) - 1000000;
        const std::int64_t y = static_cast<std::int64_t>(rng() % 2000001) - 1000000;
        if (x == 0 && y == 0) continue;
        // The raw coordinates go to the double version unscaled, since the angle depends only on
        // their ratio and signs.
        const std::int64_t t = M::Atan2(R(y), R(x)).RawValue - std::llround(std::atan2(static_cast<double>(y), static_cast<double>(x)) * 65536.0);
        worstAtan = std::max(worstAtan, std::abs(t));
    }
    // The limits are in raw steps: 2 is about 0.00003, and 4 is about 0.00006 radians. The
    // reference is itself rounded to a whole step.
    EXPECT_LE(worstSin, 2);
    EXPECT_LE(worstAtan, 4);
}

TEST(FPTrigonometry, KeyAngles) {
    EXPECT_EQ(M::Sin(FP(0)).RawValue, 0);
    EXPECT_EQ(M::Cos(FP(0)).RawValue, 65536);
    EXPECT_NEAR(M::Sin(FP::PiHalf).RawValue, 65536, 1);
    EXPECT_EQ(M::Atan2(FP(0), FP(0)).RawValue, 0);
    EXPECT_EQ(M::Atan2(FP(0), FP(-1)).RawValue, 205887);   // pi, not -pi
    EXPECT_EQ(M::Atan2(FP(1), FP(0)).RawValue, 102944);    // pi/2 rounded
    EXPECT_EQ(M::Atan2(FP(-1), FP(0)).RawValue, -102944);
    // MinValue has no positive counterpart and negating it wraps back to itself, so this pair
    // breaks an arc tangent that simply takes absolute values. The expected angle is three
    // quarters of pi.
    EXPECT_NEAR(M::Atan2(FP::MaxValue, FP::MinValue).RawValue, 154415, 1);  // extreme inputs stay defined
    // The game's direction convention: angle of (x, y) is atan2(-x, y); -X is pi/2.
    EXPECT_NEAR(M::Atan2(FP(1), FP(0)).RawValue, FP::PiHalf.RawValue, 1);
}

TEST(FPVectors, LengthRotationAngles) {
    EXPECT_EQ(FPVector2(FP(3), FP(4)).Magnitude(), FP(5));
    // Squaring with the FP product would floor 1 * 1 / 65536 to 0 and lose the length, so the sum
    // of squares has to keep its full precision until the root.
    EXPECT_EQ(FPVector2(R(1), R(0)).Magnitude().RawValue, 1);  // exact even for tiny vectors
    EXPECT_EQ(FPVector2::Zero.Normalized(), FPVector2::Zero);
    EXPECT_EQ(FPVector2(FP(0), FP(7)).Normalized(), FPVector2::Up);
    EXPECT_EQ(FPVector2::Distance({FP(1), FP(1)}, {FP(4), FP(5)}), FP(5));
    EXPECT_EQ(FPVector2::Dot({FP(1), FP(2)}, {FP(3), FP(4)}), FP(11));
    const FPVector2 r = FPVector2::Rotate(FPVector2::Up, FP::PiHalf);
    EXPECT_NEAR(r.X.RawValue, -65536, 1);  // up rotated by +90 degrees points along -X
    EXPECT_NEAR(r.Y.RawValue, 0, 1);
    // Signed angles are positive counterclockwise, from X towards Y, in agreement with the
    // rotation above; swapping the arguments flips the sign.
    EXPECT_NEAR(FPVector2::RadiansSigned(FPVector2::Right, FPVector2::Up).RawValue, FP::PiHalf.RawValue, 1);
    EXPECT_NEAR(FPVector2::RadiansSigned(FPVector2::Up, FPVector2::Right).RawValue, -FP::PiHalf.RawValue, 1);
    EXPECT_NEAR(FPVector2::Radians(FPVector2::Up, FPVector2::Down).RawValue, 205887, 1);
    EXPECT_EQ(lockstep::FPVector3(FP(2), FP(3), FP(6)).Magnitude(), FP(7));
}

TEST(FPText, ExactAndUniqueAndParsable) {
    // One step is 1 / 2^16, so each value has a finite decimal form of at most 16 places and can
    // be printed without rounding. INT64_MIN is -2^47 as a number, and its digits cannot be had by
    // negating the raw value first.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"}, {65536, "1"}, {98304, "1.5"}, {-98304, "-1.5"}, {1, "0.0000152587890625"},
        {-1, "-0.0000152587890625"}, {205887, "3.1415863037109375"}, {INT64_MIN, "-140737488355328"},
    };
    for (auto [raw, text] : cases) {
        EXPECT_EQ(R(raw).ToString(), text);
        FP back;
        ASSERT_TRUE(FP::TryParse(text, back)) << text;
        EXPECT_EQ(back.RawValue, raw) << text;
    }
    std::mt19937_64 rng(3);
    for (int i = 0; i < 5000; ++i) {
        // The cast keeps all 64 random bits, so negative and very large values take part in the
        // round trip too.
        const FP v = R(static_cast<std::int64_t>(rng()));
        FP back;
        ASSERT_TRUE(FP::TryParse(v.ToString(), back));
        ASSERT_EQ(back, v);
    }
    FP untouched = FP(9);
    // The parser wants digits on both sides of a point, takes no exponent, and refuses numbers
    // beyond the range of about 1.4 * 10^14. On failure the output argument must keep its old
    // value, here 9.
    for (const char* bad : {"", "-", "1.", ".5", "abc", "1e5", "99999999999999999"}) EXPECT_FALSE(FP::TryParse(bad, untouched)) << bad;
    EXPECT_EQ(untouched, FP(9));
    EXPECT_EQ(fmt::format("{}", FPVector2(FP(1), FP::_0_5)), "(1, 0.5)");
}
