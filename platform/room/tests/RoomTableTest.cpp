// The room's behaviour, one table of rows run on both implementations: the loopback service and
// the TCP relay with its client.
#include <gtest/gtest.h>

#include "platform/room/tests/RoomFixture.h"

namespace roomtest {
namespace {

// The parameter picks the backend, and SetUp builds a new one for each row, so rooms, actors and
// verifier requests do not carry over between rows.
class RoomTable : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (std::string(GetParam()) == "loopback") far = std::make_unique<LoopbackFar>();
        else far = std::make_unique<TcpFar>();
        // "R" takes two actors and refuses the third with GameFull. "Open" is given 0, and the
        // event row puts three actors in it.
        far->OpenRoom("R", 2);
        far->OpenRoom("Open", 0);
        far->Start();
    }
    // rec is declared after client and so destroyed first, which ends its subscription while the
    // client still exists. Both sit behind pointers, so moving a Peer does not move the Recorder
    // that the client was given by reference.
    struct Peer {
        std::unique_ptr<IRoomClient> client;
        std::unique_ptr<Recorder> rec;
    };
    Peer Make() {
        Peer p;
        p.client = far->Client();
        p.rec = std::make_unique<Recorder>(*p.client);
        return p;
    }
    bool Connect(Peer& p, const std::string& user, const std::string& token = "t") {
        // A peer may connect more than once and its old lines stay, so only a line added after
        // this point counts as the answer. A refusal ends with a "disconnected" line, which makes
        // the result false.
        const std::size_t before = p.rec->lines.size();
        if (!p.client->Connect(far->Settings(user, token))) return false;
        return Until(*far, {p.client.get()}, [&] { return p.rec->lines.size() > before; }) && p.rec->lines.back() == "master";
    }
    bool Join(Peer& p, const std::string& room, bool rejoin = false) {
        // Searching starts here, or a "joined" left from an earlier join would end the wait at
        // once.
        const std::size_t before = p.rec->lines.size();
        if (!(rejoin ? p.client->Rejoin(room) : p.client->JoinRoom(room))) return false;
        // Only this peer is serviced during the wait. Before looking at what another peer saw of
        // the join, a test has to run Until with that peer in the list.
        Until(*far, {p.client.get()}, [&] {
            for (std::size_t i = before; i < p.rec->lines.size(); ++i)
                if (p.rec->lines[i] == "joined" || p.rec->lines[i].rfind("join failed", 0) == 0 || p.rec->lines[i].rfind("disconnected", 0) == 0) return true;
            return false;
        });
        return p.client->InRoom();
    }
    // Peers are locals of the test body, so the clients are gone before the fixture destroys the
    // backend.
    std::unique_ptr<Far> far;
};

TEST_P(RoomTable, AuthAcceptedOrRefusedAsTheVerifierSays) {
    far->verifier.SetAccept([](const std::string& user, const std::string& token) { return user == "11" && token == "good"; });
    Peer a = Make(), b = Make();
    EXPECT_TRUE(Connect(a, "11", "good"));
    EXPECT_TRUE(a.client->IsConnectedAndReady());
    // Calls the client directly, because the Connect helper returns false both for a call refused
    // on the spot and for a refusal by the verifier. Here the call must be accepted and the
    // refusal must come through the callbacks.
    ASSERT_TRUE(b.client->Connect(far->Settings("12", "bad")));
    ASSERT_TRUE(Until(*far, {b.client.get()}, [&] { return b.rec->Count("disconnected") == 1; }));
    EXPECT_EQ(b.rec->lines, (std::vector<std::string>{"auth failed", "disconnected CustomAuthenticationFailed"}));
    const auto asked = far->verifier.Requests();
    // Two attempts, two requests: each connect asks the verifier once, in order of connecting.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].UserId, "11");
    EXPECT_EQ(asked[0].Token, "good");
    EXPECT_EQ(asked[1].Token, "bad");
}

