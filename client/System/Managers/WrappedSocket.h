#pragma once
// The one TCP connection to the game server (NetworkManager::WrappedSocket): connect with a
// time limit, receive into a bounded buffer, cut whole frames every 50 ms on a service thread,
// decode them and hand each message to the owner; encode single messages and write their frames
// one at a time, in the order of the Send calls.
//
//   auto socket = NetworkManager::WrappedSocket::Create("127.0.0.1", port);
//   socket->SetOnReceived([&](std::unique_ptr<IMsg> m) { queue.Push(std::move(m)); });
//   bool ok = co_await socket->Connect();
//   bool written = co_await socket->Send(request);
//   socket->Dispose();                       // always, on the main thread, before dropping it
//
// Threads: one io thread per wrapper runs every socket operation (connect, reads, writes, the
// connect time limit); a host-name lookup runs on a thread of its own that nothing waits for; the
// service thread cuts and decodes frames; the main thread calls Connect, Send and Dispose, and
// their awaitables continue on it at a later main-loop pass. Pending socket handlers hold the
// wrapper alive; Dispose drains them, so the last owner may drop it at once afterwards.
//
// A wrapper lives for one connection attempt and is never connected again after Dispose.
//
// The socket, its io context and timer live in WrappedSocket.cpp (NetworkManagerWrappedSocket::Net),
// so that the units that only include NetworkManager.h never compile asio.
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/tasks/Task.h"
#include "protocol/core/Registry.h"

class NetworkManagerWrappedSocket : public std::enable_shared_from_this<NetworkManagerWrappedSocket> {
    struct Key {};

public:
    // Seconds a connect may take (NetworkManager::ConnectionTimeout).
    static constexpr int ConnectionTimeout = 3;
    static constexpr std::size_t ReadSize = 4096;

    // One address of a lookup's answer: a numeric IPv4 or IPv6 address ("127.0.0.1", "::1") and
    // its port. An address that is not numeric is logged and skipped.
    struct Endpoint {
        std::string address;
        std::uint16_t port = 0;
        bool operator==(const Endpoint&) const = default;
    };

    // Looks a host name up, blocking: the addresses of `host`:`port`, or none with `error` set.
    // It runs on a lookup thread of its own, never on the io thread; a lookup still running when
    // the connect is given up (time limit, Dispose) is left to end by itself and its answer is
    // dropped. It must not capture anything that may die before it returns.
    using ResolveFn = std::function<std::vector<Endpoint>(const std::string& host, std::uint16_t port, std::string& error)>;

    struct Options {
        std::uint32_t maxFrameLength = 0;  // 0: the bound of the codec options (16 MiB)
        std::chrono::milliseconds connectTimeout{ConnectionTimeout * 1000};
        std::chrono::milliseconds servicePeriod{50};
        ResolveFn resolve;  // empty: the system's resolver (getaddrinfo); a numeric address needs none
    };
    // The system's resolver (getaddrinfo), the default of Options::resolve.
    static std::vector<Endpoint> SystemResolve(const std::string& host, std::uint16_t port, std::string& error);

    // Raised on the service thread, once per decoded message, in arrival order. It must only
    // hand the message over to a thread-safe queue.
    using ReceivedFn = std::function<void(std::unique_ptr<IMsg>)>;

    static std::shared_ptr<NetworkManagerWrappedSocket> Create(std::string host, std::int32_t port);
    static std::shared_ptr<NetworkManagerWrappedSocket> Create(std::string host, std::int32_t port, Options options);
    NetworkManagerWrappedSocket(Key, std::string host, std::int32_t port, Options options);
    ~NetworkManagerWrappedSocket();
    NetworkManagerWrappedSocket(const NetworkManagerWrappedSocket&) = delete;
    NetworkManagerWrappedSocket& operator=(const NetworkManagerWrappedSocket&) = delete;

    const std::string& Host() const { return host_; }
    std::int32_t Port() const { return port_; }

    // The subscriber of OnReceived; set before Connect. Dispose clears it once the service
    // thread has stopped.
    void SetOnReceived(ReceivedFn onReceived);

    // Whether the connection is up: true from a successful connect until end of stream, a
    // read or write error, a refused frame, Close or Dispose. Any thread.
    bool Connected() const { return connected_.load(std::memory_order_acquire); }
    bool Disposed() const { return disposed_.load(std::memory_order_acquire); }

