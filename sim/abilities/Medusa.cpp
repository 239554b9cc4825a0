// Pilot 101: the passive that poisons the next robot-skill hits and recharges in place (buffs
// 10100 and 10102), the thrown shot of skill 10101 and the poison zone of skill 10102
// (sub-object 10102).
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "platform/base/Scratch.h"
#include "platform/lockstep/HeapCollections.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/abilities/SubObjects.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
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

// Layers 8, 16, 21 and 23 (the bodies skills hit), kinematic and dynamic bodies only.
constexpr std::int32_t kBodies = 6;

constexpr std::int32_t kSkill1CastEffect = 22;
constexpr std::int32_t kSkill1WarningEffect = 26;
constexpr std::int32_t kZoneHitMark = 24;
// The ready buff's aura after a recharge.
constexpr std::int32_t kMedusaReadyEffectType = 25;

constexpr FP kMedusaSkill1UpperTime = FP::FromRaw(62225);  // about 0.9495 s
constexpr FP kSkill1Offset = FP::_0_5;
constexpr FP kMedusaSkill2UpperTime = FP::FromRaw(68775);  // about 1.0494 s
// The zone arms this long after it is dropped and pulses every 0.6 s from then on.
constexpr FP kZoneArmingTime = FP::FromRaw(29487);    // about 0.4499 s
constexpr FP kZonePulseInterval = FP::FromRaw(39318);  // about 0.5999 s

// Index of the last valid MedusaPassiveReady entry of the character's list, or -1.
std::int32_t FindReady(Frame& f, const Character& character) {
    lockstep::HeapList<CharacterBuff> buffs;
    if (!f.TryResolveList(character.BuffsPtr, buffs)) return -1;
    for (std::int32_t i = buffs.Count() - 1; i >= 0; --i) {
        const CharacterBuff& b = *buffs.GetPointer(i);
        if (b.Type == BT::MedusaPassiveReady && b.IsValid()) return i;
    }
    return -1;
}

// The actions of the skill row's first event row for the playing skill; none without one.
std::int32_t MedusaFirstEventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::span<SkillAction> out) {
    const ::SkillEventTableRow* event = SkillEventTableExtension::GetSkillEventRow(row, 0);
    if (!event) return 0;
    const std::int32_t n = SkillScripts::GetSkillActions(f, character, *event, character.CurrentSkillID, character.CurrentSkillLevel,
                                                         character.CurrentSkillType, out);
    return std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(out.size()));
}

}  // namespace

namespace Pilots {

void Medusa::OnSkillAffected(Frame& f, Character& character, Player& player, EntityRef target, SkillAction action, FP& value) const {
    Base::OnSkillAffected(f, character, player, target, action, value);
    const EntityRef self = character.EntityRef;
    if (action.SkillType == Sim::SkillType::RobotSkill1 || action.SkillType == Sim::SkillType::RobotSkill2) {
        Character* targetCharacter = f.TryGet<Character>(target);
        if (!targetCharacter || target == self || !IsEnemyTeam(character, targetCharacter->Team)) return;
        const std::int32_t index = FindReady(f, character);
        if (index < 0) return;
        const BuffEntryRef ready(f, character, index);
        const CharacterBuff poison = *ready.Get(f);
        // A Value that names no event row poisons nothing and keeps the charge.
        const auto& events = Tables::SkillEvent();
        const ::SkillEventTableRow* eventRow = events ? events->GetByEventID(poison.Value.AsInt()) : nullptr;
        if (!eventRow) return;
        std::array<SkillAction, kMaxActions> actions{};
        const std::int32_t n = std::clamp<std::int32_t>(
            SkillScripts::GetSkillActions(f, character, *eventRow, poison.SkillID, player.PilotLevel, poison.SkillType, actions), 0,
            static_cast<std::int32_t>(actions.size()));
        // Applying the actions may change any component and Medusa's list: everything is taken
        // again by entity afterwards.
        SkillScripts::ProcessSkillActions(f, *targetCharacter, self, std::span<const SkillAction>(actions.data(), static_cast<std::size_t>(n)));
        if (Character* poisoned = f.TryGet<Character>(target)) {
            CharacterBuff* dot = nullptr;
            if (TryGetBuff(f, *poisoned, BT::PercentDOTAttack, self, poison.SkillID, dot) && dot) dot->UseCommonEffect = false;
        }
        if (CharacterBuff* spent = ready.Get(f)) spent->SubValue = static_cast<std::int32_t>(static_cast<std::uint32_t>(spent->SubValue) + 1u);
        return;
    }
    if (action.SkillType == Sim::SkillType::PilotSkill2 && f.Has<Character>(target)) {
        if (const lockstep::Transform2D* at = f.TryGet<lockstep::Transform2D>(target))
            Utilities::CreateEffect(f, kZoneHitMark, target, at->Position, FP::Zero, FP::Zero, self, false, false);
    }
}

}  // namespace Pilots

// The ready buff: a spent charge (SubValue not 0) turns the entry into the charging buff for
// the passive slot's full cooldown.
class Buff10100 final : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        if (buff.SubValue == 0 || !f.Has<Player>(character.EntityRef)) return;
        buff.SubValue = 0;
        const FP cooldown = Pilots::Get(Sim::PilotType::Medusa).GetPassiveCooldown(f, character.EntityRef);
        CharacterBuffOps::ChangeBuff(f, buff, BT::MedusaPassiveCharging, 0, NullableFP(cooldown));
    }
};

// The charging buff: when it runs out the same entry becomes the ready buff again, with its aura
// and the activate sound, and is kept.
class Buff10102 final : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        CharacterBuffOps::ChangeBuff(f, buff, BT::MedusaPassiveReady, kMedusaReadyEffectType, NullableFP(), FP::Zero, 0);
        f.Events().TransformSoundEventByType(Sim::SoundType::Medusa_Skill_00_Activate, character.EntityRef);
        cancel = true;
    }
};

