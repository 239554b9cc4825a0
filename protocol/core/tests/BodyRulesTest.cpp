// Writing and reading records and messages: positions, nil versus empty, short and long
// arrays, depth, repeated keys, and the failures.
#include <gtest/gtest.h>

#include <string>

#include "protocol/core/Codec.h"
#include "protocol/core/Registry.h"
#include "protocol/core/tests/Hex.h"
#include "protocol/core/tests/TestTypes.h"

namespace {

using namespace rk::proto;

std::vector<std::uint8_t> Nested(int arrays, std::vector<std::uint8_t> innermost) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(arrays), 0x91);
    out.insert(out.end(), innermost.begin(), innermost.end());
    return out;
}

TEST(BodyRules, DefaultsAndPositions) {
    struct Row {
        const char* name;
        std::string hex;
        const char* expected;
    };
    TestCh::GapRes gap;
    TestCh::SecretReq absent;
    absent.accessToken.reset();
    TestCh::Inner inner;
    const Row rows[] = {
        {"InvalidMsg", ToHex(Encode(InvalidMsg{})), "91 00"},
        {"empty request", ToHex(Encode(TestCh::EmptyReq{})), "91 CE 00 0F 42 6A"},
        {"absent string is nil, empty is A0", ToHex(Encode(absent)), "94 CE 00 0F 42 41 C0 A0 00"},
        {"record", ToHex(Encode(inner)), "92 00 A0"},
        {"absent record", ToHex(Encode(std::optional<TestCh::Inner>{})), "C0"},
    };
    for (const auto& r : rows) EXPECT_EQ(r.hex, r.expected) << r.name;
    // Positions 2-22 without members are nil; the array has 24 positions.
    std::string gapHex = "DC 00 18 CE 00 0F 46 2F 00";
    for (int i = 2; i <= 22; ++i) gapHex += " C0";
    EXPECT_EQ(ToHex(Encode(gap)), gapHex + " 80");

    // ParsingType is not on the wire.
    TestCh::EmptyReq parsed;
    parsed.ParsingType = ParsingType::Json;
    EXPECT_EQ(Encode(parsed), Encode(TestCh::EmptyReq{}));
}

TEST(BodyRules, ReadingCases) {
    TestCh::SecretReq fresh;
    struct Row {
        const char* name;
        std::vector<std::uint8_t> body;
        bool ok;
        std::function<void(const TestCh::SecretReq&)> check;
    };
    const Row rows[] = {
        {"full", FromHex("94 CE 00 0F 42 41 A1 74 A1 64 07"), true,
         [](const auto& m) {
             EXPECT_EQ(m.accessToken, "t");
             EXPECT_EQ(m.DID, "d");
             EXPECT_EQ(m.PelkPlayerID, 7);
         }},
        {"nil string is absent", FromHex("93 CE 00 0F 42 41 C0 C0"), true,
         [](const auto& m) {
             EXPECT_FALSE(m.accessToken.has_value());
             EXPECT_FALSE(m.DID.has_value());
         }},
        {"short array keeps defaults", FromHex("92 00 A1 74"), true,
         [](const auto& m) {
             EXPECT_EQ(m.accessToken, "t");
             EXPECT_EQ(m.DID, "");
             EXPECT_EQ(m.PelkPlayerID, 0);
         }},
        {"empty array", FromHex("90"), true, [](const auto& m) { EXPECT_EQ(m.DID, ""); }},
        {"another id at position 0 leaves the class id", FromHex("92 CE 00 0F 42 4B A1 74"), true,
         [](const auto& m) { EXPECT_EQ(m.msgType, MsgType::CtoG_LoginReq); }},
        {"extra positions skipped, nested included",
         FromHex("96 00 A1 74 A1 64 07 92 81 A1 6B 93 01 02 03 C7 02 05 AA BB 83 01 91 90 02 C0 A0 CB 00 00 00 00 00 00 00 00"),
         true, [](const auto& m) { EXPECT_EQ(m.PelkPlayerID, 7); }},
        {"string at position 0", FromHex("92 A1 78 A0"), false, nullptr},
        {"integer where a string is expected", FromHex("92 00 05"), false, nullptr},
        {"not an array", FromHex("A1 78"), false, nullptr},
        {"truncated string", FromHex("92 00 A5 74"), false, nullptr},
        {"array count beyond the bytes", FromHex("DD FF FF FF FF 00"), false, nullptr},
        {"trailing bytes", FromHex("91 00 00"), false, nullptr},
        {"reserved byte in a skipped position", FromHex("95 00 A0 A0 00 C1"), false, nullptr},
        {"empty input", {}, false, nullptr},
    };
    for (const auto& r : rows) {
        auto result = Decode<TestCh::SecretReq>(r.body);
        EXPECT_EQ(result.ok(), r.ok) << r.name << (result.ok() ? "" : ": " + result.error().ToString());
        if (result.ok() && r.check) {
            ASSERT_TRUE(result.value().has_value()) << r.name;
            r.check(*result.value());
        }
    }
    auto nil = Decode<TestCh::SecretReq>(FromHex("C0"));
    ASSERT_TRUE(nil.ok());
    EXPECT_FALSE(nil.value().has_value());
}

