// The networked session: real-time pacing with time correction, input rings, rollback from the
// first wrong input, and the exchange of verified checksums. docs/lockstep.md ("Networked
// sessions") describes the rules.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "platform/base/Log.h"
#include "platform/lockstep/Runner.h"

namespace lockstep {

namespace {
constexpr std::int32_t kNone = INT32_MAX;
constexpr std::int32_t kMaxDelay = 15;
constexpr std::int32_t kClockWindow = 60;       // wall ticks of one window of the clock minima
constexpr std::int32_t kCheckpoints = 4;        // verified frames kept at checksum ticks
constexpr std::int32_t kPartsSends = 30;        // sends that carry the parts after a mismatch
constexpr std::int32_t kDesyncWait = 60;        // sends to wait for the peer's parts
}  // namespace

struct NetworkSession::KnownSlot {
    std::int32_t Tick = -1;
    TickInputs In;
    std::vector<std::uint8_t> Has;
    std::int32_t Count = 0;
};

struct NetworkSession::LocalSlot {
    std::int32_t Tick = -1;
    PlayerTickInput In;
    std::int32_t LastSent = INT32_MIN / 2;
};

// What this session measured of one remote player's peer, from the echoes of our messages: per
// window of kClockWindow wall ticks, the echo with the shortest round trip (jitter only adds
// delay, so that one is the least disturbed) and, from the same echo, twice our lead in wall
// ticks over the peer. Wall ticks are never corrected, so the lead stays valid while the window
// lasts; the sessions' shifts (their corrections and waits) are added from the latest messages.
struct NetworkSession::PeerClock {
    std::int32_t Rtt[2] = {kNone, kNone};
    std::int32_t TwiceLead[2] = {0, 0};
    std::int32_t Shift = 0;                // its session tick - its wall tick, latest
    std::int32_t LastSenderWall = -1;      // its latest wall tick received
    std::int32_t LastRecvWall = -1;        // my wall tick when that arrived
    std::int32_t MinRtt() const { return std::min(Rtt[0], Rtt[1]); }
    std::int32_t BestTwiceLead() const { return Rtt[0] <= Rtt[1] ? TwiceLead[0] : TwiceLead[1]; }
};

struct NetworkSession::Checkpoint {
    std::int32_t Tick = -1;
    std::uint64_t Sum = 0;
    std::unique_ptr<Frame> State;
};

NetworkSession::NetworkSession(const Simulator& simulator, std::unique_ptr<ITransport> transport) : sim_(&simulator), transport_(std::move(transport)) {}

NetworkSession::~NetworkSession() = default;

bool NetworkSession::IsLocal(std::int32_t player) const {
    const auto& l = sim_->Settings().LocalPlayers;
    return std::find(l.begin(), l.end(), player) != l.end();
}

NetworkSession::KnownSlot& NetworkSession::Known(std::int32_t tick) {
    KnownSlot& k = known_[static_cast<std::size_t>(tick % ring_)];
    if (k.Tick != tick) {
        k.Tick = tick;
        std::fill(k.Has.begin(), k.Has.end(), std::uint8_t{0});
        k.Count = 0;
    }
    return k;
}

const NetworkSession::KnownSlot* NetworkSession::FindKnown(std::int32_t tick) const {
    if (tick < 0) return nullptr;
    const KnownSlot& k = known_[static_cast<std::size_t>(tick % ring_)];
    return k.Tick == tick ? &k : nullptr;
}

bool NetworkSession::IsKnown(std::int32_t tick, std::int32_t player) const {
    const KnownSlot* k = FindKnown(tick);
    return k && k->Has[static_cast<std::size_t>(player)];
}

void NetworkSession::Start() {
    const auto& st = sim_->Settings();
    const auto players = static_cast<std::size_t>(st.PlayerCount);
    const auto inputBytes = static_cast<std::size_t>(sim_->Callbacks().Input.SerializedBytes);
    window_ = st.RollbackWindow;
    // Every tick a peer may send lies within 2 x (window + largest delay) + 2 of our verified
    // tick, and every local input not yet acknowledged within as much of our newest one.
    ring_ = 2 * (window_ + kMaxDelay) + 4;
    delay_ = delayTarget_ = st.InputDelay;
    PlayerTickInput zero;
    zero.Input = Bytes(inputBytes, 0);
    const TickInputs zeros(players, zero);

    verified_ = sim_->CreateInitialFrame();
    verified_->SetEventPool(&events_.Pool());
    predicted_ = sim_->CreateFrame();
    predicted_->CopyFrom(*verified_);
    predicted_->SetVerified(false);
    predicted_->SetEventPool(&events_.Pool());
    const auto frames = static_cast<std::size_t>(window_ + 1);
    saved_.clear();
    for (std::size_t i = 0; i < frames; ++i) saved_.push_back(sim_->CreateFrame());
    savedTick_.assign(frames, -1);
    predictedInputs_.assign(frames, zeros);
    known_.assign(static_cast<std::size_t>(ring_), KnownSlot{-1, zeros, std::vector<std::uint8_t>(players, 0), 0});
    localIndex_.assign(players, -1);
    for (std::size_t i = 0; i < st.LocalPlayers.size(); ++i) localIndex_[static_cast<std::size_t>(st.LocalPlayers[i])] = static_cast<std::int32_t>(i);
    local_.assign(static_cast<std::size_t>(ring_) * st.LocalPlayers.size(), LocalSlot{-1, zero, INT32_MIN / 2});
    verifiedInputs_.assign(static_cast<std::size_t>(ring_), zeros);
    verifiedInputTick_.assign(static_cast<std::size_t>(ring_), -1);
    checksums_.assign(static_cast<std::size_t>(ring_), {-1, 0});
    lastInput_.assign(players, *zero.Input);
    lastInputTick_.assign(players, 0);
    pendingLocal_.assign(players, {});
    for (std::int32_t p : st.LocalPlayers) pendingLocal_[static_cast<std::size_t>(p)] = zero;
    remoteAck_.assign(players, 0);
    lastSeenTick_.assign(players, 0);
    absentFrom_.assign(players, kNone);
    clocks_.assign(players, {});
    pendingRemoteSum_.assign(players, {0, 0});
    agreedTick_.assign(players, 0);
    checkpoints_.clear();
    for (std::int32_t i = 0; i < kCheckpoints; ++i) {
        checkpoints_.push_back(std::make_unique<Checkpoint>());
        checkpoints_.back()->State = sim_->CreateFrame();
    }
    tx_ = InputMessage{};
    tx_.Data = zero;
    tx_.Previous = zero;
    rx_ = tx_;
    raised_.reserve(16);
    // Ticks 1 .. delay carry the zero input of every local player.
    started_ = false;
    Schedule();
    started_ = true;
    CollectEvents(*verified_);
    GameStarted.Invoke(*verified_);
    events_.Dispatch();
}

namespace {
void AssignBytes(std::optional<Bytes>& to, std::span<const std::uint8_t> bytes) {
    if (to)
        to->assign(bytes.begin(), bytes.end());
    else
        to = Bytes(bytes.begin(), bytes.end());
}
}  // namespace

bool NetworkSession::SetLocalInput(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!verified_ || !IsLocal(player) || !sim_->ValidInput(bytes)) return false;
    AssignBytes(pendingLocal_[static_cast<std::size_t>(player)].Input, bytes);
    return true;
}
bool NetworkSession::SetLocalCommand(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!verified_ || !IsLocal(player) || !sim_->ValidCommand(bytes)) return false;
    AssignBytes(pendingLocal_[static_cast<std::size_t>(player)].Command, bytes);
    return true;
}
bool NetworkSession::SetLocalCommand(std::int32_t player, const DeterministicCommand& command) {
    if (sim_->Context().Commands().IdOf(command) < 0) return false;
    return SetLocalCommand(player, sim_->Context().Commands().Encode(command));
}
bool NetworkSession::SetLocalPlayerData(std::int32_t player, std::span<const std::uint8_t> bytes) {
    if (!verified_ || !IsLocal(player) || bytes.size() > 0xFFFF) return false;
    AssignBytes(pendingLocal_[static_cast<std::size_t>(player)].PlayerData, bytes);
    return true;
}

