// The network manager and request pairing against the fake server: what the server does, and
// what the client's request, its subscribers and the wire show for it.
#include <gtest/gtest.h>

#include "client/System/Managers/tests/NetFixture.h"
#include "platform/base/Log.h"

namespace nettest {
namespace {

// gtest builds a new fixture object for each TEST_F, so the server's recorded frames and its
// connection count start afresh in every test, though not in every row of a table inside one test.
class NetworkManagerTest : public NetFixture {};

// Each row: how the server answers a SelectRobotReq, what the request completes with, and
// whether the client closed the connection (with the log line that says why).
TEST_F(NetworkManagerTest, RequestOutcomeForEachWayTheServerAnswers) {
    const auto good = FakeGameServer::FrameOf(Reply(7));
    const auto second = FakeGameServer::FrameOf(Reply(8));
    // The declared length counts 8 bytes besides the body: 8 + 1 = 9 here, and 8 + 11 = 19 for
    // badBody below. Both lengths are therefore honest, and only the id or the body is at fault.
    const auto unknown = FakeGameServer::RawFrame(9, 999999, std::vector<std::uint8_t>{0xC0});
    // The body ends in the letters s, e, k so that the test can search the log for them and prove
    // that the contents of an undecodable frame are not printed.
    const std::vector<std::uint8_t> badBody{0x93, 0xCE, 0x00, 0x0F, 0x42, 0x4C, 0x00, 0xA3, 's', 'e', 'k'};
    struct Row {
        const char* name;
        rk::testing::Script script;
        int id;                  // selectedRobotMasterID of the reply, or 0
        MsgErrorCode code;       // error code of the reply
        std::vector<int> persistent;  // what a persistent subscriber saw
        const char* closedBecause;    // log fragment when the client closes the connection
    } rows[] = {
        {"reply at once", FakeGameServer::Coalesced({good}), 7, MsgErrorCode::Success, {7}, nullptr},
        {"split in three writes", FakeGameServer::Split(good, 3), 7, MsgErrorCode::Success, {7}, nullptr},
        {"two frames in one write", FakeGameServer::Coalesced({good, second}), 7, MsgErrorCode::Success, {7, 8}, nullptr},
        {"unknown id, then a good frame", FakeGameServer::Coalesced({unknown, good}), 7, MsgErrorCode::Success, {7},
         nullptr},
        {"undecodable body", FakeGameServer::Coalesced({FakeGameServer::RawFrame(19, 1000012, badBody), good}), 0,
         MsgErrorCode::ClientErrorSendTimeout, {}, "undecodable frame (msgType=1000012, length=19"},
        {"length 7", FakeGameServer::Coalesced({FakeGameServer::RawFrame(7, 1000012), good}), 0,
         MsgErrorCode::ClientErrorSendTimeout, {}, "frame length 7 outside"},
        {"length 16 MiB + 1", FakeGameServer::Coalesced({FakeGameServer::RawFrame((16 << 20) + 1, 1000012), good}), 0,
         MsgErrorCode::ClientErrorSendTimeout, {}, "frame length 16777217 outside"},
    };
    // The rows share one server and one manager, so each pass makes its own connection and
    // listener and removes both at the end. A listener left over from an earlier row would still
    // be subscribed during the next one.
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        rk::LogCapture log(rk::LogLevel::Debug);
        // The closure owns a copy of the script, because the server is a fixture member and
        // outlives the local table.
        server.ReplyTo(MsgType::CtoG_SelectRobotReq, [script = row.script](const auto&) { return script; });
        NetworkManager& net = Connected();
        auto& listener = eng.CreateObject("listener").AddComponent<Listener>();
        net.Subscribe<TestNet::SelectRobotRes>(&listener, &Listener::OnReply);

        // The server's record keeps growing from row to row, so the check below is for exactly one
        // frame more than before, not for a total of one.
        const int framesBefore = static_cast<int>(server.Frames().size());
        auto request = net.SendAndReceive<TestNet::SelectRobotRes>(Request(201));
        // In the rows that end in a timeout the ten stepped seconds pass in about 200 steps of
        // 0.05, which fits well inside the 5 s of real time. Closing the connection because of a
        // bad frame does not shorten that wait.
        ASSERT_TRUE(Finish(request, 5s, 0.05));
        const TestNet::SelectRobotRes reply = request.GetResult();
        EXPECT_EQ(reply.errorCode, row.code);
        EXPECT_EQ(reply.selectedRobotMasterID, row.id);
        // The condition never holds, so this steps for the full 150 ms and its result is ignored.
        // It matters for the row with two frames, where reply 8 may be dispatched after the
        // request has already completed with reply 7.
        StepUntil([] { return false; }, 150ms);  // whatever else comes is dispatched
        EXPECT_EQ(listener.seen, row.persistent);

        // The frame on the wire is TrySerialize's, byte for byte.
        const auto frames = server.Frames();
        ASSERT_EQ(static_cast<int>(frames.size()), framesBefore + 1);
        EXPECT_EQ(frames.back().bytes, FakeGameServer::FrameOf(Request(201)));
        if (row.closedBecause) {
            EXPECT_TRUE(server.WaitForClose(1s));
            EXPECT_FALSE(net.Connected());
            EXPECT_TRUE(log.Contains(row.closedBecause));
            EXPECT_FALSE(log.Contains("sek"));
            // The bound is the 16 MiB frame limit plus 4096 bytes. A declared length of 16777217
            // must be refused from the header, without the receive buffer growing to hold such a
            // frame.
            EXPECT_LE(net.CurrentSocket()->ReceiveBufferHighWater(), (16u << 20) + 4096u);
        } else {
            EXPECT_TRUE(net.Connected());
        }
        net.Disconnect();
        eng.DestroyImmediate(&listener.GetGameObject());
    }
}

TEST_F(NetworkManagerTest, SilenceGivesTimeoutAfterTenSteppedSecondsNotBefore) {
    NetworkManager& net = Connected();
    auto request = net.SendAndReceive<TestNet::LoginRes>(TestNet::LoginReq{});
    // Steps of zero length run frames and let real time pass for the sockets without using up any
    // of the ten stepped seconds, so the count below starts from a known point.
    ASSERT_TRUE(StepUntilFrames(1, 0.0));
    ASSERT_TRUE(StepUntil([&] { return !net.IsServiceRunning(); }, 2s, 0.0));
    eng.Step(0.0);  // the request notices it was sent and starts its clock
    for (int i = 0; i < 99; ++i) eng.Step(0.1);  // 9.9 s
    EXPECT_FALSE(request.IsReady());
    // The hundredth step of 0.1 brings the clock to ten seconds. The zero-length step after it
    // gives the waiter one more frame to complete without adding time.
    eng.Step(0.1);
    eng.Step(0.0);
    ASSERT_TRUE(request.IsReady());
    const TestNet::LoginRes reply = request.GetResult();
    EXPECT_EQ(reply.errorCode, MsgErrorCode::ClientErrorSendTimeout);
    EXPECT_EQ(reply.msgType, MsgType::CtoG_LoginRes);
    // A client-made reply: constructor defaults, every record member absent.
    EXPECT_EQ(reply.nickname, std::optional<std::string>(""));
    EXPECT_FALSE(reply.profile.has_value());
    // The counterpart of the check above: a LoginRes built in the ordinary way does have a
    // profile, so its absence in the reply shows that it was removed for the client-made answer.
    EXPECT_TRUE(TestNet::LoginRes{}.profile.has_value());
}

TEST_F(NetworkManagerTest, DisconnectWithThreeQueuedFailsThemWithoutWriting) {
    NetworkManager& net = Connected();
    const std::int32_t before = net.ConnectionLifeCycle();
    auto a = net.SendAndReceive<TestNet::SelectRobotRes>(Request(1));
    auto b = net.SendAndReceive<TestNet::SelectRobotRes>(Request(2));
    auto c = net.SendAndReceive<TestNet::SelectRobotRes>(Request(3));
    // No frame has been stepped since the three calls, so no send pass has taken anything from the
    // queue. A Step before Disconnect could put requests on the wire and change the outcome.
    EXPECT_EQ(net.QueuedCount(), 3u);
    net.Disconnect();
    EXPECT_EQ(net.ConnectionLifeCycle(), before + 1);
    EXPECT_EQ(net.QueuedCount(), 0u);
    // One frame is enough for all three waiters. They end with ClientErrorSendFailed straight away
    // and do not sit out the reply time.
    eng.Step(0.02);
    for (auto* t : {&a, &b, &c}) {
        ASSERT_TRUE(t->IsReady());
        EXPECT_EQ(t->GetResult().errorCode, MsgErrorCode::ClientErrorSendFailed);
    }
    // Real time for any stray bytes to reach the server; without it the check for an empty record
    // could pass merely because it ran too early.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(server.Frames().empty()) << "nothing reached the wire";
}

TEST_F(NetworkManagerTest, DelayedAcceptAndClosedPort) {
    server.SetAcceptDelay(500ms);
    server.ReplyTo(MsgType::CtoG_SelectRobotReq, Reply(4));
    NetworkManager& net = Connected();
    auto request = net.SendAndReceive<TestNet::SelectRobotRes>(Request(4));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.GetResult().selectedRobotMasterID, 4);
    EXPECT_EQ(request.GetResult().errorCode, MsgErrorCode::Success);

