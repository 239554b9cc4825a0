// Pilot 107: the parrot (skill 10701: it strikes the first enemy it meets, or fetches an item Hook
// can use and cuts 4 s off skill 1's cooldown when it brings it), the dash and long strike
// (skill 10702) and the delayed blow of a target struck twice (buff 10702). The looting passive
// is the item system's; the stacking of skill 2 is the skill-action rules'.
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/PlayerItems.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using BT = Sim::CharacterBuffType;
using Hook = Pilots::Hook;

namespace {

// Used for the strike of skill 10702. The parrot's item search needs kParrotItemQuery instead,
// because item colliders are triggers.
constexpr std::int32_t kHookSkillQuery = 6;
// Items lie on layer 14; their colliders are kinematic triggers.
constexpr std::int32_t kParrotItemMask = 1 << 14;
constexpr std::int32_t kParrotItemQuery = lockstep::HitKinematics | lockstep::HitTriggers;
// The parrot's reach for items and for Hook on its way back.
constexpr FP kParrotReach = FP::FromRaw(6553);
// About 0.7 s (45850 / 65536), which outlasts the 250 ms of the skill that sets it.
constexpr FP kParrotUpperTime = FP::FromRaw(45850);
constexpr FP kDashUpperTime = FP::FromRaw(32750);
// About 30 units a second. Covering kDashDistance, about 3.6 units, takes 3.6 / 30 = 0.12 s, which
// is why the dash step of skill 10702 ends at 120 ms. Change the three together.
constexpr FP kDashSpeed = FP::FromRaw(1966980);
constexpr FP kDashDistance = FP::FromRaw(235908);
constexpr FP kCastOffset = FP::_0_5;
// Looted items wait in a pool far off the map; one there counts as gone.
constexpr FP kParkedItemX = FP(-5000);

constexpr std::int32_t kItemBrought = 105, kParrotGone = 134;
constexpr std::int32_t kDashEffect = 130, kStruckEffect = 122;
constexpr std::int32_t kBlowMarked = 131, kBlowLands = 133;


// Fills out with the skill-event actions of the given index and returns how many were written.
// Callers must pass only that many on, as they do with Span(actions, n).
std::int32_t HookEventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, Actions& out) {
    return SkillScripts::EventActions("Hook", f, row, character, index, out);
}



}  // namespace

Pilots::Hook::~Hook() = default;

namespace Projectiles {

// Kind 10701: flies out and strikes like a straight projectile, or picks up an item Hook can use
// and carries it back to him at ReturnMoveSpeed.
class Hook_Parrot : public Base {
public:
    // StateValue 0 is the flight out and 1 the way back with an item. Flying out, the order is
    // time, move, search, so items are looked for at the position just reached. The tick that uses
    // up Time neither moves nor searches.
    void OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const override {
        HookParrotProjectile* parrot = f.TryGet<HookParrotProjectile>(entity);
        if (!parrot) return;
        // Time is not counted on the way back, so a long return cannot time the parrot out. It
        // ends when it arrives, when the item is gone or when Hook has no transform.
        if (parrot->StateValue == 1) {
            Carry(f, entity, projectile, transform, *parrot);
            return;
        }
        const FP dt = f.DeltaTime();
        projectile.Time -= dt;
        if (projectile.Time <= FP::Zero) {
            EndByTimeOut(f, projectile, transform, entity);
            return;
        }
        transform.Position = transform.Position + projectile.Velocity * dt;
        f.MarkMoved(entity);
        LookForItem(f, entity, projectile, transform, *parrot);
    }

