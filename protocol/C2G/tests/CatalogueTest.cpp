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

// Every client-channel id is carried by the class of its name (C2G. and the member name without
// its prefix), except the ids whose class is named otherwise and the two classes under GtoA ids;
// the nine ids that no class carries stay unfiled. So each class sits under its own id and the
// channel's ids are all covered.
TEST(C2GCatalogue, EveryIdIsCarriedByTheClassOfItsName) {
    const auto classes = ChannelClasses();
    const std::map<std::string, std::string> otherNames = {
        {"CtoG_CreateTeamReq", "TeamCreateReq"},
        {"CtoG_CreateTeamRes", "TeamCreateRes"},
        {"CtoG_LeaveTeamReq", "TeamLeaveReq"},
        {"CtoG_LeaveTeamRes", "TeamLeaveRes"},
        {"CtoG_InviteTeamReq", "TeamInviteReq"},
        {"CtoG_InviteTeamRes", "TeamInviteRes"},
        {"CtoG_InviteTeamAcceptReq", "TeamInviteAcceptReq"},
        {"CtoG_InviteTeamAcceptRes", "TeamInviteAcceptRes"},
        {"CtoG_InviteTeamRejectReq", "TeamInviteRejectReq"},
        {"CtoG_InviteTeamRejectRes", "TeamInviteRejectRes"},
        {"CtoG_JoinTeamRequestReq", "TeamJoinRequestReq"},
        {"CtoG_JoinTeamRequestRes", "TeamJoinRequestRes"},
        {"CtoG_AcceptTeamJoinReq", "TeamJoinRequestAcceptReq"},
        {"CtoG_AcceptTeamJoinRes", "TeamJoinRequestAcceptRes"},
        {"CtoG_RejectTeamJoinReq", "TeamJoinRequestRejectReq"},
        {"CtoG_RejectTeamJoinRes", "TeamJoinRequestRejectRes"},
        {"CtoG_KickTeamReq", "TeamKickReq"},
        {"CtoG_KickTeamRes", "TeamKickRes"},
        {"CtoG_TeamInviteAcceptToTeammateSig", "TeamInviteAcceptTeammateSig"},
        {"CtoG_TeamInviteRejectToTeammateSig", "TeamInviteRejectTeamMateSig"},
        {"CtoG_TeamMatchingStateChangeSig", "TeamReadyStateChangeSig"},
        {"CtoG_TeamOnOfflineSig", "TeamMemberOnOfflineSig"},
        {"CtoG_AdminCommandReq", "CheatCommandReq"},
        {"CtoG_AdminCommandRes", "CheatCommandRes"},
        {"GtoA_RefreshFriendOnOfflineReq", "RefreshFriendOnOfflineReq"},
        {"GtoA_RefreshFriendOnOfflineRes", "RefreshFriendOnOfflineRes"},
    };
    const std::set<std::string> withoutClass = {
        "CtoG_GetPlayerInfoReq", "CtoG_GetPlayerInfoRes", "CtoG_CreateTeamCodeReq", "CtoG_CreateTeamCodeRes",
        "CtoG_JoinTeamReq",      "CtoG_JoinTeamRes",      "CtoG_GetEventsReq",      "CtoG_GetEventsRes",
        "GtoC_RefreshMissionSig"};

    std::map<std::string, std::string> expected;  // class -> id member
    for (const auto& e : rk::EnumEntries<MsgType>()) {
        const std::string member(e.Name);
        if (withoutClass.contains(member)) continue;
        if (auto it = otherNames.find(member); it != otherNames.end()) {
            expected[it->second] = member;
        } else if (member.starts_with("CtoG_") || member.starts_with("GtoC_")) {
            expected[member.substr(5)] = member;
        }
    }
    std::map<std::string, std::string> actual;
    for (const auto& [name, pair] : classes) actual[name] = rk::EnumToString(pair->Id());
    EXPECT_EQ(actual, expected);
    for (const auto& member : withoutClass)
        EXPECT_EQ(rk::proto::Serializers().Find(*rk::EnumFromName<MsgType>(member)), nullptr) << member;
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
