// The session's heartbeat against the fake game server, on a stepped heartbeat clock: the
// engine and the clock advance together in 100 ms ticks, and each tick waits (in real time)
// until the heartbeat thread has done its work and waits again.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "client/RakmoorsCore/tests/CoreFixture.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/PelkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "platform/pelk/ScriptedKit.h"
#include "protocol/C2G/Login.h"
#include "tests/support/FakeGameServer.h"

namespace {

using namespace std::chrono_literals;
using rk::testing::FakeGameServer;
using State = HeartBeater::HeartBeatState;

class SessionTest : public clienttest::CoreFixture {
protected:
    SessionTest() {
        SessionManager::UseClock(clock);
        PelkManager::UseKit(kit);
        net = NetworkManager::Instance();
        session = SessionManager::Instance();
        session->Disconnected.Subscribe([this](DisconnectReason reason, bool popup) {
            disconnects.push_back({reason, popup, clock->NowMs()});
        });
    }
    ~SessionTest() override {
        SessionManager::UseClock(nullptr);
        PelkManager::UseKit(nullptr);
    }

    // Waits in real time, stepping frames of 0 s unless `frames` is false (the background).
    bool RealWait(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s, bool frames = true) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            if (frames) eng.Step(0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    void Connect() {
        auto connect = session->ConnectToGameServer("127.0.0.1", server.Port());
        ASSERT_TRUE(RealWait([&] { return connect.IsReady(); }));
        ASSERT_TRUE(connect.GetResult());
    }
    void Login(MsgErrorCode code = MsgErrorCode::Success) {
        C2G::LoginRes res;
        res.errorCode = code;
        net->ManualDispatch<C2G::LoginRes>(res);
        if (Beater().IsRunning()) {
            ASSERT_TRUE(RealWait([&] { return clock->Waiters() == 1; }));
        }
    }
    // One tick of 100 ms; `frames` false: the app is in the background (no frames run).
    void Tick(bool frames = true) {
        constexpr std::int64_t step = 100;
        const bool wakes = clock->Waiters() > 0 && clock->NowMs() + step >= clock->LastDeadline();
        const auto parks = clock->Parks();
        clock->Advance(step);
        if (wakes) {
            EXPECT_TRUE(RealWait([&] { return clock->Parks() > parks || !Beater().IsRunning(); }, 5s, frames));
        }
        if (frames) eng.Step(step / 1000.0);
    }
    // Ticks until the clock reads `ms` (from the start of the test).
    void RunTo(std::int64_t ms, bool frames = true) {
        while (clock->NowMs() < ms) Tick(frames);
    }
    std::size_t HeartBeats() const {
        std::size_t n = 0;
        for (const auto& f : server.Frames()) n += f.msgType == MsgType::CtoG_HeartBeatReq;
        return n;
    }
    // Waits (without moving the clock) for the reply of the heartbeat out.
    void AwaitPong() { ASSERT_TRUE(RealWait([&] { return Beater().State() == State::Pong; })); }
    HeartBeater& Beater() { return session->HeartBeat(); }
    void AnswerHeartBeats(MsgErrorCode code = MsgErrorCode::Success) {
        C2G::HeartBeatRes res;
        res.errorCode = code;
        server.ReplyTo(MsgType::CtoG_HeartBeatReq, res);
    }

    struct Disconnect {
        DisconnectReason reason;
        bool popup;
        std::int64_t atMs;
    };
    std::shared_ptr<HeartBeater::ManualClock> clock = std::make_shared<HeartBeater::ManualClock>();
    std::shared_ptr<pelk::ScriptedKit> kit = std::make_shared<pelk::ScriptedKit>();
    FakeGameServer server;
    NetworkManager* net = nullptr;
    SessionManager* session = nullptr;
    std::vector<Disconnect> disconnects;
};

TEST_F(SessionTest, FirstHeartBeatAtThreeSecondsAndAnAnsweringServerKeepsTheSessionAlive) {
    AnswerHeartBeats();
    Connect();
    EXPECT_EQ(session->LastestConnectedServer().first, "127.0.0.1");
    Login();
    EXPECT_EQ(session->State(), SessionManager::SessionState::Authenticated);
    RunTo(2900);
    EXPECT_EQ(Beater().State(), State::Pong);
    EXPECT_EQ(net->QueuedCount(), 0u);
    RunTo(3000);
    EXPECT_EQ(Beater().State(), State::Ping);
    EXPECT_EQ(Beater().PingTimeMs(), 3000);
    ASSERT_TRUE(server.WaitForFrames(1));
    EXPECT_EQ(HeartBeats(), 1u);
    AwaitPong();
    EXPECT_EQ(Beater().PongTimeMs(), 3000);
    // One heartbeat every 3 s, each answered; 30 s pass without a disconnect.
    for (std::int64_t t = 6000; t <= 30000; t += 3000) {
        RunTo(t);
        ASSERT_EQ(Beater().State(), State::Ping) << t;
        AwaitPong();
    }
    EXPECT_TRUE(server.WaitForFrames(10));
    EXPECT_EQ(HeartBeats(), 10u);
    EXPECT_TRUE(disconnects.empty());
    EXPECT_EQ(session->State(), SessionManager::SessionState::Authenticated);
}

TEST_F(SessionTest, ASilentServerEndsTheSessionNineSecondsAfterLogin) {
    Connect();
    Login();
    RunTo(8900);
    EXPECT_TRUE(disconnects.empty());
    EXPECT_EQ(Beater().State(), State::Ping);  // the one heartbeat, never answered: no second one
    RunTo(9000);
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0].reason, DisconnectReason::Undefined);
    EXPECT_FALSE(disconnects[0].popup);
    EXPECT_EQ(disconnects[0].atMs, 9000);
    EXPECT_EQ(session->State(), SessionManager::SessionState::NotAuthenticated);
    EXPECT_FALSE(Beater().IsRunning());
    EXPECT_FALSE(net->Connected());
    // The server's own thread may read the heartbeat late on a loaded machine.
    EXPECT_TRUE(server.WaitForFrames(1));
    EXPECT_EQ(HeartBeats(), 1u);
    // The stopped heartbeat keeps its state and ping time; the liveness check is inert.
    EXPECT_EQ(Beater().PingTimeMs(), 3000);
    RunTo(15000);
    EXPECT_EQ(disconnects.size(), 1u);
}

