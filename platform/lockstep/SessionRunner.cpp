/*
 * Drives one match for the client by owning either a local or a network session and turning
 * elapsed wall time into its ticks. Start builds the session and forwards its notifications to the
 * runner's own events; Update then feeds the clock and runs the ticks due, collecting local input
 * on the way. The accessors and input calls go to whichever session exists. IsRunning() gates
 * ticks and input: it turns true only once a session has been created, and Shutdown ends it for
 * good.
 */
#include "platform/lockstep/SessionRunner.h"

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"

namespace lockstep {

// Keeps a pointer to the simulator, which must therefore outlive the runner.
SessionRunner::SessionRunner(const Simulator& simulator) : sim_(&simulator), clock_(simulator.Settings().TicksPerSecond) {}

SessionRunner::~SessionRunner() = default;

bool SessionRunner::Start(RunnerStartParameters p, std::string* error) {
    // Logs before moving the text out, since the move may leave it empty.
    auto fail = [error](std::string why) {
        rk::Log::Error("{}{}", rk::Log::Prefix("SessionRunner", "Start"), why);
        if (error) *error = std::move(why);
        return false;
    };
    // A start that fails further down leaves started_ false, so Start may be called again with
    // other parameters.
    if (started_ || shutDown_) return fail("the runner was started already");
    mode_ = p.Mode;
    runtimeConfig_ = std::move(p.RuntimeConfig);
    timeout_ = p.StartTimeoutMicros > 0 ? p.StartTimeoutMicros : 0;
    if (mode_ == RunnerMode::Multiplayer) {
        if (!p.NetworkClient) return fail("a multiplayer start needs a network client");
        network_ = std::make_unique<NetworkSession>(*sim_, std::move(p.NetworkClient));
        network_->Events().SetHoldDelivery(p.HoldEventDelivery);
        network_->GameStarted.Subscribe([this](Frame& f) { GameStarted.Invoke(f); });
        network_->GameResynced.Subscribe([this](Frame& f) { GameResynced.Invoke(f); });
        network_->Desynced.Subscribe([this](const DesyncReport& r) { Desynced.Invoke(r); });
        // The network session decides when a tick needs local input, so it calls back into Poll;
        // in local mode Update polls instead.
        network_->PollLocalInput = [this](std::int32_t) { Poll(); };
        // Set before the session starts, so that a GameStarted handler run from that call already
        // finds IsRunning() true and can send input.
        started_ = true;
        network_->Start();
        if (p.Record) network_->StartRecording(runtimeConfig_);
        return true;
    }
    local_ = std::make_unique<LocalSession>(*sim_);
    local_->Events().SetHoldDelivery(p.HoldEventDelivery);
    local_->GameStarted.Subscribe([this](Frame& f) { GameStarted.Invoke(f); });
    if (p.SyncTestTicks > 0) local_->EnableSyncTest(p.SyncTestTicks);
    if (p.Record) local_->StartRecording(runtimeConfig_);
    if (!p.FrameData.empty()) {
        // Restores into a throwaway frame first: a bad snapshot or a wrong frame number is then
        // reported before the session starts or raises anything.
        auto probe = sim_->CreateFrame();
        std::string why;
        if (!probe->Restore(p.FrameData, &why)) {
            local_.reset();
            return fail("the snapshot does not restore: " + why);
        }
        if (probe->Number() != p.InitialFrame) {
            local_.reset();
            return fail("the snapshot holds frame " + std::to_string(probe->Number()) + ", not " + std::to_string(p.InitialFrame));
        }
        started_ = true;
        local_->StartFrom(p.FrameData);
        return true;
    }
    started_ = true;
    local_->Start();
    return true;
}

void SessionRunner::Shutdown() {
    if (shutDown_) return;
    // Set before the sessions are destroyed, so IsRunning() is already false during their
    // teardown. Frame, event and session pointers handed out earlier dangle afterwards.
    shutDown_ = true;
    local_.reset();
    network_.reset();
}

void SessionRunner::SetPaused(bool paused) {
    paused_ = paused;
    if (local_) local_->SetPaused(paused);
    if (network_) network_->SetPaused(paused);
    // Drops the part of a tick gathered so far, on pausing as well as on resuming, and also when
    // the flag does not change.
    clock_.Reset();
}

Frame* SessionRunner::Verified() {
    if (local_ && local_->Started()) return &local_->Verified();
    // Returned as soon as the network session exists, so in multiplayer a non-null pointer does
    // not prove a verified frame; ask HasVerifiedFrame().
    if (network_) return &network_->Verified();
    return nullptr;
}

Frame* SessionRunner::Predicted() {
    if (local_ && local_->Started()) return &local_->Predicted();
    if (network_) return &network_->Predicted();
    return nullptr;
}

bool SessionRunner::HasVerifiedFrame() const {
    if (local_) return local_->Started();
    if (network_) return network_->HasVerifiedFrame();
    return false;
}

EventDispatcher* SessionRunner::Events() {
    if (local_) return &local_->Events();
    if (network_) return &network_->Events();
    return nullptr;
}

void SessionRunner::DispatchEvents() {
    if (EventDispatcher* events = Events()) events->Deliver();
}

// Maps a local index to the match's player number, or -1 when out of range. With LocalPlayers {2,
// 5}, index 1 gives 5 and index 2 gives -1.
std::int32_t SessionRunner::ToPlayer(std::int32_t localIndex) const {
    const auto& l = sim_->Settings().LocalPlayers;
    return localIndex >= 0 && localIndex < static_cast<std::int32_t>(l.size()) ? l[static_cast<std::size_t>(localIndex)] : -1;
}

PlayerRef SessionRunner::LocalPlayer(std::int32_t localIndex) const { return PlayerRef(ToPlayer(localIndex)); }

bool SessionRunner::SetLocalInput(std::int32_t localIndex, std::span<const std::uint8_t> bytes) {
    const std::int32_t p = ToPlayer(localIndex);
    if (p < 0 || !IsRunning()) return false;
    // While IsRunning() holds exactly one session exists, so without a local one network_ cannot
    // be null. The calls below rely on the same rule.
    return local_ ? local_->SetInput(p, bytes) : network_->SetLocalInput(p, bytes);
}

bool SessionRunner::SendCommand(std::int32_t localIndex, const DeterministicCommand& command) {
    const std::int32_t p = ToPlayer(localIndex);
    if (p < 0 || !IsRunning()) return false;
    return local_ ? local_->SetCommand(p, command) : network_->SetLocalCommand(p, command);
}

bool SessionRunner::SendCommand(std::int32_t localIndex, std::span<const std::uint8_t> bytes) {
    const std::int32_t p = ToPlayer(localIndex);
    if (p < 0 || !IsRunning()) return false;
    return local_ ? local_->SetCommand(p, bytes) : network_->SetLocalCommand(p, bytes);
}

bool SessionRunner::SetPlayerData(std::int32_t localIndex, std::span<const std::uint8_t> bytes) {
    const std::int32_t p = ToPlayer(localIndex);
    if (p < 0 || !IsRunning()) return false;
    return local_ ? local_->SetPlayerData(p, bytes) : network_->SetLocalPlayerData(p, bytes);
}

bool SessionRunner::Resync(std::span<const std::uint8_t> snapshot, std::string* error) {
    if (!network_ || !IsRunning()) {
        if (error) *error = "only a running multiplayer session resyncs";
        return false;
    }
    return network_->Resync(snapshot, error);
}

Recording SessionRunner::GetRecording() const {
    if (local_) return local_->GetRecording();
    Recording r;
    if (network_) r = network_->GetRecording();
    // The runner fills in the config and player count itself, so even without a session the result
    // carries these two.
    r.RuntimeConfig = runtimeConfig_;
    r.PlayerCount = sim_->Settings().PlayerCount;
    return r;
}

std::optional<std::string> SessionRunner::SyncFailure() const { return local_ ? local_->SyncFailure() : std::nullopt; }

// Only stores the area; the marks change at the next network tick that Update runs.
void SessionRunner::SetPredictionArea(FPVector2 center, FP radius) { area_ = std::make_pair(center, radius); }
void SessionRunner::ClearPredictionArea() { area_.reset(); }

void SessionRunner::ApplyPredictionArea() {
    if (!network_) return;  // a local session has no predicted frames
    if (sim_->Context().Components().IndexOf<Transform2D>() < 0) return;
    // The marks are local to each frame (not state); the predicted frame is rebuilt from the
    // verified one, so both carry them.
    for (Frame* f : {&network_->Verified(), &network_->Predicted()}) {
        // Cleared even when no area is set, so that ClearPredictionArea brings culled entities
        // back.
        f->ClearCulled();
        if (!area_) continue;
        const FP r2 = area_->second * area_->second;
        f->FilterWithoutCulling<Transform2D>().Each([&](EntityRef e, Transform2D* t) {
            // Compares squares to avoid a root. With radius 10, an entity offset by (6, 8) gives
            // 100 > 100, false, and stays; only those strictly farther are culled.
            if (f->IsCullable(e)) f->SetCulled(e, (t->Position - area_->first).SqrMagnitude() > r2);
        });
    }
}

void SessionRunner::Poll() {
    if (!PollInput) return;
    for (std::int32_t i = 0; i < LocalPlayerCount(); ++i)
        if (auto in = PollInput(i)) SetLocalInput(i, *in);
}

void SessionRunner::Update(std::int64_t elapsedMicros) {
    // Returning here while paused also keeps paused time out of the start time-out.
    if (!IsRunning() || timedOut_ || paused_) return;
    if (network_ && timeout_ > 0 && !network_->HasVerifiedFrame()) {
        // Negative elapsed time is ignored. The count stops mattering once a verified frame
        // exists.
        if (elapsedMicros > 0) waited_ += elapsedMicros;
        if (waited_ >= timeout_) {
            // Never reset: later updates do nothing, but the session stays alive and IsRunning()
            // stays true until Shutdown.
            timedOut_ = true;
            rk::Log::Warning("{}no verified frame within the start time-out", rk::Log::Prefix("SessionRunner", "Update"));
            return;
        }
    }
    const std::int32_t ticks = clock_.Add(elapsedMicros, sim_->Settings().RollbackWindow);
    for (std::int32_t t = 0; t < ticks && IsRunning(); ++t) {
        if (local_) {
            Poll();
            if (!local_->Tick()) break;
        } else {  // the session polls before each tick it schedules
            // Repeated before each tick because entities move and the marks must follow their
            // positions.
            ApplyPredictionArea();
            network_->Tick();
        }
    }
}

}  // namespace lockstep
