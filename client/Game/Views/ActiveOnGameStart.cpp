/*
 * Hides a sprite by its alpha and reveals it in two ways: by the state change event, and by a
 * check in OnStart for a match that was already playing. Only the alpha changes, not the object's
 * active state, because the subscription delivers to active and enabled components only.
 */
#include "client/Game/Views/ActiveOnGameStart.h"

#include "client/Game/MatchViewHub.h"
#include "platform/lockstepview/Events.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"

void ActiveOnGameStart::SetAlpha(float alpha) {
    if (engine::SpriteRenderer* s = SpriteRenderer.Get()) s->color.a = alpha;
}

void ActiveOnGameStart::OnCreate() {
    SetAlpha(0);
    subscriptions_.push_back(lockstepview::Events::Subscribe<Sim::EventGameStateChangedEvent>(
        *this, std::function<void(const Sim::EventGameStateChangedEvent&)>([this](const Sim::EventGameStateChangedEvent&) { SetAlpha(1); }),
        lockstepview::EventOptions{.Once = false, .OnlyIfActiveAndEnabled = true, .Filter = {}}));
}

void ActiveOnGameStart::OnStart() {
    const Sim::Frame* verified = MatchViewHub::Current().VerifiedFrame();
    if (verified != nullptr && verified->Global()->GameState == Sim::GameState::Playing) SetAlpha(1);
}

void ActiveOnGameStart::OnDestroy() {
    // The handler captures this, so it must not outlive the component.
    for (lockstepview::Subscription& s : subscriptions_) s.Dispose();
    subscriptions_.clear();
}