    std::uint16_t closedPort;
    {
        // The probe holds a port only until the end of this scope, which leaves a port number on
        // which nothing listens any more.
        FakeGameServer probe;
        closedPort = probe.Port();
    }
    const auto start = std::chrono::steady_clock::now();
    auto connect = net.Connect("127.0.0.1", closedPort);
    // The limit of 6 s lies beyond the accepted window of 2.9 to 4.5 s, so a connect that ends
    // somewhat late is reported by the time check with its value. The lower bound shows that
    // Connect does not give up at the first refusal, and the failure arrives as a false result,
    // not as an exception.
    ASSERT_TRUE(Finish(connect, 6s));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(connect.GetResult());
    EXPECT_GE(took, 2900ms);
    EXPECT_LT(took, 4500ms);
    EXPECT_FALSE(net.Connected());
}

TEST_F(NetworkManagerTest, PersistentHandlersRunBeforeOneShotAndSameTypeRequestsShareTheFirstReply) {
    NetworkManager& net = Connected();
    std::vector<std::string> order;
    auto& listener = eng.CreateObject("listener").AddComponent<Listener>();
    listener.order = &order;
    net.Subscribe<TestNet::SelectRobotRes>(&listener, &Listener::OnReply);
    // If the repeated subscription counted, the two replies would give 1, 1, 2, 2 in the listener
    // instead of 1, 2.
    net.Subscribe<TestNet::SelectRobotRes>(&listener, &Listener::OnReply);  // added once

    auto first = net.SendAndReceive<TestNet::SelectRobotRes>(Request(1));
    auto second = net.SendAndReceive<TestNet::SelectRobotRes>(Request(2));
    // Both requests must be waiting before any reply exists. No ReplyTo is set in this test, so
    // the only replies are the two pushed next.
    ASSERT_TRUE(StepUntilFrames(2));
    server.Push(FakeGameServer::Coalesced({FakeGameServer::FrameOf(Reply(1)), FakeGameServer::FrameOf(Reply(2))}));
    ASSERT_TRUE(StepUntil([&] { return first.IsReady() && second.IsReady() && listener.seen.size() == 2; }));
    EXPECT_EQ(first.GetResult().selectedRobotMasterID, 1);
    EXPECT_EQ(second.GetResult().selectedRobotMasterID, 1) << "both complete with the first reply";
    EXPECT_EQ(listener.seen, (std::vector<int>{1, 2})) << "the second reply reaches only persistent subscribers";
    EXPECT_EQ(order.front(), "persistent 1");
}

