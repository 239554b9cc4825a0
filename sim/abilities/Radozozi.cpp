// Pilot 130: the catalysts (Sim::RadozoziCatalystSystem drops them, sub-object 13000; any
// Radozozi collects up to 30 in buff 13000, every five adding the buff's Value to all her
// damage), the black hole that pulls and hits every quarter second (skill 13001, sub-object 13001)
// and the cosmic ray whose core and ring take different event rows (skill 13002, sub-object 13002).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/RadozoziCatalystSystem.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillActions.h"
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
using Radozozi = Pilots::Radozozi;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kSkillQuery = 6;

constexpr FP kCatalystRadius = FP::FromRaw(49125);  // 0.75
constexpr std::int32_t kCatalystMade = 280, kCatalystCollected = 594, kCatalystStep = 595;
constexpr std::int32_t kBlackHoleHit = 563, kRayRingHit = 202;
constexpr FP kBlackHoleUpperTime = FP::FromRaw(13100);  // about 0.2 s
constexpr FP kCosmicRayUpperTime = FP::FromRaw(19650);  // about 0.3 s
// The black hole waits this long before its first pulse, then pulses this often.
constexpr FP kBlackHoleDelay = FP::FromRaw(16384);
constexpr FP kBlackHoleInterval = FP::FromRaw(16384);

const std::string kCollectSound = "Pilots/sfx_radozozi_skill00_activate";
const std::string kBlackHoleSound = "Pilots/sfx_radozozi_skill01_shoot";
const std::string kCastingSound = "Pilots/sfx_radozozi_skill02_casting";
const std::string kRaySound = "Pilots/sfx_radozozi_skill02_shoot";



std::int32_t EventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, Actions& out) {
    return SkillScripts::EventActions("Radozozi", f, row, character, index, out);
}


// The hits of one circle query, each entity once, in query order.
std::vector<EntityRef> Circle(Frame& f, FPVector2 at, FP radius) {
    return QueryEntities(f, at, FP::Zero, lockstep::Shape2D::Circle(radius), Projectiles::kHittableLayerMask, kSkillQuery);
}

bool IsRadozoziPlayer(Frame& f, EntityRef e) {
    const Player* player = f.TryGet<Player>(e);
    return player && player->PilotType == Sim::PilotType::Radozozi;
}

}  // namespace

namespace Pilots {

Radozozi::~Radozozi() = default;

}  // namespace Pilots

// ---- the catalyst system ----

void RadozoziCatalystSystem::OnCharacterDestroy(Frame& f, EntityRef source, EntityRef target) {
    if (!IsRadozoziPlayer(f, source) || !f.Has<NPC>(target) || !f.Has<lockstep::Transform2D>(target)) return;
    CreateCatalyst(f, PositionOf(f, target));
}

void RadozoziCatalystSystem::OnItemCrateDestroyed(Frame& f, EntityRef source, EntityRef target) {
    if (!IsRadozoziPlayer(f, source) || f.Has<Train>(target) || !f.Has<lockstep::Transform2D>(target)) return;
    CreateCatalyst(f, PositionOf(f, target));
}

void RadozoziCatalystSystem::CreateCatalyst(Frame& f, FPVector2 position) {
    (void)SubObjects::Create(f, EntityRef{}, {}, Sim::SubObjectType::Radozozi_Catalyst, position, kCatalystRadius, FP::Zero);
}

// The passive: every five catalysts add its Value to the damage's increase rate.
class Buff13000 final : public Buff {
public:
    void OnDamageDealt(Frame& f, CharacterBuff& buff, DamageInfo& damage) const override {
        Buff::OnDamageDealt(f, buff, damage);
        damage.TotalIncreaseRate += FP(buff.SubValue / Radozozi::CatalystsPerStep) * buff.Value;
    }
};

// The catalyst: lies until a Radozozi in Normal battle state with room for it touches it.
class SubObjects13000 final : public SubObjects {
public:
    void OnCreate(Frame& f, EntityRef, SubObject& subObject, lockstep::Transform2D& transform) const override {
        subObject.TriggerGroup = 4;
        Utilities::CreateEffect(f, kCatalystMade, EntityRef{}, transform.Position, FP::Zero, FP::Zero, EntityRef{}, false, false);
    }
    void OnUpdate(Frame&, EntityRef, SubObject&, lockstep::Transform2D&) const override {}