std::int32_t NetworkSession::MinRemoteAck() const {
    std::int32_t m = kNone;
    for (std::int32_t p = 0; p < sim_->Settings().PlayerCount; ++p)
        if (localIndex_[static_cast<std::size_t>(p)] < 0 && absentFrom_[static_cast<std::size_t>(p)] == kNone)
            m = std::min(m, remoteAck_[static_cast<std::size_t>(p)]);
    return m == kNone ? scheduled_ : m;
}

std::int32_t NetworkSession::RoundTripTicks() const {
    std::int32_t worst = -1;
    for (std::size_t p = 0; p < clocks_.size(); ++p)
        if (localIndex_[p] < 0 && absentFrom_[p] == kNone && clocks_[p].MinRtt() != kNone) worst = std::max(worst, clocks_[p].MinRtt());
    return worst;
}

bool NetworkSession::IsAbsent(std::int32_t player, std::int32_t tick) const { return tick >= absentFrom_[static_cast<std::size_t>(player)]; }

std::optional<std::int32_t> NetworkSession::AbsentFrom(std::int32_t player) const {
    if (!verified_ || player < 0 || player >= sim_->Settings().PlayerCount) return std::nullopt;
    const std::int32_t from = absentFrom_[static_cast<std::size_t>(player)];
    return from == kNone ? std::nullopt : std::optional<std::int32_t>(from);
}