// Skill 1: the cast at 0 ms, the shot of the first event row's actions at 500 ms, the end at
// 750 ms.
class Skill10101 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const FP angle = character.CurrentSkillAngle;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kMedusaSkill1UpperTime;
            }
            Utilities::CreateEffect(f, kSkill1CastEffect, self, FPVector2{}, angle, FP::Zero, self, false, false);
            Utilities::CreateEffect(f, kSkill1WarningEffect, self, FPVector2{}, angle, FP::Zero, self, false, false);
            f.Events().TransformSoundEventByType(Sim::SoundType::Medusa_Skill_01_Casting, self);
        }
        if (IsTriggered(500, previous, current) && row) {
            std::array<SkillAction, kMaxActions> actions{};
            const std::int32_t n = MedusaFirstEventActions(f, row, character, actions);
            (void)Projectiles::Create(f, self, row->ProjectileID, std::span<const SkillAction>(actions.data(), static_cast<std::size_t>(n)),
                                      character.CurrentSkillAngle, character.CurrentSkillDistance, kSkill1Offset, EntityRef{});
            f.Events().TransformSoundEventByType(Sim::SoundType::Medusa_Skill_01_Shoot, self);
        }
        if (IsTriggered(750, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// Skill 2: the poison zone dropped at the aimed point at 0 ms (radius the row's MarkerSize; no
// zone without the row), the end at 200 ms; the zone outlives the skill.
class Skill10102 final : public Skill {
public:
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const FP angle = character.CurrentSkillAngle;
            if (row) {
                std::array<SkillAction, kMaxActions> actions{};
                const std::int32_t n = MedusaFirstEventActions(f, row, character, actions);
                const lockstep::Transform2D* own = f.TryGet<lockstep::Transform2D>(self);
                const FPVector2 point = (own ? own->Position : FPVector2{}) + Utilities::GetUp(angle) * character.CurrentSkillDistance;
                SubObject* zone = SubObjects::Create(f, self, std::span<const SkillAction>(actions.data(), static_cast<std::size_t>(n)),
                                                     Sim::SubObjectType::MedusaPoisonZone, point, FP::Zero, FP::Zero);
                if (zone) zone->SubSize = FP::FromRaw(row->MarkerSize.RawFP);
            }
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = angle;
                player->UpperTargetTime = kMedusaSkill2UpperTime;
            }
            f.Events().TransformSoundEventByType(Sim::SoundType::Medusa_Skill_02_Casting, self);
        }
        if (IsTriggered(200, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }
};

// The poison zone: armed about 0.45 s after it is dropped, then pulses its actions on every
// enemy inside at once and about every 0.6 s, until its life time runs out.
class SubObjects10102 final : public SubObjects {
public:
    void OnCreate(Frame&, EntityRef, SubObject& subObject, lockstep::Transform2D&) const override {
        subObject.LifeTime = Pilots::Medusa::PoisonZoneLifeTime;
    }

    void OnUpdate(Frame& f, EntityRef entity, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const FP dt = f.DeltaTime();
        if (subObject.LifeTime > FP::Zero) subObject.LifeTime = subObject.LifeTime - dt;
        if (subObject.LifeTime > Pilots::Medusa::PoisonZoneLifeTime - kZoneArmingTime) return;
        bool pulse = subObject.SubTime < FP::Zero;
        if (!pulse) {
            subObject.SubTime = subObject.SubTime - dt;
            pulse = subObject.SubTime <= FP::Zero;
        }
        SubObject* zone = &subObject;
        if (pulse) {
            OnAction(f, entity, subObject, transform);
            // The pulse may have changed any component: the zone is taken again.
            zone = f.TryGet<SubObject>(entity);
            if (!zone) return;
            zone->SubTime = kZonePulseInterval;
        }
        if (zone->LifeTime < FP::Zero) f.Destroy(entity);
    }

    void OnAction(Frame& f, EntityRef, SubObject& subObject, lockstep::Transform2D& transform) const override {
        const EntityRef source = subObject.Source;
        const SkillAction actions[3] = {subObject.Actions[0], subObject.Actions[1], subObject.Actions[2]};
        // Applying the actions may query again (a nested borrow gets a list of its own).
        auto hitsLease = rk::ThreadScratch<lockstep::Hit2D>().Borrow();
        const std::vector<lockstep::Hit2D>& hits = *hitsLease;
        Utilities::SkillOverlapShape(f, transform.Position, FP::Zero, lockstep::Shape2D::Circle(subObject.SubSize), Projectiles::kHittableLayerMask,
                                     kBodies, *hitsLease);
        for (const lockstep::Hit2D& hit : hits) {
            if (!hit.Entity.IsValid() || hit.Entity == source) continue;
            Character* target = f.TryGet<Character>(hit.Entity);
            const Character* sourceCharacter = f.TryGet<Character>(source);
            if (!target || !sourceCharacter || !IsEnemyTeam(*sourceCharacter, target->Team)) continue;
            SkillScripts::ProcessSkillActions(f, *target, source, std::span<const SkillAction>(actions));
            f.Events().TransformSoundEventByType(Sim::SoundType::Medusa_Skill_02_Hit, source);
        }
    }
};

RK_REGISTER_BUFF(Buff10100, 10100);
RK_REGISTER_BUFF(Buff10102, 10102);
RK_REGISTER_SKILL(Skill10101, 10101);
RK_REGISTER_SKILL(Skill10102, 10102);
RK_REGISTER_BEHAVIOUR(SubObjects, SubObjects10102);

}  // namespace Sim
