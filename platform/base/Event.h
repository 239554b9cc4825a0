#pragma once
// A plain multicast event. Subscribing returns a token; unsubscribing by token is safe at any
// time, also from inside a handler of the same event (the removed handler is not called again
// in the running invocation). Handlers added during an invocation run from the next one on.
// Single-threaded: events are raised and observed on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rk {

using EventToken = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    EventToken Subscribe(Handler handler) {
        const EventToken token = ++lastToken_;
        slots_.push_back(std::make_shared<Slot>(Slot{token, std::move(handler), true}));
        return token;
    }

    // Returns whether a handler with this token was subscribed.
    bool Unsubscribe(EventToken token) {
        for (auto it = slots_.begin(); it != slots_.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                slots_.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& s : slots_) s->alive = false;
        slots_.clear();
    }

    std::size_t Count() const { return slots_.size(); }
    bool Empty() const { return slots_.empty(); }

    void Invoke(Args... args) const {
        if (slots_.empty()) return;
        // Copy so that handlers may subscribe or unsubscribe while we iterate.
        const std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        for (const auto& s : snapshot)
            if (s->alive) s->handler(args...);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

private:
    struct Slot {
        EventToken token;
        Handler handler;
        bool alive;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
    EventToken lastToken_ = 0;
};

// Unsubscribes on destruction; for objects that listen for their own lifetime.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    template <typename... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler)
        : unsubscribe_([&event, token = event.Subscribe(std::move(handler))] { event.Unsubscribe(token); }) {}
    ScopedSubscription(ScopedSubscription&& o) noexcept : unsubscribe_(std::exchange(o.unsubscribe_, nullptr)) {}
    ScopedSubscription& operator=(ScopedSubscription&& o) noexcept {
        if (this != &o) {
            Reset();
            unsubscribe_ = std::exchange(o.unsubscribe_, nullptr);
        }
        return *this;
    }
    ~ScopedSubscription() { Reset(); }
    void Reset() {
        if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
    }

private:
    std::function<void()> unsubscribe_;
};

}  // namespace rk
