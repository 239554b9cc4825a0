#pragma once
// Task<T>: an eager coroutine (it runs at once, up to its first suspension) whose result is
// awaited with co_await. Continuations run on the main thread (see Scheduler).
//
// Ownership: the Task object owns the coroutine frame. Destroying a Task that has not finished
// cancels it: the frame and everything it awaits are destroyed, and no continuation of it runs
// later. Forget() hands the frame to the scheduler instead (fire-and-forget): it runs to its end,
// a failure is logged, and Scheduler::Reset destroys it if it is still waiting.
#include <coroutine>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Log.h"
#include "platform/tasks/Scheduler.h"

namespace tasks {

// Raised into awaiting code by a cancelled completion source.
class OperationCanceled : public std::runtime_error {
public:
    OperationCanceled() : std::runtime_error("the operation was canceled") {}
};

template <typename T = void>
class Task;

namespace detail {

// Logs the failure of a fire-and-forget task.
inline void LogForgottenFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        // cancellation of forgotten work is not a failure
    } catch (const std::exception& e) {
        rk::Log::Error("{}fire-and-forget task failed: {}", rk::Log::Prefix("Task", "Forget"), e.what());
    } catch (...) {
        rk::Log::Error("{}fire-and-forget task failed with an unknown error", rk::Log::Prefix("Task", "Forget"));
    }
}

struct PromiseBase {
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    bool done = false;
    bool detached = false;

    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
            PromiseBase& p = h.promise();
            p.done = true;
            if (p.detached) {
                if (p.error) LogForgottenFailure(p.error);
                Scheduler::Main().RemoveDetached(h);
                h.destroy();
                return std::noop_coroutine();
            }
            if (p.continuation) return std::exchange(p.continuation, nullptr);
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& v) {
        value.emplace(std::forward<U>(v));
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) noexcept : h_(h) {}
    Task(Task&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Release();
            h_ = std::exchange(o.h_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    bool Valid() const { return static_cast<bool>(h_); }
    // True once the task ran to its end (with a value or an error).
    bool IsReady() const { return h_ && h_.promise().done; }
    bool IsFaulted() const { return IsReady() && h_.promise().error != nullptr; }

    // The result of a finished task; rethrows its error. Throws std::logic_error while running.
    decltype(auto) GetResult() const {
        if (!h_) throw std::logic_error("Task::GetResult: empty task");
        if (!h_.promise().done) throw std::logic_error("Task::GetResult: the task has not finished");
        if (h_.promise().error) std::rethrow_exception(h_.promise().error);
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*h_.promise().value);
    }

    // Fire-and-forget: the task keeps running without an owner; a failure is logged.
    void Forget() && {
        if (!h_) return;
        Handle h = std::exchange(h_, nullptr);
        if (h.promise().done) {
            if (h.promise().error) detail::LogForgottenFailure(h.promise().error);
            h.destroy();
            return;
        }
        h.promise().detached = true;
        Scheduler::Main().AddDetached(h);
    }

    struct Awaiter {
        Handle h;
        std::coroutine_handle<> awaiting;  // the coroutine this awaiter registered, if any
        bool await_ready() const noexcept { return !h || h.promise().done; }
        void await_suspend(std::coroutine_handle<> a) {
            // One continuation per task: a second one would silently replace the first.
            if (h.promise().continuation) throw std::logic_error("the task is awaited already");
            h.promise().continuation = awaiting = a;
        }
        T await_resume() {
            if (!h) throw std::logic_error("co_await on an empty task");
            if (h.promise().error) std::rethrow_exception(h.promise().error);
            // A finished task may be awaited again: copyable results stay in the task.
            if constexpr (std::is_copy_constructible_v<T>)
                return *h.promise().value;
            else if constexpr (!std::is_void_v<T>)
                return std::move(*h.promise().value);
        }
        ~Awaiter() {
            // The awaiting frame is being destroyed while the task still runs: forget it.
            if (h && awaiting && !h.promise().done && h.promise().continuation == awaiting)
                h.promise().continuation = nullptr;
        }
    };
    Awaiter operator co_await() const& noexcept { return Awaiter{h_}; }

private:
    void Release() {
        if (h_) std::exchange(h_, nullptr).destroy();
    }
    Handle h_;
};

namespace detail {
template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}
inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

