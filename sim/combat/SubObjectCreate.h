#pragma once
// Creating a sub-object (an orb, a trap, a placed area) from the fighting rules, which sit below
// the sub-object behaviours. The ability library puts its creation (Sim::SubObjects::Create:
// prototype of the type, collider, the kind's creation hook) in at start-up with
// SetSubObjectCreateHook; until then a plain stand-in makes the entity with its Sim::SubObject
// and 2D transform, which is enough for the callers that only read the result's EntityRef and
// Angle. Callers check the result for null (the real creation gives null for a type without a
// prototype).
#include <cstdint>
#include <span>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/Records.h"

namespace Sim {

class Frame;
struct SubObject;

using SubObjectCreateHook = SubObject* (*)(Frame& f, lockstep::EntityRef source, std::span<const SkillAction> actions, Sim::SubObjectType type,
                                            lockstep::FPVector2 position, lockstep::FP size, lockstep::FP rotation);

// The new sub-object: Id = the globals' IncrementSubObjectId + 1 (stored back), EntityRef,
// Source, Type, the first actions (as many as the record holds), Angle = rotation, and the 2D
// transform at position. Null when the entity cannot be made.
SubObject* CreateSubObject(Frame& f, lockstep::EntityRef source, std::span<const SkillAction> actions, Sim::SubObjectType type,
                           lockstep::FPVector2 position, lockstep::FP size, lockstep::FP rotation);
void SetSubObjectCreateHook(SubObjectCreateHook hook);

}  // namespace Sim
