// Orbiting orbs (Buff2000, BuffBehaviours.h): the owner's Sim::Orbit keeps the wanted orb count,
// the slots and the circle; the orbs are sub-objects made through CreateSubObject.
//
// Slot counts from the component are clamped to the four slots that exist, and every walk over
// the slots ends when no slot can change, so damaged or negative counts neither index past the
// slots nor loop.
#include <algorithm>

#include "platform/lockstep/FP.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/combat/BuffBehaviours.h"
#include "sim/combat/SubObjectCreate.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/Utilities.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

constexpr std::int32_t kTargetCapacity = 8;
constexpr FP kFullTurn = FP(360);

std::int32_t ClampSlots(std::int32_t n) { return std::clamp(n, 0, Buff2000::kSlots); }

// An orb that still takes part: it exists and is not marked for destruction at the end of the
// tick.
bool OrbExists(const Frame& f, EntityRef e) { return e.IsValid() && f.Exists(e) && !f.IsDestroyPending(e); }

}  // namespace

void Buff2000::OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const {
    if (f.Has<Orbit>(character.EntityRef)) {
        UpdateOrbit(f, buff, character);
    } else {
        InitOrbit(f, buff, character);
    }
}

void Buff2000::OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool&) const { RemoveOrbit(f, buff, character); }

void Buff2000::OnChangedBattleState(Frame& f, CharacterBuff& buff, Character& character, Player&, Sim::PlayerBattleState,
                                    Sim::PlayerBattleState next) const {
    if (next == Sim::PlayerBattleState::PreKnockdown) RemoveOrbit(f, buff, character);
}

void Buff2000::InitOrbit(Frame& f, CharacterBuff& buff, Character& character) const {
    Orbit orbit;
    orbit.Source = character.EntityRef;
    orbit.SkillId = buff.SkillID;
    orbit.ColliderRadius = ColliderRadius();
    orbit.OrbitalRadius = OrbitalRadius();
    orbit.MaxOrbSlot = ClampSlots(MaxOrbSlot());
    orbit.IsTrigger = IsTrigger();
    orbit.OrbitalSpeed = OrbitalSpeed();
    orbit.CurrentOrbCount = 0;
    for (std::int32_t i = 0; i < orbit.MaxOrbSlot; ++i) orbit.Orbs[i] = EntityRef::None;
    orbit.SetTargetEntities(f.AllocateList<EntityRef>(kTargetCapacity));
    if (!f.Add(character.EntityRef, orbit)) f.FreeCollection(orbit.TargetEntitiesPtr);
}

void Buff2000::UpdateOrbit(Frame& f, CharacterBuff&, Character& character) const {
    const EntityRef owner = character.EntityRef;
    Orbit* orbit = f.TryGet<Orbit>(owner);
    if (!orbit || !static_cast<const Frame&>(f).TryGet<Transform2D>(owner)) return;

    // 1. The slots that exist.
    orbit->MaxOrbSlot = ClampSlots(orbit->MaxOrbSlot);
    if (orbit->MaxOrbSlot == 0) return;
    orbit->CurrentOrbCount = std::clamp(orbit->CurrentOrbCount, 0, orbit->MaxOrbSlot);

    // 2. The circle turns.
    orbit->StartingAngle += orbit->OrbitalSpeed * f.DeltaTime();
    if (orbit->StartingAngle > kFullTurn) {
        orbit->StartingAngle -= kFullTurn;
    } else if (orbit->StartingAngle < FP::Zero) {
        orbit->StartingAngle += kFullTurn;
    }

    // 3. Orbs consumed or destroyed elsewhere leave their slot and lower the wanted count.
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < orbit->MaxOrbSlot; ++i) {
        EntityRef& slot = orbit->Orbs[i];
        if (!slot.IsValid()) continue;
        if (OrbExists(f, slot)) {
            ++count;
        } else {
            slot = EntityRef::None;
            orbit->CurrentOrbCount = std::max(orbit->CurrentOrbCount - 1, 0);
        }
    }

    // 4. Orbs made or destroyed until the count matches; ends when no slot can change.
    while (count != orbit->CurrentOrbCount) {
        if (count < orbit->CurrentOrbCount) {
            std::int32_t free = -1;
            for (std::int32_t i = 0; i < orbit->MaxOrbSlot && free < 0; ++i) {
                if (!orbit->Orbs[i].IsValid()) free = i;
            }
            if (free < 0) break;
            const FPVector2 position = static_cast<const Frame&>(f).TryGet<Transform2D>(owner)->Position;
            const FP size = orbit->ColliderRadius;
            const bool trigger = orbit->IsTrigger;
            SubObject* orb = CreateSubObject(f, owner, {}, orbType(), position, size, FP::Zero);
            // Making the sub-object runs its kind's creation code: the owner's components are
            // taken again.
            orbit = f.TryGet<Orbit>(owner);
            if (!orb || !orbit || !static_cast<const Frame&>(f).TryGet<Transform2D>(owner)) return;
            const EntityRef orbEntity = orb->EntityRef;
            if (lockstep::PhysicsCollider2D* collider = f.TryGet<lockstep::PhysicsCollider2D>(orbEntity)) collider->IsTrigger = trigger;
            orbit->Orbs[free] = orbEntity;
            orb->Angle = FP(free);
            ++count;
        } else {
            std::int32_t filled = -1;
            for (std::int32_t i = 0; i < orbit->MaxOrbSlot && filled < 0; ++i) {
                if (orbit->Orbs[i].IsValid()) filled = i;
            }
            if (filled < 0) break;
            f.Destroy(orbit->Orbs[filled]);
            orbit->Orbs[filled] = EntityRef::None;
            --count;
        }
    }

    // 5. Every orb on the circle, evenly spaced from the turning start angle.
    const FPVector2 centre = static_cast<const Frame&>(f).TryGet<Transform2D>(owner)->Position;
    const std::int32_t spacing = 360 / orbit->MaxOrbSlot;
    for (std::int32_t i = 0; i < orbit->MaxOrbSlot; ++i) {
        const EntityRef orb = orbit->Orbs[i];
        if (!orb.IsValid()) continue;
        Transform2D* t = f.TryGet<Transform2D>(orb);
        if (!t) continue;
        const FP angle = orbit->StartingAngle * FP::Deg2Rad + FP(i * spacing) * FP::Deg2Rad;
        t->Position = centre + Utilities::GetUp(angle) * orbit->OrbitalRadius;
    }
}

void Buff2000::RemoveOrbit(Frame& f, CharacterBuff& buff, Character& character) const {
    buff.Value = FP::Zero;
    const EntityRef owner = character.EntityRef;
    Orbit* orbit = f.TryGet<Orbit>(owner);
    if (!orbit) return;
    for (EntityRef& orb : orbit->Orbs) {
        if (OrbExists(f, orb)) f.Destroy(orb);
    }
    if (orbit->TargetEntitiesPtr.Ptr != 0) f.FreeCollection(orbit->TargetEntitiesPtr);
    f.Remove<Orbit>(owner);
}

std::int32_t Buff2000::GetOrbCount(Frame& f, const Character& character) {
    const Orbit* orbit = static_cast<const Frame&>(f).TryGet<Orbit>(character.EntityRef);
    return orbit ? orbit->CurrentOrbCount : 0;
}

RK_REGISTER_BEHAVIOUR(::Sim::Buff, Buff2000);

void LinkBuff2000() {}

}  // namespace Sim
