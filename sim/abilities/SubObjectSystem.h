#pragma once
// The system that drives every sub-object: each tick the type's OnUpdate, the trigger contacts
// to the type's OnTriggerEnter2D / OnTriggerExit2D, and a new round removes them all (without
// their OnDestroy). Whenever a Sim::SubObject leaves an entity (its removal or the entity's
// destruction, the new-round wipe included) its trigger list is freed, so no list outlives its
// sub-object. Sub-objects of a type without a behaviour are left alone.
#include "platform/lockstep/Components.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/System.h"
#include "sim/model/Components.h"
#include "sim/model/Signals.h"

namespace Sim {

class Frame;

class SubObjectSystem : public lockstep::SystemBase,
                        public lockstep::ISignalOnTriggerEnter2D,
                        public lockstep::ISignalOnTriggerExit2D,
                        public ISignalOnNewRoundBegin,
                        public lockstep::ISignalOnComponentRemoved<SubObject, Frame> {
public:
    static constexpr const char* kName = "Sim.SubObjectSystem";
    SubObjectSystem() : SystemBase(kName) {}

    // Every sub-object with a transform (culled ones skipped in predicted frames), in the kit's
    // order.
    void Update(lockstep::Frame& frame) override;
    void OnTriggerEnter2D(lockstep::Frame& frame, lockstep::TriggerInfo2D info) override;
    void OnTriggerExit2D(lockstep::Frame& frame, lockstep::EntityRef entity, lockstep::EntityRef other) override;
    // Destroys every entity with a Sim::SubObject and a transform, culled ones included.
    void OnNewRoundBegin(Frame& f) override;
    // Frees the trigger list.
    void OnRemoved(Frame& f, lockstep::EntityRef entity, SubObject* component) override;
};

}  // namespace Sim
