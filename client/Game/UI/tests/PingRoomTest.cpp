// Team pings between clients of one loopback room in one process: the sender's ping panel
// raises room event 1, the receivers' ping strip and minimap read it (or drop it).
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "client/Game/UI/LocalInput.h"
#include "client/Game/UI/MatchMessagesCanvas.h"
#include "client/Game/UI/MiniMap.h"
#include "client/Game/UI/PingPanel.h"
#include "client/Game/UI/SystemMessage.h"
#include "client/Game/UI/tests/MessagesFixture.h"
#include "client/System/Strings.h"
#include "platform/room/LoopbackRoomService.h"

namespace ping_room_test {
namespace {

using hudtest::At;

// The local input reads the shared frame and follows its client's player.
struct InputMatch : LocalInputMatch {
    Sim::Frame* frame = nullptr;
    lockstep::EntityRef followed;
    Sim::Frame* PredictedFrame() override { return frame; }
    lockstep::EntityRef CurrentReference() override { return followed; }
    bool IsLocalPlayer(Sim::Frame&, const Sim::Player&) override { return true; }
    bool HasHudController() override { return true; }
    bool HasMatchController() override { return true; }
    bool HasCharacterView(lockstep::EntityRef) override { return false; }
    void ShowNotice(lockstep::EntityRef, InputNotice) override {}
    std::optional<engine::Vector3> ViewPosition(lockstep::EntityRef) override { return std::nullopt; }
};

// One client: its room client, its hub on that room, and its HUD (ping panel, local input, ping
// strip and minimap), built while its hub is the installed one.
struct Client : hudtest::FakeMessagesHub, room::RoomListener {
    std::unique_ptr<room::LoopbackRoomClient> link;
    room::ListenerSubscription sub;
    PingPanel* panel = nullptr;
    LocalInput* input = nullptr;
    SystemMessage* strip = nullptr;
    MiniMap* map = nullptr;
    int received = 0;
    // Each client stands for a process of its own: its hub is the installed one while it handles.
    std::function<void()> makeCurrent;

    bool IsRoomJoined() override { return link && link->InRoom(); }
    void SendRawEventToAll(std::uint8_t code, const room::Value& data) override {
        sent.emplace_back(code, data);
        link->RaiseEvent(code, data, room::ReceiverGroup::All);
    }
    void OnEvent(std::uint8_t code, std::int32_t sender, const room::Value& data) override {
        ++received;
        makeCurrent();
        OnRawEventReceived(code, sender, data);
        if (input) input->OnRawEventReceived(code, data);
    }
};

class PingRoomTest : public hudtest::MessagesFixture {
protected:
    PingRoomTest() {
        // Players 0 and 1 are one team; player 2 another.
        frame->Get<Sim::Character>(players[1])->Team = 1;
        service.OpenRoom("R", 3);
        for (int i = 0; i < 3; ++i) {
            auto c = std::make_shared<Client>();
            c->frame = frame.get();
            c->followed = players[static_cast<std::size_t>(i)];
            c->makeCurrent = [this, p = c.get()] { MatchMessagesHub::Install(std::shared_ptr<MatchMessagesHub>(clients[0], p)); };
            c->link = service.CreateClient();
            c->sub = c->link->AddListener(*c);
            room::ConnectSettings s;
            s.AppId = "app";
            s.UserId = "user" + std::to_string(i);
            s.AuthParameters = {{"UserId", s.UserId}, {"Token", "t"}};
            EXPECT_TRUE(c->link->Connect(s));
            clients.push_back(c);
        }
        Pump([&] {
            for (auto& c : clients)
                if (!c->link->IsConnectedAndReady()) return false;
            return true;
        });
        for (auto& c : clients) EXPECT_TRUE(c->link->JoinRoom("R"));
        Pump([&] {
            for (auto& c : clients)
                if (!c->link->InRoom()) return false;
            return true;
        });
        for (auto& c : clients) Build(*c);
        MatchMessagesHub::Install(clients[0]);
    }
    ~PingRoomTest() override { MatchMessagesHub::Install(nullptr); }

