/*
 * Queues the events raised by each simulated tick and hands them to listeners, suppressing repeats
 * when a tick is simulated again. Collect compares counts per id and hash with the tick's record
 * and queues only the surplus. Dispatch, unless delivery is held, runs Deliver, which invokes the
 * listeners and gives the objects back to the pool. A tick's record must outlive its last possible
 * re-simulation, since after ForgetBefore or Clear its events would count as new.
 */
#include "platform/lockstep/Events.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>

#include "platform/base/Log.h"

namespace lockstep {

EventPool::~EventPool() {
    for (auto& list : free_)
        for (EventBase* e : list) delete e;
}

// Slot numbers are shared by all pools in the process, so one pool's free_ can hold empty lists
// for types it never received.
std::int32_t EventPool::NewSlot() {
    static std::atomic<std::int32_t> next{0};
    return next++;
}

void EventPool::Return(std::unique_ptr<EventBase> e) {
    // An unpooled event is deleted here, when the by-value unique_ptr goes out of scope.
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

// The insert keeps the vector sorted but can reallocate it, so the returned reference holds only
// until the next call on the same vector.
std::int32_t& EventDispatcher::CountOf(std::vector<Count>& counts, Key key) {
    auto it = std::lower_bound(counts.begin(), counts.end(), key, [](const Count& c, const Key& k) { return c.K < k; });
    if (it == counts.end() || !(it->K == key)) it = counts.insert(it, Count{key, 0});
    return it->N;
}

std::size_t EventDispatcher::Collect(std::int32_t tick, std::vector<std::unique_ptr<EventBase>>&& events) {
    if (events.empty()) return 0;  // no record for a tick without events
    TickRecord* record = nullptr;
    for (auto& r : delivered_)
        if (r.Tick == tick) record = &r;
    if (!record) {
        if (spare_.empty()) {
            delivered_.emplace_back();
        } else {
            delivered_.push_back(std::move(spare_.back()));
            spare_.pop_back();
        }
        record = &delivered_.back();
        record->Tick = tick;
        record->Counts.clear();
    }
    raisedNow_.clear();
    std::size_t queued = 0;
    for (auto& e : events) {
        if (!e) continue;
        e->Tick = tick;
        const Key key{e->Id, e->ComputeHash()};
        // If two equal events were queued before and three are raised now, occurrences 0 and 1 are
        // below 2 and dropped; the third is queued and the count becomes 3.
        const std::int32_t occurrence = CountOf(raisedNow_, key)++;
        std::int32_t& already = CountOf(record->Counts, key);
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
    if (held_) return;
    Deliver();
}

void EventDispatcher::Deliver() {
    // Handlers may cause new events to be queued (a session update from a handler): those wait
    // in queue_ for the next Dispatch.
    if (dispatching_) return;  // a handler's Dispatch: the outer loop delivers the rest
    dispatching_ = true;
    batch_.swap(queue_);
    for (auto& e : batch_) {
        auto it = listeners_.find(e->Id);
        // Both pointers are read before any handler runs, so a handler that adds a listener id
        // cannot invalidate them through a rehash.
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

void EventDispatcher::ForgetBefore(std::int32_t tick) {
    for (std::size_t i = 0; i < delivered_.size();) {
        if (delivered_[i].Tick >= tick) {
            ++i;
            continue;
        }
        spare_.push_back(std::move(delivered_[i]));
        // The last record fills the gap and i stays put, so the moved record is tested next.
        if (i + 1 != delivered_.size()) delivered_[i] = std::move(delivered_.back());
        delivered_.pop_back();
    }
}

void EventDispatcher::Clear() {
    ForgetBefore(INT32_MAX);
    for (auto& e : queue_) pool_.Return(std::move(e));
    queue_.clear();
}

}  // namespace lockstep