TEST_F(NetworkManagerTest, HandlersOfGoneOwnersAreDroppedAndThrowingHandlersDoNotStopThePass) {
    NetworkManager& net = Connected();
    // Not an engine component: its lifetime is governed by a shared_ptr, so the test covers this
    // kind of owner next to the component pointer used for Listener.
    struct Plain {
        int calls = 0;
        void OnReply(const TestNet::SelectRobotRes&) { ++calls; }
        void Throw(const TestNet::SelectRobotRes&) { throw std::runtime_error("handler fault"); }
    };
    auto plain = std::make_shared<Plain>();
    auto thrower = std::make_shared<Plain>();
    auto& gone = eng.CreateObject("gone").AddComponent<Listener>();
    // The order of subscription matters: the thrower comes first and plain last, so a call to
    // plain proves that the pass went on past both the exception and the destroyed owner.
    net.Subscribe<TestNet::SelectRobotRes>(thrower, &Plain::Throw);
    net.Subscribe<TestNet::SelectRobotRes>(&gone, &Listener::OnReply);
    net.Subscribe<TestNet::SelectRobotRes>(plain, &Plain::OnReply);
    // The reference gone is dangling from here on and must not be used again; the dispatch below
    // must not reach the component either.
    eng.DestroyImmediate(&gone.GetGameObject());

    rk::LogCapture log(rk::LogLevel::Error);
    server.Push(Reply(5));
    ASSERT_TRUE(StepUntil([&] { return plain->calls == 1; }));
    EXPECT_TRUE(log.Contains("a handler of TestNet.SelectRobotRes failed: handler fault"));
    EXPECT_FALSE(net.IsServiceRunning());

    // Unsubscribed and gone owners get nothing more; the pass still sends.
    net.Unsubscribe<TestNet::SelectRobotRes>(thrower, &Plain::Throw);
    // Here the owner goes away without an Unsubscribe call, unlike the thrower above. The request
    // that follows must still be sent and answered.
    plain.reset();
    server.ReplyTo(MsgType::CtoG_SelectRobotReq, Reply(6));
    auto request = net.SendAndReceive<TestNet::SelectRobotRes>(Request(6));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request.GetResult().selectedRobotMasterID, 6);
}

