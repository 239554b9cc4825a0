// The simulation events the match views listen to. Each view subscribes when it is created,
// with itself as the listener, delivered only while it is active and enabled; the subscriptions
// end with the view.
#include "client/Game/Character.h"
#include "client/Game/CharacterController.h"
#include "client/Game/IngameController.h"
#include "client/Game/NPC.h"
#include "platform/lockstepview/Events.h"

namespace {
// Repeated delivery without a filter. It is shared by the subscriptions below, so a change here
// reaches all three kinds of view.
const lockstepview::EventOptions kWhileActive{.Once = false, .OnlyIfActiveAndEnabled = true, .Filter = {}};
}  // namespace

// The handles are collected in eventSubscriptions_ so that UnsubscribeEvents can end them
// together. A second call without that in between would add a second set, and the handlers would
// then run twice per event.
void Character::SubscribeEvents() {
    using lockstepview::Events;
    eventSubscriptions_.push_back(Events::Subscribe<Sim::EventCharacterEvent>(
        *this, std::function<void(const Sim::EventCharacterEvent&)>([this](const Sim::EventCharacterEvent& e) { OnCharacterEvent(e); }),
        kWhileActive));
    eventSubscriptions_.push_back(Events::Subscribe<Sim::EventCharacterDamaged>(
        *this, std::function<void(const Sim::EventCharacterDamaged&)>([this](const Sim::EventCharacterDamaged& e) { OnCharacterDamaged(e); }),
        kWhileActive));
    // There is no FromVerifiedFrame test here, unlike in the NPC's subscription to the same event,
    // so the handler is not limited to verified frames.
    eventSubscriptions_.push_back(Events::Subscribe<Sim::EventCharacterDestroyEvent>(
        *this,
        std::function<void(const Sim::EventCharacterDestroyEvent&)>([this](const Sim::EventCharacterDestroyEvent& e) { OnCharacterDestroy(e); }),
        kWhileActive));
    eventSubscriptions_.push_back(Events::Subscribe<Sim::EventBuffAdded>(
        *this, std::function<void(const Sim::EventBuffAdded&)>([this](const Sim::EventBuffAdded& e) { OnBuffAdded(e); }), kWhileActive));
    // The state change comes from the controller and not from the simulation events, so its handle
    // is kept apart in stateChanged_. Without a controller at this moment the view does not listen
    // to it. The second lambda holds a life token and not the view, so it can answer whether the
    // view still exists.
    if (IngameController* controller = IngameController::Instance())
        stateChanged_ = controller->OnLocalGameStateChanged.Subscribe(
            [this](IngameController::GameState state) { OnLocalGameStateChanged(static_cast<std::int32_t>(state)); },
            [life = Life()] { return life.Alive(); });
}

void Character::UnsubscribeEvents() {
    for (lockstepview::Subscription& s : eventSubscriptions_) s.Dispose();
    eventSubscriptions_.clear();
    // The controller is looked up again, since it may be gone by now; there is then nothing to
    // unsubscribe from.
    if (IngameController* controller = IngameController::Instance()) controller->OnLocalGameStateChanged.Unsubscribe(stateChanged_);
}

void CharacterController::SubscribeEvents() {
    // A single handle in a field of its own, so a repeated call overwrites it where the lists of
    // the other views would grow.
    detect_ = lockstepview::Events::Subscribe<Sim::EventDetectEvent>(
        *this, std::function<void(const Sim::EventDetectEvent&)>([this](const Sim::EventDetectEvent& e) { OnDetectEvent(e); }), kWhileActive);
}

void NPC::SubscribeEvents() {
    using lockstepview::Events;
    subscriptions_.push_back(Events::Subscribe<Sim::EventNPCActionEvent>(
        *this, std::function<void(const Sim::EventNPCActionEvent&)>([this](const Sim::EventNPCActionEvent& e) { OnNPCActionEvent(e); }),
        kWhileActive));
    subscriptions_.push_back(Events::Subscribe<Sim::EventNPCExtraEvent>(
        *this, std::function<void(const Sim::EventNPCExtraEvent&)>([this](const Sim::EventNPCExtraEvent& e) { OnNPCExtraEvent(e); }),
        kWhileActive));
    // A copy, because the shared options must keep repeating for the other subscriptions; only the
    // camp activation is meant to arrive once.
    lockstepview::EventOptions once = kWhileActive;
    once.Once = true;
    subscriptions_.push_back(Events::Subscribe<Sim::EventNPCCampActivated>(
        *this, std::function<void(const Sim::EventNPCCampActivated&)>([this](const Sim::EventNPCCampActivated& e) { OnNPCCampActivated(e); }),
        once));
    // Death on verified frames only.
    subscriptions_.push_back(Events::Subscribe<Sim::EventCharacterDestroyEvent>(
        *this, std::function<void(const Sim::EventCharacterDestroyEvent&)>([this](const Sim::EventCharacterDestroyEvent& e) {
            if (e.FromVerifiedFrame) OnCharacterDestroy(e);
        }),
        kWhileActive));
}
