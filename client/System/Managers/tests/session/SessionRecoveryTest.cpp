// The session's recovery against the fake game server: the disconnect reasons and their popups,
// the reconnection's spacing, the session restoration through ReconnectReq and the room rejoin.
// The account, the match and the room are a recording context; the engine's clock is stepped
// in 50 ms frames, and each frame waits (in real time) for a connect attempt still running.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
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
using Common = SessionManager::IPopups::Common;
using Session = SessionManager::SessionState;

// Stands in for the popup layer: nothing is drawn, and a test presses a popup's button by calling
// the stored confirm itself. The restart and quit outcomes are checked that way.
struct RecordingPopups final : SessionManager::IPopups {
    struct Shown {
        Common popup;
        std::function<void()> confirm;
    };
    void ShowCommonPopup(const Common& popup, std::function<void()> confirm) override {
        shown.push_back({popup, std::move(confirm)});
    }
    void ShowToastText(const std::string& text, float seconds) override {
        toasts.push_back(text);
        // The duration is checked here rather than in the tests, so a toast with another length
        // fails whichever test raised it.
        EXPECT_EQ(seconds, 2.0f);
    }
    void CloseAll() override { ++closeAlls; }
    std::vector<Shown> shown;
    std::vector<std::string> toasts;
    int closeAlls = 0;
};

// Plays the account, the match and the room for the session. Tests set the plain fields to script
// the answers, then compare `calls` as a whole vector, so both the order and the absence of extra
// calls are checked. Snapshots applied and rejoins are counted apart and leave no entry there.
struct RecordingContext final : SessionManager::IRecoveryContext {
    std::string SessionToken() const override { return "tok-7"; }
    std::int64_t PlayerUID() const override { return 7; }
    void ApplyPlayerInfo(const PlayerInfo&) override {
        // Throws before counting, so `applied` stays at 0 for a refused snapshot.
        if (applyFails) throw std::runtime_error("bad snapshot");
        ++applied;
    }
    bool HasMatch() const override { return hasMatch; }
    bool IsOfflineMatch() const override { return offline; }
    void CancelMatchmaking() override { calls.push_back("CancelMatchmaking"); }
    void CleanupGame() override { calls.push_back("CleanupGame"); }
    void CleanupOskamirOnly() override { calls.push_back("CleanupOskamirOnly"); }
    void ResumeRunnerSession() override { calls.push_back("ResumeRunnerSession"); }
    void QueueAbnormalSingleGameEnd() override { calls.push_back("AbnormalEnd"); }
    bool IngameIsPlaying() const override { return ingamePlaying; }
    bool IsIngamePlaying() const override { return ingamePlaying; }
    void SkipIngameUpdates() override { calls.push_back("SkipIngameUpdates"); }
    bool RoomJoinedInRoom() const override { return roomJoined; }
    // Takes one scripted result per call and refuses once the queue is empty: with {true} the
    // first rejoin succeeds and a second would fail. The task returned is already complete, so a
    // rejoin takes no engine time of its own.
    tasks::Task<bool> RoomRejoin() override {
        ++rejoins;
        // The emptiness test must come first, since front() on an empty deque is undefined.
        const bool ok = !rejoinResults.empty() && rejoinResults.front();
        if (!rejoinResults.empty()) rejoinResults.pop_front();
        // The joined flag follows the latest outcome, so a refusal also clears a flag the test had
        // set to true.
        roomJoined = ok;
        return tasks::FromResult(ok);
    }
    void CloseMatchFoundPopup() override { calls.push_back("CloseMatchFoundPopup"); }
    rk::EventToken SubscribeRoomDisconnected(std::function<void(room::DisconnectCause)> handler) override {
        // Keeps the session's handler so a test can drop the room by calling it. One handler is
        // held; a later subscription replaces it.
        roomDisconnected = std::move(handler);
        return 1;
    }
    void ChangeScene(std::string_view name) override { calls.push_back("Scene " + std::string(name)); }

