#pragma once
// A panel's own loading spinner: while one piece of work for the panel runs, the panel's content
// object is hidden and the spinner shows in its place. It blocks nothing else, runs one piece of
// work at a time (a second Process while one runs is dropped: its work never runs), and resets
// when the panel closes (the work stops with the panel's object).
//
//   indicator.Process(LoadRankingPage(...));
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/tasks/Task.h"

class LoadingIndicator final : public engine::Component {
public:
    // The spinner (hidden when the component is created) and the content hidden while work runs
    // (may be none).
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::GameObject> TargetObject;
    bool IsProcessing = false;

    void Process(engine::Routine work);
    // Work that lasts until a routine already running ends.
    void Process(const engine::RoutineHandle& running);
    // Work that lasts until a task ends (its result is dropped; a failure is logged).
    template <typename T>
    void Process(tasks::Task<T> task) {
        Process(AwaitTask(std::move(task)));
    }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnCloned(const engine::CloneMap& map) override;

private:
    template <typename T>
    static engine::Routine AwaitTask(tasks::Task<T> task) {
        co_await task;
    }
    static engine::Routine AwaitRoutine(engine::RoutineHandle running);
    engine::Routine Run(engine::Routine work);
    void ShowContent();
};
