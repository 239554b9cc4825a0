#include "platform/lockstep/Events.h"

#include <atomic>
#include <exception>

#include "platform/base/Log.h"

namespace lockstep {

EventPool::~EventPool() {
    for (auto& list : free_)
        for (EventBase* e : list) delete e;
}

std::int32_t EventPool::NewSlot() {
    static std::atomic<std::int32_t> next{0};
    return next++;
}

void EventPool::Return(std::unique_ptr<EventBase> e) {
    if (!e || e->PoolSlot < 0) return;
    const auto slot = static_cast<std::size_t>(e->PoolSlot);
    if (free_.size() <= slot) free_.resize(slot + 1);
    free_[slot].push_back(e.release());
    ++pooled_;
}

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
    if (events.empty()) return 0;  // no record for a tick without events
    auto& seen = delivered_[tick];
    std::map<Key, std::int32_t> raisedNow;
    std::size_t queued = 0;
    for (auto& e : events) {
        if (!e) continue;
        e->Tick = tick;
        const Key key{e->Id, e->ComputeHash()};
        const std::int32_t occurrence = raisedNow[key]++;
        std::int32_t& already = seen[key];
        if (occurrence < already) {  // delivered by an earlier simulation of this tick
            pool_.Return(std::move(e));
            continue;
        }
        ++already;
        queue_.push_back(std::move(e));
        ++queued;
    }
    events.clear();
    return queued;
}

void EventDispatcher::Dispatch() {
    // Handlers may cause new events to be queued (a session update from a handler): those wait
    // in queue_ for the next Dispatch.
    if (dispatching_) return;  // a handler's Dispatch: the outer loop delivers the rest
    dispatching_ = true;
    batch_.swap(queue_);
    for (auto& e : batch_) {
        auto it = listeners_.find(e->Id);
        for (auto* ev : {it != listeners_.end() ? it->second.get() : nullptr, &all_}) {
            if (!ev) continue;
            try {
                ev->Invoke(*e);
            } catch (const std::exception& ex) {
                rk::Log::Error("{}event {} of tick {}: {}", rk::Log::Prefix("EventDispatcher", "Dispatch"), e->Id, e->Tick, ex.what());
            }
        }
        pool_.Return(std::move(e));
    }
    batch_.clear();
    dispatching_ = false;
}

void EventDispatcher::ForgetBefore(std::int32_t tick) { delivered_.erase(delivered_.begin(), delivered_.lower_bound(tick)); }

void EventDispatcher::Clear() {
    delivered_.clear();
    for (auto& e : queue_) pool_.Return(std::move(e));
    queue_.clear();
}

}  // namespace lockstep
