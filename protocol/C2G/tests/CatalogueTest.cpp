#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "protocol/C2G/Catalogue.h"
#include "protocol/C2G/Login.h"
#include "protocol/core/Registry.h"

namespace {

using rk::proto::IMsgTypePair;
using rk::proto::JsonOptions;

std::map<std::string, const IMsgTypePair*> ChannelClasses() {
    C2G::LinkCatalogue();
    std::map<std::string, const IMsgTypePair*> classes;
    for (const IMsgTypePair* pair : rk::proto::Serializers().All()) {
        const std::string name(pair->ClassName());
        if (name.starts_with("C2G.")) classes[name.substr(4)] = pair;
    }
    return classes;
}

enum class Base { Msg, Res, ApiRes };

Base BaseOf(const IMsgTypePair& pair) {
    const auto message = pair.Create();
    if (dynamic_cast<const IAPIResMsg*>(message.get())) return Base::ApiRes;
    if (dynamic_cast<const IResMsg*>(message.get())) return Base::Res;
    return Base::Msg;
}

// The whole channel is filed, every class under its own id and with the base its kind takes:
// requests and pushes on IMsg, replies on IResMsg, a request N answered at N+1 by the reply of
// the same name.
TEST(C2GCatalogue, EveryClassFollowsTheChannelRules) {
    const auto classes = ChannelClasses();
    EXPECT_EQ(classes.size(), 311u);  // every request, reply and push of the client channel
    EXPECT_NO_THROW(rk::proto::Serializers().Validate());

    const std::set<std::string> unsuffixedPushes = {"ChangeExplorationSlotSync", "SyncNftImageToProfile",
                                                    "FailMatchMaking"};
    const std::set<std::string> pushesWithCode = {"EndGamePlayerSig", "DebugServerLogSig"};
    for (const auto& [name, pair] : classes) {
        SCOPED_TRACE(name);
        const std::string stem = name.substr(0, name.size() - 3);
        const std::string suffix = name.size() > 3 ? name.substr(name.size() - 3) : name;
        const Base base = BaseOf(*pair);
        const auto id = static_cast<std::int32_t>(pair->Id());
        if (suffix == "Req") {
            EXPECT_EQ(base, Base::Msg);
            if (name == "CancelInGameAndForgetReq") {
                EXPECT_FALSE(classes.contains(stem + "Res"));
                continue;
            }
            ASSERT_TRUE(classes.contains(stem + "Res"));
            EXPECT_EQ(static_cast<std::int32_t>(classes.at(stem + "Res")->Id()), id + 1);
        } else if (suffix == "Res") {
            EXPECT_EQ(base, name == "RefreshFriendOnOfflineRes" ? Base::ApiRes : Base::Res);
            EXPECT_TRUE(classes.contains(stem + "Req"));
        } else if (suffix == "Sig") {
            EXPECT_EQ(base, pushesWithCode.contains(name) ? Base::Res : Base::Msg);
        } else {
            EXPECT_TRUE(unsuffixedPushes.contains(name));
            EXPECT_EQ(base, Base::Msg);
        }
    }
}

// The members that never appear in a log line: the session token, the publisher kit's and the
// wallet's access tokens, and the one-time authorisation and mint addresses. Every other member
// of the channel is shown.
TEST(C2GCatalogue, SecretMembersAreRedactedInDumps) {
    const std::map<std::string, std::set<std::string>> secrets = {
        {"LoginReq", {"accessToken"}},          {"LoginRes", {"token"}},
        {"ReconnectReq", {"token"}},            {"ConnectVexoAuthReq", {"accessToken"}},
        {"PreMintRes", {"mintReqUrl"}},         {"PreDunmothAuthRes", {"authReqUrl"}},
    };
    for (const auto& [name, pair] : ChannelClasses()) {
        SCOPED_TRACE(name);
        const auto message = pair->Create();
        const auto shown = pair->ToJson(*message, JsonOptions{false});
        const auto logged = pair->ToJson(*message, JsonOptions{true});
        std::set<std::string> redacted;
        for (const auto& [member, value] : shown.items())
            if (logged.at(member) != value) {
                EXPECT_EQ(logged.at(member), "[redacted]");
                redacted.insert(member);
            }
        const auto it = secrets.find(name);
        EXPECT_EQ(redacted, it == secrets.end() ? std::set<std::string>{} : it->second);
    }

    C2G::ReconnectReq reconnect;
    reconnect.token = "session-5f1c";
    reconnect.playerUID = 42;
    const std::string line = rk::proto::DescribeMessage(reconnect);
    EXPECT_EQ(line.find("session-5f1c"), std::string::npos) << line;
    EXPECT_NE(line.find("\"playerUID\":42"), std::string::npos) << line;
}

}  // namespace
