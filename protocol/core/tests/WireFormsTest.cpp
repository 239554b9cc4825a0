// The exact forms of the wire-type words, and reading them back.
#include <gtest/gtest.h>

#include <msgpack.hpp>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/core/Codec.h"
#include "protocol/core/tests/Hex.h"
#include "protocol/core/tests/TestTypes.h"

namespace {

using namespace rk::proto;

// Rows are compared as hex text, so a failure shows both byte runs. Besides integers, the table
// fixes the forms of bools, floats, enumerations, strings and byte blobs.
TEST(WireForms, IntegersTakeTheShortestFormWithUnsignedFormsForNonNegativeValues) {
    struct Row {
        std::string hex;
        std::string expected;
    };
    // A non-negative value takes an unsigned form even when its type is signed: int16 32767
    // becomes CD 7F FF, not D1 7F FF. One byte holds -32 to 127, so 128 needs CC 80 and -33 needs
    // D0 DF. Floats are not shortened: 0.0f still takes five bytes. An absent String or Bytes is
    // nil (C0), while a present empty String is A0. The substr calls keep only the header: five
    // characters are two bytes, eight are three.
    const Row rows[] = {
        {ToHex(Encode(std::int32_t{-1})), "FF"},
        {ToHex(Encode(std::int32_t{-32})), "E0"},
        {ToHex(Encode(std::int32_t{127})), "7F"},
        {ToHex(Encode(std::int32_t{128})), "CC 80"},
        {ToHex(Encode(std::int32_t{256})), "CD 01 00"},
        {ToHex(Encode(std::int32_t{65536})), "CE 00 01 00 00"},
        {ToHex(Encode(std::int32_t{-33})), "D0 DF"},
        {ToHex(Encode(std::int32_t{-129})), "D1 FF 7F"},
        {ToHex(Encode(std::int32_t{INT32_MIN})), "D2 80 00 00 00"},
        {ToHex(Encode(std::int64_t{1} << 32)), "CF 00 00 00 01 00 00 00 00"},
        {ToHex(Encode(std::int64_t{INT64_MIN})), "D3 80 00 00 00 00 00 00 00"},
        {ToHex(Encode(std::int16_t{32767})), "CD 7F FF"},
        {ToHex(Encode(std::uint8_t{200})), "CC C8"},
        {ToHex(Encode(std::uint8_t{5})), "05"},
        {ToHex(Encode(true)), "C3"},
        {ToHex(Encode(false)), "C2"},
        {ToHex(Encode(1.0f)), "CA 3F 80 00 00"},
        {ToHex(Encode(0.0f)), "CA 00 00 00 00"},
        {ToHex(Encode(-2.5)), "CB C0 04 00 00 00 00 00 00"},
        {ToHex(Encode(RewardType::Skin)), "06"},
        {ToHex(Encode(static_cast<MsgErrorCode>(1100))), "CD 04 4C"},
        {ToHex(Encode(String{})), "C0"},
        {ToHex(Encode(String{""})), "A0"},
        {ToHex(Encode(String{"ab"})), "A2 61 62"},
        {ToHex(Encode(String{std::string(32, 'x')})).substr(0, 5), "D9 20"},
        {ToHex(Encode(Bytes{})), "C0"},
        {ToHex(Encode(Bytes{std::vector<std::uint8_t>{1, 2}})), "C4 02 01 02"},
        {ToHex(Encode(Bytes{std::vector<std::uint8_t>(256)})).substr(0, 8), "C5 01 00"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.hex, r.expected);
}

// The writer picks the same form as msgpack-cxx's packer at every edge between two forms:
// integers, string and byte lengths, array and map counts.
TEST(WireForms, TheWriterChoosesThePackersFormAtEveryEdge) {
    // Runs one packing callback against a fresh buffer and returns a copy of its bytes, because
    // the buffer ends with the call.
    auto packed = [](auto&& pack) {
        msgpack::sbuffer buffer;
        msgpack::packer<msgpack::sbuffer> packer(buffer);
        pack(packer);
        return std::vector<std::uint8_t>(reinterpret_cast<const std::uint8_t*>(buffer.data()),
                                         reinterpret_cast<const std::uint8_t*>(buffer.data()) + buffer.size());
    };
    // Neighbours sit on both sides of a change of form, such as 127 and 128 or -32 and -33.
    // INT32_MIN - 1LL is computed in 64 bits, since the subtraction would overflow in int.
    const std::int64_t edges[] = {0,           1,          31,          32,          127,         128,
                                  255,         256,        65535,       65536,       (1LL << 32) - 1,
                                  1LL << 32,   INT64_MAX,  -1,          -32,         -33,
                                  -128,        -129,       -32768,      -32769,      INT32_MIN,
                                  INT32_MIN - 1LL, INT64_MIN};
    for (const std::int64_t v : edges) {
        EXPECT_EQ(ToHex(Encode(v)), ToHex(packed([&](auto& p) { p.pack_int64(v); }))) << v;
        // A negative value cast to uint64 would become a huge number and test something else, so
        // only the others go through the unsigned path too.
        if (v >= 0) {
            const auto u = static_cast<std::uint64_t>(v);
            EXPECT_EQ(ToHex(Encode(u)), ToHex(packed([&](auto& p) { p.pack_uint64(u); }))) << v;
        }
    }
    // This lies above INT64_MAX, so the signed table cannot hold it.
    EXPECT_EQ(ToHex(Encode(UINT64_MAX)), ToHex(packed([&](auto& p) { p.pack_uint64(UINT64_MAX); })));
    // Arrays and maps leave their one-byte header at 16 and strings at 32; strings and blobs go
    // from an 8-bit to a 16-bit length at 256, and everything goes to 32 bits at 65536. With n = 0
    // the values are present but empty, so the expected bytes are an empty string, blob, array or
    // map and not nil.
    for (const std::size_t n : {0u, 1u, 15u, 16u, 31u, 32u, 255u, 256u, 65535u, 65536u}) {
        const std::string text(n, 'q');
        EXPECT_EQ(ToHex(Encode(String{text})), ToHex(packed([&](auto& p) {
                      // pack_str writes only the header; the text has to follow through
                      // pack_str_body.
                      p.pack_str(static_cast<std::uint32_t>(n));
                      p.pack_str_body(text.data(), static_cast<std::uint32_t>(n));
                  }))) << n;
        const std::vector<std::uint8_t> bytes(n, 7);
        EXPECT_EQ(ToHex(Encode(Bytes{bytes})), ToHex(packed([&](auto& p) {
                      p.pack_bin(static_cast<std::uint32_t>(n));
                      p.pack_bin_body(reinterpret_cast<const char*>(bytes.data()), static_cast<std::uint32_t>(n));
                  }))) << n;
        // Builds n elements that are each 1, matching the n calls of pack_int32(1).
        const List<std::int32_t> list(std::in_place, n, 1);
        EXPECT_EQ(ToHex(Encode(list)), ToHex(packed([&](auto& p) {
                      p.pack_array(static_cast<std::uint32_t>(n));
                      for (std::size_t i = 0; i < n; ++i) p.pack_int32(1);
                  }))) << n;
        Map<std::int32_t, bool> map(std::in_place);
        // Keys are distinct and appended in ascending order, the same order in which the packer
        // loop below writes them.
        for (std::size_t i = 0; i < n; ++i) map->AppendNew(static_cast<std::int32_t>(i)) = true;
        EXPECT_EQ(ToHex(Encode(map)), ToHex(packed([&](auto& p) {
                      p.pack_map(static_cast<std::uint32_t>(n));
                      for (std::size_t i = 0; i < n; ++i) {
                          p.pack_int32(static_cast<std::int32_t>(i));
                          p.pack_true();
                      }
                  }))) << n;
    }
}

// Encoding after bytes already in the vector appends to them; a large body grows the vector
// as often as it needs.
TEST(WireForms, EncodeIntoAppendsAndGrows) {
    std::vector<std::uint8_t> out = {0xAB};
    EncodeInto(String{std::string(1000, 'z')}, out);
    EncodeInto(std::int32_t{-1}, out);
    // One byte already there, a three-byte string header, 1000 characters and one byte for -1 make
    // 1005. The assertion stops the test before the indexing below could run past a shorter
    // vector.
    ASSERT_EQ(out.size(), 1u + 3u + 1000u + 1u);
    EXPECT_EQ(out[0], 0xAB);
    // 1000 is 0x03E8, too long for an 8-bit length, so the header is DA with two length bytes.
    EXPECT_EQ(ToHex(std::vector<std::uint8_t>(out.begin() + 1, out.begin() + 4)), "DA 03 E8");
    EXPECT_EQ(out[4], 'z');
    EXPECT_EQ(out.back(), 0xFF);
}

TEST(WireForms, IntegersReadFromAnyFormThatFits) {
    struct Row {
        const char* hex;
        bool ok;
        std::int64_t value;
    };
    // Read as int32.
    const Row rows[] = {
        {"05", true, 5},           {"FF", true, -1},          {"CC 80", true, 128},
        {"D0 05", true, 5},        {"D3 00 00 00 00 00 00 00 07", true, 7},
        {"CF 00 00 00 00 7F FF FF FF", true, INT32_MAX},      {"CE 80 00 00 00", false, 0},
        {"D3 FF FF FF FF 7F FF FF FF", false, 0},             {"A1 31", false, 0},
        {"C0", false, 0},          {"CA 3F 80 00 00", false, 0}, {"CD 01", false, 0},
    };
    // Accepted rows include forms longer than needed, such as 7 in nine bytes. CE 80 00 00 00 is
    // 2147483648, one above INT32_MAX, and the refused D3 row is -2147483649, one below INT32_MIN.
    // The other refusals are a string, nil, a float and a body cut short.
    for (const auto& r : rows) {
        std::int32_t v = 0;
        CodecError error;
        EXPECT_EQ(DecodeInto(FromHex(r.hex), v, error), r.ok) << r.hex;
        // The value is compared only after a successful read; what a refused read leaves in v is
        // not fixed here.
        if (r.ok) {
            EXPECT_EQ(v, r.value) << r.hex;
        }
    }
    std::uint8_t b = 0;
    CodecError error;
    // 256 is one more than a uint8 holds; FF below is -1, which no unsigned type holds.
    EXPECT_FALSE(DecodeInto(FromHex("CD 01 00"), b, error));
    EXPECT_EQ(error.what, "integer 256 does not fit uint8");
    EXPECT_FALSE(DecodeInto(FromHex("FF"), b, error));
    float f = 0;
    // A float member also reads a float64 and an integer. 1.5 and -2 are exact in float32, so
    // plain equality is enough.
    EXPECT_TRUE(DecodeInto(FromHex("CB 3F F8 00 00 00 00 00 00"), f, error));
    EXPECT_EQ(f, 1.5f);
    EXPECT_TRUE(DecodeInto(FromHex("D0 FE"), f, error));
    EXPECT_EQ(f, -2.0f);
}

TEST(WireForms, TimestampsInTheirThreeForms) {
    struct Row {
        Timestamp value;
        const char* hex;
    };
    // Whole seconds from 0 to 2^32 - 1 take the 4-byte form; a fraction or a later second below
    // 2^34 takes the 8-byte form, and the rest, including everything before 1970, takes 12 bytes.
    // A tick is 100 ns, so 5'000'000 ticks are 500,000,000 ns, stored shifted left by two as 77 35
    // 94 00 above the 34 bits of seconds. One tick after 23:59:59 on the last day of 1969 is 100
    // ns (64) with seconds of -1.
    const Row rows[] = {
        {Timestamp::Utc(2024, 1, 1), "D6 FF 65 92 00 80"},
        {Timestamp::Utc(2024, 1, 1, 0, 0, 0, 5'000'000), "D7 FF 77 35 94 00 65 92 00 80"},
        {Timestamp{}, "C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00"},
        {Timestamp::Utc(1970, 1, 1), "D6 FF 00 00 00 00"},
        {Timestamp::Utc(1969, 12, 31, 23, 59, 59, 1), "C7 0C FF 00 00 00 64 FF FF FF FF FF FF FF FF"},
        // 2^34 seconds after 1970: beyond the 8-byte form.
        {Timestamp::Utc(2514, 5, 30, 1, 53, 4), "C7 0C FF 00 00 00 00 00 00 00 04 00 00 00 00"},
        {Timestamp::Utc(2514, 5, 30, 1, 53, 3), "D7 FF 00 00 00 03 FF FF FF FF"},
        {Timestamp::Utc(2106, 2, 7, 6, 28, 15), "D6 FF FF FF FF FF"},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(ToHex(Encode(rows[i].value)), rows[i].hex) << i;
        Timestamp back;
        CodecError error;
        ASSERT_TRUE(DecodeInto(FromHex(rows[i].hex), back, error)) << error.what;
        EXPECT_EQ(back.ticks, rows[i].value.ticks) << i;
        EXPECT_EQ(back.kind, TimeKind::Utc);
    }
    // A local value is written as its UTC instant and comes back as that instant in UTC.
    const auto previous = SetLocalOffsetProvider([](std::int64_t) { return 9 * 3600 * Timestamp::TicksPerSecond; });
    // Nine o'clock at an offset of nine hours is midnight UTC, the instant of the first row.
    Timestamp local{Timestamp::TicksFromCivil(2024, 1, 1, 9, 0, 0), TimeKind::Local};
    EXPECT_EQ(ToHex(Encode(local)), "D6 FF 65 92 00 80");
    // Puts back the provider saved above, so the fixed offset does not reach later tests in the
    // same process.
    SetLocalOffsetProvider(previous);

    // In order: an extension type other than -1, a nanosecond field of 1,000,000,000 (one past the
    // largest), seconds far beyond the range of ticks, an 8-byte payload under the C7 header
    // instead of D7, and a body cut short.
    const char* bad[] = {"D6 01 00 00 00 00", "C7 0C FF 3B 9A CA 00 00 00 00 00 00 00 00 00",
                         "C7 0C FF 00 00 00 00 7F FF FF FF FF FF FF FF", "C7 08 FF 00 00 00 00 00 00 00 00", "D6 FF 00"};
    for (const char* hex : bad) {
        Timestamp t;
        CodecError error;
        EXPECT_FALSE(DecodeInto(FromHex(hex), t, error)) << hex;
    }
}

TEST(WireForms, UnknownEnumerationValuesRoundTrip) {
    TestCh::AllWords w;
    // The enumerations have a fixed int32 base, so casting a number that names no member is well
    // defined. 4242 lies above the last RewardType and -5 below the first CurrencyType; one
    // travels as a member, the other as a map key.
    w.reward = static_cast<RewardType>(4242);
    w.counts->Insert(static_cast<CurrencyType>(-5), 3);
    const auto bytes = Encode(w);
    auto back = Decode<TestCh::AllWords>(bytes);
    ASSERT_TRUE(back.ok()) << back.error().ToString();
    EXPECT_EQ(static_cast<int>(back.value()->reward), 4242);
    EXPECT_EQ(static_cast<int>(back.value()->counts->begin()->first), -5);
    // Comparing the whole body again also covers the members left at their defaults.
    EXPECT_EQ(Encode(*back.value()), bytes);
}

}  // namespace
