// The session's recovery on the real account model, match manager and room wrapper (loopback
// room service): the reconnect request's credentials, the rejoin of a running match's room after
// the session came back, a dropped room while a match is played, and an offline match's
// abnormal end.
#include <gtest/gtest.h>

#include "client/System/Managers/MatchManager.h"
#include "client/System/Managers/NetworkManager.h"
#include "client/System/Managers/SessionManager.h"
#include "client/System/Managers/SessionRecoveryContext.h"
#include "client/System/Managers/tests/match/MatchFixture.h"
#include "platform/engine/SceneManager.h"
#include "protocol/C2G/Login.h"
#include "tests/support/FakeGameServer.h"

namespace matchtest {
namespace session_recovery_context_test {
namespace {

struct NoPopups final : SessionManager::IPopups {
    void ShowCommonPopup(const Common&, std::function<void()>) override { ++shown; }
    void ShowToastText(const std::string&, float) override {}
    void CloseAll() override {}
    int shown = 0;
};

class Recovery : public RoomFixture {
protected:
    Recovery() {
        SessionRecoveryContext::Install();
        SessionManager::SetPopups(popups);
        static const bool registered = (engine::RegisterScene("Rejoin", [](engine::Scene) {}), true);
        (void)registered;
        match = MatchManager::Instance();
        sessionManager = SessionManager::Instance();
    }
    ~Recovery() override {
        SessionRecoveryContext::GetHooks() = {};
        SessionManager::SetRecoveryContext(nullptr);
        SessionManager::SetPopups(nullptr);
    }
    void JoinMatch(bool offline) {
        match->MatchID = "match-1";
        match->IsOfflineMatch = offline;
        ASSERT_TRUE(Await(tarvel->Join("match-1")));
    }
    std::shared_ptr<NoPopups> popups = std::make_shared<NoPopups>();
    MatchManager* match = nullptr;
    SessionManager* sessionManager = nullptr;
};

TEST_F(Recovery, TheReconnectRequestCarriesTheAccountsTokenAndUid) {
    SessionManager::IRecoveryContext& context = SessionManager::RecoveryContext();
    EXPECT_EQ(context.SessionToken(), "tok-9001");
    EXPECT_EQ(context.PlayerUID(), 9001);
    EXPECT_FALSE(context.HasMatch());
    match->MatchID = "";
    EXPECT_FALSE(context.HasMatch());
    match->MatchID = "match-1";
    EXPECT_TRUE(context.HasMatch());
}

TEST_F(Recovery, ARestoredSessionRejoinsTheRoomOfItsOnlineMatch) {
    int cleanups = 0;
    SessionRecoveryContext::GetHooks().cleanupOskamirOnly = [&] { ++cleanups; };
    JoinMatch(false);
    service.Drop(*lastClient);
    ASSERT_TRUE(StepUntil([&] { return !tarvel->JoinedInRoom(); }));
    int restored = 0;
    sessionManager->OnTarvelConnectionRestored.Subscribe([&] { ++restored; });
    sessionManager->OnSessionInfoRestorationSuccessful();
    EXPECT_EQ(sessionManager->State(), SessionManager::SessionState::Authenticated);
    ASSERT_TRUE(StepUntil([&] { return restored > 0; }, 120));
    EXPECT_TRUE(tarvel->JoinedInRoom());
    EXPECT_EQ(tarvel->Room()->Name, "match-1");
    EXPECT_EQ(cleanups, 1);
}

TEST_F(Recovery, ADroppedRoomWhileAMatchIsPlayedLoadsTheRejoinScene) {
    bool skipped = false;
    SessionRecoveryContext::GetHooks().isIngamePlaying = [] { return true; };
    SessionRecoveryContext::GetHooks().skipIngameUpdates = [&] { skipped = true; };
    JoinMatch(false);
    service.Drop(*lastClient);
    ASSERT_TRUE(StepUntil([&] { return skipped; }));
    Frames(2);
    EXPECT_EQ(eng.Scenes().GetActiveScene().Name(), "Rejoin");
}

TEST_F(Recovery, AnOfflineMatchWhoseRoomStaysGoneQueuesItsAbnormalEnd) {
    JoinMatch(true);
    service.Drop(*lastClient);
    ASSERT_TRUE(StepUntil([&] { return !tarvel->JoinedInRoom(); }));
    service.SetRefuseRejoin(true);
    int failed = 0;
    sessionManager->OnTarvelConnectionRestorationFailed.Subscribe([&] { ++failed; });
    sessionManager->TryTarvelReconnect();
    ASSERT_TRUE(StepUntil([&] { return failed > 0; }, 30 * 12));
    EXPECT_EQ(NetworkManager::Instance()->QueuedCount(), 1u);
}

// The room drops while the game-server session holds: it is rejoined at once (the room client
// reports Disconnected before it tells of the drop, so it is never "still in a room" then), and
// the restoration is raised after the first pause.
TEST_F(Recovery, ARoomDroppedWhileTheGameServerIsUpIsRejoinedAtOnce) {
    rk::testing::FakeGameServer gameServer;
    gameServer.ReplyTo(MsgType::CtoG_HeartBeatReq, C2G::HeartBeatRes{});
    realTime = true;
    ASSERT_TRUE(Await(NetworkManager::Instance()->Connect("127.0.0.1", gameServer.Port())));
    realTime = false;
    sessionManager->SetAuthenticated();
    JoinMatch(false);
    int restored = 0;
    double restoredAt = 0;
    sessionManager->OnTarvelConnectionRestored.Subscribe([&] {
        ++restored;
        restoredAt = engine::Time::UnscaledTime();
    });
    service.Drop(*lastClient);
    ASSERT_TRUE(StepUntil([&] { return !tarvel->JoinedInRoom(); }));
    const double dropped = engine::Time::UnscaledTime();
    ASSERT_TRUE(StepUntil([&] { return restored > 0; }, 90));
    // The first rejoin (a connect, then the rejoin: a few service calls) and then its pause.
    EXPECT_GE(restoredAt - dropped, 1.0);
    EXPECT_LT(restoredAt - dropped, 1.5);
    EXPECT_TRUE(tarvel->JoinedInRoom());
    EXPECT_EQ(tarvel->Room()->Name, "match-1");
    EXPECT_EQ(popups->shown, 0);
}

}  // namespace
}  // namespace session_recovery_context_test
}  // namespace matchtest
