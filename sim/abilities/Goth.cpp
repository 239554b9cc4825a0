// Pilot 127: the passive cycle in one buff record (ready 12700 -> under hard crowd control a
// damage-reduction shield 12780 -> recharge 12790 -> ready), the curse (skill 12701, the curve
// kind GothCurseProjectile that stacks StackableDOT) and the cone strike (skill 12702).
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
#include "sim/combat/ArcPolygons.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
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

// Both area queries in this file, the curse's circle and the cone's polygon, pass this mask, so a
// change here alters what the two skills can reach.
constexpr std::int32_t kBodies = lockstep::HitKinematics | lockstep::HitDynamics;

constexpr std::int32_t kShieldEffectType = 492;  // Goth_Skill00_Idle
constexpr std::int32_t kCurseHitEffect = 493, kConeEffect = 494, kConeWarningEffect = 495;
// Raw fixed-point numbers count 65536 to one: 32750 / 65536 = 0.49973, a little under the exact
// half of FP::_0_5, so the two are not interchangeable where results must match bit for bit.
constexpr FP kCurseUpperTime = FP::FromRaw(32750);  // about 0.4997 s
constexpr FP kConeUpperTime = FP::FromRaw(26200);   // about 0.3998 s
constexpr FP kCurseOffset = FP::FromRaw(6553);      // about 0.1
constexpr FP kCurseFPSubValue = FP::_0_5;




// Looks for the curse by its source too, so a curse put on by another caster does not count. The
// pointer leads into the target's buffs: take it again after actions have run on that target.
CharacterBuff* CurseFrom(Frame& f, const Character& target, EntityRef source) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, target, BT::StackableDOT, source, b) ? b : nullptr;
}

// Turns the upper body of a player's character; an entity without a Player component is left as it
// is.
void SetUpperBody(Frame& f, EntityRef self, FP angle, FP time) {
    if (Player* player = f.TryGet<Player>(self)) {
        player->UpperTargetAngle = angle;
        player->UpperTargetTime = time;
    }
}

}  // namespace

namespace Pilots {
Goth::~Goth() = default;
}  // namespace Pilots

// The ready passive: hard crowd control turns it into the shield of the activation row (its
// first BuffDuration the time, its first ValueLevel1 entry the reduction).
class Buff12700 final : public Buff {
public:
    // Runs while the passive is ready. The display flag is cleared before the early return, so it
    // is off whether or not the character is under control.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        buff.IsActiveEffectDisplay = false;
        if (!IsUnderHardCrowdControl(f, character)) return;
        // In the ready state Value holds the id of a SkillEvent row as a whole number, put there
        // by the end of the recharge. A table that is not there and a row that is not found both
        // end as a null row.
        const std::int32_t key = buff.Value.AsInt();
        const auto& events = Tables::SkillEvent();
        const ::SkillEventTableRow* row = events ? events->GetByEventID(key) : nullptr;
        // Without its time the shield would never end: the activation is skipped instead.
        if (!row || row->BuffDuration.empty() || row->ValueLevel[0].empty()) {
            // The buff stays ready after this return, so the next update under control tries
            // again. The key carries the row id, which keeps the retries from repeating the same
            // message.
            Diagnostics::LogErrorOnce("Goth.Activation." + std::to_string(key),
                                      rk::Log::Prefix("Buff12700", "OnUpdate") + "GothPassiveReady names the activation row " +
                                          std::to_string(key) + ", which " +
                                          (!row ? std::string("is missing") : row->BuffDuration.empty() ? std::string("has no BuffDuration")
                                                                                                        : std::string("has no ValueLevel1")) +
                                          "; the shield is not raised");
            return;
        }
        const FP time = FP::FromRaw(row->BuffDuration[0].RawFP);
        const FP reduction = FP::FromRaw(row->ValueLevel[0][0].RawFP);
        f.Events().TransformSoundEventByType(Sim::SoundType::Goth_Skill_00_Shoot, character.EntityRef);
        // The same record changes its state in place: Value stops being a row id and becomes the
        // reduction that OnDamageTaken of the shield reads. Both numbers must therefore be taken
        // from the row before this call.
        CharacterBuffOps::ChangeBuff(f, buff, BT::GothPassiveActive, kShieldEffectType, NullableFP(time), reduction);
    }
};

// The shield: the damage's reduction at least its Value; when its time is up, the recharge.
class Buff12780 final : public Buff {
public:
    void OnUpdate(Frame&, CharacterBuff& buff, Character&) const override { buff.IsActiveEffectDisplay = true; }

    // Takes the larger rate and does not add: a rate of 0.3 with a shield of 0.5 becomes 0.5,
    // while a rate of 0.6 stays 0.6.
    void OnDamageTaken(Frame&, CharacterBuff& buff, DamageInfo& damage) const override {
        damage.MaxReductionRate = lockstep::FPMath::Max(damage.MaxReductionRate, buff.Value);
    }

