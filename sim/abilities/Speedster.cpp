// Robot 204: the passive (an event on every item pick-up and kill, skill-1 hits shortening skill
// 2's cooldown), the two-barrel shot (skill 20401) and the self buff (skill 20402).
#include <array>
#include <span>
#include <string>

#include "platform/base/Log.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillEventTableExtension.h"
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

// Start offset of a shot along the aim and the sideways distance of each barrel.
constexpr FP kShotOffset = FP::FromRaw(45875);
// 26214 / 65536 is about 0.4, which puts the two barrels about 0.8 apart.
constexpr FP kBarrelOffset = FP::FromRaw(26214);
// About 0.35 s, so the upper body holds the aim until roughly the mark at 351 ms where Skill20401
// ends.
constexpr FP kSpeedsterShotUpperTime = FP::FromRaw(22925);



// The actions of the playing row's first event row; none (logged once) when the row has none.
std::int32_t SpeedsterFirstEventActions(Frame& f, const ::SkillTableRow* row, const Character& character, Actions& out) {
    const auto events = SkillEventTableExtension::GetSkillEventRows(row);
    if (events.empty() || !events.front()) {
        // With a null row the character's current grade id stands in, so the error still names a
        // skill and is logged once for it.
        const std::int32_t key = row ? row->SkillGradeID : character.CurrentSkillGradeID;
        Diagnostics::LogErrorOnce("Speedster.Event." + std::to_string(key),
                                  rk::Log::Prefix("Speedster", "EventActions") + "Skill row " + std::to_string(key) +
                                      " has no event row; the step is skipped");
        return 0;
    }
    return SkillScripts::GetSkillActions(f, character, *events.front(), character.CurrentSkillID, character.CurrentSkillLevel,
                                         character.CurrentSkillType, out);
}

// The passive event: the row SpeedsterPassive names in its Value, on the Speedster himself.
void RunPassiveEvent(Frame& f, Character& character) {
    CharacterBuff* passive = nullptr;
    if (!TryGetBuff(f, character, BT::SpeedsterPassive, passive) || !passive) return;
    // A full copy, because the actions below may change the buff list that passive points into.
    const CharacterBuff buff = *passive;
    const EntityRef self = character.EntityRef;
    const std::int32_t id = buff.Value.AsInt();
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(id) : nullptr;
    if (!eventRow) {
        Diagnostics::LogErrorOnce("Speedster.Value." + std::to_string(id),
                                  rk::Log::Prefix("Speedster", "OnGetItem") + "SpeedsterPassive names the event row " + std::to_string(id) +
                                      ", which does not exist; the step is skipped");
    } else {
        Actions actions{};
        // The level comes from the buff's SubValue, and the skill id and type are the buff's too,
        // not those of the skill being played.
        const std::int32_t n = SkillScripts::GetSkillActions(f, character, *eventRow, buff.SkillID, buff.SubValue, buff.SkillType, actions);
        if (n > 0) SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
    }
    // Played whenever the passive is present, even if its row is missing or no action was built.
    f.Events().TransformSoundEventByType(Sim::SoundType::Speedster_Skill_00_Shoot, self);
}

}  // namespace

namespace Robots {

void Speedster::OnGetItem(Frame& f, Character& character) { RunPassiveEvent(f, character); }

// Who was killed and with which skill makes no difference; a kill runs the same event as a
// pick-up.
void Speedster::OnKilled(Frame& f, Character& character, Player&, EntityRef, Sim::SkillType, bool) const { RunPassiveEvent(f, character); }

void Speedster::OnUpdate(Frame& f, Character& character, Player&) const {
    CharacterBuff* effect = nullptr;
    // Set on each update, so a buff that was added or replaced since the last one gets its display
    // flag too.
    if (TryGetBuff(f, character, BT::SpeedsterPassiveEffect, effect) && effect) effect->IsActiveEffectDisplay = true;
}

void Speedster::OnSkillAffected(Frame& f, Character& character, Player& player, EntityRef, SkillAction action, FP&) const {
    // Only skill 1 shortens the cooldown. The target and the value play no part, so each call that
    // passes the tests cuts once.
    if (action.SkillType != Sim::SkillType::RobotSkill1) return;
    CharacterSkill& skill2 = player.RobotSkill2;
    // An id below 1 means there is no second skill to shorten.
    if (skill2.ID < 1) return;
    CharacterBuff* passive = nullptr;
    if (!TryGetBuff(f, character, BT::SpeedsterPassiveEffect2, passive) || !passive) return;
    const FP cut = passive->Value;
    if (skill2.MaxCount < 1) {
        // Cooldown is the share still to run, so multiplying by CooldownTime gives the time left:
        // 0.5 of 8 s with a cut of 1 s sets 3 s.
        skill2.SetCooldownByTime(skill2.Cooldown * skill2.CooldownTime - cut);
    } else if (!skill2.IsMaxAutoChargingCount()) {
        // A skill with charges has its recharge clock shortened in the same way. With all charges
        // full nothing is recharging, so it is left alone.
        skill2.SetAutoChargingCooldownByTime(skill2.AutoChargingCooldown * skill2.AutoChargingCooldownTime - cut);
    }
}

}  // namespace Robots

