/*
 * Runs a deterministic simulation tick by tick on one machine and can record, replay and
 * self-check it. Simulator holds the rules of a tick: it builds frames and advances any frame by
 * one tick from that tick's inputs. LocalSession owns the current frame, gathers pending inputs
 * and passes them to Simulator::Step, then collects and dispatches the events raised. Its sync
 * test re-runs recent ticks from saved frame copies and compares checksums. Recording keeps the
 * inputs and checksum of each tick, so that Replay can find the first tick that differs. A session
 * must be started before it accepts inputs or ticks.
 */
#include "platform/lockstep/Runner.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

#include "platform/base/Log.h"

namespace lockstep {

// ---- simulator ----

Simulator::Simulator(FrameContext& context, SessionSettings settings, GameCallbacks callbacks)
    : ctx_(&context), settings_(std::move(settings)), callbacks_(std::move(callbacks)) {
    // The upper bound of 1024 is the same one Recording::FromBytes puts on a stored player count,
    // so a recorded session stays within what can be read back.
    if (settings_.PlayerCount < 1 || settings_.PlayerCount > 1024) throw std::invalid_argument("player count out of range");
    if (settings_.InputDelay < 1 || settings_.InputDelay > 15) throw std::invalid_argument("input delay must be 1 to 15");
    if (settings_.RollbackWindow < 1) throw std::invalid_argument("rollback window must be positive");
    for (std::int32_t p : settings_.LocalPlayers)
        if (p < 0 || p >= settings_.PlayerCount) throw std::invalid_argument("local player out of range");
    // A size of zero or less means the serialized form is as long as the record itself.
    if (callbacks_.Input.SerializedBytes <= 0) callbacks_.Input.SerializedBytes = callbacks_.Input.RecordSize;
    if (!callbacks_.Input.Decode) {
        copyInput_ = true;  // Step copies the bytes itself, without a stream
        const std::int32_t n = std::min(callbacks_.Input.SerializedBytes, callbacks_.Input.RecordSize);
        // The smaller of the two sizes keeps the read inside the record: 12 serialized bytes for
        // an 8-byte record read only 8.
        callbacks_.Input.Decode = [n](BitStream& s, void* record) { s.ReadBytes(record, static_cast<std::size_t>(n)); };
    }
}

std::unique_ptr<Frame> Simulator::CreateFrame() const {
    return callbacks_.CreateFrame ? callbacks_.CreateFrame(*ctx_) : std::make_unique<Frame>(*ctx_);
}

// Builds frame 0. The game's InitFrame runs before the systems are initialized, so they can see
// what it set up, and destroys requested by either are committed before the frame is handed out.
// The frame is marked verified since no input went into it.
std::unique_ptr<Frame> Simulator::CreateInitialFrame() const {
    auto f = CreateFrame();
    f->SetNumber(0);
    f->SetVerified(true);
    if (callbacks_.InitFrame) callbacks_.InitFrame(*f);
    f->InitializeSystems();
    f->CommitDestroys();
    return f;
}

// Advances the frame by one tick in a fixed order: player data, inputs, commands, then systems.
// The number goes up first, so callbacks and systems see the number of the tick being simulated. A
// list shorter than the player count is allowed; the players past its end count as having no
// input, command or data.
void Simulator::Step(Frame& frame, const TickInputs& inputs) const {
    frame.SetNumber(frame.Number() + 1);
    frame.ClearPlayerCommands();
    const std::int32_t players = settings_.PlayerCount;
    for (std::int32_t p = 0; p < players && p < static_cast<std::int32_t>(inputs.size()); ++p) {
        const auto& in = inputs[static_cast<std::size_t>(p)];
        if (!in.PlayerData) continue;
        frame.SetPlayerData(PlayerRef(p), *in.PlayerData);
        if (callbacks_.OnPlayerData) callbacks_.OnPlayerData(frame, PlayerRef(p), *in.PlayerData);
        // The data is stored and the game callback has run before the signal, so systems that
        // handle it can read the new data from the frame.
        frame.Signal(&ISignalOnPlayerDataSet::OnPlayerDataSet, PlayerRef(p));
    }
    // The record is decoded aside first, so a failing decode leaves the slot as it was; small
    // records (every game input) use the stack.
    std::array<std::byte, 256> small{};
    std::vector<std::byte> large;
    const auto recordBytes = static_cast<std::size_t>(std::max(callbacks_.Input.RecordSize, 1));
    if (recordBytes > small.size()) large.resize(recordBytes);
    const std::span<std::byte> record = recordBytes > small.size() ? std::span<std::byte>(large) : std::span<std::byte>(small.data(), recordBytes);
    // One flag per player, kept between calls, limits the warning to once per run of missing
    // inputs. The flags belong to the simulator and not to a frame, so re-simulated ticks share
    // them.
    if (absentLogged_.size() < static_cast<std::size_t>(std::max(players, 0))) absentLogged_.resize(static_cast<std::size_t>(players), 0);
    for (std::int32_t p = 0; p < players; ++p) {
        const PlayerTickInput* in = p < static_cast<std::int32_t>(inputs.size()) ? &inputs[static_cast<std::size_t>(p)] : nullptr;
        void* slot = frame.InputSlotBytes(p);
        std::uint8_t& logged = absentLogged_[static_cast<std::size_t>(p)];
        // A missing or invalid input marks the player as not present for this tick and leaves the
        // input slot's bytes untouched.
        if (!in || !in->Input || !ValidInput(*in->Input)) {
            frame.SetPlayerInputFlags(PlayerRef(p), Frame::PlayerNotPresent);
            if (slot && !logged) rk::Log::Warning("Got null input for player {}", p);
            logged = 1;
            continue;
        }
        logged = 0;
        if (!slot) continue;
        if (copyInput_) {  // the default decoding: the bytes are the record's first bytes
            // Clearing first matters when the input is shorter than the record: 5 bytes for an
            // 8-byte record leave the last 3 at zero, not at the previous tick's values. Bytes
            // beyond the record size are dropped.
            std::memset(slot, 0, static_cast<std::size_t>(callbacks_.Input.RecordSize));
            std::memcpy(slot, in->Input->data(), std::min(in->Input->size(), static_cast<std::size_t>(callbacks_.Input.RecordSize)));
            continue;
        }
        // The buffer is shared by all players in the loop, so it is cleared to keep one player's
        // bytes out of the next one's record.
        std::memset(record.data(), 0, record.size());
        BitStream r = BitStream::ReaderView(*in->Input);
        try {
            callbacks_.Input.Decode(r, record.data());
            std::memcpy(slot, record.data(), static_cast<std::size_t>(callbacks_.Input.RecordSize));
        } catch (const std::exception& ex) {
            rk::Log::Error("{}input of player {}: {}", rk::Log::Prefix("Simulator", "Step"), p, ex.what());
        }
    }
    const CommandRegistry& commands = ctx_->Commands();
    for (std::int32_t p = 0; p < players && p < static_cast<std::int32_t>(inputs.size()); ++p) {
        const auto& in = inputs[static_cast<std::size_t>(p)];
        if (!in.Command) continue;
        // The flag is added with OR, so a not-present mark set by the input loop survives when a
        // player sends a command without an input.
        frame.SetPlayerInputFlags(PlayerRef(p), static_cast<std::uint8_t>(frame.GetPlayerInputFlags(PlayerRef(p)) | Frame::PlayerHasCommand));
        if (!commands.Empty()) {
            std::string error;
            if (auto c = commands.Decode(*in.Command, &error))
                frame.SetPlayerCommand(PlayerRef(p), std::move(c));
            else
                rk::Log::Error("{}command of player {}: {}", rk::Log::Prefix("Simulator", "Step"), p, error);
        }
        // The raw callback gets its own reader over the same bytes and runs whether or not the
        // registry could decode them. An exception it throws is logged and the tick goes on with
        // the next player.
        if (!callbacks_.OnCommand) continue;
        BitStream r = BitStream::ReaderView(*in.Command);
        try {
            callbacks_.OnCommand(frame, PlayerRef(p), r);
        } catch (const std::exception& ex) {
            rk::Log::Error("{}command of player {}: {}", rk::Log::Prefix("Simulator", "Step"), p, ex.what());
        }
    }
    frame.UpdateSystems();
    frame.CommitDestroys();
    // Commands last for one tick only. Clearing them here as well as at the start keeps them out
    // of the finished frame, and so out of copies made from it.
    frame.ClearPlayerCommands();
}

// The size limit matches the 16-bit length used by recordings. With no registered command types
// any bytes within it pass, since only the raw callback will read them.
bool Simulator::ValidCommand(std::span<const std::uint8_t> bytes) const {
    if (bytes.size() > 0xFFFF) return false;
    return ctx_->Commands().Empty() || ctx_->Commands().IsValid(bytes);
}

// ---- recording ----

namespace {
constexpr std::uint32_t kRecordingMagic = 0x5250524B;

// Writes one presence bit, then a 16-bit length and the bytes. An absent value costs 1 bit and an
// empty one 17, so the two stay distinct when read back.
void WriteOptBytes(BitStream& w, const std::optional<Bytes>& b) {
    w.WriteBool(b.has_value());
    if (!b) return;
    if (b->size() > 0xFFFF) throw std::length_error("recorded bytes too long");
    w.WriteUInt16(static_cast<std::uint16_t>(b->size()));
    w.WriteBytes(b->data(), b->size());
}
std::optional<Bytes> ReadOptBytes(BitStream& r) {
    if (!r.ReadBool()) return std::nullopt;
    const std::uint16_t n = r.ReadUInt16();
    // Checked before the buffer is allocated, so a truncated recording fails with a clear error.
    if (!r.CanRead(static_cast<std::size_t>(n) * 8)) throw BitStreamError("recording: truncated bytes");
    Bytes b(n);
    r.ReadBytes(b.data(), n);
    return b;
}
}  // namespace

// The order of fields here must match FromBytes exactly, as the stream has no field markers. Each
// tick is written for exactly PlayerCount players, with missing entries written as absent, because
// the reader derives the number of entries from that count.
Bytes Recording::ToBytes() const {
    BitStream w;
    w.WriteUInt32(kRecordingMagic);
    w.WriteInt32(PlayerCount);
    w.WriteUInt32(static_cast<std::uint32_t>(RuntimeConfig.size()));
    w.WriteBytes(RuntimeConfig.data(), RuntimeConfig.size());
    w.WriteUInt32(static_cast<std::uint32_t>(Ticks.size()));
    for (const auto& t : Ticks) {
        for (std::int32_t p = 0; p < PlayerCount; ++p) {
            const PlayerTickInput empty;
            const PlayerTickInput& in = p < static_cast<std::int32_t>(t.size()) ? t[static_cast<std::size_t>(p)] : empty;
            WriteOptBytes(w, in.Input);
            WriteOptBytes(w, in.Command);
            WriteOptBytes(w, in.PlayerData);
        }
    }
    w.WriteUInt32(static_cast<std::uint32_t>(Checksums.size()));
    for (auto c : Checksums) w.WriteUInt64(c);
    return w.ToArray();
}

Recording Recording::FromBytes(std::span<const std::uint8_t> bytes) {
    BitStream r = BitStream::ReaderView(bytes);
    if (r.ReadUInt32() != kRecordingMagic) throw std::runtime_error("not a recording");
    Recording rec;
    rec.PlayerCount = r.ReadInt32();
    if (rec.PlayerCount < 0 || rec.PlayerCount > 1024) throw std::runtime_error("recording: bad player count");
    const std::uint32_t cfg = r.ReadUInt32();
    if (!r.CanRead(static_cast<std::size_t>(cfg) * 8)) throw BitStreamError("recording: truncated configuration");
    rec.RuntimeConfig.resize(cfg);
    r.ReadBytes(rec.RuntimeConfig.data(), cfg);
    const std::uint32_t ticks = r.ReadUInt32();
    // Every tick holds at least 3 bits per player; ticks without players would cost no bytes,
    // so a forged count could ask for any amount of memory.
    if (ticks > 0 && rec.PlayerCount == 0) throw std::runtime_error("recording: ticks without players");
    // The smallest possible size is tested before allocating: 100 ticks for 2 players need at
    // least 600 bits.
    if (static_cast<std::size_t>(ticks) * static_cast<std::size_t>(rec.PlayerCount) * 3 > r.BitsRemaining()) throw BitStreamError("recording: truncated ticks");
    rec.Ticks.resize(ticks);
    for (auto& t : rec.Ticks) {
        t.resize(static_cast<std::size_t>(rec.PlayerCount));
        for (auto& in : t) {
            in.Input = ReadOptBytes(r);
            in.Command = ReadOptBytes(r);
            in.PlayerData = ReadOptBytes(r);
        }
    }
    const std::uint32_t sums = r.ReadUInt32();
    if (static_cast<std::size_t>(sums) * 64 > r.BitsRemaining()) throw BitStreamError("recording: truncated checksums");
    rec.Checksums.resize(sums);
    for (auto& c : rec.Checksums) c = r.ReadUInt64();
    return rec;
}

// ---- local session ----

LocalSession::LocalSession(const Simulator& simulator) : sim_(&simulator) {}

// Creates frame 0 and gives it the session's event pool. Events raised while the systems were
// initialized are collected under tick 0 but dispatched only after GameStarted, so listeners hear
// of the game first.
void LocalSession::Start() {
    frame_ = sim_->CreateInitialFrame();
    frame_->SetEventPool(&events_.Pool());
    next_.assign(static_cast<std::size_t>(sim_->Settings().PlayerCount), {});
    events_.Collect(0, frame_->TakeEvents());
    GameStarted.Invoke(*frame_);
    events_.Dispatch();
}

bool LocalSession::StartFrom(std::span<const std::uint8_t> snapshot, std::string* error) {
    // A started session restores into its frame, so a Frame* held by a view stays valid.
    if (frame_) {
        if (!frame_->Restore(snapshot, error)) return false;
    } else {
        // The snapshot is restored into a separate frame first, so a failure leaves the session
        // not started.
        auto f = sim_->CreateFrame();
        if (!f->Restore(snapshot, error)) return false;
        frame_ = std::move(f);
        frame_->SetEventPool(&events_.Pool());
    }
    frame_->SetVerified(true);
    next_.assign(static_cast<std::size_t>(sim_->Settings().PlayerCount), {});
    // Kept frames belong to the timeline before the restore; re-simulating from them would not
    // lead to the restored frame.
    history_.clear();
    GameStarted.Invoke(*frame_);
    return true;
}

static bool PlayerOk(const Simulator& sim, std::int32_t player) { return player >= 0 && player < sim.Settings().PlayerCount; }

// The input stays pending after a tick and is used again on each following one until replaced.
// Commands and player data are sent once.
bool LocalSession::SetInput(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!Started() || !PlayerOk(*sim_, player) || !sim_->ValidInput(bytes)) return false;
    auto& in = next_[static_cast<std::size_t>(player)].Input;
    if (in)
        in->assign(bytes.begin(), bytes.end());  // keeps the buffer
    else
        in = Bytes(bytes.begin(), bytes.end());
    return true;
}
bool LocalSession::SetCommand(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!Started() || !PlayerOk(*sim_, player) || !sim_->ValidCommand(bytes)) return false;
    next_[static_cast<std::size_t>(player)].Command = Bytes(bytes.begin(), bytes.end());
    return true;
}
bool LocalSession::SetCommand(std::int32_t player, const DeterministicCommand& command) {
    // A negative id means the command's type is not registered, so it is refused before encoding.
    if (sim_->Context().Commands().IdOf(command) < 0) return false;
    return SetCommand(player, sim_->Context().Commands().Encode(command));
}
bool LocalSession::SetPlayerData(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!Started() || !PlayerOk(*sim_, player) || bytes.size() > 0xFFFF) return false;
    next_[static_cast<std::size_t>(player)].PlayerData = Bytes(bytes.begin(), bytes.end());
    return true;
}

