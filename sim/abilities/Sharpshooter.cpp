// Robot 206: the long-range passive (buff 20600, strengthened by skill 2's buff 20602), the aiming
// slow of skill 1, the long shot (skill 20601, projectile kind 20602) and the self buff (skill
// 20602).
#include <array>
#include <span>

#include "sim/abilities/Projectiles.h"
#include "sim/abilities/Robots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/model/BuffBehaviour.h"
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

// Rewards the robot for fighting from afar and for charging its shot. The distance test sits in
// CanPassiveDamageUp, which both the hit effect and the damage bonus call, so the look and the
// number agree on range. Skill 2 puts its buff on the robot, and while that is held the passive's
// rate is multiplied and the shot's sound and effects change. These parts talk through buffs
// looked up by type at the moment of use rather than through stored pointers, and a character is
// fetched again after calls that may alter its buffs.
constexpr std::int32_t kBonusHitEffect = 330;
constexpr std::int32_t kEnforcedHitEffect = 329;
constexpr std::int32_t kEndEffect = 326;
constexpr std::int32_t kEnforcedEndEffect = 327;
// The aiming slow grows from -0.1 to -0.4 over the row's charging time.
constexpr FP kSlowFrom = FP::FromRaw(-6553);
constexpr FP kSlowTo = FP::FromRaw(-26212);
// About 0.4 s (26200 / 65536), close to the 400 ms after which the shot's skill ends.
constexpr FP kShotUpperTime = FP::FromRaw(26200);
// About 1.3 units (85196 / 65536).
constexpr FP kSharpshooterShotOffset = FP::FromRaw(85196);



// Turns the out-parameter lookup into a pointer that is null when the buff is absent. No source or
// skill id is asked for. Use the result at once, since adding or removing buffs may change the
// list it points into.
CharacterBuff* Held(Frame& f, const Character& character, BT type) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, character, type, b) ? b : nullptr;
}

// Takes an entity rather than a character because a projectile may still be flying when its
// shooter is gone; a source without a Character counts as not enforced.
bool HoldsEnforced(Frame& f, EntityRef e) {
    const Character* c = f.TryGet<Character>(e);
    return c && Held(f, *c, BT::SharpshooterSkill2) != nullptr;
}

}  // namespace

