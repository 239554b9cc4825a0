#pragma once
// Subscriptions owned by an engine object: the handler is disconnected when the owner (a
// component or a game object) is destroyed, so a handler that uses its component never runs on
// a dead one. Use these wherever a component listens to an event that may outlive it.
#include <memory>

#include "platform/base/Event.h"
#include "platform/engine/Object.h"

namespace engine {

// True until `owner` is gone (destroyed, or released).
inline std::function<bool()> OwnerAlive(const Object& owner) {
    return [life = owner.Life()] { return life.Alive(); };
}

template <typename... Args>
rk::EventToken Subscribe(rk::Event<Args...>& event, const Object& owner, typename rk::Event<Args...>::Handler handler) {
    return event.Subscribe(std::move(handler), OwnerAlive(owner));
}

// Disconnected both when the owner dies and when the returned subscription ends.
template <typename... Args>
rk::ScopedSubscription SubscribeScoped(rk::Event<Args...>& event, const Object& owner,
                                       typename rk::Event<Args...>::Handler handler) {
    return rk::ScopedSubscription(event, std::move(handler), OwnerAlive(owner));
}

}  // namespace engine
