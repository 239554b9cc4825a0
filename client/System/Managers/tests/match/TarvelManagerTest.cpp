// The room wrapper on the loopback room service and on the TCP relay.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "client/System/Managers/tests/match/MatchFixture.h"
#include "platform/base/Log.h"
#include "platform/room/RoomRelay.h"
#include "platform/room/TcpRoomClient.h"

namespace matchtest {
namespace tarvel_manager_test {
namespace {

using State = TarvelManager::ConnectState;
using JState = TarvelManager::JoinState;

class Tarvel : public RoomFixture {};

TEST_F(Tarvel, JoinConnectsWithTheAccountsUserIdAndToken) {
    EXPECT_FALSE(tarvel->Connected());
    EXPECT_EQ(tarvel->Room(), nullptr);
    EXPECT_TRUE(Await(tarvel->Join("match-1")));
    EXPECT_TRUE(tarvel->JoinedInRoom());
    ASSERT_NE(tarvel->Room(), nullptr);
    EXPECT_EQ(tarvel->Room()->Name, "match-1");
    EXPECT_EQ(tarvel->LatestRoomName(), "match-1");
    EXPECT_EQ(tarvel->RoomClient()->UserId(), "9001");
    const auto requests = verifier.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].UserId, "9001");
    EXPECT_EQ(requests[0].Token, "tok-9001");
    EXPECT_EQ(tarvel->GetConnectState(), State::None);
    EXPECT_EQ(tarvel->GetJoinState(), JState::None);
}

// The edge cases of the wrapper: each row sets the far side up, runs the wrapper's calls and
// checks the outcome; both attempt states are None after each one.
TEST_F(Tarvel, EdgeCases) {
    struct Case {
        const char* name;
        std::function<void(Tarvel&)> run;
    };
    const std::vector<Case> cases = {
        {"joining the last room again leaves it first",
         [](Tarvel& t) {
             ASSERT_TRUE(t.Await(t.tarvel->Join("match-1")));
             const room::LoopbackRoomClient* first = t.lastClient;
             EXPECT_EQ(t.tarvel->Room()->LocalActor, 1);
             ASSERT_TRUE(t.Await(t.tarvel->Join("match-1")));
             EXPECT_EQ(t.lastClient, first);  // the same connection
             // A leave removes the actor at once, so the join is a new actor.
             EXPECT_EQ(t.tarvel->Room()->LocalActor, 2);
             EXPECT_EQ(t.service.Model().Actors("match-1").size(), 1u);
         }},
        {"a refused connect fails the join",
         [](Tarvel& t) {
             t.service.SetRefuseConnect(true);
             EXPECT_FALSE(t.Await(t.tarvel->Join("match-1")));
             EXPECT_FALSE(t.tarvel->Connected());
         }},
        {"refused authentication fails the join",
         [](Tarvel& t) {
             t.verifier.SetAccept([](const std::string&, const std::string&) { return false; });
             rk::LogCapture log(rk::LogLevel::Warning);
             EXPECT_FALSE(t.Await(t.tarvel->Join("match-1")));
             EXPECT_FALSE(t.tarvel->Connected());
         }},
        {"a refused rejoin, then a good one",
         [](Tarvel& t) {
             ASSERT_TRUE(t.Await(t.tarvel->Join("match-1")));
             const std::int32_t actor = t.tarvel->Room()->LocalActor;
             std::vector<room::DisconnectCause> causes;
             const rk::EventToken token = t.tarvel->OnDisconnected.Subscribe([&](room::DisconnectCause c) { causes.push_back(c); });
             t.service.Drop(*t.lastClient);
             t.StepUntil([&] { return !causes.empty(); });
             EXPECT_FALSE(t.tarvel->Connected());
             t.service.SetRefuseRejoin(true);
             EXPECT_FALSE(t.Await(t.tarvel->Rejoin()));
             t.service.SetRefuseRejoin(false);
             ASSERT_TRUE(t.Await(t.tarvel->Rejoin()));
             EXPECT_EQ(t.tarvel->Room()->Name, "match-1");
             EXPECT_EQ(t.tarvel->Room()->LocalActor, actor);  // its old place
             t.tarvel->OnDisconnected.Unsubscribe(token);
         }},
        {"a failed join of an unknown room",
         [](Tarvel& t) {
             EXPECT_FALSE(t.Await(t.tarvel->Join("no-such-room")));
             EXPECT_TRUE(t.tarvel->Connected());
             EXPECT_TRUE(t.Await(t.tarvel->Join("match-2")));
         }},
        {"a disconnection during the join fails it",
         [](Tarvel& t) {
             ASSERT_TRUE(t.Await(t.tarvel->Connect()));
             t.service.SetSilent(true);
             auto join = t.tarvel->Join("match-1");
             t.StepUntil([] { return false; }, 3);
             t.service.Drop(*t.lastClient);
             EXPECT_FALSE(t.Await(std::move(join)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh wrapper state for each row.
        if (tarvel->RoomClient()) tarvel->Shutdown();
        service.SetRefuseConnect(false);
        service.SetRefuseRejoin(false);
        service.SetSilent(false);
        verifier.SetAccept(nullptr);
        c.run(*this);
        EXPECT_EQ(tarvel->GetConnectState(), State::None);
        EXPECT_EQ(tarvel->GetJoinState(), JState::None);
    }
}

TEST_F(Tarvel, RawEventsBelow100ReachTheEventWithTheirSenderAndData) {
    ASSERT_TRUE(Await(tarvel->Join("match-1")));
    auto peer = Peer("match-1");
    const std::int32_t peerActor = peer->Room()->LocalActor;
    std::vector<std::tuple<int, int, room::Value>> got;
    tarvel->OnRawEventReceived.Subscribe(
        [&](std::uint8_t code, std::int32_t sender, const room::Value& data) { got.emplace_back(code, sender, data); });
    ASSERT_TRUE(peer->RaiseEvent(0, room::Value(std::int32_t{11}), room::ReceiverGroup::All));
    ASSERT_TRUE(peer->RaiseEvent(100, room::Value("kit"), room::ReceiverGroup::All));
    ASSERT_TRUE(peer->RaiseEvent(255, room::Value("kit"), room::ReceiverGroup::All));
    ASSERT_TRUE(peer->RaiseEvent(7, room::Value(), room::ReceiverGroup::All));
    ASSERT_TRUE(peer->RaiseEvent(99, room::Value(true), room::ReceiverGroup::All));
    peer->Service();
    StepUntil([&] { return got.size() >= 3; }, 10);
    Frames(4);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], std::make_tuple(0, peerActor, room::Value(std::int64_t{11})));
    EXPECT_EQ(got[1], std::make_tuple(7, peerActor, room::Value()));  // no data: Nil
    EXPECT_EQ(got[2], std::make_tuple(99, peerActor, room::Value(true)));

    tarvel->InvokeRawEventReceived(0, 3, room::Value(std::int32_t{5}));
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3], std::make_tuple(0, 3, room::Value(std::int64_t{5})));
}

TEST_F(Tarvel, SendRawEventOnlyInARoom) {
    auto peer = Peer("match-1");
    std::vector<int> codes;
    struct Listener : room::RoomListener {
        std::vector<int>* codes;
        void OnEvent(std::uint8_t code, std::int32_t, const room::Value&) override { codes->push_back(code); }
    } listener;
    listener.codes = &codes;
    auto sub = peer->AddListener(listener);
    tarvel->SendRawEvent(1, room::Value("before"), room::ReceiverGroup::All);  // no client yet
    ASSERT_TRUE(Await(tarvel->Connect()));
    tarvel->SendRawEvent(2, room::Value("connected"), room::ReceiverGroup::All);  // not in a room
    ASSERT_TRUE(Await(tarvel->Join("match-1")));
    tarvel->SendRawEvent(4, room::Value(std::int64_t{9001}), room::ReceiverGroup::MasterClient);
    Frames(6, 1.0 / 30);
    for (int i = 0; i < 5; ++i) peer->Service();
    EXPECT_EQ(codes, std::vector<int>{4});  // the peer (actor 1) is the master
}

TEST_F(Tarvel, OverlappingAttemptsAndShutdown) {
    // Shutdown without a client does nothing.
    tarvel->Shutdown();
    EXPECT_EQ(tarvel->RoomClient(), nullptr);

    service.SetSilent(true);
    auto join = tarvel->Join("match-1");
    EXPECT_EQ(tarvel->GetConnectState(), State::Connecting);
    // A second Join and a second Connect fail their tasks; Rejoin logs and gives false.
    auto second = tarvel->Join("match-2");
    ASSERT_TRUE(second.IsReady());
    EXPECT_THROW(second.GetResult(), std::logic_error);
    try {
        auto again = tarvel->Join("match-2");
        again.GetResult();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "joinState != None (joinState=Joining)");
    }
    auto connect = tarvel->Connect();
    ASSERT_TRUE(connect.IsReady());
    try {
        connect.GetResult();
        ADD_FAILURE() << "a second connect must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "connectState != None (connectState=Connecting)");
    }
    {
        rk::LogCapture log(rk::LogLevel::Error);
        auto rejoin = tarvel->Rejoin();
        ASSERT_TRUE(rejoin.IsReady());
        EXPECT_FALSE(rejoin.GetResult());
        EXPECT_TRUE(log.Contains("joinState != None (joinState=Joining)"));
    }
    // Shutdown during the attempt fails and changes nothing.
    room::IRoomClient* client = tarvel->RoomClient();
    EXPECT_THROW(tarvel->Shutdown(), std::logic_error);
    EXPECT_EQ(tarvel->RoomClient(), client);
    EXPECT_EQ(tarvel->GetJoinState(), JState::Joining);
    // The attempt ends through its time-out (the platform's one outcome).
    service.AdvanceMicros(11'000'000);
    EXPECT_FALSE(Await(std::move(join)));
    EXPECT_EQ(tarvel->GetConnectState(), State::None);
    EXPECT_EQ(tarvel->GetJoinState(), JState::None);
    tarvel->Shutdown();
    EXPECT_EQ(tarvel->RoomClient(), nullptr);
}