    // Connects within the time limit; true when connected. A refused or failed connect is only
    // reported when the time limit is over. Fails with "SocketError: Already connected" when
    // connected already. Main thread.
    tasks::Task<bool> Connect();

    // Writes one whole frame; true when the write completed. False at once (nothing written)
    // when not connected or when the message cannot be encoded. Frames queue on the io thread and
    // are written one at a time in call order, so frames of overlapping Sends never interleave on
    // the wire. A failed write closes the connection and fails the frames queued behind it.
    // Main thread.
    tasks::Task<bool> Send(const IMsg& message);

    // Stops the service thread and closes the socket; the wrapper stays usable for reading its
    // state. Main thread (or any thread but the wrapper's own).
    void Close();
    // Idempotent: stops the service thread, then clears OnReceived, closes the socket, drains the
    // socket handlers and releases the receive buffer. It never waits for a host-name lookup. A
    // Connect still waiting completes with false at the next main-loop pass (Scheduler::Post),
    // never inside Dispose, so its caller does not run in the middle of the owner's Disconnect.
    void Dispose();

    // The frame of a message; false with no bytes when its id is not registered (or the frame
    // would exceed the bound).
    static bool TrySerialize(const IMsg& message, std::vector<std::uint8_t>& bytes);
    // The message of the frame body at `offset` (id then body, `size` bytes in all).
    static bool TryDeserialize(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size,
                               std::unique_ptr<IMsg>& message);

    // The receive path without a socket, for the fuzzer and tests: appends bytes as one read
    // would (false when the buffer is full, nothing taken) and runs one service pass.
    bool FeedForTest(std::span<const std::uint8_t> bytes);
    void ServicePassForTest() { ServicePass(); }

    // Largest number of bytes the receive buffer has held (tests check the bound).
    std::size_t ReceiveBufferHighWater() const;
    std::uint32_t MaxFrameLength() const { return maxFrameLength_; }
    // Why the connection was closed by this side, empty when it was not.
    std::string CloseReason() const;

private:
    // The socket, its io context, the work guard and the connect timer (WrappedSocket.cpp).
    struct Net;

    // One queued frame and the completion of its Send.
    struct PendingWrite {
        std::shared_ptr<const std::vector<std::uint8_t>> frame;
        std::shared_ptr<tasks::CompletionSource<bool>> done;
    };
    // What a lookup thread shares with its wrapper: the wrapper's socket state (its io context)
    // while the wrapper takes answers, null once Dispose has begun.
    struct LookupLink {
        std::mutex mutex;
        Net* net = nullptr;
    };

    void StartConnect(std::shared_ptr<tasks::CompletionSource<bool>> done);
    void StartLookup(std::uint64_t attempt);
    void OnResolved(std::uint64_t attempt, const std::vector<Endpoint>& endpoints, const std::string& error);
    void FinishConnect(bool connected);
    void WriteNext();
    void FailWrites();
    void BeginReceive();
    void OnSocketReceived(const std::error_code& ec, std::size_t bytesRead);
    void ServiceLoop();
    void ServicePass();
    // Marks the connection down and closes the socket on the io thread. Any thread.
    void CloseConnection(std::string reason);
    void StopService();
    void DrainIo();

    const std::string host_;
    const std::int32_t port_;
    const Options options_;
    const std::uint32_t maxFrameLength_;

    const std::unique_ptr<Net> net_;
    std::thread ioThread_;
    const std::shared_ptr<LookupLink> lookupLink_ = std::make_shared<LookupLink>();

    std::atomic<bool> connected_{false};
    std::atomic<bool> disposed_{false};
    std::atomic<bool> connecting_{false};
    std::shared_ptr<tasks::CompletionSource<bool>> connectDone_;  // io thread (and Dispose after the drain)
    std::uint64_t connectAttempt_ = 0;  // io thread: a lookup's answer counts for its own attempt only

    std::deque<PendingWrite> writes_;  // io thread: the frame being written first
    bool writing_ = false;             // io thread

    std::array<std::uint8_t, ReadSize> readBuffer_{};  // io thread only

    // The receive path: the buffered bytes, the subscriber, and whether reading waits for room.
    mutable std::mutex receiveMutex_;
    std::vector<std::uint8_t> receiveStream_;
    std::size_t highWater_ = 0;
    bool readPaused_ = false;
    ReceivedFn onReceived_;
    std::string closeReason_;

    std::mutex serviceMutex_;
    std::condition_variable serviceWake_;
    bool serviceStop_ = false;
    std::thread serviceThread_;
};