TEST_F(NetworkManagerTest, QueuedWithoutWrapperWaitsAndAWrapperStillConnectingDropsIt) {
    NetworkManager* net = NetworkManager::Instance();
    // Connect has not been called yet, so there is nothing to write to. The message must neither
    // fail nor vanish while that lasts.
    auto waiting = net->SendAndReceive<TestNet::SelectRobotRes>(Request(1));
    eng.Step(0.02);
    EXPECT_EQ(net->QueuedCount(), 1u) << "no wrapper: the message stays queued";

    // A wrapper that is still connecting (to a port where nothing listens, so it stays so):
    // the pass drops the message, which counts as sent and, the counter being the same, fails
    // with 1100 after the reply time.
    std::uint16_t closedPort;
    {
        FakeGameServer probe;
        closedPort = probe.Port();
    }
    auto connect = net->Connect("127.0.0.1", closedPort);
    eng.Step(0.02);
    EXPECT_EQ(net->QueuedCount(), 0u);
    // Steps of one second use up the ten second reply time in roughly ten frames, a few
    // milliseconds of real time. The connect attempt lasts about three real seconds, so it is
    // still pending when the last line checks it.
    ASSERT_TRUE(StepUntil([&] { return waiting.IsReady(); }, 2s, 1.0));
    EXPECT_EQ(waiting.GetResult().errorCode, MsgErrorCode::ClientErrorSendTimeout);
    EXPECT_FALSE(connect.IsReady());
}

