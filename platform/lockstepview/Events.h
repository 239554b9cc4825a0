#pragma once
// Subscriptions to the simulation's view events, bound to a listener (a component or a game
// object). Events of every runner pass through here: the default runner delivers its session's
// events once per engine frame, after its update and before any view update (DefaultRunner.h),
// so a view's update sees the events of the ticks that frame ran already handled.
//
//   Events::Subscribe<Sim::EventTeamResult>(*this, [this](const Sim::EventTeamResult& e) { ... },
//                                           {.OnlyIfActiveAndEnabled = true});
//
// A subscription ends when its listener is gone (checked at each delivery), when disposed, or,
// when Once, after its first delivery. OnlyIfActiveAndEnabled skips deliveries while the
// listener (a component) is not active and enabled, or (a game object) not active in the
// hierarchy. Filter, when given, chooses the runners whose events reach the handler.
// Handlers run in subscription order; one that throws is logged and delivery goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/lockstep/Events.h"
#include "platform/lockstepview/Subscription.h"

namespace lockstepview {

class DefaultRunner;

struct EventOptions {
    bool Once = false;
    bool OnlyIfActiveAndEnabled = false;
    std::function<bool(DefaultRunner&)> Filter;
};

class Events {
public:
    using Handler = std::function<void(const lockstep::EventBase&, DefaultRunner&)>;

    template <typename E>
    static Subscription Subscribe(const engine::Object& listener, std::function<void(const E&)> handler, EventOptions options = {}) {
        return SubscribeId(E::ID, listener,
                           [h = std::move(handler)](const lockstep::EventBase& e, DefaultRunner&) { h(static_cast<const E&>(e)); },
                           std::move(options));
    }
    // The handler with the runner the event came from.
    template <typename E>
    static Subscription Subscribe(const engine::Object& listener, std::function<void(const E&, DefaultRunner&)> handler,
                                  EventOptions options = {}) {
        return SubscribeId(E::ID, listener,
                           [h = std::move(handler)](const lockstep::EventBase& e, DefaultRunner& r) { h(static_cast<const E&>(e), r); },
                           std::move(options));
    }
    static Subscription SubscribeId(std::int32_t id, const engine::Object& listener, Handler handler, EventOptions options = {});

    // Delivers one event of a runner to its subscribers (the runner calls it).
    static void Deliver(const lockstep::EventBase& event, DefaultRunner& from);
    // Subscriptions in place for an event id (ended ones not counted).
    static std::size_t CountFor(std::int32_t id);
    // Ends every subscription (tests, soft restart).
    static void Clear();
};

}  // namespace lockstepview
