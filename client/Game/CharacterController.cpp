/*
 * Files character views by entity index and version, so a reference whose version has moved on
 * finds nothing even though its index matches. Detection events use that lookup for both sides.
 */
#include "client/Game/CharacterController.h"

#include "client/Game/Character.h"
#include "client/Game/MatchViewHub.h"
#include "sim/model/Frame.h"

void CharacterController::OnCreate() {
    SceneBehaviour<CharacterController>::OnCreate();
    SubscribeEvents();
}

void CharacterController::AddCharacter(Character& view) {
    if (lockstepview::EntityView* entity = view.GetEntityView()) {
        const lockstep::EntityRef e = entity->EntityRef();
        characters_[{e.Index, e.Version}] = &view;
    }
}

Character* CharacterController::Find(lockstep::EntityRef entity) const {
    const auto it = characters_.find({entity.Index, entity.Version});
    return it == characters_.end() ? nullptr : it->second.Get();
}

void CharacterController::OnDetectEvent(const Sim::EventDetectEvent& e) {
    MatchViewHub& hub = MatchViewHub::Current();
    const lockstep::EntityRef followed = hub.CurrentReference();
    if (e.Source != followed && e.Target != followed) return;
    const Sim::Frame* predicted = hub.PredictedFrame();
    // Without a predicted frame the effects are still switched on, stamped with frame 0.
    const std::int32_t number = predicted ? predicted->Number() : 0;
    // Each side is looked up on its own, so a missing view does not keep the other from showing
    // its effect.
    if (Character* source = Find(e.Source)) source->SetSneakDetectEffect(true, number);
    if (Character* target = Find(e.Target)) target->SetSneakGetDetectedEffect(true, number);
}
