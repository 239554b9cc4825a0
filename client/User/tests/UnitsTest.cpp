// Currencies with the lazy recharge, pilots and robots.
#include <gtest/gtest.h>

#include "client/User/CurrencyStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/RobotStructure.h"
#include "client/User/TeamStructure.h"
#include "client/User/tests/UserFixture.h"

namespace usertest {
namespace {

using Units = UserFixture;
// Checks how the session's currency, pilot and robot structures turn server messages into the
// entries that the client queries. A case either dispatches a message to the registered handlers,
// or sets entries by hand and calls a query or reply method directly, then compares entries,
// new-item marks in Prefs and recorded popups. Expected values lean on the rows, starter units and
// fixed clock that UserFixture sets up, so a change there can change results here. Steps inside
// one test share a session, and later expectations build on earlier ones.
constexpr std::int64_t kSecond = Timestamp::TicksPerSecond;

// Recharge pays chargeAmount per whole period since LastRechargedDate, stops at the cap and moves
// the date only by the periods it used. In the first row 1500 s hold 2 whole periods of 600 s, so
// 7 + 2 = 9 and the date moves 1200 s; the remaining 300 s still count towards the next charge.
TEST_F(Units, BattleTokenRecharge) {
    constexpr int M = 10, P = 600;
    struct Case {
        const char* name;
        int amount;
        std::int64_t lastAgo;  // seconds before the server's now; negative: in the future
        // A zero in either field means no recharge: the amount and the date both stay as they
        // were. A zero period has to be caught before anything is divided by it.
        int chargePeriod, chargeAmount;
        int expected;
        // When the cap stops the charging, the date stops with it. In the last row 7 + 2 = 9, then
        // 11 is cut to 10, so two periods are used and the date moves 1200 s although 100 periods
        // have passed.
        std::int64_t movedBy;  // seconds LastRechargedDate moved
    } cases[] = {
        {"two of three periods", M - 3, P * 5 / 2, P, 1, M - 1, 2 * P},
        {"at the cap", M, 10 * P, P, 1, M, 0},
        {"above the cap", M + 5, 10 * P, P, 1, M + 5, 0},
        {"last recharge ahead", M - 3, -P, P, 1, M - 3, 0},
        {"no charge amount", M - 3, 10 * P, P, 0, M - 3, 0},
        {"no period", M - 3, 10 * P, 0, 1, M - 3, 0},
        {"cap reached in the middle", M - 3, 100 * P, P, 2, M, 2 * P},
    };
    for (const Case& c : cases) {
        CurrencyInfo entry;
        entry.amount = c.amount;
        const std::int64_t now = 700'000'000'000'000'000;
        entry.LastRechargedDate.ticks = now - c.lastAgo * kSecond;
        const std::int64_t before = entry.LastRechargedDate.ticks;
        SessionData::CurrencyStructure::Recharge(entry, now, M, c.chargePeriod, c.chargeAmount);
        EXPECT_EQ(entry.amount, c.expected) << c.name;
        EXPECT_EQ(entry.LastRechargedDate.ticks - before, c.movedBy * kSecond) << c.name;
    }
    // A zero date lies too far back for 32 bits of seconds: nothing; sums cannot overflow.
    CurrencyInfo zero;
    zero.amount = 1;
    SessionData::CurrencyStructure::Recharge(zero, 700'000'000'000'000'000, M, P, 1);
    EXPECT_EQ(zero.amount, 1);
    CurrencyInfo big;
    big.amount = INT32_MAX - 1;
    big.LastRechargedDate.ticks = 700'000'000'000'000'000 - 5 * P * kSecond;
    // Five periods are due, and the first charge alone would give 2147483646 + 2147483647 =
    // 4294967293, past the 32-bit range. The result has to be the cap and not a wrapped negative
    // amount.
    SessionData::CurrencyStructure::Recharge(big, 700'000'000'000'000'000, INT32_MAX, P, INT32_MAX);
    EXPECT_EQ(big.amount, INT32_MAX);
}

TEST_F(Units, CurrencyReadsAndPushes) {
    // This is the only currency row loaded, so BattleToken alone has a cap and a recharge in this
    // test.
    DefCurrencyTableRow token;
    token.ID = CurrencyType::BattleToken;
    token.MaxValue = 10;
    token.ChargePeriod = 600;
    token.ChargeAmount = 1;
    Load<DefCurrencyTable>({token});
    // Login() stamps ServerDate with the device clock, so the server's now and DeviceTime() agree
    // and the offsets below count from the same moment.
    C2G::LoginRes res = Login();
    auto& currencies = rk::proto::EnsurePresent(res.playerInfo->currencies);
    CurrencyInfo gold;
    gold.amount = 500;
    currencies.Insert(CurrencyType::Gold, gold);
    CurrencyInfo tokens;
    tokens.amount = 7;
    tokens.LastRechargedDate = DeviceTime(-1500);
    currencies.Insert(CurrencyType::BattleToken, tokens);
    currencies.Insert(CurrencyType::FreeDiamond, std::nullopt);  // a nil record reads 0
    Dispatch(res);
    auto& c = *session->Currency;
    EXPECT_EQ(c.Get(CurrencyType::Gold), 500);
    EXPECT_EQ(c.Get(CurrencyType::BattleToken), 9);
    // 1500 s ago plus two used periods of 600 s gives 300 s ago: the started third period is kept,
    // not dropped.
    EXPECT_EQ(c.GetEntry(CurrencyType::BattleToken).LastRechargedDate.ticks, DeviceTime(-300).ticks);
    EXPECT_EQ(c.Get(CurrencyType::FreeDiamond), 0);
    // PaidDiamond was not in the login map; a missing entry counts as 0, which is enough for a
    // price of 0.
    EXPECT_TRUE(c.HasEnough(CurrencyType::PaidDiamond, 0));
    EXPECT_FALSE(c.IsMaximum(CurrencyType::BattleToken));
    EXPECT_FALSE(c.IsMaximum(CurrencyType::Gold));  // no row
    c.Set(CurrencyType::Gold, -5);
    EXPECT_EQ(c.Get(CurrencyType::Gold), 0);
    c.Set(CurrencyType::HellPoint, 5);  // no entry: lost
    EXPECT_EQ(c.Get(CurrencyType::HellPoint), 0);
    // The push replaces the whole map.
    C2G::ChangeCurrencySig sig;
    // The gold record is reused only as a value of 500; the map key decides which currency it
    // belongs to.
    rk::proto::EnsurePresent(sig.currencies).Insert(CurrencyType::FreeDiamond, gold);
    Dispatch(sig);
    EXPECT_EQ(c.Get(CurrencyType::Gold), 0);
    EXPECT_EQ(c.Get(CurrencyType::FreeDiamond), 500);
    int raised = 0;
    c.OnDunmothCurrencyUpdated.Subscribe([&] { ++raised; });
    C2G::ChangeDunmothCurrencySig dun;
    rk::proto::EnsurePresent(dun.dunmothCurrencyInfo).AwakeningCore5 = 4;
    Dispatch(dun);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(c.Get(DunmothCurrencyType::AwakeningCore_5), 4);
    // Values without a matching field read 0 instead of failing, so a cast from an unchecked
    // number can be passed in.
    EXPECT_EQ(c.Get(static_cast<DunmothCurrencyType>(0)), 0);
    EXPECT_EQ(c.Get(static_cast<DunmothCurrencyType>(36)), 0);
}

TEST_F(Units, PilotSnapshotsAndMarks) {
    C2G::LoginRes login = Login();
    auto& pilots = rk::proto::EnsurePresent(login.playerInfo->pilots);
    // Level 0 with 40 pieces against the 30 its row asks for makes the pilot unlockable. A login
    // still sets no mark, which the HasNewOne check below relies on.
    pilots.Insert(108, PilotRecord(108, 0, 40, 100));  // unlockable, not marked at login
    pilots.Insert(107, PilotRecord(107, -1, 50, 50));   // the first pilot; level clamped
    pilots.Insert(150, PilotRecord(150, 1, 0));         // unreleased: skipped
    pilots.Insert(555, PilotRecord(555, 1, 0));         // no row: skipped
    pilots.Insert(1, std::nullopt);                     // nil record: skipped
    // No entry has this id, so the selection falls to 0 instead of keeping an id that cannot be
    // looked up.
    login.playerInfo->selectedPilotMasterID = 999;
    Dispatch(login);
    auto& p = *session->Pilot;
    ASSERT_EQ(p.Entries.size(), 2u);
    EXPECT_EQ(p.Entries[1].Lv, 0);
    EXPECT_EQ(p.SelectedID, 0);
    EXPECT_EQ(session->Team->SelectionChanges(), 2);  // the pilot and the robot selection
    EXPECT_FALSE(p.HasNewOne());
    // A reconnect marks the unlockable pilot but not the first pilot or the starter; a pilot
    // missing from it keeps its entry.
    C2G::ReconnectRes reconnect;
    auto& again = rk::proto::EnsurePresent(rk::proto::EnsurePresent(reconnect.playerInfo).pilots);
    again.Insert(108, PilotRecord(108, 0, 41));
    // 40 pieces exceed the 10 that pilot 101 needs, so only its place in UserInitTable as the
    // starter keeps it unmarked.
    again.Insert(101, PilotRecord(101, 0, 40));
    Dispatch(reconnect);
    // The two entries from the login plus 101. A reconnect merges into the list and does not
    // rebuild it.
    EXPECT_EQ(p.Entries.size(), 3u);
    EXPECT_EQ(Prefs::HasNewNotice(NewNoticeType::Pilot, 108), true);
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Pilot, 101));
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Pilot, 107));
    EXPECT_EQ(p.TryGet(107)->Trophy, 50);
}

