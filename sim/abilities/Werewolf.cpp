// Pilot 105: the last stand (at 30 % HP or less three heals a second apart, then a recharge), the
// charged pounce (skill 10501: a slow and charge marks while held, a rush whose length and
// number of strikes grow with the aim) and the howl (skill 10502: enemy and friendly events).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/lockstep/Physics2D.h"
#include "sim/abilities/Pilots.h"
#include "sim/abilities/ScriptHelpers.h"
#include "sim/abilities/SkillScripts.h"
#include "sim/combat/BuffEntryRef.h"
#include "sim/combat/CharacterBuffOps.h"
#include "sim/combat/CharacterBuffs.h"
#include "sim/combat/CharacterHealing.h"
#include "sim/combat/CharacterOps.h"
#include "sim/combat/CharacterUtilities.h"
#include "sim/combat/EffectUtilities.h"
#include "sim/combat/LogOnce.h"
#include "sim/combat/MoveUtilities.h"
#include "sim/combat/PhysicsUtilities.h"
#include "sim/combat/SkillEventTableExtension.h"
#include "sim/model/BuffBehaviour.h"
#include "sim/model/Components.h"
#include "sim/model/Consts.h"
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
using Werewolf = Pilots::Werewolf;

namespace {

// Bodies that skill queries hit (layers 8, 16, 21 and 23), kinematic and dynamic bodies only.
constexpr std::int32_t kWerewolfSkillQuery = 6;

// Effects.
constexpr std::int32_t kPassiveStartEffect = 44, kPassiveStartEffect2 = 45;
constexpr std::int32_t kWerewolfReadyEffectType = 42;
constexpr std::int32_t kFirstChargeMark = 38, kSecondChargeMark = 39;
constexpr std::int32_t kRushStart = 33, kStrikeEven = 34, kStrikeOdd = 35, kRushHit = 36;
constexpr std::int32_t kHowl = 40, kHowlOnEnemy = 43, kStruck = 124;
// Upper-body time per strike (0.1 s).
constexpr FP kStrikeUpperTime = FP::FromRaw(6553);


// Fills out with the actions of the row's event at the given index and returns how many there are.
// Callers apply them only when the count is above 0. In this file index 0 is the pounce's contact
// or the howl's enemy event, and index 1 the pounce's strikes or the howl's friendly event.
std::int32_t WerewolfEventActions(Frame& f, const ::SkillTableRow* row, const Character& character, std::size_t index, Actions& out) {
    return SkillScripts::EventActions("Werewolf", f, row, character, index, out);
}


const lockstep::Transform2D* WerewolfTransformOf(Frame& f, EntityRef e) { return f.TryGet<lockstep::Transform2D>(e); }

std::vector<EntityRef> OverlapBox(Frame& f, FPVector2 centre, FP angle, FP side) {
    // The box shape takes half extents, while the callers pass the full side: a side of 3 gives
    // 1.5 each way from the centre.
    const FP half = side / FP(2);
    return HitEntities(Utilities::SkillOverlapShape(f, centre, angle, lockstep::Shape2D::Box(FPVector2{half, half}), Projectiles::kHittableLayerMask, kWerewolfSkillQuery));
}

void ShowEffect(Frame& f, std::int32_t type, EntityRef on, FP rotation) {
    Utilities::CreateEffect(f, type, on, FPVector2{}, rotation, FP::Zero, on, false, false);
}

// The part of the aim between the row's shortest and longest distance (0 when they are equal).
FP AimFraction(const ::SkillTableRow* row, const Character& character) {
    if (!row) return FP::Zero;
    const FP min = FP::FromRaw(row->DistanceMin.RawFP);
    const FP max = FP::FromRaw(row->DistanceMax.RawFP);
    // Equal distances would divide by zero below. Otherwise the result is linear: with a range of
    // 2 to 6, an aim of 5 gives 3 / 4 = 0.75. Nothing is clamped here, so it stays within 0 to 1
    // only while the aim distance stays within the row's range.
    if (max == min) return FP::Zero;
    return (character.CurrentSkillDistance - min) / (max - min);
}

}  // namespace

