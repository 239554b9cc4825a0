// The account snapshot: a full round trip keeps the wire order of every map and set, short and
// long arrays, and nil positions that leave members absent (read through OrDefault).
#include <gtest/gtest.h>

#include <vector>

#include "protocol/core/tests/Hex.h"
#include "protocol/records/Records.h"

namespace player_info_test {
namespace {

using namespace rk::proto;

template <typename M>
std::vector<typename M::key_type> KeysOf(const M& m) {
    std::vector<typename M::key_type> keys;
    for (const auto& [k, v] : m) keys.push_back(k);
    return keys;
}

PlayerInfo Snapshot() {
    PlayerInfo p;
    p.playerUID = 9007199254740993LL;
    p.name = "Rook";
    p.playerTag = "AB12";
    p.currencies->Insert(CurrencyType::BattleToken, CurrencyInfo{.amount = 3, .LastRechargedDate = Timestamp::Utc(2024, 5, 1, 12)});
    p.currencies->Insert(CurrencyType::Gold, CurrencyInfo{.amount = 1500});
    PilotFullInfo pilot;
    pilot.pilotBaseInfo->PilotMasterID = 103;
    pilot.pilotBaseInfo->Level = 4;
    pilot.pilotBaseInfo->PowerStoneBitValue = 5;
    p.pilots->Insert(103, pilot);
    pilot.pilotBaseInfo->PilotMasterID = 101;
    p.pilots->Insert(101, pilot);
    p.skinMasterIDs->Insert(9);
    p.skinMasterIDs->Insert(3);
    p.skinMasterIDs->Insert(5);
    p.emoticonMasterIDs->Insert(7, 5);
    using Missions = std::vector<std::optional<MissionInfo>>;
    p.missionInfos->Insert(MissionType::Event, Missions{MissionInfo{.missionID = 2, .state = MissionState::RewardWait}});
    p.missionInfos->Insert(MissionType::RakmoorPass, Missions{MissionInfo{.missionID = 1}, std::nullopt});
    p.dailyShopInfo->remainShopPurchaseCount->Insert(40102, 0);
    p.dailyShopInfo->remainShopPurchaseCount->Insert(40101, 1);
    p.shopProductBitGroup->Insert(2, 9);
    p.onceRewardBit = std::int64_t{1} << 62;
    p.presenceData->TeamCode = "T-1";
    p.presenceData->doNotDisturb = true;
    p.rankGameSeasonInfo->curPoint = 1200;
    p.nftPilots->push_back(C2G::PNftPilotInfo{.nftId = "nft-7", .pilotMasterId = 101, .level = 12});
    p.selectedNftPilotKeyId = "nft-7";
    p.nextWeeklyRefreshDate = Timestamp::Utc(2024, 1, 1, 0, 0, 0, 5'000'000);
    p.vexoEmail = "";
    return p;
}

TEST(PlayerInfoSnapshot, RoundTripKeepsWireOrder) {
    const PlayerInfo sent = Snapshot();
    const auto bytes = Encode(sent);
    ASSERT_EQ(ToHex({bytes.begin(), bytes.begin() + 3}), "DC 00 38");

    auto r = Decode<PlayerInfo>(bytes);
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    const PlayerInfo& got = *r.value();
    EXPECT_TRUE(got == sent);
    EXPECT_EQ(Encode(got), bytes);

    EXPECT_EQ(KeysOf(*got.dailyShopInfo->remainShopPurchaseCount), (std::vector<std::int32_t>{40102, 40101}));
    EXPECT_EQ(KeysOf(*got.currencies), (std::vector<CurrencyType>{CurrencyType::BattleToken, CurrencyType::Gold}));
    EXPECT_EQ(KeysOf(*got.pilots), (std::vector<std::int32_t>{103, 101}));
    EXPECT_EQ(KeysOf(*got.missionInfos), (std::vector<MissionType>{MissionType::Event, MissionType::RakmoorPass}));
    EXPECT_EQ(std::vector<std::int32_t>(got.skinMasterIDs->begin(), got.skinMasterIDs->end()),
              (std::vector<std::int32_t>{9, 3, 5}));
    // A nil element of a record list stays an absent element.
    const auto& pass = *got.missionInfos->At(MissionType::RakmoorPass);
    ASSERT_EQ(pass.size(), 2u);
    EXPECT_FALSE(pass[1].has_value());
    EXPECT_EQ(got.nextWeeklyRefreshDate.ticks, sent.nextWeeklyRefreshDate.ticks);
}

// Positions missing from a short array keep the constructor defaults; positions beyond 55 are
// skipped whatever they hold.
TEST(PlayerInfoSnapshot, ShortAndLongArrays) {
    auto shortBody = FromHex("93 2A C3 A4 52 6F 6F 6B");
    auto r = Decode<PlayerInfo>(shortBody);
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    PlayerInfo expected;
    expected.playerUID = 42;
    expected.playerActivated = true;
    expected.name = "Rook";
    EXPECT_TRUE(*r.value() == expected);

    auto longBody = Encode(Snapshot());
    longBody[2] = 0x3A;  // 58 positions
    const auto extra = FromHex("81 01 A1 78 DE 00 01 A1 6B 93 C0 C0 92 90 80");  // a map, a map of an array
    longBody.insert(longBody.end(), extra.begin(), extra.end());
    auto l = Decode<PlayerInfo>(longBody);
    ASSERT_TRUE(l.ok()) << l.error().ToString();
    EXPECT_TRUE(*l.value() == Snapshot());
}

// Nil at a string, collection or record position gives an absent member, distinct from the
// empty one; OrDefault reads it as the constructor default, EnsurePresent makes it changeable.
TEST(PlayerInfoSnapshot, NilPositionsAreAbsentAndReadAsDefaults) {
    auto body = Encode(PlayerInfo{});
    // Positions 0-4 are 00 C2 A0 A0 A0 right after the header; 5 (currencies) is 80.
    ASSERT_EQ(ToHex({body.begin(), body.begin() + 9}), "DC 00 38 00 C2 A0 A0 A0 80");
    body[5] = 0xC0;  // name
    body[8] = 0xC0;  // currencies
    auto r = Decode<PlayerInfo>(body);
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    PlayerInfo p = *r.value();
    EXPECT_FALSE(p.name.has_value());
    EXPECT_TRUE(p.playerTag.has_value());
    EXPECT_FALSE(p.currencies.has_value());
    EXPECT_EQ(OrDefault(p.name), "");
    EXPECT_TRUE(OrDefault(p.currencies).empty());
    // Absent stays absent on the way back out.
    EXPECT_EQ(Encode(p), body);

    EnsurePresent(p.currencies).Insert(CurrencyType::Gold, CurrencyInfo{.amount = 1});
    EXPECT_EQ(p.currencies->size(), 1u);
}

TEST(PlayerInfoSnapshot, AbsentNestedRecordsReadAsTheirDefaults) {
    PlayerInfo p;
    p.presenceData.reset();
    p.dailyShopInfo.reset();
    p.rankGameSeasonInfo.reset();
    auto r = Decode<PlayerInfo>(Encode(p));
    ASSERT_TRUE(r.ok()) << r.error().ToString();
    const PlayerInfo& got = *r.value();
    ASSERT_FALSE(got.presenceData.has_value());
    EXPECT_FALSE(OrDefault(got.presenceData).doNotDisturb);
    EXPECT_EQ(OrDefault(OrDefault(got.presenceData).TeamCode), "");
    EXPECT_TRUE(OrDefault(OrDefault(got.dailyShopInfo).remainShopPurchaseCount).empty());
    EXPECT_EQ(OrDefault(got.rankGameSeasonInfo).curPoint, 0);
    // The default a nested record reads as holds its own nested records present.
    EXPECT_TRUE(OrDefault(got.presenceData).TeamCode.has_value());
    EXPECT_EQ(OrDefault(got.playerUID), 0);
}

}  // namespace

}  // namespace player_info_test
