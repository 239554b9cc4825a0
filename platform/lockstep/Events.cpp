#include "platform/lockstep/Events.h"

#include <exception>

#include "platform/base/Log.h"

namespace lockstep {

rk::Event<const EventBase&>& EventDispatcher::Listeners(std::int32_t id) {
    auto& slot = listeners_[id];
    if (!slot) slot = std::make_unique<rk::Event<const EventBase&>>();
    return *slot;
}

bool EventDispatcher::Unsubscribe(rk::EventToken token) {
    if (all_.Unsubscribe(token)) return true;
    for (auto& [id, ev] : listeners_)
        if (ev->Unsubscribe(token)) return true;
    return false;
}

std::size_t EventDispatcher::Collect(std::int32_t tick, std::vector<std::unique_ptr<EventBase>>&& events) {
    auto& seen = delivered_[tick];
    std::map<Key, std::int32_t> raisedNow;
    std::size_t queued = 0;
    for (auto& e : events) {
        if (!e) continue;
        e->Tick = tick;
        const Key key{e->Id, e->ComputeHash()};
        const std::int32_t occurrence = raisedNow[key]++;
        std::int32_t& already = seen[key];
        if (occurrence < already) continue;  // delivered by an earlier simulation of this tick
        ++already;
        queue_.push_back(std::move(e));
        ++queued;
    }
    events.clear();
    return queued;
}

void EventDispatcher::Dispatch() {
    std::vector<std::unique_ptr<EventBase>> batch;
    batch.swap(queue_);
    for (auto& e : batch) {
        auto it = listeners_.find(e->Id);
        for (auto* ev : {it != listeners_.end() ? it->second.get() : nullptr, &all_}) {
            if (!ev) continue;
            try {
                ev->Invoke(*e);
            } catch (const std::exception& ex) {
                rk::Log::Error("{}event {} of tick {}: {}", rk::Log::Prefix("EventDispatcher", "Dispatch"), e->Id, e->Tick, ex.what());
            }
        }
    }
}

void EventDispatcher::ForgetBefore(std::int32_t tick) { delivered_.erase(delivered_.begin(), delivered_.lower_bound(tick)); }

void EventDispatcher::Clear() {
    delivered_.clear();
    queue_.clear();
}

}  // namespace lockstep
