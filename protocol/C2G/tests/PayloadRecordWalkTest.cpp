// The channel's two payload records declared beside their messages get the same walk as the
// shared records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/C2G/CollectibleImage.h"
#include "protocol/C2G/Mail.h"
#include "protocol/records/tests/RecordWalk.h"

namespace {

TEST(C2GPayloadRecords, WalkLikeTheSharedRecords) {
    std::vector<std::string> names;
    records_test::WalkOne<C2G::PMailInfo>(names);
    records_test::WalkOne<C2G::PNftImageRaw>(names);
    EXPECT_EQ(names, (std::vector<std::string>{"C2G.PMailInfo", "C2G.PNftImageRaw"}));
}

}  // namespace
