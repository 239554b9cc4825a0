// Default-constructed records encode byte for byte as the wire contract fixes them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "protocol/core/tests/Hex.h"
#include "protocol/records/Records.h"

namespace golden_encodings_test {
namespace {

using rk::proto::Encode;

// The zero date-time (0001-01-01) in the 12-byte timestamp form.
#define TS0 " C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00 "
// Eleven zeros behind the array header 9B, which announces eleven elements. It has to be a macro,
// because the rows build their text by joining adjacent string literals and a constant could not
// stand between them.
#define PILOT_BASE " 9B 00 00 00 00 00 00 00 00 00 00 00 "
// Ten positions behind the header 9A: eight one-byte values, the timestamp and a last zero. TS0 is
// 15 bytes long but fills a single position, so check a header against elements, not bytes.
#define PERSONAL_SEASON " 9A 00 00 00 C2 C2 00 00 00" TS0 "00 "

// The record type is gone from a row: only a callable that yields bytes remains, which lets
// unrelated record types share one array.
struct GoldenCase {
    const char* name;
    std::function<std::vector<std::uint8_t>()> encode;
    // Spacing is free here, because the text is parsed to bytes before it is compared.
    const char* hex;
};

// Wraps the default record of T in a closure without captures. Nothing is built or encoded while
// the table is initialised; that happens when the row's test calls it.
template <typename T>
std::function<std::vector<std::uint8_t>()> Default() {
    return [] { return Encode(T{}); };
}

// Rows run in the suite Records/GoldenEncodings, while the plain TEST below lands in a suite named
// GoldenEncodings, so a filter on one name does not select the other.
class GoldenEncodings : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenEncodings, DefaultEncodesExactly) {
    const GoldenCase& c = GetParam();
    // The expected text goes through FromHex and back, so the doubled or leading spaces left by
    // the macros do not count as differences. Comparing hex text also makes a failure show
    // readable bytes.
    EXPECT_EQ(ToHex(c.encode()), ToHex(FromHex(c.hex)));
}

// Each row fixes the number of positions, their order and their default values at once. In the
// SeasonInfo row, 96 announces six elements, and C2 is a false in the fourth of them. Adding,
// moving or re-defaulting a member therefore changes its own row and the row of each record here
// that nests it.
const GoldenCase kGoldenCases[] = {
    // Account sub-records.
    {"PilotBaseInfo", Default<PilotBaseInfo>(), PILOT_BASE},
    {"PilotPlayLogInfo", Default<PilotPlayLogInfo>(), "95 00 00 00 00 00"},
    {"PilotFullInfo", Default<PilotFullInfo>(), "92" PILOT_BASE "95 00 00 00 00 00"},
    {"RobotInfo", Default<RobotInfo>(), "94 00 00 00 00"},
    {"ShopInfo", Default<ShopInfo>(), "91 80"},
    {"PDailyEscapePenaltyInfo", Default<PDailyEscapePenaltyInfo>(), "92 00 00"},
    {"PDunmothCurrencyInfo", Default<PDunmothCurrencyInfo>(), "98 00 A0 00 00 00 00 00 00"},
    {"SeasonInfo", Default<SeasonInfo>(), "96 00 00 00 C2 00 00"},
    {"CurrencyInfo", Default<CurrencyInfo>(), "93 00" TS0 TS0},
    // Event records.
    {"RakmEvent", Default<RakmEvent>(), "9A 00 00 00 00 00 00 00 00" TS0 TS0},
    {"PEventMissionActInfo", Default<PEventMissionActInfo>(), "94 00 00 00 00"},
    {"PProgressEventInfo", Default<PProgressEventInfo>(), "93 00 00 00"},
    // Reward records.
    {"PRewardDelta", Default<PRewardDelta>(), "95 00 00 00 00 00"},
    {"PFinalRewardDeltaPerItem", Default<PFinalRewardDeltaPerItem>(), "92 95 00 00 00 00 00 90"},
    {"RewardResultGroup", Default<RewardResultGroup>(),
     "9C 92 80 80 92 80 80 91 80 91 90 91 80 91 90 91 90 91 90 92 00 00 91 90 92 80 80 90"},
    // Game results: the records whose position 0 is empty start with nil.
    {"PlayerBattleStatisticInfo", Default<PlayerBattleStatisticInfo>(), "9A C0 00 00 00 00 00 00 80 80 00"},
    {"RoomGameResult", Default<RoomGameResult>(), "93 C0 A0 80"},
    {"TeamGameResult", Default<TeamGameResult>(), "93 C0 A0 90"},
    {"UIPlayerBattleHistory", Default<UIPlayerBattleHistory>(), "9D 00 00 A0 A0 00 00 00 00 00 00 C2 00 00"},
    // Match records: runtimeConfigBytes is an empty bin 8.
    {"CompletedMatchInfo", Default<CompletedMatchInfo>(), "9A C0 80 00 A0 00 00 A0 00 00 C4 00"},
    {"ReconnectionInfo", Default<ReconnectionInfo>(), "92 A0 9A A0 00 00 00 00 00 00 C4 00 00 00"},
    // Friend and party records.
    {"FriendTeamInfo", Default<FriendTeamInfo>(), "94 C2 C2 A0 C2"},
    {"PlayerTeamInfo", Default<PlayerTeamInfo>(), "93 94 A0 80 80 80 80 80"},
    {"PresenceData", Default<PresenceData>(), "95 00 00 A0 C2 C2"},
    {"TeamMemberChangeUnitInfo", Default<TeamMemberChangeUnitInfo>(),
     "95 C0 00" PILOT_BASE "94 00 00 00 00 99 A0 00 00 00 00 00 00 00 00"},
    // Client-channel payload records.
    {"C2G.PRankGameResult", Default<C2G::PRankGameResult>(), "9A C0 00 00 C2 00 00 00 00 00 00"},
    {"C2G.PRankGameSeasonInfo", Default<C2G::PRankGameSeasonInfo>(), "9B C0 00 00 00 C2 00 00 00 00 00 C2"},
    {"C2G.PRankGameWeekMission", Default<C2G::PRankGameWeekMission>(), "93 00 00 C2"},
    {"C2G.PNftPilotInfo", Default<C2G::PNftPilotInfo>(), "99 A0 00 00 00 00 00 00 00 00"},
    {"C2G.PExplorationSlot", Default<C2G::PExplorationSlot>(), "98 00 00 00" TS0 TS0 "C2 C2 90"},
    // The account snapshot: 56 positions, every nested record with its own defaults.
    {"PlayerInfo", Default<PlayerInfo>(),
     "DC 00 38 00 C2 A0 A0 A0 80 00 00 00 00 80 80 90 90 96 00 00 00 C2 00 00 90 90 80 96 00 00 00 C2 00 00"
     " 00 00 00 80 91 80 91 80 90 95 00 00 A0 C2 C2 93 00" TS0 "00 90 90 91 80" TS0 "90 80 00 90"
     " 9B C0 00 00 00 C2 00 00 00 00 00 C2 90 90 00 90 A0 A0 98 00 A0 00 00 00 00 00 00 92 00 00 90 90"
     " A0 A0 A0 91 80" TS0 PERSONAL_SEASON PERSONAL_SEASON "91 80 A0"},
};

INSTANTIATE_TEST_SUITE_P(Records, GoldenEncodings, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so C2G.PRankGameResult becomes C2G_PRankGameResult.
                             // The names must also stay distinct after this change, or
                             // registration fails.
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

// The snapshot's start exactly as the wire contract quotes it: the 56-position header through
// the empty event list at position 25.
TEST(GoldenEncodings, PlayerInfoStartsAsQuoted) {
    // These are 43 bytes: the three-byte header, whose length 00 38 is 56, and positions 0 to 25.
    // They repeat the start of the PlayerInfo row on purpose of the quote, so a change to the
    // layout has to be made in both places.
    const auto quoted = FromHex(
        "DC 00 38 00 C2 A0 A0 A0 80 00 00 00 00 80 80 90 90 96 00 00 00 C2 00 00 90 90 80 96 00 00 00 C2 00 00"
        " 00 00 00 80 91 80 91 80 90");
    const auto bytes = Encode(PlayerInfo{});
    // This must stop the test on a short encoding, since the slice below would otherwise run past
    // the end of the buffer.
    ASSERT_GE(bytes.size(), quoted.size());
    EXPECT_EQ(ToHex(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + quoted.size())), ToHex(quoted));
}

}  // namespace

}  // namespace golden_encodings_test
