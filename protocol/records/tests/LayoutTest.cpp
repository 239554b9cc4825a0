// Layout exceptions as rows of one table: records whose position 0 has no member, the records
// with a three-byte array header, and the records whose first member differs from a look-alike.
// A row also proves that whatever stands at a position without a member is skipped.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "protocol/core/tests/Hex.h"
#include "protocol/records/Records.h"

namespace layout_test {
namespace {

using namespace rk::proto;

struct Layout {
    std::string name;
    std::size_t length = 0;
    std::vector<std::int32_t> gaps;  // positions without a member
    std::string firstMember;
    std::vector<std::uint8_t> defaultBytes;
    // Decodes a body and tells whether it equals the default record.
    std::function<bool(const std::vector<std::uint8_t>&, std::string&)> decodesToDefault;
};

template <typename T>
Layout LayoutOf() {
    Layout l;
    l.name = std::string(RecordInfo<T>::Name);
    l.length = RecordInfo<T>::ArrayLength;
    std::set<std::int32_t> keys;
    std::apply([&](const auto&... f) { (keys.insert(f.key), ...); }, T::RkFields());
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(l.length); ++k)
        if (!keys.count(k)) l.gaps.push_back(k);
    l.firstMember = std::string(std::get<0>(T::RkFields()).name);
    l.defaultBytes = Encode(T{});
    l.decodesToDefault = [](const std::vector<std::uint8_t>& body, std::string& error) {
        auto r = Decode<T>(body);
        if (!r.ok()) return error = r.error().ToString(), false;
        return r.value().has_value() && *r.value() == T{};
    };
    return l;
}

template <typename... T>
std::vector<Layout> AllLayouts(RecordList<T...>) {
    return {LayoutOf<T>()...};
}

const Layout& Find(const std::vector<Layout>& all, const std::string& name) {
    for (const auto& l : all)
        if (l.name == name) return l;
    static const Layout none;
    ADD_FAILURE() << "no record " << name;
    return none;
}

struct ExpectedLayout {
    const char* name;
    std::size_t length;
    std::vector<std::int32_t> gaps;
    const char* firstMember;
    const char* header;  // the array header and, for a gap at 0, the nil after it
};

const ExpectedLayout kExceptions[] = {
    // The nine client-side records that start at key 1.
    {"CompletedMatchInfo", 10, {0}, "teamPlayerBattleInfoMap", "9A C0"},
    {"PlayerGameInfo", 32, {0}, "playerUID", "DC 00 20 C0"},
    {"PlayerBattleStatisticInfo", 10, {0}, "killCount", "9A C0"},
    {"PlayerBattleResult", 9, {0}, "playerUID", "99 C0"},
    {"RoomGameResult", 3, {0}, "roomName", "93 C0"},
    {"TeamGameResult", 3, {0}, "team", "93 C0"},
    {"TeamMemberChangeUnitInfo", 5, {0}, "memberPlayerUID", "95 C0"},
    {"C2G.PRankGameResult", 10, {0}, "originPoint", "9A C0"},
    {"C2G.PRankGameSeasonInfo", 11, {0}, "seasonMasterID", "9B C0"},
    // Look-alikes that do start at key 0.
    {"C2G.PRankGameWeekMission", 3, {}, "masterID", "93"},
    {"ReconnectionInGameInfo", 10, {}, "matchID", "9A A0"},
    {"C2G.PNftPilotInfo", 9, {}, "nftId", "99 A0"},
    // The records longer than 15 positions take the three-byte header.
    {"PlayerInfo", 56, {}, "playerUID", "DC 00 38"},
    {"FriendPlayerInfoDetail", 19, {}, "PlayerUID", "DC 00 13"},
    {"PlayerBattleHistory", 16, {}, "playerUID", "DC 00 10"},
};

TEST(Layout, ExceptionsHoldAndGapsAreSkipped) {
    const auto all = AllLayouts(AllRecords{});
    // Values of every kind that a newer peer might put at a position without a member.
    const std::vector<std::vector<std::uint8_t>> strangers = {
        FromHex("2A"), FromHex("A3 61 62 63"), FromHex("81 01 92 C3 A1 78"), FromHex("93 90 80 C0")};
    for (const auto& e : kExceptions) {
        SCOPED_TRACE(e.name);
        const Layout& l = Find(all, e.name);
        EXPECT_EQ(l.length, e.length);
        EXPECT_EQ(l.gaps, e.gaps);
        EXPECT_EQ(l.firstMember, e.firstMember);
        const auto header = FromHex(e.header);
        ASSERT_GE(l.defaultBytes.size(), header.size());
        EXPECT_EQ(ToHex(std::vector<std::uint8_t>(l.defaultBytes.begin(), l.defaultBytes.begin() + header.size())),
                  ToHex(header));
        if (e.gaps.empty()) continue;
        // Replace the nil at position 0 (right after the header) by each stranger.
        const std::size_t nilAt = header.size() - 1;
        for (const auto& s : strangers) {
            auto body = l.defaultBytes;
            body.erase(body.begin() + static_cast<std::ptrdiff_t>(nilAt));
            body.insert(body.begin() + static_cast<std::ptrdiff_t>(nilAt), s.begin(), s.end());
            std::string error;
            EXPECT_TRUE(l.decodesToDefault(body, error)) << ToHex(body) << " " << error;
        }
    }
}

// No record other than the nine above has a position without a member.
TEST(Layout, OnlyTheNineLeavePositionsEmpty) {
    std::set<std::string> withGaps;
    for (const auto& l : AllLayouts(AllRecords{}))
        if (!l.gaps.empty()) withGaps.insert(l.name);
    std::set<std::string> expected;
    for (const auto& e : kExceptions)
        if (!e.gaps.empty()) expected.insert(e.name);
    EXPECT_EQ(withGaps, expected);
    EXPECT_EQ(expected.size(), 9u);
}

}  // namespace

}  // namespace layout_test
