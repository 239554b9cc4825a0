/*
 * Blocks input while work runs, by wrapping each piece of work in a routine hosted on the manager
 * object. Process and ProcessAsync switch the object on and start Run, which calls Begin, awaits
 * the work and calls End. Three counters on the one manager carry the state shared by overlapping
 * runs, so each Begin needs one End with the same flag. The prefab builder at the end makes the
 * object tree that these methods switch on and off.
 */
#include "client/RakmoorsCore/TransparentLoading.h"

#include "client/RakmoorsCore/Utilities/SmallBehaviours.h"
#include "platform/base/Log.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Graphic.h"
#include "platform/engine/RectTransform.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* go = object.Get()) go->SetActive(visible);
}

}  // namespace

void TransparentLoading::OnCreate() {
    Show(blockerTransform, false);
    Show(indicatorTransform, false);
}

// The copied references still name the prefab's children; without the remap, Show would switch
// those instead of the children of this copy.
void TransparentLoading::OnCloned(const engine::CloneMap& map) {
    blockerTransform = map.Remap(blockerTransform);
    indicatorTransform = map.Remap(indicatorTransform);
}

int TransparentLoading::RunningLoadings() {
    // Exists is asked first because Instance would create the blocker just to answer that nothing
    // runs.
    TransparentLoading* self = Exists() ? Instance() : nullptr;
    return self != nullptr ? self->runningLoadings_ : 0;
}

TransparentLoading::HandlerPtr TransparentLoading::Process(engine::Routine work, bool showIndicator) {
    TransparentLoading* self = Instance();
    auto handler = std::make_shared<Handler>();
    if (self == nullptr) {
        rk::Log::Warning("{}the blocker cannot be made now; the work is not run",
                         rk::Log::Prefix("TransparentLoading", "Process"));
        handler->canceled_ = true;
        // Marked done as well as cancelled, so a caller that polls IsDone does not wait for a run
        // that never starts.
        handler->done_ = true;
        return handler;
    }
    engine::GameObject& go = self->GetGameObject();
    // End switched the object off after the last run, so it is switched on again before a routine
    // is started on it.
    if (self->runningLoadings_ == 0) go.SetActive(true);
    go.SetAsLastSibling();
    self->StartRoutine(self->Run(handler, std::move(work), showIndicator), "TransparentLoading");
    return handler;
}

TransparentLoading::HandlerPtr TransparentLoading::Process(const engine::RoutineHandle& running, bool showIndicator) {
    // Cancelling the returned handler ends only this wait; nothing here stops the routine being
    // watched.
    return Process(AwaitRoutine(running), showIndicator);
}

// Waits in routines capture only pointers to the routine's own locals: g++ 12 destroys a
// temporary of a co_await expression twice, which a capture with a destructor does not survive.
engine::Routine TransparentLoading::AwaitRoutine(engine::RoutineHandle running) {
    const engine::RoutineHandle* handle = &running;
    co_await engine::WaitWhile([handle] { return handle->IsRunning(); });
}

engine::Routine TransparentLoading::ProcessAsync(engine::Routine routine) {
    TransparentLoading* self = Instance();
    // Without a blocker this ends at once and the passed routine is not run.
    if (self == nullptr) co_return;
    if (self->runningLoadings_ == 0) self->GetGameObject().SetActive(true);
    const engine::RoutineHandle run = self->StartRoutine(self->Run(nullptr, std::move(routine), true), "TransparentLoading");
    const engine::RoutineHandle* handle = &run;
    co_await engine::WaitWhile([handle] { return handle->IsRunning(); });
}

engine::Routine TransparentLoading::Run(HandlerPtr handler, engine::Routine work, bool indicator) {
    Begin(indicator);
    if (handler) {
        // Before every resume after the first step: a cancelled run ends there. The guard reads
        // the handler through a pointer to this frame's own parameter (see AwaitRoutine).
        const Handler* h = handler.get();
        co_await engine::WithResumeGuard(std::move(work), [h] { return !h->canceled_; });
        handler->done_ = true;
    } else {
        co_await std::move(work);
    }
    End(indicator);
}

// Example: a run with the spinner and then one without bring the loading, input and spinner counts
// to 2, 2 and 1. When the first ends they are 1, 1 and 0, so the spinner hides while the blocker
// stays. When the second ends the object itself goes off.
void TransparentLoading::Begin(bool indicator) {
    if (runningLoadings_++ == 0) GetGameObject().SetActive(true);
    if (++blockInputs_ > 0) Show(blockerTransform, true);
    if (indicator && ++runningIndicator_ > 0) Show(indicatorTransform, true);
}

void TransparentLoading::End(bool indicator) {
    // The short circuit leaves the spinner count alone for a run without the spinner, just as in
    // Begin; a different flag here would unbalance it.
    if (indicator && --runningIndicator_ == 0) Show(indicatorTransform, false);
    if (--blockInputs_ == 0) Show(blockerTransform, false);
    // Comes last because it switches off the object that hosts this very routine; Run has nothing
    // left to do after it.
    if (--runningLoadings_ == 0) GetGameObject().SetActive(false);
}

void BuildTransparentLoadingPrefab(engine::GameObject& root) {
    root.MakeRect();
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.sortingOrder = 32000;  // above every screen
    root.AddComponent<engine::GraphicRaycaster>();
    auto& loading = root.AddComponent<TransparentLoading>();

    engine::GameObject& blocker = root.CreateChild("Blocker");
    blocker.MakeRect().StretchToParent();
    auto& surface = blocker.AddComponent<engine::Image>();
    surface.SetColor(engine::Color::Clear());  // draws nothing, takes every touch
    loading.blockerTransform = &blocker;

    engine::GameObject& indicator = root.CreateChild("Indicator");
    indicator.MakeRect().SetSizeDelta({64, 64});
    auto& spinner = indicator.AddComponent<engine::Image>();
    // Touches on the spinner pass through to the blocker surface.
    spinner.SetRaycastTarget(false);
    // The turning picture; headless runs have none (Has() asks without logging a miss).
    if (engine::Engine* eng = engine::Engine::CurrentOrNull(); eng && eng->GetResources().Has(TransparentLoading::SpinnerPicture))
        spinner.SetSprite(eng->GetResources().Load<engine::Sprite>(TransparentLoading::SpinnerPicture));
    auto& spin = indicator.AddComponent<Rotater>();
    // One full turn per second: a fixed step of 0.02 s turns it by -7.2 degrees.
    spin.Speed = -360;
    loading.indicatorTransform = &indicator;
    indicator.SetActive(false);
}
