/*
 * Pins down the bit layout of BitStream and its behaviour at the edges of a buffer. Values are
 * written, turned into bytes with ToArray and read back, either from an owning Reader or from a
 * view over the caller's bytes. Exact bytes and bit counts are compared, because both ends of a
 * stream must agree on them without any type information in the data. Failing reads and writes are
 * expected to throw and leave the position where it was.
 */
#include <gtest/gtest.h>

#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/tests/AllocationCounter.h"

using lockstep::BitStream;
using lockstep::BitStreamError;

TEST(BitStream, LittleEndianBitOrderWithoutPadding) {
    BitStream w;
    w.WriteBool(true);
    // Lands at bits 1 to 3 as 0x0A, which with the bool gives 0x0B; the low four bits of -2, 1110,
    // then fill the upper half of the byte as 0xE0.
    w.WriteBits(0b101, 3);
    w.WriteInt32(-2);  // starts 4 bits into the first byte
    EXPECT_EQ(w.Position(), 36u);
    const auto bytes = w.ToArray();
    ASSERT_EQ(bytes.size(), 5u);
    // bit0=1, bits1..3=101, then 0xFFFFFFFE from bit 4.
    EXPECT_EQ(bytes[0], 0x0B | 0xE0);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[4], 0x0F);  // the top bits of the last byte stay 0
    BitStream r = BitStream::Reader(bytes);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadBits(3), 0b101u);
    EXPECT_EQ(r.ReadInt32(), -2);
    // The reader counts whole bytes: 5 * 8 - 36 = 4 bits of padding remain.
    EXPECT_EQ(r.BitsRemaining(), 4u);
}

TEST(BitStream, SymmetricSerializeRoundTrip) {
    struct Record {
        std::uint8_t a = 0;
        std::int16_t b = 0;
        std::int64_t c = 0;
        bool d = false;
        lockstep::FPVector2 v;
        lockstep::EntityRef e;
        lockstep::AssetRef asset;
        std::optional<std::string> name;
        std::optional<std::vector<std::int32_t>> stones;
        // One method serves both directions, as the stream decides whether a field is written or
        // read. The order of the calls is therefore the layout.
        void Serialize(BitStream& s) {
            s.Serialize(a);
            s.Serialize(b);
            s.Serialize(d);
            s.Serialize(c);
            s.Serialize(v);
            s.Serialize(e);
            s.Serialize(asset);
            s.SerializeNullableString(name);
            s.SerializeNullableInt32Array(stones);
        }
    };
    Record in{200, -3, INT64_MIN + 5, true, {lockstep::FP(2), lockstep::FP(-3)}, {7, 2}, lockstep::AssetRef(99), "héllo", std::vector<std::int32_t>{1, -1, 3}};
    BitStream w;
    in.Serialize(w);
    // The string counts 6 bytes, not 5 letters, because é takes two in UTF-8. The total is 345 +
    // 65 + 113 = 523 bits.
    EXPECT_EQ(w.Position(), 8u + 16 + 1 + 64 + 128 + 64 + 64 + (1 + 16 + 6 * 8) + (1 + 16 + 3 * 32));
    BitStream r = BitStream::Reader(w.ToArray());
    Record out;
    out.Serialize(r);
    EXPECT_EQ(out.a, in.a);
    EXPECT_EQ(out.b, in.b);
    EXPECT_EQ(out.c, in.c);
    EXPECT_EQ(out.d, in.d);
    EXPECT_EQ(out.v, in.v);
    EXPECT_EQ(out.e, in.e);
    EXPECT_EQ(out.asset, in.asset);
    EXPECT_EQ(out.name, in.name);
    EXPECT_EQ(out.stones, in.stones);
}

TEST(BitStream, NullAndEmptyForms) {
    struct Case {
        std::optional<std::string> s;
        std::optional<std::vector<std::int32_t>> a;
        std::size_t bits;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, 1 + 1},                    // null string: bit 1; null array: bit 0
        {std::string(), std::vector<std::int32_t>{}, 17 + 17},  // empty: present bit and count 0
    };
    for (const auto& c : cases) {
        BitStream w;
        auto s = c.s;
        auto a = c.a;
        w.SerializeNullableString(s);
        w.SerializeNullableInt32Array(a);
        EXPECT_EQ(w.Position(), c.bits);
        const auto bytes = w.ToArray();
        EXPECT_EQ(bytes[0] & 1, c.s ? 0 : 1);
        BitStream r = BitStream::Reader(bytes);
        // Starts with a value, so reading a null has to clear it.
        std::optional<std::string> s2 = "x";
        std::optional<std::vector<std::int32_t>> a2;
        r.SerializeNullableString(s2);
        r.SerializeNullableInt32Array(a2);
        EXPECT_EQ(s2, c.s);
        EXPECT_EQ(a2, c.a);
    }
}

