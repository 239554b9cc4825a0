// The socket wrapper against the fake server: framing in both directions, the refused frames,
// overlapping writes to a slow reader, host-name lookups, the connect time limit, and Dispose.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "client/System/Managers/WrappedSocket.h"
#include "client/System/Managers/tests/TestMessages.h"
#include "platform/base/Log.h"
#include "platform/tasks/Scheduler.h"
#include "tests/support/FakeGameServer.h"

namespace {

using namespace std::chrono_literals;
using rk::testing::FakeGameServer;
using Socket = NetworkManagerWrappedSocket;

// The tests' own thread is the scheduler's main thread, bound before any test runs: otherwise a
// socket's io thread that reaches the scheduler first would be taken for it.
[[maybe_unused]] const bool kWrappedSocketTestMainThreadBound = [] {
    tasks::Scheduler::Main().BindMainThread();
    return true;
}();

// Ticks the task scheduler (continuations of socket work) until the task ends or time runs out.
template <typename T>
bool Pump(const tasks::Task<T>& task, std::chrono::milliseconds timeout = 5s) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // A task that is already finished returns without a single tick. Otherwise each pass runs the
    // queued continuations on this thread, then sleeps 1 ms so the socket's own threads get time
    // to work.
    while (!task.IsReady() && std::chrono::steady_clock::now() < until) {
        tasks::Scheduler::Main().Tick(0.001, 0.001);
        std::this_thread::sleep_for(1ms);
    }
    // Readiness is read once more, so a task that ends during the last tick still counts as
    // finished.
    return task.IsReady();
}

// The socket's callback pushes here while the test thread polls, so Push and Size share one lock.
// The tests read messages directly, without the lock, so such reads belong after WaitFor has seen
// the last expected message.
struct Inbox {
    std::mutex mutex;
    std::vector<std::unique_ptr<IMsg>> messages;
    void Push(std::unique_ptr<IMsg> m) {
        std::lock_guard lock(mutex);
        messages.push_back(std::move(m));
    }
    std::size_t Size() {
        std::lock_guard lock(mutex);
        return messages.size();
    }
    // Polls with plain sleeps and does not tick the scheduler, so a message seen here was
    // delivered without help from the test's main thread. It accepts more than n messages; a test
    // that needs an exact count must compare Size afterwards.
    bool WaitFor(std::size_t n, std::chrono::milliseconds timeout = 3s) {
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (Size() < n && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(2ms);
        return Size() >= n;
    }
};

// One server and one connected socket per instance. The receive callback points at inbox through
// this, so the object has to stay in place while the socket lives, and the destructor disposes the
// socket before the members go.
struct Connected {
    FakeGameServer server;
    Inbox inbox;
    std::shared_ptr<Socket> socket;
    explicit Connected(Socket::Options options = {}) {
        socket = Socket::Create("127.0.0.1", server.Port(), options);
        // Set before Connect, so that even a frame arriving right after the connect finds its
        // receiver.
        socket->SetOnReceived([this](std::unique_ptr<IMsg> m) { inbox.Push(std::move(m)); });
        auto connect = socket->Connect();
        // Non-fatal checks, because a fatal gtest assertion returns from the function in a form a
        // constructor does not allow.
        EXPECT_TRUE(Pump(connect));
        EXPECT_TRUE(connect.GetResult());
        // A TCP connect can complete in the listen backlog before the server accepts, so the
        // accept is awaited separately.
        EXPECT_TRUE(server.WaitForConnections(1));
    }
    ~Connected() { socket->Dispose(); }
};

// Builds the same message for the same id each time, so a test can call it again to get the
// expected value instead of keeping the one it sent.
TestNet::SelectRobotRes Reply(int id) {
    TestNet::SelectRobotRes r;
    r.selectedRobotMasterID = id;
    r.note = "robot " + std::to_string(id);
    return r;
}

TEST(WrappedSocket, FramesOutEqualTrySerializeAndFramesInDecodeToWhatWasSent) {
    Connected c;
    TestNet::SelectRobotReq req;
    req.robotMasterID = 201;
    auto send = c.socket->Send(req);
    ASSERT_TRUE(Pump(send));
    EXPECT_TRUE(send.GetResult());
    ASSERT_TRUE(c.server.WaitForFrames(1));
    // Compares the whole frame, so a wrong length or message id fails the test as surely as a
    // wrong body.
    EXPECT_EQ(c.server.Frames()[0].bytes, FakeGameServer::FrameOf(req));

    c.server.Push(Reply(7));
    ASSERT_TRUE(c.inbox.WaitFor(1));
    // The pointer form of dynamic_cast gives null for another message class, which the next line
    // reports before anything is dereferenced.
    auto* got = dynamic_cast<TestNet::SelectRobotRes*>(c.inbox.messages[0].get());
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*got, Reply(7));
}

