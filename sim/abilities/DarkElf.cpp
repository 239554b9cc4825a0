// Pilot 125: the two forms of skill 1 (the quick fan 12501 and, after half a second of aiming, the
// charged shot 12581, under an aiming slow), the dash and strike (skill 12502) and the bush
// passive (a dash from open ground into a bush while DarkElfPassiveReady is held cuts all four
// cooldowns; the recharge is Buff12501).
#include <array>
#include <span>
#include <utility>

#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/Projectiles.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterSkillOps.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PlayerSkills.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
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
using DarkElf = Pilots::DarkElf;

namespace {

// One degree in radians, in units of 1/65536: 1143 / 65536 is about 0.01744. Thirty degrees become
// 34290 / 65536, about 0.523.
constexpr FP kDegToRad = FP::FromRaw(1143);
constexpr FP kShotUpperTime = FP::FromRaw(19650);    // about 0.2998 s
constexpr FP kStrikeUpperTime = FP::FromRaw(9825);   // about 0.1499 s
constexpr FP kChargedOffset = FP::FromRaw(85196);    // 1.3
// Walls the strike's target search looks through: layers 11 and 12, every body and trigger.
constexpr std::int32_t kStrikeWallMask = 6144;
constexpr std::int32_t kCooldownEffect = static_cast<std::int32_t>(Enums::Effect::Common_Buff_Cooltime_Reduce_Begin);  // 105
constexpr std::int32_t kStrikeEffect = static_cast<std::int32_t>(Enums::Effect::Darkelf_Skill_02_Active);             // 419



// Fills out with the actions of the row's first event and returns how many there are. Callers must
// pass that count to Span, so that the unused rest of the array is left out.
std::int32_t EventActions(Frame& f, const ::SkillTableRow* row, const Character& character, Actions& out) {
    return SkillScripts::EventActions("DarkElf", f, row, character, 0, out);
}

// Takes the entity and not a Player reference, so it can be called after steps that may have moved
// components. Without a Player component nothing happens.
void SetUpperBody(Frame& f, EntityRef self, FP angle, FP time) {
    if (Player* player = f.TryGet<Player>(self)) {
        player->UpperTargetAngle = angle;
        player->UpperTargetTime = time;
    }
}

// Looks the character up at the moment of the exit, as the shots fired before it may have changed
// the frame.
void Exit(Frame& f, EntityRef self) {
    if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
}

// One projectile of the row's ProjectileID with its extra type (none when it cannot be made:
// the creation logs why).
void Shoot(Frame& f, EntityRef self, const ::SkillTableRow& row, std::span<const SkillAction> actions, FP angle, FP distance, FP offset,
           Sim::ExtraType extra) {
    if (Projectile* p = Projectiles::Create(f, self, row.ProjectileID, actions, angle, distance, offset, EntityRef{})) p->ExtraType = extra;
}

}  // namespace

