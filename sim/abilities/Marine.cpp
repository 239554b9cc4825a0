// Robot 205: the water passive (buff 20500), the stepped damage over time (buff 20501), the lunge
// and strike (skill 20501) and the straight shot (skill 20502). The robot class itself has no
// hooks; its out-of-line destructor links this file with the robot table.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/BuffBehaviours.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterDamage.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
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

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kMarineSkillQuery = 6;
constexpr std::int32_t kHitEffect = 124;
constexpr std::int32_t kLungeEffectTopGrade = 147;
constexpr std::int32_t kLungeEffect = 148;
constexpr std::int32_t kMarineShotEffect = 149;
// The strike's rectangle: half its depth (about 0.9999) and its centre 1.5 ahead.
constexpr FP kStrikeHalfDepth = FP::FromRaw(65530);
constexpr FP kStrikeAhead = FP::FromRaw(98304);
// How long the upper body keeps the aim: the lunge and strike (about 0.5997 s), the shot (0.2998 s).
constexpr FP kLungeUpperTime = FP::FromRaw(39300);
constexpr FP kMarineShotUpperTime = FP::FromRaw(19650);
constexpr FP kShotOffset = FP::FromRaw(45875);
// The end of skill 1 comes this long (about 0.01 s) after the strike window.
constexpr FP kExitAfterStrike = FP::FromRaw(655);
// The damage over time: five steps, one about every 0.1 s.
constexpr std::int32_t kDotSteps = 5;
constexpr FP kDotInterval = FP::FromRaw(6553);




// True when another character that is collidable for self touches its own circle.
bool BodyInTheWay(Frame& f, EntityRef self) {
    const auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(self);
    const auto* t = f.TryGet<lockstep::Transform2D>(self);
    if (!collider || !t || collider->Shape.Type != lockstep::ShapeType2D::Circle) return false;
    const std::vector<lockstep::Hit2D> hits =
        Utilities::SkillOverlapShape(f, t->Position, FP::Zero, lockstep::Shape2D::Circle(collider->Shape.Radius), Projectiles::kHittableLayerMask, kMarineSkillQuery);
    for (const EntityRef e : HitEntities(hits)) {
        if (e == self || !f.Has<lockstep::Transform2D>(e)) continue;
        const Character* other = f.TryGet<Character>(e);
        if (other && IsCollidable(f, *other, f.TryGet<Character>(self))) return true;
    }
    return false;
}

}  // namespace

Robots::Marine::~Marine() = default;

// The water passive: its Value speeds the Marine up in water (the movement rule reads it); the
// buff's effect shows only while that holds.
class Buff20500 final : public Buff {
public:
    void OnUpdate(Frame&, CharacterBuff& buff, Character& character) const override {
        buff.UseCommonEffect = true;
        buff.IsActiveEffectDisplay = buff.Value > FP::Zero && character.InWater.Value;
    }
};

// The damage over time: ceil(Value) from the buff's Source, five steps in all, the first on the
// first update and then one about every 0.1 s, several at once when a tick spans them. A step
// may kill the holder or take the entry away (a reaction to the damage): the entry is taken again
// after every step and the walk stops when it is gone.
class Buff20501 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        buff.SubTime += f.DeltaTime();
        if (buff.SubTime < FP::Zero) return;
        BuffEntryRef ref(f, character, IndexOfBuff(f, character, buff));
        CharacterBuff* b = ref.Get(f);
        while (b && b->SubValue < kDotSteps) {
            Character* owner = ref.Owner(f);
            if (!owner) return;
            const EntityRef source = b->Source;
            const std::int32_t amount = Utilities::SaturatedInt(lockstep::FPMath::Ceil(b->Value));
            OnDamaged(f, *owner, source, amount, Sim::SkillType::RobotSkill1);
            if (!ref.Owner(f) || (b = ref.Get(f)) == nullptr) return;
            b->SubTime -= kDotInterval;
            b->SubValue += 1;
            if (b->SubTime < FP::Zero) return;
        }
    }
};

