#pragma once
// View events: one-way notices from the simulation to the presentation.
//
// The game declares each event type as a class derived from EventBase with
//   static constexpr std::int32_t ID;          // fixed id
//   static constexpr EventRule Rule;           // when it may be raised
//   std::uint32_t ComputeHash() const override; // over its identifying fields
// Frame::RaiseEvent<E>() applies the rule and returns the new event (to fill in) or null:
//   Synced: only while simulating a verified frame; Client: never in a server context;
//   SyncedClient: both; Always: every frame, every context.
// Raised events wait in the frame until the tick ends; the EventDispatcher then collects them
// under the tick number and delivers them to listeners on the main thread. An event is
// identified by (tick, id, hash): when a predicted tick is simulated again after a correction,
// events already delivered for that tick are not delivered twice. Identical events raised
// several times in one tick are counted, so a re-simulation delivers only the ones beyond those
// already delivered.
//
// Each event records whether it was raised in a verified or a predicted frame
// (FromVerifiedFrame), so a view can tell synced results from predictions. Event objects come
// from the dispatcher's EventPool when the frame has one (the sessions set it): delivered and
// dropped events go back to the pool and are reused by the next raise of the same type.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/base/Event.h"

namespace lockstep {

enum class EventRule : std::uint8_t { Always = 0, Synced = 1, Client = 2, SyncedClient = 3 };

class EventBase {
public:
    virtual ~EventBase() = default;
    std::int32_t Id = 0;
    std::int32_t Tick = 0;
    // True when the frame that raised it was verified (its inputs all confirmed).
    bool FromVerifiedFrame = true;
    // The pool list the object returns to (-1: not pooled, deleted after delivery).
    std::int32_t PoolSlot = -1;
    // Identifying hash of the fields (the game's generated hash); 0 by default.
    virtual std::uint32_t ComputeHash() const { return 0; }
};

// Reusable event objects, one free list per event type. Take<E>() gives a freshly constructed E
// (a reused object is destroyed and constructed again in place, so no field keeps an old value);
// Return() keeps a delivered object for the next Take of its type. Not thread-safe: one pool per
// session, used on the simulation's thread.
class EventPool {
public:
    EventPool() = default;
    EventPool(const EventPool&) = delete;
    EventPool& operator=(const EventPool&) = delete;
    ~EventPool();

    template <typename E>
    std::unique_ptr<EventBase> Take() {
        const std::int32_t slot = SlotOf<E>();
        E* e = nullptr;
        if (static_cast<std::size_t>(slot) < free_.size() && !free_[static_cast<std::size_t>(slot)].empty()) {
            auto& list = free_[static_cast<std::size_t>(slot)];
            e = static_cast<E*>(list.back());
            list.pop_back();
            std::destroy_at(e);
            std::construct_at(e);
            --pooled_;
        } else {
            e = new E();
            ++created_;
        }
        e->PoolSlot = slot;
        return std::unique_ptr<EventBase>(e);
    }
    // Keeps a pooled object for reuse; an object of no pool is deleted.
    void Return(std::unique_ptr<EventBase> e);
    // Objects waiting for reuse, and objects ever made by the pool (for memory counters).
    std::size_t Pooled() const { return pooled_; }
    std::size_t Created() const { return created_; }

private:
    template <typename E>
    static std::int32_t SlotOf() {
        static const std::int32_t slot = NewSlot();
        return slot;
    }
    static std::int32_t NewSlot();
    std::vector<std::vector<EventBase*>> free_;
    std::size_t pooled_ = 0;
    std::size_t created_ = 0;
};

// Whether an event with this rule may be raised in a frame.
constexpr bool EventAllowed(EventRule rule, bool verifiedFrame, bool serverContext) {
    switch (rule) {
        case EventRule::Always: return true;
        case EventRule::Synced: return verifiedFrame;
        case EventRule::Client: return !serverContext;
        case EventRule::SyncedClient: return verifiedFrame && !serverContext;
    }
    return false;
}

class EventDispatcher {
public:
    using Handler = std::function<void(const EventBase&)>;

    // Listens to events of type E (by its ID).
    template <typename E>
    rk::EventToken Subscribe(std::function<void(const E&)> handler) {
        return Listeners(E::ID).Subscribe([h = std::move(handler)](const EventBase& e) { h(static_cast<const E&>(e)); });
    }
    rk::EventToken SubscribeId(std::int32_t id, Handler handler) { return Listeners(id).Subscribe(std::move(handler)); }
    // Listens to every event.
    rk::EventToken SubscribeAll(Handler handler) { return all_.Subscribe(std::move(handler)); }
    bool Unsubscribe(rk::EventToken token);

    // Takes the events raised by simulating `tick`, in raise order; drops those already
    // delivered for that tick. Returns how many were queued for delivery. The vector is left
    // empty with its capacity, so a caller that reuses it allocates nothing.
    std::size_t Collect(std::int32_t tick, std::vector<std::unique_ptr<EventBase>>&& events);
    // The pool that frames of this dispatcher's session take events from.
    EventPool& Pool() { return pool_; }
    const EventPool& Pool() const { return pool_; }
    // Ticks whose delivered events are still remembered (for memory counters).
    std::size_t RememberedTicks() const { return delivered_.size(); }
    // Delivers the queued events in order (main thread). Handlers may raise nothing into the
    // simulation; an exception from a handler is logged and delivery goes on.
    void Dispatch();
    // Held delivery: while held, Dispatch() delivers nothing and the events wait in the queue
    // until the owner calls Deliver() (an engine-side runner delivers once per engine frame, at
    // a fixed point of its frame, however many ticks the frame ran).
    void SetHoldDelivery(bool hold) { held_ = hold; }
    bool HoldsDelivery() const { return held_; }
    // Delivers the queued events now, held or not.
    void Deliver();
    // Ticks before `tick` can no longer be simulated again: their records are dropped.
    void ForgetBefore(std::int32_t tick);
    std::size_t Pending() const { return queue_.size(); }
    void Clear();

private:
    rk::Event<const EventBase&>& Listeners(std::int32_t id);

    struct Key {
        std::int32_t Id;
        std::uint32_t Hash;
        bool operator==(const Key& o) const { return Id == o.Id && Hash == o.Hash; }
        bool operator<(const Key& o) const { return Id != o.Id ? Id < o.Id : Hash < o.Hash; }
    };
    struct Count {
        Key K;
        std::int32_t N;
    };
    // The events delivered for one tick: (id, hash) -> how many, sorted by key. Records of forgotten ticks are
    // kept for reuse (with their buffers), so remembering allocates nothing in steady state.
    struct TickRecord {
        std::int32_t Tick = 0;
        std::vector<Count> Counts;
    };
    static std::int32_t& CountOf(std::vector<Count>& counts, Key key);
    EventPool pool_;  // before the queues: queued events may return to it until the end
    std::vector<TickRecord> delivered_;  // live records, in no order
    std::vector<TickRecord> spare_;      // forgotten records for reuse
    std::vector<Count> raisedNow_;       // scratch of Collect
    std::vector<std::unique_ptr<EventBase>> queue_;
    std::vector<std::unique_ptr<EventBase>> batch_;  // being delivered (kept for its capacity)
    bool dispatching_ = false;
    bool held_ = false;
    std::unordered_map<std::int32_t, std::unique_ptr<rk::Event<const EventBase&>>> listeners_;
    rk::Event<const EventBase&> all_;
};

}  // namespace lockstep
