// Robot 209: the passive (skill-1 damage shortens skill 2's cooldown), the turn while aiming skill
// 1, the straight shot (skill 20901) and the ally pulse (skill 20902).
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/Components.h"
#include "sim/model/DamageInfo.h"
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

// Bodies that skill queries hit (layers 8, 16, 21 and 23), every body kind (statics,
// kinematics, dynamics and triggers).
constexpr std::int32_t kMedicAllBodies = 15;
// Created once per pulse at the caster's position and attached to no entity, while kAllyEffect is
// created on each ally reached.
constexpr std::int32_t kPulseEffect = 429;
constexpr std::int32_t kAllyEffect = 8;



}  // namespace

namespace Robots {

// The damage must be marked as skill 1's and the character must hold the MedicPassive buff. The
// amount then depends on the grade of skill 1, not of skill 2: grade 4 takes 2 off skill 2's
// cooldown per accepted hit, other grades 1, so three hits give 6 or 3.
void Medic::OnHit(Frame& f, Character& character, Player& player, DamageInfo& damage) const {
    if (damage.SkillType != Sim::SkillType::RobotSkill1) return;
    CharacterBuff* passive = nullptr;
    if (!TryGetBuff(f, character, BT::MedicPassive, passive) || !passive) return;
    player.RobotSkill2.DecreaseCooldownByTime(player.RobotSkill1.Grade == 4 ? FP(2) : FP::One);
}

// Works as a switch: aiming skill 1 turns the whole body and locks its rotation, and a call with
// another event type or fire state releases the lock without asking whether it was set.
void Medic::OnAiming(Frame& f, Character& character, Player& player, Sim::AimingEventType type, Sim::FireState state) const {
    auto* t = f.TryGet<lockstep::Transform2D>(character.EntityRef);
    if (!t) return;
    if (type == Sim::AimingEventType::Aiming && state == Sim::FireState::RobotSkill1) {
        t->Rotation = player.AimingAngle;
        character.RotationLock = true;
        player.UpperAngle = FP::Zero;
        player.UpperTargetAngle = FP::Zero;
        // Written again on each aiming call; the release path below ends it by writing zero.
        player.UpperTargetTime = FP::One;
        return;
    }
    character.RotationLock = false;
    player.UpperTargetTime = FP::Zero;
}

}  // namespace Robots

// The straight shot: the robot turns to the aim, fires at 100 ms and ends at 300. Only a player
// with a transform plays it.
class Skill20901 final : public Skill {
public:
    static constexpr std::int32_t Id = 20901;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // The player pointer is dereferenced below without a test of its own, so this early return
        // has to rule out a character that has no Player.
        if (PlaysOnlyForAPlayer(f, character, 300, previous, current)) return;
        Player* player = f.TryGet<Player>(self);
        auto* t = f.TryGet<lockstep::Transform2D>(self);
        if (!t) return;
        // The marks are separate ifs in time order, so a long tick that passes more than one can
        // still turn, fire and exit in sequence.
        if (IsTriggered(0, previous, current)) {
            // The body takes the angle stored when the skill was cast and keeps it, locked, until
            // the mark at 300.
            t->Rotation = character.CurrentSkillAngle;
            player->UpperRelativeAngle = FP::Zero;
            character.RotationLock = true;
            f.Events().TransformSoundEvent("Robots/sfx_medic_skill01_casting", self);
        }
        if (IsTriggered(100, previous, current)) Fire(f, row, self);
        if (IsTriggered(300, previous, current)) {
            // The character is taken again by entity, because Fire may have run in this same tick
            // and created a projectile.
            if (Character* c = f.TryGet<Character>(self)) {
                c->RotationLock = false;
                ExitSkill(f, *c, Sim::ExitSkillCause::None);
            }
        }
    }

