// Robot 201: the passive (skill-1 hits shorten skill 2's cooldown), the eight-shot burst from
// two alternating barrels (skill 20101) and the exact-length dash (skill 20102).
#include <array>
#include <span>

#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/enums/Effect.h"
#include "sim/model/Components.h"
#include "sim/model/Frame.h"
#include "sim/model/SkillScript.h"
#include "sim/model/Utilities.h"
#include "tables/SkillTables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;

namespace Robots {

void RapidFire::OnSkillAffected(Frame& f, Character& character, Player& player, EntityRef, SkillAction action, FP&) const {
    if (action.SkillType != Sim::SkillType::RobotSkill1) return;
    CharacterSkill& skill2 = player.RobotSkill2;
    if (skill2.ID < 1) return;
    CharacterBuff* passive = nullptr;
    if (!TryGetBuff(f, character, Sim::CharacterBuffType::RapidFirePassive, passive) || !passive) return;
    const FP cut = passive->Value;
    if (skill2.MaxCount < 1) {
        skill2.SetCooldownByTime(skill2.Cooldown * skill2.CooldownTime - cut);
    } else if (!skill2.IsMaxAutoChargingCount()) {
        skill2.SetAutoChargingCooldownByTime(skill2.AutoChargingCooldown * skill2.AutoChargingCooldownTime - cut);
    }
}

}  // namespace Robots

namespace {

// Start offset of a shot along the aim and the sideways distance of each barrel.
constexpr FP kShotOffset = FP::FromRaw(85196);
constexpr FP kBarrelOffset = FP::FromRaw(41287);
// How long the upper body keeps the aim: the burst, and the dash plus a tenth of a second.
constexpr FP kBurstUpperTime = FP::FromRaw(43230);
constexpr FP kRushUpperExtra = FP::FromRaw(6553);
constexpr std::int32_t kFirstShot = 60;

}  // namespace

// The burst: shot k at 60 + k x interval ms, even shots from the left barrel, odd from the right;
// the skill ends 81 ms after the last shot.
class Skill20101 : public Skill {
public:
    static constexpr std::int32_t Id = 20101;
    static constexpr std::int32_t Interval = Robots::RapidFire::Q_Fire_Interval.AsInt();
    static constexpr std::int32_t End = 701;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(character.EntityRef)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kBurstUpperTime;
            }
        }
        for (std::int32_t k = 0; k < Robots::RapidFire::Q_Fire_Count; ++k)
            if (IsTriggered(kFirstShot + k * Interval, previous, current)) Fire(f, row, character, k);
        if (IsTriggered(End, previous, current)) ExitSkill(f, character, Sim::ExitSkillCause::None);
    }

private:
    static void Fire(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t shot) {
        if (!row) return;
        std::array<SkillAction, kMaxActions> actions{};
        std::int32_t n = 0;
        if (const ::SkillEventTableRow* event = SkillEventTableExtension::GetSkillEventRow(row, 0))
            n = SkillScripts::GetSkillActions(f, character, *event, character.CurrentSkillID, character.CurrentSkillLevel,
                                              character.CurrentSkillType, actions);
        const FP angle = character.CurrentSkillAngle;
        Projectile* p = Projectiles::Create(f, character.EntityRef, row->ProjectileID,
                                            std::span<const SkillAction>(actions.data(), static_cast<std::size_t>(n > 0 ? n : 0)), angle,
                                            character.CurrentSkillDistance, kShotOffset, EntityRef{});
        if (!p) return;
        p->ExtraType = Sim::ExtraType::Straight_RapidFire;
        if (auto* t = f.TryGet<lockstep::Transform2D>(p->EntityRef)) {
            const FPVector2 side = shot % 2 == 0 ? Utilities::GetLeft(angle) : Utilities::GetRight(angle);
            t->Position = t->Position + side * kBarrelOffset;
        }
    }
};

// The dash: DistanceMax in W_RushDuration along the aim, exact to the length; the position lock
// stays for 100 ms after the dash.
class Skill20102 : public Skill {
public:
    static constexpr std::int32_t Id = 20102;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const FP duration = Robots::RapidFire::W_RushDuration;
        const std::int32_t d = Utilities::ToMilliseconds(duration);
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(character.EntityRef)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = duration + kRushUpperExtra;
            }
            Utilities::CreateEffect(f, static_cast<std::int32_t>(Enums::Effect::Rapidfire_Skill_02_Begin), character.EntityRef, FPVector2{},
                                    character.CurrentSkillAngle, FP::Zero, character.EntityRef, false, false);
            character.CurrentSkillPositionLock = true;
        }
        if (current < d) {
            const FP distance = row ? FP::FromRaw(row->DistanceMax.RawFP) : FP::Zero;
            FP speed = duration != FP::Zero ? distance / duration : FP::Zero;
            Utilities::TryCorrectMoveSpeedError(f, &character, distance, speed);
            character.Velocity = Utilities::GetUp(character.CurrentSkillAngle) * speed;
        }
        if (IsTriggered(d + 100, previous, current)) {
            character.CurrentSkillPositionLock = false;
            ExitSkill(f, character, Sim::ExitSkillCause::None);
        }
    }
};

RK_REGISTER_SKILL(Skill20101, Skill20101::Id);
RK_REGISTER_SKILL(Skill20102, Skill20102::Id);

}  // namespace Sim
