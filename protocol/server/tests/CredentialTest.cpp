// Credentials travel marked Secret in both catalogues, so that no dump (logs, `rakmoor msg
// decode`) shows them in clear.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/C2G/Catalogue.h"
#include "protocol/core/Registry.h"
#include "protocol/core/tests/CredentialCheck.h"
#include "protocol/server/Catalogue.h"
#include "protocol/server/G2AAccount.h"
#include "protocol/server/G2GLSession.h"
#include "protocol/server/GL2A.h"
#include "protocol/server/Pubsub.h"

namespace {

// Every class filed by the client channel and the server channels, the bus messages and the
// two channel records: no string or bytes member named for a token, session key, password or
// secret is left unmarked.
TEST(ServerCredentials, EveryCredentialOfBothCataloguesIsSecret) {
    C2G::LinkCatalogue();
    ServerChannels::LinkCatalogue();
    const auto& registry = rk::proto::Serializers();
    EXPECT_GT(registry.Size(), 500u);  // both catalogues are there
    std::vector<std::string> unmarked = credential_check::UnmarkedCredentials(registry);
#define RK_SERVER_TEST_FACTS_(Name) \
    credential_check::CollectUnmarked("Pubsub." #Name, rk::proto::FieldFactsOf<Pubsub::Name>(), unmarked);
    RK_PUBSUB_MESSAGES(RK_SERVER_TEST_FACTS_)
#undef RK_SERVER_TEST_FACTS_
    credential_check::CollectUnmarked("GL2A.RankingInitPageInfo", rk::proto::FieldFactsOf<GL2A::RankingInitPageInfo>(),
                                      unmarked);
    credential_check::CollectUnmarked("G2GL.PRankGameMatchPlayerInfo",
                                      rk::proto::FieldFactsOf<G2GL::PRankGameMatchPlayerInfo>(), unmarked);
    EXPECT_EQ(unmarked, std::vector<std::string>{});
}

TEST(ServerCredentials, LoginTwinsDumpTheirCredentialsRedacted) {
    G2A::APILoginReq req;
    req.accessToken = "access-1234";
    req.DID = "device-7";
    G2A::APILoginRes res;
    res.sessionKey = "session-5678";
    for (const std::string& line : {rk::proto::DescribeMessage(req), rk::proto::DescribeMessage(res)}) {
        SCOPED_TRACE(line);
        EXPECT_NE(line.find("[redacted]"), std::string::npos);
        EXPECT_EQ(line.find("access-1234"), std::string::npos);
        EXPECT_EQ(line.find("session-5678"), std::string::npos);
    }
    EXPECT_NE(rk::proto::DescribeMessage(req).find("device-7"), std::string::npos);
}

}  // namespace
