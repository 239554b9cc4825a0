// Robot 207: the strike (skill 20701, a rectangle in front of the robot) and the guard mode
// (skill 20702, which plays until the player presses skill 2 again after a short lock, or until
// the guard buff is gone; buff 20702 caps the damage taken meanwhile).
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
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/DamageInfo.h"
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
constexpr std::int32_t kDefenderSkillQuery = 6;
constexpr std::int32_t kHitEffect = 118;
constexpr std::int32_t kDefenderStrikeEffect = 334;
constexpr std::int32_t kStrikeEffectTopGrade = 335;
// How long the upper body keeps the strike's aim (about 0.6596 s).
constexpr FP kStrikeUpperTargetTime = FP::FromRaw(43230);


// The actions of the skill row's first event for the skill the character plays; 0 when the row
// or its event is missing, which is logged once per skill row.
std::int32_t FirstEventActions(Frame& f, const ::SkillTableRow* row, const Character& character, Actions& out) {
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    if (events.empty() || !events[0]) {
        const std::int32_t key = row ? row->SkillGradeID : character.CurrentSkillGradeID;
        Diagnostics::LogErrorOnce("Defender.Event." + std::to_string(key),
                                  rk::Log::Prefix("Defender", "EventActions") + "Skill row " + std::to_string(key) +
                                      " has no first event; the step is skipped");
        return 0;
    }
    return SkillScripts::GetSkillActions(f, character, *events[0], character.CurrentSkillID, character.CurrentSkillLevel,
                                         character.CurrentSkillType, out);
}



bool HoldsGuard(Frame& f, const Character& character) {
    lockstep::HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return false;
    for (const CharacterBuff& b : buffs)
        if (b.IsValid() && b.Type == BT::DefenderGuardModeDmgReduction) return true;
    return false;
}

}  // namespace

Robots::Defender::~Defender() = default;

// Guard mode: the damage taken is reduced by at least the buff's Value.
class Buff20702 : public Buff {
public:
    void OnDamageTaken(Frame&, CharacterBuff& buff, DamageInfo& damage) const override {
        damage.MaxReductionRate = lockstep::FPMath::Max(damage.MaxReductionRate, buff.Value);
    }
};

// The strike through a rectangle in front of the robot at 200 ms; exit at 300.
class Skill20701 : public Skill {
public:
    static constexpr std::int32_t Id = 20701;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            character.CurrentSkillRotationLock = true;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kStrikeUpperTargetTime;
            }
        }
        if (IsTriggered(200, previous, current)) Strike(f, row, character);
        if (IsTriggered(300, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) {
                c->CurrentSkillRotationLock = false;
                ExitSkill(f, *c, Sim::ExitSkillCause::None);
            }
        }
    }

private:
    static void Strike(Frame& f, const ::SkillTableRow* row, Character& character) {
        const EntityRef self = character.EntityRef;
        if (!row) return;  // no row, no shape: the time line still exits
        const FP angle = character.CurrentSkillAngle;
        const FP length = FP::FromRaw(row->DistanceMax.RawFP);
        const FP width = FP::FromRaw(row->MarkerSize.RawFP);
        const FPVector2 at = PositionOf(f, self);
        const FPVector2 centre = at + Utilities::GetUp(angle) * (length / FP(2));
        const std::vector<EntityRef> hits = HitEntities(Utilities::SkillOverlapShape(
            f, centre, angle, lockstep::Shape2D::Box(FPVector2{width / FP(2), length / FP(2)}), Projectiles::kHittableLayerMask, kDefenderSkillQuery));
        const std::int32_t effect = row->SkillGradeID % 10 == 4 ? kStrikeEffectTopGrade : kDefenderStrikeEffect;
        Utilities::CreateEffect(f, effect, EntityRef{}, at, angle, FP::Zero, self, false, false);
        Actions actions{};
        const std::int32_t n = FirstEventActions(f, row, character, actions);
        if (n < 1) return;
        for (const EntityRef e : hits) {
            if (e == self) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target || !IsCollidable(f, *target, source)) continue;
            SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            Utilities::CreateEffect(f, kHitEffect, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};

// Guard mode: plays until the guard buff is gone or, once the short lock has run out, the
// player presses skill 2 again.
class Skill20702 : public Skill {
public:
    static constexpr std::int32_t Id = 20702;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            Actions actions{};
            const std::int32_t n = FirstEventActions(f, row, character, actions);
            if (n > 0) SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
            f.Events().PlayerEvent(self, Sim::PlayerEventType::RobotSkill2, FPVector2{}, FP::Zero);
            if (Player* player = f.TryGet<Player>(self)) {
                player->RobotSkill2.CooldownTime = Robots::Defender::GuardModeDisableCooldown;
                player->RobotSkill2.SetCooldownByTime(Robots::Defender::GuardModeDisableCooldown);
            }
        }
        Character* c = f.TryGet<Character>(self);
        if (!c || c->CurrentSkillID != Id) return;
        if (!HoldsGuard(f, *c)) {
            ExitSkill(f, *c, Sim::ExitSkillCause::None);
            return;
        }
        Player* player = f.TryGet<Player>(self);
        if (!player || player->RobotSkill2.Cooldown > FP::Zero) return;
        const Sim::Input input = GetInput(f, *player);
        if (input.Fire() && input.FireState == Sim::FireState::RobotSkill2 && IsTotallyUsable(f, player->RobotSkill2, *c))
            ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }

    // Every end of guard mode: the guard buffs go, whoever gave them, the row's full cooldown
    // starts and the view hears of an own cancel.
    void OnExit(Frame& f, const ::SkillTableRow* row, Character& character) const override {
        const EntityRef self = character.EntityRef;
        RemoveBuff(f, character, BT::DefenderGuardModeDmgReduction);
        RemoveBuff(f, character, BT::MoveSpeedDown_IgnoreCleanse);
        if (Player* player = f.TryGet<Player>(self)) {
            if (row) {
                const FP cooldown = FP::FromRaw(row->Cooldown.RawFP);
                player->RobotSkill2.CooldownTime = cooldown;
                player->RobotSkill2.SetCooldownByTime(cooldown);
            } else {
                Diagnostics::LogErrorOnce("Defender.Exit." + std::to_string(character.CurrentSkillGradeID),
                                          rk::Log::Prefix("Defender", "OnExit") + "Skill row " +
                                              std::to_string(character.CurrentSkillGradeID) +
                                              " is missing; the guard's short cooldown stays");
            }
        }
        f.Events().SkillCancelEvent(self, Sim::SkillType::RobotSkill2, Sim::ExitSkillCause::OwnCancel);
    }
};

RK_REGISTER_BUFF(Buff20702, 20702);
RK_REGISTER_SKILL(Skill20701, Skill20701::Id);
RK_REGISTER_SKILL(Skill20702, Skill20702::Id);

}  // namespace Sim
