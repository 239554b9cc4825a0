// The networked session over the room: two kit sessions through the TCP relay agree on every
// 30th verified checksum over 600 ticks; and the transport's drop rules on the loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/lockstep/InputMessageCodec.h"
#include "platform/lockstep/tests/SessionFixture.h"
#include "platform/lockstepnet/RoomTransport.h"
#include "platform/room/LoopbackRoomService.h"
#include "platform/room/RoomRelay.h"
#include "platform/room/TcpRoomClient.h"

namespace lockstepnet {
namespace {

using sessiontest::SessionGame;

room::ConnectSettings Settings(std::uint16_t port, const std::string& user) {
    room::ConnectSettings s;
    s.Port = port;
    s.AppId = "test";
    s.UserId = user;
    s.AuthParameters = {{"UserId", user}, {"Token", "t"}};
    return s;
}

// Each round services the clients before it asks pred, since the tests see connection and room
// changes only after Service. With 2000 rounds and a sleep of 1 ms after each failed one, it gives
// up after two seconds or more and returns false, so a stuck step fails the test instead of
// hanging it.
bool Until(const std::vector<room::IRoomClient*>& clients, const std::function<bool()>& pred) {
    for (int i = 0; i < 2000; ++i) {
        for (auto* c : clients) c->Service();
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

TEST(RoomTransport, TwoSessionsThroughTheRelayAgreeOnEveryThirtiethChecksum) {
    room::AcceptAllVerifier verifier;
    room::RoomRelay relay({}, verifier);
    relay.OpenRoom("R", 2);
    ASSERT_TRUE(relay.Start());
    std::vector<std::unique_ptr<room::TcpRoomClient>> clients;
    for (int p = 0; p < 2; ++p) {
        clients.push_back(std::make_unique<room::TcpRoomClient>());
        ASSERT_TRUE(clients[p]->Connect(Settings(relay.Port(), std::to_string(p + 1))));
        // A peer must be ready before JoinRoom and in the room before the next peer starts, so the
        // joins never overlap.
        ASSERT_TRUE(Until({clients[p].get()}, [&] { return clients[p]->IsConnectedAndReady(); }));
        ASSERT_TRUE(clients[p]->JoinRoom("R"));
        ASSERT_TRUE(Until({clients[p].get()}, [&] { return clients[p]->InRoom(); }));
    }
    std::vector<room::IRoomClient*> all{clients[0].get(), clients[1].get()};
    // Client 0 joined first and hears of the second actor only through later Service calls;
    // building seats before that would leave slot 1 out.
    ASSERT_TRUE(Until(all, [&] { return clients[0]->Room()->Actors.size() == 2; }));
    // Slot k is played by the actor of user k + 1.
    std::map<std::int32_t, std::int32_t> seats;
    // The slot comes from the user id, not from the order of the list: user "2" with actor number
    // n gives seats[1] = n. The ids must therefore be numbers that std::stoi can read.
    for (const room::Actor& a : clients[0]->Room()->Actors) seats[std::stoi(a.UserId) - 1] = a.Number;

    std::vector<std::unique_ptr<SessionGame>> games;
    std::vector<RoomTransport*> transports;
    // Declared after clients and games, so the sessions are destroyed before the simulators and
    // clients they refer to.
    std::vector<std::unique_ptr<lockstep::NetworkSession>> sessions;
    std::vector<std::int32_t> samples(2, 0);
    for (int p = 0; p < 2; ++p) {
        games.push_back(std::make_unique<SessionGame>(2, std::vector<std::int32_t>{p}));
        auto t = std::make_unique<RoomTransport>(*clients[p], 3, seats);
        t->ApplyActors(*games[p]->ctx);
        // The raw pointer is taken before the transport moves into its session, which owns it from
        // then on; it serves to read the counters at the end.
        transports.push_back(t.get());
        sessions.push_back(std::make_unique<lockstep::NetworkSession>(*games[p]->sim, std::move(t)));
        lockstep::NetworkSession* s = sessions[p].get();
        // The tick argument is ignored: samples[p] counts polls, so peer p feeds Sample(p, 0),
        // Sample(p, 1) and so on, one for each poll.
        s->PollLocalInput = [s, p, &samples](std::int32_t) { s->SetLocalInput(p, sessiontest::Sample(p, samples[p]++)); };
        s->Start();
    }
    std::map<std::int32_t, std::uint64_t> checksums[2];
    for (int round = 0; round < 20000; ++round) {
        for (int p = 0; p < 2; ++p) {
            clients[p]->Service();
            sessions[p]->Tick();
            const std::int32_t verified = sessions[p]->Verified().Number();
            // Looks again at every multiple of 30 up to the verified tick: with 95 verified these
            // are 30, 60 and 90. Ticks already stored are skipped, and one whose checksum is not
            // available is tried again in the next round.
            for (std::int32_t t = 30; t <= std::min(verified, 600); t += 30)
                if (!checksums[p].count(t))
                    if (auto c = sessions[p]->VerifiedChecksum(t)) checksums[p][t] = *c;
        }
        // Both peers must arrive, as one that stops early would also stop servicing its client.
        // The round limit ends a stalled run, and the assertions below then report it.
        if (sessions[0]->Verified().Number() >= 600 && sessions[1]->Verified().Number() >= 600) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    ASSERT_GE(sessions[0]->Verified().Number(), 600);
    ASSERT_GE(sessions[1]->Verified().Number(), 600);
    // 600 / 30 = 20 samples. Without this check, two empty or equally short maps would compare
    // equal.
    EXPECT_EQ(checksums[0].size(), 20u);
    EXPECT_EQ(checksums[0], checksums[1]);
    EXPECT_FALSE(sessions[0]->Desync());
    EXPECT_EQ(transports[0]->Dropped() + transports[1]->Dropped(), 0);
    EXPECT_EQ(sessions[0]->RejectedMessages(), 0);
    EXPECT_EQ(games[0]->ctx->PlayerActor(1), seats[1]);
}

TEST(RoomTransport, DropsWhatNoSeatExplainsAndCountsIt) {
    room::LoopbackRoomService service;
    service.OpenRoom("R", 0);
    auto a = service.CreateClient(), b = service.CreateClient();
    for (auto* c : {a.get(), b.get()}) {
        room::ConnectSettings s;
        s.UserId = c == a.get() ? "1" : "2";
        ASSERT_TRUE(c->Connect(s));
        // Connect and JoinRoom each need a Service call before the next step can rely on their
        // result.
        c->Service();
        ASSERT_TRUE(c->JoinRoom("R"));
        c->Service();
        ASSERT_TRUE(c->InRoom());
    }
    // b's transport thinks actor 1 plays slot 0 only.
    RoomTransport tb(*b, 3, {{0, 1}, {1, 2}});
    // Raises the event on the client directly, past RoomTransport::Send, so that a test can put a
    // wrong slot or length on the wire. The ASSERTs leave only the lambda, not the test.
    auto send = [&](room::IRoomClient& from, lockstep::InputMessage m, std::int32_t inputBytes = 3) {
        lockstep::Bytes bytes;
        ASSERT_TRUE(lockstep::EncodeInputMessage(m, inputBytes, bytes));
        ASSERT_TRUE(from.RaiseEvent(kInputEventCode, room::Value(bytes), room::ReceiverGroup::Others));
    };
    lockstep::InputMessage ok;
    ok.Tick = 3;
    ok.Player = 0;
    ok.Data.Input = lockstep::Bytes{1, 2, 3};
    send(*a, ok);
    lockstep::InputMessage other = ok;
    other.Player = 1;  // actor 1 naming b's slot
    send(*a, other);
    lockstep::InputMessage shortInput = ok;
    shortInput.Data.Input = lockstep::Bytes{1, 2, 3, 4};
    // Encoded for 4 input bytes while tb was made for 3, so the codec refuses it on arrival: the
    // first of the two undecodable ones.
    send(*a, shortInput, 4);  // an input of the wrong length
    // The right code but text instead of bytes: the second undecodable one.
    ASSERT_TRUE(a->RaiseEvent(kInputEventCode, room::Value("text"), room::ReceiverGroup::Others));
    ASSERT_TRUE(a->RaiseEvent(5, room::Value(1), room::ReceiverGroup::Others));  // another code: not the transport's
    b->Service();
    lockstep::InputMessage got;
    ASSERT_TRUE(tb.ReceiveInto(got));
    EXPECT_EQ(got.Tick, 3);
    // The valid message was queued first, so what is left are the three bad ones, and none may
    // come out. The counters are read only after this, once the queue is used up: 1 received, 1
    // wrong slot, 2 undecodable.
    EXPECT_FALSE(tb.Receive());
    EXPECT_EQ(tb.Counters().Received, 1);
    EXPECT_EQ(tb.Counters().WrongSlot, 1);
    EXPECT_EQ(tb.Counters().Undecodable, 2);
    // From an actor that plays nothing.
    RoomTransport onlyTwo(*a, 3, {{1, 2}, {2, 9}});
    // A second transport on the same client as tb; several can listen to one client, each with its
    // own seats and counters.
    RoomTransport fromB(*b, 3, {{0, 1}, {1, 2}});
    lockstep::InputMessage m2 = ok;
    m2.Player = 1;
    fromB.Send(m2);
    a->Service();
    // The counterpart to the stranger below: the message names slot 1, which onlyTwo gives to
    // actor 2, its sender, so it passes.
    EXPECT_TRUE(onlyTwo.ReceiveInto(got));
    EXPECT_EQ(onlyTwo.Counters().Received, 1);
    RoomTransport stranger(*a, 3, {{0, 7}});
    // Sent anew because stranger was made after the first event had been serviced. Its only seat
    // belongs to actor 7, so actor 2 plays nothing there.
    fromB.Send(m2);
    a->Service();
    EXPECT_FALSE(stranger.ReceiveInto(got));
    EXPECT_EQ(stranger.Counters().UnknownActor, 1);
    // Not in the room: nothing is sent, and that is counted.
    b->Leave();
    // Send returns nothing, so the counter is the only sign of the refusal. It reads exactly 1
    // because both earlier sends went out while b was in the room.
    fromB.Send(m2);
    EXPECT_EQ(fromB.Counters().NotSent, 1);
}

// Three seats through the relay; the third one's client goes away at tick 90 (its window
// closed). The two that stay go on to tick 600, agree on every 30th checksum and on the tick
// from which the third player is absent, and its slot carries no input from there on.
TEST(RoomTransport, ASeatWhoseActorLeavesEndsAndTheOthersPlayOnAndAgree) {
    room::AcceptAllVerifier verifier;
    room::RoomRelay relay({}, verifier);
    relay.OpenRoom("R", 3);
    ASSERT_TRUE(relay.Start());
    constexpr int kPeers = 3;
    std::vector<std::unique_ptr<room::TcpRoomClient>> clients;
    for (int p = 0; p < kPeers; ++p) {
        clients.push_back(std::make_unique<room::TcpRoomClient>());
        ASSERT_TRUE(clients[p]->Connect(Settings(relay.Port(), std::to_string(p + 1))));
        ASSERT_TRUE(Until({clients[p].get()}, [&] { return clients[p]->IsConnectedAndReady(); }));
        ASSERT_TRUE(clients[p]->JoinRoom("R"));
        ASSERT_TRUE(Until({clients[p].get()}, [&] { return clients[p]->InRoom(); }));
    }
    std::vector<room::IRoomClient*> all{clients[0].get(), clients[1].get(), clients[2].get()};
    ASSERT_TRUE(Until(all, [&] { return clients[0]->Room()->Actors.size() == 3; }));
    std::map<std::int32_t, std::int32_t> seats;
    for (const room::Actor& a : clients[0]->Room()->Actors) seats[std::stoi(a.UserId) - 1] = a.Number;

    std::vector<std::unique_ptr<SessionGame>> games;
    std::vector<std::unique_ptr<lockstep::NetworkSession>> sessions;
    std::vector<std::int32_t> samples(kPeers, 0);
    for (int p = 0; p < kPeers; ++p) {
        games.push_back(std::make_unique<SessionGame>(kPeers, std::vector<std::int32_t>{p}));
        auto t = std::make_unique<RoomTransport>(*clients[p], 3, seats);
        t->ApplyActors(*games[p]->ctx);
        sessions.push_back(std::make_unique<lockstep::NetworkSession>(*games[p]->sim, std::move(t)));
        lockstep::NetworkSession* s = sessions[p].get();
        s->PollLocalInput = [s, p, &samples](std::int32_t) { s->SetLocalInput(p, sessiontest::Sample(p, samples[p]++)); };
        s->Start();
    }
    std::map<std::int32_t, std::uint64_t> checksums[2];
    bool left = false;
    for (int round = 0; round < 40000; ++round) {
        for (int p = 0; p < kPeers; ++p) {
            // Once peer 2 has gone, its session and client pointers are both null, so its turn
            // must be skipped before either is used.
            if (!sessions[p]) continue;
            clients[p]->Service();
            sessions[p]->Tick();
            if (p == 2 && sessions[p]->Verified().Number() >= 90) {
                // The session goes first because it owns the transport, which refers to the
                // client.
                sessions[p].reset();  // the process ends: its connection closes
                clients[p].reset();
                left = true;
                continue;
            }
            if (p < 2)
                for (std::int32_t t = 30; t <= std::min(sessions[p]->Verified().Number(), 600); t += 30)
                    if (!checksums[p].count(t))
                        if (auto c = sessions[p]->VerifiedChecksum(t)) checksums[p][t] = *c;
        }
        if (sessions[0]->Verified().Number() >= 600 && sessions[1]->Verified().Number() >= 600) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Without a departure the checks below would say nothing about an ended seat.
    ASSERT_TRUE(left);
    ASSERT_GE(sessions[0]->Verified().Number(), 600) << "the seats that stay are not held back";
    ASSERT_GE(sessions[1]->Verified().Number(), 600);
    EXPECT_EQ(checksums[0].size(), 20u);
    EXPECT_EQ(checksums[0], checksums[1]);
    EXPECT_FALSE(sessions[0]->Desync());
    EXPECT_FALSE(sessions[1]->Desync());
    const auto absent = sessions[0]->AbsentFrom(2);
    ASSERT_TRUE(absent);
    // Peer 2 had verified tick 90 before it closed, so its input for that tick counts and its
    // absence can only begin later.
    EXPECT_GT(*absent, 90);
    // Compares the optionals: session 1 must know of the absence too, and place it at the same
    // tick.
    EXPECT_EQ(sessions[1]->AbsentFrom(2), absent);
    EXPECT_FALSE(sessions[0]->AbsentFrom(1));
    const lockstep::TickInputs* last = sessions[0]->VerifiedInput(600);
    // VerifiedInput can give null, so this has to stop the test before the slots are indexed.
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE((*last)[2].Input) << "no input: the kit's player-not-present";
    EXPECT_TRUE((*last)[1].Input);
}

// The leave comes after every message its actor sent before it; a client destroyed under the
// transport (the room wrapper replaces its client at every reconnect) reads as gone.
TEST(RoomTransport, ALeaveFollowsTheLeaversMessagesAndAGoneClientIsNotTouched) {
    room::LoopbackRoomService service;
    service.OpenRoom("R", 0);
    auto a = service.CreateClient(), b = service.CreateClient();
    for (auto* c : {a.get(), b.get()}) {
        room::ConnectSettings s;
        s.UserId = c == a.get() ? "1" : "2";
        ASSERT_TRUE(c->Connect(s));
        c->Service();
        ASSERT_TRUE(c->JoinRoom("R"));
        c->Service();
        ASSERT_TRUE(c->InRoom());
    }
    b->Service();  // a's arrival
    RoomTransport ta(*a, 3, {{0, 1}, {1, 2}, {2, 1}});  // actor 1 plays slots 0 and 2
    RoomTransport tb(*b, 3, {{0, 1}, {1, 2}, {2, 1}});
    lockstep::InputMessage m;
    m.Player = 0;
    m.Data.Input = lockstep::Bytes{1, 2, 3};
    for (std::int32_t tick : {3, 4}) {
        m.Tick = tick;
        ta.Send(m);
    }
    // Both messages and the leave are waiting at b before tb is asked for anything, so the checks
    // below test the order in the queue and not the timing.
    a->Disconnect();
    a->Service();
    b->Service();
    lockstep::InputMessage got;
    std::vector<std::int32_t> leftSlots;
    // A refused call must leave the leave in the queue, as it is taken successfully further down.
    EXPECT_FALSE(tb.TakeLeftPlayers(leftSlots)) << "its messages first";
    ASSERT_TRUE(tb.ReceiveInto(got));
    EXPECT_EQ(got.Tick, 3);
    ASSERT_TRUE(tb.ReceiveInto(got));
    EXPECT_EQ(got.Tick, 4);
    // The leave is now at the front: ReceiveInto reports nothing and does not consume it, which
    // lets the next call take it.
    EXPECT_FALSE(tb.ReceiveInto(got));
    ASSERT_TRUE(tb.TakeLeftPlayers(leftSlots));
    // One leave ends both slots of actor 1, and slot 1 of actor 2 is not touched.
    EXPECT_EQ(leftSlots, (std::vector<std::int32_t>{0, 2}));
    // A leave is handed out once.
    EXPECT_FALSE(tb.TakeLeftPlayers(leftSlots));

    // Disconnected is not gone: ClientGone turns true only when the client object is destroyed.
    EXPECT_FALSE(ta.ClientGone());
    a.reset();
    EXPECT_TRUE(ta.ClientGone());
    // ta still holds a reference to the destroyed client, so Send has to check the subscription
    // before using it. Sent stays at 2, from ticks 3 and 4.
    ta.Send(m);
    EXPECT_EQ(ta.Counters().NotSent, 1);
    EXPECT_EQ(ta.Counters().Sent, 2);
    EXPECT_FALSE(ta.ReceiveInto(got));
}

}  // namespace
}  // namespace lockstepnet