    bool applyFails = false;
    int applied = 0;
    bool hasMatch = false;
    bool offline = true;
    bool ingamePlaying = false;
    bool roomJoined = false;
    int rejoins = 0;
    std::deque<bool> rejoinResults;
    std::vector<std::string> calls;
    std::function<void(room::DisconnectCause)> roomDisconnected;
};

class RecoveryTest : public clienttest::CoreFixture {
protected:
    // The member initialisers below have already run when this body starts, so the fakes exist
    // before they are handed over. They are installed ahead of fetching the session, and the
    // socket options are set before a test opens its first connection.
    RecoveryTest() {
        SessionManager::UseClock(clock);
        SessionManager::SetPopups(popups);
        SessionManager::SetRecoveryContext(context);
        // The lambda captures this fixture, which is why the destructor has to take it out again.
        SessionManager::SetRestartApplication([this] { ++restarts; });
        PelkManager::UseKit(kit);
        net = NetworkManager::Instance();
        NetworkManager::WrappedSocket::Options options;
        options.connectTimeout = 100ms;  // a refused connect fails fast
        net->SetSocketOptions(options);
        session = SessionManager::Instance();
    }
    // The setters are static, so what they hold would otherwise outlast the fixture; the restart
    // callback would then point at a destroyed object. This body runs before the members are
    // destroyed.
    ~RecoveryTest() override {
        SessionManager::UseClock(nullptr);
        SessionManager::SetPopups(nullptr);
        SessionManager::SetRecoveryContext(nullptr);
        SessionManager::SetRestartApplication(nullptr);
        PelkManager::UseKit(nullptr);
    }

