#pragma once
// The match scene's registry of the views of normal characters; it routes detection events
// (Source detected Target) to the two views when either is the followed character.
#include <map>
#include <utility>

#include "client/RakmoorsCore/SceneBehaviour.h"
#include "platform/engine/Object.h"
#include "platform/lockstep/Refs.h"
#include "platform/lockstepview/Subscription.h"
#include "sim/model/Events.h"

class Character;

class CharacterController : public SceneBehaviour<CharacterController> {
public:
    // Stores the view under its entity, replacing an earlier one.
    void AddCharacter(Character& view);
    Character* Find(lockstep::EntityRef entity) const;
    void OnDetectEvent(const Sim::EventDetectEvent& e);

protected:
    void OnCreate() override;

private:
    void SubscribeEvents();
    std::map<std::pair<std::int32_t, std::int32_t>, engine::Ref<Character>> characters_;
    lockstepview::Subscription detect_;
};
