#pragma once
// The runner of one match as the client drives it: started once with its start parameters (local
// or multiplayer mode, the snapshot to resume from, the start time-out, the network client), then
// updated every engine frame with the elapsed wall time, which it turns into ticks (30 per
// second). It owns the session (a LocalSession or a NetworkSession) and offers what the match
// lifecycle and the views read of it: the verified and the predicted frame, whether the start
// timed out, the pause flag, the game-started and game-resynced notifications, the events.
//
// Multiplayer: the network session keeps real time (docs/lockstep.md, "Networked sessions"); the
// runner gives it one wall tick per 1/30 s of elapsed time. The frames it returns are the same
// objects for the whole match (a resync copies into them).
//
// Start time-out: in multiplayer mode, when no verified frame exists once the start time-out of
// wall time has passed (paused time not counted), the runner reports StartTimedOut and stops
// simulating; the caller shuts it down. Local mode has a verified frame from the start.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/base/Event.h"
#include "platform/lockstep/Runner.h"

namespace lockstep {

enum class RunnerMode : std::int32_t { Local = 0, Multiplayer = 1 };

// The match start's time-out: 12.0 s without a verified frame.
inline constexpr std::int64_t kMatchStartTimeoutMicros = 12'000'000;

struct RunnerStartParameters {
    RunnerMode Mode = RunnerMode::Multiplayer;
    // Kept for recordings (the kit does not read it).
    Bytes RuntimeConfig;
    // Local mode only: a snapshot to resume from (empty: the first frame) and its frame number,
    // which must match the snapshot's.
    Bytes FrameData;
    std::int32_t InitialFrame = 0;
    // Wall time without a verified frame after which the start counts as failed; 0: no limit.
    std::int64_t StartTimeoutMicros = 0;
    // Multiplayer only: how inputs reach the other peers.
    std::unique_ptr<ITransport> NetworkClient;
    // Local mode only: the sync test (roll back this many ticks after every tick; 0 off).
    std::int32_t SyncTestTicks = 0;
    // Record every (verified) tick's inputs and checksums from the start (GetRecording).
    bool Record = false;
    // The session's events wait until DispatchEvents() (instead of being delivered after each
    // tick): an engine-side owner delivers them once per engine frame.
    bool HoldEventDelivery = false;
};

class SessionRunner {
public:
    explicit SessionRunner(const Simulator& simulator);
    ~SessionRunner();
    SessionRunner(const SessionRunner&) = delete;
    SessionRunner& operator=(const SessionRunner&) = delete;

    // Starts the session; false (with the reason in error) when the parameters do not fit: a
    // multiplayer start without a network client, a snapshot that does not restore or whose frame
    // number is not InitialFrame, or a runner that was started already. GameStarted is raised.
    bool Start(RunnerStartParameters parameters, std::string* error = nullptr);
    // Elapsed wall time since the last update: runs the ticks now due (at most 15 at once).
    // Nothing happens before Start, after Shutdown, after a start time-out or while paused.
    void Update(std::int64_t elapsedMicros);
    // Stops the session and drops its frames; the runner cannot be started again.
    void Shutdown();

    bool IsRunning() const { return started_ && !shutDown_; }
    bool IsShutDown() const { return shutDown_; }
    RunnerMode Mode() const { return mode_; }
    bool HasNetworkClient() const { return network_ != nullptr; }
    // The flag that stops the runner from updating its session: the simulation pauses and the
    // wall time that passes meanwhile is dropped (no burst of ticks on resume).
    bool IsPaused() const { return paused_; }
    void SetPaused(bool paused);
    bool StartTimedOut() const { return timedOut_; }

    // The frames (null before Start and after Shutdown). In local mode both are the same frame.
    Frame* Verified();
    Frame* Predicted();
    bool HasVerifiedFrame() const;
    EventDispatcher* Events();
    // Delivers the events waiting in a session started with HoldEventDelivery (nothing without a
    // session).
    void DispatchEvents();
    LocalSession* Local() { return local_.get(); }
    NetworkSession* Network() { return network_.get(); }
    const Simulator& GetSimulator() const { return *sim_; }
    const Bytes& RuntimeConfig() const { return runtimeConfig_; }

    // Local players: index 0 .. LocalPlayerCount() - 1 names the session's local players in
    // order. Input persists from tick to tick; commands and player data are sent once.
    std::int32_t LocalPlayerCount() const { return static_cast<std::int32_t>(sim_->Settings().LocalPlayers.size()); }
    PlayerRef LocalPlayer(std::int32_t localIndex) const;
    bool SetLocalInput(std::int32_t localIndex, std::span<const std::uint8_t> bytes);
    bool SendCommand(std::int32_t localIndex, const DeterministicCommand& command);
    bool SendCommand(std::int32_t localIndex, std::span<const std::uint8_t> bytes);
    bool SetPlayerData(std::int32_t localIndex, std::span<const std::uint8_t> bytes);
    // Asked before each tick the runner schedules, for each local player (by local index): the
    // serialized input for it, or nullopt to keep the previous one. Multiplayer: asked once for
    // each tick that gets local input (none while the clock waits, twice in a wall tick that
    // gains one), so each answer goes into exactly one tick.
    std::function<std::optional<Bytes>(std::int32_t localIndex)> PollInput;

    // The inputs and checksums of the ticks so far, when started with Record: a local session's
    // recording, or a networked session's verified ticks from tick 1 (a resync to a later tick
    // ends it before the ticks it skipped). Empty without Record: a networked session keeps only
    // the last ticks' inputs otherwise.
    Recording GetRecording() const;
    // The sync test's failure (local mode), if any.
    std::optional<std::string> SyncFailure() const;

    // Multiplayer: replaces the verified frame with a peer's snapshot (see NetworkSession).
    bool Resync(std::span<const std::uint8_t> snapshot, std::string* error = nullptr);

    // Prediction area: cullable entities with a Transform2D farther than radius from center are
    // culled in predicted frames (the view's camera sets it); none culls nothing.
    void SetPredictionArea(FPVector2 center, FP radius);
    void ClearPredictionArea();

    // How far wall time has run into the next tick, in [0, 1): views interpolate between the
    // frame's state and the next one by it.
    FP TickFraction() const { return clock_.Fraction(); }

    rk::Event<Frame&> GameStarted;
    rk::Event<Frame&> GameResynced;
    // Multiplayer: the verified checksums differ from a peer's (reported once).
    rk::Event<const DesyncReport&> Desynced;

private:
    void Poll();
    void ApplyPredictionArea();
    std::int32_t ToPlayer(std::int32_t localIndex) const;

    const Simulator* sim_;
    RunnerMode mode_ = RunnerMode::Local;
    std::unique_ptr<LocalSession> local_;
    std::unique_ptr<NetworkSession> network_;
    TickAccumulator clock_;
    Bytes runtimeConfig_;
    bool started_ = false;
    bool shutDown_ = false;
    bool paused_ = false;
    bool timedOut_ = false;
    std::int64_t timeout_ = 0;
    std::int64_t waited_ = 0;
    std::optional<std::pair<FPVector2, FP>> area_;
};

}  // namespace lockstep