TEST_P(RoomTable, CallsOutOfStateReturnFalseAndSendNothing) {
    Peer a = Make();
    EXPECT_FALSE(a.client->JoinRoom("R"));
    EXPECT_FALSE(a.client->RaiseEvent(0, 1, ReceiverGroup::All));
    // An empty user id is refused by Connect itself, before any attempt starts.
    ConnectSettings noUser = far->Settings("");
    EXPECT_FALSE(a.client->Connect(noUser));
    ASSERT_TRUE(Connect(a, "1"));
    EXPECT_FALSE(a.client->Connect(far->Settings("1")));
    EXPECT_FALSE(a.client->JoinRoom(""));
    // Connected but in no room, so there is no one to raise an event to and no properties to set.
    EXPECT_FALSE(a.client->RaiseEvent(0, 1, ReceiverGroup::All));
    EXPECT_FALSE(a.client->SetRoomProperties({{"k", 1}}));
    // Nothing services the client between this call and the wait below, so the next two calls find
    // the join still pending.
    ASSERT_TRUE(a.client->JoinRoom("R"));
    EXPECT_FALSE(a.client->JoinRoom("R"));  // joining already
    EXPECT_FALSE(a.client->RaiseEvent(0, 1, ReceiverGroup::All));
    Until(*far, {a.client.get()}, [&] { return a.client->InRoom(); });
    // The payload alone is one byte over the limit, and the client is in the room by now, so size
    // is the reason for the refusal.
    EXPECT_FALSE(a.client->RaiseEvent(1, Bytes(kMaxEventDataBytes + 1), ReceiverGroup::All));
    EXPECT_TRUE(a.rec->Has("joined"));
}

TEST_P(RoomTable, UnknownRoomFailsTheJoin) {
    Peer a = Make();
    ASSERT_TRUE(Connect(a, "1"));
    EXPECT_FALSE(Join(a, "nowhere"));
    EXPECT_TRUE(a.rec->Has("join failed " + std::to_string(JoinError::GameDoesNotExist)));
    // A failed join costs only the attempt: the connection stays up and the same client can join
    // another room.
    EXPECT_TRUE(a.client->IsConnectedAndReady());
    EXPECT_TRUE(Join(a, "R"));  // ready for the next attempt
}

TEST_P(RoomTable, TwoClientsAreActorsOneAndTwoWithMasterOne) {
    Peer a = Make(), b = Make();
    ASSERT_TRUE(Connect(a, "1") && Join(a, "R"));
    ASSERT_TRUE(Connect(b, "2") && Join(b, "R"));
    // Joining b did not service a, so a's view of the room is brought up to date here before both
    // views are compared.
    ASSERT_TRUE(Until(*far, {a.client.get(), b.client.get()}, [&] { return a.rec->Has("actor joined 2"); }));
    for (IRoomClient* c : {a.client.get(), b.client.get()}) {
        ASSERT_TRUE(c->Room());
        EXPECT_EQ(c->Room()->MasterClientId, 1);
        ASSERT_EQ(c->Room()->Actors.size(), 2u);
        EXPECT_EQ(c->Room()->Actors[0].UserId, "1");
        EXPECT_EQ(c->Room()->Actors[1].Number, 2);
    }
    EXPECT_EQ(a.client->Room()->LocalActor, 1);
    EXPECT_EQ(b.client->Room()->LocalActor, 2);
    // "R" was opened for two, so the third user can connect but not join.
    Peer c = Make();
    ASSERT_TRUE(Connect(c, "3"));
    EXPECT_FALSE(Join(c, "R"));
    EXPECT_TRUE(c.rec->Has("join failed " + std::to_string(JoinError::GameFull)));
}

