/*
 * Runs a thread that wakes at fixed marks and queues a heartbeat when the last one was answered,
 * while replies and the timeout check are handled outside it. Queueing sets Ping, a good reply
 * sets Pong, and an error reply sets Dead, which holds back the periodic sends. Stopping sets the
 * stop flag, wakes the clock and joins, in that order. Each clock pairs its wait with a mutex, so
 * a wake cannot fall between a waiter's check and its sleep.
 */
#include "client/System/Managers/HeartBeater.h"

#include <chrono>

#include "platform/base/Log.h"
#include "sim/enums/EnumTraits.h"

namespace {

class SteadyClock final : public HeartBeater::Clock {
public:
    std::int64_t NowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    bool WaitUntil(std::int64_t deadlineMs, const std::atomic<bool>& stop) override {
        std::unique_lock lock(mutex_);
        while (!stop.load(std::memory_order_acquire)) {
            // Recomputed on each pass, because the wait may end early without a reason. A deadline
            // already past returns true at once.
            const auto left = deadlineMs - NowMs();
            if (left <= 0) return true;
            cv_.wait_for(lock, std::chrono::milliseconds(left));
        }
        return false;
    }
    void Wake() override {
        // Taking the lock orders the stop flag's store before the waiter's next check.
        { std::lock_guard lock(mutex_); }
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
};

}  // namespace

std::shared_ptr<HeartBeater::Clock> HeartBeater::Clock::Steady() { return std::make_shared<SteadyClock>(); }

bool HeartBeater::ManualClock::WaitUntil(std::int64_t deadlineMs, const std::atomic<bool>& stop) {
    std::unique_lock lock(mutex_);
    // Recorded under the mutex that Advance and Wake also take: a test that sees Parks grow and
    // then advances the clock cannot get in before the wait has begun.
    lastDeadline_.store(deadlineMs, std::memory_order_release);
    waiters_.fetch_add(1, std::memory_order_acq_rel);
    parks_.fetch_add(1, std::memory_order_acq_rel);
    cv_.wait(lock, [&] { return stop.load(std::memory_order_acquire) || NowMs() >= deadlineMs; });
    waiters_.fetch_sub(1, std::memory_order_acq_rel);
    // A stop wins over a deadline reached at the same time.
    return !stop.load(std::memory_order_acquire);
}

void HeartBeater::ManualClock::Wake() {
    { std::lock_guard lock(mutex_); }
    cv_.notify_all();
}

void HeartBeater::ManualClock::Advance(std::int64_t ms) {
    {
        std::lock_guard lock(mutex_);
        // Time moves under the lock, or a waiter could test the old time and then miss the
        // notification.
        now_.fetch_add(ms, std::memory_order_acq_rel);
    }
    cv_.notify_all();
}

HeartBeater::HeartBeater(NetworkManager* net, std::shared_ptr<Clock> clock,
                         std::function<std::shared_ptr<const IMsg>()> make)
    : net_(net), clock_(clock ? std::move(clock) : Clock::Steady()), makeRequest_(std::move(make)) {}

// The thread works on a raw pointer to this object, so it must be joined before the members go.
HeartBeater::~HeartBeater() { HeartAttack(); }

void HeartBeater::StartHeartBeat() {
    // A joinable thread is what counts as started; HeartAttack makes it unjoinable again.
    if (heartBeatThread_.joinable()) return;
    state_.store(HeartBeatState::Pong, std::memory_order_release);
    startTime_ = clock_->NowMs();
    // The 6 s timeout runs from the start, before any request has been queued.
    pingTime_.store(startTime_, std::memory_order_release);
    // HeartAttack leaves this flag set; without clearing it before the thread starts, Run would
    // end at once.
    stop_.store(false, std::memory_order_release);
    running_.store(true, std::memory_order_release);
    heartBeatThread_ = std::thread([this] { Run(); });
}

void HeartBeater::Run() {
    state_.store(HeartBeatState::Pong, std::memory_order_release);
    // Fixed 3 s marks from the start, so a clock that moves in steps (tests) wakes the thread at
    // the same marks however late it reaches its wait.
    std::int64_t deadline = startTime_ + HEART_BEAT_PERIOD;
    while (!stop_.load(std::memory_order_acquire)) {
        if (!clock_->WaitUntil(deadline, stop_)) break;
        // Moved on before the skips below, so a skipped mark waits for the next one instead of
        // spinning. A start at 1000 gives marks at 4000, 7000 and 10000.
        deadline += HEART_BEAT_PERIOD;
        if (Paused.load(std::memory_order_acquire)) continue;
        if (!net_ || !net_->Connected()) continue;
        // An unanswered request is not followed by another, so its ping time ages: queued at 4000
        // without a reply, it times out at 10000.
        if (state_.load(std::memory_order_acquire) != HeartBeatState::Pong) continue;
        SendHeartBeat();
    }
}

void HeartBeater::HeartAttack() {
    if (!heartBeatThread_.joinable()) return;
    rk::Log::Info("<color=lime>[SessionManager] HeartBeat stopped.</color>");
    stop_.store(true, std::memory_order_release);
    clock_->Wake();
    // Must not run on the heartbeat thread, which cannot join itself.
    heartBeatThread_.join();
    heartBeatThread_ = std::thread();
    running_.store(false, std::memory_order_release);
    Paused.store(false, std::memory_order_release);
}

void HeartBeater::Pause() {
    // While ForceHeartBeat is set a pause has no effect; Resume clears that flag.
    if (!ForceHeartBeat.load(std::memory_order_acquire)) Paused.store(true, std::memory_order_release);
}

void HeartBeater::Resume() {
    ForceHeartBeat.store(false, std::memory_order_release);
    Paused.store(false, std::memory_order_release);
    // Sends whatever the state is, even Dead, and renews the ping time. The timeout check ignores
    // Paused, so a long pause can read as timed out until this send.
    SendHeartBeat();
}

void HeartBeater::SendHeartBeat() {
    if (!running_.load(std::memory_order_acquire) || stop_.load(std::memory_order_acquire)) return;
    // Ping and its time first: a reply dispatched right after the queueing must find them set,
    // or its Pong would be overwritten and no heartbeat would go again.
    pingTime_.store(clock_->NowMs(), std::memory_order_release);
    state_.store(HeartBeatState::Ping, std::memory_order_release);
    if (net_) net_->EnqueueShared(makeRequest_());
}

bool HeartBeater::CheckIfHeartBeatTimedout() const {
    if (!running_.load(std::memory_order_acquire)) return false;
    const auto ping = pingTime_.load(std::memory_order_acquire);
    // None is the smallest 64-bit value; subtracting it from the clock's time would overflow.
    if (ping == None) return false;
    // The state plays no part: answered heartbeats renew the ping time every 3 s. For a ping at
    // 4000, 9999 is still in time and 10000 is timed out.
    return static_cast<double>(clock_->NowMs() - ping) >= HEART_BEAT_TIMEOUT_IN_SECONDS * 1000.0;
}

void HeartBeater::ReceiveHeartBeatPong(MsgErrorCode errorCode) {
    if (errorCode != MsgErrorCode{}) {
        rk::Log::Error("<color=lime>[SessionManager] HeartBeat Failed by {}</color>", rk::EnumToString(errorCode));
        // Run sends only in Pong, so the periodic requests cease until a good reply, a Resume or a
        // new start changes the state.
        state_.store(HeartBeatState::Dead, std::memory_order_release);
        return;
    }
    state_.store(HeartBeatState::Pong, std::memory_order_release);
    pongTime_.store(clock_->NowMs(), std::memory_order_release);
}
