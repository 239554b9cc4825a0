#include "platform/lockstep/Runner.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/base/Log.h"

namespace lockstep {

// ---- simulator ----

Simulator::Simulator(FrameContext& context, SessionSettings settings, GameCallbacks callbacks)
    : ctx_(&context), settings_(std::move(settings)), callbacks_(std::move(callbacks)) {
    if (settings_.PlayerCount < 1 || settings_.PlayerCount > 1024) throw std::invalid_argument("player count out of range");
    if (settings_.InputDelay < 1 || settings_.InputDelay > 15) throw std::invalid_argument("input delay must be 1 to 15");
    if (settings_.RollbackWindow < 1) throw std::invalid_argument("rollback window must be positive");
    for (std::int32_t p : settings_.LocalPlayers)
        if (p < 0 || p >= settings_.PlayerCount) throw std::invalid_argument("local player out of range");
    if (callbacks_.Input.SerializedBytes <= 0) callbacks_.Input.SerializedBytes = callbacks_.Input.RecordSize;
    if (!callbacks_.Input.Decode) {
        const std::int32_t n = std::min(callbacks_.Input.SerializedBytes, callbacks_.Input.RecordSize);
        callbacks_.Input.Decode = [n](BitStream& s, void* record) { s.ReadBytes(record, static_cast<std::size_t>(n)); };
    }
}

std::unique_ptr<Frame> Simulator::CreateFrame() const {
    return callbacks_.CreateFrame ? callbacks_.CreateFrame(*ctx_) : std::make_unique<Frame>(*ctx_);
}

std::unique_ptr<Frame> Simulator::CreateInitialFrame() const {
    auto f = CreateFrame();
    f->SetNumber(0);
    f->SetVerified(true);
    if (callbacks_.InitFrame) callbacks_.InitFrame(*f);
    f->InitializeSystems();
    f->CommitDestroys();
    return f;
}

void Simulator::Step(Frame& frame, const TickInputs& inputs) const {
    frame.SetNumber(frame.Number() + 1);
    frame.ClearPlayerCommands();
    const std::int32_t players = settings_.PlayerCount;
    for (std::int32_t p = 0; p < players && p < static_cast<std::int32_t>(inputs.size()); ++p) {
        const auto& in = inputs[static_cast<std::size_t>(p)];
        if (!in.PlayerData) continue;
        frame.SetPlayerData(PlayerRef(p), *in.PlayerData);
        if (callbacks_.OnPlayerData) callbacks_.OnPlayerData(frame, PlayerRef(p), *in.PlayerData);
        frame.Signal(&ISignalOnPlayerDataSet::OnPlayerDataSet, PlayerRef(p));
    }
    std::vector<std::byte> record(static_cast<std::size_t>(std::max(callbacks_.Input.RecordSize, 1)));
    for (std::int32_t p = 0; p < players; ++p) {
        const PlayerTickInput* in = p < static_cast<std::int32_t>(inputs.size()) ? &inputs[static_cast<std::size_t>(p)] : nullptr;
        void* slot = frame.InputSlotBytes(p);
        if (!in || !in->Input || !ValidInput(*in->Input)) {
            frame.SetPlayerInputFlags(PlayerRef(p), Frame::PlayerNotPresent);
            if (slot) rk::Log::Warning("Got null input for player {}", p);
            continue;
        }
        if (!slot) continue;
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
        frame.SetPlayerInputFlags(PlayerRef(p), static_cast<std::uint8_t>(frame.GetPlayerInputFlags(PlayerRef(p)) | Frame::PlayerHasCommand));
        if (!commands.Empty()) {
            std::string error;
            if (auto c = commands.Decode(*in.Command, &error))
                frame.SetPlayerCommand(PlayerRef(p), std::move(c));
            else
                rk::Log::Error("{}command of player {}: {}", rk::Log::Prefix("Simulator", "Step"), p, error);
        }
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
    frame.ClearPlayerCommands();
}

bool Simulator::ValidCommand(std::span<const std::uint8_t> bytes) const {
    if (bytes.size() > 0xFFFF) return false;
    return ctx_->Commands().Empty() || ctx_->Commands().IsValid(bytes);
}

// ---- recording ----

namespace {
constexpr std::uint32_t kRecordingMagic = 0x5250524B;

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
    if (!r.CanRead(static_cast<std::size_t>(n) * 8)) throw BitStreamError("recording: truncated bytes");
    Bytes b(n);
    r.ReadBytes(b.data(), n);
    return b;
}
}  // namespace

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

void LocalSession::Start() {
    frame_ = sim_->CreateInitialFrame();
    next_.assign(static_cast<std::size_t>(sim_->Settings().PlayerCount), {});
    events_.Collect(0, frame_->TakeEvents());
    GameStarted.Invoke(*frame_);
    events_.Dispatch();
}

bool LocalSession::StartFrom(std::span<const std::uint8_t> snapshot, std::string* error) {
    auto f = sim_->CreateFrame();
    if (!f->Restore(snapshot, error)) return false;
    f->SetVerified(true);
    frame_ = std::move(f);
    next_.assign(static_cast<std::size_t>(sim_->Settings().PlayerCount), {});
    history_.clear();
    GameStarted.Invoke(*frame_);
    return true;
}

static bool PlayerOk(const Simulator& sim, std::int32_t player) { return player >= 0 && player < sim.Settings().PlayerCount; }

bool LocalSession::SetInput(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!Started() || !PlayerOk(*sim_, player) || !sim_->ValidInput(bytes)) return false;
    next_[static_cast<std::size_t>(player)].Input = Bytes(bytes.begin(), bytes.end());
    return true;
}
bool LocalSession::SetCommand(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!Started() || !PlayerOk(*sim_, player) || !sim_->ValidCommand(bytes)) return false;
    next_[static_cast<std::size_t>(player)].Command = Bytes(bytes.begin(), bytes.end());
    return true;
}
bool LocalSession::SetCommand(std::int32_t player, const DeterministicCommand& command) {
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
    if (paused_) return true;
    const TickInputs inputs = next_;
    for (auto& in : next_) {
        in.Command.reset();
        in.PlayerData.reset();
    }
    return Tick(inputs);
}

