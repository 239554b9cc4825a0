// Pilot 123: the swimmer's passive (buff 12300: more than a second in water readies it, leaving the
// water gives or refreshes her MoveSpeedUp of skill id 12300), the curving shot whose blast strikes
// an outer and charms an inner circle (skill 12301, projectile kind 12301) and the wave around her
// (skill 12302) that strikes enemies and gives her side the bubble shield (buff 12302). They
// register from this file, which the pilot table links through the class's destructor.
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
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
#include "sim/model/Events.h"
#include "sim/model/Frame.h"
#include "sim/model/SimAssets.h"
#include "sim/model/SkillScript.h"
#include "tables/SkillTables.h"
#include "tables/Tables.h"

namespace Sim {

using lockstep::EntityRef;
using lockstep::FP;
using lockstep::FPVector2;
using lockstep::Transform2D;
using BT = Sim::CharacterBuffType;
using SirenPilot = Pilots::Siren;

// Charges a speed boost in water and runs two casts that strike an area. The passive keeps its
// progress in its own buff entry: SubTime holds the time in water and EffectId the ready effect.
// The curving shot gathers two action lists at cast; one travels on the projectile, the other on a
// component beside it, and the blast reads both back when the projectile is destroyed. The wave
// gathers and applies its lists within one update. Both areas go through Query, and targets are
// fetched from the frame one by one, since acting on one may change another.
Pilots::Siren::~Siren() = default;

namespace {


constexpr std::int32_t kHitWater = 127, kPassiveActive = 346, kPassiveReady = 347, kBlast = 348, kWave = 349, kBubbleEnd = 350;
// Together with her own entity as source, this id tells the passive's speed boost from other
// MoveSpeedUp buffs.
constexpr std::int32_t kPassiveSkillId = 12300;
// The blast and the wave query every kind of body and trigger.
constexpr std::int32_t kAllBodies = 15;
constexpr FP kShotUpperTime = FP::FromRaw(22925);  // about 0.3498 s


// Callers either name a target to show the effect on or, as the blast does, pass an empty target
// and a place in the world.
void Show(Frame& f, std::int32_t type, EntityRef target, FPVector2 at, EntityRef source) {
    Utilities::CreateEffect(f, type, target, at, FP::Zero, FP::Zero, source, false, false);
}


// The distinct entities of one query of every kind of body, in query order.
std::vector<EntityRef> Query(Frame& f, FPVector2 at, FP rotation, FP radius) {
    // An entity can be hit through more than one collider. Without the duplicate check it would
    // take the same actions twice from one blast. Hits that carry no valid entity are dropped. The
    // result is a separate list, so callers may change the frame while walking it.
    std::vector<EntityRef> out;
    for (const lockstep::Hit2D& hit :
         Utilities::SkillOverlapShape(f, at, rotation, lockstep::Shape2D::Circle(radius), Projectiles::kHittableLayerMask, kAllBodies))
        if (hit.Entity.IsValid() && std::find(out.begin(), out.end(), hit.Entity) == out.end()) out.push_back(hit.Entity);
    return out;
}

// A boost from another source or skill does not match, so the passive neither refreshes it nor
// lights its display because of it.
CharacterBuff* OwnSpeedBuff(Frame& f, const Character& siren) {
    CharacterBuff* b = nullptr;
    return TryGetBuff(f, siren, BT::MoveSpeedUp, siren.EntityRef, kPassiveSkillId, b) ? b : nullptr;
}

}  // namespace

// ---- the passive ----

class Buff12300 : public Buff {
public:
    // Time in water adds up in SubTime, and the first update out of water either spends a full
    // charge or discards a partial one. An entity without a Player is skipped.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        const Player* player = f.TryGet<Player>(self);
        if (!player) return;
        if (character.InWater.Value) {
            buff.SubTime += f.DeltaTime();
            // A negative EffectId means that no ready effect is up, which keeps this from creating
            // a new one on each update in water. If the creation yields no id, -1 is stored and
            // the next update tries again.
            if (buff.SubTime > SirenPilot::PassiveChargeTime && buff.EffectId < 0) {
                const auto id = Utilities::CreateEffectsFromBuff(f, self, self, NullableFP(), kPassiveReady, 0);
                buff.EffectId = static_cast<std::int16_t>(id ? *id : -1);
            }
        } else {
            // Read before SubTime is cleared on the next line. Reaching the charge time exactly is
            // enough to fire, while the ready effect above waits until it is exceeded.
            const bool fires = buff.SubTime >= SirenPilot::PassiveChargeTime;
            // Cleared on each update out of water, so a charge fires once and partial stays do not
            // add up: with a charge time of 1 s, two dips of 0.6 s give nothing.
            buff.SubTime = FP::Zero;
            if (fires) {
                // The ready effect is removed while the buff still holds its EffectId; the id is
                // cleared afterwards so that the next charge can show it again.
                Utilities::RemoveEffectsByBuff(f, buff);
                Show(f, kPassiveActive, self, FPVector2{}, self);
                buff.EffectId = -1;
                Fire(f, buff, character, *player);
            }
        }
        // The speed row may have changed the list: the entry is taken again.
        Character* c = f.TryGet<Character>(self);
        // From here on use this entry and not the buff parameter, which may no longer refer to the
        // passive after Fire.
        CharacterBuff* passive = nullptr;
        if (!c || !TryGetBuff(f, *c, BT::SirenPassiveCharging, passive) || !passive) return;
        // The display stays on through both phases: while a full charge waits in the water and
        // while the boost it gave is running.
        passive->IsActiveEffectDisplay = passive->SubTime >= SirenPilot::PassiveChargeTime || OwnSpeedBuff(f, *c) != nullptr;
    }

private:
    // The speed row: an existing boost of hers is refreshed to the row's first duration, else the
    // row is applied to her.
    static void Fire(Frame& f, const CharacterBuff& buff, Character& character, const Player& player) {
        // The buff's Value is not a strength here but the id of the skill event row to apply.
        const std::int32_t eventId = buff.Value.AsInt();
        const auto& events = Tables::SkillEvent();
        const ::SkillEventTableRow* row = events ? events->GetByEventID(eventId) : nullptr;
        if (!row) {
            // The row id is part of the key, so each missing row is reported once instead of on
            // every exit from the water.
            Diagnostics::LogErrorOnce("Siren.Passive." + std::to_string(eventId),
                                      rk::Log::Prefix("Siren", "Buff12300") + "SirenPassiveCharging names the event row " +
                                          std::to_string(eventId) + ", which does not exist; the speed-up is skipped");
            return;
        }
        if (CharacterBuff* speed = OwnSpeedBuff(f, character)) {
            if (row->BuffDuration.empty()) {
                Diagnostics::LogErrorOnce("Siren.Passive.Duration." + std::to_string(eventId),
                                          rk::Log::Prefix("Siren", "Buff12300") + "SkillEvent " + std::to_string(eventId) +
                                              " has no BuffDuration; the speed-up is not refreshed");
                return;
            }
            // The time is set, not extended: with 1 s left and a duration of 3 the boost runs 3 s
            // more, not 4. The strength it already has is kept.
            speed->Time = NullableFP(RealExtension::ToFP(row->BuffDuration[0]));
            return;
        }
        Actions actions{};
        // The list is built for the pilot's current level and credited to the passive's own skill
        // id.
        const std::int32_t n =
            SkillScripts::GetSkillActions(f, character, *row, buff.SkillID, player.PilotLevel, Sim::SkillType::PilotPassive, actions);
        if (n > 0) SkillScripts::ProcessSkillActions(f, character, character.EntityRef, Span(actions, n));
    }
};
RK_REGISTER_BUFF(Buff12300, 12300);