TEST_F(Units, PilotQueriesAndNftPilots) {
    auto& p = *session->Pilot;
    PilotData a(108);
    // Level 0 means the entry exists but the pilot is not owned, so for 108 only the token K can
    // make Has true.
    a.Lv = 0;
    PilotData b(107);
    b.Lv = 5;
    p.Entries = {a, b};
    C2G::PNftPilotInfo nft;
    nft.nftId = "K";
    nft.pilotMasterId = 108;
    nft.level = 3;
    p.NftPilotInfos = {nft};
    EXPECT_TRUE(p.Exists(108));
    EXPECT_FALSE(p.Has(108, std::string{}));
    EXPECT_FALSE(p.Has(108, std::nullopt));  // null: NFT pilots with a null key, none
    EXPECT_TRUE(p.Has(108, std::string{"K"}));
    EXPECT_TRUE(p.Has(107, std::string{}));
    EXPECT_EQ(p.ObtainedPilotCount(), 2);
    auto copy = p.Get(108, std::string{"K"});
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Lv, 3);
    // Get hands out a separate object, so writing to it must not reach the stored entry, whose
    // level stays 0.
    copy->Lv = 9;
    EXPECT_EQ(p.TryGet(108)->Lv, 0);
    EXPECT_FALSE(p.Get(108, std::string{"unknown"}));
    // Sync: a key deleted and updated ends once, at the end.
    C2G::PNftPilotInfo other = nft;
    other.nftId = "L";
    p.NftPilotInfos.push_back(other);
    C2G::SyncNftPilotsSig sync;
    nft.level = 4;
    // K stands in both lists of this message. Deletes are applied first: [K, L] becomes [L], then
    // K is appended with level 4, giving [L, K]. In the opposite order K would be lost.
    sync.addOrUpdates = std::vector<std::optional<C2G::PNftPilotInfo>>{nft};
    sync.deletes = std::vector<rk::proto::String>{rk::proto::String("K")};
    Dispatch(sync);
    ASSERT_EQ(p.NftPilotInfos.size(), 2u);
    EXPECT_EQ(p.NftPilotInfos[1].level, 4);
    EXPECT_EQ(p.NftPilotInfos[0].nftId, "L");
}

