// The primitive encodings of table files: reading, writing, and every fault of bad data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tables/TableReader.h"
#include "tables/TableWriter.h"
#include "tables/Utf8.h"

namespace primitives_test {
namespace {

using rk::tables::DateTime;
using rk::tables::DateTimeKind;
using rk::tables::TableFault;
using rk::tables::TableLoadError;
using rk::tables::TableReader;
using rk::tables::TableWriter;
using Bytes = std::vector<std::uint8_t>;

// The bytes carry no column names or types, so the reads must follow the writes in exactly the
// same order and types. A mismatch would shift every later value.
TEST(PrimitivesTest, WriterAndReaderAgree) {
    TableWriter w;
    w.WriteInt32(-2);
    w.WriteBoolean(true);
    w.WriteSingle(1.5f);
    w.WriteString("");
    w.WriteString("h\xC3\xA9llo");
    // The two halves of a Real are stored separately. Here they agree, since 98304 is 1.5 times
    // 65536.
    w.WriteReal(Real(1.5f, 98304));
    w.WriteInt64(-7);
    // A length of 300 does not fit in one prefix byte. It is 2 x 128 + 44, written as 0xAC 0x02
    // with the low seven bits first.
    w.WriteString(std::string(300, 'x'));
    w.WriteDateTime(DateTime(2024, 2, 29, 12, 30, 5, DateTimeKind::Utc));
    const Bytes bytes = w.Take();

    TableReader r(bytes, "T");
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadSingle(), 1.5f);
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadString(), "h\xC3\xA9llo");
    EXPECT_EQ(r.ReadReal(), Real(1.5f, 98304));
    EXPECT_EQ(r.ReadInt64(), -7);
    EXPECT_EQ(r.ReadString(), std::string(300, 'x'));
    const DateTime d = r.ReadDateTime();
    EXPECT_EQ(d.ToString(), "2024-02-29 12:30:05");
    EXPECT_EQ(d.Kind(), DateTimeKind::Utc);
    // Nothing may be left over: a read that took too few bytes could otherwise go unnoticed at the
    // end.
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(PrimitivesTest, ExactEncodings) {
    TableWriter w;
    // The digits differ so the byte order shows: the lowest byte, 4, comes first.
    w.WriteInt32(0x01020304);
    w.WriteString(std::string(128, 'a'));  // length 128 is 0x80 0x01
    Bytes b = w.Take();
    // Four bytes of the Int32 and two of the length prefix. 128 has no bits among its low seven,
    // so the first byte is just the continuation bit 0x80, and the second holds 1.
    EXPECT_EQ((Bytes{b.begin(), b.begin() + 6}), (Bytes{4, 3, 2, 1, 0x80, 0x01}));
    EXPECT_EQ(b.size(), 6u + 128u);

    // Any non-zero byte is true; a Real's two halves are independent.
    const Bytes data{2, 0, 0xFF, 0, 0, 0xC0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0};
    TableReader r(data, "T");
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_FALSE(r.ReadBoolean());
    EXPECT_TRUE(r.ReadBoolean());
    // The bytes 0, 0, 0xC0, 0x3F are the Single 1.5, and the eight zero bytes after them are the
    // Int64 half. Reading must not derive either half from the other.
    const Real real = r.ReadReal();
    EXPECT_EQ(real.Float, 1.5f);
    EXPECT_EQ(RealExtension::ToFP(real), 0);
}

TEST(PrimitivesTest, EmptyStringLeavesTheNextColumnAtTheFollowingByte) {
    // A zero length is a single byte with no content after it, so the Int32 7 starts at byte 1.
    const Bytes data{0, 7, 0, 0, 0};
    TableReader r(data, "T");
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadInt32(), 7);
}

// A sequence that starts well but is cut short becomes one replacement. A byte that can neither
// start nor continue a sequence becomes one on its own: 0xA0 may not follow 0xED, so the three
// bytes of a surrogate give three.
TEST(PrimitivesTest, MalformedUtf8BecomesReplacementCharacters) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::string R = "\xEF\xBF\xBD";
    for (const Case& c : {
             Case{"plain", "plain"},
             Case{"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
             Case{"\xFF", R},
             Case{"a\xE2\x82" "A", "a" + R + "A"},        // truncated sequence: one replacement
             Case{"\xC0\x80", R + R},                     // overlong lead bytes are never valid
             Case{"\xED\xA0\x80", R + R + R},             // a surrogate
             Case{"\xF4\x90\x80\x80", R + R + R + R},     // past U+10FFFF
             Case{"\xF0\x9F\x98", R},                     // truncated at the end
             Case{"\x80\x80", R + R},                     // stray continuation bytes
         }) {
        EXPECT_EQ(rk::tables::SanitizeUtf8(c.in), c.out) << c.in;
        // Text counts as valid exactly when sanitizing leaves it unchanged.
        EXPECT_EQ(rk::tables::IsValidUtf8(c.in), c.in == c.out) << c.in;
        TableWriter w;
        w.WriteString(c.in);
        TableReader r(w.Bytes(), "T");
        EXPECT_EQ(r.ReadString(), c.out);
    }
}

