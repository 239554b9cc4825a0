// The sub-object behaviour base, its registry and creation (SubObjects.h).
#include "sim/abilities/SubObjects.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/base/Log.h"
#include "platform/base/Scratch.h"
#include "platform/lockstep/Assets.h"
#include "sim/combat/CharacterOps.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"

namespace Sim {

using lockstep::EntityRef;

namespace {

// The third bit of the trigger group, tested last in IsInTriggerGroup.
constexpr std::int32_t kEnemiesOnly = 4;

// Calls visit(character) for each entity of the trigger list that is a character of the trigger
// group, in list order; the list is looked up again for every entry, since a hook may change or
// free it.
template <typename Visit>
void ForTriggeredCharacters(Frame& f, SubObject& subObject, Visit&& visit) {
    // The loop has no end condition of its own: it stops when the handle no longer resolves or the
    // index reaches the current count. A sub-object without a list therefore visits no one.
    for (std::int32_t i = 0;; ++i) {
        lockstep::HeapList<EntityRef> list;
        if (!f.TryResolveList(subObject.TriggeredEntitiesPtr, list) || i >= list.Count()) return;
        const EntityRef entity = *list.GetPointer(i);
        Character* target = f.TryGet<Character>(entity);
        // Without a source character there is no team to compare with, so every entry is passed
        // over.
        const Character* source = f.TryGet<Character>(subObject.Source);
        if (!target || !source || !SubObjects::IsInTriggerGroup(subObject, *source, *target)) continue;
        visit(*target);
    }
}

// The character on the other side of a contact, when the source is a character and the trigger
// group admits it.
Character* AdmittedCharacter(Frame& f, const lockstep::TriggerInfo2D& info, const SubObject& subObject) {
    // A contact with static geometry has no character on its other side.
    if (info.IsStatic) return nullptr;
    Character* target = f.TryGet<Character>(info.Other);
    const Character* source = f.TryGet<Character>(subObject.Source);
    if (!target || !source || !SubObjects::IsInTriggerGroup(subObject, *source, *target)) return nullptr;
    return target;
}

}  // namespace

// Sets the group only and makes no trigger list. A type that wants its characters tracked has to
// allocate one; without it the enter and exit hooks still run, but OnUpdate has no one to walk.
void SubObjects::OnCreate(Frame&, EntityRef, SubObject& subObject, lockstep::Transform2D&) const { subObject.TriggerGroup = kEnemiesOnly; }

void SubObjects::OnUpdate(Frame& f, EntityRef, SubObject& subObject, lockstep::Transform2D&) const {
    ForTriggeredCharacters(f, subObject, [&](Character& target) {
        // Looked up at the moment of the visit, so a buff gained or lost through an earlier
        // character's hook is already counted.
        const bool invincible = IsBuffExists(f, target, Sim::CharacterBuffType::Invincible);
        ProcessTriggeredEntity(f, subObject.EntityRef, subObject, target, invincible);
    });
}

void SubObjects::OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject& subObject) const {
    Character* target = AdmittedCharacter(f, info, subObject);
    if (!target) return;
    const EntityRef entity = info.Other;
    // The hook runs before the character joins the list, so it sees only those who were inside
    // already. The list is resolved afterwards because the hook may have made or freed it.
    ProcessTriggerEnteredEntity(f, *target, subObject);
    lockstep::HeapList<EntityRef> list;
    if (f.TryResolveList(subObject.TriggeredEntitiesPtr, list)) list.Add(entity);
}

void SubObjects::OnTriggerExit2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject& subObject) const {
    Character* target = AdmittedCharacter(f, info, subObject);
    if (!target) return;
    const EntityRef entity = info.Other;
    // The hook runs while the leaving character is still in the list, which it leaves just below.
    ProcessTriggerExitedEntity(f, *target, subObject);
    lockstep::HeapList<EntityRef> list;
    if (f.TryResolveList(subObject.TriggeredEntitiesPtr, list)) list.Remove(entity);
}

void SubObjects::OnDestroy(Frame& f, SubObject& subObject) const {
    if (subObject.TriggeredEntitiesPtr.Ptr != 0) {
        // The hooks need the list alive, so it is freed only after the walk.
        ForTriggeredCharacters(f, subObject, [&](Character& target) { ProcessTriggeredEntitiesBeforeDestroyed(f, target, subObject); });
        FreeTriggeredEntities(f, subObject);
    }
    // Destroying the entity also removes the component, and SubObjectSystem::OnRemoved then finds
    // the handle cleared and frees nothing twice.
    f.Destroy(subObject.EntityRef);
}

