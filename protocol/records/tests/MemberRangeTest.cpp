// Members whose wire types differ from their look-alikes: the 64-bit profile icon id of a join
// request, the 16-bit statistics, the byte counters, enumerations from a newer server, and the
// one floating-point score. Each row is a body, whether it decodes, and what it then holds.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "protocol/core/tests/Hex.h"
#include "protocol/records/Records.h"

namespace member_range_test {
namespace {

using namespace rk::proto;

// An extension of 12 bytes with type -1: four bytes of nanoseconds, then the signed 64-bit seconds
// -62135596800 counted from 1970. The outer spaces keep the byte pairs apart where the literals of
// a row are joined.
#define TS0 " C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00 "

// The check carries its own record type and expectations, so one table can mix records and both
// accepted and refused bodies.
struct RangeCase {
    // Also the source of the test name, so two rows must still differ once their punctuation has
    // become underscores.
    const char* what;
    std::function<void()> check;
};

// Decodes `hex` as T; when `ok`, hands the record to `then` and checks that it encodes back to
// the same bytes.
template <typename T>
std::function<void()> Body(const char* hex, bool ok, std::function<void(const T&)> then = {}) {
    // Captures by copy because the closure outlives this call. Only the pointer of hex is copied,
    // so callers must pass text that lives as long as the table, as string literals do.
    return [=] {
        const auto bytes = FromHex(hex);
        auto r = Decode<T>(bytes);
        // The error is read only when decoding failed. A mismatch in either direction ends the
        // check here.
        ASSERT_EQ(r.ok(), ok) << (r.ok() ? std::string("decoded") : r.error().ToString());
        if (!ok) return;
        // A body that is nil decodes successfully to an absent record, so success alone does not
        // allow the dereference below.
        ASSERT_TRUE(r.value().has_value());
        if (then) then(*r.value());
        // Accepted bodies must use the exact form the encoder chooses. The value 200 has to be
        // written CC C8, because a wider form of the same number would come back as different
        // bytes and fail.
        EXPECT_EQ(ToHex(Encode(*r.value())), ToHex(bytes));
    };
}

class MemberRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(MemberRange, Holds) { GetParam().check(); }

// Range rows sit on both sides of a limit. For killCount, CD 7F FF is 32767 and passes, while CD
// 80 00 is 32768: a well-formed integer that does not fit the signed 16-bit member and fails the
// whole record. The leading C0 in those bodies fills position 0, which has no member.
const RangeCase kRangeCases[] = {
    {"join request icon id beyond 32 bits",
     Body<TeamJoinRequestInfo>("96 00 A0 CF 00 00 00 01 00 00 00 00 A0 A0 A0", true,
                               [](const TeamJoinRequestInfo& v) { EXPECT_EQ(v.profileIconMasterID, 4294967296LL); })},
    {"candidate icon id beyond 32 bits is refused",
     Body<TeamMemberCandidateInfo>("96 00 A0 CF 00 00 00 01 00 00 00 00 00 A0 A0", false)},
    {"kill count 32767",
     Body<PlayerBattleStatisticInfo>("9A C0 CD 7F FF 00 00 00 00 00 80 80 00", true,
                                     [](const PlayerBattleStatisticInfo& v) { EXPECT_EQ(v.killCount, 32767); })},
    {"kill count -32768", Body<PlayerBattleStatisticInfo>("9A C0 D1 80 00 00 00 00 00 00 80 80 00", true)},
    {"kill count 32768 is refused", Body<PlayerBattleStatisticInfo>("9A C0 CD 80 00 00 00 00 00 00 80 80 00", false)},
    {"total damage beyond 16 bits",
     Body<PlayerBattleStatisticInfo>("9A C0 00 CE 00 01 00 00 00 00 00 00 80 80 00", true,
                                     [](const PlayerBattleStatisticInfo& v) { EXPECT_EQ(v.totalDamage, 65536); })},
    {"grade map values are 16-bit",
     Body<PlayerBattleStatisticInfo>("9A C0 00 00 00 00 00 00 84 01 00 02 01 03 7F 04 CD 01 00 80 00", true,
                                     [](const PlayerBattleStatisticInfo& v) {
                                         // Leaves only this lambda when it fails; the comparison
                                         // of the re-encoded bytes in Body still runs.
                                         ASSERT_EQ(v.gainRobotPower->size(), 4u);
                                         // The pair 04 CD 01 00 gives 256, the first value that no
                                         // longer fits in one byte.
                                         EXPECT_EQ(v.gainRobotPower->At(InnerGameItemGrade::Diamond), 256);
                                     })},
    {"grade map value beyond 16 bits is refused",
     Body<PlayerBattleStatisticInfo>("9A C0 00 00 00 00 00 00 81 01 CE 00 01 00 00 80 00", false)},
    {"refresh count 200",
     Body<DailyShopRefreshInfo>("93 CC C8" TS0 "00", true,
                                [](const DailyShopRefreshInfo& v) { EXPECT_EQ(v.refreshCount, 200); })},
    {"refresh count 256 is refused", Body<DailyShopRefreshInfo>("93 CD 01 00" TS0 "00", false)},
    {"refresh count -1 is refused", Body<DailyShopRefreshInfo>("93 FF" TS0 "00", false)},
    {"exploration state 2 is kept",
     Body<C2G::PExplorationSlot>("98 00 00 02" TS0 TS0 "C2 C2 90", true,
                                 [](const C2G::PExplorationSlot& v) { EXPECT_EQ(v.state, 2); })},
    {"mission state from a newer server is kept",
     Body<MissionInfo>("96 00 00 09 00" TS0 "C2", true,
                       [](const MissionInfo& v) { EXPECT_EQ(static_cast<int>(v.state), 9); })},
    {"pool match type 0 names no member and travels",
     Body<PWaitingQueueInfo>("93 00 00 00", true,
                             [](const PWaitingQueueInfo& v) { EXPECT_EQ(static_cast<int>(v.MatchType), 0); })},
    {"score with a fraction",
     Body<PRankingPlayerInfo>("98 00 A0 00 00 00 CB 40 04 00 00 00 00 00 00 A0 A0", true,
                              [](const PRankingPlayerInfo& v) { EXPECT_EQ(v.Score, 2.5); })},
    {"a string where a number belongs is refused", Body<RobotInfo>("94 A1 78 00 00 00", false)},
    {"a map where a record belongs is refused", Body<PilotFullInfo>("92 80 95 00 00 00 00 00", false)},
    {"a map that repeats a key is refused", Body<ShopInfo>("91 82 01 00 01 05", false)},
};

INSTANTIATE_TEST_SUITE_P(Records, MemberRange, ::testing::ValuesIn(kRangeCases), [](const auto& info) {
    std::string n;
    // The minus sign of "kill count -32768" becomes an underscore like the space before it, giving
    // kill_count__32768. The cast is needed because isalnum is undefined for negative char values.
    for (const char* p = info.param.what; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
});

// A score sent as an integer reads as that number; it is written back in the float64 form.
TEST(MemberRange, IntegerScoreReadsAsNumber) {
    // The 05 at position 5 is the score as a one-byte integer. This cannot be a row of the table,
    // because Body demands identical bytes on the way back.
    auto r = Decode<PRankingPlayerInfo>(FromHex("98 00 A0 00 00 00 05 A0 A0"));
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    EXPECT_EQ((*r.value()).Score, 5.0);
    // The score now takes nine bytes, CB and the eight of 5.0, and its neighbours are unchanged.
    EXPECT_EQ(ToHex(Encode(*r.value())), "98 00 A0 00 00 00 CB 40 14 00 00 00 00 00 00 A0 A0");
}

}  // namespace

}  // namespace member_range_test