bool NetworkSession::PlayerLeft(std::int32_t player) {
    if (!verified_ || player < 0 || player >= sim_->Settings().PlayerCount || IsLocal(player)) return false;
    const auto p = static_cast<std::size_t>(player);
    if (absentFrom_[p] != kNone) return true;
    // Every tick up to the verified one holds its input, so the last received is at least that.
    absentFrom_[p] = std::max(lastSeenTick_[p], verified_->Number()) + 1;
    rk::Log::Info("{}player {} left: absent from tick {}", rk::Log::Prefix("NetworkSession", "PlayerLeft"), player, absentFrom_[p]);
    // Predicted ticks from there on used its last input: they are wrong now.
    if (absentFrom_[p] <= predicted_->Number()) {
        const std::int32_t from = std::max(absentFrom_[p], verified_->Number() + 1);
        firstWrong_ = firstWrong_ == 0 ? from : std::min(firstWrong_, from);
    }
    return true;
}

// ---- clock, time correction, input delay ----

void NetworkSession::Schedule() {
    // Each scheduled tick takes the pending input once: a change of the delay or of the clock
    // never leaves a tick without local input nor gives one tick two.
    while (scheduled_ < now_ + delay_ && scheduled_ + 1 - MinRemoteAck() < ring_) ScheduleOne();
}

void NetworkSession::ScheduleOne() {
    const std::int32_t t = ++scheduled_;
    if (PollLocalInput && started_) PollLocalInput(t);
    for (std::int32_t p : sim_->Settings().LocalPlayers) {
        const auto li = static_cast<std::size_t>(localIndex_[static_cast<std::size_t>(p)]);
        LocalSlot& slot = local_[static_cast<std::size_t>(t % ring_) * sim_->Settings().LocalPlayers.size() + li];
        slot.Tick = t;
        slot.In = pendingLocal_[static_cast<std::size_t>(p)];
        slot.LastSent = INT32_MIN / 2;
        auto& pending = pendingLocal_[static_cast<std::size_t>(p)];
        if (pending.Command) pending.Command.reset();  // commands and player data go once
        if (pending.PlayerData) pending.PlayerData.reset();
        if (t > verified_->Number()) Accept(t, p, slot.In);
    }
}

// Sets step_ to the ticks the clock moves in this wall tick: 1, or 0 / 2 when a correction is due
// and the credit (TimeCorrectionRate per wall second, at most one second's worth) allows it.
void NetworkSession::Correct() {
    const auto& st = sim_->Settings();
    step_ = 1;
    if (wall_ % kClockWindow == 0)
        for (auto& c : clocks_) {
            c.Rtt[1] = c.Rtt[0];
            c.TwiceLead[1] = c.TwiceLead[0];
            c.Rtt[0] = kNone;
        }
    if (st.TimeCorrectionRate <= 0) return;
    credit_ = std::min(credit_ + st.TimeCorrectionRate, st.TicksPerSecond);
    if (credit_ < st.TicksPerSecond) return;
    // Twice the ticks this session is ahead of each peer: its lead in wall ticks plus the
    // difference of the two sessions' shifts; averaged over the peers.
    std::int64_t sum = 0;
    std::int32_t n = 0;
    const std::int32_t myShift = now_ - wall_;
    for (std::size_t p = 0; p < clocks_.size(); ++p) {
        const PeerClock& c = clocks_[p];
        if (localIndex_[p] >= 0 || absentFrom_[p] != kNone || c.MinRtt() == kNone) continue;
        sum += c.BestTwiceLead() + 2 * (static_cast<std::int64_t>(myShift) - c.Shift);
        ++n;
    }
    if (n == 0) return;
    const std::int64_t twiceAhead = sum / n;
    if (twiceAhead >= 3)
        step_ = 0;
    else if (twiceAhead <= -3)
        step_ = 2;
    if (step_ != 1) credit_ -= st.TicksPerSecond;
}

void NetworkSession::AdaptDelay() {
    if (!sim_->Settings().AdaptiveInputDelay) return;
    const std::int32_t rtt = RoundTripTicks();
    if (rtt < 0) return;
    // The one-way time, rounded up, within 1 .. 15; a new target only when it moved by two
    // ticks or more (a round trip wavering around a boundary changes nothing), then one tick of
    // delay per wall tick toward it.
    const std::int32_t wanted = std::clamp((rtt + 1) / 2, 1, kMaxDelay);
    if (std::abs(wanted - delayTarget_) >= 2) delayTarget_ = wanted;
    if (delay_ < delayTarget_)
        ++delay_;
    else if (delay_ > delayTarget_)
        --delay_;
}