// Each test can only refuse. With group 4 the source fails the first test, a teammate the second,
// and an enemy passes. With 6, teammates and enemies pass but not the source. With 3, the source
// and its team pass and enemies fail the last test.
bool SubObjects::IsInTriggerGroup(const SubObject& subObject, const Character& sourceCharacter, const Character& hitCharacter) {
    const std::int32_t group = subObject.TriggerGroup;
    if ((group & 1) == 0 && hitCharacter.EntityRef == subObject.Source) return false;
    const bool sameTeam = hitCharacter.Team == sourceCharacter.Team;
    if ((group & 2) == 0 && sameTeam) return false;
    if ((group & 4) == 0 && !sameTeam) return false;
    return true;
}

const SubObjects* SubObjects::Get(std::int32_t id) { return Utilities::BehaviourTable<SubObjects>::Get(id); }

const SubObjects* SubObjects::Get(Sim::SubObjectType type) { return Get(static_cast<std::int32_t>(type)); }

SubObject* SubObjects::Create(Frame& f, EntityRef source, std::span<const SkillAction> actions, Sim::SubObjectType type,
                              lockstep::FPVector2 position, lockstep::FP size, lockstep::FP rotation) {
    // Kept per thread; a sub-object made while this one's prototype is looked up gets its own.
    thread_local rk::KeptPool<std::string> paths;
    // The borrowed string is overwritten with the path on each call, so its storage can be reused.
    // The reference to it is valid only while the lease lives, that is, until this function
    // returns.
    auto pathLease = paths.Borrow();
    const std::string& path = *pathLease;
    Paths::SubObjectInto(type, *pathLease);
    const lockstep::AssetDatabase* db = f.Context().Assets();
    const auto* prototype = db ? db->Get<lockstep::EntityPrototypeAsset>(path) : nullptr;
    if (!prototype) {
        rk::Log::Error("{}no sub-object prototype at {}", rk::Log::Prefix("SubObject", "Create"), path);
        return nullptr;
    }
    const EntityRef entity = lockstep::CreateEntity(f, *prototype);
    if (!f.Exists(entity)) return nullptr;
    f.SetCullable(entity, true);

    SubObject fresh;
    // Incremented before use, so a counter at 0 gives the first sub-object number 1. The counter
    // is part of the frame's globals, which keeps the numbering in step with the simulation.
    fresh.Id = ++f.Global()->IncrementSubObjectId;
    fresh.EntityRef = entity;
    fresh.Source = source;
    fresh.Type = type;
    if (actions.size() > std::size(fresh.Actions))
        rk::Log::Error("{}{} actions for sub-object {}; the first {} are kept", rk::Log::Prefix("SubObject", "Create"), actions.size(),
                       static_cast<std::int32_t>(type), std::size(fresh.Actions));
    // The smaller of the two counts bounds the copy, so five actions fill the three slots and one
    // action leaves the other two at their defaults.
    std::copy_n(actions.begin(), std::min(actions.size(), std::size(fresh.Actions)), fresh.Actions);
    f.Set(entity, fresh);

    // A prototype without a transform gets one here, because both the update and the new-round
    // wipe select only entities that have it.
    if (!f.Has<lockstep::Transform2D>(entity)) f.Add(entity, lockstep::Transform2D{});
    lockstep::Transform2D* transform = f.TryGet<lockstep::Transform2D>(entity);
    transform->Position = position;
    transform->Rotation = rotation;
    // A size of 0 keeps the collider shape of the prototype.
    if (size != lockstep::FP::Zero) {
        if (lockstep::PhysicsCollider2D* collider = f.TryGet<lockstep::PhysicsCollider2D>(entity)) collider->Shape = lockstep::Shape2D::Circle(size);
    }

    SubObject* subObject = f.TryGet<SubObject>(entity);
    // Comes last, so the type can replace anything set above. The entity argument is the source;
    // the new entity is in the component's EntityRef.
    if (const SubObjects* behaviour = Get(type)) behaviour->OnCreate(f, source, *subObject, *f.TryGet<lockstep::Transform2D>(entity));
    // Looked up again because OnCreate may have changed or removed the component. The result is
    // null if it has gone.
    return f.TryGet<SubObject>(entity);
}

void SubObjects::FreeTriggeredEntities(Frame& f, SubObject& subObject) {
    // A zero handle means there is no list, which makes repeated calls harmless.
    if (subObject.TriggeredEntitiesPtr.Ptr == 0) return;
    f.FreeCollection(subObject.TriggeredEntitiesPtr);
}

}  // namespace Sim
