#pragma once
// Running a match: the per-tick step, a local session (every input local, every frame verified),
// a networked session with input delay, prediction and rollback, the sync-test mode and input
// recording and replay.
//
// A tick n is simulated on a frame holding tick n - 1: the frame's number becomes n, player data
// and commands that arrived for tick n are handed to the game, each player's input record for n
// is decoded into its slot (a missing input logs "Got null input for player {0}" and leaves the
// slot as it was), the systems run in list order, and destructions are committed. Events raised
// by the tick go to the session's EventDispatcher; listeners get them from Dispatch() (called by
// the session after each update).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/lockstep/BitStream.h"
#include "platform/lockstep/Events.h"
#include "platform/lockstep/Frame.h"

namespace lockstep {

using Bytes = std::vector<std::uint8_t>;

// The game's fixed-size input: its record in the globals' slots and its serialized form.
struct InputCodec {
    std::int32_t SerializedBytes = 0;  // every input has exactly this many bytes
    std::int32_t RecordSize = 0;       // bytes of one slot record
    // Decodes serialized bytes into a zeroed record (default: copies the bytes).
    std::function<void(BitStream&, void* record)> Decode;
};

struct SessionSettings {
    std::int32_t TicksPerSecond = 30;
    std::int32_t RollbackWindow = 15;  // how far prediction may run past the last verified tick
    std::int32_t InputDelay = 1;       // 1 .. 15 ticks between local input and its tick
    std::int32_t PlayerCount = 1;
    std::vector<std::int32_t> LocalPlayers = {0};
    std::int32_t StartTimeoutSeconds = 12;
};

struct GameCallbacks {
    // Makes a frame of the game's frame class (default: a plain Frame).
    std::function<std::unique_ptr<Frame>(FrameContext&)> CreateFrame;
    // The game's set-up of the first frame, before the systems start (map, seed, delta time).
    std::function<void(Frame&)> InitFrame;
    // A player's command for the tick (read from the stream).
    std::function<void(Frame&, PlayerRef, BitStream&)> OnCommand;
    // A player's data (for example the player's user id) arrived for the tick.
    std::function<void(Frame&, PlayerRef, std::span<const std::uint8_t>)> OnPlayerData;
    InputCodec Input;
};

// What one player contributes to one tick.
struct PlayerTickInput {
    std::optional<Bytes> Input;
    std::optional<Bytes> Command;
    std::optional<Bytes> PlayerData;
    friend bool operator==(const PlayerTickInput&, const PlayerTickInput&) = default;
};
using TickInputs = std::vector<PlayerTickInput>;  // one per player slot

// Turns elapsed wall time into ticks to run: exact integer arithmetic, so 30 ticks per second
// give exactly 30 ticks for every 1,000,000 microseconds however the time arrives.
class TickAccumulator {
public:
    explicit TickAccumulator(std::int32_t ticksPerSecond = 30) : rate_(ticksPerSecond > 0 ? ticksPerSecond : 30) {}
    // Adds elapsed microseconds (negative values are ignored); returns the ticks now due. At most
    // maxTicks are returned at once (the rest is dropped, so a long stall does not cause a burst).
    std::int32_t Add(std::int64_t micros, std::int32_t maxTicks = 15) {
        if (micros > 0) units_ += micros * rate_;
        std::int64_t due = units_ / 1000000;
        units_ -= due * 1000000;
        if (due > maxTicks) due = maxTicks;
        return static_cast<std::int32_t>(due);
    }
    void Reset() { units_ = 0; }

private:
    std::int64_t rate_;
    std::int64_t units_ = 0;  // microseconds x rate not yet turned into ticks
};

// The tick step shared by every session.
class Simulator {
public:
    Simulator(FrameContext& context, SessionSettings settings, GameCallbacks callbacks);
    FrameContext& Context() const { return *ctx_; }
    const SessionSettings& Settings() const { return settings_; }
    const GameCallbacks& Callbacks() const { return callbacks_; }
    // The frame of tick 0: created, set up by the game, systems started.
    std::unique_ptr<Frame> CreateInitialFrame() const;
    std::unique_ptr<Frame> CreateFrame() const;
    // Simulates tick frame.Number() + 1 with the given inputs.
    void Step(Frame& frame, const TickInputs& inputs) const;
    // Whether bytes are acceptable as a player's input (length only: values are never judged).
    bool ValidInput(std::span<const std::uint8_t> bytes) const { return static_cast<std::int32_t>(bytes.size()) == callbacks_.Input.SerializedBytes; }
    // Whether bytes are acceptable as a command: at most 65535 bytes and, when the context has
    // command types, exactly one registered command (the fields' values are not judged).
    bool ValidCommand(std::span<const std::uint8_t> bytes) const;

private:
    FrameContext* ctx_;
    SessionSettings settings_;
    GameCallbacks callbacks_;
};

// ---- recording and replay ----
struct Recording {
    Bytes RuntimeConfig;  // opaque to the kit
    std::int32_t PlayerCount = 0;
    std::vector<TickInputs> Ticks;            // inputs of ticks 1, 2, ...
    std::vector<std::uint64_t> Checksums;     // checksum after each tick
    Bytes ToBytes() const;
    // Throws BitStreamError / std::runtime_error on malformed bytes.
    static Recording FromBytes(std::span<const std::uint8_t> bytes);
};

// A session where every input is local and every frame verified (offline modes, tests, replay).
class LocalSession {
public:
    explicit LocalSession(const Simulator& simulator);
    void Start();
    // Starts from a snapshot (a frame number and its data) instead of the initial frame; false,
    // with the reason in error, when the snapshot does not restore.
    bool StartFrom(std::span<const std::uint8_t> snapshot, std::string* error = nullptr);
    bool Started() const { return frame_ != nullptr; }