namespace Pilots {

// The slow buff doubles as the record of the charge: its SubValue goes 0, 1, 2 as the marks are
// shown. It is removed when aiming ends, whatever the fire state, and that takes the progress with
// it.
void Werewolf::OnAiming(Frame& f, Character& character, Player& player, Sim::AimingEventType type, Sim::FireState state) const {
    const EntityRef self = character.EntityRef;
    if (type == Sim::AimingEventType::AimingEnd) {
        RemoveBuff(f, character, BT::MoveSpeedDown, self, QSkillId);
        return;
    }
    if (type != Sim::AimingEventType::Aiming || state != Sim::FireState::PilotSkill1) return;
    CharacterBuff* slow = nullptr;
    if (player.AimingTime > FP::Zero && !TryGetBuff(f, character, BT::MoveSpeedDown, self, QSkillId, slow))
        AddBuff(f, character, BT::MoveSpeedDown, self, NullableFP(), AimingSlowValue, QSkillId, 0, 0);
    // Character, player and buff are looked up afresh after the possible add, so slow points at
    // the list entry whether it was just created or was there before.
    Character* c = f.TryGet<Character>(self);
    const Player* p = f.TryGet<Player>(self);
    if (!c || !p || !TryGetBuff(f, *c, BT::MoveSpeedDown, self, QSkillId, slow) || !slow) return;
    // At most one mark per call: if the aiming time is already past 1 s while SubValue is still 0,
    // this call shows the first mark and the next one the second. The stored stage keeps a mark
    // from repeating on every later call.
    if (slow->SubValue == 0 && p->AimingTime >= FP::_0_5) {
        slow->SubValue = 1;
        ShowEffect(f, kFirstChargeMark, self, c->CurrentSkillAngle);
    } else if (slow->SubValue == 1 && p->AimingTime >= FP::One) {
        slow->SubValue = 2;
        ShowEffect(f, kSecondChargeMark, self, c->CurrentSkillAngle);
    }
}

}  // namespace Pilots

// The ready passive: at or below the HP fraction, in the Normal battle state, it becomes active.
class Buff10500 : public Buff {
public:
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        const EntityRef self = character.EntityRef;
        // Only a player in another battle state is held back; an entity without a Player component
        // goes straight on to the HP check.
        if (const Player* player = f.TryGet<Player>(self); player && player->BattleData.State != Sim::PlayerBattleState::Normal) return;
        const Health* health = f.TryGet<Health>(self);
        if (!health) return;
        // HP exactly at the limit passes. With a fraction of 0.5 and 100 max HP, 50 activates the
        // passive and 51 does not.
        if (FP(health->Max) * Werewolf::PassiveActiveHPPercentage < FP(health->Current)) return;
        // The number of heals still owed, which Buff10501 counts down. The entry itself carries it
        // across the change of type.
        buff.SubValue = Werewolf::PassiveActiveCount;
        CharacterBuffOps::ChangeBuff(f, buff, BT::WerewolfPassiveActive, 0,
                                     NullableFP(Pilots::Get(Sim::PilotType::Werewolf).GetPassiveCooldown(f, self)));
        f.Events().TransformSoundEvent("Pilots/sfx_werewolf_skill00_shoot", self);
        f.Events().TransformSoundEvent("Pilots/sfx_werewolf_skill00_remain", self);
        ShowEffect(f, kPassiveStartEffect2, self, FP::Zero);
        ShowEffect(f, kPassiveStartEffect, self, FP::Zero);
    }
};

// The active passive: a heal of Value x max HP now and every PassiveLoopCooltime, three in all.
class Buff10501 : public Buff {
public:
    // SubTime is the wait until the next heal and SubValue the heals left. A wait that starts at
    // zero drops below it on the first update, so the first heal comes at once; each later one
    // waits until SubTime has run down to zero or less.
    void OnUpdate(Frame& f, CharacterBuff& buff, Character& character) const override {
        if (buff.SubTime >= FP::Zero) buff.SubTime -= f.DeltaTime();
        if (buff.SubValue < 1 || buff.SubTime > FP::Zero) return;
        // Counted before healing, so the hooks that run inside OnHealed already see the reduced
        // number. An owner without Health uses up the heal too and moves on through Finish.
        buff.SubValue -= 1;
        const EntityRef self = character.EntityRef;
        if (const Health* health = f.TryGet<Health>(self)) {
            const std::int32_t heal = (buff.Value * FP(health->Max)).AsInt();
            // The heal runs hooks that may change the list: hold the entry by reference.
            const std::int32_t index = IndexOf(f, character, buff);
            BuffEntryRef ref(f, character, index);
            OnHealed(f, character, self, heal, Sim::HealCause::Skill);
            CharacterBuff* again = ref.Get(f);
            // The hooks may have removed the entry; then there is no countdown left to write to.
            if (!again) return;
            Finish(*again);
            return;
        }
        Finish(buff);
    }
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        const FP cooldown = Pilots::Get(Sim::PilotType::Werewolf).GetPassiveCooldown(f, character.EntityRef);
        // The recharge counts from activation, not from the last heal. Three heals span two
        // intervals, which are taken off here: with a 20 s cooldown and a 1 s interval the last
        // heal falls at 2 s, charging lasts 18 s, and the passive is ready at 20 s.
        CharacterBuffOps::ChangeBuff(f, buff, BT::WerewolfPassiveCharging, 0, NullableFP(cooldown - FP(2) * Werewolf::PassiveLoopCooltime));
        // Cancelling the removal lets the same entry live on under its new type; without it the
        // passive would be lost after one use.
        cancel = true;
    }

