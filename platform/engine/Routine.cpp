/*
 * Runs coroutines as records that a runner steps. Start wraps a frame in a record and runs it at
 * once; a co_await that has to wait notes in the record what it waits for, and the two step passes
 * resume the records whose wait is over. Routines that end while the runner lives go through
 * Finish, which frees the frame and tells the end handler. Finished records stay in the list until
 * Compact drops them after a pass, because bodies, guards and handlers can start or stop routines
 * in the middle of one.
 */
#include "platform/engine/Routine.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/engine/Component.h"

namespace engine {

RoutineRecord::~RoutineRecord() {
    if (frame) std::exchange(frame, nullptr).destroy();
}

bool RoutineHandle::IsRunning() const {
    auto r = r_.lock();
    // A routine stopped from inside its own body counts as ended here, although the body runs on
    // to its next suspension.
    return r && !r->finished && !r->stopRequested;
}

void RoutineHandle::Stop() const {
    if (auto r = r_.lock(); r && r->runner) r->runner->Stop(r);
}

std::string RoutineHandle::Name() const {
    auto r = r_.lock();
    return r ? r->name : std::string();
}

void Routine::WaitAwaiter::await_suspend(std::coroutine_handle<>) {
    record->runner->Park(*record, kind, seconds, std::move(predicate));
}

// The new record takes over the child frame, and Start runs its first step before returning. This
// routine is still marked running meanwhile, so a child that ends in that step does not resume it;
// returning false does. The wait is noted only once the child is known to be still going.
bool Routine::ChildAwaiter::await_suspend(std::coroutine_handle<>) {
    started = record->runner->Start(record->owner, std::exchange(child, nullptr), record->name, record, std::move(guard));
    if (!started || started->finished) return false;  // ended at once: carry on
    record->wait = WaitKind::Child;
    record->child = started;
    return true;
}

Routine::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();  // never started
    // The awaiting routine is being destroyed while its nested routine still runs: stop it.
    if (started && !started->finished && started->runner) started->runner->Stop(started);
}

RoutineRunner::~RoutineRunner() {
    // Frames are destroyed with their records; detach owners first.
    for (auto& r : records_) {
        // All records are marked before any frame is destroyed: a ChildAwaiter inside a frame then
        // finds its nested routine finished and does not call back into this runner.
        r->finished = true;
        r->runner = nullptr;
    }
    records_.clear();
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->finished; }));
}

std::shared_ptr<RoutineRecord> RoutineRunner::Start(Component* owner, Routine::Handle frame, std::string name,
                                                    RoutineRecord* parent, std::function<bool()> guard) {
    if (!frame) return nullptr;
    auto record = std::make_shared<RoutineRecord>();
    record->runner = this;
    record->frame = frame;
    record->owner = owner;
    record->name = std::move(name);
    if (parent) {
        record->parent = parent->weak_from_this();
        record->guard = guard ? std::move(guard) : parent->guard;
    }
    // Must come before the first step, since each co_await hands this pointer to its awaiter.
    frame.promise().record = record.get();
    records_.push_back(record);
    if (owner) owner->routines_.push_back(record);
    Resume(record, /*firstStep=*/true);
    return record;
}

void RoutineRunner::Park(RoutineRecord& r, WaitKind kind, double seconds, std::function<bool()> predicate) {
    r.wait = kind;
    r.predicate = std::move(predicate);
    // Keeps even a zero wait from ending at once: WaitForSeconds(0) parked in frame 100 is ready
    // from frame 101. With 0.5 seconds at time 10, wakeAt becomes 10.5.
    r.waitFrame = clock_.frame;
    switch (kind) {
        case WaitKind::ScaledTime: r.wakeAt = clock_.time + seconds; break;
        case WaitKind::RealTime: r.wakeAt = clock_.realtime + seconds; break;
        default: break;
    }
}

bool RoutineRunner::GuardAllows(RoutineRecord& r) {
    if (!r.guard) return true;
    try {
        return r.guard();
    } catch (const std::exception& e) {
        rk::Log::Error("{}resume guard of routine '{}' failed: {}", rk::Log::Prefix("Routine", "Resume"), r.name, e.what());
    } catch (...) {
        rk::Log::Error("{}resume guard of routine '{}' failed", rk::Log::Prefix("Routine", "Resume"), r.name);
    }
    return false;
}