// One piece of bad data, the read to apply to it, and the expected fault. The offset counts from
// the start of this data, not of the whole buffer.
struct FaultCase {
    const char* what;
    Bytes data;
    int reads;  // 0 Int32, 1 String, 2 Int32[] count (4-byte items), 3 DateTime, 4 Real
    TableFault fault;
    std::size_t offset;
};

TEST(PrimitivesTest, BadDataNamesTableOffsetAndFault) {
    // The offset names the item that failed. A Real cut in its second half reports byte 4, where
    // the Int64 starts, while a cut string reports its length prefix. In a five-byte length the
    // last byte supplies bits 28 to 31: 0x0F fills them and gives -1, but 0x10 would set bit 32
    // and is a format fault.
    const std::vector<FaultCase> cases = {
        {"Int32 cut short", {1, 2, 3}, 0, TableFault::EndOfData, 0},
        {"Real cut inside its Int64", {0, 0, 0, 0, 1, 2}, 4, TableFault::EndOfData, 4},
        {"string cut short", {5, 'a', 'b'}, 1, TableFault::EndOfData, 0},
        {"data ends inside the length", {0x80}, 1, TableFault::EndOfData, 1},
        {"length prefix of six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, 1, TableFault::Format, 0},
        {"length wider than 32 bits", {0x80, 0x80, 0x80, 0x80, 0x10}, 1, TableFault::Format, 0},
        {"negative string length", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, 1, TableFault::InvalidStringLength, 0},
        {"negative array count", {0xFF, 0xFF, 0xFF, 0xFF}, 2, TableFault::Overflow, 0},
        {"array count past the data", {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}, 2, TableFault::EndOfData, 0},
        {"ticks past 9999-12-31", {0, 0, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF, 0x3F}, 3, TableFault::InvalidDate, 0},
        {"utc ticks past the range", {0, 0, 0, 0, 0, 0, 0, 0x7F}, 3, TableFault::InvalidDate, 0},
    };
    for (const auto& c : cases) {
        Bytes data(4, 0);  // an Int32 first, so the offsets are not all 0
        data.insert(data.end(), c.data.begin(), c.data.end());
        TableReader r(data, "Skill");
        r.ReadInt32();
        try {
            switch (c.reads) {
                case 0: r.ReadInt32(); break;
                case 1: r.ReadString(); break;
                // The count is checked against the remaining bytes for items of 4 bytes, so a huge
                // count fails here and not while the items are being read.
                case 2: r.ReadArrayCount(4); break;
                case 3: r.ReadDateTime(); break;
                case 4: r.ReadReal(); break;
            }
            // Reached only when the read did not throw.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const TableLoadError& e) {
            EXPECT_EQ(e.Table(), "Skill") << c.what;
            EXPECT_EQ(e.Fault(), c.fault) << c.what << ": " << e.what();
            // Offsets count from the start of the buffer, so the four leading bytes are added.
            EXPECT_EQ(e.Offset(), 4 + c.offset) << c.what << ": " << e.what();
            const std::string text = e.what();
            EXPECT_NE(text.find("Skill"), std::string::npos) << text;
            EXPECT_NE(text.find("byte " + std::to_string(4 + c.offset)), std::string::npos) << text;
        }
    }
}

TEST(PrimitivesTest, ArrayCountsWithinTheDataAreAccepted) {
    const Bytes data{3, 0, 0, 0, 1, 2, 3};
    TableReader r(data, "T");
    // Three items of one byte fill the remaining three bytes exactly, and an exact fit is
    // accepted.
    EXPECT_EQ(r.ReadArrayCount(1), 3u);
    // The first reader has already moved past the count, so the second check needs a new one.
    TableReader r2(data, "T");
    EXPECT_THROW(r2.ReadArrayCount(4), TableLoadError);  // 3 items of 4 bytes do not fit in 3
}

}  // namespace

}  // namespace primitives_test