private:
    static void Finish(CharacterBuff& buff) {
        // After the last heal the remaining time is set to zero, so the buff expires and OnDestroy
        // starts the recharge; otherwise the wait for the next heal begins.
        if (buff.SubValue < 1) buff.Time = NullableFP(FP::Zero);
        else buff.SubTime = Werewolf::PassiveLoopCooltime;
    }
    // Finds the entry by address, not by type, so a similar buff in the list cannot be mistaken
    // for it. The buff must therefore be a reference into the list itself; a copy gives -1.
    static std::int32_t IndexOf(Frame& f, const Character& character, const CharacterBuff& buff) {
        auto list = f.ResolveList(character.Buffs());
        for (std::int32_t i = 0; i < list.Count(); ++i)
            if (&list[i] == &buff) return i;
        return -1;
    }
};

// The charging passive: when its time is up the entry turns back into the ready buff.
class Buff10502 : public Buff {
public:
    void OnDestroy(Frame& f, CharacterBuff& buff, Character& character, bool& cancel) const override {
        // The ready entry is given no duration: it waits for the HP check in Buff10500, not for a
        // clock.
        CharacterBuffOps::ChangeBuff(f, buff, BT::WerewolfPassiveReady, kWerewolfReadyEffectType, NullableFP(), FP::Zero, 0);
        f.Events().TransformSoundEvent("Pilots/sfx_werewolf_skill00_activate", character.EntityRef);
        cancel = true;
    }
};

// The pounce: a rush along the aim that stops on the first characters it reaches, then strikes.
class Skill10501 : public Skill {
public:
    static constexpr std::int32_t Id = 10501;