TEST(BodyRules, NilVersusEmptyForEveryKindOfMember) {
    // Positions 7, 8, 11, 12, 13 and 15 nil; 16 an empty list.
    const auto body = FromHex("DC 00 13 C2 00 00 00 00 CA 00 00 00 00 CB 00 00 00 00 00 00 00 00 C0 C0 C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00 00 "
                              "C0 C0 C0 93 00 00 00 C0 90 C0 80");
    auto r = Decode<TestCh::AllWords>(body);
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    const auto& w = *r.value();
    EXPECT_FALSE(w.text.has_value());
    EXPECT_FALSE(w.blob.has_value());
    EXPECT_FALSE(w.items.has_value());
    EXPECT_FALSE(w.ids.has_value());
    EXPECT_FALSE(w.byName.has_value());
    EXPECT_FALSE(w.inner.has_value());
    ASSERT_TRUE(w.names.has_value());
    EXPECT_TRUE(w.names->empty());
    EXPECT_EQ(Encode(w), body);

    // A fresh record holds present, empty values everywhere.
    TestCh::AllWords fresh;
    EXPECT_EQ(fresh.text, "");
    EXPECT_TRUE(fresh.items && fresh.items->empty());
    EXPECT_TRUE(fresh.inner && fresh.inner->label == "");
    EXPECT_EQ(fresh.when.ticks, 0);
}

TEST(BodyRules, CollectionsKeepWireOrderAndRejectRepeatedKeys) {
    // map<string, Inner> with "b" then "a"; set<int32> with a repeated element.
    TestCh::AllWords w;
    w.byName->Insert("b", TestCh::Inner{});
    w.byName->Insert("a", std::nullopt);
    w.ids->Insert(3);
    w.ids->Insert(1);
    w.items->push_back(std::nullopt);
    w.items->push_back(TestCh::Inner{});
    w.exchanged = {RewardType::Skin, 4, -1};
    const auto bytes = Encode(w);
    auto r = Decode<TestCh::AllWords>(bytes);
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    const auto& back = *r.value();
    ASSERT_EQ(back.byName->size(), 2u);
    EXPECT_EQ(back.byName->At(0).first, "b");
    EXPECT_EQ(back.byName->At(1).first, "a");
    EXPECT_FALSE(back.byName->At(1).second.has_value());
    EXPECT_FALSE((*back.items)[0].has_value());
    EXPECT_EQ(back.exchanged, w.exchanged);

    struct Row {
        const char* name;
        const char* hex;
        bool ok;
    };
    const Row maps[] = {
        {"distinct keys", "82 01 02 03 04", true},
        {"repeated key", "82 01 02 01 04", false},
        {"nil key", "81 C0 01", false},
        {"map count beyond the bytes", "DF 00 01 00 00 01 02", false},
    };
    for (const auto& m : maps) {
        Map<int32_t, int32_t> v;
        CodecError error;
        EXPECT_EQ(DecodeInto(FromHex(m.hex), v, error), m.ok) << m.name;
    }
    Set<int32_t> s;
    CodecError error;
    ASSERT_TRUE(DecodeInto(FromHex("93 05 05 06"), s, error));
    EXPECT_EQ(s->size(), 2u);  // a repeated element counts once
    Tuple<RewardType, int32_t, int32_t> t;
    EXPECT_FALSE(DecodeInto(FromHex("C0"), t, error));
    EXPECT_FALSE(DecodeInto(FromHex("92 01 02"), t, error));
    EXPECT_TRUE(DecodeInto(FromHex("93 01 02 03"), t, error));
}

