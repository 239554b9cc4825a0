#include "platform/lockstepview/Events.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>

#include "platform/base/Log.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace lockstepview {

namespace {

struct Entry {
    Events::Handler handler;
    engine::LifeRef life;
    const engine::Object* listener = nullptr;  // used only while life says it lives
    EventOptions options;
    bool ended = false;
};

using Table = std::map<std::int32_t, std::vector<std::shared_ptr<Entry>>>;

Table& Registry() {
    static Table table;
    return table;
}

bool ListenerLives(const Entry& e) {
    return e.life.Alive();
}

bool ListenerActive(const Entry& e) {
    if (const auto* c = dynamic_cast<const engine::Component*>(e.listener)) return c->IsActiveAndEnabled();
    if (const auto* g = dynamic_cast<const engine::GameObject*>(e.listener)) return g->ActiveInHierarchy();
    return true;
}

// The copies that deliveries run over, one per depth of delivery (a handler may deliver again);
// each keeps its storage.
std::deque<std::vector<std::shared_ptr<Entry>>>& DeliveryBuffers() {
    static std::deque<std::vector<std::shared_ptr<Entry>>> buffers;
    return buffers;
}
// How deep deliveries are nested now (0: none running).
std::size_t& DeliveryDepth() {
    static std::size_t depth = 0;
    return depth;
}

void Prune(std::vector<std::shared_ptr<Entry>>& list) {
    std::erase_if(list, [](const std::shared_ptr<Entry>& e) { return e->ended || !ListenerLives(*e); });
}

}  // namespace

Subscription Events::SubscribeId(std::int32_t id, const engine::Object& listener, Handler handler, EventOptions options) {
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    entry->life = listener.Life();
    entry->listener = &listener;
    entry->options = std::move(options);
    auto& list = Registry()[id];
    Prune(list);
    list.push_back(entry);
    // The outermost delivery's copy grows with the longest list now, at the subscription, rather
    // than in the first frame that delivers to that many; not while a delivery runs over it (a
    // handler that subscribes), which grows it at the next delivery as before.
    auto& buffers = DeliveryBuffers();
    if (DeliveryDepth() == 0) {
        if (buffers.empty()) buffers.emplace_back();
        if (buffers.front().capacity() < list.size()) buffers.front().reserve(std::max(list.size(), 2 * buffers.front().capacity()));
    }
    return Subscription([weak = std::weak_ptr<Entry>(entry), id] {
        if (auto e = weak.lock()) {
            e->ended = true;
            auto it = Registry().find(id);
            if (it != Registry().end()) Prune(it->second);
        }
    });
}

void Events::Deliver(const lockstep::EventBase& event, DefaultRunner& from) {
    auto it = Registry().find(event.Id);
    if (it == Registry().end() || it->second.empty()) return;
    // A copy: handlers may subscribe, dispose or destroy listeners meanwhile. Each depth of
    // delivery (a handler may deliver again) keeps its buffer, so a delivery borrows no memory
    // once the buffers are large enough.
    auto& buffers = DeliveryBuffers();
    std::size_t& depth = DeliveryDepth();
    if (buffers.size() <= depth) buffers.emplace_back();
    std::vector<std::shared_ptr<Entry>>& snapshot = buffers[depth];
    snapshot.assign(it->second.begin(), it->second.end());
    struct Depth {
        std::vector<std::shared_ptr<Entry>>& snapshot;
        ~Depth() {
            snapshot.clear();
            --DeliveryDepth();
        }
    } level{snapshot};
    ++depth;
    bool prune = false;
    for (const auto& e : snapshot) {
        if (e->ended) continue;
        if (!ListenerLives(*e)) {
            e->ended = true;
            prune = true;
            continue;
        }
        if (e->options.OnlyIfActiveAndEnabled && !ListenerActive(*e)) continue;
        if (e->options.Filter && !e->options.Filter(from)) continue;
        if (e->options.Once) {
            e->ended = true;
            prune = true;
        }
        try {
            e->handler(event, from);
        } catch (const std::exception& ex) {
            rk::Log::Error("{}event {} of tick {}: {}", rk::Log::Prefix("Events", "Deliver"), event.Id, event.Tick, ex.what());
        }
    }
    if (prune) {
        auto again = Registry().find(event.Id);
        if (again != Registry().end()) Prune(again->second);
    }
}

std::size_t Events::CountFor(std::int32_t id) {
    auto it = Registry().find(id);
    if (it == Registry().end()) return 0;
    std::size_t n = 0;
    for (const auto& e : it->second)
        if (!e->ended && ListenerLives(*e)) ++n;
    return n;
}

void Events::Clear() {
    for (auto& [id, list] : Registry())
        for (auto& e : list) e->ended = true;
    Registry().clear();
}

}  // namespace lockstepview