    // Turns the ending shield into the recharge. The cooldown comes from the Player component;
    // without one the method leaves cancel as it was and does not carry the cycle on.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        const Player* player = f.TryGet<Player>(character.EntityRef);
        if (!player) return;
        // The fields are written directly here, so time and sub fields have to be set one by one.
        // Value still holds the reduction during the recharge, which does not read it, and is
        // replaced when the passive is ready again.
        buff.Type = BT::GothPassiveCharging;
        buff.Time = NullableFP(player->PilotPassive.CooldownTime);
        buff.SubTime = FP::Zero;
        buff.SubValue = 0;
        // The record outlives the shield, so the effects that belong to it are taken down
        // explicitly.
        Utilities::RemoveEffectsByBuff(f, buff);
        // Keeps the record in the list; without this the buff would end here and no recharge would
        // follow.
        cancel = true;
    }
};

// The recharge: when its time is up the entry is ready again, naming the activation row.
class Buff12790 final : public Buff {
public:
    void OnUpdate(Frame&, CharacterBuff& buff, Character&) const override { buff.IsActiveEffectDisplay = false; }

    void OnDestroy(Frame& f, CharacterBuff& buff, Character&, bool& cancel) const override {
        // The empty time leaves the ready state without a limit, so it waits for crowd control.
        // The activation row goes into Value, where the ready buff's OnUpdate reads it back with
        // AsInt.
        CharacterBuffOps::ChangeBuff(f, buff, BT::GothPassiveReady, 0, NullableFP(), FP(Pilots::Goth::PassiveActivationRow));
        buff.SubValue = 0;
        buff.SubTime = FP::Zero;
        cancel = true;
    }
};

// The curse: where it lands, every collidable character gets the first event of skill 1's slot
// row, or the second and two stacks when it already carries her curse.
class GothCurseProjectile final : public Projectiles::CurveProjectile {
public:
    // Runs the landing whatever the cause of the end, which is not looked at. The actions are
    // built here from the caster's skill 1 slot, so the slot's level at landing counts, not the
    // one at the throw.
    void OnBeforeDestroy(Frame& f, Projectile& projectile, lockstep::Transform2D& transform, EntityRef entity, EntityRef,
                         Sim::DestroyCause) const override {
        // Source, radius, positions and row id are copied before the loop, so nothing after it
        // starts relies on the projectile or curve references while actions change the frame.
        const EntityRef source = projectile.Source;
        const Sim::CurveProjectile* curve = f.TryGet<Sim::CurveProjectile>(entity);
        const FP radius = curve ? curve->Radius : FP::Zero;
        // Adds the way still to go: at (2, 0) with velocity (10, 0) and 0.1 left, the circle is
        // centred on (3, 0). With no time left, or no curve component, it is the current position.
        const FPVector2 at = transform.Position + projectile.Velocity * (curve ? curve->RemainTime : FP::Zero);
        // The place without that addition, kept for the closing effect, which is shown where the
        // projectile is and not where the circle was laid.
        const FPVector2 shotAt = transform.Position;
        const std::int32_t rowId = projectile.ID;
        const std::vector<EntityRef> hits =
            HitEntities(Utilities::SkillOverlapShape(f, at, FP::Zero, lockstep::Shape2D::Circle(radius), Projectiles::kHittableLayerMask, kBodies));
        for (const EntityRef e : hits) {
            if (e == source || !f.Has<lockstep::Transform2D>(e)) continue;
            // Caster and target are looked up again for each hit, because the actions on an
            // earlier target may have changed them. Once the caster is gone, the remaining hits
            // are skipped.
            Character* goth = f.TryGet<Character>(source);
            Player* player = f.TryGet<Player>(source);
            Character* target = f.TryGet<Character>(e);
            if (!goth || !player || !target || !IsCollidable(f, *target, goth)) continue;
            // Must be read before the actions run: they can put the curse on, and a first hit
            // would then pass for a second. No curse gives k = 0 and the first event, an existing
            // one k = 1 and the second.
            const std::size_t k = CurseFrom(f, *target, source) ? 1 : 0;
            const CharacterSkill slot = player->PilotSkill1;
            const ::SkillTableRow* row = GetRow(slot);
            const auto events = SkillEventTableExtension::GetSkillEventRows(row);
            if (k < events.size() && events[k]) {
                Actions actions{};
                const std::int32_t n = SkillScripts::GetSkillActions(f, *goth, *events[k], slot.ID, slot.Level, slot.Type, actions);
                if (n > 0) SkillScripts::ProcessSkillActions(f, *target, source, Span(actions, n));
            } else {
                // The key holds both the skill row and k, so a missing first event and a missing
                // second one are reported separately. The loop goes on to the curse's fields and
                // the hit effect.
                Diagnostics::LogErrorOnce("Goth.Curse." + std::to_string(slot.GradeID()) + "." + std::to_string(k),
                                          rk::Log::Prefix("GothCurseProjectile", "OnBeforeDestroy") + "Skill row " +
                                              std::to_string(slot.GradeID()) + " has no event " + std::to_string(k + 1) +
                                              "; the curse lands without actions");
            }
            // Target and curse are fetched afresh, since the actions may have added the curse or
            // changed the list.
            if (Character* again = f.TryGet<Character>(e)) {
                if (CharacterBuff* curse = CurseFrom(f, *again, source)) {
                    curse->FPSubValue = kCurseFPSubValue;
                    // The stack number is set, not added to: the first landing gives 1, the next
                    // 2, and a third while the curse lasts gives 2 again.
                    curse->SubValue = k == 1 ? 2 : 1;
                }
            }
            Utilities::CreateEffect(f, kCurseHitEffect, e, FPVector2{}, FP::Zero, FP::Zero, source, false, false);
        }
        const auto& projectiles = Tables::Projectile();
        // Shown once per projectile, even when the circle met nobody; a missing table or row just
        // leaves it out.
        if (const ::ProjectileTableRow* row = projectiles ? (*projectiles)[rowId] : nullptr)
            Utilities::CreateEffect(f, row->ExtraHitEffect, entity, shotAt, FP::Zero, FP::Zero, source, false);
    }
};

