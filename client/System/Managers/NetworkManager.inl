// Templates of NetworkManager.h (included from there only).
#pragma once

#include <stdexcept>
#include <tuple>

namespace network_detail {

// One subscribed callback of a message class.
template <typename T>
struct Handler {
    virtual ~Handler() = default;
    virtual bool Alive() const = 0;
    virtual void Call(const T& message) const = 0;
    // Same owner and same member function.
    virtual bool Same(const Handler& other) const = 0;
};

// The owner is a scene object's component: held by a weak engine handle.
template <typename T, typename Owner>
struct ComponentHandler final : Handler<T> {
    ComponentHandler(Owner* o, void (Owner::*f)(const T&)) : owner(o), id(o), fn(f) {}
    engine::Ref<Owner> owner;
    const void* id;
    void (Owner::*fn)(const T&);
    bool Alive() const override { return owner.Get() != nullptr; }
    void Call(const T& message) const override {
        if (Owner* o = owner.Get()) (o->*fn)(message);
    }
    bool Same(const Handler<T>& other) const override {
        auto* o = dynamic_cast<const ComponentHandler*>(&other);
        return o && o->id == id && o->fn == fn;
    }
};

// The owner is held by std::shared_ptr: held weakly.
template <typename T, typename Owner>
struct SharedHandler final : Handler<T> {
    SharedHandler(const std::shared_ptr<Owner>& o, void (Owner::*f)(const T&)) : owner(o), id(o.get()), fn(f) {}
    std::weak_ptr<Owner> owner;
    const void* id;
    void (Owner::*fn)(const T&);
    bool Alive() const override { return !owner.expired(); }
    void Call(const T& message) const override {
        if (auto o = owner.lock()) (o.get()->*fn)(message);
    }
    bool Same(const Handler<T>& other) const override {
        auto* o = dynamic_cast<const SharedHandler*>(&other);
        return o && o->id == id && o->fn == fn;
    }
};

template <typename T, typename Owner>
std::shared_ptr<Handler<T>> MakeHandler(Owner* owner, void (Owner::*fn)(const T&)) {
    static_assert(std::is_base_of_v<engine::Object, Owner>,
                  "an owner given by pointer must be a scene component; hold other owners in std::shared_ptr");
    if (owner == nullptr) throw std::invalid_argument("owner");
    return std::make_shared<ComponentHandler<T, Owner>>(owner, fn);
}

template <typename T, typename Owner>
std::shared_ptr<Handler<T>> MakeHandler(const std::shared_ptr<Owner>& owner, void (Owner::*fn)(const T&)) {
    if (owner == nullptr) throw std::invalid_argument("owner");
    return std::make_shared<SharedHandler<T, Owner>>(owner, fn);
}

// Where SendAndReceive keeps its reply.
template <typename T>
struct ReplySlot {
    std::optional<T> reply;
    void Store(const T& message) { reply = message; }
};

template <typename>
struct IsOptionalRecord : std::false_type {};
template <typename R>
struct IsOptionalRecord<std::optional<R>> : std::bool_constant<rk::proto::Record<R>> {};

void LogHandlerFailure(std::string_view className, const char* what);

void LogCallbackFailure(std::string_view className, const char* what);

// Awaits the reply and calls the callback with it; a callback that throws is logged here, so the
// failure never reaches the blocker or the scheduler.
template <typename T, typename M>
tasks::Task<void> ReceiveThenCall(NetworkManager& manager, M message, std::function<void(const T&)> callback) {
    const T reply = co_await manager.SendAndReceive<T>(std::move(message));
    if (!callback) co_return;
    try {
        callback(reply);
    } catch (const std::exception& e) {
        LogCallbackFailure(T::RkTypeName, e.what());
    } catch (...) {
        LogCallbackFailure(T::RkTypeName, "unknown error");
    }
}

}  // namespace network_detail

template <typename T>
class NetworkManager::Dispatcher final : public IDispatcher {
public:
    using HandlerPtr = std::shared_ptr<network_detail::Handler<T>>;

