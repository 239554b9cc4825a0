// The room rejoin of a match end to end on the TCP relay, with the real session, match manager,
// room wrapper and a lock-step session over the room transport: the relay stops in the opening
// of the match (the runner started, no verified frame yet) and a new relay takes its port. The
// session rejoins while the game server stays up, the runner is shut down before the room client
// is replaced, the rejoin joins anew (the new relay keeps no place for the player), and the match
// starts again in the room and reaches its first verified frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/Managers/SessionRecoveryContext.h"
#include "client/System/Managers/tests/match/MatchFixture.h"
#include "platform/engine/Engine.h"
#include "platform/lockstep/tests/SessionFixture.h"
#include "platform/lockstepnet/RoomTransport.h"
#include "platform/room/RoomRelay.h"
#include "platform/room/TcpRoomClient.h"
#include "protocol/C2G/Catalogue.h"
#include "protocol/C2G/Login.h"
#include "protocol/records/RecordAccess.h"
#include "tests/support/FakeGameServer.h"

namespace matchtest {
namespace room_recovery_test {
namespace {

// One slot, played here: the session verifies its first tick as soon as it is ticked.
class RelayRunner final : public MatchManager::IGameRunner {
public:
    RelayRunner(room::IRoomClient& client, std::vector<std::string>& events, int number) : events_(events), number_(number) {
        const room::RoomState* state = client.Room();
        auto transport = std::make_unique<lockstepnet::RoomTransport>(client, 3, std::map<std::int32_t, std::int32_t>{{0, state ? state->LocalActor : 0}});
        transport_ = transport.get();
        session_ = std::make_unique<lockstep::NetworkSession>(*game_.sim, std::move(transport));
        session_->Start();
    }
    bool StartTimedOut() const override { return false; }
    bool HasVerifiedFrame() const override { return session_ && session_->HasVerifiedFrame(); }
    void Shutdown() override {
        if (!session_) return;
        events_.push_back("runner " + std::to_string(number_) + " shut down");
        session_.reset();
    }
    std::optional<std::pair<std::vector<std::uint8_t>, std::int32_t>> SerializeVerifiedFrame() const override { return std::nullopt; }
    void Tick() {
        if (session_) session_->Tick();
    }
    std::int64_t Sent() const { return session_ ? transport_->Counters().Sent : 0; }

private:
    sessiontest::SessionGame game_{1, {0}};
    std::unique_ptr<lockstep::NetworkSession> session_;
    lockstepnet::RoomTransport* transport_ = nullptr;
    std::vector<std::string>& events_;
    int number_;
};

struct NoPopups final : SessionManager::IPopups {
    void ShowCommonPopup(const Common& popup, std::function<void()>) override { shown.push_back(popup.text); }
    void ShowToastText(const std::string&, float) override {}
    void CloseAll() override {}
    std::vector<std::string> shown;
};

class RoomRecovery : public RoomFixture {
protected:
    RoomRecovery() {
        static const bool linked = (C2G::LinkCatalogue(), true);
        (void)linked;
        realTime = true;
        SessionRecoveryContext::Install();
        SessionManager::SetPopups(popups);
        relay = StartRelay(0);
        TarvelManager::Settings().Host = "127.0.0.1";
        TarvelManager::Settings().Port = relay->Port();
        TarvelManager::SetClientFactory([this]() -> std::unique_ptr<room::IRoomClient> {
            events.push_back("room client " + std::to_string(++clients));
            return std::make_unique<room::TcpRoomClient>();
        });
        MatchManager::SetRunnerFactory([this](const MatchManager::RunnerStartParams& params) -> std::shared_ptr<MatchManager::IGameRunner> {
            if (params.networkClient == nullptr) throw std::runtime_error("no room client");
            runners.push_back(std::make_shared<RelayRunner>(*params.networkClient, events, static_cast<int>(runners.size()) + 1));
            events.push_back("runner " + std::to_string(runners.size()) + " started");
            return runners.back();
        });
        C2G::HeartBeatRes beat;
        gameServer.ReplyTo(MsgType::CtoG_HeartBeatReq, beat);
        match = MatchManager::Instance();
        net = NetworkManager::Instance();
        sessionManager = SessionManager::Instance();
    }
    ~RoomRecovery() override {
        MatchManager::SetRunnerFactory(nullptr);
        SessionManager::SetRecoveryContext(nullptr);
        SessionManager::SetPopups(nullptr);
    }
    std::unique_ptr<room::RoomRelay> StartRelay(std::uint16_t port) {
        room::RelaySettings settings;
        settings.Port = port;
        auto r = std::make_unique<room::RoomRelay>(settings, relayVerifier);
        r->OpenRoom("m-9", 0);
        std::string error;
        EXPECT_TRUE(r->Start(&error)) << error;
        return r;
    }
    static C2G::CompleteMatchmakingSig Found(const std::string& matchId) {
        C2G::CompleteMatchmakingSig push;
        CompletedMatchInfo& info = rk::proto::EnsurePresent(push.completedMatchmakingInfo);
        info.matchID = matchId;
        info.mapTid = 12;
        info.ruleSetTid = 34;
        info.gameModeTid = 100001;
        info.roomType = RoomType::Poolmatch;
        Sim::RuntimeConfig config;
        Sim::RuntimeConfig::Player me;
        me.UID = 9001;
        config.Players = {me};
        info.runtimeConfigBytes = Sim::RuntimeConfig::ToByteArray(config, 1024);
        PlayerGameInfo p;
        p.playerUID = 9001;
        rk::proto::EnsurePresent(info.teamPlayerBattleInfoMap).Insert(1, MatchManager::TeamPlayers{p});
        return push;
    }
    // Frames until the condition holds, the live runner ticking with each.
    bool Play(const std::function<bool()>& condition) {
        return StepUntil([&] {
            if (!runners.empty()) runners.back()->Tick();
            return condition();
        });
    }

