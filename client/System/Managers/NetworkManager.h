#pragma once
// The client's single entry point to the game server: the current socket wrapper, the queue of
// messages to write, the queue of received messages, the handler tables by message type, and
// the connection life-cycle counter. Once per frame (OnUpdate) a service pass dispatches every
// received message to its handlers, then writes every queued message, one at a time.
//
//   auto* net = NetworkManager::Instance();
//   co_await net->Connect("127.0.0.1", port);
//   net->Subscribe<C2G::LoginRes>(this, &LobbyPanel::OnLogin);      // owner and member function
//   net->SendForget(C2G::LogoutReq{});                               // reply handled by subscribers
//   C2G::LoginRes res = co_await net->SendAndReceive<C2G::LoginRes>(req);   // or 1100 / 1102
//   NetworkManagerExtensions::SendWithBlocking<C2G::LoginRes>(*net, req, [](const C2G::LoginRes& r) { ... });
//
// Replies pair with requests by reply type only: every one-shot subscriber of a type receives the
// first message of that type dispatched after it subscribed. Handlers run on the main thread;
// a handler whose owner is gone is dropped; a handler that throws is logged and the pass goes on.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "client/RakmoorsCore/SuperObject.h"
#include "client/RakmoorsCore/TransparentLoading.h"
#include "client/System/Managers/WrappedSocket.h"
#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Task.h"
#include "protocol/core/Registry.h"

class NetworkManager final : public SuperObject::Behaviour<NetworkManager> {
public:
    using WrappedSocket = NetworkManagerWrappedSocket;
    // Seconds a connect may take.
    static constexpr int ConnectionTimeout = WrappedSocket::ConnectionTimeout;
    // Seconds a request waits for its reply after it left the queue.
    static constexpr double ReplyTimeout = 10.0;

    // One queued outgoing message.
    class MessageHandler {
    public:
        MessageHandler(std::shared_ptr<const IMsg> message, std::int32_t connectionLifeCycle)
            : message_(std::move(message)), connectionLifeCycle_(connectionLifeCycle) {}
        const IMsg& Message() const { return *message_; }
        std::int32_t ConnectionLifeCycle() const { return connectionLifeCycle_; }
        // The service pass took it off the queue and wrote or dropped it, or Disconnect released it.
        bool Sent() const { return sent_.load(std::memory_order_acquire); }
        void Done() { sent_.store(true, std::memory_order_release); }
        // Starts the reply clock (the engine's unscaled clock). Main thread.
        void MarkAsStarted();
        // Seconds since MarkAsStarted; throws std::logic_error("Not started") before it.
        float GetElapsedTimeFromStart() const;

    private:
        std::shared_ptr<const IMsg> message_;
        std::int32_t connectionLifeCycle_;
        std::atomic<bool> sent_{false};
        std::optional<double> startTime_;
    };

    // The handlers of one message class.
    class IDispatcher {
    public:
        virtual ~IDispatcher() = default;
        // Calls the handlers of a copy of the list with the message; how many were called.
        virtual int Dispatch(const IMsg& message) = 0;
    };
    template <typename T>
    class Dispatcher;

    // --- connection --------------------------------------------------------------------
    // A wrapper exists and reports connected. Any thread.
    bool Connected() const;
    // Replaces the connection; true when connected (false no earlier than ConnectionTimeout
    // seconds after a refused connect).
    tasks::Task<bool> Connect(std::string host, std::int32_t port);
    // Ends the current connection: disposes the wrapper, releases every queued message as sent
    // without writing it, and advances the life-cycle counter. Received messages stay queued.
    void Disconnect();
    std::int32_t ConnectionLifeCycle() const { return connectionLifeCycle_.load(std::memory_order_acquire); }
    // The current wrapper (tests, the session's liveness check).
    std::shared_ptr<WrappedSocket> CurrentSocket() const;
    // Options of the wrappers the next Connect makes (tests shorten the bounds).
    void SetSocketOptions(WrappedSocket::Options options) { socketOptions_ = options; }

    // --- handlers ----------------------------------------------------------------------
    template <typename T>
    static MsgType GetMessageTypeFrom() {
        return T().msgType;
    }
    // A persistent handler: `owner->*handler(message)` for every message of T, while the owner
    // lives. The owner is a scene component (held by a weak engine handle) or an object held by
    // std::shared_ptr (held weakly). The same owner and function are added once.
    template <typename T, typename Owner>
    void Subscribe(Owner* owner, void (Owner::*handler)(const T&));
    template <typename T, typename Owner>
    void Subscribe(const std::shared_ptr<Owner>& owner, void (Owner::*handler)(const T&));
    template <typename T, typename Owner>
    bool Unsubscribe(Owner* owner, void (Owner::*handler)(const T&));
    template <typename T, typename Owner>
    bool Unsubscribe(const std::shared_ptr<Owner>& owner, void (Owner::*handler)(const T&));
    // One-shot handlers: called with the first message of T dispatched after they subscribed,
    // then removed together with every other one-shot handler of T.
    template <typename T, typename Owner>
    void SubscribeOnce(Owner* owner, void (Owner::*handler)(const T&));
    template <typename T, typename Owner>
    void SubscribeOnce(const std::shared_ptr<Owner>& owner, void (Owner::*handler)(const T&));
    template <typename T, typename Owner>
    bool UnsubscribeOnce(Owner* owner, void (Owner::*handler)(const T&));
    template <typename T, typename Owner>
    bool UnsubscribeOnce(const std::shared_ptr<Owner>& owner, void (Owner::*handler)(const T&));
    // Hands a message to the persistent handlers of T's type as if it had been received.
    template <typename T>
    void ManualDispatch(const IMsg& message);

