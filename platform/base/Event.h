#pragma once
// A plain multicast event. Subscribing returns a token; unsubscribing by token is safe at any
// time, also from inside a handler of the same event (the removed handler is not called again
// in the running invocation). Handlers added during an invocation run from the next one on.
// Single-threaded: events are raised and observed on the main thread.
//
// A subscription may have an owner: a test of whether the owner still lives. A handler whose
// owner is gone is never called again and leaves the event (engine objects give such a test,
// see platform/engine/OwnedSubscription.h). ScopedSubscription unsubscribes when it ends and is
// safe in either order: when the event ends first, it does nothing.
#include <algorithm>
#include <array>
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
    // True while the owner of a subscription lives.
    using OwnerAlive = std::function<bool()>;

private:
    struct Slot {
        EventToken token;
        Handler handler;
        OwnerAlive ownerAlive;
        bool alive;
    };
    using Snapshot = std::vector<std::shared_ptr<Slot>>;
    // Handlers an invocation that is not nested copies in place (most events have one or two).
    static constexpr std::size_t kInlineCopy = 4;
    struct Core {
        std::vector<std::shared_ptr<Slot>> slots;
        // The copy of `slots` of an invocation that is not nested while it fits: the first
        // raise of an event allocates nothing.
        std::array<std::shared_ptr<Slot>, kInlineCopy> inlineCopy;
        // The copies of `slots` that running invocations walk otherwise, one per depth (a
        // handler may raise the event again), kept between invocations so that raising
        // allocates nothing once the event has been raised at that depth.
        std::vector<std::unique_ptr<Snapshot>> snapshots;
        std::size_t depth = 0;
        EventToken lastToken = 0;
    };

public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    Event(Event&&) = default;
    Event& operator=(Event&&) = default;

    EventToken Subscribe(Handler handler) { return Subscribe(std::move(handler), OwnerAlive{}); }

    // The handler is dropped once `ownerAlive` returns false.
    EventToken Subscribe(Handler handler, OwnerAlive ownerAlive) {
        Core& core = GetCore();
        const EventToken token = ++core.lastToken;
        core.slots.push_back(std::make_shared<Slot>(Slot{token, std::move(handler), std::move(ownerAlive), true}));
        return token;
    }

    // Returns whether a handler with this token was subscribed.
    bool Unsubscribe(EventToken token) {
        if (!core_) return false;
        auto& slots = core_->slots;
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->alive = false;
                slots.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        if (!core_) return;
        for (auto& s : core_->slots) s->alive = false;
        core_->slots.clear();
    }

    // Handlers whose owners still live.
    std::size_t Count() const {
        if (!core_) return 0;
        std::size_t n = 0;
        for (const auto& s : core_->slots)
            if (s->alive && OwnerLives(*s)) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        if (!core_ || core_->slots.empty()) return;
        // Keep the core and copy the slots, so that handlers may subscribe, unsubscribe or even
        // end the event's owner while we iterate.
        const std::shared_ptr<Core> core = core_;
        const std::size_t count = core->slots.size();
        std::shared_ptr<Slot>* copy = nullptr;
        Snapshot* snapshot = nullptr;
        if (core->depth == 0 && count <= kInlineCopy) {
            copy = core->inlineCopy.data();
            std::copy(core->slots.begin(), core->slots.end(), copy);
        } else {
            while (core->snapshots.size() <= core->depth) core->snapshots.push_back(std::make_unique<Snapshot>());
            snapshot = core->snapshots[core->depth].get();
            snapshot->assign(core->slots.begin(), core->slots.end());
            copy = snapshot->data();
        }
        // Ends the copy also when a handler throws.
        struct Level {
            Core& core;
            std::shared_ptr<Slot>* copy;
            std::size_t count;
            Snapshot* snapshot;
            Level(Core& c, std::shared_ptr<Slot>* p, std::size_t n, Snapshot* s) : core(c), copy(p), count(n), snapshot(s) {
                ++core.depth;
            }
            Level(const Level&) = delete;
            Level& operator=(const Level&) = delete;
            ~Level() {
                if (snapshot != nullptr)
                    snapshot->clear();
                else
                    for (std::size_t i = 0; i < count; ++i) copy[i].reset();
                --core.depth;
            }
        } level(*core, copy, count, snapshot);
        bool ownerGone = false;
        for (std::size_t i = 0; i < count; ++i) {
            Slot& s = *copy[i];
            if (!s.alive) continue;
            if (!OwnerLives(s)) {
                s.alive = false;
                ownerGone = true;
                continue;
            }
            s.handler(args...);
        }
        if (ownerGone) Prune(*core);
    }
    void operator()(Args... args) const { Invoke(std::forward<Args>(args)...); }

    // What a ScopedSubscription keeps: it can unsubscribe while the event lives.
    class Link {
    public:
        Link() = default;
        bool Unsubscribe() {
            std::shared_ptr<Core> core = core_.lock();
            core_.reset();
            if (!core) return false;
            auto& slots = core->slots;
            for (auto it = slots.begin(); it != slots.end(); ++it)
                if ((*it)->token == token_) {
                    (*it)->alive = false;
                    slots.erase(it);
                    return true;
                }
            return false;
        }

    private:
        friend class Event;
        Link(std::weak_ptr<Core> core, EventToken token) : core_(std::move(core)), token_(token) {}
        std::weak_ptr<Core> core_;
        EventToken token_ = 0;
    };

    Link SubscribeLinked(Handler handler, OwnerAlive ownerAlive = {}) {
        const EventToken token = Subscribe(std::move(handler), std::move(ownerAlive));
        return Link(core_, token);
    }

private:
    static bool OwnerLives(const Slot& s) { return !s.ownerAlive || s.ownerAlive(); }
    static void Prune(Core& core) {
        std::erase_if(core.slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
    }
    Core& GetCore() {
        if (!core_) core_ = std::make_shared<Core>();
        return *core_;
    }

    // Shared with the links of scoped subscriptions; moved along with the event.
    std::shared_ptr<Core> core_;
};

// An event of a copyable owner (a component that Instantiate copies): the copy starts with no
// handlers, since the source's subscribers listen to the source only.
template <typename... Args>
class UncopiedEvent : public Event<Args...> {
public:
    UncopiedEvent() = default;
    UncopiedEvent(const UncopiedEvent&) : Event<Args...>() {}
    UncopiedEvent& operator=(const UncopiedEvent&) { return *this; }
    UncopiedEvent(UncopiedEvent&&) = default;
    UncopiedEvent& operator=(UncopiedEvent&&) = default;
};

// Unsubscribes on destruction; for objects that listen for their own lifetime. Safe when the
// event is gone first (or was moved: the subscription follows the moved event).
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    template <typename... Args>
    ScopedSubscription(Event<Args...>& event, typename Event<Args...>::Handler handler,
                       typename Event<Args...>::OwnerAlive ownerAlive = {})
        : unsubscribe_([link = event.SubscribeLinked(std::move(handler), std::move(ownerAlive))]() mutable {
              link.Unsubscribe();
          }) {}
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
    explicit operator bool() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

}  // namespace rk
