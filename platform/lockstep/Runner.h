#pragma once
// Running a match: the per-tick step, a local session (every input local, every frame verified),
// a networked session with input delay, prediction and rollback, the sync-test mode and input
// recording and replay.
//
// A tick n is simulated on a frame holding tick n - 1: the frame's number becomes n, player data
// and commands that arrived for tick n are handed to the game, each player's input record for n
// is decoded into its slot (a missing input logs "Got null input for player {0}", once until the
// player is present again, and leaves the slot as it was), the systems run in list order, and destructions are committed. Events raised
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
    // Networked sessions (docs/lockstep.md, "Networked sessions"):
    // at most this many ticks gained or lost per second of wall time to meet the other peers;
    std::int32_t TimeCorrectionRate = 2;
    // ticks of input in each message: its own tick's and the ones before (1 or 2);
    std::int32_t InputRedundancy = 2;
    // the input delay chosen from the measured round trip within 1 .. 15 (InputDelay is the
    // start value); off: InputDelay stays;
    bool AdaptiveInputDelay = false;
    // verified ticks between two checksums exchanged with the peers (0: none).
    std::int32_t ChecksumInterval = 30;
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
    // How far wall time has run into the next tick, in [0, 1) (for interpolating views).
    FP Fraction() const { return FP::FromRaw((units_ << 16) / 1000000); }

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
    bool copyInput_ = false;  // no Decode given: inputs are copied as they are
    // Per player: its missing input was logged and it has not been present since (a player who
    // left stays absent for good: logged once, not at every tick).
    mutable std::vector<std::uint8_t> absentLogged_;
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
    std::vector<std::unique_ptr<EventBase>> raised_;  // the frame's events of a tick (buffers swap, so no tick allocates)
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
    // Redundancy: the same player's input of Tick - 1, when HasPrevious.
    bool HasPrevious = false;
    PlayerTickInput Previous;
    // The sender's clocks when it sent: wall ticks run, and session tick minus wall ticks (the
    // ticks its time correction and waits have gained or lost).
    std::int32_t SenderWall = 0;
    std::int32_t SenderShift = 0;
    // Round trip: the SenderWall last received from EchoPlayer (-1: none), held EchoHold wall
    // ticks by the sender before this message.
    std::int32_t EchoPlayer = -1;
    std::int32_t EchoWall = 0;
    std::int32_t EchoHold = 0;
    // Desync detection: the checksum of the sender's verified frame of ChecksumTick (0: none).
    std::int32_t ChecksumTick = 0;
    std::uint64_t Checksum = 0;
    // After a mismatch: the checksums of the parts of the sender's frame of PartsTick (0: none),
    // in the order of Frame::PartChecksums.
    std::int32_t PartsTick = 0;
    std::vector<std::uint64_t> Parts;
};

class ITransport {
public:
    virtual ~ITransport() = default;
    virtual void Send(const InputMessage& message) = 0;
    // The next received message, if any.
    virtual std::optional<InputMessage> Receive() = 0;
    // The same into a message the caller keeps (its buffers are reused): false when none. A
    // transport that can hand messages over without allocating overrides it.
    virtual bool ReceiveInto(InputMessage& out) {
        auto m = Receive();
        if (!m) return false;
        out = std::move(*m);
        return true;
    }
    // The players whose peer left the session, in order with the messages: a transport reports a
    // leave only once every message of that peer it received before the leave has been handed
    // over (so ReceiveInto stops at a leave until it is taken). Every peer that stays sees the
    // same messages of the one who left before its leave; that is what lets them agree on the
    // tick from which the player is absent. Appends to `players`; false when no leave waits.
    virtual bool TakeLeftPlayers(std::vector<std::int32_t>& players) {
        (void)players;
        return false;
    }
};