    // --- sending -----------------------------------------------------------------------
    // Queues a copy of the message with the current life-cycle value. Any thread.
    template <typename M>
        requires std::is_base_of_v<IMsg, M>
    std::shared_ptr<MessageHandler> EnqueueSendReservedMessage(const M& message) {
        return EnqueueShared(std::make_shared<const M>(message));
    }
    std::shared_ptr<MessageHandler> EnqueueShared(std::shared_ptr<const IMsg> message);
    template <typename M>
    void SendForget(const M& message) {
        EnqueueSendReservedMessage(message);
    }
    // Completes on the first frame at which the message counts as sent.
    template <typename M>
    tasks::Task<void> Send(M message);
    // Writes at once through the current wrapper, ahead of the queue (behind a frame the wrapper
    // is writing at that moment: its frames never interleave); true when written. Fails
    // (std::logic_error) when there is no wrapper.
    template <typename M>
    tasks::Task<bool> SendUnmanaged(M message);

    // Sends the request and waits for the first message of T dispatched after the call; a
    // client-made T with 1102 when the connection is replaced first, 1100 when nothing came
    // ReplyTimeout seconds after the request left the queue. Never fails for a missing reply.
    template <typename T, typename M>
    tasks::Task<T> SendAndReceive(M message);
    // Starts SendAndReceive and calls `callback` (which must be given) with the reply.
    template <typename T, typename M>
    void SendAndReceiveForget(M message, std::function<void(const T&)> callback);

    // A client-made reply: a new T with only the error code set and every record member absent.
    template <typename T>
    static T MakeClientReply(MsgErrorCode code);

    // How many queued messages wait to be written, and received ones to be dispatched (tests).
    std::size_t QueuedCount() const;
    std::size_t ReceivedCount() const;
    bool IsServiceRunning() const { return isServiceRunning_; }

    // The service pass (OnUpdate runs it once per frame). Public for tests that drive it by hand.
    void Service();
    // While held, the service pass writes none of the queued messages (they wait, still queued):
    // a reconnection holds the queue from its connect until its first frame is written ahead of
    // them. Main thread.
    void HoldSendQueue(bool hold) { sendQueueHeld_ = hold; }
    bool SendQueueHeld() const { return sendQueueHeld_; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    struct ReceivedQueue {
        std::mutex mutex;
        std::deque<std::unique_ptr<IMsg>> messages;
    };
    template <typename T>
    Dispatcher<T>& DispatcherFor(std::unordered_map<std::int32_t, std::unique_ptr<IDispatcher>>& map);
    template <typename T>
    Dispatcher<T>* FindDispatcher(std::unordered_map<std::int32_t, std::unique_ptr<IDispatcher>>& map);
    std::unique_ptr<IMsg> PopReceived();
    std::shared_ptr<MessageHandler> PopSendReserved();
    void DispatchReceived(const IMsg& message);
    tasks::Task<void> ServicePass();
    template <typename T>
    static void ClearRecords(T& reply);

    mutable std::mutex socketMutex_;
    std::shared_ptr<WrappedSocket> socket_;
    WrappedSocket::Options socketOptions_;
    // Both tables and their dispatchers' lists are touched on the main thread only.
    std::unordered_map<std::int32_t, std::unique_ptr<IDispatcher>> dispatcherMap_;
    std::unordered_map<std::int32_t, std::unique_ptr<IDispatcher>> onceDispatcherMap_;
    bool isServiceRunning_ = false;
    bool sendQueueHeld_ = false;
    tasks::Task<void> pass_;
    mutable std::mutex sendMutex_;
    std::deque<std::shared_ptr<MessageHandler>> sendReservedMessages_;
    std::shared_ptr<ReceivedQueue> receivedMessages_ = std::make_shared<ReceivedQueue>();
    std::atomic<std::int32_t> connectionLifeCycle_{0};
};

namespace NetworkManagerExtensions {

// SendAndReceive behind the full-screen transparent loading blocker with its indicator
// (TransparentLoading::Process): input is blocked from the call until `callback` (may be empty)
// has run with the reply, real or client-made.
template <typename T, typename M>
void SendWithBlocking(NetworkManager& manager, M message, std::function<void(const T&)> callback = {});

}  // namespace NetworkManagerExtensions

#include "client/System/Managers/NetworkManager.inl"
