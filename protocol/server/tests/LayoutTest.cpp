// Golden bodies of the server channels: the layouts that are easy to get wrong (positions left
// unused, 64-bit floats, members in another order than in a like message, empty collections
// and new records instead of nil), then bodies a peer may send that differ from what a class
// writes, then bodies that must be refused.
#include <gtest/gtest.h>

#include <string>

#include "protocol/server/tests/ServerCases.h"

namespace {

using server_test::OpsOf;

// Each row: a fresh instance with the JSON members applied encodes to `hex`, and `hex` decodes
// to a value that encodes to `hex` again.
TEST(ServerLayouts, EncodeByteForByteAndDecodeBack) {
    struct Row {
        const char* name;
        const char* json;
        const char* hex;
    };
    const Row rows[] = {
        // S2S: key 0 in the uint32 form, -1 as one byte.
        {"S2S.KeepAliveReq", "{}", "94 CE 00 7A 12 05 A0 00 00"},
        {"S2S.KeepAliveReq", R"({"remoteEndPoint":"h","startTimeTick":-1,"sourceServerID":3})", "94 CE 00 7A 12 05 A1 68 FF 03"},
        {"S2S.KeepAliveRes", R"({"serverID":2})", "93 CE 00 7A 12 06 00 02"},
        // Pubsub: key 0 is the bus id; the two friend messages differ only there.
        {"Pubsub.SyncSeasonChangeMsg", "{}", "91 0F"},
        {"Pubsub.SyncDailyRefreshMsg", "{}", "91 10"},
        {"Pubsub.FriendRequestMsg", R"({"senderUID":1,"receiverUID":2})", "93 02 01 02"},
        {"Pubsub.FriendDeleteMsg", R"({"senderUID":1,"receiverUID":2})", "93 04 01 02"},
        {"Pubsub.SetUpRoomAISettingMsg", R"({"playWithAI":true,"isFixedLevel":true,"isObserverMode":true,"enablePowerStone":true,"isEnableAscensionLevel":true})",
         "9B 0D 90 C3 00 00 C3 00 C3 00 C3 C3"},  // the longest bus message: bools at 2, 5, 7, 9, 10
        {"Pubsub.PubSubWaitingCompleteMsg", "{}", "93 14 00 90"},  // EMatchType 0 names no member
        {"Pubsub.TeamGameStartMsg", R"({"teamCodeList":["AB"]})", "92 11 91 A2 41 42"},
        {"Pubsub.ChatFriendMsg", "{}", "97 01 00 00 00 A0 00 A0"},
        // The channel records: position 0 nil, the score always a float64.
        {"GL2A.RankingInitPageInfo", R"({"playerUID":5,"playerSore":1.5})", "93 C0 05 CB 3F F8 00 00 00 00 00 00"},
        {"GL2A.RankingInitPageInfo", "{}", "93 C0 00 CB 00 00 00 00 00 00 00 00"},
        {"G2GL.PRankGameMatchPlayerInfo", R"({"playerUID":1,"mmr":1500})", "93 C0 01 CD 05 DC"},
        // M2A, F2A: replies without payload are the id and the error code.
        {"M2A.APIGameRoomEndRes", "{}", "92 CE 00 2D C6 C2 00"},
        {"M2A.APIPlayerGameInfoReq", "{}", "94 CE 00 2D C6 C3 00 90 C2"},
        {"F2A.APICompletePoolMatchingRes", "{}", "92 CE 00 6A D3 AA 00"},
        {"F2A.APIFailPoolMatchingRes", "{}", "92 CE 00 6A D3 AC 00"},
        // G2M: targeted replies without payload are arrays of 3; JoinRoomRes is 20 long.
        {"G2M.LeaveRoomRes", "{}", "93 CE 00 5B 8D 87 00 00"},
        {"G2M.StartRoomRes", "{}", "93 CE 00 5B 8D 8B 00 00"},
        {"G2M.JoinRoomRes", "{}", "DC 00 14 CE 00 5B 8D 85 00 00 90 90 00 A0 00 00 00 00 C2 00 C2 00 00 C2 00 C2 C2"},
        {"G2M.AddRoomBattleLogSig", "{}", "95 CE 00 5B 91 71 00 90 00 00"},
        {"G2M.RestartMatchmakingSig", "{}", "94 CE 00 5B 91 6D 90 00 00"},
        // G2GL team requests: like members at other keys in like messages.
        {"G2GL.TSTeamLeaveRes", "{}", "93 CE 00 1E 87 44 00 00"},
        {"G2GL.TSTeamInviteAcceptReq", R"({"teamCode":"AB","invitePlayerUID":5})", "94 CE 00 1E 87 47 00 A2 41 42 05"},
        {"G2GL.TSTeamInviteRejectReq", R"({"teamCode":"AB","invitePlayerUID":5})", "94 CE 00 1E 87 49 00 05 A2 41 42"},
        {"G2GL.TSTeamReadyStateChangeReq", R"({"isReady":true})", "94 CE 00 1E 87 6D 00 00 C3"},
        {"G2GL.TSTeamReadyStateChangeReq", R"({"isReady":false})", "94 CE 00 1E 87 6D 00 00 C2"},
        {"G2GL.TSGetMatchConditionInfoRes", "{}", "94 CE 00 1E 87 78 00 00 90"},
        // G2GL signals: key 1 unused in two matchmaking signals, not in their ToMembers forms.
        {"G2GL.TSTeamCancelMatchmakingSig", "{}", "93 CE 00 1E 87 7C C0 00"},
        {"G2GL.TSTeamStartMatchmakingSig", R"({"leaderPlayerUID":9})", "93 CE 00 1E 87 7D C0 09"},
        {"G2GL.TSTeamStartMatchmakingToMembersSig", "{}", "92 CE 00 1E 87 7E 00"},
        {"G2GL.TSTeamCancelMatchmakingToMembersSig", "{}", "92 CE 00 1E 87 7F 00"},
        {"G2GL.TSTeamReadyStateChangeSig", R"({"isMemberReady":true,"isTargetLeader":true})", "95 CE 00 1E 87 6F 00 00 C3 C3"},
        // G2GL session, calendar, ranking and ranked matchmaking.
        {"G2GL.DailyRefreshSig", "{}", "91 CE 00 1E 87 67"},
        {"G2GL.ExpireSessionSig", R"({"playerUID":3})", "92 CE 00 1E 87 63 03"},
        {"G2GL.ShareRankingTopPlayersSig", "{}", "94 CE 00 1E 88 43 C0 00 90"},
        {"G2GL.SharePeriodRankingTopPlayersSig", "{}", "94 CE 00 1E 88 44 C0 00 90"},
        {"G2GL.RankGameMatchmakingReq", "{}", "95 CE 00 6A D7 91 00 00 00 90"},
        {"G2GL.RankGameMatchmakingReq", R"({"matchPlayerInfos":[{"playerUID":1,"mmr":1500}]})",
         "95 CE 00 6A D7 91 00 00 00 91 93 C0 01 CD 05 DC"},
        // G2A account and selections.
        {"G2A.APILogoutReq", R"({"playerUID":4})", "92 CE 00 1E 84 99 04"},
        {"G2A.APILogoutRes", "{}", "92 CE 00 1E 84 9A 00"},
        {"G2A.APICompositeSelectRes", R"({"selectedPilotMasterID":1,"selectedRobotMasterID":2})", "94 CE 00 1E 84 98 00 01 02"},
        {"G2A.APISelectPilotRes", R"({"playerUID":4,"selectedPilotMasterID":1})", "94 CE 00 1E 84 8A 00 04 01"},
        {"G2A.APIChangeEmoticonSlotReq", "{}", "93 CE 00 1E 84 91 00 80"},  // an empty map, not nil
        // G2A progression: bool and count between the reward collections; an absent reward record.
        {"G2A.APISeasonPassRewardRes", R"({"isPremium":true,"repeatRewardCount":2})", "99 CE 00 1E 84 EA 00 00 00 00 C3 90 02 80"},
        {"G2A.APITrophyRewardPlayerRes", R"({"rewardResultGroups":[[1,null]]})", "96 CE 00 1E 84 E6 00 00 00 91 92 01 C0 80"},
        {"G2A.APIStopMatchmakingRes", "{}", "92 CE 00 1E 86 14 00"},
        // G2A friends, missions, rankings: scores are float64 even when whole.
        {"G2A.APIRequestFriendRes", "{}", "92 CE 00 1E 86 76 00"},
        {"G2A.APIAddRankingPlayerInfoReq", R"({"categoryID":3,"playerUID":9,"score":100.0})",
         "94 CE 00 1E 87 D3 03 09 CB 40 59 00 00 00 00 00 00"},
        {"G2A.APIAddRankingPlayerInfoRes", R"({"FinalScore":2.0})", "93 CE 00 1E 87 D4 00 CB 40 00 00 00 00 00 00 00"},
        {"G2A.APIChangeCategoryRankingReq", R"({"categoryID":3,"playerUID":9,"toCategoryID":4})", "94 CE 00 1E 87 D5 03 09 04"},
        {"G2A.APIChangeMissionNoticeStateReq", "{}", "93 CE 00 1E 87 A5 00 90"},
        {"G2A.APIChangeMissionReq", R"({"changedInfo":[["StateChanged",null]]})", "93 CE 00 1E 87 A1 00 91 92 01 C0"},
        // G2A administration: the currency kind as its integer, sets as arrays.
        {"G2A.APIAdminAddCurrencyReq", R"({"playerUID":7,"type":"Gold","amount":100})", "94 CE 00 1E 88 07 07 01 64"},
        {"G2A.APIAdminAddPilotReq", R"({"playerUID":1,"pilotMasterID":101})", "93 CE 00 1E 88 19 01 65"},
        {"G2A.APIAdminAddSkinRes", R"({"skinMasterIDs":[5]})", "93 CE 00 1E 88 1E 00 91 05"},
        {"G2A.APIAdminAddPilotRes", "{}", "94 CE 00 1E 88 1A 00 80 90"},
        {"G2A.APIAdminRemovePilotRes", R"({"pilotMasterID":101})", "93 CE 00 1E 88 28 00 65"},
        {"G2A.APIAdminResetEmailReq", R"({"playerUID":1})", "92 CE 00 1E 88 39 01"},
        {"G2A.APIAdminResetEmailRes", "{}", "92 CE 00 1E 88 3A 00"},
        // G2A events and refreshes.
        {"G2A.APICheckSeasonInfoReq", "{}", "91 CE 00 6A CF C1"},
        {"G2A.APIRefreshReq", "{}", "91 CE 00 6A CF C3"},
        {"G2A.APICheckSeasonInfoRes", "{}", "92 CE 00 6A CF C2 00"},
        {"G2A.APIRefreshRes", R"({"missionInfo":{"Event":[]},"dailyShopInfo":null})", "94 CE 00 6A CF C4 00 81 01 90 C0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.json);
        const auto ops = OpsOf(row.name);
        EXPECT_EQ(ops.encode(rk::proto::Json::parse(row.json)), row.hex);
        EXPECT_EQ(ops.reencode(row.hex), row.hex);
    }
}

// A fresh instance writes the nested array of a new record at its record position, never nil.
TEST(ServerLayouts, FreshRecordsAreNestedArrays) {
    struct Row {
        const char* name;
        const char* prefix;  // the body up to the record position
        const char* suffix;  // what follows the record ("" when nothing is checked)
        int header;          // the record's array header where its length is known, else -1
    };
    const Row rows[] = {
        {"Pubsub.FriendAcceptMsg", "94 03 00 00", "", -1},
        {"G2M.CreateRoomReq", "97 CE 00 5B 8D 82 00 00", "00 00 00", -1},
        {"G2M.JoinRoomReq", "94 CE 00 5B 8D 84 00 00", "", -1},
        {"G2M.QueryInGameInfoRes", "94 CE 00 5B 8D 96 00 00", "", -1},
        {"G2M.CompleteMatchmakingSig", "98 CE 00 5B 91 69 00", "00 00 00 00 00", -1},
        {"G2GL.TSTeamCreateReq", "93 CE 00 1E 87 3D 00", "", 0x9E},  // TeamMemberInfo: 14 elements
        {"G2GL.TSTeamJoinRequestReq", "95 CE 00 1E 87 4B 00", "A0 00", 0x96},  // TeamMemberCandidateInfo: 6
        {"G2GL.TSTeamInviteSig", "93 CE 00 1E 87 6B 00", "", -1},
        {"G2GL.TSTeamJoinRequestAcceptSig", "93 CE 00 1E 87 61", "00", -1},
        {"G2GL.TSTeamMemberGameEndSig", "96 CE 00 1E 87 81 A0 A0", "00 00", -1},
        {"G2A.APILoginRes", "95 CE 00 1E 84 82 00 A0", "C2", -1},
        {"G2A.APIGetFriendInfoDetailRes", "93 CE 00 1E 86 8A 00", "", -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string hex = OpsOf(row.name).encode(rk::proto::Json::object());
        const std::string prefix(row.prefix);
        ASSERT_TRUE(hex.starts_with(prefix)) << hex;
        ASSERT_GT(hex.size(), prefix.size() + 2);
        const std::uint8_t next = FromHex(hex.substr(prefix.size()))[0];
        EXPECT_TRUE((next >= 0x90 && next <= 0x9F) || next == 0xDC) << hex;  // an array header, not C0
        if (row.header >= 0) {
            EXPECT_EQ(next, row.header) << hex;
        }
        EXPECT_TRUE(hex.ends_with(row.suffix)) << hex;
    }
}

// Bodies that differ from what the class writes: values at unused positions, arrays cut short
// or longer, nil members, other ids at position 0. Each decodes, and re-encoding gives `again`
// (empty: the body of a fresh instance, every member not reached kept its constructor value).
TEST(ServerLayouts, ReadsWhatAPeerMaySend) {
    struct Row {
        const char* name;
        const char* hex;
        const char* again;
    };
    const Row rows[] = {
        // Position 0 of the records and key 1 of four G2GL signals are skipped whatever they hold.
        {"GL2A.RankingInitPageInfo", "93 07 05 CB 3F F8 00 00 00 00 00 00", "93 C0 05 CB 3F F8 00 00 00 00 00 00"},
        {"GL2A.RankingInitPageInfo", "93 81 01 02 05 03", "93 C0 05 CB 40 08 00 00 00 00 00 00"},  // an integer score
        {"G2GL.PRankGameMatchPlayerInfo", "92 05 01", "93 C0 01 00"},
        {"G2GL.TSTeamStartMatchmakingSig", "93 CE 00 1E 87 7D 07 09", "93 CE 00 1E 87 7D C0 09"},
        {"G2GL.TSTeamStartMatchmakingSig", "92 CE 00 1E 87 7D 07", ""},
        {"G2GL.ShareRankingTopPlayersSig", "94 CE 00 1E 88 43 05 00 90", ""},
        {"G2GL.DailyRefreshSig", "93 CE 00 1E 87 67 01 A1 78", ""},
        // Another id at position 0: a socket message keeps its own.
        {"G2GL.ExpireSessionSig", "92 CE 00 1E 84 E5 03", "92 CE 00 1E 87 63 03"},
        {"G2M.StartRoomRes", "93 CE 00 5B 8D 8A 00 00", "93 CE 00 5B 8D 8B 00 00"},
        // ... and a bus message keeps the sender's.
        {"Pubsub.ChatFriendMsg", "97 02 01 02 00 A0 00 A0", "97 02 01 02 00 A0 00 A0"},
        {"Pubsub.FriendRequestMsg", "93 04 01 02", "93 04 01 02"},
        {"Pubsub.FriendDeleteMsg", "93 02 01 02", "93 02 01 02"},
        {"Pubsub.SyncSeasonChangeMsg", "92 0F 05", "91 0F"},
        // Short arrays keep the constructor's values.
        {"S2S.KeepAliveRes", "92 CE 00 7A 12 06 05", "93 CE 00 7A 12 06 05 00"},
        {"S2S.KeepAliveRes", "91 CE 00 7A 12 06", ""},
        {"M2A.APIRoomSlotInfoRes", "95 CE 00 2D C6 C6 00 07 A1 78 05", "99 CE 00 2D C6 C6 00 07 A1 78 05 00 00 00 00"},
        {"M2A.APIGameRoomEndRes", "91 CE 00 2D C6 C2", ""},
        {"G2M.JoinRoomRes", "93 CE 00 5B 8D 85 00 00", ""},
        {"G2M.LeaveRoomRes", "91 CE 00 5B 8D 87", ""},
        {"G2GL.RankGameMatchmakingRes", "93 CE 00 6A D7 92 00 00", "94 CE 00 6A D7 92 00 00 A0"},
        {"G2GL.TSTeamJoinRequestRejectRes", "93 CE 00 1E 87 50 00 00", "94 CE 00 1E 87 50 00 00 00"},
        {"G2A.APILoginRes", "92 CE 00 1E 84 82 00", ""},
        {"G2A.APIStartMatchmakingRes", "92 CE 00 1E 86 12 00", "93 CE 00 1E 86 12 00 A0"},
        {"G2A.APIAdminAddRobotRes", "93 CE 00 1E 88 1C 00 80", "94 CE 00 1E 88 1C 00 80 90"},
        {"G2A.APIAdminAddCurrencyRes", "92 CE 00 1E 88 08 00", ""},
        {"G2A.APIGetFriendInfoDetailRes", "92 CE 00 1E 86 8A 00", ""},
        // Longer arrays: the extra positions are skipped.
        {"G2M.ReadyRoomRes", "96 CE 00 5B 8D 89 00 07 C3 90 A1 78", "95 CE 00 5B 8D 89 00 07 C3 90"},
        {"G2GL.TSTeamJoinRequestRejectRes", "95 CE 00 1E 87 50 05 06 07 08", "94 CE 00 1E 87 50 05 06 07"},
        {"G2A.APISelectPilotReq", "95 CE 00 1E 84 89 04 01 C3 A1 78", "93 CE 00 1E 84 89 04 01"},
        {"G2A.APIAdminResetEmailRes", "94 CE 00 1E 88 3A 00 01 02", "92 CE 00 1E 88 3A 00"},
        {"G2A.APICheckSeasonInfoRes", "94 CE 00 6A CF C2 00 01 02", "92 CE 00 6A CF C2 00"},
        // Nil makes a string, collection or record absent (and travels back as nil).
        {"Pubsub.PubSubCompleteMatchmakingSig", "9A 16 C0 00 00 00 00 00 00 A0 00", "9A 16 C0 00 00 00 00 00 00 A0 00"},
        {"F2A.APICompletePoolMatchingReq", "92 CE 00 6A D3 A9 C0", "92 CE 00 6A D3 A9 C0"},
        {"G2M.JoinRoomRes", "DC 00 14 CE 00 5B 8D 85 00 00 C0 90 00 A0 00 00 00 00 C2 00 C2 00 00 C2 00 C2 C2",
         "DC 00 14 CE 00 5B 8D 85 00 00 C0 90 00 A0 00 00 00 00 C2 00 C2 00 00 C2 00 C2 C2"},
        {"G2GL.TSGetMatchConditionInfoRes", "94 CE 00 1E 87 78 00 00 C0", "94 CE 00 1E 87 78 00 00 C0"},
        {"G2GL.RankGameMatchmakingRes", "94 CE 00 6A D7 92 00 00 C0", "94 CE 00 6A D7 92 00 00 C0"},
        {"G2A.APIStartMatchmakingRes", "93 CE 00 1E 86 12 00 C0", "93 CE 00 1E 86 12 00 C0"},
        {"G2A.APIAdminCompleteMissionReq", "94 CE 00 1E 88 17 07 C0 09", "94 CE 00 1E 88 17 07 C0 09"},
        {"G2A.APIAdminAddRobotRes", "94 CE 00 1E 88 1C 00 80 C0", "94 CE 00 1E 88 1C 00 80 C0"},
        {"G2A.APIRefreshRes", "94 CE 00 6A CF C4 00 80 C0", "94 CE 00 6A CF C4 00 80 C0"},
        {"G2A.APIGetEventsRes", "93 CE 00 1E 88 6A 00 C0", "93 CE 00 1E 88 6A 00 C0"},
        {"G2A.APIGetFriendInfoDetailRes", "93 CE 00 1E 86 8A 00 C0", "93 CE 00 1E 86 8A 00 C0"},
        // A float64 member read from an integer; an enum value that names no member travels as is.
        {"G2A.APIAddRankingPlayerInfoRes", "93 CE 00 1E 87 D4 00 02", "93 CE 00 1E 87 D4 00 CB 40 00 00 00 00 00 00 00"},
        {"G2A.APIAdminAddCurrencyReq", "94 CE 00 1E 88 07 07 63 64", "94 CE 00 1E 88 07 07 63 64"},
        // A socket message is read from the start of its body; bytes after it are left unread.
        {"G2M.JoinRoomRes", "93 CE 00 5B 8D 85 00 00 C0", ""},
        {"G2A.APILogoutReq", "C0 00", "nil"},
        // A nil body is no message.
        {"G2A.APILogoutReq", "C0", "nil"},
        {"Pubsub.KickPlayerMsg", "C0", "nil"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.hex);
        const auto ops = OpsOf(row.name);
        const std::string expected = *row.again ? std::string(row.again) : ops.encode(rk::proto::Json::object());
        EXPECT_EQ(ops.reencode(row.hex), expected);
    }
}

// Bodies that must be refused with an error, never read half-way.
TEST(ServerLayouts, RefusesMalformedBodies) {
    struct Row {
        const char* name;
        const char* hex;
    };
    const Row rows[] = {
        {"G2A.APILogoutReq", "92 CE 00 1E 84 99 A1 78"},                  // a string where an int64 stands
        {"G2A.APILogoutReq", "CE 00 1E 84 99"},                           // not an array
        {"G2A.APIAdminAddPilotReq", "93 CE 00 1E 88 19 01 CE 80 00 00 00"},  // 2^31 does not fit int32
        {"Pubsub.ChatFriendMsg", "97 A1 78 01 02 00 A0 00 A0"},           // a string as the bus id
        {"Pubsub.TeamGameStartMsg", "92 11 91 05"},                       // a number in a list of strings
        {"G2GL.TSTeamReadyStateChangeReq", "94 CE 00 1E 87 6D 00 00 01"},  // a number where a bool stands
        {"GL2A.RankingInitPageInfo", "93 C0 05 A1 78"},                   // a string as the score
        {"G2A.APIChangeEmoticonSlotReq", "93 CE 00 1E 84 91 00 82 01 02 01 03"},  // a repeated map key
        {"G2A.APIAdminAddSkinRes", "93 CE 00 1E 88 1E 00 92 05"},         // cut short
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + " " + row.hex);
        EXPECT_TRUE(OpsOf(row.name).reencode(row.hex).starts_with("decode failed")) << OpsOf(row.name).reencode(row.hex);
    }
}

}  // namespace