// Each row: what the server writes, and the ids of the messages the client is handed.
TEST(WrappedSocket, ReceivePathCutsWholeFramesHoweverTheBytesArrive) {
    const auto a = FakeGameServer::FrameOf(Reply(1));
    const auto b = FakeGameServer::FrameOf(Reply(2));
    // The declared length counts 8 bytes besides the body: 8 + 4 body bytes = 12. It has to be
    // right even for an unknown id, because the receiver can only skip the frame and find the next
    // one by that length.
    const auto unknown = FakeGameServer::RawFrame(12, 999999, std::vector<std::uint8_t>{0x91, 0x00, 0xC0, 0xC0});
    struct Row {
        const char* name;
        rk::testing::Script script;
        std::vector<int> ids;
    } rows[] = {
        {"one frame", FakeGameServer::Coalesced({a}), {1}},
        {"split in three writes", FakeGameServer::Split(a, 3), {1}},
        {"two frames in one write", FakeGameServer::Coalesced({a, b}), {1, 2}},
        {"unknown id, then a good frame", FakeGameServer::Coalesced({unknown, b}), {2}},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh connection per row, so no leftover bytes or messages from one row reach the
        // next.
        Connected c;
        c.server.Push(row.script);
        ASSERT_TRUE(c.inbox.WaitFor(row.ids.size()));
        std::this_thread::sleep_for(120ms);  // nothing more comes
        ASSERT_EQ(c.inbox.Size(), row.ids.size());
        // Compared by position, so messages handed over in the wrong order fail too.
        for (std::size_t i = 0; i < row.ids.size(); ++i)
            EXPECT_EQ(dynamic_cast<TestNet::SelectRobotRes&>(*c.inbox.messages[i]).selectedRobotMasterID, row.ids[i]);
        // An unknown id costs only its own frame; unlike the refused frames of the next test, it
        // leaves the connection open.
        EXPECT_TRUE(c.socket->Connected());
    }
}

// Refused frames close the connection with a log line that names the fault and no body bytes.
TEST(WrappedSocket, RefusedFramesCloseTheConnectionAndAreLogged) {
    // "abc" in the body where an integer is due: its bytes must not reach the log.
    const std::vector<std::uint8_t> badBody{0x93, 0xCE, 0x00, 0x0F, 0x42, 0x4C, 0x00, 0xA3, 'a', 'b', 'c'};
    struct Row {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // Part of the expected log line. The numbers follow from the row: 16 * 1024 * 1024 + 1 =
        // 16777217, and the undecodable body has 11 bytes, so its length is 8 + 11 = 19.
        const char* logged;
    } rows[] = {
        {"length 7", FakeGameServer::RawFrame(7, 1000012), "frame length 7 outside 8 to 16777216"},
        {"length 16 MiB + 1", FakeGameServer::RawFrame((16 << 20) + 1, 1000012), "frame length 16777217 outside"},
        {"undecodable body",
         FakeGameServer::RawFrame(static_cast<std::int32_t>(8 + badBody.size()), 1000012, badBody),
         "undecodable frame (msgType=1000012, length=19"},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Declared before the connection, so it also outlives it and catches the lines written
        // while the socket is disposed.
        rk::LogCapture log(rk::LogLevel::Trace);
        Connected c;
        // A good frame follows the refused one. It would land in the inbox if the client went on
        // parsing after the refusal.
        c.server.Push(rk::testing::Script{{row.bytes, {}}, {FakeGameServer::FrameOf(Reply(3)), {}}});
        ASSERT_TRUE(c.server.WaitForClose(2s)) << "the client closes the connection";
        EXPECT_FALSE(c.socket->Connected());
        EXPECT_EQ(c.inbox.Size(), 0u) << "nothing after the refused frame is parsed";
        EXPECT_TRUE(log.Contains(row.logged));
        EXPECT_FALSE(log.Contains("abc"));
        // The length of 16 MiB + 1 is only a claim by the sender; the buffer must not grow to meet
        // it.
        EXPECT_LE(c.socket->ReceiveBufferHighWater(), c.socket->MaxFrameLength() + Socket::ReadSize);
    }
}