// The lunge and the strike: for T (longer at grade 4) the Marine runs DistanceMin along the aim,
// stopping at the first body in its way; from T to T + Q_AttackTime a rectangle ahead strikes
// each character once; the skill ends a hundredth of a second later.
class Skill20501 final : public Skill {
public:
    static constexpr std::int32_t Id = 20501;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        const bool topGrade = character.CurrentSkillGradeID % 10 == 4;
        const FP lunge = topGrade ? Robots::Marine::Q_MoveTimeDiamond : Robots::Marine::Q_MoveTimeNormal;
        const std::int32_t t = Utilities::ToMilliseconds(lunge);
        const std::int32_t strikeEnd = Utilities::ToMilliseconds(lunge + Robots::Marine::Q_AttackTime);
        const std::int32_t exit = Utilities::ToMilliseconds(lunge + Robots::Marine::Q_AttackTime + kExitAfterStrike);
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kLungeUpperTime;
            }
            character.CurrentSkillPositionLock = true;
            Utilities::CreateEffect(f, topGrade ? kLungeEffectTopGrade : kLungeEffect, self, FPVector2{}, character.CurrentSkillAngle, FP::Zero,
                                    self, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::Marine_Skill_01_Shoot, self);
        }
        if (current < t) Lunge(f, row, self, lunge);
        if (current >= t && current <= strikeEnd) Strike(f, row, self);
        if (IsTriggered(exit, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Lunge(Frame& f, const ::SkillTableRow* row, EntityRef self, FP time) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        const FP distance = row ? FP::FromRaw(row->DistanceMin.RawFP) : FP::Zero;
        FP speed = distance / time;
        Utilities::TryCorrectMoveSpeedError(f, c, distance, speed);
        c->Velocity = Utilities::GetUp(c->CurrentSkillAngle) * speed;
        if (BodyInTheWay(f, self)) {
            if ((c = f.TryGet<Character>(self)) != nullptr) c->Velocity = FPVector2{};
        }
    }

    static void Strike(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;  // no row, no shape: the time line still exits
        const FP angle = c->CurrentSkillAngle;
        const FPVector2 centre = PositionOf(f, self) + Utilities::GetUp(angle) * kStrikeAhead;
        const FP halfWidth = FP::FromRaw(row->MarkerSize.RawFP) / FP(2);
        const std::vector<EntityRef> hits = HitEntities(Utilities::SkillOverlapShape(
            f, centre, angle, lockstep::Shape2D::Box(FPVector2{halfWidth, kStrikeHalfDepth}), Projectiles::kHittableLayerMask, kMarineSkillQuery));
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("Marine", f, row, *c, 0, actions);
        for (const EntityRef e : hits) {
            if (e == self) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || !IsCollidable(f, *target, source)) continue;
            lockstep::HeapList<EntityRef> affected;
            if (!f.TryResolveList(source->FireAffectedEntities(), affected)) {
                source->SetFireAffectedEntities(f.AllocateList<EntityRef>(8));
                if (!f.TryResolveList(source->FireAffectedEntities(), affected)) continue;
            }
            if (affected.Contains(e)) continue;
            if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            if (Character* again = f.TryGet<Character>(self); again && f.TryResolveList(again->FireAffectedEntities(), affected))
                affected.Add(e);
            Utilities::CreateEffect(f, kHitEffect, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};

// The straight shot at 100 ms; the skill ends at 301.
class Skill20502 final : public Skill {
public:
    static constexpr std::int32_t Id = 20502;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kMarineShotUpperTime;
            }
        }
        if (IsTriggered(100, previous, current)) Fire(f, row, self);
        if (IsTriggered(301, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Fire(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("Marine", f, row, *c, 0, actions);
        const FP angle = c->CurrentSkillAngle;
        Projectile* p = Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), angle, c->CurrentSkillDistance, kShotOffset, EntityRef{});
        if (p) p->ExtraType = Sim::ExtraType::Straight_Marine_Skill2;
        f.Events().TransformSoundEventByType(Sim::SoundType::Marine_Skill_02_Shoot, self);
        Utilities::CreateEffect(f, kMarineShotEffect, self, FPVector2{}, angle, FP::Zero, self, false, false);
    }
};

RK_REGISTER_BUFF(Buff20500, 20500);
RK_REGISTER_BUFF(Buff20501, 20501);
RK_REGISTER_SKILL(Skill20501, Skill20501::Id);
RK_REGISTER_SKILL(Skill20502, Skill20502::Id);

}  // namespace Sim