    // Input and extras for the next tick of a player; invalid length or player is rejected.
    bool SetInput(std::int32_t player, std::span<const std::uint8_t> bytes);
    bool SetCommand(std::int32_t player, std::span<const std::uint8_t> bytes);
    // A command of a type registered in the context's command registry (encoded with it).
    bool SetCommand(std::int32_t player, const DeterministicCommand& command);
    bool SetPlayerData(std::int32_t player, std::span<const std::uint8_t> bytes);
    // Simulates one tick with the inputs set since the last one (inputs persist from tick to
    // tick; commands and player data are used once). Returns false once a sync test failed.
    bool Tick();
    // Simulates a tick with exactly these inputs.
    bool Tick(const TickInputs& inputs);

    Frame& Verified() { return *frame_; }
    Frame& Predicted() { return *frame_; }
    std::int32_t CurrentTick() const { return frame_ ? frame_->Number() : 0; }
    EventDispatcher& Events() { return events_; }
    bool Paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }

    // Sync test: after every tick, roll back `ticks` ticks, simulate them again and compare the
    // checksums; the first difference stops the session with a failure text naming the tick and
    // the first differing part of the frame.
    void EnableSyncTest(std::int32_t ticks);
    const std::optional<std::string>& SyncFailure() const { return syncFailure_; }
    // The first tick whose re-simulation differed (0 while the test has not failed).
    std::int32_t SyncFailureTick() const { return syncFailureTick_; }

    // Recording of every tick's inputs and checksums.
    void StartRecording(Bytes runtimeConfig);
    const Recording& GetRecording() const { return recording_; }
    // Replays a recording from a started session; returns the first tick whose checksum differs,
    // or nullopt when every tick matches.
    std::optional<std::int32_t> Replay(const Recording& recording);

    rk::Event<Frame&> GameStarted;

private:
    const Simulator* sim_;
    std::unique_ptr<Frame> frame_;
    EventDispatcher events_;
    TickInputs next_;
    bool paused_ = false;
    std::int32_t syncTicks_ = 0;
    std::deque<std::pair<std::unique_ptr<Frame>, TickInputs>> history_;  // frame before tick, inputs of tick
    std::optional<std::string> syncFailure_;
    std::int32_t syncFailureTick_ = 0;
    bool recording_on_ = false;
    Recording recording_;
};

// Where two frames first differ, as text ("globals", "entities", "component Health", "heap"), or
// empty when they serialize alike.
std::string FirstDifference(Frame& a, Frame& b);

// ---- networked session ----
struct InputMessage {
    std::int32_t Tick = 0;
    std::int32_t Player = 0;
    PlayerTickInput Data;
    // The sender's last verified tick: it holds every input up to that tick.
    std::int32_t AckTick = 0;
};

class ITransport {
public:
    virtual ~ITransport() = default;
    virtual void Send(const InputMessage& message) = 0;
    // The next received message, if any.
    virtual std::optional<InputMessage> Receive() = 0;
};

// An in-process network for tests: endpoints exchange messages with a delay of a number of
// Advance() steps plus jitter, and a loss rate; drawn from a seeded generator, so a run repeats.
class LoopbackNetwork {
public:
    struct Options {
        std::int32_t DelaySteps = 0;
        std::int32_t JitterSteps = 0;
        std::int32_t LossPercent = 0;
        std::int32_t Seed = 1;
    };
    explicit LoopbackNetwork(Options options) : options_(options), rng_(options.Seed) {}
    // A new endpoint; messages sent by one endpoint go to every other.
    std::unique_ptr<ITransport> Connect();
    // One step of network time: messages whose time has come are delivered.
    void Advance();

private:
    class Endpoint;
    struct InFlight {
        std::int32_t DueStep;
        std::int32_t From;
        std::int32_t To;
        InputMessage Message;
    };
    Options options_;
    RNGSession rng_;
    std::int32_t step_ = 0;
    std::vector<Endpoint*> endpoints_;
    std::vector<InFlight> inFlight_;
    friend class Endpoint;
};

