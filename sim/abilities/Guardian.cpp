// Robot 203: the passive (a broken shield puts the ready buff's event on the robot, then the
// passive recharges), the two swings (skill 20301; at grade 4 two swings that reach a player
// or an NPC earn the second event) and the slam (skill 20302, a self bonus growing with the
// number of characters hit, up to three).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/enums/Effect.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using BT = Sim::CharacterBuffType;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kGuardianSkillQuery = 6;
// Shown at the place of each character struck by a swing or by the slam.
constexpr std::int32_t kHitEffect = 118;
constexpr std::int32_t kSlamEffect = 69;


// The actions of the skill row's event at index (0 the first) for the skill the character plays;
// 0 when the row has no such event or the table no such row, which is logged once per skill.
std::int32_t EventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, Actions& out) {
    return SkillScripts::EventActions("Guardian", f, row, character, index, out);
}


// Takes the angle of the skill being played, so it has to be called while that skill's angle is
// set. Characters without a Player component are left alone.
void AimUpperBody(Frame& f, const Character& character, FP time) {
    if (Player* player = f.TryGet<Player>(character.EntityRef)) {
        player->UpperTargetAngle = character.CurrentSkillAngle;
        player->UpperTargetTime = time;
    }
}


}  // namespace

namespace Robots {

// Works only from the ready state: a shield that breaks while the passive is charging finds no
// ready buff and does nothing.
void Guardian::OnShieldBreaked(Frame& f, Character& character) {
    const EntityRef self = character.EntityRef;
    CharacterBuff* ready = nullptr;
    if (!TryGetBuff(f, character, BT::GuardianPassiveReady, ready) || !ready) return;
    // The ready buff carries the event id in Value and the skill level in SubValue. All four
    // fields are copied now because the pointer must not be used once buffs have been removed or
    // added below.
    const std::int32_t eventId = ready->Value.AsInt();
    const std::int32_t skillId = ready->SkillID;
    const std::int32_t level = ready->SubValue;
    const Sim::SkillType skillType = ready->SkillType;

    // The ready buff's event: its first action, when it names a buff type, is put on anew.
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(eventId) : nullptr;
    // A missing row costs just the buff. The method does not return here, so the passive still
    // goes into its recharge.
    if (!eventRow) {
        Diagnostics::LogErrorOnce("Guardian.OnShieldBreaked." + std::to_string(eventId),
                                  rk::Log::Prefix("Guardian", "OnShieldBreaked") + "SkillEvent row " + std::to_string(eventId) +
                                      " is missing; no buff is given");
    } else {
        Actions actions{};
        const std::int32_t n = SkillScripts::GetSkillActions(f, character, *eventRow, skillId, level, skillType, actions);
        if (n > 0) {
            // Further actions of the event are ignored here.
            const SkillAction& a = actions[0];
            // The action's event type is read as a buff type number. If the buff table has no row
            // for it, nothing is put on and the recharge follows all the same.
            const auto type = static_cast<BT>(static_cast<std::int32_t>(a.EventType));
            if (FindBuffRow(type)) {
                // The old copy from this robot and skill goes before the new one is added, so the
                // new one starts with its full duration. The character is looked up again in
                // between.
                RemoveBuff(f, character, type, self, a.SkillID);
                if (Character* c = f.TryGet<Character>(self)) AddBuff(f, *c, type, self, a.BuffDuration, a.Value, a.SkillID, 0, a.EffectType);
            }
        }
    }

    // The removal and the new buff changed the list: take the ready buff again.
    Character* c = f.TryGet<Character>(self);
    if (!c || !TryGetBuff(f, *c, BT::GuardianPassiveReady, ready) || !ready) return;
    const FP cooldown = Get(Sim::RobotType::Guardian).GetPassiveCooldown(f, self);
    // Changes the ready record in place, so there is one passive entry that is either ready or
    // charging. This ends the ready state, and a second break during the cooldown gives nothing.
    CharacterBuffOps::ChangeBuff(f, *ready, BT::GuardianPassiveCharging, 0, NullableFP(cooldown));
    f.Events().TransformSoundEventByType(Sim::SoundType::Guardian_Skill_00_Shoot, self);
}

}  // namespace Robots

