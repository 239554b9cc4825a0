#pragma once
// The global input blocker: while a piece of work that the screen must wait for runs, a
// transparent full-screen surface catches every touch, and a spinner shows when the run asked for
// it. Runs overlap freely; counts decide what is visible.
//
//   auto handler = TransparentLoading::Process(LoadModel(...));       // a routine
//   TransparentLoading::Process(std::move(task));                      // a tasks::Task<T>
//   co_await TransparentLoading::ProcessAsync(Purchase(...));          // inside a routine
//   if (TransparentLoading::RunningLoadings() > 0) return;             // a tap handler
//
// The first step of a run executes inside Process, so the blocker is up when Process returns.
// Cancel() is cooperative: the run ends at its next resume, after the step it waits for, and the
// rest of its work never runs. A run whose work fails (throws) still ends: counts down, handler
// done. A routine the work awaits runs inside the same run and is not counted again, so
// RunningLoadings tells whether runs are in progress (zero or not), not how deep they nest.
#include <memory>
#include <string_view>

#include "client/RakmoorsCore/SuperObject.h"
#include "platform/engine/Routine.h"
#include "platform/tasks/Task.h"

class TransparentLoading final : public SuperObject::Behaviour<TransparentLoading> {
public:
    static constexpr std::string_view ResourcePath = "Prefabs/System/TransparentLoading";
    // The spinner's picture (content path).
    static constexpr std::string_view SpinnerPicture = "UI/Loading/Spinner.png";

    class Handler {
    public:
        bool IsDone() const { return done_; }
        bool IsCanceled() const { return canceled_; }
        void Cancel() { canceled_ = true; }

    private:
        friend class TransparentLoading;
        bool done_ = false;
        bool canceled_ = false;
    };
    using HandlerPtr = std::shared_ptr<Handler>;

    // Starts a run of `work` and returns its handler. When the blocker cannot be made now (the
    // soft restart prevents new managers), nothing runs and the handler is done and cancelled.
    static HandlerPtr Process(engine::Routine work, bool showIndicator = true);
    // A run that lasts until a routine already running ends.
    static HandlerPtr Process(const engine::RoutineHandle& running, bool showIndicator = true);
    // A run that lasts until a task ends (its result is dropped; a failure is logged).
    template <typename T>
    static HandlerPtr Process(tasks::Task<T> task, bool showIndicator = true) {
        return Process(AwaitTask(std::move(task)), showIndicator);
    }
    // A routine that runs `routine` as a run with the spinner and no handler, and ends when the
    // run has ended.
    static engine::Routine ProcessAsync(engine::Routine routine);

    // Runs in progress (0 when none).
    static int RunningLoadings();

    // The children of the prefab: the full-screen surface and the spinner.
    engine::Ref<engine::GameObject> blockerTransform;
    engine::Ref<engine::GameObject> indicatorTransform;

    int RunningLoadingsCount() const { return runningLoadings_; }
    int BlockInputs() const { return blockInputs_; }
    int RunningIndicator() const { return runningIndicator_; }

protected:
    void OnCreate() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    template <typename T>
    static engine::Routine AwaitTask(tasks::Task<T> task) {
        co_await task;
    }
    static engine::Routine AwaitRoutine(engine::RoutineHandle running);
    engine::Routine Run(HandlerPtr handler, engine::Routine work, bool indicator);
    void Begin(bool indicator);
    void End(bool indicator);

    int runningLoadings_ = 0;
    int blockInputs_ = 0;
    int runningIndicator_ = 0;
};

struct TransparentLoadingExtension {
    // Process(work, true), dropping the handler.
    static void ProcessWithLoading(engine::Routine work) { TransparentLoading::Process(std::move(work), true); }
    static void ProcessWithLoading(const engine::RoutineHandle& running) { TransparentLoading::Process(running, true); }
    template <typename T>
    static void ProcessWithLoading(tasks::Task<T> task) {
        TransparentLoading::Process(std::move(task), true);
    }
};

// Builds the prefab "Prefabs/System/TransparentLoading" (registered by RegisterRakmoorsCore).
void BuildTransparentLoadingPrefab(engine::GameObject& root);
