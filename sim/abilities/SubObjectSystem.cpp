// The sub-object system (SubObjectSystem.h).
#include "sim/abilities/SubObjectSystem.h"

#include "sim/abilities/SubObjects.h"
#include "sim/model/Frame.h"

namespace Sim {

using lockstep::EntityRef;

// Behaviours are stateless and looked up by type for each entity, so all that lasts between ticks
// is in the SubObject component.
void SubObjectSystem::Update(lockstep::Frame& frame) {
    auto& f = static_cast<Frame&>(frame);
    f.Filter<SubObject, lockstep::Transform2D>().Each([&](EntityRef entity, SubObject* subObject, lockstep::Transform2D* transform) {
        if (const SubObjects* behaviour = SubObjects::Get(subObject->Type)) behaviour->OnUpdate(f, entity, *subObject, *transform);
    });
}

void SubObjectSystem::OnTriggerEnter2D(lockstep::Frame& frame, lockstep::TriggerInfo2D info) {
    auto& f = static_cast<Frame&>(frame);
    SubObject* subObject = f.TryGet<SubObject>(info.Entity);
    if (!subObject) return;
    if (const SubObjects* behaviour = SubObjects::Get(subObject->Type)) behaviour->OnTriggerEnter2D(f, info, *subObject);
}

void SubObjectSystem::OnTriggerExit2D(lockstep::Frame& frame, EntityRef entity, EntityRef other) {
    auto& f = static_cast<Frame&>(frame);
    SubObject* subObject = f.TryGet<SubObject>(entity);
    if (!subObject) return;
    // The exit signal brings two bare entities. They are packed into a TriggerInfo2D so that exits
    // pass the same admission test as entries, with the other fields at their defaults.
    lockstep::TriggerInfo2D info;
    info.Entity = entity;
    info.Other = other;
    if (const SubObjects* behaviour = SubObjects::Get(subObject->Type)) behaviour->OnTriggerExit2D(f, info, *subObject);
}

void SubObjectSystem::OnNewRoundBegin(Frame& f) {
    // The entities are destroyed directly, so no ProcessTriggeredEntitiesBeforeDestroyed hook runs
    // for them.
    f.FilterWithoutCulling<SubObject, lockstep::Transform2D>().Each([&](EntityRef entity, SubObject*, lockstep::Transform2D*) { f.Destroy(entity); });
}

// Harmless after SubObjects::OnDestroy, which has already freed the list and cleared the handle.
void SubObjectSystem::OnRemoved(Frame& f, EntityRef, SubObject* component) { SubObjects::FreeTriggeredEntities(f, *component); }

}  // namespace Sim