TEST(WrappedSocket, ReceiveBufferStaysWithinOneFrameAndOneRead) {
    // A small bound shows the pause: frames of almost the bound arrive back to back in one write.
    Socket::Options options;
    // The bound is 65536 bytes and each blob below has 61440, which leaves room for the header and
    // the other fields. The four blobs together come to 245760 bytes, so the socket has to hand
    // over frames between reads to stay within the limit.
    options.maxFrameLength = 64 * 1024;
    Connected c(options);
    std::vector<rk::testing::Bytes> frames;
    for (int i = 0; i < 4; ++i) {
        auto r = Reply(i);
        // Each blob is filled with its own index, so the single byte checked at the end of the
        // test tells which frame it came from.
        r.blob = std::vector<std::uint8_t>(60 * 1024, static_cast<std::uint8_t>(i));
        frames.push_back(FakeGameServer::FrameOf(r));
    }
    c.server.Push(FakeGameServer::Coalesced({frames[0], frames[1], frames[2], frames[3]}));
    ASSERT_TRUE(c.inbox.WaitFor(4));
    EXPECT_LE(c.socket->ReceiveBufferHighWater(), options.maxFrameLength + Socket::ReadSize);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dynamic_cast<TestNet::SelectRobotRes&>(*c.inbox.messages[static_cast<std::size_t>(i)]).blob->at(100), i);
}