TEST_P(RoomTable, EventsReachTheirGroupStampedWithTheSender) {
    Peer a = Make(), b = Make(), c = Make();
    ASSERT_TRUE(Connect(a, "1") && Join(a, "Open"));
    ASSERT_TRUE(Connect(b, "2") && Join(b, "Open"));
    ASSERT_TRUE(Connect(c, "3") && Join(c, "Open"));
    std::vector<IRoomClient*> all{a.client.get(), b.client.get(), c.client.get()};
    ASSERT_TRUE(Until(*far, all, [&] { return a.rec->Has("actor joined 3"); })) << ::testing::PrintToString(a.rec->lines) << ::testing::PrintToString(c.rec->lines);
    // Expected deliveries: a, the master, gets 0 (All), 4 (MasterClient) and 7 (Others), which
    // makes 3. The sender b gets its own 0 back, then 1 and 7, also 3. c gets 0 and 1, which makes
    // 2, since its own 7 goes to the others.
    ASSERT_TRUE(b.client->RaiseEvent(0, 77, ReceiverGroup::All));
    ASSERT_TRUE(c.client->RaiseEvent(4, std::int64_t{123456789012}, ReceiverGroup::MasterClient));
    ASSERT_TRUE(a.client->RaiseEvent(1, ValueMap{{"PositionX", 1.5f}, {"Team", std::int16_t{2}}}, ReceiverGroup::Others));
    ASSERT_TRUE(c.client->RaiseEvent(7, Value(), ReceiverGroup::Others));
    ASSERT_TRUE(Until(*far, all, [&] { return b.rec->Count("event") == 3 && a.rec->Count("event") == 3 && c.rec->Count("event") == 2; }));
    // Waits another 50 ms with all clients serviced, so that a wrongly delivered event would have
    // time to show up before the zero counts are checked.
    Until(*far, all, [] { return false; }, 50'000);
    EXPECT_EQ(a.rec->Count("event 0 from 2"), 1);
    EXPECT_EQ(a.rec->Count("event 4 from 3"), 1);
    EXPECT_EQ(b.rec->Count("event 4"), 0);
    EXPECT_EQ(a.rec->Count("event 1"), 0);  // others: not back to the sender
    EXPECT_EQ(b.rec->Count("event 1 from 1"), 1);
    EXPECT_EQ(c.rec->Count("event 7"), 0);
    EXPECT_EQ(a.rec->Count("event 7 from 3"), 1);
    // Checks the pointers first: DataOf gives nullptr for an event that never came, whereas event
    // 7 did come and carried Nil.
    ASSERT_TRUE(a.rec->DataOf("event 7") && a.rec->DataOf("event 4"));
    EXPECT_TRUE(a.rec->DataOf("event 7")->IsNil());
    // The number needs more than 32 bits, so a narrowing on the way would change it.
    EXPECT_EQ(a.rec->DataOf("event 4")->As<std::int64_t>(), 123456789012);
    ASSERT_TRUE(b.rec->DataOf("event 1"));
    const Value* x = b.rec->DataOf("event 1")->Find("PositionX");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->As<float>(), 1.5f);
}

TEST_P(RoomTable, LeaveMovesTheMasterAndReadyStartsTheRoom) {
    Peer a = Make(), b = Make();
    ASSERT_TRUE(Connect(a, "1") && Join(a, "R"));
    ASSERT_TRUE(Connect(b, "2") && Join(b, "R"));
    std::vector<IRoomClient*> both{a.client.get(), b.client.get()};
    // Both actors send code 4 to the master, and neither calls SetRoomProperties. The property
    // change both then see comes from the room itself.
    ASSERT_TRUE(a.client->RaiseEvent(4, std::int64_t{1}, ReceiverGroup::MasterClient));
    ASSERT_TRUE(b.client->RaiseEvent(4, std::int64_t{2}, ReceiverGroup::MasterClient));
    ASSERT_TRUE(Until(*far, both, [&] { return a.rec->Has("properties") && b.rec->Has("properties"); }));
    // Points into the room's property list, so it is read before b is serviced again.
    const Value* started = b.client->Room()->Properties.empty() ? nullptr : &b.client->Room()->Properties[0].second;
    ASSERT_TRUE(started);
    EXPECT_EQ(b.client->Room()->Properties[0].first, "IsStarted");
    EXPECT_EQ(started->As<bool>(), true);
    ASSERT_TRUE(a.client->Leave());
    // The two sides learn of it separately: a hears that it left, b hears that it is now the
    // master.
    ASSERT_TRUE(Until(*far, both, [&] { return a.rec->Has("left") && b.rec->Has("master is 2"); }));
    EXPECT_TRUE(b.rec->Has("actor left 1"));
    EXPECT_EQ(b.client->Room()->MasterClientId, 2);
    EXPECT_EQ(b.client->Room()->Actors.size(), 1u);
    EXPECT_TRUE(a.client->IsConnectedAndReady());
    EXPECT_FALSE(a.client->Room());
    // Join of the room just left (leave, then join at once) takes a new actor.
    ASSERT_TRUE(Join(a, "R"));
    // Actor numbers are not reused: 1 and 2 were given out, so the returning user becomes 3
    // although 1 is free.
    EXPECT_EQ(a.client->Room()->LocalActor, 3);
}

