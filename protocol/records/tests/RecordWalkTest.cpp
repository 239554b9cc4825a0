// Every declared record, walked alike (RecordWalk.h); the walk is split over four files.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "protocol/records/tests/RecordWalkShards.h"

namespace record_walk_test {
namespace {

TEST(RecordWalk, EveryRecordIsListedOnce) {
    const auto names = records_test::RecordNames(rk::proto::AllRecords{});
    // 68 records of the root namespace and the client channel's eight payload records, each once.
    EXPECT_EQ(names.size(), 76u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

RK_RECORD_WALK_SHARD(0)

}  // namespace

}  // namespace record_walk_test
