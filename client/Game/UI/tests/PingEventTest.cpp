/*
 * Puts ping payloads through PingEvent::TryRead and through the local input's raw event entry. The
 * cases start from one well-formed map and replace or remove a single key, so a failing case
 * points at that key. A rejected payload has to come back empty and leave a log line. The last
 * test sends the same maps as room events and collects the lines that come out.
 */
#include <cmath>
#include <limits>
#include <vector>

#include "client/Game/UI/PingEvent.h"
#include "client/Game/UI/tests/MatchFixture.h"
#include "platform/base/Log.h"

namespace ping_event_test {
namespace {

using room::Value;
using room::ValueMap;

ValueMap Good() { return *PingEvent{1.5f, -2.0f, PingType::Help, 101, 1}.ToValue().AsMap(); }
// A key the map doesn't hold leaves the payload unchanged, so a misspelt key would turn a
// malformed case into a good one.
ValueMap With(const char* key, Value v) {
    ValueMap m = Good();
    for (auto& [k, value] : m)
        if (k == key) value = std::move(v);
    return m;
}
ValueMap Without(const char* key) {
    ValueMap m = Good();
    std::erase_if(m, [&](const auto& kv) { return kv.first == key; });
    return m;
}

TEST(PingEventTest, MalformedPayloadsAreDropped) {
    struct Case {
        const char* name;
        Value data;
    };
    // The number types count as well as the values: 2.0 is a double where the field takes a float,
    // and 70000 is above 32767, the largest signed 16-bit number.
    const std::vector<Case> cases = {
        {"not a table", Value(7)},
        {"an array", Value(room::ValueArray{Value(1)})},
        {"missing Team", Value(Without("Team"))},
        {"missing PositionX", Value(Without("PositionX"))},
        {"PingType as text", Value(With("PingType", Value("1")))},
        {"position as a double", Value(With("PositionY", Value(2.0)))},
        {"team out of 16 bits", Value(With("Team", Value(70000)))},
        {"NaN position", Value(With("PositionX", Value(std::numeric_limits<float>::quiet_NaN())))},
        {"infinite position", Value(With("PositionY", Value(std::numeric_limits<float>::infinity())))},
    };
    for (const Case& c : cases) {
        // A new capture per case keeps a line logged by an earlier case from satisfying this one.
        rk::LogCapture log;
        EXPECT_FALSE(PingEvent::TryRead(c.data).has_value()) << c.name;
        EXPECT_FALSE(log.Lines().empty()) << c.name;
    }
}

TEST(PingEventTest, AWellFormedPayloadReadsBack) {
    const auto e = PingEvent::TryRead(Value(Good()));
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->PositionX, 1.5f);
    EXPECT_EQ(e->PositionY, -2.0f);
    EXPECT_EQ(e->PingType, PingType::Help);
    EXPECT_EQ(e->PilotId, 101);
    EXPECT_EQ(e->Team, 1);
}

TEST(PingEventTest, AnyPingTypeIsRead) {
    // Types outside 1-4 are well formed: the readers show them without an icon change or text.
    for (std::int32_t type : {0, 5, 9, -1, std::numeric_limits<std::int32_t>::max()}) {
        const auto e = PingEvent::TryRead(Value(With("PingType", Value(type))));
        ASSERT_TRUE(e.has_value()) << type;
        EXPECT_EQ(static_cast<std::int32_t>(e->PingType), type);
    }
}

class TeamPingTest : public hudtest::MatchFixture {};

TEST_F(TeamPingTest, OnlyTheOwnTeamsPingsBecomeLines) {
    std::vector<PingMessageData> lines;
    input->OnTeamPing.Subscribe([&](const PingMessageData& m) { lines.push_back(m); });
    input->OnRawEventReceived(1, Value(Good()));                    // team 1, the character's
    input->OnRawEventReceived(1, Value(With("Team", Value(2))));    // another team
    input->OnRawEventReceived(0, Value(Good()));                    // an emoticon's code
    input->OnRawEventReceived(1, Value(Without("PilotId")));        // malformed
    input->OnRawEventReceived(1, Value(With("PingType", Value(5))));  // a type without a line text
    // Of the five events, the first and the last become lines; the type 5 ping is passed on
    // although it has no text.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].PilotId, 101);
    EXPECT_EQ(lines[0].PingType, PingType::Help);
    EXPECT_EQ(lines[0].MinDurationSec, 5);
    EXPECT_EQ(static_cast<std::int32_t>(lines[1].PingType), 5);
}

}  // namespace

}  // namespace ping_event_test