// An in-process network for tests: endpoints exchange messages with a delay of a number of
// Advance() steps plus jitter, and a loss rate; drawn from a seeded generator, so a run repeats.
// Messages live in a pool of records that are reused, so a steady exchange allocates nothing.
class LoopbackNetwork {
public:
    struct Options {
        std::int32_t DelaySteps = 0;
        std::int32_t JitterSteps = 0;
        std::int32_t LossPercent = 0;
        std::int32_t Seed = 1;
    };
    explicit LoopbackNetwork(Options options) : options_(options), rng_(options.Seed) {}
    ~LoopbackNetwork();
    // A new endpoint; messages sent by one endpoint go to every other.
    std::unique_ptr<ITransport> Connect();
    // One step of network time: messages whose time has come are delivered.
    void Advance();
    // Changes delay, jitter and loss from now on (messages in flight keep their times).
    void SetOptions(Options options) { options_ = options; }
    std::int32_t Step() const { return step_; }
    // Message records ever made (the pool's size) and messages in flight.
    std::size_t PooledMessages() const { return pool_.size(); }
    std::size_t InFlight() const { return inFlight_.size(); }

private:
    class Endpoint;
    struct InFlightMessage {
        std::int32_t DueStep;
        std::int32_t To;
        std::int32_t Record;
    };
    std::int32_t TakeRecord();
    Options options_;
    RNGSession rng_;
    std::int32_t step_ = 0;
    std::int32_t nextId_ = 0;
    std::vector<Endpoint*> endpoints_;
    std::vector<InFlightMessage> inFlight_;
    std::vector<InputMessage> pool_;
    std::vector<std::int32_t> freeRecords_;
    friend class Endpoint;
};

// A mismatch of verified checksums between this session and a peer.
struct DesyncReport {
    std::int32_t Tick = 0;            // the verified tick whose checksums differ
    std::int32_t LastAgreedTick = 0;  // the last compared tick that agreed (0: none)
    std::int32_t Player = 0;          // a player of the peer that reported the other checksum
    std::string Part;                 // the first differing part ("component Position"), or empty
    std::string Text;                 // the whole report, as logged
};

// What a networked session keeps, for memory checks: every figure stays flat over a match.
struct SessionCounters {
    std::size_t InputSlots = 0;       // tick slots of known, sent and verified inputs (rings)
    std::size_t SavedFrames = 0;      // frames of the rollback ring
    std::size_t ChecksumSlots = 0;    // kept verified checksums
    std::size_t RememberedEventTicks = 0;
    std::size_t PooledEvents = 0;
    std::size_t RecordedTicks = 0;    // only while recording
    std::size_t InputBytes = 0;       // buffers held by the input rings
};