    // Closes what skill 10701 opened with ParrotState::Dash. A parrot that struck a character
    // reports Attack with the hit sound. Any other cause shows the vanishing effect one unit
    // higher and reports Idle.
    void OnBeforeDestroy(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef, EntityRef,
                         Sim::DestroyCause cause) const override {
        const EntityRef hook = projectile.Source;
        if (cause == Sim::DestroyCause::Character) {
            f.Events().PositionSoundEventByType(Sim::SoundType::Hook_Skill_01_Hit_1, hook, NullableFPVector2(transform.Position));
            f.Events().ParrotEvent(hook, Sim::ParrotState::Attack);
            return;
        }
        Utilities::CreateEffect(f, kParrotGone, EntityRef{}, transform.Position + FPVector2(FP::Zero, FP::One),
                                Utilities::GetAngle(projectile.Velocity), FP::Zero, hook, false, false);
        f.Events().ParrotEvent(hook, Sim::ParrotState::Idle);
    }

private:
    // Carrying: towards Hook with the item; on arrival skill 1's cooldown is cut and the parrot
    // ends, leaving the item where it is.
    void Carry(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform, HookParrotProjectile& parrot) const {
        const EntityRef hook = projectile.Source;
        // Without Hook's transform there is no place to fly to, so the parrot is destroyed on the
        // spot and no cooldown is cut.
        const Transform2D* source = f.TryGet<Transform2D>(hook);
        if (!source) {
            OnDestroy(f, projectile, transform, entity, EntityRef{}, Sim::DestroyCause::TimeOut);
            return;
        }
        Transform2D* item = f.TryGet<Transform2D>(parrot.PickedItemEntityRef);
        // Tested before any movement, since the lines below write the item's position: a looted
        // item already parked in the pool would otherwise be dragged back onto the map. An X of
        // exactly -5000 still counts as present.
        if (!item || item->Position.X < kParkedItemX) {
            EndByTimeOut(f, projectile, transform, entity);
            return;
        }
        const FPVector2 target = source->Position;
        // The distance is tested before and after the step, so an arrival is settled in the tick
        // it happens. At distance 0.3 with a step of 0.25, 0.05 is left, which is within the reach
        // of about 0.1, and the code goes on to the reward. A parrot that starts the tick within
        // reach does not move at all.
        if (FPVector2::Distance(transform.Position, target) > kParrotReach) {
            transform.Rotation = Utilities::GetAngle(target - transform.Position);
            transform.Position = FPVector2::MoveTowards(transform.Position, target, parrot.ReturnMoveSpeed * f.DeltaTime());
            item->Position = transform.Position;
            item->Rotation = transform.Rotation;
            f.MarkMoved(entity);
            f.MarkMoved(parrot.PickedItemEntityRef);
            if (FPVector2::Distance(transform.Position, target) > kParrotReach) return;
        }
        // Reached only by arriving with the item, as a lost item or a missing Hook has returned
        // earlier. If Hook has no Player there is no reward, but the parrot still ends.
        if (Player* player = f.TryGet<Player>(hook)) {
            player->PilotSkill1.DecreaseCooldownByTime(Hook::QCooltimeDecreaseTime);
            Utilities::CreateEffect(f, kItemBrought, hook, FPVector2{}, FP::Zero, FP::Zero, hook, false, false);
        }
        EndByTimeOut(f, projectile, transform, entity);
    }

    // Takes the first overlapping item that IsFascinatingItem accepts for Hook and switches
    // StateValue to 1, so Carry takes over from the next update. Nothing moves the item in this
    // tick, and with no match the flight simply goes on.
    static void LookForItem(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform, HookParrotProjectile& parrot) {
        const Player* player = f.TryGet<Player>(projectile.Source);
        if (!player) return;
        const std::vector<lockstep::Hit2D> hits =
            Utilities::SkillOverlapShape(f, transform.Position, FP::Zero, lockstep::Shape2D::Circle(kParrotReach), kParrotItemMask, kParrotItemQuery);
        for (const lockstep::Hit2D& hit : hits) {
            Item* item = hit.Entity.IsValid() ? f.TryGet<Item>(hit.Entity) : nullptr;
            if (!item || !IsFascinatingItem(f, *player, item->Type, item->Level)) continue;
            parrot.PickedItemEntityRef = hit.Entity;
            parrot.StateValue = 1;
            // Clears any target the item still had, because from now on Carry writes its position
            // each tick.
            item->TargetPosition = NullableFPVector2();
            const NullableFPVector2 at(f.Get<Transform2D>(entity)->Position);
            f.Events().PositionSoundEventByType(Sim::SoundType::Hook_Skill_01_Hit_1, projectile.Source, at);
            f.Events().PositionSoundEventByType(Sim::SoundType::Hook_Skill_01_Hit_3, projectile.Source, at);
            return;
        }
    }
};

RK_REGISTER_PROJECTILE(Hook_Parrot, Sim::ProjectileType::HookParrot);

}  // namespace Projectiles

// The attack state on a target struck twice: marked at once, the blow of ceil(max HP x Value)
// from Hook once WDelayTime has passed.
class Buff10702 : public Buff {
public:
    // SubValue is the stage: 0 new, 1 marked, 2 blow dealt. SubTime has counted since the first
    // update, so the marking tick is part of the WDelayTime wait. Because marking returns at once,
    // the blow comes a tick later at the earliest.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        buff.SubTime += f.DeltaTime();
        const EntityRef self = character.EntityRef;
        const EntityRef hook = buff.Source;
        if (buff.SubValue == 0) {
            Utilities::CreateEffect(f, kBlowMarked, self, FPVector2{}, FP::Zero, FP::Zero, hook, false, false);
            buff.SubValue = 1;
            return;
        }
        if (buff.SubValue != 1 || buff.SubTime < Hook::WDelayTime) return;
        // Stage 2 is written before the damage, since the entry must not be touched after it. It
        // also keeps the blow from landing again while the buff lasts.
        buff.SubValue = 2;
        const FP value = buff.Value;  // the entry is not held across the damage
        Utilities::CreateEffect(f, kBlowLands, self, PositionOf(f, self), FP::Zero, FP::Zero, hook, false, false);
        const Health* health = f.TryGet<Health>(self);
        // A target without Health has already had the effect and used up its stage, so no blow is
        // tried again later.
        if (!health) return;
        // Taken from maximum health, not from what is left, and rounded up: a maximum of 1001 with
        // a Value of 0.25 gives 250.25, so the blow is 251.
        const std::int32_t blow = lockstep::FPMath::CeilToInt(FP(health->Max) * value);
        OnDamaged(f, character, hook, blow, Sim::SkillType::PilotSkill2);
        f.Events().PlayerHitSuccessEvent(hook);
    }
};