    // Polls in real time for work done on other threads. Stepping by 0 lets the engine process
    // what has arrived without moving its clock, so measured pauses are unaffected. A condition
    // that already holds returns true without a step; a timeout returns false and leaves the
    // reporting to the caller.
    bool RealWait(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 5s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            eng.Step(0);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // Opens a real socket but feeds the login reply in locally, so no login frame reaches the
    // server and its frame list starts empty. The ASSERTs end this helper, not the calling test,
    // which carries on after a failure here.
    void ConnectAndLogin() {
        auto connect = session->ConnectToGameServer("127.0.0.1", server->Port());
        ASSERT_TRUE(RealWait([&] { return connect.IsReady(); }));
        ASSERT_TRUE(connect.GetResult());
        // The server takes pushes once it has accepted the connection (its own thread).
        ASSERT_TRUE(server->WaitForConnections(1));
        C2G::LoginRes res;
        net->ManualDispatch<C2G::LoginRes>(res);
        ASSERT_EQ(session->State(), Session::Authenticated);
    }
    // The socket lost as the liveness check ends it.
    void LoseConnection() {
        // The session is told first, then the socket is closed. Unlike a DisconnectSig with the
        // same reason, this path shows no popup, so tests can count popups from zero afterwards.
        session->OnDisconnect(DisconnectReason::Undefined, false);
        net->Disconnect();
    }
    double Now() const { return engine::Time::UnscaledTime(); }
    // Steps 50 ms frames for `ms`; after each, waits for a connect attempt that still runs and,
    // when the server answers reconnect requests, for the answer.
    void Run(int ms, const std::function<void()>& eachFrame = {}) {
        // Whole frames are stepped, so a length that is no multiple of 50 is rounded up: 120 gives
        // three frames. The callback runs after the waits and therefore sees the settled outcome
        // of its frame.
        for (int t = 0; t < ms; t += 50) {
            eng.Step(0.05);
            EXPECT_TRUE(RealWait([&] { return !session->ConnectAttemptRunning(); }));
            // Without a scripted answer the wait could not end: every frame would spend the full
            // real timeout and record a failure.
            if (serverAnswers) {
                EXPECT_TRUE(RealWait([&] { return !session->AwaitsReconnectRes(); }));
            }
            if (eachFrame) eachFrame();
        }
    }
    // Runs frames until the condition holds, at most `ms`.
    bool RunUntil(const std::function<bool()>& condition, int ms = 15000) {
        // The condition is tested before each frame, so nothing is stepped when it already holds.
        // A hit is noticed up to one 50 ms frame late, which is where the tolerances of the timing
        // checks come from.
        for (int t = 0; t < ms && !condition(); t += 50) Run(50);
        return condition();
    }
    std::size_t KitEvents(const std::string& name) const {
        std::size_t n = 0;
        // The comparison is a bool, adding 1 for a matching event and 0 otherwise.
        for (const auto& call : kit->Calls()) n += call.name == "SendEvent" && call.detail == name;
        return n;
    }
    // Connections count from 1: the login's is 1 and the first successful reconnection's is 2.
    std::vector<rk::testing::RecordedFrame> FramesOf(int connection) const {
        std::vector<rk::testing::RecordedFrame> frames;
        for (auto& f : server->Frames()) {
            if (f.connection == connection) frames.push_back(f);
        }
        return frames;
    }
    // Call it before the reconnection begins. A default ReconnectRes carries a snapshot, so
    // leaving one out takes the explicit reset. Setting the flag also makes Run wait for replies.
    void AnswerReconnect(MsgErrorCode code, bool withSnapshot = true) {
        C2G::ReconnectRes res;
        res.errorCode = code;
        if (!withSnapshot) res.playerInfo.reset();
        server->ReplyTo(MsgType::CtoG_ReconnectReq, res);
        serverAnswers = true;
    }

    std::shared_ptr<HeartBeater::ManualClock> clock = std::make_shared<HeartBeater::ManualClock>();
    std::shared_ptr<RecordingPopups> popups = std::make_shared<RecordingPopups>();
    std::shared_ptr<RecordingContext> context = std::make_shared<RecordingContext>();
    std::shared_ptr<pelk::ScriptedKit> kit = std::make_shared<pelk::ScriptedKit>();
    // Held by pointer so that a test can destroy the server midway and have later connects
    // refused.
    std::unique_ptr<FakeGameServer> server = std::make_unique<FakeGameServer>();
    NetworkManager* net = nullptr;
    SessionManager* session = nullptr;
    int restarts = 0;
    bool serverAnswers = false;
};

// --- the server's disconnect signal --------------------------------------------------------

struct ReasonRow {
    DisconnectReason reason;
    // Whether a reconnection is under way right after the signal, not whether it later succeeds.
    bool reconnects;
    // When this is null the remaining columns are not read; their values in such rows are fillers.
    const char* title;  // null: no popup
    const char* text;
    bool textIsKey;
    const char* button;  // null: the default button
    bool restarts;       // the confirm restarts softly; else it quits
};

class DisconnectSigTest : public RecoveryTest, public ::testing::WithParamInterface<ReasonRow> {};

TEST_P(DisconnectSigTest, EndsTheSessionShowsTheReasonsPopupAndReconnectsWhenRecoverable) {
    const ReasonRow& row = GetParam();
    ConnectAndLogin();
    C2G::DisconnectSig sig;
    sig.reason = row.reason;
    server->Push(sig);
    // The signal arrives through the server's thread and the socket, so its effect is awaited in
    // real time.
    ASSERT_TRUE(RealWait([&] { return session->State() == Session::NotAuthenticated; }));
    EXPECT_FALSE(session->HeartBeat().IsRunning());
    EXPECT_EQ(session->IsReconnecting(), row.reconnects);
    EXPECT_EQ(KitEvents("on_disconnect"), 1u);
    if (row.title == nullptr) {
        EXPECT_TRUE(popups->shown.empty());
    } else {
        ASSERT_EQ(popups->shown.size(), 1u);
        const Common& shown = popups->shown[0].popup;
        EXPECT_EQ(shown.titleKey, row.title);
        EXPECT_EQ(shown.text, row.text);
        EXPECT_EQ(shown.textIsKey, row.textIsKey);
        // A null button in the row must appear as an empty optional, not as an empty string.
        EXPECT_EQ(shown.buttonKey, row.button ? std::optional<std::string>(row.button) : std::nullopt);
        EXPECT_TRUE(shown.stacked);
        popups->shown[0].confirm();
        // Exactly one of the two outcomes is expected: the restart callback ran once, or the
        // engine was asked to quit.
        EXPECT_EQ(restarts, row.restarts ? 1 : 0);
        EXPECT_EQ(eng.QuitRequested(), !row.restarts);
    }
    // A second signal while the session is down does nothing.
    server->Push(sig);
    // 300 ms stays well below the 1000 ms before the first reconnect attempt, so the session is
    // still down when the repeated signal is handled.
    Run(300);
    EXPECT_EQ(KitEvents("on_disconnect"), 1u);
    // At most one rather than exactly one, because the rows without a title show none.
    EXPECT_LE(popups->shown.size(), 1u);
}

// Where textIsKey is false the popup carries the reason itself as plain text. The last row casts a
// bare 11 and expects its digits, "11", together with a reconnection and a soft restart.
INSTANTIATE_TEST_SUITE_P(
    Reasons, DisconnectSigTest,
    ::testing::Values(
        ReasonRow{DisconnectReason::None, true, "Error_Popup_Title", "None", false, nullptr, true},
        ReasonRow{DisconnectReason::SessionError, true, "Error_Popup_Title", "SessionError", false, nullptr, true},
        ReasonRow{DisconnectReason::InvalidPacket, true, nullptr, nullptr, true, nullptr, false},
        ReasonRow{DisconnectReason::Undefined, true, "Error_Popup_Title", "Error_ServerConnectFail_2", true, nullptr,
                  false},
        ReasonRow{DisconnectReason::ByServer, false, "System_CS_Title", "System_CS_Desc", true, "System_CS_Btn1", true},
        ReasonRow{DisconnectReason::DuplicateConnect, false, "SameAccountAccessLogout_UI_Title",
                  "SameAccountAccessLogout_UI_Desc", true, nullptr, false},
        ReasonRow{DisconnectReason::SessionExpire, true, nullptr, nullptr, true, nullptr, false},
        ReasonRow{DisconnectReason::Maintain, false, "System_Maintenance_Title", "System_Maintenance_Desc", true,
                  "System_Maintenance_Btn1", true},
        ReasonRow{DisconnectReason::Operation, false, "System_CS_Title", "System_CS_Desc", true, "System_CS_Btn1", true},
        ReasonRow{DisconnectReason::Withdrawn, false, "Setting_Btn_DeleteAccount", "DeleteAccount_Popup_Desc2", true,
                  "System_CS_Btn1", false},
        ReasonRow{static_cast<DisconnectReason>(11), true, "Error_Popup_Title", "11", false, nullptr, true}));

// The reply is pushed without a request before it, so the session must react to the message
// itself. Unlike a recoverable disconnect, it must not start a reconnection.
TEST_F(RecoveryTest, ALogoutReplyEndsTheSessionSilentlyAndStillSendsOnDisconnect) {
    ConnectAndLogin();
    server->Push(C2G::LogoutRes{});
    ASSERT_TRUE(RealWait([&] { return session->State() == Session::NotAuthenticated; }));
    EXPECT_FALSE(session->IsReconnecting());
    EXPECT_TRUE(popups->shown.empty());
    EXPECT_EQ(KitEvents("on_disconnect"), 1u);
}

// --- the game-server reconnection ----------------------------------------------------------

TEST(ReconnectWait, IsTheTableEntryLessThePreviousAttemptsDuration) {
    struct Row {
        std::size_t attempt;
        std::int64_t previousMs;
        std::int64_t waitMs;
    } rows[] = {{0, 0, 1000}, {1, 0, 1000}, {2, 100, 1150}, {4, 1500, 0}, {8, 3000, 0}, {8, 1999, 1}, {6, 1750, 0}};
    // Attempts are numbered from 0 and the result never drops below 0. Attempt 2 has the entry
    // 1250, less 100 gives 1150; attempt 8 has 2000, so 1999 leaves 1 while 3000 is clamped to 0.
    for (const Row& r : rows) EXPECT_EQ(SessionManager::ReconnectWaitMs(r.attempt, r.previousMs), r.waitMs) << r.attempt;
}

TEST_F(RecoveryTest, AServerThatStaysDownGetsNineAttemptsAtTheTablesSpacingThenTheQuitPopup) {
    ConnectAndLogin();
    server.reset();  // the port is closed from now on: every connect is refused
    LoseConnection();
    const double lost = Now();
    std::vector<int> attemptsAt;
    // The 16 s run past the ninth attempt at 13 s, leaving time for the failure to be reported.
    // The callback notes the engine time whenever the attempt count has grown; adding 0.5 rounds
    // to the nearest millisecond instead of truncating.
    Run(16000, [&] {
        if (session->ReconnectAttempts() > static_cast<int>(attemptsAt.size()))
            attemptsAt.push_back(static_cast<int>((Now() - lost) * 1000 + 0.5));
    });
    // Running sums of the pauses 1000, 1000, 1250, 1250, 1500, 1500, 1750, 1750 and 2000 ms. A
    // change to the table shifts every later entry here.
    EXPECT_EQ(attemptsAt, (std::vector<int>{1000, 2000, 3250, 4500, 6000, 7500, 9250, 11000, 13000}));
    EXPECT_FALSE(session->IsReconnecting());
    EXPECT_EQ(session->State(), Session::NotAuthenticated);
    EXPECT_EQ(KitEvents("connection_restore_fail"), 1u);
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].popup.titleKey, "Error_Popup_Title");
    EXPECT_EQ(popups->shown[0].popup.text, "Error_ServerConnectFail");
    // The popup that ends a failed reconnection is not stacked, whereas those for a disconnect
    // reason are.
    EXPECT_FALSE(popups->shown[0].popup.stacked);
    popups->shown[0].confirm();
    EXPECT_TRUE(eng.QuitRequested());
    Run(3000);  // nothing retries
    EXPECT_EQ(session->ReconnectAttempts(), 9);
}

