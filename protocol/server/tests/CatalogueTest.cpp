// Which classes the registry files and under which ids: every socket message of the server
// channels under its own id, beside the client channel's (no id is taken twice), with the base
// its kind takes; no bus message and no channel record; nothing under the ids that have no class.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <set>
#include <string>

#include "protocol/C2G/Catalogue.h"
#include "protocol/core/Registry.h"
#include "protocol/server/G2AAccount.h"
#include "protocol/server/tests/ServerCases.h"

namespace {

using rk::proto::IMsgTypePair;
using rk::proto::Serializers;

enum class Base { Msg, Res, ApiRes, Target, TargetRes };

Base BaseOf(const IMsgTypePair& pair) {
    const auto message = pair.Create();
    if (dynamic_cast<const IAPIResMsg*>(message.get())) return Base::ApiRes;
    if (dynamic_cast<const ITargetResMsg*>(message.get())) return Base::TargetRes;
    if (dynamic_cast<const IResMsg*>(message.get())) return Base::Res;
    if (dynamic_cast<const ITargetMsg*>(message.get())) return Base::Target;
    return Base::Msg;
}

struct Channel {
    std::string prefix;  // of the MsgType member names
    std::size_t classes;
    Base request, reply, signal;
};

const std::map<std::string, Channel>& Channels() {
    static const std::map<std::string, Channel> channels = {
        {"S2S", {"StoS_", 2, Base::Msg, Base::Res, Base::Msg}},
        {"M2A", {"MtoA_", 6, Base::Msg, Base::ApiRes, Base::Msg}},
        {"GL2A", {"GLtoA_", 4, Base::Msg, Base::ApiRes, Base::Msg}},
        {"F2A", {"FtoA_", 4, Base::Msg, Base::ApiRes, Base::Msg}},
        {"G2M", {"GtoM_", 29, Base::Target, Base::TargetRes, Base::Msg}},
        {"G2GL", {"GtoGL_", 68, Base::Target, Base::TargetRes, Base::Msg}},
        {"G2A", {"GtoA_", 156, Base::Msg, Base::ApiRes, Base::Msg}},
    };
    return channels;
}

void LinkBoth() {
    C2G::LinkCatalogue();
    ServerChannels::LinkCatalogue();
}

TEST(ServerCatalogue, EverySocketMessageIsFiledUnderItsChannelRules) {
    LinkBoth();
    // The client channel and the server channels together take no id twice.
    EXPECT_TRUE(Serializers().Conflicts().empty());
    EXPECT_NO_THROW(Serializers().Validate());

    std::map<std::string, std::map<std::string, const IMsgTypePair*>> byChannel;
    for (const IMsgTypePair* pair : Serializers().All()) {
        const std::string name(pair->ClassName());
        const auto dot = name.find('.');
        if (dot == std::string::npos) continue;
        byChannel[name.substr(0, dot)][name.substr(dot + 1)] = pair;
    }
    EXPECT_FALSE(byChannel.contains("Pubsub"));

    std::size_t total = 0;
    for (const auto& [channelName, channel] : Channels()) {
        SCOPED_TRACE(channelName);
        const auto& classes = byChannel[channelName];
        EXPECT_EQ(classes.size(), channel.classes);
        total += classes.size();
        for (const auto& [name, pair] : classes) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(rk::EnumName(pair->Id()).starts_with(channel.prefix)) << rk::EnumName(pair->Id());
            const std::string suffix = name.substr(name.size() - 3);
            const std::string stem = name.substr(0, name.size() - 3);
            const auto id = static_cast<std::int32_t>(pair->Id());
            if (suffix == "Req") {
                EXPECT_EQ(BaseOf(*pair), channel.request);
                ASSERT_TRUE(classes.contains(stem + "Res"));
                EXPECT_EQ(static_cast<std::int32_t>(classes.at(stem + "Res")->Id()), id + 1);
            } else if (suffix == "Res") {
                EXPECT_EQ(BaseOf(*pair), channel.reply);
                EXPECT_TRUE(classes.contains(stem + "Req"));
            } else {
                ASSERT_EQ(suffix, "Sig");
                // The two matchmaking outcomes of the match server carry an error code.
                const bool withCode = channelName == "G2M" && (name == "CompleteMatchmakingSig" || name == "FailMatchmakingSig");
                EXPECT_EQ(BaseOf(*pair), withCode ? Base::Res : channel.signal);
            }
        }
    }
    EXPECT_EQ(total, 269u);
}

