#pragma once
// The default runner: the engine component that owns and drives a match's SessionRunner.
//
// Each engine frame (update order Runner, so before every view):
//   1. the session runs the ticks due for the frame's unscaled time;
//   2. the events of those ticks are delivered (Events.h), once per engine frame;
//   3. the entity view updater brings the views up to the frames (UpdateViews(TickFraction())).
// Views update after it (order View), cameras after them (order Camera).
//
// Default() names the runner that started last and is still running (set at its start, cleared
// at its shutdown); ShutdownAll() ends every runner. GameStarted and GameResynced reach their
// subscribers for every runner, through disposable subscriptions.
//
// The runner owns what its session is made of (a RunnerSetup: the game's simulator, its frame
// context and systems, the configuration they point at), so a shutdown ends them together.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/lockstep/SessionRunner.h"
#include "platform/lockstepview/EntityViewUpdater.h"
#include "platform/lockstepview/Subscription.h"

namespace lockstepview {

class DefaultRunner;

// What a runner's session is made of; the game builds it and the runner keeps it until its
// shutdown.
class RunnerSetup {
public:
    virtual ~RunnerSetup() = default;
    virtual const lockstep::Simulator& GetSimulator() const = 0;
    // Called once the session has started (set the local players' first input and data here).
    virtual void Started(lockstep::SessionRunner& session) { (void)session; }
};

// Handlers of a runner notification, reached through disposable subscriptions.
class RunnerCallbacks {
public:
    using Handler = std::function<void(DefaultRunner&, lockstep::Frame&)>;
    RunnerCallbacks() = default;
    RunnerCallbacks(const RunnerCallbacks&) = delete;
    RunnerCallbacks& operator=(const RunnerCallbacks&) = delete;

    // Ends with Dispose, or when the listener (if given) is gone.
    Subscription Subscribe(Handler handler);
    Subscription Subscribe(const engine::Object& listener, Handler handler);
    void Invoke(DefaultRunner& runner, lockstep::Frame& frame) const { event_.Invoke(runner, frame); }
    std::size_t Count() const { return event_.Count(); }

private:
    rk::Event<DefaultRunner&, lockstep::Frame&> event_;
};

class DefaultRunner : public engine::Component {
public:
    DefaultRunner() = default;
    DefaultRunner(const DefaultRunner&) = delete;
    ~DefaultRunner() override;

    int UpdateOrder() const override { return engine::UpdateOrders::Runner; }

    // The view updater driven by this runner: the one given here, else the EntityViewUpdater on
    // the runner's own object (looked up at the start). It reads the runner's frames.
    void SetViewUpdater(EntityViewUpdater* updater);
    EntityViewUpdater* ViewUpdater() const { return updater_.Get(); }

    // Starts a session; the parameters' HoldEventDelivery is set by the runner. False, with the
    // reason in error (and logged), when this runner was started and not shut down since, or the
    // session refuses to start. A runner that was shut down starts again as a new one: a match
    // that resumes in the scene it left (a rejoin without a reload) runs on the scene's runner.
    bool StartRunner(std::unique_ptr<RunnerSetup> setup, lockstep::RunnerStartParameters parameters, std::string* error = nullptr);
    // Ends the session and the views' frames (the views go at the updater's next update); the
    // runner may be started again.
    void Shutdown();
    bool IsRunning() const { return session_ && session_->IsRunning(); }

    // The session (null before the start and after the shutdown).
    lockstep::SessionRunner* Session() const { return session_.get(); }
    // The frames (null when there are none).
    lockstep::Frame* VerifiedFrame() const { return session_ ? session_->Verified() : nullptr; }
    lockstep::Frame* PredictedFrame() const { return session_ ? session_->Predicted() : nullptr; }
    float TickFraction() const;

    // The default runner, or null.
    static DefaultRunner* Default();
    // Every running runner, in start order.
    static std::vector<DefaultRunner*> All();
    static void ShutdownAll();

    static RunnerCallbacks GameStarted;
    static RunnerCallbacks GameResynced;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    class Frames final : public FrameSource {
    public:
        explicit Frames(const DefaultRunner& r) : r_(&r) {}
        const lockstep::Frame* VerifiedFrame() const override { return r_->VerifiedFrame(); }
        const lockstep::Frame* PredictedFrame() const override { return r_->PredictedFrame(); }

    private:
        const DefaultRunner* r_;
    };

    void Step(std::int64_t elapsedMicros);

    std::unique_ptr<RunnerSetup> setup_;
    std::unique_ptr<lockstep::SessionRunner> session_;
    Frames frames_{*this};
    engine::Ref<EntityViewUpdater> updater_;
    double wallSeconds_ = 0;        // unscaled time since the start
    std::int64_t wallMicros_ = 0;   // of it, handed to the session
    bool started_ = false;          // from the start to the shutdown
};

}  // namespace lockstepview