bool LocalSession::Tick(const TickInputs& inputs) {
    if (!Started() || syncFailure_) return false;
    if (syncTicks_ > 0) {
        auto before = sim_->CreateFrame();
        before->CopyFrom(*frame_);
        history_.emplace_back(std::move(before), inputs);
        while (static_cast<std::int32_t>(history_.size()) > syncTicks_) history_.pop_front();
    }
    sim_->Step(*frame_, inputs);
    const std::int32_t tick = frame_->Number();
    events_.Collect(tick, frame_->TakeEvents());
    if (syncTicks_ > 0 && static_cast<std::int32_t>(history_.size()) == syncTicks_) {
        // Roll back to the oldest kept frame and simulate the same ticks again.
        auto again = sim_->CreateFrame();
        again->CopyFrom(*history_.front().first);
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
                Frame& original = i + 1 < history_.size() ? *history_[i + 1].first : *frame_;
                if (probe->CalculateChecksum() != original.CalculateChecksum()) {
                    firstTick = probe->Number();
                    where = FirstDifference(original, *probe);
                    break;
                }
            }
            if (where.empty()) where = FirstDifference(*frame_, *again);
            syncFailure_ = "sync test failed at tick " + std::to_string(firstTick) + " (checked at tick " + std::to_string(tick) + ", rolled back " +
                           std::to_string(syncTicks_) + " ticks): " + where;
            syncFailureTick_ = firstTick;
            rk::Log::Error("{}{}", rk::Log::Prefix("LocalSession", "Tick"), *syncFailure_);
        }
    }
    if (recording_on_) {
        recording_.Ticks.push_back(inputs);
        recording_.Checksums.push_back(frame_->CalculateChecksum());
    }
    events_.ForgetBefore(tick - syncTicks_);
    events_.Dispatch();
    return !syncFailure_;
}

