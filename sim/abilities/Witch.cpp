// Pilot 114: the curse on every damaging hit while the ready buff 11400 is held, the hovering
// broom of skill 11401 (projectile kind 11401) and the potion of skill 11402 (kind 11402) that
// splashes and leaves the slowing zone 11402. The scripts, kinds and the zone register from this
// file, which the pilot table links through the class's hook.
#include <fmt/format.h>

#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/lockstep/HeapCollections.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/PhysicsUtilities.h"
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
using lockstep::Transform2D;
using BT = Sim::CharacterBuffType;

namespace {

constexpr std::int32_t kBroomCastEffect = 229;
constexpr FP kBroomUpperTime = FP::FromRaw(19650);   // 0.3 s
constexpr FP kPotionUpperTime = FP::FromRaw(32750);  // 0.5 s
constexpr FP kThrowOffset = FP::_0_5;
constexpr FP kBroomReach = FP::_0_5;  // added to the skill-1 projectile's Size
constexpr std::int32_t kSplashEvent = 1;   // Attack
constexpr std::int32_t kSlowEvent = 104;   // MoveSpeedDown
constexpr std::int32_t kTrainStopLayer = 11;



// Index of the last valid WitchPassiveReady entry of the character's list, or -1.
std::int32_t FindReady(Frame& f, const Character& character) {
    lockstep::HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return -1;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        const CharacterBuff& b = *buffs.GetPointer(i);
        if (b.Type == BT::WitchPassiveReady && b.IsValid()) return i;
    }
    return -1;
}

// The character hits that a strike or splash at the circle may reach: not the source, with a
// transform, collidable for the source; in query order.
std::vector<EntityRef> Reached(Frame& f, EntityRef source, FPVector2 at, FP rotation, FP radius) {
    std::vector<EntityRef> out;
    const std::vector<lockstep::Hit2D> hits = Utilities::SkillOverlapShape(f, at, rotation, lockstep::Shape2D::Circle(radius),
                                                                           Projectiles::kHittableLayerMask, Projectiles::kBodyQueryOptions);
    const Character* sourceCharacter = f.TryGet<Character>(source);
    HitCollectionExtension::For<Character, Transform2D>(f, hits, source, [&](EntityRef e, Character* c, Transform2D*) {
        if (IsCollidable(f, *c, sourceCharacter)) out.push_back(e);
    });
    return out;
}

// Applies the actions from source to each target still a character, with the effect named on it.
void Strike(Frame& f, EntityRef source, const std::vector<EntityRef>& targets, std::span<const SkillAction> actions, const std::string& effect) {
    for (const EntityRef e : targets) {
        Character* target = f.TryGet<Character>(e);
        if (!target) continue;
        SkillScripts::ProcessSkillActions(f, *target, source, actions);
        if (const Transform2D* t = f.TryGet<Transform2D>(e)) Utilities::CreateEffect(f, effect, e, t->Position, FP::Zero, FP::Zero, source, false);
    }
}

}  // namespace

// ---- the passive ----

namespace Pilots {

void Witch::OnHit(Frame& f, Character& character, Player& player, DamageInfo& damage) const {
    if (damage.TargetType == Sim::CharacterType::Object || damage.SkillType == Sim::SkillType::Unknown) return;
    const std::int32_t index = FindReady(f, character);
    if (index < 0) return;
    const BuffEntryRef ready(f, character, index);
    const CharacterBuff curse = *ready.Get(f);
    // FPSubValue marks the curse's own actions being applied: a damage among them comes back
    // here and must not start the curse again.
    if (curse.FPSubValue != FP::Zero) return;
    Character* target = f.TryGet<Character>(damage.Target);
    if (!target) return;
    const auto& events = Tables::SkillEvent();
    const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(curse.Value.AsInt()) : nullptr;
    if (!eventRow) {
        Diagnostics::LogErrorOnce(fmt::format("Witch.Passive.Event{}", curse.Value.AsInt()),
                                  fmt::format("[Witch.OnHit] the ready buff names SkillEvent {}, which does not exist: no curse", curse.Value.AsInt()));
        return;
    }
    Actions actions{};
    const std::int32_t n = SkillScripts::GetSkillActions(f, character, *eventRow, curse.SkillID, player.PilotLevel, curse.SkillType, actions);
    const EntityRef self = character.EntityRef;
    ready.Get(f)->FPSubValue = FP::One;
    SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
    if (CharacterBuff* again = ready.Get(f)) again->FPSubValue = FP::Zero;
}

}  // namespace Pilots

// ---- skill 1: the broom ----