TEST_F(SessionTest, AnErrorReplyStopsHeartBeatsAndTheSessionEndsSixSecondsAfterThatHeartBeat) {
    AnswerHeartBeats(MsgErrorCode::InvalidErrorCode);
    Connect();
    Login();
    RunTo(3000);
    ASSERT_TRUE(RealWait([&] { return Beater().State() == State::Dead; }));
    RunTo(8900);
    EXPECT_EQ(HeartBeats(), 1u);
    EXPECT_TRUE(disconnects.empty());
    RunTo(9000);
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0].atMs, 9000);
}

TEST_F(SessionTest, FiveSecondsInTheBackgroundSendAHeartBeatOnReturnAndKeepTheSession) {
    AnswerHeartBeats();
    Connect();
    Login();
    RunTo(1000);
    eng.SetApplicationPause(true);
    EXPECT_TRUE(Beater().Paused);
    EXPECT_EQ(session->BackgroundedTimeMs(), 1000);
    RunTo(6000, false);  // no frames in the background; the paused thread sends nothing
    EXPECT_EQ(Beater().State(), State::Pong);
    EXPECT_EQ(net->QueuedCount(), 0u);
    eng.SetApplicationPause(false);
    EXPECT_FALSE(Beater().Paused);
    EXPECT_FALSE(session->BackgroundedTimeMs());
    EXPECT_EQ(Beater().State(), State::Ping);
    EXPECT_EQ(Beater().PingTimeMs(), 6000);
    AwaitPong();
    EXPECT_EQ(HeartBeats(), 1u);
    RunTo(11000);
    EXPECT_TRUE(disconnects.empty());
    EXPECT_EQ(session->State(), SessionManager::SessionState::Authenticated);
}