void LocalSession::EnableSyncTest(std::int32_t ticks) {
    syncTicks_ = std::max(0, ticks);
    history_.clear();
}

void LocalSession::StartRecording(Bytes runtimeConfig) {
    recording_on_ = true;
    recording_ = Recording{};
    recording_.RuntimeConfig = std::move(runtimeConfig);
    recording_.PlayerCount = sim_->Settings().PlayerCount;
}

std::optional<std::int32_t> LocalSession::Replay(const Recording& recording) {
    if (!Started()) Start();
    for (std::size_t i = 0; i < recording.Ticks.size(); ++i) {
        Tick(recording.Ticks[i]);
        if (i < recording.Checksums.size() && frame_->CalculateChecksum() != recording.Checksums[i]) return frame_->Number();
    }
    return std::nullopt;
}

std::string FirstDifference(Frame& a, Frame& b) {
    const auto pa = a.PartChecksums();
    const auto pb = b.PartChecksums();
    for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i)
        if (pa[i] != pb[i]) return pa[i].first;
    return pa.size() == pb.size() ? std::string() : std::string("shape");
}

// ---- loopback network ----

class LoopbackNetwork::Endpoint : public ITransport {
public:
    Endpoint(LoopbackNetwork* net, std::int32_t id) : net_(net), id_(id) {}
    ~Endpoint() override {
        auto& e = net_->endpoints_;
        e.erase(std::remove(e.begin(), e.end(), this), e.end());
    }
    void Send(const InputMessage& m) override {
        for (Endpoint* other : net_->endpoints_) {
            if (other == this) continue;
            const std::uint32_t roll = net_->rng_.NextUInt32() % 100;
            if (static_cast<std::int32_t>(roll) < net_->options_.LossPercent) continue;
            const std::int32_t jitter = net_->options_.JitterSteps > 0 ? net_->rng_.NextInclusive(0, net_->options_.JitterSteps) : 0;
            net_->inFlight_.push_back({net_->step_ + net_->options_.DelaySteps + jitter, id_, other->id_, m});
        }
    }
    std::optional<InputMessage> Receive() override {
        if (inbox_.empty()) return std::nullopt;
        std::optional<InputMessage> m;
        m.emplace();
        std::swap(*m, inbox_.front());
        inbox_.pop_front();
        return m;
    }
    std::deque<InputMessage> inbox_;
    LoopbackNetwork* net_;
    std::int32_t id_;
};

std::unique_ptr<ITransport> LoopbackNetwork::Connect() {
    auto e = std::make_unique<Endpoint>(this, static_cast<std::int32_t>(endpoints_.size()) + 1000 * step_);
    endpoints_.push_back(e.get());
    return e;
}

void LoopbackNetwork::Advance() {
    ++step_;
    std::vector<InFlight> keep;
    for (auto& m : inFlight_) {
        if (m.DueStep > step_) {
            keep.push_back(std::move(m));
            continue;
        }
        for (Endpoint* e : endpoints_)
            if (e->id_ == m.To) e->inbox_.push_back(std::move(m.Message));
    }
    inFlight_ = std::move(keep);
}

// ---- networked session ----

NetworkSession::NetworkSession(const Simulator& simulator, std::unique_ptr<ITransport> transport) : sim_(&simulator), transport_(std::move(transport)) {}

bool NetworkSession::IsLocal(std::int32_t player) const {
    const auto& l = sim_->Settings().LocalPlayers;
    return std::find(l.begin(), l.end(), player) != l.end();
}

PlayerTickInput& NetworkSession::Slot(std::int32_t tick, std::int32_t player) {
    const std::int32_t verifiedTick = verified_->Number();
    while (static_cast<std::int32_t>(known_.size()) < tick - verifiedTick)
        known_.emplace_back(static_cast<std::size_t>(sim_->Settings().PlayerCount));
    auto& slot = known_[static_cast<std::size_t>(tick - verifiedTick - 1)][static_cast<std::size_t>(player)];
    if (!slot) slot.emplace();
    return *slot;
}

