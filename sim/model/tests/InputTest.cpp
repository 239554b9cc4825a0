/*
 * Pins down the encoded form of a player input: its seven-byte wire layout, its quantised
 * direction, angle and magnitude, its flag bits and its hash. Setters turn fixed-point values into
 * small integer codes and getters turn the codes back, so the tests compare both the stored code
 * and the decoded value. ToBytes and FromBytes must round-trip every field except Reserved, which
 * exists in memory but is neither sent nor hashed. Expected numbers are written out, so a change
 * to the format or rounding shows up as a failure here.
 */
#include <gtest/gtest.h>

#include <random>

#include "sim/model/Input.h"

namespace {

using lockstep::FP;
using lockstep::FPVector2;
using Sim::Input;

// Takes the fire state as a raw byte, so tests can also build values that have no named
// enumerator.
Input Make(std::uint8_t dir, std::uint8_t flags, std::uint8_t fire, std::int16_t angle, std::uint16_t magnitude) {
    Input in;
    in.EncodedMovementDirection = dir;
    in.Flags = flags;
    in.FireState = static_cast<Sim::FireState>(fire);
    in.EncodedFireAngle = angle;
    in.EncodedFireMagnitude = magnitude;
    return in;
}

TEST(Input, ByteExampleBothForms) {
    const Input in = Make(46, 1, 4, -2, 32768);
    const auto bytes = Input::ToBytes(in);
    // Multi-byte fields go low byte first: -2 is 0xFFFE and becomes FE FF, 32768 is 0x8000 and
    // becomes 00 80.
    EXPECT_EQ(bytes, (std::array<std::uint8_t, 7>{0x2E, 0x01, 0x04, 0xFE, 0xFF, 0x00, 0x80}));

    const Input back = Input::FromBytes(bytes);
    std::array<std::uint8_t, 8> record{};
    std::memcpy(record.data(), &back, sizeof back);
    // In memory the record has eight bytes: the extra 0x00 at offset 3 is Reserved, which puts the
    // 16-bit angle at offset 4. The comparison also relies on a little-endian host.
    EXPECT_EQ(record, (std::array<std::uint8_t, 8>{0x2E, 0x01, 0x04, 0x00, 0xFE, 0xFF, 0x00, 0x80}));
    EXPECT_EQ(back, in);
    // The encoder's writer is reused: an input of all ones, then one of zeros, leave nothing behind.
    EXPECT_EQ(Input::ToBytes(Make(255, 255, 255, -1, 65535)), (std::array<std::uint8_t, 7>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Input::ToBytes(Input{}), (std::array<std::uint8_t, 7>{}));
}

TEST(Input, DecodingStartsFromZeroAndKeepsUnknownFireStates) {
    // A reserved byte set in memory is neither sent nor restored.
    Input in = Make(3, 0x3F, 255, 7, 9);
    in.Reserved = 0xAA;
    const Input back = Input::FromBytes(Input::ToBytes(in));
    EXPECT_EQ(back.Reserved, 0);
    EXPECT_EQ(static_cast<int>(back.FireState), 255);  // kept as read
    EXPECT_EQ(back.FireSlot(), Sim::FireState::None);  // but fires nothing
}

TEST(Input, FireSlotNamesOnlyFireableSkills) {
    for (int v = 0; v < 256; ++v) {
        const auto state = static_cast<Sim::FireState>(v);
        // 3 is the gap in the range: it maps to None like 0 and everything above 5.
        const bool fireable = v == 1 || v == 2 || v == 4 || v == 5;
        EXPECT_EQ(Sim::FireStateSlot(state), fireable ? state : Sim::FireState::None) << v;
    }
}

TEST(Input, ReadRefusesShortInput) {
    const std::uint8_t six[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_THROW(Input::FromBytes(six), std::invalid_argument);
    lockstep::BitStream stream = lockstep::BitStream::Reader(six);
    EXPECT_THROW(Input::Read(stream), lockstep::BitStreamError);
    // A failed read consumes nothing, although the six bytes would have covered the first four
    // fields.
    EXPECT_EQ(stream.Position(), 0u);
}

TEST(Input, SerializedLengthOfDefaultInputIsSeven) {
    lockstep::BitStream stream;
    Input::Write(stream, Input{});
    // Three single bytes and two 16-bit fields make 3 * 8 + 2 * 16 = 56 bits. Default values are
    // written in full, not skipped.
    EXPECT_EQ(stream.BitLength(), 56u);
    EXPECT_EQ(stream.ByteLength(), 7u);
}

// One direction, the code it encodes to, and the raw fixed-point angle in radians that the code
// decodes to. The angle is (Code - 1) * 2286, so code 46 gives 45 * 2286 = 102870.
struct DirectionCase {
    FPVector2 Vector;
    std::uint8_t Code;
    std::int64_t ThetaRaw;
};

TEST(Input, MovementDirectionEdgeCases) {
    const DirectionCase cases[] = {
        {FPVector2::Up, 1, 0},
        {FPVector2::Left, 46, 45 * 2286},
        {FPVector2::Down, 91, 90 * 2286},
        {FPVector2::Right, 136, 135 * 2286},
        {FPVector2(FP(-3), FP(3)), 23, 22 * 2286},  // 45 degrees
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Vector.ToString());
        Input in;
        in.SetMovementVector(c.Vector);
        EXPECT_EQ(in.EncodedMovementDirection, c.Code);
        EXPECT_EQ(Sim::DecodeDirectionAngle(in.EncodedMovementDirection).RawValue, c.ThetaRaw);
        const FPVector2 v = in.MovementVector();
        const FP theta = FP::FromRaw(c.ThetaRaw);
        // The expected vector is computed from the decoded angle, not taken from the input. Codes
        // step by two degrees, so 45 degrees comes back as 44, and the length of (-3, 3) is lost
        // because the result is a unit vector. Angles grow from Up towards Left.
        EXPECT_EQ(v, FPVector2(-lockstep::FPMath::Sin(theta), lockstep::FPMath::Cos(theta)));
    }
    Input up;
    up.SetMovementVector(FPVector2::Up);
    EXPECT_EQ(up.MovementVector(), FPVector2(FP::Zero, FP::One));
}

TEST(Input, ZeroVectorIsNoMovementAndNothingElseIs) {
    Input in;
    // Starts from a non-zero code, so the test notices if the zero vector fails to clear it.
    in.EncodedMovementDirection = 77;
    in.SetMovementVector(FPVector2::Zero);
    EXPECT_EQ(in.EncodedMovementDirection, 0);
    EXPECT_EQ(in.MovementVector(), FPVector2::Zero);
    std::mt19937 rng(12345);
    // Raw values up to 2^24 correspond to components between -256 and 256.
    std::uniform_int_distribution<std::int64_t> d(-(1ll << 24), 1ll << 24);
    for (int i = 0; i < 2000; ++i) {
        FPVector2 v(FP::FromRaw(d(rng)), FP::FromRaw(d(rng)));
        if (v == FPVector2::Zero) continue;
        in.SetMovementVector(v);
        // Code 0 is reserved for standing still, so real directions occupy 1..180.
        ASSERT_GE(in.EncodedMovementDirection, 1);
        ASSERT_LE(in.EncodedMovementDirection, 180);
    }
    // The smallest non-zero vectors too.
    for (const auto& v : {FPVector2(FP::Epsilon, FP::Zero), FPVector2(FP::Zero, -FP::Epsilon)}) {
        // One component is the smallest fixed-point step, whose square is too small to represent;
        // a zero test based on squared length would mistake these for no movement.
        in.SetMovementVector(v);
        EXPECT_NE(in.EncodedMovementDirection, 0);
    }
}

TEST(Input, DegreesRoundHalfUpAndWrap) {
    const std::pair<FP, std::uint8_t> cases[] = {
        {FP::FromRaw(-32768), 1},             // -0.5 rounds to 0
        {FP::FromFraction(-6, 10), 180},      // -0.6 rounds to -1, i.e. 359
        {FP::FromFraction(1795, 10), 91},     // 179.5 rounds to 180
        {FP::FromFraction(-1796, 10), 91},    // -179.6 rounds to -180, i.e. 180
        {FP(0), 1},
        {FP(1), 1},                           // 0 and 1 degree share a code
        {FP(2), 2},
        {FP(359), 180},
        {FP(360), 1},
        {FP(-720), 1},
    };
    // The codes follow from rounding to whole degrees, wrapping into 0..359, halving with
    // truncation and adding 1: 359 gives 179 + 1 = 180, and 360 wraps to 0 and gives 1.
    for (const auto& [deg, code] : cases) EXPECT_EQ(Sim::EncodeDirectionDegrees(deg), code) << deg.ToString();
}

TEST(Input, FireAngleAndMagnitudeTruncateTowardZero) {
    Input in;
    // The code is the raw value divided by 8, dropping the remainder: -7 gives 0, where an
    // arithmetic right shift would give -1. 205887 gives 25735, which decodes to 205880, so up to
    // 7 raw units are lost.
    const std::pair<std::int64_t, std::int16_t> angles[] = {{-7, 0}, {-9, -1}, {7, 0}, {15, 1}, {205887, 25735}, {-205887, -25735}};
    for (const auto& [raw, code] : angles) {
        in.SetFireAngle(FP::FromRaw(raw));
        EXPECT_EQ(in.EncodedFireAngle, code) << raw;
        EXPECT_EQ(in.FireAngle().RawValue, static_cast<std::int64_t>(code) * 8);
    }
    // Quotients outside the 16-bit fields wrap (callers stay within (-pi, pi] and 0..1).
    in.SetFireAngle(FP(4));
    // 4.0 is raw 262144; divided by 8 that is 32768, one more than a signed 16-bit field can hold.
    EXPECT_EQ(in.EncodedFireAngle, -32768);
    in.SetFireMagnitude(FP(2));
    // Magnitude divides the raw value by 2: 131072 becomes 65536, which wraps to 0, while 1.0
    // becomes 32768 and still fits.
    EXPECT_EQ(in.EncodedFireMagnitude, 0);
    in.SetFireMagnitude(FP::One);
    EXPECT_EQ(in.EncodedFireMagnitude, 32768);
    EXPECT_EQ(in.FireMagnitude(), FP::One);
    in.SetFireMagnitude(FP::FromRaw(3));
    EXPECT_EQ(in.FireMagnitude().RawValue, 2);
}

TEST(Input, FlagsAreIndependent) {
    Input in;
    in.SetIsCanceledCharge(true);
    in.SetFire(false);
    // Clearing a bit that is already clear must not disturb the others; 32 is the cancelled-charge
    // bit alone.
    EXPECT_EQ(in.Flags, 32);
    using Set = void (Input::*)(bool);
    using Get = bool (Input::*)() const;
    const std::tuple<Set, Get, std::uint8_t> flags[] = {
        {&Input::SetFire, &Input::Fire, Input::BitFire},
        {&Input::SetHealKit, &Input::HealKit, Input::BitHealKit},
        {&Input::SetSkill1LevelUp, &Input::Skill1LevelUp, Input::BitSkill1LevelUp},
        {&Input::SetSkill2LevelUp, &Input::Skill2LevelUp, Input::BitSkill2LevelUp},
        {&Input::SetIsHolding, &Input::IsHolding, Input::BitIsHolding},
    };
    for (const auto& [set, get, mask] : flags) {
        Input a;
        // Starts with the other five flags set and the tested one clear, so a setter that touches
        // a neighbouring bit is caught in both directions.
        a.Flags = static_cast<std::uint8_t>(0x3F & ~mask);
        (a.*set)(true);
        EXPECT_EQ(a.Flags, 0x3F);
        EXPECT_TRUE((a.*get)());
        (a.*set)(false);
        EXPECT_EQ(a.Flags, 0x3F & ~mask);
        EXPECT_FALSE((a.*get)());
        EXPECT_EQ(a.GetFlag(mask), false);
    }
    in.SetFlag(Input::BitFire | Input::BitHealKit, true);
    EXPECT_EQ(in.Flags, 35);
    // A combined mask matches if any of its bits is set: heal kit is on here, holding is not.
    EXPECT_TRUE(in.GetFlag(Input::BitHealKit | Input::BitIsHolding));
}

TEST(Input, RoundTripsArbitraryRecords) {
    std::mt19937 rng(2024);
    // Drawn as int because the standard distribution does not support byte-sized types. The full
    // ranges include directions above 180 and undefined flag bits, which must survive without
    // clamping.
    std::uniform_int_distribution<int> byte(0, 255), word(0, 65535);
    for (int i = 0; i < 1000; ++i) {
        const Input in = Make(static_cast<std::uint8_t>(byte(rng)), static_cast<std::uint8_t>(byte(rng)),
                              static_cast<std::uint8_t>(byte(rng)), static_cast<std::int16_t>(word(rng)),
                              static_cast<std::uint16_t>(word(rng)));
        ASSERT_EQ(Input::FromBytes(Input::ToBytes(in)), in);
    }
}

TEST(Input, HashFoldsFieldsInNameOrder) {
    // Seed 131, then EncodedFireAngle (16-bit: u | u << 16), EncodedFireMagnitude (likewise),
    // EncodedMovementDirection, FireState, Flags.
    auto expect = [](const Input& in) {
        std::uint32_t h = 131;
        // The cast through uint16_t stops sign extension: -2 becomes 0x0000FFFE, and the fold then
        // gives 0xFFFEFFFE. Unsigned arithmetic keeps the overflow in the steps below well
        // defined.
        const std::uint32_t a = static_cast<std::uint16_t>(in.EncodedFireAngle);
        const std::uint32_t m = in.EncodedFireMagnitude;
        h = h * 31 + (a | (a << 16));
        h = h * 31 + (m | (m << 16));
        h = h * 31 + in.EncodedMovementDirection;
        h = h * 31 + static_cast<std::uint8_t>(in.FireState);
        h = h * 31 + in.Flags;
        return static_cast<std::int32_t>(h);
    };
    // 131 * 31^5 = 3 750 418 781 wraps to -544 548 515.
    EXPECT_EQ(Input{}.GetHashCode(), -544548515);
    const Input in = Make(46, 1, 4, -2, 32768);
    EXPECT_EQ(in.GetHashCode(), expect(in));
    EXPECT_EQ(in.GetHashCode(), -2111973498);  // worked by hand from the example record
    Input other = in;
    other.Reserved = 9;  // not a field
    EXPECT_EQ(other.GetHashCode(), in.GetHashCode());
}

}  // namespace