TEST_F(NetworkManagerTest, ReceivedMessagesSurviveDisconnect) {
    NetworkManager& net = Connected();
    auto& listener = eng.CreateObject("listener").AddComponent<Listener>();
    net.Subscribe<TestNet::SelectRobotRes>(&listener, &Listener::OnReply);
    server.Push(Reply(3));
    // Waiting itself steps frames, and a step may dispatch the reply between two looks at the
    // count. Either state is accepted: still in the received queue, or already seen by the
    // listener.
    ASSERT_TRUE(StepUntil([&] { return net.ReceivedCount() == 1; }, 2s, 0.0) || !listener.seen.empty());
    net.Disconnect();
    eng.Step(0.02);
    EXPECT_EQ(listener.seen, std::vector<int>{3});
}

TEST_F(NetworkManagerTest, BlockerRisesAndFallsWithSendWithBlocking) {
    NetworkManager& net = Connected();
    server.ReplyTo(MsgType::CtoG_SelectRobotReq, [](const auto&) {
        return rk::testing::Script{{FakeGameServer::FrameOf(Reply(9)), 200ms}};
    });
    std::optional<int> got;
    // Starts at -1, a value no check expects, so a callback that never ran cannot be taken for one
    // that saw the blocker down.
    int blockedDuringCallback = -1;
    NetworkManagerExtensions::SendWithBlocking<TestNet::SelectRobotRes>(
        net, Request(9), [&](const TestNet::SelectRobotRes& r) {
            got = r.selectedRobotMasterID;
            blockedDuringCallback = TransparentLoading::Instance()->BlockInputs();
        });
    ASSERT_TRUE(TransparentLoading::Exists());
    auto& blocker = *TransparentLoading::Instance();
    // Read before any frame is stepped: the blocker must rise inside the call itself, not when the
    // request is sent.
    EXPECT_EQ(blocker.BlockInputs(), 1) << "up from the call";
    EXPECT_EQ(blocker.RunningIndicator(), 1) << "with the indicator";
    ASSERT_TRUE(StepUntil([&] { return TransparentLoading::RunningLoadings() == 0; }));
    EXPECT_EQ(got, 9);
    EXPECT_EQ(blockedDuringCallback, 1) << "still up while the callback runs";
    EXPECT_EQ(blocker.BlockInputs(), 0);
    EXPECT_EQ(blocker.RunningIndicator(), 0);

    // No callback and a throwing callback: the blocker still falls.
    NetworkManagerExtensions::SendWithBlocking<TestNet::SelectRobotRes>(net, Request(9));
    NetworkManagerExtensions::SendWithBlocking<TestNet::SelectRobotRes>(
        net, Request(9), [](const TestNet::SelectRobotRes&) { throw std::runtime_error("callback fault"); });
    // BlockInputs is a count and not a flag: two requests in flight make it 2, and each must take
    // off its own share, including the one whose callback throws.
    EXPECT_EQ(blocker.BlockInputs(), 2);
    {
        rk::LogCapture log(rk::LogLevel::Error);
        ASSERT_TRUE(StepUntil([&] { return TransparentLoading::RunningLoadings() == 0; }));
        EXPECT_TRUE(log.Contains("the reply callback of TestNet.SelectRobotRes failed: callback fault"));
    }

    // A client-made reply (the connection is replaced) ends the run too.
    std::optional<MsgErrorCode> code;
    NetworkManagerExtensions::SendWithBlocking<TestNet::LoginRes>(
        net, TestNet::LoginReq{}, [&](const TestNet::LoginRes& r) { code = r.errorCode; });
    // No frame has run since the call, so the login request is still queued and fails as unsent.
    // The server has no answer set for LoginReq, so only a client-made reply can end this run.
    net.Disconnect();
    ASSERT_TRUE(StepUntil([&] { return TransparentLoading::RunningLoadings() == 0; }));
    EXPECT_EQ(code, MsgErrorCode::ClientErrorSendFailed);
    EXPECT_EQ(blocker.BlockInputs(), 0);
}

