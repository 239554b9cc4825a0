/*
 * Checks a few typed messages against worked bytes, first as bare bodies through Encode and
 * Decode, then as a frame through the registry. The timestamps cover the three MessagePack widths.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/C2G/Login.h"
#include "protocol/C2G/Profile.h"
#include "protocol/core/Codec.h"
#include "protocol/core/Registry.h"
#include "protocol/core/tests/Hex.h"

namespace {

using rk::proto::Encode;
using rk::proto::Timestamp;

TEST(C2GWorkedBodies, EncodeByteForByteAndDecodeBack) {
    C2G::SelectRobotReq req;
    req.robotMasterID = 201;
    C2G::SelectRobotRes res;
    res.selectedRobotMasterID = 201;
    C2G::HeartBeatReq beat;
    // Whole seconds fit the 32-bit form: D6 FF, then 1704067200 as 65 92 00 80.
    beat.ClientDate = Timestamp::Utc(2024, 1, 1);
    C2G::HeartBeatReq halfSecond;
    // A fraction needs the 64-bit form, with nanoseconds in the upper 30 bits: 500000000 shifted
    // left by two is 77 35 94 00.
    halfSecond.ClientDate = Timestamp::Utc(2024, 1, 1, 0, 0, 0, Timestamp::TicksPerSecond / 2);
    // The default lies in year 1, before 1970, so it takes the 96-bit form with negative seconds.
    C2G::HeartBeatReq unset;  // the client never sets ClientDate

    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* hex;
    };
    const Row rows[] = {
        {"SelectRobotReq", Encode(req), "92 CE 00 0F 42 4B CC C9"},
        {"SelectRobotRes", Encode(res), "93 CE 00 0F 42 4C 00 CC C9"},
        {"HeartBeatReq", Encode(beat), "92 CE 00 0F 42 65 D6 FF 65 92 00 80"},
        {"HeartBeatReq half second", Encode(halfSecond), "92 CE 00 0F 42 65 D7 FF 77 35 94 00 65 92 00 80"},
        {"HeartBeatReq default", Encode(unset), "92 CE 00 0F 42 65 C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00"},
    };
    for (const auto& row : rows) EXPECT_EQ(ToHex(row.bytes), row.hex) << row.name;

    // The decodes below pick rows by index, so reordering the table would feed them the wrong
    // body.
    auto r1 = rk::proto::Decode<C2G::SelectRobotReq>(FromHex(rows[0].hex));
    ASSERT_TRUE(r1.ok()) << r1.error().ToString();
    EXPECT_EQ(r1.value()->robotMasterID, 201);
    auto r2 = rk::proto::Decode<C2G::SelectRobotRes>(FromHex(rows[1].hex));
    ASSERT_TRUE(r2.ok());
    EXPECT_EQ(r2.value()->selectedRobotMasterID, 201);
    EXPECT_EQ(r2.value()->errorCode, MsgErrorCode::Success);
    auto r3 = rk::proto::Decode<C2G::HeartBeatReq>(FromHex(rows[3].hex));
    ASSERT_TRUE(r3.ok());
    EXPECT_EQ(r3.value()->ClientDate, halfSecond.ClientDate);
    EXPECT_EQ(r3.value()->ClientDate.kind, rk::proto::TimeKind::Utc);
}

TEST(C2GWorkedBodies, FramesThroughTheRegistry) {
    C2G::SelectRobotReq req;
    req.robotMasterID = 201;
    std::vector<std::uint8_t> frame;
    rk::proto::CodecError error;
    ASSERT_TRUE(rk::proto::TrySerialize(req, frame, error)) << error.ToString();
    // The little-endian length 16 counts itself: 4 bytes of length, 4 of id 1000011 and 8 of body.
    EXPECT_EQ(ToHex(frame), "10 00 00 00 4B 42 0F 00 92 CE 00 0F 42 4B CC C9");

    std::unique_ptr<IMsg> message;
    // Starts at offset 4, past the length, leaving 12 bytes of id and body.
    ASSERT_TRUE(rk::proto::TryDeserialize(frame, 4, frame.size() - 4, message, error)) << error.ToString();
    auto* back = dynamic_cast<C2G::SelectRobotReq*>(message.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->robotMasterID, 201);
}

}  // namespace