// Filed ids that the tables spell differently from the class, and ids that no class carries.
TEST(ServerCatalogue, IdsAndTheirClasses) {
    LinkBoth();
    const struct {
        std::int32_t id;
        const char* className;  // nullptr: nothing is filed
    } rows[] = {
        {8000005, "S2S.KeepAliveReq"},
        {8000006, "S2S.KeepAliveRes"},
        {3000005, "M2A.APIRoomSlotInfoReq"},  // MtoA_GetRoomSlotInfoReq
        {2002001, "GL2A.APIGetRankingInitPageReq"},
        {7001003, "F2A.APIFailPoolMatchingReq"},
        {6000017, "G2M.BanishRoomPlayerRes"},  // GtoM_BanishRoomPlayerReS
        {2000717, "G2GL.TSTeamJoinRequestAcceptReq"},  // GtoGL_AcceptTeamJoinReq
        {2000739, "G2GL.ExpireSessionSig"},  // GtoGL_ExireSessionSig
        {2000764, "G2GL.TSTeamCancelMatchmakingSig"},
        {2000765, "G2GL.TSTeamStartMatchmakingSig"},
        {2000766, "G2GL.TSTeamStartMatchmakingToMembersSig"},
        {2000767, "G2GL.TSTeamCancelMatchmakingToMembersSig"},
        {2000963, "G2GL.ShareRankingTopPlayersSig"},
        {7002001, "G2GL.RankGameMatchmakingReq"},
        {2000001, "G2A.APILoginReq"},
        {2000601, "G2A.APIGamePlayerEndReq"},  // GtoA_APIEndGamePlayerReq
        {2000851, "G2A.APIAddRankingPlayerInfoReq"},  // GtoA_AddGeneralRankingReq
        {2000953, "G2A.APIAdminResetEmailReq"},  // GtoA_APIResetEmailReq
        {2000959, "G2A.APIForceRefreshDailyShopReq"},
        {7000001, "G2A.APICheckSeasonInfoReq"},
        {2000523, "C2G.RefreshFriendOnOfflineReq"},  // a GtoA_ id carried by the client channel
        {2000524, "C2G.RefreshFriendOnOfflineRes"},
        {2000003, nullptr}, {2000004, nullptr}, {2000605, nullptr}, {2000606, nullptr},
        {2000705, nullptr}, {2000706, nullptr}, {2000721, nullptr}, {2000722, nullptr},
        {2000723, nullptr}, {2000724, nullptr}, {8000001, nullptr}, {8000004, nullptr},
        {6000013, nullptr}, {6000020, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        const IMsgTypePair* pair = Serializers().Find(static_cast<MsgType>(row.id));
        if (!row.className) {
            EXPECT_EQ(pair, nullptr) << pair->ClassName();
            continue;
        }
        ASSERT_NE(pair, nullptr);
        EXPECT_EQ(pair->ClassName(), row.className);
    }
}

// The bus messages and the channel records are declared (they have formatters) but never filed,
// neither by name nor under the MsgType that shares their numeric value.
TEST(ServerCatalogue, BusMessagesAndRecordsAreNotFiled) {
    LinkBoth();
    std::size_t bus = 0;
    for (const auto& [name, ops] : server_test::UnfiledTypes()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Serializers().FindByName(name), nullptr);
        if (name.starts_with("Pubsub.")) ++bus;
    }
    EXPECT_EQ(bus, 26u);
    for (std::int32_t id = 1; id <= 28; ++id) EXPECT_EQ(Serializers().Find(static_cast<MsgType>(id)), nullptr) << id;
}

}  // namespace

// A second class for a taken id is refused and reported; the first keeps the id. (Outside the
// unnamed namespace: the class's comparison is never called.)
namespace server_test_dup {
RK_MESSAGE_IMPL_(LoginReqTwin, "Test.LoginReqTwin", IMsg, MsgType, GtoA_LoginReq, RK_NO_FIELDS);
}  // namespace server_test_dup

namespace {

TEST(ServerCatalogue, ASecondClassForATakenIdIsRefused) {
    rk::proto::MessageRegistry registry;
    registry.Add(std::make_unique<rk::proto::MsgTypePair<G2A::APILoginReq>>());
    registry.Add(std::make_unique<rk::proto::MsgTypePair<server_test_dup::LoginReqTwin>>());
    ASSERT_EQ(registry.Conflicts().size(), 1u);
    EXPECT_NE(registry.Conflicts()[0].find("G2A.APILoginReq"), std::string::npos) << registry.Conflicts()[0];
    EXPECT_NE(registry.Conflicts()[0].find("Test.LoginReqTwin"), std::string::npos) << registry.Conflicts()[0];
    EXPECT_THROW(registry.Validate(), std::logic_error);
    ASSERT_NE(registry.Find(MsgType::GtoA_LoginReq), nullptr);
    EXPECT_EQ(registry.Find(MsgType::GtoA_LoginReq)->ClassName(), "G2A.APILoginReq");
    EXPECT_EQ(registry.Size(), 1u);
}

}  // namespace