// ---- the bubble shield ----

class Buff12302 : public Buff {
public:
    void OnDamageTaken(Frame&, CharacterBuff& buff, DamageInfo& damage) const override {
        // Taking the larger rate keeps reductions from adding up: a bubble of 0.5 raises 0.3 to
        // 0.5 but leaves 0.6 as it is.
        damage.MaxReductionRate = lockstep::FPMath::Max(damage.MaxReductionRate, buff.Value);
    }
    void OnDestroy(Frame& f, CharacterBuff&, Character& character, bool&) const override {
        Show(f, kBubbleEnd, character.EntityRef, FPVector2{}, character.EntityRef);
    }
};
RK_REGISTER_BUFF(Buff12302, 12302);

// ---- skill 1: the curving shot ----

class Skill12301 : public Skill {
public:
    // The shot leaves at mark 0 and the rest of the time, up to 350, is the cast's tail. Without a
    // Player the skill ends at once and nothing is fired.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            Player* player = f.TryGet<Player>(self);
            if (!player) {
                ExitSkill(f, character, Sim::ExitSkillCause::None);
                return;
            }
            player->UpperTargetAngle = character.CurrentSkillAngle;
            player->UpperTargetTime = kShotUpperTime;
            f.Events().TransformSoundEventByType(Sim::SoundType::Siren_Skill_01_Casting, self);
            Actions a{}, b{};
            // Event 0 is the outer circle's list and event 1 the inner one's. Both are gathered
            // now, so the blast does not need the skill row later.
            const std::int32_t na = SkillScripts::EventActions("Siren", f, row, character, 0, a);
            const std::int32_t nb = SkillScripts::EventActions("Siren", f, row, character, 1, b);
            const Projectile* shot = row ? Projectiles::Create(f, self, row->ProjectileID, Span(a, na), character.CurrentSkillAngle,
                                                               character.CurrentSkillDistance, FP::Zero, EntityRef{})
                                         : nullptr;
            if (shot) {
                ProjectileSkillActionExt ext;
                // The copy is capped at three entries, the number the blast reads back. With two
                // actions the third slot keeps its default.
                std::copy_n(b.begin(), std::min<std::int32_t>(nb, 3), ext.Actions_1);
                // The component is stored on the projectile's own entity, where OnBeforeDestroy
                // looks for it.
                f.Set(shot->EntityRef, ext);
            }
            f.Events().TransformSoundEventByType(Sim::SoundType::Siren_Skill_01_Shoot, self);
        } else if (IsTriggered(350, previous, current)) {
            ExitSkill(f, character, Sim::ExitSkillCause::None);
        }
    }
};
RK_REGISTER_SKILL(Skill12301, 12301);