bool LocalSession::Tick() {
    if (!Started() || syncFailure_) return false;
    // A paused session reports success without stepping, and pending commands and player data wait
    // for the next real tick.
    if (paused_) return true;
    const bool ok = Tick(next_);
    for (auto& in : next_) {
        in.Command.reset();
        in.PlayerData.reset();
    }
    return ok;
}

bool LocalSession::Tick(const TickInputs& inputs) {
    if (!Started() || syncFailure_) return false;
    // Each history entry pairs the frame before a tick with that tick's inputs. With 3 sync ticks,
    // after tick 10 it holds frames 7, 8 and 9 with the inputs of ticks 8, 9 and 10.
    if (syncTicks_ > 0) {
        auto before = sim_->CreateFrame();
        before->CopyFrom(*frame_);
        history_.emplace_back(std::move(before), inputs);
        while (static_cast<std::int32_t>(history_.size()) > syncTicks_) history_.pop_front();
    }
    sim_->Step(*frame_, inputs);
    const std::int32_t tick = frame_->Number();
    frame_->TakeEventsInto(raised_);
    events_.Collect(tick, std::move(raised_));
    if (syncTicks_ > 0 && static_cast<std::int32_t>(history_.size()) == syncTicks_) {
        // Roll back to the oldest kept frame and simulate the same ticks again.
        auto again = sim_->CreateFrame();
        again->CopyFrom(*history_.front().first);
        // Replays the whole window on a copy, in the example from frame 7 up to 10, so the result
        // must equal the live frame. The events of these ticks are collected a second time under
        // the same tick numbers.
        for (const auto& [f, in] : history_) {
            sim_->Step(*again, in);
            events_.Collect(again->Number(), again->TakeEvents());
        }
        if (again->CalculateChecksum() != frame_->CalculateChecksum()) {
            // Find the first re-simulated tick that differs from the first simulation: step once
            // more from the oldest kept frame, comparing with the kept frame after each tick.
            auto probe = sim_->CreateFrame();
            probe->CopyFrom(*history_.front().first);
            std::int32_t firstTick = tick;
            std::string where;
            for (std::size_t i = 0; i < history_.size(); ++i) {
                sim_->Step(*probe, history_[i].second);
                (void)probe->TakeEvents();
                // After step i the probe stands where the next entry's saved frame was taken;
                // after the last step its counterpart is the live frame.
                Frame& original = i + 1 < history_.size() ? *history_[i + 1].first : *frame_;
                if (probe->CalculateChecksum() != original.CalculateChecksum()) {
                    firstTick = probe->Number();
                    where = FirstDifference(original, *probe);
                    break;
                }
            }
            // Reached when the probe found no named difference; the second run is then compared
            // with the live frame directly.
            if (where.empty()) where = FirstDifference(*frame_, *again);
            syncFailure_ = "sync test failed at tick " + std::to_string(firstTick) + " (checked at tick " + std::to_string(tick) + ", rolled back " +
                           std::to_string(syncTicks_) + " ticks): " + where;
            syncFailureTick_ = firstTick;
            rk::Log::Error("{}{}", rk::Log::Prefix("LocalSession", "Tick"), *syncFailure_);
        }
    }
    if (recording_on_) {
        recording_.Ticks.push_back(inputs);
        // Taken after the step, so the checksum at index i belongs to the frame that the inputs at
        // index i produced.
        recording_.Checksums.push_back(frame_->CalculateChecksum());
    }
    events_.ForgetBefore(tick - syncTicks_);
    events_.Dispatch();
    // The tick that fails the test is still recorded and its events dispatched; later calls return
    // false without stepping.
    return !syncFailure_;
}