class Skill11401 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const FP angle = character.CurrentSkillAngle;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kBroomUpperTime;
            }
            Actions actions{};
            const std::int32_t n = SkillScripts::EventActions("Witch", f, row, character, 0, actions);
            if (row)
                (void)Projectiles::Create(f, self, row->ProjectileID, Span(actions, n), angle, character.CurrentSkillDistance, kThrowOffset,
                                          EntityRef{});
            const Transform2D* t = f.TryGet<Transform2D>(self);
            Utilities::CreateEffect(f, kBroomCastEffect, self, t ? t->Position : FPVector2{}, angle, FP::Zero, self, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::Witch_Skill_01_Shoot, self);
        }
        if (IsTriggered(300, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// The broom: flies while more than BroomLifeTime is left, then hovers; strikes on its first
// update and every BroomAttackInterval after (also on the update it ends); a wall stops it. It
// deals nothing by touching.
class Witch_Broom final : public Projectiles::Base {
public:
    void OnUpdate(Frame& f, EntityRef entity, Projectile& projectile, Transform2D& transform) const override {
        const FP dt = f.DeltaTime();
        projectile.Time = projectile.Time - dt;
        if (projectile.Time <= FP::Zero) {
            EndByTimeOut(f, projectile, transform, entity);
        } else if (projectile.Time > Pilots::Witch::BroomLifeTime) {
            transform.Position += projectile.Velocity * dt;
            f.MarkMoved(entity);
        } else {
            projectile.Velocity = FPVector2{};
        }
        Projectile* broom = f.TryGet<Projectile>(entity);
        if (!broom) return;
        if (broom->SubValue > FP::Zero) {
            broom->SubValue = broom->SubValue - dt;
            if (broom->SubValue > FP::Zero) return;
        }
        const EntityRef source = broom->Source;
        const Player* player = f.TryGet<Player>(source);
        if (f.Has<Character>(source) && player) {
            // The reach follows the Witch's skill-1 row as it is now.
            const ::SkillTableRow* skill1 = GetRow(player->PilotSkill1);
            const auto& projectiles = Tables::Projectile();
            const ::ProjectileTableRow* strikeRow = skill1 && projectiles ? (*projectiles)[skill1->ProjectileID] : nullptr;
            const FP reach = (strikeRow ? FP::FromRaw(strikeRow->Size.RawFP) : FP::Zero) + kBroomReach;
            const SkillAction actions[3] = {broom->Actions[0], broom->Actions[1], broom->Actions[2]};
            const Transform2D* t = f.TryGet<Transform2D>(entity);
            const std::string effect = strikeRow ? strikeRow->HitEffect.str() : std::string();
            if (t) Strike(f, source, Reached(f, source, t->Position, t->Rotation, reach), std::span<const SkillAction>(actions), effect);
            broom = f.TryGet<Projectile>(entity);
            if (!broom) return;
        }
        broom->SubValue = Pilots::Witch::BroomAttackInterval;
    }

    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, Projectile& projectile) const override {
        const ::ProjectileTableRow* row = Projectiles::RowOf(projectile);
        if (!row) return;
        const auto penetrate = static_cast<Sim::PenetrateType>(row->PenetrateType);
        if (info.IsStatic) {
            if (penetrate != Sim::PenetrateType::All) projectile.Velocity = FPVector2{};
            return;
        }
        if (f.Has<Train>(info.Other)) {
            const auto* collider = f.TryGet<lockstep::PhysicsCollider2D>(info.Other);
            if (penetrate == Sim::PenetrateType::None && collider && collider->Layer == kTrainStopLayer) projectile.Velocity = FPVector2{};
            return;
        }
        if (f.Has<TutorialWayBlocker>(info.Other) && penetrate != Sim::PenetrateType::All) projectile.Velocity = FPVector2{};
    }
};

// ---- skill 2: the potion ----

class Skill11402 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const FP angle = character.CurrentSkillAngle;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kPotionUpperTime;
            }
            Actions first{}, second{};
            const std::int32_t n0 = SkillScripts::EventActions("Witch", f, row, character, 0, first);
            const std::int32_t n1 = SkillScripts::EventActions("Witch", f, row, character, 1, second);
            std::vector<SkillAction> actions(first.begin(), first.begin() + n0);
            actions.insert(actions.end(), second.begin(), second.begin() + n1);
            if (row)
                (void)Projectiles::Create(f, self, row->ProjectileID, actions, angle, character.CurrentSkillDistance, kThrowOffset, EntityRef{});
            f.Events().TransformSoundEventByType(Sim::SoundType::Witch_Skill_02_Shoot1, self);
        }
        if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// The potion: the curve's flight; at its end (any cause) the Attack actions splash every
