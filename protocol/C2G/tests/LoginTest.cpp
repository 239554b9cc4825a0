#include <gtest/gtest.h>

#include <string>

#include "protocol/C2G/Login.h"
#include "protocol/core/Codec.h"
#include "protocol/core/tests/Hex.h"
#include "tables/Tables.h"

namespace {

// A guest login: no signed-in kit player (empty token and device id, player id -1), the
// e-mail never filled, the simulation build 1.0.0.0, the tables' version, the protocol
// version, Google and the Token login kind.
C2G::LoginReq GuestLogin() {
    C2G::LoginReq req;
    req.accessToken = "";
    req.DID = "";
    req.PelkPlayerID = -1;
    req.oskamirCodeVersion = "1.0.0.0";
    req.tableVersion = std::string(Tables::Version);
    req.protocolVersion = std::string(C2G::ProtocolVersion);
    req.PlatformType = EPlatformType::Google;
    req.AppVersion = "1.0.0";
    req.LoginPlatformType = ELoginPlatformType::Token;
    return req;
}

TEST(C2GLogin, GuestRequestEncodesToTheCheckedBytes) {
    // 9B: the full array of 11 positions; CE 00 0F 42 41: 1000001; A0 A0: accessToken, DID;
    // FF: -1; A0: email; A7 "1.0.0.0"; A8 "1.0.3533"; A3 "992"; 01: Google; A5 "1.0.0"; 00: Token.
    const char* expected =
        "9B CE 00 0F 42 41 A0 A0 FF A0 "
        "A7 31 2E 30 2E 30 2E 30 "
        "A8 31 2E 30 2E 33 35 33 33 "
        "A3 39 39 32 "
        "01 "
        "A5 31 2E 30 2E 30 "
        "00";
    const auto body = rk::proto::Encode(GuestLogin());
    EXPECT_EQ(ToHex(body), ToHex(FromHex(expected)));

    auto back = rk::proto::Decode<C2G::LoginReq>(body);
    ASSERT_TRUE(back.ok()) << back.error().ToString();
    ASSERT_TRUE(back.value().has_value());
    EXPECT_EQ(*back.value(), GuestLogin());
    EXPECT_EQ(back.value()->tableVersion, "1.0.3533");
    EXPECT_EQ(back.value()->protocolVersion, "992");
}

TEST(C2GLogin, TokensStayOutOfTheLogLine) {
    C2G::LoginReq req = GuestLogin();
    req.accessToken = "kit-token-93ab";
    req.DID = "device-7";
    const std::string line = rk::proto::DescribeMessage(req);
    EXPECT_EQ(line.find("kit-token-93ab"), std::string::npos) << line;
    EXPECT_NE(line.find("\"accessToken\":\"[redacted]\""), std::string::npos) << line;
    EXPECT_NE(line.find("device-7"), std::string::npos) << line;

    C2G::LoginRes res;
    res.token = "session-01";
    res.regionId = 3;
    const std::string resLine = rk::proto::DescribeMessage(res);
    EXPECT_EQ(resLine.find("session-01"), std::string::npos);
    EXPECT_NE(resLine.find("\"regionId\":3"), std::string::npos);
    // The wire still carries the token.
    const auto body = rk::proto::Encode(res);
    EXPECT_NE(ToHex(body).find("AA 73 65 73 73 69 6F 6E 2D 30 31"), std::string::npos);
}

}  // namespace