TEST_P(RoomTable, DroppedActorStaysInactiveAndRejoinsInTimeNotLate) {
    Peer a = Make(), b = Make();
    ASSERT_TRUE(Connect(a, "1") && Join(a, "R"));
    ASSERT_TRUE(Connect(b, "2") && Join(b, "R"));
    std::vector<IRoomClient*> both{a.client.get(), b.client.get()};
    b.client->Disconnect();
    // A dropped connection is not a leave. The actor stays in the list, marked inactive, until its
    // time runs out.
    ASSERT_TRUE(Until(*far, both, [&] { return a.rec->Has("actor left 2 inactive"); }));
    EXPECT_TRUE(b.rec->Has("disconnected ClientLogic"));
    EXPECT_FALSE(a.client->Room()->FindActor(2)->Active);
    // Back in time: the same actor.
    ASSERT_TRUE(Connect(b, "2"));
    ASSERT_TRUE(Join(b, "R", true));
    // The rejoin gets number 2 back, where a plain join after Leave would get a new number.
    EXPECT_EQ(b.client->Room()->LocalActor, 2);
    ASSERT_TRUE(Until(*far, both, [&] { return a.rec->Has("actor joined 2"); }));
    // Dropped again and back late: refused, and a later plain join gets a new actor.
    b.client->Disconnect();
    // Count matches the prefix, so the line from the first drop is the first and this drop makes
    // the second.
    ASSERT_TRUE(Until(*far, both, [&] { return a.rec->Count("actor left 2") == 2; }));
    // Has needs the exact line without " inactive", which is reported when the actor is finally
    // removed. The limit is 3 × 0.6 s = 1.8 s, well past the inactive time.
    ASSERT_TRUE(Until(*far, both, [&] { return a.rec->Has("actor left 2"); }, kInactiveMicros * 3));
    ASSERT_TRUE(Until(*far, both, [&] { return a.client->Room()->Actors.size() == 1; }, kInactiveMicros * 3));
    ASSERT_TRUE(Connect(b, "2"));
    EXPECT_FALSE(Join(b, "R", true));
    EXPECT_TRUE(b.rec->Has("join failed " + std::to_string(JoinError::JoinFailedFoundInactiveJoiner)));
    EXPECT_TRUE(b.client->IsConnectedAndReady());
    // A rejoin by a user the room never had (a service started again knows no one) joins it.
    Peer c = Make();
    ASSERT_TRUE(Connect(c, "3"));
    ASSERT_TRUE(Join(c, "R", true));
    // Numbers 1 and 2 were given out before, and b's refused rejoin used none, so c gets 3.
    EXPECT_EQ(c.client->Room()->LocalActor, 3);
}

TEST_P(RoomTable, EveryAttemptEndsWithOneOutcomeWithinItsTimeOut) {
    // The far side stops answering during the join; later the connect of a new client.
    Peer a = Make();
    ASSERT_TRUE(Connect(a, "1"));
    far->verifier.SetHold(true);
    far->Stop();
    const bool started = a.client->JoinRoom("R");
    ASSERT_TRUE(started);
    ASSERT_TRUE(Until(*far, {a.client.get()}, [&] { return a.rec->lines.size() > 1; }, kAttemptMicros * 2));
    // Keeps servicing for 200 ms after the first outcome, so that a second one would be caught by
    // the sum below.
    Until(*far, {a.client.get()}, [] { return false; }, 200'000);
    // Loopback: a silent service, the join times out. TCP: the relay is gone, the client is disconnected.
    const int outcomes = a.rec->Count("join failed") + a.rec->Count("disconnected") + a.rec->Count("joined");
    EXPECT_EQ(outcomes, 1) << a.rec->lines.back();
    Peer b = Make();
    // Both answers are accepted. If Connect returns false no attempt has begun and nothing more is
    // checked; if it returns true, exactly one "disconnected" line must follow.
    if (b.client->Connect(far->Settings("2"))) {
        ASSERT_TRUE(Until(*far, {b.client.get()}, [&] { return !b.rec->lines.empty(); }, kAttemptMicros * 2));
        Until(*far, {b.client.get()}, [] { return false; }, 200'000);
        EXPECT_EQ(b.rec->lines.size(), 1u);
        EXPECT_EQ(b.rec->lines[0].rfind("disconnected", 0), 0u) << b.rec->lines[0];
    }
}

TEST_P(RoomTable, ListenersEndWithTheirSubscription) {
    Peer a = Make();
    auto extra = std::make_unique<Recorder>(*a.client);
    ASSERT_TRUE(Connect(a, "1"));
    EXPECT_TRUE(extra->Has("master"));
    // Destroying the Recorder ends its subscription. The join that follows still makes callbacks,
    // which must now reach only a.rec.
    extra.reset();
    ASSERT_TRUE(Join(a, "R"));
    EXPECT_TRUE(a.rec->Has("joined"));
}

// The function returns the parameter as the row's suffix, so a failing test's name ends in
// /loopback or /tcp. Suffixes must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothImplementations, RoomTable, ::testing::Values("loopback", "tcp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace roomtest
