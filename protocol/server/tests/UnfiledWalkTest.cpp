// The bus messages and the two channel records are never filed, so the registry walk does not
// reach them: they get the record walk (default and filled instance, JSON view, cut-short
// bodies, nil), and a fresh bus message carries its own bus id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/records/tests/RecordWalk.h"
#include "protocol/server/G2GLSession.h"
#include "protocol/server/GL2A.h"
#include "protocol/server/Pubsub.h"

namespace {

TEST(ServerUnfiledTypes, WalkLikeRecords) {
    std::vector<std::string> names;
#define RK_SERVER_TEST_WALK_(Name)                                   \
    records_test::WalkOne<Pubsub::Name>(names);                      \
    EXPECT_EQ(Pubsub::Name{}.MsgType, Pubsub::Name::RkMsgType) << #Name;
    RK_PUBSUB_MESSAGES(RK_SERVER_TEST_WALK_)
#undef RK_SERVER_TEST_WALK_
    records_test::WalkOne<GL2A::RankingInitPageInfo>(names);
    records_test::WalkOne<G2GL::PRankGameMatchPlayerInfo>(names);
    EXPECT_EQ(names.size(), 28u);
    EXPECT_EQ(names.front(), "Pubsub.ChatFriendMsg");
    EXPECT_EQ(names.back(), "G2GL.PRankGameMatchPlayerInfo");
}

}  // namespace