// Awaiter that parks the coroutine on a scheduler waiter until something wakes it.
struct WaiterAwaiter {
    WaiterPtr waiter;
    ~WaiterAwaiter() {
        if (waiter) waiter->alive = false;
    }
    WaiterAwaiter() = default;
    WaiterAwaiter(WaiterAwaiter&& o) noexcept : waiter(std::move(o.waiter)) {}
    WaiterAwaiter& operator=(WaiterAwaiter&&) = delete;
};
}  // namespace detail

// co_await Delay(ms): resumes after that many milliseconds of game (scaled) time or real time.
struct DelayAwaiter : detail::WaiterAwaiter {
    double ms;
    DelayType type;
    DelayAwaiter(double m, DelayType t) : ms(m), type(t) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        waiter = Scheduler::Main().MakeWaiter(h);
        Scheduler::Main().AddTimer(waiter, ms, type);
    }
    void await_resume() const noexcept {}
};
inline DelayAwaiter Delay(double milliseconds, DelayType type = DelayType::Scaled) { return {milliseconds, type}; }

// co_await Yield(): resumes at the next Tick (the next frame).
struct YieldAwaiter : detail::WaiterAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) {
        waiter = Scheduler::Main().MakeWaiter(h);
        Scheduler::Main().AddYield(waiter);
    }
    void await_resume() const noexcept {}
};
inline YieldAwaiter Yield() { return {}; }

// co_await SwitchToMainThread(): from another thread, continues on the main thread at the next
// Tick; on the main thread it continues at once.
struct MainThreadAwaiter : detail::WaiterAwaiter {
    bool await_ready() const noexcept { return Scheduler::Main().IsMainThread(); }
    void await_suspend(std::coroutine_handle<> h) {
        waiter = Scheduler::Main().MakeWaiter(h);
        Scheduler::Main().PostWaiter(waiter);
    }
    void await_resume() const noexcept {}
};
inline MainThreadAwaiter SwitchToMainThread() { return {}; }

// A value completed at most once, from any thread. Awaiting code continues on the main thread.
template <typename T = void>
class CompletionSource {
    struct Empty {};
    using Stored = std::conditional_t<std::is_void_v<T>, Empty, T>;
    struct State {
        std::mutex mutex;
        bool done = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<WaiterPtr> waiters;
    };

public:
    CompletionSource() : s_(std::make_shared<State>()) {}

    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        return Complete([&](State& s) { s.value.emplace(std::move(value)); });
    }
    template <typename U = T>
        requires std::is_void_v<U>
    bool TrySetResult() {
        return Complete([](State& s) { s.value.emplace(); });
    }
    // Like TrySetResult, but a second completion throws std::logic_error.
    template <typename... A>
    void SetResult(A&&... a) {
        if (!TrySetResult(std::forward<A>(a)...)) throw std::logic_error("CompletionSource: already completed");
    }
    bool TrySetException(std::exception_ptr error) {
        return Complete([&](State& s) { s.error = std::move(error); });
    }
    bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceled())); }

    bool IsCompleted() const {
        std::lock_guard lock(s_->mutex);
        return s_->done;
    }

    struct Awaiter : detail::WaiterAwaiter {
        std::shared_ptr<State> s;
        explicit Awaiter(std::shared_ptr<State> st) : s(std::move(st)) {}
        bool await_ready() const {
            std::lock_guard lock(s->mutex);
            return s->done;
        }
        bool await_suspend(std::coroutine_handle<> h) {
            std::lock_guard lock(s->mutex);
            if (s->done) return false;
            waiter = Scheduler::Main().MakeWaiter(h);
            s->waiters.push_back(waiter);
            return true;
        }
        auto await_resume() const {
            std::lock_guard lock(s->mutex);
            if (s->error) std::rethrow_exception(s->error);
            if constexpr (!std::is_void_v<T>) return T(*s->value);
        }
    };
    Awaiter operator co_await() const { return Awaiter(s_); }

    // A task that ends with the source's value.
    Task<T> GetTask() const { return Await(s_); }

private:
    static Task<T> Await(std::shared_ptr<State> s) { co_return co_await Awaiter(std::move(s)); }

    template <typename F>
    bool Complete(F&& set) {
        std::vector<WaiterPtr> waiters;
        {
            std::lock_guard lock(s_->mutex);
            if (s_->done) return false;
            set(*s_);
            s_->done = true;
            waiters.swap(s_->waiters);
        }
        auto& scheduler = Scheduler::Main();
        for (auto& w : waiters) scheduler.Wake(w);
        return true;
    }
    std::shared_ptr<State> s_;
};

template <typename T>
Task<T> FromResult(T value) {
    co_return value;
}
inline Task<void> CompletedTask() { co_return; }

}  // namespace tasks