TEST_F(RecoveryTest, TheReconnectRequestIsTheFirstFrameOnTheNewConnectionAndSuccessBringsTheHeartBeatBack) {
    AnswerReconnect(MsgErrorCode::Success);
    ConnectAndLogin();
    LoseConnection();
    // A request queued every frame meanwhile waits behind the ReconnectReq.
    const auto queueOne = [&] { net->EnqueueSendReservedMessage(C2G::WithdrawPlayerReq{}); };
    // One frame short of the first 1000 ms pause, so the server must still have seen just the
    // original connection.
    Run(950, queueOne);
    EXPECT_EQ(server->Connections(), 1);
    // A plain loop instead of RunUntil, because requests must keep being queued in every frame up
    // to the restoration.
    for (int t = 0; t < 3000 && session->State() != Session::Authenticated; t += 50) Run(50, queueOne);
    ASSERT_EQ(session->State(), Session::Authenticated);
    EXPECT_EQ(server->Connections(), 2);
    // Two more frames let the held queue go out before the frames are read.
    Run(100);
    const auto frames = FramesOf(2);
    // Guards the reads of entries 0 and 1 below.
    ASSERT_GT(frames.size(), 1u);
    ASSERT_EQ(frames[0].msgType, MsgType::CtoG_ReconnectReq);
    EXPECT_EQ(frames[1].msgType, MsgType::CtoG_WithdrawPlayerReq) << "the held queue follows it";
    const auto decoded = frames[0].Decode();
    // The pointer borrows from `decoded`, which must stay alive while the fields are checked.
    const auto* req = dynamic_cast<const C2G::ReconnectReq*>(decoded.get());
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(req->token, "tok-7");
    EXPECT_EQ(req->playerUID, 7);
    EXPECT_EQ(context->applied, 1);
    EXPECT_TRUE(session->HeartBeat().IsRunning());
    EXPECT_FALSE(session->IsReconnecting());
    EXPECT_FALSE(session->AwaitsReconnectRes());
    EXPECT_TRUE(popups->shown.empty());
    EXPECT_TRUE(context->calls.empty());  // no match: no room rejoin
}

