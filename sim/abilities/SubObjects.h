#pragma once
// Sub-objects: short-lived entities that skills leave in the world (zones, traps, markers, orbs),
// each with a Sim::SubObject component and a 2D transform, driven by the stateless behaviour
// registered for its type. Behaviours register where they are defined, by class name:
//     class SubObjects10102 : public Sim::SubObjects { ... };
//     RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects10102);  // key 10102
// SubObjects::Get gives the behaviour of a number or null (callers then skip the call).
#include <cstdint>
#include <span>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "platform/lockstep/Refs.h"
#include "sim/enums/SimEnums.h"
#include "sim/model/BehaviourRegistry.h"
#include "sim/model/Records.h"

namespace Sim {

class Frame;
struct Character;
struct SubObject;

class SubObjects {
public:
    SubObjects() = default;
    SubObjects(const SubObjects&) = delete;
    SubObjects& operator=(const SubObjects&) = delete;
    virtual ~SubObjects() = default;

    // The hooks in their calling slots (the frame first). Trigger exits come as a TriggerInfo2D
    // with Entity (the sub-object) and Other.

    // TriggerGroup = 4 (enemies only).
    virtual void OnCreate(Frame& f, lockstep::EntityRef source, SubObject& subObject, lockstep::Transform2D& transform) const;
    // Walks the trigger list, when there is one, in list order: each entity that is a character
    // in the trigger group (the source being a character) goes to ProcessTriggeredEntity with
    // whether it holds an Invincible buff.
    virtual void OnUpdate(Frame& f, lockstep::EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const;
    virtual void ProcessTriggeredEntity(Frame&, lockstep::EntityRef, SubObject&, Character&, bool) const {}
    // A character of the trigger group (the source being a character) goes to
    // ProcessTriggerEnteredEntity and, when there is a trigger list, is appended to it.
    virtual void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject& subObject) const;
    virtual void ProcessTriggerEnteredEntity(Frame&, Character&, SubObject&) const {}
    // The same tests; ProcessTriggerExitedEntity, then the character leaves the trigger list.
    virtual void OnTriggerExit2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject& subObject) const;
    virtual void ProcessTriggerExitedEntity(Frame&, Character&, SubObject&) const {}
    virtual void OnAction(Frame&, lockstep::EntityRef, SubObject&, lockstep::Transform2D&) const {}
    // With a trigger list: each character in it of the trigger group (the source being a
    // character) goes to ProcessTriggeredEntitiesBeforeDestroyed, then the list is freed. Then
    // the sub-object's entity is destroyed.
    virtual void OnDestroy(Frame& f, SubObject& subObject) const;
    virtual void ProcessTriggeredEntitiesBeforeDestroyed(Frame&, Character&, SubObject&) const {}

    // Whether the sub-object affects hit: bit 1 admits its own source, 2 the source's team, 4 the
    // other teams. Bit 1 alone admits no one (the source is on its own team).
    static bool IsInTriggerGroup(const SubObject& subObject, const Character& sourceCharacter, const Character& hitCharacter);

    // The behaviour registered under the number, or null.
    static const SubObjects* Get(std::int32_t id);
    static const SubObjects* Get(Sim::SubObjectType type);

    // A new sub-object of type at position: the entity from the type's prototype
    // (Sim::Paths::SubObject), cullable, with a zeroed Sim::SubObject numbered from the globals'
    // IncrementSubObjectId, its EntityRef, Source and Type, the actions (at most three: more are
    // an error line and the first three are kept), the transform's position and rotation, a
    // circle collider of radius size when size is not 0 and the prototype has a collider, then
    // the type's OnCreate. Null, with an error line naming the path, when the prototype is
    // missing; null when the entity cannot be made. Callers check for null before writing
    // further fields.
    static SubObject* Create(Frame& f, lockstep::EntityRef source, std::span<const SkillAction> actions, Sim::SubObjectType type,
                             lockstep::FPVector2 position, lockstep::FP size, lockstep::FP rotation);

    // Frees the sub-object's trigger list, when it has one, and clears the handle.
    static void FreeTriggeredEntities(Frame& f, SubObject& subObject);
};

}  // namespace Sim
