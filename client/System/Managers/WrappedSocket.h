#pragma once
// The one TCP connection to the game server (NetworkManager::WrappedSocket): connect with a
// time limit, receive into a bounded buffer, cut whole frames every 50 ms on a service thread,
// decode them and hand each message to the owner; encode and write single messages.
//
//   auto socket = NetworkManager::WrappedSocket::Create("127.0.0.1", port);
//   socket->SetOnReceived([&](std::unique_ptr<IMsg> m) { queue.Push(std::move(m)); });
//   bool ok = co_await socket->Connect();
//   bool written = co_await socket->Send(request);
//   socket->Dispose();                       // always, on the main thread, before dropping it
//
// Threads: one io thread per wrapper runs every socket operation (connect, reads, writes, the
// connect time limit); the service thread cuts and decodes frames; the main thread calls
// Connect, Send and Dispose, and their awaitables continue on it. Pending socket handlers hold
// the wrapper alive; Dispose drains them, so the last owner may drop it at once afterwards.
//
// A wrapper lives for one connection attempt and is never connected again after Dispose.
#include <asio.hpp>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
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

    struct Options {
        std::uint32_t maxFrameLength = 0;  // 0: the bound of the codec options (16 MiB)
        std::chrono::milliseconds connectTimeout{ConnectionTimeout * 1000};
        std::chrono::milliseconds servicePeriod{50};
    };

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
    // when not connected or when the message cannot be encoded. A failed write closes the
    // connection. Main thread.
    tasks::Task<bool> Send(const IMsg& message);

    // Stops the service thread and closes the socket; the wrapper stays usable for reading its
    // state. Main thread (or any thread but the wrapper's own).
    void Close();
    // Idempotent: stops the service thread, then clears OnReceived, closes the socket, drains the
    // socket handlers and releases the receive buffer.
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
    void StartConnect(std::shared_ptr<tasks::CompletionSource<bool>> done);
    void FinishConnect(bool connected);
    void BeginReceive();
    void OnSocketReceived(const asio::error_code& ec, std::size_t bytesRead);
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

    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_;
    asio::ip::tcp::socket socket_;
    asio::ip::tcp::resolver resolver_;
    asio::steady_timer connectTimer_;
    std::thread ioThread_;

    std::atomic<bool> connected_{false};
    std::atomic<bool> disposed_{false};
    std::atomic<bool> connecting_{false};
    std::shared_ptr<tasks::CompletionSource<bool>> connectDone_;  // io thread (and Dispose after the drain)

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