void RoutineRunner::ResumeWaitingParent(RoutineRecord& r) {
    // A routine awaiting this one continues in the same frame.
    auto parent = r.parent.lock();
    // A parent still running may be inside await_suspend starting this very child, and then
    // carries on by itself.
    if (parent && !parent->finished && !parent->running && parent->wait == WaitKind::Child &&
        parent->child.get() == &r)
        Resume(parent);
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineRecord>& keep, bool firstStep) {
    // `keep` holds the record alive while its body runs, whatever the body stops.
    RoutineRecord& r = *keep;
    if (r.finished || r.stopRequested) return;
    if (!firstStep && !GuardAllows(r)) {
        if (r.finished) return;  // the guard stopped it itself
        Finish(r, false);
        ResumeWaitingParent(r);
        return;
    }
    // Cleared before the body runs, because its next co_await writes the new wait into the same
    // fields.
    r.wait = WaitKind::None;
    r.predicate = nullptr;
    r.child.reset();
    r.running = true;
    r.frame.resume();
    r.running = false;
    // Tested before stopRequested, so a body that stops itself and then returns without suspending
    // again still counts as completed.
    if (r.frame.done()) {
        const std::exception_ptr error = r.frame.promise().error;
        if (error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                rk::Log::Error("{}routine '{}' of {} failed: {}", rk::Log::Prefix("Routine", "Resume"), r.name,
                               r.owner ? r.owner->TypeName() : std::string("(none)"), e.what());
            } catch (...) {
                rk::Log::Error("{}routine '{}' failed", rk::Log::Prefix("Routine", "Resume"), r.name);
            }
        }
        Finish(r, error == nullptr);  // a routine that threw did not run to its end
        ResumeWaitingParent(r);
    } else if (r.stopRequested) {
        Finish(r, false);
    }
}

void RoutineRunner::Finish(RoutineRecord& r, bool completed) {
    if (r.finished) return;
    // Set first: stopping the child, destroying the frame and calling the handler can all lead
    // back to Stop, which then does nothing.
    r.finished = true;
    r.completed = completed;
    r.wait = WaitKind::None;
    r.predicate = nullptr;
    auto child = std::move(r.child);
    if (child) Stop(child);
    if (r.owner) {
        auto& list = r.owner->routines_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &r; }), list.end());
    }
    // Destroy the frame now: its locals (nested awaiters, tasks) go with it.
    if (r.frame) std::exchange(r.frame, nullptr).destroy();
    // Only marks the list for Compact; erasing here would shift the entries under a pass that is
    // indexing them.
    dirty_ = true;
    if (auto onEnd = std::move(r.onEnd)) onEnd(completed);
}

void RoutineRunner::Stop(const std::shared_ptr<RoutineRecord>& record) {
    if (!record || record->finished) return;
    if (record->running) {
        // Its body is on the stack: end it when it next suspends. Stop what it awaits now.
        record->stopRequested = true;
        if (auto child = record->child) Stop(child);
        return;
    }
    Finish(*record, false);
}

void RoutineRunner::StopAll(Component* owner) {
    if (!owner || owner->routines_.empty()) return;
    // Finish edits the owner's list, and an ended routine's handler may stop routines again.
    auto list = stopping_.Borrow();
    list->assign(owner->routines_.begin(), owner->routines_.end());
    for (auto& r : *list) Stop(r);
}

bool RoutineRunner::Ready(RoutineRecord& r) {
    switch (r.wait) {
        case WaitKind::NextFrame: return clock_.frame > r.waitFrame;
        case WaitKind::ScaledTime: return TimedWaitEnded(clock_.time, r.wakeAt, clock_.frame, r.waitFrame);
        case WaitKind::RealTime: return TimedWaitEnded(clock_.realtime, r.wakeAt, clock_.frame, r.waitFrame);
        // Also covers a child ended through Stop, which does not resume the waiting parent itself.
        case WaitKind::Child: return !r.child || r.child->finished;
        case WaitKind::Predicate: {
            try {
                return r.predicate && r.predicate();
            } catch (const std::exception& e) {
                rk::Log::Error("{}wait of routine '{}' failed: {}", rk::Log::Prefix("Routine", "Wait"), r.name, e.what());
                // A predicate that throws ends its routine as not completed instead of being asked
                // again each frame.
                Stop(r.shared_from_this());
                return false;
            }
        }
        default: return false;
    }
}

void RoutineRunner::StepFrame() {
    // Routines started during the pass land beyond n and wait for the next one. Each record is
    // copied out below, because such an append can move the vector's storage.
    const std::size_t n = records_.size();
    for (std::size_t i = 0; i < n && i < records_.size(); ++i) {
        auto r = records_[i];
        if (r->finished || r->running || r->wait == WaitKind::EndOfFrame || r->wait == WaitKind::None) continue;
        if (Ready(*r) && !r->finished) Resume(r);
    }
    Compact();
}

void RoutineRunner::StepEndOfFrame() {
    // Gathered before any is resumed, so a routine that waits for the end of the frame in a loop
    // runs once per pass.
    std::vector<std::shared_ptr<RoutineRecord>> due;
    for (auto& r : records_)
        if (!r->finished && r->wait == WaitKind::EndOfFrame) due.push_back(r);
    for (auto& r : due)
        if (!r->finished && r->wait == WaitKind::EndOfFrame) Resume(r);
    Compact();
}

void RoutineRunner::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    records_.erase(std::remove_if(records_.begin(), records_.end(), [](auto& r) { return r->finished; }), records_.end());
}

}  // namespace engine