TEST_F(Units, PowerStones) {
    // The bit index is taken modulo 64, so these rows land on bits 63, 0 and 63. Only the first
    // two are given a ReleaseState.
    PowerStoneTableRow top;
    top.ID = 301;
    top.BitIndex = 63;
    top.ReleaseState = 2;
    PowerStoneTableRow wrap;
    wrap.ID = 302;
    wrap.BitIndex = 64;
    wrap.ReleaseState = 2;
    PowerStoneTableRow negative;
    negative.ID = 303;
    negative.BitIndex = -1;
    Load<PowerStoneTable>({top, wrap, negative});
    auto& p = *session->Pilot;
    PilotData pilot(107);
    // The shift is done on an unsigned value because bit 63 is the sign bit of the stored type;
    // the cast then keeps the pattern.
    pilot.PowerStoneBitValue = static_cast<std::int64_t>(std::uint64_t{1} << 63);
    pilot.PowerStones = {11, 12, 13};
    p.Entries = {pilot};
    EXPECT_TRUE(p.PowerStone_HasItem(107, 301));
    EXPECT_FALSE(p.PowerStone_HasItem(107, 302));  // bit 0
    EXPECT_TRUE(p.PowerStone_HasItem(107, 303));   // -1 & 63 = 63
    EXPECT_FALSE(p.PowerStone_AllCollected(107));
    // Bit 0 belongs to stone 302, the one still missing, so setting it completes the collection.
    p.Entries[0].PowerStoneBitValue |= 1;
    EXPECT_TRUE(p.PowerStone_AllCollected(107));
    EXPECT_FALSE(p.PowerStone_AllCollected(108));
    EXPECT_EQ(p.PowerStone_GetPowerStoneId_BySlot(107, 1), 12);
    for (int slot : {-1, 3, 1000}) EXPECT_EQ(p.PowerStone_GetPowerStoneId_BySlot(107, slot), 0) << slot;
    // Stone 12 has no table row; sitting in one of the pilot's slots is enough to report it as
    // equipped.
    EXPECT_EQ(p.PowerStone_GetOwnedType(107, 12), SessionData::PilotStructure::OwnedType::Equiped);
    EXPECT_EQ(p.PowerStone_GetOwnedType(107, 301), SessionData::PilotStructure::OwnedType::Owned);
    EXPECT_EQ(p.PowerStone_GetOwnedType(108, 301), SessionData::PilotStructure::OwnedType::NotOwned);
    // Replies: an error shows the common popup and skips the callback; the gacha's "all
    // collected" shows a toast only.
    EXPECT_FALSE(p.OnPowerStoneRes(107, MsgErrorCode::POWERSTONE_NOT_HAVE_STONE, std::nullopt, false, nullptr));
    ASSERT_EQ(popups->commons.size(), 1u);
    EXPECT_EQ(popups->commons[0].text, "POWERSTONE_NOT_HAVE_STONE");
    EXPECT_FALSE(p.OnPowerStoneRes(107, MsgErrorCode::POWERSTONE_NOT_PILOT_CANDIDATE, std::nullopt, true, nullptr));
    EXPECT_EQ(popups->toasts.size(), 1u);
    PilotBaseInfo info;
    // The other two ids stay 0, and the reply overwrites all three slots: {11, 12, 13} becomes {0,
    // 20, 0}, not a merge.
    info.PowerStoneMasterID_2 = 20;
    EXPECT_TRUE(p.OnPowerStoneRes(107, MsgErrorCode::Success, info, false, nullptr));
    EXPECT_EQ(p.Entries[0].PowerStones, (std::array<std::int32_t, 3>{0, 20, 0}));
}

