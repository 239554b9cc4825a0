// The InputMessage wire form: a full message round trip and every way a decoder refuses bytes.
#include <gtest/gtest.h>

#include "platform/lockstep/InputMessageCodec.h"

namespace lockstep {
namespace {

// Picks values that make slips visible: the checksum has eight different bytes, so a swapped byte
// order or a cut to 32 bits shows, SenderShift is negative, and PlayerData is set but has zero
// length.
InputMessage Full() {
    InputMessage m;
    m.Tick = 41;
    m.Player = 3;
    m.Data.Input = Bytes{1, 2, 3};
    m.Data.Command = Bytes{9, 9};
    m.Data.PlayerData = Bytes{};
    m.AckTick = 38;
    m.HasPrevious = true;
    m.Previous.Input = Bytes{4, 5, 6};
    m.SenderWall = 44;
    m.SenderShift = -3;
    m.EchoPlayer = 1;
    m.EchoWall = 40;
    m.EchoHold = 2;
    m.ChecksumTick = 30;
    m.Checksum = 0xFEDCBA9876543210ull;
    m.PartsTick = 30;
    m.Parts = {1, 2, 3};
    return m;
}

// Compares field by field so that a failure names the field. A field added to InputMessage needs a
// line here and a value in Full() to be checked by name.
void ExpectSame(const InputMessage& a, const InputMessage& b) {
    EXPECT_EQ(a.Tick, b.Tick);
    EXPECT_EQ(a.Player, b.Player);
    EXPECT_EQ(a.Data, b.Data);
    EXPECT_EQ(a.AckTick, b.AckTick);
    EXPECT_EQ(a.HasPrevious, b.HasPrevious);
    EXPECT_EQ(a.Previous, b.Previous);
    EXPECT_EQ(a.SenderWall, b.SenderWall);
    EXPECT_EQ(a.SenderShift, b.SenderShift);
    EXPECT_EQ(a.EchoPlayer, b.EchoPlayer);
    EXPECT_EQ(a.EchoWall, b.EchoWall);
    EXPECT_EQ(a.EchoHold, b.EchoHold);
    EXPECT_EQ(a.ChecksumTick, b.ChecksumTick);
    EXPECT_EQ(a.Checksum, b.Checksum);
    EXPECT_EQ(a.PartsTick, b.PartsTick);
    EXPECT_EQ(a.Parts, b.Parts);
}

TEST(InputMessageCodec, RoundTripsIntoAKeptMessage) {
    Bytes bytes;
    ASSERT_TRUE(EncodeInputMessage(Full(), 3, bytes));
    InputMessage kept = Full();
    kept.Data.Command.reset();
    kept.Parts = {7};
    // Into a message holding other parts: every field is replaced, absent parts cleared.
    InputMessage bare;
    bare.Tick = 5;
    Bytes bareBytes;
    ASSERT_TRUE(EncodeInputMessage(bare, 3, bareBytes));
    ASSERT_TRUE(DecodeInputMessage(bareBytes, 3, kept));
    ExpectSame(kept, bare);
    // kept equals the bare message by now, so this second decode shows that the cleared parts come
    // back.
    ASSERT_TRUE(DecodeInputMessage(bytes, 3, kept));
    ExpectSame(kept, Full());
    Bytes again;
    // Encoding the decoded message again must give the same bytes, which also catches differences
    // that the field comparison does not look at.
    ASSERT_TRUE(EncodeInputMessage(kept, 3, again));
    EXPECT_EQ(again, bytes);
}

TEST(InputMessageCodec, RefusesEveryMalformedForm) {
    Bytes good;
    ASSERT_TRUE(EncodeInputMessage(Full(), 3, good));
    // One version byte, nine 4-byte fields, the 8-byte checksum and one more 4-byte field put the
    // flags at 1 + 36 + 8 + 4 = 49. If the fixed head of the message changes, this sum must
    // follow, or the rows below patch the wrong byte.
    const std::size_t flagsAt = 1 + 9 * 4 + 8 + 4;
    struct Row {
        const char* name;
        Bytes bytes;
        std::int32_t inputBytes;
        const char* why;
    };
    std::vector<Row> rows;
    rows.push_back({"empty", {}, 3, "cut short"});
    Bytes v = good;
    v[0] = 2;
    rows.push_back({"version", v, 3, "version"});
    rows.push_back({"input length differs", good, 4, ""});
    Bytes cut(good.begin(), good.end() - 1);
    rows.push_back({"cut", cut, 3, "cut short"});
    Bytes trailing = good;
    trailing.push_back(0);
    rows.push_back({"trailing", trailing, 3, "after the message"});
    Bytes flags = good;
    flags[flagsAt] |= 0x10;
    rows.push_back({"unknown flags", flags, 3, "flags"});
    InputMessage noPrev = Full();
    noPrev.HasPrevious = false;
    Bytes np;
    ASSERT_TRUE(EncodeInputMessage(noPrev, 3, np));
    // The second flags byte describes the previous input, so a bit set there contradicts
    // HasPrevious being false.
    np[flagsAt + 1] = 0x01;
    rows.push_back({"previous flags without previous", np, 3, "without a previous"});
    InputMessage big;
    // No input is set, so the command's length comes right after the two flags bytes; 0xFFFF there
    // claims 65535 bytes.
    big.Data.Command = Bytes(10);
    Bytes bc;
    ASSERT_TRUE(EncodeInputMessage(big, 3, bc));
    bc[flagsAt + 2] = 0xFF;
    bc[flagsAt + 3] = 0xFF;
    rows.push_back({"command above its bound", bc, 3, "command of"});
    Bytes parts;
    ASSERT_TRUE(EncodeInputMessage(InputMessage{}, 3, parts));
    // An empty message ends with its part count. A 1 in both bytes reads as 257 in either byte
    // order.
    parts[parts.size() - 2] = 0x01;
    parts[parts.size() - 1] = 0x01;
    rows.push_back({"too many parts", parts, 3, "part checksums"});
    // The error must contain the row's text, so a refusal for some other reason fails the row.
    for (const Row& row : rows) {
        InputMessage out;
        std::string error;
        EXPECT_FALSE(DecodeInputMessage(row.bytes, row.inputBytes, out, &error)) << row.name;
        EXPECT_NE(error.find(row.why), std::string::npos) << row.name << ": " << error;
    }
    // What no peer would accept is not sent either.
    Bytes out;
    InputMessage wrong = Full();
    wrong.Data.Input = Bytes{1};
    EXPECT_FALSE(EncodeInputMessage(wrong, 3, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace lockstep