TEST(BitStream, TruncatedInputFailsCleanly) {
    BitStream w;
    std::optional<std::string> name = "abcdef";
    w.WriteInt32(5);
    w.SerializeNullableString(name);
    const auto full = w.ToArray();
    // Tries every proper prefix. The whole is 32 + 17 + 48 = 97 bits in 13 bytes, so even the
    // longest cut, 12 bytes, leaves 64 bits where the string needs 65.
    for (std::size_t len = 0; len < full.size(); ++len) {
        const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(len));
        for (bool view : {false, true}) {
            BitStream r = view ? BitStream::ReaderView(cut) : BitStream::Reader(cut);
            try {
                // Cuts shorter than 4 bytes throw here already and go to the outer catch, which
                // checks that this was the reason.
                EXPECT_EQ(r.ReadInt32(), 5);
                const std::size_t before = r.Position();
                std::optional<std::string> got;
                EXPECT_THROW(r.SerializeNullableString(got), BitStreamError) << len;
                EXPECT_EQ(r.Position(), before);  // a failed read leaves the position
            } catch (const BitStreamError&) {
                EXPECT_LT(len, 4u);
            }
        }
    }
    BitStream r = BitStream::Reader(full);
    EXPECT_TRUE(r.CanRead(full.size() * 8));
    EXPECT_FALSE(r.CanRead(full.size() * 8 + 1));
    // A huge count in a short buffer is refused before anything is allocated.
    BitStream bad;
    bad.WriteBool(true);
    // Claims 65535 elements, about 256 KB, in a buffer of 3 bytes.
    bad.WriteUInt16(0xFFFF);
    BitStream rb = BitStream::Reader(bad.ToArray());
    std::optional<std::vector<std::int32_t>> arr;
    EXPECT_THROW(rb.SerializeNullableInt32Array(arr), BitStreamError);
}

TEST(BitStream, FixedCapacityWriterRefusesOverflow) {
    BitStream w = BitStream::Writer(2);
    w.WriteUInt16(0xABCD);
    EXPECT_EQ(w.BitsRemaining(), 0u);
    EXPECT_THROW(w.WriteBool(true), BitStreamError);
    EXPECT_EQ(w.ToArray(), (std::vector<std::uint8_t>{0xCD, 0xAB}));
    std::optional<std::string> s = "toolong";
    BitStream w2 = BitStream::Writer(3);
    // The 17 bits of flag and length would fit into 24, but not the 56 bits of text, so the whole
    // size has to be checked before the first bit is written.
    EXPECT_THROW(w2.SerializeNullableString(s), BitStreamError);
    EXPECT_EQ(w2.Position(), 0u);  // nothing partial written
}

TEST(BitStream, RewindingAWriterDropsTheTail) {
    BitStream w;
    w.WriteUInt32(0xFFFFFFFF);
    w.SetPosition(3);
    // Bit 3 was a one before the rewind. It and the rest of that byte must be cleared, leaving the
    // three kept ones: 0x07.
    w.WriteBool(false);
    EXPECT_EQ(w.ToArray(), (std::vector<std::uint8_t>{0x07}));
}

TEST(BitStream, FieldWidthsOfAPackedRecord) {
    // 8, 8, 8, 16 and 16 bits in order: a 7-byte record.
    BitStream w;
    w.WriteByte(46);
    w.WriteByte(1);
    w.WriteByte(4);
    w.WriteInt16(-2);
    w.WriteUInt16(32768);
    EXPECT_EQ(w.ToArray(), (std::vector<std::uint8_t>{0x2E, 0x01, 0x04, 0xFE, 0xFF, 0x00, 0x80}));
}

TEST(BitStream, ReaderViewBorrowsWithoutAllocating) {
    BitStream w;
    w.WriteUInt32(0xDEADBEEF);
    w.WriteBits(5, 3);
    const auto bytes = w.ToArray();
    // Counting starts after ToArray, which allocates its vector, and the count is read before the
    // throwing call below.
    const AllocationCount count;
    BitStream r = BitStream::ReaderView(bytes);
    EXPECT_EQ(r.ReadUInt32(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadBits(3), 5u);
    EXPECT_EQ(count.Allocations(), 0);
    EXPECT_THROW(r.ReadBits(8), BitStreamError);  // (the error's message is allocated)
}
