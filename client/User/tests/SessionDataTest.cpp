// Creation order, the snapshot rule and the handlers of the clock, identity and account.
#include <gtest/gtest.h>

#include "client/User/AccountStructure.h"
#include "client/User/BasicStructure.h"
#include "client/User/ItemStructure.h"
#include "client/User/PilotStructure.h"
#include "client/User/UserData.h"
#include "client/User/tests/UserFixture.h"
#include "tables/Clock.h"

namespace usertest {
namespace {

using Session = UserFixture;

// The order carries meaning: Item has to stay ahead of Pilot, because the snapshot's skins must be
// in the list before pilots add their default ones.
TEST_F(Session, StructuresAreMadeTimeBasicThenInDeclarationOrder) {
    std::vector<std::string_view> names;
    for (const auto& s : session->Structures()) names.push_back(s->StructureName());
    const std::vector<std::string_view> expected{
        "Time",     "Basic",       "Account", "BattleLog", "BattlePass",  "Chatting", "Currency", "Emoticon",
        "Event",    "ExperienceMode", "Exploration", "Friend", "Item", "LobbyReward", "Mail", "Mission",
        "Pilot",    "RankGame",    "Robot",   "Shop",      "Team",        "Trophy"};
    EXPECT_EQ(names, expected);
    // The named member and the first list entry are the same object, so a change made through one
    // is seen through the other.
    EXPECT_EQ(session->Time.get(), session->Structures()[0].get());
}

// Higher priority comes first and equal priorities keep the order they were given in. From B 0, A
// 0, T 200 the result is T, B, A, which also shows that ties are not sorted by name.
TEST_F(Session, CreationOrderIsByPriorityThenByDeclaration) {
    // The last field is null because CreationOrder is asked only to sort here; no structure is
    // created from these registrations.
    auto make = [](std::string_view name, int priority) { return SessionData::FieldRegistration{name, priority, nullptr}; };
    auto names = [](const std::vector<SessionData::FieldRegistration>& fields) {
        std::vector<std::string_view> out;
        for (const auto& f : fields) out.push_back(f.name);
        return out;
    };
    // Swapping two priority-0 declarations swaps them; a raised priority moves a field first.
    EXPECT_EQ(names(SessionData::CreationOrder({make("B", 0), make("A", 0), make("T", 200)})),
              (std::vector<std::string_view>{"T", "B", "A"}));
    EXPECT_EQ(names(SessionData::CreationOrder({make("A", 0), make("B", 50), make("T", 200)})),
              (std::vector<std::string_view>{"T", "B", "A"}));
}

TEST_F(Session, LoginSnapshotFillsTheModelAndTheItemListBeforeUnitsAddDefaultSkins) {
    C2G::LoginRes res = Login();
    PlayerInfo& info = *res.playerInfo;
    info.playerUID = 77;
    info.name = "Default_Name";
    info.playerTag = "#TAG";
    // The sent skin has the larger id on purpose. The expected list is 1082, 1081, so the list
    // keeps the order of arrival and is not sorted by id.
    info.skinMasterIDs = rk::proto::OrderedSet<std::int32_t>{1082};
    rk::proto::EnsurePresent(info.pilots).Insert(108, PilotRecord(108, 0, 40));
    res.token = "tok";
    Dispatch(res);
    EXPECT_EQ(session->Basic->UID, 77);
    EXPECT_EQ(session->Basic->Name, "");
    EXPECT_EQ(session->Basic->Tag, "#TAG");
    EXPECT_EQ(session->Basic->Token, "tok");
    // The snapshot's skins first, then the default skin the pilot added (Item runs before Pilot).
    EXPECT_EQ(session->Item->UnitSkins, (std::vector<std::int32_t>{1082, 1081}));
    // A login marks nothing.
    EXPECT_FALSE(Prefs::HasNewNotice(NewNoticeType::Pilot));
}

// A screen's handler subscribed after the model sees every structure already updated.
class LaterSubscriber {
public:
    explicit LaterSubscriber(SessionData* s) : session(s) {}
    // The values are copied out while the handler runs. Reading the session after Dispatch would
    // show the final state whatever order the handlers had run in.
    void OnLogin(const C2G::LoginRes&) {
        seenUid = session->Basic->UID;
        seenOffset = session->Time->OffsetTicks();
        seenEntries = session->Pilot->Entries.size();
    }
    SessionData* session;
    std::int64_t seenUid = 0, seenOffset = 0;
    std::size_t seenEntries = 0;
};

TEST_F(Session, LaterSubscribersSeeTheAppliedSnapshot) {
    auto later = std::make_shared<LaterSubscriber>(session);
    // The fixture's session exists before the test body starts, so this subscription comes after
    // those of the structures.
    NetworkManager::Instance()->Subscribe<C2G::LoginRes>(later, &LaterSubscriber::OnLogin);
    C2G::LoginRes res = Login();
    res.ServerDate = DeviceTime(10);
    res.playerInfo->playerUID = 3;
    rk::proto::EnsurePresent(res.playerInfo->pilots).Insert(108, PilotRecord(108, 1, 0));
    Dispatch(res);
    EXPECT_EQ(later->seenUid, 3);
    // Ten seconds of server lead become an offset of 10 * TicksPerSecond, already in place when
    // the later handler reads it.
    EXPECT_EQ(later->seenOffset, 10 * Timestamp::TicksPerSecond);
    EXPECT_EQ(later->seenEntries, 1u);
}

// The failed reply carries a full snapshot, so a handler that ignored the error code would leave a
// visible trace: UID 5, the name or an entry for 108.
TEST_F(Session, AFailedLoginChangesOnlyTheClockAndTheNftPilots) {
    C2G::LoginRes res = Login();
    res.errorCode = MsgErrorCode::DUNMOTH_NEED_AUTHORIZATION;
    res.ServerDate = DeviceTime(3600);
    res.playerInfo->playerUID = 5;
    res.playerInfo->name = "Someone";
    rk::proto::EnsurePresent(res.playerInfo->pilots).Insert(108, PilotRecord(108, 1, 0));
    C2G::PNftPilotInfo nft;
    nft.nftId = "n1";
    nft.pilotMasterId = 108;
    nft.level = 2;
    rk::proto::EnsurePresent(res.playerInfo->nftPilots).push_back(nft);
    Dispatch(res);
    EXPECT_EQ(session->Time->OffsetTicks(), 3600 * Timestamp::TicksPerSecond);
    EXPECT_EQ(session->Basic->UID, 0);
    EXPECT_EQ(session->Basic->Name, "");
    EXPECT_TRUE(session->Pilot->Entries.empty());
    // The NFT record comes from the same snapshot whose ordinary pilots were refused. This list is
    // filled whatever the error code says.
    ASSERT_EQ(session->Pilot->NftPilotInfos.size(), 1u);
}

TEST_F(Session, ClockFollowsServerDatesButNotZeroDates) {
    // Before the first server date the offset is zero, so the model's time equals the device's.
    EXPECT_EQ(session->Time->UtcNowTicks(), SessionData::TimeStructure::DeviceUtcTicks());
    C2G::LoginRes res = Login();
    res.ServerDate = DeviceTime(3600);
    Dispatch(res);
    // Exact equality works because the test's device clock stands still until deviceNow is
    // changed.
    EXPECT_EQ(session->Time->UtcNowTicks(), DeviceTime(3600).ticks);
    // The tables' clock is the server clock while the model lives.
    EXPECT_EQ(rk::tables::TableClock::UtcNow().Ticks(), DeviceTime(3600).ticks);
    // Moving the device clock moves UtcNow until the next sample.
    deviceNow += std::chrono::minutes(10);
    // DeviceTime counts from deviceNow, so its value has moved by ten minutes too. Equality
    // therefore means that the offset of 3600 seconds was kept and only the device part advanced.
    EXPECT_EQ(session->Time->UtcNowTicks(), DeviceTime(3600).ticks);
    C2G::HeartBeatRes beat;
    beat.ServerDate = DeviceTime(60);
    Dispatch(beat);
    // A new sample replaces the offset and is not added to it: after 3600 and then 60 the result
    // is 60 seconds.
    EXPECT_EQ(session->Time->OffsetTicks(), 60 * Timestamp::TicksPerSecond);
    // An error reply without a date (the zero date) leaves the offset.
    C2G::LoginRes failed;
    failed.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    Dispatch(failed);
    // This heartbeat sets no error code and still leaves the offset alone, so it is the zero date
    // that is skipped, not just the failed reply.
    Dispatch(C2G::HeartBeatRes{});
    EXPECT_EQ(session->Time->OffsetTicks(), 60 * Timestamp::TicksPerSecond);
}

TEST_F(Session, IdentityRules) {
    struct Case {
        const char* name;
        const char* sentName;
        // The placeholder is matched with exact case: "Default_Name" becomes empty, while
        // "default_name" is kept as an ordinary name.
        const char* expectedName;
    } cases[] = {{"placeholder", "Default_Name", ""}, {"other case", "default_name", "default_name"}, {"plain", "Ann", "Ann"}};
    for (const Case& c : cases) {
        C2G::LoginRes res = Login();
        res.playerInfo->name = c.sentName;
        Dispatch(res);
        EXPECT_EQ(session->Basic->Name, c.expectedName) << c.name;
    }
    // Nil strings inside a present snapshot read as empty; a reconnect keeps the login's token
    // and a stored linked id when its own is empty.
    C2G::LoginRes login = Login();
    login.token = "T1";
    login.playerInfo->dunmothId = "D1";
    Dispatch(login);
    C2G::ReconnectRes reconnect;
    PlayerInfo& info = rk::proto::EnsurePresent(reconnect.playerInfo);
    info.name = std::nullopt;
    info.playerTag = std::nullopt;
    info.dunmothId = std::nullopt;
    // The three missing strings are treated differently: the name turns empty, but the linked id
    // D1 from the login survives.
    Dispatch(reconnect);
    EXPECT_EQ(session->Basic->Token, "T1");
    EXPECT_EQ(session->Basic->DunmothId, "D1");
    EXPECT_EQ(session->Basic->Name, "");
    // A reply without a snapshot is skipped.
    C2G::LoginRes bare;
    bare.playerInfo.reset();
    // The token lies outside playerInfo, yet T2 is not taken over. Without a snapshot the whole
    // reply is passed over, not only the fields inside it.
    bare.token = "T2";
    Dispatch(bare);
    EXPECT_EQ(session->Basic->Token, "T1");
}

TEST_F(Session, AccountHandlers) {
    // The two rows set opposite flags, so picking the wrong region would turn both answers round.
    // Region 4 must give no ranking and a shown shop rule.
    RegionTableRow shown;
    shown.Id = 3;
    shown.ShowRanking = true;
    RegionTableRow hidden;
    hidden.Id = 4;
    hidden.ShowShopRule = true;
    Load<RegionTable>({shown, hidden});
    C2G::LoginRes res = Login();
    res.regionId = 4;
    res.WithdrawnState = 1;
    // A date one day ahead is stored first so that the zero expected after the cancel is a real
    // change.
    res.WithdrawnDate = DeviceTime(86400);
    rk::proto::EnsurePresent(res.playerInfo->dailyEscapePenaltyInfo).EscapeCount = 2;
    Dispatch(res);
    auto& account = *session->Account;
    EXPECT_FALSE(account.IsAllowedToShowRanking());
    EXPECT_TRUE(account.IsAllowedToShowShopRule());
    EXPECT_EQ(account.DailyEscapePenaltyInfo.EscapeCount, 2);
    // A push without the record keeps the stored one; a cancel zeroes the date even with state 1.
    C2G::EndGamePlayerSig end;
    end.dailyEscapePenaltyInfo.reset();
    Dispatch(end);
    EXPECT_EQ(account.DailyEscapePenaltyInfo.EscapeCount, 2);
    C2G::WithdrawCancelPlayerRes cancel;
    // The cancel reply is applied in spite of its error code: its state 1 is stored and the date
    // is cleared.
    cancel.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    cancel.WithdrawnState = 1;
    Dispatch(cancel);
    EXPECT_EQ(account.WithdrawnState, 1);
    EXPECT_EQ(account.WithdrawnDate.ticks, 0);
    // No row has id 99, and an unknown region is answered with false.
    account.RegionID = 99;
    EXPECT_FALSE(account.IsAllowedToShowRanking());
    std::vector<std::string> events;
    // The sink is static and the lambda refers to the local events list. It has to be cleared
    // again before the test returns, or it would outlive that list.
    SessionData::AccountStructure::SetAnalyticsSink([&](const std::string& e) { events.push_back(e); });
    C2G::AnalyticsEventSig sig;
    // The first two pushes, one with the name left as built and one with no name, must not reach
    // the sink. Only the named event is recorded.
    Dispatch(sig);
    sig.eventName = std::nullopt;
    Dispatch(sig);
    sig.eventName = "tutorial_done";
    Dispatch(sig);
    SessionData::AccountStructure::SetAnalyticsSink(nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"tutorial_done"}));
}