TEST(WrappedSocket, EndOfStreamStopsReceivingAfterWhatWasBuffered) {
    rk::LogCapture log(rk::LogLevel::Trace);
    Connected c;
    c.server.Push(Reply(5));
    ASSERT_TRUE(c.inbox.WaitFor(1));
    c.server.CloseConnection();
    // The end of the stream is noticed on the socket's side some time after the server closes, so
    // this polls for up to 200 * 5 ms = 1 s.
    for (int i = 0; i < 200 && c.socket->Connected(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(c.socket->Connected());
    EXPECT_TRUE(log.Contains("[NetworkManager.WrappedSocket] OnSocketReceived(): Socket is disconnected (bytesRead=0)"));
    TestNet::SelectRobotReq req;
    auto send = c.socket->Send(req);
    // Checked without Pump: the task has to be finished when Send returns, with no scheduler tick
    // in between.
    EXPECT_TRUE(send.IsReady()) << "a send while not connected ends at once";
    EXPECT_FALSE(send.GetResult());
}

TEST(WrappedSocket, ConnectToAClosedPortFailsAfterAboutThreeSeconds) {
    // The probe server takes a free port and gives it up at the end of its scope, which leaves a
    // port number where nothing listens.
    std::uint16_t port;
    {
        FakeGameServer probe;
        port = probe.Port();
    }
    rk::LogCapture log(rk::LogLevel::Trace);
    auto socket = Socket::Create("127.0.0.1", port);
    const auto start = std::chrono::steady_clock::now();
    auto connect = socket->Connect();
    ASSERT_TRUE(Pump(connect, 6s));
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(connect.GetResult());
    // A closed port on the loopback address normally refuses at once, so the lower bound shows
    // that a refusal does not end the connect early. The upper bound leaves 1.5 s over the 3 s
    // limit for a busy machine.
    EXPECT_GE(took, 2900ms);
    EXPECT_LT(took, 4500ms);
    EXPECT_TRUE(log.Contains("SocketError: Connection Timed-out"));
    socket->Dispose();
}

TEST(WrappedSocket, DelayedAcceptStillCarriesTheFirstFrame) {
    FakeGameServer server;
    // The client's connect and first send can finish while the connection still waits in the
    // backlog; the bytes stay in the system's buffers until the server accepts and reads.
    server.SetAcceptDelay(400ms);
    server.ReplyTo(MsgType::CtoG_SelectRobotReq, Reply(9));
    Inbox inbox;
    auto socket = Socket::Create("127.0.0.1", server.Port());
    socket->SetOnReceived([&](std::unique_ptr<IMsg> m) { inbox.Push(std::move(m)); });
    auto connect = socket->Connect();
    ASSERT_TRUE(Pump(connect));
    ASSERT_TRUE(connect.GetResult());
    // The request is a temporary that is gone after this statement, so the socket must have taken
    // what it needs from it by the time Send returns.
    auto send = socket->Send(TestNet::SelectRobotReq{});
    ASSERT_TRUE(Pump(send));
    EXPECT_TRUE(send.GetResult());
    ASSERT_TRUE(inbox.WaitFor(1));
    // Exactly one connection: the late accept did not make the client connect a second time.
    EXPECT_EQ(server.Connections(), 1);
    // The callback refers to the local inbox, so the socket is disposed before the test returns.
    socket->Dispose();
}

TEST(WrappedSocket, DisposeIsIdempotentAndEndsPendingWork) {
    FakeGameServer server;
    // Far longer than the test runs, so the server does not accept during it.
    server.SetAcceptDelay(10s);
    auto socket = Socket::Create("127.0.0.1", server.Port());
    auto connect = socket->Connect();  // connects in the backlog
    ASSERT_TRUE(Pump(connect));
    socket->Dispose();
    socket->Dispose();
    EXPECT_FALSE(socket->Connected());
    auto send = socket->Send(TestNet::SelectRobotReq{});
    EXPECT_TRUE(send.IsReady());
    EXPECT_FALSE(send.GetResult());

    // Dispose during a connect ends it with false.
    std::uint16_t port;
    {
        FakeGameServer probe;
        port = probe.Port();
    }
    auto pending = Socket::Create("127.0.0.1", port);
    auto slow = pending->Connect();
    pending->Dispose();
    // Left alone, a connect to a closed port lasts about 3 s, so an end within 1 s is the work of
    // Dispose.
    ASSERT_TRUE(Pump(slow, 1s));
    EXPECT_FALSE(slow.GetResult());
}

TEST(WrappedSocket, UnregisteredTypeIsNotSentAndLogged) {
    rk::LogCapture log(rk::LogLevel::Trace);
    Connected c;
    // A bare IMsg with an id that no class is filed under. Send has to refuse it before any bytes
    // go out, and the task is finished without a tick.
    IMsg unknown(static_cast<MsgType>(424242));
    auto send = c.socket->Send(unknown);
    EXPECT_TRUE(send.IsReady());
    EXPECT_FALSE(send.GetResult());
    EXPECT_TRUE(log.Contains("[NetworkManager.WrappedSocket] Non-serializable message type (msgType=424242)"));
}

// The fill byte is the id cut to 8 bits, so two blobs differ in content as long as their ids
// differ within 0 to 255.
TestNet::SelectRobotRes Blob(int id, std::size_t size) {
    auto r = Reply(id);
    r.blob = std::vector<std::uint8_t>(size, static_cast<std::uint8_t>(id));
    return r;
}

// Two Sends in flight at once: the second frame waits for the first, so a reader slow enough to
// make both writes partial still receives two whole frames, in call order.
TEST(WrappedSocket, OverlappingSendsReachASlowReaderAsWholeFramesInOrder) {
    Connected c;
    // At 16 KiB a read, the 9 MiB of both blobs take 576 reads with a pause of 1 ms each, hence
    // the 30 s limits below.
    c.server.SetReadPace(FakeGameServer::ReadPace{16 * 1024, 1ms});
    const auto big = Blob(1, 8u << 20);
    const auto small = Blob(2, 1u << 20);
    auto first = c.socket->Send(big);
    // Called before the first task is pumped, so both sends are under way together. The small
    // frame would overtake the big one, or land inside it, if writes were not queued.
    auto second = c.socket->Send(small);
    ASSERT_TRUE(Pump(first, 30s));
    ASSERT_TRUE(Pump(second, 30s));
    EXPECT_TRUE(first.GetResult());
    EXPECT_TRUE(second.GetResult());
    ASSERT_TRUE(c.server.WaitForFrames(2, 30s));
    const auto frames = c.server.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].bytes == FakeGameServer::FrameOf(big)) << "the 8 MiB frame arrived whole";
    EXPECT_TRUE(frames[1].bytes == FakeGameServer::FrameOf(small)) << "the 1 MiB frame arrived whole";
    EXPECT_TRUE(c.server.CurrentConnectionOpen());
}

// A lookup stub that blocks until the test opens its gate (or 20 s pass); it shares only the gate.
struct LookupGate {
    // Guards the three flags below, which the lookup's thread and the test's thread share.
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
    bool returned = false;