    void Build(Client& c) {
        c.makeCurrent();
        // A HUD canvas of its own per client.
        engine::GameObject& root = engine::GameObject::Create("Hud");
        root.MakeRect();
        root.AddComponent<engine::Canvas>();
        root.SetActive(false);
        engine::GameObject& controls = root.CreateChild("Controls");
        controls.MakeRect().StretchToParent();
        c.input = &controls.AddComponent<LocalInput>();
        auto match = std::make_shared<InputMatch>();
        match->frame = frame.get();
        match->followed = c.followed;
        c.input->Match = match;
        c.panel = &matchmessages::BuildPingPanel(controls);
        c.strip = &matchmessages::BuildPingStrip(root);
        c.map = &matchmessages::BuildMiniMap(root);
        root.SetActive(true);
        Frames(1);
    }
    template <typename F>
    void Pump(F done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            service.AdvanceMicros(40'000);
            for (auto& c : clients) c->link->Service();
        }
        ASSERT_TRUE(done());
    }
    void Deliver() {
        for (int i = 0; i < 5; ++i) {
            service.AdvanceMicros(40'000);
            for (auto& c : clients) c->link->Service();
        }
    }
    void Tap(Client& c, int type) {
        c.makeCurrent();
        c.panel->OnClickPingButton(c.panel->PingButtonGroups[static_cast<std::size_t>(type - 1)]);
    }
    std::size_t Markers(Client& c) { return c.map->ActiveMarkers(c.map->PingMarkerSource).size(); }

    room::LoopbackRoomService service;
    std::vector<std::shared_ptr<Client>> clients;
};

TEST_F(PingRoomTest, ThreePingsReachTheTeamAndLockTheSender) {
    Client& a = *clients[0];
    Client& b = *clients[1];
    Client& enemy = *clients[2];
    frame->Get<lockstep::Transform2D>(players[0])->Position = At(6, -4);
    Tap(a, 2);
    Deliver();
    // The teammate: one strip line (5 s, forced change) and a marker at the position in map units.
    EXPECT_EQ(b.strip->QueuedCount(), 1u);
    EXPECT_EQ(b.strip->Item->MessageText->GetText(), Strings::Get("PingLog_Assemble"));
    ASSERT_EQ(Markers(b), 1u);
    EXPECT_EQ(b.map->ActiveMarkers(b.map->PingMarkerSource)[0]->GetTransform().LocalPosition(),
              (engine::Vector3{6 * b.map->ScaleFactor(), -4 * b.map->ScaleFactor(), 0}));
    EXPECT_EQ(Markers(a), 1u);  // the sender receives its own ping
    // Another team's client receives the event but shows nothing.
    EXPECT_GE(enemy.received, 1);
    EXPECT_FALSE(enemy.strip->HasMessages());
    EXPECT_EQ(Markers(enemy), 0u);

    Frames(20, 0.1);
    Tap(a, 1);
    Frames(20, 0.1);
    Tap(a, 4);
    Tap(a, 3);  // locked: nothing
    Deliver();
    ASSERT_EQ(a.sent.size(), 3u);
    EXPECT_FALSE(a.panel->CanSelectPingButtons());
    EXPECT_EQ(b.received, 3);
    for (const auto& [code, data] : a.sent) {
        EXPECT_EQ(code, 1);
        std::vector<std::string> keys;
        for (const auto& kv : *data.AsMap()) keys.push_back(kv.first);
        EXPECT_EQ(keys, (std::vector<std::string>{"PositionX", "PositionY", "PingType", "PilotId", "Team"}));
    }
    EXPECT_EQ(b.strip->QueuedCount(), 1u);  // each line replaced the one before
    EXPECT_EQ(b.strip->Item->MessageText->GetText(), Strings::Get("PingLog_Help"));
}

TEST_F(PingRoomTest, MalformedPayloadsFromTheRoomAddNothing) {
    Client& b = *clients[1];
    Client& sender = *clients[2];
    room::ValueMap good = *PingEvent{1, 2, PingType::Combat, 10, 1}.ToValue().AsMap();
    auto with = [&](const char* key, room::Value v) {
        room::ValueMap m = good;
        for (auto& [k, value] : m)
            if (k == key) value = std::move(v);
        return room::Value(m);
    };
    room::ValueMap missing = good;
    missing.erase(missing.begin() + 2);
    for (const room::Value& data : {room::Value("ping"), room::Value(missing), with("Team", room::Value("1")),
                                    with("PositionY", room::Value(std::numeric_limits<float>::quiet_NaN())),
                                    with("PilotId", room::Value(2.5))}) {
        sender.link->RaiseEvent(1, data, room::ReceiverGroup::All);
        Deliver();
    }
    EXPECT_EQ(b.received, 5);
    EXPECT_FALSE(b.strip->HasMessages());
    EXPECT_EQ(Markers(b), 0u);
}

}  // namespace

}  // namespace ping_room_test
