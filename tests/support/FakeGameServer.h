#pragma once
// A fake game server for tests: it listens on 127.0.0.1 on an ephemeral port and speaks the real
// frames of the game-server protocol ([u32 LE length][u32 LE id][MessagePack body]).
//
//   rk::testing::FakeGameServer server;
//   server.ReplyTo(MsgType::CtoG_LoginReq, [](const auto&) { return FakeGameServer::Whole(LoginRes{}); });
//   client.Connect("127.0.0.1", server.Port());
//   server.WaitForFrames(1);
//   EXPECT_EQ(server.Frames()[0].msgType, MsgType::CtoG_LoginReq);
//
// What it can do to the client: answer requests by id with a script of writes (each with a delay
// before it, so a frame can be split over several writes or several frames coalesced into one),
// push scripts at any time, write garbage, delay accepting, read slowly, and drop the connection
// once it has received a given number of bytes. It records every frame it receives and every chunk it
// writes. One io thread does all of the socket work; every public call is thread-safe.
#include <asio.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "protocol/core/Registry.h"

namespace rk::testing {

using Bytes = std::vector<std::uint8_t>;

// One frame the server received, exactly as it came off the wire.
struct RecordedFrame {
    int connection = 0;      // 1 for the first accepted connection, 2 for the next, ...
    std::int32_t length = 0;  // the length field
    MsgType msgType{};        // the id field
    Bytes bytes;              // the whole frame, length field included

    // The message, decoded through the process registry (null when the body does not decode).
    std::unique_ptr<IMsg> Decode() const;
};

// One write of a script: wait `delay`, then write `bytes` in one write.
struct Chunk {
    Bytes bytes;
    std::chrono::milliseconds delay{0};
};
using Script = std::vector<Chunk>;

class FakeGameServer {
public:
    using ReplyFn = std::function<Script(const RecordedFrame& request)>;

    FakeGameServer();
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    std::uint16_t Port() const { return port_; }

    // --- building scripts -----------------------------------------------------------------
    // The frame of a message (TrySerialize); throws std::logic_error when it cannot be built.
    static Bytes FrameOf(const IMsg& message);
    // A frame with the given fields as they stand (lengths that do not match the body, unknown ids).
    static Bytes RawFrame(std::int32_t length, std::int32_t msgType, std::span<const std::uint8_t> body = {});
    // One write holding all of `frames` back to back.
    static Script Whole(const IMsg& message);
    static Script Coalesced(std::initializer_list<Bytes> frames);
    // `bytes` in `parts` writes of about equal size, `gap` apart.
    static Script Split(const Bytes& bytes, int parts, std::chrono::milliseconds gap = std::chrono::milliseconds(80));

    // --- behaviour ------------------------------------------------------------------------
    // Answers every received frame of `requestId` with the script the function returns (run on
    // the io thread; it may capture test state behind its own lock). Replaces an earlier reply.
    void ReplyTo(MsgType requestId, ReplyFn reply);
    void ReplyTo(MsgType requestId, const IMsg& reply);
    // Frames of that id get no answer again.
    void ClearReply(MsgType requestId);
    // Writes a script to the current connection (ignored when there is none).
    void Push(Script script);
    void Push(const IMsg& message) { Push(Whole(message)); }
    // Waits this long after a connection is ready before accepting it (the client's connect
    // succeeds in the kernel's backlog; nothing is read until the accept).
    void SetAcceptDelay(std::chrono::milliseconds delay);
    // Reads at most `bytesPerRead` bytes at a time and pauses `pause` between reads, so the
    // client's writes back up in the kernel and complete in many partial writes. Applies to the
    // current and the next connections; std::nullopt reads at full speed again.
    struct ReadPace {
        std::size_t bytesPerRead = 4096;
        std::chrono::milliseconds pause{1};
    };
    void SetReadPace(std::optional<ReadPace> pace);
    // Closes the current connection once it has received `bytes` more bytes (the frames wholly
    // inside them are recorded; the rest is discarded). Applies to the next connections too
    // until cleared with std::nullopt.
    void DropAfterReceived(std::optional<std::size_t> bytes);
    // Closes the current connection now.
    void CloseConnection();

    // --- what happened --------------------------------------------------------------------
    std::vector<RecordedFrame> Frames() const;
    std::vector<Chunk> Written() const;        // every chunk written, in order (delays as scripted)
    std::size_t ReceivedBytes() const;         // over all connections, dropped bytes excluded
    int Connections() const;                   // accepted so far
    bool CurrentConnectionOpen() const;
    // Block (real time) until the condition holds; false on time-out.
    bool WaitForFrames(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool WaitForConnections(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool WaitForClose(std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) const;

private:
    struct Connection;
    void Accept();
    void StartRead(const std::shared_ptr<Connection>& c);
    void OnBytes(const std::shared_ptr<Connection>& c, std::span<const std::uint8_t> bytes);
    void Enqueue(const std::shared_ptr<Connection>& c, Script script);
    void WriteNext(const std::shared_ptr<Connection>& c);
    void Close(const std::shared_ptr<Connection>& c);
    void Notify();

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    asio::ip::tcp::acceptor acceptor_;
    std::uint16_t port_ = 0;
    std::thread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::int32_t, ReplyFn> replies_;
    std::vector<RecordedFrame> frames_;
    std::vector<Chunk> written_;
    std::size_t receivedBytes_ = 0;
    int connections_ = 0;
    std::chrono::milliseconds acceptDelay_{0};
    std::optional<std::size_t> dropAfter_;
    std::optional<ReadPace> readPace_;
    std::shared_ptr<Connection> current_;  // io thread only
    bool currentOpen_ = false;
};

}  // namespace rk::testing