// ---- sending and receiving ----

void NetworkSession::SendTick(std::int32_t player, std::int32_t tick) {
    const std::size_t locals = sim_->Settings().LocalPlayers.size();
    const auto li = static_cast<std::size_t>(localIndex_[static_cast<std::size_t>(player)]);
    LocalSlot& slot = local_[static_cast<std::size_t>(tick % ring_) * locals + li];
    if (slot.Tick != tick) return;
    tx_.Tick = tick;
    tx_.Player = player;
    tx_.Data = slot.In;
    slot.LastSent = sendClock_;
    tx_.HasPrevious = false;
    if (sim_->Settings().InputRedundancy >= 2 && tick > 1) {
        LocalSlot& prev = local_[static_cast<std::size_t>((tick - 1) % ring_) * locals + li];
        if (prev.Tick == tick - 1) {
            tx_.HasPrevious = true;
            tx_.Previous = prev.In;
            prev.LastSent = sendClock_;
        }
    }
    transport_->Send(tx_);
    ++sent_;
}

void NetworkSession::Send() {
    const auto& st = sim_->Settings();
    if (st.LocalPlayers.empty()) return;
    tx_.AckTick = verified_->Number();
    tx_.SenderWall = wall_;
    tx_.SenderShift = now_ - wall_;
    tx_.EchoPlayer = -1;
    // One remote player's clock is echoed per wall tick, in turn.
    for (std::int32_t i = 0; i < st.PlayerCount; ++i) {
        const std::int32_t p = (echoNext_ + i) % st.PlayerCount;
        const PeerClock& c = clocks_[static_cast<std::size_t>(p)];
        if (localIndex_[static_cast<std::size_t>(p)] >= 0 || absentFrom_[static_cast<std::size_t>(p)] != kNone || c.LastRecvWall < 0) continue;
        tx_.EchoPlayer = p;
        tx_.EchoWall = c.LastSenderWall;
        tx_.EchoHold = wall_ - c.LastRecvWall;
        echoNext_ = p + 1;
        break;
    }
    tx_.ChecksumTick = lastSum_;
    tx_.Checksum = lastSumValue_;
    if (desyncTick_ > 0 && sendClock_ <= partsUntil_ && !myParts_.empty()) {
        tx_.PartsTick = desyncTick_;
        tx_.Parts = myParts_;
    } else {
        tx_.PartsTick = 0;
        tx_.Parts.clear();
    }
    // The newest tick (with the one before) every wall tick; older unacknowledged ones again
    // once a round trip has passed without their acknowledgement.
    const std::int32_t rtt = RoundTripTicks();
    const std::int32_t resendAfter = rtt < 0 ? 8 : std::max(rtt + 2, 4);
    const std::int32_t minAck = MinRemoteAck();
    const std::int32_t covered = st.InputRedundancy >= 2 ? 2 : 1;
    for (std::int32_t p : st.LocalPlayers) {
        SendTick(p, scheduled_);
        const std::size_t li = static_cast<std::size_t>(localIndex_[static_cast<std::size_t>(p)]);
        for (std::int32_t t = std::max({minAck + 1, scheduled_ - ring_ + 1, 1}); t <= scheduled_ - covered; ++t) {
            const LocalSlot& slot = local_[static_cast<std::size_t>(t % ring_) * st.LocalPlayers.size() + li];
            if (slot.Tick == t && sendClock_ - slot.LastSent >= resendAfter) {
                if (slot.LastSent != INT32_MIN / 2) ++resent_;  // not the first sending
                SendTick(p, t);
            }
        }
    }
}

namespace {
bool ValidData(const Simulator& sim, const PlayerTickInput& d) {
    return (!d.Input || sim.ValidInput(*d.Input)) && (!d.Command || sim.ValidCommand(*d.Command)) && (!d.PlayerData || d.PlayerData->size() <= 0xFFFF);
}
}  // namespace

void NetworkSession::Accept(std::int32_t tick, std::int32_t player, const PlayerTickInput& data) {
    KnownSlot& k = Known(tick);
    const auto p = static_cast<std::size_t>(player);
    if (k.Has[p]) return;  // a duplicate (redundancy, resends)
    k.In[p] = data;
    k.Has[p] = 1;
    ++k.Count;
    if (data.Input && tick >= lastInputTick_[p]) {
        lastInput_[p] = *data.Input;
        lastInputTick_[p] = tick;
    }
    // A predicted tick used something else: the prediction is wrong from this tick on.
    if (tick <= predicted_->Number() && tick > verified_->Number() &&
        !(predictedInputs_[static_cast<std::size_t>(tick % (window_ + 1))][p] == data))
        firstWrong_ = firstWrong_ == 0 ? tick : std::min(firstWrong_, tick);
}