    void OnTriggerEnter2D(Frame& f, const lockstep::TriggerInfo2D& info, SubObject&) const override {
        // A catalyst already taken this tick (its destruction is pending) is gone for every later
        // toucher: only the first Radozozi collects it.
        if (info.IsStatic || f.IsDestroyPending(info.Entity)) return;
        const EntityRef e = info.Other;
        const Player* player = f.TryGet<Player>(e);
        Character* character = f.TryGet<Character>(e);
        if (!player || !character || !f.Has<lockstep::Transform2D>(e)) return;
        if (player->PilotType != Sim::PilotType::Radozozi || player->BattleData.State != Sim::PlayerBattleState::Normal) return;
        CharacterBuff* passive = nullptr;
        if (!TryGetBuff(f, *character, BT::RadozoziPassive, passive) || !passive) return;
        if (passive->SubValue >= Radozozi::MaxCatalysts) return;
        passive->SubValue += 1;
        const std::int32_t count = passive->SubValue;
        f.Destroy(info.Entity);
        rk::Log::Info("[RadozoziPassive] Value == {0}", count);
        const FPVector2 at = PositionOf(f, e);
        f.Events().PositionSoundEvent(kCollectSound, NullableFPVector2(at));
        Utilities::CreateEffect(f, kCatalystCollected, EntityRef{}, at, FP::Zero, FP::Zero, EntityRef{}, false, false);
        if (count % Radozozi::CatalystsPerStep == 0)
            Utilities::CreateEffect(f, kCatalystStep, EntityRef{}, at, FP::Zero, FP::Zero, EntityRef{}, false, false);
    }
};

// The black hole: after 0.25 s it pulls every enemy inside toward its centre and applies its
// actions, every 0.25 s until its life runs out (no collidability test: every enemy inside).
class SubObjects13001 final : public SubObjects {
public:
    void OnCreate(Frame&, EntityRef, SubObject& subObject, lockstep::Transform2D&) const override {
        subObject.TriggerGroup = 4;
        subObject.LifeTime = Radozozi::Q_LifeTime;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const FP dt = f.DeltaTime();
        if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - dt;
        if (subObject.LifeTime > Radozozi::Q_LifeTime - kBlackHoleDelay) return;
        if (subObject.SubValue == FP::Zero) {
            subObject.SubValue = FP::One;
            f.Events().PositionSoundEvent(kBlackHoleSound, NullableFPVector2(transform.Position));
        }
        bool pulse = subObject.SubTime <= FP::Zero;
        if (!pulse) {
            subObject.SubTime = subObject.SubTime - dt;
            pulse = subObject.SubTime <= FP::Zero;
        }
        SubObject* hole = &subObject;
        if (pulse) {
            OnAction(f, entity, subObject, transform);
            // The pulse may have changed any component: the black hole is taken again.
            hole = f.TryGet<SubObject>(entity);
            if (!hole) return;
            hole->SubTime = kBlackHoleInterval;
        }
        if (hole->LifeTime < FP::Zero) f.Destroy(entity);
    }

    void OnAction(Frame& f, EntityRef, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        const FPVector2 center = transform.Position;
        for (const EntityRef e : Circle(f, center, subObject.SubSize)) {
            const Character* sourceCharacter = f.TryGet<Character>(source);
            Character* target = f.TryGet<Character>(e);
            if (!sourceCharacter || !target || !f.Has<lockstep::Transform2D>(e)) continue;
            if (e == source || Utilities::IsTeam(sourceCharacter->Team, target->Team)) continue;
            ProcessSkillActions(f, *target, source, actions);
            Character* pulled = f.TryGet<Character>(e);
            if (!pulled || !f.Has<lockstep::Transform2D>(e)) continue;
            const FPVector2 toward = (center - PositionOf(f, e)).Normalized();
            pulled->KnockbackPower = toward * GetCalculatedKnockbackPower(f, *pulled, Radozozi::Q_KnockbackPower);
            Utilities::CreateEffect(f, kBlackHoleHit, e, PositionOf(f, e), FP::Zero, FP::Zero, source, false, false);
        }
    }
};

