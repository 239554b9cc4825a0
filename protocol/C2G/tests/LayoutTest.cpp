/*
 * Pins the MessagePack layout of client-channel messages, working through the registry's
 * type-erased pairs so that the tests need no message class by name. PairOf finds the pair for a
 * row and EncodeHex turns a message into text that can be compared with it. The first test goes
 * from JSON to a message to bytes and back; the second starts from received bytes and checks what
 * the decoder keeps, skips or leaves at its default. Both run over tables, so covering another
 * layout takes a row and no new logic.
 */
#include <gtest/gtest.h>

#include <string>

#include "protocol/C2G/Catalogue.h"
#include "protocol/core/Codec.h"
#include "protocol/core/Registry.h"
#include "protocol/core/tests/Hex.h"

namespace {

using rk::proto::CodecError;
using rk::proto::IMsgTypePair;
using rk::proto::Serializers;

// Takes the class name without its channel prefix, so a row says LogoutReq for C2G.LogoutReq.
// Callers get a reference and need no null check.
const IMsgTypePair& PairOf(const std::string& className) {
    const IMsgTypePair* pair = Serializers().FindByName("C2G." + className);
    // A misspelt or unfiled name throws, which ends the running test with the name in the message;
    // the rows after it are then not tried.
    if (!pair) throw std::runtime_error("no class C2G." + className);
    return *pair;
}

// Encodes the body alone, without the length and id that stand before it in a frame. A codec
// failure comes back as text that cannot equal a row's hex, so the caller's comparison fails and
// prints the cause.
std::string EncodeHex(const IMsgTypePair& pair, const IMsg& message) {
    std::vector<std::uint8_t> body;
    CodecError error;
    if (!pair.Serialize(message, body, error)) return "encode failed: " + error.ToString();
    return ToHex(body);
}

// Bodies of the client channel, member values given as the JSON view. The body-less requests
// and pushes are one-element arrays and the body-less replies two-element arrays; the rows
// after them hold the layouts that are easy to get wrong (orders that differ between related
// messages, unsigned bytes, 64-bit sets, positions without a member, empty strings).
TEST(C2GLayouts, EncodeByteForByteAndDecodeBack) {
    // The keys in json are member names. The hex is compared as text, so it must be spelled the
    // way ToHex prints it: upper-case pairs with one space between them.
    struct Row {
        const char* name;
        const char* json;
        const char* hex;
    };
    // How to read a row: 9n opens an array of n elements, then CE and four big-endian bytes give
    // the id. LogoutReq is 91 and 00 0F 42 6A, one element with id 1000042; LogoutRes is 92 and
    // adds errorCode 00. Above 15 elements the header becomes DC with a 16-bit count, so DC 00 11
    // in JoinRoomRes means 17. Integers take the shortest form: 77 is 4D, 200 is CC C8, 300 is CD
    // 01 2C and 70000 is CE 00 01 11 70.
    const Row rows[] = {
        {"LogoutReq", "{}", "91 CE 00 0F 42 6A"},
        {"LogoutRes", "{}", "92 CE 00 0F 42 6B 00"},
        {"WithdrawPlayerReq", "{}", "91 CE 00 0F 42 6E"},
        {"WithdrawPlayerRes", "{}", "92 CE 00 0F 42 6F 00"},
        {"WithdrawReservePlayerReq", "{}", "91 CE 00 0F 42 70"},
        {"WithdrawCancelPlayerReq", "{}", "91 CE 00 0F 42 72"},
        {"CheatCommandRes", "{}", "92 CE 00 0F 69 52 00"},
        {"GetSeasonInfoReq", "{}", "91 CE 00 0F 42 AF"},
        {"GetPersonalSeasonInfoReq", "{}", "91 CE 00 0F 42 B3"},
        {"TeamCreateReq", "{}", "91 CE 00 0F 45 60"},
        {"TeamLeaveRes", "{}", "92 CE 00 0F 45 65 00"},
        {"TeamKickRes", "{}", "92 CE 00 0F 45 75 00"},
        {"GetPlayerTeamInfoReq", "{}", "91 CE 00 0F 45 72"},
        {"TeamInviteRes", "{}", "92 CE 00 0F 45 67 00"},
        {"TeamInviteRejectRes", "{}", "92 CE 00 0F 45 6B 00"},
        {"TeamInviteRequestCancelRes", "{}", "92 CE 00 0F 45 A8 00"},
        {"TeamJoinRequestAcceptRes", "{}", "92 CE 00 0F 45 6F 00"},
        {"TeamJoinRequestRejectRes", "{}", "92 CE 00 0F 45 71 00"},
        {"TeamReadyStateChangeRes", "{}", "92 CE 00 0F 45 A4 00"},
        {"TeamStartMatchmakingSig", "{}", "91 CE 00 0F 45 AD"},
        {"TeamCancelMatchmakingSig", "{}", "91 CE 00 0F 45 AE"},
        {"RequestFriendRes", "{}", "92 CE 00 0F 44 36 00"},
        {"AcceptFriendRes", "{}", "92 CE 00 0F 44 38 00"},
        {"RejectFriendRes", "{}", "92 CE 00 0F 44 3A 00"},
        {"DeleteFriendRes", "{}", "92 CE 00 0F 44 3C 00"},
        {"AddFriendRecommendRes", "{}", "92 CE 00 0F 44 46 00"},
        {"ChatFriendRes", "{}", "92 CE 00 0F 45 C6 00"},
        {"ChatTeamRes", "{}", "92 CE 00 0F 45 C9 00"},
        {"StartMatchmakingRes", "{}", "92 CE 00 0F 43 D2 00"},
        {"StopMatchmakingReq", "{}", "91 CE 00 0F 43 D3"},
        {"StopMatchmakingRes", "{}", "92 CE 00 0F 43 D4 00"},
        {"SingleGameResultRes", "{}", "92 CE 00 0F 43 D9 00"},
        {"FailMatchMaking", "{}", "91 CE 00 0F B7 82"},
        {"FailStartingGameSig", "{}", "91 CE 00 0F B7 7B"},
        {"CancelInGameAndForgetReq", "{}", "91 CE 00 0F 45 00"},
        {"LeaveRoomReq", "{}", "91 CE 00 0F 90 65"},
        {"LeaveRoomRes", "{}", "92 CE 00 0F 90 66 00"},
        {"StartRoomReq", "{}", "91 CE 00 0F 90 69"},
        {"StartRoomRes", "{}", "92 CE 00 0F 90 6A 00"},
        {"SetUpRoomAISettingRes", "{}", "92 CE 00 0F 90 70 00"},
        {"CloseRoomByExceptSig", "{}", "91 CE 00 0F B7 81"},
        {"QueryBattleHistoryReq", "{}", "91 CE 00 0F 42 5D"},
        {"AlertSeasonChangeSig", "{}", "91 CE 00 0F DE 81"},
        {"StartSeasonPassReq", "{}", "91 CE 00 0F 42 AB"},
        {"BuyPassPointReq", "{}", "91 CE 00 0F 42 AD"},
        {"ChangeMissionNoticeStateRes", "{}", "92 CE 00 0F 46 2D 00"},
        {"RefreshMissionReq", "{}", "91 CE 00 0F 46 2E"},
        {"EventMissionTouchConditionReq", "{}", "91 CE 00 0F 46 96"},
        {"EventMissionTouchConditionRes", "{}", "92 CE 00 0F 46 97 00"},
        {"PreDunmothAuthReq", "{}", "91 CE 00 0F 91 F6"},
        {"ConnectDunmothAuthReq", "{}", "91 CE 00 0F 91 F9"},
        {"DisconnectDunmothAuthReq", "{}", "91 CE 00 0F 91 FB"},
        {"ManualRefreshNFTInventoryRes", "{}", "92 CE 00 0F 92 00 00"},
        {"SendGrimoireToDunmothReq", "{}", "91 CE 00 0F 92 01"},
        {"SendGrimoireToDunmothRes", "{}", "92 CE 00 0F 92 02 00"},
        {"ForceDisconnectDunmothAuthReq", "{}", "91 CE 00 0F 92 04"},
        {"ForceDisconnectDunmothAuthRes", "{}", "92 CE 00 0F 92 05 00"},
        {"GetNftImageRawCollectionsReq", "{}", "91 CE 00 0F 92 B9"},
        {"DisconnectVexoAuthReq", "{}", "91 CE 00 0F 93 1F"},
        {"DisconnectVexoAuthRes", "{}", "92 CE 00 0F 93 20 00"},
        {"GetPeriodRankingInfoReq", "{}", "91 CE 00 0F 91 2B"},
        {"MailSelectListReq", "{}", "91 CE 00 0F 90 C5"},
        {"SetUpRoomAISettingReq", "{\"playWithAI\":true,\"aIDifficulty\":2,\"ruleSetTid\":3,\"isFixedLevel\":false,\"mapTid\":1001,\"isObserverMode\":true,\"battleType\":7,\"enablePowerStone\":true,\"isEnableAscensionLevel\":false}", "9A CE 00 0F 90 6F C3 02 03 C2 CD 03 E9 C3 07 C3 C2"},  // mapTid at 5, isObserverMode at 6
        {"SetUpRoomAISettingSig", "{\"playWithAI\":true,\"ruleSetTid\":3,\"isFixedLevel\":false,\"mapTid\":1001,\"isObserverMode\":true,\"battleType\":7,\"enablePowerStone\":true,\"isEnableAscensionLevel\":false,\"aiDifficulty\":2}", "9A CE 00 0F B7 7D C3 02 03 C2 C3 CD 03 E9 07 C3 C2"},  // isObserverMode at 5, mapTid at 6
        {"JoinRoomRes", "{\"isPlayWithAI\":true,\"aiDifficulty\":2,\"ruleSetTid\":3,\"isFixedLevel\":false,\"mapTid\":1001,\"isObserverMode\":true,\"battleType\":7,\"enablePowerStone\":true,\"isEnableAscensionLevel\":false,\"roomCode\":\"R1\"}", "DC 00 11 CE 00 0F 90 64 00 90 90 00 00 00 A2 52 31 C3 02 C2 03 C3 CD 03 E9 07 C3 C2"},  // isFixedLevel at 10 before ruleSetTid at 11
        {"TeamReadyStateChangeSig", "{\"isReady\":true,\"memberPlayerUID\":77}", "93 CE 00 0F 45 A1 C3 4D"},  // flag, then member
        {"TeamMemberOnOfflineSig", "{\"memberPlayerUID\":77,\"isOffline\":true}", "93 CE 00 0F 45 A2 4D C3"},  // member, then flag
        {"ChangeKillMarkerSig", "{\"killMarkerMasterIDs\":[5,9],\"selectedKillMarkerMasterID\":9}", "93 CE 00 0F 42 61 92 05 09 09"},  // selected id at 2
        {"ChangeProfileIconSig", "{\"profileIconMasterIDs\":[3],\"selectedProfileIconMasterID\":3}", "93 CE 00 0F 42 63 91 03 03"},  // selected id at 2
        {"ChangeTotalTrohpyRewardStepSig", "{\"totalTrophyRewardStep\":3}", "92 CE 00 0F 42 5C 03"},
        {"RefreshFriendOnOfflineReq", "{}", "92 CE 00 1E 86 8B 00"},  // GtoA id; playerUID left at 0
        {"RefreshFriendOnOfflineRes", "{}", "93 CE 00 1E 86 8C 00 90"},  // IAPIResMsg with the IResMsg keys
        {"AddFriendRecommendReq", "{\"PlayerUID\":1,\"Player1UID\":2,\"Player2UID\":3}", "94 CE 00 0F 44 45 01 02 03"},
        {"PowerStoneEquipReq", "{\"pilotMasterID\":101,\"powerStoneMasterID1\":11,\"powerStoneMasterID2\":22,\"powerStoneMasterID3\":33}", "95 CE 00 0F 42 78 65 0B 16 21"},
        {"RefreshMissionRes", "{}", "DC 00 18 CE 00 0F 46 2F 00 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 C0 90"},  // 24 elements, positions 2 to 22 nil
        {"WithdrawCancelPlayerRes", "{\"WithdrawnState\":200}", "93 CE 00 0F 42 73 00 CC C8"},  // uint8 200 as CC C8
        {"OnceRewardRes", "{\"onceRewardBit\":1099511627776}", "94 CE 00 0F 42 7B 00 80 CF 00 00 01 00 00 00 00 00"},  // 64-bit bit set
        {"TeamJoinRequestReq", "{\"teamCode\":\"AB12\"}", "93 CE 00 0F 45 6C A4 41 42 31 32 00"},  // recvPlayerUID travels as 0
        {"SelectPilotReq", "{\"pilotMasterID\":101}", "93 CE 00 0F 42 49 65 A0"},  // empty nftKeyId is A0, not nil
        {"SelectProfileIconReq", "{\"profileIconMasterID\":3}", "92 CE 00 0F 42 4D 03"},  // the one-id selections: two elements
        {"SelectProfileIconRes", "{\"selectedProfileIconMasterID\":3}", "93 CE 00 0F 42 4E 00 03"},  // their replies: three
        {"SelectKillMarkerReq", "{\"killMarkerMasterID\":300}", "92 CE 00 0F 42 4F CD 01 2C"},
        {"SelectKillMarkerRes", "{\"selectedKillMarkerMasterID\":300}", "93 CE 00 0F 42 50 00 CD 01 2C"},
        {"SelectFrameReq", "{\"frameMasterID\":7}", "92 CE 00 0F 42 53 07"},
        {"SelectFrameRes", "{\"selectedFrameMasterID\":7}", "93 CE 00 0F 42 54 00 07"},
        {"SelectBadgeReq", "{\"badgeMasterID\":1}", "92 CE 00 0F 42 7D 01"},
        {"SelectBadgeRes", "{\"selectedBadgeMasterID\":1}", "93 CE 00 0F 42 7E 00 01"},
        {"SingleGameResultReq", "{\"isAbnormalEnd\":true}", "94 CE 00 0F 43 D8 9F 00 00 00 00 00 00 00 00 A0 00 9A C0 00 00 00 00 00 00 80 80 00 00 C7 0C FF 00 00 00 00 FF FF FF F1 88 6E 09 00 00 00 90 C3"},  // abnormal end: a default result (statistics start with nil), no top players
        {"SearchFriendReq", "{\"PlayerUID\":9,\"SearchType\":\"PlayerTag\",\"PlayerTag\":\"ABC\"}", "95 CE 00 0F 44 47 09 02 A0 A3 41 42 43"},
        {"StartMatchmakingReq", "{\"regionCode\":\"Dev\",\"battleType\":1,\"modeMatchCondition\":4,\"isRankGame\":true}", "95 CE 00 0F 43 D1 01 01 04 C3"},
        {"ChangeEmoticonSlotReq", "{\"emoticons\":{\"7\":0,\"9\":5}}", "92 CE 00 0F 42 51 82 07 00 09 05"},  // emoticon id to slot bits
        {"ChangeMissionSig", "{\"missionInfos\":{\"Event\":[]}}", "92 CE 00 0F 46 2B 81 01 90"},  // MissionType keys
        {"MailReceiveReq", "{\"MailID\":5000000000}", "92 CE 00 0F 90 C7 CF 00 00 00 01 2A 05 F2 00"},
        {"DebugServerLogSig", "{\"log\":\"hi\"}", "93 CE 00 0F 42 81 00 A2 68 69"},  // a push with errorCode
        {"AnalyticsEventSig", "{\"eventName\":\"ev\"}", "92 CE 00 0F 42 82 A2 65 76"},
        {"ChatTeamReq", "{\"chatType\":\"Quick\",\"quickChatKey\":\"QuickChatting_Team2\"}", "95 CE 00 0F 45 C8 01 A0 00 B3 51 75 69 63 6B 43 68 61 74 74 69 6E 67 5F 54 65 61 6D 32"},
        {"ReconnectReq", "{\"token\":\"t0k\",\"playerUID\":42}", "93 CE 00 0F 42 6C A3 74 30 6B 2A"},
        {"CheatCommandReq", "{\"cmdName\":\"addcurrency\",\"args\":\"type=1^amount=99999\"}", "93 CE 00 0F 69 51 AB 61 64 64 63 75 72 72 65 6E 63 79 B3 74 79 70 65 3D 31 5E 61 6D 6F 75 6E 74 3D 39 39 39 39 39"},  // registered; no player build sends it
        {"GetPeriodRankingOnlyRankReq", "{\"period\":-1}", "92 CE 00 0F 91 2D FF"},
        {"BanishWaitingSlotPlayersSig", "{\"targetPlayerUIDList\":[1,70000]}", "92 CE 00 0F B7 7A 92 01 CE 00 01 11 70"},
        {"SyncNftPilotsSig", "{\"deletes\":[\"n1\"],\"selectedPilotMasterID\":5,\"selectedNftPilotKeyId\":\"n2\"}", "95 CE 00 0F 91 F5 90 91 A2 6E 31 05 A2 6E 32"},
        {"PersonalSeasonPassRewardReq", "{\"step\":41,\"seasonIndex\":3,\"premiumIndex\":0}", "94 CE 00 0F 42 B5 29 03 00"},
        {"StartPersonalSeasonPassRes", "{\"SeasonIndex\":3,\"PremiumIndex\":2}", "94 CE 00 0F 42 B8 00 03 02"},
    };
    for (const auto& row : rows) {
        // The assertions below are shared by the whole table, so a failure needs the class name to
        // be traced to its row.
        SCOPED_TRACE(row.name);
        const IMsgTypePair& pair = PairOf(row.name);
        // A new instance holds the constructor defaults, and these stay wherever the row's JSON
        // names no member. SelectPilotReq sets only pilotMasterID, yet its nftKeyId is still
        // written.
        auto message = pair.Create();
        std::string error;
        // ASSERT leaves the test at once, rows still to come included, because the bytes of a
        // partly filled message would prove nothing. A failed EXPECT further down lets the table
        // run on.
        ASSERT_TRUE(pair.FromJson(rk::proto::Json::parse(row.json), *message, error)) << error;
        // Exact equality also pins the element count and the integer widths, not just the values.
        EXPECT_EQ(EncodeHex(pair, *message), row.hex);

        // Declared inside the loop, so a message decoded for an earlier row cannot stand in for
        // one that is missing here.
        std::unique_ptr<IMsg> back;
        CodecError decodeError;
        // Reads the row's bytes, not the encoder's output, so the decoder is tested against the
        // expected layout even when the comparison above has failed.
        ASSERT_TRUE(pair.Deserialize(FromHex(row.hex), back, decodeError)) << decodeError.ToString();
        // Guards the dereferences below; a null here would otherwise crash the test program
        // instead of failing one test.
        ASSERT_NE(back, nullptr);
        // The id belongs to the class and is not copied from position 0, as the second test shows
        // with a foreign id there.
        EXPECT_EQ(back->msgType, pair.Id());
        // Writing the decoded message again stands in for comparing members, which the pair's IMsg
        // interface does not expose by type. A member that is written but not read back shows up
        // here if its value in the row differs from the default. Rows with "{}" therefore pin the
        // layout more than the reading of values.
        EXPECT_EQ(EncodeHex(pair, *back), row.hex);
    }
}

// Received bodies that differ from what the class writes: values at positions without a
// member, arrays cut short, nil records. Each decodes, and re-encoding gives `again` (empty:
// the encoding of a fresh instance, so every member not reached kept its constructor default).
TEST(C2GLayouts, ReadsWhatTheServerMaySend) {
    // hex is the received body and again is the text expected after decoding and encoding it once
    // more. Both are plain pointers, so any std::string behind them must outlive the table.
    struct Row {
        const char* name;
        const char* hex;
        const char* again;
    };
    // One nil for each of positions 2 to 22 of RefreshMissionRes, 21 in all. A nil is three
    // characters, a space and C0, so the text follows a byte directly and can be cut at multiples
    // of three.
    const std::string nil21 = [] {
        std::string s;
        for (int i = 0; i < 21; ++i) s += " C0";
        return s;
    }();
    // The form the class itself writes: id at 0, errorCode at 1, the 21 nils, then an empty array
    // at 23. That makes 2 + 21 + 1 = 24 elements, the 00 18 in the header.
    const std::string refreshMission = "DC 00 18 CE 00 0F 46 2F 00" + nil21 + " 90";
    // The same 24 elements with two nils replaced: position 5 holds the map 1 to [1, 2] and
    // position 22 the string "x" (A1 78). Three nils stand before the map and 16 after it, hence
    // the cut at 3 * 16 characters. The count must stay at 24, or the final 90 would no longer
    // fall on position 23.
    const std::string refreshMissionFilled =
        "DC 00 18 CE 00 0F 46 2F 00 C0 C0 C0 81 01 92 01 02" + nil21.substr(0, 3 * 16) + " A1 78 90";
    // The header tells how far a body reaches. In the CompleteMatchmakingSig row 96 covers
    // positions 0 to 5, so 6 and 7 keep their defaults and come back as A0 and C2 under a 98
    // header. In the TeamMemberOnOfflineSig row 95 announces two elements too many: position 3 is
    // the nested value [1, {"a": nil}] and position 4 an empty string. A nested value has to be
    // skipped whole, or reading would go on in the middle of it.
    const Row rows[] = {
        // Whatever stands at positions 2 to 22 is skipped.
        {"RefreshMissionRes", refreshMissionFilled.c_str(), refreshMission.c_str()},
        // A reply that stops after errorCode keeps its new empty record.
        {"TeamCreateRes", "92 CE 00 0F 45 61 00", ""},
        {"GetPlayerTeamInfoRes", "91 CE 00 0F 45 73", ""},
        // A nil at the record's key makes it absent.
        {"TeamCreateRes", "93 CE 00 0F 45 61 00 C0", "93 CE 00 0F 45 61 00 C0"},
        // A completed match whose body ends before key 6 keeps tarvelFixedRegion "".
        {"CompleteMatchmakingSig", "96 CE 00 0F 43 D7 C0 07 00 00 C2", "98 CE 00 0F 43 D7 C0 07 00 00 C2 A0 C2"},
        // Position 0 holding another id leaves the class's own.
        {"TeamReadyStateChangeSig", "93 CE 00 0F 42 41 C3 4D", "93 CE 00 0F 45 A1 C3 4D"},
        // A newer server's longer body: the extra positions are skipped.
        {"TeamMemberOnOfflineSig", "95 CE 00 0F 45 A2 4D C3 92 01 81 A1 61 C0 A0", "93 CE 00 0F 45 A2 4D C3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const IMsgTypePair& pair = PairOf(row.name);
        // Left empty for the decoder to fill, so the defaults seen afterwards come from the
        // instance that Deserialize supplies.
        std::unique_ptr<IMsg> message;
        CodecError error;
        // Short, long and nil-bearing bodies must all count as success; an error here means the
        // decoder has become stricter than these rows allow.
        ASSERT_TRUE(pair.Deserialize(FromHex(row.hex), message, error)) << error.ToString();
        ASSERT_NE(message, nullptr);
        // An empty again is recognised by its first character being the terminator. The expected
        // text is then made from a new instance, so such a row need not be edited when a default
        // changes. GetPlayerTeamInfoRes uses this: its body holds the id alone, and whatever else
        // the class writes must equal the defaults.
        const std::string expected = *row.again ? std::string(row.again) : EncodeHex(pair, *pair.Create());
        // The comparison is with the normalised form, not with row.hex, since the skipped values
        // are gone and the missing positions are written out.
        EXPECT_EQ(EncodeHex(pair, *message), expected);
    }
}

}  // namespace