// Real-time lock-step with prediction and rollback (docs/lockstep.md, "Networked sessions").
// Tick() is one tick of wall time. The session clock (CurrentTick) follows the wall ticks, moved
// by time correction toward the other peers by at most TimeCorrectionRate ticks per wall second;
// the local input set before a tick is scheduled for CurrentTick + InputDelay; the predicted
// frame sits at CurrentTick; the verified frame advances over every tick whose inputs are all
// known (never past CurrentTick); the clock waits while the predicted frame would run more than
// RollbackWindow ticks past the verified one. Missing remote inputs repeat the player's last
// known input. A known input that differs from what a predicted tick used rolls the prediction
// back to the saved frame before the first such tick and simulates again from there.
// Messages with a wrong input length, an unknown or local player index, or a tick outside the
// window are rejected before they reach a frame. Verified checksums are exchanged every
// ChecksumInterval ticks; a mismatch is reported once (Desynced).
class NetworkSession {
public:
    NetworkSession(const Simulator& simulator, std::unique_ptr<ITransport> transport);
    ~NetworkSession();
    NetworkSession(const NetworkSession&) = delete;
    NetworkSession& operator=(const NetworkSession&) = delete;
    void Start();
    // The local player's input for the next tick the session schedules.
    bool SetLocalInput(std::int32_t player, std::span<const std::uint8_t> bytes);
    bool SetLocalCommand(std::int32_t player, std::span<const std::uint8_t> bytes);
    bool SetLocalCommand(std::int32_t player, const DeterministicCommand& command);
    bool SetLocalPlayerData(std::int32_t player, std::span<const std::uint8_t> bytes);
    // One tick of wall time: clock and time correction, local input, send, receive, verify,
    // roll back where a prediction was wrong, predict up to the clock.
    void Tick();
    // Receives, verifies and repairs the prediction without moving the clock (to let a session
    // catch up); unacknowledged inputs are resent as in Tick.
    void Pump();
    // Restores the verified frame from a snapshot of tick n (joining late or after a
    // reconnection), into the same frame object: inputs of ticks up to n are dropped, those after
    // n are kept (also of ticks this session had verified already, which are simulated again
    // from the snapshot; false when those are older than the kept inputs), prediction restarts
    // from it, GameResynced is raised. On failure nothing changes.
    bool Resync(std::span<const std::uint8_t> snapshot, std::string* error = nullptr);
    // Rolls the prediction back to the frame before tick and simulates it again up to the
    // predicted tick, as a wrong input at that tick does (for measurements and tools).
    void SimulateAgainFrom(std::int32_t tick);
    // While paused, Tick does nothing (the wall ticks do not count).
    bool Paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }

    // The frames: the same two objects for the whole session.
    Frame& Verified() { return *verified_; }
    Frame& Predicted() { return *predicted_; }
    bool HasVerifiedFrame() const { return verified_ && verified_->Number() > 0; }
    EventDispatcher& Events() { return events_; }

    // Clocks: wall ticks run, the session tick (where the predicted frame aims), the input delay
    // in use, the measured round trip in wall ticks to the slowest peer (-1 before one is known).
    std::int32_t WallTicks() const { return wall_; }
    std::int32_t CurrentTick() const { return now_; }
    std::int32_t InputDelay() const { return delay_; }
    std::int32_t RoundTripTicks() const;
    std::int32_t TicksGained() const { return gained_; }
    std::int32_t TicksLost() const { return lost_; }
    // The last tick whose local input has been scheduled.
    std::int32_t LastScheduledTick() const { return scheduled_; }

    // Rollbacks: how many, the re-simulated range of the last one, and ticks re-simulated.
    std::int32_t Rollbacks() const { return rollbacks_; }
    std::int32_t LastRollbackFrom() const { return lastRollbackFrom_; }
    std::int32_t LastRollbackTo() const { return lastRollbackTo_; }
    std::int64_t ResimulatedTicks() const { return resimulated_; }
    // True when no remote input arrived within the start time-out.
    bool StartTimedOut() const { return timedOut_; }
    std::int32_t RejectedMessages() const { return rejected_; }
    // Messages sent, and of them sent again because they were not acknowledged in time.
    std::int64_t MessagesSent() const { return sent_; }
    std::int64_t MessagesResent() const { return resent_; }
    // The kept checksum of a verified tick (every ChecksumInterval-th tick, and every tick while
    // recording), for the last ticks only.
    std::optional<std::uint64_t> VerifiedChecksum(std::int32_t tick) const;
    // The inputs of a verified tick, for the last ticks only (null otherwise).
    const TickInputs* VerifiedInput(std::int32_t tick) const;
    SessionCounters Counters() const;

    // Recording: every verified tick's inputs and checksum from now on. A resync to a later
    // tick ends the recording (the ticks between are in no one's inputs); to an earlier tick it
    // drops the ticks after the snapshot, which are recorded again as they verify.
    void StartRecording(Bytes runtimeConfig);
    const Recording& GetRecording() const { return recording_; }

    // The checksum mismatch with a peer, once found.
    const std::optional<DesyncReport>& Desync() const { return desync_; }

    // A remote player whose peer left (the transport's TakeLeftPlayers, or called directly): from
    // the tick after the last one received of it, every tick carries no input for it (the kit's
    // player-not-present flag), so the verified frame goes on without waiting for it, and its
    // acknowledgements and clock no longer hold the session back. The player stays absent for
    // the rest of the session; later messages of it are ignored. Local players are refused.
    bool PlayerLeft(std::int32_t player);
    // The first tick without the player (none while it is present).
    std::optional<std::int32_t> AbsentFrom(std::int32_t player) const;

    // Asked right before each tick gets its local input (after Start), with that tick: the
    // place to sample the game's input, so every scheduled tick has one fresh sample and none is
    // skipped or used twice when the clock or the delay moves.
    std::function<void(std::int32_t tick)> PollLocalInput;

    rk::Event<Frame&> GameStarted;
    rk::Event<Frame&> GameResynced;
    rk::Event<const DesyncReport&> Desynced;

