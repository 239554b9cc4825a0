/*
 * Drives a lockstep session from the engine's update and keeps a shared list of the running
 * runners. StartRunner builds the session on the set-up's simulator, lists the runner and passes
 * the session's start and resync notices to the static callbacks. OnUpdate turns frame time into
 * microseconds for Step, which advances the session, delivers its events and then refreshes the
 * views. Shutdown releases the session before the set-up, because the session runs on the set-up's
 * simulator.
 */
#include "platform/lockstepview/DefaultRunner.h"

#include <cmath>
#include <exception>

#include "platform/base/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/OwnedSubscription.h"
#include "platform/lockstepview/DisplayFloat.h"
#include "platform/lockstepview/Events.h"

namespace lockstepview {

namespace {

// Running runners in start order; the last is the default one.
std::vector<engine::Ref<DefaultRunner>>& Running() {
    static std::vector<engine::Ref<DefaultRunner>> list;
    return list;
}

// Also sweeps out references whose runner is gone, and does nothing for a runner that is not
// listed, so it can be called repeatedly.
void Forget(const DefaultRunner* runner) {
    std::erase_if(Running(), [runner](const engine::Ref<DefaultRunner>& r) { return r.Get() == nullptr || r.Get() == runner; });
}

}  // namespace

RunnerCallbacks DefaultRunner::GameStarted;
RunnerCallbacks DefaultRunner::GameResynced;

Subscription RunnerCallbacks::Subscribe(Handler handler) {
    auto link = std::make_shared<rk::Event<DefaultRunner&, lockstep::Frame&>::Link>(event_.SubscribeLinked(std::move(handler)));
    return Subscription([link] { link->Unsubscribe(); });
}

Subscription RunnerCallbacks::Subscribe(const engine::Object& listener, Handler handler) {
    auto link = std::make_shared<rk::Event<DefaultRunner&, lockstep::Frame&>::Link>(
        event_.SubscribeLinked(std::move(handler), engine::OwnerAlive(listener)));
    return Subscription([link] { link->Unsubscribe(); });
}

DefaultRunner::~DefaultRunner() { Forget(this); }

void DefaultRunner::SetViewUpdater(EntityViewUpdater* updater) {
    // Detaches the old updater only if it still reads this runner's frames; another runner may
    // have taken it over since.
    if (EntityViewUpdater* old = updater_.Get(); old && old != updater && old->GetFrameSource() == &frames_) old->SetFrameSource(nullptr);
    updater_ = updater;
    if (updater) updater->SetFrameSource(&frames_);
}

bool DefaultRunner::StartRunner(std::unique_ptr<RunnerSetup> setup, lockstep::RunnerStartParameters parameters, std::string* error) {
    auto fail = [error](std::string why) {
        rk::Log::Error("{}{}", rk::Log::Prefix("DefaultRunner", "StartRunner"), why);
        if (error) *error = std::move(why);
        return false;
    };
    if (started_) return fail("the runner was started already");
    // Checked before started_ is set, so a refused call leaves the runner free to start.
    if (!setup) return fail("no session set-up given");
    started_ = true;
    setup_ = std::move(setup);
    session_ = std::make_unique<lockstep::SessionRunner>(setup_->GetSimulator());
    if (!updater_) SetViewUpdater(GetGameObject().GetComponent<EntityViewUpdater>());
    session_->GameStarted.Subscribe([this](lockstep::Frame& f) { GameStarted.Invoke(*this, f); });
    session_->GameResynced.Subscribe([this](lockstep::Frame& f) { GameResynced.Invoke(*this, f); });
    // Holds back the events raised inside Start until the SubscribeAll below is in place.
    parameters.HoldEventDelivery = true;
    Forget(this);
    Running().emplace_back(this);  // the default runner from here on (also for GameStarted)
    std::string why;
    if (!session_->Start(std::move(parameters), &why)) {
        // Undoes the entry made before Start, so a failed runner is not the default and can be
        // started again.
        Forget(this);
        session_.reset();
        setup_.reset();
        started_ = false;
        if (error) *error = why;
        return false;
    }
    session_->Events()->SubscribeAll([this](const lockstep::EventBase& e) { Events::Deliver(e, *this); });
    setup_->Started(*session_);
    // The events of the start (tick 0) reach the listeners now.
    session_->DispatchEvents();
    return true;
}

void DefaultRunner::Shutdown() {
    // Leaves the list first, so Default() no longer names this runner while its session ends.
    Forget(this);
    started_ = false;
    if (!session_) return;
    session_->Shutdown();
    session_.reset();
    setup_.reset();
}

float DefaultRunner::TickFraction() const {
    return session_ ? ToDisplayFloat(session_->TickFraction()) : 0.0f;
}

DefaultRunner* DefaultRunner::Default() {
    auto& list = Running();
    while (!list.empty() && !list.back()) list.pop_back();
    return list.empty() ? nullptr : list.back().Get();
}

std::vector<DefaultRunner*> DefaultRunner::All() {
    std::vector<DefaultRunner*> out;
    for (const auto& r : Running())
        if (r) out.push_back(r.Get());
    return out;
}

void DefaultRunner::ShutdownAll() {
    // All() returns a copy, which matters because each Shutdown erases from Running().
    for (DefaultRunner* r : All()) r->Shutdown();
    Running().clear();
}

void DefaultRunner::Step(std::int64_t elapsedMicros) {
    if (session_) {
        session_->Update(elapsedMicros);
        session_->DispatchEvents();
    }
    // Runs without a session too, so that the updater can clear views whose frames have ended.
    if (EntityViewUpdater* u = updater_.Get()) u->UpdateViews(session_ ? TickFraction() : 1.0f);
}

void DefaultRunner::OnUpdate() {
    // Unscaled time, summed before it becomes microseconds, so that no fraction is lost. A tick
    // (1/30 s) is no whole number of microseconds: the sum is rounded up (by less than one
    // microsecond), so a frame of exactly one tick's length runs that tick.
    wallSeconds_ += GetEngine().GetClock().unscaledDeltaTime;
    // One tick of 33333.33 microseconds becomes 33334; after two, 66666.67 becomes 66667, so the
    // second frame hands over 33333. Subtracting 1e-6 keeps floating-point noise just above a
    // whole number from adding a microsecond.
    const auto total = static_cast<std::int64_t>(std::ceil(wallSeconds_ * 1e6 - 1e-6));
    const std::int64_t elapsed = total - wallMicros_;
    wallMicros_ = total;
    Step(elapsed);
}

void DefaultRunner::OnDestroy() {
    Shutdown();
    // frames_ dies with this runner, so an updater still reading it must let go.
    if (EntityViewUpdater* u = updater_.Get(); u && u->GetFrameSource() == &frames_) u->SetFrameSource(nullptr);
}

}  // namespace lockstepview
