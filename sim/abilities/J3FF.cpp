// Robot 211: the shot counter (buff 21100: one hit and one run-out shot shorten skill 1's
// cooldown), the wide shots (skill 21101) and the buff field (skill 21102, sub-object 21102:
// a speed-up and a damage reduction for the J3FF and its allies while they stand in it).
#include <array>
#include <span>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/MoveUtilities.h"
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
using BT = Sim::CharacterBuffType;

namespace {

constexpr std::int32_t kShotsEffect = 544;
constexpr std::int32_t kFieldEffect = 547;
constexpr std::int32_t kFieldCastEffect = 548;
constexpr FP kShotsUpperTime = FP::_0_5;
constexpr FP kFieldUpperTime = FP::FromRaw(13107);
// Grade 4's single shot starts this far ahead; the two shots of the other grades sit this far to
// either side of the aim.
constexpr FP kShotSpacing = FP::FromRaw(26214);
constexpr std::int32_t kFieldListCapacity = 8;
constexpr std::int32_t kCountToCut = 3;



// The shot's collider becomes a box of half-extents (r, 2r), r the radius of the circle it was
// made with; a collider of another shape is kept.
void WidenShot(Frame& f, EntityRef shot) {
    auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(shot);
    if (!collider || collider->Shape.Type != lockstep::ShapeType2D::Circle) return;
    const FP r = collider->Shape.Radius;
    collider->Shape = lockstep::Shape2D::Box(FPVector2{r, r * FP(2)});
    f.MarkMoved(shot);
}

}  // namespace

Robots::J3FF::~J3FF() = default;

// The shot counter: the straight kind adds 2 for a shot that ran out and 1 for any other end; at
// exactly three it starts again and skill 1's cooldown is cut by the buff's Value seconds.
class Buff21100 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        if (buff.SubValue != kCountToCut) return;
        buff.SubValue = 0;
        if (Player* player = f.TryGet<Player>(character.EntityRef)) player->RobotSkill1.DecreaseCooldownByTime(buff.Value);
    }
};

// The wide shots at 100 ms (two side by side, one at grade 4); the skill ends at 500. Only a
// player plays it.
class Skill21101 final : public Skill {
public:
    static constexpr std::int32_t Id = 21101;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (PlaysOnlyForAPlayer(f, character, 500, previous, current)) return;
        Player* player = f.TryGet<Player>(self);
        if (IsTriggered(0, previous, current)) {
            player->UpperTargetAngle = character.CurrentSkillAngle;
            player->UpperTargetTime = kShotsUpperTime;
            CharacterBuff* passive = nullptr;
            if (TryGetBuff(f, character, BT::J3FFPassive, passive) && passive) passive->SubValue = 0;
        }
        if (IsTriggered(100, previous, current)) Fire(f, row, self);
        if (IsTriggered(500, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Fire(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("J3FF", f, row, *c, 0, actions);
        const FP angle = c->CurrentSkillAngle;
        const FP distance = c->CurrentSkillDistance;
        const bool topGrade = c->CurrentSkillGradeID % 10 == 4;
        Utilities::CreateEffect(f, kShotsEffect, self, FPVector2{}, angle, FP::Zero, EntityRef{}, false, false);
        auto shot = [&](FP offset, FPVector2 sideways) {
            Projectile* p = Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), angle, distance, offset, EntityRef{});
            if (!p) return;
            p->ExtraType = Sim::ExtraType::J3FF_Skill1;
            const EntityRef e = p->EntityRef;
            if (auto* t = f.TryGet<lockstep::Transform2D>(e)) t->Position = t->Position + sideways;
            WidenShot(f, e);
        };
        if (topGrade) {
            shot(kShotSpacing, FPVector2{});
        } else {
            shot(FP::Zero, Utilities::GetLeft(angle) * kShotSpacing);
            shot(FP::Zero, Utilities::GetRight(angle) * kShotSpacing);
        }
        f.Events().TransformSoundEvent("Robots/sfx_j3ff_skill01_shoot", self);
    }
};

// The field at the aimed point at 200 ms, which is also the skill's end.
class Skill21102 final : public Skill {
public:
    static constexpr std::int32_t Id = 21102;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kFieldUpperTime;
            }
            Utilities::CreateEffect(f, kFieldCastEffect, self, FPVector2{}, character.CurrentSkillAngle, FP::Zero, self, false, false);
        }
        if (!IsTriggered(200, previous, current)) return;
        Place(f, row, self);
        if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }

private:
    static void Place(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        const auto* t = f.TryGet<lockstep::Transform2D>(self);
        if (!c || !t || !row) return;
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("J3FF", f, row, *c, 0, actions);
        if (n < 1) return;  // a field without its speed-up has nothing to give
        const FPVector2 at = t->Position + Utilities::GetUp(c->CurrentSkillAngle) * c->CurrentSkillDistance;
        SubObject* field = SubObjects::Create(f, self, Span(actions, n), Sim::SubObjectType::J3FF_BuffField, at, FP::Zero, FP::Zero);
        if (!field) return;
        const EntityRef e = field->EntityRef;
        if (auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(e)) {
            collider->Shape = lockstep::Shape2D::Circle(FP::FromRaw(row->MarkerSize.RawFP));
            f.MarkMoved(e);
        }
        if (SubObject* s = f.TryGet<SubObject>(e)) {
            SubObjects::FreeTriggeredEntities(f, *s);
            s->SetTriggeredEntities(f.AllocateList<EntityRef>(kFieldListCapacity));
        }
    }
};

// The field: the J3FF and its allies inside hold its speed-up (action 0) and damage reduction
// (action 1) for the rest of its life; leaving, or the field's end, takes them away.
class SubObjects21102 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const NullableFP duration = subObject.Actions[0].BuffDuration;
        subObject.LifeTime = duration.HasValue() ? duration.Value : FP::Zero;
        subObject.TriggerGroup = 3;
        Utilities::CreateEffect(f, kFieldEffect, subObject.EntityRef, transform.Position, FP::Zero, subObject.LifeTime, subObject.Source, false,
                                false);
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        SubObjects::OnUpdate(f, entity, subObject, transform);
        SubObject* s = f.TryGet<SubObject>(entity);
        if (!s) return;
        if (s->LifeTime > FP::Zero) s->LifeTime -= f.DeltaTime();
        if (s->LifeTime < FP::Zero) OnDestroy(f, *s);
    }

    void ProcessTriggerEnteredEntity(Frame& f, Character& target, SubObject& subObject) const override {
        subObject.Actions[0].BuffDuration = NullableFP(subObject.LifeTime);
        subObject.Actions[1].BuffDuration = NullableFP(subObject.LifeTime);
        Apply(f, target, subObject.Source, std::span<const SkillAction>(subObject.Actions, 3));
    }

    void ProcessTriggeredEntity(Frame& f, EntityRef, SubObject& subObject, Character& target, bool isTargetInvincible) const override {
        if (isTargetInvincible) return;
        const EntityRef source = subObject.Source;
        const EntityRef targetEntity = target.EntityRef;
        const std::int32_t skillId = subObject.Actions[0].SkillID;
        const NullableFP rest(subObject.LifeTime);
        SkillAction speed = subObject.Actions[0];
        SkillAction guard = subObject.Actions[1];
        speed.BuffDuration = rest;
        guard.BuffDuration = rest;
        CharacterBuff* held = nullptr;
        if (!TryGetBuff(f, target, BT::MoveSpeedUp, source, skillId, held)) Apply(f, target, source, std::span<const SkillAction>(&speed, 1));
        Character* again = f.TryGet<Character>(targetEntity);
        if (again && !TryGetBuff(f, *again, BT::ReduceDamage, source, skillId, held)) Apply(f, *again, source, std::span<const SkillAction>(&guard, 1));
    }

    void ProcessTriggerExitedEntity(Frame& f, Character& target, SubObject& subObject) const override { RemoveBuff(f, target, subObject); }
    void ProcessTriggeredEntitiesBeforeDestroyed(Frame& f, Character& target, SubObject& subObject) const override {
        RemoveBuff(f, target, subObject);
    }

    // Takes the field's speed-up and damage reduction off the target.
    static void RemoveBuff(Frame& f, Character& target, const SubObject& subObject) {
        rk::Log::Info("Deleted");
        const EntityRef source = subObject.Source;
        const EntityRef targetEntity = target.EntityRef;
        const std::int32_t skillId = subObject.Actions[0].SkillID;
        Sim::RemoveBuff(f, target, BT::MoveSpeedUp, source, skillId);
        if (Character* again = f.TryGet<Character>(targetEntity)) Sim::RemoveBuff(f, *again, BT::ReduceDamage, source, skillId);
    }

private:
    // The stored actions that are set (a field made from a shorter event leaves the rest empty).
    static void Apply(Frame& f, Character& target, EntityRef source, std::span<const SkillAction> actions) {
        std::array<SkillAction, 3> set{};
        std::size_t n = 0;
        for (const SkillAction& a : actions)
            if (a.EventType != Sim::SkillEventType::None && n < set.size()) set[n++] = a;
        if (n > 0) SkillScripts::ProcessSkillActions(f, target, source, std::span<const SkillAction>(set.data(), n));
    }
};

RK_REGISTER_BUFF(Buff21100, 21100);
RK_REGISTER_SKILL(Skill21101, Skill21101::Id);
RK_REGISTER_SKILL(Skill21102, Skill21102::Id);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects21102);

}  // namespace Sim