TEST_F(Tarvel, StrayAndUnexpectedCallbacksAreLoggedAndChangeNothing) {
    ASSERT_TRUE(Await(tarvel->Join("match-1")));
    rk::LogCapture log(rk::LogLevel::Error);
    for (auto which : {room::UnexpectedCallback::RegionListReceived, room::UnexpectedCallback::CustomAuthenticationResponse,
                       room::UnexpectedCallback::FriendListUpdate, room::UnexpectedCallback::CreatedRoom,
                       room::UnexpectedCallback::CreateRoomFailed, room::UnexpectedCallback::JoinRandomFailed})
        lastClient->RaiseUnexpected(which);
    Frames(3, 1.0 / 30);
    for (const char* name : {"OnRegionListReceived", "OnCustomAuthenticationResponse", "OnFriendListUpdate", "OnCreatedRoom",
                             "OnCreateRoomFailed", "OnJoinRandomFailed"})
        EXPECT_TRUE(log.Contains(std::string("[TarvelManager] ") + name + ": not implemented")) << name;
    // A join answer when no attempt runs: the join of the peer's connection is not ours, so
    // drive a stray one through a join the wrapper did not start.
    ASSERT_TRUE(tarvel->RoomClient()->Leave());
    Frames(3, 1.0 / 30);
    ASSERT_TRUE(tarvel->RoomClient()->JoinRoom("match-2"));
    Frames(3, 1.0 / 30);
    EXPECT_TRUE(log.Contains("[TarvelManager] OnJoinedRoom: joinState != Joining (joinState=None)"));
    EXPECT_EQ(tarvel->GetJoinState(), JState::None);
    EXPECT_TRUE(tarvel->JoinedInRoom());  // servicing went on
}