TEST_F(NetworkManagerTest, LoginAtTraceLogsNoToken) {
    rk::LogCapture log(rk::LogLevel::Trace);
    TestNet::LoginRes res;
    res.nickname = "pilot";
    // The token here and the access token in the request contain the same marker word, so a single
    // search over the log lines covers both directions.
    res.token = "tok-SECRET-123";
    server.ReplyTo(MsgType::CtoG_LoginReq, res);
    NetworkManager& net = Connected();
    TestNet::LoginReq req;
    req.accessToken = "acc-SECRET-456";
    req.DID = "device-1";
    auto login = net.SendAndReceive<TestNet::LoginRes>(req);
    ASSERT_TRUE(Finish(login));
    // The token must reach the caller intact. Together with the nickname found in the log below,
    // this shows that the reply was logged with its contents and the token alone was held back.
    EXPECT_EQ(login.GetResult().token, std::optional<std::string>("tok-SECRET-123"));
    EXPECT_TRUE(log.Contains("[NetworkManager.Service] send TestNet.LoginReq"));
    EXPECT_TRUE(log.Contains("[NetworkManager.Service] received TestNet.LoginRes"));
    EXPECT_TRUE(log.Contains("pilot"));
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("SECRET"), std::string::npos) << line.text;
    }
}

TEST_F(NetworkManagerTest, HandlerThatUnsubscribesDuringDispatchStillGetsTheCurrentMessage) {
    NetworkManager& net = Connected();
    struct SelfRemoving {
        NetworkManager* net = nullptr;
        // Points to the test's own shared_ptr, because Unsubscribe identifies the subscription by
        // the owner it was made with.
        std::shared_ptr<SelfRemoving>* self = nullptr;
        int calls = 0;
        void OnReply(const TestNet::SelectRobotRes&) {
            ++calls;
            net->Unsubscribe<TestNet::SelectRobotRes>(*self, &SelfRemoving::OnReply);
        }
    };
    auto remover = std::make_shared<SelfRemoving>();
    remover->net = &net;
    remover->self = &remover;
    auto& late = eng.CreateObject("late").AddComponent<Listener>();
    net.Subscribe<TestNet::SelectRobotRes>(remover, &SelfRemoving::OnReply);
    // Subscribed after the remover on purpose: if removing an entry during dispatch made the pass
    // skip the next one, late would miss reply 1 and never reach two entries.
    net.Subscribe<TestNet::SelectRobotRes>(&late, &Listener::OnReply);
    server.Push(FakeGameServer::Coalesced({FakeGameServer::FrameOf(Reply(1)), FakeGameServer::FrameOf(Reply(2))}));
    ASSERT_TRUE(StepUntil([&] { return late.seen.size() == 2; }));
    EXPECT_EQ(remover->calls, 1);
}

TEST_F(NetworkManagerTest, SendCompletesWhenSentAndSendUnmanagedGoesAheadOfTheQueue) {
    NetworkManager* net = NetworkManager::Instance();
    // The block takes in both the call and GetResult, so the logic_error counts whether it is
    // thrown at once or carried by the task.
    EXPECT_THROW(
        {
            auto t = net->SendUnmanaged(Request(0));
            t.GetResult();
        },
        std::logic_error)
        << "no wrapper";
    Connected();
    auto queued = net->Send(Request(1));
    // No frame is stepped between the two calls. The first message waits in the queue for a send
    // pass while this one is written directly, so the wire shows 2 and then 1.
    auto ahead = net->SendUnmanaged(Request(2));
    ASSERT_TRUE(Finish(ahead));
    EXPECT_TRUE(ahead.GetResult());
    ASSERT_TRUE(Finish(queued));
    ASSERT_TRUE(StepUntilFrames(2));
    const auto frames = server.Frames();
    EXPECT_EQ(frames[0].bytes, FakeGameServer::FrameOf(Request(2)));
    EXPECT_EQ(frames[1].bytes, FakeGameServer::FrameOf(Request(1)));
}