namespace Pilots {

// Both forms share the PilotSkill1 slot, and its ID tells which one is active. Aiming starts on
// the quick form, changes to the charged form after half a second and falls back to the quick one
// when aiming ends.
void DarkElf::OnAiming(Frame& f, Character& character, Player& player, Sim::AimingEventType type, Sim::FireState state) const {
    if (state != Sim::FireState::PilotSkill1) return;
    const EntityRef self = character.EntityRef;
    switch (type) {
        case Sim::AimingEventType::AimingBegin: SwitchPilotSkill1(f, player, false); break;
        case Sim::AimingEventType::Aiming: {
            // Once the slot holds the charged ID there is nothing left to do per update. The slow
            // is not lifted by the switch; it stays until AimingEnd.
            if (player.PilotSkill1.ID != Q_SkillId) break;
            CharacterBuff* slow = nullptr;
            // Aiming events repeat, so the slow is looked up by source and skill first and added
            // when absent, which prevents stacking. It is given no duration, so the removal in
            // AimingEnd is what ends it.
            if (!TryGetBuff(f, character, BT::MoveSpeedDown, self, Q_SkillId, slow))
                AddBuff(f, character, BT::MoveSpeedDown, self, NullableFP(), AimingSlowValue, Q_SkillId, 0, 0);
            // Fetched again because adding the buff may have changed the frame's components.
            Player* p = f.TryGet<Player>(self);
            if (p && p->AimingTime >= FP::_0_5) SwitchPilotSkill1(f, *p, true);
            break;
        }
        case Sim::AimingEventType::AimingEnd:
            RemoveBuff(f, character, BT::MoveSpeedDown, self, Q_SkillId);
            if (Player* p = f.TryGet<Player>(self); p && p->PilotSkill1.ID == Q_ChargedSkillId) SwitchPilotSkill1(f, *p, false);
            break;
        default: break;
    }
}

// Changes the slot's ID and nothing else here. Skill12581 also calls it on exit, which is why it
// needs no character.
void DarkElf::SwitchPilotSkill1(Frame& f, Player& player, bool isCharged) {
    Sim::SetID(f, player.PilotSkill1, isCharged ? Q_ChargedSkillId : Q_SkillId);
}

// Cooldown is a fraction of CooldownTime, so their product is the time left. At 0.5 of 8 seconds,
// 4 seconds remain, and the slot is set to 4 minus W_DecreaseCooldownSeconds. The result is not
// clamped here, so it can be negative when less time than that was left.
void DarkElf::ReduceSkillCoolDown(Frame&, Character&, Player& player) {
    for (const Sim::SkillType type : SkillTypes) {
        CharacterSkill* slot = GetCharacterSkill(player, type);
        // A slot that is missing or has no skill in it is passed over.
        if (!slot || slot->ID <= 0) continue;
        // A MaxCount below 1 marks a slot with a plain cooldown. The others collect charges, so
        // the time to the next charge is shortened instead, unless the slot is already full.
        if (slot->MaxCount < 1) slot->SetCooldownByTime(slot->Cooldown * slot->CooldownTime - W_DecreaseCooldownSeconds);
        else if (!slot->IsMaxAutoChargingCount())
            slot->SetAutoChargingCooldownByTime(slot->AutoChargingCooldown * slot->AutoChargingCooldownTime - W_DecreaseCooldownSeconds);
    }
}

}  // namespace Pilots

// The recharging passive: when its time is up it turns back into the ready buff.
class Buff12501 final : public Buff {
public:
    // Retypes the buff in place with an empty time, so the ready state does not run out. Setting
    // cancel then stops the removal that was under way; without it the passive would be lost after
    // its first recharge.
    void OnDestroy(Frame& f, CharacterBuff& buff, Character&, bool& cancel) const override {
        CharacterBuffOps::ChangeBuff(f, buff, BT::DarkElfPassiveReady, 0, NullableFP(), FP::Zero, 0);
        cancel = true;
    }
};

// The quick fan: five shots from -30 to +30 degrees at 100 ms.
class Skill12501 final : public Skill {
public:
    static constexpr std::int32_t Id = 12501;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // When the helper returns true, the rest of this update is skipped, the shots included. It
        // gets 200, the same mark at which the skill exits below.
        if (PlaysOnlyForAPlayer(f, character, 200, previous, current)) return;
        if (IsTriggered(0, previous, current)) SetUpperBody(f, self, character.CurrentSkillAngle, kShotUpperTime);
        if (IsTriggered(100, previous, current) && row) {
            Actions actions{};
            const std::int32_t n = EventActions(f, row, character, actions);
            // Angle and distance are read once before the loop, so all shots share one aim even if
            // creating a projectile moves the character's component.
            const FP angle = character.CurrentSkillAngle;
            const FP distance = character.CurrentSkillDistance;
            // The offset in degrees is i times the step minus 30. With five shots and a step of
            // 15, i = 0 gives -30, i = 2 gives 0 and i = 4 gives +30. The 30 is fixed, so changing
            // the count or the step needs a new value here to keep the fan centred on the aim.
            for (std::int32_t i = 0; i < DarkElf::Q_ProjectileCount; ++i)
                Shoot(f, self, *row, Span(actions, n), angle + FP(i * DarkElf::Q_ProjectileAngle - 30) * kDegToRad, distance, FP::One,
                      Sim::ExtraType::DarkElf_Skill1_1);
            f.Events().TransformSoundEventByType(Sim::SoundType::DarkElf_Skill_01_Shoot_1, self);
        }
        if (IsTriggered(200, previous, current)) Exit(f, self);
    }
};

// The charged shot: one projectile from further out at 100 ms; the slot returns to the quick form
// whenever it ends.
class Skill12581 final : public Skill {
public:
    static constexpr std::int32_t Id = 12581;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) SetUpperBody(f, self, character.CurrentSkillAngle, kShotUpperTime);
        // Without a row there is neither shot nor sound, but the exit at 200 is still reached.
        if (IsTriggered(100, previous, current) && row) {
            Actions actions{};
            const std::int32_t n = EventActions(f, row, character, actions);
            Shoot(f, self, *row, Span(actions, n), character.CurrentSkillAngle, character.CurrentSkillDistance, kChargedOffset,
                  Sim::ExtraType::DarkElf_Skill1_2);
            f.Events().TransformSoundEventByType(Sim::SoundType::DarkElf_Skill_01_Shoot_2, self);
        }
        if (IsTriggered(200, previous, current)) Exit(f, self);
    }

    // Done on exit and not at the shot, so an interrupted skill also gives the slot back to the
    // quick form.
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        if (Player* player = f.TryGet<Player>(character.EntityRef)) DarkElf::SwitchPilotSkill1(f, *player, false);
    }
};