// "IsStarted" turns true once the expected players each sent the ready event to the master.
TEST_F(Tarvel, CustomPropertiesOfTheRoom) {
    service.OpenRoom("match-3", 1);
    ASSERT_TRUE(Await(tarvel->Join("match-3")));
    bool started = true;
    EXPECT_FALSE(TarvelExtensions::TryGetCustomProperties(*tarvel->Room(), "IsStarted", started));
    EXPECT_FALSE(started);  // the default when absent
    tarvel->SendRawEvent(4, room::Value(std::int64_t{9001}), room::ReceiverGroup::MasterClient);
    ASSERT_TRUE(StepUntil([&] { return TarvelExtensions::GetCustomProperties<bool>(*tarvel->Room(), "IsStarted"); }, 20));
    EXPECT_TRUE(TarvelExtensions::TryGetCustomProperties(*tarvel->Room(), "IsStarted", started));
    EXPECT_TRUE(started);
    // Another type than the one stored reads as absent.
    std::int32_t number = 5;
    EXPECT_FALSE(TarvelExtensions::TryGetCustomProperties(*tarvel->Room(), "IsStarted", number));
    EXPECT_EQ(number, 0);
    ASSERT_TRUE(TarvelExtensions::SetCustomProperties(*tarvel->RoomClient(), "Note", room::Value("x")));
    ASSERT_TRUE(StepUntil([&] { return !TarvelExtensions::GetCustomProperties<std::string>(*tarvel->Room(), "Note").empty(); }, 20));
}