TEST_F(Session, RoomCodeFollowsRoomRepliesAndBanishments) {
    // UserData keeps its state in static members that outlive the session, hence the Reset at the
    // end of the test.
    UserData::AttachEvents();
    C2G::LoginRes login = Login();
    // The player's own UID decides which banishments count: 8 leaves the room code alone, while
    // the list 3, 9 contains this player and clears it.
    login.playerInfo->playerUID = 9;
    Dispatch(login);
    C2G::CreateRoomRes created;
    created.roomCode = "R1";
    Dispatch(created);
    EXPECT_EQ(UserData::FriendlyMatchRoomCode, "R1");
    C2G::BanishRoomPlayerSig other;
    other.targetPlayerUID = 8;
    Dispatch(other);
    EXPECT_EQ(UserData::FriendlyMatchRoomCode, "R1");
    C2G::BanishWaitingSlotPlayersSig slots;
    slots.targetPlayerUIDList = std::vector<std::int64_t>{3, 9};
    Dispatch(slots);
    EXPECT_FALSE(UserData::FriendlyMatchRoomCode.has_value());
    C2G::JoinRoomRes failed;
    failed.errorCode = MsgErrorCode::ClientErrorSendTimeout;
    Dispatch(failed);
    EXPECT_FALSE(UserData::FriendlyMatchRoomCode.has_value());
    UserData::Reset();
}

}  // namespace
}  // namespace usertest