    // The stub holds the gate by shared_ptr, so a lookup that outlasts both the socket and the
    // test body still has a valid gate to lock.
    static Socket::ResolveFn Stub(std::shared_ptr<LookupGate> gate) {
        return [gate](const std::string&, std::uint16_t, std::string& error) {
            std::unique_lock lock(gate->mutex);
            gate->entered = true;
            gate->changed.notify_all();
            // The wait releases the mutex, so WaitEntered and Returned can run meanwhile. The
            // predicate also covers an Open that came before the wait, and the 20 s limit lets the
            // thread end when a failed test never opens the gate.
            gate->changed.wait_for(lock, 20s, [&] { return gate->open; });
            gate->returned = true;
            error = "stub lookup answered late";
            return std::vector<Socket::Endpoint>{};
        };
    }
    bool WaitEntered() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 5s, [&] { return entered; });
    }
    bool Returned() {
        std::lock_guard lock(mutex);
        return returned;
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// A lookup that hangs holds up neither Dispose nor the time limit; each row ends the connect one
// way while the stub still blocks.
TEST(WrappedSocket, AHangingHostNameLookupHoldsUpNeitherDisposeNorTheTimeLimit) {
    struct Row {
        const char* name;
        bool disposeDuringLookup;  // else the time limit ends the connect
    } rows[] = {{"Dispose during the lookup", true}, {"time limit during the lookup", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rk::LogCapture log(rk::LogLevel::Trace);
        // A new gate per row, so a stub still finishing from the first row cannot set the flags of
        // the second.
        auto gate = std::make_shared<LookupGate>();
        Socket::Options options;
        // With 10 s, the time limit cannot be what ends the connect in the Dispose row, which
        // allows only 1 s for it; with 200 ms, the other row reaches the limit soon.
        options.connectTimeout = row.disposeDuringLookup ? 10s : 200ms;
        options.resolve = LookupGate::Stub(gate);
        auto socket = Socket::Create("game.invalid", 4000, options);
        auto connect = socket->Connect();
        // Without this wait, Dispose could run before the lookup had begun, and the row would not
        // test a hanging one.
        ASSERT_TRUE(gate->WaitEntered());
        if (row.disposeDuringLookup) {
            socket->Dispose();
            EXPECT_FALSE(gate->Returned()) << "Dispose returned while the lookup still blocks";
            ASSERT_TRUE(Pump(connect, 1s));
        } else {
            ASSERT_TRUE(Pump(connect, 5s));
            EXPECT_TRUE(log.Contains("SocketError: Connection Timed-out"));
            socket->Dispose();
            // Still blocked here, so neither the time limit nor the Dispose after it waited for
            // the lookup's thread.
            EXPECT_FALSE(gate->Returned());
        }
        EXPECT_FALSE(connect.GetResult());
        gate->Open();  // the lookup ends by itself; its answer finds nobody waiting
    }
}

// Each row: what the lookup answers for a host name, and how the connect ends.
TEST(WrappedSocket, AHostNameConnectsThroughTheLookupAndALookupErrorEndsTheConnectAtOnce) {
    FakeGameServer server;
    const std::uint16_t port = server.Port();
    struct Row {
        const char* name;
        // A stub reports failure by filling its error text and returning no endpoints; the connect
        // puts that text in its log line.
        Socket::ResolveFn resolve;
        bool connected;
        const char* logged;
    } rows[] = {
        {"answers after 50 ms",
         [port](const std::string& host, std::uint16_t p, std::string&) {
             std::this_thread::sleep_for(50ms);
             EXPECT_EQ(host, "game.invalid");
             EXPECT_EQ(p, port);
             return std::vector<Socket::Endpoint>{{"127.0.0.1", port}};
         },
         true, "Socket Connection Completed."},
        {"no such host",
         [](const std::string&, std::uint16_t, std::string& error) {
             error = "Host not found";
             return std::vector<Socket::Endpoint>{};
         },
         false, "[NetworkManager.WrappedSocket] Connect error (message=Host not found)"},
        {"answers only a name, not an address",
         [port](const std::string&, std::uint16_t, std::string&) {
             // A name in place of an address is not looked up again; with no other endpoint to
             // try, the connect fails.
             return std::vector<Socket::Endpoint>{{"game.invalid", port}};
         },
         false, "[NetworkManager.WrappedSocket] Connect error (message=no usable address for game.invalid)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        rk::LogCapture log(rk::LogLevel::Trace);
        Socket::Options options;
        options.resolve = row.resolve;
        auto socket = Socket::Create("game.invalid", port, options);
        const auto start = std::chrono::steady_clock::now();
        auto connect = socket->Connect();
        ASSERT_TRUE(Pump(connect, 5s));
        EXPECT_EQ(connect.GetResult(), row.connected);
        if (!row.connected) {
            // The options leave the connect limit at its default of about 3 s, so an end in under
            // 2 s comes from the lookup's answer.
            EXPECT_LT(std::chrono::steady_clock::now() - start, 2s) << "not at the time limit";
        }
        EXPECT_TRUE(log.Contains(row.logged));
        socket->Dispose();
    }
}

}  // namespace