// Two shots 100 ms apart, the first from the left barrel, the second from the right.
class Skill20401 final : public Skill {
public:
    static constexpr std::int32_t Id = 20401;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        if (IsTriggered(0, previous, current)) {
            // The aim is set before the first shot. A character without a Player component still
            // fires.
            if (Player* player = f.TryGet<Player>(character.EntityRef)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kSpeedsterShotUpperTime;
            }
            Fire(f, row, character, true);
        }
        if (IsTriggered(100, previous, current)) Fire(f, row, character, false);
        if (IsTriggered(351, previous, current)) ExitSkill(f, character, Sim::ExitSkillCause::None);
    }

private:
    static void Fire(Frame& f, const ::SkillTableRow* row, Character& character, bool left) {
        // Without a row there is no projectile id; the step ends here, without the sound.
        if (!row) return;
        Actions actions{};
        // Built anew for each barrel, so the second shot uses the character's state at 100 ms and
        // not at 0.
        const std::int32_t n = SpeedsterFirstEventActions(f, row, character, actions);
        const FP angle = character.CurrentSkillAngle;
        const EntityRef self = character.EntityRef;
        Projectile* p = Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), angle, character.CurrentSkillDistance, kShotOffset,
                                            EntityRef{});
        if (p) {
            p->ExtraType = Sim::ExtraType::Straight_Speedster;
            // Only the start point moves sideways, after creation; the angle is the same for both
            // barrels, so the shots do not converge.
            if (auto* t = f.TryGet<lockstep::Transform2D>(p->EntityRef))
                t->Position = t->Position + (left ? Utilities::GetLeft(angle) : Utilities::GetRight(angle)) * kBarrelOffset;
        }
        // Also played when no projectile was created.
        f.Events().TransformSoundEventByType(Sim::SoundType::Speedster_Skill_01_Shoot, self);
    }
};

// The self buff at 50 ms: SpeedsterSkill2 for the first action's duration, then the actions.
class Skill20402 final : public Skill {
public:
    static constexpr std::int32_t Id = 20402;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) f.Events().TransformSoundEventByType(Sim::SoundType::Speedster_Skill_02_Activate, self);
        if (IsTriggered(50, previous, current)) Activate(f, row, character);
        if (IsTriggered(100, previous, current)) {
            // Looked up again because a long tick may have run Activate just before, and its
            // actions can change the character.
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Activate(Frame& f, const ::SkillTableRow* row, Character& character) {
        const EntityRef self = character.EntityRef;
        Actions actions{};
        const std::int32_t n = SpeedsterFirstEventActions(f, row, character, actions);
        // This must come before actions[0] is read: without a built action there is no duration,
        // so neither the buff nor the actions are applied.
        if (n <= 0) return;
        // The buff goes on before the actions, so they already find it on the character.
        AddBuff(f, character, BT::SpeedsterSkill2, self, actions[0].BuffDuration, FP::Zero, -1, 0, 0);
        SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
        // Applying may change the list: the buff is looked up again.
        Character* c = f.TryGet<Character>(self);
        CharacterBuff* buff = nullptr;
        // SubTime takes the buff's Time as it stands after the actions, so a change they made to
        // it is included. A buff without a time limit keeps its SubTime.
        if (c && TryGetBuff(f, *c, BT::SpeedsterSkill2, self, -1, buff) && buff && buff->Time.HasValue()) buff->SubTime = buff->Time.Value;
    }
};

RK_REGISTER_SKILL(Skill20401, Skill20401::Id);
RK_REGISTER_SKILL(Skill20402, Skill20402::Id);

}  // namespace Sim