TEST(BodyRules, DepthLimitCountsRecordsCollectionsAndSkippedValues) {
    // The message is level 1; the extra position holds nested arrays.
    auto body = [](int extraLevels) {
        std::vector<std::uint8_t> b = FromHex("92 00");
        auto nested = Nested(extraLevels, FromHex("00"));
        b.insert(b.end(), nested.begin(), nested.end());
        return b;
    };
    EXPECT_TRUE(Decode<TestCh::EmptyReq>(body(499)).ok());
    auto deep = Decode<TestCh::EmptyReq>(body(500));
    ASSERT_FALSE(deep.ok());
    EXPECT_NE(deep.error().what.find("deeper than 500"), std::string::npos);

    // Lists nest through the declared types too: list<Inner> inside the record.
    List<List<List<int32_t>>> lists;
    CodecError error;
    EXPECT_TRUE(DecodeInto(FromHex("91 91 91 01"), lists, error));
    const auto three = FromHex("91 91 91 01");
    Reader tight(three, ReadLimits{2, 1 << 20});
    EXPECT_FALSE(Formatter<List<List<List<int32_t>>>>::Read(tight, lists));
}

TEST(BodyRules, DecodedStorageIsBoundedBeforeAllocation) {
    // 2000 nil records claim 2000 * sizeof(optional<AllWords>) bytes of storage.
    std::vector<std::uint8_t> body = FromHex("DC 07 D0");
    body.insert(body.end(), 2000, 0xC0);
    List<TestCh::AllWords> list;
    Reader small(body, ReadLimits{500, 64 * 1024});
    EXPECT_FALSE(Formatter<List<TestCh::AllWords>>::Read(small, list));
    EXPECT_NE(small.Error().find("limit"), std::string::npos);
    Reader roomy(body, ReadLimits{});
    EXPECT_TRUE(Formatter<List<TestCh::AllWords>>::Read(roomy, list));
    EXPECT_EQ(list->size(), 2000u);

    // The fault names the header of the collection that does not fit, in its short form too
    // (here after a 5-byte integer at offset 1): 15 nil records at offset 6.
    std::vector<std::uint8_t> pair = FromHex("92 CE 00 01 00 00 9F");
    pair.insert(pair.end(), 15, 0xC0);
    using IdAndList = Tuple<std::int32_t, List<TestCh::AllWords>>;
    IdAndList t;
    Reader tight(pair, ReadLimits{500, 15 * sizeof(std::optional<TestCh::AllWords>) - 1});
    EXPECT_FALSE(Formatter<IdAndList>::Read(tight, t));
    EXPECT_EQ(tight.ErrorOffset(), 6u);
    EXPECT_NE(tight.Error().find("limit"), std::string::npos);
}

TEST(BodyRules, BaseTypesTakeTheIdFromTheBody) {
    auto res = Decode<IResMsg>(FromHex("91 CE 00 0F 42 4C"));
    ASSERT_TRUE(res.ok());
    EXPECT_EQ(res.value()->msgType, MsgType::CtoG_SelectRobotRes);
    EXPECT_EQ(res.value()->errorCode, MsgErrorCode::Success);
    auto empty = Decode<IMsg>(FromHex("90"));
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty.value()->msgType, MsgType::Invalid);
    auto target = Decode<ITargetResMsg>(FromHex("93 05 CD 04 4C 09"));
    ASSERT_TRUE(target.ok());
    EXPECT_EQ(static_cast<int>(target.value()->errorCode), 1100);
    EXPECT_EQ(target.value()->targetPacketUID, 9);

    // A bus message stores the id it finds.
    auto bus = Decode<TestCh::ChatMsg>(FromHex("92 05 A1 68"));
    ASSERT_TRUE(bus.ok());
    EXPECT_EQ(bus.value()->MsgType, PubsubMsgType::FriendlyRoomReady);
    EXPECT_EQ(bus.value()->text, "h");
    EXPECT_EQ(TestCh::ChatMsg{}.MsgType, PubsubMsgType::ChatFriend);
}

TEST(BodyRules, ErrorsNameTheOffset) {
    auto r = Decode<TestCh::SecretReq>(FromHex("94 CE 00 0F 42 41 A1 74 05 07"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().offset, 8u);
    EXPECT_EQ(r.error().msgType, MsgType::CtoG_LoginReq);
    EXPECT_EQ(r.error().ToString(),
              "message 1000001 (CtoG_LoginReq): malformed at byte 8: expected a string, found an integer");
}

}  // namespace
