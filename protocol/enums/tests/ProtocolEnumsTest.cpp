/*
 * Pins the protocol enums to fixed numbers and names through the lookup helpers of namespace rk,
 * so a member that is added, dropped, renumbered or renamed by accident shows up as a failed
 * expectation. Some tests walk the whole member table with EnumEntries, while others check chosen
 * rows, gaps between members and the numbering rule that ties requests to replies. The tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "protocol/enums/MsgErrorCode.h"
#include "protocol/enums/MsgType.h"
#include "protocol/enums/ProtocolEnums.h"

namespace {

using rk::EnumCount;
using rk::EnumFromName;
using rk::EnumName;
using rk::EnumToString;

TEST(ProtocolEnums, MemberCountsPerChannel) {
    // Adding or removing a message type means changing this total and the count of its prefix
    // below; the prefix counts add up to the same 603.
    EXPECT_EQ(EnumCount<MsgType>, 603u);
    EXPECT_EQ(EnumCount<MsgErrorCode>, 346u);
    std::map<std::string, int> perPrefix;
    for (const auto& e : rk::EnumEntries<MsgType>()) {
        // The channel is the text before the first underscore, so CtoG_HeartBeatReq counts under
        // CtoG. Names without one, Invalid and EOF, go under the empty key; without the npos case,
        // substr would make each whole name a key of its own.
        const auto us = e.Name.find('_');
        perPrefix[us == std::string_view::npos ? std::string() : std::string(e.Name.substr(0, us))]++;
    }
    const std::map<std::string, int> expected{{"", 2},      {"CtoG", 294}, {"GtoC", 24}, {"GtoA", 162},
                                              {"GtoGL", 74}, {"GLtoA", 4},  {"MtoA", 6},  {"GtoM", 29},
                                              {"FtoA", 4},  {"FtoM", 2},   {"StoS", 2}};
    // Comparing whole maps also catches a prefix that is not listed, not just a wrong count.
    EXPECT_EQ(perPrefix, expected);
}

TEST(ProtocolEnums, ValuesAndNamesAsDeclared) {
    struct Row {
        std::int32_t value;
        std::string_view name;
    };
    // Names are compared letter by letter, so spellings such as Trohpy, Exire and ReS are part of
    // what is pinned. Each row is checked in both directions, value to name and name to value.
    const Row msgTypes[] = {
        {0, "Invalid"},
        {1000011, "CtoG_SelectRobotReq"},
        {1000037, "CtoG_HeartBeatReq"},
        {1000704, "CtoG_CancelInGameAndForgetReq"},
        {1000814, "CtoG_AcceptTeamJoinReq"},
        {1000028, "CtoG_ChangeTotalTrohpyRewardStepSig"},
        {1030018, "GtoC_FailMatchMaking"},
        {1040001, "GtoC_AlertSeasonChangeSig"},
        {2000523, "GtoA_RefreshFriendOnOfflineReq"},
        {2000739, "GtoGL_ExireSessionSig"},
        {2000964, "GtoGL_SharePeriodRankingTopPlayersSig"},
        {6000017, "GtoM_BanishRoomPlayerReS"},
        {8000006, "StoS_KeepAliveRes"},
        {99999999, "EOF"},
    };
    for (const auto& r : msgTypes) {
        EXPECT_EQ(EnumName(static_cast<MsgType>(r.value)), r.name) << r.value;
        EXPECT_EQ(EnumFromName<MsgType>(r.name), static_cast<MsgType>(r.value)) << r.name;
    }
    const Row codes[] = {{0, "Success"},
                         {1, "InvalidErrorCode"},
                         {101, "ContentErrorStartMatchmkaing"},
                         {163, "ContentErrorReconnectionSessionExpired"},
                         {1100, "ClientErrorSendTimeout"},
                         {1102, "ClientErrorSendFailed"},
                         {5009, "CoreErrorInvalidProtocolVersion"},
                         {1012042, "TeamErrorDuplicatedPilot"},
                         {1019415, "PREMINT_FAILED_NEED_EMBEDDED_WALLET"},
                         {2000011, "DBErrorQueryInsertDuplicateUniqueKey"},
                         {99999999, "ServiceCodeNotFound"}};
    for (const auto& r : codes) EXPECT_EQ(EnumName(static_cast<MsgErrorCode>(r.value)), r.name) << r.value;

    EXPECT_EQ(static_cast<int>(DunmothCurrencyType::Grimoire), 30);
    EXPECT_EQ(static_cast<int>(PubsubMsgType::PubSubCompleteMintMsg), 28);
    EXPECT_EQ(static_cast<int>(ParsingType::Json), 2);
    EXPECT_EQ(EnumCount<CurrencyType>, 9u);
    EXPECT_EQ(EnumCount<PubsubMsgType>, 29u);
}

// A value in a gap must come out as its decimal digits, negative ones included. PoolmatchType and
// InnerGameItemGrade have no member at 0, so a zero value of either prints as "0".
TEST(ProtocolEnums, ValuesThatNameNoMemberShowTheirNumber) {
    EXPECT_EQ(EnumToString(static_cast<MsgType>(1000005)), "1000005");
    EXPECT_EQ(EnumToString(static_cast<MsgErrorCode>(-7)), "-7");
    EXPECT_EQ(EnumToString(static_cast<PoolmatchType>(0)), "0");
    EXPECT_EQ(EnumToString(static_cast<InnerGameItemGrade>(0)), "0");
    EXPECT_EQ(EnumToString(static_cast<DunmothCurrencyType>(7)), "7");
    // The table name is EOF, so the lookup has to match the whole name; one extra character gives
    // an empty optional.
    EXPECT_FALSE(EnumFromName<MsgType>("EOF_").has_value());
}

TEST(ProtocolEnums, EveryRequestHasItsReplyAtTheNextValue) {
    // Every request member but the one fire-and-forget request is followed by its reply.
    int requests = 0;
    for (const auto& e : rk::EnumEntries<MsgType>()) {
        if (!e.Name.ends_with("Req")) continue;
        ++requests;
        const auto next = static_cast<MsgType>(static_cast<std::int32_t>(e.Value) + 1);
        // This request is 1000704 and has no reply, so 1000705 must stay free of any member.
        if (e.Value == MsgType::CtoG_CancelInGameAndForgetReq) {
            EXPECT_FALSE(rk::IsEnumMember(next));
            continue;
        }
        // Cutting the three letters of Req leaves the stem: CtoG_SelectRobotReq at 1000011 needs
        // CtoG_SelectRobotRes at 1000012. The ending ReS is accepted as well because some declared
        // names use it.
        const std::string reply = std::string(e.Name.substr(0, e.Name.size() - 3));
        const std::string_view name = EnumName(next);
        EXPECT_TRUE(name == reply + "Res" || name == reply + "ReS") << e.Name << " -> " << name;
    }
    // Keeps the test from passing on an empty table or a suffix check that matches nothing.
    EXPECT_GT(requests, 200);
}

TEST(ProtocolEnums, OnlySuccessIsAlmostSuccessful) {
    EXPECT_TRUE(MsgErrorCodeExtension::IsAlmostSuccessful(MsgErrorCode::Success));
    // Covers the neighbour of Success, two client errors, a negative value and the largest code
    // listed above.
    for (std::int32_t v : {1, 1100, 1102, -1, 99999999})
        EXPECT_FALSE(MsgErrorCodeExtension::IsAlmostSuccessful(static_cast<MsgErrorCode>(v))) << v;
}

}  // namespace
