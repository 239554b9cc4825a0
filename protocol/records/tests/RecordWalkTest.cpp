// Every declared record, walked alike (RecordWalk.h).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "protocol/records/Records.h"
#include "protocol/records/tests/RecordWalk.h"

namespace {

using namespace rk::proto;

template <typename... T>
std::vector<std::string> WalkAll(RecordList<T...>) {
    std::vector<std::string> names;
    (records_test::WalkOne<T>(names), ...);
    return names;
}

TEST(RecordWalk, EveryRecordRoundTripsDefaultAndFilled) {
    const auto names = WalkAll(AllRecords{});
    // 68 records of the root namespace and the client channel's eight payload records, each once.
    EXPECT_EQ(names.size(), 76u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

}  // namespace