// The charging passive: when its time is up the entry stays and turns back into the ready buff.
class Buff20301 : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        // Keeps the entry in the list. Without it the passive would be gone after one recharge,
        // and OnShieldBreaked would find no ready buff.
        cancel = true;
        CharacterBuffOps::ChangeBuff(f, buff, BT::GuardianPassiveReady, buff.EffectType, NullableFP(), FP::Zero, 0);
        f.Events().TransformSoundEventByType(Sim::SoundType::Guardian_Skill_00_Activate, character.EntityRef);
    }
};

// Two swings through a rectangle in front of the robot, at 300 and 600 ms; exit at 800.
class Skill20301 : public Skill {
public:
    static constexpr std::int32_t Id = 20301;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            AimUpperBody(f, character, Robots::Guardian::Q_UpperTargetTime);
            // A marker for the length of the skill, without a time. Its Value starts at zero and
            // becomes one when the first swing of a grade 4 skill reaches a fighter.
            AddBuff(f, character, BT::GuardianSkill1_State, self, NullableFP(), FP::Zero, -1, 0, 0);
        }
        // The marks run in time order, so an update that passes both still makes the first swing
        // before the second, which depends on what the first one recorded.
        for (const std::int32_t mark : {300, 600}) {
            if (!IsTriggered(mark, previous, current)) continue;
            Character* c = f.TryGet<Character>(self);
            // The first swing's actions may have changed the robot, so it is fetched for each
            // mark; if it is gone, the exit is skipped as well.
            if (!c) return;
            Swing(f, row, *c, mark);
        }
        if (IsTriggered(800, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

    // The marker has no time of its own, so it is taken off here and not at the 800 mark, together
    // with what the first swing recorded.
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        RemoveBuff(f, character, BT::GuardianSkill1_State, character.EntityRef);
    }

private:
    static void Swing(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t mark) {
        // The grade is the last decimal digit of the id: an id ending in 4 is grade 4. Digits
        // outside 1 to 4 make no swing.
        const std::int32_t grade = character.CurrentSkillGradeID % 10;
        if (grade < 1 || grade > 4 || !row) return;
        const EntityRef self = character.EntityRef;
        const FP angle = character.CurrentSkillAngle;
        const FP length = FP::FromRaw(row->DistanceMax.RawFP);
        const FP width = FP::FromRaw(row->MarkerSize.RawFP);
        // The box is placed by its middle, so it is moved ahead by half its length. With a length
        // of 4 the centre lies 2 ahead, and the half length of 2 makes it reach from the robot to
        // 4.
        const FPVector2 centre = PositionOf(f, self) + Utilities::GetUp(angle) * (length / FP(2));
        const std::vector<EntityRef> hits = HitEntities(Utilities::SkillOverlapShape(
            f, centre, angle, lockstep::Shape2D::Box(FPVector2{width / FP(2), length / FP(2)}), Projectiles::kHittableLayerMask, kGuardianSkillQuery));
        Actions actions{};
        const std::int32_t n = EventActions(f, row, character, 0, actions);
        // Without a first event the swing ends here, so it neither shows hits nor counts towards
        // the grade 4 reward.
        if (n < 1) return;
        bool reachedFighter = false;
        for (const EntityRef e : hits) {
            if (e == self) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || !IsCollidable(f, *target, source)) continue;
            // Noted before the actions run, so a fighter that does not survive them still counts.
            // Other characters are struck too but do not earn the reward.
            if (f.TryGet<Player>(e) || f.TryGet<NPC>(e)) reachedFighter = true;
            SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            Utilities::CreateEffect(f, kHitEffect, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
        if (grade != 4 || !reachedFighter) return;
        Character* c = f.TryGet<Character>(self);
        CharacterBuff* state = nullptr;
        // Robot and marker are taken again after the actions; if either is gone, nothing is
        // recorded or paid.
        if (!c || !TryGetBuff(f, *c, BT::GuardianSkill1_State, self, state) || !state) return;
        // The reward needs a fighter in both swings, not necessarily the same one. A hit at 300
        // and a miss at 600 stops at the check above; a miss at 300 leaves zero, so a hit at 600
        // pays nothing.
        if (mark == 300) {
            state->Value = FP::One;
        } else if (state->Value == FP::One) {
            Actions reward{};
            // Index 1 is the row's second event, and its actions go to the robot itself, not to
            // the targets.
            const std::int32_t k = EventActions(f, row, *c, 1, reward);
            if (k > 0) SkillScripts::ProcessSkillActions(f, *c, self, Span(reward, k));
        }
    }
};

// The slam around the robot at 200 ms; exit at 450.
class Skill20302 : public Skill {
public:
    static constexpr std::int32_t Id = 20302;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            AimUpperBody(f, character, Robots::Guardian::W_UpperTargetTime);
            character.CurrentSkillPositionLock = true;
        }
        if (IsTriggered(200, previous, current)) {
            Slam(f, row, character);
        }
        if (IsTriggered(450, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    // Effect and sound come before the checks, so the slam is seen and heard even with no row or
    // no one in reach. Both events are read before the first hit is processed.
    static void Slam(Frame& f, const ::SkillTableRow* row, Character& character) {
        const EntityRef self = character.EntityRef;
        Utilities::CreateEffect(f, kSlamEffect, self, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::Guardian_Skill_02_Shoot, self);
        if (!row) return;
        Actions hit{};
        Actions bonus{};
        const std::int32_t n = EventActions(f, row, character, 0, hit);
        const std::int32_t k = EventActions(f, row, character, 1, bonus);
        // Without hit actions the whole slam stops, bonus included; a missing second event costs
        // just the bonus.
        if (n < 1) return;
        const FP radius = FP::FromRaw(row->MarkerSize.RawFP);
        const std::vector<EntityRef> hits = HitEntities(Utilities::SkillOverlapShape(
            f, PositionOf(f, self), character.CurrentSkillAngle, lockstep::Shape2D::Circle(radius), Projectiles::kHittableLayerMask, kGuardianSkillQuery));
        std::int32_t count = 0;
        for (const EntityRef e : hits) {
            if (e == self || !f.TryGet<lockstep::Transform2D>(e)) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || !IsCollidable(f, *target, source)) continue;
            // Read before the actions, after which the target may no longer be there to ask.
            const bool normal = target->Type == Sim::CharacterType::Normal;
            SkillScripts::ProcessSkillActions(f, *target, self, Span(hit, n));
            if ((target = f.TryGet<Character>(e)) != nullptr) {
                CharacterBuff* slow = nullptr;
                // The slow is looked up after the actions, which may have just put it on, and only
                // one that came from this robot has its SubTime set to one.
                if (TryGetBuff(f, *target, BT::DelayedLerpMoveSpeedDown, self, slow) && slow) slow->SubTime = FP::One;
            }
            Utilities::CreateEffect(f, kHitEffect, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
            // Characters of another type take the hit and show the effect but do not raise the
            // bonus.
            if (normal) ++count;
        }
        if (count < 1 || k < 1) return;
        // One, two or three normal characters give a factor of 1, 2 or 3; five still give 3.
        const FP scale = FP(std::min(count, 3));
        // RawValue and Value are scaled together so that they stay in step: a Value of 50 becomes
        // 100 with two hits and 150 with five. This changes the local copy of the first action;
        // further ones keep their numbers.
        bonus[0].RawValue = bonus[0].RawValue * scale;
        bonus[0].Value = bonus[0].Value * scale;
        if (Character* c = f.TryGet<Character>(self)) SkillScripts::ProcessSkillActions(f, *c, self, Span(bonus, k));
    }
};

// The number 20301 stands for both a buff and a skill; they are registered separately, and the
// charging buff has no part in the swings.
RK_REGISTER_BUFF(Buff20301, 20301);
RK_REGISTER_SKILL(Skill20301, Skill20301::Id);
RK_REGISTER_SKILL(Skill20302, Skill20302::Id);

}  // namespace Sim