// The parrot, sent along the aim at 0 ms; the skill ends at 250 ms.
class Skill10701 : public Skill {
public:
    static constexpr std::int32_t Id = 10701;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // Without a table row no parrot is sent, yet the step at 250 ms does not depend on the
        // row, so Hook still leaves the skill.
        if (IsTriggered(0, previous, current) && row) {
            Actions actions{};
            const std::int32_t n = HookEventActions(f, row, character, 0, actions);
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kParrotUpperTime;
            }
            // The projectile takes the row's actions with it, to be applied to what it strikes. It
            // starts kCastOffset, half a unit, from Hook, and Hook_Parrot runs it from there,
            // independent of the skill's end.
            Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), character.CurrentSkillAngle, character.CurrentSkillDistance,
                                kCastOffset, EntityRef{});
            f.Events().ParrotEvent(self, Sim::ParrotState::Dash);
        }
        if (IsTriggered(250, previous, current)) {
            // The character is looked up again by entity rather than used through the parameter,
            // because creating the projectile may have moved the components.
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// The dash of raw 235908 units in the first 120 ms and the strike through a strip ahead at 100.
class Skill10702 : public Skill {
public:
    static constexpr std::int32_t Id = 10702;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kDashUpperTime;
            }
            // Set before the first velocity is written, at the very start of the dash.
            character.CurrentSkillPositionLock = true;
        }
        // Runs on each tick up to 119 ms, not once. speed starts from kDashSpeed every time, so a
        // correction made through the reference is not piled on the one of the tick before.
        if (current <= 119) {
            FP speed = kDashSpeed;
            Utilities::TryCorrectMoveSpeedError(f, &character, kDashDistance, speed);
            character.Velocity = Utilities::GetUp(character.CurrentSkillAngle) * speed;
        }
        if (IsTriggered(90, previous, current)) Utilities::CreateEffect(f, kDashEffect, self, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
        // The strike comes while the dash is still running, so its strip starts where Hook is by
        // then: about 3 units along at 30 units a second for 0.1 s.
        if (IsTriggered(100, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) Strike(f, row, *c);
        }
        // The dash step only stops writing the velocity. Without this reset the last value would
        // stay in place during the 300 ms left before the exit.
        if (IsTriggered(120, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) c->Velocity = FPVector2{};
        }
        if (IsTriggered(420, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    // Collects the entities in the strip first and then applies the row's actions to the enemies
    // among them one by one. Without a row nothing is struck.
    static void Strike(Frame& f, const ::SkillTableRow* row, Character& character) {
        if (!row) return;
        const EntityRef self = character.EntityRef;
        const FP angle = character.CurrentSkillAngle;
        const FP reach = FP::FromRaw(row->DistanceMax.RawFP);
        const FP width = FP::FromRaw(row->MarkerSize.RawFP);
        // The box is given by half its sides and centred one reach ahead, so it runs from Hook
        // himself to twice DistanceMax. A DistanceMax of 3 covers 0 to 6 units ahead, MarkerSize
        // wide.
        const FPVector2 centre = PositionOf(f, self) + Utilities::GetUp(angle) * reach;
        const std::vector<EntityRef> hits = HitEntities(Utilities::SkillOverlapShape(
            f, centre, angle, lockstep::Shape2D::Box(FPVector2{width / FP(2), reach}), Projectiles::kHittableLayerMask, kHookSkillQuery));
        Actions actions{};
        const std::int32_t n = HookEventActions(f, row, character, 0, actions);
        for (const EntityRef e : hits) {
            if (e == self || !f.TryGet<Transform2D>(e)) continue;
            // Both characters are looked up again for each hit, since the actions on an earlier
            // target can change or remove components, Hook's own included.
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || Utilities::IsTeam(source->Team, target->Team)) continue;
            Utilities::CreateEffect(f, kStruckEffect, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
            // With no actions in the data, the enemies in the strip show the struck effect but
            // nothing is applied to them.
            if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
        }
    }
};

// Buff 10702 and skill 10702 share a number but are registered separately, so neither replaces the
// other.
RK_REGISTER_BUFF(Buff10702, 10702);
RK_REGISTER_SKILL(Skill10701, Skill10701::Id);
RK_REGISTER_SKILL(Skill10702, Skill10702::Id);

}  // namespace Sim
