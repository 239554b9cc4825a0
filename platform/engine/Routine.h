#pragma once
// Routines: C++20 coroutines owned by a component and stepped by the frame loop.
//
//   engine::Routine Blink(engine::Component& self) {
//       while (true) {
//           co_await engine::WaitForSeconds(0.5);      // game time
//           co_await engine::WaitForSecondsRealtime(1); // real time, ignores the time scale
//           co_await engine::NextFrame();
//           co_await engine::WaitEndOfFrame();          // after every late update of the frame
//           co_await engine::WaitUntil([&] { return ready; });
//           co_await OtherRoutine();                    // nested; same owner
//           int v = co_await SomeTask();                // a tasks::Task, polled once per frame
//       }
//   }
//   auto handle = component.StartRoutine(Blink(component), "blink");
//
// A routine runs at once when started, up to its first wait. Waits on the next frame, on time and
// on predicates are checked once per frame after the updates; end-of-frame waits after the late
// updates. A routine ends when its body returns, when it is stopped (by handle, by name, or with
// all routines of its owner), and when its owner is disabled, deactivated or destroyed. A routine
// that throws is logged and ends; a routine that awaits a nested one continues as soon as the
// nested one ends, in the same frame.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/Scratch.h"
#include "platform/tasks/Task.h"

namespace engine {

class Component;
class RoutineRunner;
struct RoutineRecord;

struct NextFrame {};
struct WaitEndOfFrame {};
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
};
// When a wait on time ends: in a later frame than it began, once the clock reached its end (a
// microsecond's tolerance for the rounding of summed frame steps: ten of 0.1 s reach 1 s).
// Routines, and what times itself the same way without one, use this rule.
inline bool TimedWaitEnded(double now, double endsAt, std::uint64_t frame, std::uint64_t startFrame) {
    constexpr double kTimeEpsilon = 1e-6;
    return now + kTimeEpsilon >= endsAt && frame > startFrame;
}
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

enum class WaitKind { None, NextFrame, ScaledTime, RealTime, EndOfFrame, Predicate, Child };

class Routine;
// A nested routine that may be cut short between its steps (see WithResumeGuard).
struct GuardedRoutine;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        RoutineRecord* record;
        WaitKind kind;
        double seconds = 0;
        std::function<bool()> predicate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<>);
        void await_resume() const noexcept {}
    };
    struct ChildAwaiter {
        RoutineRecord* record;
        Handle child;
        std::function<bool()> guard;
        std::shared_ptr<RoutineRecord> started;
        ChildAwaiter(RoutineRecord* r, Handle c, std::function<bool()> g = {}) : record(r), child(c), guard(std::move(g)) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept
            : record(o.record), child(std::exchange(o.child, nullptr)), guard(std::move(o.guard)),
              started(std::move(o.started)) {}
        ~ChildAwaiter();
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(std::coroutine_handle<>);
        void await_resume() const noexcept {}
    };
    template <typename T>
    struct TaskAwaiter {
        RoutineRecord* record;
        tasks::Task<T>* task;
        bool await_ready() const noexcept { return !task->Valid() || task->IsReady(); }
        void await_suspend(std::coroutine_handle<>);
        T await_resume() const {
            if constexpr (std::is_void_v<T>)
                task->GetResult();
            else
                return T(task->GetResult());
        }
    };

    struct promise_type {
        RoutineRecord* record = nullptr;
        std::exception_ptr error;
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        WaitAwaiter await_transform(NextFrame) { return {record, WaitKind::NextFrame}; }
        WaitAwaiter await_transform(WaitEndOfFrame) { return {record, WaitKind::EndOfFrame}; }
        WaitAwaiter await_transform(WaitForSeconds w) { return {record, WaitKind::ScaledTime, w.seconds}; }
        WaitAwaiter await_transform(WaitForSecondsRealtime w) { return {record, WaitKind::RealTime, w.seconds}; }
        WaitAwaiter await_transform(WaitUntil w) { return {record, WaitKind::Predicate, 0, std::move(w.predicate)}; }
        WaitAwaiter await_transform(WaitWhile w) {
            return {record, WaitKind::Predicate, 0, [p = std::move(w.predicate)] { return !p(); }};
        }
        ChildAwaiter await_transform(Routine&& child) { return ChildAwaiter(record, child.Release()); }
        ChildAwaiter await_transform(GuardedRoutine&& child);
        template <typename T>
        TaskAwaiter<T> await_transform(tasks::Task<T>& task) {
            return {record, &task};
        }
        template <typename T>
        TaskAwaiter<T> await_transform(tasks::Task<T>&& task) {
            return {record, &task};
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool Valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, nullptr); }

