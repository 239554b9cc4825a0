// The default life of a projectile (Projectiles.h): bots dodge at creation, the contact rules,
// the hit, the end with a cause.
#include <atomic>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Scratch.h"
#include "sim/abilities/FlowHooks.h"
#include "sim/abilities/Projectiles.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim::Projectiles {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;

namespace {

// Attack actions become damage (rounded up); every other kind of action waits for the fighting
// rules' own ProcessSkillActions.
void StandInProcessSkillActions(Frame& f, Character& target, EntityRef source, std::span<const SkillAction> actions) {
    // Kept as an id because the target reference may dangle once the first OnDamaged has run; the
    // loop finds the character again for each action.
    const EntityRef targetEntity = target.EntityRef;
    for (const SkillAction& action : actions) {
        if (action.EventType != Sim::SkillEventType::Attack) continue;
        Character* character = f.TryGet<Character>(targetEntity);  // a death removes an object's character
        if (!character || character->IsDead) return;
        Sim::OnDamaged(f, *character, source, lockstep::FPMath::CeilToInt(action.Value), action.SkillType);
    }
}

// Shared by the whole process and not stored in a Frame. It is atomic so that one thread can set
// it while others read it.
std::atomic<ProcessSkillActionsHook> gProcessHook{nullptr};

}  // namespace

void SetProcessSkillActionsHook(ProcessSkillActionsHook hook) { gProcessHook.store(hook); }

// The hook is loaded once, so the test and the call see the same pointer even if it is replaced
// meanwhile. The target may lose its Character in here, so callers must not use the reference
// afterwards.
void ProcessSkillActions(Frame& f, Character& target, EntityRef source, std::span<const SkillAction> actions) {
    const ProcessSkillActionsHook hook = gProcessHook.load();
    (hook ? hook : &StandInProcessSkillActions)(f, target, source, actions);
}

// Null when the table is not loaded or has no row for the stored ID; callers have to handle both.
const ::ProjectileTableRow* RowOf(const Projectile& projectile) {
    const auto& table = ::Tables::Projectile();
    return table ? (*table)[projectile.ID] : nullptr;
}

// A zero divisor gives 0 instead of a division by zero, so a projectile with speed 0 gets a
// derived flight time of 0. Create also passes a lifetime as the divisor.
FP DivideBySpeed(FP x, FP speed) { return speed == FP::Zero ? FP::Zero : x / speed; }

// ---- Base ----

void Base::OnCreate(Frame& f, EntityRef, Projectile&, Transform2D& transform, FP angle, std::optional<FP> distance, FP) const {
    const std::int32_t p = f.Global()->AIEvasionProb;
    if (p < 1) return;
    if (f.RNG().Next(0, 100) > p) return;
    const FPVector2 start = transform.Position;
    const lockstep::Shape2D box = lockstep::Shape2D::Box(FPVector2(FP::One, distance.value_or(FP::One)));
    // Borrowed from a per-thread pool to spare an allocation for each projectile. The hits
    // reference is good only while the lease lives.
    auto hitsLease = rk::ThreadScratch<lockstep::Hit2D>().Borrow();
    const std::vector<lockstep::Hit2D>& hits = *hitsLease;
    Utilities::SkillOverlapShape(f, start, angle, box, kHittableLayerMask, kBodyQueryOptions, *hitsLease);
    for (const lockstep::Hit2D& hit : hits) {
        if (!hit.Entity.IsValid()) continue;
        BehaviorAI* ai = f.TryGet<BehaviorAI>(hit.Entity);
        const Transform2D* botTransform = f.TryGet<Transform2D>(hit.Entity);
        const Character* character = f.TryGet<Character>(hit.Entity);
        if (!ai || !botTransform || !character || ai->DodgeBlockTime > FP::Zero) continue;
        const FPVector2 direction = f.RandomBoolean() ? Utilities::GetLeft(angle) : Utilities::GetRight(angle);
        const FP h = f.RNG().NextInclusive(FP::FromRaw(49152), FP::FromRaw(81920));  // 0.75 .. 1.25
        // The same h scales the distance and sets the timers below, so the bot gets about the time
        // it needs: at MoveSpeed 4 an h of 1.25 gives 5 units to walk in 1.25.
        const FPVector2 destination = botTransform->Position + direction * (h * character->MoveSpeed);
        ai->UntransitionableTime = FP::Zero;
        BehaviorAIRules::SetDestination(f, hit.Entity, destination, FP::One, FP::One, false);
        // SetDestination works on the whole frame, so the pointer from before the call is not used
        // again.
        if ((ai = f.TryGet<BehaviorAI>(hit.Entity)) == nullptr) continue;
        ai->UnscheduledTime = h;
        ai->UntransitionableTime = h;
        ai->ChaseBlockTime = h;
        // Half of the other timers, and the only one tested above: with h = 1 it is 0.5, so a bot
        // can be picked for a new dodge before the others run out.
        ai->DodgeBlockTime = h / FP(2);
    }
}

void Base::OnUpdate(Frame&, EntityRef, Projectile&, Transform2D&) const {}

void Base::OnBeforeDestroy(Frame&, Projectile&, Transform2D&, EntityRef, EntityRef, Sim::DestroyCause) const {}

// This call is what removes the entity. An override that leaves it out keeps the projectile alive
// after its end.
void Base::OnDestroy(Frame& f, Projectile&, Transform2D&, EntityRef entity, EntityRef, Sim::DestroyCause) const { f.Destroy(entity); }

