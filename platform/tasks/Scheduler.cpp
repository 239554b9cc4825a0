/*
 * Runs waiting coroutines and posted actions on one main thread, driven by a Tick per frame.
 * Timers, yields and posts are stored as Waiters, which Tick collects into one list and passes to
 * RunWaiter. Other threads only add to the posted queue, under its mutex; the timer and yield
 * containers have no lock and belong to the main thread. Reset raises the generation number, and
 * RunWaiter refuses waiters that carry an older one, wherever they are still held.
 */
#include "platform/tasks/Scheduler.h"

#include "platform/base/Log.h"

namespace tasks {

Scheduler::Scheduler() : mainThread_(std::this_thread::get_id()) {}

Scheduler::~Scheduler() {
    // Destroy whatever fire-and-forget work is still suspended so that nothing leaks.
    auto detached = std::move(detached_);
    for (auto& [addr, frame] : detached) frame.destroy();
    auto doomed = std::move(doomed_);
    for (auto& [addr, frame] : doomed) frame.destroy();
}

Scheduler& Scheduler::Main() {
    // Built on the first call, so the thread that makes that call is the main thread until
    // BindMainThread says otherwise.
    static Scheduler scheduler;
    return scheduler;
}

// mainThread_ has no lock, so bind before other threads start calling Wake.
void Scheduler::BindMainThread() { mainThread_ = std::this_thread::get_id(); }
bool Scheduler::IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

WaiterPtr Scheduler::MakeWaiter(std::coroutine_handle<> handle) {
    auto w = std::make_shared<Waiter>();
    w->handle = handle;
    w->generation = generation_;
    return w;
}

void Scheduler::RunWaiter(const WaiterPtr& w) {
    if (!w || !w->alive || w->generation != generation_) return;
    w->alive = false;  // a waiter runs at most once
    // Counts nesting: a continuation that wakes another waiter on this thread re-enters RunWaiter
    // and makes it 2. Only the outermost call brings it back to 0 and may destroy frames.
    ++resuming_;
    if (w->handle) {
        w->handle.resume();
    } else if (w->action) {
        try {
            w->action();
        } catch (const std::exception& e) {
            rk::Log::Error("{}posted action failed: {}", rk::Log::Prefix("Scheduler", "Tick"), e.what());
        }
    }
    if (--resuming_ == 0) {
        // A reset made inside what just ran left its fire-and-forget frames here; none of them is
        // running any more.
        std::unordered_map<void*, std::coroutine_handle<>> doomed;
        {
            // Only the swap is done under the lock. Destroying a frame may call RemoveDetached,
            // which takes the same non-recursive mutex.
            std::lock_guard lock(detachedMutex_);
            doomed.swap(doomed_);
        }
        for (auto& [addr, frame] : doomed) frame.destroy();
    }
}

void Scheduler::Wake(const WaiterPtr& w) {
    // On the main thread the continuation runs before Wake returns, so callers should have their
    // own state in order first.
    if (IsMainThread())
        RunWaiter(w);
    else
        PostWaiter(w);
}

void Scheduler::PostWaiter(WaiterPtr w) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(w));
}

void Scheduler::Post(std::function<void()> action) {
    auto w = std::make_shared<Waiter>();
    w->action = std::move(action);
    {
        std::lock_guard lock(postedMutex_);
        // Read under the lock that Reset takes to clear the queue, after it has raised the
        // generation. An action stamped with the old number is therefore already queued when Reset
        // clears it.
        w->generation = generation_;
        posted_.push_back(std::move(w));
    }
}

void Scheduler::AddTimer(WaiterPtr w, double delayMs, DelayType type) {
    if (delayMs < 0) delayMs = 0;
    auto& timers = type == DelayType::Scaled ? scaledTimers_ : realTimers_;
    const double now = type == DelayType::Scaled ? scaledNowMs_ : realNowMs_;
    // The sequence number keeps keys unique, since emplace would drop a second timer with an equal
    // key. It also makes timers due at the same moment run in the order they were added.
    timers.emplace(TimerKey{now + delayMs, ++timerSeq_}, std::move(w));
}

void Scheduler::AddYield(WaiterPtr w) { yields_.push_back(std::move(w)); }

void Scheduler::AddDetached(std::coroutine_handle<> frame) {
    std::lock_guard lock(detachedMutex_);
    detached_[frame.address()] = frame;
}
void Scheduler::RemoveDetached(std::coroutine_handle<> frame) {
    std::lock_guard lock(detachedMutex_);
    detached_.erase(frame.address());
    doomed_.erase(frame.address());  // it ended by itself after a reset
}
std::size_t Scheduler::DetachedCount() const {
    std::lock_guard lock(detachedMutex_);
    return detached_.size();
}

std::size_t Scheduler::PendingCount() const {
    std::lock_guard lock(postedMutex_);
    // Dead waiters count too, as they stay in their container until Tick takes them out.
    return posted_.size() + yields_.size() + scaledTimers_.size() + realTimers_.size();
}

void Scheduler::Tick(double scaledDeltaSeconds, double realDeltaSeconds) {
    if (scaledDeltaSeconds > 0) scaledNowMs_ += scaledDeltaSeconds * 1000.0;
    if (realDeltaSeconds > 0) realNowMs_ += realDeltaSeconds * 1000.0;

    // Everything due is collected before anything runs. A continuation that yields or adds a
    // zero-delay timer therefore waits for the next Tick and cannot keep this one going forever.
    std::vector<WaiterPtr> due;
    auto takeDue = [&due](std::map<TimerKey, WaiterPtr>& timers, double now) {
        while (!timers.empty() && timers.begin()->first.first <= now) {
            due.push_back(std::move(timers.begin()->second));
            timers.erase(timers.begin());
        }
    };
    takeDue(scaledTimers_, scaledNowMs_);
    takeDue(realTimers_, realNowMs_);
    {
        std::lock_guard lock(postedMutex_);
        for (auto& w : posted_) due.push_back(std::move(w));
        posted_.clear();
    }
    for (auto& w : yields_) due.push_back(std::move(w));
    yields_.clear();

    const std::uint64_t generation = generation_;
    for (auto& w : due) {
        // Reset clears the containers but cannot reach this local list, so the change of
        // generation is what stops it.
        if (generation_ != generation) break;  // a reset inside a continuation drops the rest
        RunWaiter(w);
    }
}

void Scheduler::Reset() {
    ++generation_;
    {
        std::lock_guard lock(postedMutex_);
        posted_.clear();
    }
    yields_.clear();
    scaledTimers_.clear();
    realTimers_.clear();
    // Destroying a detached frame may destroy nested tasks; none of them touches detached_ of
    // another frame while we hold a private copy.
    std::unordered_map<void*, std::coroutine_handle<>> detached;
    {
        std::lock_guard lock(detachedMutex_);
        if (resuming_ > 0) {
            // One of them may be the frame that called us, or await the one that did.
            doomed_.merge(detached_);
            detached_.clear();
            return;
        }
        detached.swap(detached_);
    }
    for (auto& [addr, frame] : detached) frame.destroy();
}

}  // namespace tasks