private:
    Handle h_;
};

struct GuardedRoutine {
    Routine routine;
    std::function<bool()> keepGoing;
};

// co_await WithResumeGuard(work, keepGoing): runs `work` as a nested routine whose first step runs
// at once, as always; before every later resume of it (and of the routines it awaits in turn),
// `keepGoing` is asked, and when it answers false (or throws) that routine ends there: the rest of
// its body never runs. The awaiting routine continues in the frame in which the nested one ends,
// by completion or by its guard. Cancellation of a blocking run between its steps is built on this.
inline GuardedRoutine WithResumeGuard(Routine work, std::function<bool()> keepGoing) {
    return GuardedRoutine{std::move(work), std::move(keepGoing)};
}

inline Routine::ChildAwaiter Routine::promise_type::await_transform(GuardedRoutine&& child) {
    return ChildAwaiter(record, child.routine.Release(), std::move(child.keepGoing));
}

// One started routine. Owned by the runner and by its owner's list; handles hold it weakly.
struct RoutineRecord : std::enable_shared_from_this<RoutineRecord> {
    RoutineRunner* runner = nullptr;
    Routine::Handle frame;
    Component* owner = nullptr;
    std::string name;
    WaitKind wait = WaitKind::None;
    double wakeAt = 0;
    std::uint64_t waitFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineRecord> child;
    std::weak_ptr<RoutineRecord> parent;
    bool running = false;
    bool stopRequested = false;
    bool finished = false;
    bool completed = false;  // ran to its end (not stopped)
    std::function<void(bool completed)> onEnd;
    std::function<bool()> guard;  // asked before every resume after the first; false ends it

    RoutineRecord() = default;
    RoutineRecord(const RoutineRecord&) = delete;
    RoutineRecord& operator=(const RoutineRecord&) = delete;
    ~RoutineRecord();
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineRecord> r) : r_(std::move(r)) {}
    bool IsRunning() const;
    // Stops the routine (and any routine it awaits). Nothing when it has ended.
    void Stop() const;
    std::string Name() const;
    bool operator==(const RoutineHandle& o) const { return r_.lock() == o.r_.lock(); }

private:
    friend class Component;
    std::weak_ptr<RoutineRecord> r_;
};

// Steps every routine of one engine. Used by Engine and Component.
class RoutineRunner {
public:
    // Clocks read at each wait, set by the engine.
    struct Clock {
        double time = 0;
        double realtime = 0;
        std::uint64_t frame = 0;
    };
    explicit RoutineRunner(const Clock& clock) : clock_(clock) {}
    ~RoutineRunner();

    // Starts a routine and runs its first step. A nested routine (with `parent`) takes `guard`, or
    // else its parent's.
    std::shared_ptr<RoutineRecord> Start(Component* owner, Routine::Handle frame, std::string name,
                                         RoutineRecord* parent = nullptr, std::function<bool()> guard = {});
    void Stop(const std::shared_ptr<RoutineRecord>& record);
    void StopAll(Component* owner);
    // Resumes routines whose wait on a frame, on time, on a predicate, or on a child is over.
    void StepFrame();
    // Resumes routines waiting for the end of the frame.
    void StepEndOfFrame();
    std::size_t Count() const;

    // Used by awaiters.
    void Park(RoutineRecord& record, WaitKind kind, double seconds, std::function<bool()> predicate);

private:
    void Resume(const std::shared_ptr<RoutineRecord>& record, bool firstStep = false);
    bool GuardAllows(RoutineRecord& record);
    void ResumeWaitingParent(RoutineRecord& record);
    void Finish(RoutineRecord& record, bool completed);
    void Compact();
    bool Ready(RoutineRecord& record);

    const Clock& clock_;
    std::vector<std::shared_ptr<RoutineRecord>> records_;
    // The copies of an owner's list that StopAll walks, kept between calls.
    rk::KeptPool<std::vector<std::shared_ptr<RoutineRecord>>> stopping_;
    bool dirty_ = false;
};

template <typename T>
void Routine::TaskAwaiter<T>::await_suspend(std::coroutine_handle<>) {
    tasks::Task<T>* t = task;
    record->runner->Park(*record, WaitKind::Predicate, 0, [t] { return t->IsReady(); });
}

}  // namespace engine