const PlayerTickInput* NetworkSession::Known(std::int32_t tick, std::int32_t player) const {
    const std::int32_t i = tick - verified_->Number() - 1;
    if (i < 0 || i >= static_cast<std::int32_t>(known_.size())) return nullptr;
    const auto& slot = known_[static_cast<std::size_t>(i)][static_cast<std::size_t>(player)];
    return slot ? &*slot : nullptr;
}

void NetworkSession::Start() {
    verified_ = sim_->CreateInitialFrame();
    predicted_ = sim_->CreateFrame();
    predicted_->CopyFrom(*verified_);
    predicted_->SetVerified(false);
    lastInput_.assign(static_cast<std::size_t>(sim_->Settings().PlayerCount), Bytes(static_cast<std::size_t>(sim_->Callbacks().Input.SerializedBytes), 0));
    pendingLocal_.assign(static_cast<std::size_t>(sim_->Settings().PlayerCount), {});
    remoteAck_.assign(static_cast<std::size_t>(sim_->Settings().PlayerCount), 0);
    for (std::int32_t p : sim_->Settings().LocalPlayers) pendingLocal_[static_cast<std::size_t>(p)].Input = lastInput_[static_cast<std::size_t>(p)];
    // Ticks before the first delayed local input carry a zero input from every local player.
    for (std::int32_t t = 1; t < sim_->Settings().InputDelay; ++t) {
        for (std::int32_t p : sim_->Settings().LocalPlayers) {
            PlayerTickInput in;
            in.Input = lastInput_[static_cast<std::size_t>(p)];
            Slot(t, p) = in;
            sentRecent_.push_back(InputMessage{t, p, in, 0});
        }
    }
    scheduled_ = sim_->Settings().InputDelay - 1;
    events_.Collect(0, verified_->TakeEvents());
    GameStarted.Invoke(*verified_);
    events_.Dispatch();
}

bool NetworkSession::SetLocalInput(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!verified_ || !IsLocal(player) || !sim_->ValidInput(bytes)) return false;
    pendingLocal_[static_cast<std::size_t>(player)].Input = Bytes(bytes.begin(), bytes.end());
    return true;
}
bool NetworkSession::SetLocalCommand(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!verified_ || !IsLocal(player) || !sim_->ValidCommand(bytes)) return false;
    pendingLocal_[static_cast<std::size_t>(player)].Command = Bytes(bytes.begin(), bytes.end());
    return true;
}
bool NetworkSession::SetLocalCommand(std::int32_t player, const DeterministicCommand& command) {
    if (sim_->Context().Commands().IdOf(command) < 0) return false;
    return SetLocalCommand(player, sim_->Context().Commands().Encode(command));
}
bool NetworkSession::SetLocalPlayerData(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!verified_ || !IsLocal(player) || bytes.size() > 0xFFFF) return false;
    pendingLocal_[static_cast<std::size_t>(player)].PlayerData = Bytes(bytes.begin(), bytes.end());
    return true;
}

void NetworkSession::Receive() {
    const auto& st = sim_->Settings();
    while (auto m = transport_->Receive()) {
        const std::int32_t v = verified_->Number();
        // A peer runs at most a window (plus delay) ahead of what it has from us, and we at most
        // that ahead of it: anything farther is not a tick of this window.
        const std::int32_t horizon = v + 2 * (st.RollbackWindow + st.InputDelay) + 2;
        // No input at all: the player is not present in that tick (as the room's relay reports a
        // disconnected player); otherwise the input must have the fixed size.
        const bool ok = m->Player >= 0 && m->Player < st.PlayerCount && !IsLocal(m->Player) && m->Tick > 0 && m->Tick <= horizon &&
                        (!m->Data.Input || sim_->ValidInput(*m->Data.Input)) && m->AckTick >= 0 && m->AckTick <= horizon &&
                        (!m->Data.Command || sim_->ValidCommand(*m->Data.Command)) && (!m->Data.PlayerData || m->Data.PlayerData->size() <= 0xFFFF);
        if (!ok) {
            if (m->Tick > v || m->Tick <= 0) {  // an old duplicate is not an error
                ++rejected_;
                rk::Log::Warning("{}rejected input of player {} for tick {}", rk::Log::Prefix("NetworkSession", "Receive"), m->Player, m->Tick);
            }
            continue;
        }
        anyRemote_ = true;
        auto& ack = remoteAck_[static_cast<std::size_t>(m->Player)];
        ack = std::max(ack, m->AckTick);
        if (m->Tick <= v || Known(m->Tick, m->Player)) continue;  // duplicate
        Slot(m->Tick, m->Player) = m->Data;
        if (m->Data.Input) lastInput_[static_cast<std::size_t>(m->Player)] = *m->Data.Input;
        // A predicted tick used something else: rebuild the prediction.
        const std::int32_t i = m->Tick - v - 1;
        if (m->Tick <= predicted_->Number() && i < static_cast<std::int32_t>(predictedInputs_.size()) &&
            !(predictedInputs_[static_cast<std::size_t>(i)][static_cast<std::size_t>(m->Player)] == m->Data))
            needRepredict_ = true;
    }
}