// The dash and strike: W_RushTime along the aim, exact to the aimed length; at its end the passive
// may fire and a shot goes to the nearest visible enemy within MarkerSize (else along the aim).
class Skill12502 final : public Skill {
public:
    static constexpr std::int32_t Id = 12502;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        // The conversion yields 199 and 99, not 200 and 100, so the strike falls at 199 and the
        // exit at 298. Both the rush window and the strike mark use this value, which leaves no
        // gap or overlap between them.
        const std::int32_t rush = Utilities::ToMilliseconds(DarkElf::W_RushTime);    // 199
        const std::int32_t attack = Utilities::ToMilliseconds(DarkElf::W_AttackTime);  // 99
        if (IsTriggered(0, previous, current)) Start(f, character);
        // Read after Start, which may add the SubValue component. Pointers taken earlier could be
        // stale, and the state would be missing in the first update.
        Character* c = f.TryGet<Character>(self);
        const SubValue* state = f.TryGet<SubValue>(self);
        if (!c) return;
        if (state && Utilities::ToMilliseconds(c->CurrentSkillTime) < rush) {
            // The speed that covers the aimed length in W_RushTime: 4 units in 0.2 seconds would
            // need 20 per second. The correction below may then adjust it so that the dash ends at
            // the aimed length in spite of the tick size.
            FP speed = state->FPValue_1 / DarkElf::W_RushTime;
            Utilities::TryCorrectMoveSpeedError(f, c, state->FPValue_1, speed);
            c->Velocity = Utilities::GetUp(c->CurrentSkillAngle) * speed;
        }
        // Without the stored state there is neither rush nor strike, yet the exit below still
        // comes.
        if (state && IsTriggered(rush, previous, current)) Strike(f, row, self, state->IntValue_1);
        if (IsTriggered(rush + attack, previous, current)) Exit(f, self);
    }

    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        // The state belongs to a single dash, so it is dropped however the skill ends.
        if (f.Has<SubValue>(character.EntityRef)) f.Remove<SubValue>(character.EntityRef);
    }

    // The nearest enemy she sees within the row's MarkerSize with no wall (layers 11, 12) between;
    // objects only while no other character was chosen; an equal distance takes the later one.
    static bool TryGetAvailableTarget(Frame& f, const ::SkillTableRow& row, const Character& character, FP& angle, FP& distance) {
        const EntityRef self = character.EntityRef;
        const auto* own = f.TryGet<lockstep::Transform2D>(self);
        if (!own) return false;
        const FPVector2 from = own->Position;
        const FP marker = FP::FromRaw(row.MarkerSize.RawFP);
        const auto* map = f.FindAsset<lockstep::MapAsset>(f.Global()->Map);
        // Without a map asset there is no physics world to query, and the wall test below is left
        // out.
        lockstep::Physics2D* physics = map ? &f.Physics(map->Physics.get()) : nullptr;
        FP best = marker;
        // Starts as true so that objects are accepted until a character of another type has been
        // chosen. From then on they are skipped, even when they are nearer.
        bool bestIsObject = true;
        bool found = false;
        FPVector2 offset;
        f.Filter<Character, lockstep::Transform2D, Health>().Each([&](EntityRef e, Character* c, lockstep::Transform2D* t, Health*) {
            if (e == self) return;
            const bool isObject = c->Type == Sim::CharacterType::Object;
            if (isObject && !bestIsObject) return;
            const FP d = FPVector2::Distance(from, t->Position);
            CharacterBuff* sneak = nullptr;
            // A sneaking target can be picked up to the distance in the buff's Value. With a Value
            // of 2, one at 3 is skipped and one at 1.5 is kept.
            if (TryGetBuff(f, *c, BT::Sneak, sneak) && sneak && sneak->Value < d) return;
            if (c->IsDead || !IsVisible(f, character, e) || !IsEnemyTeam(character, c->Team)) return;
            // The comparison is strict, so of two equal candidates at a distance of 3 the second
            // replaces the first.
            if (d > best || d > marker) return;
            // The ray ends at the target, so walls behind it do not count. A distance of zero
            // gives no direction to normalise, hence the check before the cast.
            if (physics && d > FP::Zero && physics->Raycast(from, (t->Position - from).Normalized(), d, kStrikeWallMask, lockstep::HitAll))
                return;
            offset = t->Position - from;
            best = d;
            bestIsObject = isObject;
            found = true;
        });
        // On failure angle and distance are left unset, so the caller has to supply both.
        if (!found) return false;
        angle = Utilities::GetAngle(offset);
        distance = best;
        return true;
    }