    int Count() const { return static_cast<int>(handlers_.size()); }
    void Subscribe(HandlerPtr handler) {
        DropGone();
        for (const auto& h : handlers_)
            if (h->Same(*handler)) return;
        handlers_.push_back(std::move(handler));
    }
    bool Unsubscribe(const network_detail::Handler<T>& handler) {
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if ((*it)->Same(handler)) {
                handlers_.erase(it);
                return true;
            }
        }
        return false;
    }
    int Dispatch(const IMsg& message) override {
        const T* m = dynamic_cast<const T*>(&message);
        if (m == nullptr) return 0;
        const std::vector<HandlerPtr> copy = handlers_;  // handlers may (un)subscribe meanwhile
        int called = 0;
        for (const HandlerPtr& h : copy) {
            if (!h->Alive()) continue;
            ++called;
            try {
                h->Call(*m);
            } catch (const std::exception& e) {
                network_detail::LogHandlerFailure(T::RkTypeName, e.what());
            } catch (...) {
                network_detail::LogHandlerFailure(T::RkTypeName, "unknown error");
            }
        }
        DropGone();
        return called;
    }

private:
    void DropGone() {
        std::erase_if(handlers_, [](const HandlerPtr& h) { return !h->Alive(); });
    }
    std::vector<HandlerPtr> handlers_;
};

template <typename T>
NetworkManager::Dispatcher<T>& NetworkManager::DispatcherFor(
    std::unordered_map<std::int32_t, std::unique_ptr<IDispatcher>>& map) {
    auto& slot = map[static_cast<std::int32_t>(GetMessageTypeFrom<T>())];
    if (!slot) slot = std::make_unique<Dispatcher<T>>();
    auto* d = dynamic_cast<Dispatcher<T>*>(slot.get());
    if (d == nullptr) throw std::logic_error("two message classes share the id of " + std::string(T::RkTypeName));
    return *d;
}

template <typename T>
NetworkManager::Dispatcher<T>* NetworkManager::FindDispatcher(
    std::unordered_map<std::int32_t, std::unique_ptr<IDispatcher>>& map) {
    auto it = map.find(static_cast<std::int32_t>(GetMessageTypeFrom<T>()));
    return it == map.end() ? nullptr : dynamic_cast<Dispatcher<T>*>(it->second.get());
}

template <typename T, typename Owner>
void NetworkManager::Subscribe(Owner* owner, void (Owner::*handler)(const T&)) {
    DispatcherFor<T>(dispatcherMap_).Subscribe(network_detail::MakeHandler(owner, handler));
}
template <typename T, typename Owner>
void NetworkManager::Subscribe(const std::shared_ptr<Owner>& owner, void (Owner::*handler)(const T&)) {
    DispatcherFor<T>(dispatcherMap_).Subscribe(network_detail::MakeHandler(owner, handler));
}
template <typename T, typename Owner>
bool NetworkManager::Unsubscribe(Owner* owner, void (Owner::*handler)(const T&)) {
    if (auto* d = FindDispatcher<T>(dispatcherMap_)) d->Unsubscribe(*network_detail::MakeHandler(owner, handler));
    return true;
}
template <typename T, typename Owner>
bool NetworkManager::Unsubscribe(const std::shared_ptr<Owner>& owner, void (Owner::*handler)(const T&)) {
    if (auto* d = FindDispatcher<T>(dispatcherMap_)) d->Unsubscribe(*network_detail::MakeHandler(owner, handler));
    return true;
}
template <typename T, typename Owner>
void NetworkManager::SubscribeOnce(Owner* owner, void (Owner::*handler)(const T&)) {
    DispatcherFor<T>(onceDispatcherMap_).Subscribe(network_detail::MakeHandler(owner, handler));
}
template <typename T, typename Owner>
void NetworkManager::SubscribeOnce(const std::shared_ptr<Owner>& owner, void (Owner::*handler)(const T&)) {
    DispatcherFor<T>(onceDispatcherMap_).Subscribe(network_detail::MakeHandler(owner, handler));
}
template <typename T, typename Owner>
bool NetworkManager::UnsubscribeOnce(Owner* owner, void (Owner::*handler)(const T&)) {
    if (auto* d = FindDispatcher<T>(onceDispatcherMap_)) d->Unsubscribe(*network_detail::MakeHandler(owner, handler));
    return true;
}
template <typename T, typename Owner>
bool NetworkManager::UnsubscribeOnce(const std::shared_ptr<Owner>& owner, void (Owner::*handler)(const T&)) {
    if (auto* d = FindDispatcher<T>(onceDispatcherMap_)) d->Unsubscribe(*network_detail::MakeHandler(owner, handler));
    return true;
}