TEST_F(NetworkManagerTest, DestroyingTheManagerDisconnectsAndFailsWaiters) {
    NetworkManager& net = Connected();
    auto request = net.SendAndReceive<TestNet::SelectRobotRes>(Request(1));
    // Makes sure the request has left the client and is waiting for its reply. It must still end
    // with ClientErrorSendFailed, the same code as a request that was never written.
    ASSERT_TRUE(StepUntilFrames(1));
    // The reference net is dangling after this line; what follows uses only static calls, the
    // request and the server.
    eng.DestroyImmediate(&net.GetGameObject());
    EXPECT_FALSE(NetworkManager::Exists());
    ASSERT_TRUE(StepUntil([&] { return request.IsReady(); }, 1s));
    EXPECT_EQ(request.GetResult().errorCode, MsgErrorCode::ClientErrorSendFailed);
    EXPECT_TRUE(server.WaitForClose(2s));
}

// The send pass writes an 8 MiB frame to a slow reader while SendUnmanaged writes 1 MiB: the
// wrapper queues the second frame behind the first, and the server decodes both.
TEST_F(NetworkManagerTest, SendUnmanagedDuringAQueuedWriteKeepsBothFramesWhole) {
    // At 16 KiB per millisecond the 8 MiB frame needs 512 reads, about half a second, which leaves
    // ample time to start the second write while the first is under way.
    server.SetReadPace(FakeGameServer::ReadPace{16 * 1024, 1ms});
    NetworkManager& net = Connected();
    TestNet::SelectRobotRes big = Reply(1), small = Reply(2);
    // The two blobs differ in size and in fill byte, so bytes of one frame landing inside the
    // other would show up when the decoded messages are compared.
    big.blob = std::vector<std::uint8_t>(8u << 20, 0x11);
    small.blob = std::vector<std::uint8_t>(1u << 20, 0x22);
    net.SendForget(big);
    eng.Step(0.02);
    ASSERT_TRUE(net.IsServiceRunning()) << "the pass waits on the 8 MiB write";
    auto unmanaged = net.SendUnmanaged(small);
    // Both writes have to end: the task covers the direct one, and the service flag covers the
    // pass that carries the queued 8 MiB.
    ASSERT_TRUE(StepUntil([&] { return unmanaged.IsReady() && !net.IsServiceRunning(); }, 30s));
    EXPECT_TRUE(unmanaged.GetResult());
    ASSERT_TRUE(server.WaitForFrames(2, 30s));
    const auto frames = server.Frames();
    ASSERT_EQ(frames.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the 8 MiB frame" : "the 1 MiB frame");
        auto message = frames[i].Decode();
        auto* got = dynamic_cast<TestNet::SelectRobotRes*>(message.get());
        ASSERT_NE(got, nullptr);
        EXPECT_TRUE(*got == (i == 0 ? big : small));
    }
    EXPECT_TRUE(net.Connected());
}

// What the caller of Connect observes when it resumes. The defaults are the opposite of the
// expected results or impossible values, so the checks cannot pass unless the coroutine really
// wrote them.
struct ConnectSeen {
    bool resumed = false;
    bool insideDisconnect = true;
    std::int32_t lifeCycle = -1;
    std::size_t queued = 99;
};

// The coroutine keeps only the pointers, so the flag and the record must outlive the task. The
// flag is passed by pointer because its value at the moment of resumption is what counts, not its
// value at the call.
tasks::Task<bool> ConnectAndRecord(NetworkManager* net, std::uint16_t port, const bool* insideDisconnect,
                                   ConnectSeen* seen) {
    const bool connected = co_await net->Connect("127.0.0.1", port);
    seen->resumed = true;
    seen->insideDisconnect = *insideDisconnect;
    seen->lifeCycle = net->ConnectionLifeCycle();
    seen->queued = net->QueuedCount();
    co_return connected;
}