namespace Projectiles {

// The blast, whatever ends the flight: the outer circle strikes enemies with the shot's actions,
// the inner one charms them; a blast that struck someone reveals her.
class Siren_Projectile : public CurveProjectile {
public:
    void OnBeforeDestroy(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef entity, EntityRef,
                         Sim::DestroyCause) const override {
        const EntityRef source = projectile.Source;
        const Character* siren = f.TryGet<Character>(source);
        // If she is no longer in the frame as a player character, the shot ends without a blast,
        // effect or sound.
        if (!siren || !f.Has<Player>(source)) return;
        // Team, place, rotation, radius and both lists are copied to locals before the first
        // action runs, because the actions may change the components they come from.
        const std::int32_t team = siren->Team;
        const FPVector2 at = transform.Position;
        const FP rotation = transform.Rotation;
        // The Sim:: prefix picks the component that holds the radius; without it the name would
        // mean the base class. A missing component gives a radius of zero.
        const Sim::CurveProjectile* curve = f.TryGet<Sim::CurveProjectile>(entity);
        const FP radius = curve ? curve->Radius : FP::Zero;
        const std::array<SkillAction, 3> outer{projectile.Actions[0], projectile.Actions[1], projectile.Actions[2]};
        std::array<SkillAction, 3> inner{};
        if (const ProjectileSkillActionExt* ext = f.TryGet<ProjectileSkillActionExt>(entity))
            inner = {ext->Actions_1[0], ext->Actions_1[1], ext->Actions_1[2]};
        Show(f, kBlast, EntityRef{}, at, source);
        bool struck = false;
        // Enemies in this circle take the outer list and the water effect, and one of them is
        // enough to set struck.
        for (const EntityRef e : Query(f, at, rotation, radius)) {
            Character* c = f.TryGet<Character>(e);
            if (e == source || !c || !IsEnemyTeam(*c, team)) continue;
            Projectiles::ProcessSkillActions(f, *c, source, outer);
            Show(f, kHitWater, e, PositionOf(f, e), EntityRef{});
            struck = true;
        }
        // A second query rather than a distance test, so a body counts by overlap in both circles.
        // With a radius of 4 and a ratio of 0.5 the inner circle reaches 2, and an enemy there
        // takes the outer list first and then the inner one.
        for (const EntityRef e : Query(f, at, rotation, radius * SirenPilot::CharmRadiusRatio)) {
            Character* c = f.TryGet<Character>(e);
            if (e == source || !c || !IsEnemyTeam(*c, team)) continue;
            Projectiles::ProcessSkillActions(f, *c, source, inner);
        }
        if (struck)
            if (Sight* sight = f.TryGet<Sight>(source)) sight->ForceVisibleTime = Consts::ForceVisibleTime;
        f.Events().TransformSoundEventByType(Sim::SoundType::Siren_Skill_01_Blow, source);
    }
};
RK_REGISTER_PROJECTILE(Siren_Projectile, Sim::ProjectileType::Siren_Projectile);

}  // namespace Projectiles