private:
    struct KnownSlot;
    struct LocalSlot;
    struct PeerClock;
    struct Checkpoint;
    KnownSlot& Known(std::int32_t tick);
    const KnownSlot* FindKnown(std::int32_t tick) const;
    bool IsKnown(std::int32_t tick, std::int32_t player) const;
    bool IsLocal(std::int32_t player) const;
    std::int32_t MinRemoteAck() const;
    void Schedule();
    void ScheduleOne();
    void Correct();
    void AdaptDelay();
    void Send();
    void SendTick(std::int32_t player, std::int32_t tick);
    void Receive();
    void ReceiveMessages();
    void Accept(std::int32_t tick, std::int32_t player, const PlayerTickInput& data);
    void AdvanceVerified();
    void RepairPrediction();
    void PredictOne();
    void FillPredictedInputs(std::int32_t tick, TickInputs& out) const;
    void CollectEvents(Frame& frame);
    void Checksum(std::int32_t tick);
    void CompareChecksum(std::int32_t player, std::int32_t tick, std::uint64_t sum);
    void ComparePartsOf(std::int32_t player, std::int32_t tick, const std::vector<std::uint64_t>& parts);
    void ReportDesync(std::int32_t player, std::int32_t tick, std::string part);
    void Update(bool advanceClock);

    const Simulator* sim_;
    std::unique_ptr<ITransport> transport_;
    EventDispatcher events_;  // before the frames: their events come from its pool
    std::unique_ptr<Frame> verified_, predicted_;
    std::int32_t window_ = 15;
    std::int32_t ring_ = 64;  // tick slots of the input rings
    std::vector<KnownSlot> known_;               // inputs of ticks verified + 1 ..., tick % ring_
    std::vector<LocalSlot> local_;               // local inputs, tick % ring_ per local player
    std::vector<TickInputs> verifiedInputs_;     // tick % ring_
    std::vector<std::int32_t> verifiedInputTick_;
    std::vector<std::unique_ptr<Frame>> saved_;  // predicted frame after tick t, t % (window + 1)
    std::vector<std::int32_t> savedTick_;
    std::vector<TickInputs> predictedInputs_;    // what predicted tick t used, t % (window + 1)
    std::vector<std::pair<std::int32_t, std::uint64_t>> checksums_;  // tick % ring_
    std::vector<Bytes> lastInput_;               // last known input per player (prediction)
    std::vector<std::int32_t> lastInputTick_;
    std::vector<PlayerTickInput> pendingLocal_;
    std::vector<std::int32_t> remoteAck_;        // per player: that player's peer's verified tick
    std::vector<std::int32_t> lastSeenTick_;     // per player: the newest tick received of it
    std::vector<std::int32_t> absentFrom_;       // per player: first tick without it (kNone: present)
    std::vector<std::int32_t> left_;             // scratch for the transport's leaves
    bool IsAbsent(std::int32_t player, std::int32_t tick) const;
    std::vector<PeerClock> clocks_;              // per player
    std::vector<std::unique_ptr<EventBase>> raised_;  // scratch for a frame's events
    InputMessage rx_, tx_;
    std::vector<std::int32_t> localIndex_;       // per player: index among the local ones, or -1
    std::int32_t wall_ = 0, now_ = 0, delay_ = 1, delayTarget_ = 1, scheduled_ = 0, sendClock_ = 0, step_ = 1;
    std::int32_t credit_ = 0, gained_ = 0, lost_ = 0, echoNext_ = 0;
    std::int32_t firstWrong_ = 0;  // the first tick whose prediction proved wrong (0: none)
    std::int32_t rollbacks_ = 0, lastRollbackFrom_ = 0, lastRollbackTo_ = 0;
    std::int64_t resimulated_ = 0, sent_ = 0, resent_ = 0;
    std::int32_t rejected_ = 0;
    std::int32_t ticksWithoutRemote_ = 0;
    bool anyRemote_ = false;
    bool timedOut_ = false;
    bool paused_ = false;
    bool started_ = false;
    // Desync detection.
    std::vector<std::unique_ptr<Checkpoint>> checkpoints_;
    std::int32_t lastSum_ = 0;                      // latest exchanged checksum tick
    std::uint64_t lastSumValue_ = 0;
    std::vector<std::pair<std::int32_t, std::uint64_t>> pendingRemoteSum_;  // per player
    std::vector<std::int32_t> agreedTick_;          // per player: last tick compared equal
    std::optional<DesyncReport> desync_;
    std::int32_t desyncTick_ = 0, desyncPlayer_ = -1, desyncDeadline_ = 0;
    std::vector<std::uint64_t> myParts_;
    std::vector<std::string> myPartNames_;
    std::int32_t partsUntil_ = 0;  // send myParts_ until this send clock
    bool recordingOn_ = false;
    bool recordingEnded_ = false;
    std::int32_t recordFrom_ = 0;
    Recording recording_;
};

}  // namespace lockstep