void NetworkSession::Receive() {
    // Messages up to each leave, then the leave: the order every peer that stays sees.
    for (;;) {
        ReceiveMessages();
        left_.clear();
        if (!transport_->TakeLeftPlayers(left_)) return;
        for (const std::int32_t p : left_) PlayerLeft(p);
    }
}

void NetworkSession::ReceiveMessages() {
    const auto& st = sim_->Settings();
    while (transport_->ReceiveInto(rx_)) {
        const InputMessage& m = rx_;
        const std::int32_t v = verified_->Number();
        // A peer runs at most a window (plus the largest delay) ahead of what it has from us,
        // and we at most that ahead of it: anything farther is not a tick of this window.
        const std::int32_t horizon = v + 2 * (window_ + kMaxDelay) + 2;
        // No input at all: the player is not present in that tick (as the room's relay reports
        // a disconnected player); otherwise the input must have the fixed size.
        const bool ok = m.Player >= 0 && m.Player < st.PlayerCount && !IsLocal(m.Player) && m.Tick > 0 && m.Tick <= horizon && m.AckTick >= 0 &&
                        m.AckTick <= horizon && ValidData(*sim_, m.Data) && (!m.HasPrevious || ValidData(*sim_, m.Previous)) &&
                        m.ChecksumTick >= 0 && m.PartsTick >= 0 && m.Parts.size() <= 4096;
        if (!ok) {
            if (m.Tick > v || m.Tick <= 0) {  // an old duplicate is not an error
                ++rejected_;
                rk::Log::Warning("{}rejected input of player {} for tick {}", rk::Log::Prefix("NetworkSession", "Receive"), m.Player, m.Tick);
            }
            continue;
        }
        const auto p = static_cast<std::size_t>(m.Player);
        if (absentFrom_[p] != kNone) continue;  // it left: the others do without it from then on
        anyRemote_ = true;
        lastSeenTick_[p] = std::max(lastSeenTick_[p], m.Tick);
        remoteAck_[p] = std::max(remoteAck_[p], m.AckTick);
        PeerClock& c = clocks_[p];
        if (m.SenderWall >= c.LastSenderWall) {
            c.LastSenderWall = m.SenderWall;
            c.LastRecvWall = wall_;
            c.Shift = m.SenderShift;
        }
        if (m.EchoPlayer >= 0 && m.EchoPlayer < st.PlayerCount && IsLocal(m.EchoPlayer) && m.EchoHold >= 0) {
            // Our wall tick t1 = EchoWall went out, reached the peer at its t2 = SenderWall -
            // EchoHold, came back at our t4 = wall_: round trip t4 - t1 - hold, and with equal
            // ways twice our lead is (t1 - t2) + (t4 - t3).
            const std::int32_t rtt = wall_ - m.EchoWall - m.EchoHold;
            if (rtt >= 0 && rtt < c.Rtt[0]) {
                c.Rtt[0] = rtt;
                c.TwiceLead[0] = m.EchoWall + wall_ - 2 * m.SenderWall + m.EchoHold;
            }
        }
        if (m.HasPrevious && m.Tick - 1 > v) Accept(m.Tick - 1, m.Player, m.Previous);
        if (m.Tick > v) Accept(m.Tick, m.Player, m.Data);
        if (m.ChecksumTick > 0) CompareChecksum(m.Player, m.ChecksumTick, m.Checksum);
        if (m.PartsTick > 0 && !m.Parts.empty()) ComparePartsOf(m.Player, m.PartsTick, m.Parts);
    }
}

// ---- verified frame, prediction, rollback ----

void NetworkSession::CollectEvents(Frame& frame) {
    frame.TakeEventsInto(raised_);
    events_.Collect(frame.Number(), std::move(raised_));
}

void NetworkSession::AdvanceVerified() {
    const std::int32_t players = sim_->Settings().PlayerCount;
    for (;;) {
        const std::int32_t next = verified_->Number() + 1;
        if (next > now_) return;
        for (std::int32_t p = 0; p < players; ++p)
            if (IsAbsent(p, next)) Accept(next, p, PlayerTickInput{});  // no input: not present
        KnownSlot* k = &known_[static_cast<std::size_t>(next % ring_)];
        if (k->Tick != next || k->Count < players) return;
        if (next <= predicted_->Number() && !(predictedInputs_[static_cast<std::size_t>(next % (window_ + 1))] == k->In))
            firstWrong_ = firstWrong_ == 0 ? next : std::min(firstWrong_, next);
        sim_->Step(*verified_, k->In);
        CollectEvents(*verified_);
        const auto slot = static_cast<std::size_t>(next % ring_);
        verifiedInputs_[slot] = k->In;
        verifiedInputTick_[slot] = next;
        if (recordingOn_ && !recordingEnded_) recording_.Ticks.push_back(k->In);
        k->Tick = -1;
        Checksum(next);
        events_.ForgetBefore(next + 1);
    }
}