    // Runs in two phases kept in the SubValue component. IntValue_1 is 1 while rushing and 2 while
    // striking, IntValue_2 is the number of strikes, FPValue_1 the rush time in seconds, and
    // LongValue_1 the skill time in milliseconds of the first strike. A rush that reaches nobody
    // never enters phase 2 and ends on its own timer.
    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) {
            const FP r = AimFraction(row, character);
            const FP rushTime = Werewolf::MoveMinTime + Werewolf::MoveMaxAddTime * r;
            if (Player* player = f.TryGet<Player>(self)) {
                player->UpperTargetAngle = character.CurrentSkillAngle;
                player->UpperTargetTime = rushTime;
            }
            // Every field is written: an earlier use may have left its component behind.
            SubValue state;
            state.IntValue_1 = 1;
            // An aim fraction of 0 gives 2 strikes, 0.5 gives 3 and 1 gives 4.
            state.IntValue_2 = (FP(2) + FP(2) * r).AsInt();
            state.FPValue_1 = rushTime;
            if (SubValue* old = f.TryGet<SubValue>(self)) *old = state;
            else f.Add(self, state);
            ShowEffect(f, kRushStart, self, character.CurrentSkillAngle);
        }
        SubValue* state = f.TryGet<SubValue>(self);
        if (!state) return;
        if (state->IntValue_1 == 1) {
            // Computed before Rush runs, because the actions Rush applies can end the skill and
            // remove the state.
            const std::int32_t rushEnd = Utilities::ToMilliseconds(state->FPValue_1);
            if (current < rushEnd) Rush(f, row, character, current);
            // The rush ran its full time: he stops and is locked in place, and the skill ends 100
            // ms later.
            if (Character* c = f.TryGet<Character>(self); c && IsTriggered(rushEnd, previous, current)) {
                c->Velocity = FPVector2{};
                c->CurrentSkillPositionLock = true;
            }
            // A rush that struck this tick still ends by the rush's mark in this tick.
            if (IsTriggered(rushEnd + 100, previous, current)) Exit(f, self);
            return;
        }
        if (state->IntValue_1 != 2) return;
        const std::int64_t first = state->LongValue_1;
        const std::int32_t strikes = state->IntValue_2;
        for (std::int32_t i = 0; i < strikes; ++i) {
            // Strikes are one interval apart, starting one interval after contact. With contact at
            // 240 ms, an interval of 100 and 2 strikes, the marks are 340 and 440, and the skill
            // exits at 340 + 200 + 100 = 640 ms.
            const std::int64_t mark = first + i * Werewolf::AttackInterval;
            // The swing effect starts 20 ms ahead of its hit and alternates between the two
            // variants.
            if (IsTriggered(mark - 20, previous, current)) {
                if (const Character* c = f.TryGet<Character>(self)) ShowEffect(f, i % 2 == 0 ? kStrikeEven : kStrikeOdd, self, c->CurrentSkillAngle);
            }
            if (IsTriggered(mark, previous, current)) Strike(f, row, self);
        }
        if (IsTriggered(first + Werewolf::AttackInterval * strikes + 100, previous, current)) Exit(f, self);
    }

    // Removes the phase state, so code that applies actions in the middle of the skill can tell
    // from a missing SubValue that the skill has ended.
    void OnExit(Frame& f, const ::SkillTableRow*, Character& character) const override {
        if (f.TryGet<SubValue>(character.EntityRef)) f.Remove<SubValue>(character.EntityRef);
    }

private:
    static void Exit(Frame& f, EntityRef self) {
        if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
    }

    static void Rush(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t current) {
        const EntityRef self = character.EntityRef;
        if (!row) return;
        const FP side = FP::FromRaw(row->MarkerSize.RawFP);
        // The speed covers the row's longest distance in half a second, for example 5 units at 10
        // per second; a shorter aim shortens the time, not this base speed.
        FP speed = FP::FromRaw(row->DistanceMax.RawFP) / FP::_0_5;
        Utilities::TryCorrectMoveSpeedError(f, &character, character.CurrentSkillDistance, speed);
        character.Velocity = Utilities::GetUp(character.CurrentSkillAngle) * speed;
        const std::vector<EntityRef> hits = OverlapBox(f, PositionOf(f, self), character.CurrentSkillAngle, side);
        Actions actions{};
        // -1 means the actions are not built yet. They are built for the first valid target and
        // reused for the others hit in the same tick.
        std::int32_t n = -1;
        for (const EntityRef e : hits) {
            if (e == self) continue;
            Character* c = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!c || !target || !IsCollidable(f, *target, c)) continue;
            if (n < 0) n = WerewolfEventActions(f, row, *c, 0, actions);
            if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            c = f.TryGet<Character>(self);
            SubValue* state = f.TryGet<SubValue>(self);
            // The actions may have removed Werewolf or ended his skill; then there is no strike
            // phase to set up.
            if (!c || !state) return;
            // Switches to the strikes, but the loop goes on: every other collidable character in
            // this tick's box takes the contact event too, and the last one with a transform
            // decides the facing.
            state->IntValue_1 = 2;
            state->LongValue_1 = current + Werewolf::AttackInterval;
            c->CurrentSkillPositionLock = true;
            c->Velocity = FPVector2{};
            Player* player = f.TryGet<Player>(self);
            if (player && WerewolfTransformOf(f, self) && WerewolfTransformOf(f, e)) {
                const FP angle = Utilities::GetAngle(PositionOf(f, e) - PositionOf(f, self));
                player->UpperTargetAngle = angle;
                // Covers the wait before the first strike as well as the strikes: 2 strikes give 3
                // x 0.1 s.
                player->UpperTargetTime = FP(state->IntValue_2 + 1) * kStrikeUpperTime;
                c->CurrentSkillAngle = angle;
            }
            f.Events().PlayerActionEvent(self, Sim::PlayerActionType::WerewolfRushAttack);
            Utilities::CreateEffect(f, kRushHit, e, FPVector2{}, FP::Zero, FP::Zero, self, false, false);
        }
    }

    static void Strike(Frame& f, const ::SkillTableRow* row, EntityRef self) {
        Character* c = f.TryGet<Character>(self);
        if (!c || !row) return;
        const FP side = FP::FromRaw(row->MarkerSize.RawFP);
        const FP angle = c->CurrentSkillAngle;
        // Moved forward by half a side, so the box begins at Werewolf and lies wholly ahead of
        // him; the rush box is centred on him instead.
        const FPVector2 centre = PositionOf(f, self) + Utilities::GetUp(angle) * (side / FP(2));
        const std::vector<EntityRef> hits = OverlapBox(f, centre, angle, side);
        Actions actions{};
        const std::int32_t n = WerewolfEventActions(f, row, *c, 1, actions);
        for (const EntityRef e : hits) {
            if (e == self || !WerewolfTransformOf(f, e)) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!target) continue;
            // Read before the actions run, since they may remove the target. The effect below is
            // placed at this point and attached to no entity, so it does not depend on the target
            // still being there.
            const FPVector2 at = PositionOf(f, e);
            if (source && n > 0 && IsCollidable(f, *target, source)) SkillScripts::ProcessSkillActions(f, *target, self, Span(actions, n));
            Utilities::CreateEffect(f, kStruck, EntityRef{}, at, FP::Zero, FP::Zero, EntityRef{}, false, false);
        }
    }
};