void LocalSession::EnableSyncTest(std::int32_t ticks) {
    syncTicks_ = std::max(0, ticks);
    // Starting with an empty history means the first comparison comes only after a full window of
    // new ticks. Zero or a negative count turns the test off.
    history_.clear();
}

// Discards any earlier recording. No starting frame is stored, so a replay has to begin from the
// same state as the session had here.
void LocalSession::StartRecording(Bytes runtimeConfig) {
    recording_on_ = true;
    recording_ = Recording{};
    recording_.RuntimeConfig = std::move(runtimeConfig);
    recording_.PlayerCount = sim_->Settings().PlayerCount;
}

// Returns the number of the first frame whose checksum differs from the recorded one, or nothing
// if all compared ticks match. A session already started continues from its current frame. Ticks
// without a recorded checksum are run but not compared.
std::optional<std::int32_t> LocalSession::Replay(const Recording& recording) {
    if (!Started()) Start();
    for (std::size_t i = 0; i < recording.Ticks.size(); ++i) {
        Tick(recording.Ticks[i]);
        if (i < recording.Checksums.size() && frame_->CalculateChecksum() != recording.Checksums[i]) return frame_->Number();
    }
    return std::nullopt;
}

// Names the first part whose entry differs. If the shared entries match but the counts differ the
// result is "shape", and an empty string means no difference was found.
std::string FirstDifference(Frame& a, Frame& b) {
    const auto pa = a.PartChecksums();
    const auto pb = b.PartChecksums();
    for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i)
        if (pa[i] != pb[i]) return pa[i].first;
    return pa.size() == pb.size() ? std::string() : std::string("shape");
}

}  // namespace lockstep