TEST_F(RecoveryTest, ARequestWaitingWhenTheConnectionIsLostGets1102AndNeverReachesTheNewConnection) {
    AnswerReconnect(MsgErrorCode::Success);
    ConnectAndLogin();
    auto waiting = net->SendAndReceive<C2G::WithdrawPlayerRes>(C2G::WithdrawPlayerReq{});
    // Waits until the request is really on the wire, so that the loss hits one in flight. The
    // count is exactly 1 because the login sent no frame.
    ASSERT_TRUE(RealWait([&] { return server->Frames().size() == 1; }));
    LoseConnection();
    ASSERT_TRUE(RealWait([&] { return waiting.IsReady(); }));
    // The loss completes the pending task with an error code in the reply, so the caller gets a
    // result instead of waiting forever.
    EXPECT_EQ(waiting.GetResult().errorCode, MsgErrorCode::ClientErrorSendFailed);
    ASSERT_TRUE(RunUntil([&] { return session->State() == Session::Authenticated; }, 3000));
    for (const auto& f : FramesOf(2)) EXPECT_NE(f.msgType, MsgType::CtoG_WithdrawPlayerReq);
}

struct RestorationRow {
    const char* name;
    std::optional<MsgErrorCode> reply;  // none: the server never answers
    bool withSnapshot;
    bool applyFails;
    MsgErrorCode failure;
    const char* title;
    const char* text;
    bool restarts;
};