TEST_F(Units, PilotLevelUpAndPowershotReplies) {
    auto& p = *session->Pilot;
    C2G::PilotLevelUpRes auth;
    // This code stops the handler before it touches the entries, even though the reply carries a
    // pilot record.
    auth.errorCode = MsgErrorCode::DUNMOTH_NEED_AUTHORIZATION;
    rk::proto::EnsurePresent(auth.pilotBaseInfo).PilotMasterID = 108;
    Dispatch(auth);
    EXPECT_TRUE(p.Entries.empty());
    // Applied whatever the other codes; an unreleased pilot adds nothing.
    C2G::PilotLevelUpRes up;
    up.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    up.pilotBaseInfo->PilotMasterID = 108;
    up.pilotBaseInfo->Level = 2;
    up.nftPilotInfo.reset();
    Dispatch(up);
    ASSERT_EQ(p.Entries.size(), 1u);
    EXPECT_EQ(p.Entries[0].Lv, 2);
    // 1081 is the default skin in pilot 108's row; it counts as owned once the pilot has a level.
    EXPECT_TRUE(session->Item->HasSkin(1081));
    up.pilotBaseInfo->PilotMasterID = 150;
    Dispatch(up);
    EXPECT_EQ(p.Entries.size(), 1u);
    // A client-made reply carries no records: the power-shot callback changes nothing.
    int exchanged = 0;
    p.OnPowershotExchange.Subscribe([&] { ++exchanged; });
    p.OnExchangePowershotRes(108, NetworkManager::MakeClientReply<C2G::PilotExchangePowetshotRes>(
                                      MsgErrorCode::ClientErrorSendTimeout));
    EXPECT_EQ(exchanged, 0);
    C2G::PilotExchangePowetshotRes shot;
    shot.pilotBaseInfo->EXP = 77;
    // The record names no pilot, so the first argument decides whose entry takes EXP 77 as its
    // Point.
    p.OnExchangePowershotRes(108, shot);
    EXPECT_EQ(exchanged, 1);
    EXPECT_EQ(p.Entries[0].Point, 77);
    // Pre-mint codes.
    C2G::PreMintRes mint;
    mint.errorCode = MsgErrorCode::PREMINT_DIFFERENT_TRY_DUNMOTH_USER;
    EXPECT_FALSE(p.OnPreMintRes(108, mint));
    ASSERT_EQ(popups->toasts.size(), 1u);
    EXPECT_EQ(popups->toasts[0].text, SessionData::PilotStructure::PreMintDifferentUserToast);
    mint.errorCode = MsgErrorCode::Success;
    mint.pilotBaseInfo->Level = 3;
    EXPECT_TRUE(p.OnPreMintRes(108, mint));
    EXPECT_EQ(p.Entries[0].Lv, 3);
}