private:
    static void Start(Frame& f, Character& character) {
        const EntityRef self = character.EntityRef;
        // Every field is written: the kit's add keeps a component an earlier use left behind.
        SubValue state;
        // IntValue_1 keeps the bush in which the dash began and FPValue_1 the aimed length. Strike
        // needs the first to tell whether she came from open ground, and OnUpdate needs the second
        // for the speed.
        if (const Sight* sight = f.TryGet<Sight>(self)) state.IntValue_1 = sight->BushIndex;
        state.FPValue_1 = character.CurrentSkillDistance;
        // Copied before the component is added, since the add may invalidate the character
        // reference.
        const FP angle = character.CurrentSkillAngle;
        if (SubValue* old = f.TryGet<SubValue>(self)) *old = state;
        else f.Add(self, state);
        if (Character* c = f.TryGet<Character>(self)) c->CurrentSkillPositionLock = true;
        SetUpperBody(f, self, angle, DarkElf::W_RushTime);
        f.Events().TransformSoundEventByType(Sim::SoundType::DarkElf_Skill_02_Casting, self);
    }

    static void Strike(Frame& f, const ::SkillTableRow* row, EntityRef self, std::int32_t startBush) {
        Character* c = f.TryGet<Character>(self);
        if (!c) return;
        // The rush no longer sets the velocity from here on, so it is cleared by hand. The
        // position lock taken in Start is released with it.
        c->Velocity = FPVector2{};
        c->CurrentSkillPositionLock = false;
        const Sight* sight = f.TryGet<Sight>(self);
        CharacterBuff* ready = nullptr;
        Player* player = f.TryGet<Player>(self);
        // The passive asks for a start outside a bush and an end inside one. From index 0 to 3 it
        // fires; from 2 to 3 or from 0 to 0 it does not, and the ready buff is kept.
        if (startBush < 1 && sight && sight->BushIndex > 0 && TryGetBuff(f, *c, BT::DarkElfPassiveReady, ready) && ready && player) {
            DarkElf::ReduceSkillCoolDown(f, *c, *player);
            // Starts the recharge on the same buff with the passive's cooldown as its time.
            // Buff12501 turns it back to ready when that has run out.
            CharacterBuffOps::ChangeBuff(f, *ready, BT::DarkElfPassiveCharging, 0, NullableFP(player->PilotPassive.CooldownTime));
            f.Events().TransformSoundEvent("Pilots/sfx_darkelf_skill00_activate", self);
            Utilities::CreateEffect(f, kCooldownEffect, self, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
        }
        // A missing row costs the shot alone; the dash has ended properly and the passive has had
        // its chance.
        if (!row) return;
        c = f.TryGet<Character>(self);
        if (!c) return;
        Actions actions{};
        const std::int32_t n = EventActions(f, row, *c, actions);
        FP angle, distance;
        if (!TryGetAvailableTarget(f, *row, *c, angle, distance)) {
            // With no target the shot follows the dash's aim over the row's full range. With one,
            // the distance is the gap to that target.
            angle = c->CurrentSkillAngle;
            distance = FP::FromRaw(row->DistanceMax.RawFP);
        }
        // The body turns to the shot's angle, which can differ from the direction of the dash.
        SetUpperBody(f, self, angle, kStrikeUpperTime);
        Shoot(f, self, *row, Span(actions, n), angle, distance, FP::One, Sim::ExtraType::DarkElf_Skill2);
        Utilities::CreateEffect(f, kStrikeEffect, EntityRef{}, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
        f.Events().TransformSoundEventByType(Sim::SoundType::DarkElf_Skill_02_Shoot, self);
    }
};

RK_REGISTER_BUFF(Buff12501, 12501);
RK_REGISTER_SKILL(Skill12501, Skill12501::Id);
RK_REGISTER_SKILL(Skill12581, Skill12581::Id);
RK_REGISTER_SKILL(Skill12502, Skill12502::Id);

}  // namespace Sim