class RestorationFailureTest : public RecoveryTest, public ::testing::WithParamInterface<RestorationRow> {};

TEST_P(RestorationFailureTest, ClosesTheConnectionAndShowsTheCodesPopup) {
    const RestorationRow& row = GetParam();
    // With no reply scripted, Run does not wait for one, and the frames go on until the session
    // gives up by itself.
    if (row.reply) AnswerReconnect(*row.reply, row.withSnapshot);
    context->applyFails = row.applyFails;
    ConnectAndLogin();
    LoseConnection();
    // Either condition may be the first one seen: with an answering server, Run waits for the
    // reply inside the frame, so the awaiting state can be over and the popup up before the check.
    ASSERT_TRUE(RunUntil([&] { return session->AwaitsReconnectRes() || !popups->shown.empty(); }, 3000));
    if (!row.reply) {
        // The reply's wait starts once the request is on the wire: the clock is read after the
        // server holds it (waiting in real time, the engine clock still), not when it was queued.
        ASSERT_TRUE(RealWait([&] {
            for (const auto& f : FramesOf(2))
                if (f.msgType == MsgType::CtoG_ReconnectReq) return true;
            return false;
        }));
        const double written = Now();
        ASSERT_TRUE(RunUntil([&] { return !popups->shown.empty(); }, 11000));
        // The tolerance allows for two 50 ms frames, one at each end of the measurement, plus a
        // little rounding.
        EXPECT_NEAR(Now() - written, SessionManager::ReconnectReplyTimeoutSeconds, 0.11);
    }
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].popup.titleKey, row.title);
    EXPECT_EQ(popups->shown[0].popup.text, row.text);
    EXPECT_FALSE(popups->shown[0].popup.stacked);
    // The server is still up here, so the session must close the connection itself after a failed
    // restoration.
    EXPECT_FALSE(net->Connected());
    EXPECT_EQ(session->State(), Session::NotAuthenticated);
    EXPECT_FALSE(session->HeartBeat().IsRunning());
    popups->shown[0].confirm();
    EXPECT_EQ(restarts, row.restarts ? 1 : 0);
    EXPECT_EQ(eng.QuitRequested(), !row.restarts);
}

