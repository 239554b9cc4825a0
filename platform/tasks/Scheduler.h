#pragma once
// The main-thread scheduler of awaitable tasks. Every continuation of a task runs on the main
// thread: work completed on the main thread continues inline, work completed on another thread is
// posted here and runs at the next Tick, which the engine's frame loop calls once per frame.
//
// A suspended coroutine waits through a Waiter. The waiter is shared between the coroutine's
// awaiter (which marks it dead when the coroutine frame is destroyed) and whoever will wake it
// (a timer, a completion source, the posted queue), so destroying a waiting coroutine never leaves
// a dangling resume behind. Reset() drops every pending continuation: waiters made before the
// reset never run, and fire-and-forget tasks are destroyed.
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace tasks {

// Which clock a delay counts: game time (scaled by the engine's time scale) or real time.
enum class DelayType { Scaled = 0, Realtime = 1 };

struct Waiter {
    std::coroutine_handle<> handle;   // resumed when woken (or)
    std::function<void()> action;     // run when woken
    bool alive = true;                // false once the waiting frame is gone
    std::uint64_t generation = 0;     // scheduler generation at registration
};
using WaiterPtr = std::shared_ptr<Waiter>;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // The process-wide scheduler the engine drives.
    static Scheduler& Main();

    // Makes the calling thread the main thread (the constructing thread is the default).
    void BindMainThread();
    bool IsMainThread() const;

    // Advances both clocks and runs, in this order: timers that are due, work posted before this
    // call, and yields registered before this call. Work registered while ticking runs next time.
    // Main thread only.
    void Tick(double scaledDeltaSeconds, double realDeltaSeconds);

    // Drops every pending continuation, timer and posted action, destroys every fire-and-forget
    // task that is still running, and starts a new generation. Main thread only. Called from
    // inside a continuation (the soft restart usually runs as a task), the fire-and-forget frames
    // are destroyed once that continuation has reached its next wait or its end, so the code that
    // called Reset never runs on a destroyed frame; nothing it awaited before the reset resumes.
    void Reset();

    // Runs an action on the main thread at the next Tick. Any thread.
    void Post(std::function<void()> action);

    double ScaledNowMs() const { return scaledNowMs_; }
    double RealNowMs() const { return realNowMs_; }
    std::uint64_t Generation() const { return generation_.load(); }
    std::size_t PendingCount() const;
    std::size_t DetachedCount() const;

    // --- used by awaiters -----------------------------------------------------------------
    WaiterPtr MakeWaiter(std::coroutine_handle<> handle);
    // Wakes a waiter: inline when called on the main thread, else at the next Tick.
    void Wake(const WaiterPtr& waiter);
    // Queues a waiter for the next Tick. Any thread.
    void PostWaiter(WaiterPtr waiter);
    void AddTimer(WaiterPtr waiter, double delayMs, DelayType type);
    void AddYield(WaiterPtr waiter);
    // Runs a waiter now if it is still alive and of the current generation. Main thread only.
    void RunWaiter(const WaiterPtr& waiter);

    // Fire-and-forget frames, destroyed by Reset or when they finish.
    void AddDetached(std::coroutine_handle<> frame);
    void RemoveDetached(std::coroutine_handle<> frame);

private:
    using TimerKey = std::pair<double, std::uint64_t>;
    std::thread::id mainThread_;
    mutable std::mutex postedMutex_;
    std::vector<WaiterPtr> posted_;
    std::vector<WaiterPtr> yields_;
    std::map<TimerKey, WaiterPtr> scaledTimers_;
    std::map<TimerKey, WaiterPtr> realTimers_;
    mutable std::mutex detachedMutex_;
    std::unordered_map<void*, std::coroutine_handle<>> detached_;
    // Fire-and-forget frames dropped by a Reset made inside a continuation, destroyed once no
    // continuation is running (guarded by detachedMutex_).
    std::unordered_map<void*, std::coroutine_handle<>> doomed_;
    int resuming_ = 0;  // continuations on the stack (main thread)
    std::uint64_t timerSeq_ = 0;
    std::atomic<std::uint64_t> generation_{1};  // read by other threads when they make waiters
    double scaledNowMs_ = 0;
    double realNowMs_ = 0;
};

}  // namespace tasks
