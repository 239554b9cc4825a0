#include "client/UI/System/LoadingIndicator.h"

void LoadingIndicator::OnCreate() {
    if (engine::GameObject* spinner = indicator.Get()) spinner->SetActive(false);
}

void LoadingIndicator::OnDisable() { ShowContent(); }

void LoadingIndicator::OnCloned(const engine::CloneMap& map) {
    indicator = map.Remap(indicator);
    TargetObject = map.Remap(TargetObject);
}

void LoadingIndicator::ShowContent() {
    if (engine::GameObject* target = TargetObject.Get()) target->SetActive(true);
    if (engine::GameObject* spinner = indicator.Get()) spinner->SetActive(false);
    IsProcessing = false;
}

void LoadingIndicator::Process(engine::Routine work) { StartRoutine(Run(std::move(work)), "LoadingIndicator"); }

void LoadingIndicator::Process(const engine::RoutineHandle& running) { Process(AwaitRoutine(running)); }

// The wait captures only a pointer to the routine's own parameter: g++ 12 destroys a temporary
// of a co_await expression twice, which a capture with a destructor does not survive.
engine::Routine LoadingIndicator::AwaitRoutine(engine::RoutineHandle running) {
    const engine::RoutineHandle* handle = &running;
    co_await engine::WaitWhile([handle] { return handle->IsRunning(); });
}

engine::Routine LoadingIndicator::Run(engine::Routine work) {
    if (IsProcessing) co_return;  // one piece of work at a time: this one is dropped
    IsProcessing = true;
    if (engine::GameObject* target = TargetObject.Get()) target->SetActive(false);
    if (engine::GameObject* spinner = indicator.Get()) spinner->SetActive(true);
    co_await std::move(work);
    ShowContent();
}
