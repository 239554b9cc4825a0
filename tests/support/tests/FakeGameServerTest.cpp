// The fake game server seen through a plain blocking socket: it records frames however they are
// cut, answers by id with its scripts, drops after the bytes it was told, and builds scripts
// that split and coalesce frames as asked.
// The classes declared in this file are filed in the registry.
#ifndef RK_PROTO_FILING
#define RK_PROTO_FILING 1
#endif
#include <gtest/gtest.h>

#include <asio.hpp>

#include <thread>

#include "protocol/core/Protocol.h"
#include "tests/support/FakeGameServer.h"

namespace fake_game_server_test {
namespace SupportTest {
#define RK_SUPPORTTEST_PINGREQ(X) X(1, n, int32)
// PingRes carries no fields of its own, so a reply holds only what IResMsg brings.
RK_MESSAGE(SupportTest, PingReq, IMsg, CtoG_HeartBeatReq, RK_SUPPORTTEST_PINGREQ);
RK_MESSAGE(SupportTest, PingRes, IResMsg, CtoG_HeartBeatRes, RK_NO_FIELDS);
}  // namespace SupportTest

namespace {

using namespace std::chrono_literals;
using rk::testing::Bytes;
using rk::testing::FakeGameServer;

// Only blocking calls are made, so the io_context is never run. It must stay declared before the
// socket, which is built from it and has to be destroyed first.
struct RawClient {
    asio::io_context io;
    asio::ip::tcp::socket socket{io};
    explicit RawClient(std::uint16_t port) { socket.connect({asio::ip::make_address("127.0.0.1"), port}); }
    void Write(const Bytes& bytes) { asio::write(socket, asio::buffer(bytes)); }
    // Blocks until exactly n bytes have arrived and throws if the connection ends sooner. There is
    // no time limit, so asking for more than the server sends on an open connection hangs the
    // test.
    Bytes Read(std::size_t n) {
        Bytes b(n);
        asio::read(socket, asio::buffer(b));
        return b;
    }
};

SupportTest::PingReq Ping(int n) {
    SupportTest::PingReq p;
    p.n = n;
    return p;
}

TEST(FakeGameServer, ScriptsSplitAndCoalesceWithoutLosingBytes) {
    const Bytes a = FakeGameServer::FrameOf(Ping(1));
    const Bytes b = FakeGameServer::FrameOf(Ping(2));
    const auto split = FakeGameServer::Split(a, 3, 10ms);
    // Must be fatal, because split[1] is indexed below.
    ASSERT_EQ(split.size(), 3u);
    Bytes joined;
    for (const auto& c : split) joined.insert(joined.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(joined, a);
    EXPECT_EQ(split[1].delay, 10ms);
    const auto both = FakeGameServer::Coalesced({a, b});
    ASSERT_EQ(both.size(), 1u);
    EXPECT_EQ(both[0].bytes.size(), a.size() + b.size());
    // The length is written as passed, not worked out: an honest one counts the 8 header bytes
    // plus the body, 9 here, yet 7 comes out. Both numbers are four bytes, lowest first.
    const Bytes raw = FakeGameServer::RawFrame(7, 5, std::vector<std::uint8_t>{0xC0});
    EXPECT_EQ(raw, (Bytes{7, 0, 0, 0, 5, 0, 0, 0, 0xC0}));
}

TEST(FakeGameServer, RecordsFramesHoweverCutAndRepliesById) {
    FakeGameServer server;
    server.ReplyTo(MsgType::CtoG_HeartBeatReq, SupportTest::PingRes{});
    RawClient client(server.Port());
    ASSERT_TRUE(server.WaitForConnections(1));
    const Bytes a = FakeGameServer::FrameOf(Ping(1));
    const Bytes b = FakeGameServer::FrameOf(Ping(2));
    // Three bytes are less than the four-byte length, so the server cannot yet know how long the
    // frame is.
    client.Write(Bytes(a.begin(), a.begin() + 3));
    // The pause makes it likely that the server reads the fragment on its own before the rest
    // arrives.
    std::this_thread::sleep_for(20ms);
    // One write now ends the first frame and holds the whole second one.
    Bytes rest(a.begin() + 3, a.end());
    rest.insert(rest.end(), b.begin(), b.end());
    client.Write(rest);
    ASSERT_TRUE(server.WaitForFrames(2));
    const auto frames = server.Frames();
    EXPECT_EQ(frames[0].bytes, a);
    EXPECT_EQ(frames[1].bytes, b);
    EXPECT_EQ(frames[1].msgType, MsgType::CtoG_HeartBeatReq);
    EXPECT_EQ(frames[0].connection, 1);
    auto decoded = frames[1].Decode();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(dynamic_cast<SupportTest::PingReq&>(*decoded).n, 2);
    // Two replies, each a whole frame of the reply class.
    const Bytes reply = FakeGameServer::FrameOf(SupportTest::PingRes{});
    EXPECT_EQ(client.Read(reply.size() * 2), FakeGameServer::Coalesced({reply, reply})[0].bytes);
    // Waits instead of checking once, since bytes reaching the client do not prove that the server
    // has recorded them yet.
    ASSERT_TRUE(server.WaitUntil([&] { return server.Written().size() == 2; }, 2s));
}

TEST(FakeGameServer, DropsAfterTheGivenBytesAndKeepsOnlyWholeFrames) {
    FakeGameServer server;
    const Bytes a = FakeGameServer::FrameOf(Ping(1));
    // The limit falls two bytes into the second frame, inside its length, so only the first can be
    // recorded.
    server.DropAfterReceived(a.size() + 2);
    RawClient client(server.Port());
    ASSERT_TRUE(server.WaitForConnections(1));
    client.Write(FakeGameServer::Coalesced({a, a})[0].bytes);
    ASSERT_TRUE(server.WaitForClose());
    EXPECT_EQ(server.Frames().size(), 1u);
    EXPECT_EQ(server.ReceivedBytes(), a.size() + 2);
    asio::error_code ec;
    std::array<std::uint8_t, 4> b{};
    // The error_code overload reports the close without throwing. Any error passes, because a
    // close may show up as end of stream or as a reset.
    client.socket.read_some(asio::buffer(b), ec);
    EXPECT_TRUE(ec) << "the connection was closed";
}

TEST(FakeGameServer, DelayedAcceptReadsNothingUntilAccepted) {
    FakeGameServer server;
    server.SetAcceptDelay(300ms);
    const auto start = std::chrono::steady_clock::now();
    // The system completes the connection from the listen queue before the server accepts it, so
    // both the connect and the write succeed during the delay.
    RawClient client(server.Port());
    client.Write(FakeGameServer::FrameOf(Ping(3)));
    EXPECT_EQ(server.Connections(), 0);
    ASSERT_TRUE(server.WaitForFrames(1));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
}

// A slow reader takes no more than its pace allows, and the frame still arrives whole.
TEST(FakeGameServer, ReadPaceBoundsWhatIsReadAndKeepsTheFrameWhole) {
    FakeGameServer server;
    const FakeGameServer::ReadPace pace{2048, 2ms};
    server.SetReadPace(pace);
    Bytes body(3u << 20);
    // Values wrap at 256, so index 37 gives 259 - 256 = 3. Neighbouring bytes differ, which
    // exposes a lost or repeated byte.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<std::uint8_t>(i * 7);
    const Bytes frame = FakeGameServer::RawFrame(static_cast<std::int32_t>(body.size() + 8), 1000012, body);
    RawClient client(server.Port());
    ASSERT_TRUE(server.WaitForConnections(1));
    const auto start = std::chrono::steady_clock::now();
    // The write blocks once the socket buffers are full, so it needs its own thread while this one
    // measures the slow reader.
    std::thread writer([&] { client.Write(frame); });
    std::this_thread::sleep_for(100ms);
    // Whole pauses elapsed, plus one for the read made before the first pause. After 100 ms that
    // is 100 / 2 + 1 = 51 reads, or at most 104448 bytes.
    const auto reads = (std::chrono::steady_clock::now() - start) / pace.pause + 1;
    EXPECT_LE(server.ReceivedBytes(), pace.bytesPerRead * static_cast<std::size_t>(reads));
    // The result is kept until the writer is joined: a fatal assertion returns at once, and
    // destroying a joinable thread ends the process. At full pace 3 MiB takes 1536 reads, about 3
    // seconds, well within the limit.
    const bool whole = server.WaitForFrames(1, 30s);
    writer.join();
    ASSERT_TRUE(whole);
    EXPECT_TRUE(server.Frames()[0].bytes == frame);
}

}  // namespace

}  // namespace fake_game_server_test