void NetworkSession::FillPredictedInputs(std::int32_t tick, TickInputs& out) const {
    const KnownSlot* k = FindKnown(tick);
    for (std::size_t p = 0; p < out.size(); ++p) {
        if (k && k->Has[p]) {
            out[p] = k->In[p];
            continue;
        }
        PlayerTickInput& o = out[p];
        if (IsAbsent(static_cast<std::int32_t>(p), tick)) {
            o = PlayerTickInput{};
            continue;
        }
        if (o.Input)
            *o.Input = lastInput_[p];
        else
            o.Input = lastInput_[p];
        if (o.Command) o.Command.reset();
        if (o.PlayerData) o.PlayerData.reset();
    }
}

void NetworkSession::PredictOne() {
    const std::int32_t t = predicted_->Number() + 1;
    // Keep the frame before tick t, the restore point should t prove mispredicted.
    const auto before = static_cast<std::size_t>((t - 1) % (window_ + 1));
    if (savedTick_[before] != t - 1) {
        saved_[before]->CopyFrom(*predicted_);
        savedTick_[before] = t - 1;
    }
    TickInputs& in = predictedInputs_[static_cast<std::size_t>(t % (window_ + 1))];
    FillPredictedInputs(t, in);
    sim_->Step(*predicted_, in);
    CollectEvents(*predicted_);
}

void NetworkSession::RepairPrediction() {
    const std::int32_t v = verified_->Number();
    const std::int32_t p = predicted_->Number();
    if (p < v) {
        predicted_->CopyFrom(*verified_);
        predicted_->SetVerified(false);
        std::fill(savedTick_.begin(), savedTick_.end(), -1);
        firstWrong_ = 0;
    } else if (firstWrong_ > 0) {
        const std::int32_t t = firstWrong_;
        firstWrong_ = 0;
        if (t <= p) {
            // Restore the frame just before the first wrong tick (the verified frame when that
            // tick is verified by now) and simulate again from there.
            std::int32_t from = v + 1;
            const auto slot = static_cast<std::size_t>((t - 1) % (window_ + 1));
            if (t - 1 > v && savedTick_[slot] == t - 1) {
                predicted_->CopyFrom(*saved_[slot]);
                from = t;
            } else {
                predicted_->CopyFrom(*verified_);
            }
            predicted_->SetVerified(false);
            for (std::int32_t k = from; k <= p; ++k) savedTick_[static_cast<std::size_t>(k % (window_ + 1))] = -1;
            if (from <= p) {
                ++rollbacks_;
                lastRollbackFrom_ = from;
                lastRollbackTo_ = p;
                resimulated_ += p - from + 1;
            }
            while (predicted_->Number() < p) PredictOne();
        }
    }
    while (predicted_->Number() < now_ && predicted_->Number() - verified_->Number() < window_) PredictOne();
}

void NetworkSession::SimulateAgainFrom(std::int32_t tick) {
    if (!verified_ || tick <= verified_->Number() || tick > predicted_->Number()) return;
    firstWrong_ = firstWrong_ == 0 ? tick : std::min(firstWrong_, tick);
    RepairPrediction();
    events_.Dispatch();
}

// ---- checksums and desync detection ----

void NetworkSession::Checksum(std::int32_t tick) {
    const std::int32_t interval = sim_->Settings().ChecksumInterval;
    const bool periodic = interval > 0 && tick % interval == 0;
    if (!periodic && !(recordingOn_ && !recordingEnded_)) return;
    const std::uint64_t sum = verified_->CalculateChecksum();
    checksums_[static_cast<std::size_t>(tick % ring_)] = {tick, sum};
    if (recordingOn_ && !recordingEnded_) recording_.Checksums.push_back(sum);
    if (!periodic) return;
    lastSum_ = tick;
    lastSumValue_ = sum;
    Checkpoint& cp = *checkpoints_[static_cast<std::size_t>((tick / interval) % kCheckpoints)];
    cp.Tick = tick;
    cp.Sum = sum;
    cp.State->CopyFrom(*verified_);
    for (std::size_t p = 0; p < pendingRemoteSum_.size(); ++p) {
        auto& pending = pendingRemoteSum_[p];
        if (pending.first == 0 || pending.first > tick) continue;
        const auto [t, s] = pending;
        pending = {0, 0};
        CompareChecksum(static_cast<std::int32_t>(p), t, s);
    }
}