// ---- skill 2: the wave and the bubble ----

class Skill12302 : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // Checked on every update, not just at the start, so the skill also ends if the Player
        // goes missing halfway.
        if (!f.Has<Player>(self)) {
            ExitSkill(f, character, Sim::ExitSkillCause::None);
            return;
        }
        if (IsTriggered(0, previous, current)) {
            f.Events().TransformSoundEventByType(Sim::SoundType::Siren_Skill_02_Casting, self);
        } else if (IsTriggered(200, previous, current)) {
            Show(f, kWave, self, FPVector2{}, self);
            Actions enemy{}, ally{};
            // Gathered once and shared by the targets, so the whole wave uses the lists as they
            // stood before its first strike.
            const std::int32_t ne = SkillScripts::EventActions("Siren", f, row, character, 0, enemy);
            const std::int32_t na = SkillScripts::EventActions("Siren", f, row, character, 1, ally);
            const std::int32_t team = character.Team;
            const auto* t = f.TryGet<Transform2D>(self);
            // The wave is as wide as the row's MarkerSize, converted by its raw bits. The centre
            // is where she stands at 200 ms, not where she began the cast.
            const FP radius = row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero;
            // Her own body is not left out: she takes the ally list.
            for (const EntityRef e : Query(f, t ? t->Position : FPVector2{}, t ? t->Rotation : FP::Zero, radius)) {
                Character* c = f.TryGet<Character>(e);
                if (!c) continue;
                // Enemies get the water effect even when the enemy list is empty; her own side
                // gets the ally list and no such effect.
                if (IsEnemyTeam(*c, team)) {
                    if (ne > 0) SkillScripts::ProcessSkillActions(f, *c, self, Span(enemy, ne));
                    Show(f, kHitWater, e, PositionOf(f, e), EntityRef{});
                } else if (na > 0) {
                    SkillScripts::ProcessSkillActions(f, *c, self, Span(ally, na));
                }
            }
            f.Events().TransformSoundEventByType(Sim::SoundType::Siren_Skill_02_Shoot, self);
        } else if (IsTriggered(400, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};
RK_REGISTER_SKILL(Skill12302, 12302);

}  // namespace Sim