// The cosmic ray: W_PreDelay after it is called it strikes once, its core with the first event
// row of her skill-2 slot's row, the ring around it with the second; it goes at the end of its life.
class SubObjects13002 final : public SubObjects {
public:
    void OnCreate(Frame&, EntityRef, SubObject& subObject, lockstep::Transform2D&) const override { subObject.LifeTime = Radozozi::W_LifeTime; }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - f.DeltaTime();
        if (subObject.LifeTime > Radozozi::W_LifeTime - Radozozi::W_PreDelay) return;
        SubObject* ray = &subObject;
        if (subObject.SubValue == FP::Zero) {
            subObject.SubValue = FP::One;
            f.Events().PositionSoundEvent(kRaySound, NullableFPVector2(transform.Position));
            OnAction(f, entity, subObject, transform);
            ray = f.TryGet<SubObject>(entity);
            if (!ray) return;
        }
        if (ray->LifeTime < FP::Zero) f.Destroy(entity);
    }

    void OnAction(Frame& f, EntityRef, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        const Character* caster = f.TryGet<Character>(source);
        const Player* player = f.TryGet<Player>(source);
        if (!caster || !player) return;
        // Built from her skill fields as they are now (the skill has usually ended by then).
        const ::SkillTableRow* row = GetRow(player->PilotSkill2);
        Actions core{}, ring{};
        const std::int32_t nCore = EventActions(f, row, *caster, 0, core);
        const std::int32_t nRing = EventActions(f, row, *caster, 1, ring);
        const FPVector2 at = transform.Position;
        auto admitted = [&](EntityRef e) -> Character* {
            const Character* s = f.TryGet<Character>(source);
            Character* target = f.TryGet<Character>(e);
            if (!s || !target || e == source || !IsCollidable(f, *target, s) || Utilities::IsTeam(s->Team, target->Team)) return nullptr;
            return target;
        };
        const std::vector<EntityRef> inner = Circle(f, at, Radozozi::W_InnerRadius);
        for (const EntityRef e : inner)
            if (Character* target = admitted(e)) SkillScripts::ProcessSkillActions(f, *target, source, Span(core, nCore));
        for (const EntityRef e : Circle(f, at, Radozozi::W_OuterRadius)) {
            if (std::find(inner.begin(), inner.end(), e) != inner.end()) continue;
            Character* target = admitted(e);
            if (!target) continue;
            SkillScripts::ProcessSkillActions(f, *target, source, Span(ring, nRing));
            Utilities::CreateEffect(f, kRayRingHit, EntityRef{}, PositionOf(f, e), FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};

// Skill 1: the black hole at the aimed point at 0 ms (its radius the row's MarkerSize), the end
// at 200 ms.
class Skill13001 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const FP angle = character.CurrentSkillAngle;
            const FPVector2 point = PositionOf(f, self) + Utilities::GetUp(angle) * character.CurrentSkillDistance;
            Actions actions{};
            const std::int32_t n = EventActions(f, row, character, 0, actions);
            if (SubObject* hole = SubObjects::Create(f, self, Span(actions, n), Sim::SubObjectType::Radozozi_BlackHole, point, FP::Zero, FP::Zero))
                hole->SubSize = row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kBlackHoleUpperTime;
            }
        }
        if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// Skill 2: the cosmic ray called on the aimed point at 0 ms (for a player), the end at 300 ms.
class Skill13002 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            if (Player* player = f.TryGet<Player>(self)) {
                const FP angle = character.CurrentSkillAngle;
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kCosmicRayUpperTime;
                const FPVector2 point = PositionOf(f, self) + Utilities::GetUp(angle) * character.CurrentSkillDistance;
                Actions actions{};
                const std::int32_t n = EventActions(f, row, character, 0, actions);
                if (SubObject* ray = SubObjects::Create(f, self, Span(actions, n), Sim::SubObjectType::Radozozi_CosmicRay, point, FP::Zero, FP::Zero))
                    ray->SubSize = row ? FP::FromRaw(row->MarkerSize.RawFP) : FP::Zero;
                f.Events().PositionSoundEvent(kCastingSound, NullableFPVector2(point));
            }
        }
        if (IsTriggered(300, previous, current)) {
            if (f.Has<lockstep::Transform2D>(self)) f.Events().PositionSoundEvent(kCastingSound, NullableFPVector2(PositionOf(f, self)));
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

RK_REGISTER_BUFF(Buff13000, 13000);
RK_REGISTER_SKILL(Skill13001, 13001);
RK_REGISTER_SKILL(Skill13002, 13002);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects13000);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects13001);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects13002);

}  // namespace Sim