std::optional<std::uint64_t> NetworkSession::VerifiedChecksum(std::int32_t tick) const {
    if (tick < 0 || checksums_.empty()) return std::nullopt;
    const auto& c = checksums_[static_cast<std::size_t>(tick % ring_)];
    if (c.first == tick) return c.second;
    for (const auto& cp : checkpoints_)
        if (cp->Tick == tick) return cp->Sum;
    return std::nullopt;
}

const TickInputs* NetworkSession::VerifiedInput(std::int32_t tick) const {
    if (tick <= 0 || verifiedInputTick_.empty()) return nullptr;
    const auto slot = static_cast<std::size_t>(tick % ring_);
    return verifiedInputTick_[slot] == tick ? &verifiedInputs_[slot] : nullptr;
}

void NetworkSession::CompareChecksum(std::int32_t player, std::int32_t tick, std::uint64_t sum) {
    const auto p = static_cast<std::size_t>(player);
    if (desync_ || tick <= agreedTick_[p] || tick == desyncTick_) return;
    if (tick > verified_->Number()) {
        if (pendingRemoteSum_[p].first == 0) pendingRemoteSum_[p] = {tick, sum};
        return;
    }
    const auto own = VerifiedChecksum(tick);
    if (!own) return;  // older than what is kept: nothing to compare with
    if (*own == sum) {
        agreedTick_[p] = tick;
        return;
    }
    if (desyncTick_ > 0) return;  // a mismatch is being reported already
    desyncTick_ = tick;
    desyncPlayer_ = player;
    desyncDeadline_ = sendClock_ + kDesyncWait;
    partsUntil_ = sendClock_ + kPartsSends;
    myParts_.clear();
    myPartNames_.clear();
    for (const auto& cp : checkpoints_) {
        if (cp->Tick != tick) continue;
        for (auto& [name, value] : cp->State->PartChecksums()) {
            myPartNames_.push_back(name);
            myParts_.push_back(value);
        }
    }
}

void NetworkSession::ComparePartsOf(std::int32_t player, std::int32_t tick, const std::vector<std::uint64_t>& parts) {
    if (desync_) return;
    if (desyncTick_ != tick) {
        // The peer found the mismatch first: compare our checksums too, which fills our parts.
        const auto own = VerifiedChecksum(tick);
        if (!own || tick > verified_->Number()) return;
        desyncTick_ = 0;
        CompareChecksum(player, tick, ~*own);
        if (desyncTick_ != tick) return;
    }
    if (myParts_.empty()) return;  // our frame of that tick is gone: the deadline reports it
    std::string part;
    for (std::size_t i = 0; i < myParts_.size() && i < parts.size(); ++i)
        if (myParts_[i] != parts[i]) {
            part = myPartNames_[i];
            break;
        }
    if (part.empty() && myParts_.size() != parts.size()) part = "shape";
    ReportDesync(player, tick, std::move(part));
}

void NetworkSession::ReportDesync(std::int32_t player, std::int32_t tick, std::string part) {
    if (desync_) return;
    DesyncReport r;
    r.Tick = tick;
    r.Player = player;
    r.LastAgreedTick = agreedTick_[static_cast<std::size_t>(player)];
    r.Part = std::move(part);
    r.Text = "desync at tick " + std::to_string(tick) + " with player " + std::to_string(player) + " (last agreed tick " + std::to_string(r.LastAgreedTick) +
             "): " + (r.Part.empty() ? std::string("the differing part is unknown") : r.Part);
    rk::Log::Error("{}{}", rk::Log::Prefix("NetworkSession", "Receive"), r.Text);
    desync_ = std::move(r);
    Desynced.Invoke(*desync_);
}

// ---- the update ----

void NetworkSession::Update(bool advanceClock) {
    const auto& st = sim_->Settings();
    if (advanceClock) {
        ++wall_;
        Correct();
        AdaptDelay();
        std::int32_t moved = 0;
        for (std::int32_t i = 0; i < step_; ++i) {
            // The clock waits while the prediction would leave the window, or while local
            // inputs are not acknowledged far enough to keep their ring.
            if (now_ + 1 - verified_->Number() > window_ || now_ + 1 + delay_ - MinRemoteAck() >= ring_) break;
            ++now_;
            ++moved;
        }
        if (step_ == 0) ++lost_;
        if (step_ == 2 && moved == 2) ++gained_;
        Schedule();
    }
    ++sendClock_;
    Send();
    Receive();
    AdvanceVerified();
    RepairPrediction();
    if (desyncTick_ > 0 && !desync_ && sendClock_ >= desyncDeadline_) ReportDesync(desyncPlayer_, desyncTick_, {});
    if (advanceClock && !anyRemote_ && st.PlayerCount > static_cast<std::int32_t>(st.LocalPlayers.size())) {
        if (++ticksWithoutRemote_ > st.StartTimeoutSeconds * st.TicksPerSecond) timedOut_ = true;
    }
    events_.Dispatch();
}