// Disconnect during a connect: the waiting caller resumes at the next main-loop pass, and sees
// the queue released and the counter advanced.
TEST_F(NetworkManagerTest, ConnectEndedByDisconnectCompletesAtTheNextPassNotInsideIt) {
    std::uint16_t closedPort;
    {
        FakeGameServer probe;
        closedPort = probe.Port();
    }
    NetworkManager* net = NetworkManager::Instance();
    bool insideDisconnect = false;
    ConnectSeen seen;
    auto connect = ConnectAndRecord(net, closedPort, &insideDisconnect, &seen);
    // Gives Disconnect something to release; with an empty queue the later check for zero would
    // prove nothing.
    net->SendForget(Request(1));
    // Read after Connect has been called, so the expected increase of one measures Disconnect
    // alone.
    const std::int32_t before = net->ConnectionLifeCycle();
    // The flag is true exactly while Disconnect runs. A caller resumed from within it would record
    // true, and one resumed by the following Step records false.
    insideDisconnect = true;
    net->Disconnect();
    insideDisconnect = false;
    EXPECT_FALSE(seen.resumed) << "the caller of Connect ran inside Disconnect";
    eng.Step(0.02);
    ASSERT_TRUE(connect.IsReady());
    EXPECT_FALSE(connect.GetResult());
    EXPECT_FALSE(seen.insideDisconnect);
    EXPECT_EQ(seen.lifeCycle, before + 1);
    EXPECT_EQ(seen.queued, 0u);
}

// The I/O thread keeps filling the received queue while the main thread dispatches it: a pass
// dispatches what was queued when it began, so a flooding server cannot keep a frame from ending.
TEST_F(NetworkManagerTest, APassDispatchesOnlyWhatWasQueuedWhenItBegan) {
    NetworkManager& net = Connected();
    // Each reply below 5 makes the server push the next one, and the handler returns only once
    // that one is in the received queue or 5 s have passed. A pass that ran until the queue was
    // empty would handle all five in one frame.
    struct Refilling {
        NetworkManager* net = nullptr;
        FakeGameServer* server = nullptr;
        int calls = 0;
        void OnReply(const TestNet::SelectRobotRes& r) {
            ++calls;
            if (r.selectedRobotMasterID >= 5) return;
            // The next one arrives while this one is dispatched.
            const std::size_t before = net->ReceivedCount();
            server->Push(Reply(r.selectedRobotMasterID + 1));
            const auto until = std::chrono::steady_clock::now() + 5s;
            while (net->ReceivedCount() == before && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
        }
        // NetFixture::Reply is protected, but a local class has the same access as the member
        // function around it, so it can forward the call.
        static TestNet::SelectRobotRes Reply(int id) { return NetFixture::Reply(id); }
    };
    auto refilling = std::make_shared<Refilling>();
    refilling->net = &net;
    refilling->server = &server;
    net.Subscribe<TestNet::SelectRobotRes>(refilling, &Refilling::OnReply);
    server.Push(Reply(1));
    ASSERT_TRUE(StepUntil([&] { return net.ReceivedCount() == 1; }, 2s, 0.0) || refilling->calls > 0);
    // Pass 1 handles reply 1 and leaves reply 2 queued, and so on up to pass 5. Reply 5 pushes
    // nothing, which is why the last pass has no arrival to check.
    for (int pass = 1; pass <= 5; ++pass) {
        eng.Step(0.02);
        EXPECT_EQ(refilling->calls, pass);
        if (pass < 5) {
            EXPECT_EQ(net.ReceivedCount(), 1u) << "the arrival during the pass waits for the next one";
        }
    }
}

}  // namespace
}  // namespace nettest