void Base::OnSetHitEffect(Frame& f, Projectile& projectile, const ::ProjectileTableRow& row, EntityRef other, FPVector2 position) const {
    Utilities::CreateEffect(f, row.ExtraHitEffect, other, position, FP::Zero, FP::Zero, projectile.Source, false);
    Utilities::CreateEffect(f, row.HitEffect, other, position, FP::Zero, FP::Zero, projectile.Source, false);
}

void Base::OnProcessSkillActions(Frame& f, Projectile& projectile, Character& target) const {
    Projectiles::ProcessSkillActions(f, target, projectile.Source, Actions(projectile));
}

// Decides whether a contact counts and, for penetrating kinds, records the target so that it is
// hit once at most. With PenetrateType None nothing is recorded, as the first hit ends the flight.
// When all slots are taken, new targets are refused.
bool Base::TryHitTarget(Projectile& projectile, Sim::PenetrateType penetrateType, EntityRef target) {
    if (target == projectile.Source) return false;
    if (penetrateType == Sim::PenetrateType::None) return true;
    for (const EntityRef& hit : projectile.Entities) {
        if (hit == target) return false;
    }
    for (EntityRef& slot : projectile.Entities) {
        if (!slot.IsValid()) {
            slot = target;
            return true;
        }
    }
    return false;
}

// The order matters: the hook still sees a living entity, the effect needs the transform, and
// removal comes last. An override of OnBeforeDestroy must not destroy the entity, since transform
// is read after it. Without a row just the effect is skipped.
void Base::EndWithCause(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef entity, EntityRef other,
                        Sim::DestroyCause cause) const {
    OnBeforeDestroy(f, projectile, transform, entity, other, cause);
    if (const ::ProjectileTableRow* row = RowOf(projectile)) OnSetHitEffect(f, projectile, *row, other, transform.Position);
    OnDestroy(f, projectile, transform, entity, other, cause);
}

// Unlike EndWithCause this plays no hit effect from the row.
void Base::EndByTimeOut(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef entity) const {
    OnBeforeDestroy(f, projectile, transform, entity, EntityRef{}, Sim::DestroyCause::TimeOut);
    OnDestroy(f, projectile, transform, entity, EntityRef{}, Sim::DestroyCause::TimeOut);
}

// The first group that matches decides: static objects, then characters, trains and bullet
// sponges. Contacts with anything else do nothing.
void Base::OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const {
    const EntityRef entity = info.Entity;
    Transform2D* transform = f.TryGet<Transform2D>(entity);
    if (!transform) return;
    const ::ProjectileTableRow* row = RowOf(projectile);
    if (!row) {
        Diagnostics::LogErrorOnce("Projectile.OnTriggerEnter2D." + std::to_string(projectile.ID),
                                  rk::Log::Prefix("Projectiles.Base", "OnTriggerEnter2D") + "no Projectile row " +
                                      std::to_string(projectile.ID) + ": the contact is ignored");
        return;
    }
    const auto penetrate = static_cast<Sim::PenetrateType>(row->PenetrateType);
    const EntityRef other = info.Other;

    if (info.IsStatic) {
        // Only PenetrateType All passes through walls; kinds that merely pass through characters
        // end here too.
        if (penetrate != Sim::PenetrateType::All) EndWithCause(f, projectile, *transform, entity, other, Sim::DestroyCause::StaticObject);
        return;
    }
    if (Character* target = f.TryGet<Character>(other)) {
        const Character* sourceCharacter = f.TryGet<Character>(projectile.Source);
        // TryHitTarget comes last because it fills a slot in Entities; a target that is not
        // collidable must not use one up.
        if (!IsCollidable(f, *target, sourceCharacter) || !TryHitTarget(projectile, penetrate, other)) return;
        const bool stops = penetrate == Sim::PenetrateType::None;
        if (stops) OnBeforeDestroy(f, projectile, *transform, entity, other, Sim::DestroyCause::Character);
        // OnBeforeDestroy may have hit the target already (a curve's blast) and removed its
        // character: look it up again.
        if (Character* still = f.TryGet<Character>(other)) OnProcessSkillActions(f, projectile, *still);
        // The skill actions may have removed the projectile itself. Then there is nothing left to
        // show or destroy.
        transform = f.TryGet<Transform2D>(entity);
        if (!transform) return;
        OnSetHitEffect(f, projectile, *row, other, transform->Position);
        if (stops) OnDestroy(f, projectile, *transform, entity, other, Sim::DestroyCause::Character);
        return;
    }
    if (f.Has<Train>(other)) {
        const lockstep::PhysicsCollider2D* collider = f.TryGet<lockstep::PhysicsCollider2D>(other);
        // Just the head of a train stops a projectile, and just one that does not penetrate. Other
        // parts of the train let it pass without an effect.
        if (penetrate == Sim::PenetrateType::None && collider && collider->Layer == kTrainHeadLayer)
            EndWithCause(f, projectile, *transform, entity, other, Sim::DestroyCause::Train);
        return;
    }
    if (f.Has<BulletSponge>(other)) {
        if (penetrate != Sim::PenetrateType::All) EndWithCause(f, projectile, *transform, entity, other, Sim::DestroyCause::TutorialDoor);
        return;
    }
}

}  // namespace Sim::Projectiles