TEST_F(Units, Robots) {
    auto& r = *session->Robot;
    r.Select(0);  // no entry at all
    EXPECT_EQ(r.SelectedID, 0);
    C2G::LoginRes login = Login();
    auto& robots = rk::proto::EnsurePresent(login.playerInfo->robots);
    robots.Insert(203, RobotRecord(203, 1, 0));
    robots.Insert(250, RobotRecord(250, 0, 100));  // unreleased with a row: added by snapshots
    // 20 parts are exactly what robot 204 needs, yet a login sets no mark for it.
    robots.Insert(204, RobotRecord(204, 0, 20));
    Dispatch(login);
    EXPECT_EQ(r.Entries.size(), 3u);
    EXPECT_EQ(r.SelectedID, 203);  // 0 selects the first entry
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Robot));
    EXPECT_FALSE(r.Exists(204));
    // Get finds an entry at level 0, while Exists asks for an owned robot and says no.
    EXPECT_NE(r.Get(204), nullptr);
    C2G::ChangeRobotSig sig;
    rk::proto::EnsurePresent(sig.robots).Insert(204, RobotRecord(204, 0, 25));
    // 25 parts exceed the 10 needed, but 203 is the starter robot and so gets no mark.
    rk::proto::EnsurePresent(sig.robots).Insert(203, RobotRecord(203, 0, 25));
    Dispatch(sig);
    EXPECT_TRUE(Prefs::HasNewNotice(NewNoticeType::Robot, 204));
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Robot, 203));
    C2G::RobotLevelUpRes up;
    // The mark goes away only with the level-up that reaches level 1, the unlocking itself; a
    // reply with level 2 leaves it set.
    up.robotInfo = RobotRecord(204, 2, 0);
    Dispatch(up);
    EXPECT_TRUE(Prefs::HasNewNotice(NewNoticeType::Robot, 204));
    up.robotInfo = RobotRecord(204, 1, 0);
    Dispatch(up);
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Robot, 204));
    // A reply without a robot record must change nothing, so the list keeps its three entries.
    up.robotInfo.reset();
    Dispatch(up);
    EXPECT_EQ(r.Entries.size(), 3u);
}

}  // namespace
}  // namespace usertest