private:
    // Builds the actions first and hands them to the projectile, which carries them to whatever it
    // hits. Without a character or a row nothing is fired and no sound is played.
    static void Fire(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        // The actions are built as skill 1's, whatever slot plays the skill, so that their
        // damage feeds the passive.
        Actions actions{};
        // Stays 0 when the row has no first event. The projectile is then still created, with an
        // empty action span.
        std::int32_t n = 0;
        const auto events = SkillEventTableExtension::GetSkillEventRows(row);
        if (events.empty() || !events.front()) {
            // The key carries the grade id, so rows that lack the event are reported separately.
            Diagnostics::LogErrorOnce("Medic.EventActions." + std::to_string(row->SkillGradeID) + ".0",
                                      rk::Log::Prefix("Medic", "EventActions") + "Skill row " + std::to_string(row->SkillGradeID) +
                                          " has no event 0; the step is skipped");
        } else {
            n = SkillScripts::GetSkillActions(f, *c, *events.front(), c->CurrentSkillID, c->CurrentSkillLevel, Sim::SkillType::RobotSkill1,
                                              actions);
        }
        // Takes nullopt where Medusa's thrown shot passes the aimed distance: this shot gives
        // none.
        Projectile* p = Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), c->CurrentSkillAngle, std::nullopt, FP::Zero,
                                            EntityRef{});
        if (p) p->ExtraType = Sim::ExtraType::Straight_Medic_Skill1;
        f.Events().TransformSoundEvent("Robots/sfx_medic_skill01_shoot", self);
    }
};

// The pulse: cast in place, at 300 ms the row's actions on the Medic and every ally within
// MarkerSize; the skill ends at 400.
class Skill20902 final : public Skill {
public:
    static constexpr std::int32_t Id = 20902;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // The pulse needs a position as its centre, so a caster without a transform leaves the
        // skill at once.
        if (!f.Has<lockstep::Transform2D>(self)) {
            ExitSkill(f, character, Sim::ExitSkillCause::None);
            return;
        }
        if (IsTriggered(0, previous, current)) {
            character.CurrentSkillPositionLock = true;
            character.CurrentSkillRotationLock = true;
            f.Events().TransformSoundEvent("Robots/sfx_medic_skill02_casting", self);
        }
        if (IsTriggered(300, previous, current)) Pulse(f, row, self);
        if (IsTriggered(400, previous, current)) {
            // Taken again by entity: the pulse can apply its actions to the caster too.
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    // Works in two passes: it first collects the allies inside the circle, then applies the
    // actions. Applying them while still walking the hits could change components that the walk is
    // reading.
    static void Pulse(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        const auto* t = f.TryGet<lockstep::Transform2D>(self);
        if (!c || !t || !row) return;
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("Medic", f, row, *c, 0, actions);
        // Comes before the query, so the effect and the sound appear even when the circle holds
        // nobody.
        Utilities::CreateEffect(f, kPulseEffect, EntityRef{}, t->Position, FP::Zero, FP::Zero, self, false, false);
        f.Events().TransformSoundEvent("Robots/sfx_medic_skill02_shoot", self);
        // Copied out so that the filter below doesn't depend on the character pointer.
        const std::int32_t team = c->Team;
        const std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(
            f, t->Position, t->Rotation, lockstep::Shape2D::Circle(FP::FromRaw(row->MarkerSize.RawFP)), Projectiles::kHittableLayerMask, kMedicAllBodies);
        std::vector<EntityRef> allies;
        // The filter keeps whoever is not an enemy, and by that test the Medic himself qualifies
        // when the query hits him.
        HitCollectionExtension::For<Character>(f, hits, EntityRef{}, [&](EntityRef e, Character* target) {
            if (!IsEnemyTeam(*target, team)) allies.push_back(e);
        });
        for (const EntityRef e : allies) {
            // An earlier ally's actions may have changed this entity, so it is looked up only now
            // and skipped if its Character is gone.
            Character* target = f.TryGet<Character>(e);
            if (!target) continue;
            // With no actions the ally still gets the effect and the sound.
            if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            Utilities::CreateEffect(f, kAllyEffect, e, FPVector2{}, FP::Zero, FP::Zero, EntityRef{}, false, false);
            // Sent with the Medic as the entity, once per ally: three allies give three sounds
            // from him.
            f.Events().TransformSoundEvent("Robots/sfx_medic_skill00_activate", self);
        }
    }
};

RK_REGISTER_SKILL(Skill20901, Skill20901::Id);
RK_REGISTER_SKILL(Skill20902, Skill20902::Id);

}  // namespace Sim