    room::AcceptAllVerifier relayVerifier;
    std::unique_ptr<room::RoomRelay> relay;
    rk::testing::FakeGameServer gameServer;
    std::shared_ptr<NoPopups> popups = std::make_shared<NoPopups>();
    std::vector<std::string> events;
    std::vector<std::shared_ptr<RelayRunner>> runners;
    int clients = 0;
    MatchManager* match = nullptr;
    NetworkManager* net = nullptr;
    SessionManager* sessionManager = nullptr;
};

TEST_F(RoomRecovery, ARelayLostInTheOpeningIsRejoinedAndTheMatchStartsAgain) {
    ASSERT_TRUE(Await(net->Connect("127.0.0.1", gameServer.Port())));
    sessionManager->SetAuthenticated();
    net->ManualDispatch<C2G::CompleteMatchmakingSig>(Found("m-9"));
    ASSERT_TRUE(StepUntil([&] { return tarvel->JoinedInRoom(); }));
    auto opening = match->StartGame();  // the runner starts; it has no verified frame yet
    ASSERT_EQ(runners.size(), 1u);
    int restored = 0;
    double restoredAt = 0;
    sessionManager->OnTarvelConnectionRestored.Subscribe([&] {
        ++restored;
        restoredAt = engine::Time::UnscaledTime();
    });

    const std::uint16_t port = relay->Port();
    relay->Stop();
    relay.reset();
    relay = StartRelay(port);  // started again on its port: it keeps no room's players
    ASSERT_TRUE(StepUntil([&] { return !tarvel->JoinedInRoom(); }));
    const double dropped = engine::Time::UnscaledTime();

    ASSERT_TRUE(Play([&] { return restored > 0; }));
    EXPECT_GE(restoredAt - dropped, 1.0) << "raised after the first pause";
    EXPECT_LT(restoredAt - dropped, 2.0) << "the first rejoin succeeded";
    ASSERT_TRUE(opening.IsReady());
    EXPECT_FALSE(opening.GetResult()) << "the start in the opening ended with its runner";
    EXPECT_TRUE(tarvel->JoinedInRoom());
    EXPECT_EQ(events, (std::vector<std::string>{"room client 1", "runner 1 started", "runner 1 shut down", "room client 2", "runner 2 started"}));

    // The match goes on in the room of the new relay.
    ASSERT_TRUE(Play([&] { return match->State() == MatchManager::StateType::Ingame; }));
    EXPECT_EQ(match->OskamirRunner(), runners[1].get());
    EXPECT_GT(runners[1]->Sent(), 0);
    EXPECT_EQ(sessionManager->State(), SessionManager::SessionState::Authenticated);
    EXPECT_TRUE(popups->shown.empty());
}

}  // namespace
}  // namespace room_recovery_test
}  // namespace matchtest
