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
    // Identifying hash of the fields (the game's generated hash); 0 by default.
    virtual std::uint32_t ComputeHash() const { return 0; }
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
    // delivered for that tick. Returns how many were queued for delivery.
    std::size_t Collect(std::int32_t tick, std::vector<std::unique_ptr<EventBase>>&& events);
    // Delivers the queued events in order (main thread). Handlers may raise nothing into the
    // simulation; an exception from a handler is logged and delivery goes on.
    void Dispatch();
    // Ticks before `tick` can no longer be simulated again: their records are dropped.
    void ForgetBefore(std::int32_t tick);
    std::size_t Pending() const { return queue_.size(); }
    void Clear();

private:
    rk::Event<const EventBase&>& Listeners(std::int32_t id);

    struct Key {
        std::int32_t Id;
        std::uint32_t Hash;
        bool operator<(const Key& o) const { return Id != o.Id ? Id < o.Id : Hash < o.Hash; }
    };
    std::map<std::int32_t, std::map<Key, std::int32_t>> delivered_;  // tick -> (id, hash) -> count
    std::vector<std::unique_ptr<EventBase>> queue_;
    std::unordered_map<std::int32_t, std::unique_ptr<rk::Event<const EventBase&>>> listeners_;
    rk::Event<const EventBase&> all_;
};

}  // namespace lockstep