void NetworkSession::Tick() {
    if (!verified_ || paused_) return;
    Update(true);
}

void NetworkSession::Pump() {
    if (!verified_) return;
    Update(false);
}

bool NetworkSession::Resync(std::span<const std::uint8_t> snapshot, std::string* error) {
    if (!verified_) return false;
    // Read into a frame of the rollback ring (its content is dropped anyway), so a failure
    // leaves the session as it was.
    Frame& read = *saved_[0];
    savedTick_[0] = -1;
    if (!read.Restore(snapshot, error)) return false;
    const std::int32_t n = read.Number();
    const std::int32_t old = verified_->Number();
    if (n < 0) {
        if (error) *error = "the snapshot holds a negative tick";
        return false;
    }
    for (std::int32_t t = n + 1; t <= old; ++t)
        if (!VerifiedInput(t)) {
            if (error) *error = "the snapshot of tick " + std::to_string(n) + " is older than the kept inputs (from tick " + std::to_string(old - ring_ + 1) + ")";
            return false;
        }
    const auto players = static_cast<std::size_t>(sim_->Settings().PlayerCount);
    verified_->CopyFrom(read);  // the same object: a Frame* held by a view stays valid
    verified_->SetVerified(true);
    if (n < old) {
        // Ticks the session verified itself are simulated again from the snapshot; known ticks
        // too far ahead for the ring are dropped (their senders resend: our acknowledgement is
        // back at n).
        for (auto& k : known_)
            if (k.Tick >= n + ring_) k.Tick = -1;
        for (std::int32_t t = n + 1; t <= old; ++t) {
            const TickInputs in = *VerifiedInput(t);
            KnownSlot& k = Known(t);
            k.In = in;
            std::fill(k.Has.begin(), k.Has.end(), std::uint8_t{1});
            k.Count = static_cast<std::int32_t>(players);
        }
    } else {
        for (auto& k : known_)
            if (k.Tick <= n) k.Tick = -1;
    }
    if (recordingOn_) {
        const std::int32_t kept = n - recordFrom_;
        if (n > old || kept < 0)
            recordingEnded_ = true;
        else if (static_cast<std::int32_t>(recording_.Ticks.size()) > kept) {
            recording_.Ticks.resize(static_cast<std::size_t>(kept));
            recording_.Checksums.resize(std::min(recording_.Checksums.size(), static_cast<std::size_t>(kept)));
        }
    }
    checksums_[static_cast<std::size_t>(n % ring_)] = {n, verified_->CalculateChecksum()};
    scheduled_ = std::max(scheduled_, n);
    now_ = std::max(now_, n);
    predicted_->CopyFrom(*verified_);
    predicted_->SetVerified(false);
    std::fill(savedTick_.begin(), savedTick_.end(), -1);
    firstWrong_ = 0;
    events_.ForgetBefore(n + 1);
    GameResynced.Invoke(*verified_);
    return true;
}

void NetworkSession::StartRecording(Bytes runtimeConfig) {
    recordingOn_ = true;
    recordingEnded_ = false;
    recordFrom_ = verified_ ? verified_->Number() : 0;
    recording_ = Recording{};
    recording_.RuntimeConfig = std::move(runtimeConfig);
    recording_.PlayerCount = sim_->Settings().PlayerCount;
}

SessionCounters NetworkSession::Counters() const {
    SessionCounters c;
    c.InputSlots = known_.size() + local_.size() + verifiedInputs_.size() + predictedInputs_.size();
    c.SavedFrames = saved_.size() + checkpoints_.size();
    c.ChecksumSlots = checksums_.size();
    c.RememberedEventTicks = events_.RememberedTicks();
    c.PooledEvents = events_.Pool().Created();
    c.RecordedTicks = recording_.Ticks.size();
    auto bytes = [](const PlayerTickInput& in) {
        return (in.Input ? in.Input->capacity() : 0) + (in.Command ? in.Command->capacity() : 0) + (in.PlayerData ? in.PlayerData->capacity() : 0);
    };
    std::size_t b = 0;
    for (const auto& k : known_)
        for (const auto& in : k.In) b += bytes(in);
    for (const auto& l : local_) b += bytes(l.In);
    for (const auto& t : verifiedInputs_)
        for (const auto& in : t) b += bytes(in);
    for (const auto& t : predictedInputs_)
        for (const auto& in : t) b += bytes(in);
    c.InputBytes = b;
    return c;
}

}  // namespace lockstep