// collidable character in Radius and the slow actions stay behind in the zone.
class Witch_Potion final : public Projectiles::CurveProjectile {
public:
    void OnBeforeDestroy(Frame& f, Projectile& projectile, Transform2D& transform, EntityRef entity, EntityRef, Sim::DestroyCause) const override {
        const EntityRef source = projectile.Source;
        if (!f.Has<Character>(source) || !f.Has<Player>(source)) return;
        const Sim::CurveProjectile* curve = f.TryGet<Sim::CurveProjectile>(entity);
        const FP remain = curve ? curve->RemainTime : FP::Zero;
        const FP radius = curve ? curve->Radius : FP::Zero;
        const FPVector2 landing = transform.Position + projectile.Velocity * remain;
        const FPVector2 at = transform.Position;
        std::vector<SkillAction> splash, slow;
        for (const SkillAction& a : projectile.Actions) {
            if (static_cast<std::int32_t>(a.EventType) == kSplashEvent) splash.push_back(a);
            if (static_cast<std::int32_t>(a.EventType) == kSlowEvent) slow.push_back(a);
        }
        const ::ProjectileTableRow* row = Projectiles::RowOf(projectile);
        const std::string hitEffect = row ? row->HitEffect.str() : std::string();
        const std::string extraEffect = row ? row->ExtraHitEffect.str() : std::string();
        Strike(f, source, Reached(f, source, landing, FP::Zero, radius), splash, hitEffect);
        Utilities::CreateEffect(f, extraEffect, entity, at, FP::Zero, FP::Zero, source, false);
        if (SubObject* zone = SubObjects::Create(f, source, slow, Sim::SubObjectType::WitchSlowZone, landing, radius, FP::Zero))
            zone->SetTriggeredEntities(f.AllocateList<EntityRef>(8));
        f.Events().PositionSoundEventByType(Sim::SoundType::Witch_Skill_02_Shoot2, source, landing);
    }
};

// The slowing zone (enemies of the source): every character inside holds the first action's
// slow until it leaves or the zone ends; a holder of Cleanse is not slowed again.
class SubObjects11402 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef source, SubObject& subObject, Transform2D& transform) const override {
        SubObjects::OnCreate(f, source, subObject, transform);
        subObject.LifeTime = Pilots::Witch::SlowZoneLifeTime;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, Transform2D& transform) const override {
        SubObjects::OnUpdate(f, entity, subObject, transform);
        // The walk applies actions: the zone is taken again.
        SubObject* zone = f.TryGet<SubObject>(entity);
        if (!zone) return;
        if (zone->LifeTime > FP::Zero) zone->LifeTime = zone->LifeTime - f.DeltaTime();
        if (zone->LifeTime < FP::Zero) OnDestroy(f, *zone);
    }

    void ProcessTriggerEnteredEntity(Frame& f, Character& character, SubObject& subObject) const override { Slow(f, character, subObject); }

    void ProcessTriggeredEntity(Frame& f, EntityRef, SubObject& subObject, Character& character, bool isInvincible) const override {
        if (isInvincible || IsBuffExists(f, character, BT::Cleanse)) return;
        CharacterBuff* slow = nullptr;
        if (TryGetBuff(f, character, BT::MoveSpeedDown, subObject.Source, subObject.Actions[0].SkillID, slow)) return;
        Slow(f, character, subObject);
    }

    void ProcessTriggerExitedEntity(Frame& f, Character& character, SubObject& subObject) const override { Unslow(f, character, subObject); }
    void ProcessTriggeredEntitiesBeforeDestroyed(Frame& f, Character& character, SubObject& subObject) const override {
        Unslow(f, character, subObject);
    }

private:
    // The first action, lasting what is left of the zone.
    static void Slow(Frame& f, Character& character, const SubObject& subObject) {
        if (subObject.Actions[0].EventType == Sim::SkillEventType::None) return;  // a potion row without a slow
        SkillAction slow = subObject.Actions[0];
        slow.BuffDuration = NullableFP(subObject.LifeTime);
        SkillScripts::ProcessSkillActions(f, character, subObject.Source, std::span<const SkillAction>(&slow, 1));
    }
    static void Unslow(Frame& f, Character& character, const SubObject& subObject) {
        RemoveBuff(f, character, BT::MoveSpeedDown, subObject.Source, subObject.Actions[0].SkillID);
    }
};

RK_REGISTER_SKILL(Skill11401, 11401);
RK_REGISTER_SKILL(Skill11402, 11402);
RK_REGISTER_PROJECTILE(Witch_Broom, Sim::ProjectileType::WitchBroom);
RK_REGISTER_PROJECTILE(Witch_Potion, Sim::ProjectileType::WitchPotion);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects11402);

}  // namespace Sim