// The howl: enemies in the circle get the first event, Werewolf and his teammates the second.
class Skill10502 : public Skill {
public:
    static constexpr std::int32_t Id = 10502;

    void OnUpdate(Frame& f, const ::SkillTableRow* row, Character& character, std::int32_t previous, std::int32_t current) const override {
        const EntityRef self = character.EntityRef;
        if (IsTriggered(0, previous, current)) Howl(f, row, character);
        // Checked after the howl, so a tick that covers both marks howls first and then exits. The
        // character is looked up again because the howl's actions may have removed him.
        if (IsTriggered(10, previous, current)) {
            if (Character* c = f.TryGet<Character>(self)) ExitSkill(f, *c, Sim::ExitSkillCause::None);
        }
    }

private:
    static void Howl(Frame& f, const ::SkillTableRow* row, Character& character) {
        const EntityRef self = character.EntityRef;
        if (Sight* sight = f.TryGet<Sight>(self)) sight->ForceVisibleTime = Consts::ForceVisibleTime;
        if (!row) return;
        const FP radius = FP::FromRaw(row->MarkerSize.RawFP);
        const std::vector<EntityRef> hits = HitEntities(Utilities::SkillOverlapShape(
            f, PositionOf(f, self), character.CurrentSkillAngle, lockstep::Shape2D::Circle(radius), Projectiles::kHittableLayerMask, kWerewolfSkillQuery));
        Actions enemy{}, friendly{};
        // Both action sets are built before the loop, so what the howl does to one target cannot
        // alter the values applied to the next.
        const std::int32_t n = WerewolfEventActions(f, row, character, 0, enemy);
        const std::int32_t k = WerewolfEventActions(f, row, character, 1, friendly);
        ShowEffect(f, kHowl, self, FP::Zero);
        for (const EntityRef e : hits) {
            if (!WerewolfTransformOf(f, e)) continue;
            Character* source = f.TryGet<Character>(self);
            Character* target = f.TryGet<Character>(e);
            if (!source || !target) continue;
            if (e != self && IsCollidable(f, *target, source)) {
                Utilities::CreateEffect(f, kHowlOnEnemy, e, PositionOf(f, e), FP::Zero, FP::Zero, self, false, false);
                if (n > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(enemy, n));
            } else if (e == self || Utilities::IsTeam(source->Team, target->Team)) {
                if (k > 0) SkillScripts::ProcessSkillActions(f, *target, self, Span(friendly, k));
            }
        }
    }
};

// The three buffs take turns on one list entry: ready, active, charging, then ready again.
RK_REGISTER_BUFF(Buff10500, 10500);
RK_REGISTER_BUFF(Buff10501, 10501);
RK_REGISTER_BUFF(Buff10502, 10502);
RK_REGISTER_SKILL(Skill10501, Skill10501::Id);
RK_REGISTER_SKILL(Skill10502, Skill10502::Id);

}  // namespace Sim