TickInputs NetworkSession::InputsFor(std::int32_t tick, bool predict) {
    TickInputs in(static_cast<std::size_t>(sim_->Settings().PlayerCount));
    for (std::int32_t p = 0; p < sim_->Settings().PlayerCount; ++p) {
        if (const PlayerTickInput* k = Known(tick, p))
            in[static_cast<std::size_t>(p)] = *k;
        else if (predict)
            in[static_cast<std::size_t>(p)].Input = lastInput_[static_cast<std::size_t>(p)];
    }
    return in;
}

void NetworkSession::AdvanceVerified() {
    for (;;) {
        const std::int32_t next = verified_->Number() + 1;
        if (known_.empty()) return;
        for (std::int32_t p = 0; p < sim_->Settings().PlayerCount; ++p)
            if (!Known(next, p)) return;
        const TickInputs in = InputsFor(next, false);
        const bool matchesPrediction = !predictedInputs_.empty() && predictedInputs_.front() == in && predicted_->Number() >= next;
        sim_->Step(*verified_, in);
        events_.Collect(next, verified_->TakeEvents());
        checksums_.push_back(verified_->CalculateChecksum());
        verifiedInputs_.push_back(in);
        known_.pop_front();
        if (!predictedInputs_.empty()) predictedInputs_.erase(predictedInputs_.begin());
        if (!matchesPrediction && predicted_->Number() >= next) needRepredict_ = true;
        events_.ForgetBefore(next + 1);
    }
}

void NetworkSession::Repredict() {
    const std::int32_t target = std::max(predicted_->Number(), verified_->Number());
    if (needRepredict_) ++rollbacks_;
    predicted_->CopyFrom(*verified_);
    predicted_->SetVerified(false);
    predictedInputs_.clear();
    while (predicted_->Number() < target) {
        const TickInputs in = InputsFor(predicted_->Number() + 1, true);
        sim_->Step(*predicted_, in);
        events_.Collect(predicted_->Number(), predicted_->TakeEvents());
        predictedInputs_.push_back(in);
    }
    needRepredict_ = false;
}

void NetworkSession::SendPending() {
    // Every peer acknowledged up to the smallest remote ack: drop those, send the rest again.
    std::int32_t minAck = INT32_MAX;
    for (std::int32_t p = 0; p < sim_->Settings().PlayerCount; ++p)
        if (!IsLocal(p)) minAck = std::min(minAck, remoteAck_[static_cast<std::size_t>(p)]);
    while (!sentRecent_.empty() && sentRecent_.front().Tick <= minAck) sentRecent_.pop_front();
    for (auto& m : sentRecent_) {
        m.AckTick = verified_->Number();
        transport_->Send(m);
    }
}

void NetworkSession::Pump() {
    if (!verified_) return;
    SendPending();
    Receive();
    AdvanceVerified();
    if (needRepredict_ || predicted_->Number() < verified_->Number()) Repredict();
    events_.Dispatch();
}