TEST_F(SessionTest, SevenSecondsInTheBackgroundWithTheSocketUpEndTheSessionOnReturn) {
    AnswerHeartBeats();
    Connect();
    Login();
    RunTo(1000);
    eng.SetApplicationPause(true);
    RunTo(8000, false);
    EXPECT_TRUE(disconnects.empty());
    eng.SetApplicationPause(false);
    ASSERT_EQ(disconnects.size(), 1u);
    EXPECT_EQ(disconnects[0].reason, DisconnectReason::Undefined);
    EXPECT_EQ(disconnects[0].atMs, 8000);
    EXPECT_EQ(session->State(), SessionManager::SessionState::NotAuthenticated);
    EXPECT_EQ(HeartBeats(), 0u);
}

TEST_F(SessionTest, WhileAWebViewIsShownTheBackgroundDoesNotPauseTheHeartBeat) {
    AnswerHeartBeats();
    Connect();
    Login();
    PelkManager::Instance()->OnWebviewShow.Invoke();
    EXPECT_TRUE(Beater().ForceHeartBeat);
    session->ToggleAppFocus(false);
    EXPECT_FALSE(Beater().Paused);
    RunTo(3000, false);
    EXPECT_EQ(Beater().State(), State::Ping);  // sent while in the background
    session->ToggleAppFocus(true);              // a quick return clears the web-view flag
    EXPECT_FALSE(Beater().ForceHeartBeat);
    EXPECT_TRUE(RealWait([&] { return HeartBeats() == 2; }));  // and one more at once on return
}

TEST_F(SessionTest, ALoginErrorStartsNothingAndTwoStartsMakeOneThread) {
    AnswerHeartBeats();
    Connect();
    Login(MsgErrorCode::InvalidErrorCode);
    EXPECT_EQ(session->State(), SessionManager::SessionState::NotAuthenticated);
    EXPECT_FALSE(Beater().IsRunning());
    RunTo(10000);
    EXPECT_EQ(HeartBeats(), 0u);
    EXPECT_FALSE(Beater().CheckIfHeartBeatTimedout());

    Login();
    Beater().StartHeartBeat();  // the second start does nothing
    Login();
    EXPECT_EQ(clock->Waiters(), 1);
    RunTo(13000);
    ASSERT_TRUE(server.WaitForFrames(1));
    AwaitPong();
    EXPECT_EQ(HeartBeats(), 1u);
    Beater().Pause();
    Beater().HeartAttack();
    EXPECT_FALSE(Beater().IsRunning());
    EXPECT_FALSE(Beater().Paused);
    EXPECT_EQ(Beater().PingTimeMs(), 13000);
    EXPECT_EQ(Beater().State(), State::Pong);
}

// A clock that runs a step of the main thread each time the heartbeat reads it.
struct SteppingClock final : HeartBeater::Clock {
    std::int64_t NowMs() const override {
        if (onNow) onNow();
        return inner.NowMs();
    }
    bool WaitUntil(std::int64_t deadlineMs, const std::atomic<bool>& stop) override { return inner.WaitUntil(deadlineMs, stop); }
    void Wake() override { inner.Wake(); }
    HeartBeater::ManualClock inner;
    std::function<void()> onNow;
};

// The main thread may write a queued heartbeat and dispatch its reply before SendHeartBeat
// returns: the reply must find the heartbeat out (Ping), or its Pong is overwritten, no heartbeat
// goes again and the session drops 6 s later.
TEST_F(SessionTest, AReplyDispatchedAsSoonAsTheHeartBeatIsQueuedIsNotOverwritten) {
    auto stepping = std::make_shared<SteppingClock>();
    auto beater = HeartBeater::Create<C2G::HeartBeatReq, C2G::HeartBeatRes>(net, stepping);
    beater->StartHeartBeat();
    std::size_t answered = 0;
    const auto answerQueued = [&] {
        while (answered < net->QueuedCount()) {
            ++answered;  // first: the reply reads the clock too
            beater->ReceiveHeartBeatPong(MsgErrorCode::Success);
        }
    };
    stepping->onNow = answerQueued;
    beater->SendHeartBeat();
    answerQueued();
    stepping->onNow = nullptr;
    EXPECT_EQ(answered, 1u);
    EXPECT_EQ(beater->State(), State::Pong);
    beater->HeartAttack();
}

}  // namespace
