#include "client/System/Managers/NetworkManager.h"

#include <stdexcept>

namespace {

double UnscaledNow() {
    engine::Engine* e = engine::Engine::CurrentOrNull();
    return e ? e->GetClock().unscaledTime : 0.0;
}

}  // namespace

void network_detail::LogHandlerFailure(std::string_view className, const char* what) {
    rk::Log::Error("[NetworkManager.Service] a handler of {} failed: {}", className, what);
}

void network_detail::LogCallbackFailure(std::string_view className, const char* what) {
    rk::Log::Error("[NetworkManager.SendAndReceive] the reply callback of {} failed: {}", className, what);
}

// --- MessageHandler ------------------------------------------------------------------------

void NetworkManager::MessageHandler::MarkAsStarted() { startTime_ = UnscaledNow(); }

float NetworkManager::MessageHandler::GetElapsedTimeFromStart() const {
    if (!startTime_) throw std::logic_error("Not started");
    return static_cast<float>(UnscaledNow() - *startTime_);
}

// --- connection ----------------------------------------------------------------------------

bool NetworkManager::Connected() const {
    auto s = CurrentSocket();
    return s && s->Connected();
}

std::shared_ptr<NetworkManager::WrappedSocket> NetworkManager::CurrentSocket() const {
    std::lock_guard lock(socketMutex_);
    return socket_;
}

tasks::Task<bool> NetworkManager::Connect(std::string host, std::int32_t port) {
    if (auto old = CurrentSocket()) {
        if (old->Connected()) {
            Disconnect();
        } else {
            // Never connected or already lost: replaced without releasing the queue.
            old->Dispose();
            std::lock_guard lock(socketMutex_);
            if (socket_ == old) socket_.reset();
        }
    }
    auto socket = WrappedSocket::Create(std::move(host), port, socketOptions_);
    // The subscriber holds the queue, not the manager: it runs on the service thread.
    socket->SetOnReceived([queue = receivedMessages_](std::unique_ptr<IMsg> message) {
        std::lock_guard lock(queue->mutex);
        queue->messages.push_back(std::move(message));
    });
    {
        std::lock_guard lock(socketMutex_);
        socket_ = socket;
    }
    co_return co_await socket->Connect();
}

void NetworkManager::Disconnect() {
    std::shared_ptr<WrappedSocket> socket;
    {
        std::lock_guard lock(socketMutex_);
        socket = std::move(socket_);
        socket_.reset();
    }
    if (socket) socket->Dispose();
    std::deque<std::shared_ptr<MessageHandler>> released;
    {
        // Under the queue's lock, so a message queued meanwhile either is released here or
        // carries the new counter value.
        std::lock_guard lock(sendMutex_);
        released.swap(sendReservedMessages_);
        connectionLifeCycle_.fetch_add(1, std::memory_order_acq_rel);
    }
    for (auto& handler : released) handler->Done();
}

// --- queues --------------------------------------------------------------------------------

std::shared_ptr<NetworkManager::MessageHandler> NetworkManager::EnqueueShared(std::shared_ptr<const IMsg> message) {
    if (!message) throw std::invalid_argument("message");
    std::lock_guard lock(sendMutex_);
    auto handler = std::make_shared<MessageHandler>(std::move(message), ConnectionLifeCycle());
    sendReservedMessages_.push_back(handler);
    return handler;
}

std::shared_ptr<NetworkManager::MessageHandler> NetworkManager::PopSendReserved() {
    std::lock_guard lock(sendMutex_);
    if (sendReservedMessages_.empty()) return nullptr;
    auto handler = std::move(sendReservedMessages_.front());
    sendReservedMessages_.pop_front();
    return handler;
}

std::unique_ptr<IMsg> NetworkManager::PopReceived() {
    std::lock_guard lock(receivedMessages_->mutex);
    if (receivedMessages_->messages.empty()) return nullptr;
    auto message = std::move(receivedMessages_->messages.front());
    receivedMessages_->messages.pop_front();
    return message;
}

std::size_t NetworkManager::QueuedCount() const {
    std::lock_guard lock(sendMutex_);
    return sendReservedMessages_.size();
}

std::size_t NetworkManager::ReceivedCount() const {
    std::lock_guard lock(receivedMessages_->mutex);
    return receivedMessages_->messages.size();
}

// --- the service pass ----------------------------------------------------------------------

void NetworkManager::OnUpdate() { Service(); }

void NetworkManager::Service() {
    if (isServiceRunning_) return;  // the previous pass still waits on a write
    // Nothing received and nothing that can be written now: no pass (each pass is a new task).
    if (ReceivedCount() == 0 && (sendQueueHeld_ || QueuedCount() == 0 || !CurrentSocket())) return;
    pass_ = ServicePass();
}

void NetworkManager::DispatchReceived(const IMsg& message) {
    if (rk::Log::Enabled(rk::LogLevel::Trace))
        rk::Log::Trace("[NetworkManager.Service] received {}", rk::proto::DescribeMessage(message));
    const auto id = static_cast<std::int32_t>(message.msgType);
    if (auto it = dispatcherMap_.find(id); it != dispatcherMap_.end()) {
        IDispatcher* persistent = it->second.get();  // dispatchers stay for the life of the manager
        persistent->Dispatch(message);
    }
    // The one-shot dispatcher is taken whole before its handlers run.
    if (auto it = onceDispatcherMap_.find(id); it != onceDispatcherMap_.end()) {
        std::unique_ptr<IDispatcher> once = std::move(it->second);
        onceDispatcherMap_.erase(it);
        if (once) once->Dispatch(message);
    }
}

tasks::Task<void> NetworkManager::ServicePass() {
    isServiceRunning_ = true;
    // Cleared however the pass ends: completed, failed, or its frame destroyed with the manager.
    struct Running {
        bool& flag;
        ~Running() { flag = false; }
    } running{isServiceRunning_};
    try {
        // Only what was queued when the pass began: the I/O thread keeps filling the queue, and
        // a server that floods it must not keep the frame from ending.
        for (std::size_t n = ReceivedCount(); n > 0; --n) {
            auto message = PopReceived();
            if (!message) break;
            DispatchReceived(*message);
        }
        for (;;) {
            if (sendQueueHeld_) break;  // checked before each write: a hold may begin meanwhile
            auto socket = CurrentSocket();
            if (!socket) break;  // queued messages wait for a wrapper
            auto handler = PopSendReserved();
            if (!handler) break;
            if (rk::Log::Enabled(rk::LogLevel::Trace))
                rk::Log::Trace("[NetworkManager.Service] send {}", rk::proto::DescribeMessage(handler->Message()));
            // A wrapper that is not (yet) connected drops the message; it still counts as sent.
            co_await socket->Send(handler->Message());
            handler->Done();
        }
    } catch (const std::exception& e) {
        rk::Log::Error("[NetworkManager.Service] the service pass failed: {}", e.what());
    }
}

void NetworkManager::OnDestroy() {
    Behaviour::OnDestroy();
    Disconnect();
    pass_ = {};
}