// Prediction and rollback: the verified frame advances when every player's input of its next
// tick is known; the predicted frame runs ahead (at most RollbackWindow ticks) with missing
// remote inputs predicted by repeating the player's last known input. When a real input arrives
// that differs from what a predicted tick used, the predicted frame is rebuilt from the verified
// frame. Local inputs are sent for tick (predicted + InputDelay) and sent again every tick until
// every peer's acknowledged verified tick has passed them, so lost messages are made good.
// Messages with a wrong input length, an unknown or local player index, or a tick outside the
// window are rejected before they reach a frame.
class NetworkSession {
public:
    NetworkSession(const Simulator& simulator, std::unique_ptr<ITransport> transport);
    void Start();
    // The local player's input for the next tick the session schedules.
    bool SetLocalInput(std::int32_t player, std::span<const std::uint8_t> bytes);
    bool SetLocalCommand(std::int32_t player, std::span<const std::uint8_t> bytes);
    bool SetLocalCommand(std::int32_t player, const DeterministicCommand& command);
    bool SetLocalPlayerData(std::int32_t player, std::span<const std::uint8_t> bytes);
    // One tick of wall time: send local input, receive, advance verified, predict one more tick.
    void Tick();
    // Receives and verifies without predicting further (to let a session catch up).
    void Pump();
    // Replaces the verified frame with a snapshot of tick n (joining late or after a reconnection):
    // inputs of ticks up to n are dropped, those after n are kept (also of ticks this session had
    // verified already, which are simulated again from the snapshot), prediction restarts from
    // it, GameResynced is raised.
    bool Resync(std::span<const std::uint8_t> snapshot, std::string* error = nullptr);
    // While paused, Tick does nothing.
    bool Paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }

    Frame& Verified() { return *verified_; }
    Frame& Predicted() { return *predicted_; }
    bool HasVerifiedFrame() const { return verified_ && verified_->Number() > 0; }
    EventDispatcher& Events() { return events_; }
    std::int32_t Rollbacks() const { return rollbacks_; }
    // True when no remote input arrived within the start time-out.
    bool StartTimedOut() const { return timedOut_; }
    std::int32_t RejectedMessages() const { return rejected_; }
    // Checksum of each verified tick, index tick - 1 (for comparisons). Ticks that a resync
    // skipped hold 0, but for the snapshot's own tick.
    const std::vector<std::uint64_t>& VerifiedChecksums() const { return checksums_; }
    // The inputs of each verified tick, from tick 1 (empty for ticks a resync skipped).
    const std::vector<TickInputs>& VerifiedInputs() const { return verifiedInputs_; }

    rk::Event<Frame&> GameStarted;
    rk::Event<Frame&> GameResynced;

private:
    PlayerTickInput& Slot(std::int32_t tick, std::int32_t player);
    const PlayerTickInput* Known(std::int32_t tick, std::int32_t player) const;
    bool IsLocal(std::int32_t player) const;
    void Receive();
    void SendPending();
    void AdvanceVerified();
    void Repredict();
    TickInputs InputsFor(std::int32_t tick, bool predict);

    const Simulator* sim_;
    std::unique_ptr<ITransport> transport_;
    std::unique_ptr<Frame> verified_, predicted_;
    EventDispatcher events_;
    // Known inputs of ticks verified+1, verified+2, ..., per player.
    std::deque<std::vector<std::optional<PlayerTickInput>>> known_;
    std::vector<TickInputs> predictedInputs_;  // what predicted ticks used, from verified+1
    std::vector<Bytes> lastInput_;  // last known input per player (prediction)
    std::vector<PlayerTickInput> pendingLocal_;
    std::deque<InputMessage> sentRecent_;  // local messages not yet acknowledged by every peer
    std::vector<std::int32_t> remoteAck_;  // per player: that player's peer's verified tick
    std::vector<TickInputs> verifiedInputs_;
    bool needRepredict_ = false;
    std::int32_t rollbacks_ = 0;
    std::int32_t rejected_ = 0;
    std::int32_t ticksWithoutRemote_ = 0;
    bool anyRemote_ = false;
    bool timedOut_ = false;
    bool paused_ = false;
    std::int32_t scheduled_ = 0;  // last tick with local input sent
    std::vector<std::uint64_t> checksums_;
};

}  // namespace lockstep