template <typename T>
void NetworkManager::ManualDispatch(const IMsg& message) {
    if (auto* d = FindDispatcher<T>(dispatcherMap_)) d->Dispatch(message);
}

template <typename T>
void NetworkManager::ClearRecords(T& reply) {
    std::apply(
        [&](const auto&... field) {
            (
                [&](const auto& f) {
                    using Member = typename std::remove_cvref_t<decltype(f)>::Type;
                    if constexpr (network_detail::IsOptionalRecord<Member>::value) (reply.*(f.member)).reset();
                }(field),
                ...);
        },
        T::RkFields());
}

template <typename T>
T NetworkManager::MakeClientReply(MsgErrorCode code) {
    T reply;
    reply.errorCode = code;
    ClearRecords(reply);
    return reply;
}

template <typename M>
tasks::Task<void> NetworkManager::Send(M message) {
    engine::Ref<NetworkManager> self(this);
    auto handler = EnqueueSendReservedMessage(message);
    while (!handler->Sent() && self) co_await tasks::Yield();
}

template <typename M>
tasks::Task<bool> NetworkManager::SendUnmanaged(M message) {
    auto socket = CurrentSocket();
    if (!socket) throw std::logic_error("[NetworkManager] SendUnmanaged: there is no connection");
    co_return co_await socket->Send(message);
}

template <typename T, typename M>
tasks::Task<T> NetworkManager::SendAndReceive(M message) {
    // The manager may be destroyed while this waits (a soft restart): then the connection is
    // gone and the request fails as for a replaced connection.
    engine::Ref<NetworkManager> self(this);
    auto slot = std::make_shared<network_detail::ReplySlot<T>>();
    SubscribeOnce<T>(slot, &network_detail::ReplySlot<T>::Store);
    const std::shared_ptr<MessageHandler> handler = EnqueueSendReservedMessage(message);
    while (!handler->Sent()) {
        co_await tasks::Yield();
        if (!self) co_return MakeClientReply<T>(MsgErrorCode::ClientErrorSendFailed);
    }
    handler->MarkAsStarted();
    for (;;) {
        if (slot->reply) break;
        if (ConnectionLifeCycle() != handler->ConnectionLifeCycle()) {
            slot->reply = MakeClientReply<T>(MsgErrorCode::ClientErrorSendFailed);
            break;
        }
        if (handler->GetElapsedTimeFromStart() >= static_cast<float>(ReplyTimeout)) {
            slot->reply = MakeClientReply<T>(MsgErrorCode::ClientErrorSendTimeout);
            break;
        }
        co_await tasks::Yield();
        if (!self) co_return MakeClientReply<T>(MsgErrorCode::ClientErrorSendFailed);
    }
    UnsubscribeOnce<T>(slot, &network_detail::ReplySlot<T>::Store);
    co_return std::move(*slot->reply);
}

template <typename T, typename M>
void NetworkManager::SendAndReceiveForget(M message, std::function<void(const T&)> callback) {
    if (!callback) throw std::invalid_argument("callback");
    network_detail::ReceiveThenCall<T>(*this, std::move(message), std::move(callback)).Forget();
}

template <typename T, typename M>
void NetworkManagerExtensions::SendWithBlocking(NetworkManager& manager, M message,
                                                std::function<void(const T&)> callback) {
    TransparentLoading::Process(network_detail::ReceiveThenCall<T>(manager, std::move(message), std::move(callback)),
                                true);
}