namespace Robots {

// False when either transform is missing or the target has no Character, so other kinds of target
// earn no bonus. With a PassiveDistance of 5, a target 3 across and 4 up gives 9 + 16 = 25 against
// 25 and counts.
bool Sharpshooter::CanPassiveDamageUp(Frame& f, const Character& character, EntityRef target) {
    const auto* at = f.TryGet<lockstep::Transform2D>(character.EntityRef);
    const auto* there = f.TryGet<lockstep::Transform2D>(target);
    if (!at || !there || !f.Has<Character>(target)) return false;
    // Compared squared, so that exactly the passive distance counts.
    return FPVector2::DistanceSquared(at->Position, there->Position) >= PassiveDistance * PassiveDistance;
}

// Draws the bonus effect and changes no damage; the extra rate is added in
// Buff20600::OnDamageDealt. The effect is limited to the four skill types below, a limit the
// damage bonus does not have.
void Sharpshooter::OnHit(Frame& f, Character& character, Player&, DamageInfo& damage) const {
    if (damage.TargetType == Sim::CharacterType::Object) return;
    switch (damage.SkillType) {
        case Sim::SkillType::RobotSkill1:
        case Sim::SkillType::RobotSkill2:
        case Sim::SkillType::PilotSkill1:
        case Sim::SkillType::PilotSkill2:
            break;
        default:
            return;
    }
    const auto* victim = f.TryGet<lockstep::Transform2D>(damage.Target);
    if (!victim || !Held(f, character, BT::SharpshooterPassive) || !CanPassiveDamageUp(f, character, damage.Target)) return;
    Utilities::CreateEffect(f, kBonusHitEffect, character.EntityRef, victim->Position, FP::Zero, FP::Zero, EntityRef{}, false, false);
}

void Sharpshooter::OnAiming(Frame& f, Character& character, Player& player, Sim::AimingEventType type, Sim::FireState state) const {
    const EntityRef self = character.EntityRef;
    // Starting to aim skill 1 drops a slow left from an earlier aim, and the end of an aim drops
    // it whatever the fire state. The slow is added below with an empty duration, so its end
    // depends on this removal.
    if ((type == Sim::AimingEventType::AimingBegin && state == Sim::FireState::RobotSkill1) || type == Sim::AimingEventType::AimingEnd) {
        RemoveBuff(f, character, BT::MoveSpeedDown, self, QSkillId);
        return;
    }
    if (type != Sim::AimingEventType::Aiming || state != Sim::FireState::RobotSkill1) return;
    CharacterBuff* slow = nullptr;
    // The slow enters with value zero once there is aiming time. The lookup by source and skill id
    // keeps later updates from adding it again.
    if (player.AimingTime > FP::Zero && !TryGetBuff(f, character, BT::MoveSpeedDown, self, QSkillId, slow))
        AddBuff(f, character, BT::MoveSpeedDown, self, NullableFP(), FP::Zero, QSkillId, 0, 0);
    // AddBuff may have changed the character's buff list, so the character and the entry are both
    // taken again before the value is written.
    Character* c = f.TryGet<Character>(self);
    const Player* p = f.TryGet<Player>(self);
    if (!c || !p || !TryGetBuff(f, *c, BT::MoveSpeedDown, self, QSkillId, slow) || !slow) return;
    const ::SkillTableRow* row = GetRow(p->RobotSkill1);
    // Guards the division below. Without a row or a positive charging time the slow keeps the
    // value it has, which is zero when it was just added.
    if (!row || row->ChargingTime.RawFP <= 0) return;
    // With a charging time of 2 s and 0.5 s of aiming the fraction is 0.25, which gives about -0.1
    // - 0.25 * 0.3 = -0.175. The table's fixed-point number is carried over by its raw bits, so
    // nothing is rounded.
    slow->Value = lockstep::FPMath::Lerp(kSlowFrom, kSlowTo, p->AimingTime / FP::FromRaw(row->ChargingTime.RawFP));
}

}  // namespace Robots

// The long-range bonus on every damage the holder deals: the passive's rate, multiplied by skill
// 2's buff while it holds.
class Buff20600 final : public Buff {
public:
    // The distance is measured from the buff's source at the moment the damage is dealt. The
    // passive is looked up again on that source, and the bonus is dropped if it no longer holds
    // it.
    void OnDamageDealt(Frame& f, CharacterBuff& buff, DamageInfo& damage) const override {
        const Character* shooter = f.TryGet<Character>(buff.Source);
        if (!shooter) return;
        const CharacterBuff* passive = Held(f, *shooter, BT::SharpshooterPassive);
        if (!passive || !Robots::Sharpshooter::CanPassiveDamageUp(f, *shooter, damage.Target)) return;
        FP rate = passive->Value;
        // A passive of 0.2 with skill 2's buff at 1.5 gives 0.3. That is added to the total, so an
        // increase of 0.1 already there becomes 0.4 and is not overwritten.
        if (const CharacterBuff* enforced = Held(f, *shooter, BT::SharpshooterSkill2)) rate = rate * enforced->Value;
        damage.TotalIncreaseRate += rate;
    }
};

// Skill 2's buff ends: its sound at the holder's place; the removal goes ahead.
class Buff20602 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff&, Character& character, bool&) const override {
        const auto* t = f.TryGet<lockstep::Transform2D>(character.EntityRef);
        // A holder without a transform still sends the sound, with an empty position.
        f.Events().PositionSoundEvent("Robots/sfx_sharpshooter_skill02_end", t ? NullableFPVector2(t->Position) : NullableFPVector2());
    }
};

// The long shot at 30 ms; the skill ends at 400.
class Skill20601 final : public Skill {
public:
    static constexpr std::int32_t Id = 20601;

