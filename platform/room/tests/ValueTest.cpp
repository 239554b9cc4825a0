// Values, their MessagePack form and the frame reader.
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/room/Value.h"
#include "platform/room/Wire.h"

namespace room {
namespace {

// A read gives nothing unless the stored value fits the asked type: 300 is above 255, -1 has no
// unsigned form, and UINT64_MAX is above the largest int64. Kinds do not convert into each other
// either, so "7" is no number and 1 is no bool.
TEST(RoomValue, TypedReadsRefuseWrongTypesAndRanges) {
    EXPECT_EQ(Value(300).As<std::int32_t>(), 300);
    EXPECT_FALSE(Value(300).As<std::uint8_t>());
    EXPECT_FALSE(Value(-1).As<std::uint32_t>());
    EXPECT_FALSE(Value(std::int64_t{1} << 40).As<std::int32_t>());
    EXPECT_EQ(Value(std::uint64_t{UINT64_MAX}).As<std::uint64_t>(), UINT64_MAX);
    EXPECT_FALSE(Value(std::uint64_t{UINT64_MAX}).As<std::int64_t>());
    EXPECT_FALSE(Value("7").As<std::int32_t>());
    EXPECT_FALSE(Value(1).As<bool>());
    // 1.5 would fit a float exactly, yet a double is refused by its type. The next line goes the
    // other way, which loses nothing.
    EXPECT_FALSE(Value(1.5).As<float>());
    EXPECT_EQ(Value(1.5f).As<double>(), 1.5);
    EXPECT_TRUE(Value().IsNil());
}

TEST(RoomValue, RoundTripsEveryKindInShortestForm) {
    const Value v(ValueMap{{"PositionX", 1.25f}, {"PingType", 2}, {"Team", std::int16_t{-3}}, {"PlayerUID", std::int64_t{-5000000000}},
                           {"Big", std::uint64_t{UINT64_MAX}}, {"d", 0.1}, {"s", std::string(40, 'x')}, {"b", Bytes{1, 2, 3}},
                           {"a", ValueArray{nullptr, true, false, ValueArray{}}}, {"m", ValueMap{}}});
    Bytes bytes;
    Encode(v, bytes);
    const auto back = Decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, v);
    // Encoding the decoded value again must give the same bytes, so this fails if decoding
    // reorders map entries or the encoder picks another width the second time.
    Bytes again;
    Encode(*back, again);
    EXPECT_EQ(again, bytes);
    // Shortest forms: fixint, negative fixint, int16, uint32.
    const std::pair<Value, Bytes> cases[] = {{Value(5), {0x05}}, {Value(-3), {0xFD}}, {Value(-200), {0xD1, 0xFF, 0x38}},
                                              {Value(70000), {0xCE, 0x00, 0x01, 0x11, 0x70}}, {Value("ab"), {0xA2, 'a', 'b'}}};
    // -200 is below the int8 range, so it takes two bytes: 65536 - 200 = 65336 = 0xFF38, high byte
    // first. 70000 is above 65535 and becomes 0x00011170.
    for (const auto& [value, wire] : cases) {
        Bytes b;
        Encode(value, b);
        EXPECT_EQ(b, wire);
    }
}

TEST(RoomValue, DecodingIsStrictAndBounded) {
    std::string error;
    const std::pair<Bytes, const char*> bad[] = {
        {{}, "cut short"},
        {{0x92, 0x01}, "beyond the data"},
        {{0x92, 0x01, 0xCD, 0x01}, "cut short"},
        {{0x01, 0x02}, "after the value"},
        {{0xDD, 0xFF, 0xFF, 0xFF, 0xFF}, "beyond the data"},
        {{0x81, 0x01, 0x02}, "not a string"},
        {{0x82, 0xA1, 'k', 0x01, 0xA1, 'k', 0x02}, "repeated"},
        {{0xC7, 0x01, 0x01, 0x00}, "unsupported"},
        {{0xC1}, "unsupported"},
        {{0xDB, 0x00, 0x00, 0x01, 0x00}, "longer than the data"},
    };
    // An element count is checked against the bytes left: 0x92 announces two elements, so with one
    // byte after it the array is refused at once. With three bytes after it the count passes, and
    // the error comes from the uint16 that lacks its second byte. The 0xDD row announces
    // 4294967295 elements with no data behind them.
    for (const auto& [bytes, why] : bad) {
        EXPECT_FALSE(Decode(bytes, &error)) << why;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
    // Seventeen arrays, each holding the next, are one level too many. Sixteen around the same nil
    // still decode.
    Bytes deep(17, 0x91);
    deep.push_back(0xC0);
    EXPECT_FALSE(Decode(deep, &error));
    EXPECT_NE(error.find("nesting"), std::string::npos);
    Bytes ok(16, 0x91);
    ok.push_back(0xC0);
    EXPECT_TRUE(Decode(ok));
}

TEST(RoomFrames, ReaderGivesTheSameMessagesHoweverChunked) {
    Bytes stream;
    const Message messages[] = {{Op::Join, {"match-7"}}, {Op::RaiseEvent, {4, 1, std::int64_t{12345}}}, {Op::Ping, {3}}};
    for (const Message& m : messages) EncodeFrame(m, stream);
    // Pieces of 1 and 3 bytes split even the 4-byte length in front of a frame, while the last
    // size delivers all three frames in one Feed.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, stream.size()}) {
        FrameReader reader;
        std::vector<Message> got;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            // subspan must not reach past the end, so the last piece is cut to what is left.
            reader.Feed(std::span(stream).subspan(at, std::min(chunk, stream.size() - at)));
            Message m;
            while (reader.Next(m)) got.push_back(m);
        }
        ASSERT_EQ(got.size(), 3u) << chunk;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(got[i].op, messages[i].op);
            // Wrapping the field lists in Value compares them by content, nested values included.
            EXPECT_EQ(Value(got[i].fields), Value(messages[i].fields));
        }
    }
}

TEST(RoomFrames, BadFramesFailTheReader) {
    auto frame = [](Bytes body) {
        // Sized up front: g++ 12 warns falsely (array bounds) on an insert after a 4-byte list.
        Bytes out(4 + body.size(), 0);
        // The length is little-endian and only its low byte is filled in, so bodies must stay
        // under 256 bytes.
        out[0] = static_cast<std::uint8_t>(body.size());
        std::copy(body.begin(), body.end(), out.begin() + 4);
        return out;
    };
    const std::pair<Bytes, const char*> bad[] = {
        {{0, 0, 0, 0}, "length 0"},
        {{0x01, 0x00, 0x04, 0x00}, "above"},
        {frame({0xC1}), "undecodable"},
        {frame({0x05}), "no array"},
        {frame({0x91, 0x63}), "unknown op"},
        {frame({0x92, 0x04, 0x05}), "wrong type"},
        {frame({0x91, 0x04}), "fields"},
    };
    // The second row's length reads 0x00040001 = 262145 and is refused from the header alone, with
    // no body sent. The rows built with frame have a correct length, so their error comes from the
    // content.
    for (const auto& [bytes, why] : bad) {
        // Each row gets a new reader, so a failure cannot carry over into the next row.
        FrameReader reader;
        reader.Feed(bytes);
        Message m;
        EXPECT_FALSE(reader.Next(m));
        // Next also returns false when a frame is merely incomplete. Failed is what tells the two
        // apart.
        EXPECT_TRUE(reader.Failed()) << why;
        EXPECT_NE(reader.Error().find(why), std::string::npos) << reader.Error();
    }
}

}  // namespace
}  // namespace room