// The curse's throw at 200 ms; exit at 300.
class Skill12701 final : public Skill {
public:
    static constexpr std::int32_t Id = 12701;

    // The marks are tested one after another and not as alternatives, so an update that passes
    // both 200 and 300 throws first and then exits. The exit does not depend on the row.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) SetUpperBody(f, self, character.CurrentSkillAngle, kCurseUpperTime);
        if (IsTriggered(200, previous, current) && row) {
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("Goth", f, row, character, 0, actions);
            // At most three actions travel with the projectile: five in the event are cut to
            // three. With none it is still thrown, as the landing builds its own.
            Projectiles::Create(f, self, row->ProjectileID, Span(actions, std::min<std::int32_t>(n, 3)), character.CurrentSkillAngle,
                                character.CurrentSkillDistance, kCurseOffset, EntityRef{});
            f.Events().TransformSoundEventByType(Sim::SoundType::Goth_Skill_01_Shoot, self);
        }
        if (IsTriggered(300, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// The cone: every collidable character in the sector ahead at 150 ms; exit at 250.
class Skill12702 final : public Skill {
public:
    static constexpr std::int32_t Id = 12702;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            SetUpperBody(f, self, character.CurrentSkillAngle, kConeUpperTime);
            Utilities::CreateEffect(f, kConeWarningEffect, self, FPVector2{}, character.CurrentSkillAngle, FP::Zero, self, false, false);
        }
        // Hands over the entity and not the character, so Strike does its own lookup and stops if
        // the character is gone.
        if (IsTriggered(150, previous, current) && row) Strike(f, *row, self);
        if (IsTriggered(250, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    // Builds the actions once and applies the same set to each target. If the event gives none,
    // sounds and effects still play.
    static void Strike(Frame& f, const ::SkillTableRow& row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        const FP angle = c->CurrentSkillAngle;
        Actions actions{};
        const std::int32_t n = SkillScripts::EventActions("Goth", f, &row, *c, 0, actions);
        // A cone the arc helper cannot make (angle or range out of its bounds) reaches no one; the
        // helper logs it.
        const lockstep::AssetRef arc = ArcPolygons::AddArcPolygonCollider(f, FP::FromRaw(row.MarkerSize.RawFP), FP::FromRaw(row.DistanceMax.RawFP));
        // MarkerSize served as the sector's angle and DistanceMax as its range. An invalid arc
        // skips just the hits; the shot sound and the cone effect below still come.
        if (arc.IsValid()) {
            const std::vector<EntityRef> hits = HitEntities(
                Utilities::SkillOverlapShape(f, PositionOf(f, self), angle, lockstep::Shape2D::PolygonRef(arc), Projectiles::kHittableLayerMask, kBodies));
            for (const EntityRef e : hits) {
                if (e == self) continue;
                Character* source = f.TryGet<Character>(self);
                Character* target = f.TryGet<Character>(e);
                if (!source || !target || !IsCollidable(f, *target, source)) continue;
                // Sent once per character struck, so three targets give three hit sounds against
                // one shot sound.
                f.Events().TransformSoundEventByType(Sim::SoundType::Goth_Skill_02_Hit, self);
                if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            }
        }
        f.Events().TransformSoundEventByType(Sim::SoundType::Goth_Skill_02_Shoot, self);
        // Given a position and no entity to hang on, unlike the warning effect at the start, which
        // is tied to the caster.
        Utilities::CreateEffect(f, kConeEffect, EntityRef{}, PositionOf(f, self), angle, FP::Zero, self, false, false);
    }
};

// The three states of the passive are registered under separate ids, so changing the Type of the
// one record hands its next callbacks to another of these classes.
RK_REGISTER_BUFF(Buff12700, 12700);
RK_REGISTER_BUFF(Buff12780, 12780);
RK_REGISTER_BUFF(Buff12790, 12790);
RK_REGISTER_SKILL(Skill12701, Skill12701::Id);
RK_REGISTER_SKILL(Skill12702, Skill12702::Id);
RK_REGISTER_PROJECTILE(GothCurseProjectile, Sim::ProjectileType::GothCurseProjectile);

}  // namespace Sim