    // The marks are tested one after another and not as alternatives, so an update that triggers
    // several handles them in time order. The exit at 400 does not depend on a shot having been
    // created.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = kShotUpperTime;
            }
        }
        if (IsTriggered(30, previous, current)) Fire(f, row, self);
        if (IsTriggered(400, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    // Fetches the character again and gives up without a shot if it or the row is missing. The
    // actions are gathered here, at launch, and handed to the projectile.
    static void Fire(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("Sharpshooter", f, row, *c, 0, actions);
        Projectile* p = Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), c->CurrentSkillAngle, c->CurrentSkillDistance,
                                            kSharpshooterShotOffset, EntityRef{});
        if (p) p->ExtraType = Sim::ExtraType::Straight_Sharpshooter;
        // The sound follows the buff at launch, while the projectile asks again on impact. A shot
        // fired just before the buff runs out can therefore sound enforced and land with the
        // ordinary effect.
        f.Events().TransformSoundEventByType(
            HoldsEnforced(f, self) ? Sim::SoundType::Sharpshooter_Skill_02_Shoot_Enforced : Sim::SoundType::Sharpshooter_Skill_01_Shoot, self);
    }
};

// The self buff, all at mark 0: the row's actions on the Sharpshooter (they add skill 2's buff,
// whose SubTime then starts full).
class Skill20602 final : public Skill {
public:
    static constexpr std::int32_t Id = 20602;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        if (!IsTriggered(0, previous, current)) return;
        const EntityRef self = character.EntityRef;
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("Sharpshooter", f, row, character, 0, actions);
        // This has to come before the lookup of skill 2's buff below, because these actions are
        // what add it.
        if (n > 0) SkillScripts::ProcessSkillActions(f, character, self, Span(actions, n));
        f.Events().TransformSoundEventByType(Sim::SoundType::Sharpshooter_Skill_02_Activate, self);
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        // A buff with a Time of 5 gets a SubTime of 5. One without a time has nothing to copy and
        // is left as it is.
        if (CharacterBuff* enforced = Held(f, *c, BT::SharpshooterSkill2); enforced && enforced->Time.HasValue())
            enforced->SubTime = enforced->Time.Value;
        ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }
};

namespace Projectiles {

// Kind 20602: a straight shot whose hit and run-out looks follow skill 2's buff on its source.
class SharpshooterProjectile final : public StraightProjectile {
public:
    // The enforced effect replaces the base class's effect; one or the other is shown, not both.
    void OnSetHitEffect(Frame& f, Projectile& projectile, const ::ProjectileTableRow& row, EntityRef other, FPVector2 position) const override {
        if (!HoldsEnforced(f, projectile.Source)) {
            StraightProjectile::OnSetHitEffect(f, projectile, row, other, position);
            return;
        }
        Utilities::CreateEffect(f, kEnforcedHitEffect, other, position, FP::Zero, FP::Zero, EntityRef{}, false, false);
    }
    void OnBeforeDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, EntityRef, EntityRef,
                         Sim::DestroyCause cause) const override {
        // The end effect belongs to a shot that ran out its time; a shot destroyed for another
        // cause gets none from here.
        if (cause != Sim::DestroyCause::TimeOut) return;
        // The effect is placed in the world without a target entity and turned along the flight
        // direction.
        Utilities::CreateEffect(f, HoldsEnforced(f, projectile.Source) ? kEnforcedEndEffect : kEndEffect, EntityRef{}, transform.Position,
                                Utilities::GetAngle(projectile.Velocity), FP::Zero, projectile.Source, false, false);
    }
};

}  // namespace Projectiles

// The number 20602 is registered both as a buff and as a skill, through different macros. The
// projectile is keyed by its ProjectileType instead.
RK_REGISTER_BUFF(Buff20600, 20600);
RK_REGISTER_BUFF(Buff20602, 20602);
RK_REGISTER_SKILL(Skill20601, Skill20601::Id);
RK_REGISTER_SKILL(Skill20602, Skill20602::Id);
RK_REGISTER_PROJECTILE(Projectiles::SharpshooterProjectile, Sim::ProjectileType::Sharpshooter_Projectile);

}  // namespace Sim
