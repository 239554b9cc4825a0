#pragma once
// The session's heartbeat: a thread that, every HEART_BEAT_PERIOD ms, queues one heartbeat
// request while the previous one was answered, and the check that declares the connection lost
// HEART_BEAT_TIMEOUT_IN_SECONDS after the last heartbeat was queued.
//
//   auto beater = HeartBeater::Create<C2G::HeartBeatReq, C2G::HeartBeatRes>(net, clock);
//   beater->StartHeartBeat();                 // on login
//   if (beater->CheckIfHeartBeatTimedout()) { ... }   // every frame
//   beater->HeartAttack();                    // stop: wakes and joins the thread
//
// Threads: the heartbeat thread reads Paused, the state and whether it should run, reads the
// manager's Connected() and queues through its thread-safe send queue; it writes the state and
// the ping time. The main thread does everything else. Every shared value is one atomic, the
// ping and pong times as 64-bit millisecond ticks of the clock. No lock is held while sending.
//
// The clock is injectable: Clock::Steady() is the real one; tests use a ManualClock and advance
// it, which wakes the thread's wait exactly when its period has passed on that clock.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "client/System/Managers/NetworkManager.h"
#include "protocol/core/Messages.h"

class HeartBeater : public std::enable_shared_from_this<HeartBeater> {
public:
    enum class HeartBeatState : std::int32_t { Dead = 0, Ping = 1, Pong = 2 };

    static constexpr std::int64_t HEART_BEAT_PERIOD = 3000;
    static constexpr double HEART_BEAT_TIMEOUT_IN_SECONDS = 6.0;

    // Millisecond ticks and an interruptible wait. Every member is thread-safe.
    class Clock {
    public:
        virtual ~Clock() = default;
        virtual std::int64_t NowMs() const = 0;
        // Waits until NowMs() >= deadlineMs or `stop` is set (and Wake() was called). Returns
        // false when stopped.
        virtual bool WaitUntil(std::int64_t deadlineMs, const std::atomic<bool>& stop) = 0;
        virtual void Wake() = 0;
        // The process's steady clock.
        static std::shared_ptr<Clock> Steady();
    };
    // A clock that moves only when told to (tests): Advance wakes every waiter whose deadline
    // has come.
    class ManualClock final : public Clock {
    public:
        std::int64_t NowMs() const override { return now_.load(std::memory_order_acquire); }
        bool WaitUntil(std::int64_t deadlineMs, const std::atomic<bool>& stop) override;
        void Wake() override;
        void Advance(std::int64_t ms);
        // How many threads wait right now, how many waits began so far, and the deadline of the
        // latest wait (tests use them to know that the thread has done its work and waits again).
        int Waiters() const { return waiters_.load(std::memory_order_acquire); }
        std::int64_t Parks() const { return parks_.load(std::memory_order_acquire); }
        std::int64_t LastDeadline() const { return lastDeadline_.load(std::memory_order_acquire); }

    private:
        std::atomic<std::int64_t> now_{0};
        std::atomic<int> waiters_{0};
        std::atomic<std::int64_t> parks_{0};
        std::atomic<std::int64_t> lastDeadline_{0};
        std::mutex mutex_;
        std::condition_variable cv_;
    };

    // A heartbeater that queues Req and listens to Res (persistent handler) on `net`.
    template <typename Req, typename Res>
    static std::shared_ptr<HeartBeater> Create(NetworkManager* net, std::shared_ptr<Clock> clock) {
        auto beater = std::shared_ptr<HeartBeater>(
            new HeartBeater(net, std::move(clock), [] { return std::make_shared<const Req>(); }));
        if (net) net->Subscribe<Res>(beater, &HeartBeater::OnPong<Res>);
        return beater;
    }
    ~HeartBeater();
    HeartBeater(const HeartBeater&) = delete;
    HeartBeater& operator=(const HeartBeater&) = delete;

    // Main thread. Does nothing while the thread runs; else state Pong, ping time now, thread up.
    void StartHeartBeat();
    // Main thread. Stops and joins the thread and clears Paused; keeps state and ping time.
    void HeartAttack();
    // Pause: Paused unless ForceHeartBeat. Resume: clears both, then SendHeartBeat.
    void Pause();
    void Resume();
    // While the thread runs: queues a request, ping time now, state Ping. Either thread.
    void SendHeartBeat();
    // True when the thread runs, a ping time is held and >= 6 s passed since it.
    bool CheckIfHeartBeatTimedout() const;
    // A heartbeat reply: an error sets Dead (logged), else Pong and the pong time.
    void ReceiveHeartBeatPong(MsgErrorCode errorCode);

    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    HeartBeatState State() const { return state_.load(std::memory_order_acquire); }
    std::optional<std::int64_t> PingTimeMs() const { return Ticks(pingTime_); }
    std::optional<std::int64_t> PongTimeMs() const { return Ticks(pongTime_); }
    Clock& GetClock() const { return *clock_; }

    std::atomic<bool> ForceHeartBeat{false};
    std::atomic<bool> Paused{false};

private:
    static constexpr std::int64_t None = std::numeric_limits<std::int64_t>::min();
    HeartBeater(NetworkManager* net, std::shared_ptr<Clock> clock, std::function<std::shared_ptr<const IMsg>()> make);
    template <typename Res>
    void OnPong(const Res& reply) {
        ReceiveHeartBeatPong(reply.errorCode);
    }
    static std::optional<std::int64_t> Ticks(const std::atomic<std::int64_t>& t) {
        const auto v = t.load(std::memory_order_acquire);
        return v == None ? std::nullopt : std::optional<std::int64_t>(v);
    }
    void Run();

    NetworkManager* net_;
    std::shared_ptr<Clock> clock_;
    std::function<std::shared_ptr<const IMsg>()> makeRequest_;
    std::thread heartBeatThread_;  // main thread only
    std::int64_t startTime_ = 0;   // written before the thread starts
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::atomic<HeartBeatState> state_{HeartBeatState::Pong};
    std::atomic<std::int64_t> pingTime_{None};
    std::atomic<std::int64_t> pongTime_{None};
};