// The expired session alone has its own texts and a soft restart; the other failures share the
// quit popup. In SnapshotRefused the server reports success, but applying the snapshot throws, and
// that has to end as an ordinary failure. The names become test names, so keep them unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Replies, RestorationFailureTest,
    ::testing::Values(
        RestorationRow{"Expired", MsgErrorCode::ContentErrorReconnectionSessionExpired, true, false,
                       MsgErrorCode::ContentErrorReconnectionSessionExpired, "GuidePopup_Title", "Error_LongTimeNoInput",
                       true},
        RestorationRow{"OtherError", MsgErrorCode::ContentErrorReconnectionFailedInvalidToken, true, false,
                       MsgErrorCode::ContentErrorReconnectionFailedInvalidToken, "Error_Popup_Title",
                       "Error_ServerConnectFail", false},
        RestorationRow{"SnapshotRefused", MsgErrorCode::Success, true, true,
                       MsgErrorCode::ContentErrorReconnectionFailed, "Error_Popup_Title", "Error_ServerConnectFail",
                       false},
        RestorationRow{"Silence", std::nullopt, true, false, MsgErrorCode::ClientErrorSendTimeout, "Error_Popup_Title",
                       "Error_ServerConnectFail", false}),
    [](const ::testing::TestParamInfo<RestorationRow>& info) { return std::string(info.param.name); });

TEST_F(RecoveryTest, ASuccessWithoutTheAccountSnapshotFailsTheRestoration) {
    ConnectAndLogin();
    LoseConnection();
    C2G::ReconnectRes res;  // errorCode 0
    res.playerInfo.reset();
    // Handed straight to the handler, without a new connection or a request. The missing snapshot
    // must outweigh the success code.
    session->OnReconnectRes(res);
    EXPECT_EQ(context->applied, 0);
    EXPECT_EQ(session->State(), Session::NotAuthenticated);
    ASSERT_EQ(popups->shown.size(), 1u);
    EXPECT_EQ(popups->shown[0].popup.text, "Error_ServerConnectFail");
}

// --- the room --------------------------------------------------------------------------------

TEST_F(RecoveryTest, ARestoredOnlineMatchRejoinsItsRoomAndReportsOnlyAfterTheFirstPause) {
    AnswerReconnect(MsgErrorCode::Success);
    context->hasMatch = true;
    context->offline = false;
    context->rejoinResults = {true};
    int restored = 0;
    session->OnTarvelConnectionRestored.Subscribe([&] { ++restored; });
    ConnectAndLogin();
    LoseConnection();
    ASSERT_TRUE(RunUntil([&] { return context->rejoins > 0; }, 3000));
    const double rejoined = Now();
    // At the moment of the rejoin the cleanup has run but the runner session has not resumed; that
    // waits for the pause checked below.
    EXPECT_EQ(context->calls, std::vector<std::string>{"CleanupOskamirOnly"});
    RunUntil([&] { return restored > 0; }, 2000);
    EXPECT_EQ(restored, 1);
    // One second after the rejoin, give or take one 50 ms frame and rounding.
    EXPECT_NEAR(Now() - rejoined, 1.0, 0.051);
    EXPECT_EQ(context->rejoins, 1);
    EXPECT_EQ(context->calls, (std::vector<std::string>{"CleanupOskamirOnly", "ResumeRunnerSession"}));
}

// No rejoin results are scripted, so the fake refuses each one. The socket stays up throughout:
// the room alone is lost, and the session's own reconnection plays no part.
TEST_F(RecoveryTest, EightRefusedRejoinsOfAnOfflineMatchReportItsAbnormalEnd) {
    ConnectAndLogin();
    context->hasMatch = true;
    context->offline = true;
    context->roomJoined = true;
    int failed = 0;
    session->OnTarvelConnectionRestorationFailed.Subscribe([&] { ++failed; });
    // Calling an empty std::function would throw, so the subscription is confirmed first.
    ASSERT_TRUE(context->roomDisconnected);
    const double dropped = Now();
    context->roomDisconnected(room::DisconnectCause::ServerTimeout);
    ASSERT_TRUE(RunUntil([&] { return failed > 0; }, 12000));
    EXPECT_NEAR(Now() - dropped, 10.0, 0.051);  // the eight pauses
    EXPECT_EQ(context->rejoins, 8);
    // The cleanup appears once although eight rejoins were tried: it belongs to the start of the
    // recovery, not to each attempt.
    EXPECT_EQ(context->calls, (std::vector<std::string>{"CleanupOskamirOnly", "AbnormalEnd"}));
}