// A wrapper destroyed during an attempt (the soft restart) ends its waits with false and is not
// touched again.
TEST_F(Tarvel, DestroyedDuringAnAttempt) {
    service.SetSilent(true);
    auto join = tarvel->Join("match-1");
    Frames(2, 1.0 / 30);
    eng.Destroy(&tarvel->GetGameObject());
    EXPECT_FALSE(Await(std::move(join)));
}

// At 30 frames per second the client is serviced every second frame, at 60 every third: the
// interval restarts at each service, without the overshoot.
TEST_F(Tarvel, ServiceCadence) {
    for (const auto& [fps, every] : {std::pair{30, 2}, std::pair{60, 3}}) {
        SCOPED_TRACE(fps);
        Frames(1, 1.0);  // a service now: the timer restarts
        std::vector<int> serviced;
        for (int frame = 1; frame <= 12; ++frame) {
            eng.Step(1.0 / fps);
            if (tarvel->UpdateTime() == TarvelManager::ServiceInterval) serviced.push_back(frame);
        }
        std::vector<int> expected;
        for (int frame = every; frame <= 12; frame += every) expected.push_back(frame);
        EXPECT_EQ(serviced, expected);
    }
}

// The same wrapper over TCP to the relay.
TEST_F(Tarvel, OverTheRelay) {
    room::RelaySettings settings;
    room::RoomRelay relay(settings, verifier);
    relay.OpenRoom("match-1", 0);
    std::string error;
    ASSERT_TRUE(relay.Start(&error)) << error;
    // The relay's address is a build setting, read when the settings are made.
    BuildSettings::RoomRelayHost = "127.0.0.1";
    BuildSettings::RoomRelayPort = relay.Port();
    TarvelManager::Settings() = TarvelManager::AppSettings{};
    EXPECT_EQ(TarvelManager::Settings().Port, relay.Port());
    TarvelManager::SetClientFactory(nullptr);  // the default: a TCP client to the settings' address
    realTime = true;

    EXPECT_FALSE(Await(tarvel->Join("no-such-room")));
    ASSERT_TRUE(Await(tarvel->Join("match-1")));
    EXPECT_EQ(tarvel->RoomClient()->UserId(), "9001");
    ASSERT_FALSE(verifier.Requests().empty());
    EXPECT_EQ(verifier.Requests()[0].Token, "tok-9001");
    ASSERT_TRUE(Await(tarvel->Join("match-1")));  // leave, then join again
    EXPECT_EQ(tarvel->Room()->LocalActor, 2);

    room::TcpRoomClient peer;
    room::ConnectSettings peerSettings;
    peerSettings.Port = relay.Port();
    peerSettings.UserId = "77";
    peerSettings.AuthParameters = {{"UserId", "77"}, {"Token", "peer"}};
    ASSERT_TRUE(peer.Connect(peerSettings));
    ASSERT_TRUE(StepUntil([&] { peer.Service(); return peer.IsConnectedAndReady(); }));
    ASSERT_TRUE(peer.JoinRoom("match-1"));
    ASSERT_TRUE(StepUntil([&] { peer.Service(); return peer.InRoom(); }));
    std::vector<int> codes;
    tarvel->OnRawEventReceived.Subscribe([&](std::uint8_t code, std::int32_t, const room::Value& data) {
        codes.push_back(code);
        EXPECT_TRUE(data.IsNil());
    });
    ASSERT_TRUE(peer.RaiseEvent(150, room::Value(), room::ReceiverGroup::All));
    ASSERT_TRUE(peer.RaiseEvent(6, room::Value(), room::ReceiverGroup::All));
    ASSERT_TRUE(StepUntil([&] { peer.Service(); return !codes.empty(); }));
    EXPECT_EQ(codes, std::vector<int>{6});

    // A lost relay reaches OnDisconnected.
    std::vector<room::DisconnectCause> causes;
    tarvel->OnDisconnected.Subscribe([&](room::DisconnectCause c) { causes.push_back(c); });
    relay.Stop();
    ASSERT_TRUE(StepUntil([&] { return !causes.empty(); }));
    EXPECT_EQ(causes[0], room::DisconnectCause::DisconnectByServer);
    peer.Disconnect();
    tarvel->Shutdown();
}

}  // namespace
}  // namespace tarvel_manager_test
}  // namespace matchtest