bool NetworkSession::Resync(std::span<const std::uint8_t> snapshot, std::string* error) {
    if (!verified_) return false;
    auto f = sim_->CreateFrame();
    if (!f->Restore(snapshot, error)) return false;
    f->SetVerified(true);
    const std::int32_t n = f->Number();
    const std::int32_t old = verified_->Number();
    const auto players = static_cast<std::size_t>(sim_->Settings().PlayerCount);
    // Known inputs of the ticks after n: those this session verified itself already (n < old:
    // they are simulated again from the snapshot), then those still waiting.
    std::deque<std::vector<std::optional<PlayerTickInput>>> known;
    for (std::int32_t t = n + 1; t <= old; ++t) {
        std::vector<std::optional<PlayerTickInput>> entry(players);
        const auto i = static_cast<std::size_t>(t - 1);
        if (i < verifiedInputs_.size() && verifiedInputs_[i].size() == players)
            for (std::size_t p = 0; p < players; ++p) entry[p] = verifiedInputs_[i][p];
        known.push_back(std::move(entry));
    }
    for (std::size_t i = 0; i < known_.size(); ++i) {
        const std::int32_t t = old + 1 + static_cast<std::int32_t>(i);
        if (t <= n) continue;
        while (static_cast<std::int32_t>(known.size()) < t - n - 1) known.emplace_back(players);
        known.push_back(std::move(known_[i]));
    }
    known_ = std::move(known);
    verified_ = std::move(f);
    // Per-tick records stay indexed by tick - 1; ticks that only the snapshot holds keep 0 and
    // no inputs.
    checksums_.resize(static_cast<std::size_t>(std::max(n, 0)), 0);
    verifiedInputs_.resize(static_cast<std::size_t>(std::max(n, 0)));
    if (n > 0) checksums_[static_cast<std::size_t>(n - 1)] = verified_->CalculateChecksum();
    scheduled_ = std::max(scheduled_, n);
    predictedInputs_.clear();
    predicted_->CopyFrom(*verified_);
    predicted_->SetVerified(false);
    needRepredict_ = false;
    events_.ForgetBefore(n + 1);
    GameResynced.Invoke(*verified_);
    return true;
}

void NetworkSession::Tick() {
    if (!verified_ || paused_) return;
    const auto& st = sim_->Settings();
    // Schedule local input for the tick InputDelay ahead of the prediction.
    const std::int32_t target = predicted_->Number() + st.InputDelay;
    while (scheduled_ < target && scheduled_ - verified_->Number() < st.RollbackWindow + st.InputDelay) {
        ++scheduled_;
        for (std::int32_t p : st.LocalPlayers) {
            PlayerTickInput in = pendingLocal_[static_cast<std::size_t>(p)];
            pendingLocal_[static_cast<std::size_t>(p)].Command.reset();
            pendingLocal_[static_cast<std::size_t>(p)].PlayerData.reset();
            Slot(scheduled_, p) = in;
            lastInput_[static_cast<std::size_t>(p)] = *in.Input;
            sentRecent_.push_back(InputMessage{scheduled_, p, in, 0});
        }
    }
    SendPending();
    Receive();
    AdvanceVerified();
    if (needRepredict_ || predicted_->Number() < verified_->Number()) Repredict();
    // Predict one more tick when the window allows.
    if (predicted_->Number() - verified_->Number() < st.RollbackWindow && Known(predicted_->Number() + 1, st.LocalPlayers.empty() ? 0 : st.LocalPlayers[0])) {
        const TickInputs in = InputsFor(predicted_->Number() + 1, true);
        sim_->Step(*predicted_, in);
        events_.Collect(predicted_->Number(), predicted_->TakeEvents());
        predictedInputs_.push_back(in);
    }
    if (!anyRemote_ && st.PlayerCount > static_cast<std::int32_t>(st.LocalPlayers.size())) {
        if (++ticksWithoutRemote_ > st.StartTimeoutSeconds * st.TicksPerSecond) timedOut_ = true;
    }
    events_.Dispatch();
}

}  // namespace lockstep