struct RoomDropRow {
    const char* name;
    room::DisconnectCause cause;
    bool ingamePlaying;
    // When false, the game connection is lost before the room drops.
    bool socketUp;
    std::vector<std::string> calls;
    std::vector<std::string> toasts;
    const char* popupText;  // null: none
    bool rejoins;
};

class RoomDropTest : public RecoveryTest, public ::testing::WithParamInterface<RoomDropRow> {};

TEST_P(RoomDropTest, FollowsTheCause) {
    const RoomDropRow& row = GetParam();
    ConnectAndLogin();
    if (!row.socketUp) LoseConnection();
    // Starts the count afresh, so that just the popups caused by the room drop are compared.
    popups->shown.clear();
    context->hasMatch = true;
    context->offline = false;
    context->roomJoined = true;
    context->ingamePlaying = row.ingamePlaying;
    context->rejoinResults = {true};
    context->roomDisconnected(row.cause);
    // Two frames are enough for the immediate reaction, yet shorter than the one-second pause
    // after a rejoin, so ResumeRunnerSession is not among the expected calls.
    Run(100);
    EXPECT_EQ(context->calls, row.calls);
    EXPECT_EQ(popups->toasts, row.toasts);
    EXPECT_EQ(context->rejoins > 0, row.rejoins);
    if (row.popupText == nullptr) {
        EXPECT_TRUE(popups->shown.empty());
        return;
    }
    ASSERT_EQ(popups->shown.size(), 1u);
    // Open popups are closed once so that the failure popup stands alone.
    EXPECT_EQ(popups->closeAlls, 1);
    EXPECT_EQ(popups->shown[0].popup.text, row.popupText);
    EXPECT_TRUE(popups->shown[0].popup.stacked);
    popups->shown[0].confirm();
    // The row with a popup expects no calls beforehand, so these two come from the confirm: the
    // game is cleaned up before the scene changes.
    EXPECT_EQ(context->calls, (std::vector<std::string>{"CleanupGame", "Scene Lobby"}));
}

// The same cause leads to different paths. A client timeout during play ends in a popup, outside
// play in a rejoin. A server timeout during play goes to the Rejoin scene either way, but cleanup
// and rejoin follow at once just when the game connection is up; with it down, neither happens
// within the two frames.
INSTANTIATE_TEST_SUITE_P(
    Causes, RoomDropTest,
    ::testing::Values(
        RoomDropRow{"AuthenticationFailed", room::DisconnectCause::CustomAuthenticationFailed, true, true,
                    {"CloseMatchFoundPopup", "CancelMatchmaking"}, {"Custom Authentication Failed"}, nullptr, false},
        RoomDropRow{"TimeoutWhilePlaying", room::DisconnectCause::ClientTimeout, true, true, {}, {}, "Error_GameJoinFail",
                    false},
        RoomDropRow{"TimeoutOutsideAMatch", room::DisconnectCause::ClientTimeout, false, true, {"CleanupOskamirOnly"}, {},
                    nullptr, true},
        RoomDropRow{"ServerTimeoutWhilePlaying", room::DisconnectCause::ServerTimeout, true, true,
                    {"SkipIngameUpdates", "Scene Rejoin", "CleanupOskamirOnly"}, {}, nullptr, true},
        RoomDropRow{"GameServerDown", room::DisconnectCause::ServerTimeout, true, false,
                    {"SkipIngameUpdates", "Scene Rejoin"}, {}, nullptr, false}),
    [](const ::testing::TestParamInfo<RoomDropRow>& info) { return std::string(info.param.name); });

}  // namespace
